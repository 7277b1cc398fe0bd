#include "Core/ui/settings/UsersModel.h"

#include "Core/Assign.h"
#include "Core/data/ApiException.h"
#include "Core/data/Money.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/MembersApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"

#include <QPointer>

UsersModel::UsersModel(AppModel &app) : app(app)
{
    connect(&app, &AppModel::meChanged, this, &UsersModel::changed);
}

UsersModel::~UsersModel() = default;

QList<MembersLogic::PermRow> UsersModel::rows() const
{
    if (!members_)
        return {};
    const std::optional<Me> &me = app.me();
    return MembersLogic::rowsOf(*members_, me ? std::optional<QString>(me->userId) : std::nullopt,
                                app.hasPermission(QStringLiteral("users.manage")), canInvite());
}

bool UsersModel::canInvite() const
{
    return app.hasPermission(QStringLiteral("users.invite"));
}

void UsersModel::setRole(const QString &key)
{
    assignChanged(*this, role_, key, &UsersModel::changed);
}

bool UsersModel::emailOk() const
{
    return looksLikeEmail(email_.trimmed());
}

void UsersModel::setOpen(std::optional<MembersLogic::PermRow> row)
{
    if (row != open_)
        removeError_.reset();
    assignChanged(*this, open_, std::move(row), &UsersModel::changed);
}

void UsersModel::load()
{
    tasks.start("load", [this] { return read(); });
}

Task<void> UsersModel::read()
{
    try {
        auto reading = apiOf<MembersApi>(app).members();
        MemberList got = co_await std::move(reading);
        assignChanged(*this, members_, std::optional<MemberList>(std::move(got)), &UsersModel::changed);
    } catch (const ApiException &e) {
        assignChanged(*this, error_, std::optional<QString>(userMessage(e)), &UsersModel::changed);
    }
}

void UsersModel::invite()
{
    if (inviting_ || !emailOk())
        return;
    assignChanged(*this, inviting_, true, &UsersModel::changed);
    const QString email = email_.trimmed();
    const QString role = role_;
    AppModel *a = &app;
    const QPointer<UsersModel> self(this);
    app.detached([a, self, email, role]() -> Task<void> {
        try {
            auto sending = a->grave([a, email, role] { return apiOf<MembersApi>(*a).invite(email, role, false); });
            co_await std::move(sending);
            if (self) {
                self->email_.clear();
                Q_EMIT self->emailCleared();
            }
            a->toast(QStringLiteral("ההזמנה נשלחה"));
            // The list is read again in the page's own scope: it goes with the page.
            if (self)
                self->load();
        } catch (...) {
            // A declined prompt is said too: the form stays as typed.
            if (const auto text = userMessage(std::current_exception(), GENERIC_FAILURE, Declined::said))
                a->toast(*text);
        }
        if (self)
            assignChanged(*self, self->inviting_, false, &UsersModel::changed);
    });
}

void UsersModel::remove()
{
    if (removing_ || !open_)
        return;
    removing_ = true;
    removeError_.reset();
    Q_EMIT changed();
    const MembersLogic::PermRow row = *open_;
    AppModel *a = &app;
    const QPointer<UsersModel> self(this);
    app.detached([a, self, row]() -> Task<void> {
        try {
            if (row.invite) {
                auto cancelling = apiOf<MembersApi>(*a).cancelInvitation(row.id);
                co_await std::move(cancelling);
            } else {
                const QString id = row.id;
                auto removing = a->grave([a, id] { return apiOf<MembersApi>(*a).removeMember(id); });
                co_await std::move(removing);
            }
            a->toast(row.invite ? QStringLiteral("ההזמנה בוטלה") : QStringLiteral("ההרשאה נמחקה"));
            if (self) {
                self->removing_ = false;
                self->setOpen(std::nullopt);
                self->load();
            }
        } catch (...) {
            // A declined prompt leaves the sheet as it was, without words.
            const auto text = userMessage(std::current_exception());
            if (self) {
                self->removing_ = false;
                if (text)
                    self->removeError_ = text;
                Q_EMIT self->changed();
            }
        }
    });
}
