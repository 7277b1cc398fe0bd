// The business's double-entry books: the year's books, accounts, ledgers,
// journal entries, the opening balances, bank lines not yet booked, the trial
// balance, profit-and-loss and balance reports, their printable PDFs and the
// closing of a year. The server computes everything; answers go to the books
// screens as they came. Every write forgets the remembered books answers.

#include "Core/data/api/BooksApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/SafeReplyName.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/Books.h"

#include <QStringList>

namespace {

// "?year=2024" for a real year; nothing for the server's default year.
QString yearQuery(qint64 year)
{
    // The text brings its own "?", so it may only be appended to a path that has no query yet.
    // Zero and negative years give an empty string, which lets callers append it without a test.
    return year >= 1 ? u"?year=" + QString::number(year) : QString();
}

// Lines keep the caller's order, and an empty list becomes an empty array; bookStart() and
// bookOpening() share this form.
QList<Json> lineObjects(const QList<BooksApi::OpeningLine> &lines)
{
    QList<Json> list;
    list.reserve(lines.size());
    for (const BooksApi::OpeningLine &line : lines)
        list.append(toJson(line)); // members in key order
    return list;
}

} // namespace

namespace {

// Adds the file name step to a download that was already asked for. The task is taken by value, so
// this coroutine's frame owns it until the file has arrived. The three PDF methods go through
// here.
Task<std::optional<HttpFile>> safely(Task<std::optional<HttpFile>> fetching)
{
    std::optional<HttpFile> file = co_await std::move(fetching);
    co_return withSafeName(std::move(file));
}

} // namespace

// The result is the last path segment of bookReport(), so the texts must match the server's
// routes.
QString BooksApi::bookReportKey(BookReport report)
{
    switch (report) {
    case BookReport::Trial:
        return QStringLiteral("trial");
    case BookReport::Pnl:
        return QStringLiteral("pnl");
    case BookReport::Balance:
        return QStringLiteral("balance");
    }
    return {};
}

Task<JObj> BooksApi::books(qint64 year)
{
    // There is no co_await here: the transport's own task is handed on, and its failures reach the
    // caller unchanged.
    return http_.get(u"/api/books" + yearQuery(year));
}

Task<JObj> BooksApi::bookAccounts(qint64 year)
{
    return http_.get(u"/api/books/accounts" + yearQuery(year));
}

Task<JObj> BooksApi::bookLedger(QString account, qint64 year)
{
    return http_.get(u"/api/books/ledger/" + enc(account) + yearQuery(year));
}

Task<BookLedger> BooksApi::bookLedgerRecord(QString account, qint64 year)
{
    // Same path as bookLedger(), but the decoder is passed along with the request, so the task
    // yields a BookLedger. Decoding may run in the thread pool for a large answer, so the decoder
    // must not touch state tied to one thread.
    return http_.get(u"/api/books/ledger/" + enc(account) + yearQuery(year), &BookLedger::of);
}

Task<JObj> BooksApi::bookEntries(qint64 year, QString kind, qint64 offset)
{
    // The kind is always sent and opens the query with "?", which is why yearQuery() cannot be
    // used and the year is joined with "&". Year 2024 and offset 50 end the path with
    // "&year=2024&offset=50"; values below 1 are left out.
    QString path = u"/api/books/entries?kind=" + enc(kind);
    if (year >= 1)
        path += u"&year=" + QString::number(year);
    if (offset >= 1)
        path += u"&offset=" + QString::number(offset);
    return http_.get(path);
}

Task<JObj> BooksApi::bookEntry(QString id)
{
    return http_.get(u"/api/books/entries/" + enc(id));
}

Task<JObj> BooksApi::bookStartInfo(qint64 year)
{
    return http_.get(u"/api/books/start" + yearQuery(year));
}

Task<JObj> BooksApi::bookBank(qint64 offset)
{
    // The first page is asked for without an offset; 0 and negative values all lead to that same
    // plain path.
    return http_.get(offset >= 1 ? u"/api/books/bank?offset=" + QString::number(offset) : QStringLiteral("/api/books/bank"));
}

Task<JObj> BooksApi::bookBankEntries(QString id)
{
    return http_.get(u"/api/books/bank/" + enc(id) + u"/entries");
}

Task<JObj> BooksApi::bookReport(BookReport report, qint64 year)
{
    // The trial report of 2024 becomes "/api/books/trial?year=2024".
    return http_.get(u"/api/books/" + bookReportKey(report) + yearQuery(year));
}

Task<std::optional<HttpFile>> BooksApi::bookTrialPdf(qint64 year)
{
    return safely(http_.getFile(u"/api/books/trial.pdf" + yearQuery(year)));
}

Task<std::optional<HttpFile>> BooksApi::bookJournalPdf(qint64 year)
{
    return safely(http_.getFile(u"/api/books/journal.pdf" + yearQuery(year)));
}

Task<std::optional<HttpFile>> BooksApi::bookLedgerPdf(qint64 year, QString account)
{
    // Either part may be absent, so they are collected first and joined afterwards. Both give
    // "?year=2024&account=12", the account alone gives "?account=12", and neither leaves the path
    // without a "?".
    QStringList query;
    if (year >= 1)
        query.append(u"year=" + QString::number(year));
    if (!account.isEmpty())
        query.append(u"account=" + enc(account));
    QString path = QStringLiteral("/api/books/ledger.pdf");
    if (!query.isEmpty())
        path += u'?' + query.join(u'&');
    return safely(http_.getFile(path));
}

Task<JObj> BooksApi::bookReverse(QString id)
{
    return http_.post(Writes::bookReverse, u"/api/books/entries/" + enc(id) + u"/reverse");
}

Task<JObj> BooksApi::bookStart(qint64 year, QList<OpeningLine> lines)
{
    // The year goes out exactly as given, even below 1, whereas the reads drop such a year and get
    // the server's default.
    return http_.post(Writes::bookStart, QStringLiteral("/api/books/start"),
                      obj({{"year", year}, {"lines", JArr(lineObjects(lines))}}));
}

Task<JObj> BooksApi::bookOpening(QList<OpeningLine> lines)
{
    // No year is sent with these lines, unlike in bookStart().
    return http_.post(Writes::bookOpening, QStringLiteral("/api/books/opening"),
                      obj({{"lines", JArr(lineObjects(lines))}}));
}

Task<JObj> BooksApi::bookBankBook(QString id, QString accountId, QString entryId)
{
    // The path names the bank line; the account and the entry it is to be tied to travel in the
    // body.
    return http_.post(Writes::bookBankBook, u"/api/books/bank/" + enc(id),
                      obj({{"accountId", accountId}, {"entryId", entryId}}));
}

Task<JObj> BooksApi::bookClose(qint64 year)
{
    // The year is always written out, so the caller must name the one to close.
    return http_.post(Writes::bookClose, QStringLiteral("/api/books/close"), obj({{"year", year}}));
}

Task<JObj> BooksApi::bookAddAccount(JObj body)
{
    // Posts to the path that bookAccounts() reads. The caller builds the whole body, which is
    // moved into the request unchanged.
    return http_.post(Writes::bookAddAccount, QStringLiteral("/api/books/accounts"), std::move(body));
}

Task<JObj> BooksApi::bookPost(JObj body)
{
    return http_.post(Writes::bookPost, QStringLiteral("/api/books/entries"), std::move(body));
}

Task<JObj> BooksApi::bookUnbank(QString txId)
{
    // Same path as bookBankBook(), with DELETE in place of POST, so txId is the id that was given
    // there.
    return http_.del(Writes::bookUnbank, u"/api/books/bank/" + enc(txId));
}
