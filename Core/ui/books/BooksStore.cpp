/*
 * Holds the books year shared by the pages and sends the writes to the books: starting them,
 * opening balances, closing a year, entries, bank lines and accounts, besides fetching the PDFs.
 * Writes run as tasks that await BooksApi, tell the user by toast and hand the result to the
 * caller's done callback, while the page decides what to read again. Opening balances and new
 * entries get extra care when the answer is lost: the server is read back to learn whether the
 * write took effect. For a new entry that doubt can outlast the call, so the caller keeps the
 * Unsure it receives and passes it to the next post.
 */
#include "Core/ui/books/BooksStore.h"

#include "Core/LocalDate.h"
#include "Core/data/ApiException.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/BooksApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/books/BooksKit.h"

#include <algorithm>

BooksStore::BooksStore(AppModel &app) : FeatureStore(app) {}

void BooksStore::setYear(qint64 year)
{
    // Setting the year already held must stay silent: yearChanged makes the pages that follow the
    // year load, and a loading page may itself set the year. BooksModel::pickYear relies on this
    // and calls load() itself when the year is the same.
    if (year == chosen)
        return;
    chosen = year;
    Q_EMIT yearChanged(year);
}

void BooksStore::forget()
{
    // Zero means no year chosen. A page that follows the year then reads with 0 and adopts the
    // year the server answers with.
    setYear(0);
}

void BooksStore::start(qint64 year, QList<QMap<QString, QString>> lines, std::function<void(bool)> done)
{
    // The year must not be 0 here, since opening() takes 0 as a save of balances in books already
    // started.
    opening(year, std::move(lines), std::move(done));
}

void BooksStore::saveOpening(QList<QMap<QString, QString>> lines, std::function<void(bool)> done)
{
    opening(0, std::move(lines), std::move(done));
}

void BooksStore::opening(qint64 year, QList<QMap<QString, QString>> lines, std::function<void(bool)> done)
{
    tasks.start([this, year, lines, done]() -> Task<void> {
        bool lost = false;
        try {
            BooksApi &api = apiOf<BooksApi>(app);
            auto saving = app.grave([&api, year, lines] {
                return year != 0 ? api.bookStart(year, lines) : api.bookOpening(lines);
            });
            co_await std::move(saving);
        } catch (const ApiException &e) {
            if (e.code != u"cancelled") // a refused prompt says nothing
                app.toast(userMessage(e));
            // Only a save of balances is looked up afterwards, because the balances read back can
            // be compared with those sent; a start ends here with done(false). The handler just
            // records the doubt, as C++ does not allow co_await inside a catch block.
            lost = year == 0 && outcomeUnknown(std::current_exception());
            if (!lost) {
                done(false);
                co_return;
            }
        } catch (...) {
            if (const auto text = userMessage(std::current_exception()))
                app.toast(*text);
            done(false);
            co_return;
        }
        if (lost) {
            // The balances whose answer was lost are read again: the server holds
            // the whole set sent or the one before it.
            std::optional<bool> kept;
            try {
                auto reading = apiOf<BooksApi>(app).bookStartInfo(0);
                const JObj answer = co_await std::move(reading);
                kept = bookOpeningHolds(BookStart::of(answer), lines);
            } catch (const CancelledError &) {
                // Rethrown so that a cancelled task ends here; the handler below would swallow it
                // and go on to call done.
                throw;
            } catch (...) {
                // Unread: the toast says the outcome is not known, and saving again
                // puts the same balances.
            }
            // An empty kept means the read failed, so the first toast stands. False means the
            // server answered with other balances, which is the one case that can be called not
            // saved. True goes on to the success below, as if the answer had arrived.
            if (!kept || !*kept) {
                if (kept)
                    app.toast(QStringLiteral("לא נשמר. אפשר לנסות שוב."));
                done(false);
                co_return;
            }
        }
        app.toast(year != 0 ? QStringLiteral("הנהלת החשבונות פועלת") : QStringLiteral("יתרות הפתיחה נשמרו"));
        done(true);
    });
}

void BooksStore::closeYear(qint64 year, std::function<void(std::optional<BookClosed>)> done)
{
    tasks.start([this, year, done]() -> Task<void> {
        JObj answer;
        try {
            BooksApi &api = apiOf<BooksApi>(app);
            auto closing = app.grave([&api, year] { return api.bookClose(year); });
            answer = co_await std::move(closing);
        } catch (const ApiException &e) {
            if (e.code != u"cancelled") // a refused prompt says nothing
                app.toast(userMessage(e));
            // A refused prompt and a failed request look the same to the caller: both give
            // nothing.
            done(std::nullopt);
            co_return;
        } catch (...) {
            if (const auto text = userMessage(std::current_exception()))
                app.toast(*text);
            done(std::nullopt);
            co_return;
        }
        app.toast(I18n::t(QStringLiteral("שנת {0} נסגרה"), {QString::number(year)}));
        done(BookClosed::of(answer));
    });
}

void BooksStore::reverse(QString id, std::function<void(bool)> done)
{
    tasks.start([this, id, done]() -> Task<void> {
        qint64 number = 0;
        try {
            auto reversing = apiOf<BooksApi>(app).bookReverse(id);
            const JObj answer = co_await std::move(reversing);
            // The answer describes the reversing entry, so the number in the toast is that entry's
            // and not the one of the entry reversed.
            number = BookEntryRow::of(answer).number;
        } catch (...) {
            if (const auto text = userMessage(std::current_exception()))
                app.toast(*text);
            done(false);
            co_return;
        }
        app.toast(I18n::t(QStringLiteral("הפקודה בוטלה בפקודה {0}"), {QString::number(number)}));
        done(true);
    });
}

void BooksStore::unbook(QStringList ids, bool removing, std::function<void(bool)> done)
{
    tasks.start([this, ids, removing, done]() -> Task<void> {
        qsizetype handled = 0;
        bool failed = false;
        // The lines go one at a time and the first failure stops the rest, without undoing those
        // already handled. With three ids and a failure on the second, handled is 1, no success
        // toast appears and done still gets true, so that the page reads the changed entry again.
        // An empty list counts as success.
        for (const QString &tx : ids) {
            try {
                auto call = apiOf<BooksApi>(app).bookUnbank(tx);
                co_await std::move(call);
                ++handled;
            } catch (...) {
                failed = true;
                if (const auto text = userMessage(std::current_exception()))
                    app.toast(*text);
            }
            if (failed)
                break;
        }
        if (!failed)
            app.toast(removing ? QStringLiteral("התנועה הוסרה מהספרים") : QStringLiteral("הקישור בוטל"));
        // Any line handled means the entry changed.
        done(!failed || handled > 0);
    });
}

namespace {

// After a lost answer, the journal read that should tell gave no answer either.
const QString POST_UNSURE = QStringLiteral("ייתכן שהפעולה נרשמה. לחיצה נוספת בודקת קודם, ולא תירשם פעמיים.");
// After a lost answer, the journal read again does not hold the entry.
const QString POST_NOT_MADE = QStringLiteral("הפעולה לא נרשמה. אפשר לנסות שוב.");

// A line's debit or credit as the post's body holds it (empty: none).
std::optional<Decimal> bodyAmount(const QString &text)
{
    // An empty side has to become 0 to equal the Decimal of the entry read. A text that strict()
    // cannot read gives nothing, which equals no held amount, so the entry does not match.
    return text.isEmpty() ? std::optional<Decimal>(Decimal()) : Decimal::strict(text);
}

// Whether the entry read holds the lines and the reference of the post's body.
bool sameEntry(const BookEntry &entry, const JObj &body)
{
    if (entry.reference != body.text("reference"))
        return false;
    const QList<JObj> lines = body.objs("lines");
    // The equal count is also what keeps the index into entry.lines within range below.
    if (lines.size() != entry.lines.size())
        return false;
    // Lines are compared by position: the same lines in another order do not match.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const BookEntry::Line &held = entry.lines[i];
        if (held.accountId != lines[i].text("accountId")
            || std::optional<Decimal>(held.debit) != bodyAmount(lines[i].text("debit"))
            || std::optional<Decimal>(held.credit) != bodyAmount(lines[i].text("credit")))
            return false;
    }
    return true;
}

} // namespace

// Searches in two steps, because comparing lines costs one request per entry: the journal's rows
// are first narrowed by date, details and total, and only those left are read in full. Returns
// nothing when the whole search finds no match; a failed read throws to the caller.
Task<std::optional<BookEntryRow>> BooksStore::entryMadeBy(JObj body)
{
    const QString date = body.text("date");
    Decimal total;
    // Only the debits are summed, to compare with the row's total. Debits of 100 and 50 against a
    // credit of 150 give 150, where adding both sides would give 300.
    for (const JObj &line : body.objs("lines"))
        total += bodyAmount(line.text("debit")).value_or(Decimal());
    BooksApi &api = apiOf<BooksApi>(app);
    // The journal's manual entries of the year, each page in turn: those of the
    // post's date, details and total, then each one's lines.
    QList<BookEntryRow> alike;
    qint64 offset = 0;
    for (;;) {
        // The year is the first four characters of the body's date: 2024-03-15 searches 2024.
        auto reading = api.bookEntries(date.left(4).toLongLong(), QStringLiteral("manual"), offset);
        const JObj answer = co_await std::move(reading);
        const BookList page = BookList::of(QStringLiteral("entries"), answer);
        for (const BookEntryRow &row : page.entries) {
            // A row already reversed is passed over, so it cannot stand for the entry just sent.
            if (row.date == date && row.details == body.text("details") && row.total == total && row.reversedBy == 0)
                alike.append(row);
        }
        // Without a next offset from the server, the page's own length is added: offset 50 with 50
        // rows gives 100. An offset that does not advance, as after an empty page still marked as
        // having more, ends the loop instead of repeating the request forever.
        const qint64 next = page.next.value_or(offset + page.entries.size());
        if (!page.more || next <= offset)
            break;
        offset = next;
    }
    // Highest number first, so that among identical entries the latest one is returned.
    std::sort(alike.begin(), alike.end(), [](const BookEntryRow &l, const BookEntryRow &r) { return l.number > r.number; });
    for (const BookEntryRow &row : alike) {
        auto reading = api.bookEntry(row.id);
        const JObj read = co_await std::move(reading);
        if (sameEntry(BookEntry::of(read), body))
            co_return row;
    }
    co_return std::nullopt;
}

void BooksStore::post(QString date, QString details, QString ref, QList<BookLine> lines, std::optional<Unsure> unsure,
                      std::function<void(Posted)> done, std::function<void(const QString &)> checking)
{
    tasks.start([this, body = bookEntryBody(date, details, ref, lines), unsure, done, checking]() -> Task<void> {
        // What became of a post whose answer was lost, once the journal is read:
        // its entry made, or the words that it was not, or that the read failed too.
        auto settleLost = [this](JObj lost) -> Task<std::optional<Posted>> {
            std::optional<BookEntryRow> made;
            try {
                auto looking = entryMadeBy(lost);
                made = co_await std::move(looking);
            } catch (const CancelledError &) {
                throw;
            } catch (...) {
                app.toast(I18n::t(POST_UNSURE));
                // The body goes back to the caller inside Unsure, so the next press can look for
                // this very entry before posting.
                co_return Posted{std::nullopt, I18n::t(POST_UNSURE), Unsure{std::move(lost)}};
            }
            if (made) {
                app.toast(I18n::t(QStringLiteral("פקודה {0} נרשמה"), {QString::number(made->number)}));
                co_return Posted{made->id, std::nullopt, std::nullopt};
            }
            // Nothing means the journal was read through and the entry is not there, so posting
            // cannot double it.
            co_return std::nullopt;
        };
        if (unsure) {
            // The press reads first: the entry made already ends the form as posted.
            auto settling = settleLost(unsure->body);
            // The search uses the body of the earlier post, not the one built for this call, as
            // the form may have changed since. If that entry is found, or the read fails again,
            // the call ends without posting anything.
            const std::optional<Posted> earlier = co_await std::move(settling);
            if (earlier) {
                done(*earlier);
                co_return;
            }
        }
        JObj answer;
        bool lost = false; // the post's answer was lost: it may have been made
        try {
            auto posting = apiOf<BooksApi>(app).bookPost(body);
            answer = co_await std::move(posting);
        } catch (...) {
            const std::exception_ptr failure = std::current_exception();
            const std::optional<QString> text = userMessage(failure);
            if (text)
                app.toast(*text);
            lost = outcomeUnknown(failure);
            // Called before the journal is read, so the form can show the message while the search
            // runs. The callback may be empty, and calling an empty std::function throws.
            if (lost && text && checking)
                checking(*text);
            if (!lost) {
                // A failure with a known outcome carries no Unsure, so the next press posts
                // straight away.
                done(Posted{std::nullopt, text, std::nullopt});
                co_return;
            }
        }
        if (lost) {
            auto settling = settleLost(body);
            const std::optional<Posted> found = co_await std::move(settling);
            if (found) {
                done(*found);
                co_return;
            }
            app.toast(I18n::t(POST_NOT_MADE));
            done(Posted{std::nullopt, I18n::t(POST_NOT_MADE), std::nullopt});
            co_return;
        }
        const BookEntryRow posted = BookEntryRow::of(answer);
        app.toast(I18n::t(QStringLiteral("פקודה {0} נרשמה"), {QString::number(posted.number)}));
        done(Posted{posted.id, std::nullopt, std::nullopt});
    });
}

void BooksStore::bookBankLine(QString lineId, QString accountId, QString entryId, std::function<void(bool)> done)
{
    tasks.start([this, lineId, accountId, entryId, done]() -> Task<void> {
        try {
            auto booking = apiOf<BooksApi>(app).bookBankBook(lineId, accountId, entryId);
            co_await std::move(booking);
        } catch (...) {
            if (const auto text = userMessage(std::current_exception()))
                app.toast(*text);
            done(false);
            co_return;
        }
        // An empty entryId means the line was booked by itself and not joined to an existing
        // entry.
        app.toast(entryId.isEmpty() ? QStringLiteral("התנועה נרשמה בספרים") : QStringLiteral("התנועה קושרה לפקודה"));
        done(true);
    });
}

void BooksStore::addAccount(QString code, QString name, QString kind, QString section,
                            std::function<void(std::optional<QString>)> done)
{
    // A section typed without numerals is sent as 0.
    const JObj body = obj({{"code", bookTrimSpaces(code)},
                           {"name", bookTrimSpaces(name)},
                           {"kind", kind},
                           {"section", bookSectionNumber(section)}});
    tasks.start([this, body, done]() -> Task<void> {
        QString id;
        try {
            auto saving = apiOf<BooksApi>(app).bookAddAccount(body);
            const JObj answer = co_await std::move(saving);
            id = BookAccount::of(answer).id;
        } catch (...) {
            if (const auto text = userMessage(std::current_exception()))
                app.toast(*text);
            done(std::nullopt);
            co_return;
        }
        app.toast(QStringLiteral("הכרטיס נוסף"));
        done(id);
    });
}

void BooksStore::pdf(Pdf which, qint64 year, QString account,
                     std::function<void(std::optional<HttpFile>, std::optional<QString>)> done)
{
    tasks.start([this, which, year, account, done]() -> Task<void> {
        std::optional<HttpFile> file;
        try {
            BooksApi &api = apiOf<BooksApi>(app);
            if (which == Pdf::trial) {
                auto fetching = api.bookTrialPdf(year);
                file = co_await std::move(fetching);
            } else if (which == Pdf::journal) {
                auto fetching = api.bookJournalPdf(year);
                file = co_await std::move(fetching);
            } else {
                auto fetching = api.bookLedgerPdf(year, account);
                file = co_await std::move(fetching);
            }
        } catch (const CancelledError &) {
            // A cancelled fetch ends without calling done.
            throw;
        } catch (...) {
            // The failure text goes to the caller and is not toasted here; it may be empty when
            // there is nothing to tell.
            done(std::nullopt, userMessage(std::current_exception()));
            co_return;
        }
        done(std::move(file), std::nullopt);
    });
}
