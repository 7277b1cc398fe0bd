#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class DemoPayroll;
class DemoService;
class TestServer;
struct RecordedRequest;

// The demo's double-entry books, in the first demo business: two years of a small
// Israeli business in Hebrew: about forty accounts with their form-6111 sections,
// some two hundred journal entries of every kind (opening balances, documents,
// bank reconciliations, expenses, the payroll's months as the payroll pages record
// them, bank lines booked, manual entries, a reversal), bank lines not yet in the books, and everything the server derives
// from them: the year's overview, ledgers, the trial balance, profit and loss,
// the balance sheet and small PDFs. Posting, reversing, taking bank lines out,
// new accounts and the close of a year change the books for the rest of the run.
// Other businesses have not started their books until they start them.
//
// Handlers run on the server's thread, one at a time, like the demo's.
class DemoBooks
{
public:
    DemoBooks(const DemoService &demo, DemoPayroll &payroll);

    void install(TestServer &server);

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
    ScriptedReply bankEntries(const QString &line) const;
    ScriptedReply pdf(const QString &title) const;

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
    // Brings the payroll entries in line with the payroll's months: one entry a
    // month, its lines the month's amounts.
    void bookPayroll();
    static QList<Line> payrollLines(const QJsonObject &month);
    static QString payrollDetails(const QString &month);
    // What the bank paid national insurance (or else the pension funds) for a payroll month.
    static qint64 payrollPaid(const QJsonObject &month, bool insurance);
    // The day a month's salaries are booked: the 28th, or today within the month.
    QString payrollDate(const QString &month) const;
    Entry &append(QString date, QString kind, QString details, QList<Line> lines, QString createdBy = QString());
    // Sets the bank's opening balance so that the books' bank agrees with the bank's.
    void agreeWithBank();
    // The debits of the first year's opening balances.
    qint64 openingTotal() const;
    qint64 yearOf(qint64 asked) const;
    const Account *account(const QString &id) const;
    // Debit less credit of an account over the entries in [from, to] (dates as text).
    qint64 movement(const QString &account, const QString &from, const QString &to, qint64 *debit = nullptr,
                    qint64 *credit = nullptr) const;
    qint64 opening(const Account &a, qint64 year) const;
    bool used(const QString &account) const;
    qint64 profit(qint64 year) const;
    QJsonObject entryRow(const Entry &e) const;

    const DemoService &demo;
    DemoPayroll &payroll;
    qint64 firstYear = 0;
    qint64 thisYear = 0;
    QList<Account> chart;
    QList<Entry> journal;
    QList<QJsonObject> bankOpen; // bank lines not in the books
    Entry notMade;                // what append() hands back for a date after today
    QSet<qint64> closedYears;
    QSet<QString> startedElsewhere; // other businesses that started their books in this run
};
