// The demo's calendar: one source for every date the demo answers with. A test pins
// it (with the program's, see tests/DemoCalendar.h) so that it passes on any day; a
// person trying a date starts the demo on it. Israel's day is the demo's day, also in
// the two hours before midnight UTC when Israel is already in the next one.
#include "tests/TestMain.h"
#include "tests/core/server/DemoCall.h"
#include "tests/server/DemoClock.h"
#include "tests/server/DemoService.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
};

PELVO_TEST_GUILESS_MAIN(DemoClockTest)
#include "tst_democlock.moc"
