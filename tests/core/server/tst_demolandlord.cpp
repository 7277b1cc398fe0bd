// The demo's landlord business "נכסי גפן" over real sockets, as the program meets
// it: a rent cheque deposited from a lease's rent block leaves its month paid with
// its draft document, which the documents and the drafts list serve; a tenant's
// documents (its months' and its cheques' receipt) are listed for that client; the months from before a lease was
// tracked take a mark and give it back; a lease's open balance is what its late
// months owe; a seeded lease's end date stays as the days pass, counted down to it
// and past it after, its days left the same in every answer that carries it; the lease left with its last cheque is told so until more
// come or that one is deposited.
#include "tests/core/server/DemoSession.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoService.h"
#include "tests/server/DemoClock.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

using LandlordAnswer = DemoAnswer;

// The demo signed in on the landlord's business; its cookie stays in the manager's jar.
class LandlordSession : public DemoSession
{
public:
    bool start() { return DemoSession::start(QString::fromLatin1(DemoService::LANDLORD_BUSINESS)); }

    QJsonObject lease(const QString &id) { return call("GET", "/api/rentals/" + id.toUtf8()).json.value("rental").toObject(); }

    QJsonObject pageRow(const QString &id)
    {
        for (const QJsonValue &v : call("GET", "/api/rentals").json.value("rentals").toArray()) {
            if (v.toObject().value("id").toString() == id)
                return v.toObject();
        }
        return {};
    }

    QJsonArray documents(const QByteArray &query = {})
    {
        return call("GET", "/api/documents" + query).json.value("documents").toArray();
    }
};

QJsonObject landlordRow(const QJsonObject &lease, const char *list, const QString &period)
{
    for (const QJsonValue &v : lease.value(QLatin1String(list)).toArray()) {
        if (v.toObject().value("period").toString() == period)
            return v.toObject();
    }
    return {};
}

QStringList landlordIds(const QJsonArray &list)
{
    QStringList ids;
    for (const QJsonValue &v : list)
        ids.append(v.toObject().value("id").toString());
    return ids;
}

// What a lease's late months still owe, in agorot.
qint64 landlordOwed(const QJsonObject &lease)
{
    qint64 owed = 0;
    for (const QJsonValue &v : lease.value("months").toArray()) {
        const QJsonObject m = v.toObject();
        if (m.value("kind").toString() != u"debt" && m.value("status").toString() == u"late")
            owed += std::max<qint64>(0, demoAgorot(m.value("amount")) - demoAgorot(m.value("paid")));
    }
    return owed;
}

} // namespace

class DemoLandlordTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void depositLeavesTheMonthWaitingOnItsDraft_data();
    void depositLeavesTheMonthWaitingOnItsDraft();
    void tenantDocumentsAreListedForTheClient();
    void monthsBeforeTrackingTakeAMark();
    void openBalanceIsWhatLateMonthsOwe();
    void pageComesMostUrgentFirst_data();
    void pageComesMostUrgentFirst();
    void seededLeaseEndStaysAsTheDaysPass();
    void everyLeaseAnswerCountsTheDaysLeftAsTheList_data();
    void everyLeaseAnswerCountsTheDaysLeftAsTheList();
    void lastChequeAsksForNewOnes_data();
    void lastChequeAsksForNewOnes();
};

void DemoLandlordTest::depositLeavesTheMonthWaitingOnItsDraft_data()
{
    QTest::addColumn<QString>("lease");
    QTest::addColumn<QString>("type");
    QTest::newRow("a shop, every two months (מספרת הרצל)") << "rg-32" << "tax_invoice";
    QTest::newRow("a flat, its cheque returned once (מיכל אדלר)") << "rg-3" << "tax_invoice";
    QTest::newRow("an office, cheques without a receipt yet (הנדסת כרמל)") << "rg-19" << "tax_invoice";
}

void DemoLandlordTest::depositLeavesTheMonthWaitingOnItsDraft()
{
    QFETCH(QString, lease);
    QFETCH(QString, type);
    LandlordSession s;
    QVERIFY(s.start());
    const QJsonObject before = s.lease(lease);
    const QJsonObject month = before.value("month").toObject();
    const QString period = month.value("period").toString();
    const QString cheque = month.value("check").toObject().value("id").toString();
    QCOMPARE(month.value("check").toObject().value("status").toString(), QStringLiteral("wait"));
    QVERIFY(!cheque.isEmpty());

    const LandlordAnswer deposit = s.call("POST", "/api/rentals/checks/" + cheque.toUtf8() + "/deposit");
    QCOMPARE(deposit.status, 200);
    const QString docId = deposit.json.value("documentId").toString();
    QVERIFY(!docId.isEmpty());

    // The draft it made opens as a document, and the drafts list has it.
    const LandlordAnswer doc = s.call("GET", "/api/documents/" + docId.toUtf8());
    QCOMPARE(doc.status, 200);
    QCOMPARE(doc.json.value("document").toObject().value("status").toString(), QStringLiteral("draft"));
    QCOMPARE(doc.json.value("document").toObject().value("type").toString(), type);
    QCOMPARE(doc.json.value("document").toObject().value("clientId"), before.value("clientId"));
    bool listed = false;
    for (const QJsonValue &v : s.documents()) {
        if (v.toObject().value("id").toString() == docId)
            listed = v.toObject().value("status").toString() == u"draft";
    }
    QVERIFY(listed);

    // The answer, the lease read again and the rentals page all show the month
    // waiting on its draft (nothing paid yet, not late), its cheque deposited and its
    // square of the year waiting; once the draft is issued, the month is paid on the
    // day of the deposit and its square paid.
    const QString today = demoToday().toString(Qt::ISODate);
    const QJsonObject answered = deposit.json.value("rental").toObject();
    const auto monthIs = [&](const QJsonObject &x, const QString &status, bool paid) {
        const QJsonObject m = landlordRow(x, "months", period);
        QCOMPARE(m.value("status").toString(), status);
        QCOMPARE(m.value("paidOn").toString(), paid ? today : QString());
        QCOMPARE(m.value("paid").toString() == m.value("amount").toString(), paid);
        QCOMPARE(m.value("check").toObject().value("status").toString(), QStringLiteral("deposited"));
        QCOMPARE(x.value("month").toObject().value("status").toString(), status);
        QCOMPARE(x.value("month").toObject().value("check").toObject().value("status").toString(),
                 QStringLiteral("deposited"));
        QCOMPARE(landlordRow(x, "year", period).value("status").toString(), status);
    };
    for (const QJsonObject &x : {answered, s.lease(lease), s.pageRow(lease)}) {
        monthIs(x, QStringLiteral("wait"), false);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(landlordIds(landlordRow(s.lease(lease), "months", period).value("docs").toArray()).contains(docId));
    const LandlordAnswer issued = s.call("POST", "/api/documents/" + docId.toUtf8() + "/issue",
                                         QJsonObject{{"issueDate", today}});
    QCOMPARE(issued.status, 200);
    for (const QJsonObject &x : {s.lease(lease), s.pageRow(lease)}) {
        monthIs(x, QStringLiteral("ok"), true);
        if (QTest::currentTestFailed())
            return;
    }

    // A second deposit is refused.
    QCOMPARE(s.call("POST", "/api/rentals/checks/" + cheque.toUtf8() + "/deposit").status, 409);
}

void DemoLandlordTest::tenantDocumentsAreListedForTheClient()
{
    LandlordSession s;
    QVERIFY(s.start());
    const QJsonObject x = s.lease(QStringLiteral("rg-32"));
    QSet<QString> rent;
    for (const QJsonValue &m : x.value("months").toArray())
        for (const QString &id : landlordIds(m.toObject().value("docs").toArray()))
            rent.insert(id);
    QVERIFY(rent.size() >= 8);
    // And the receipt the lease's cheques were given.
    for (const QJsonValue &k : x.value("checks").toArray())
        rent.insert(k.toObject().value("receiptDoc").toObject().value("id").toString());
    rent.remove(QString());
    const QJsonArray mine = s.documents("?clientId=" + x.value("clientId").toString().toUtf8());
    QSet<QString> listed;
    for (const QJsonValue &v : mine) {
        QCOMPARE(v.toObject().value("clientId"), x.value("clientId"));
        listed.insert(v.toObject().value("id").toString());
    }
    QCOMPARE(listed, rent);
    // Issued, with their totals, as the client page sums them.
    for (const QJsonValue &v : mine) {
        QCOMPARE(v.toObject().value("status").toString(), QStringLiteral("issued"));
        QVERIFY(demoAgorot(v.toObject().value("total")) > 0);
    }
}

void DemoLandlordTest::monthsBeforeTrackingTakeAMark()
{
    LandlordSession s;
    QVERIFY(s.start());
    // A lease brought into the system after it began: the year's months before its
    // first tracked month are "before" and have no row of their own.
    QString id;
    QString period;
    for (const QJsonValue &v : s.call("GET", "/api/rentals").json.value("rentals").toArray()) {
        for (const QJsonValue &c : v.toObject().value("year").toArray()) {
            if (id.isEmpty() && c.toObject().value("before").toBool()) {
                id = v.toObject().value("id").toString();
                period = c.toObject().value("period").toString();
            }
        }
    }
    QVERIFY2(!id.isEmpty(), "no lease has months from before it was tracked");
    const QJsonObject x = s.lease(id);
    QCOMPARE(landlordRow(x, "year", period).value("status").toString(), QStringLiteral("none"));
    QVERIFY(landlordRow(x, "months", period).isEmpty());
    QVERIFY(!x.value("firstMonth").toString().isEmpty());
    QVERIFY(period < x.value("firstMonth").toString());
    const QByteArray path = "/api/rentals/" + id.toUtf8() + "/months/" + period.toUtf8() + "/mark";

    struct Step {
        const char *state;
        const char *marked;
        const char *status; // of the year's month; empty: its row is gone
        bool rowMarked;
        qint64 more; // what the open balance grows by, in agorot
    };
    const qint64 rent = demoAgorot(x.value("monthAmount"));
    const Step steps[] = {
        {"paid", "paid", "ok", true, 0},
        {"", "", "", false, 0},
        {"open", "open", "late", false, rent},
        {"paid", "paid", "ok", true, 0},
        {"", "", "", false, 0},
    };
    for (const Step &step : steps) {
        const LandlordAnswer a = s.call("PUT", path, QJsonObject{{"state", QString::fromLatin1(step.state)}});
        QCOMPARE(a.status, 200);
        const QString what = QString::fromLatin1(step.state);
        for (const QJsonObject &y : {a.json.value("rental").toObject(), s.lease(id), s.pageRow(id)}) {
            const QJsonObject cell = landlordRow(y, "year", period);
            QVERIFY2(cell.value("before").toBool(), qPrintable(what));
            QCOMPARE(cell.value("marked").toString(), QString::fromLatin1(step.marked));
            const QJsonObject row = landlordRow(y, "months", period);
            if (*step.status) {
                QCOMPARE(cell.value("status").toString(), QString::fromLatin1(step.status));
                QCOMPARE(row.value("status").toString(), QString::fromLatin1(step.status));
                QCOMPARE(row.value("marked").toBool(), step.rowMarked);
                QCOMPARE(demoAgorot(row.value("amount")), rent);
            } else {
                QCOMPARE(cell.value("status").toString(), QStringLiteral("none"));
                QVERIFY2(row.isEmpty(), qPrintable(what));
            }
            QCOMPARE(demoAgorot(y.value("open")), demoAgorot(x.value("open")) + step.more);
        }
    }
    // A month the lease's year does not have, or a mark of no kind, is refused.
    QCOMPARE(s.call("PUT", "/api/rentals/" + id.toUtf8() + "/months/1999-01/mark", QJsonObject{{"state", "paid"}}).status,
             422);
    QCOMPARE(s.call("PUT", path, QJsonObject{{"state", "maybe"}}).status, 422);
}

void DemoLandlordTest::openBalanceIsWhatLateMonthsOwe()
{
    // Mid-month, when the rent of the leases past their due day is late.
    const DemoCalendar day(QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC));
    LandlordSession s;
    QVERIFY(s.start());
    const QJsonArray rows = s.call("GET", "/api/rentals").json.value("rentals").toArray();
    QCOMPARE(rows.size(), 40);
    int owing = 0;
    for (const QJsonValue &v : rows) {
        const QJsonObject row = v.toObject();
        QCOMPARE(demoAgorot(row.value("open")), landlordOwed(row));
        QCOMPARE(demoAgorot(s.lease(row.value("id").toString()).value("open")), landlordOwed(row));
        owing += landlordOwed(row) > 0 ? 1 : 0;
    }
    QVERIFY(owing > 0);
    // A lease late with its month's rent, and one that paid half of it.
    for (const char *id : {"rg-2", "rg-5"}) {
        const QJsonObject x = s.lease(QString::fromLatin1(id));
        QVERIFY2(landlordOwed(x) > 0, id);
        QCOMPARE(demoAgorot(x.value("open")), landlordOwed(x));
    }
}

void DemoLandlordTest::pageComesMostUrgentFirst_data()
{
    QTest::addColumn<QDate>("day");
    QTest::newRow("mid-month, rent late") << QDate(2026, 12, 15);
    QTest::newRow("the month's last days") << QDate(2026, 12, 29);
    QTest::newRow("early in the month, rent still due") << QDate(2027, 1, 1);
}

// The rentals list's default sort is the page's own order, and that order is by
// urgency: the months late first (the longest late, then the most owed, first),
// then rent owed from earlier months, then a month waiting, then paid, then ended.
void DemoLandlordTest::pageComesMostUrgentFirst()
{
    QFETCH(QDate, day);
    const DemoCalendar calendar(QDateTime(day, QTime(10, 0), Qt::UTC));
    LandlordSession s;
    QVERIFY(s.start());
    const QJsonArray rows = s.call("GET", "/api/rentals").json.value("rentals").toArray();
    QVERIFY(!rows.isEmpty());
    const auto rank = [](const QJsonObject &r) {
        const QString status = r.value("month").toObject().value("status").toString();
        if (!r.value("active").toBool())
            return 4;
        if (status == u"late")
            return 0;
        if (demoAgorot(r.value("open")) > 0)
            return 1;
        return status == u"wait" || status == u"draft" ? 2 : 3;
    };
    QSet<int> seen;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QJsonObject a = rows.at(i - 1).toObject();
        const QJsonObject b = rows.at(i).toObject();
        const QByteArray where = (a.value("id").toString() + QStringLiteral(" before ") + b.value("id").toString()).toUtf8();
        QVERIFY2(rank(a) <= rank(b), where.constData());
        if (rank(a) == 0 && rank(b) == 0)
            QVERIFY2(a.value("month").toObject().value("lateDays").toInteger()
                         >= b.value("month").toObject().value("lateDays").toInteger(),
                     where.constData());
        seen.insert(rank(a));
    }
    QVERIFY2(seen.size() >= 2, "the page holds leases of more than one kind of urgency");
}

// A seeded lease keeps the end date it was seeded with: each day the calendar moves
// on, its page row, its ending alert and its pane count one day fewer to that same
// date, and the day after it the lease runs on past its end, told as ended.
void DemoLandlordTest::seededLeaseEndStaysAsTheDaysPass()
{
    const DemoCalendar calendar(QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC));
    LandlordSession s;
    QVERIFY(s.start());
    const QString id = QStringLiteral("rg-1");
    const QString endsOn = s.pageRow(id).value("endsOn").toString();
    const QDate end = QDate::fromString(endsOn, Qt::ISODate);
    QVERIFY2(end > demoToday().addDays(60), qPrintable(endsOn)); // not yet ending
    QCOMPARE(s.lease(id).value("endsOn").toString(), endsOn);
    // The lease's end alert as "<kind> <days> <end date of its key>"; "none" without one.
    const auto told = [&](const QJsonArray &alerts) {
        QStringList found;
        for (const QJsonValue &v : alerts) {
            const QJsonObject a = v.toObject();
            const QString kind = a.value("kind").toString();
            if (a.value("rentalId").toString() == id && (kind == u"ends" || kind == u"ended"))
                found.append(kind + u' ' + QString::number(a.value("days").toInt()) + u' '
                             + a.value("key").toString().section(u':', 2));
        }
        return found.isEmpty() ? QStringLiteral("none") : found.join(u'|');
    };
    // Days from the end; the day after it, the lease is past its end.
    for (const int offset : {-30, -29, -1, 0, 1, 2}) {
        const QDate day = end.addDays(offset);
        DemoCalendar::set(QDateTime(day, QTime(10, 0), Qt::UTC));
        const QString on = day.toString(Qt::ISODate);
        const LandlordAnswer page = s.call("GET", "/api/rentals");
        QJsonObject row;
        for (const QJsonValue &v : page.json.value("rentals").toArray()) {
            if (v.toObject().value("id").toString() == id)
                row = v.toObject();
        }
        const QJsonObject pane = s.lease(id);
        QVERIFY2(row.value("active").toBool(), qPrintable(on));
        QCOMPARE(row.value("endsOn").toString(), endsOn);
        QCOMPARE(pane.value("endsOn").toString(), endsOn);
        const bool past = offset > 0;
        QCOMPARE(row.value("pastEnd").toBool(), past);
        QCOMPARE(pane.value("pastEnd").toBool(), past);
        if (past) {
            QVERIFY2(!row.contains("endsInDays"), qPrintable(on));
            QCOMPARE(told(page.json.value("alerts").toArray()), QStringLiteral("ended %1 ").arg(offset) + endsOn);
        } else {
            QCOMPARE(row.value("endsInDays").toInt(-1), -offset);
            QCOMPARE(told(page.json.value("alerts").toArray()), QStringLiteral("ends %1 ").arg(-offset) + endsOn);
        }
        // Running on past its end, the lease owes this month's rent as before.
        if (past) {
            QCOMPARE(row.value("month").toObject().value("period").toString(), on.left(7));
        }
    }
}

void DemoLandlordTest::everyLeaseAnswerCountsTheDaysLeftAsTheList_data()
{
    QTest::addColumn<QDate>("seeded"); // the day the demo's leases are made
    QTest::addColumn<int>("later");    // days on from it, when some of them end soon
    QTest::newRow("mid-December, a season on") << QDate(2026, 12, 15) << 75;
    QTest::newRow("end of a short February, half a year on") << QDate(2031, 2, 28) << 190;
}

// The days left before a lease ends are the same in every answer that carries the
// lease: its page row, its own read, the answer to a write of its terms and a
// month's document card; absent in all of them alike when the lease does not end soon.
void DemoLandlordTest::everyLeaseAnswerCountsTheDaysLeftAsTheList()
{
    QFETCH(QDate, seeded);
    QFETCH(int, later);
    const DemoCalendar calendar(QDateTime(seeded, QTime(10, 0), Qt::UTC));
    LandlordSession s;
    QVERIFY(s.start());
    QVERIFY(!s.call("GET", "/api/rentals").json.value("rentals").toArray().isEmpty());
    DemoCalendar::set(QDateTime(seeded.addDays(later), QTime(10, 0), Qt::UTC));
    // "<days>" or "none", so a missing count and a count of 0 tell apart.
    const auto daysOf = [](const QJsonObject &lease) {
        return lease.contains("endsInDays") ? QString::number(lease.value("endsInDays").toInt()) : QStringLiteral("none");
    };
    const QJsonArray rows = s.call("GET", "/api/rentals").json.value("rentals").toArray();
    QVERIFY(!rows.isEmpty());
    int ending = 0;
    int carded = 0;
    for (const QJsonValue &v : rows) {
        const QJsonObject row = v.toObject();
        const QString id = row.value("id").toString();
        const QString days = daysOf(row);
        ending += row.contains("endsInDays") ? 1 : 0;
        QCOMPARE(daysOf(s.lease(id)), days);
        const LandlordAnswer written = s.call("PUT", "/api/rentals/" + id.toUtf8(), QJsonObject{});
        QCOMPARE(written.status, 200);
        QCOMPARE(daysOf(written.json.value("rental").toObject()), days);
        for (const QJsonValue &m : s.lease(id).value("months").toArray()) {
            const QJsonArray docs = m.toObject().value("docs").toArray();
            if (docs.isEmpty())
                continue;
            const QByteArray docId = docs.first().toObject().value("id").toString().toUtf8();
            const LandlordAnswer card = s.call("GET", "/api/rentals/doc/" + docId);
            QCOMPARE(card.json.value("rental").toObject().value("id").toString(), id);
            QCOMPARE(daysOf(card.json.value("rental").toObject()), days);
            ++carded;
            break;
        }
    }
    QVERIFY(ending > 0);
    QVERIFY(carded > 0);
}

void DemoLandlordTest::lastChequeAsksForNewOnes_data()
{
    QTest::addColumn<int>("added"); // new cheques given; 0: the last one deposited instead
    QTest::newRow("a year of new cheques") << 12;
    QTest::newRow("one more cheque") << 1;
    QTest::newRow("the last one deposited") << 0;
}

// The lease paid by cheques whose last cheque is left (this month's) is told so,
// once, with that cheque; more cheques given, or the last one deposited, and the
// alert goes.
void DemoLandlordTest::lastChequeAsksForNewOnes()
{
    QFETCH(int, added);
    const DemoCalendar calendar(QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC));
    LandlordSession s;
    QVERIFY(s.start());
    const auto lastOnes = [&] {
        QList<QJsonObject> found;
        for (const QJsonValue &v : s.call("GET", "/api/rentals").json.value("alerts").toArray()) {
            if (v.toObject().value("kind").toString() == u"checks_last")
                found.append(v.toObject());
        }
        return found;
    };
    const QList<QJsonObject> told = lastOnes();
    QCOMPARE(told.size(), 1);
    const QJsonObject alert = told.first();
    const QString id = alert.value("rentalId").toString();
    const QJsonObject lease = s.lease(id);
    QCOMPARE(lease.value("payMethod").toString(), QStringLiteral("checks"));
    QJsonArray waiting;
    for (const QJsonValue &k : lease.value("checks").toArray()) {
        if (k.toObject().value("status").toString() == u"wait")
            waiting.append(k);
    }
    QCOMPARE(waiting.size(), 1);
    const QJsonObject last = waiting.first().toObject();
    QCOMPARE(alert.value("key").toString(), QStringLiteral("checks_last:%1:%2").arg(id, last.value("id").toString()));
    QCOMPARE(alert.value("clientName"), lease.value("clientName"));
    QCOMPARE(alert.value("address").toString(),
             lease.value("address").toString() + QStringLiteral(", ") + lease.value("unitName").toString());
    QCOMPARE(alert.value("checkId"), last.value("id"));
    QCOMPARE(alert.value("number"), last.value("number"));
    QCOMPARE(alert.value("period").toString(), demoToday().toString(QStringLiteral("yyyy-MM")));
    QCOMPARE(demoAgorot(alert.value("amount")), demoAgorot(last.value("amount")));

    if (added > 0) {
        const LandlordAnswer more = s.call("POST", "/api/rentals/" + id.toUtf8() + "/checks",
                                           QJsonObject{{"bank", "12"}, {"branch", "771"}, {"account", "262961"},
                                                       {"firstNumber", "6101"}, {"firstDate", "2027-01-10"},
                                                       {"count", added}, {"amount", lease.value("rent")}});
        QCOMPARE(more.status, 200);
    } else {
        QCOMPARE(s.call("POST", "/api/rentals/checks/" + last.value("id").toString().toUtf8() + "/deposit").status, 200);
    }
    QVERIFY(lastOnes().isEmpty());
}

PELVO_TEST_GUILESS_MAIN(DemoLandlordTest)
#include "tst_demolandlord.moc"
