// The report hub: live previews of the VAT, advance and expense reports, report
// files (also e-mailed by the server, its outcome told in the reply headers),
// the report settings, locking a VAT period, and the uniform-structure export
// for the tax authority.

#include "Core/data/api/ReportsApi.h"

#include "Core/LocalDate.h"
#include "Core/data/Http.h"
#include "Core/data/api/SafeReplyName.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/OpenFormatExport.h"
#include "Core/data/records/Reports.h"

namespace {

// The ends are days ("yyyy-MM-dd") or months ("yyyy-MM"): digits and hyphens,
// which enc() keeps as they are; anything else is encoded, never read as more query.
QString range(const QString &from, const QString &to)
{
    return u"?from=" + ReportsApi::enc(from) + u"&to=" + ReportsApi::enc(to);
}

} // namespace

QString ReportsApi::reportKindKey(ReportKind kind)
{
    switch (kind) {
    case ReportKind::Income:
        return QStringLiteral("income");
    case ReportKind::Expenses:
        return QStringLiteral("expenses");
    case ReportKind::Pnl:
        return QStringLiteral("pnl");
    case ReportKind::Vat:
        return QStringLiteral("vat");
    case ReportKind::Advance:
        return QStringLiteral("advance");
    case ReportKind::Pcn:
        return QStringLiteral("pcn");
    case ReportKind::Book:
        return QStringLiteral("book");
    case ReportKind::Continuity:
        return QStringLiteral("continuity");
    }
    return {};
}

Task<VatReport> ReportsApi::vatReportRange(QString from, QString to)
{
    auto reading = http_.get(u"/api/reports/vat" + range(from, to));
    const JObj answer = co_await std::move(reading);
    co_return VatReport::of(answer);
}

Task<AdvanceReport> ReportsApi::advanceReport(QString from, QString to)
{
    auto reading = http_.get(u"/api/reports/advance" + range(from, to));
    const JObj answer = co_await std::move(reading);
    co_return AdvanceReport::of(answer);
}

Task<ExpenseReport> ReportsApi::expenseReport(QString from, QString to, std::optional<QString> supplier)
{
    QString path = u"/api/reports/expenses" + range(from, to);
    if (supplier)
        path += u"&supplier=" + enc(*supplier);
    auto reading = http_.get(path);
    const JObj answer = co_await std::move(reading);
    co_return ExpenseReport::of(answer);
}

Task<HttpFile> ReportsApi::reportFile(ReportKind kind, JObj body)
{
    return reportFile(reportKindKey(kind), std::move(body));
}

Task<HttpFile> ReportsApi::reportFile(QString key, JObj body)
{
    // A report mailed as it is made is a write that may not be made twice; one
    // only downloaded is made anew at no cost.
    const bool mailed = body.member("emails").value_or(Json()).isArr();
    auto call = http_.postFile(mailed ? Writes::mailReport : Writes::reportFile, u"/api/reports/file/" + enc(key),
                               std::move(body));
    HttpFile file = co_await std::move(call);
    co_return withSafeName(std::move(file));
}

Task<ReportSettings> ReportsApi::reportSettings()
{
    auto reading = http_.get(QStringLiteral("/api/report-settings"));
    const JObj answer = co_await std::move(reading);
    co_return ReportSettings::of(answer.obj("settings"));
}

Task<PnlReport> ReportsApi::pnlReport(QString from, QString to, QString share, QString by)
{
    auto reading = http_.get(u"/api/reports/pnl" + range(from, to) + u"&share=" + enc(share) + u"&by=" + enc(by));
    const JObj answer = co_await std::move(reading);
    co_return PnlReport::of(answer);
}

Task<ReportSettings> ReportsApi::updateReportSettings(ReportSettings settings)
{
    auto call = http_.put(Writes::updateReportSettings, QStringLiteral("/api/report-settings"), settings.toJson());
    const JObj answer = co_await std::move(call);
    co_return ReportSettings::of(answer.obj("settings"));
}

Task<QString> ReportsApi::lockVatPeriod(QString period, qint64 months)
{
    auto call = http_.post(Writes::lockVatPeriod, QStringLiteral("/api/reports/vat/lock"),
                           obj({{"period", period}, {"months", months}}));
    const JObj answer = co_await std::move(call);
    co_return answer.text("booksLockedUntil");
}

Task<void> ReportsApi::unlockVatPeriod()
{
    auto call = http_.del(Writes::unlockVatPeriod, QStringLiteral("/api/reports/vat/lock"));
    co_await std::move(call);
}

Task<std::pair<QString, QString>> ReportsApi::sendOpenFormat(QString from, QString to)
{
    auto call = http_.post(Writes::sendOpenFormat, QStringLiteral("/api/export/openformat/send"),
                           obj({{"from", from}, {"to", to}}));
    const JObj answer = co_await std::move(call);
    std::pair<QString, QString> sent(answer.text("sentTo"), answer.obj("ita").value_or(JObj()).text("message"));
    co_return sent;
}

Task<OpenFormatExport> ReportsApi::exportOpenFormat(QString from, QString to)
{
    auto call = http_.post(Writes::exportOpenFormat, QStringLiteral("/api/export/openformat"),
                           obj({{"from", from}, {"to", to}}));
    const JObj answer = co_await std::move(call);
    co_return OpenFormatExport::of(answer);
}
