/*
 * Reads the bank's device list in one replaceable task and publishes it with a signal. The result
 * is built in a local and assigned only at the end, so devices() keeps the previous list while a
 * read is running.
 */
#include "Core/ui/security/BankDevicesModel.h"

#include "Core/Text.h"
#include "Core/data/BankLockStore.h"
#include "Core/data/I18n.h"
#include "Core/data/api/BankApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"

QString bankDeviceWho(const BankDevice &device)
{
    if (device.mine)
        return device.name;
    QString who = device.userName;
    if (isBlank(who))
        who = QStringLiteral("חבר צוות");
    return I18n::t(who) + QStringLiteral(" · ") + device.name;
}

BankDevicesModel::BankDevicesModel(AppModel &app, BankLockStore *lock) : app(app), lock(lock) {}

BankDevicesModel::~BankDevicesModel() = default;

void BankDevicesModel::load()
{
    tasks.start("load", [this] { return read(); });
}

Task<void> BankDevicesModel::read()
{
    const std::optional<Me> me = app.me();
    std::optional<QList<BankDevice>> found;
    if (me && me->permissions.contains(QStringLiteral("bank.view"))) {
        // Stays empty when there is no lock; the list is then still requested, without naming a
        // device.
        std::optional<QString> device;
        if (lock)
            device = lock->get(QStringLiteral("dev:") + me->businessId);
        try {
            auto reading = apiOf<BankApi>(app).bankKeys(device);
            const JObj answer = co_await std::move(reading);
            found = BankKeys::of(answer).openers();
        } catch (const CancelledError &) {
            // Cancellation must leave here: swallowed, it would let a replaced load go on to clear
            // devices_ and signal.
            throw;
        } catch (...) {
            // Not shown: the box leaves the page until the list can be read.
        }
    }
    devices_ = std::move(found);
    Q_EMIT loaded();
}
