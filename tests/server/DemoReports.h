#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QList>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class DemoDocs;
class QDate;
class DemoService;
class TestServer;
struct RecordedRequest;

// The demo's reports area, worked out from each business's own documents, and the
// first business's expenses and each one's payroll: the report settings (two-month VAT, locking after reporting, extra
// addresses), the live figures of the VAT, advances, expenses and profit-and-loss
// reports, this month's income by trading name, the report files (PDF, CSV, or a
// ZIP package, mailed to the addresses given: one whose name holds "fail" fails),
// the VAT lock, the year's package for the accountant, and the uniform-structure
// export of each business's issued documents (warning of the range's clients
// without a tax id, counting its cancelled documents, with the tax authority's
// answer) and its sending. The first business has trading names and an accountant
// to send to; the others answer with their defaults. (The Drive backup is DemoAddons'.)
//
//   GET  /api/report-settings                 {"settings": …}
//   GET  /api/reports/{vat,advance,expenses,pnl}?from=…&to=…   (days or months)
//   GET  /api/reports/income-by-name?from=M&to=M
//   POST /api/reports/file/<key>               the file; X-Report-Emailed, X-Report-Failed
//   POST /api/reports/vat/lock                 {"period","months"} → {"booksLockedUntil"}
//   DELETE /api/reports/vat/lock               opens the lock
//   PUT  /api/report-settings                  the 19 keys → {"settings": …}; a deductions
//                                              file "000000000" is refused (the refusal's road)
//   POST /api/export/openformat, POST /api/export/openformat/send
//
// Handlers run on the server's thread, one at a time.
class DemoReports
{
public:
    DemoReports(const DemoService &demo, DemoDocs &docs);

    void install(TestServer &server);
    // The year-end summary's figures of a year, as the reports work them out for the
    // whole year: income, expenses in full (salaries with them) and profit as the
    // profit-and-loss report has them in full, the taxable income as it has it
    // recognised, the sections by its classes, the turnover as the advances report
    // has it, what is still missing and the years the business holds (from its first
    // document or expense; "startsAt" when the year begins later). Nothing for a year
    // it does not hold.
    std::optional<QJsonObject> yearFigures(const RecordedRequest &r, int year);
    // The year's reports for the accountant, from the first of January up to a day of
    // the year: the profit and loss in full (PDF and CSV), the income and advances
    // reports, the VAT report of each VAT period (none for an exempt dealer), and the
    // expense documents as the expenses report's package holds them ("הוצאות/…").
    QList<std::pair<QString, QByteArray>> yearPackage(const RecordedRequest &r, int year, const QDate &until);
    // The payroll's cost (gross pay and the employer's share, in agorot) of the
    // business's months that begin within a range, which the reports count as
    // salaries; and the bank transactions of a range nothing took care of yet.
    using RangeSum = std::function<qint64(const QString &business, const QDate &from, const QDate &to)>;
    void setPayrollCost(RangeSum cost) { payrollCost = std::move(cost); }
    void setBankOpen(RangeSum open) { bankOpen = std::move(open); }
    // A business's expense classes by id, as its classes page keeps them (each one's
    // "taxCode" the form-6111 section, its "taxShare" the share recognised). The
    // reports take an expense's section and share from its class, else from its
    // class's name as the demo seeds them; a report reads the classes once.
    using Classes = QHash<QString, QJsonObject>;
    using ClassesOf = std::function<Classes(const QString &business)>;
    void setClassesOf(ClassesOf classes) { classesOf = std::move(classes); }
    static std::optional<int> sectionByName(const QString &className);
    static QString shareByName(const QString &className);
    // A business's client's tax id as its clients hold it; empty when it has none.
    using ClientTaxId = std::function<QString(const QString &business, const QString &clientId)>;
    void setClientTaxId(ClientTaxId taxId) { clientTaxId = std::move(taxId); }
    // A month ("YYYY-MM") of a business's books as the accountant's client file
    // shows it, whichever business the request's session is in: the income by
    // invoices and the expenses before VAT of the month, as its profit and loss
    // has them in full, and the VAT to pay of the month's VAT period as its VAT
    // report has it ("vatFrom" and "vatTo" when the period is two months).
    QJsonObject clientMonth(const RecordedRequest &r, const QString &business, const QString &month);
    // The client file's report of that month: "vat" the VAT report of its period,
    // "pnl" the month's income and expenses with the file's figures, "expenses" the
    // month's expenses package (a ZIP).
    QByteArray clientPdf(const RecordedRequest &r, const QString &business, const QString &kind, const QString &month);
    // Whether an expense's VAT cannot be claimed for want of a valid allocation
    // number, and whether it is equipment, an asset rather than a cost, as the
    // reports count it.
    static bool lacksAllocation(const QJsonObject &expense);
    static bool isEquipment(const QJsonObject &expense);
    // The first and last day of the VAT period of one or two months a day is in (two
    // months run from an odd month), and the day its VAT is paid: the 15th of the
    // month after it (the 23rd when it is reported online).
    static std::pair<QDate, QDate> vatPeriod(const QDate &day, int months);
    static QDate vatPayDay(const QDate &periodEnd);
    static constexpr int VAT_DAY = 15;
    static constexpr int VAT_ONLINE_DAY = 23;
    // The last day of the business's reported and locked VAT periods ("" when none).
    QString lockedUntil(const QString &business) { return settingsOf(business).value("booksLockedUntil").toString(); }
    // Whether a document or an expense counts in the VAT reports and the
    // uniform-structure files: all do but what an import brought with the choice
    // to leave it out, as the earlier program reported it.
    static bool inVatReports(const QJsonObject &record)
    {
        return !record.value("inReports").isBool() || record.value("inReports").toBool();
    }
    // How many months the business's VAT periods run, by its settings.
    int vatMonthsOf(const QString &business);
    // The business's next VAT payment, as the home screen reminds of it: the first
    // period whose payment day has not come yet (the periods before it are paid, as
    // its books have them), its due days and the VAT its report comes to.
    QJsonObject nextVatPayment(const QString &business);
    // The income-tax advance the business's advances report asks for a range, in
    // agorot: its rate of the range's turnover less what clients withheld.
    qint64 advanceDue(const QString &business, const QString &from, const QString &to);
    // The first and last day of a range given in days or in months; nothing when an
    // end does not read.
    static std::optional<std::pair<QDate, QDate>> rangeOf(const QString &from, const QString &to);

private:
    ScriptedReply settings(const RecordedRequest &r);
    ScriptedReply vat(const RecordedRequest &r) const;
    ScriptedReply advance(const RecordedRequest &r);
    QJsonObject advanceFigures(const QString &business, const QString &from, const QString &to);
    // The tax the business's clients withheld at source on the range's receipts, in agorot.
    qint64 withheldOf(const QString &business, const QString &from, const QString &to) const;
    ScriptedReply expenses(const RecordedRequest &r) const;
    ScriptedReply pnl(const RecordedRequest &r);
    ScriptedReply incomeByName(const RecordedRequest &r) const;
    ScriptedReply file(const RecordedRequest &r);
    // The figures a report's sheet shows for the file's period and options, as
    // "name, value" rows (nested names joined with "."); none for a report the
    // sheet shows no figures of.
    QList<std::pair<QString, QString>> figuresOf(const RecordedRequest &r, const QString &key, const QJsonObject &body);
    // The expenses report's package of a period ("from", "to", "supplier"): its
    // PDF, a CSV of the expenses and their originals, as a ZIP.
    QByteArray expensesPackage(const RecordedRequest &r, const QJsonObject &body);
    // A report's CSV: the period, then its figures ("name, value" rows) a row each.
    static QByteArray figuresCsv(const QString &from, const QString &to, const QList<std::pair<QString, QString>> &figures);
    // The same package's files, (path, bytes) in order.
    QList<std::pair<QString, QByteArray>> expensesFiles(const RecordedRequest &r, const QJsonObject &body);
    // The sheet's answer for the file's period and options; empty for a report
    // without figures.
    QJsonObject sheetOf(const RecordedRequest &r, const QString &key, const QJsonObject &body);
    // The report's PDF: its name, the business, the period and the figures the
    // sheet shows under the sheet's own labels (a report without figures lists the
    // period's documents by type).
    QByteArray reportPdf(const RecordedRequest &r, const QString &key, const QJsonObject &body);
    ScriptedReply lock(const RecordedRequest &r);
    // DemoReportSettings.cpp: saving the settings and opening the lock.
    ScriptedReply saveSettings(const RecordedRequest &r);
    ScriptedReply unlock(const RecordedRequest &r);
    ScriptedReply openFormat(const RecordedRequest &r) const;
    ScriptedReply openFormatSend(const RecordedRequest &r) const;

    // The business the reports read: the session's, or the one a client file asks for.
    std::optional<QString> businessOf(const RecordedRequest &r) const;
    bool first(const RecordedRequest &r) const;
    // The name a report's file gives its business.
    QString reportsNameOf(const RecordedRequest &r) const;
    // The first and last day of the VAT period a month is in, by the business's settings.
    std::pair<QString, QString> vatPeriodOf(const QString &business, const QDate &month);
    // The business's settings, made on first use.
    QJsonObject &settingsOf(const QString &business);
    // The VAT figures of a business's range (days).
    // The VAT report's figures of a range; `all` counts too the imported documents and
    // expenses kept out of the VAT reports (the advances' turnover counts every one).
    QJsonObject vatFigures(const QString &business, const QString &from, const QString &to, bool all = false) const;

    const DemoService &demo;
    DemoDocs &docs;
    QHash<QString, QJsonObject> kept; // report settings by business
    RangeSum payrollCost;
    RangeSum bankOpen;
    ClientTaxId clientTaxId;
    ClassesOf classesOf;
    Classes classesFor(const QString &business) const { return classesOf ? classesOf(business) : Classes(); }
    // An expense's form-6111 section (nothing when its class has none) and its
    // recognised share, among its business's classes.
    static std::optional<int> sectionOf(const Classes &classes, const QJsonObject &expense);
    static QString shareOf(const Classes &classes, const QJsonObject &expense);
    // Set while a client file's figures are read: the business they are of.
    std::optional<QString> standIn;
};
