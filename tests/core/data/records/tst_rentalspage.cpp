/*
 * Checks how JSON text for a rentals page is turned into RentalsPage and the alerts, buildings and
 * units it holds, with most weight on values of the wrong JSON type. Each test parses a literal
 * with J, hands it to an of function and compares the resulting fields, with D giving the decimals
 * to compare against. A method ending in _data fills a table, and Qt Test runs the method of the
 * same name once per row, fetching the columns by name. The tests share no state, so each can run
 * alone.
 */
#include "Core/data/records/RentalsPage.h"
#include "tests/TestMain.h"

#include "LawRentFixtures.h"

#include <QObject>
#include <QTest>

class TestRentalsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void completePage();
    void emptyObject();
    void nestedObjectsOfWrongKind();
    void remindSteps_data();
    void remindSteps();
    void alertMembers_data();
    void alertMembers();
    void alertEndsOn_data();
    void alertEndsOn();
    void buildings();
    void unitSize_data();
    void unitSize();
    void buildingEquality();
};

void TestRentalsPage::completePage()
{
    // The text "x" between the two rentals has to be skipped, which moves r2 to index 1. Amounts
    // come both as text ("8000") and as numbers (6500.5), and both forms have to give the same
    // Decimal value.
    const RentalsPage p = RentalsPage::of(J(R"({
        "rentals":[{"id":"r1"},"x",{"id":"r2"}],
        "month":{"period":"2025-03","expected":"8000","received":6500.5,"open":1499.5,"late":"1000"},
        "alerts":[{"key":"late:r1:2025-03","kind":"late","rentalId":"r1","clientName":"דנה","address":"הרצל 1",
                   "period":"2025-03","days":5,"amount":"1000","debt":true,"checkId":"k1","number":"1001"}],
        "reminders":{"on":true,"steps":[3,7,14]},
        "buildings":[{"id":"b1","name":"בית","address":"הרצל 1","units":[{"id":"u1"}],"rented":1,
                      "expected":4000,"received":4000,"open":0,"late":0,"lateCount":0}],
        "drafts":[{"id":"dr1","clientId":"c9","missing":["rent"]}]})"));
    QCOMPARE(p.rentals.size(), 2);
    QCOMPARE(p.rentals.at(1).id, QStringLiteral("r2"));
    QCOMPARE(p.period, QStringLiteral("2025-03"));
    QCOMPARE(p.expected, D("8000"));
    QCOMPARE(p.received, D("6500.5"));
    QCOMPARE(p.open, D("1499.5"));
    QCOMPARE(p.late, D("1000"));
    QCOMPARE(p.alerts.size(), 1);
    const RentalAlert &a = p.alerts.first();
    QCOMPARE(a.key, QStringLiteral("late:r1:2025-03"));
    QCOMPARE(a.kind, QStringLiteral("late"));
    QCOMPARE(a.rentalId, QStringLiteral("r1"));
    QCOMPARE(a.clientName, QStringLiteral("דנה"));
    QCOMPARE(a.address, QStringLiteral("הרצל 1"));
    QCOMPARE(a.period, QStringLiteral("2025-03"));
    QCOMPARE(a.days, 5);
    QCOMPARE(a.amount, D("1000"));
    QVERIFY(a.debt);
    QCOMPARE(a.checkId, QStringLiteral("k1"));
    QCOMPARE(a.number, QStringLiteral("1001"));
    QVERIFY(p.remindOn);
    QCOMPARE(p.remindSteps, (QList<qint64>{3, 7, 14}));
    QCOMPARE(p.buildings.size(), 1);
    QCOMPARE(p.buildings.first().units.size(), 1);
    QCOMPARE(p.drafts.size(), 1);
    QCOMPARE(p.drafts.first().id, QStringLiteral("dr1"));
    QCOMPARE(p.drafts.first().data.clientId, QStringLiteral("c9"));
}

void TestRentalsPage::emptyObject()
{
    const RentalsPage p = RentalsPage::of(J("{}"));
    QVERIFY(p.rentals.isEmpty() && p.alerts.isEmpty() && p.buildings.isEmpty() && p.drafts.isEmpty());
    QCOMPARE(p.period, QString());
    // Without a month object the four amounts are zero; there is no separate state for a missing
    // amount.
    for (const Decimal &d : {p.expected, p.received, p.open, p.late})
        QCOMPARE(d, D("0"));
    QVERIFY(!p.remindOn);
    QVERIFY(p.remindSteps.isEmpty());
}

void TestRentalsPage::nestedObjectsOfWrongKind()
{
    // Here month is text and reminders is an array. Both have to read as if they were missing, and
    // neither may keep the lists beside them from being filled.
    const RentalsPage p = RentalsPage::of(J(R"({"month":"2025-03","reminders":[true],
        "rentals":[{"id":"r1"}],"alerts":[{"key":"k"}]})"));
    QCOMPARE(p.period, QString());
    QCOMPARE(p.expected, D("0"));
    QVERIFY(!p.remindOn);
    QCOMPARE(p.rentals.size(), 1);
    QCOMPARE(p.alerts.size(), 1);
}

void TestRentalsPage::remindSteps_data()
{
    QTest::addColumn<QByteArray>("reminders");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QList<qint64>>("steps");
    // Just the numbers written as plain integers stay, in their order and with the repeated 3.
    // Text "7" is dropped, and so are 7.0 and 1e2, although their values are whole. The text
    // "true" does not switch reminders on.
    QTest::newRow("mixed") << QByteArray(R"({"on":"true","steps":[3,"7",7.0,-1,1e2,null,14,3,true,{},[1]]})")
                           << false << QList<qint64>{3, -1, 14, 3};
    // An object in place of the array gives no steps, but the on flag beside it is still read.
    QTest::newRow("steps object") << QByteArray(R"({"on":true,"steps":{"a":3}})") << true << QList<qint64>();
    QTest::newRow("steps number") << QByteArray(R"({"steps":3})") << false << QList<qint64>();
    // A number too large for qint64 is dropped, not clamped to the largest value, and -0 becomes
    // 0.
    QTest::newRow("beyond 64 bits") << QByteArray(R"({"steps":[99999999999999999999,-0,5]})") << false
                                    << QList<qint64>{0, 5};
}

void TestRentalsPage::remindSteps()
{
    QFETCH(QByteArray, reminders);
    QFETCH(bool, on);
    QFETCH(QList<qint64>, steps);
    // A row holds just the value of reminders, so it is wrapped into a page object before reading.
    const RentalsPage p = RentalsPage::of(J(QByteArray("{\"reminders\":" + reminders + "}")));
    QCOMPARE(p.remindOn, on);
    QCOMPARE(p.remindSteps, steps);
}

void TestRentalsPage::alertMembers_data()
{
    QTest::addColumn<QByteArray>("alert");
    QTest::addColumn<qint64>("days");
    QTest::addColumn<Decimal>("amount");
    QTest::addColumn<bool>("debt");
    QTest::addColumn<QString>("rentalId");
    // A fraction is cut, so 2.9 gives 2 and not 3. Row values need exactly the type of their
    // column, which is why the number is written as qint64(2): a bare 2 is an int and fails Qt's
    // type check at run time.
    QTest::newRow("days fraction") << QByteArray(R"({"days":2.9})") << qint64(2) << D("0") << false << "";
    QTest::newRow("days text") << QByteArray(R"({"days":"12"})") << qint64(12) << D("0") << false << "";
    QTest::newRow("days words") << QByteArray(R"({"days":"twelve"})") << qint64(0) << D("0") << false << "";
    QTest::newRow("amount text") << QByteArray(R"({"amount":"120.50"})") << qint64(0) << D("120.5") << false << "";
    // Unreadable text gives an amount of 0, and the alert is still built.
    QTest::newRow("amount letters") << QByteArray(R"({"amount":"abc"})") << qint64(0) << D("0") << false << "";
    // The number 1 does not count as true for debt.
    QTest::newRow("debt number") << QByteArray(R"({"debt":1})") << qint64(0) << D("0") << false << "";
    // A numeric id is not converted to "17"; it reads as empty text.
    QTest::newRow("id number") << QByteArray(R"({"rentalId":17})") << qint64(0) << D("0") << false << "";
}

void TestRentalsPage::alertMembers()
{
    QFETCH(QByteArray, alert);
    QFETCH(qint64, days);
    QFETCH(Decimal, amount);
    QFETCH(bool, debt);
    QFETCH(QString, rentalId);
    const RentalAlert a = RentalAlert::of(J(alert));
    QCOMPARE(a.days, days);
    QCOMPARE(a.amount, amount);
    QCOMPARE(a.debt, debt);
    QCOMPARE(a.rentalId, rentalId);
}

void TestRentalsPage::alertEndsOn_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("endsOn");
    // The key is split at colons and the third part is the result. Empty parts count, so
    // "ends::2025-12-31" still has its date in third place. Further parts are ignored, and fewer
    // than three give empty text.
    QTest::newRow("three parts") << "ends:r1:2025-12-31" << "2025-12-31";
    QTest::newRow("two parts") << "late:r1" << "";
    QTest::newRow("four parts") << "ends:r1:2025-12-31:x" << "2025-12-31";
    QTest::newRow("empty second part") << "ends::2025-12-31" << "2025-12-31";
    QTest::newRow("empty third part") << "a:b:" << "";
    QTest::newRow("empty key") << "" << "";
}

void TestRentalsPage::alertEndsOn()
{
    QFETCH(QString, key);
    QFETCH(QString, endsOn);
    RentalAlert a;
    a.key = key;
    QCOMPARE(a.endsOn(), endsOn);
}

void TestRentalsPage::buildings()
{
    const RentalsPage p = RentalsPage::of(J(R"({"buildings":[5,{"id":"b1","name":"בית","address":"הרצל 1",
        "units":[{"id":"u1","name":"דירה 1","rentalId":"r1","kind":"apartment","floor":"1"},"u2"],
        "rented":3.9,"expected":"4000","received":3500,"open":500,"late":"500","lateCount":-1.5}]})"));
    QCOMPARE(p.buildings.size(), 1);
    RentalBuilding want;
    want.id = "b1";
    want.name = "בית";
    want.address = "הרצל 1";
    // The members are given by position, so a change in their order in RentalUnit has to be
    // repeated here. The nullopt is the size, which the JSON leaves out.
    want.units = {RentalUnit{"u1", "דירה 1", "r1", "apartment", std::nullopt, "1"}};
    want.rented = 3;
    want.expected = D("4000");
    want.received = D("3500");
    want.open = D("500");
    want.late = D("500");
    // Cutting goes toward zero: -1.5 gives -1, where rounding down would give -2. In the same way
    // 3.9 gives 3 for rented.
    want.lateCount = -1;
    // Comparing the units first makes a difference in them show up by itself; the QVERIFY after it
    // just tells that the buildings differ somewhere.
    QCOMPARE(p.buildings.first().units, want.units);
    QVERIFY(p.buildings.first() == want);
    QVERIFY(RentalBuilding::of(J(R"({"id":17,"units":{}})")) == RentalBuilding());
}

void TestRentalsPage::unitSize_data()
{
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<std::optional<Decimal>>("sizeM2");
    // Unreadable text leaves the size unset, unlike an alert's amount, which falls back to 0. A
    // size of 0 is a value and has to stay distinct from a missing one.
    QTest::newRow("letters") << QByteArray(R"({"sizeM2":"big"})") << std::optional<Decimal>();
    QTest::newRow("text") << QByteArray(R"({"sizeM2":"55.5"})") << std::optional<Decimal>(D("55.5"));
    QTest::newRow("zero") << QByteArray(R"({"sizeM2":0})") << std::optional<Decimal>(D("0"));
    QTest::newRow("missing") << QByteArray("{}") << std::optional<Decimal>();
}

void TestRentalsPage::unitSize()
{
    QFETCH(QByteArray, unit);
    QFETCH(std::optional<Decimal>, sizeM2);
    QCOMPARE(RentalUnit::of(J(unit)).sizeM2, sizeM2);
}

void TestRentalsPage::buildingEquality()
{
    // The same building is written twice, once with "50.0" and "1.0" as text and once with the
    // numbers 50 and 1. Equality goes by value, not by the written form.
    const RentalBuilding a = RentalBuilding::of(J(R"({"id":"b","units":[{"id":"u","sizeM2":"50.0"}],"open":"1.0"})"));
    RentalBuilding b = RentalBuilding::of(J(R"({"id":"b","units":[{"id":"u","sizeM2":50}],"open":1})"));
    QVERIFY(a == b);
    b.units.first().sizeM2.reset();
    QVERIFY(!(a == b));
    // Starting again from a copy of a leaves the added empty unit as the single difference.
    b = a;
    b.units.append(RentalUnit());
    QVERIFY(!(a == b));
}

// The class is declared in a .cpp file, so the moc output has to be included at its end; without
// it the Q_OBJECT members have no definitions and linking fails.
PELVO_TEST_APPLESS_MAIN(TestRentalsPage)
#include "tst_rentalspage.moc"
