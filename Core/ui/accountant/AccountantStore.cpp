/*
 * Runs the accountant's loads, downloads, invitations and other writes, and reports their outcome
 * by toast and callback. An action that must not run twice at once first takes a key in busy_;
 * act() or sendInvite() gives it back on every way out that it handles. Most actions go through
 * run() to act(), which turns refusals into toasts. Invitations go through inviteTry() and
 * sendInvite() instead, because one whose answer was lost must be remembered and repeated
 * unchanged. The list of files itself lives in AccountantFiles::shared().
 */
#include "Core/ui/accountant/AccountantStore.h"

#include "Core/LocalDate.h"
#include "Core/data/ApiException.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/AccountantApi.h"
#include "Core/data/api/MembersApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/accountant/AccountantFiles.h"

#include <algorithm>

namespace {

const QString DOWNLOADED = QStringLiteral("הקובץ הורד");

// A missing or blank name gives the fallback; any other name is returned as received, without
// trimming.
QString named(const HttpFile &file, const QString &fallback)
{
    return file.name && !file.name->trimmed().isEmpty() ? *file.name : fallback;
}

// The month of a request; one that does not read as a month is refused here,
// as the server would refuse it.
YearMonth monthOrRefusal(const QString &text)
{
    const auto month = YearMonth::parseOrNull(text);
    // Thrown, not returned, so callers evaluate this inside the function they give to run(), where
    // act() catches it and shows the words.
    if (!month)
        throw ApiException(400, QStringLiteral("bad_month"), I18n::t(QStringLiteral("החודש לא תקין")));
    return *month;
}

} // namespace

AccountantStore::AccountantStore(AppModel &app) : FeatureStore(app) {}

void AccountantStore::forget()
{
    // Stops the list's load only; the boot has a name of its own, and the writes are started
    // without one.
    tasks.cancel("load");
}

bool AccountantStore::take(const QString &key)
{
    // False means the same action is still running. The caller then returns at once and does not
    // call its callback.
    if (busy_.contains(key))
        return false;
    busy_.insert(key);
    Q_EMIT busyChanged();
    return true;
}

void AccountantStore::drop(const QString &key)
{
    // The signal follows only a real removal, so dropping an empty key, which the untracked writes
    // pass, is silent.
    if (busy_.remove(key))
        Q_EMIT busyChanged();
}

void AccountantStore::load()
{
    tasks.start("load", [this] { return AccountantFiles::shared().load(app); });
}

void AccountantStore::boot()
{
    tasks.start("boot", [this]() -> Task<void> {
        auto booting = AccountantFiles::shared().boot(app);
        const bool lands = co_await std::move(booting);
        // The read may finish although the task was cancelled meanwhile; without this test the
        // window would still jump to the files screen.
        if (lands && !Async::isCancelled())
            Q_EMIT landOnFiles();
    });
}

void AccountantStore::pick(const QString &month)
{
    if (AccountantFiles::shared().pick(month))
        load();
}

QString AccountantStore::zipKey(int part)
{
    return QStringLiteral("zip") + QString::number(part);
}

void AccountantStore::zip(int part, int parts, SaveFile save)
{
    const QString key = zipKey(part);
    if (!take(key))
        return;
    // Fixed before the task starts: the user may pick another month while the archive downloads,
    // and the request and the note must both speak of this one.
    const QString month = AccountantFiles::shared().month();
    run(key, [this, month, part, parts, save]() -> Task<void> {
        auto call = apiOf<AccountantApi>(app).accountantZip(monthOrRefusal(month), part);
        const HttpFile file = co_await std::move(call);
        if (!save)
            co_return;
        auto saving = save(file.bytes, named(file, QStringLiteral("Pelvo.zip")));
        const bool saved = co_await std::move(saving);
        if (!saved)
            co_return;
        AccountantFiles &m = AccountantFiles::shared();
        // The archive was saved but left something out, so the note takes the place of the success
        // toast.
        if (!file.zipLeft.isEmpty()) {
            m.setZipNote(AccountantZipNote{month, part, parts, file.zipLeft});
            co_return;
        }
        // A complete archive clears only a note about its own month; one about another month still
        // holds.
        if (m.zipNote() && m.zipNote()->month == month)
            m.setZipNote(std::nullopt);
        app.toast(DOWNLOADED);
    });
}

// Calls done with noEmail at once for a blank address, and with sent or failed when the sending
// ends. An unknown outcome is reported as failed. If an invitation is already under way, done is
// not called.
void AccountantStore::inviteClient(QString name, QString email, std::function<void(Invite)> done)
{
    name = name.trimmed();
    email = email.trimmed();
    if (email.isEmpty()) {
        app.toast(QStringLiteral("כתבו את המייל של הלקוח"));
        if (done)
            done(Invite::noEmail);
        return;
    }
    const QString key = QString::fromLatin1(INVITE_KEY);
    if (!take(key))
        return;
    const InviteTry attempt = inviteTry(lostInvites_, name, email);
    AccountantApi *api = &apiOf<AccountantApi>(app);
    tasks.start([this, api, key, attempt, done]() -> Task<void> {
        auto sending = sendInvite(lostInvites_, key, attempt, [api](LostInvite invite) -> Task<void> {
            auto inviting = api->accountantInviteClient(invite.name, invite.email);
            co_await std::move(inviting);
        });
        const InviteEnd end = co_await std::move(sending);
        // After any other end the form stays open with its fields, so the user can send again.
        if (end == InviteEnd::sent)
            AccountantFiles::shared().setInviteOpen(false);
        if (done)
            done(end == InviteEnd::sent ? Invite::sent : Invite::failed);
    });
}

// Decides what is really sent. If an invitation to this address is still without a known outcome,
// that one is repeated instead of the new text. For example, with "A" lost and "B" now typed for
// the same address in other letter case, owed is true, "A" is sent, and asBefore is true because
// the name differs.
AccountantStore::InviteTry AccountantStore::inviteTry(const QList<LostInvite> &lost, const QString &name,
                                                      const QString &email)
{
    const auto sameAddress = [&email](const LostInvite &l) { return l.email.compare(email, Qt::CaseInsensitive) == 0; };
    const auto found = std::find_if(lost.cbegin(), lost.cend(), sameAddress);
    InviteTry out;
    out.owed = found != lost.cend();
    out.invite = out.owed ? *found : LostInvite{name, email};
    out.asBefore = out.owed && out.invite.name != name;
    return out;
}

// Sends one invitation and keeps the list of lost ones in step with the result. `lost` is a
// reference to a member list of the store, while the other arguments are copied into the coroutine
// and so survive the wait. The caller must have taken `key`; it is released here.
Task<AccountantStore::InviteEnd> AccountantStore::sendInvite(QList<LostInvite> &lost, QString key, InviteTry attempt,
                                                            std::function<Task<void>(LostInvite)> send)
{
    const QString email = attempt.invite.email;
    const auto toSame = [email](const LostInvite &l) { return l.email.compare(email, Qt::CaseInsensitive) == 0; };
    InviteEnd end = InviteEnd::failed;
    try {
        auto sending = send(attempt.invite);
        co_await std::move(sending);
        end = InviteEnd::sent;
    } catch (...) {
        const Failure failure = failureOf(std::current_exception(), GENERIC_FAILURE, Declined::said);
        // Neither a refusal nor a declined prompt: the key is freed first, because the drop at the
        // end is not reached, and the error goes on up.
        if (failure.kind != Failure::Kind::api && failure.kind != Failure::Kind::declined) {
            drop(key);
            throw;
        }
        // No answer tells whether the invitation went out. It is remembered once: an attempt that
        // was already owed is in the list and is not added again.
        if (failure.outcomeUnknown) {
            end = InviteEnd::unknown;
            if (!attempt.owed)
                lost.append(attempt.invite);
        } else if (attempt.owed && refusedByServer(std::current_exception())) {
            // The server answered the lost one's key: it sent nothing of it.
            lost.removeIf(toSame);
        }
        app.toast(failure.text.value_or(GENERIC_FAILURE));
    }
    if (end == InviteEnd::sent) {
        // The lost invitation has now surely been sent, so its entry goes and the next one to this
        // address uses the newly typed name.
        if (attempt.owed)
            lost.removeIf(toSame);
        app.toast(attempt.asBefore ? QStringLiteral("ההזמנה נשלחה כפי שנכתבה בשליחה שתשובתה לא הגיעה")
                                   : QStringLiteral("ההזמנה נשלחה"));
    }
    // Reached for sent, failed and unknown alike. The key is free before the caller's callback
    // runs, unlike in act(), which calls back first.
    drop(key);
    co_return end;
}

QString AccountantStore::fileKey(const QString &id, const QString &month, const QString &what)
{
    // Client "7", month "2024-05" and "vat" give "7|2024-05|vat", so another month or kind of the
    // same client can download at the same time.
    return id + u'|' + month + u'|' + what;
}

QString AccountantStore::fallbackName(const QString &kind)
{
    // The expenses come as an archive; another kind is named after its key, so "vat" gives
    // "vat.pdf".
    if (kind == u"expenses")
        return QStringLiteral("Pelvo.zip");
    return kind + QStringLiteral(".pdf");
}

void AccountantStore::download(QString id, QString month, QString kindKey, SaveFile save)
{
    // Sample clients have no file on the server, so this ends before a key is taken or a request
    // made.
    if (id.startsWith(u"sample"))
        return;
    // Pnl is the starting value, and the last branch below lets only "pnl" keep it; an unknown key
    // ends the call without a download.
    AccountantApi::AccountantKind kind = AccountantApi::AccountantKind::Pnl;
    if (kindKey == u"vat")
        kind = AccountantApi::AccountantKind::Vat;
    else if (kindKey == u"expenses")
        kind = AccountantApi::AccountantKind::Expenses;
    else if (kindKey != u"pnl")
        return;
    const QString key = fileKey(id, month, kindKey);
    if (!take(key))
        return;
    run(key, [this, id, month, kind, kindKey, save]() -> Task<void> {
        auto call = apiOf<AccountantApi>(app).accountantDownload(id, kind, monthOrRefusal(month));
        const HttpFile file = co_await std::move(call);
        if (!save)
            co_return;
        auto saving = save(file.bytes, named(file, fallbackName(kindKey)));
        const bool saved = co_await std::move(saving);
        if (saved)
            app.toast(DOWNLOADED);
    });
}

void AccountantStore::remind(QString id, QString month, std::function<void(bool)> done)
{
    // For a sample client, as for a reminder already running, done is not called.
    if (id.startsWith(u"sample"))
        return;
    const QString key = fileKey(id, month, QStringLiteral("remind"));
    if (!take(key))
        return;
    AccountantApi *api = &apiOf<AccountantApi>(app);
    run(
        key, [api, id, month] { return api->accountantRemind(id, monthOrRefusal(month)); },
        QStringLiteral("התזכורת נשלחה לבעל העסק"), std::move(done));
}

void AccountantStore::run(QString busyKey, std::function<Task<void>()> call, QString toast, std::function<void(bool)> done)
{
    // The task's function returns act()'s coroutine, whose parameters are values. `call` is often
    // a coroutine lambda that reads its captures from the closure object, so act()'s frame must
    // hold that object until the call ends.
    tasks.start([this, busyKey, call, toast, done] { return act(busyKey, call, toast, done); });
}

// Runs one action to its end: success shows `toast` unless it is empty, a refusal or declined
// prompt shows its own words, and both then call done with the result. The month check in a `call`
// may throw before anything is awaited, which is why call() itself stands inside the try.
Task<void> AccountantStore::act(QString busyKey, std::function<Task<void>()> call, QString toast,
                                std::function<void(bool)> done)
{
    bool ok = false;
    try {
        auto running = call();
        co_await std::move(running);
        ok = true;
        if (!toast.isEmpty())
            app.toast(toast);
    } catch (...) {
        // A refusal in the server's words; a step-up prompt declined: the write
        // was not done, and the user is told so. Anything else goes on up.
        const Failure failure = failureOf(std::current_exception(), GENERIC_FAILURE, Declined::said);
        // An error that is passed on ends here without done, but the key is freed first; otherwise
        // the action would stay busy.
        if (failure.kind != Failure::Kind::api && failure.kind != Failure::Kind::declined) {
            drop(busyKey);
            throw;
        }
        app.toast(failure.text.value_or(GENERIC_FAILURE));
    }
    // The callback runs while the key is still taken, so an action under that key cannot be
    // started again from inside it.
    if (done)
        done(ok);
    drop(busyKey);
}

namespace {
const QString YEAR_END = QStringLiteral("ye:");
} // namespace

QString AccountantStore::yearEndBusy() const
{
    for (const QString &key : busy_) {
        // Returns the caller's part of the key: a busy "ye:p1" gives "p1".
        if (key.startsWith(YEAR_END))
            return key.mid(YEAR_END.size());
    }
    return {};
}

void AccountantStore::yearEndFile(QString key, qint64 year, qint64 part, QString asOf, SaveFile save)
{
    const QString busyKey = YEAR_END + key;
    // One year-end file at a time, whatever its key. take() also stops a repeat with an empty key,
    // which yearEndBusy() cannot tell from being idle.
    if (!yearEndBusy().isEmpty() || !take(busyKey))
        return;
    run(busyKey, [this, year, part, asOf, save]() -> Task<void> {
        HttpFile file;
        try {
            // Parts count from 1; zero or less asks for the 6111 file, which takes no asOf date.
            if (part >= 1) {
                auto call = apiOf<AccountantApi>(app).yearEndPackage(year, part, asOf);
                file = co_await std::move(call);
            } else {
                auto call = apiOf<AccountantApi>(app).yearEnd6111(year);
                file = co_await std::move(call);
            }
        } catch (const ApiException &) {
            // Refusals and cancellation pass unchanged. Any other error of the download becomes an
            // ApiException with words for the user. Saving lies outside this try, so its errors
            // are not described as a broken download.
            throw;
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            throw ApiException(0, QStringLiteral("download"), QStringLiteral("ההורדה נקטעה. נסו שוב."));
        }
        if (!save)
            co_return;
        auto saving = save(file.bytes, named(file, QStringLiteral("Pelvo.zip")));
        const bool saved = co_await std::move(saving);
        if (saved)
            app.toast(DOWNLOADED);
    });
}

void AccountantStore::inviteAccountant(QString name, QString email, std::function<void()> sent)
{
    // A blank address or a sending already under way ends the call without `sent`.
    email = email.trimmed();
    if (email.isEmpty()) {
        app.toast(QStringLiteral("כתבו את המייל של רואה החשבון"));
        return;
    }
    const QString key = QStringLiteral("mine:send");
    if (!take(key))
        return;
    name = name.trimmed();
    const InviteTry attempt = inviteTry(lostMine_, name, email);
    AccountantApi *api = &apiOf<AccountantApi>(app);
    tasks.start([this, api, key, attempt, sent]() -> Task<void> {
        auto sending = sendInvite(lostMine_, key, attempt, [api](LostInvite invite) -> Task<void> {
            // The address comes first here, whereas accountantInviteClient takes the name first.
            // Both are strings, so the compiler would not notice them swapped.
            auto inviting = api->inviteAccountant(invite.email, invite.name);
            co_await std::move(inviting);
        });
        const InviteEnd end = co_await std::move(sending);
        // Lost, the page reads its invitations again as well: it may hold it.
        if (end != InviteEnd::failed && sent)
            sent();
    });
}

void AccountantStore::resendInvitation(QString id)
{
    AccountantApi *api = &apiOf<AccountantApi>(app);
    // With an empty key nothing is entered in busy_, and act()'s drop of it changes nothing.
    run(QString(), [api, id] { return api->resendInvitation(id); }, QStringLiteral("ההזמנה נשלחה שוב"));
}

void AccountantStore::cancelInvitation(QString id, std::function<void()> done)
{
    MembersApi *api = &apiOf<MembersApi>(app);
    run(
        QString(), [api, id] { return api->cancelInvitation(id); }, QStringLiteral("ההזמנה בוטלה"),
        [done](bool ok) {
            // Only success is passed on, so after a failure the page keeps its open sheet and its
            // list.
            if (ok && done)
                done();
        });
}

void AccountantStore::accountantSetting(QString userId, QString key, bool on, std::function<void(bool ok)> done)
{
    AccountantApi *api = &apiOf<AccountantApi>(app);
    const bool monthly = key == u"monthlyMail";
    run(
        QString(),
        [api, userId, monthly, on] {
            // Exactly one of the two settings is given and the other is left empty: "monthlyMail"
            // switched off sends (false, none), and "missingNotice" switched on sends (none,
            // true). A key other than "monthlyMail" counts as the second setting.
            return api->accountantSettings(userId, monthly ? std::optional<bool>(on) : std::nullopt,
                                           monthly ? std::nullopt : std::optional<bool>(on));
        },
        QString(), std::move(done));
}

void AccountantStore::removeAccountant(QString userId, std::function<void()> done)
{
    const QString key = QStringLiteral("mine:remove:") + userId;
    if (!take(key))
        return;
    AppModel *model = &app;
    // The removal is handed to grave() as a function, not as a call already running. A refusal or
    // a declined prompt ends in act(), so done is not called.
    run(
        key,
        [model, userId] { return model->grave([model, userId] { return apiOf<MembersApi>(*model).removeMember(userId); }); },
        QStringLiteral("רואה החשבון הוסר"), [done](bool ok) {
            if (ok && done)
                done();
        });
}
