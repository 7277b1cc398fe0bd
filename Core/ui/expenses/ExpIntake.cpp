/*
 * Sends files to the open business as share uploads and follows each accepted one until the server
 * has read it. Drops, folder files and prepared batches choose their ids and report failures
 * differently, but all end in startSettle, whose detached task polls, may remove papers that are
 * no invoice, and reloads the lists. The server session belongs to whichever business is open, so
 * the loops that suspend remember the business they began with and compare it again after a wait,
 * before they send, remove or tell anything more.
 */
#include "Core/ui/expenses/ExpIntake.h"

#include "Core/Text.h"
#include "Core/data/ApiException.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/data/records/Intake.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/data/ApiChange.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/Sha256.h"
#include "Core/ui/integrations/IntegrationsStore.h"

#include <QUuid>

#include <algorithm>

namespace ExpIntake {
namespace {

const QString EXPENSES_EDIT = QStringLiteral("expenses.edit");

void reloadLists(AppModel &app)
{
    // The server has read the papers by now: the expenses' lists read again.
    AppChanges::of(app).announce(ApiChange::on({ApiRoot::EXPENSES}));
    AppStores::of(app).integrations().loadMailAlert();
}

// Waits until the server has read the share, then makes the lists reload; with
// skipNotInvoice, first removes the share's papers again when none of them is an
// invoice. Only when exactly one share group carries the sent name: another
// upload of that name is never touched.
// Once another business opens, the share is of the one left: nothing more is asked,
// removed or told, in the session now that business's.
Task<void> settle(AppModel *app, QString id, QString name, bool skipNotInvoice, Tell tell)
{
    ExpensesApi &api = apiOf<ExpensesApi>(*app);
    const std::optional<QString> business = BusinessStore::of(*app).openBusinessId();
    const auto elsewhere = [app, &business] { return BusinessStore::of(*app).openBusinessId() != business; };
    // If every poll uses its full wait, this lasts 8 × 25 s = 200 s. Running out of polls is no
    // failure: the code goes on as if the share had been read.
    for (int poll = 0; poll < SHARE_POLLS; ++poll) {
        if (elsewhere())
            co_return;
        bool done = false;
        try {
            auto waiting = api.shareDone(id, SHARE_WAIT_S);
            done = co_await std::move(waiting);
        } catch (const CancelledError &) {
            // A cancellation has to leave the coroutine here; the catch-all below would swallow it
            // and go on to the removal and the reload.
            throw;
        } catch (...) {
            // A failed poll ends only the waiting: the invoice check and the reload still run.
            break;
        }
        if (done)
            break;
    }
    if (elsewhere())
        co_return;
    if (skipNotInvoice) {
        QList<MailGroup> groups;
        bool listed = false;
        try {
            auto reading = api.mailList();
            groups = co_await std::move(reading);
            // Stays false when the business changed during the call, so a list that may be another
            // business's never leads to a removal.
            listed = !elsewhere();
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            // Without the list nothing is removed; the paper waits for review.
        }
        QList<const MailGroup *> named;
        for (const MailGroup &g : groups)
            if (g.channel == u"share" && g.subject == name)
                named.append(&g);
        // Two shares both sent as "scan.pdf" give a size of 2, and neither is touched. The
        // emptiness check matters because all_of is true for an empty list, which would count a
        // group without papers as no invoice.
        if (listed && named.size() == 1 && !named.first()->items.isEmpty()) {
            const MailGroup &group = *named.first();
            // One paper that is saved, has no reading or carries no notInvoice text keeps the
            // whole group: with two of three papers marked, none is removed.
            const bool notInvoice = std::all_of(group.items.begin(), group.items.end(), [](const MailItem &i) {
                return i.state != u"saved" && i.doc && !isBlank(i.doc->read.notInvoice);
            });
            if (notInvoice) {
                const QList<MailItem> items = group.items;
                for (const MailItem &item : items) {
                    if (elsewhere())
                        co_return;
                    try {
                        auto removing = api.deleteMailItem(item.id);
                        co_await std::move(removing);
                    } catch (const CancelledError &) {
                        throw;
                    } catch (...) {
                        // The others are still removed; a paper left shows on the page.
                    }
                }
                if (elsewhere())
                    co_return;
                if (tell)
                    tell(QStringLiteral("הקובץ אינו חשבונית, ולכן לא נוסף"));
            }
        }
    }
    // Asked again because reading the list may have suspended; the reload would otherwise be
    // announced in another business.
    if (elsewhere())
        co_return;
    reloadLists(*app);
}

// Starts the follow-up and returns at once. The closure copies its values because the caller's
// references may be gone when the task runs, and settle takes its parameters by value, so they
// live in its own coroutine frame through every wait.
void startSettle(AppModel &app, const QString &id, const QString &name, bool skipNotInvoice, const Tell &tell)
{
    AppModel *model = &app;
    app.detached([model, id, name, skipNotInvoice, tell] { return settle(model, id, name, skipNotInvoice, tell); });
}

// Handles the paths strictly one after another; a failed file is told and the next one is still
// tried. `tell` is called without a check here, so it must not be empty, unlike in settle and
// addOnWord.
Task<void> dropRun(AppModel *app, QStringList paths, Read read, Tell tell)
{
    // The files go to the business open when they were dropped. Once another opens
    // (a switch while one is sent), the server's session is that business's: the
    // rest are not sent, and nothing is told there.
    const std::optional<QString> business = BusinessStore::of(*app).openBusinessId();
    const auto elsewhere = [&] { return BusinessStore::of(*app).openBusinessId() != business; };
    int sent = 0;
    for (const QString &path : paths) {
        if (elsewhere())
            co_return;
        try {
            auto reading = read(path);
            const Named ready = co_await std::move(reading);
            if (elsewhere())
                co_return;
            // A file dropped twice gets two different ids, where stableId would give the same one.
            const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
            auto sending = apiOf<ExpensesApi>(*app).shareFile(id, ready.name, ready.bytes);
            co_await std::move(sending);
            if (elsewhere())
                co_return;
            ++sent;
            // With skipNotInvoice false, a dropped paper is kept whatever its reading says.
            startSettle(*app, id, ready.name, false, tell);
        } catch (...) {
            if (elsewhere())
                co_return;
            // failureText throws a cancellation on, which leaves this handler and ends the whole
            // run rather than moving to the next path.
            tell(failureText(std::current_exception()));
        }
    }
    // Counts accepted files only: of three paths with one failure, the user hears that failure and
    // then a count of 2. When none was accepted, the failures have already said so.
    if (sent == 1)
        tell(QStringLiteral("הקובץ נשלח לקריאה"));
    else if (sent > 1)
        tell(QString::number(sent) + QStringLiteral(" קבצים נשלחו לקריאה"));
}

} // namespace

bool gateOpen(const AppModel &app, bool needsBusiness)
{
    if (app.phase() != Phase::ready || !app.me() || !app.me()->permissions.contains(EXPENSES_EDIT))
        return false;
    return !needsBusiness || BusinessStore::of(app).business().has_value();
}

QString closedText(const AppModel &app)
{
    return app.phase() == Phase::ready ? noRightText() : signInText();
}

QString signInText()
{
    return QStringLiteral("נכנסים ל-Pelvo, ואז גוררים שוב.");
}

QString noRightText()
{
    return QStringLiteral("אין לך הרשאה להוסיף הוצאות בעסק הזה");
}

QString connectionText()
{
    return QStringLiteral("לא הצלחנו לשלוח ל-Pelvo. בדקו את החיבור ושלחו שוב.");
}

// Rethrows the exception to sort it by type, so `failure` must not be null. `fallback` reaches
// only the server's refusals; other errors get the connection text. Since a cancellation escapes
// from here, a catch-all that calls this needs no separate branch for it.
QString failureText(std::exception_ptr failure, const QString &fallback)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        return userMessage(e, fallback);
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        return connectionText();
    }
}

QString failureText(std::exception_ptr failure)
{
    return failureText(std::move(failure), connectionText());
}

// Takes the first 32 of the 64 hex digits and cuts them 8-4-4-4-12, which with four hyphens makes
// 36 characters. The file's name plays no part, so a renamed file keeps its id, while the same
// bytes in another business get a different one.
QString stableId(const QString &business, const QByteArray &data)
{
    QByteArray input = business.toUtf8();
    input.append(data);
    const QString hex = QString::fromLatin1(Sha256::digest(input).toHex()).left(32);
    return hex.left(8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4) + u'-' + hex.mid(20, 12);
}

void refuse(int status, const QString &code, const QString &message)
{
    throw ApiException(status, code, message);
}

void checkGate(const AppModel &app)
{
    if (!gateOpen(app, true))
        refuse(0, QStringLiteral("intake_closed"), closedText(app));
}

void drop(AppModel &app, QStringList paths, Read read, Tell tell)
{
    if (paths.isEmpty())
        return;
    if (!gateOpen(app, false)) {
        tell(closedText(app));
        return;
    }
    AppModel *model = &app;
    app.detached([model, paths = std::move(paths), read = std::move(read), tell = std::move(tell)] {
        return dropRun(model, paths, read, tell);
    });
}

Task<void> addFromFolder(AppModel &app, Named file, Tell tell)
{
    // The user may have signed out while the file was read.
    checkGate(app);
    AppModel *model = &app;
    // Reading the business id relies on checkGate having just required an open business, with no
    // suspension in between.
    const QString id = stableId(BusinessStore::of(*model).business()->id, file.bytes);
    auto sending = apiOf<ExpensesApi>(*model).shareFile(id, file.name, file.bytes);
    co_await std::move(sending);
    // The folder is the one source that passes true, so only its papers can be removed again as no
    // invoice.
    startSettle(*model, id, file.name, true, tell);
}

Task<void> addFromFolder(AppModel &app, QString path, Read read, Tell tell)
{
    // Checked before the read, so that a closed gate costs no reading; the overload called below
    // checks again, because the read suspends.
    checkGate(app);
    AppModel *model = &app;
    auto reading = read(path);
    Named file = co_await std::move(reading);
    auto sending = addFromFolder(*model, std::move(file), std::move(tell));
    co_await std::move(sending);
}

void addOnWord(AppModel &app, std::function<Task<void>()> send, Tell tell)
{
    // This lambda is itself a coroutine, so `send` and `tell` live in the closure and not in the
    // coroutine frame: the closure has to last until the task ends.
    app.detached([send = std::move(send), tell = std::move(tell)]() -> Task<void> {
        QString told;
        try {
            auto sending = send();
            co_await std::move(sending);
            told = QStringLiteral("הקובץ נשלח לקריאה");
        } catch (const CancelledError &) {
            co_return;
        } catch (...) {
            told = failureText(std::current_exception(), GENERIC_FAILURE);
        }
        // Told outside the try, so an exception from `tell` itself is not reported as a failed
        // upload.
        if (tell)
            tell(told);
    });
}

// A closed gate or an empty list answers 0 sent and no error instead of throwing. A switch of
// business also answers an empty result, even when some files were already accepted.
Task<SendResult> sendMany(AppModel &app, QList<Named> files)
{
    SendResult result;
    if (!gateOpen(app, true) || files.isEmpty())
        co_return result;
    AppModel *model = &app;
    const QString business = BusinessStore::of(app).business()->id;
    // As files dropped: once another business opens, the rest are not sent to it
    // and nothing is told there.
    const auto elsewhere = [model, &business] { return BusinessStore::of(*model).openBusinessId() != business; };
    for (const Named &file : files) {
        if (elsewhere())
            co_return SendResult{};
        const QString id = stableId(business, file.bytes);
        try {
            auto sending = apiOf<ExpensesApi>(*model).shareFile(id, file.name, file.bytes);
            co_await std::move(sending);
            if (elsewhere())
                co_return SendResult{};
            ++result.sent;
            // No `tell` is needed: settle speaks only when it removes papers, which false rules
            // out.
            startSettle(*model, id, file.name, false, {});
        } catch (...) {
            if (elsewhere())
                co_return SendResult{};
            // Each failure replaces the one before: if files 1 and 3 fail and 2 is accepted, the
            // result is 1 sent with the words of file 3.
            result.error = failureText(std::current_exception());
        }
    }
    // The lists reload now for the accepted shares; each follow-up reloads them again when it ends
    // in the same business.
    if (result.sent > 0)
        reloadLists(*model);
    co_return result;
}

} // namespace ExpIntake
