#pragma once

#include "Core/data/SecretStore.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>

// SecretStore over the desktop's Secret Service (GNOME Keyring, KWallet…) through
// libsecret's synchronous calls. Items are keyed by the service and the key
// (attributes "service" and "account") and hold the value's UTF-8 bytes.
//
// Each key is read from the keyring at most once per process; afterwards the
// process's own view (cache) answers. When no Secret Service answers at all, the
// values live in memory for the life of the process only, never in a file.
class KeychainSecretStore : public SecretStore
{
public:
    explicit KeychainSecretStore(QString service);

    std::optional<QString> get(const QString &key) override;
    void set(const QString &key, const std::optional<QString> &value) override;

    QString service() const { return service_; }
    // How many times the keyring itself was asked (reads, writes, deletes).
    int keyringCalls() const;

private:
    enum class Outcome { Ok, NotFound, Locked, Unreachable, Failed };
    Outcome lookup(const QString &key, std::optional<QString> &value);
    Outcome store(const QString &key, const QString &value);
    Outcome clear(const QString &key);

    const QString service_;
    mutable QMutex lock;
    QHash<QString, QString> cache;
    QSet<QString> loaded;
    bool unreachable = false; // no Secret Service: memory only from then on
    int calls = 0;
};
