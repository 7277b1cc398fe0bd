#pragma once

#include "Core/data/SecretStore.h"
#include "Core/UserDefaults.h"

#include <QMutex>
#include <QString>

#include <memory>
#include <optional>

// The per-business bank secrets, kept in the secret store's item "banklock".
// A new installation (no "banklock.installed" mark in the user defaults) first
// deletes whatever an earlier one left there, so an old secret is never used.
class BankLockStore
{
public:
    static constexpr const char *ITEM = "banklock";
    static constexpr const char *INSTALLED_KEY = "banklock.installed";

    BankLockStore(std::shared_ptr<SecretStore> secrets, UserDefaults &defaults);

    SecretStore &secrets() const { return *secrets_; }

    // One value of the item: "bk:" and a business id give that business's
    // secret (Base64), "dev:" and a business id this device's identifier for
    // it. An item that is missing, not JSON, or not an object of strings only
    // holds nothing. Reads under the store's lock; never writes.
    std::optional<QString> get(const QString &key);
    QMutex &lock() { return lock_; }

private:
    const std::shared_ptr<SecretStore> secrets_;
    QMutex lock_;
};
