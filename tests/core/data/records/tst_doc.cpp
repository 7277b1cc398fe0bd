/*
 * Pins how a document record is read from JSON, compared, hashed and copied. describe() prints a
 * Doc as named lines, with nested records printed by the showValue overloads, so a test can
 * compare whole documents or look up one field. Seldom-sent fields sit in a separate part: rare()
 * reads it or its defaults, rareToWrite() makes it, and rarePart.written() tells whether it was
 * made. Much of the testing shows that a part left unmade and one holding defaults give the same
 * value, equality and hash. The last tests cover minusPair() and isImported().
 */
#include "Core/data/records/Doc.h"
#include "tests/TestMain.h"

#include "core/data/records/DocFixtures.h"
#include "tests/ListRecordsByName.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Puts a nested record on one line, such as {open=0, chosen=0}, so that it can stand as the value
// of a single field in the outer list.
QString braced(const Lines &out)
{
    return u'{' + out.lines.join(u", ") + u'}';
}

} // namespace

// The order of the fields is the order spelled out in the expected strings of the rows below, so
// adding or moving one here means changing those strings. Allocation and withholding are optional
// and print as none when unset, without quotes.
QString showValue(const DocImported &r)
{
    Lines out;
    F(r, source), F(r, ref), F(r, sourceType), F(r, number), F(r, allocation), F(r, withholding),
        F(r, original);
    return braced(out);
}

// The link's number is a text and prints in quotes, unlike the document's own number, which is an
// optional integer.
QString showValue(const DocLink &r)
{
    Lines out;
    F(r, id), F(r, type), F(r, typeName), F(r, number), F(r, amount), F(r, currency), F(r, kind),
        F(r, manual), F(r, payments);
    return braced(out);
}

// Serves both creditOf, which sits in the rare part, and receiptOf, which sits in the document
// itself.
QString showValue(const CreditOf &r)
{
    Lines out;
    F(r, id), F(r, type), F(r, typeName), F(r, number), F(r, date);
    return braced(out);
}

QString showValue(const CreditRef &r)
{
    Lines out;
    F(r, number), F(r, date);
    return braced(out);
}

QString showValue(const PaidTwice &r)
{
    Lines out;
    F(r, refund), F(r, paid), F(r, receipts);
    return braced(out);
}

// Used for both cancels and cancelledBy, the two references minusPair() chooses between.
QString showValue(const MinusRef &r)
{
    Lines out;
    F(r, id), F(r, typeName), F(r, number), F(r, date), F(r, amount);
    return braced(out);
}

// The default state is the text "none" and prints in quotes; an absent delivery prints as a bare
// none. The seen map prints its entries as name and text, for example {a:"t"}.
QString showValue(const DeliveryState &r)
{
    Lines out;
    F(r, state), F(r, at), F(r, channel), F(r, recipient), F(r, reason), F(r, sentAt),
        F(r, deliveredAt), F(r, openedAt), F(r, failedAt), F(r, opens), F(r, sendings), F(r, stale),
        F(r, seen);
    return braced(out);
}

QString showValue(const DonationReport &r)
{
    Lines out;
    F(r, state), F(r, confirmation), F(r, reportedAt), F(r, anonymous), F(r, message), F(r, line);
    return braced(out);
}

QString showValue(const Doc::ReceiptPaid &r)
{
    Lines out;
    F(r, open), F(r, chosen);
    return braced(out);
}

// Every field of a document, one line each; the seldom-sent ones (Doc::Rare)
// read through rare().
#define R(rec, field) out.add(#field, rec.rare().field)
// emptyObject() expects exactly 80 lines, so a field added here needs that count raised. Since
// rare() gives defaults for an unmade part, the lines do not reveal whether the part exists; tests
// that care ask written() separately.
Lines describe(const Doc &d)
{
    // The macro R writes to a local called out, so the name cannot be changed here alone.
    Lines out;
    F(d, id), F(d, type), F(d, typeName), F(d, status), F(d, number), F(d, numberText),
        F(d, issueDate), F(d, dueDate), F(d, clientId), F(d, clientName), F(d, currency),
        R(d, currencyRate), F(d, vatRate), F(d, subtotal), R(d, discountTotal), F(d, vatTotal),
        F(d, total), F(d, paidTotal), F(d, title), R(d, notes), R(d, lang), R(d, basedOnId),
        R(d, cancelDocId), R(d, voidReason), R(d, notice), F(d, allocationState),
        F(d, allocationNumber), R(d, allocationError), R(d, allocationAttempts), R(d, decision),
        R(d, decidedName), R(d, decidedAt), R(d, originalAt), R(d, businessOriginalAt),
        F(d, origin), F(d, imported), F(d, inReports), F(d, openAmount), R(d, issuedOn),
        F(d, issuedAt), R(d, editedOn), F(d, paymentMethods), F(d, suggested), R(d, suggestedBy),
        F(d, alertSeen), R(d, suggestedAt), F(d, uninvoiced), F(d, items), F(d, fromClient),
        F(d, clientOccasional), R(d, clientMessage), R(d, decisionNote), R(d, clientPhone),
        R(d, allocRefusedField), R(d, allocRefusedTitle), R(d, allocRefusedLine),
        R(d, allocRefusedValue), F(d, linkRole), F(d, links), R(d, linkedNote), R(d, creditOf),
        F(d, receiptOf), F(d, delivery), F(d, roundAgorot), R(d, rounding), F(d, payOnline),
        R(d, payOpen), F(d, testPayment), R(d, paidTwice), R(d, creditReason), R(d, creditRef),
        R(d, receiptPaid), R(d, rateDate), R(d, totalIls), R(d, vatTotalIls), R(d, donation),
        R(d, brandId), R(d, brandName), R(d, cancels), R(d, cancelledBy);
    return out;
}
#undef R

// A slot with a _data partner runs once for each row the partner adds, and a failed check ends
// just that row.
class tst_Doc : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyObject();
    void fullFixture();
    void wrongKinds();
    void oneMember_data();
    void oneMember();
    void rarePart_data();
    void rarePart();
    void rarePartTogether();
    void equalityAndHash();
    void minusPair_data();
    void minusPair();
    void isImported();
};

// The struct's own defaults are the decoder's: a default-made document and one
// read from nothing are the same value.
void tst_Doc::emptyObject()
{
    const Doc d = Doc::of(JObj());
    QCOMPARE(describe(d).lines, describe(Doc()).lines);
    QVERIFY(d == Doc());
    // Guards describe() itself: a line lost from it would otherwise vanish from both sides of the
    // comparisons unnoticed.
    QCOMPARE(describe(d).lines.size(), 80);

    // These literals hold the defaults in place even if the struct and the reader were changed
    // together, which the two comparisons above would not catch.
    QCOMPARE(d.currency, u"ILS"_s);
    QCOMPARE(d.rare().lang, u"he"_s);
    QCOMPARE(d.origin, u"mirul"_s);
    QCOMPARE(d.rare().currencyRate, Decimal(1));
    // Comes after the rare fields have been read, so it also shows that reading through rare()
    // does not make the part.
    QVERIFY(!d.rarePart.written());
    QCOMPARE(d.total, Decimal(0));
    QCOMPARE(d.inReports, true);
    QCOMPARE(d.suggested, false);
    QCOMPARE(d.number, std::nullopt);
    QCOMPARE(d.openAmount, std::nullopt);
    QCOMPARE(d.imported, std::nullopt);
    QVERIFY(d.links.isEmpty() && d.items.isEmpty() && d.paymentMethods.isEmpty());
}

void tst_Doc::fullFixture()
{
    // Built by hand as the counterpart of doc-full.json. The first rareToWrite() makes the rare
    // part and the later calls go on filling it.
    Doc e;
    e.id = u"d-101"_s;
    e.type = u"receipt"_s;
    e.typeName = u"קבלה"_s;
    e.status = u"issued"_s;
    e.number = 1042;
    e.numberText = u"R-1042"_s;
    e.issueDate = u"2024-03-05"_s;
    e.dueDate = u"2024-04-04"_s;
    e.clientId = u"c-7"_s;
    e.clientName = u"כהן ובניו"_s;
    e.currency = u"USD"_s;
    e.rareToWrite().currencyRate = dec("3.642");
    e.vatRate = dec("0.17");
    // The amounts agree with one another: 1000 less 50 is 950, 17% of that is 161.5, and together
    // they make 1111.5. At the rate of 3.642 the total is 4048.083 and the tax 588.183, given
    // below as 4048.08 and 588.18.
    e.subtotal = 1000;
    e.rareToWrite().discountTotal = 50;
    e.vatTotal = dec("161.5");
    e.total = dec("1111.5");
    e.paidTotal = dec("-1111.5");
    e.title = u"Title"_s;
    e.rareToWrite().notes = u"line 1\nline 2"_s;
    e.rareToWrite().lang = u"en"_s;
    e.rareToWrite().basedOnId = u"d-100"_s;
    e.rareToWrite().cancelDocId = u"d-099"_s;
    e.rareToWrite().voidReason = u""_s; // present though empty
    e.rareToWrite().notice = u"server remark"_s;
    e.allocationState = u"granted"_s;
    e.allocationNumber = u"123456789"_s;
    e.rareToWrite().allocationError = u"late"_s;
    e.rareToWrite().allocationAttempts = 2;
    e.rareToWrite().decision = u"approved"_s;
    e.rareToWrite().decidedName = u"Dana"_s;
    e.rareToWrite().decidedAt = u"2024-03-06T10:00:00Z"_s;
    e.rareToWrite().originalAt = u"2024-03-05T09:00:00Z"_s;
    e.rareToWrite().businessOriginalAt = u"2024-03-05T09:01:00Z"_s;
    e.origin = u"imported"_s;
    // The values follow the order of the struct: source, ref, source type, number, allocation,
    // withholding, original. Allocation is left unset while withholding holds a text, so mixing up
    // the two optionals would show.
    e.imported = DocImported{u"other"_s, u"X-1"_s, u"inv"_s, u"77"_s, std::nullopt, u"5%"_s, true};
    e.inReports = false;
    // A set zero, which is not the same as the unset default.
    e.openAmount = Decimal(0);
    e.rareToWrite().issuedOn = u"2024-03-05"_s;
    e.issuedAt = u"2024-03-05T09:00:00Z"_s;
    e.rareToWrite().editedOn = u"2024-03-04"_s;
    e.paymentMethods = {u"cash"_s, u"cheque"_s};
    e.suggested = true;
    e.rareToWrite().suggestedBy = u"bot"_s;
    e.alertSeen = true;
    e.rareToWrite().suggestedAt = u"2024-03-01T00:00:00Z"_s;
    e.uninvoiced = dec("12.5");
    // The spaces around the second item are expected to survive the read; only items that are
    // blank throughout are dropped.
    e.items = {u"Consulting"_s, u"  Design  "_s};
    e.fromClient = true;
    e.clientOccasional = true;
    e.rareToWrite().clientMessage = u"thanks"_s;
    e.rareToWrite().decisionNote = u"ok"_s;
    e.rareToWrite().clientPhone = u"050-1234567"_s;
    // These four fields are flat in the struct but are read from one nested JSON object,
    // allocRefused.
    e.rareToWrite().allocRefusedField = u"taxId"_s;
    e.rareToWrite().allocRefusedTitle = u"Tax id"_s;
    e.rareToWrite().allocRefusedLine = u"3"_s;
    e.rareToWrite().allocRefusedValue = u"000"_s;
    e.linkRole = u"receipt"_s;
    // The two links differ in currency on purpose of the check: an empty one that was sent is
    // kept, while a link without one gets "ILS".
    e.links = {
        DocLink{u"d-90"_s, u"tax_invoice"_s, u"חשבונית מס"_s, u"90"_s, Decimal(500), u""_s,
                u"pays"_s, true, u"2"_s},
        DocLink{u"d-91"_s, {}, {}, {}, Decimal(0), u"ILS"_s, {}, false, {}},
    };
    e.rareToWrite().linkedNote = u"linked"_s;
    // The blank second entry is expected as an entry, since an object with nothing readable in it
    // still counts toward the list.
    e.rareToWrite().creditOf = {CreditOf{u"d-80"_s, u"tax_invoice"_s, u"חשבונית מס"_s, u"80"_s, u"2024-01-01"_s},
                  CreditOf{}};
    e.receiptOf = {CreditOf{u"d-90"_s, {}, {}, u"90"_s, {}}};
    DeliveryState delivery;
    delivery.state = u"failed"_s;
    delivery.at = u"t1"_s;
    delivery.channel = u"email"_s;
    delivery.recipient = u"a@b.c"_s;
    delivery.reason = u"bounce"_s;
    delivery.sentAt = u"t2"_s;
    delivery.deliveredAt = u"t3"_s;
    delivery.openedAt = u"t4"_s;
    delivery.failedAt = u"t5"_s;
    delivery.opens = 3;
    delivery.sendings = 2;
    delivery.stale = true;
    delivery.seen = {{u"bounced"_s, u"t6"_s}, {u"decided"_s, u"t7"_s}};
    e.delivery = delivery;
    e.roundAgorot = true;
    e.rareToWrite().rounding = dec("-0.5");
    e.payOnline = true;
    e.rareToWrite().payOpen = Decimal(100);
    e.testPayment = true;
    // The order is refund, paid, receipts: 20 to give back out of 40 paid over 2 receipts. A
    // refund of zero or less would leave the whole record unset.
    e.rareToWrite().paidTwice = PaidTwice{Decimal(20), Decimal(40), 2};
    e.rareToWrite().creditReason = u"returned"_s;
    e.rareToWrite().creditRef = CreditRef{u"INV-5"_s, u"2024-01-02"_s};
    e.rareToWrite().receiptPaid = Doc::ReceiptPaid{Decimal(300), Decimal(250)};
    // Filled from the JSON member currencyRateDate, not from one named like the field.
    e.rareToWrite().rateDate = u"2024-03-04"_s;
    e.rareToWrite().totalIls = dec("4048.08");
    e.rareToWrite().vatTotalIls = dec("588.18");
    e.rareToWrite().donation = DonationReport{u"reported"_s, u"C-1"_s, u"t8"_s, true, u"m"_s, u"l"_s};
    e.rareToWrite().brandId = u"b-2"_s;
    e.rareToWrite().brandName = u"Brand"_s;
    e.rareToWrite().cancels = MinusRef{u"d-50"_s, u"קבלה"_s, u"50"_s, u"2024-02-01"_s, dec("1111.5")};
    e.rareToWrite().cancelledBy = MinusRef{u"d-60"_s, {}, {}, {}, Decimal(-3)};

    const Doc d = Doc::of(fixture(u"doc-full.json"_s));
    // Lines are compared before equality so that a mismatch names the field instead of reporting
    // just that the documents differ.
    QCOMPARE(describe(d).lines, describe(e).lines);
    QVERIFY(d == e);
    QCOMPARE(qHash(d), qHash(e));
}

// Every member present but of a kind the field does not take: each field keeps
// its default, exactly as if the member were missing.
void tst_Doc::wrongKinds()
{
    const Doc d = Doc::of(fixture(u"doc-wrong-kinds.json"_s));
    QCOMPARE(describe(d).lines, describe(Doc()).lines);
    QVERIFY(d == Doc());
}

// Each row sends a small JSON object and checks one field in its printed form. A text is in quotes
// and an unset optional is a bare none, so "\"none\"" and "none" mean different things.
void tst_Doc::oneMember_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // The field is the struct's name and can differ from the JSON member, as allocRefusedTitle
    // does from allocRefused.
    auto row = [](const char *name, const char *json, const char *field, const QString &expected) {
        QTest::newRow(name) << QByteArray(json) << QString::fromLatin1(field) << expected;
    };
    // Texts with a default of their own: only a missing or non-string member takes it.
    row("currency empty", R"({"currency":""})", "currency", u"\"\""_s);
    row("currency null", R"({"currency":null})", "currency", u"\"ILS\""_s);
    row("currency number", R"({"currency":1})", "currency", u"\"ILS\""_s);
    row("lang empty", R"({"lang":""})", "lang", u"\"\""_s);
    row("lang null", R"({"lang":null})", "lang", u"\"he\""_s);
    row("origin empty", R"({"origin":""})", "origin", u"\"\""_s);
    row("origin number", R"({"origin":3})", "origin", u"\"mirul\""_s);
    // A number is not turned into a text: the id stays empty instead of becoming "5".
    row("id number", R"({"id":5})", "id", u"\"\""_s);
    // For an optional text the empty string is a value; null in the next row leaves it unset.
    row("optional text empty", R"({"clientId":""})", "clientId", u"\"\""_s);
    row("optional text null", R"({"clientId":null})", "clientId", u"none"_s);

    // Integers: read as decimals, truncated toward zero.
    row("number as text", R"({"number":"17"})", "number", u"17"_s);
    row("number fraction", R"({"number":17.9})", "number", u"17"_s);
    // Cutting toward zero gives -2; rounding down would give -3.
    row("number negative fraction", R"({"number":-2.5})", "number", u"-2"_s);
    row("number text fraction", R"({"number":"-2.5"})", "number", u"-2"_s);
    // An unreadable number is unset here because the field is optional, whereas allocationAttempts
    // below falls back to its default of 0.
    row("number word", R"({"number":"seventeen"})", "number", u"none"_s);
    row("number null", R"({"number":null})", "number", u"none"_s);
    row("attempts text", R"({"allocationAttempts":"3"})", "allocationAttempts", u"3"_s);
    row("attempts word", R"({"allocationAttempts":"x"})", "allocationAttempts", u"0"_s);

    // Decimals: a number or a numeric string; anything else is missing.
    row("total text", R"({"total":"12.50"})", "total", u"12.5"_s);
    row("total exponent", R"({"total":1.5e2})", "total", u"150"_s);
    // The text is refused as a whole; it must not be read as 1 up to the comma. A currency sign or
    // a leading space has the same effect.
    row("total grouped", R"({"total":"1,000"})", "total", u"0"_s);
    row("total currency sign", R"({"total":"₪5"})", "total", u"0"_s);
    row("total spaces", R"({"total":" 5"})", "total", u"0"_s);
    row("currencyRate missing", R"({})", "currencyRate", u"1"_s);
    row("currencyRate word", R"({"currencyRate":"one"})", "currencyRate", u"1"_s);
    // Zero is a sent value and is kept, even though a missing or unreadable rate becomes 1.
    row("currencyRate zero", R"({"currencyRate":0})", "currencyRate", u"0"_s);
    row("openAmount word", R"({"openAmount":"x"})", "openAmount", u"none"_s);
    row("openAmount zero", R"({"openAmount":0})", "openAmount", u"0"_s);
    // The printed form drops trailing zeros, so "10.10" shows as 10.1.
    row("totalIls text", R"({"totalIls":"10.10"})", "totalIls", u"10.1"_s);

    // Flags.
    row("inReports false", R"({"inReports":false})", "inReports", u"false"_s);
    row("inReports true", R"({"inReports":true})", "inReports", u"true"_s);
    // This flag defaults to true and only a JSON false clears it. payOnline below is the mirror
    // case: only a JSON true sets it, so neither "true" nor 1 does.
    row("inReports text false", R"({"inReports":"false"})", "inReports", u"true"_s);
    row("inReports zero", R"({"inReports":0})", "inReports", u"true"_s);
    row("inReports null", R"({"inReports":null})", "inReports", u"true"_s);
    row("payOnline text true", R"({"payOnline":"true"})", "payOnline", u"false"_s);
    row("payOnline one", R"({"payOnline":1})", "payOnline", u"false"_s);

    // Lists.
    row("items kept unchanged, blanks dropped",
        "{\"items\":[\"word\",\"   \",\"\",7,\" spaced \",\"\\n\\t\"]}", "items",
        u"[\"word\", \" spaced \"]"_s);
    row("items not an array", R"({"items":"word"})", "items", u"[]"_s);
    // Entries that are not texts are skipped one by one; they do not spoil the rest of the list.
    row("paymentMethods strings only", R"({"paymentMethods":["a",null,{},"b"]})",
        "paymentMethods", u"[\"a\", \"b\"]"_s);
    row("links skip non-objects", R"({"links":[1,"x",{"id":"a"}]})", "links",
        u"[{id=\"a\", type=\"\", typeName=\"\", number=\"\", amount=0, currency=\"ILS\", "
        u"kind=\"\", manual=false, payments=\"\"}]"_s);
    row("creditOf empty object kept", R"({"creditOf":[{}]})", "creditOf",
        u"[{id=\"\", type=\"\", typeName=\"\", number=\"\", date=\"\"}]"_s);

    // Links.
    row("link number as number", R"({"links":[{"number":12,"currency":"","amount":"12.5"}]})",
        "links",
        u"[{id=\"\", type=\"\", typeName=\"\", number=\"\", amount=12.5, currency=\"\", "
        u"kind=\"\", manual=false, payments=\"\"}]"_s);
    // An unreadable amount becomes 0 and the text "true" does not set the flag, but the link
    // itself stays in the list.
    row("link amount word", R"({"links":[{"amount":"abc","manual":"true"}]})", "links",
        u"[{id=\"\", type=\"\", typeName=\"\", number=\"\", amount=0, currency=\"ILS\", "
        u"kind=\"\", manual=false, payments=\"\"}]"_s);

    // Import mark: only the exact origin "imported" makes one, and then always.
    row("imported without object", R"({"origin":"imported"})", "imported",
        u"{source=\"\", ref=\"\", sourceType=\"\", number=\"\", allocation=none, "
        u"withholding=none, original=false}"_s);
    row("imported with non-object", R"({"origin":"imported","imported":[1]})", "imported",
        u"{source=\"\", ref=\"\", sourceType=\"\", number=\"\", allocation=none, "
        u"withholding=none, original=false}"_s);
    // The empty allocation is dropped to none, yet " 7 " keeps its spaces, so the blank test does
    // not trim what it lets through. The number 1 does not count as true for original.
    row("imported blank texts dropped",
        R"({"origin":"imported","imported":{"allocation":"","withholding":" 7 ","original":1}})",
        "imported",
        u"{source=\"\", ref=\"\", sourceType=\"\", number=\"\", allocation=none, "
        u"withholding=\" 7 \", original=false}"_s);
    // The nested object alone has no effect: with any origin but "imported" its source is ignored.
    row("origin other with object", R"({"origin":"mirul","imported":{"source":"x"}})",
        "imported", u"none"_s);
    // The origin is compared exactly, so a capital letter or a leading space is enough to leave
    // the mark unset.
    row("origin capitalised", R"({"origin":"Imported","imported":{}})", "imported", u"none"_s);
    row("origin padded", R"({"origin":" imported","imported":{}})", "imported", u"none"_s);
    row("origin missing", R"({"imported":{}})", "imported", u"none"_s);
    // The members are read in the order sent: the mark does not depend on it.
    row("imported before its origin", R"({"imported":{"source":"x"},"origin":"imported"})", "imported",
        u"{source=\"x\", ref=\"\", sourceType=\"\", number=\"\", allocation=none, "
        u"withholding=none, original=false}"_s);
    // A name sent twice is read as the getter reads it.
    const char *twice = R"({"title":"first","id":"d","title":"second"})";
    // The expected title comes from the getter, so the row demands that both ways of reading
    // agree, without fixing which title wins.
    row("title sent twice", twice, "title", u"\""_s + parseObj(twice).text("title") + u"\""_s);

    // Nested records: present whenever the member is an object, even an empty one.
    row("cancels empty", R"({"cancels":{}})", "cancels",
        u"{id=\"\", typeName=\"\", number=\"\", date=\"\", amount=0}"_s);
    row("cancels not object", R"({"cancels":"d-1"})", "cancels", u"none"_s);
    row("receiptPaid empty", R"({"receiptPaid":{}})", "receiptPaid", u"{open=0, chosen=0}"_s);
    row("creditRef empty", R"({"creditRef":{}})", "creditRef", u"{number=\"\", date=\"\"}"_s);
    row("delivery empty", R"({"delivery":{}})", "delivery",
        u"{state=\"none\", at=\"\", channel=\"\", recipient=\"\", reason=\"\", sentAt=\"\", "
        u"deliveredAt=\"\", openedAt=\"\", failedAt=\"\", opens=0, sendings=0, stale=false, "
        u"seen={}}"_s);
    // An empty state that was sent is kept and is not replaced by the default "none".
    row("delivery state empty", R"({"delivery":{"state":""}})", "delivery",
        u"{state=\"\", at=\"\", channel=\"\", recipient=\"\", reason=\"\", sentAt=\"\", "
        u"deliveredAt=\"\", openedAt=\"\", failedAt=\"\", opens=0, sendings=0, stale=false, "
        u"seen={}}"_s);
    // Only texts enter the map; the number under b and the null under c leave no entry at all.
    row("delivery seen strings only", R"({"delivery":{"seen":{"a":"t","b":2,"c":null}}})",
        "delivery",
        u"{state=\"none\", at=\"\", channel=\"\", recipient=\"\", reason=\"\", sentAt=\"\", "
        u"deliveredAt=\"\", openedAt=\"\", failedAt=\"\", opens=0, sendings=0, stale=false, "
        u"seen={a:\"t\"}}"_s);
    row("donation empty", R"({"donation":{}})", "donation",
        u"{state=\"pending\", confirmation=\"\", reportedAt=\"\", anonymous=false, "
        u"message=\"\", line=\"\"}"_s);
    // Null counts as missing, so the state is "pending" again.
    row("donation state null", R"({"donation":{"state":null}})", "donation",
        u"{state=\"pending\", confirmation=\"\", reportedAt=\"\", anonymous=false, "
        u"message=\"\", line=\"\"}"_s);

    // A double payment is kept only while something is to be refunded.
    row("paidTwice positive", R"({"paidTwice":{"refund":"0.01"}})", "paidTwice",
        u"{refund=0.01, paid=0, receipts=0}"_s);
    // With nothing to refund the paid sum and the receipt count are discarded too, although both
    // were sent.
    row("paidTwice zero", R"({"paidTwice":{"refund":0,"paid":5,"receipts":2}})", "paidTwice",
        u"none"_s);
    row("paidTwice negative", R"({"paidTwice":{"refund":-5,"paid":5}})", "paidTwice", u"none"_s);
    row("paidTwice no refund", R"({"paidTwice":{"paid":5,"receipts":1}})", "paidTwice",
        u"none"_s);
    row("paidTwice receipts truncated", R"({"paidTwice":{"refund":1,"receipts":"2.9"}})",
        "paidTwice", u"{refund=1, paid=0, receipts=2}"_s);

    // The refused allocation fields come from one nested object.
    row("allocRefused not object", R"({"allocRefused":"taxId"})", "allocRefusedField", u"\"\""_s);
    row("allocRefused partial", R"({"allocRefused":{"title":"T","line":4}})", "allocRefusedTitle",
        u"\"T\""_s);
    // The same JSON as the row before, looked at from another field: the title is read while the
    // numeric line stays empty.
    row("allocRefused number line", R"({"allocRefused":{"title":"T","line":4}})",
        "allocRefusedLine", u"\"\""_s);
    // Both names are sent to show that the member called rateDate is ignored.
    row("rate date key", R"({"rateDate":"x","currencyRateDate":"2024-01-01"})", "rateDate",
        u"\"2024-01-01\""_s);
}

void tst_Doc::oneMember()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    // Only the named field is checked; side effects on other fields are left to the whole-document
    // tests.
    QCOMPARE(describe(Doc::of(parseObj(json))).value(field), expected);
}

// Each seldom-sent member alone: the value read, whether the document's rare
// part was made for it, and that a document read with it equals one written
// with it (and, left unmade, one never written). A member sent at its default,
// empty, or as another kind leaves the part unmade; any other value makes it.
void tst_Doc::rarePart_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    // True when reading the JSON should have made the rare part.
    QTest::addColumn<bool>("made");

    auto row = [](const char *name, const char *json, const char *field, const QString &expected, bool made) {
        QTest::newRow(name) << QByteArray(json) << QString::fromLatin1(field) << expected << made;
    };
    // Texts whose default is empty.
    for (const char *field : {"notes", "decision", "decidedName", "decidedAt", "originalAt", "businessOriginalAt",
                              "suggestedBy", "suggestedAt", "clientMessage", "decisionNote", "clientPhone",
                              "linkedNote", "creditReason", "brandId", "brandName"}) {
        // Holding the name as a QByteArray makes the + below join bytes; two plain C strings could
        // not be added.
        const QByteArray name(field);
        const QString f = QString::fromLatin1(field);
        QTest::addRow("%s sent", field) << QByteArray("{\"" + name + "\":\"x y\"}") << f << u"\"x y\""_s << true;
        // Equal to the default, so there is nothing to store and the part stays unmade.
        QTest::addRow("%s empty", field) << QByteArray("{\"" + name + "\":\"\"}") << f << u"\"\""_s << false;
        QTest::addRow("%s as a number", field) << QByteArray("{\"" + name + "\":5}") << f << u"\"\""_s << false;
        QTest::addRow("%s null", field) << QByteArray("{\"" + name + "\":null}") << f << u"\"\""_s << false;
    }
    // These rows stand outside the loop because the JSON member and the struct field have
    // different names.
    row("rate date sent", R"({"currencyRateDate":"2024-01-01"})", "rateDate", u"\"2024-01-01\""_s, true);
    row("rate date empty", R"({"currencyRateDate":""})", "rateDate", u"\"\""_s, false);
    row("rate date under its field's name", R"({"rateDate":"2024-01-01"})", "rateDate", u"\"\""_s, false);

    // The language: "he" is its default, so "he" itself leaves the part unmade.
    row("lang other", R"({"lang":"en"})", "lang", u"\"en\""_s, true);
    row("lang he", R"({"lang":"he"})", "lang", u"\"he\""_s, false);
    // Here an empty text does make the part, because the default is "he" and not empty.
    row("lang empty", R"({"lang":""})", "lang", u"\"\""_s, true);
    // The comparison with the default is exact, so capitals count as a different value.
    row("lang in capitals", R"({"lang":"HE"})", "lang", u"\"HE\""_s, true);
    row("lang number", R"({"lang":1})", "lang", u"\"he\""_s, false);
    row("lang null", R"({"lang":null})", "lang", u"\"he\""_s, false);

    // Optional texts: none is the default, so an empty text is a value.
    for (const char *field : {"basedOnId", "notice", "allocationError", "cancelDocId", "voidReason", "editedOn",
                              "issuedOn"}) {
        const QByteArray name(field);
        const QString f = QString::fromLatin1(field);
        QTest::addRow("%s sent", field) << QByteArray("{\"" + name + "\":\"d-1\"}") << f << u"\"d-1\""_s << true;
        // The same input as for the plain texts above but the opposite outcome: none is the
        // default here, so even an empty text has to be stored.
        QTest::addRow("%s empty", field) << QByteArray("{\"" + name + "\":\"\"}") << f << u"\"\""_s << true;
        QTest::addRow("%s as a number", field) << QByteArray("{\"" + name + "\":5}") << f << u"none"_s << false;
        QTest::addRow("%s null", field) << QByteArray("{\"" + name + "\":null}") << f << u"none"_s << false;
    }

    // Amounts: the default's own digits leave the part unmade, any other form of
    // the same value is kept as it came (shown here normalised); one the decimal
    // cannot hold is not read, as a word is not.
    row("currencyRate sent", R"({"currencyRate":"3.71"})", "currencyRate", u"3.71"_s, true);
    row("currencyRate one", R"({"currencyRate":"1"})", "currencyRate", u"1"_s, false);
    row("currencyRate one as a number", R"({"currencyRate":1})", "currencyRate", u"1"_s, false);
    // Equal to the default in value but not in digits, so it is kept and the part is made. "1" and
    // the number 1 have the default's own digits and leave it unmade.
    row("currencyRate one in other digits", R"({"currencyRate":"1.00"})", "currencyRate", u"1"_s, true);
    row("currencyRate zero", R"({"currencyRate":0})", "currencyRate", u"0"_s, true);
    row("currencyRate word", R"({"currencyRate":"one"})", "currencyRate", u"1"_s, false);
    // Too large for the decimal, so it is treated like a word: the rate stays 1 and nothing is
    // stored.
    row("currencyRate beyond the decimal", R"({"currencyRate":"1e300"})", "currencyRate", u"1"_s, false);
    row("discountTotal sent", R"({"discountTotal":"50.00"})", "discountTotal", u"50"_s, true);
    row("discountTotal zero", R"({"discountTotal":"0"})", "discountTotal", u"0"_s, false);
    // The same rule with a default of zero: "0" stores nothing, while "0.00" makes the part.
    row("discountTotal zero in other digits", R"({"discountTotal":"0.00"})", "discountTotal", u"0"_s, true);
    row("discountTotal word", R"({"discountTotal":"x"})", "discountTotal", u"0"_s, false);
    row("rounding sent", R"({"rounding":-0.5})", "rounding", u"-0.5"_s, true);
    row("rounding zero", R"({"rounding":0})", "rounding", u"0"_s, false);
    row("rounding null", R"({"rounding":null})", "rounding", u"0"_s, false);
    // These amounts are optional, so a sent zero differs from the default of none and makes the
    // part, unlike a zero discountTotal.
    for (const char *field : {"payOpen", "totalIls", "vatTotalIls"}) {
        const QByteArray name(field);
        const QString f = QString::fromLatin1(field);
        QTest::addRow("%s sent", field) << QByteArray("{\"" + name + "\":\"12.50\"}") << f << u"12.5"_s << true;
        QTest::addRow("%s zero", field) << QByteArray("{\"" + name + "\":0}") << f << u"0"_s << true;
        QTest::addRow("%s word", field) << QByteArray("{\"" + name + "\":\"x\"}") << f << u"none"_s << false;
        QTest::addRow("%s list", field) << QByteArray("{\"" + name + "\":[1]}") << f << u"none"_s << false;
    }
    row("allocationAttempts sent", R"({"allocationAttempts":"3"})", "allocationAttempts", u"3"_s, true);
    // The value is cut to 0 before it is held against the default, so 0.9 leaves the part unmade.
    row("allocationAttempts below one", R"({"allocationAttempts":0.9})", "allocationAttempts", u"0"_s, false);
    row("allocationAttempts word", R"({"allocationAttempts":"x"})", "allocationAttempts", u"0"_s, false);

    // Lists and nested records.
    row("creditOf sent", R"({"creditOf":[{"id":"d-1"}]})", "creditOf",
        u"[{id=\"d-1\", type=\"\", typeName=\"\", number=\"\", date=\"\"}]"_s, true);
    row("creditOf empty", R"({"creditOf":[]})", "creditOf", u"[]"_s, false);
    // With the non-objects skipped the list ends up empty, which is its default.
    row("creditOf of no objects", R"({"creditOf":[1,"x",null]})", "creditOf", u"[]"_s, false);
    row("creditOf an object", R"({"creditOf":{"id":"d-1"}})", "creditOf", u"[]"_s, false);
    row("creditRef sent", R"({"creditRef":{"number":"5"}})", "creditRef", u"{number=\"5\", date=\"\"}"_s, true);
    // An empty object still sets the optional record, so the part is made although the fields
    // inside are all blank.
    row("creditRef empty", R"({"creditRef":{}})", "creditRef", u"{number=\"\", date=\"\"}"_s, true);
    row("creditRef text", R"({"creditRef":"5"})", "creditRef", u"none"_s, false);
    row("receiptPaid sent", R"({"receiptPaid":{"open":3}})", "receiptPaid", u"{open=3, chosen=0}"_s, true);
    row("receiptPaid list", R"({"receiptPaid":[{"open":3}]})", "receiptPaid", u"none"_s, false);
    row("donation sent", R"({"donation":{"state":"reported"}})", "donation",
        u"{state=\"reported\", confirmation=\"\", reportedAt=\"\", anonymous=false, message=\"\", line=\"\"}"_s, true);
    row("donation number", R"({"donation":1})", "donation", u"none"_s, false);
    row("cancels sent", R"({"cancels":{"id":"d-1"}})", "cancels",
        u"{id=\"d-1\", typeName=\"\", number=\"\", date=\"\", amount=0}"_s, true);
    row("cancels null", R"({"cancels":null})", "cancels", u"none"_s, false);
    row("cancelledBy sent", R"({"cancelledBy":{"amount":"-3"}})", "cancelledBy",
        u"{id=\"\", typeName=\"\", number=\"\", date=\"\", amount=-3}"_s, true);
    row("cancelledBy text", R"({"cancelledBy":"d-1"})", "cancelledBy", u"none"_s, false);
    row("paidTwice to refund", R"({"paidTwice":{"refund":"1"}})", "paidTwice", u"{refund=1, paid=0, receipts=0}"_s, true);
    // A record that is discarded for want of a refund must not leave an empty part behind either.
    row("paidTwice nothing to refund", R"({"paidTwice":{"refund":0,"paid":5}})", "paidTwice", u"none"_s, false);
    row("allocRefused sent", R"({"allocRefused":{"title":"T"}})", "allocRefusedTitle", u"\"T\""_s, true);
    // The object is there, but its empty field and its numeric title give only default texts, so
    // nothing needs storing.
    row("allocRefused of empty texts", R"({"allocRefused":{"field":"","title":7}})", "allocRefusedField", u"\"\""_s,
        false);
    row("allocRefused text", R"({"allocRefused":"T"})", "allocRefusedTitle", u"\"\""_s, false);

    // Members the list's documents send stay in the document itself.
    row("title", R"({"title":"t"})", "title", u"\"t\""_s, false);
    // The rows from here on send values other than the defaults and still expect false, because
    // these fields are not in the rare part.
    row("origin", R"({"origin":"imported"})", "origin", u"\"imported\""_s, false);
    row("allocationNumber", R"({"allocationNumber":"1"})", "allocationNumber", u"\"1\""_s, false);
    row("openAmount", R"({"openAmount":"1"})", "openAmount", u"1"_s, false);
    row("links", R"({"links":[{}]})", "links",
        u"[{id=\"\", type=\"\", typeName=\"\", number=\"\", amount=0, currency=\"ILS\", kind=\"\", manual=false, "
        u"payments=\"\"}]"_s,
        false);
    row("delivery", R"({"delivery":{}})", "delivery",
        u"{state=\"none\", at=\"\", channel=\"\", recipient=\"\", reason=\"\", sentAt=\"\", deliveredAt=\"\", "
        u"openedAt=\"\", failedAt=\"\", opens=0, sendings=0, stale=false, seen={}}"_s,
        false);
    // None of these members belongs to the rare part, so a document of this shape is read without
    // making one.
    row("a list's document", R"({"id":"d","type":"tax_invoice","status":"issued","number":1,"issueDate":"2025-01-01",)"
        R"("clientId":"c","clientName":"n","currency":"ILS","total":"1.50","paidTotal":"0","linkRole":"invoice"})",
        "total", u"1.5"_s, false);
}

// Reads the JSON twice, with Doc::of and with ListRecordsByName::documentByName, and demands the
// same lines, equality and hash from both. The second always has its part written, so rows that
// expect no part also compare an unmade part with a made one.
void tst_Doc::rarePart()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QFETCH(bool, made);
    const JObj o = parseObj(json);
    const Doc d = Doc::of(o);
    QCOMPARE(describe(d).value(field), expected);
    // Checked after describe() has read the rare fields, so a read that made the part would show
    // here.
    QCOMPARE(d.rarePart.written(), made);
    // Read as it was sent, whatever the part: the same value as a document whose
    // part is written with every member read by name.
    const Doc byName = ListRecordsByName::documentByName(o);
    QVERIFY(byName.rarePart.written());
    QCOMPARE(describe(d).lines, describe(byName).lines);
    QVERIFY(d == byName);
    QCOMPARE(qHash(d), qHash(byName));
    // A part left unmade reads, compares and hashes as the defaults.
    if (!made) {
        // Worked on a copy so that d keeps its unmade part for the comparison.
        Doc unmade = d;
        // The call alone makes the part, filled with defaults; no value needs to be assigned.
        unmade.rareToWrite();
        QVERIFY(unmade.rarePart.written());
        QVERIFY(unmade == d);
        QCOMPARE(qHash(unmade), qHash(d));
    }
}

// Every seldom-sent member at once, in one part; one member back at its default
// tells the documents apart, and equality reads the part whether made or not.
void tst_Doc::rarePartTogether()
{
    const Doc full = Doc::of(fixture(u"doc-full.json"_s));
    QVERIFY(full.rarePart.written());
    Doc every;
    // The reference points into the part of every, so the assignment below replaces all rare
    // fields at once.
    Doc::Rare &r = every.rareToWrite();
    r = full.rare();
    QVERIFY(every.rare() == full.rare());
    QVERIFY(&every.rare() != &full.rare()); // a copy, not the same part

    // A copy of a document copies its part: a write to one leaves the other.
    Doc copy = full;
    // The copy already has a part of its own; if the two shared one, this write would change full
    // as well.
    copy.rareToWrite().notes = u"changed"_s;
    QCOMPARE(full.rare().notes, u"line 1\nline 2"_s);
    QVERIFY(!(copy == full));
    QVERIFY(qHash(copy) != qHash(full));

    // The whole part written back to its defaults equals a part never made.
    Doc back = full;
    // Assigning defaults leaves the part in place, whereas the fresh HeapPart given to none below
    // removes it. The two documents must still be equal.
    back.rareToWrite() = Doc::Rare();
    Doc none = full;
    none.rarePart = HeapPart<Doc::Rare>();
    QVERIFY(back.rarePart.written() && !none.rarePart.written());
    QVERIFY(back == none);
    QCOMPARE(qHash(back), qHash(none));

    // Each member alone tells two documents apart.
    const QList<QByteArray> each{
        R"({"notes":"x"})", R"({"lang":"en"})", R"({"currencyRate":"2"})", R"({"discountTotal":"1"})",
        R"({"basedOnId":""})", R"({"notice":"n"})", R"({"decision":"d"})", R"({"creditReason":"r"})",
        R"({"brandId":"b"})", R"({"totalIls":"1"})", R"({"creditOf":[{}]})", R"({"creditRef":{}})",
        R"({"receiptPaid":{}})", R"({"donation":{}})", R"({"cancels":{}})", R"({"cancelledBy":{}})",
        R"({"paidTwice":{"refund":1}})", R"({"allocRefused":{"line":"1"}})", R"({"rounding":"0.1"})",
    };
    // The JSON is passed as the failure message, since the loop has no row names to tell which
    // member failed. An entry such as an empty basedOnId counts because unset and empty differ.
    for (const QByteArray &json : each) {
        const Doc one = Doc::of(parseObj(json));
        QVERIFY2(one.rarePart.written(), json.constData());
        QVERIFY2(!(one == Doc()), json.constData());
        QVERIFY2(qHash(one) != qHash(Doc()), json.constData());
    }
}

void tst_Doc::equalityAndHash()
{
    // Decimals by value: 2.5 and "2.50" are the same amount.
    const Doc a = Doc::of(parseObj(R"({"id":"x","total":2.5})"));
    // Total 2.5 sent as a number and "2.50" sent as a text must agree in hash as well as in
    // equality, with and without a seed.
    const Doc b = Doc::of(parseObj(R"({"id":"x","total":"2.50"})"));
    QVERIFY(a == b);
    QCOMPARE(qHash(a), qHash(b));
    QCOMPARE(qHash(a, 7), qHash(b, 7));

    // The seen map by its entries, whatever order the server wrote them in.
    const Doc c = Doc::of(parseObj(R"({"delivery":{"seen":{"a":"1","b":"2"}}})"));
    // A hash that depended on the order of the entries would give two equal documents different
    // hashes.
    const Doc d = Doc::of(parseObj(R"({"delivery":{"seen":{"b":"2","a":"1"}}})"));
    QVERIFY(c == d);
    QCOMPARE(qHash(c), qHash(d));

    // Any one field tells two documents apart.
    const QList<QByteArray> differing{
        R"({"id":"x","total":2.6})",
        R"({"id":"y","total":2.5})",
        R"({"id":"x","total":2.5,"number":0})",
        R"({"id":"x","total":2.5,"clientId":""})",
        R"({"id":"x","total":2.5,"cancelledBy":{}})",
        R"({"id":"x","total":2.5,"items":["a"]})",
        R"({"id":"x","total":2.5,"origin":"imported"})",
        R"({"id":"x","total":2.5,"delivery":{"seen":{"a":"1"}}})",
        R"({"id":"x","total":2.5,"links":[{}]})",
        R"({"id":"x","total":2.5,"inReports":false})",
    };
    // Most entries repeat the id and total of a and add one member, some at values that look
    // empty: a number of 0 or a clientId of "" must still differ from unset.
    for (const auto &json : differing) {
        const Doc other = Doc::of(parseObj(json));
        QVERIFY2(!(other == a), json.constData());
        // Different documents may share a hash in principle; for these fixed values the check
        // shows that the changed field enters it.
        QVERIFY2(qHash(other) != qHash(a), json.constData());
    }
}

// The choice tested: a receipt with a negative paidTotal gives cancels, whatever its status;
// another receipt gives cancelledBy if its status is "cancelled"; the remaining cases give
// nothing.
void tst_Doc::minusPair_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected"); // id of the reference, or "none"

    // Both references are put in each row built by the helper, so the id that comes back shows
    // which one was chosen.
    const char *both = R"("cancels":{"id":"minus-of"},"cancelledBy":{"id":"cancelled-by"})";
    auto row = [&](const char *name, const QByteArray &members, const char *expected) {
        QTest::newRow(name) << QByteArray("{" + members + "," + both + "}") << QString::fromLatin1(expected);
    };
    row("minus receipt, cancelled", R"("type":"receipt","paidTotal":-100,"status":"cancelled")",
        "minus-of");
    // The smallest negative amount already decides it, sent as a text here, and the document need
    // not be cancelled.
    row("minus receipt, issued", R"("type":"receipt","paidTotal":"-0.01","status":"issued")",
        "minus-of");
    row("cancelled receipt", R"("type":"receipt","paidTotal":0,"status":"cancelled")",
        "cancelled-by");
    // A positive paid amount does not matter; only the sign below zero changes the choice.
    row("cancelled paid receipt", R"("type":"receipt","paidTotal":50,"status":"cancelled")",
        "cancelled-by");
    row("issued receipt", R"("type":"receipt","paidTotal":0,"status":"issued")", "none");
    // A negative amount and a cancelled status are not enough: the type must be "receipt", and as
    // the next row shows, in that exact spelling.
    row("invoice with negative paid", R"("type":"tax_invoice","paidTotal":-100,"status":"cancelled")",
        "none");
    row("receipt type in capitals", R"("type":"Receipt","paidTotal":-100)", "none");

    // Written without the helper, which would add both references. A minus receipt lacking cancels
    // must give nothing and must not fall back to cancelledBy.
    QTest::newRow("minus receipt without reference")
        << QByteArray(R"({"type":"receipt","paidTotal":-1,"status":"cancelled","cancelledBy":{"id":"x"}})")
        << u"none"_s;
}

void tst_Doc::minusPair()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    const auto pair = Doc::of(parseObj(json)).minusPair();
    // The missing result is turned into the text "none", so one comparison covers both outcomes;
    // no row uses that as an id.
    QCOMPARE(pair ? pair->id : u"none"_s, expected);
}

// The answer follows the origin alone: it is true without a nested object, and false when an
// object is sent under another origin.
void tst_Doc::isImported()
{
    QVERIFY(Doc::of(parseObj(R"({"origin":"imported"})")).isImported());
    QVERIFY(Doc::of(parseObj(R"({"origin":"imported","imported":{}})")).isImported());
    QVERIFY(!Doc::of(parseObj(R"({"origin":"mirul","imported":{"source":"x"}})")).isImported());
    QVERIFY(!Doc().isImported());
}

// The moc include after it belongs here because tst_Doc, with its Q_OBJECT, is declared in this
// source file.
PELVO_TEST_GUILESS_MAIN(tst_Doc)
#include "tst_doc.moc"
