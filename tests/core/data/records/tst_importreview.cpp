/*
 * Checks the review shown before an import is approved: its parsing from JSON, the texts made from
 * a group of documents, and the file name given to an imported document. Parsing tests compare
 * ImportReview::of() or ReviewDocs::of() with values built by hand, including absent and mistyped
 * input. The table tests for numbers() and importedFileName() go through the cases row by row.
 * Optional fields matter throughout, because "not given" must stay distinct from zero or empty.
 */
#include "Core/data/records/ImportReview.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

class TestImportReview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void absent();
    void full();
    void businessKinds();
    void docsRules();
    void typeName();
    void numbers_data();
    void numbers();
    void fileName_data();
    void fileName();
};

void TestImportReview::absent()
{
    // No object at all and an empty object must give the same default review, so callers need no
    // special case for either.
    const ImportReview r = ImportReview::of(std::nullopt);
    QVERIFY(r == ImportReview());
    QVERIFY(r.counts.isEmpty() && r.documents.isEmpty() && r.numbering.isEmpty() && r.warnings.isEmpty()
            && r.problems.isEmpty());
    QCOMPARE(r.numberConflicts, 0);
    // The current business is a plain value and is there even without input; the imported one is
    // optional and stays unset.
    QVERIFY(r.current == ImportBusiness());
    QVERIFY(!r.imported);
    QVERIFY(ImportReview::of(jobj("{}")) == r);
}

void TestImportReview::full()
{
    // Several numbers come as text ("1030", "4", "12") and must read like plain ones. The 5 after
    // the first document group is not an object and is dropped.
    const ImportReview r = ImportReview::of(jobj(R"({"counts":{"client":12,"document":30},
        "documents":[{"type":"tax_invoice","name":"חשבונית מס","n":30,"from":"2023-01-01","to":"2023-12-31",
                      "total":"117000.50","minNumber":1001,"maxNumber":"1030"},5],
        "numberConflicts":2,"clientsExisting":"4",
        "numbering":[{"type":"tax_invoice","name":"חשבונית מס","importedMax":1030,"current":"12"}],
        "business":{"current":{"legalName":"שלי","taxId":"1","entityType":"company","pending":true},
                    "imported":{"legalName":"מקור"}},
        "originals":30,
        "warnings":[{"kind":"client","ref":"c7","message":"חסר מספר"}],
        "problems":[{"kind":"document","ref":"d9","outcome":"skip","error":"כפול"}]})"));

    ImportReview e;
    e.counts = {{"client", 12}, {"document", 30}};
    // The expected total is written 117000.5 while the JSON has 117000.50, so equality must go by
    // value and not by digits.
    e.documents = {ReviewDocs{"tax_invoice", QString("חשבונית מס"), 30, QString("2023-01-01"), QString("2023-12-31"),
                              Decimal::strict(u"117000.5"), 1001, 1030}};
    e.numberConflicts = 2;
    e.clientsExisting = 4;
    e.numbering = {ReviewNumbering{"tax_invoice", "חשבונית מס", 1030, 12}};
    e.current = ImportBusiness{"שלי", "1", "company", true};
    // The JSON gives just the name; the other texts must be empty and the pending flag false.
    e.imported = ImportBusiness{"מקור", "", "", false};
    e.originals = 30;
    e.warnings = {ImportNote{"client", "c7", "חסר מספר"}};
    e.problems = {ImportProblem{"document", "d9", "skip", "כפול"}};
    QVERIFY(r == e);
    // Since 117000.50 and 117000.5 are equal, their hashes must agree too, which rules out hashing
    // the written digits.
    QCOMPARE(qHash(r), qHash(e));
}

void TestImportReview::businessKinds()
{
    // Text in place of the imported business counts as none, but an empty object counts as one
    // with default fields.
    const ImportReview r =
        ImportReview::of(jobj(R"({"business":{"current":{"legalName":"א"},"imported":"מקור"}})"));
    QCOMPARE(r.current.legalName, QStringLiteral("א"));
    QVERIFY(!r.imported);
    QVERIFY(ImportReview::of(jobj(R"({"business":{"imported":{}}})")).imported == ImportBusiness());
}

void TestImportReview::docsRules()
{
    // The count accepts "12" as text, while a total that is no number and a name that is no text
    // are left unset.
    const ReviewDocs d = ReviewDocs::of(jobj(R"({"n":"12","total":"abc","name":7})"));
    QCOMPARE(d.n, 12);
    QVERIFY(!d.total);
    QVERIFY(!d.name);
    QVERIFY(!d.minNumber && !d.maxNumber);
    // A JSON number too large to hold differs from the text "abc": the total is present, with the
    // default value.
    const ReviewDocs unreadable = ReviewDocs::of(JObj({{"total", Json::num("1e999")}}));
    QVERIFY(unreadable.total);
    QCOMPARE(*unreadable.total, Decimal());
}

void TestImportReview::typeName()
{
    ImportReview r;
    // The first group of the asked type decides. For "receipt" its name is blank, so the code
    // itself is returned even though the second group has a usable name; for "tax_invoice" the
    // first name wins over the later one.
    r.documents = {ReviewDocs{"receipt", QString("  "), 1, {}, {}, {}, {}, {}},
                   ReviewDocs{"receipt", QString("קבלה"), 1, {}, {}, {}, {}, {}},
                   ReviewDocs{"tax_invoice", QString("חשבונית מס"), 1, {}, {}, {}, {}, {}},
                   ReviewDocs{"tax_invoice", QString("אחר"), 1, {}, {}, {}, {}, {}},
                   ReviewDocs{"quote", std::nullopt, 1, {}, {}, {}, {}, {}}};
    QCOMPARE(r.typeName("receipt"), QStringLiteral("receipt"));
    QCOMPARE(r.typeName("tax_invoice"), QStringLiteral("חשבונית מס"));
    QCOMPARE(r.typeName("quote"), QStringLiteral("quote"));
    // A type with no group in the review also falls back to its code.
    QCOMPARE(r.typeName("order"), QStringLiteral("order"));
}

void TestImportReview::numbers_data()
{
    QTest::addColumn<std::optional<qint64>>("min");
    QTest::addColumn<std::optional<qint64>>("max");
    QTest::addColumn<QString>("text");
    QTest::newRow("range") << std::optional<qint64>(1001) << std::optional<qint64>(1250)
                           << QString::fromUtf8("1001–1250");
    // Equal ends collapse to one number instead of "1001–1001".
    QTest::newRow("single") << std::optional<qint64>(1001) << std::optional<qint64>(1001) << "1001";
    QTest::newRow("minimum only") << std::optional<qint64>(7) << std::optional<qint64>() << "7";
    // The dash stays when just the maximum is known, so 1250 isn't taken for a single number; a
    // lone minimum is shown bare.
    QTest::newRow("maximum only") << std::optional<qint64>() << std::optional<qint64>(1250)
                                  << QString::fromUtf8("–1250");
    QTest::newRow("neither") << std::optional<qint64>() << std::optional<qint64>() << "";
}

void TestImportReview::numbers()
{
    QFETCH(std::optional<qint64>, min);
    QFETCH(std::optional<qint64>, max);
    QFETCH(QString, text);
    ReviewDocs d;
    d.minNumber = min;
    d.maxNumber = max;
    QCOMPARE(d.numbers(), text);
}

void TestImportReview::fileName_data()
{
    QTest::addColumn<std::optional<QString>>("name");
    QTest::addColumn<QString>("expected");
    // This is the fallback built from the type name and number that fileName() passes: the slash
    // in "2024/17" becomes a hyphen and ".pdf" is added.
    const QString made = QString::fromUtf8("חשבונית מס 2024-17.pdf");
    QTest::newRow("no server name") << std::optional<QString>() << made;
    // This exact name says nothing about the document, so it is treated like no name. The match
    // respects case: "Document.pdf" in the last row is kept.
    QTest::newRow("generic name") << std::optional<QString>("document.pdf") << made;
    QTest::newRow("blank name") << std::optional<QString>(" ") << made;
    QTest::newRow("server name with slash") << std::optional<QString>("a/b.pdf") << "a-b.pdf";
    // Backslashes are replaced like slashes, so the result is one file name and not a path; the
    // dots stay.
    QTest::newRow("backslash") << std::optional<QString>("..\\..\\x.pdf") << "..-..-x.pdf";
    QTest::newRow("other case kept") << std::optional<QString>("Document.pdf") << "Document.pdf";
}

void TestImportReview::fileName()
{
    QFETCH(std::optional<QString>, name);
    QFETCH(QString, expected);
    // Type and number are the same for all rows, so a row differs from the next in the given name
    // alone.
    QCOMPARE(importedFileName(name, QString::fromUtf8("חשבונית מס"), "2024/17"), expected);
}

PELVO_TEST_GUILESS_MAIN(TestImportReview)
#include "tst_importreview.moc"
