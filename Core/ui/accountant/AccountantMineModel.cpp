/*
 * Keeps what the business's own accountant page shows and passes its writes to AccountantStore.
 * Reads run in this model's task scope, while the writes run in the store and may end after the
 * model is gone, so their callbacks hold it by QPointer. Busy states are not copied here:
 * sending() and removing() ask the store each time.
 */
#include "Core/ui/accountant/AccountantMineModel.h"

#include "Core/Assign.h"
#include "Core/data/ApiException.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/AccountantApi.h"
#include "Core/data/api/AccountantMineRead.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/accountant/AccountantStore.h"

#include <QPointer>

const QStringList AccountantMineModel::CAN_YES{QStringLiteral("מסמכים, הוצאות ודוחות: צפייה והורדה"),
                                        QStringLiteral("דיווח מע\u05F4מ ומקדמות")};
const QStringList AccountantMineModel::CAN_NO{QStringLiteral("הפקת מסמכים")};

AccountantMineModel::AccountantMineModel(AppModel &app) : app(app)
{
    AppChanges::of(app).onChange(this, {u"accountant", u"members", u"invitations"}, [this] { load(); });
    // sending() and removing() depend on the store's busy keys, so a change there has to reach
    // this page as its own changed().
    connect(&AppStores::of(app).feature<AccountantStore>(), &AccountantStore::busyChanged, this, &AccountantMineModel::changed);
}

void AccountantMineModel::setOpened(std::optional<QString> key)
{
    assignChanged(*this, opened_, std::move(key), &AccountantMineModel::changed);
}

void AccountantMineModel::load()
{
    tasks.start("load", [this] { return read(); });
}

Task<void> AccountantMineModel::read()
{
    try {
        auto reading = accountantMine(apiOf<AccountantApi>(app));
        AccountantMine answer = co_await std::move(reading);
        assignChanged(*this, st, std::optional<AccountantMine>(std::move(answer)), &AccountantMineModel::changed);
        assignChanged(*this, err_, std::optional<QString>(), &AccountantMineModel::changed);
    } catch (const ApiException &e) {
        // st is left alone, so a list read earlier stays available beside the error.
        assignChanged(*this, err_, std::optional<QString>(userMessage(e)), &AccountantMineModel::changed);
    }
}

void AccountantMineModel::send(const QString &name, const QString &email)
{
    const QPointer<AccountantMineModel> self(this);
    AppStores::of(app).feature<AccountantStore>().inviteAccountant(name, email, [self] {
        if (self)
            self->load();
    });
}

bool AccountantMineModel::sending() const
{
    // Must be the same key that AccountantStore::inviteAccountant takes, or the form would not
    // show its sending state.
    return AppStores::of(app).feature<AccountantStore>().isBusy(QStringLiteral("mine:send"));
}

void AccountantMineModel::resend(const QString &invitationId)
{
    AppStores::of(app).feature<AccountantStore>().resendInvitation(invitationId);
}

void AccountantMineModel::cancel(const QString &invitationId)
{
    const QPointer<AccountantMineModel> self(this);
    AppStores::of(app).feature<AccountantStore>().cancelInvitation(invitationId, [self] {
        if (!self)
            return;
        // The open sheet belongs to the invitation just cancelled, so it is closed before the list
        // is read again.
        self->setOpened(std::nullopt);
        self->load();
    });
}

bool AccountantMineModel::switchOn(const QString &userId, const QString &key, bool server) const
{
    // The key joins user and setting: for user "7" and "monthlyMail" it is "7|monthlyMail".
    // Without an entry the server's value shows through.
    return toggled.value(userId + u'|' + key, server);
}

void AccountantMineModel::setSetting(const QString &userId, const QString &key, bool on)
{
    const QString toggle = userId + u'|' + key;
    // The choice is stored before the server answers, so the switch moves at once.
    toggled.insert(toggle, on);
    Q_EMIT changed();
    const QPointer<AccountantMineModel> self(this);
    AppStores::of(app).feature<AccountantStore>().accountantSetting(userId, key, on, [self, toggle](bool ok) {
        if (!self)
            return;
        if (ok) {
            // The entry in toggled stays after success, so the switch keeps the chosen position
            // while the list is read and afterwards.
            self->load();
            return;
        }
        // Refused: the switch shows the server's value again.
        self->toggled.remove(toggle);
        Q_EMIT self->changed();
    });
}

void AccountantMineModel::remove(const QString &userId)
{
    const QPointer<AccountantMineModel> self(this);
    AppStores::of(app).feature<AccountantStore>().removeAccountant(userId, [self] {
        if (!self)
            return;
        self->setOpened(std::nullopt);
        self->load();
    });
}

bool AccountantMineModel::removing(const QString &userId) const
{
    // The prefix and user id must match the key built in AccountantStore::removeAccountant.
    return AppStores::of(app).feature<AccountantStore>().isBusy(QStringLiteral("mine:remove:") + userId);
}
