/*
 * Serves the demo's notices, the record of opened alerts and an empty cases page, and works out
 * alerts from a cases or rentals page. Each route first turns the request into a business,
 * answering 401 when there is none, and works on what is held in memory for that business. The
 * alert builders are static and keep nothing: the same page and day give the same list. Their keys
 * are built from ids, periods and dates, so a key stays the same between reads while those do, and
 * a mark can be stored under it. install sets the business lookup and the inbox that the handlers
 * rely on.
 */
#include "tests/server/DemoAlerts.h"

#include "tests/server/DemoInbox.h"
#include "tests/server/DemoService.h"
#include "tests/server/DemoClock.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace {

// Counts back from the demo clock's day, so the notices stay recent whenever the demo runs. With
// today at 2026-03-10, one day and hour 7 give 2026-03-09T07:00:00Z.
QString alertStampDaysAgo(int days, int hour)
{
    return demoToday().addDays(-days).startOfDay(Qt::UTC).addSecs(hour * 3600).toString(Qt::ISODate);
}

ScriptedReply alertsSignedOut()
{
    return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("נדרשת התחברות."));
}

ScriptedReply alertsOk(const QJsonObject &o)
{
    return ScriptedReply::json(200, o);
}

// The one cheque a running lease paid by cheques has left to deposit, when the
// lease goes on after the months it pays: new cheques are to be asked for. None
// while two or more wait, when none is left, or when the lease ends with it.
std::optional<QJsonObject> lastChequeLeft(const QJsonObject &lease, const QJsonArray &held)
{
    if (!lease.value("active").toBool() || lease.value("payMethod").toString() != u"checks")
        return std::nullopt;
    // Holds the first waiting cheque found; it is the last one left only if the loop ends without
    // meeting a second.
    std::optional<QJsonObject> left;
    for (const QJsonValue &c : held) {
        if (c.toObject().value("status").toString() != u"wait")
            continue;
        if (left)
            return std::nullopt;
        left = c.toObject();
    }
    if (!left)
        return std::nullopt;
    // The period is a month such as "2026-03", so a day is added to make it a date. A blank period
    // gives an invalid date, which the check below handles.
    const QDate of = QDate::fromString(left->value("period").toString() + u"-01", Qt::ISODate);
    const QDate ends = QDate::fromString(lease.value("endsOn").toString(), Qt::ISODate);
    // A missing, zero or negative interval counts as one month, so the cheque pays for at least
    // the month it names.
    const int every = std::max(1, lease.value("payEvery").toInt(1));
    // A cheque for 2026-03 paying two months covers up to 2026-05-01: a lease ending on 2026-04-30
    // needs no new cheques, one ending on 2026-05-31 does. With a known end but no readable period
    // nothing is reported, while a lease without a valid end, or already past it, keeps its
    // cheque.
    if (ends.isValid() && !lease.value("pastEnd").toBool() && (!of.isValid() || ends <= of.addMonths(every)))
        return std::nullopt;
    return left;
}

} // namespace

// The handlers capture this object and the inbox is kept by pointer, so both must stay alive, at
// the same address, for as long as the server can call the routes.
void DemoAlerts::install(TestServer &server, BusinessOf of, DemoInbox &box)
{
    businessOf = std::move(of);
    inbox = &box;
    server.on("GET", "/api/pelvo-notices", [this](const RecordedRequest &r) { return notices(r); });
    server.on("POST", "/api/pelvo-notices/*", [this](const RecordedRequest &r) { return closeNotice(r); });
    server.on("GET", "/api/alerts/opened", [this](const RecordedRequest &r) { return opened(r); });
    server.on("POST", "/api/alerts/opened", [this](const RecordedRequest &r) { return open(r); });
    server.on("POST", "/api/alerts/seen", [this](const RecordedRequest &r) { return seen(r); });
    server.on("GET", "/api/cases", [this](const RecordedRequest &r) { return cases(r); });
}

// Fills a business's notices the first time they are asked for and returns the stored list itself,
// so closeNotice can remove from it in place.
QList<QJsonObject> &DemoAlerts::noticesOf(const QString &business)
{
    // Tests for the entry and not for an empty list: a business that has closed its last notice
    // keeps an empty list and must not be given the notices again.
    if (!notes.contains(business)) {
        QList<QJsonObject> list;
        if (business == QLatin1String(DemoService::FIRST_BUSINESS)) {
            list.append({{"id", "n-vat-2026"},
                         {"body", QStringLiteral("מהחודש הבא דוח המע״מ החודשי נשלח ישירות מהמערכת. אפשר לבדוק את "
                                                 "ההגדרות כבר עכשיו.")},
                         {"place", "alerts"},
                         {"at", alertStampDaysAgo(1, 7)},
                         {"buttonLabel", QStringLiteral("למדריך המלא")},
                         // Whole and over https: the program opens no link of the server's
                         // text otherwise, and the demo itself is plain http.
                         {"buttonUrl", "https://pelvo.co.il/help/vat-report"}});
            list.append({{"id", "n-holiday"},
                         {"body", QStringLiteral("בחג הפסח התמיכה זמינה בין 9:00 ל-13:00.")},
                         {"place", "alerts"},
                         {"at", alertStampDaysAgo(4, 10)}});
        }
        // Stored for the other businesses too, with an empty list, so the reference returned below
        // points at a real entry.
        notes.insert(business, list);
    }
    return notes[business];
}

ScriptedReply DemoAlerts::notices(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return alertsSignedOut();
    QJsonArray list;
    for (const QJsonObject &n : noticesOf(*business))
        list.append(n);
    return alertsOk(QJsonObject{{"notices", list}});
}

// Closing a notice that is unknown or already closed removes nothing and still answers 200, so the
// call can be repeated.
ScriptedReply DemoAlerts::closeNotice(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return alertsSignedOut();
    // "/api/pelvo-notices/<id>/close"
    const QStringList parts = QString::fromUtf8(request.path()).split(u'/', Qt::SkipEmptyParts);
    // The path splits into "api", "pelvo-notices", the id and "close", which puts the id at index
    // 2. A shorter path gives an empty id, which matches none of the seeded notices.
    const QString id = parts.size() >= 3 ? parts[2] : QString();
    noticesOf(*business).removeIf([&id](const QJsonObject &n) { return n.value("id").toString() == id; });
    return alertsOk(QJsonObject());
}

ScriptedReply DemoAlerts::opened(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return alertsSignedOut();
    // The lookup creates the entry when it is missing, so a business that has opened nothing gets
    // the default "all" stamp and no marks.
    const Opened &o = openedOf[*business];
    return alertsOk(QJsonObject{{"all", o.all}, {"marks", o.marks}});
}

// Adds to what was opened before: marks from earlier requests stay, and a key sent again takes the
// newer stamp.
ScriptedReply DemoAlerts::open(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return alertsSignedOut();
    Opened &o = openedOf[*business];
    const QJsonObject body = request.json();
    // Read once, so the items without a time of their own and "all" carry the same stamp within a
    // request.
    const QString now = demoNow().toString(Qt::ISODateWithMs);
    for (const QJsonValue &v : body.value("items").toArray()) {
        const QJsonObject item = v.toObject();
        const QString key = item.value("key").toString();
        if (key.isEmpty())
            continue;
        const QString at = item.value("at").toString();
        o.marks.insert(key, at.isEmpty() ? now : at);
    }
    // Uses the server's time and leaves the single marks in place; a request without "all" does
    // not move the earlier stamp.
    if (body.value("all").toBool())
        o.all = now;
    return alertsOk(QJsonObject());
}

// Acts on the "mail" value alone. Without it the inbox is left as it is and the answer is still
// 200.
ScriptedReply DemoAlerts::seen(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return alertsSignedOut();
    const QString mail = request.json().value("mail").toString();
    if (!mail.isEmpty())
        inbox->seeWaiting(*business, mail);
    return alertsOk(QJsonObject());
}

ScriptedReply DemoAlerts::cases(const RecordedRequest &request) const
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return alertsSignedOut();
    // No case is kept here: the page is empty, its sums nothing, and so its alerts.
    QJsonObject sum;
    for (const char *key : {"unbilled", "waiting", "late", "costs", "trust"})
        sum.insert(QLatin1String(key), demoAmount(0));
    QJsonObject page{{"cases", QJsonArray()}, {"sum", sum}};
    // Goes in after "cases" and "sum", since the alerts are read from both.
    page.insert("alerts", caseAlerts(page, demoToday()));
    page.insert("on", *business == QLatin1String(DemoService::SECOND_BUSINESS));
    return alertsOk(page);
}

// Late cases are gathered aside while the cases to bill are counted, because the month's reminder
// comes first in the list and its count is known only after the loop.
QJsonArray DemoAlerts::caseAlerts(const QJsonObject &page, const QDate &today)
{
    QJsonArray late;
    int toBill = 0;
    for (const QJsonValue &v : page.value("cases").toArray()) {
        const QJsonObject c = v.toObject();
        // A case with both fees and costs to bill counts once.
        if (demoAgorot(c.value("unbilled")) > 0 || demoAgorot(c.value("costs")) > 0)
            ++toBill;
        // Both are required: a case marked late with nothing owed gives no alert, nor does a late
        // amount on a case with another status.
        if (c.value("status").toString() != u"late" || demoAgorot(c.value("late")) <= 0)
            continue;
        const QString id = c.value("id").toString();
        late.append(QJsonObject{{"key", QString(QStringLiteral("late:") + id)},
                                {"kind", "late"},
                                {"caseId", id},
                                {"caseName", c.value("name")},
                                {"clientName", c.value("clientName")},
                                {"days", c.value("lateDays").toInt()},
                                {"amount", c.value("late")}});
    }
    QJsonArray alerts;
    if (toBill > 0) {
        // Every case with nothing to bill adds nothing to the page's sums: the sums
        // are what these cases have to bill. One reminder a month.
        const QJsonObject sum = page.value("sum").toObject();
        // The key holds the month, "month:2026-03" for a day in March 2026, so it changes on the
        // first of the next month and a mark on the old key does not cover the new reminder.
        alerts.append(QJsonObject{{"key", QString(QStringLiteral("month:") + today.toString(QStringLiteral("yyyy-MM")))},
                                  {"kind", "month"},
                                  {"count", toBill},
                                  {"amount", sum.value("unbilled")},
                                  {"costs", sum.value("costs")}});
    }
    for (const QJsonValue &v : late)
        alerts.append(v);
    return alerts;
}

// Day 0, the end date itself, still counts. From 2026-03-01 a lease ending on 2026-04-30 gives 60
// and one ending on 2026-05-01, 61 days off, gives nothing. A lease flagged past its end is left
// to the "ended" alert.
std::optional<int> DemoAlerts::endsInDays(const QJsonObject &lease, const QDate &today)
{
    if (!lease.value("active").toBool() || lease.value("pastEnd").toBool())
        return std::nullopt;
    const QDate ends = QDate::fromString(lease.value("endsOn").toString(), Qt::ISODate);
    // An unreadable end date becomes -1, which the range check below turns away.
    const qint64 days = ends.isValid() ? today.daysTo(ends) : -1;
    if (days < 0 || days > LEASE_ENDING_DAYS)
        return std::nullopt;
    return int(days);
}

QJsonArray DemoAlerts::rentalAlerts(const QJsonObject &page, const QDate &today)
{
    // Three lists, so that the result is grouped by kind across the leases and not lease by lease.
    QJsonArray cheques, late, ends;
    for (const QJsonValue &v : page.value("rentals").toArray()) {
        const QJsonObject lease = v.toObject();
        const QString id = lease.value("id").toString();
        const QString unit = lease.value("unitName").toString();
        const QString address = unit.isEmpty() ? lease.value("address").toString() : lease.value("address").toString() + u", " + unit;
        const QJsonObject who{{"rentalId", id}, {"clientName", lease.value("clientName")}, {"address", address}};
        // Starts from a copy of the fields shared by the lease's alerts, then adds the key, the
        // kind and the extra fields; an extra with a name already present replaces it.
        const auto alert = [&who](const QString &key, const char *kind, std::initializer_list<std::pair<const char *, QJsonValue>> more) {
            QJsonObject a = who;
            a.insert("key", key);
            a.insert("kind", QLatin1String(kind));
            for (const auto &[name, value] : more)
                a.insert(QLatin1String(name), value);
            return a;
        };
        // The cheques the lease holds, and one a month names that the list does not.
        QJsonArray held = lease.value("checks").toArray();
        QSet<QString> listed;
        for (const QJsonValue &c : held)
            listed.insert(c.toObject().value("id").toString());
        for (const QJsonValue &m : lease.value("months").toArray()) {
            QJsonObject ref = m.toObject().value("check").toObject();
            if (ref.isEmpty() || listed.contains(ref.value("id").toString()))
                continue;
            // Added at once, so a cheque named by several months is taken a single time, with the
            // period of the first month that names it.
            listed.insert(ref.value("id").toString());
            ref.insert("period", m.toObject().value("period"));
            held.append(ref);
        }
        for (const QJsonValue &c : held) {
            const QJsonObject cheque = c.toObject();
            const QDate date = QDate::fromString(cheque.value("date").toString(), Qt::ISODate);
            // A cheque dated today is already due; one dated tomorrow is not.
            if (cheque.value("status").toString() != u"wait" || !date.isValid() || date > today)
                continue;
            const QString checkId = cheque.value("id").toString();
            cheques.append(alert(QStringLiteral("check:%1:%2").arg(id, checkId), "check",
                                 {{"period", cheque.value("period")},
                                  {"amount", demoAmount(demoAgorot(cheque.value("amount")))},
                                  {"checkId", checkId},
                                  {"number", cheque.value("number")}}));
        }
        // Looks at the listed cheques and those found through the months together. A last cheque
        // that is also due gets two alerts, told apart by the "check:" and "checks_last:" keys.
        if (const std::optional<QJsonObject> last = lastChequeLeft(lease, held)) {
            const QString checkId = last->value("id").toString();
            cheques.append(alert(QStringLiteral("checks_last:%1:%2").arg(id, checkId), "checks_last",
                                 {{"period", last->value("period")},
                                  {"amount", demoAmount(demoAgorot(last->value("amount")))},
                                  {"checkId", checkId},
                                  {"number", last->value("number")}}));
        }
        // What a late month still owes, as the lease's balance counts it.
        for (const QJsonValue &m : lease.value("months").toArray()) {
            const QJsonObject month = m.toObject();
            // A month of 5,000 with 2,000 paid owes 3,000. Once the rest is paid the alert goes,
            // even if the status still reads late.
            const qint64 owes = demoAgorot(month.value("amount")) - demoAgorot(month.value("paid"));
            if (month.value("status").toString() != u"late" || owes <= 0)
                continue;
            const QString period = month.value("period").toString();
            // Rent and an older debt can be late for the same period; the ":debt" ending keeps
            // their keys apart, as in "late:r1:2026-02" and "late:r1:2026-02:debt".
            const bool debt = month.value("kind").toString() == u"debt";
            late.append(alert(QStringLiteral("late:%1:%2%3").arg(id, period, debt ? QStringLiteral(":debt") : QString()),
                              "late",
                              {{"period", period},
                               {"days", month.value("lateDays").toInt()},
                               {"amount", demoAmount(owes)},
                               {"debt", debt}}));
        }
        const QString endsOn = lease.value("endsOn").toString();
        // The end date is part of the key, so a lease that is extended gets a new alert when its
        // new end comes near.
        if (const std::optional<int> days = endsInDays(lease, today))
            ends.append(alert(QStringLiteral("ends:%1:%2").arg(id, endsOn), "ends", {{"days", *days}}));
        const QDate ended = QDate::fromString(endsOn, Qt::ISODate);
        // Needs the page's own flag as well as a readable date. The days are held at zero or more,
        // in case the flag is set while the date is still ahead.
        if (lease.value("active").toBool() && lease.value("pastEnd").toBool() && ended.isValid())
            ends.append(alert(QStringLiteral("ended:%1:%2").arg(id, endsOn), "ended",
                              {{"days", int(std::max<qint64>(0, ended.daysTo(today)))}}));
    }
    QJsonArray alerts;
    for (const QJsonArray *part : {&cheques, &late, &ends}) {
        for (const QJsonValue &v : *part)
            alerts.append(v);
    }
    return alerts;
}
