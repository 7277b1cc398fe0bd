/*
 * Gives SecretStore its defaults, for stores that answer at once: each read counts as settled and
 * loaded() has nothing to wait for. The in-memory store is a hash guarded by a mutex.
 */
#include "Core/data/SecretStore.h"

#include <QMutexLocker>

SecretStore::Read SecretStore::read(const QString &key)
{
    return Read{get(key), true};
}

Task<void> SecretStore::loaded(std::chrono::milliseconds)
{
    co_return;
}

std::optional<QString> MemorySecretStore::get(const QString &key)
{
    QMutexLocker locker(&lock);
    const auto it = values.constFind(key);
    if (it == values.cend())
        return std::nullopt;
    return *it;
}

void MemorySecretStore::set(const QString &key, const std::optional<QString> &value)
{
    QMutexLocker locker(&lock);
    if (value)
        values.insert(key, *value);
    else
        values.remove(key);
}
