#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/data/records/Line.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The business's report and accountant settings, and the figures of the period
// reports the report screens show before a report file is produced.

struct ReportSettings
{
    qint64 vatMonths = 1;       // the VAT period: 1 monthly, 2 every two months
    QString accountantEmail;
    bool monthlyExport = false;
    bool lockAfterReport = false;
    QString booksLockedUntil;   // owned by the server: never written back
    QString lastMonthlyExport;  // owned by the server: never written back
    Decimal advanceTaxRate;     // percentages
    bool pcnReport = false;
    bool autoIncomeReport = false;
    qint64 reportDay = 5;
    QString reportFrequency = QStringLiteral("monthly"); // or "bimonthly"
    QString incomeReportFormat = QStringLiteral("pdf");
    QStringList extraEmails;
    bool extraGetReports = false;
    bool extraGetDocCopies = false;
    Decimal advanceNiRate;
    Decimal withholdingRate;
    QString withholdingFile;
    QString incomeMethod = QStringLiteral("unset"); // "cash", "accrual"
    QString encoding = QStringLiteral("auto");      // of produced CSV files
    bool dueReminders = true;

    // The "settings" member of the answer. No object gives the defaults with
    // lockAfterReport true; an empty object gives it false.
    static ReportSettings of(const std::optional<JObj> &o);
    // The body of PUT /api/report-settings: 19 members, the two server-owned
    // dates left out.
    JObj toJson() const;

    friend bool operator==(const ReportSettings &, const ReportSettings &) = default;
};
size_t qHash(const ReportSettings &s, size_t seed = 0) noexcept;

// The VAT report of one period.
struct VatReport
{
    QString from;
    QString to;
    Decimal salesTaxable;
    Decimal salesVat;
    Decimal salesExempt;
    qint64 salesCount = 0;
    Decimal inputsNet;
    Decimal assetsVat;
    Decimal otherVat;
    qint64 inputsCount = 0;
    Decimal unclaimedVat;
    qint64 unallocated = 0;
    Decimal due;     // negative: a refund
    qint64 pending = 0;
    qint64 invalidAllocation = 0;

    static VatReport of(const JObj &o);

    friend bool operator==(const VatReport &, const VatReport &) = default;
};
size_t qHash(const VatReport &r, size_t seed = 0) noexcept;

// Income-tax advances for one period.
struct AdvanceReport
{
    Decimal turnover;
    Decimal rate;
    Decimal advance;
    Decimal withheld;
    Decimal due;

    static AdvanceReport of(const JObj &o);

    friend bool operator==(const AdvanceReport &, const AdvanceReport &) = default;
};
size_t qHash(const AdvanceReport &r, size_t seed = 0) noexcept;

// Expense totals for one period.
struct ExpenseReport
{
    qint64 count = 0;
    Decimal net;
    Decimal vat;
    Decimal vatClaimed;
    Decimal total;
    qint64 originals = 0;
    qint64 originalsSize = 0;

    static ExpenseReport of(const JObj &o);

    friend bool operator==(const ExpenseReport &, const ExpenseReport &) = default;
};
size_t qHash(const ExpenseReport &r, size_t seed = 0) noexcept;

// One expense row of the profit-and-loss report.
struct PnlLine
{
    QString label;
    QString share; // the recognised percentage, as text
    Decimal full;
    Decimal amount;

    static PnlLine of(const JObj &o);

    friend bool operator==(const PnlLine &, const PnlLine &) = default;
};
size_t qHash(const PnlLine &l, size_t seed = 0) noexcept;

// Profit and loss for one period.
struct PnlReport
{
    QString method; // "cash", "accrual", "unset"
    QString share;  // "full", or the tax-recognised part
    Decimal sales;
    Decimal credits;
    Decimal received;
    QList<PnlLine> lines;
    Decimal assets;
    Decimal profit;  // negative: a loss
    bool patur = false; // an exempt dealer: income is the money received

    static PnlReport of(const JObj &o);

    friend bool operator==(const PnlReport &, const PnlReport &) = default;
};
size_t qHash(const PnlReport &r, size_t seed = 0) noexcept;

// This month's income before VAT by trading name: one entry per name in the
// order to show (an empty brandId: income tied to no name), and the total.
struct IncomeByName
{
    struct Entry
    {
        QString name;
        Decimal income;
        QString brandId;

        friend bool operator==(const Entry &, const Entry &) = default;
    };
    QList<Entry> names;
    Decimal total;

    static IncomeByName of(const JObj &o);

    friend bool operator==(const IncomeByName &, const IncomeByName &) = default;
};

// The received-payments list with its total. Made whole by the payments read and
// shared as it is (std::shared_ptr<const PaymentsList>); it has no equality.
struct PaymentsList
{
    QList<PaymentRow> rows;
    Decimal total;
    QString topMethod;
};
