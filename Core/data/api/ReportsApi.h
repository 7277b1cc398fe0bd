#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

#include <QString>

#include <optional>
#include <utility>

struct AdvanceReport;
struct ExpenseReport;
struct HttpFile;
struct OpenFormatExport;
struct PnlReport;
struct ReportSettings;
struct VatReport;

// The reports: VAT, advances, expenses, profit and loss, the report files and
// settings, the VAT period's lock and the open-format export.
class ReportsApi : public ApiArea, public ApiPeeks<ReportsApi>
{
public:
    using ApiArea::ApiArea;

    // What a report file is made for (reportFile).
    enum class ReportKind { Income, Expenses, Pnl, Vat, Advance, Pcn, Book, Continuity };
    // The path word of each, as the server names it.
    static QString reportKindKey(ReportKind kind);

    // ---- Reports (Core/data/api/ApiReports.cpp) ----

    // The periods' ends are days ("yyyy-MM-dd") or months ("yyyy-MM"), as the
    // report screens hold them.
    Task<VatReport> vatReportRange(QString from, QString to);
    Task<AdvanceReport> advanceReport(QString from, QString to);
    Task<ExpenseReport> expenseReport(QString from, QString to, std::optional<QString> supplier);
    // share: "recognized" or "full"; by: "category" or "code".
    Task<PnlReport> pnlReport(QString from, QString to, QString share, QString by);
    Task<HttpFile> reportFile(ReportKind kind, JObj body);
    // The same by the report's key (its path segment encoded).
    Task<HttpFile> reportFile(QString key, JObj body);
    // The business's report settings (the defaults without a "settings" member).
    Task<ReportSettings> reportSettings();
    Task<ReportSettings> updateReportSettings(ReportSettings settings);
    // Locks the VAT period that starts in the month `period` ("yyyy-MM") and spans
    // `months`; the date up to which the books are now locked.
    Task<QString> lockVatPeriod(QString period, qint64 months);
    // Opens the VAT period lock: documents and expenses may again be dated in the
    // reported periods.
    Task<void> unlockVatPeriod();
    // Where the export went, and the tax authority's message.
    Task<std::pair<QString, QString>> sendOpenFormat(QString from, QString to);
    Task<OpenFormatExport> exportOpenFormat(QString from, QString to);
    // (Core/data/api/ApiBusiness.cpp)
    Task<JObj> incomeByName(QString month); // month: "yyyy-MM"
};
