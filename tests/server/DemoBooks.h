#pragma once

#include "tests/server/ScriptedReply.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class DemoDocs;
class DemoPayroll;
class DemoService;
class TestServer;
struct RecordedRequest;

// The demo's double-entry books, in the first demo business: two years of a small
// Israeli business in Hebrew: about fifty accounts with their form-6111 sections,
// journal entries of every kind (opening balances, the business's own tax
// documents and receipts, its expense records and the payroll's months as the
// documents, expenses and payroll pages record them and their payments, bank lines booked, manual
// entries, a reversal), bank lines not yet in the books, and everything the server
// derives from them: the year's overview, ledgers, the trial balance, profit and
// loss, the balance sheet and PDFs of their figures. Their profit is the reports' profit. Posting, reversing, taking bank lines out,
// new accounts and the close of a year change the books for the rest of the run.
// Other businesses have not started their books until they start them.
//
// Handlers run on the server's thread, one at a time, like the demo's.
class DemoBooks
{
public:
    DemoBooks(const DemoService &demo, DemoPayroll &payroll, const DemoDocs &docs);

    void install(TestServer &server);
    // The books' files of a year for the accountant's year-end package, when the
    // request's business keeps these books and they hold the year: the trial balance
    // and the ledger of every account, as the books screen downloads them.
    QList<std::pair<QString, QByteArray>> yearFiles(const RecordedRequest &request, qint64 year);
    // The business account's balance today as the books have it: their bank with
    // the bank lines not in them yet, in agorot. The bank's page shows it.
    qint64 bankBalance();
    // The first day the books hold: records dated before it are in their opening
    // balances or, added later, left out and warned of.
    QDate startDay() const { return QDate(int(firstYear), 1, 1); }

    // One movement of the business account as its bank lists it: a line of the
    // bank's ledger (its entry's), or a bank line not in the books yet.
    struct BankMove
    {
        QString id;   // "tx-" and the bank line's id, else what its entry books ("tx-doc-d-0303")
        QString date; // yyyy-mm-dd
        qint64 amount = 0; // agorot, money in positive
        QString name;      // as the bank writes it
        QString description;
        QString reference;
        QString documentId; // the document or expense record its entry books
        QString expenseId;
        QString entryId; // the entry that books it; empty for a line not in the books
        QString lineId;  // the bank line's own id, when the bank sent one
        QJsonObject line; // a line not in the books, as the books' bank list holds it
    };
    // The business account's movements up to today, newest first: each entry's
    // bank line (an entry reversed and its reversal aside: their money never moved)
    // and each bank line not in the books. Their amounts come to bankBalance().
    QList<BankMove> bankMoves();
    // The bank page links a bank line not in the books to a document or an expense
    // record: the line is booked with the entry that books its money when that
    // entry has no bank line yet, else the link stays on the line, which then needs
    // nothing more. False when no such line is waiting.
    bool linkBankLine(const QString &line, const QString &documentId, const QString &expenseId);
    // Takes a booked bank line out of the books again (as the books' bank screen does).
    bool unlinkBankLine(const QString &line);
    // The bank page's marks on a line not in the books: "handled", "classification",
    // and a "documentId" or "expenseId" of null taking its link away.
    bool markBankLine(const QString &line, const QJsonObject &marks);
    // How many months the business's VAT periods run (its report settings); two
    // when nothing tells.
    std::function<int()> vatMonths;
    // The income-tax advance the advances report asks for a range (ISO days), in
    // agorot; none when nothing tells.
    std::function<qint64(const QString &from, const QString &to)> advanceDue;

    // Amounts are kept in agorot.
    struct Line
    {
        QString account;
        qint64 debit = 0;
        qint64 credit = 0;
        QString note;
    };
    struct Entry
    {
        QString id;
        qint64 number = 0;
        QString date; // yyyy-mm-dd
        QString kind;
        QString details;
        QString reference;
        QString createdBy;
        QList<Line> lines;
        QStringList bankTx;
        qint64 reverses = 0;
        qint64 reversedBy = 0;
        // The document or expense record the entry books ("doc:<id>", "exp:<id>"),
        // the VAT period it pays ("vat:<first day>"), empty for an entry of the books' own.
        QString source;
    };
    struct Account
    {
        QString id;
        QString code;
        QString name;
        QString kind;
        QString group;
        qint64 section = 0;
        QString sectionName; // "7100 · מזומנים"
        QString sectionPath; // "נכסים · רכוש שוטף · מזומנים"
        QString system;
        bool hidden = false;
    };

private:
    ScriptedReply get(const RecordedRequest &request);
    ScriptedReply post(const RecordedRequest &request);
    ScriptedReply remove(const RecordedRequest &request);

    ScriptedReply overview(qint64 year) const;
    ScriptedReply accounts(qint64 year) const;
    ScriptedReply ledger(const QString &account, qint64 year) const;
    ScriptedReply entries(qint64 year, const QString &kind, qint64 offset) const;
    ScriptedReply entry(const QString &id) const;
    ScriptedReply trial(qint64 year) const;
    ScriptedReply groups(qint64 year, bool pnl) const;
    ScriptedReply bankLines(qint64 offset) const;
    // DemoBooksBank.cpp: the payments clients made to the bank that no receipt
    // records yet, once, from the open invoices the documents hold then; a line
    // matched to its document (one issued from its transaction) once that document
    // is in the books.
    void seedClientLines();
    // The advances paid from the bank, one a period whose payment day came this
    // year, at what the advances report asks for it: bank lines for the user to book.
    void seedAdvanceLines();
    void matchIssuedLines();
    // A line linked to a document voided since is linked to nothing: the document
    // left the books, and the line needs one again.
    void dropVoidLinks();
    // The entry of a source ("doc:<id>", "pay:<id>") with a line on the bank and no
    // bank line matched to it yet; none when there is no such entry.
    Entry *unmatchedBankEntry(const QString &source);
    // Books a waiting line with an entry (the books' bank screen's choice of an entry).
    void bookWith(qsizetype line, Entry &entry);
    ScriptedReply bankEntries(const QString &line) const;
    // DemoBooksFiles.cpp: the trial balance, the journal and a ledger (every
    // account's without one) of a year as PDFs of their figures.
    ScriptedReply trialPdf(qint64 year) const;
    ScriptedReply journalPdf(qint64 year) const;
    ScriptedReply ledgerPdf(qint64 year, const QString &account) const;
    static ScriptedReply file(const QString &name, const QByteArray &pdf);

    ScriptedReply addAccount(const QJsonObject &body);
    ScriptedReply addEntry(const QJsonObject &body);
    ScriptedReply reverse(const QString &id);
    ScriptedReply bookBank(const QString &line, const QJsonObject &body);
    ScriptedReply unbank(const QString &tx);
    ScriptedReply closeYear(const QJsonObject &body);
    ScriptedReply start(const QJsonObject &body);
    // The start of the books: their first day, the saved opening lines (the
    // equity account's balancing line left out) and the equity account.
    ScriptedReply startInfo(bool running, qint64 year) const;
    std::optional<QString> openingRefusal(const QJsonArray &lines) const;
    ScriptedReply saveOpening(const QJsonArray &lines);

    void seed();
    // Brings the books in line with the payroll, the documents and the expenses as
    // they are now; every read and write comes after it.
    void sync();
    // Brings the payroll entries in line with the payroll's months: one entry a
    // month, its lines the month's amounts.
    void bookPayroll();
    static QList<Line> payrollLines(const QJsonObject &month);
    // The payments of what the payroll's months owe, as the payroll and the bank lines say.
    void bookPayrollPaid(const QList<QJsonObject> &months);
    static QString payrollDetails(const QString &month);
    // What the bank paid national insurance (or else the pension funds) for a payroll month.
    static qint64 payrollPaid(const QJsonObject &month, bool insurance);
    // The day a month's salaries are booked: the 28th, or today within the month.
    QString payrollDate(const QString &month) const;
    // DemoBooksSources.cpp: the entries of the business's documents and expense
    // records and their payments, kept in line with them as bookPayroll() keeps the
    // payroll's. The first time, the journal is put in order of date and numbered so.
    void bookSources();
    // The clients account holds what the tax invoices still wait for, as the
    // documents say: a receipt's money paid to a tax invoice (its "pays" links) and a
    // credit note made from one come off it, and each tax invoice settles there the
    // rest of what its document no longer waits for. Money and credits that name no
    // tax invoice of the books wait on the account beside it, to be matched.
    struct Matching
    {
        QSet<QString> invoices;        // the tax invoices the books hold, by id
        QHash<QString, qint64> applied; // of each, what other entries take off it, in agorot
    };
    // The entry of an issued tax document or receipt (by the signs of the
    // business's document types), of an expense record; none for a document or
    // record the books do not hold. Without a matching, it only tells whether there is one.
    std::optional<Entry> documentEntry(const QJsonObject &document, const QHash<QString, int> &signs,
                                       const Matching *matching = nullptr) const;
    // The matching of the documents the books hold (those dated on a day they can hold).
    Matching matchingOf(const QHash<QString, int> &signs) const;
    std::optional<Entry> expenseEntry(const QJsonObject &expense) const;
    // The payment of an expense record to its supplier, from the bank, the till or
    // the card; none for a record the payroll's entries pay.
    std::optional<Entry> expensePayment(const QJsonObject &expense) const;
    // The VAT payments: each VAT period whose payment day has come is paid from the
    // bank that day, the VAT on its sales less the VAT it claimed as the entries of
    // its documents and expense records hold them, which is its VAT report's figure.
    void bookVatPaid(int months);
    // What the year's overview warns of: the documents and expense records dated
    // before the books' start that came after the books were started, so they are
    // not in them ("late", and "lateFirst" naming the one), and the suppliers of
    // the year's expense records that carry no tax id ("noTax").
    QJsonObject leftOut(qint64 year) const;
    // Brings the journal's entries of the given sources ("doc:", "pay:"…) in line
    // with the wanted ones, each dated within the books and not after today.
    void follow(QHash<QString, Entry> wanted, const QStringList &kinds);
    // The day of the month the card's charges of the month before leave the bank.
    static constexpr int CARD_DAY = 10;
    // The expense account of an expense's class, the account of a supplier. A
    // class keeps its account when renamed: the demo's own classes go by their id.
    QString costAccount(const QJsonObject &expense) const;
    QString supplierAccount(const QString &supplier) const;
    // Whether the books can hold an entry of a day: from their start, in a year not closed.
    bool openOn(const QString &date) const;
    // Puts the journal in order of date and numbers its entries so.
    void renumber();
    Entry &append(QString date, QString kind, QString details, QList<Line> lines, QString createdBy = QString());
    // The debits of the first year's opening balances.
    qint64 openingTotal() const;
    qint64 yearOf(qint64 asked) const;
    const Account *account(const QString &id) const;
    // Debit less credit of an account over the entries in [from, to] (dates as text).
    qint64 movement(const QString &account, const QString &from, const QString &to, qint64 *debit = nullptr,
                    qint64 *credit = nullptr) const;
    // Each account's debits and credits over the entries in [from, to], closing
    // entries with them or not.
    struct Sums
    {
        qint64 debit = 0;
        qint64 credit = 0;
        qint64 net() const { return debit - credit; }
    };
    QHash<QString, Sums> sums(const QString &from, const QString &to, bool closing = true) const;
    // An account's balance brought into a year, from the sums of the years before it.
    static qint64 opening(const Account &a, const QHash<QString, Sums> &before);
    qint64 profit(qint64 year) const;
    QJsonObject entryRow(const Entry &e) const;

    const DemoService &demo;
    DemoPayroll &payroll;
    const DemoDocs &docs;
    bool sourcesBooked = false;
    quint64 sourcesRevision = 0; // the documents' revision the books last followed
    QString sourcesDay;          // and the day they did
    int sourcesVatMonths = 0;    // and the VAT periods' months
    qint64 firstYear = 0;
    qint64 thisYear = 0;
    QList<Account> chart;
    QList<Entry> journal;
    QList<QJsonObject> bankOpen; // bank lines not in the books
    // Bank lines booked since, as the bank sent them: their movement keeps the
    // bank's words, and taking one out of the books puts it back as it was.
    QHash<QString, QJsonObject> bookedLines;
    bool clientLinesSeeded = false;
    bool advanceLinesSeeded = false;
    // The payroll's payments ("nii:2026-02", "funds:2026-03") a seeded bank line
    // makes: they are in the books once that line is.
    QSet<QString> paidByBankLines;
    Entry notMade;                // what append() hands back for a date after today
    QSet<qint64> closedYears;
    QSet<QString> startedElsewhere; // other businesses that started their books in this run
    // The records dated before the start that were there when the books started
    // ("doc:<id>", "exp:<id>"): their opening balances hold them.
    QSet<QString> beforeStart;
};
