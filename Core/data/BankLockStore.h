#pragma once

#include "Core/data/SecretStore.h"
#include "Core/UserDefaults.h"

#include <QMutex>

#include <memory>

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
    QMutex &lock() { return lock_; }

private:
    const std::shared_ptr<SecretStore> secrets_;
    QMutex lock_;
};
