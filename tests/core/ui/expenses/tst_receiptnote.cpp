/*
 * Pins the exact wording and shape of the notes about a read receipt: one for a file that lacks a
 * page, one for a count of filled-in details, and the fixed tables of titles, names and
 * currencies. Each _data method lists the rows for the slot it is named after, which QtTest runs
 * once per row. Every case is a plain call and compare, with no state carried between them.
 */
#include "Core/ui/expenses/ReceiptNote.h"
#include "tests/TestMain.h"

#include <QObject>
#include <QTest>

class TestReceiptNote : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missing_data();
    void missing();
    void filled_data();
    void filled();
    void tables();
};

void TestReceiptNote::missing_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<qint64>("page");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const QString startTitle = QString::fromUtf8("נראה שחסר עמוד בקובץ");
    const QString middle = QString::fromUtf8(
        "הקובץ מתחיל באמצע החשבונית, ולכן חסרים בו פריטים. הסכום לתשלום נקרא נכון מהעמוד האחרון.");
    QTest::newRow("end ignores the page") << "end" << qint64(7) << QString::fromUtf8("נראה שחסר העמוד האחרון")
                                          << QString::fromUtf8("אין בקובץ את הסכום לתשלום.");
    // Pages 0 and 1 share the general sentence; page 2 is the first here whose number is put into
    // the text.
    QTest::newRow("start page 0") << "start" << qint64(0) << startTitle << middle;
    QTest::newRow("start page 1") << "start" << qint64(1) << startTitle << middle;
    QTest::newRow("start page 2")
        << "start" << qint64(2) << startTitle
        << QString::fromUtf8(
               "הקובץ מתחיל בעמוד 2 של החשבונית, ולכן חסרים בו פריטים. הסכום לתשלום נקרא נכון מהעמוד האחרון.");
}

void TestReceiptNote::missing()
{
    QFETCH(QString, where);
    QFETCH(qint64, page);
    QFETCH(QString, title);
    QFETCH(QString, text);
    const MissingPage m{where, page};
    const ReceiptNote n = missingNote(m);
    QCOMPARE(n.tone, Tone::warn);
    QCOMPARE(n.title, title);
    QCOMPARE(n.text, text);
    QVERIFY(!n.anyway);
    // The page given comes back whole in addPage, its number included, even where the text leaves
    // that number out.
    QCOMPARE(n.addPage, std::optional<MissingPage>(m));
}

void TestReceiptNote::filled_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << qint64(1) << QString::fromUtf8("מולא פרט אחד מהחשבונית. בדקו אותו מול הנייר.");
    QTest::newRow("two") << qint64(2) << QString::fromUtf8("מולאו 2 פרטים מהחשבונית. בדקו אותם מול הנייר.");
    // Only exactly 1 has the singular wording without a digit; 0 takes the plural with its digit,
    // as 2 does.
    QTest::newRow("zero") << qint64(0) << QString::fromUtf8("מולאו 0 פרטים מהחשבונית. בדקו אותם מול הנייר.");
}

void TestReceiptNote::filled()
{
    QFETCH(qint64, n);
    QFETCH(QString, text);
    const ReceiptNote note = filledNote(n);
    QVERIFY(note == (ReceiptNote{Tone::good, QString(), text, std::nullopt, std::nullopt}));
    // Equal notes must hash alike, or a hashed container would miss one it holds.
    QCOMPARE(qHash(note), qHash(ReceiptNote{Tone::good, QString(), text, std::nullopt, std::nullopt}));
}

void TestReceiptNote::tables()
{
    // The sizes catch an entry added or dropped that the single lookups below would not notice.
    QCOMPARE(NOT_INVOICE_TITLE().size(), 5);
    QCOMPARE(NOT_INVOICE_TITLE().value("order"), QString::fromUtf8("זו הזמנה, לא חשבונית"));
    QVERIFY(!NOT_INVOICE_TITLE().contains("invoice"));
    QVERIFY(!NOT_INVOICE_TITLE().contains(""));
    QCOMPARE(NOT_INVOICE_TEXT().size(), 1);
    QVERIFY(!NOT_INVOICE_TEXT().contains("order"));
    QCOMPARE(RECEIPT_NAMES().size(), 10);
    QCOMPARE(RECEIPT_NAMES().value("vat"), QString::fromUtf8("מע״מ"));
    QCOMPARE(RECEIPT_CURRENCY().size(), 3);
    QCOMPARE(RECEIPT_CURRENCY().value("GBP"), QString::fromUtf8("החשבונית בליש״ט"));
    QVERIFY(!RECEIPT_CURRENCY().contains("ILS"));
    // Keys are matched by case: "USD" in small letters finds nothing.
    QVERIFY(!RECEIPT_CURRENCY().contains("usd"));
}

PELVO_TEST_GUILESS_MAIN(TestReceiptNote)
#include "tst_receiptnote.moc"
