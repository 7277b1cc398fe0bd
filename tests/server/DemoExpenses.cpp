/*
 * Seeds the demo with a year of expenses and answers the writes that add, change and delete them.
 * install must run first: it stores the service and documents pointers the handlers use, fills the
 * list and registers the routes. Each write finds the caller's business, answers 401 without one,
 * checks the dates involved against the lock, then edits that business's list through the
 * documents part. create and update both build the stored record with fromBody, so they work out
 * amounts alike. Arithmetic is in whole agorot, and dates are ISO strings, whose text order is
 * their day order.
 */
#include "tests/server/DemoExpenses.h"
#include "tests/server/DemoClock.h"

#include "tests/server/DemoDocs.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoPayroll.h"
#include "tests/server/DemoService.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUrl>

#include <array>

namespace {

ScriptedReply demoNeedsSignIn()
{
    return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("נדרשת התחברות."));
}

} // namespace

// The service and documents are kept by address and the handlers capture this, so all three must
// outlive the server's use of the routes. A second call would append the seeded year again.
void DemoExpenses::install(TestServer &server, const DemoService &service, DemoDocs &documents)
{
    demo = &service;
    docs = &documents;
    // Fill each of the last twelve months to about forty expenses, oldest first.
    struct Supplier
    {
        const char16_t *name;
        const char *taxId;
        const char *categoryId;
    };
    static const std::array<Supplier, 12> SUPPLIERS{{
        {u"שופרסל", "520022732", "meals"},
        {u"סונול", "520041153", "car"},
        {u"אופיס דיפו", "513457854", "office"},
        {u"בזק", "520031931", "phone"},
        {u"חברת החשמל", "520000472", "utilities"},
        {u"נכסי הרצל בע״מ", "514203310", "rent"},
        {u"ק.ל. שירותי מחשוב", "032145678", "subcontractors"},
        {u"פרטנר", "520044314", "phone"},
        {u"מאפיית אנג׳ל", "510867563", "meals"},
        {u"KSP מחשבים", "513843780", "office"},
        {u"פז", "520018078", "car"},
        {u"משרד רו״ח כהן", "025874123", "accounting"},
    }};
    QRandomGenerator dice(2718);
    const QDate today = demoToday();
    QList<QJsonObject> extra;
    for (int back = 11; back >= 0; --back) {
        const QDate month = QDate(today.year(), today.month(), 1).addMonths(-back);
        for (int k = 0; k < 32; ++k) {
            const QDate date = month.addDays(int(dice.bounded(month.daysInMonth())));
            // Only the current month can draw a day still to come. Such a slip is dropped, not
            // drawn again, so that month may end with fewer than 32. serial has not advanced yet,
            // which leaves no gap in the ids.
            if (date > today)
                continue;
            const Supplier &s = SUPPLIERS[size_t(dice.bounded(int(SUPPLIERS.size())))];
            // A small studio's running costs, ₪10 to ₪160 a slip, now and then a
            // supplier's larger invoice (₪120 to ₪1,920).
            const qint64 net = (10 + dice.bounded(900) / 6) * 100 + dice.bounded(100);
            // Integer division drops the fraction of an agora: a net of 1,099 gives 197, not
            // 197.82. A large invoice multiplies both rounded figures by 12, so 1,050 and 189
            // become 12,600 and 2,268.
            const qint64 vat = net * 18 / 100;
            const bool big = dice.bounded(12) == 0;
            const qint64 netAll = big ? net * 12 : net;
            const qint64 vatAll = big ? vat * 12 : vat;
            // A large invoice needs an allocation number; some lack it.
            const bool allocated = big && dice.bounded(3) != 0;
            // Braces evaluate their entries from left to right, so the id advances serial first
            // and the reference and allocation number read the new value. The first slip is
            // x-00001 with reference 20001.
            QJsonObject e{{"id", QStringLiteral("x-%1").arg(++serial, 5, 10, QLatin1Char('0'))},
                          {"date", date.toString(Qt::ISODate)},
                          {"supplierName", QString::fromUtf16(s.name)},
                          {"supplierTaxId", QString::fromLatin1(s.taxId)},
                          {"reference", QString::number(20000 + serial)},
                          {"description", QString()},
                          {"categoryId", QString::fromLatin1(s.categoryId)},
                          {"categoryName", DemoDocs::className(QString::fromLatin1(s.categoryId))},
                          {"total", demoAmount(netAll + vatAll)},
                          {"vat", demoAmount(vatAll)},
                          {"vatDeductible", demoAmount(vatAll)},
                          {"net", demoAmount(netAll)},
                          {"needsAllocation", big},
                          {"allocationNumber", allocated ? QString::number(100000000 + serial) : QString()}};
            if (dice.bounded(10) != 0)
                e.insert("original", QJsonObject{{"name", QStringLiteral("receipt-%1.pdf").arg(serial)},
                                                 {"type", "application/pdf"},
                                                 {"size", 52000},
                                                 {"pages", 1}});
            else
                e.insert("missingDoc", dice.bounded(2) == 0);
            extra.append(e);
        }
        // back is 1 just once, for the month before the current one. The record's id comes from
        // the month key, so serial stays put, and adding daysInMonth - 1 to the first gives the
        // month's last day.
        if (back == 1) {
            // The record of last month's payroll, at what the payroll says it cost.
            const QString key = month.toString(QStringLiteral("yyyy-MM"));
            const qint64 payroll = DemoPayroll::startingCost(1);
            extra.append(QJsonObject{{"id", QStringLiteral("payroll-%1").arg(key)},
                                     {"date", month.addDays(month.daysInMonth() - 1).toString(Qt::ISODate)},
                                     {"supplierName", QStringLiteral("משכורות")},
                                     {"description", QStringLiteral("שכר עובדים לחודש")},
                                     {"categoryName", QStringLiteral("שכר")},
                                     {"total", demoAmount(payroll)},
                                     {"vat", demoAmount(0)},
                                     {"vatDeductible", demoAmount(0)},
                                     {"net", demoAmount(payroll)},
                                     {"payrollMonth", key},
                                     {"original", QJsonObject{{"name", "payroll.pdf"}, {"type", "application/pdf"}}}});
        }
    }
    // The sort covers the expenses already listed as well as the new ones, because create finds
    // its place by walking a list in date order. It is stable, so existing expenses stay ahead of
    // new ones of the same day.
    docs->changeExpenses([&](QList<QJsonObject> &costs) {
        costs.append(extra);
        std::stable_sort(costs.begin(), costs.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value("date").toString() < b.value("date").toString();
        });
    });

    server.on("POST", "/api/expenses", [this](const RecordedRequest &r) { return create(r); });
    server.on("PUT", "/api/expenses/*", [this](const RecordedRequest &r) { return update(r); });
    server.on("DELETE", "/api/expenses/*", [this](const RecordedRequest &r) { return remove(r); });
}

QJsonObject DemoExpenses::fromBody(const QString &business, const QJsonObject &body, const QString &id) const
{
    const qint64 total = demoAgorot(body.value("total"));
    // A VAT sent as text is taken as given. Otherwise the total is read as including 18% VAT,
    // whose part is 18/118: 11,800 agorot hold 1,800 of VAT and a net of 10,000.
    const qint64 vat = body.value("vat").isString() ? demoAgorot(body.value("vat")) : total * 18 / 118;
    const bool credit = body.value("docKind").toString() == u"credit";
    // A credit flips the sign of all four stored amounts, so adding it to a sum lowers it: 11,800
    // with 1,800 VAT is stored as -11,800, -1,800 and a net of -10,000.
    const qint64 sign = credit ? -1 : 1;
    const QString allocation = body.value("allocationNumber").toString();
    const QString classId = body.value("categoryId").toString();
    // Calling an empty std::function throws, so the hook is tested before use. Without a known
    // class, the name falls back to DemoDocs::className, or to nothing when there is no class id.
    const std::optional<QJsonObject> kind = classId.isEmpty() || !classOf ? std::nullopt : classOf(business, classId);
    // The VAT it deducts: as the paper says, else its class's share of the VAT.
    qint64 deductible = vat;
    // A blank or non-text vatDeductible counts as not given. A class share of 67 on VAT of 1,800
    // then deducts 1,206; a vatShare that is not text counts as 100, and without a known class the
    // whole VAT is deducted.
    if (body.value("vatDeductible").isString() && !body.value("vatDeductible").toString().trimmed().isEmpty())
        deductible = demoAgorot(body.value("vatDeductible"));
    else if (kind)
        deductible = qRound64(double(vat) * kind->value("vatShare").toString(QStringLiteral("100")).toDouble() / 100.0);
    // needsAllocation tests the net, not the total, against ₪25,000 in agorot: a total of
    // 2,950,000 with 450,000 VAT just reaches it. Credits are exempt at any size.
    QJsonObject e{{"id", id},
                  {"date", body.value("date").toString()},
                  {"supplierName", body.value("supplierName").toString()},
                  {"supplierTaxId", body.value("supplierTaxId").toString()},
                  {"reference", body.value("reference").toString()},
                  {"description", body.value("description").toString()},
                  {"categoryId", classId},
                  {"categoryName", kind ? kind->value("name").toString()
                                        : classId.isEmpty() ? QString() : DemoDocs::className(classId)},
                  {"total", demoAmount(sign * total)},
                  {"vat", demoAmount(sign * vat)},
                  {"vatDeductible", demoAmount(sign * deductible)},
                  {"net", demoAmount(sign * (total - vat))},
                  {"isAsset", body.value("isAsset").toBool()},
                  {"docKind", body.value("docKind").toString()},
                  {"allocationNumber", allocation},
                  {"needsAllocation", !credit && total - vat >= 2500000}};
    const QJsonValue original = body.value("original");
    if (original.isObject())
        e.insert("original", QJsonObject{{"name", QStringLiteral("receipt.pdf")}, {"type", "application/pdf"}});
    if (body.value("items").isArray())
        e.insert("items", body.value("items"));
    // How and when the paper says it was paid: the books pay the supplier so.
    if (body.value("details").isObject())
        e.insert("details", body.value("details"));
    return e;
}

std::optional<ScriptedReply> DemoExpenses::lockRefusal(const QString &business, const QString &date) const
{
    const QString until = lockedUntil ? lockedUntil(business) : QString();
    // The lock's last day is itself locked: a lock up to 30 April refuses that day and lets 1 May
    // through. Cutting to ten characters makes a timestamp compare as its day. An empty date sorts
    // before any lock, so it is refused while one is set.
    if (until.isEmpty() || date.left(10) > until)
        return std::nullopt;
    const QDate day = QDate::fromString(until, Qt::ISODate);
    return ScriptedReply::error(409, QStringLiteral("books_locked"),
                                QStringLiteral("הספרים נעולים עד %1: אי אפשר לשנות הוצאה בתאריך הזה או לפניו.")
                                    .arg(day.toString(QStringLiteral("dd/MM/yyyy"))));
}

ScriptedReply DemoExpenses::create(const RecordedRequest &r)
{
    const std::optional<QString> business = demo->businessOf(r);
    if (!business)
        return demoNeedsSignIn();
    const QJsonObject body = r.json();
    if (body.value("supplierName").toString().trimmed().isEmpty())
        return ScriptedReply::error(422, QStringLiteral("invalid"), QStringLiteral("חסר שם הספק."));
    if (body.value("date").toString().size() != 10)
        return ScriptedReply::error(422, QStringLiteral("invalid"), QStringLiteral("חסר תאריך."));
    if (std::optional<ScriptedReply> locked = lockRefusal(*business, body.value("date").toString()))
        return *locked;
    // serial runs on from the seeded expenses, and the n- prefix keeps these ids apart from the x-
    // and payroll- ones. It moves only after the checks have passed.
    const QString id = QStringLiteral("n-%1").arg(++serial);
    const QJsonObject e = fromBody(*business, body, id);
    docs->changeExpensesOf(*business, [&](QList<QJsonObject> &costs) {
        // Walks back from the end past later dates, so the list stays in order and a new expense
        // follows those of its own day. Among days 1, 5 and 9, a new 5th lands at index 2.
        qsizetype at = costs.size();
        while (at > 0 && costs.at(at - 1).value("date").toString() > e.value("date").toString())
            --at;
        costs.insert(at, e);
    });
    return ScriptedReply::json(200, QJsonObject{{"expense", e}});
}

ScriptedReply DemoExpenses::update(const RecordedRequest &r)
{
    const std::optional<QString> business = demo->businessOf(r);
    if (!business)
        return demoNeedsSignIn();
    const QString id = QUrl::fromPercentEncoding(r.path().mid(int(qstrlen("/api/expenses/"))));
    // Neither the day it was recorded on nor the day it moves to may lie in a
    // locked period.
    const QJsonObject body = r.json();
    // The new date is tested before the id is looked up, so a locked date in the body gives 409
    // even when no such expense exists.
    if (std::optional<ScriptedReply> locked = lockRefusal(*business, body.value("date").toString()))
        return *locked;
    for (const QJsonObject &e : docs->expensesOf(*business))
        if (e.value("id").toString() == id)
            if (std::optional<ScriptedReply> locked = lockRefusal(*business, e.value("date").toString()))
                return *locked;
    QJsonObject saved;
    docs->changeExpensesOf(*business, [&](QList<QJsonObject> &costs) {
        for (QJsonObject &e : costs)
            if (e.value("id").toString() == id) {
                // The record is rebuilt from the body, not merged, so items or details the body
                // leaves out are gone afterwards. For the three kept keys the old value, where
                // there is one, wins over what fromBody made.
                QJsonObject next = fromBody(*business, body, id);
                // What the service itself noted on the expense stays with it.
                for (const char *kept : {"original", "catalog", "createdAt"})
                    if (e.contains(QLatin1String(kept)))
                        next.insert(QLatin1String(kept), e.value(QLatin1String(kept)));
                e = next;
                saved = e;
            }
    });
    if (saved.isEmpty())
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("ההוצאה לא נמצאה."));
    return ScriptedReply::json(200, QJsonObject{{"expense", saved}});
}

ScriptedReply DemoExpenses::remove(const RecordedRequest &r)
{
    const std::optional<QString> business = demo->businessOf(r);
    if (!business)
        return demoNeedsSignIn();
    const QString id = QUrl::fromPercentEncoding(r.path().mid(int(qstrlen("/api/expenses/"))));
    // The lock is checked in a pass of its own, so a refused delete leaves the list untouched. An
    // unknown id matches nothing here and goes on to the 404 below.
    for (const QJsonObject &e : docs->expensesOf(*business))
        if (e.value("id").toString() == id)
            if (std::optional<ScriptedReply> locked = lockRefusal(*business, e.value("date").toString()))
                return *locked;
    bool found = false;
    docs->changeExpensesOf(*business, [&](QList<QJsonObject> &costs) {
        found = costs.removeIf([&](const QJsonObject &e) { return e.value("id").toString() == id; }) > 0;
    });
    if (!found)
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("ההוצאה לא נמצאה."));
    return ScriptedReply::json(200, QJsonObject{{"ok", true}});
}
