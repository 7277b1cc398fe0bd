/*
 * Turns local files into share uploads for the open business and follows each accepted one until
 * the expense lists can show it. Three entry points share one path: check the gate, obtain
 * prepared bytes and an id, upload, then start a detached follow-up that waits for the server and
 * reloads the lists. Dropped files report through the tell callback, the folder route throws to
 * its caller, and the batch route returns a count with the last error. Cancellation is never
 * turned into a message; it passes through every handler.
 */
#include "Mac/Intake/MacIntake.h"

#include "Core/Text.h"
#include "Core/ThreadPool.h"
#include "Core/data/ApiException.h"
#include "Core/data/BixolApi.h"
#include "Core/data/models/Intake.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/integrations/IntegrationsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>



namespace MacIntake {
namespace {

const QString EXPENSES_EDIT = QStringLiteral("expenses.edit");

// The null check on me() has to come before its permissions are read. Callers that dereference
// business() rely on needsBusiness being true here.
bool gateOpen(const AppModel &app, bool needsBusiness)
{
    if (app.phase() != Phase::ready || !app.me() || !app.me()->permissions.contains(EXPENSES_EDIT))
        return false;
    return !needsBusiness || app.business().has_value();
}

// What a drop says while the gate is closed.
QString closedText(const AppModel &app)
{
    return app.phase() == Phase::ready ? noRightText() : signInText();
}

// Needs a non-null exception, since rethrowing a null one is undefined. An ApiException gives its
// own message and any other error the connection text. CancelledError leaves this function again,
// so a loop calling it from its catch block ends instead of going on to the next file.
QString failureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        return e.message;
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        return connectionText();
    }
}

// A converted "scan.v2.heic" is sent as "scan.v2.jpg", while an unconverted file keeps its name.
// The same string must go to the upload and to settle(), which finds the share group by comparing
// its subject with it.
QString sentName(const QString &path, bool converted)
{
    const QString name = QFileInfo(path).fileName();
    return converted ? MacFile::jpgName(name) : name;
}

void reloadLists(AppModel &app)
{
    // The server has read the papers by now: the expenses' lists read again.
    app.announce(ApiChange::on({ApiRoot::EXPENSES}));
    app.integrations().loadMailAlert();
}

// Waits until the server has read the share, then makes the lists reload; with
// skipNotInvoice, first removes the share's papers again when none of them is an
// invoice. Only when exactly one share group carries the sent name: another
// upload of that name is never touched.
Task<void> settle(AppModel *app, QString id, QString name, bool skipNotInvoice, Tell tell)
{
    BixolApi &api = app->apiClient();
    // With 8 polls of 25 s this waits about 200 s at most. Running out of polls or a failed poll
    // does not end the follow-up: the steps below still run with whatever the server has by then.
    for (int poll = 0; poll < SHARE_POLLS; ++poll) {
        bool done = false;
        try {
            auto waiting = api.shareDone(id, SHARE_WAIT_S);
            done = co_await std::move(waiting);
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            break;
        }
        if (done)
            break;
    }
    if (skipNotInvoice) {
        QList<MailGroup> groups;
        bool listed = false;
        try {
            auto reading = api.mailList();
            groups = co_await std::move(reading);
            listed = true;
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            // Without the list nothing is removed; the paper waits for review.
        }
        QList<const MailGroup *> named;
        for (const MailGroup &g : groups)
            if (g.channel == u"share" && g.subject == name)
                named.append(&g);
        // The check for empty items matters because all_of is true for an empty list, which would
        // report a removal where nothing was there.
        if (listed && named.size() == 1 && !named.first()->items.isEmpty()) {
            const MailGroup &group = *named.first();
            // One paper is enough to keep the whole group: one already saved, one without a read
            // document, or one with a blank notInvoice. Of two papers, one marked as no invoice
            // and one saved, neither is removed.
            const bool notInvoice = std::all_of(group.items.begin(), group.items.end(), [](const MailItem &i) {
                return i.state != u"saved" && i.doc && !isBlank(i.doc->read.notInvoice);
            });
            if (notInvoice) {
                const QList<MailItem> items = group.items;
                for (const MailItem &item : items) {
                    try {
                        auto removing = api.deleteMailItem(item.id);
                        co_await std::move(removing);
                    } catch (const CancelledError &) {
                        throw;
                    } catch (...) {
                        // The others are still removed; a paper left shows on the page.
                    }
                }
                if (tell)
                    tell(QStringLiteral("הקובץ אינו חשבונית, ולכן לא נוסף"));
            }
        }
    }
    // Reached after timeouts and failed calls too; only cancellation skips the reload.
    reloadLists(*app);
}

// The lambda holds copies, and settle() takes its parameters by value, so the strings and the
// callback live in the coroutine after the caller has returned. The model is held as a bare
// pointer and must outlive the task.
void startSettle(AppModel &app, const QString &id, const QString &name, bool skipNotInvoice, const Tell &tell)
{
    AppModel *model = &app;
    app.detached([model, id, name, skipNotInvoice, tell] { return settle(model, id, name, skipNotInvoice, tell); });
}

// Each file has its own try block, so a failure is told and the next file still goes out. The id
// is random, so dropping the same file twice makes two separate shares.
Task<void> dropRun(AppModel *app, QStringList paths, Tell tell)
{
    int sent = 0;
    for (const QString &path : paths) {
        try {
            auto reading = read(path);
            const MacFile::Prepared ready = co_await std::move(reading);
            const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
            const QString name = sentName(path, ready.converted);
            auto sending = app->apiClient().shareFile(id, name, ready.data);
            co_await std::move(sending);
            ++sent;
            startSettle(*app, id, name, false, tell);
        } catch (...) {
            tell(failureText(std::current_exception()));
        }
    }
    // Of three files with one failure, the user gets that failure's text and then a count of 2.
    // When none was sent, the failures already told are all there is.
    if (sent == 1)
        tell(QStringLiteral("הקובץ נשלח לקריאה"));
    else if (sent > 1)
        tell(QString::number(sent) + QStringLiteral(" קבצים נשלחו לקריאה"));
}

} // namespace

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

MacFile::Prepared load(const QString &path, Links links)
{
    // Each limit is named as it is: the file on disk may be three times the size
    // of what is sent.
    const ApiException tooLargeOnDisk(413, QStringLiteral("too_large"), QStringLiteral("הקובץ גדול מ-60MB"));
    const ApiException tooLarge(413, QStringLiteral("too_large"), QStringLiteral("הקובץ גדול מ-20MB"));
    const ApiException unreadable(422, QStringLiteral("unreadable"), QStringLiteral("לא הצלחנו לקרוא את הקובץ"));
    // Only a regular file, opened without blocking; over the limit, never read.
    const LocalFile::Result file = LocalFile::read(path, MacFile::MAX_ON_DISK, links);
    // Must be tested before the general failure below, which would otherwise report an oversized
    // file as unreadable.
    if (file.failure == LocalFile::Failure::tooLarge)
        throw tooLargeOnDisk;
    if (file.failure)
        throw unreadable;
    const QByteArray &bytes = file.bytes;
    std::optional<MacFile::Prepared> ready = MacFile::forServer(bytes);
    if (!ready)
        throw ApiException(422, QStringLiteral("unsupported"),
                           QStringLiteral("אפשר לקרוא קובץ PDF או צילום (JPEG או PNG)"));
    // Measured after conversion: a 40 MiB TIFF passes if its JPEG is at most 20 MiB, while a 25
    // MiB PDF, sent unchanged, is refused here.
    if (ready->data.size() > MacFile::MAX_PREPARED)
        throw tooLarge;
    return *std::move(ready);
}

Task<MacFile::Prepared> read(QString path, Links links)
{
    return Async::runInPool([path, links] { return load(path, links); });
}

void drop(AppModel &app, const QList<QUrl> &urls, Tell tell)
{
    QStringList paths;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        // isFile() looks through symbolic links, which matches the default of read(), and leaves
        // out folders.
        const QFileInfo info(url.toLocalFile());
        if (info.isFile())
            paths.append(info.filePath());
    }
    // Comes before the gate, so a drop without any regular file stays silent even when signed out.
    if (paths.isEmpty())
        return;
    if (!gateOpen(app, false)) {
        tell(closedText(app));
        return;
    }
    AppModel *model = &app;
    app.detached([model, paths, tell] { return dropRun(model, paths, tell); });
}

Task<void> addFromFolder(AppModel &app, QUrl url, Tell tell)
{
    if (!gateOpen(app, true))
        throw ApiException(0, QStringLiteral("intake_closed"), closedText(app));
    const QString path = url.toLocalFile();
    AppModel *model = &app;
    // The file itself, not what a link points to: a link is never sent.
    auto reading = read(path, Links::refuse);
    const MacFile::Prepared ready = co_await std::move(reading);
    // The user may have signed out while the file was read.
    if (!gateOpen(*model, true))
        throw ApiException(0, QStringLiteral("intake_closed"), closedText(*model));
    // Derived from the business id and the prepared bytes, so the same content in the same
    // business gives the same id whatever the file is called. The business is the one open after
    // the read, guaranteed by the second gate check.
    const QString id = MacFile::stableId(model->business()->id, ready.data);
    const QString name = sentName(path, ready.converted);
    auto sending = model->apiClient().shareFile(id, name, ready.data);
    co_await std::move(sending);
    startSettle(*model, id, name, true, tell);
}

// Uploads the bytes as given, without load()'s conversion or size limits. A closed gate or an
// empty list returns zero sent and no error.
Task<SendResult> sendMany(AppModel &app, QList<Named> files)
{
    SendResult result;
    if (!gateOpen(app, true) || files.isEmpty())
        co_return result;
    AppModel *model = &app;
    const QString business = app.business()->id;
    for (const Named &file : files) {
        const QString id = MacFile::stableId(business, file.bytes);
        try {
            auto sending = model->apiClient().shareFile(id, file.name, file.bytes);
            co_await std::move(sending);
            ++result.sent;
            startSettle(*model, id, file.name, false, {});
        } catch (...) {
            result.error = failureText(std::current_exception());
        }
    }
    // Reloads once for the whole batch without waiting for the server's reading; each file's
    // follow-up reloads again later.
    if (result.sent > 0)
        reloadLists(*model);
    co_return result;
}

} // namespace MacIntake
