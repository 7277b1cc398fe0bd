/*
 * Runs the writes and side reads of the expenses feature as tasks, and reports how each ended
 * through callbacks, toasts and the saved and deleted signals. A write remembers which business is
 * open, awaits its call with any exception kept as a value, and compares the business again before
 * it tells the user anything; the caller's callback does not depend on that comparison. Reads made
 * for one asking object go through a keyed slot, so they end when that object goes away or
 * forget() is called. The functions that return a Task give their outcome as a value instead. Mail
 * thumbnails queue for a limited number of turns, counted once for the whole process.
 */
#include "Core/ui/expenses/ExpensesStore.h"

#include "Core/Deferred.h"
#include "Core/LocalDate.h"
#include "Core/ThreadPool.h"
#include "Core/data/ApiException.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/data/api/ItemIdeas.h"
#include "Core/data/api/ItemsApi.h"
#include "Core/data/api/TaxSection.h"
#include "Core/data/records/Intake.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/expenses/ExpFinishRead.h"
#include "Core/ui/expenses/ExpenseSheetLogic.h"

#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <deque>
#include <utility>

namespace {

// A photo's reading worth waiting for and trying again: no answer of the server's
// own (the line's failure, a 5xx) or too many requests. Wider than
// ApiException::transient(): reading a page changes nothing, so a 500 may be tried.
bool worthWaitingFor(const ApiException &e)
{
    // 429 is an answer of the server's own, so it is tested beside unanswered(). readPage and
    // joinUploads use this to tell a failure that may pass from a final one.
    return e.unanswered() || e.status == 429;
}

} // namespace

ExpensesStore::ExpensesStore(AppModel &app) : FeatureStore(app) {}

// With an id the body goes out as an update, without one as a create. With lost set, that earlier
// body is created first and the body then updates the record this made. done gets a null pointer
// on success and the exception otherwise.
void ExpensesStore::save(std::optional<QString> id, ExpenseInput body, Done done, std::optional<ExpenseInput> lost,
                         std::function<void(const QString &)> madeFirst)
{
    // The expense is the business open now's. Once another opens (the sheet gone with
    // the business it showed), its answer is told nowhere and its file not read on.
    const std::optional<QString> business = BusinessStore::of(app).openBusinessId();
    // mutable, because the task writes the id made by the repeated create into its own captured
    // copy.
    tasks.start([this, id = std::move(id), body = std::move(body), done = std::move(done), lost = std::move(lost),
                 madeFirst = std::move(madeFirst), business]() mutable -> Task<void> {
        std::exception_ptr failure;
        Expense saved;
        try {
            ExpensesApi *api = &apiOf<ExpensesApi>(app);
            // Example: the lost create said 100 and the sheet now says 120. The 100 is created,
            // its answer gives the id, and that id is updated to 120. If the repeated create
            // fails, the update is not sent.
            if (lost) {
                auto again = app.grave([api, lost] { return api->createExpense(*lost); });
                const Expense made = co_await std::move(again);
                id = made.id;
                // Told before the update goes out, so the caller knows the id even when the update
                // then fails.
                if (madeFirst)
                    madeFirst(made.id);
            }
            if (id) {
                auto call = app.grave([api, id, body] { return api->updateExpense(*id, body); });
                saved = co_await std::move(call);
            } else {
                auto call = app.grave([api, body] { return api->createExpense(body); });
                saved = co_await std::move(call);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // Another business open by now silences the toast and the signal and leaves the file
        // unread, but done below still runs.
        if (!failure && BusinessStore::of(app).openBusinessId() == business) {
            const ExpenseInput &made = lost ? *lost : body; // the create carried the file
            if (made.original && made.original->pending)
                expFinishRead(app, made.original->upload);
            app.toast(expSavedToast(saved));
            // The local variable saved hides the signal of the same name, hence this->.
            Q_EMIT this->saved(saved);
        }
        if (done)
            done(failure);
    });
}

// The date is only used when the delete's answer is lost: it names the day whose expenses are read
// to see whether the record is still there.
void ExpensesStore::remove(QString id, QString date, Done done)
{
    // As a save: once another business opens, nothing of it is told there.
    const std::optional<QString> business = BusinessStore::of(app).openBusinessId();
    tasks.start([this, id = std::move(id), date = std::move(date), done = std::move(done), business]() -> Task<void> {
        std::exception_ptr failure;
        try {
            ExpensesApi *api = &apiOf<ExpensesApi>(app);
            auto call = app.grave([api, id] { return api->deleteExpense(id); });
            co_await std::move(call);
        } catch (...) {
            failure = std::current_exception();
        }
        // A date that does not parse leaves day empty, and the unknown outcome is then passed on
        // unchecked. The check stands after the catch block because co_await is not allowed inside
        // a handler.
        const std::optional<LocalDate> day = LocalDate::parseOrNull(date);
        if (failure && outcomeUnknown(failure) && day) {
            // The answer lost: the expenses of its day read again tell whether it went.
            std::optional<bool> held;
            try {
                // Both bounds are the same day, so the smallest period that can hold the expense
                // is read.
                auto reading = apiOf<ExpensesApi>(app).expenses(*day, *day, std::nullopt);
                const auto answer = co_await std::move(reading);
                held = std::any_of(answer.first.cbegin(), answer.first.cend(),
                                   [&](const Expense &e) { return e.id == id; });
            } catch (const CancelledError &) {
                // A cancellation ends the task here, without a toast, a signal or a call to done.
                throw;
            } catch (...) {
                // Unread: the failure says the outcome is not known.
            }
            // held has three states. False: the expense is gone, so the delete counts as a success
            // and takes the normal path below. True: it is still there, and the vague failure is
            // replaced by a definite one. Empty: the check itself failed, and the first failure
            // stands.
            if (held && !*held)
                failure = nullptr;
            else if (held)
                failure = std::make_exception_ptr(
                    ApiException(0, QStringLiteral("not_deleted"), I18n::t(QStringLiteral("לא נמחק. אפשר לנסות שוב."))));
        }
        if (!failure && BusinessStore::of(app).openBusinessId() == business) {
            app.toast(QStringLiteral("ההוצאה נמחקה"));
            Q_EMIT deleted(id);
        }
        if (done)
            done(failure);
    });
}

// Nothing is read again after a lost answer and no signal is sent: the caller learns the outcome
// from done alone.
void ExpensesStore::removeMailItem(QString id, Done done)
{
    // As a save: once another business opens, nothing of it is told there.
    const std::optional<QString> business = BusinessStore::of(app).openBusinessId();
    tasks.start([this, id = std::move(id), done = std::move(done), business]() -> Task<void> {
        std::exception_ptr failure;
        try {
            auto call = apiOf<ExpensesApi>(app).deleteMailItem(id);
            co_await std::move(call);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure && BusinessStore::of(app).openBusinessId() == business)
            app.toast(QStringLiteral("הוסרה מהרשימה"));
        if (done)
            done(failure);
    });
}

// added is called with the decoded result, or with nothing when the call or its decoding failed.
void ExpensesStore::toCatalog(JObj body, std::function<void(std::optional<CatalogResult>)> added)
{
    // As a save: once another business opens, nothing of it is told or read there.
    const std::optional<QString> business = BusinessStore::of(app).openBusinessId();
    tasks.start([this, body = std::move(body), added = std::move(added), business]() -> Task<void> {
        std::optional<CatalogResult> result;
        std::exception_ptr failure;
        try {
            auto call = apiOf<ExpensesApi>(app).itemsFromInvoice(body);
            const JObj answer = co_await std::move(call);
            result = expCatalogResult(answer);
        } catch (...) {
            failure = std::current_exception();
        }
        // The result still goes to added, but the catalog is not refreshed and a failure is not
        // shown.
        if (BusinessStore::of(app).openBusinessId() != business) {
            if (added)
                added(result);
            co_return;
        }
        // Only a successful add is worth a refresh. A refresh that fails sets failure for the
        // toast but leaves result alone, so added still hears what was put in the catalog.
        if (result) {
            try {
                auto refresh = BusinessStore::of(app).refreshCatalog();
                co_await std::move(refresh);
            } catch (...) {
                failure = std::current_exception(); // told below, unless a cancellation
            }
        }
        if (const auto text = userMessage(failure))
            app.toast(*text);
        if (added)
            added(result);
    });
}

// added gets the server's number, or nothing after a failure. Unlike toCatalog, a failed refresh
// counts as a failure here, because count is set only after it.
void ExpensesStore::addItems(QStringList names, std::function<void(std::optional<qint64>)> added)
{
    // As a save: once another business opens, nothing of it is told or read there.
    const std::optional<QString> business = BusinessStore::of(app).openBusinessId();
    tasks.start([this, names = std::move(names), added = std::move(added), business]() -> Task<void> {
        std::optional<qint64> count;
        try {
            auto adding = apiOf<ItemsApi>(app).addItems(names);
            const qint64 n = co_await std::move(adding);
            // With another business open the number is handed over at once, since the refresh
            // would read that other business's catalog.
            if (BusinessStore::of(app).openBusinessId() != business) {
                if (added)
                    added(n);
                co_return;
            }
            auto refreshing = BusinessStore::of(app).refreshCatalog();
            co_await std::move(refreshing);
            count = n;
        } catch (const ApiException &e) {
            if (BusinessStore::of(app).openBusinessId() == business)
                app.toast(userMessage(e));
        } catch (...) {
            // Nothing to tell: the names are offered again.
        }
        if (added)
            added(count);
    });
}

// opening carries what is known of a new category from one attempt to the next, so that trying
// again can continue an earlier create instead of making a second category. Without an id and
// without opening, each call creates one.
void ExpensesStore::saveCategory(std::optional<QString> id, QString name, qint64 taxCode, QString taxShare,
                                 QString vatShare, Done done, std::shared_ptr<CategoryOpening> opening)
{
    // A tax code of 0 or below is sent as JSON null, not as a number: 0 becomes null, 12 stays 12.
    const JObj body = obj({{"name", name},
                           {"taxCode", taxCode > 0 ? JValue(taxCode) : JValue(Json::null())},
                           {"taxShare", taxShare},
                           {"vatShare", vatShare}});
    if (id)
        opening.reset(); // a category already made has nothing to keep
    // As a save: once another business opens, nothing of it is told there.
    const std::optional<QString> business = BusinessStore::of(app).openBusinessId();
    tasks.start([this, id = std::move(id), body, done = std::move(done), opening, business]() -> Task<void> {
        std::exception_ptr failure;
        try {
            ExpensesApi &api = apiOf<ExpensesApi>(app);
            // The caller's id wins, then the id opening has recorded. With neither, onto stays
            // empty and the save below is a create.
            std::optional<QString> onto = id ? id : (opening ? opening->create.made() : std::nullopt);
            // When opening returns an earlier body still owed, that one is sent first as a create,
            // and the present body is then saved onto the id it gives.
            if (const std::optional<JObj> owed = opening ? opening->create.owedBefore(body) : std::nullopt) {
                auto again = api.saveExpenseCategory(std::nullopt, *owed);
                const QString made = co_await std::move(again);
                // Recorded before the next call, so that the id is not lost if that call fails.
                opening->create.madeAs(made);
                onto = made;
            }
            auto saving = api.saveExpenseCategory(onto, body);
            const QString saved = co_await std::move(saving);
            if (opening)
                opening->create.madeAs(saved);
        } catch (...) {
            failure = std::current_exception();
            // opening is told whether the outcome is unknown, since a create that may have gone
            // through has to be treated differently from one that was refused.
            if (opening)
                opening->create.failed(body, outcomeUnknown(failure));
        }
        // The wording follows the caller's id, not onto: a new category finished on a second
        // attempt is still announced as added.
        if (!failure && BusinessStore::of(app).openBusinessId() == business)
            app.toast(id ? QStringLiteral("הסיווג נשמר") : QStringLiteral("הסיווג נוסף"));
        if (done)
            done(failure);
    });
}

// Sends no signal and does not look up a lost answer; whatever went wrong goes to done.
void ExpensesStore::removeCategory(QString id, Done done)
{
    // As a save: once another business opens, nothing of it is told there.
    const std::optional<QString> business = BusinessStore::of(app).openBusinessId();
    tasks.start([this, id = std::move(id), done = std::move(done), business]() -> Task<void> {
        std::exception_ptr failure;
        try {
            auto removing = apiOf<ExpensesApi>(app).deleteExpenseCategory(id);
            co_await std::move(removing);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure && BusinessStore::of(app).openBusinessId() == business)
            app.toast(QStringLiteral("הסיווג נמחק"));
        if (done)
            done(failure);
    });
}

// Returns without waiting. It passes peek the same request that loadTaxSections sends, so a caller
// can draw from this first and replace it when the fresh list comes.
std::optional<QList<TaxSection>> ExpensesStore::cachedTaxSections()
{
    return apiOf<ExpensesApi>(app).peek([](ExpensesApi &a) { return a.taxSections(); });
}

// fresh is called at most once, and only after a successful read; a failure is silent.
void ExpensesStore::loadTaxSections(QObject *context, std::function<void(const QList<TaxSection> &)> fresh)
{
    // The pointer clears itself when the asker is destroyed, so the check after the await never
    // touches a dead object.
    QPointer<QObject> asker(context);
    startFor("taxSections", context, [this, asker, fresh = std::move(fresh)]() -> Task<void> {
        try {
            auto reading = apiOf<ExpensesApi>(app).taxSections();
            const QList<TaxSection> sections = co_await std::move(reading);
            if (asker && fresh && !Async::isCancelled())
                fresh(sections);
        } catch (...) {
            // The picker keeps the cached list, or shows the code's bare digits.
        }
    });
}

// answered gets either the ideas or an error text, with the other one empty. A failure that is not
// an ApiException ends the task without calling it.
void ExpensesStore::loadIdeas(QObject *context,
                              std::function<void(std::optional<ItemIdeas>, std::optional<QString>)> answered)
{
    QPointer<QObject> asker(context);
    startFor("ideas", context, [this, asker, answered = std::move(answered)]() -> Task<void> {
        std::optional<ItemIdeas> ideas;
        std::optional<QString> error;
        try {
            auto asking = apiOf<ItemsApi>(app).suggestItems();
            ideas = co_await std::move(asking);
        } catch (const ApiException &e) {
            error = userMessage(e);
        } catch (...) {
            co_return; // the asker went away
        }
        // Asked for by a POST, whose answer a cancelled task still awaits.
        if (asker && answered && !Async::isCancelled())
            answered(std::move(ideas), std::move(error));
    });
}

// Every failure becomes an empty value, a cancellation too. A caller must therefore check for
// cancellation itself before taking empty to mean no mailbox, as ExpensesModel::loadMailbox does.
Task<std::optional<Mailbox>> ExpensesStore::mailbox()
{
    ExpensesApi *api = &apiOf<ExpensesApi>(app);
    try {
        auto call = api->mailbox();
        Mailbox box = co_await std::move(call);
        co_return box;
    } catch (...) {
        co_return std::nullopt;
    }
}

// An empty result means the file was not read; a refusal has been shown as a toast by then. Only
// locals are used after the await, not the store.
Task<std::optional<ReceiptFile>> ExpensesStore::readFile(QByteArray bytes, QString name, bool scanned)
{
    AppModel *model = &app;
    const QString base64 = QString::fromLatin1(bytes.toBase64());
    std::optional<ReceiptFile> file;
    try {
        auto call = apiOf<ExpensesApi>(*model).readExpenseFile(base64, name, scanned);
        file = co_await std::move(call);
    } catch (const ApiException &e) {
        model->toast(userMessage(e));
    } catch (...) {
        // Cancelled or without words.
    }
    co_return file;
}

Task<bool> ExpensesStore::shareFile(QString name, QByteArray bytes)
{
    AppModel *model = &app;
    // A new id for each call, so sharing the same bytes twice sends two different ids.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    try {
        auto call = apiOf<ExpensesApi>(*model).shareFile(id, name, bytes);
        co_await std::move(call);
        co_return true;
    } catch (const ApiException &e) {
        model->toast(userMessage(e));
    } catch (...) {
        // Cancelled or without words.
    }
    co_return false;
}

// Reads one photo and then asks for the rest of it. No toast is shown: the error text and the
// flags go back to the job, which decides what to do.
Task<ExpensesStore::PageRead> ExpensesStore::readPage(QByteArray photo, QString name, int followUps)
{
    // The pages job's reads run loose, past the page they belong to: nothing of
    // the store is touched once the first wait begins.
    ExpensesApi *api = &apiOf<ExpensesApi>(app);
    PageRead out;
    try {
        // Encoding a whole photo is heavy work, so it runs in the pool.
        auto encode = Async::runInPool([photo] { return QString::fromLatin1(photo.toBase64()); });
        const QString base64 = co_await std::move(encode);
        auto first = api->readReceiptPage(base64, name);
        ReceiptFile file = co_await std::move(first);
        // Stops when nothing more is left, when there is no upload to ask about, or after
        // followUps rounds. With followUps at 2 at most three requests are made, and the last file
        // may still have more set.
        for (int follow = 0; file.more && !file.upload.isEmpty() && follow < followUps; ++follow) {
            auto more = api->readMore(file.upload);
            file = co_await std::move(more);
        }
        // Set only after the loop: if a follow-up fails, the earlier part of the reading is
        // dropped and the page counts as failed.
        out.file = std::move(file);
    } catch (const ApiException &e) {
        out.error = userMessage(e, I18n::t(QStringLiteral("לא הצלחנו לקרוא את הקובץ")));
        out.refused = true;
        // refused and transient are set only for an ApiException; other failures leave just the
        // text.
        out.transient = worthWaitingFor(e);
    } catch (...) {
        out.error = I18n::t(QStringLiteral("לא הצלחנו לקרוא את הקובץ"));
    }
    co_return out;
}

Task<ExpensesStore::Joined> ExpensesStore::joinUploads(QStringList uploads)
{
    Joined out;
    try {
        auto call = apiOf<ExpensesApi>(app).joinUploads(uploads);
        out.file = co_await std::move(call);
    } catch (const ApiException &e) {
        out.refusal = userMessage(e, I18n::t(QStringLiteral("לא הצלחנו לחבר את הצילומים")));
        // Joining again cannot help once an upload is gone, so this code is tested before the
        // status and asks for the photos to be read again. Other refusals that may pass ask for a
        // wait.
        if (e.code == QLatin1StringView("upload_gone"))
            out.next = Joined::Next::readAgain;
        else if (worthWaitingFor(e))
            out.next = Joined::Next::wait;
    } catch (...) {
        // Not the server's refusal (peek mode, say): no try again, the failure
        // text is the last server message or the job's own.
    }
    co_return out;
}

std::optional<QString> ExpensesStore::mailThumbPath(const MailItem &item)
{
    return ExpensesApi::mailThumbPath(item);
}

namespace {

// The thumbnails' turns, for the process.
struct ThumbTurns
{
    // Turns in use. A turn handed from one read to the next is counted once and never leaves this
    // number in between.
    int busy = 0;
    std::deque<Deferred<>> line;
};

ThumbTurns &thumbTurns()
{
    // One instance shared by every store. It has no lock, so turns have to be taken and given back
    // on one thread.
    static ThumbTurns t;
    return t;
}

// Gives the turn to the first waiter, or frees it.
struct ThumbTurn
{
    // Example: two turns busy and one read waiting. The first to end hands its turn over, so busy
    // stays 2 and the line empties; the next to end finds nobody and busy drops to 1. The waiter
    // leaves the line before it is completed, so it cannot be given a second turn.
    ~ThumbTurn()
    {
        ThumbTurns &t = thumbTurns();
        if (!t.line.empty()) {
            Deferred<> next = t.line.front();
            t.line.pop_front();
            next.complete();
            return;
        }
        --t.busy;
    }
};

} // namespace

// got receives the bytes, or nothing when the fetch failed or was not needed.
void ExpensesStore::mailThumb(QString path, QObject *thumb, std::function<bool()> kept,
                              std::function<void(std::optional<QByteArray>)> got)
{
    ExpensesApi *api = &apiOf<ExpensesApi>(app);
    readFor<std::optional<QByteArray>>("thumb", thumb, [api, path, kept]() -> Task<std::optional<QByteArray>> {
        ThumbTurns &t = thumbTurns();
        if (t.busy >= THUMB_SLOTS) {
            Deferred<> turn;
            t.line.push_back(turn);
            auto waiting = turn.get();
            co_await std::move(waiting); // the turn is handed over: busy stays
        } else {
            ++t.busy;
        }
        // Made only once a turn is held. Its destructor gives the turn back on every way out
        // below, exceptions included.
        ThumbTurn held;
        // Asked after the wait, not before it: in the meantime the thumbnail may have been
        // cancelled or got its picture elsewhere. The turn then passes on without a request.
        if (Async::isCancelled() || (kept && kept()))
            co_return std::nullopt;
        try {
            auto fetching = api->mailThumb(path);
            std::optional<QByteArray> bytes = co_await std::move(fetching);
            co_return bytes;
        } catch (const CancelledError &) {
            // A cancellation must stay one and not turn into an empty answer.
            throw;
        } catch (...) {
            co_return std::nullopt; // the placeholder stays; the next showing asks again
        }
    }, std::move(got));
}

int ExpensesStore::thumbsBusy()
{
    return thumbTurns().busy;
}

int ExpensesStore::thumbsWaiting()
{
    return int(thumbTurns().line.size());
}

// Gives the text for a failure handed to a Done callback. Empty for success and for failures that
// are not an ApiException, such as a cancellation.
std::optional<QString> ExpensesStore::refusal(std::exception_ptr failure, const QString &fallback)
{
    // Rethrowing a null exception_ptr is undefined, so success has to leave first.
    if (!failure)
        return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        return userMessage(e, fallback);
    } catch (...) {
        return std::nullopt;
    }
}

// Ends the reads started through startFor; saves and deletes are not in readers and run on. The
// destroyed handlers still connected then find their slot empty and do nothing.
void ExpensesStore::forget()
{
    for (auto it = readers.cbegin(); it != readers.cend(); ++it)
        tasks.cancel(it.key().toStdString());
    readers.clear();
}

// One asker per key: a newer one takes over the slot, and its read is started under the same key.
void ExpensesStore::startFor(std::string_view key, QObject *context, std::function<Task<void>()> fn)
{
    // The key is read as Latin-1 here and turned back as UTF-8 when cancelled. The two agree only
    // for ASCII, so keys must be plain ASCII.
    const QString slot = QString::fromLatin1(key.data(), qsizetype(key.size()));
    readers.insert(slot, context);
    // Example: A asks for "ideas", then B does. When A is destroyed the slot holds B, so B's read
    // goes on; when B is destroyed the slot is removed and the read cancelled. gone is only
    // compared, never used as an object.
    connect(context, &QObject::destroyed, this, [this, slot](QObject *gone) {
        // A newer asker may hold the slot by now: only its own read ends.
        if (readers.value(slot) != gone)
            return;
        readers.remove(slot);
        tasks.cancel(slot.toStdString());
    }, Qt::SingleShotConnection);
    tasks.start(key, std::move(fn));
}
