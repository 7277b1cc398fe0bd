#pragma once

#include "Core/Task.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// The few short secrets kept on this device (session and device-trust cookies,
// a pending browser sign-in verifier, an invitation token, bank-lock secrets).
// Neither operation reports an error: a read that fails gives nothing, a write is
// best effort. Both may be called from any thread; a store over the desktop's
// keyring is put behind BackgroundSecretStore (Core/data/BackgroundSecretStore.h),
// so that the main thread never waits for it.
class SecretStore
{
public:
    virtual ~SecretStore() = default;
    virtual std::optional<QString> get(const QString &key) = 0;
    // Storing nothing deletes the item.
    virtual void set(const QString &key, const std::optional<QString> &value) = 0;

    // A read that also tells whether the store could answer: `settled` is false
    // when the value is not known yet (a keyring that is locked, unreachable for
    // now, or still being read), so that a caller keeping its own copy asks again.
    struct Read
    {
        std::optional<QString> value;
        bool settled = true;
    };
    virtual Read read(const QString &key);

    // Whether the user turned the keyring's request down in this run (dismissed
    // its unlock prompt): nothing more is asked of it until the next launch.
    virtual bool declined() const { return false; }

    // A desktop whose keyring service has no keyring to write into (no default
    // collection, as on a new user's session) would ask for a new keyring's
    // password at the first write. Until the user answered whether to make one,
    // the values written are held in memory and the desktop is not asked:
    // awaitsKeyring() tells that a write is held so, and answerKeyring() gives
    // the answer. With one to be made, the held values are written (the desktop
    // then asks for the new keyring's password); without, the values live in
    // memory only and no write asks the desktop to make a keyring (a keyring made
    // meanwhile by other means is written to). A store with a keyring, or with
    // none to make, awaits nothing.
    virtual bool awaitsKeyring() const { return false; }
    virtual void answerKeyring(bool /*make*/) {}
    // Runs, on any thread, when a held write first makes the store await the
    // answer; a store that awaits nothing never runs it.
    virtual void onAwaitingKeyring(std::function<void()> /*heard*/) {}

    // Waits, without blocking the thread, until the items a store reads at start
    // are in memory, or for at most `limit`; ends at once when there is nothing to
    // wait for, or when an earlier wait already ran out.
    virtual Task<void> loaded(std::chrono::milliseconds limit);
};

// Keeps the values in memory for the life of the process only: used by tests and
// wherever no secret service answers. Never written to a file.
class MemorySecretStore : public SecretStore
{
public:
    std::optional<QString> get(const QString &key) override;
    void set(const QString &key, const std::optional<QString> &value) override;

private:
    QMutex lock;
    QHash<QString, QString> values;
};
