/*
 * Decodes leases with Rental::of and checks the fields one by one, then the answers a lease works
 * out from them: its label, its label with the payment period, and the rent in a given month.
 * Small JSON cases fix the defaults, the rounding and what happens to members of the wrong type.
 * The year strip is also decoded inside a JsonTextShare scope and compared with the same lease
 * read alone, so that sharing texts between leases cannot change what is read. The last test fixes
 * which fields equality looks at and which it passes over.
 */
#include "Core/data/records/Rental.h"
#include "tests/TestMain.h"

#include "Core/data/I18n.h"

#include "LawRentFixtures.h"

#include <QObject>
#include <QTest>

class TestRental : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void completeLease();
    void textsMadeTogether();
    void emptyObject();
    // Qt Test takes the rows of a test from the slot of the same name with _data added, so the two
    // names of a pair must change together.
    void payEvery_data();
    void payEvery();
    void payDay_data();
    void payDay();
    void flagsAreJsonTrueOnly();
    void rentAndSize();
    void fileSize_data();
    void fileSize();
    void yearStrip();
    void yearStripInPage_data();
    void yearStripInPage();
    void monthMember();
    void what_data();
    void what();
    void whatEvery_data();
    void whatEvery();
    void rentAt_data();
    void rentAt();
    void equality();
};

void TestRental::initTestCase()
{
    // The callback answers nullopt to whatever it is asked, so it adds no text of its own to the
    // Hebrew words the whatEvery rows expect.
    I18n::use(QStringLiteral("he"), [](const QString &) { return std::optional<QString>(); });
}

// Amounts and counts come both as texts and as numbers, so completeLease covers both forms.
// equality() starts from this lease too and changes its month, its last month and its first check:
// those members must stay filled, since last() and first() need a list that is not empty.
static const char *FULL = R"({
 "id":"r1","clientId":"cl1","clientName":"דנה","address":"הרצל 1","description":"דירת 3 חדרים",
 "rent":"4000.00","rentIncludesVat":true,"monthAmount":4720,"payDay":10,"payMethod":"checks",
 "startsOn":"2025-01-01","endsOn":"2025-12-31","endedOn":"","guaranteeKind":"bank","guaranteeAmount":"12000",
 "guaranteeUntil":"2026-01-31","type":"receipt","typeName":"קבלה","autoDraft":true,"remind":true,"active":true,
 "endsInDays":"45","month":{"period":"2025-03","amount":4000,"status":"ok"},
 "year":[{"period":"2025-02","status":"ok","pay":"4000","before":false,"marked":"hand"}],
 "open":"500","months":[{"period":"2025-01"},{"period":"2025-02"}],
 "files":[{"id":"f1","name":"חוזה.pdf","contentType":"application/pdf","size":2048}],
 "buildingId":"b1","buildingName":"בית הרצל","unitId":"u1","unitName":"דירה 3","floor":"2",
 "countFrom":"2025-01-15","firstMonth":"2025-01","openDebt":"250.5","termStartsOn":"2025-01-01","pastEnd":true,
 "rents":[{"from":"2025-07","rent":4200}],"kind":"apartment","sizeM2":"80.5","nextMonth":"2025-04",
 "checks":[{"id":"k1","amount":4000}],"charges":[{"id":"ch1","kind":"water"}],"payEvery":"3"
})";

void TestRental::completeLease()
{
    // The fields are compared singly because Rental's == passes over several of them, such as rent
    // and clientName; comparing whole records would not notice a wrong value there.
    const Rental r = Rental::of(J(FULL));
    QCOMPARE(r.id, QStringLiteral("r1"));
    QCOMPARE(r.clientId, QStringLiteral("cl1"));
    QCOMPARE(r.clientName, QStringLiteral("דנה"));
    QCOMPARE(r.address, QStringLiteral("הרצל 1"));
    QCOMPARE(r.description, QStringLiteral("דירת 3 חדרים"));
    QCOMPARE(r.rent, D("4000"));
    QVERIFY(r.rentIncludesVat);
    QCOMPARE(r.monthAmount, D("4720"));
    QCOMPARE(r.payDay, 10);
    QCOMPARE(r.payMethod, QStringLiteral("checks"));
    QCOMPARE(r.startsOn, QStringLiteral("2025-01-01"));
    QCOMPARE(r.endsOn, QStringLiteral("2025-12-31"));
    QCOMPARE(r.endedOn, QString());
    QCOMPARE(r.guaranteeKind, QStringLiteral("bank"));
    QCOMPARE(r.guaranteeAmount, std::optional<Decimal>(D("12000")));
    QCOMPARE(r.guaranteeUntil, QStringLiteral("2026-01-31"));
    QCOMPARE(r.type, QStringLiteral("receipt"));
    QCOMPARE(r.typeName, QStringLiteral("קבלה"));
    QVERIFY(r.autoDraft && r.remind && r.active && r.pastEnd);
    QCOMPARE(r.endsInDays, std::optional<qint64>(45));
    QVERIFY(r.month);
    QCOMPARE(r.month->period, QStringLiteral("2025-03"));
    QCOMPARE(r.month->status, QStringLiteral("ok"));
    // The JSON "year" array is spread over four lists that run side by side: year holds period and
    // status, the other three hold pay, before and marked. Entry i of each belongs to the same
    // month, so their lengths must stay equal.
    QCOMPARE(r.year, (QList<std::pair<QString, QString>>{{"2025-02", "ok"}}));
    QCOMPARE(r.yearPay, QStringList{"4000"});
    QCOMPARE(r.yearBefore, QList<bool>{false});
    QCOMPARE(r.yearMarked, QStringList{"hand"});
    QCOMPARE(r.open, D("500"));
    QCOMPARE(r.months.size(), 2);
    QCOMPARE(r.months.at(1).period, QStringLiteral("2025-02"));
    QCOMPARE(r.files, (QList<RentalFile>{{"f1", "חוזה.pdf", "application/pdf", 2048}}));
    QCOMPARE(r.buildingId, QStringLiteral("b1"));
    QCOMPARE(r.buildingName, QStringLiteral("בית הרצל"));
    QCOMPARE(r.unitId, QStringLiteral("u1"));
    QCOMPARE(r.unitName, QStringLiteral("דירה 3"));
    QCOMPARE(r.floor, QStringLiteral("2"));
    QCOMPARE(r.countFrom, QStringLiteral("2025-01-15"));
    QCOMPARE(r.firstMonth, QStringLiteral("2025-01"));
    QCOMPARE(r.openDebt, D("250.5"));
    QCOMPARE(r.termStartsOn, QStringLiteral("2025-01-01"));
    QCOMPARE(r.rents, (QList<RentStep>{{"2025-07", D("4200")}}));
    QCOMPARE(r.kind, QStringLiteral("apartment"));
    QCOMPARE(r.sizeM2, std::optional<Decimal>(D("80.5")));
    QCOMPARE(r.nextMonth, QStringLiteral("2025-04"));
    QCOMPARE(r.checks.size(), 1);
    QCOMPARE(r.checks.first().amount, D("4000"));
    QCOMPARE(r.charges.size(), 1);
    QCOMPARE(r.charges.first().kind, QStringLiteral("water"));
    QCOMPARE(r.payEvery, 3);
}

// The lease's texts are made together, more of them than one allocation
// takes (FULL above): here escapes, an empty one, one that is not a text, and
// one sent twice read as the getter reads it.
void TestRental::textsMadeTogether()
{
    const QByteArray twice = R"({"address":"\"הרצל\" \u05d0","id":"r-1","floor":3,"endedOn":"",)"
                             R"("description":"שורה\nשנייה","address":"כתובת אחרונה"})";
    const Rental r = Rental::of(J(twice));
    QCOMPARE(r.id, QStringLiteral("r-1"));
    // The expected value comes from the getter, not from a fixed text, so the test asks only that
    // both agree on which of the two addresses counts.
    QCOMPARE(r.address, J(twice).text("address"));
    // The number 3 is not turned into the text "3"; a text field given a number stays empty.
    QCOMPARE(r.floor, QString());
    QCOMPARE(r.endedOn, QStringLiteral(""));
    QCOMPARE(r.description, QStringLiteral("שורה\nשנייה"));
}

void TestRental::emptyObject()
{
    const Rental r = Rental::of(J("{}"));
    QCOMPARE(r.id, QString());
    QCOMPARE(r.rent, D("0"));
    QCOMPARE(r.open, D("0"));
    QCOMPARE(r.openDebt, D("0"));
    // A missing pay day or period means 1, not 0: the first day of the month, and payment each
    // month.
    QCOMPARE(r.payDay, 1);
    QCOMPARE(r.payEvery, 1);
    QVERIFY(!r.active && !r.autoDraft && !r.remind && !r.rentIncludesVat && !r.pastEnd);
    QVERIFY(!r.endsInDays && !r.guaranteeAmount && !r.sizeM2 && !r.month);
    QVERIFY(r.year.isEmpty() && r.months.isEmpty() && r.files.isEmpty() && r.rents.isEmpty() && r.checks.isEmpty()
            && r.charges.isEmpty() && r.yearPay.isEmpty() && r.yearBefore.isEmpty() && r.yearMarked.isEmpty());
    // This alone would not be enough, since == ignores some of the fields checked above.
    QVERIFY(r == Rental());
}

void TestRental::payEvery_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("payEvery");
    // The period is cut to a whole number and raised to at least 1, so 0, -3 and an unreadable
    // text all give 1, while 2.7 gives 2.
    QTest::newRow("zero") << QByteArray(R"({"payEvery":0})") << qint64(1);
    QTest::newRow("negative") << QByteArray(R"({"payEvery":-3})") << qint64(1);
    QTest::newRow("one") << QByteArray(R"({"payEvery":1})") << qint64(1);
    QTest::newRow("words") << QByteArray(R"({"payEvery":"two"})") << qint64(1);
    QTest::newRow("missing") << QByteArray("{}") << qint64(1);
    QTest::newRow("two") << QByteArray(R"({"payEvery":2})") << qint64(2);
    QTest::newRow("fraction") << QByteArray(R"({"payEvery":2.7})") << qint64(2);
    QTest::newRow("text") << QByteArray(R"({"payEvery":"3"})") << qint64(3);
    // Values are not limited to the periods that have a name: 4 is kept here, and whatEvery()
    // simply adds nothing for it.
    QTest::newRow("not a period") << QByteArray(R"({"payEvery":4})") << qint64(4);
}

void TestRental::payEvery()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, payEvery);
    QCOMPARE(Rental::of(J(json)).payEvery, payEvery);
}

void TestRental::payDay_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("payDay");
    QTest::newRow("text") << QByteArray(R"({"payDay":"5"})") << qint64(5);
    QTest::newRow("words") << QByteArray(R"({"payDay":"fifth"})") << qint64(1);
    QTest::newRow("fraction") << QByteArray(R"({"payDay":5.9})") << qint64(5);
    // Unlike payEvery, the pay day has no lower bound: 1 stands in for a missing, null or
    // unreadable value, but a 0 that was sent stays 0.
    QTest::newRow("zero kept") << QByteArray(R"({"payDay":0})") << qint64(0);
    QTest::newRow("null") << QByteArray(R"({"payDay":null})") << qint64(1);
}

void TestRental::payDay()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, payDay);
    QCOMPARE(Rental::of(J(json)).payDay, payDay);
}

void TestRental::flagsAreJsonTrueOnly()
{
    // The text "true", the number 1 and "yes" all read as false. The same holds inside the year
    // strip, where only the second cell counts as before.
    const Rental r = Rental::of(J(R"({"active":"true","autoDraft":1,"remind":"yes","rentIncludesVat":"true",
        "pastEnd":1,"year":[{"before":"true"},{"before":true}]})"));
    QVERIFY(!r.active && !r.autoDraft && !r.remind && !r.rentIncludesVat && !r.pastEnd);
    QCOMPARE(r.yearBefore, (QList<bool>{false, true}));
}

void TestRental::rentAndSize()
{
    // A thousands separator makes the text unreadable, and rent has no unset state, so it falls to
    // zero. The next line compares texts because D("1000.5") would be equal by value and hide a
    // lost trailing zero.
    QCOMPARE(Rental::of(J(R"({"rent":"1,000"})")).rent, D("0"));
    QCOMPARE(Rental::of(J(R"({"rent":"1000.50"})")).rent.toString(), QStringLiteral("1000.50"));
    // An optional field keeps "unknown" apart from zero: "large" gives no size, while a size of 0
    // or a guarantee of "0" is present with the value zero.
    QVERIFY(!Rental::of(J(R"({"sizeM2":"large","guaranteeAmount":null,"endsInDays":"soon"})")).sizeM2);
    const Rental zero = Rental::of(J(R"({"sizeM2":0,"endsInDays":-3.5,"guaranteeAmount":"0"})"));
    QCOMPARE(zero.sizeM2, std::optional<Decimal>(D("0")));
    // Fractions are cut toward zero, so -3.5 days become -3 and not -4.
    QCOMPARE(zero.endsInDays, std::optional<qint64>(-3));
    QCOMPARE(zero.guaranteeAmount, std::optional<Decimal>(D("0")));
}

void TestRental::fileSize_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("size");
    QTest::newRow("fraction") << QByteArray(R"({"size":1234.9})") << qint64(1234);
    QTest::newRow("text") << QByteArray(R"({"size":"12"})") << qint64(12);
    QTest::newRow("missing") << QByteArray(R"({"id":"f"})") << qint64(0);
}

void TestRental::fileSize()
{
    QFETCH(QByteArray, file);
    QFETCH(qint64, size);
    const Rental r = Rental::of(J(QByteArray("{\"files\":[" + file + "]}")));
    QCOMPARE(r.files.size(), 1);
    QCOMPARE(r.files.first().size, size);
}

void TestRental::yearStrip()
{
    // The 7 is skipped in all four lists together, so three elements give two entries and no gap.
    // The second cell has no status, pay or mark; empty texts take those places and keep the lists
    // in step.
    const Rental r = Rental::of(J(R"({"year":[{"period":"2025-01","status":"ok","pay":"4000"},7,
        {"period":"2025-02","before":true}]})"));
    QCOMPARE(r.year, (QList<std::pair<QString, QString>>{{"2025-01", "ok"}, {"2025-02", ""}}));
    QCOMPARE(r.yearPay, (QStringList{"4000", ""}));
    QCOMPARE(r.yearBefore, (QList<bool>{false, true}));
    QCOMPARE(r.yearMarked, (QStringList{"", ""}));
}

namespace {

// The texts alike, down to a null text against an empty one.
bool sameTexts(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // QString's == holds a null text and an empty one equal, so isNull() is compared as well;
        // without it a shared strip could turn one into the other unnoticed.
        if (a.at(i) != b.at(i) || a.at(i).isNull() != b.at(i).isNull())
            return false;
    }
    return true;
}

// Flattens the pairs into period, status, period, status, so that sameTexts can check both halves
// for null as well.
QStringList cellTexts(const Rental &r)
{
    QStringList out;
    for (const auto &[period, status] : r.year)
        out << period << status;
    return out;
}

// A page's leases in a decoding's text-sharing scope, as the rentals answer is
// decoded, each against the same lease read alone.
void compareStripsInPage(const QList<QByteArray> &leases)
{
    // The reference leases are decoded before the sharing scope opens, so nothing shared can reach
    // them.
    QList<Rental> alone;
    for (const QByteArray &lease : leases)
        alone.append(Rental::of(J(lease)));
    QList<Rental> inPage;
    {
        // The scope must be open while the page is parsed and its leases are read. It closes at
        // the inner brace, before the comparison, so the leases are also checked to keep their
        // texts after it has ended.
        const JsonTextShare shared;
        const JObj page = J(QByteArray("{\"rentals\":[" + leases.join(',') + "]}"));
        for (const JObj &lease : page.objs("rentals"))
            inPage.append(Rental::of(lease));
    }
    QCOMPARE(inPage.size(), alone.size());
    for (qsizetype i = 0; i < alone.size(); ++i) {
        const Rental &a = alone.at(i);
        const Rental &b = inPage.at(i);
        // A failed check returns from this helper at once; the message then tells which lease of
        // the row was wrong.
        QVERIFY2(sameTexts(cellTexts(a), cellTexts(b)), qPrintable(QStringLiteral("lease %1").arg(i)));
        QVERIFY2(sameTexts(a.yearPay, b.yearPay), qPrintable(QStringLiteral("lease %1").arg(i)));
        QVERIFY2(sameTexts(a.yearMarked, b.yearMarked), qPrintable(QStringLiteral("lease %1").arg(i)));
        QCOMPARE(b.yearBefore, a.yearBefore);
        QVERIFY(a == b);
    }
}

} // namespace

void TestRental::yearStripInPage_data()
{
    QTest::addColumn<QList<QByteArray>>("leases");
    // The first cell's pay is the same text as its period, so one text serves two members of a
    // cell.
    const QByteArray two = R"({"period":"2025-01","status":"ok","pay":"2025-01"},{"period":"2025-02","status":"late"})";
    const auto lease = [](const QByteArray &cells) { return QByteArray(R"({"id":"r","year":[)" + cells + "]}"); };
    QTest::newRow("the same strip") << QList<QByteArray>{lease(two), lease(two), lease(two)};
    // The middle strip differs in one pay alone. A match made on periods and statuses would hand
    // it its neighbour's payment.
    QTest::newRow("one payment differs") << QList<QByteArray>{
        lease(two), lease(R"({"period":"2025-01","status":"ok","pay":"2025-02"},{"period":"2025-02","status":"late"})"),
        lease(two)};
    // These cells look alike once a status is taken as empty, yet a null text and an empty one
    // must come out as they do when each lease is read alone.
    QTest::newRow("a state missing, null, empty, a number")
        << QList<QByteArray>{lease(R"({"period":"2025-01"})"), lease(R"({"period":"2025-01","status":null})"),
                             lease(R"({"period":"2025-01","status":""})"), lease(R"({"period":"2025-01","status":0})"),
                             lease(R"({"period":"2025-01"})"), lease(R"({"period":"2025-01","status":""})")};
    // The digits are the same, but one is a number and the other a text, so a match on the digits
    // alone would mix them up.
    QTest::newRow("a month as a number and as a text")
        << QList<QByteArray>{lease(R"({"period":202501,"status":"ok"})"), lease(R"({"period":"202501","status":"ok"})"),
                             lease(R"({"period":202501,"status":"ok"})")};
    QTest::newRow("before and marked")
        << QList<QByteArray>{lease(R"({"period":"2025-01","before":true})"), lease(R"({"period":"2025-01"})"),
                             lease(R"({"period":"2025-01","before":"true"})"),
                             lease(R"({"period":"2025-01","marked":"hand"})"), lease(R"({"period":"2025-01","marked":""})"),
                             lease(R"({"period":"2025-01","before":true})")};
    QTest::newRow("texts written with escapes") << QList<QByteArray>{
        lease(R"({"period":"2025-01","status":"o\u006b"})"), lease(R"({"period":"2025-01","status":"ok"})"),
        lease(R"({"period":"2025-01","status":"ok\"x"})"), lease(R"({"period":"2025-01","status":"ok\"x"})")};
    // Joined without separators, all three strips read 2025-01ok2025-02: 2025-01 with ok2025-02,
    // 2025-01ok with 2025-02, and 2025-01, ok, 2025-02. A key that only strings the texts together
    // would take them for one strip.
    QTest::newRow("cells run into one another")
        << QList<QByteArray>{lease(R"({"period":"2025-01","status":"ok2025-02"})"),
                             lease(R"({"period":"2025-01ok","status":"2025-02"})"),
                             lease(R"({"period":"2025-01","status":"ok"},{"period":"2025-02"})")};
    QTest::newRow("longer and shorter strips, elements that are not objects")
        << QList<QByteArray>{lease(two), lease(R"({"period":"2025-01","status":"ok","pay":"2025-01"})"),
                             lease("7," + two), lease("[],null"), lease(""), lease(two + ",{}"), lease(two)};
    // More distinct strips than are kept, and then the first ones again.
    QList<QByteArray> many;
    // i % 100 makes 100 different strips, and leases 100 to 119 then repeat the first twenty.
    for (int i = 0; i < 120; ++i)
        many.append(lease(QStringLiteral(R"({"period":"2025-01","status":"ok","pay":"%1"})").arg(i % 100).toUtf8()));
    QTest::newRow("strips that rarely repeat") << many;
}

void TestRental::yearStripInPage()
{
    QFETCH(QList<QByteArray>, leases);
    compareStripsInPage(leases);
}

void TestRental::monthMember()
{
    // A month must be an object: a text or an array gives none, while an empty object gives a
    // month with its defaults.
    QVERIFY(!Rental::of(J(R"({"month":"2025-03"})")).month);
    QVERIFY(!Rental::of(J(R"({"month":[{}]})")).month);
    QCOMPARE(Rental::of(J(R"({"month":{}})")).month, std::optional<RentalMonth>(RentalMonth()));
}

void TestRental::what_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("unitName");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("what");
    // The label is the address and then the unit; the description steps in only when there is no
    // unit name. The separator appears only between two parts that are not empty, and a blank
    // address counts as a part because nothing is trimmed.
    QTest::newRow("address and unit") << "A" << "U" << "D" << QStringLiteral("A · U");
    QTest::newRow("no unit") << "A" << "" << "D" << QStringLiteral("A · D");
    QTest::newRow("unit only") << "" << "U" << "D" << "U";
    QTest::newRow("nothing") << "" << "" << "" << "";
    QTest::newRow("blank kept") << " " << "" << "" << " ";
}

void TestRental::what()
{
    QFETCH(QString, address);
    QFETCH(QString, unitName);
    QFETCH(QString, description);
    QFETCH(QString, what);
    Rental r;
    r.address = address;
    r.unitName = unitName;
    r.description = description;
    QCOMPARE(r.what(), what);
}

void TestRental::whatEvery_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<qint64>("payEvery");
    QTest::addColumn<QString>("text");
    // A period of 1 adds nothing to the label, and so does one without a name, such as 4 or 5.
    // With an empty label the period's name stands alone, without a separator.
    QTest::newRow("monthly") << "A" << qint64(1) << "A";
    QTest::newRow("quarterly") << "A" << qint64(3) << QStringLiteral("A · רבעוני");
    QTest::newRow("no name for the period") << "A" << qint64(4) << "A";
    QTest::newRow("label empty") << "" << qint64(12) << QStringLiteral("שנתי");
    QTest::newRow("both empty") << "" << qint64(5) << "";
}

void TestRental::whatEvery()
{
    QFETCH(QString, address);
    QFETCH(qint64, payEvery);
    QFETCH(QString, text);
    Rental r;
    r.address = address;
    r.payEvery = payEvery;
    QCOMPARE(r.whatEvery(), text);
}

void TestRental::rentAt_data()
{
    QTest::addColumn<QByteArray>("rents");
    QTest::addColumn<QString>("period");
    QTest::addColumn<Decimal>("rent");
    // July is listed before January, so the step must be chosen by its start and not by its place
    // in the list.
    const QByteArray two = R"([{"from":"2025-07","rent":4200},{"from":"2025-01","rent":4000}])";
    // Without a step that has begun, the lease's own rent counts; rentAt() sets it to 3800.
    QTest::newRow("no steps") << QByteArray("[]") << "2025-03" << D("3800");
    QTest::newRow("before every step") << two << "2024-12" << D("3800");
    QTest::newRow("first step's month") << two << "2025-01" << D("4000");
    QTest::newRow("between") << two << "2025-06" << D("4000");
    QTest::newRow("second step's month") << two << "2025-07" << D("4200");
    QTest::newRow("later") << two << "2026-02" << D("4200");
    QTest::newRow("same start: the later listed")
        << QByteArray(R"([{"from":"2025-01","rent":1},{"from":"2025-01","rent":2}])") << "2025-05" << D("2");
    // Starts and periods compare as texts. "2025-03-01" is longer than "2025-03" and sorts after
    // it, so the step has not begun in March; "2025-04" sorts after both, so the new rent counts
    // from April.
    QTest::newRow("date text starts after its month")
        << QByteArray(R"([{"from":"2025-03-01","rent":5000}])") << "2025-03" << D("3800");
    QTest::newRow("date text counts the next month")
        << QByteArray(R"([{"from":"2025-03-01","rent":5000}])") << "2025-04" << D("5000");
    QTest::newRow("month text in its month")
        << QByteArray(R"([{"from":"2025-03","rent":5000}])") << "2025-03" << D("5000");
}

void TestRental::rentAt()
{
    QFETCH(QByteArray, rents);
    QFETCH(QString, period);
    QFETCH(Decimal, rent);
    const Rental r = Rental::of(J(QByteArray(R"({"rent":3800,"rents":)" + rents + "}")));
    QCOMPARE(r.rentAt(period), rent);
}

void TestRental::equality()
{
    const Rental a = Rental::of(J(FULL));
    // Changes to these fields leave two leases equal, so == cannot tell whether the rent, the
    // tenant's name or the open balance is up to date.
    Rental b = a;
    b.rent = D("1");
    b.clientName = "אחר";
    b.year.clear();
    b.yearPay.clear();
    b.open = D("9");
    b.endsInDays.reset();
    b.buildingName = "x";
    QVERIFY(a == b); // fields a keyed view ignores

    // Each change is made on a fresh copy of a, so one difference cannot hide that the next goes
    // unseen.
    const auto differs = [&](const std::function<void(Rental &)> &change) {
        Rental c = a;
        change(c);
        return !(a == c);
    };
    QVERIFY(differs([](Rental &r) { r.months.last().status = "late"; }));
    QVERIFY(differs([](Rental &r) { r.month->docs.append(RentalDoc()); }));
    QVERIFY(differs([](Rental &r) { r.sizeM2.reset(); }));
    QVERIFY(differs([](Rental &r) { r.floor = "3"; }));
    // This swaps "hand" for an empty text and keeps the list's length, so the contents must be
    // compared and not just the size.
    QVERIFY(differs([](Rental &r) { r.yearMarked = {""}; }));
    QVERIFY(differs([](Rental &r) { r.yearBefore = {true}; }));
    QVERIFY(differs([](Rental &r) { r.payEvery = 1; }));
    QVERIFY(differs([](Rental &r) { r.checks.first().status = "deposited"; }));
    QVERIFY(differs([](Rental &r) { r.rents.clear(); }));
    QVERIFY(differs([](Rental &r) { r.files.clear(); }));
}

PELVO_TEST_APPLESS_MAIN(TestRental)
#include "tst_rental.moc"
