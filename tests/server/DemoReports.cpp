/*
 * Serves the demo server's bookkeeping reports: figures are computed per request from the
 * documents and expenses DemoDocs holds, and answered as JSON, CSV, PDF or zip. install registers
 * the routes, and the handlers settle the business first, then the period, then the figures. Sums
 * run in whole agorot and become text only in the reply. The downloadable files and the yearly
 * figures call the same handlers with a rewritten request and read their JSON back, so a file and
 * its sheet cannot disagree. The settings, kept per business, are the state that requests change,
 * and pnl reads its income method from them.
 */
#include "tests/server/DemoReports.h"

#include "tests/server/DemoBusinesses.h"
#include "tests/server/DemoDocs.h"
#include "tests/server/DemoFiles.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoPdf.h"
#include "tests/server/DemoService.h"
#include "tests/server/DemoClock.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QUrlQuery>
#include <QJsonDocument>
#include <QUrl>

#include <cmath>
#include <functional>

namespace {

ScriptedReply reportsOk(const QJsonObject &body)
{
    return ScriptedReply::json(200, body);
}

ScriptedReply reportsRefused(const QString &code, const QString &message, int status = 400)
{
    return ScriptedReply::error(status, code, message);
}

// The first and last day of a range given in days or in months; nothing when an
// end does not read.
std::optional<std::pair<QDate, QDate>> reportsRange(const QString &from, const QString &to)
{
    // A text of seven characters is taken as a month. As a range's end, "2025-02" becomes
    // 2025-02-01, then 2025-03-01, then one day back, 2025-02-28, so month lengths and leap years
    // need no table.
    const auto day = [](const QString &text, bool last) -> QDate {
        if (text.size() == 7) {
            const QDate first = QDate::fromString(text + QStringLiteral("-01"), Qt::ISODate);
            return last && first.isValid() ? first.addMonths(1).addDays(-1) : first;
        }
        return QDate::fromString(text, Qt::ISODate);
    };
    const QDate a = day(from, false);
    const QDate b = day(to, true);
    // Only readability is checked, not order: a range whose end precedes its start is returned as
    // it is, and no date falls within it. Callers that must refuse such a range compare the ends
    // themselves.
    if (!a.isValid() || !b.isValid())
        return std::nullopt;
    return std::make_pair(a, b);
}

bool reportsWithin(const QString &date, const std::pair<QDate, QDate> &range)
{
    // Cutting to ten characters drops a time of day after the date. Both ends of the range count
    // as inside, and a date that does not read is outside.
    const QDate d = QDate::fromString(date.left(10), Qt::ISODate);
    return d.isValid() && d >= range.first && d <= range.second;
}

// The VAT period the demo's settings report last: two-month periods.
std::pair<QDate, QDate> reportsLastPeriod(const QDate &today)
{
    // January and February reach back to November and December of the year before, which the
    // arithmetic below could not give.
    const int m = today.month();
    if (m <= 2)
        return {QDate(today.year() - 1, 11, 1), QDate(today.year() - 1, 12, 31)};
    const int c = m - 1;
    // Finds the odd month that opens the last finished pair. In May c is 4, even, so the period
    // starts in month 3 and covers March and April; in April c is 3, odd, so it starts in month 1
    // and covers January and February.
    const int first = c % 2 == 0 ? c - 1 : c - 2;
    const QDate start(today.year(), first, 1);
    return {start, start.addMonths(2).addDays(-1)};
}

bool reportsLacksAllocation(const QJsonObject &e)
{
    // A refused number counts as lacking even though one is written on the invoice. Otherwise a
    // number is missed only where the expense needs it, and one made of spaces counts as missing.
    return e.value("allocationStatus").toString() == u"invalid" ||
           (e.value("needsAllocation").toBool() && e.value("allocationNumber").toString().trimmed().isEmpty());
}

bool reportsEquipment(const QJsonObject &e)
{
    // Equipment is either marked on the expense or recognised by the supplier's name. The reports
    // keep it apart: its VAT has a line of its own, and its cost stays out of the period's
    // expenses.
    return e.value("isAsset").toBool() || e.value("supplierName").toString().contains(QStringLiteral("KSP"));
}

// The recognised share of an expense class, as the server counts it.
// The class the business's payroll counts under in the reports.
const QString &reportsPayrollClass()
{
    // Static because a reference is returned: the string has to outlive the call.
    static const QString NAME = QStringLiteral("שכר");
    return NAME;
}

const QList<std::pair<QString, QString>> &reportsNames()
{
    static const QList<std::pair<QString, QString>> NAMES{{QStringLiteral("bn-photo"), QStringLiteral("גל צילום ואירועים")},
                                                          {QStringLiteral("bn-print"), QStringLiteral("גל הדפסות")},
                                                          {QStringLiteral("bn-old"), QStringLiteral("סטודיו גל הישן")}};
    return NAMES;
}

// Income of a document for the trading names: the name it was issued under, one
// of the business's; else the names take turns, the business's own among them.
QString reportsBrandOf(const QJsonObject &d)
{
    const QString own = d.value("brandId").toString();
    for (const auto &[id, name] : reportsNames())
        if (id == own)
            return own;
    // A document that carries a brandId, even an empty one, but not one of the listed names goes
    // under the business's own name. Only a document with no such key at all takes a turn below.
    if (d.contains("brandId"))
        return QString();
    const int n = d.value("number").toInt();
    static const QStringList BRANDS{QString(), QStringLiteral("bn-photo"), QStringLiteral("bn-print")};
    // The turn follows the document's number, so the same document lands on the same name at each
    // read: number 6 gives 0, the business's own name, number 7 gives bn-photo and number 8
    // bn-print.
    return BRANDS[n % BRANDS.size()];
}

// Fixed-width fields of the uniform-structure files: text left-aligned and padded
// with spaces (UTF-8 here), numbers right-aligned with zeros, amounts in agorot
// with their sign first.
QByteArray reportsField(const QString &text, int width)
{
    // Cuts first and pads after, so a long text cannot push the following fields along. The width
    // counts characters before the conversion: a Hebrew letter takes two bytes in UTF-8, so the
    // field's byte length can be larger than its width.
    return text.left(width).leftJustified(width, u' ').toUtf8();
}

QByteArray reportsNumber(qint64 value, int width)
{
    // Pads but does not cut: a value with more digits than the width keeps them all. Negative
    // values go through reportsSigned, since padding here would put the zeros before the minus
    // sign.
    return QByteArray::number(value).rightJustified(width, '0');
}

QByteArray reportsSigned(qint64 agorot)
{
    // The sign is written apart and the digits padded from the absolute value: -1250 agorot gives
    // "-00000000001250", fifteen characters in all.
    return QByteArray(agorot < 0 ? "-" : "+") + reportsNumber(agorot < 0 ? -agorot : agorot, 14);
}

QByteArray reportsCsvCell(const QString &text)
{
    // Quotes are added only where a comma, a quote or a line feed would break the row. Inside them
    // a quote is doubled, so a"b is written as "a""b".
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n'))
        return text.toUtf8();
    return '"' + QString(text).replace(u'"', QStringLiteral("\"\"")).toUtf8() + '"';
}

// A report's name, as the reports page lists it.
QString reportsTitle(const QString &key)
{
    static const QHash<QString, QString> TITLES{
        {QStringLiteral("income"), QStringLiteral("דוח הכנסות")},
        {QStringLiteral("expenses"), QStringLiteral("דוח הוצאות")},
        {QStringLiteral("pnl"), QStringLiteral("דוח רווח והפסד")},
        {QStringLiteral("vat"), QStringLiteral("דוח מע״מ")},
        {QStringLiteral("advance"), QStringLiteral("דוח מקדמות")},
        {QStringLiteral("book"), QStringLiteral("ספר תקבולים ותשלומים")},
        {QStringLiteral("continuity"), QStringLiteral("דוח רציפות מספור מסמכים")}};
    // A key without an entry still gets a general title, so a PDF can be made for it.
    return TITLES.value(key, QStringLiteral("דוח"));
}

// An amount in shekels as the reports show it: the sign, the shekel sign, the
// thousands grouped, two decimals.
QString reportsMoney(qint64 agorot)
{
    return demoShekels(agorot);
}

// One row ties a document's type, as the documents store it, to the number and Hebrew name the
// uniform-structure export uses for it.
struct ReportsDocType
{
    const char *type;
    int code;
    const char16_t *name;
};
// The order of the rows is the order of the export's documentTypes list. A document type with no
// row here is left out of the export altogether.
constexpr ReportsDocType DOC_TYPES[] = {
    {"order", 100, u"הזמנה"},           {"delivery_note", 200, u"תעודת משלוח"},
    {"proforma", 300, u"חשבון עסקה"},    {"tax_invoice", 305, u"חשבונית מס"},
    {"tax_receipt", 320, u"חשבונית מס קבלה"}, {"credit_invoice", 330, u"חשבונית מס זיכוי"},
    {"receipt", 400, u"קבלה"},            {"donation_receipt", 405, u"קבלה על תרומה"},
};

// The export's warning for the range's clients without a tax id.
QString reportsUntaxedWarning(qsizetype clients)
{
    const QString tail = QStringLiteral("בלי מספר עוסק: השדה נשלח ריק, כפי שההוראה מתירה.");
    // One client has a wording of its own because the Hebrew singular is not the plural with a 1
    // in it. The caller asks only when there is at least one client.
    return clients == 1 ? QStringLiteral("לקוח אחד בטווח ") + tail : QStringLiteral("%1 לקוחות בטווח ").arg(clients) + tail;
}

} // namespace

DemoReports::DemoReports(const DemoService &demo, DemoDocs &docs) : demo(demo), docs(docs) {}

void DemoReports::install(TestServer &server)
{
    // One supplier invoice of the last reported period has its allocation number
    // refused by the tax authority.
    const std::pair<QDate, QDate> period = reportsLastPeriod(demoToday());
    // Picks an expense that already has a number, so that the refused case differs from the
    // missing one: vatFigures counts the two apart. This has to run before the reports are read,
    // or the first answers would lack the refused invoice.
    docs.changeExpenses([&](QList<QJsonObject> &costs) {
        for (QJsonObject &e : costs) {
            if (reportsWithin(e.value("date").toString(), period) && e.value("needsAllocation").toBool() &&
                !e.value("allocationNumber").toString().isEmpty()) {
                e.insert("allocationStatus", "invalid");
                // One refused invoice is enough; without the break, every matching invoice in the
                // list would lose its VAT deduction.
                break;
            }
        }
    });
    // The handlers capture this object, so it must live as long as the server can still call them.
    server.on("GET", "/api/report-settings", [this](const RecordedRequest &r) { return settings(r); });
    server.on("GET", "/api/reports/vat", [this](const RecordedRequest &r) { return vat(r); });
    server.on("GET", "/api/reports/advance", [this](const RecordedRequest &r) { return advance(r); });
    server.on("GET", "/api/reports/expenses", [this](const RecordedRequest &r) { return expenses(r); });
    server.on("GET", "/api/reports/pnl", [this](const RecordedRequest &r) { return pnl(r); });
    server.on("GET", "/api/reports/income-by-name", [this](const RecordedRequest &r) { return incomeByName(r); });
    // The last part of the path is the report's key, which file takes out itself; one route
    // therefore serves all the report files.
    server.on("POST", "/api/reports/file/*", [this](const RecordedRequest &r) { return file(r); });
    server.on("POST", "/api/reports/vat/lock", [this](const RecordedRequest &r) { return lock(r); });
    server.on("DELETE", "/api/reports/vat/lock", [this](const RecordedRequest &r) { return unlock(r); });
    server.on("PUT", "/api/report-settings", [this](const RecordedRequest &r) { return saveSettings(r); });
    server.on("POST", "/api/export/openformat", [this](const RecordedRequest &r) { return openFormat(r); });
    server.on("POST", "/api/export/openformat/send", [this](const RecordedRequest &r) { return openFormatSend(r); });
}

bool DemoReports::lacksAllocation(const QJsonObject &expense)
{
    // Opens the rule to code outside this source, so that other pages judge an expense just as the
    // reports do.
    return reportsLacksAllocation(expense);
}

bool DemoReports::isEquipment(const QJsonObject &expense)
{
    return reportsEquipment(expense);
}

std::optional<QString> DemoReports::businessOf(const RecordedRequest &r) const
{
    if (standIn)
        return standIn;
    return demo.businessOf(r);
}

bool DemoReports::first(const RecordedRequest &r) const
{
    // With nobody signed in the optional is empty, which equals no text, so the answer is false
    // and needs no check of its own.
    return businessOf(r) == QLatin1String(DemoService::FIRST_BUSINESS);
}

// Gives the kept settings of a business, building its defaults the first time they are asked for.
// The reference points into kept, so what a handler inserts through it is what later requests
// read.
QJsonObject &DemoReports::settingsOf(const QString &business)
{
    // Found settings are returned untouched; rebuilding the defaults here would undo what the user
    // saved or locked.
    auto found = kept.find(business);
    if (found != kept.end())
        return *found;
    QJsonObject s{{"vatMonths", 1},      {"accountantEmail", ""}, {"lockAfterReport", false},
                  {"booksLockedUntil", ""}, {"advanceTaxRate", "0"}, {"pcnReport", false},
                  {"incomeMethod", "unset"}, {"extraEmails", QJsonArray()}, {"reportDay", 15}};
    // The first business starts with its settings filled in. Two-month VAT periods match
    // reportsLastPeriod, which the lock date below is taken from.
    if (business == QLatin1String(DemoService::FIRST_BUSINESS)) {
        // Locked up to the end of the period before the last one reported.
        const std::pair<QDate, QDate> last = reportsLastPeriod(demoToday());
        s.insert("vatMonths", 2);
        s.insert("accountantEmail", "roni@cpa-levi.co.il");
        s.insert("extraEmails", QJsonArray{"roni@cpa-levi.co.il", "maya@studio-gal.co.il"});
        s.insert("lockAfterReport", true);
        // The day before the last reported period begins. In May 2025 that period is March and
        // April, so the books start locked up to 2025-02-28 and the reported period itself can
        // still be locked.
        s.insert("booksLockedUntil", last.first.addDays(-1).toString(Qt::ISODate));
        s.insert("advanceTaxRate", "7.5");
        s.insert("advanceNiRate", "2.87");
        s.insert("withholdingRate", "20");
        s.insert("withholdingFile", "941234567");
        s.insert("autoIncomeReport", true);
        s.insert("extraGetReports", true);
        s.insert("incomeMethod", "accrual");
    } else if (business == QLatin1String(DemoService::LAW_BUSINESS)) {
        // The office pays its advances at its assessed rate, less what its company
        // clients withhold from its fees.
        s.insert("advanceTaxRate", "12");
    }
    return kept.insert(business, s).value();
}

ScriptedReply DemoReports::settings(const RecordedRequest &r)
{
    const std::optional<QString> business = businessOf(r);
    if (!business)
        return reportsRefused(QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."), 401);
    // Reading can create the record, through settingsOf, which is why this handler is not const.
    return reportsOk(QJsonObject{{"settings", settingsOf(*business)}});
}

// Sums the VAT sheet for a period given as text. Sales and inputs are gathered in separate passes.
// With all set, records that inVatReports would leave out are counted too. A period that does not
// read gives a sheet of zeros rather than a refusal, so a caller that wants a refusal must check
// first, as vat does.
QJsonObject DemoReports::vatFigures(const QString &business, const QString &from, const QString &to, bool all) const
{
    const std::optional<std::pair<QDate, QDate>> range = reportsRange(from, to);
    qint64 taxable = 0, exempt = 0, salesVat = 0, inputs = 0, assets = 0, other = 0, unclaimed = 0;
    qint64 unallocated = 0, invalid = 0, pending = 0, salesCount = 0, inputsCount = 0;
    if (range) {
        for (const QJsonObject &d : docs.documentsOf(business)) {
            if (!reportsWithin(d.value("issueDate").toString(), *range) || (!all && !inVatReports(d)))
                continue;
            // Counted before the sign is looked at, so a pending document is reported even when it
            // brings no income.
            if (d.value("allocationState").toString() == u"pending")
                ++pending;
            // The sign decides what the document does to the totals: a credit note subtracts, and
            // zero means the document is not income and is skipped.
            const qint64 sign = DemoService::incomeSign(business, d);
            if (sign == 0)
                continue;
            // In shekels, at the document's rate, as the authority takes them.
            const qint64 vat = sign * DemoDocs::inShekels(d, demoAgorot(d.value("vatTotal")));
            // The whole net goes to one side, by whether the document's VAT comes to zero. An
            // invoice with both taxed and untaxed items therefore counts as taxable in full.
            const qint64 net = sign * DemoDocs::inShekels(d, demoAgorot(d.value("subtotal")));
            (vat == 0 ? exempt : taxable) += net;
            salesVat += vat;
            // A credit note adds to the count although it takes from the sums.
            ++salesCount;
        }
        for (const QJsonObject &e : docs.expensesOf(business)) {
            if (!reportsWithin(e.value("date").toString(), *range) || (!all && !inVatReports(e)))
                continue;
            const qint64 vat = demoAgorot(e.value("vatDeductible"));
            // The net is added for every input in the period, also those whose VAT cannot be
            // claimed; only the VAT is split below.
            inputs += demoAgorot(e.value("net"));
            ++inputsCount;
            // VAT without a valid allocation number goes to unclaimed and stays out of the amount
            // due. The refused ones and the missing ones are counted apart, a refused status
            // deciding first.
            if (reportsLacksAllocation(e)) {
                unclaimed += vat;
                (e.value("allocationStatus").toString() == u"invalid" ? invalid : unallocated) += 1;
            } else {
                (reportsEquipment(e) ? assets : other) += vat;
            }
        }
    }
    // The amount due is sales VAT less the two claimed kinds. With sales VAT of 1800, 300 on
    // equipment, 500 on other inputs and 200 unclaimed, due is 1000; the 200 shows only on its own
    // line. A negative due is a refund.
    return QJsonObject{{"from", from},
                       {"to", to},
                       {"sales", QJsonObject{{"taxable", demoAmount(taxable)},
                                             {"exempt", demoAmount(exempt)},
                                             {"vat", demoAmount(salesVat)},
                                             {"count", salesCount}}},
                       {"inputs", QJsonObject{{"net", demoAmount(inputs)},
                                              {"count", inputsCount},
                                              {"assetsVat", demoAmount(assets)},
                                              {"otherVat", demoAmount(other)},
                                              {"unclaimedVat", demoAmount(unclaimed)},
                                              {"unallocated", unallocated},
                                              {"invalidAllocation", invalid}}},
                       {"due", demoAmount(salesVat - assets - other)},
                       {"pending", pending}};
}

ScriptedReply DemoReports::vat(const RecordedRequest &r) const
{
    const std::optional<QString> business = businessOf(r);
    if (!business)
        return reportsRefused(QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."), 401);
    const QString from = r.queryItem(QStringLiteral("from"));
    const QString to = r.queryItem(QStringLiteral("to"));
    // Refused here because vatFigures would answer an unreadable period with zeros, which look
    // like a real, empty report.
    if (!reportsRange(from, to))
        return reportsRefused(QStringLiteral("bad_period"), QStringLiteral("התקופה שנבחרה אינה תקינה."), 422);
    return reportsOk(vatFigures(*business, from, to));
}

ScriptedReply DemoReports::advance(const RecordedRequest &r)
{
    const std::optional<QString> business = businessOf(r);
    if (!business)
        return reportsRefused(QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."), 401);
    const QString from = r.queryItem(QStringLiteral("from"));
    const QString to = r.queryItem(QStringLiteral("to"));
    if (!reportsRange(from, to))
        return reportsRefused(QStringLiteral("bad_period"), QStringLiteral("התקופה שנבחרה אינה תקינה."), 422);
    // The period has been checked by now, so advanceFigures gets two ends that read.
    return reportsOk(advanceFigures(*business, from, to));
}

std::optional<std::pair<QDate, QDate>> DemoReports::rangeOf(const QString &from, const QString &to)
{
    return reportsRange(from, to);
}

ScriptedReply DemoReports::expenses(const RecordedRequest &r) const
{
    const std::optional<QString> business = businessOf(r);
    if (!business)
        return reportsRefused(QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."), 401);
    const std::optional<std::pair<QDate, QDate>> range =
        reportsRange(r.queryItem(QStringLiteral("from")), r.queryItem(QStringLiteral("to")));
    if (!range)
        return reportsRefused(QStringLiteral("bad_period"), QStringLiteral("התקופה שנבחרה אינה תקינה."), 422);
    // An empty supplier means no filter; otherwise the name must match exactly, capitals and
    // spaces included.
    const QString supplier = r.queryItem(QStringLiteral("supplier"));
    qint64 count = 0, net = 0, vat = 0, claimed = 0, total = 0, originals = 0, size = 0;
    for (const QJsonObject &e : docs.expensesOf(*business)) {
        if (!reportsWithin(e.value("date").toString(), *range))
            continue;
        if (!supplier.isEmpty() && e.value("supplierName").toString() != supplier)
            continue;
        ++count;
        net += demoAgorot(e.value("net"));
        vat += demoAgorot(e.value("vat"));
        // The claimed sum follows the VAT report's rule, so an expense without a valid allocation
        // adds to vat but not to claimed. The difference between the two also holds the VAT that
        // is not deductible.
        claimed += reportsLacksAllocation(e) ? 0 : demoAgorot(e.value("vatDeductible"));
        total += demoAgorot(e.value("total"));
        if (e.value("original").isObject()) {
            ++originals;
            // An original that does not state its size counts as 48000, so the total size is not
            // understated to zero.
            size += e.value("original").toObject().value("size").toInteger(48000);
        }
    }
    return reportsOk(QJsonObject{{"count", count},
                                 {"net", demoAmount(net)},
                                 {"vat", demoAmount(vat)},
                                 {"vatClaimed", demoAmount(claimed)},
                                 {"total", demoAmount(total)},
                                 {"originals", originals},
                                 {"originalsSize", size}});
}

// Works out profit and loss in two steps: amounts are first gathered in full under a label, then
// reduced to each label's recognised share unless the full amounts are asked for. The share and by
// options change only the lines and the spending; the income side is the same for any of them.
ScriptedReply DemoReports::pnl(const RecordedRequest &r)
{
    const std::optional<QString> business = businessOf(r);
    if (!business)
        return reportsRefused(QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."), 401);
    const std::optional<std::pair<QDate, QDate>> range =
        reportsRange(r.queryItem(QStringLiteral("from")), r.queryItem(QStringLiteral("to")));
    if (!range)
        return reportsRefused(QStringLiteral("bad_period"), QStringLiteral("התקופה שנבחרה אינה תקינה."), 422);
    const bool full = r.queryItem(QStringLiteral("share")) == u"full";
    const bool byCode = r.queryItem(QStringLiteral("by")) == u"code";
    qint64 sales = 0, credits = 0, received = 0, assets = 0;
    // The map sorts by label, so order keeps the sequence in which the labels first came up. A
    // label has to be added to both, and the contains checks below keep it from being listed
    // twice.
    QMap<QString, std::pair<qint64, QString>> groups; // label: full amount, share
    QStringList order;
    {
        for (const QJsonObject &d : docs.documentsOf(*business)) {
            if (!reportsWithin(d.value("issueDate").toString(), *range))
                continue;
            // Income by the books' one rule: a credit note takes back what its invoice
            // brought, cancelled or not.
            const qint64 sign = DemoService::incomeSign(*business, d);
            (sign < 0 ? credits : sales) += sign * DemoDocs::inShekels(d, demoAgorot(d.value("subtotal")));
            const QString type = d.value("type").toString();
            // An invoice-receipt a credit note cancelled was paid all the same.
            if ((d.value("status").toString() == u"issued" || DemoDocs::creditedAfterPaid(d))
                && (type == u"receipt" || type == u"tax_receipt"))
                received += DemoDocs::inShekels(d, demoAgorot(d.value("total")));
        }
        const Classes classes = classesFor(*business);
        for (const QJsonObject &e : docs.expensesOf(*business)) {
            // A payroll month's record counts through the payroll, below.
            if (!reportsWithin(e.value("date").toString(), *range) || e.contains("payrollMonth"))
                continue;
            // Equipment leaves the loop here: it is shown as a sum of its own and neither makes a
            // line nor lowers the profit.
            if (reportsEquipment(e)) {
                assets += demoAgorot(e.value("net"));
                continue;
            }
            // Expenses without a class share one line instead of an unnamed one.
            const QString category = e.value("categoryName").toString().isEmpty() ? QStringLiteral("שונות")
                                                                                   : e.value("categoryName").toString();
            // A class without a section counts under the others' (3900).
            const int section = sectionOf(classes, e).value_or(3900);
            // With by=code the label opens with the section number and a dot separator.
            // yearFigures takes the label apart again by that form, so the two must change
            // together.
            const QString label = byCode ? QStringLiteral("%1 · %2").arg(section).arg(category) : category;
            if (!groups.contains(label))
                order.append(label);
            // What the expense cost: before VAT, with the VAT its class does not deduct.
            const qint64 vat = demoAgorot(e.value("vat"));
            // Net 100 with VAT 18, of which 12 is deductible, costs 106. Where the expense has no
            // vatDeductible the VAT counts as deductible in full, and the cost is the net alone.
            groups[label].first += demoAgorot(e.value("net")) + vat
                                   - (e.contains("vatDeductible") ? demoAgorot(e.value("vatDeductible")) : vat);
            // The share is held once per label and set again by each expense, so the last one read
            // decides for the whole line.
            groups[label].second = shareOf(classes, e);
        }
        // The salaries the business's payroll records for the months of the range,
        // with the employer's share: an expense in full.
        const qint64 salaries = payrollCost ? payrollCost(*business, range->first, range->second) : 0;
        if (salaries != 0) {
            const QString &category = reportsPayrollClass();
            const QString label =
                byCode ? QStringLiteral("%1 · %2").arg(sectionByName(category).value_or(3900)).arg(category) : category;
            // The payroll joins a line of the same label if ordinary expenses have already opened
            // one, so the class appears once.
            if (!groups.contains(label))
                order.append(label);
            groups[label].first += salaries;
            groups[label].second = shareByName(category);
        }
    }
    QJsonArray lines;
    qint64 spent = 0;
    for (const QString &label : order) {
        const auto &[sum, share] = groups[label];
        // A share may have decimals (66.67): taken in hundredths of a percent.
        const qint64 amount = full ? sum : sum * demoAgorot(QJsonValue(share)) / 10000;
        spent += amount;
        lines.append(QJsonObject{{"label", label},
                                 {"share", share},
                                 {"full", demoAmount(sum)},
                                 {"amount", demoAmount(amount)}});
    }
    const QJsonObject &s = settingsOf(*business);
    const QString method = s.value("incomeMethod").toString();
    // Only a method of "cash" counts what was received; any other value, "unset" included, counts
    // what was invoiced less the credit notes.
    const qint64 income = method == u"cash" ? received : sales + credits;
    return reportsOk(QJsonObject{{"method", method},
                                 {"share", full ? "full" : "recognized"},
                                 {"sales", demoAmount(sales)},
                                 {"credits", demoAmount(credits)},
                                 {"received", demoAmount(received)},
                                 {"lines", lines},
                                 {"assets", demoAmount(assets)},
                                 {"profit", demoAmount(income - spent)},
                                 {"patur", false}});
}

// Builds the yearly summary from the reports' own answers plus a pass over the expenses for what
// is missing. Nothing is returned when nobody is signed in or the year is neither this one nor the
// last.
std::optional<QJsonObject> DemoReports::yearFigures(const RecordedRequest &r, int year)
{
    const std::optional<QString> business = businessOf(r);
    if (!business)
        return std::nullopt;
    const QDate today = demoToday();
    const QList<QJsonObject> &held = docs.documentsOf(*business);
    const QList<QJsonObject> &costs = docs.expensesOf(*business);
    // The years the books hold (the first business's run since January of last
    // year, the others' start from this year or last): this year and the one
    // before, the older one from its first document or expense when that came
    // within it.
    QDate earliest = today;
    for (const QJsonObject &d : held) {
        const QDate date = QDate::fromString(d.value("issueDate").toString(), Qt::ISODate);
        // A draft does not open the books: its date is passed over.
        if (date.isValid() && d.value("status").toString() != u"draft")
            earliest = std::min(earliest, date);
    }
    for (const QJsonObject &e : costs)
        earliest = std::min(earliest, QDate::fromString(e.value("date").toString(), Qt::ISODate));
    const int last = today.year();
    const int first = today.year() - 1;
    QJsonArray years;
    // Newest first. The same two bounds refuse other years just below, so what is offered and what
    // is accepted stay alike.
    for (int y = last; y >= first; --y)
        years.append(y);
    if (year > last || year < first)
        return std::nullopt;
    const QDate from(year, 1, 1);
    // The running year as far as it has come, as its package holds it.
    const QDate to = std::min(QDate(year, 12, 31), today);

    // The year's profit and loss as its report works it out, in full and as recognised.
    const auto read = [&](const QString &key, const QString &options) {
        // A copy of the request keeps the sign-in, while the method, target and body become those
        // of a report read. The handler is called directly, without going through the server.
        RecordedRequest asked = r;
        asked.method = "GET";
        asked.target = "/api/reports/" + key.toLatin1() + "?from=" + from.toString(Qt::ISODate).toLatin1()
                       + "&to=" + to.toString(Qt::ISODate).toLatin1() + options.toLatin1();
        asked.body.clear();
        // Keys other than pnl go to advance; a further report would need its own branch here.
        const ScriptedReply answer = key == u"pnl" ? pnl(asked) : advance(asked);
        return QJsonDocument::fromJson(answer.body()).object();
    };
    // Asked by code because the section is read from the start of each label, and in full because
    // the rows state the whole cost. The recognised reading below serves only the taxable profit.
    const QJsonObject full = read(QStringLiteral("pnl"), QStringLiteral("&share=full&by=code"));
    const QJsonObject recognised = read(QStringLiteral("pnl"), QString());
    const qint64 profit = demoAgorot(full.value("profit"));
    qint64 spent = 0;
    // Form 6111 has one row per section: the classes counted under one section
    // (the accountant's and the lawyer's, say) are that section's one row, its
    // label naming them in the order they came.
    QList<int> codes;
    QHash<int, std::pair<QStringList, qint64>> bySection; // class names, amount
    for (const QJsonValue &v : full.value("lines").toArray()) {
        const QString label = v.toObject().value("label").toString();
        const qint64 amount = demoAgorot(v.toObject().value("amount"));
        spent += amount;
        // The text before the first space: "3900 · X" gives 3900. Several labels can carry the
        // same number.
        const int code = label.section(u' ', 0, 0).toInt();
        if (!bySection.contains(code))
            codes.append(code);
        // Indexing creates the entry on first use and the names bind to it by reference, so the
        // two lines below change the map itself. Hence codes must be filled before this line,
        // while contains can still tell a new section.
        auto &[names, sum] = bySection[code];
        // Takes everything after the first separator, so a class name that holds the separator
        // itself stays whole.
        names.append(label.section(QStringLiteral(" · "), 1));
        sum += amount;
    }
    QJsonArray expenseSections;
    for (const int code : std::as_const(codes)) {
        const auto &[names, sum] = bySection[code];
        expenseSections.append(QJsonObject{{"code", code},
                                           {"label", QString(QStringLiteral("הוצאות · ") + names.join(QStringLiteral(", ")))},
                                           {"amount", demoAmount(sum)}});
    }
    // Income is got back from the profit by adding the spending: a profit of 7000 after 3000 spent
    // means 10000. It thus follows the income method pnl used, with no need to know which.
    const qint64 income = profit + spent;
    // The taxable profit is higher where part of an expense is not recognised. An expense of 1000
    // with a share of 75 counts as 750, and the 250 left over is the excess reported below.
    const qint64 taxable = demoAgorot(recognised.value("profit"));
    QJsonArray sections{QJsonObject{{"code", 1010}, {"label", QStringLiteral("הכנסות ממכירות ושירותים")},
                                    {"amount", demoAmount(income)}}};
    for (const QJsonValue &v : expenseSections)
        sections.append(v);
    // In agorot, like the limit it is compared with below: 30000000 is 300,000 shekels, and
    // exactly that sum is not yet over.
    const qint64 turnover = demoAgorot(read(QStringLiteral("advance"), QString()).value("turnover"));

    // What is still missing for the year.
    int noDocument = 0, noSection = 0, unallocated = 0;
    const Classes classes = classesFor(*business);
    for (const QJsonObject &e : costs) {
        if (!reportsWithin(e.value("date").toString(), {from, to}))
            continue;
        // The three checks are independent: one expense can lack its original, its section and its
        // allocation, and is then counted in each.
        noDocument += e.value("original").isObject() ? 0 : 1;
        noSection += sectionOf(classes, e) ? 0 : 1;
        unallocated += reportsLacksAllocation(e) ? 1 : 0;
    }
    // startsAt is filled only when the books begin after the first of January of the year asked;
    // an empty text means they cover it from the start. bankOpen is a hook, and its count is zero
    // when it is unset.
    return QJsonObject{
        {"year", year},
        {"years", years},
        {"income", demoAmount(income)},
        {"expenses", demoAmount(spent)},
        {"profit", demoAmount(profit)},
        {"turnover", demoAmount(turnover)},
        {"over", turnover > 30000000},
        {"sections", sections},
        {"excess", demoAmount(taxable - profit)},
        {"taxable", demoAmount(taxable)},
        {"startsAt", earliest > from ? earliest.toString(Qt::ISODate) : QString()},
        {"missing", QJsonObject{{"noDocument", noDocument},
                                {"noSection", noSection},
                                {"bankOpen", bankOpen ? bankOpen(*business, from, to) : 0},
                                {"waiting", 0},
                                {"unallocated", unallocated}}},
    };
}

// Splits the period's income between the business's own name, held under the empty key, and its
// trading names. The total is the sum of the rows returned, so a name left out must have no
// income.
ScriptedReply DemoReports::incomeByName(const RecordedRequest &r) const
{
    const std::optional<QString> business = businessOf(r);
    if (!business)
        return reportsRefused(QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."), 401);
    const std::optional<std::pair<QDate, QDate>> range =
        reportsRange(r.queryItem(QStringLiteral("from")), r.queryItem(QStringLiteral("to")));
    if (!range)
        return reportsRefused(QStringLiteral("bad_period"), QStringLiteral("התקופה שנבחרה אינה תקינה."), 422);
    // The business's names as its record has them now, those the user added included.
    const QJsonArray held = demo.businessRecord(r).value("names").toArray();
    // Collected first, so that each document can be checked against the names that exist now.
    QSet<QString> ids;
    for (const QJsonValue &v : held)
        ids.insert(v.toObject().value("id").toString());
    QHash<QString, qint64> income;
    for (const QJsonObject &d : docs.documentsOf(*business)) {
        const qint64 sign = DemoService::incomeSign(*business, d);
        if (sign == 0 || !reportsWithin(d.value("issueDate").toString(), *range))
            continue;
        // The seeded studio's documents without a name take turns among its names;
        // any other document counts under its own name while the business has it.
        const QString own = d.value("brandId").toString();
        // A name the business has wins. Taking turns applies only to the first business and only
        // where brandId is absent; a document under a name no longer held falls to the business's
        // own.
        const QString brand = ids.contains(own) ? own : first(r) && !d.contains("brandId") ? reportsBrandOf(d) : QString();
        // Checked against the ids again because a turn may pick a name the business does not have.
        // Such income moves to the empty key; left under the unknown id it would appear in no row.
        income[ids.contains(brand) ? brand : QString()] += sign * DemoDocs::inShekels(d, demoAgorot(d.value("subtotal")));
    }
    // The business's own name, then its trading names; a hidden one only while it
    // still has income in the period, so that the rows add up to the total.
    QJsonArray names{
        QJsonObject{{"name", reportsNameOf(r)}, {"income", demoAmount(income.value(QString()))}, {"brandId", ""}}};
    qint64 total = income.value(QString());
    for (const QJsonValue &v : held) {
        const QString id = v.toObject().value("id").toString();
        // Hidden names are dropped only at exactly zero, so one whose credit notes left it
        // negative still shows. value reads a missing name as zero without adding it to the hash.
        if (v.toObject().value("hidden").toBool() && income.value(id) == 0)
            continue;
        names.append(QJsonObject{{"name", v.toObject().value("name").toString()}, {"income", demoAmount(income.value(id))},
                                 {"brandId", id}});
        total += income.value(id);
    }
    return reportsOk(QJsonObject{{"names", names}, {"total", demoAmount(total)}});
}

// Turns a report into a download: the key in the path picks the report, and the body gives the
// period, the options, the format and the addresses to mail it to. The checks run in order:
// sign-in, period, then the report that is not available.
ScriptedReply DemoReports::file(const RecordedRequest &r)
{
    if (!businessOf(r))
        return reportsRefused(QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."), 401);
    const QString key = QUrl::fromPercentEncoding(r.path().mid(int(qstrlen("/api/reports/file/"))));
    const QJsonObject body = r.json();
    const QString from = body.value("from").toString();
    const QString to = body.value("to").toString();
    // The ends are compared as text, which for ISO dates written in the same form is also their
    // order in time.
    if (!reportsRange(from, to) || from > to)
        return reportsRefused(QStringLiteral("bad_period"), QStringLiteral("התקופה שנבחרה אינה תקינה."), 422);
    if (key == u"pcn")
        return reportsRefused(QStringLiteral("not_ready"), QStringLiteral("הדוח המפורט עוד לא זמין."), 409);
    QStringList mailed;
    QStringList failed;
    for (const QJsonValue &v : body.value("emails").toArray()) {
        // Nothing is mailed. An address containing "fail" is reported as failed, which lets a test
        // choose the outcome by the address it sends.
        const QString address = v.toString();
        (address.contains(QStringLiteral("fail")) ? failed : mailed).append(address);
    }
    // The name keeps the period as it was sent, in days or in months.
    const QString stem = key + u'-' + from + u'-' + to;
    // Called on the spot, so the format is settled in one place and the mail headers below go onto
    // whichever reply comes out.
    ScriptedReply reply = [&] {
        // The package is looked at before the format, so an expenses request that asks for both
        // gets the zip.
        if (key == u"expenses" && body.value("package").toBool()) {
            return ScriptedReply::bytes(200, expensesPackage(r, body), "application/zip")
                .header("Content-Disposition", "attachment; filename=\"" + stem.toLatin1() + "-package.zip\"");
        }
        // The file carries the figures the sheet shows for the same period and options.
        const QList<std::pair<QString, QString>> figures = figuresOf(r, key, body);
        if (body.value("format").toString() == u"csv") {
            return ScriptedReply::bytes(200, figuresCsv(from, to, figures), "text/csv; charset=utf-8")
                .header("Content-Disposition", "attachment; filename=\"" + stem.toLatin1() + ".csv\"");
        }
        ScriptedReply pdf = ScriptedReply::bytes(200, reportPdf(r, key, body), "application/pdf");
        if (key != u"continuity") // the numbering check comes without a name
            pdf.header("Content-Disposition", "attachment; filename=\"" + stem.toLatin1() + ".pdf\"");
        return pdf;
    }();
    // The two headers appear only when they have something to say: a count of the addresses that
    // went through, and the failed ones by name. A list with both kinds gives both headers, on a
    // reply that still succeeds.
    if (!mailed.isEmpty())
        reply.header("X-Report-Emailed", QByteArray::number(mailed.size()));
    if (!failed.isEmpty())
        reply.header("X-Report-Failed", failed.join(QStringLiteral(", ")).toUtf8());
    return reply;
}

QByteArray DemoReports::figuresCsv(const QString &from, const QString &to, const QList<std::pair<QString, QString>> &figures)
{
    // The three leading bytes are the UTF-8 mark that lets spreadsheet programs read the Hebrew
    // properly. The period is written here because figuresOf leaves it out of its rows.
    QByteArray csv = QByteArray("\xEF\xBB\xBF") + "figure,value\nfrom," + from.toUtf8() + "\nto," + to.toUtf8() + '\n';
    for (const auto &[name, value] : figures)
        csv += reportsCsvCell(name) + ',' + reportsCsvCell(value) + '\n';
    return csv;
}

QByteArray DemoReports::expensesPackage(const RecordedRequest &r, const QJsonObject &body)
{
    // Packs the list expensesFiles makes, which can also be used without the zip around it.
    return DemoFiles::storedZip(expensesFiles(r, body));
}

QList<std::pair<QString, QByteArray>> DemoReports::expensesFiles(const RecordedRequest &r, const QJsonObject &body)
{
    // The sheet's expenses of the period (of its supplier when it asks one), a row
    // each, and the original of each that has one.
    const std::optional<std::pair<QDate, QDate>> within =
        reportsRange(body.value("from").toString(), body.value("to").toString());
    const QString supplier = body.value("supplier").toString();
    // The literal is split after the mark on purpose: a hex escape runs on through any hex digits,
    // so the d and a of "date" would be read as part of it.
    QByteArray csv = "\xEF\xBB\xBF" "date,supplier,total\n";
    QList<std::pair<QString, QByteArray>> originals;
    for (const QJsonObject &e : docs.expensesOf(businessOf(r).value_or(QString()))) {
        // The same filter as the expenses sheet, so the rows add up to its total. A period that
        // does not read leaves the table with its heading only.
        if (!within || !reportsWithin(e.value("date").toString(), *within)
            || (!supplier.isEmpty() && e.value("supplierName").toString() != supplier))
            continue;
        // Amounts are written with a point and two decimals whatever the locale: 123450 agorot
        // give 1234.50. The supplier is the one free text here, and so the one that needs quoting.
        csv += e.value("date").toString().toUtf8() + ',' + reportsCsvCell(e.value("supplierName").toString()) + ','
               + QByteArray::number(double(demoAgorot(e.value("total"))) / 100, 'f', 2) + '\n';
        // The demo keeps no scan of an original: a blank page stands for it.
        static const QByteArray SCAN = DemoPdf::assemble({"<< /Type /Catalog /Pages 2 0 R >>",
                                                          "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                                          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>"});
        // Named by the expense's id, so two originals of one supplier or date do not collide in
        // the zip.
        if (e.value("original").isObject())
            originals.append({QStringLiteral("originals/%1.pdf").arg(e.value("id").toString()), SCAN});
    }
    QList<std::pair<QString, QByteArray>> files{{QStringLiteral("report.pdf"), reportPdf(r, QStringLiteral("expenses"), body)},
                                                 {QStringLiteral("report.csv"), csv}};
    // The two report files come first, then the originals in the order of the table's rows.
    return files + originals;
}

// Gets the JSON a sheet would show by calling its handler with a GET made from the file request.
// The CSV and the PDF both read their figures from here, which keeps them equal to the screen.
QJsonObject DemoReports::sheetOf(const RecordedRequest &r, const QString &key, const QJsonObject &body)
{
    // The other reports have no sheet to read; the empty object tells figuresOf and reportPdf so.
    if (key != u"vat" && key != u"advance" && key != u"expenses" && key != u"pnl")
        return {};
    // The sheet's own read, with the file's period and options.
    QUrlQuery query;
    for (const char *name : {"from", "to", "share", "by", "supplier"}) {
        const QJsonValue v = body.value(QLatin1String(name));
        // Only texts that are not empty are passed on, so an option left blank acts as if it had
        // not been sent.
        if (v.isString() && !v.toString().isEmpty())
            query.addQueryItem(QLatin1String(name), v.toString());
    }
    RecordedRequest read = r;
    read.method = "GET";
    // Encoded in full because a supplier's name can hold spaces, Hebrew letters or an ampersand,
    // which would otherwise end the value early.
    read.target = "/api/reports/" + key.toLatin1() + '?' + query.toString(QUrl::FullyEncoded).toLatin1();
    read.body.clear();
    const ScriptedReply answer = key == u"vat"        ? vat(read)
                                 : key == u"advance"  ? advance(read)
                                 : key == u"expenses" ? expenses(read)
                                                      : pnl(read);
    return QJsonDocument::fromJson(answer.body()).object();
}

// Flattens the sheet into name and value rows. Nested names are joined by dots, so the VAT sheet
// gives sales.taxable, and list items are numbered from 1, so the first expense line gives
// lines.1.label.
QList<std::pair<QString, QString>> DemoReports::figuresOf(const RecordedRequest &r, const QString &key,
                                                         const QJsonObject &body)
{
    const QJsonObject sheet = sheetOf(r, key, body);
    QList<std::pair<QString, QString>> rows;
    // A std::function and not a plain lambda, since it calls itself by name.
    const std::function<void(const QString &, const QJsonValue &)> walk = [&](const QString &name, const QJsonValue &v) {
        if (v.isObject()) {
            const QJsonObject o = v.toObject();
            for (auto it = o.begin(); it != o.end(); ++it)
                walk(name.isEmpty() ? it.key() : name + u'.' + it.key(), it.value());
        } else if (v.isArray()) {
            const QJsonArray a = v.toArray();
            for (qsizetype i = 0; i < a.size(); ++i)
                walk(name + u'.' + QString::number(i + 1), a.at(i));
        } else if (name != u"from" && name != u"to") {
            // Amounts arrive as text and pass unchanged. Numbers are written with up to 15 digits,
            // so a large count or size does not turn into an exponent.
            rows.append({name, v.isString() ? v.toString() : v.isBool() ? QString::fromLatin1(v.toBool() ? "true" : "false")
                                                                         : QString::number(v.toDouble(), 'g', 15)});
        }
    };
    if (!sheet.isEmpty())
        walk(QString(), sheet);
    return rows;
}

// Draws the report as a PDF: the heading lines are common to all, then each sheet's rows come from
// sheetOf. Keys without a sheet list the period's documents instead. The rows look fields up by
// name, so a field renamed in a handler would print here as zero or blank, without an error.
QByteArray DemoReports::reportPdf(const RecordedRequest &r, const QString &key, const QJsonObject &body)
{
    const QString from = body.value("from").toString();
    const QString to = body.value("to").toString();
    const std::optional<std::pair<QDate, QDate>> range = reportsRange(from, to);
    const QString name = reportsNameOf(r);
    DemoPdf pdf;
    pdf.title(reportsTitle(key));
    if (!name.isEmpty())
        pdf.line(name);
    // The dates are the resolved ones, so a month such as 2025-02 is printed from its first day to
    // its last.
    if (range)
        pdf.line(QStringLiteral("תקופה: %1–%2")
                     .arg(range->first.toString(QStringLiteral("dd.MM.yyyy")), range->second.toString(QStringLiteral("dd.MM.yyyy"))));
    const QJsonObject sheet = sheetOf(r, key, body);
    const auto money = [](const QJsonValue &v) { return reportsMoney(demoAgorot(v)); };
    if (key == u"vat") {
        const QJsonObject sales = sheet.value("sales").toObject();
        const QJsonObject inputs = sheet.value("inputs").toObject();
        const qint64 due = demoAgorot(sheet.value("due"));
        pdf.heading(QStringLiteral("עסקאות"));
        pdf.row(QStringLiteral("עסקאות חייבות (לפני מע״מ)"), money(sales.value("taxable")));
        pdf.row(QStringLiteral("עסקאות פטורות ובשיעור אפס"), money(sales.value("exempt")));
        pdf.row(QStringLiteral("מע״מ עסקאות"), money(sales.value("vat")));
        pdf.heading(QStringLiteral("תשומות"));
        pdf.row(QStringLiteral("תשומות (לפני מע״מ)"), money(inputs.value("net")));
        pdf.row(QStringLiteral("מע״מ תשומות ציוד"), money(inputs.value("assetsVat")));
        pdf.row(QStringLiteral("מע״מ תשומות אחרות"), money(inputs.value("otherVat")));
        // The label carries the direction and the amount is printed without a sign: a due of -250
        // becomes a refund of 250.
        pdf.row(due < 0 ? QStringLiteral("מע״מ להחזר") : QStringLiteral("מע״מ לתשלום"), reportsMoney(std::abs(due)), true);
    } else if (key == u"advance") {
        pdf.heading(QStringLiteral("עסקאות"));
        pdf.row(QStringLiteral("המחזור העסקי"), money(sheet.value("turnover")));
        pdf.row(QStringLiteral("% מקדמות מס הכנסה"), sheet.value("rate").toString() + u'%');
        pdf.row(QStringLiteral("המקדמה לפי האחוז"), money(sheet.value("advance")));
        pdf.heading(QStringLiteral("ניכויים"));
        pdf.row(QStringLiteral("ניכוי במקור"), money(sheet.value("withheld")));
        pdf.row(QStringLiteral("מקדמות לתשלום"), money(sheet.value("due")), true);
    } else if (key == u"expenses") {
        pdf.heading(QStringLiteral("בתקופה"));
        pdf.row(QStringLiteral("מסמכי הוצאות"), QString::number(sheet.value("count").toInteger()));
        pdf.row(QStringLiteral("סכום לפני מע״מ"), money(sheet.value("net")));
        pdf.row(QStringLiteral("מע״מ שעל המסמכים"), money(sheet.value("vat")));
        pdf.row(QStringLiteral("מע״מ שנדרש בניכוי"), money(sheet.value("vatClaimed")));
        pdf.row(QStringLiteral("סה״כ כולל מע״מ"), money(sheet.value("total")), true);
    } else if (key == u"pnl") {
        // Taken from the answer and not from the request, so the heading states what the figures
        // really are.
        const bool full = sheet.value("share").toString() == u"full";
        pdf.heading(QStringLiteral("הכנסות, בלי מע״מ"));
        if (sheet.value("method").toString() == u"cash") {
            pdf.row(QStringLiteral("תקבולים בתקופה"), money(sheet.value("received")));
        } else {
            pdf.row(QStringLiteral("הכנסות מעסקאות"), money(sheet.value("sales")));
            // The row is left out at zero, so a period without credit notes does not show an empty
            // line.
            if (demoAgorot(sheet.value("credits")) != 0)
                pdf.row(QStringLiteral("חשבוניות זיכוי"), money(sheet.value("credits")));
        }
        pdf.heading(full ? QStringLiteral("הוצאות, בסכום המלא") : QStringLiteral("הוצאות, החלק המוכר למס"));
        const QJsonArray lines = sheet.value("lines").toArray();
        for (const QJsonValue &v : lines)
            pdf.row(v.toObject().value("label").toString(), money(v.toObject().value("amount")));
        if (lines.isEmpty())
            pdf.line(QStringLiteral("אין הוצאות בתקופה"));
        const qint64 profit = demoAgorot(sheet.value("profit"));
        // As with the VAT due, a loss is told by the label and the amount is printed as positive.
        pdf.row(profit < 0 ? QStringLiteral("הפסד לפני מס") : QStringLiteral("רווח לפני מס"), reportsMoney(std::abs(profit)),
                true);
        // Explains why equipment bought in the period does not appear among the expenses above.
        if (demoAgorot(sheet.value("assets")) != 0)
            pdf.note(QStringLiteral("ציוד ונכסים קבועים (%1) אינם הוצאה של התקופה ולא נכללו.").arg(money(sheet.value("assets"))));
    } else if (range) {
        // The documents of the period by type, with their count and total.
        QMap<QString, std::pair<qint64, qint64>> byType;
        QStringList order;
        for (const QJsonObject &d : docs.documentsOf(businessOf(r).value_or(QString()))) {
            // Drafts stay out, but cancelled and voided documents are listed.
            if (!reportsWithin(d.value("issueDate").toString(), *range) || d.value("status").toString() == u"draft")
                continue;
            const QString type = d.value("typeName").toString();
            if (!byType.contains(type))
                order.append(type);
            byType[type].first += 1;
            byType[type].second += DemoDocs::inShekels(d, demoAgorot(d.value("total")));
        }
        pdf.heading(QStringLiteral("מסמכים בתקופה"));
        for (const QString &type : order)
            pdf.row(QStringLiteral("%1 (%2)").arg(type).arg(byType.value(type).first), reportsMoney(byType.value(type).second));
        if (order.isEmpty())
            pdf.line(QStringLiteral("אין מסמכים בתקופה"));
        if (key == u"income") {
            // The period's income as the books count it, credit notes taken off.
            const QString business = businessOf(r).value_or(QString());
            qint64 income = 0;
            for (const QJsonObject &d : docs.documentsOf(business))
                if (reportsWithin(d.value("issueDate").toString(), *range))
                    income += DemoService::incomeSign(business, d) * DemoDocs::inShekels(d, demoAgorot(d.value("subtotal")));
            // This total is before VAT and signed, whereas the rows above show full document
            // totals, so it is not their sum.
            pdf.row(QStringLiteral("סה״כ הכנסות לפני מע״מ"), reportsMoney(income), true);
        }
    }
    return pdf.finish();
}

QString DemoReports::reportsNameOf(const RecordedRequest &r) const
{
    const DemoBusiness *held = standIn ? businessById(*standIn) : nullptr;
    const QJsonObject business = held ? QJsonObject{{"legalName", held->legalName}, {"tradeName", held->tradeName}}
                                      : demo.businessRecord(r);
    // The trade name is preferred, with the legal name for a business that has none.
    return business.value("tradeName").toString().isEmpty() ? business.value("legalName").toString()
                                                            : business.value("tradeName").toString();
}

ScriptedReply DemoReports::lock(const RecordedRequest &r)
{
    const std::optional<QString> business = businessOf(r);
    if (!business)
        return reportsRefused(QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."), 401);
    const QJsonObject body = r.json();
    // The period is a month, such as "2025-03", and completing it to a date also checks it.
    const QDate start = QDate::fromString(body.value("period").toString() + QStringLiteral("-01"), Qt::ISODate);
    const int months = body.value("months").toInt();
    // A missing months reads as 0 and is refused with the rest outside 1 and 2.
    if (!start.isValid() || months < 1 || months > 2)
        return reportsRefused(QStringLiteral("bad_period"), QStringLiteral("התקופה שנבחרה אינה תקינה."), 422);
    // From 2025-03 with two months: 2025-03-01 becomes 2025-05-01, and one day back gives
    // 2025-04-30.
    const QDate end = start.addMonths(months).addDays(-1);
    // On its last day a period still counts as open; it can be locked from the day after.
    if (end >= demoToday())
        return reportsRefused(QStringLiteral("period_open"), QStringLiteral("אפשר לנעול תקופה רק אחרי שהיא מסתיימת."), 409);
    QJsonObject &s = settingsOf(*business);
    // The later date wins, so locking an older period cannot move the lock back: with 2025-04-30
    // held, asking for February leaves April. ISO texts compare in date order, and an empty one,
    // meaning no lock, comes before them all.
    const QString until = std::max(s.value("booksLockedUntil").toString(), end.toString(Qt::ISODate));
    s.insert("booksLockedUntil", until);
    return reportsOk(QJsonObject{{"booksLockedUntil", until}});
}

// Builds the uniform-structure export in one pass over the documents: the data records are written
// while the counts are taken, and the summary file and JSON reply are then made from those counts.
// A record added to the data file must therefore be counted too, or the totals stop matching.
ScriptedReply DemoReports::openFormat(const RecordedRequest &r) const
{
    if (!businessOf(r))
        return reportsRefused(QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."), 401);
    const QJsonObject body = r.json();
    const QString from = body.value("from").toString();
    const QString to = body.value("to").toString();
    const std::optional<std::pair<QDate, QDate>> range = reportsRange(from, to);
    // Unlike the sheets, the export refuses a reversed range instead of giving empty files.
    if (!range || range->first > range->second)
        return reportsRefused(QStringLiteral("bad_period"), QStringLiteral("התקופה שנבחרה אינה תקינה."), 422);
    const QJsonObject business = demo.businessRecord(r);
    const QString held = *businessOf(r);
    QMap<int, std::pair<qint64, qint64>> byType; // code: count, agorot
    qint64 headers = 0, lines = 0, receipts = 0, voided = 0;
    // A set, so a client with several documents in the range is counted once.
    QSet<QString> untaxed; // the range's clients without a tax id
    const QString taxId = business.value("taxId").toString();
    // The data file's records, each counted as the summary counts it: the business's
    // own issued documents of the range, as its documents list holds them.
    QList<QByteArray> data{"A100" + reportsField(taxId, 9) + reportsField(from, 10) + reportsField(to, 10)};
    for (const QJsonObject &d : docs.documentsOf(held)) {
        const QString status = d.value("status").toString();
        // A voided receipt keeps its number: it goes in as a cancelled document, as
        // does one a later document cancelled.
        const bool cancelled = status == u"cancelled" || status == u"void";
        // Issued documents and both kinds of cancelled ones go in, as long as they belong in the
        // VAT reports; drafts and any other status do not.
        if (!reportsWithin(d.value("issueDate").toString(), *range) || (status != u"issued" && !cancelled)
            || !inVatReports(d))
            continue;
        // A document of a type the files have no code for (a quote) is not in them.
        int code = 0;
        // Finds the type's code and adds to its count and sum in the same step, so cancelled
        // documents are included in both.
        for (const ReportsDocType &t : DOC_TYPES) {
            if (d.value("type").toString() == QLatin1String(t.type)) {
                byType[t.code].first += 1;
                byType[t.code].second += demoAgorot(d.value("total"));
                code = t.code;
            }
        }
        if (code == 0)
            continue;
        voided += cancelled ? 1 : 0;
        const QString client = d.value("clientId").toString();
        // When no lookup is set, all the clients count as lacking a tax id. A document without a
        // client id is told apart by its client's name, with a mark in front so that it does not
        // mix with real ids.
        if (!clientTaxId || clientTaxId(held, client).trimmed().isEmpty())
            untaxed.insert(client.isEmpty() ? u'~' + d.value("clientName").toString() : client);
        // Type and number together identify the document. The key is repeated in its C100, D110
        // and D120 records and ties the lines and payments to their header: type 305, number 17
        // gives "305", then "17" and eighteen spaces.
        const QByteArray key = reportsNumber(code, 3) + reportsField(QString::number(d.value("number").toInteger()), 20);
        ++headers;
        // The header's last field marks a cancelled document (field 1228).
        data.append("C100" + key + reportsField(d.value("issueDate").toString().remove(u'-'), 8)
                    + reportsSigned(demoAgorot(d.value("total"))) + reportsField(d.value("clientName").toString(), 50)
                    + (cancelled ? "1" : "0"));
        // Lines are numbered from 1 anew in each document, and so are the payments below.
        int lineNo = 0;
        for (const QJsonValue &item : d.value("items").toArray()) {
            ++lines;
            data.append("D110" + key + reportsNumber(++lineNo, 4) + reportsField(item.toString(), 30));
        }
        int paymentNo = 0;
        for (const QJsonValue &method : d.value("paymentMethods").toArray()) {
            ++receipts;
            data.append("D120" + key + reportsNumber(++paymentNo, 4) + reportsField(method.toString(), 10));
        }
    }
    // The closing record states the number of records with itself included, hence the plus one. A
    // document with two items and one payment makes A100, C100, two D110 and D120, so Z900 says 6,
    // the same as 2 + 1 + 2 + 1 in the summary.
    data.append("Z900" + reportsField(taxId, 9) + reportsNumber(data.size() + 1, 15));
    QJsonArray types;
    // Goes over the table and not the map, so types with no documents are listed too, with zeros.
    for (const ReportsDocType &t : DOC_TYPES) {
        const auto [count, sum] = byType.value(t.code);
        types.append(QJsonObject{{"code", t.code}, {"name", QString::fromUtf16(t.name)}, {"count", count},
                                 {"total", demoAmount(sum)}});
    }
    const QJsonArray records{QJsonObject{{"code", "A100"}, {"name", QStringLiteral("רשומת פתיחה")}, {"count", 1}},
                             QJsonObject{{"code", "C100"}, {"name", QStringLiteral("כותרת מסמך")}, {"count", headers}},
                             QJsonObject{{"code", "D110"}, {"name", QStringLiteral("פרטי מסמך")}, {"count", lines}},
                             QJsonObject{{"code", "D120"}, {"name", QStringLiteral("פרטי קבלות")}, {"count", receipts}},
                             QJsonObject{{"code", "Z900"}, {"name", QStringLiteral("רשומת סגירה")}, {"count", 1}}};
    // The folder and the times in the reply follow Israel's clock, whatever zone the machine runs
    // in.
    const QDateTime now = demoNow().toTimeZone(DemoClock::israel());
    // MM is the month and mm the minutes. A tax id of 123456782 on 9 May 2025 at 14:05 gives
    // 12345678.25 and, inside it, 05091405.
    const QString dir = QStringLiteral("C:\\OPENFRMT\\%1.%2\\%3")
                            .arg(taxId.left(8), now.toString(QStringLiteral("yy")), now.toString(QStringLiteral("MMddhhmm")));
    // The same folder as dir, written with forward slashes as zip entries need. Both are formatted
    // from the one now, so they cannot fall in different minutes.
    const QString folder = QStringLiteral("OPENFRMT/%1.%2/%3/")
                               .arg(taxId.left(8), now.toString(QStringLiteral("yy")), now.toString(QStringLiteral("MMddhhmm")));
    // The summary file: its header with the number of records, then one line per
    // record type with its count.
    QList<QByteArray> ini{"A000" + reportsField(taxId, 9) + reportsNumber(2 + headers + lines + receipts, 15)};
    for (const QJsonValue &v : records)
        ini.append(v.toObject().value("code").toString().toLatin1() + reportsNumber(v.toObject().value("count").toInteger(), 15));
    // Joining leaves the last record without a line end, so one is added by hand to finish both
    // files.
    const QByteArray zip = DemoFiles::storedZip({{folder + QStringLiteral("INI.TXT"), ini.join("\r\n") + "\r\n"},
                                                 {folder + QStringLiteral("BKMVDATA.TXT"), data.join("\r\n") + "\r\n"}});
    // The zip travels inside the JSON, so its bytes are put in base64. The warnings list is empty
    // when no client lacks a tax id, and the total repeats the number of records both files state.
    return reportsOk(QJsonObject{
        {"dir", dir},
        {"primaryId", QStringLiteral("%1%2").arg(taxId.left(9), now.toString(QStringLiteral("MMddhh")))},
        {"from", from},
        {"to", to},
        {"createdAt", now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))},
        {"businessName", business.value("tradeName").toString().isEmpty() ? business.value("legalName").toString()
                                                                          : business.value("tradeName").toString()},
        {"taxId", taxId},
        {"software", QJsonObject{{"name", "Pelvo"}, {"version", "2.4"}, {"regNumber", 2091}}},
        {"records", records},
        {"total", 2 + headers + lines + receipts},
        {"documentTypes", types},
        {"voided", voided},
        {"warnings", untaxed.isEmpty() ? QJsonArray() : QJsonArray{reportsUntaxedWarning(untaxed.size())}},
        {"fileName", QStringLiteral("OPENFRMT_%1_%2.zip").arg(taxId, to.left(4))},
        {"zip", QString::fromLatin1(zip.toBase64())},
        {"ita", QJsonObject{{"state", "sent"},
                            {"message", QStringLiteral("הקבצים נבדקו בסימולטור של רשות המיסים ונמצאו תקינים.")}}},
    });
}

ScriptedReply DemoReports::openFormatSend(const RecordedRequest &r) const
{
    if (!businessOf(r))
        return reportsRefused(QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."), 401);
    // Only the first business is taken to have an accountant; the settings are not consulted, so
    // saving an address there does not change this answer.
    if (!first(r))
        return reportsRefused(QStringLiteral("no_accountant"), QStringLiteral("לעסק עוד לא הוגדר רואה חשבון."), 409);
    // The reply is fixed: no files are built here and nothing is sent.
    return reportsOk(QJsonObject{
        {"sentTo", "roni@cpa-levi.co.il"},
        {"ita", QJsonObject{{"state", "sent"}, {"message", QStringLiteral("עותק נשלח לתיבת הביקורת של רשות המיסים")}}}});
}
