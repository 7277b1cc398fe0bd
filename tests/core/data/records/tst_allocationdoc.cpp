/*
 * Checks how allocDoc() turns one JSON row into a Doc: what it copies, what it fills in by itself
 * and what it ignores. full() compares a whole Doc with one built by hand, and the other slots
 * each take up one rule. The type and client name rules run over rows from their _data slots.
 */
#include "Core/data/records/AllocationDoc.h"
#include "tests/TestMain.h"

#include "core/data/records/DocFixtures.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_AllocationDoc : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void full();
    void typeCodes_data();
    void typeCodes();
    void absentOptionals();
    void clientName_data();
    void clientName();
    void amountsOnlyFromTexts();
};

void tst_AllocationDoc::full()
{
    // paidTotal 1 and openAmount 50 are put in to contradict the expected 118 and 0; a reader that
    // picked them up would fail here.
    const Doc d = allocDoc(parseObj(R"({
        "typeCode": 320, "id": "a-1", "number": "INV 77", "date": "2024-03-05",
        "clientId": "c-9", "clientName": "Dana", "clientTaxId": "123456782",
        "net": "100.00", "vat": "18", "total": "118.00", "createdAt": "2024-03-05T10:00:00Z",
        "allocationNumber": "987654321", "paidTotal": "1", "openAmount": "50"
    })"));

    // Exactly what the decoder makes of the built object, and nothing else.
    Doc e;
    e.id = u"a-1"_s;
    e.type = u"tax_receipt"_s;
    e.typeName = u"חשבונית מס - קבלה"_s;
    // The row holds no status, currency or origin. allocDoc() supplies these, also for an empty
    // row, as absentOptionals() shows.
    e.status = u"issued"_s;
    e.numberText = u"INV 77"_s;
    e.issueDate = u"2024-03-05"_s;
    e.clientId = u"c-9"_s;
    e.clientName = u"Dana"_s;
    e.currency = u"ILS"_s;
    e.vatRate = dec("0.18");
    e.subtotal = 100;
    // The row names no discount, yet the expected Doc gets a zero written through rareToWrite().
    e.rareToWrite().discountTotal = 0;
    e.vatTotal = 18;
    e.total = 118;
    e.paidTotal = 118;
    e.openAmount = Decimal(0);
    e.issuedAt = u"2024-03-05T10:00:00Z"_s;
    e.origin = u"allocation"_s;
    e.allocationNumber = u"987654321"_s;
    QVERIFY(d == e);
    QCOMPARE(d.number, std::nullopt); // the number survives only as display text
    // An origin of "allocation" must not make the document count as imported.
    QVERIFY(!d.isImported());
}

void tst_AllocationDoc::typeCodes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("typeName");

    const QString invoice = u"חשבונית מס"_s;
    // The code may come as a number or as numeric text, and a fraction is cut: 320.7 still means
    // 320.
    QTest::newRow("320") << QByteArray(R"({"typeCode":320})") << u"tax_receipt"_s
                         << u"חשבונית מס - קבלה"_s;
    QTest::newRow("320 as text") << QByteArray(R"({"typeCode":"320"})") << u"tax_receipt"_s
                                 << u"חשבונית מס - קבלה"_s;
    QTest::newRow("320.7") << QByteArray(R"({"typeCode":320.7})") << u"tax_receipt"_s
                           << u"חשבונית מס - קבלה"_s;
    // 310 and 305 share the type tax_invoice but differ in typeName, so the name cannot be worked
    // out from the type alone.
    QTest::newRow("310") << QByteArray(R"({"typeCode":310})") << u"tax_invoice"_s
                         << u"חשבונית מס ריכוז"_s;
    QTest::newRow("305") << QByteArray(R"({"typeCode":305})") << u"tax_invoice"_s << invoice;
    // An unknown code, a missing one, a word and null all end up where 305 does, so a row is never
    // left without a type.
    QTest::newRow("999") << QByteArray(R"({"typeCode":999})") << u"tax_invoice"_s << invoice;
    QTest::newRow("missing") << QByteArray("{}") << u"tax_invoice"_s << invoice;
    QTest::newRow("word") << QByteArray(R"({"typeCode":"receipt"})") << u"tax_invoice"_s << invoice;
    QTest::newRow("null") << QByteArray(R"({"typeCode":null})") << u"tax_invoice"_s << invoice;
}

void tst_AllocationDoc::typeCodes()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, type);
    QFETCH(QString, typeName);
    const Doc d = allocDoc(parseObj(json));
    QCOMPARE(d.type, type);
    QCOMPARE(d.typeName, typeName);
}

void tst_AllocationDoc::absentOptionals()
{
    // An empty row still gives a complete Doc. Optional texts are nullopt, while the amounts are
    // zero, not absent.
    const Doc d = allocDoc(JObj());
    QCOMPARE(d.issueDate, std::nullopt);
    QCOMPARE(d.clientId, std::nullopt);
    QCOMPARE(d.allocationNumber, std::nullopt);
    QCOMPARE(d.numberText, u""_s); // present, empty
    QCOMPARE(d.status, u"issued"_s);
    QCOMPARE(d.origin, u"allocation"_s);
    QCOMPARE(d.currency, u"ILS"_s);
    QCOMPARE(d.total, Decimal(0));
    QCOMPARE(d.paidTotal, Decimal(0));
    QCOMPARE(d.openAmount, Decimal(0));

    // For optional texts null and a number read as absent, but an empty text stays present. Code
    // that tests has_value() on allocationNumber must expect "" as well.
    const Doc n = allocDoc(parseObj(R"({"date":null,"clientId":5,"allocationNumber":""})"));
    QCOMPARE(n.issueDate, std::nullopt);
    QCOMPARE(n.clientId, std::nullopt);
    QCOMPARE(n.allocationNumber, u""_s);
}

void tst_AllocationDoc::clientName_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");

    // A usable name wins; the tax id is a fallback and is not added to it.
    QTest::newRow("name") << QByteArray(R"({"clientName":"Dana","clientTaxId":"1"})") << u"Dana"_s;
    QTest::newRow("empty name") << QByteArray(R"({"clientName":"","clientTaxId":"123"})") << u"123"_s;
    // A name made of spaces and line breaks counts as missing, so the tax id takes its place.
    QTest::newRow("blank name") << QByteArray(R"({"clientName":" \n ","clientTaxId":"123"})")
                                << u"123"_s;
    QTest::newRow("no name") << QByteArray(R"({"clientTaxId":"123"})") << u"123"_s;
    QTest::newRow("neither") << QByteArray(R"({"clientName":""})") << u""_s;
    // With no tax id to fall back on, the result is empty; the two spaces must not come through.
    QTest::newRow("blank and no tax id") << QByteArray(R"({"clientName":"  "})") << u""_s;
}

void tst_AllocationDoc::clientName()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    QCOMPARE(allocDoc(parseObj(json)).clientName, expected);
}

// Paid always equals the total and nothing is open, whatever the row says; and
// amounts sent as JSON numbers are not picked up.
void tst_AllocationDoc::amountsOnlyFromTexts()
{
    const Doc d = allocDoc(parseObj(R"({"net":100,"vat":18,"total":118})"));
    QCOMPARE(d.subtotal, Decimal(0));
    QCOMPARE(d.vatTotal, Decimal(0));
    QCOMPARE(d.total, Decimal(0));
    QCOMPARE(d.paidTotal, Decimal(0));

    // A thousands separator makes the text unreadable, which gives zero, not 1 or 1180.
    const Doc t = allocDoc(parseObj(R"({"total":"1,180"})"));
    QCOMPARE(t.total, Decimal(0));
    // A negative total passes through, and the paid amount follows its sign: "-5.50" gives -5.5
    // for both, while the openAmount of 3 is ignored.
    const Doc u = allocDoc(parseObj(R"({"total":"-5.50","openAmount":"3"})"));
    QCOMPARE(u.total, dec("-5.5"));
    QCOMPARE(u.paidTotal, dec("-5.5"));
    QCOMPARE(u.openAmount, Decimal(0));
}

PELVO_TEST_GUILESS_MAIN(tst_AllocationDoc)
#include "tst_allocationdoc.moc"
