#include "Core/data/BankLockStore.h"

BankLockStore::BankLockStore(std::shared_ptr<SecretStore> secrets, UserDefaults &defaults)
    : secrets_(std::move(secrets))
{
    const QString installed = QString::fromLatin1(INSTALLED_KEY);
    // Any stored value, false included, marks the clearing as done.
    if (!defaults.contains(installed)) {
        secrets_->set(QString::fromLatin1(ITEM), std::nullopt);
        defaults.setFlag(installed, true);
    }
}
