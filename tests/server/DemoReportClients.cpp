// The reports of the accountant's client files of the demo's own businesses: a
// month of a business's books read through its own reports, whichever business
// the accountant's session is in; and the year's reports of the business's package
// for its accountant.

#include "tests/server/DemoReports.h"

#include "tests/server/DemoBusinesses.h"
#include "tests/server/DemoClock.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoPdf.h"
#include "tests/server/RecordedRequest.h"

#include <QDate>
#include <QJsonArray>
#include <QScopeGuard>

#include <cstdlib>

// Turns a day into the VAT period that holds it and builds on those periods the next payment, an
// accountant's view of a client month, and the year's package. The period length comes from the
// business's settings, and ranges pass to the report builders as ISO date strings. clientMonth and
// clientPdf name their business through the shared member standIn, set before the builders run and
// cleared on return, while yearPackage takes its business from the request. Sums stay in whole
// agorot until they are written out.
std::pair<QDate, QDate> DemoReports::vatPeriod(const QDate &day, int months)
{
    const QDate first(day.year(), day.month(), 1);
    // Two-month periods begin in odd months, so an even month steps back one: 17 April with months
    // 2 gives 1 March to 30 April, and with months 1 it gives 1 to 30 April.
    const QDate start = months == 2 && day.month() % 2 == 0 ? first.addMonths(-1) : first;
    return {start, start.addMonths(months == 2 ? 2 : 1).addDays(-1)};
}

QDate DemoReports::vatPayDay(const QDate &periodEnd)
{
    // The period ends on the last day of a month, so adding VAT_DAY days lands on that day of the
    // following month.
    return periodEnd.addDays(VAT_DAY);
}

int DemoReports::vatMonthsOf(const QString &business)
{
    // Any setting but 2, a missing one included, means monthly periods.
    return settingsOf(business).value("vatMonths").toInt() == 2 ? 2 : 1;
}

std::pair<QString, QString> DemoReports::vatPeriodOf(const QString &business, const QDate &month)
{
    const auto [from, to] = vatPeriod(month, vatMonthsOf(business));
    return {from.toString(Qt::ISODate), to.toString(Qt::ISODate)};
}

QJsonObject DemoReports::nextVatPayment(const QString &business)
{
    const QDate today = demoToday();
    // With two-month periods the day before this month may fall in the period still running: on 10
    // April it is 31 March, which gives March to April. Its payment day is still ahead, so the
    // step below leaves it in place.
    const int months = vatMonthsOf(business);
    // The last period that ended, else (once its payment day came) the one running.
    std::pair<QDate, QDate> period = vatPeriod(QDate(today.year(), today.month(), 1).addDays(-1), months);
    // The payment day itself already counts as passed, so on that day the answer moves to the
    // following period.
    if (vatPayDay(period.second) <= today)
        period = vatPeriod(period.second.addDays(1), months);
    // The first day of the month after the period supplies the year and month of the online date,
    // so a period ending in December gives one in January of the next year.
    const QDate after = period.second.addDays(1);
    const QJsonObject figures = vatFigures(business, period.first.toString(Qt::ISODate), period.second.toString(Qt::ISODate));
    return QJsonObject{{"from", period.first.toString(Qt::ISODate)},
                       {"to", period.second.toString(Qt::ISODate)},
                       {"due", vatPayDay(period.second).toString(Qt::ISODate)},
                       {"dueOnline", QDate(after.year(), after.month(), VAT_ONLINE_DAY).toString(Qt::ISODate)},
                       {"amount", figures.value("due")}};
}

QJsonObject DemoReports::clientMonth(const RecordedRequest &r, const QString &business, const QString &month)
{
    const QDate first = QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate);
    if (!first.isValid())
        return {};
    // sheetOf receives no business, so it must be set here first. The guard clears the member on
    // every return below instead of restoring an earlier value, so calls that set it must not be
    // nested.
    standIn = business;
    const auto done = qScopeGuard([this] { standIn.reset(); });
    const QJsonObject pnl = sheetOf(r, QStringLiteral("pnl"),
                                    QJsonObject{{"from", first.toString(Qt::ISODate)},
                                                {"to", first.addMonths(1).addDays(-1).toString(Qt::ISODate)},
                                                {"share", "full"}});
    qint64 spent = 0;
    for (const QJsonValue &v : pnl.value("lines").toArray())
        spent += demoAgorot(v.toObject().value("amount"));
    // Income and expenses cover the calendar month, but VAT covers its whole period: for April of
    // a two-month business, vatDue is that of March and April together.
    const auto [from, to] = vatPeriodOf(business, first);
    const QJsonObject vat = sheetOf(r, QStringLiteral("vat"), QJsonObject{{"from", from}, {"to", to}});
    // Credits are added to sales, so they lower the income only when they carry a minus sign.
    QJsonObject out{{"income", demoAmount(demoAgorot(pnl.value("sales")) + demoAgorot(pnl.value("credits")))},
                    {"expenses", demoAmount(spent)},
                    {"vatDue", vat.value("due").toString()},
                    {"unallocated", vat.value("inputs").toObject().value("unallocated").toInt()},
                    {"vatMonths", settingsOf(business).value("vatMonths").toInt()}};
    if (out.value("vatMonths").toInt() == 2) {
        out.insert("vatFrom", from);
        out.insert("vatTo", to);
    }
    return out;
}

QByteArray DemoReports::clientPdf(const RecordedRequest &r, const QString &business, const QString &kind, const QString &month)
{
    const QDate first = QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate);
    if (!first.isValid())
        return {};
    standIn = business;
    const auto done = qScopeGuard([this] { standIn.reset(); });
    const QDate last = first.addMonths(1).addDays(-1);
    // Expenses follow the month asked for, VAT widens to its period, and any other kind falls
    // through to the income and expenses page below.
    if (kind == u"expenses")
        return expensesPackage(r, QJsonObject{{"from", first.toString(Qt::ISODate)}, {"to", last.toString(Qt::ISODate)}});
    if (kind == u"vat") {
        const auto [from, to] = vatPeriodOf(business, first);
        return reportPdf(r, kind, QJsonObject{{"from", from}, {"to", to}});
    }
    // The month's income and expenses, in full, under the client file's own labels.
    const QJsonObject sheet = sheetOf(r, QStringLiteral("pnl"),
                                      QJsonObject{{"from", first.toString(Qt::ISODate)}, {"to", last.toString(Qt::ISODate)},
                                                  {"share", "full"}});
    const auto money = [](const QJsonValue &v) { return demoShekels(demoAgorot(v)); };
    DemoPdf pdf;
    pdf.title(QStringLiteral("דוח הכנסות והוצאות"));
    pdf.line(reportsNameOf(r));
    pdf.line(QStringLiteral("תקופה: %1–%2")
                 .arg(first.toString(QStringLiteral("dd.MM.yyyy")), last.toString(QStringLiteral("dd.MM.yyyy"))));
    pdf.heading(QStringLiteral("הכנסות, בלי מע״מ"));
    pdf.row(QStringLiteral("מחזור לפי חשבוניות"),
            demoShekels(demoAgorot(sheet.value("sales")) + demoAgorot(sheet.value("credits"))));
    pdf.heading(QStringLiteral("הוצאות, בסכום המלא"));
    qint64 spent = 0;
    const QJsonArray lines = sheet.value("lines").toArray();
    for (const QJsonValue &v : lines) {
        spent += demoAgorot(v.toObject().value("amount"));
        pdf.row(v.toObject().value("label").toString(), money(v.toObject().value("amount")));
    }
    if (lines.isEmpty())
        pdf.line(QStringLiteral("אין הוצאות בתקופה"));
    pdf.row(QStringLiteral("הוצאות לפני מע״מ"), demoShekels(spent));
    // Sales of 1000, credits of -100 and expenses of 1200 give -300, printed as 300 under the loss
    // label. Zero counts as profit.
    const qint64 profit = demoAgorot(sheet.value("sales")) + demoAgorot(sheet.value("credits")) - spent;
    pdf.row(profit < 0 ? QStringLiteral("הפסד לפני מס") : QStringLiteral("רווח לפני מס"), demoShekels(std::abs(profit)), true);
    return pdf.finish();
}

QList<std::pair<QString, QByteArray>> DemoReports::yearPackage(const RecordedRequest &r, int year, const QDate &until)
{
    const std::optional<QString> business = businessOf(r);
    if (!business)
        return {};
    const QString from = QDate(year, 1, 1).toString(Qt::ISODate);
    const QString to = until.toString(Qt::ISODate);
    const QString y = QString::number(year);
    const QJsonObject whole{{"from", from}, {"to", to}};
    QJsonObject full = whole;
    // Only the profit and loss files ask for the full share; the insert changes this copy and
    // leaves the plain range for the other reports.
    full.insert("share", "full");
    QList<std::pair<QString, QByteArray>> files{
        {QStringLiteral("דוח רווח והפסד %1.pdf").arg(y), reportPdf(r, QStringLiteral("pnl"), full)},
        {QStringLiteral("דוח רווח והפסד %1.csv").arg(y), figuresCsv(from, to, figuresOf(r, QStringLiteral("pnl"), full))},
        {QStringLiteral("דוח הכנסות %1.pdf").arg(y), reportPdf(r, QStringLiteral("income"), whole)},
        {QStringLiteral("דוח מקדמות %1.pdf").arg(y), reportPdf(r, QStringLiteral("advance"), whole)}};
    // The VAT report of each of the year's periods up to the package's day; an exempt
    // dealer reports none.
    const DemoBusiness *held = businessById(*business);
    // A business that is not found still gets VAT reports; testing for null first keeps the type
    // from being read through a null pointer.
    if (!held || held->entityType != u"osek_patur") {
        // Starting in January keeps two-month periods within the year. With until at 15 May they
        // are January to February, March to April, and May to June cut at 15 May, though the last
        // file's name still shows both months.
        for (QDate month(year, 1, 1); month <= until; ) {
            const auto [start, end] = vatPeriodOf(*business, month);
            const QDate last = std::min(QDate::fromString(end, Qt::ISODate), until);
            const QString name = start.left(7) == end.left(7)
                                     ? QStringLiteral("דוח מע״מ %1.pdf").arg(start.left(7))
                                     : QStringLiteral("דוח מע״מ %1–%2.pdf").arg(start.left(7), end.left(7));
            files.append({name, reportPdf(r, QStringLiteral("vat"),
                                          QJsonObject{{"from", start}, {"to", last.toString(Qt::ISODate)}})});
            // The step goes from the period's full end, not the cut one, so each period is
            // reported once and the loop ends after the one holding until.
            month = QDate::fromString(end, Qt::ISODate).addDays(1);
        }
    }
    // The year's expense documents as the expenses report packs them.
    for (const auto &[path, bytes] : expensesFiles(r, whole))
        files.append({QStringLiteral("הוצאות/") + path, bytes});
    // Expense files come last, under their own folder prefix, which keeps their names apart from
    // the reports above.
    return files;
}
