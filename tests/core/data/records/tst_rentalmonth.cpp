/*
 * Checks how a lease's months, cheques and charges are read from JSON. Each test passes an object
 * literal to a record's of() and compares the result with a record filled in by hand, a default
 * one or single members. Together they fix the rules of reading: which kinds of value are
 * accepted, what a missing or wrong one becomes, and when an optional part counts as present. The
 * table-driven tests take their rows from the slot of the same name ending in _data, which Qt Test
 * runs first. No state passes from one test to the next.
 */
#include "Core/data/records/RentalCheck.h"
#include "Core/data/records/RentalMonth.h"
#include "tests/TestMain.h"

#include "LawRentFixtures.h"

#include <QObject>
#include <QTest>

// Qt Test finds the tests through the meta-object, so a new one must be declared under Q_SLOTS;
// defined elsewhere it would compile and never run.
class TestRentalMonth : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void completeMonth();
    void emptyMonth();
    void lateDays_data();
    void lateDays();
    void nestedMembers();
    void monthEquality();
    void chequeOfACopy();
    void completeCheque();
    void chequeDocuments_data();
    void chequeDocuments();
    void chequeAmount_data();
    void chequeAmount();
    void completeCharge();
    void chargeDefaults();
};

void TestRentalMonth::completeMonth()
{
    // The literal mixes forms on purpose: amounts come as text and as numbers, and lateDays as
    // text. The lists hold stray strings that must be dropped without disturbing the objects
    // around them.
    const RentalMonth m = RentalMonth::of(J(R"({"period":"2025-03","due":"2025-03-01","amount":"4000.00",
        "paid":3500,"status":"late","paidOn":"2025-03-05","lateDays":"4",
        "docs":[{"id":"d1","type":"receipt","typeName":"קבלה","number":"17","date":"2025-03-05","status":"issued",
                 "amount":3500},"x",{"id":"d2"}],
        "kind":"debt",
        "check":{"id":"k1","number":"1001","date":"2025-03-01","amount":"4000","status":"wait",
                 "receiptDoc":{"id":"d3","status":"draft"},"minusDoc":null},
        "charges":[{"id":"ch1","name":"מים","amount":"120.5","paid":0,"doc":{"id":"d4"}},"s",{"id":"ch2","doc":null}],
        "until":"2025-05","covered":true,"marked":true,"before":true})"));
    RentalMonth want;
    want.period = "2025-03";
    want.due = "2025-03-01";
    want.amount = D("4000");
    want.paid = D("3500");
    want.status = "late";
    want.paidOn = "2025-03-05";
    want.lateDays = 4;
    // Three elements were sent and two remain, in their order: "x" is skipped, and d2 gets empty
    // texts and a zero amount for what it lacks.
    want.docs = {RentalDoc{"d1", "receipt", "קבלה", "17", "2025-03-05", "issued", D("3500")},
                 RentalDoc{"d2", "", "", "", "", "", D("0")}};
    want.kind = "debt";
    // minusDoc stays nullopt because the JSON sends null for it; receiptDoc, sent as an object, is
    // filled in next.
    RentalCheckRef check{"k1", "1001", "2025-03-01", D("4000"), "wait", std::nullopt, std::nullopt};
    check.receiptDoc = RentalDoc{"d3", "", "", "", "", "draft", D("0")};
    want.check = check;
    RentalChargeMonth water{"ch1", "מים", D("120.5"), D("0"), std::nullopt};
    water.doc = RentalDoc{"d4", "", "", "", "", "", D("0")};
    want.charges = {water, RentalChargeMonth{"ch2", "", D("0"), D("0"), std::nullopt}};
    want.until = "2025-05";
    want.covered = want.marked = want.before = true;
    // The nested parts are compared first, so that a failure points to the part that differs; the
    // QVERIFY of the whole month would only report false.
    QCOMPARE(m.docs, want.docs);
    QCOMPARE(m.check, want.check);
    QCOMPARE(m.charges, want.charges);
    QVERIFY(m == want);
}

void TestRentalMonth::emptyMonth()
{
    const RentalMonth m = RentalMonth::of(J("{}"));
    QVERIFY(m == RentalMonth());
    QCOMPARE(m.amount, D("0"));
    QCOMPARE(m.lateDays, 0);
    QVERIFY(m.docs.isEmpty() && m.charges.isEmpty() && !m.check);
    QVERIFY(!m.covered && !m.marked && !m.before);
    // The flag of a month is a JSON Boolean only.
    QVERIFY(!RentalMonth::of(J(R"({"marked":"true","covered":1})")).marked);
}

void TestRentalMonth::lateDays_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("lateDays");
    QTest::newRow("fraction") << QByteArray(R"({"lateDays":3.8})") << qint64(3);
    QTest::newRow("text") << QByteArray(R"({"lateDays":"4"})") << qint64(4);
    QTest::newRow("words") << QByteArray(R"({"lateDays":"four"})") << qint64(0);
    // The fraction is cut towards zero: -2.9 gives -2, where rounding down would give -3.
    QTest::newRow("negative") << QByteArray(R"({"lateDays":-2.9})") << qint64(-2);
}

void TestRentalMonth::lateDays()
{
    // The types named in QFETCH must be those given to addColumn, or the test aborts when it runs.
    QFETCH(QByteArray, json);
    QFETCH(qint64, lateDays);
    QCOMPARE(RentalMonth::of(J(json)).lateDays, lateDays);
}

void TestRentalMonth::nestedMembers()
{
    // The kind of the value decides whether a cheque is present, not its content: an array gives
    // none, while an empty object gives one with default members.
    QVERIFY(!RentalMonth::of(J(R"({"check":[]})")).check);
    const RentalMonth empty = RentalMonth::of(J(R"({"check":{}})"));
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // the macro's arguments.
    QCOMPARE(empty.check, (RentalCheckRef{"", "", "", D("0"), "", std::nullopt, std::nullopt}));
    const RentalMonth charges = RentalMonth::of(J(R"({"charges":[{"id":"c","doc":null},"c2"],
        "docs":[{"id":"d"}]})"));
    QCOMPARE(charges.charges.size(), 1);
    QVERIFY(!charges.charges.first().doc);
    QCOMPARE(charges.docs.first().status, QString());
}

void TestRentalMonth::monthEquality()
{
    // The amount is "10.0" here and the number 10 below; the months must still be equal, as
    // amounts compare by value and not by how they were written.
    const char *json = R"({"period":"2025-03","amount":"10.0","docs":[{"id":"d","status":"draft"}]})";
    const RentalMonth a = RentalMonth::of(J(json));
    RentalMonth b = RentalMonth::of(J(R"({"period":"2025-03","amount":10,"docs":[{"id":"d","status":"draft"}]})"));
    QVERIFY(a == b);
    b.docs.first().status = "issued";
    QVERIFY(!(a == b));
    b = a;
    // A default cheque is not the same as none, so adding one is enough to make the months differ.
    b.check = RentalCheckRef();
    QVERIFY(!(a == b));
}

// A month's cheque is shared by the month's copies until one of them changes it:
// the change is that copy's alone, and equality still compares the cheques.
void TestRentalMonth::chequeOfACopy()
{
    const RentalMonth a = RentalMonth::of(J(R"({"period":"2025-03","check":{"id":"k1","number":"17"}})"));
    RentalMonth b = a;
    QVERIFY(a == b);
    // Writing through b must leave a's cheque alone, although b was copied from a: a keeps 17 and
    // b has 18.
    b.check->number = "18";
    QCOMPARE(a.check->number, QStringLiteral("17"));
    QCOMPARE(b.check->number, QStringLiteral("18"));
    QVERIFY(!(a == b));
    RentalMonth c = a;
    c.check->number = "18";
    QVERIFY(b == c); // equal cheques, not the same one
    // Clearing the cheque of one copy must not clear it in the month it was copied from.
    c.check.reset();
    QVERIFY(!c.check && a.check);
    QVERIFY(!(a == c));
    QVERIFY(a.check == RentalCheckRef::of(J(R"({"id":"k1","number":"17"})")));
    const std::optional<RentalCheckRef> plain = a.check;
    QCOMPARE(plain->id, QStringLiteral("k1"));
}

void TestRentalMonth::completeCheque()
{
    const RentalCheck c = RentalCheck::of(J(R"({"id":"k1","bank":"12","branch":"600","account":"1234",
        "number":"1001","date":"2025-03-01","amount":"4000.50","period":"2025-03","status":"returned",
        "statusOn":"2025-03-10","doc":{"id":"d1","type":"deposit","typeName":"הפקדה","number":"5","date":"2025-03-02",
        "status":"issued","amount":4000.5},"receiptDoc":{"id":"d2"},"minusDoc":{"id":"d3","status":"draft"}})"));
    RentalCheck want;
    want.id = "k1";
    want.bank = "12";
    want.branch = "600";
    want.account = "1234";
    want.number = "1001";
    want.date = "2025-03-01";
    want.amount = D("4000.5");
    want.period = "2025-03";
    want.status = "returned";
    want.statusOn = "2025-03-10";
    want.doc = RentalDoc{"d1", "deposit", "הפקדה", "5", "2025-03-02", "issued", D("4000.5")};
    want.receiptDoc = RentalDoc{"d2", "", "", "", "", "", D("0")};
    want.minusDoc = RentalDoc{"d3", "", "", "", "", "draft", D("0")};
    QVERIFY(c == want);

    // Only a member inside the nested document changes, which shows that equality looks into the
    // documents and not just at whether they are there.
    RentalCheck other = want;
    other.doc->status = "draft";
    QVERIFY(!(other == want));
}

void TestRentalMonth::chequeDocuments_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("receipt");
    QTest::newRow("empty object") << QByteArray(R"({"receiptDoc":{}})") << true;
    QTest::newRow("null") << QByteArray(R"({"receiptDoc":null})") << false;
    QTest::newRow("text") << QByteArray(R"({"receiptDoc":"d2"})") << false;
    QTest::newRow("array") << QByteArray(R"({"receiptDoc":[{}]})") << false;
}

void TestRentalMonth::chequeDocuments()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, receipt);
    const RentalCheck c = RentalCheck::of(J(json));
    QCOMPARE(c.receiptDoc.has_value(), receipt);
    // The optional is dereferenced only in the row that expects a document, since the others leave
    // it empty.
    if (receipt)
        QCOMPARE(*c.receiptDoc, RentalDoc());
    // No row sends the other two documents, so reading receiptDoc must not fill either of them.
    QVERIFY(!c.doc && !c.minusDoc);
}

void TestRentalMonth::chequeAmount_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Decimal>("amount");
    QTest::newRow("text") << QByteArray(R"({"amount":"1500"})") << D("1500");
    QTest::newRow("letters") << QByteArray(R"({"amount":"abc"})") << D("0");
    // Text with a grouping comma is refused as a whole: "1,500" gives 0, neither 1500 nor the 1
    // before the comma.
    QTest::newRow("grouped") << QByteArray(R"({"amount":"1,500"})") << D("0");
    QTest::newRow("number") << QByteArray(R"({"amount":1500.25})") << D("1500.25");
}

void TestRentalMonth::chequeAmount()
{
    QFETCH(QByteArray, json);
    QFETCH(Decimal, amount);
    QCOMPARE(RentalCheck::of(J(json)).amount, amount);
}

void TestRentalMonth::completeCharge()
{
    const RentalCharge c = RentalCharge::of(J(R"({"id":"ch1","kind":"water","name":"מים","amount":"300",
        "share":"50","due":150,"periodText":"ינואר–פברואר","how":"next","monthly":true,"month":"2025-03",
        "stoppedOn":"2025-06-01","fileName":"bill.pdf","fileType":"application/pdf","doc":{"id":"d1"}})"));
    RentalCharge want;
    want.id = "ch1";
    want.kind = "water";
    want.name = "מים";
    want.amount = D("300");
    want.share = D("50");
    want.due = D("150");
    want.periodText = "ינואר–פברואר";
    want.how = "next";
    want.monthly = true;
    want.month = "2025-03";
    want.stoppedOn = "2025-06-01";
    want.fileName = "bill.pdf";
    want.fileType = "application/pdf";
    want.doc = RentalDoc{"d1", "", "", "", "", "", D("0")};
    QVERIFY(c == want);
}

void TestRentalMonth::chargeDefaults()
{
    // An amount is sent without share or due, so a value derived from it would show up in the
    // checks below.
    const RentalCharge c = RentalCharge::of(J(R"({"monthly":1,"amount":100})"));
    QVERIFY(!c.monthly);
    QCOMPARE(c.share, D("0")); // not 100: the server's value only
    QCOMPARE(c.due, D("0"));   // never computed here
    QVERIFY(!c.doc);
    // Text does not count as true, just as the number 1 above does not.
    QVERIFY(!RentalCharge::of(J(R"({"monthly":"true"})")).monthly);
    QVERIFY(RentalCharge::of(J("{}")) == RentalCharge());
}

// The .moc include below is needed because the Q_OBJECT class is declared in a .cpp file; without
// it the class's meta-object code would be missing at link time.
PELVO_TEST_APPLESS_MAIN(TestRentalMonth)
#include "tst_rentalmonth.moc"
