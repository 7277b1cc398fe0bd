#pragma once

#include "Core/Task.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <chrono>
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
