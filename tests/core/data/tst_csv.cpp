#include "Core/data/Csv.h"
#include "tests/TestMain.h"

#include <QTest>

class TestCsv : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quotedCells_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("cell");
        QTest::newRow("plain") << u"דוד כהן"_qs << u"\"דוד כהן\""_qs;
        QTest::newRow("empty") << QString() << u"\"\""_qs;
        QTest::newRow("quotes doubled") << u"חברת \"אור\" בע\"מ"_qs << u"\"חברת \"\"אור\"\" בע\"\"מ\""_qs;
        QTest::newRow("comma and line end kept inside") << u"a,b\nc"_qs << u"\"a,b\nc\""_qs;
        QTest::newRow("formula =") << u"=HYPERLINK(\"x\")"_qs << u"\"'=HYPERLINK(\"\"x\"\")\""_qs;
        QTest::newRow("formula +") << u"+972"_qs << u"\"'+972\""_qs;
        QTest::newRow("formula -") << u"-5"_qs << u"\"'-5\""_qs;
        QTest::newRow("formula @") << u"@SUM(A1)"_qs << u"\"'@SUM(A1)\""_qs;
        QTest::newRow("tab") << u"\tx"_qs << u"\"'\tx\""_qs;
        QTest::newRow("carriage return") << u"\rx"_qs << u"\"'\rx\""_qs;
        QTest::newRow("sign later is kept") << u"a=b-c"_qs << u"\"a=b-c\""_qs;
    }

    void quotedCells()
    {
        QFETCH(QString, value);
        QFETCH(QString, cell);
        QCOMPARE(Csv::quoted(value), cell);
    }

    void fileBytes()
    {
        const QStringList lines{u"שם,עיר"_qs, Csv::line({Csv::quoted(u"א"_qs), u"-12.5"_qs})};
        const QByteArray bytes = Csv::file(lines);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(bytes.mid(3), (u"שם,עיר\r\n\"א\",-12.5"_qs).toUtf8());
        QVERIFY(!bytes.endsWith("\n"));
        QCOMPARE(Csv::file({}), QByteArray("\xEF\xBB\xBF"));
    }
};

PELVO_TEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
