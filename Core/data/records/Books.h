#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The records of the business's double-entry books as the server sends them. The
// server computes the books; these only carry its answers. A missing member reads
// as 0, "" or empty, as the books screens always took it.

// The books of one year (the books home and the head of every books list).
struct BooksYear
{
    qint64 year = 0;             // the year answered for (0: none given)
    bool hasYear = false;        // the answer named its year
    QList<qint64> years;         // the years that may be chosen
    QString started;             // the day the books began ("": not started)
    Decimal profit;              // the year's profit (negative: a loss)
    Decimal bank;                // the bank balance
    qint64 entries = 0;          // the year's journal entries
    qint64 manual = 0;           // of them written by hand
    qint64 opening = 0;          // the opening entry's number (0: none)
    Decimal openingTotal;
    bool openingFix = false;     // the opening balances may still be mended
    qint64 bankOpen = 0;         // bank lines not in the books
    qint64 late = 0;             // items added after the books began
    QString lateFirst;
    QStringList noTax;           // suppliers without a dealer number
    qint64 canClose = 0;         // the year that may be closed (0: none)
    QList<qint64> closed;        // the years closed

    bool running() const { return !started.isEmpty(); }
    static BooksYear of(const JObj &o);
};

// One journal entry as a list shows it.
struct BookEntryRow
{
    QString id;
    qint64 number = 0;
    QString date;
    QString details;
    QString kind;
    QString kindName;
    qint64 reversedBy = 0;
    Decimal total;

    static BookEntryRow of(const JObj &o);
};

// One account of the books.
struct BookAccount
{
    QString id;
    QString code;
    QString name;
    QString kind;        // asset, liability, equity, income, expense
    QString group;       // "supplier" for a supplier's card
    QString sectionName;
    QString system;      // the system account it stands for ("": none)
    Decimal balance;
    bool hidden = false;
    bool used = false;

    // "code · name".
    QString label() const;
    static BookAccount of(const JObj &o);
    static QList<BookAccount> listOf(const JObj &reply); // the reply's "accounts"
};

// A row of the trial balance (also its totals).
struct BookTrialRow
{
    QString id;
    QString code;
    QString name;
    Decimal opening;
    Decimal debit;
    Decimal credit;
    Decimal closing;

    static BookTrialRow of(const JObj &o);
};

// A row of the profit-and-loss or balance report: an account (with its id) or a
// line of the report's own.
struct BookReportRow
{
    QString id;
    QString code;
    QString name;
    qint64 section = 0;
    Decimal amount;

    static BookReportRow of(const JObj &o);
};

struct BookReportGroup
{
    QString title;
    QList<BookReportRow> rows;
    Decimal total;
};

// One list of a books year: the journal's first page, the account index, the
// trial balance, profit and loss, the balance sheet, or the bank lines not in the
// books. Only the members of its kind are filled.
struct BookList
{
    // Journal and bank lines: the page, whether more follow, and where.
    QList<BookEntryRow> entries;
    struct BankLine
    {
        QString id;
        QString name;
        QString details;
        QString date;
        QString bank;
        bool handled = false;
        Decimal amount;

        static BankLine of(const JObj &o);
    };
    QList<BankLine> lines;
    bool more = false;
    std::optional<qint64> next; // the offset of the next page, when the server gives it
    qint64 total = 0;           // the journal's whole count

    QList<BookAccount> accounts;

    QList<BookTrialRow> trial;
    BookTrialRow trialTotals;
    bool balanced = false;

    QList<BookReportGroup> groups;
    Decimal profit;
    Decimal totalAssets;
    Decimal totalClaims;
    struct Section
    {
        QString code;
        QString name;
        Decimal amount;
    };
    QList<Section> sections;

    // The reply to a list of that kind ("entries", "accounts", "trial", "pnl",
    // "balance", "bank").
    static BookList of(const QString &kind, const JObj &o);
};

// The answer to a year's close: the closed year and the next one's opening balances.
struct BookClosed
{
    qint64 year = 0;
    QList<BookReportRow> opening;

    static BookClosed of(const JObj &o);
};

// One journal entry in full.
struct BookEntry
{
    QString id;
    std::optional<qint64> number;
    QString details;
    QString date;
    QString kind;
    QString kindName;
    QString reference;
    qint64 reverses = 0;
    qint64 reversedBy = 0;
    QString createdBy;
    bool canReverse = false;
    QStringList bankTx; // the bank lines it is linked to
    struct Line
    {
        QString accountId;
        QString code;
        QString name;
        QString note;
        Decimal debit;
        Decimal credit;
    };
    QList<Line> lines;

    static BookEntry of(const JObj &o);
};

// What the books start from: their first day, the opening lines saved so far, and
// the equity account that takes the difference of the opening entry.
struct BookStart
{
    QString date; // "yyyy-MM-dd"
    struct Line
    {
        QString accountId;
        std::optional<Decimal> debit; // none: missing or not a number
        std::optional<Decimal> credit;
        QString note;
    };
    QList<Line> lines;
    QString equityCode;
    QString equityName;

    // The year of `date`, or `fallback` when its first four characters are no number.
    qint64 startYear(qint64 fallback) const;
    // "code · name" of the equity account (" · " without one).
    QString equityLabel() const;
    static BookStart of(const JObj &o);
};

// One account's ledger over a year.
struct BookLedger
{
    BookAccount account;
    Decimal opening;
    Decimal closing;
    struct Row
    {
        QString entryId;
        QString date;
        qint64 number = 0;
        QString details;
        Decimal debit;
        Decimal credit;
        Decimal balance;
    };
    QList<Row> rows;

    static BookLedger of(const JObj &o);
};
