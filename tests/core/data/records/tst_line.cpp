/*
 * Checks how document lines, payments, payment rows, item costs and document references are read
 * from JSON, and how lines and payments are written back. Reading tests parse a literal, pass it
 * to a record's `of`, and compare the result with a hand-built record, usually through `describe`,
 * which turns a record into named text lines. The `_data` slots supply single-member cases that
 * are looked up by field name in that same text. Writer tests go the other way and compare
 * `toJson` output as exact text. The cases share no state, so they can run in any order.
 */
#include "Core/data/records/Line.h"
#include "tests/TestMain.h"

#include "core/data/records/DocFixtures.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Each part goes through `showValue` again, which puts quotes around text, so an empty reference
// prints as {id="", type="", number=""}. The expected strings in the payment rows depend on this
// exact layout. The three-argument `arg` substitutes in one pass, so a percent sign inside a value
// is not taken for a placeholder.
QString showValue(const DocRef &r)
{
    return u"{id=%1, type=%2, number=%3}"_s.arg(showValue(r.id), showValue(r.type), showValue(r.number));
}

// The field names listed here are the ones `lineMembers` can look up. `wrongKinds` compares lines
// through this text alone, so a member that is not listed would escape that check.
Lines describe(const Line &l)
{
    Lines out;
    F(l, description), F(l, quantity), F(l, unitPrice), F(l, discountPct), F(l, vatKind), F(l, unit),
        F(l, catalogKey), F(l, net), F(l, vat), F(l, grossUnitPrice), F(l, lineNo), F(l, vatRate),
        F(l, coveredBy);
    return out;
}

// Lists both `invoicedBy` and `invoicedRefs`, although they are read from one JSON array, so that
// a test can tell when the two disagree.
Lines describe(const Payment &p)
{
    Lines out;
    F(p, methodKey), F(p, methodName), F(p, amount), F(p, paidDate), F(p, bankCode),
        F(p, branchCode), F(p, accountNumber), F(p, chequeNumber), F(p, chequeDue), F(p, cardLast4),
        F(p, cardBrand), F(p, installments), F(p, reference), F(p, lineNo), F(p, invoicedBy),
        F(p, covered), F(p, invoicedRefs);
    return out;
}

// `paymentRow` and `wrongKinds` compare filled rows through this text rather than with ==, so a
// new member has to be added here to be covered by them.
Lines describe(const PaymentRow &r)
{
    Lines out;
    F(r, documentId), F(r, typeName), F(r, number), F(r, clientName), F(r, methodKey),
        F(r, methodName), F(r, paidDate), F(r, amount), F(r, currency), F(r, amountIls),
        F(r, bankCode), F(r, branchCode), F(r, accountNumber), F(r, chequeNumber), F(r, cardLast4),
        F(r, cardBrand), F(r, reference);
    return out;
}

Lines describe(const ItemCost &c)
{
    Lines out;
    F(c, price), F(c, read), F(c, expenseId), F(c, supplier), F(c, date), F(c, kind),
        F(c, reference), F(c, page), F(c, at);
    return out;
}

// Qt Test runs a slot that has a `_data` partner once for each row the partner adds; the other
// slots run once. The partner is found by name, so the two have to be renamed together.
class tst_Line : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyObjects();
    void lineFull();
    void lineMembers_data();
    void lineMembers();
    void paymentFull();
    void paymentMembers_data();
    void paymentMembers();
    void paymentRow();
    void itemCost();
    void wrongKinds();
    void equalityAndHash();
    void lineWriter_data();
    void lineWriter();
    void paymentWriter_data();
    void paymentWriter();
};

// Comparing with a default-constructed record shows only that `of` and the member defaults agree.
// The literal checks pin the defaults themselves, which could otherwise change on both sides
// without failing.
void tst_Line::emptyObjects()
{
    const Line l = Line::of(JObj());
    QVERIFY(l == Line());
    QCOMPARE(l.quantity, Decimal(1));
    QCOMPARE(l.vatKind, u"standard"_s);
    // Absent is distinct from zero for these optional amounts: nothing sent means nullopt, while
    // quantity falls back to 1.
    QCOMPARE(l.net, std::nullopt);
    QCOMPARE(l.grossUnitPrice, std::nullopt);
    QCOMPARE(l.vatRate, std::nullopt);
    QCOMPARE(l.lineNo, 0);

    const Payment p = Payment::of(JObj());
    QVERIFY(p == Payment());
    QCOMPARE(p.amount, std::nullopt);

    const PaymentRow r = PaymentRow::of(JObj());
    QVERIFY(r == PaymentRow());
    QCOMPARE(r.amount, Decimal(0));
    QCOMPARE(r.currency, u"ILS"_s);

    const ItemCost c = ItemCost::of(JObj());
    QVERIFY(c == ItemCost());
    QCOMPARE(c.price, Decimal(0));
    QCOMPARE(c.read, false);
    QCOMPARE(c.page, 0);

    QVERIFY(DocRef::of(JObj()) == DocRef());
}

void tst_Line::lineFull()
{
    // Numbers arrive both as JSON numbers and as text, and both forms must be read. The number 3
    // inside `coveredBy` is not an object and is skipped.
    const Line l = Line::of(parseObj(R"({
        "description": "ייעוץ", "quantity": "2.50", "unitPrice": 100, "discountPct": "10",
        "vatKind": "exempt", "unit": "hour", "catalogKey": "SKU-1", "net": "225",
        "vat": 38.25, "grossUnitPrice": 117, "lineNo": 3.9, "vatRate": "0.17",
        "coveredBy": [{"id": "d1", "type": "tax_invoice", "number": "5"}, 3, {"number": 6}]
    })"));
    Line e;
    e.description = u"ייעוץ"_s;
    e.quantity = dec("2.5");
    e.unitPrice = 100;
    e.discountPct = 10;
    e.vatKind = u"exempt"_s;
    e.unit = u"hour"_s;
    e.catalogKey = u"SKU-1"_s;
    e.net = Decimal(225);
    e.vat = dec("38.25");
    e.grossUnitPrice = Decimal(117);
    // The 3.9 that was sent loses its fraction and is not rounded up to 4.
    e.lineNo = 3;
    e.vatRate = dec("0.17");
    // The second reference comes from {"number": 6}: the object keeps its place in the list, but
    // its number is not text and so reads as empty.
    e.coveredBy = {DocRef{u"d1"_s, u"tax_invoice"_s, u"5"_s}, DocRef{}};
    // The text comparison comes first because a failed QCOMPARE leaves the function and shows the
    // differing line; the == after it then exercises the operator itself.
    QCOMPARE(describe(l).lines, describe(e).lines);
    QVERIFY(l == e);
}

// `expected` holds the printed form of a value, not the value: text carries its own quotes, an
// absent optional prints as none, and decimals lose trailing zeros, as in 117 for "117.00".
void tst_Line::lineMembers_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    auto row = [](const char *name, const char *json, const char *field, const QString &expected) {
        QTest::newRow(name) << QByteArray(json) << QString::fromLatin1(field) << expected;
    };
    // Null and an unreadable word both give the default of 1, but a zero that was really sent
    // stays 0, so the fallback depends on readability and not on the value.
    row("quantity null", R"({"quantity":null})", "quantity", u"1"_s);
    row("quantity word", R"({"quantity":"two"})", "quantity", u"1"_s);
    row("quantity text", R"({"quantity":"2.5"})", "quantity", u"2.5"_s);
    row("quantity zero", R"({"quantity":0})", "quantity", u"0"_s);
    // A number is the wrong kind and gives "standard", while empty text is the right kind and is
    // kept as it is.
    row("vatKind number", R"({"vatKind":0})", "vatKind", u"\"standard\""_s);
    row("vatKind empty", R"({"vatKind":""})", "vatKind", u"\"\""_s);
    row("lineNo fraction", R"({"lineNo":3.9})", "lineNo", u"3"_s);
    // Truncation goes toward zero: -2.5 becomes -2, where rounding down would give -3.
    row("lineNo negative fraction", R"({"lineNo":-2.5})", "lineNo", u"-2"_s);
    row("net zero present", R"({"net":0})", "net", u"0"_s);
    row("net word", R"({"net":"n"})", "net", u"none"_s);
    row("gross text", R"({"grossUnitPrice":"117.00"})", "grossUnitPrice", u"117"_s);
    row("coveredBy not array", R"({"coveredBy":{"id":"x"}})", "coveredBy", u"[]"_s);
}

// The fetched names and types have to match the columns declared in `lineMembers_data`, because Qt
// Test checks them only at run time.
void tst_Line::lineMembers()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QCOMPARE(describe(Line::of(parseObj(json))).value(field), expected);
}

void tst_Line::paymentFull()
{
    // Of the four `invoicedBy` elements only the two objects count; 5 and "x" are dropped.
    // Installments sent as the text "3" are read as the number 3.
    const Payment p = Payment::of(parseObj(R"({
        "methodKey": "cheque", "methodName": "צ'ק", "amount": "250.50", "paidDate": "2024-03-05",
        "bankCode": "12", "branchCode": "345", "accountNumber": "678901", "chequeNumber": "1001",
        "chequeDue": "2024-04-01", "cardLast4": "4242", "cardBrand": "visa", "installments": "3",
        "reference": "ref-9", "lineNo": 2, "covered": true,
        "invoicedBy": [{"id": "a"}, {"id": "d2", "type": "tax_invoice", "number": "17"}, 5, "x"]
    })"));
    Payment e;
    e.methodKey = u"cheque"_s;
    e.methodName = u"צ'ק"_s;
    e.amount = dec("250.5");
    e.paidDate = u"2024-03-05"_s;
    e.bankCode = u"12"_s;
    e.branchCode = u"345"_s;
    e.accountNumber = u"678901"_s;
    e.chequeNumber = u"1001"_s;
    e.chequeDue = u"2024-04-01"_s;
    e.cardLast4 = u"4242"_s;
    e.cardBrand = u"visa"_s;
    e.installments = 3;
    e.reference = u"ref-9"_s;
    e.lineNo = 2;
    // Both lists come from the one array, element for element.
    e.invoicedBy = {u""_s, u"17"_s};
    e.covered = true;
    // The object with only an id still fills a place in both lists, as an empty number and as a
    // reference with empty type and number, so an index means the same document in either list.
    e.invoicedRefs = {DocRef{u"a"_s, {}, {}}, DocRef{u"d2"_s, u"tax_invoice"_s, u"17"_s}};
    QCOMPARE(describe(p).lines, describe(e).lines);
    QVERIFY(p == e);
}

void tst_Line::paymentMembers_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    auto row = [](const char *name, const char *json, const char *field, const QString &expected) {
        QTest::newRow(name) << QByteArray(json) << QString::fromLatin1(field) << expected;
    };
    // The amount is optional: missing and unreadable both give none, and only a real 0 gives 0.
    row("amount missing", R"({})", "amount", u"none"_s);
    row("amount zero", R"({"amount":0})", "amount", u"0"_s);
    row("amount word", R"({"amount":"x"})", "amount", u"none"_s);
    row("installments text", R"({"installments":"3"})", "installments", u"3"_s);
    // Flags accept a JSON boolean only, so the text "true" counts as false even though numbers may
    // be sent as text.
    row("covered text", R"({"covered":"true"})", "covered", u"false"_s);
    // A numeric 17 is not converted to text. The entry survives with an empty number, and the next
    // row checks that the reference list keeps the same entry.
    row("invoicedBy number member", R"({"invoicedBy":[{"number":17}]})", "invoicedBy",
        u"[\"\"]"_s);
    row("invoicedRefs number member", R"({"invoicedBy":[{"number":17}]})", "invoicedRefs",
        u"[{id=\"\", type=\"\", number=\"\"}]"_s);
    row("invoicedBy not array", R"({"invoicedBy":"17"})", "invoicedBy", u"[]"_s);
}

void tst_Line::paymentMembers()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QCOMPARE(describe(Payment::of(parseObj(json))).value(field), expected);
}

void tst_Line::paymentRow()
{
    const PaymentRow r = PaymentRow::of(parseObj(R"({
        "documentId": "d1", "typeName": "קבלה", "number": "55", "clientName": "Dana",
        "methodKey": "bank", "methodName": "העברה", "paidDate": "2024-03-05", "amount": "100.10",
        "currency": "USD", "amountIls": 364.2, "bankCode": "12", "branchCode": "1",
        "accountNumber": "2", "chequeNumber": "3", "cardLast4": "4", "cardBrand": "5",
        "reference": "6"
    })"));
    // The values are matched to members by position, so the order must follow the declaration of
    // `PaymentRow`. The distinct short texts "12" and "1" to "6" make two swapped members show up.
    PaymentRow e{u"d1"_s, u"קבלה"_s, u"55"_s, u"Dana"_s, u"bank"_s, u"העברה"_s, u"2024-03-05"_s,
                 dec("100.1"), u"USD"_s, dec("364.2"), u"12"_s, u"1"_s, u"2"_s, u"3"_s,
                 u"4"_s, u"5"_s, u"6"_s};
    QCOMPARE(describe(r).lines, describe(e).lines);

    // Empty currency text is kept, while null falls back to ILS. An unreadable amount becomes 0
    // here, unlike in `Payment`, where it is absent.
    QCOMPARE(PaymentRow::of(parseObj(R"({"currency":""})")).currency, u""_s);
    QCOMPARE(PaymentRow::of(parseObj(R"({"currency":null})")).currency, u"ILS"_s);
    QCOMPARE(PaymentRow::of(parseObj(R"({"amount":"x"})")).amount, Decimal(0));
}

void tst_Line::itemCost()
{
    const ItemCost c = ItemCost::of(parseObj(R"({
        "price": "12.90", "read": true, "expenseId": "e1", "supplier": "ספק", "date": "2024-01-01",
        "kind": "invoice", "reference": "r", "page": "2.7", "at": "2024-01-02T10:00:00Z"
    })"));
    // Also filled by position. The page was sent as the text "2.7" and is expected as 2, so text
    // is parsed first and then cut to a whole number.
    ItemCost e{dec("12.9"), true, u"e1"_s, u"ספק"_s, u"2024-01-01"_s, u"invoice"_s, u"r"_s, 2,
               u"2024-01-02T10:00:00Z"_s};
    QCOMPARE(describe(c).lines, describe(e).lines);
    QCOMPARE(ItemCost::of(parseObj(R"({"read":"true","page":"x"})")).read, false);
}

// Members of the wrong kind read as missing, for every record of the family.
void tst_Line::wrongKinds()
{
    // One object carries the members of all five records, and each `of` picks out its own names.
    // Numeric text such as "5" would be accepted for a decimal, so those members hold words, empty
    // text, booleans, lists or objects instead.
    const JObj o = parseObj(R"({
        "description": 1, "quantity": true, "unitPrice": "p", "discountPct": [], "vatKind": null,
        "unit": 2, "catalogKey": {}, "net": "", "vat": false, "grossUnitPrice": {}, "lineNo": "x",
        "vatRate": [], "coveredBy": "d1",
        "methodKey": 1, "methodName": [], "amount": true, "paidDate": 20240305, "bankCode": 12,
        "branchCode": null, "accountNumber": {}, "chequeNumber": 1, "chequeDue": false,
        "cardLast4": 4242, "cardBrand": [], "installments": "three", "reference": 9,
        "invoicedBy": {"number": "1"}, "covered": 1,
        "documentId": 1, "typeName": 1, "number": 55, "clientName": [], "currency": 1,
        "amountIls": "x", "price": "free", "read": "yes", "expenseId": 3, "supplier": null,
        "date": 1, "kind": true, "page": [], "at": {}, "id": 1, "type": 2
    })");
    QCOMPARE(describe(Line::of(o)).lines, describe(Line()).lines);
    QCOMPARE(describe(Payment::of(o)).lines, describe(Payment()).lines);
    QCOMPARE(describe(PaymentRow::of(o)).lines, describe(PaymentRow()).lines);
    QCOMPARE(describe(ItemCost::of(o)).lines, describe(ItemCost()).lines);
    QVERIFY(DocRef::of(o) == DocRef());
}

// Equality and hash must go by numeric value and not by spelling: 2.5 and "2.50" are the same
// quantity, and equal records need equal hashes to work as keys in a hash container.
void tst_Line::equalityAndHash()
{
    const Line a = Line::of(parseObj(R"({"quantity":2.5,"net":"10"})"));
    const Line b = Line::of(parseObj(R"({"quantity":"2.50","net":10.0})"));
    QVERIFY(a == b);
    QCOMPARE(qHash(a), qHash(b));
    const Line c = Line::of(parseObj(R"({"quantity":2.5})"));
    QVERIFY(!(a == c)); // an absent net differs from a net of 10
    // Unequal records are allowed to share a hash in general; this check expects that the given
    // pair does not.
    QVERIFY(qHash(a) != qHash(c));

    const Payment p = Payment::of(parseObj(R"({"amount":"1.0","invoicedBy":[{"number":"1"}]})"));
    const Payment q = Payment::of(parseObj(R"({"amount":1,"invoicedBy":[{"number":"1"}]})"));
    QVERIFY(p == q);
    QCOMPARE(qHash(p), qHash(q));
    QVERIFY(!(p == Payment::of(parseObj(R"({"amount":1})"))));

    QCOMPARE(qHash(PaymentRow::of(parseObj(R"({"amount":"5.50"})"))),
             qHash(PaymentRow::of(parseObj(R"({"amount":5.5})"))));
    QCOMPARE(qHash(ItemCost::of(parseObj(R"({"price":"5.50"})"))),
             qHash(ItemCost::of(parseObj(R"({"price":5.5})"))));
}

void tst_Line::lineWriter_data()
{
    QTest::addColumn<Line>("line");
    QTest::addColumn<QByteArray>("expected");

    // Net, VAT, line number, VAT rate and `coveredBy` are filled in although the expected JSON has
    // none of them, which proves that the writer leaves them out.
    Line full;
    full.description = u"ייעוץ \"בכיר\"\n"_s;
    full.quantity = dec("2.50");
    full.unitPrice = 100;
    full.discountPct = dec("12.5");
    full.vatKind = u"exempt"_s;
    full.unit = u" hour "_s;
    full.catalogKey = u"SKU-1"_s;
    full.net = Decimal(225);
    full.vat = Decimal(38);
    full.grossUnitPrice = dec("117.00");
    full.lineNo = 4;
    full.vatRate = dec("0.17");
    full.coveredBy = {DocRef{u"d"_s, u"t"_s, u"1"_s}};
    // With a gross price set, `unitPrice` is written as 117 instead of 100 and `priceIncludesVat`
    // is added. The spaces around " hour " are kept.
    QTest::newRow("full, gross price")
        << full
        << QByteArray("{\"description\":\"ייעוץ \\\"בכיר\\\"\\n\",\"quantity\":2.5,\"unitPrice\":117,"
                      "\"priceIncludesVat\":true,\"discountPct\":12.5,\"vatKind\":\"exempt\","
                      "\"unit\":\" hour \",\"catalogKey\":\"SKU-1\"}");

    // Starts from a copy of `full`, so only the changes below can alter the output. Without a
    // gross price the net 100 is written and the flag disappears; a unit of pure whitespace and an
    // empty catalog key are omitted.
    Line net = full;
    net.grossUnitPrice.reset();
    net.unit = u"  \t"_s;
    net.catalogKey.clear();
    QTest::newRow("net price, blank unit")
        << net
        << QByteArray("{\"description\":\"ייעוץ \\\"בכיר\\\"\\n\",\"quantity\":2.5,\"unitPrice\":100,"
                      "\"discountPct\":12.5,\"vatKind\":\"exempt\"}");

    QTest::newRow("sparse")
        << Line()
        << QByteArray(R"({"description":"","quantity":1,"unitPrice":0,"discountPct":0,"vatKind":"standard"})");

    // Presence of the gross price decides, not its size: a gross of 0 replaces the unit price of
    // 50 and still sets the flag.
    Line zeroGross;
    zeroGross.unitPrice = 50;
    zeroGross.grossUnitPrice = Decimal(0);
    QTest::newRow("gross of zero still wins")
        << zeroGross
        << QByteArray(R"({"description":"","quantity":1,"unitPrice":0,"priceIncludesVat":true,"discountPct":0,"vatKind":"standard"})");
}

// The comparison is on the serialized text, so member order, escaping and number form all matter,
// not just the content.
void tst_Line::lineWriter()
{
    QFETCH(Line, line);
    QFETCH(QByteArray, expected);
    QCOMPARE(line.toJson().description(), expected);
}

void tst_Line::paymentWriter_data()
{
    QTest::addColumn<Payment>("payment");
    QTest::addColumn<QByteArray>("expected");

    // The method name, line number, covered flag and both invoice lists are set but must not
    // appear in the output. The slash in "ref/9" is expected unescaped.
    Payment full;
    full.methodKey = u"cheque"_s;
    full.methodName = u"צ'ק"_s;
    full.amount = dec("250.50");
    full.paidDate = u"2024-03-05"_s;
    full.bankCode = u"12"_s;
    full.branchCode = u"345"_s;
    full.accountNumber = u"678901"_s;
    full.chequeNumber = u"1001"_s;
    full.chequeDue = u"2024-04-01"_s;
    full.cardLast4 = u"4242"_s;
    full.cardBrand = u"visa"_s;
    full.installments = 3;
    full.reference = u"ref/9"_s;
    full.lineNo = 2;
    full.invoicedBy = {u"17"_s};
    full.covered = true;
    full.invoicedRefs = {DocRef{u"d2"_s, u"tax_invoice"_s, u"17"_s}};
    QTest::newRow("full")
        << full
        << QByteArray(R"({"methodKey":"cheque","amount":250.5,"paidDate":"2024-03-05","bankCode":"12",)"
                      R"("branchCode":"345","accountNumber":"678901","chequeNumber":"1001",)"
                      R"("chequeDue":"2024-04-01","cardLast4":"4242","cardBrand":"visa",)"
                      R"("installments":3,"reference":"ref/9"})");

    // Only the absent amount is left out. Empty texts and zero installments are still written,
    // unlike the blank unit of a line.
    QTest::newRow("sparse, no amount")
        << Payment()
        << QByteArray(R"({"methodKey":"","paidDate":"","bankCode":"","branchCode":"",)"
                      R"("accountNumber":"","chequeNumber":"","chequeDue":"","cardLast4":"",)"
                      R"("cardBrand":"","installments":0,"reference":""})");

    // A present amount of 0 is written, in contrast to the absent one above, and installments of
    // -1 pass through unchanged.
    Payment zero;
    zero.methodKey = u"cash"_s;
    zero.amount = Decimal(0);
    zero.installments = -1;
    QTest::newRow("amount of zero")
        << zero
        << QByteArray(R"({"methodKey":"cash","amount":0,"paidDate":"","bankCode":"","branchCode":"",)"
                      R"("accountNumber":"","chequeNumber":"","chequeDue":"","cardLast4":"",)"
                      R"("cardBrand":"","installments":-1,"reference":""})");
}

void tst_Line::paymentWriter()
{
    QFETCH(Payment, payment);
    QFETCH(QByteArray, expected);
    QCOMPARE(payment.toJson().description(), expected);
}

// The .moc include has to stay below the class, because a Q_OBJECT class defined in a source file
// needs its generated code compiled into that same file.
PELVO_TEST_GUILESS_MAIN(tst_Line)
#include "tst_line.moc"
