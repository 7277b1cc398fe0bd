#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

#include <optional>

// The few short secrets kept on this device (session and device-trust cookies,
// a pending browser sign-in verifier, an invitation token, bank-lock secrets).
// Neither operation reports an error: a read that fails gives nothing, a write is
// best effort. Both may be called from any thread.
class SecretStore
{
public:
    virtual ~SecretStore() = default;
    virtual std::optional<QString> get(const QString &key) = 0;
    // Storing nothing deletes the item.
    virtual void set(const QString &key, const std::optional<QString> &value) = 0;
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
