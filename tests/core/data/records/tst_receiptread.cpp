/*
 * Checks how receipt readings are decoded from JSON, from the small optional parts up to the
 * answer for a whole file. The decoders nest: a ReceiptFile holds documents, a document holds a
 * page range and a ReceiptRead, and that reading holds its items, details, missing page, duplicate
 * and foreign total. Members that are absent or of the wrong type fall back to a default or drop
 * the part they belong to, without an error. Slots ending in _data supply rows to the slot named
 * without that ending. The slots for money and fill need no JSON: they check how a foreign total
 * is written out and how two sets of details are merged.
 */
#include "Core/data/records/ReceiptRead.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

#include <limits>

// QTest columns hold their values in a QVariant, which needs the type declared. An optional is a
// type of its own, so each one used as a column has its own line.
Q_DECLARE_METATYPE(ReceiptRead)
Q_DECLARE_METATYPE(std::optional<MissingPage>)
Q_DECLARE_METATYPE(std::optional<DupRef>)
Q_DECLARE_METATYPE(std::optional<ForeignTotal>)

class TestReceiptRead : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void empty();
    void full();
    void rules_data();
    void rules();
    void missingPage_data();
    void missingPage();
    void duplicate_data();
    void duplicate();
    void foreign_data();
    void foreign();
    void money_data();
    void money();
    void doc_data();
    void doc();
    void itemsReadingMode();
    void file();
    void fill();
};

void TestReceiptRead::empty()
{
    const ReceiptRead r = ReceiptRead::of(jobj("{}"));
    // Ties the decoder's fallbacks to the struct's own defaults, so changing one without the other
    // fails here.
    QVERIFY(r == ReceiptRead());
    // Spelled out because the comparison above would also hold if both sides shared a different
    // default.
    QCOMPARE(r.currency, QStringLiteral("ILS"));
    QVERIFY(r.filled.isEmpty() && r.items.isEmpty() && r.unread.isEmpty());
    QVERIFY(r.details == ExpenseDetails());
    QVERIFY(!r.missingPage && !r.duplicateOf && !r.foreign);
    QVERIFY(!r.noVat && !r.known && !r.ownIssued && !r.itemsChecked && !r.tooOld && !r.several && !r.reading);
    QCOMPARE(qHash(r), qHash(ReceiptRead()));
}

void TestReceiptRead::full()
{
    // Each member assigned below gets a value unlike its default, so one that is not read makes
    // the comparison fail. A new member should be added both here and to the expected value.
    const ReceiptRead r = ReceiptRead::of(jobj(R"({
        "supplierName":"קמח בע״מ","supplierTaxId":"513000001","date":"2025-03-05","reference":"INV-77",
        "total":"1170.00","vat":"170","noVat":true,"allocationNumber":"123456789","description":"קמח",
        "currency":"usd","categoryId":"cat-3","known":true,"filled":["total",3,"date"],"ownIssued":true,
        "notInvoice":"quote","kind":"invoice",
        "items":[{"description":"קמח","quantity":"2","unitPrice":"500","total":"1000","code":"K1","page":2,
                  "priceRead":false}],
        "itemsChecked":true,
        "details":{"paymentTerms":"שוטף+30","dueDate":"2025-04-30","paidBy":"העברה","supplierAddress":"חיפה",
                   "supplierPhone":"04-1234567","supplierEmail":"a@b.co","discount":"5%"},
        "unread":[1,3.0,-4,"2",5,1e1],"tooOld":true,"several":true,"reading":true,
        "missingPage":{"where":"start","page":3},
        "duplicateOf":{"id":"e-9","date":"2025-03-01","total":"1170","reference":"INV-77","supplierName":"קמח"},
        "foreign":{"currency":"USD","total":"320","rate":"3.65","rateDate":"2025-03-04","ils":"1168"}})"));

    ReceiptRead e;
    e.supplierName = "קמח בע״מ";
    e.supplierTaxId = "513000001";
    e.date = "2025-03-05";
    e.reference = "INV-77";
    e.total = "1170.00";
    e.vat = "170";
    e.noVat = true;
    e.allocationNumber = "123456789";
    e.description = "קמח";
    // The decoder keeps the code's case as it came.
    e.currency = "usd";
    e.categoryId = "cat-3";
    e.known = true;
    // The number 3 among the names is skipped, and the names around it keep their order.
    e.filled = {"total", "date"};
    e.ownIssued = true;
    e.notInvoice = "quote";
    e.kind = "invoice";
    // The single true is priceRead. It follows from the unit price "500" being present as text,
    // although the JSON says false.
    e.items = {ExpenseItem{"קמח", "2", "500", "1000", "K1", 2, true, std::nullopt, false}};
    e.itemsChecked = true;
    e.details = ExpenseDetails{"שוטף+30", "2025-04-30", "העברה", "חיפה", "04-1234567", "a@b.co", "5%"};
    // Only numbers written as plain integers are kept: 3.0 and 1e1 are dropped although their
    // values are whole, and so is the text "2". A negative number passes.
    e.unread = {1, -4, 5};
    e.tooOld = true;
    e.several = true;
    e.reading = true;
    e.missingPage = MissingPage{"start", 3};
    e.duplicateOf = DupRef{"e-9", "2025-03-01", "1170", "INV-77", "קמח"};
    e.foreign = ForeignTotal{"USD", "320", "3.65", "2025-03-04", "1168"};
    QVERIFY(r == e);
    // Equal readings must hash alike, or a lookup in a QHash or QSet would miss them, even when
    // one was decoded and the other built by hand.
    QCOMPARE(qHash(r), qHash(e));

    ReceiptRead other = e;
    // The same numbers in another order make a different reading, so equality must not treat the
    // list as a set.
    other.unread = {1, 5, -4};
    QVERIFY(!(other == e));
}

void TestReceiptRead::rules_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<ReceiptRead>("expected");

    // Builds an expected reading from the defaults plus one change, so a row names only what its
    // JSON should affect.
    const auto with = [](auto change) {
        ReceiptRead r;
        change(r);
        return r;
    };
    // Empty text counts as no currency and gives ILS, just as a missing member does.
    QTest::newRow("empty currency") << QByteArray(R"({"currency":""})") << ReceiptRead();
    QTest::newRow("numeric currency") << QByteArray(R"({"currency":978})") << ReceiptRead();
    // Only truly empty text triggers the fallback; nothing is trimmed first.
    QTest::newRow("currency of spaces kept") << QByteArray(R"({"currency":"  "})")
                                             << with([](ReceiptRead &r) { r.currency = "  "; });
    // Amounts here must be JSON strings. Unlike PayrollFields::amountsOf, the decoder does not
    // turn a number into text, so both fields stay empty.
    QTest::newRow("numeric total is no text") << QByteArray(R"({"total":117.5,"vat":17})") << ReceiptRead();
    QTest::newRow("texts untrimmed") << QByteArray(R"({"total":" 117.5 "})")
                                     << with([](ReceiptRead &r) { r.total = " 117.5 "; });
    QTest::newRow("details not an object") << QByteArray(R"({"details":"x","filled":"total"})") << ReceiptRead();
    // A flag is set by a JSON true alone; the text "true", the number 1 and null all leave it
    // false.
    QTest::newRow("flags only for true") << QByteArray(R"({"noVat":"true","known":1,"reading":null})")
                                         << ReceiptRead();
    QTest::newRow("unread not an array") << QByteArray(R"({"unread":3})") << ReceiptRead();
    // The first number is the largest a qint64 can hold and is kept. The next is one above it and
    // is skipped, neither wrapped nor clamped, and -0 becomes a plain 0.
    QTest::newRow("unread beyond 64 bits")
        << QByteArray(R"({"unread":[9223372036854775807,9223372036854775808,-0,7]})")
        << with([](ReceiptRead &r) { r.unread = {std::numeric_limits<qint64>::max(), 0, 7}; });
}

void TestReceiptRead::rules()
{
    QFETCH(QByteArray, json);
    QFETCH(ReceiptRead, expected);
    QVERIFY(ReceiptRead::of(jobj(json)) == expected);
}

void TestReceiptRead::missingPage_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<std::optional<MissingPage>>("expected");
    QTest::newRow("end") << QByteArray(R"({"where":"end","page":7})")
                         << std::optional<MissingPage>(MissingPage{"end", 7});
    // The place alone is enough; a page that is not given reads as 0.
    QTest::newRow("start without page") << QByteArray(R"({"where":"start"})")
                                        << std::optional<MissingPage>(MissingPage{"start", 0});
    // A number in text is accepted and its fraction cut, so "2.7" gives page 2.
    QTest::newRow("page as string") << QByteArray(R"({"where":"start","page":"2.7"})")
                                    << std::optional<MissingPage>(MissingPage{"start", 2});
    // The word is matched with its case, so "End" is as unknown as "middle" and yields no value,
    // even with a page present.
    QTest::newRow("capital End") << QByteArray(R"({"where":"End","page":1})") << std::optional<MissingPage>();
    QTest::newRow("middle") << QByteArray(R"({"where":"middle"})") << std::optional<MissingPage>();
    QTest::newRow("no where") << QByteArray(R"({"page":1})") << std::optional<MissingPage>();
}

void TestReceiptRead::missingPage()
{
    QFETCH(QByteArray, json);
    QFETCH(std::optional<MissingPage>, expected);
    QCOMPARE(MissingPage::of(jobj(json)), expected);
    // The same JSON is wrapped as a member of a reading, so the nested path must agree with the
    // direct call, also where the part is refused.
    QCOMPARE(ReceiptRead::of(jobj(QByteArray("{\"missingPage\":" + json + "}"))).missingPage, expected);
    // An absent object can be passed straight in and gives no value, so the caller need not test
    // for it.
    QCOMPARE(MissingPage::of(std::nullopt), std::optional<MissingPage>());
}

void TestReceiptRead::duplicate_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<std::optional<DupRef>>("expected");
    QTest::newRow("id only") << QByteArray(R"({"id":"e1"})") << std::optional<DupRef>(DupRef{"e1", {}, {}, {}, {}});
    // Without an id the whole reference is dropped, even though a date and a total are there.
    QTest::newRow("empty id") << QByteArray(R"({"id":"","date":"2025-01-01","total":"5"})")
                              << std::optional<DupRef>();
    QTest::newRow("numeric id") << QByteArray(R"({"id":12,"date":"2025-01-01"})") << std::optional<DupRef>();
}

void TestReceiptRead::duplicate()
{
    QFETCH(QByteArray, json);
    QFETCH(std::optional<DupRef>, expected);
    QCOMPARE(DupRef::of(jobj(json)), expected);
}

void TestReceiptRead::foreign_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<std::optional<ForeignTotal>>("expected");
    // Total and ils are the two required texts; currency, rate and rate date may be missing and
    // stay empty.
    QTest::newRow("total and ils only") << QByteArray(R"({"total":"10","ils":"36"})")
                                        << std::optional<ForeignTotal>(ForeignTotal{"", "10", "", "", "36"});
    QTest::newRow("no ils") << QByteArray(R"({"currency":"USD","total":"10","ils":""})")
                            << std::optional<ForeignTotal>();
    // A total given as a number counts as missing, which drops the whole value despite a good ils.
    QTest::newRow("numeric total") << QByteArray(R"({"total":10,"ils":"36"})") << std::optional<ForeignTotal>();
}

void TestReceiptRead::foreign()
{
    QFETCH(QByteArray, json);
    QFETCH(std::optional<ForeignTotal>, expected);
    QCOMPARE(ForeignTotal::of(jobj(json)), expected);
}

void TestReceiptRead::money_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("expected");
    QTest::newRow("dollars") << "USD" << "1234.5" << "$1,234.50";
    QTest::newRow("euros") << "EUR" << "0.5" << QString::fromUtf8("€0.50");
    // The minus goes before the currency sign, and the amount is brought to two decimals:
    // 1234567.891 shows as 1,234,567.89.
    QTest::newRow("pounds, negative") << "GBP" << "-1234567.891" << QString::fromUtf8("-£1,234,567.89");
    // Yen are shown without decimals, and the half in 1234.5 is not rounded up.
    QTest::newRow("yen, no fraction") << "JPY" << "1234.5" << QString::fromUtf8("¥1,234");
    // A code without a sign of its own goes in front, joined by a no-break space so that the two
    // stay on one line.
    QTest::newRow("other code") << "CHF" << "99" << QString::fromUtf8("CHF\u00A099.00");
    QTest::newRow("lower-case code") << "usd" << "3" << "$3.00";
    // Text that is no number is shown unchanged with the code after it, so the user still sees
    // what was read.
    QTest::newRow("not a number") << "EUR" << "abc" << "abc EUR";
    // The total must be a plain decimal; a grouping comma sends it down the same path as "abc".
    QTest::newRow("comma is not a number") << "USD" << "1,234.50" << "1,234.50 USD";
}

void TestReceiptRead::money()
{
    QFETCH(QString, currency);
    QFETCH(QString, total);
    QFETCH(QString, expected);
    // The outer parentheses keep the preprocessor from splitting the braced list into several
    // macro arguments.
    QCOMPARE((ForeignTotal{currency, total, {}, {}, "1"}.money()), expected);
}

void TestReceiptRead::doc_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<bool>("duplicate");
    // Both ends of the range default to 1, not 0, so a document without page numbers covers the
    // first page.
    QTest::newRow("defaults") << QByteArray("{}") << qint64(1) << qint64(1) << false;
    // Each end is read on its own: the unreadable start falls back to 1 while the end keeps its 4.
    QTest::newRow("word page") << QByteArray(R"({"pageFrom":"two","pageTo":4})") << qint64(1) << qint64(4) << false;
    QTest::newRow("fraction") << QByteArray(R"({"pageFrom":3.9,"pageTo":"5","duplicate":true})") << qint64(3)
                              << qint64(5) << true;
    QTest::newRow("null page") << QByteArray(R"({"pageFrom":null,"duplicate":"yes"})") << qint64(1) << qint64(1)
                               << false;
}

void TestReceiptRead::doc()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(bool, duplicate);
    const ReceiptDoc d = ReceiptDoc::of(jobj(json));
    QCOMPARE(d.pageFrom, from);
    QCOMPARE(d.pageTo, to);
    QCOMPARE(d.duplicate, duplicate);
    // The reading comes from the same object as the page range, not from a member nested inside
    // it.
    QVERIFY(d.read == ReceiptRead::of(jobj(json)));
}

void TestReceiptRead::itemsReadingMode()
{
    // A price counts as read when the unit price is text that is not empty, whatever flag the JSON
    // carries: "" and the number 12 give false despite a true flag, and "12" gives true despite a
    // false one.
    const ReceiptRead r = ReceiptRead::of(jobj(R"({"items":[
        {"unitPrice":"","priceRead":true},{"unitPrice":12,"priceRead":true},
        {"unitPrice":"12","priceRead":false},"x",{"page":"3"}]})"));
    // Five entries give four items because "x" is no object; the last index below is therefore the
    // fifth entry.
    QCOMPARE(r.items.size(), 4);
    QVERIFY(!r.items[0].priceRead);
    QVERIFY(!r.items[1].priceRead);
    QVERIFY(r.items[2].priceRead);
    QCOMPARE(r.items[3].page, 3);
}

void TestReceiptRead::file()
{
    // The 7 is skipped, so the second document is the third entry, the one with the total of 9.
    const ReceiptFile f = ReceiptFile::of(
        "up-1", jobj(R"({"pages":"4","documents":[{"pageFrom":1,"pageTo":2},7,{"pageFrom":3,"pageTo":4,"total":"9"}],
                         "pending":2,"more":true})"));
    QCOMPARE(f.upload, QStringLiteral("up-1"));
    QCOMPARE(f.pages, 4);
    QCOMPARE(f.docs.size(), 2);
    QCOMPARE(f.docs[1].read.total, QStringLiteral("9"));
    QCOMPARE(f.pending, 2);
    QVERIFY(f.more);

    // An unreadable page count falls back to 1, while pending falls back to 0 and the text "true"
    // does not set more.
    const ReceiptFile bare = ReceiptFile::of("up-2", jobj(R"({"pages":"x","more":"true"})"));
    QVERIFY(bare == (ReceiptFile{"up-2", 1, {}, 0, false}));
}

void TestReceiptRead::fill()
{
    // Each position tries one case: empty against a value, two different dates, a single space
    // against a value, and empty on both sides.
    const ExpenseDetails mine{"", "2025-01-01", " ", "", "", "", ""};
    const ExpenseDetails read{"שוטף", "2025-02-02", "אשראי", "", "04", "a@b.co", "10%"};
    // Only empty texts are taken from the second argument. The date already there stays, and the
    // single space counts as filled. The result is a new value, so a caller has to use what is
    // returned.
    QVERIFY(fillFrom(mine, read) == (ExpenseDetails{"שוטף", "2025-01-01", " ", "", "04", "a@b.co", "10%"}));
    QVERIFY(mine == (ExpenseDetails{"", "2025-01-01", " ", "", "", "", ""}));
}

PELVO_TEST_GUILESS_MAIN(TestReceiptRead)
#include "tst_receiptread.moc"
