/*
 * Builds the landlord's rentals page from a fixed table of units, with dates and statuses worked
 * out from the day passed in. Each lease gets a year of months, then its cheques and extra
 * charges; demoLeaseStanding next decides what is paid, waiting or late, and demoLeaseSettle
 * carries that into the year's cells, the open balance and the current month. demoRentalsTotals
 * sums the current months last. That order matters, as each step reads what the one before it
 * wrote. The state is in the JSON passed in, so these steps can be run again on a lease or page
 * that has changed.
 */
#include "tests/server/DemoRentals.h"

#include "tests/server/DemoAlerts.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoRentalCharges.h"
#include "tests/server/DemoTenantChecks.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

// Fixed-width text that sorts in time order, which lets the code below compare months as strings.
QString period(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM"));
}

// The day has to exist in every month it is used with, since an invalid date turns into an empty
// text. The largest day passed here is 28.
QString dayOf(const QDate &month, int day)
{
    return QDate(month.year(), month.month(), day).toString(Qt::ISODate);
}

// A row's place in the table is the lease's identity: it sets the id, client id, due day and
// cheque number, and other tables refer to it. A row inserted in the middle shifts all of these
// for the rows after it, so new rows belong at the end.
struct Unit
{
    const char *building; // empty: outside the buildings
    const char *address;
    const char *unit;
    const char *kind;
    const char *tenant;
    // Whole shekels for one month, also where one payment covers several.
    int rent;
    const char *method;
    // How many months one payment covers.
    int every;
    // This month: "ok", "slow", "late", "part", "wait", "check"; "ended" for a lease that ended.
    const char *state;
};

const Unit UNITS[] = {
    {"bg1", "הגפן 12, חיפה", "דירה 1", "apartment", "נועה לוי", 5200, "transfer", 1, "ok"},
    {"bg1", "הגפן 12, חיפה", "דירה 2", "apartment", "דני כהן", 4800, "transfer", 1, "late"},
    {"bg1", "הגפן 12, חיפה", "דירה 3", "apartment", "מיכל אדלר", 5100, "checks", 1, "check"},
    {"bg1", "הגפן 12, חיפה", "דירה 4", "apartment", "יוסי אברהם", 4950, "bit", 1, "ok"},
    {"bg1", "הגפן 12, חיפה", "דירה 5", "apartment", "רונית גולן", 5300, "transfer", 1, "part"},
    {"bg1", "הגפן 12, חיפה", "דירה 6", "apartment", "אבי מזרחי", 5000, "transfer", 2, "ok"},
    {"bg1", "הגפן 12, חיפה", "דירה 7", "apartment", "שירה פרץ", 5450, "transfer", 1, "slow"},
    {"bg1", "הגפן 12, חיפה", "דירה 8", "apartment", "עומר ביטון", 4700, "cash", 1, "wait"},
    {"bg1", "הגפן 12, חיפה", "דירה 9", "apartment", "תמר שושן", 5600, "checks", 3, "check"},
    {"bg1", "הגפן 12, חיפה", "דירה 10", "apartment", "אלון דהן", 5150, "transfer", 1, "late"},
    {"bg1", "הגפן 12, חיפה", "דירה 11", "apartment", "ליאת אזולאי", 4900, "transfer", 1, "ok"},
    {"bg1", "הגפן 12, חיפה", "דירה 12", "apartment", "גיל חדד", 5250, "card", 1, "ok"},
    {"bg1", "הגפן 12, חיפה", "חנות 1", "shop", "מאפיית השכונה", 9800, "transfer", 1, "ok"},
    {"bg1", "הגפן 12, חיפה", "חנות 2", "shop", "פרחי הגפן", 8600, "checks", 1, "late"},
    {"bg1", "הגפן 12, חיפה", "מחסן 1", "storage", "נגרות השרון", 900, "transfer", 3, "ok"},
    {"bg1", "הגפן 12, חיפה", "חניה 4", "parking", "נועה לוי", 350, "transfer", 1, "ok"},
    {"bg2", "שדרות הנשיא 88, חיפה", "משרד 101", "office", "רוזן ושות׳ עורכי דין", 12500, "transfer", 1, "ok"},
    {"bg2", "שדרות הנשיא 88, חיפה", "משרד 102", "office", "סטודיו קו", 7400, "transfer", 1, "wait"},
    {"bg2", "שדרות הנשיא 88, חיפה", "משרד 103", "office", "הנדסת כרמל", 9900, "checks", 2, "check"},
    {"bg2", "שדרות הנשיא 88, חיפה", "משרד 104", "office", "ד״ר אורית בן דוד", 6800, "transfer", 1, "late"},
    {"bg2", "שדרות הנשיא 88, חיפה", "משרד 201", "office", "מחשוב צפון", 11200, "transfer", 3, "ok"},
    {"bg2", "שדרות הנשיא 88, חיפה", "משרד 202", "office", "קליניקה לפיזיותרפיה", 7100, "card", 1, "part"},
    {"bg2", "שדרות הנשיא 88, חיפה", "משרד 203", "office", "משרד רואי חשבון לוין", 8300, "transfer", 1, "ok"},
    {"bg2", "שדרות הנשיא 88, חיפה", "משרד 204", "office", "ביטוח הכרמל", 8800, "transfer", 1, "slow"},
    {"bg2", "שדרות הנשיא 88, חיפה", "משרד 301", "office", "אדריכלות מור", 10400, "checks", 1, "check"},
    {"bg2", "שדרות הנשיא 88, חיפה", "משרד 302", "office", "תרגומים בע״מ", 5900, "transfer", 1, "ok"},
    {"bg2", "שדרות הנשיא 88, חיפה", "משרד 303", "office", "קורסים אונליין", 6300, "transfer", 1, "ended"},
    {"bg2", "שדרות הנשיא 88, חיפה", "חנות 1", "shop", "קפה הנשיא", 13200, "transfer", 1, "ok"},
    {"bg2", "שדרות הנשיא 88, חיפה", "חנות 2", "shop", "אופטיקה ברק", 11800, "transfer", 1, "late"},
    {"bg2", "שדרות הנשיא 88, חיפה", "חניה 12", "parking", "הנדסת כרמל", 450, "transfer", 1, "ok"},
    {"", "מוריה 8, חיפה", "", "apartment", "גלית פרץ", 4600, "transfer", 1, "ok"},
    {"", "הרצל 40, חיפה", "", "shop", "מספרת הרצל", 7600, "checks", 2, "check"},
    {"", "החלוץ 17, חיפה", "", "apartment", "אורי ברק", 5400, "transfer", 1, "late"},
    {"", "הנביאים 5, חיפה", "", "apartment", "סיון מלכה", 4300, "bit", 1, "ok"},
    {"", "יפו 120, חיפה", "", "office", "שמאות צפון", 6900, "transfer", 1, "wait"},
    {"", "בן גוריון 22, חיפה", "", "apartment", "רועי קדוש", 6100, "transfer", 1, "slow"},
    {"", "הפרחים 3, טירת כרמל", "", "apartment", "אנה קוזלוב", 3900, "cash", 1, "part"},
    {"", "העצמאות 61, חיפה", "", "storage", "ספרי העצמאות", 1200, "transfer", 1, "ok"},
    {"", "אבא חושי 140, חיפה", "", "apartment", "עידן שגיא", 5800, "transfer", 1, "past"},
    {"", "מסדה 9, חיפה", "", "apartment", "הילה נחום", 4400, "transfer", 1, "ok"},
};

// Leases brought into the system after they began: only their last `months` months
// are tracked; the months of the year before those are from before the system, for
// the landlord to mark paid or not by hand.
struct Tracked
{
    int lease; // its place among UNITS
    int months;
};

// {10, 4} tracks this month and the three before it on lease 10; its eight older cells in the year
// are marked as from before the system.
const Tracked LATE_TRACKED[] = {{10, 4}, {25, 7}, {33, 2}, {37, 5}};

// The default of 12 is the whole year the page shows, so no month of an unlisted lease falls
// before its tracking.
int trackedMonths(int lease)
{
    for (const Tracked &t : LATE_TRACKED) {
        if (t.lease == lease)
            return t.months;
    }
    return 12;
}

// An amount as the leases write it: whole shekels without decimals.
QString shekels(qint64 agorot)
{
    // 520000 agorot becomes "5200"; an amount with odd agorot, such as 520050, goes to demoAmount.
    return agorot % 100 == 0 ? QString::number(agorot / 100) : demoAmount(agorot);
}

// The status of a month `back` months before this one. Past months were all paid,
// some of them late: what a lease still owes is this month's rent, so the page's
// late sum, the leases' open balances and the open documents are one figure.
QString pastStatus(int lease, int back)
{
    // Arithmetic in place of chance, so a lease shows the same history on each run. Lease 0 five
    // months back gives 15 % 11 = 4, paid late; one month back gives 3, paid on time.
    const int k = (lease * 7 + back * 3) % 11;
    return k == 0 || k == 4 ? QStringLiteral("slow") : QStringLiteral("ok");
}

// This month's status on the demo's day: rent not yet due waits, rent past its due
// day and unpaid is late, and a payment is never dated after today.
QString statusToday(const QString &state, int dueDay, const QDate &today)
{
    // A slow payment is dated the 18th, so before that day it cannot have come in yet. With rent
    // due on the 7th, the month waits up to and including the 7th, is late from the 8th to the
    // 17th and shows as paid slowly from the 18th.
    if (state == u"slow")
        return today.day() >= 18 ? state : dueDay < today.day() ? QStringLiteral("late") : QStringLiteral("wait");
    if (state == u"late")
        return dueDay < today.day() ? state : QStringLiteral("wait");
    return state;
}

// `i` is the lease's place in the table and spreads the due days over the 1st to the 10th.
// `lateDays` is used only for a late month.
QJsonObject month(const QDate &m, int rent, const QString &status, int lateDays, const QDate &today, int i)
{
    QJsonObject o{{"period", period(m)},
                  {"due", dayOf(m, 1 + i % 10)},
                  {"amount", QString::number(rent)},
                  {"status", status}};
    if (status == u"ok" || status == u"slow") {
        const QString paidOn = dayOf(m, status == u"ok" ? 1 + i % 5 : 18);
        o.insert("paid", QString::number(rent));
        // ISO dates compare correctly as text. A payment set for the 4th is dated the 2nd when
        // today is the 2nd; past months keep their dates.
        o.insert("paidOn", std::min(paidOn, today.toString(Qt::ISODate)));
    } else if (status == u"late") {
        o.insert("paid", "0");
        o.insert("lateDays", lateDays);
    } else {
        o.insert("paid", "0");
    }
    return o;
}

// A month paid by its deposited cheque while the cheque's document is still a
// draft: the rent is no income until the document is issued, so the month waits on
// it (unpaid, not late), keeping what the deposit paid it; once issued, the month
// is paid again. A cheque no longer deposited leaves the month to owe its rent.
void holdForDraft(QJsonObject &m)
{
    const QJsonObject cheque = m.value("check").toObject();
    const bool deposited = cheque.value("status").toString() == u"deposited";
    bool draft = false;
    bool issued = false;
    for (const QJsonValue &v : m.value("docs").toArray()) {
        const QJsonObject d = v.toObject();
        // Counts only documents that pay this month directly; one lent by the cheque of an earlier
        // month is handled with the coverage in demoLeaseStanding.
        if (!d.contains("pays") || d.value("covers").toBool())
            continue;
        const QString status = d.value("status").toString();
        draft = draft || status == u"draft";
        issued = issued || status == u"issued";
    }
    // One issued document is enough to end the wait, even beside a draft.
    const bool waits = deposited && draft && !issued;
    if (waits && m.value("status").toString() == u"ok") {
        // The paid sum and date are set aside before they are overwritten, since nothing else in
        // the month keeps them.
        m.insert("draftPaid", QJsonObject{{"paid", m.value("paid")}, {"paidOn", m.value("paidOn")}});
        m.insert("status", "wait");
        m.insert("paid", "0");
        m.remove("paidOn");
        m.remove("lateDays");
    } else if (!waits && m.contains("draftPaid")) {
        // take also removes the saved payment, so it is restored at most once. If the cheque is no
        // longer deposited, the month stays at "wait" with nothing paid, and the caller then dates
        // it by its due day.
        const QJsonObject was = m.take("draftPaid").toObject();
        if (deposited && issued) {
            m.insert("status", "ok");
            m.insert("paid", was.value("paid"));
            if (was.value("paidOn").isString())
                m.insert("paidOn", was.value("paidOn"));
        }
    }
}

// What a month not yet late is billed by its issued tax invoices and still open: a
// rent month invoiced ahead of its day is owed as the invoice is, before it is late.
qint64 billedAhead(const QJsonObject &month)
{
    qint64 open = 0;
    for (const QJsonValue &v : month.value("docs").toArray()) {
        const QJsonObject d = v.toObject();
        // An invoice paid beyond its sum counts as zero and does not reduce what other invoices
        // leave open.
        if (d.contains("bills") && d.value("status").toString() == u"issued")
            open += std::max<qint64>(0, demoAgorot(d.value("open")));
    }
    return open;
}

} // namespace

// Run it after demoLeaseStanding: it copies the statuses and does not decide them.
void demoLeaseSettle(QJsonObject &lease)
{
    const QJsonArray months = lease.value("months").toArray();
    QJsonArray year = lease.value("year").toArray();
    qint64 open = 0;
    for (const QJsonValue &v : months) {
        const QJsonObject m = v.toObject();
        // The opening debt is owed as a late month is, and has no cell in the year.
        if (m.value("status").toString() == u"late")
            open += std::max<qint64>(0, demoAgorot(m.value("amount")) - demoAgorot(m.value("paid")));
        else
            open += billedAhead(m);
        if (m.value("kind").toString() == u"debt")
            continue;
        for (int k = 0; k < year.size(); ++k) {
            QJsonObject cell = year.at(k).toObject();
            if (cell.value("period") == m.value("period")) {
                cell.insert("status", m.value("status"));
                year[k] = cell;
            }
        }
    }
    lease.insert("year", year);
    lease.insert("open", shekels(open));
    // A lease without a current month, such as an ended one, does not gain one here.
    if (!lease.contains("month"))
        return;
    const QJsonValue now = lease.value("month").toObject().value("period");
    // `month` is a separate copy of an entry in `months`, and the page's totals read that copy, so
    // it has to be refreshed after a change of status.
    for (const QJsonValue &v : months) {
        if (v.toObject().value("period") == now && v.toObject().value("kind").toString() != u"debt")
            lease.insert("month", v);
    }
}

// Works out each month again from the cheques, documents and due dates, so it can be repeated
// after any of them changes. Months marked by hand keep out of the cheque and draft rules, and an
// unpaid one is still dated by its due day. The opening debt is passed over.
void demoLeaseStanding(QJsonObject &lease, const QDate &today)
{
    const int every = std::max(1, lease.value("payEvery").toInt(1));
    const QJsonArray checks = lease.value("checks").toArray();
    QJsonArray months = lease.value("months").toArray();
    QSet<QString> named; // the cheques a month already names
    for (const QJsonValue &v : months) {
        if (v.toObject().contains("check"))
            named.insert(v.toObject().value("check").toObject().value("id").toString());
    }
    for (int k = 0; k < months.size(); ++k) {
        QJsonObject m = months.at(k).toObject();
        if (m.value("kind").toString() == u"debt")
            continue;
        const QString p = m.value("period").toString();
        const bool byHand = m.contains("marked");
        if (!byHand)
            holdForDraft(m);
        const QString st = m.value("status").toString();
        const bool unpaid = st == u"wait" || st == u"late";
        // An unpaid month takes the waiting cheque written for the same period. Each cheque goes
        // to one month, so two entries of one period cannot both rely on it.
        if (unpaid && !byHand && !m.contains("check")) {
            for (const QJsonValue &v : checks) {
                const QJsonObject c = v.toObject();
                const QString id = c.value("id").toString();
                if (c.value("period").toString() == p && c.value("status").toString() == u"wait" && !named.contains(id)) {
                    m.insert("check", QJsonObject{{"id", id}, {"number", c.value("number")}, {"date", c.value("date")},
                                                  {"amount", c.value("amount")}, {"status", "wait"}});
                    named.insert(id);
                    break;
                }
            }
        }
        const bool covered = m.value("covered").toBool();
        // For leases paying several months at once: looks for an earlier month's cheque that also
        // pays this one. Months already covered are checked again, as their cheque may have
        // changed since. A month with its own cheque or with part of its rent paid is left alone.
        if (every > 1 && !byHand && !m.contains("check") && (covered || (unpaid && demoAgorot(m.value("paid")) == 0))) {
            // The latest cheque, waiting or deposited, of the months whose payment
            // reaches this one.
            const QDate first = QDate::fromString(p + u"-01", Qt::ISODate);
            // Paying every 3 months, June 2026 can be covered by a cheque of "2026-04" or
            // "2026-05". A cheque of an earlier month ends before June, and June's own is attached
            // directly above.
            const QString from = period(first.addMonths(1 - every));
            std::optional<QJsonObject> by;
            for (const QJsonValue &v : checks) {
                const QJsonObject c = v.toObject();
                const QString of = c.value("period").toString();
                const QString s = c.value("status").toString();
                // `>=` keeps the latest month whatever the order of the list, and the later entry
                // where two share a month.
                if (of >= from && of < p && (s == u"wait" || s == u"deposited") && (!by || of >= by->value("period").toString()))
                    by = c;
            }
            // The cheque's document is the month's while the cheque pays it.
            QJsonArray docs = m.value("docs").toArray();
            const bool hadDocs = m.contains("docs");
            // Documents lent on an earlier run are dropped first; without this each run would add
            // the same document once more. Backwards, as removal shifts the entries.
            for (int d = int(docs.size()) - 1; d >= 0; --d) {
                if (docs.at(d).toObject().value("covers").toBool())
                    docs.removeAt(d);
            }
            if (by) {
                // Paid once the cheque is deposited and its document issued: a draft
                // is no income yet, and the month waits on it.
                const bool paid = by->value("status").toString() == u"deposited"
                                  && by->value("doc").toObject().value("status").toString() != u"draft";
                const QDate of = QDate::fromString(by->value("period").toString() + u"-01", Qt::ISODate);
                m.insert("covered", true);
                // The last month the cheque pays: from "2026-04" every 3 months, that is
                // "2026-06".
                m.insert("until", period(of.addMonths(every - 1)));
                m.insert("status", paid ? "ok" : "wait");
                m.insert("paid", paid ? m.value("amount").toString() : QStringLiteral("0"));
                if (paid)
                    m.insert("paidOn", by->value("statusOn").toString(today.toString(Qt::ISODate)));
                else
                    m.remove("paidOn");
                m.remove("lateDays");
                if (paid && by->value("doc").isObject()) {
                    // The copy is marked as paying this month's amount, and `covers` tells it from
                    // the month's own documents.
                    QJsonObject ref = by->value("doc").toObject();
                    ref.insert("pays", m.value("amount"));
                    ref.insert("covers", true);
                    docs.append(ref);
                }
            } else if (covered) {
                // Its cheque came back or was taken away: the month owes its rent itself.
                m.remove("covered");
                // The month returns to plain unpaid here and goes on to the dating below, which
                // may make it late at once.
                m.remove("until");
                m.insert("status", "wait");
                m.insert("paid", "0");
                m.remove("paidOn");
            }
            // A month that had no document list and needs none does not gain an empty one.
            if (hadDocs || !docs.isEmpty())
                m.insert("docs", docs);
            // A covered month's status is settled by its cheque and must not reach the due-day
            // check, which could turn a waiting month late.
            if (by) {
                months[k] = m;
                continue;
            }
        }
        // Read again because the coverage above may have changed it. Only waiting and late months
        // are dated; "ok", "slow" and "ended" stay as they are.
        const QString now = m.value("status").toString();
        if (now != u"wait" && now != u"late") {
            months[k] = m;
            continue;
        }
        const bool cheque = m.value("check").toObject().value("status").toString() == u"wait";
        const QDate due = QDate::fromString(m.value("due").toString(), Qt::ISODate);
        // Three things keep rent from becoming late after its day: a cheque still waiting, the
        // landlord's agreement to wait, and a deposit whose document is a draft.
        if (!byHand && (cheque || m.value("held").toBool() || m.contains("draftPaid"))) {
            m.insert("status", "wait");
            m.remove("lateDays");
        } else if (due.isValid() && due < today) {
            m.insert("status", "late");
            m.insert("lateDays", int(due.daysTo(today)));
        } else {
            m.insert("status", "wait");
            m.remove("lateDays");
        }
        months[k] = m;
    }
    lease.insert("months", months);
}

// `lease` must be a place in the table, as it is used unchecked. The search then ends at that row
// at the latest. Lease 15, a parking space, has the tenant of lease 0, so both give "cg-1".
QString demoTenantId(int lease)
{
    // A tenant who rents more than one unit (a flat and its parking) is one client
    // of the business, named by the first lease they hold: their documents and
    // balance are on one client's page, not split between two of the same name.
    const char *tenant = UNITS[lease].tenant;
    int first = 0;
    while (qstrcmp(UNITS[first].tenant, tenant) != 0)
        ++first;
    return QStringLiteral("cg-%1").arg(first + 1);
}

QJsonObject demoLandlordRentals(const QDate &today)
{
    const QDate thisMonth(today.year(), today.month(), 1);
    QJsonArray rentals;
    QHash<QString, int> bRented;
    // Counts the rows and also varies due days, dates and numbers, so it must move on exactly once
    // per unit.
    int i = 0;
    for (const Unit &u : UNITS) {
        const QString id = QStringLiteral("rg-%1").arg(i + 1);
        const QString state = QString::fromLatin1(u.state);
        const bool ended = state == u"ended";
        QString now = state;
        int paid = 0;
        if (state == u"part") {
            now = QStringLiteral("late");
            // Half the rent in whole shekels: 5300 gives 2650. The month counts as late, with the
            // paid half added further down.
            paid = u.rent / 2;
        } else if (state == u"check") {
            now = QStringLiteral("wait");
        } else if (state == u"past") {
            // Still in the flat after the lease's end, this month's rent not paid.
            now = QStringLiteral("late");
        }
        // The due day here has to follow the same 1 + i % 10 as in month and in `payDay`, or a
        // month would be late against a different day than the one shown.
        now = statusToday(now, 1 + i % 10, today);
        const int lateDays = std::max(1, today.day() - (1 + i % 10));
        const int tracked = trackedMonths(i);
        QJsonArray months, year;
        // Oldest first, so the last entry of `months` is the current month, which the code after
        // the loop depends on.
        for (int back = 11; back >= 0; --back) {
            const QDate m = thisMonth.addMonths(-back);
            const bool before = back >= tracked;
            // With 4 tracked months, those 11 to 4 back are "none". An ended lease has "none" for
            // the two months before this one, while this month carries "ended".
            const QString st = back == 0                 ? now
                               : before || (ended && back < 3) ? QStringLiteral("none")
                                                               : pastStatus(i, back);
            // A "none" month appears only as a cell, so the year has twelve cells while `months`
            // may be shorter.
            if (st != u"none")
                months.append(month(m, u.rent, st, back == 0 ? lateDays : 30 * back, today, i));
            QJsonObject cell{{"period", period(m)}, {"status", st}};
            if (before)
                cell.insert("before", true);
            // The first month of the payment group, counted from January: paying every 3 months,
            // May gives (5 - 1) % 3 = 1 and so points to April. Leases paying by cheque have this
            // replaced below.
            if (u.every > 1)
                cell.insert("pay", period(m.addMonths(-((m.month() - 1) % u.every))));
            year.append(cell);
        }
        // A copy of the last month; each change below has to be put back into the array to count.
        QJsonObject cur = months.isEmpty() ? QJsonObject() : months.last().toObject();
        if (paid > 0 && !cur.isEmpty()) {
            // Half the rent came in on its day, or today when its day is still ahead:
            // the month's receipt is dated then, never after today.
            cur.insert("paid", QString::number(paid));
            cur.insert("paidOn", std::min(dayOf(thisMonth, 1 + i % 10), today.toString(Qt::ISODate)));
            months[months.size() - 1] = cur;
        }
        // The tenant the landlord agreed to wait for: this month's rent is not late
        // past its day, as the calendar would make any other unpaid month.
        if (state == u"wait" && !cur.isEmpty()) {
            cur.insert("held", true);
            months[months.size() - 1] = cur;
        }
        if (state == u"check" && !cur.isEmpty()) {
            cur.insert("check", QJsonObject{{"id", QStringLiteral("chk-%1").arg(i + 1)},
                                            {"number", QString::number(40100 + i)},
                                            {"date", dayOf(thisMonth, 10)},
                                            {"amount", QString::number(u.rent)},
                                            {"status", "wait"}});
            months[months.size() - 1] = cur;
        }
        const QString building = QString::fromLatin1(u.building);
        const bool inMonth = !ended;
        // An ended lease no longer occupies its unit, and units outside the buildings have no
        // building to count in.
        if (inMonth && !building.isEmpty())
            bRented[building] += 1;
        QJsonObject r{{"id", id},
                      {"clientId", demoTenantId(i)},
                      {"clientName", QString::fromUtf8(u.tenant)},
                      {"address", QString::fromUtf8(u.address)},
                      {"unitName", QString::fromUtf8(u.unit)},
                      {"kind", QString::fromLatin1(u.kind)},
                      {"buildingId", building},
                      {"buildingName", building.isEmpty() ? QString() : QString::fromUtf8(u.address)},
                      {"rent", QString::number(u.rent)},
                      {"monthAmount", QString::number(u.rent)},
                      {"payDay", 1 + i % 10},
                      {"payMethod", QString::fromLatin1(u.method)},
                      {"payEvery", u.every},
                      {"type", "tax_invoice"},
                      {"typeName", QStringLiteral("חשבונית מס")},
                      {"active", !ended},
                      {"pastEnd", state == u"past"},
                      {"startsOn", dayOf(thisMonth.addMonths(-14 - i % 9), 1)},
                      {"endsOn", state == u"past" ? dayOf(thisMonth.addMonths(-1), 1)
                                                  : dayOf(thisMonth.addMonths(3 + i % 20), 1)},
                      {"year", year},
                      {"months", months}};
        // The first tracked month: 4 tracked months give the month three before this one.
        if (tracked < 12)
            r.insert("firstMonth", period(thisMonth.addMonths(1 - tracked)));
        if (ended)
            r.insert("endedOn", dayOf(thisMonth.addMonths(-2), 28));
        if (inMonth && !cur.isEmpty())
            r.insert("month", cur);
        // Cheques come first, because the grouping below and demoLeaseStanding read them.
        addDemoTenantChecks(r, i, thisMonth);
        // A lease paying a few months at a time by cheque pays from each cheque's
        // month: the year's months group by the cheque that pays them.
        if (u.every > 1 && !r.value("checks").toArray().isEmpty()) {
            QJsonArray cells = r.value("year").toArray();
            for (int k = 0; k < cells.size(); ++k) {
                QJsonObject cell = cells.at(k).toObject();
                const QDate at = QDate::fromString(cell.value("period").toString() + u"-01", Qt::ISODate);
                for (const QJsonValue &v : r.value("checks").toArray()) {
                    const QDate of = QDate::fromString(v.toObject().value("period").toString() + u"-01", Qt::ISODate);
                    // A cheque owns its own month and the `every` - 1 after it. Where two cheques
                    // reach the same month, the later one in the list wins.
                    if (of <= at && at < of.addMonths(u.every))
                        cell.insert("pay", period(of));
                }
                cells[k] = cell;
            }
            r.insert("year", cells);
        }
        // Comes before the standing is worked out, so the charge rows take their paid sums from
        // the statuses the months were built with.
        addDemoRentalCharges(r, i, thisMonth);
        demoLeaseStanding(r, today);
        demoLeaseSettle(r);
        rentals.append(r);
        ++i;
    }
    // Takes the whole list, so it runs once after the last lease is added.
    demoNumberChequeInvoices(rentals);
    // `units` is the size of the building, not its number of leases, and the difference is what
    // stands empty: 18 units with 16 rented in the first, 16 with 13 in the second. Captures the
    // counts by reference, so it is used after the loop has filled them.
    const auto buildingOf = [&](const char *id, const QString &name, int units) {
        QJsonArray list;
        for (int k = 0; k < units; ++k)
            list.append(QJsonObject{{"id", QStringLiteral("%1-u%2").arg(QLatin1String(id)).arg(k + 1)}});
        const QString key = QString::fromLatin1(id);
        return QJsonObject{{"id", key},
                           {"name", name},
                           {"address", name},
                           {"units", list},
                           {"rented", bRented.value(key)}};
    };
    const QJsonArray buildings{buildingOf("bg1", QStringLiteral("הגפן 12"), 18),
                               buildingOf("bg2", QStringLiteral("שדרות הנשיא 88"), 16)};
    // `missing` names fields that the draft's `data` lacks. The client numbers lie beyond the 40
    // that demoTenantId can give, so they meet no tenant.
    const QJsonArray drafts{
        QJsonObject{{"id", "rdg-1"},
                    {"clientId", "cg-90"},
                    {"clientName", QStringLiteral("משה אלמוג")},
                    {"missing", QJsonArray{"rent", "startsOn"}},
                    {"data", QJsonObject{{"address", QStringLiteral("הגפן 12, חיפה")}, {"kind", "apartment"}}}},
        QJsonObject{{"id", "rdg-2"},
                    {"clientId", "cg-91"},
                    {"clientName", QStringLiteral("נטע רביד")},
                    {"missing", QJsonArray{"address"}},
                    {"data", QJsonObject{{"rent", "4700"}, {"kind", "apartment"}}}},
    };
    // The month starts with its period alone; demoRentalsTotals needs it to pick the right months
    // and fills in the sums.
    QJsonObject page{{"month", QJsonObject{{"period", period(thisMonth)}}},
                     {"rentals", rentals},
                     {"buildings", buildings},
                     {"drafts", drafts}};
    demoRentalsTotals(page);
    return page;
}

// Adds up the leases' current months for the page and for each building, replacing earlier sums,
// so it can be run again after a lease changes.
void demoRentalsTotals(QJsonObject &page)
{
    struct Sums
    {
        qint64 expected = 0, received = 0, late = 0;
        int lateCount = 0;
    };
    QJsonObject month = page.value("month").toObject();
    const QString now = month.value("period").toString();
    Sums all;
    QHash<QString, Sums> byBuilding;
    for (const QJsonValue &v : page.value("rentals").toArray()) {
        const QJsonObject lease = v.toObject();
        const QJsonObject m = lease.value("month").toObject();
        // Leaves out leases with no current month, months paid by an earlier month's cheque, whose
        // rent is not expected now, and months of another period. If the page names no period,
        // that last test is skipped.
        if (m.isEmpty() || m.value("covered").toBool() || (!now.isEmpty() && m.value("period").toString() != now))
            continue;
        const qint64 amount = demoAgorot(m.value("amount"));
        const qint64 paid = demoAgorot(m.value("paid"));
        const bool late = m.value("status").toString() == u"late";
        // Each lease counts once for the page and once for its building. Those outside the
        // buildings gather under an empty id.
        for (Sums *s : {&all, &byBuilding[lease.value("buildingId").toString()]}) {
            s->expected += amount;
            s->received += paid;
            // Only the unpaid part is late: 5300 with 2650 paid adds 2650 and one late lease.
            s->late += late ? std::max<qint64>(0, amount - paid) : 0;
            s->lateCount += late ? 1 : 0;
        }
    }
    const auto fill = [](QJsonObject &o, const Sums &s) {
        o.insert("expected", shekels(s.expected));
        o.insert("received", shekels(s.received));
        o.insert("open", shekels(std::max<qint64>(0, s.expected - s.received)));
        o.insert("late", shekels(s.late));
    };
    // Writes into a copy of the month, which therefore goes back into the page right after.
    fill(month, all);
    page.insert("month", month);
    QJsonArray buildings = page.value("buildings").toArray();
    for (int k = 0; k < buildings.size(); ++k) {
        QJsonObject b = buildings.at(k).toObject();
        // A building without leases gets zeros, so its fields are present all the same.
        const Sums s = byBuilding.value(b.value("id").toString());
        fill(b, s);
        b.insert("lateCount", s.lateCount);
        buildings[k] = b;
    }
    page.insert("buildings", buildings);
}

// Works on a copy and returns it. It can be repeated on a lease already shown, since both values
// are worked out again for the day given.
QJsonObject demoLeaseShown(QJsonObject lease, const QDate &today)
{
    // The rent per month is the one in force this month, after any change of it.
    const QString now = today.toString(QStringLiteral("yyyy-MM"));
    QString from;
    for (const QJsonValue &v : lease.value("rents").toArray()) {
        const QString at = v.toObject().value("from").toString().left(7);
        // Picks the latest change that has begun, whatever the order of the list. With rents from
        // "2026-01" and "2026-09", June takes the first. If none has begun, `monthAmount` stays as
        // it was.
        if (at <= now && at >= from) {
            from = at;
            lease.insert("monthAmount", v.toObject().value("rent"));
        }
    }
    // Removed when there is no number of days to show, so one from an earlier day does not linger.
    if (const std::optional<int> days = DemoAlerts::endsInDays(lease, today))
        lease.insert("endsInDays", *days);
    else
        lease.remove("endsInDays");
    return lease;
}

// The refreshed leases go into the page before the alerts are worked out, because the alerts are
// taken from that page.
void demoRentalsAlerts(QJsonObject &page, const QDate &today)
{
    QJsonArray rentals = page.value("rentals").toArray();
    for (int k = 0; k < rentals.size(); ++k)
        rentals[k] = demoLeaseShown(rentals.at(k).toObject(), today);
    page.insert("rentals", rentals);
    page.insert("alerts", DemoAlerts::rentalAlerts(page, today));
}
