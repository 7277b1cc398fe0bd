/*
 * Holds the data on the business's own accountants for a screen and passes the user's actions to
 * AccountantStore. The actions run in the store and may end after this model is gone, so their
 * callbacks hold a QPointer and do nothing once it is null. A switch shows the user's choice at
 * once through toggled, before the server answers.
 */
#include "Core/ui/accountant/CpaMineModel.h"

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

const QStringList CpaMineModel::CAN_YES{QStringLiteral("מסמכים, הוצאות ודוחות: צפייה והורדה"),
                                        QStringLiteral("דיווח מע\u05F4מ ומקדמות")};
const QStringList CpaMineModel::CAN_NO{QStringLiteral("הפקת מסמכים")};

CpaMineModel::CpaMineModel(AppModel &app) : app(app)
{
    AppChanges::of(app).onChange(this, {u"accountant", u"members", u"invitations"}, [this] { load(); });
    // sending() and removing() read the store's busy keys, so its signal is passed on as changed;
    // without it the screen would not learn that an action began or ended.
    connect(&AppStores::of(app).feature<AccountantStore>(), &AccountantStore::busyChanged, this, &CpaMineModel::changed);
}

void CpaMineModel::setOpened(std::optional<QString> key)
{
    assignChanged(*this, opened_, std::move(key), &CpaMineModel::changed);
}

void CpaMineModel::load()
{
    tasks.start("load", [this] { return read(); });
}

Task<void> CpaMineModel::read()
{
    try {
        auto reading = accountantMine(apiOf<AccountantApi>(app));
        AccountantMine answer = co_await std::move(reading);
        assignChanged(*this, st, std::optional<AccountantMine>(std::move(answer)), &CpaMineModel::changed);
        assignChanged(*this, err_, std::optional<QString>(), &CpaMineModel::changed);
    } catch (const ApiException &e) {
        // st is left alone, so a failed reload keeps the last data beside the error.
        assignChanged(*this, err_, std::optional<QString>(userMessage(e)), &CpaMineModel::changed);
    }
}

void CpaMineModel::send(const QString &name, const QString &email)
{
    const QPointer<CpaMineModel> self(this);
    // The store also calls this back when the invitation's answer was lost, and the reload then
    // shows what the server has.
    AppStores::of(app).feature<AccountantStore>().inviteAccountant(name, email, [self] {
        if (self)
            self->load();
    });
}

bool CpaMineModel::sending() const
{
    return AppStores::of(app).feature<AccountantStore>().isBusy(QStringLiteral("mine:send"));
}

void CpaMineModel::resend(const QString &invitationId)
{
    AppStores::of(app).feature<AccountantStore>().resendInvitation(invitationId);
}

void CpaMineModel::cancel(const QString &invitationId)
{
    const QPointer<CpaMineModel> self(this);
    AppStores::of(app).feature<AccountantStore>().cancelInvitation(invitationId, [self] {
        if (!self)
            return;
        // Closes what was opened before the reload, since the cancelled invitation may be missing
        // from the new answer.
        self->setOpened(std::nullopt);
        self->load();
    });
}

bool CpaMineModel::switchOn(const QString &userId, const QString &key, bool server) const
{
    // A choice held in toggled wins over the server's value; its key looks like "u1|monthlyMail".
    return toggled.value(userId + u'|' + key, server);
}

void CpaMineModel::setSetting(const QString &userId, const QString &key, bool on)
{
    const QString toggle = userId + u'|' + key;
    // The entry must be in place before the signal, since switchOn() reads it when the screen
    // redraws.
    toggled.insert(toggle, on);
    Q_EMIT changed();
    const QPointer<CpaMineModel> self(this);
    AppStores::of(app).feature<AccountantStore>().accountantSetting(userId, key, on, [self, toggle](bool ok) {
        if (!self)
            return;
        if (ok) {
            self->load();
            return;
        }
        // Refused: the switch shows the server's value again.
        self->toggled.remove(toggle);
        Q_EMIT self->changed();
    });
}

void CpaMineModel::remove(const QString &userId)
{
    const QPointer<CpaMineModel> self(this);
    AppStores::of(app).feature<AccountantStore>().removeAccountant(userId, [self] {
        if (!self)
            return;
        self->setOpened(std::nullopt);
        self->load();
    });
}

bool CpaMineModel::removing(const QString &userId) const
{
    // The key must match the one the store takes, prefix and accountant's id, or a removal under
    // way would not show.
    return AppStores::of(app).feature<AccountantStore>().isBusy(QStringLiteral("mine:remove:") + userId);
}
