// The demo's calendar: one source for every date the demo answers with. A test pins
// it (with the program's, see tests/DemoCalendar.h) so that it passes on any day; a
// person trying a date starts the demo on it. Israel's day is the demo's day, also in
// the two hours before midnight UTC when Israel is already in the next one.
#include "tests/TestMain.h"
#include "tests/core/server/DemoCall.h"
#include "tests/core/server/DemoSession.h"
#include "tests/server/DemoClock.h"
#include "tests/server/DemoService.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

QDateTime clockUtc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC();
}

// The demo signed in on its first business, made after the calendar is set, since
// the demo lays out its months of data when it is made.
class ClockSession
{
public:
    bool start()
    {
        demo.install(server);
        return server.start() && call("POST", "/api/auth/demo").status == 200;
    }

    DemoAnswer call(const QByteArray &method, const QByteArray &target)
    {
        return demoSend(network, server, method, target, QByteArray(), QByteArrayLiteral("application/json"));
    }

    DemoService demo;
    TestServer server;
    QNetworkAccessManager network;
};

// What the demo answers dated after its day, one line each: the date and where it is.
class AfterTheDay
{
public:
    explicit AfterTheDay(const QDate &today) : today(today) {}

    void day(const QJsonValue &value, const QString &where)
    {
        const QString text = value.toString();
        if (text.isEmpty())
            return;
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        if (!date.isValid() || date > today)
            found.append(text + u' ' + where);
    }
    void month(const QJsonValue &value, const QString &where)
    {
        if (value.toString() > today.toString(QStringLiteral("yyyy-MM")))
            found.append(value.toString() + u' ' + where);
    }

    const QDate today;
    QStringList found;
};

// Every document a business lists, page after page.
QList<QJsonObject> listedDocuments(DemoGuest &guest)
{
    QList<QJsonObject> all;
    QByteArray target = "/api/documents";
    for (;;) {
        const DemoAnswer page = guest.call("GET", target);
        if (page.status != 200)
            throw std::runtime_error("the documents list answered " + std::to_string(page.status));
        for (const QJsonValue &v : page.json.value("documents").toArray())
            all.append(v.toObject());
        if (!page.json.value("more").toBool())
            return all;
        target = "/api/documents?before=" + page.json.value("next").toString().toUtf8() + "&limit=100";
    }
}

// The dates a lease carries: its months, what they were paid, their documents, and
// its cheques' deposits and returns.
void leaseDates(AfterTheDay &check, const QJsonObject &lease)
{
    const QString name = lease.value("id").toString() + u' ' + lease.value("clientName").toString();
    for (const QJsonValue &v : lease.value("months").toArray()) {
        const QJsonObject m = v.toObject();
        const QString at = name + u' ' + m.value("period").toString();
        if (m.value("kind").toString() != u"debt")
            check.month(m.value("period"), name + QStringLiteral(" month"));
        check.day(m.value("paidOn"), at + QStringLiteral(" paidOn"));
        for (const QJsonValue &d : m.value("docs").toArray())
            check.day(d.toObject().value("date"), at + QStringLiteral(" document ") + d.toObject().value("id").toString());
    }
    for (const QJsonValue &v : lease.value("checks").toArray())
        check.day(v.toObject().value("statusOn"), name + QStringLiteral(" cheque ") + v.toObject().value("id").toString());
}

} // namespace

class DemoClockTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { DemoClock::pin(std::nullopt); }

    void pinnedDayIsIsraels_data()
    {
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QDate>("today");
        QTest::newRow("noon") << clockUtc("2027-03-10T12:00:00Z") << QDate(2027, 3, 10);
        QTest::newRow("new year in israel") << clockUtc("2026-12-31T22:30:00Z") << QDate(2027, 1, 1);
        QTest::newRow("before israel's midnight") << clockUtc("2026-12-31T21:59:59Z") << QDate(2026, 12, 31);
        QTest::newRow("leap day") << clockUtc("2028-02-29T09:00:00Z") << QDate(2028, 2, 29);
        QTest::newRow("after the last of february") << clockUtc("2031-02-28T22:30:00Z") << QDate(2031, 3, 1);
        QTest::newRow("summer midnight") << clockUtc("2027-06-30T21:30:00Z") << QDate(2027, 7, 1);
    }

    void pinnedDayIsIsraels()
    {
        QFETCH(QDateTime, instant);
        QFETCH(QDate, today);
        DemoClock::pin(instant);
        QCOMPARE(demoNow(), instant);
        QCOMPARE(demoToday(), today);
        // A pinned calendar stands still.
        QCOMPARE(demoNow(), instant);
    }

    void unpinnedFollowsTheWallClock()
    {
        DemoClock::pin(clockUtc("2031-02-28T22:30:00Z"));
        DemoClock::pin(std::nullopt);
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const QDateTime now = demoNow();
        QVERIFY(now >= before);
        QVERIFY(now <= QDateTime::currentDateTimeUtc());
    }

    void startedOnADayRunsFromThere()
    {
        const QDate day(2029, 11, 30);
        DemoClock::startOn(day);
        QCOMPARE(demoToday(), day);
        const QDateTime first = demoNow();
        QTRY_VERIFY(demoNow() > first); // it runs on, in step with the wall clock
        // The time of day is the wall clock's, in Israel.
        const QTime wall = QDateTime::currentDateTimeUtc().toTimeZone(DemoClock::israel()).time();
        QVERIFY(qAbs(demoNow().toTimeZone(DemoClock::israel()).time().secsTo(wall)) <= 2
                || demoToday() != day); // unless the two just crossed midnight
    }

    void startDayReadsOnlyRealDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("day");
        QTest::newRow("date") << QStringLiteral("2027-03-10") << QDate(2027, 3, 10);
        QTest::newRow("spaces") << QStringLiteral(" 2028-02-29 ") << QDate(2028, 2, 29);
        QTest::newRow("no leap day") << QStringLiteral("2027-02-29") << QDate();
        QTest::newRow("day order") << QStringLiteral("10/03/2027") << QDate();
        QTest::newRow("empty") << QString() << QDate();
    }

    void startDayReadsOnlyRealDates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, day);
        QCOMPARE(DemoClock::parseDay(text).value_or(QDate()), day);
    }

    // The expenses the demo lays out run up to its day, never after it: on a pinned
    // day far from today they follow that day.
    void demoDataFollowsThePinnedDay()
    {
        DemoClock::pin(clockUtc("2031-02-28T22:30:00Z"));
        ClockSession s;
        QVERIFY(s.start());
        const DemoAnswer answer = s.call("GET", "/api/expenses");
        QCOMPARE(answer.status, 200);
        const QJsonArray list = answer.json.value("expenses").toArray();
        QVERIFY(!list.isEmpty());
        const QDate today(2031, 3, 1);
        QDate newest;
        for (const QJsonValue &v : list) {
            const QDate date = QDate::fromString(v.toObject().value("date").toString(), Qt::ISODate);
            QVERIFY2(date.isValid() && date <= today && date.year() >= today.year() - 2,
                     qPrintable(v.toObject().value("date").toString()));
            newest = std::max(newest, date);
        }
        QVERIFY2(newest >= today.addMonths(-1), qPrintable(newest.toString(Qt::ISODate)));
    }
    // Nothing the demo shows is dated after its day, whatever the day: no document of
    // any business, no payment a document records, and of the landlord's leases no
    // month, no payment of one and none of their documents or cheques. Days where
    // the demo's months turn: the first of a month, the last, the 18th (where the slow
    // payers pay), and Israel's new year while it is still the old one in UTC.
    void nothingIsDatedAfterTheDay_data()
    {
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QDate>("today");
        QTest::newRow("new year in israel") << clockUtc("2026-12-31T22:30:00Z") << QDate(2027, 1, 1);
        QTest::newRow("first of a month") << clockUtc("2027-03-01T09:00:00Z") << QDate(2027, 3, 1);
        QTest::newRow("second of a month") << clockUtc("2027-04-02T09:00:00Z") << QDate(2027, 4, 2);
        QTest::newRow("eighteenth") << clockUtc("2027-05-18T09:00:00Z") << QDate(2027, 5, 18);
        QTest::newRow("last of february") << clockUtc("2027-02-28T09:00:00Z") << QDate(2027, 2, 28);
        QTest::newRow("last of a long month") << clockUtc("2027-08-31T20:00:00Z") << QDate(2027, 8, 31);
        QTest::newRow("last of the year") << clockUtc("2027-12-31T12:00:00Z") << QDate(2027, 12, 31);
    }

    void nothingIsDatedAfterTheDay()
    {
        QFETCH(QDateTime, instant);
        QFETCH(QDate, today);
        DemoClock::pin(instant);
        DemoSession s;
        QVERIFY(s.start());
        const QStringList found = datedAfter(s, today);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // A demo left running goes on with the calendar: the months it brings, and what
    // they are paid and billed, are no more ahead of the day than those it began with.
    void nothingIsDatedAfterTheDayAsTheDaysPass()
    {
        DemoClock::pin(clockUtc("2027-01-17T09:00:00Z"));
        DemoSession s;
        QVERIFY(s.start());
        const char *const days[] = {"2027-01-18", "2027-01-31", "2027-02-01", "2027-02-28",
                                    "2027-03-02", "2027-12-31", "2028-01-01"};
        for (const char *day : days) {
            const QDate today = QDate::fromString(QString::fromLatin1(day), Qt::ISODate);
            DemoClock::pin(QDateTime(today, QTime(12, 0), DemoClock::israel()));
            const QStringList found = datedAfter(s, today);
            QVERIFY2(found.isEmpty(), qPrintable(QString::fromLatin1(day) + u'\n' + found.join(u'\n')));
        }
    }

private:
    // What the demo answers dated after the day: of every business, its documents
    // and the payments they record; of the landlord's leases, on the page and each
    // in its pane, their months, what those were paid, their documents and cheques.
    static QStringList datedAfter(DemoSession &s, const QDate &today)
    {
        AfterTheDay check(today);
        // The new businesses have issued nothing yet; the others have their years of documents.
        const std::pair<const char *, bool> businesses[] = {{DemoService::FIRST_BUSINESS, true},
                                                            {DemoService::SECOND_BUSINESS, false},
                                                            {DemoService::THIRD_BUSINESS, false},
                                                            {DemoService::LAW_BUSINESS, true},
                                                            {DemoService::LANDLORD_BUSINESS, true}};
        for (const auto &[business, issued] : businesses) {
            if (!s.enter(QString::fromLatin1(business)))
                return {QStringLiteral("no entry to ") + QString::fromLatin1(business)};
            const QList<QJsonObject> documents = listedDocuments(s);
            if (issued && documents.isEmpty())
                return {QStringLiteral("no documents of ") + QString::fromLatin1(business)};
            for (const QJsonObject &d : documents) {
                const QString at = QString::fromLatin1(business) + u' ' + d.value("typeName").toString() + u' '
                                   + d.value("id").toString() + u' ' + d.value("clientName").toString();
                check.day(d.value("issueDate"), at);
                for (const QJsonValue &p : d.value("payments").toArray())
                    check.day(p.toObject().value("paidDate"), at + QStringLiteral(" payment"));
            }
        }
        const QJsonArray leases = s.get("/api/rentals").value("rentals").toArray();
        if (leases.isEmpty())
            return {QStringLiteral("no leases")};
        for (const QJsonValue &v : leases) {
            leaseDates(check, v.toObject());
            const QByteArray id = v.toObject().value("id").toString().toUtf8();
            leaseDates(check, s.get("/api/rentals/" + id).value("rental").toObject());
        }
        return check.found;
    }
};

PELVO_TEST_GUILESS_MAIN(DemoClockTest)
#include "tst_democlock.moc"
