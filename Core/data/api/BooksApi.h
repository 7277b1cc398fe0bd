#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

struct BookLedger;
struct HttpFile;

// The books: the chart of accounts, journal entries, the ledgers and their reports,
// the opening balances and the year's close, and the bank lines booked.
class BooksApi : public ApiArea, public ApiPeeks<BooksApi>
{
public:
    using ApiArea::ApiArea;

    // The reports of the books (bookReport).
    enum class BookReport { Trial, Pnl, Balance };
    static QString bookReportKey(BookReport report);

    // ---- Books (Core/data/api/ApiBooks.cpp) ----
    // A year below 1 asks for the server's default year; an offset below 1 for
    // the first page. Answers are passed on as the server sent them.

    using OpeningLine = QMap<QString, QString>; // accountId, debit, credit, note

    Task<JObj> books(qint64 year);
    Task<JObj> bookAccounts(qint64 year);
    Task<JObj> bookLedger(QString account, qint64 year);
    // The same ledger decoded where its answer is parsed (in the thread pool when
    // large), so that a ledger of thousands of postings reaches the page whole.
    Task<BookLedger> bookLedgerRecord(QString account, qint64 year);
    Task<JObj> bookEntries(qint64 year, QString kind, qint64 offset);
    Task<JObj> bookEntry(QString id);
    Task<JObj> bookStartInfo(qint64 year);
    Task<JObj> bookBank(qint64 offset);
    Task<JObj> bookBankEntries(QString id);
    Task<JObj> bookReport(BookReport report, qint64 year);
    Task<std::optional<HttpFile>> bookTrialPdf(qint64 year);
    Task<std::optional<HttpFile>> bookJournalPdf(qint64 year);
    Task<std::optional<HttpFile>> bookLedgerPdf(qint64 year, QString account);
    Task<JObj> bookReverse(QString id);
    Task<JObj> bookStart(qint64 year, QList<OpeningLine> lines);
    Task<JObj> bookOpening(QList<OpeningLine> lines);
    Task<JObj> bookBankBook(QString id, QString accountId, QString entryId);
    Task<JObj> bookClose(qint64 year);
    // A new account of the chart ({"code","name","kind","section"}); answers its "id".
    Task<JObj> bookAddAccount(JObj body);
    // A new manual journal entry; answers its "id" and "number".
    Task<JObj> bookPost(JObj body);
    // Takes a bank transaction out of the books (or cuts its link to an entry).
    Task<JObj> bookUnbank(QString txId);
};
