/*
 * Reads a business's members and invitations and carries out the writes on them, telling the page
 * through one changed() signal. Reads run in the model's own scope and end with it, while invite()
 * and remove() run as detached tasks on the application model and may outlast this object. Those
 * tasks therefore hold copies of their input and a QPointer to the model, and after an await they
 * test both that pointer and the open business before they report. A write that succeeded ends in
 * load(), so the rows come from the server and are not patched locally.
 */
#include "Core/ui/settings/UsersModel.h"

#include "Core/Assign.h"
#include "Core/data/ApiException.h"
#include "Core/data/Money.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/MembersApi.h"
#include "Core/data/records/Members.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppModelSupport.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/business/BusinessStore.h"

#include <QPointer>

#include <algorithm>

UsersModel::UsersModel(AppModel &app) : app(app)
{
    // rows() takes the user's id from app.me() at each call, so a new user record can alter the
    // rows while members_ stays the same; passing the signal on makes the page ask again.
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
    // This has to precede the assignment, which overwrites open_. Another row, or closing the
    // sheet, drops the refusal shown for the former row; setting an equal row keeps it.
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
        // Only a server's refusal becomes words here. A cancel or another kind of failure passes
        // out of read() to the task scope, and members_ keeps the last list.
        assignChanged(*this, error_, std::optional<QString>(userMessage(e)), &UsersModel::changed);
    }
}

void UsersModel::invite()
{
    // A second call while one is under way, or an address that does not pass emailOk(), ends here
    // without a signal or a message.
    if (inviting_ || !emailOk())
        return;
    assignChanged(*this, inviting_, true, &UsersModel::changed);
    assignChanged(*this, inviteError_, std::optional<QString>(), &UsersModel::changed);
    // Copies, because the form can be edited while the request runs: the check of the invitations
    // further down must compare with the address that was sent.
    const QString email = email_.trimmed();
    const QString role = role_;
    AppModel *a = &app;
    // The detached task may finish after the page's model was destroyed, so it reaches the model
    // only through this pointer, which turns null then. The toasts go through the application
    // model and need no page.
    const QPointer<UsersModel> self(this);
    // The invitation is to the business open now. Once another opens (the page gone
    // with the business it showed), nothing of it is told or read there.
    const std::optional<QString> business = BusinessStore::of(app).openBusinessId();
    app.detached([a, self, email, role, business]() -> Task<void> {
        // True once another business has opened, the form then no longer busy.
        const auto elsewhere = [a, &self, &business] {
            // Tested after the awaits, since the business can change during one of them. The
            // callers return at once on true and skip the end of the task, so inviting_ has to be
            // cleared here.
            if (BusinessStore::of(*a).openBusinessId() == business)
                return false;
            if (self)
                assignChanged(*self, self->inviting_, false, &UsersModel::changed);
            return true;
        };
        bool lost = false;
        try {
            auto sending = a->grave([a, email, role] { return apiOf<MembersApi>(*a).invite(email, role, false); });
            co_await std::move(sending);
            if (elsewhere())
                co_return;
            if (self)
                self->invited();
            a->toast(QStringLiteral("ההזמנה נשלחה"));
        } catch (...) {
            if (elsewhere())
                co_return;
            // When the answer was lost, the server may still have made the invitation, so the
            // words shown next are provisional until the list is read.
            lost = outcomeUnknown(std::current_exception());
            // A declined prompt is said too: the form stays as typed.
            if (const auto text = userMessage(std::current_exception(), GENERIC_FAILURE, Declined::said)) {
                a->toast(*text);
                if (self)
                    assignChanged(*self, self->inviteError_, std::optional<QString>(*text), &UsersModel::changed);
            }
        }
        if (lost) {
            // Whether the server made it is read from the invitations: one for the
            // address is this one, or the one it sent again.
            auto reading = AppModelSupport::maybe(apiOf<MembersApi>(*a).members());
            const std::optional<MemberList> held = co_await std::move(reading);
            if (elsewhere())
                co_return;
            // If this read fails as well, held is empty and the words set in the catch stay, since
            // nothing more is known.
            if (held) {
                const bool made = std::any_of(held->invitations.cbegin(), held->invitations.cend(),
                                              [&email](const Invitation &i) { return i.email == email; });
                if (self)
                    assignChanged(*self, self->inviteError_, made ? std::nullopt : std::optional<QString>(GENERIC_FAILURE),
                                  &UsersModel::changed);
                if (made && self)
                    self->invited();
                a->toast(made ? QStringLiteral("ההזמנה נשלחה") : GENERIC_FAILURE);
            }
        }
        // Cleared only after the check of a lost answer, so that invite() refuses another send
        // while it is still unknown whether the first one was made.
        if (self)
            assignChanged(*self, self->inviting_, false, &UsersModel::changed);
    });
}

void UsersModel::invited()
{
    // Emptied before the signal, so a slot that reads email() finds the new value.
    email_.clear();
    Q_EMIT emailCleared();
    // The list is read again in the page's own scope: it goes with the page.
    load();
}

void UsersModel::remove()
{
    if (removing_ || !open_)
        return;
    // Both fields are set before the single signal, so a listener never sees the busy state
    // together with the former refusal.
    removing_ = true;
    removeError_.reset();
    Q_EMIT changed();
    // A copy, because open_ may be closed or set to another row while the request runs, and the
    // task still needs this row's id and its invite flag for the request and the toast.
    const MembersLogic::PermRow row = *open_;
    AppModel *a = &app;
    const QPointer<UsersModel> self(this);
    // As an invitation: once another business opens, nothing of it is told there.
    const std::optional<QString> business = BusinessStore::of(app).openBusinessId();
    app.detached([a, self, row, business]() -> Task<void> {
        // True once another business has opened, the sheet then no longer busy.
        const auto elsewhere = [a, &self, &business] {
            if (BusinessStore::of(*a).openBusinessId() == business)
                return false;
            if (self) {
                self->removing_ = false;
                Q_EMIT self->changed();
            }
            return true;
        };
        try {
            if (row.invite) {
                auto cancelling = apiOf<MembersApi>(*a).cancelInvitation(row.id);
                co_await std::move(cancelling);
            } else {
                const QString id = row.id;
                auto removing = a->grave([a, id] { return apiOf<MembersApi>(*a).removeMember(id); });
                co_await std::move(removing);
            }
            if (elsewhere())
                co_return;
            a->toast(row.invite ? QStringLiteral("ההזמנה בוטלה") : QStringLiteral("ההרשאה נמחקה"));
            if (self) {
                self->removing_ = false;
                self->setOpen(std::nullopt);
                self->load();
            }
        } catch (...) {
            if (elsewhere())
                co_return;
            // A declined prompt leaves the sheet as it was, without words.
            const auto text = userMessage(std::current_exception());
            if (self) {
                self->removing_ = false;
                if (text)
                    self->removeError_ = text;
                // Signalled also when there are no words, because removing_ went back to false.
                Q_EMIT self->changed();
            }
        }
    });
}
