#include "Core/data/BankLockStore.h"

#include "Core/Json.h"

#include <QMutexLocker>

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

std::optional<QString> BankLockStore::get(const QString &key)
{
    QMutexLocker locker(&lock_);
    const auto item = secrets_->get(QString::fromLatin1(ITEM));
    if (!item)
        return std::nullopt;
    std::optional<JObj> map;
    try {
        map = JsonParser::parse(item->toUtf8()).asObj();
    } catch (const JsonParseException &) {
        // Never report the parser's message: it may quote the item's text.
        return std::nullopt;
    }
    if (!map)
        return std::nullopt;
    std::optional<QString> found;
    for (const auto &[name, value] : map->entries()) {
        if (!value.isStr())
            return std::nullopt; // one value of another kind spoils the whole item
        if (name == key)
            found = value.strValue();
    }
    return found;
}
