/*
 * Checks how the events page records compare and how an alert gets its id. The tests build records
 * in code, copy them, change one field and expect equality to turn false, or to stay true where
 * only a decimal's scale changed. The row() helper supplies filled rows to the page and row tests,
 * so those cases differ just in what they set themselves.
 */
#include "Core/data/records/EventsPage.h"
#include "tests/TestMain.h"

#include "LawRentFixtures.h"

#include <QObject>
#include <QTest>

class TestEventsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest pairs the two by name: the _data slot fills the table and alertIdentity runs once for
    // each of its rows.
    void alertIdentity_data();
    void alertIdentity();
    void pageEquality();
    void rowEquality();
    void offerEquality();
};

void TestEventsPage::alertIdentity_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("eventId");
    QTest::addColumn<QString>("id");
    QTest::newRow("both") << "deposit" << "e1" << "deposit:e1";
    // The separator is written even between two empty parts, so the id is never empty here.
    QTest::newRow("empty") << "" << "" << ":";
    QTest::newRow("colon inside") << "a:b" << "c" << "a:b:c";
}

void TestEventsPage::alertIdentity()
{
    QFETCH(QString, kind);
    QFETCH(QString, eventId);
    QFETCH(QString, id);
    // Both alerts share kind and event id but differ in title, text, amount and days. The ids must
    // match while equality fails: the id tells which alert it is, equality tells whether its
    // content changed.
    EventAlert a{kind, eventId, "title", "text", D("10"), 3};
    EventAlert b{kind, eventId, "other", "", D("0"), 0};
    QCOMPARE(a.id(), id);
    QCOMPARE(b.id(), id);
    QVERIFY(!(a == b));
}

static EventRow row(const QString &id)
{
    EventRow r;
    r.id = id;
    r.clientName = "דנה";
    r.agreedTotal = D("12000");
    r.daysUntil = 12;
    return r;
}

void TestEventsPage::pageEquality()
{
    EventsPage a;
    a.on = true;
    a.settings = {30, 14, "ביטול עד 30 יום"};
    a.summary.totalBooked = D("24000");
    a.summary.activeCount = 2;
    a.events = {row("e1"), row("e2")};
    a.alerts = {EventAlert{"deposit", "e1", "", "", D("3600"), 0}};
    EventsPage b = a;
    QVERIFY(a == b);
    b.summary.totalBooked = D("24000.00");
    QVERIFY(a == b); // decimals by value

    // The same bookings in another order are another page.
    std::swap(b.events[0], b.events[1]);
    QVERIFY(!(a == b));
    // Copying a again undoes the swap, so the next check fails on the cancel clause alone.
    b = a;
    b.settings.defaultCancelClause.clear();
    QVERIFY(!(a == b));
    b = a;
    b.alerts.first().days = 1;
    QVERIFY(!(a == b));
    QVERIFY(EventsPage() == EventsPage());
}

void TestEventsPage::rowEquality()
{
    EventRow a = row("e1");
    EventRow b = a;
    QVERIFY(a == b);
    b.daysUntil.reset();
    QVERIFY(!(a == b));
    a.daysUntil.reset();
    QVERIFY(a == b);
    b.daysUntil = 0;
    QVERIFY(!(a == b)); // none differs from zero
    b = a;
    b.createdAt = "2025-01-01";
    QVERIFY(!(a == b));
}

void TestEventsPage::offerEquality()
{
    const EventOffer a{"c1", "דנה", 3, "invoices"};
    EventOffer b = a;
    QVERIFY(a == b);
    b.docs = 4;
    QVERIFY(!(a == b));
    QVERIFY(EventOffer() == EventOffer());
}

PELVO_TEST_APPLESS_MAIN(TestEventsPage)
#include "tst_eventspage.moc"
