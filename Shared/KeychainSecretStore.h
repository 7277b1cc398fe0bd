#pragma once

#include "Core/data/SecretStore.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

// SecretStore over the desktop's Secret Service (GNOME Keyring, KWallet…) through
// libsecret. Items are keyed by the service and the key (attributes "service" and
// "account") and hold the value's UTF-8 bytes.
//
// Its calls block for as long as the keyring takes, an unlock prompt included, up
// to CALL_LIMIT: never call it on the main thread; the program puts it behind
// BackgroundSecretStore (Core/data/BackgroundSecretStore.h).
//
// Each key is read from the keyring at most once per process; afterwards the
// process's own view (cache) answers. When no Secret Service answers at all, the
// values live in memory for the life of the process only, never in a file. When
// the user dismisses the keyring's prompt, or leaves it unanswered past
// CALL_LIMIT, the store is declined(): the keyring is not asked again in this run,
// so the prompt does not come back at every sign-in, and values live in memory.
// So is a write that fails for another reason (no keyring to write into, whose
// making the user turned down): the next write would only raise it again.
//
// A service with no default collection (a new user's desktop) has no keyring to
// write into: a write would raise the desktop's prompts for a new keyring. The
// store looks for one before each write (the service's alias "default", which
// shows no prompt), and while there is none it holds the values in memory until
// answerKeyring() says whether to make one (SecretStore.h).
class KeychainSecretStore : public SecretStore
{
public:
    static constexpr std::chrono::milliseconds CALL_LIMIT{120000};
    // What one keyring call came to.
    enum class Outcome { Ok, NotFound, Locked, Unreachable, Refused, Failed };

    explicit KeychainSecretStore(QString service);

    std::optional<QString> get(const QString &key) override;
    void set(const QString &key, const std::optional<QString> &value) override;
    Read read(const QString &key) override;
    bool declined() const override;
    bool awaitsKeyring() const override;
    void answerKeyring(bool make) override;
    void onAwaitingKeyring(std::function<void()> heard) override;

    QString service() const { return service_; }
    // How many times the keyring itself was asked (reads, writes, deletes; not the
    // look for a default collection).
    int keyringCalls() const;
    // For tests: the time a keyring call may take.
    void setCallLimit(std::chrono::milliseconds limit);

private:
    Outcome lookup(const QString &key, std::optional<QString> &value);
    Outcome store(const QString &key, const QString &value);
    Outcome clear(const QString &key);
    // Whether the keyring holds an item of the key, locked or not (no prompt).
    bool lockedItem(const QString &key);
    // Writes the value and notes what became of it.
    void write(const QString &key, const std::optional<QString> &value);

    const QString service_;
    mutable QMutex lock;
    QHash<QString, QString> cache;
    QSet<QString> loaded;
    bool unreachable = false; // no Secret Service: memory only from then on
    bool refused = false;     // the prompt was dismissed or left unanswered
    std::optional<bool> makeKeyring; // the answer: make a keyring when there is none
    bool waiting = false;            // a write was held for the answer
    QStringList held;                // the keys of the values held, in their order
    std::function<void()> awaiting;
    int calls = 0;
    std::chrono::milliseconds callLimit = CALL_LIMIT;
};
