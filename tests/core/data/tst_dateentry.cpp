// Dates typed into a date field, as a table: the separators, the digits alone,
// two-digit years, digits of other scripts, days the month does not have, and
// texts that are no date at all.

#include "Core/data/DateEntry.h"

#include "tests/TestMain.h"

#include <QTest>

class TestDateEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("date"); // YYYY-MM-DD, "" for none
        QTest::addColumn<bool>("empty");
        const bool no = false;
        QTest::newRow("slashes") << "28/12/2026" << "2026-12-28" << no;
        QTest::newRow("digits alone") << "28122026" << "2026-12-28" << no;
        QTest::newRow("dots, two-digit year") << "28.12.26" << "2026-12-28" << no;
        QTest::newRow("dashes") << "28-12-2026" << "2026-12-28" << no;
        QTest::newRow("spaces around and between") << "  1 2 2027 " << "2027-02-01" << no;
        QTest::newRow("one-digit day and month") << "1/2/27" << "2027-02-01" << no;
        QTest::newRow("six digits") << "010327" << "2027-03-01" << no;
        QTest::newRow("doubled separator") << "28//12/2026" << "2026-12-28" << no;
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0662\u0668/\u0661\u0662/\u0662\u0660\u0662\u0666")
                                             << "2026-12-28" << no;
        QTest::newRow("leap day of a leap year") << "29/02/2028" << "2028-02-29" << no;
        QTest::newRow("leap day of another year") << "29/02/2027" << "" << no;
        QTest::newRow("31 February") << "31/02/2027" << "" << no;
        QTest::newRow("31 April") << "31/04/2027" << "" << no;
        QTest::newRow("30 April") << "30/04/2027" << "2027-04-30" << no;
        QTest::newRow("month 13") << "01/13/2027" << "" << no;
        QTest::newRow("day 0") << "00/12/2027" << "" << no;
        QTest::newRow("three-digit year") << "28/12/202" << "" << no;
        QTest::newRow("seven digits") << "2812202" << "" << no;
        QTest::newRow("two groups") << "28/12" << "" << no;
        QTest::newRow("a letter") << "28/1a/2026" << "" << no;
        QTest::newRow("day of three digits") << "028/12/2026" << "" << no;
        QTest::newRow("empty") << "" << "" << true;
        QTest::newRow("blanks") << "   " << "" << true;
    }

    void read()
    {
        QFETCH(QString, typed);
        QFETCH(QString, date);
        QFETCH(bool, empty);
        const DateEntry read = readTypedDate(typed);
        QCOMPARE(read.date ? read.date->toString() : QString(), date);
        QCOMPARE(read.empty, empty);
        // A text that is no date says so; a date or nothing typed says nothing.
        QCOMPARE(read.error.isEmpty(), read.date.has_value() || empty);
        if (!read.error.isEmpty())
            QCOMPARE(read.error, QStringLiteral("התאריך אינו תקין"));
        // Its year in four digits: no digit typed after it makes it another date.
        const bool shortYear = typed == u"28.12.26" || typed == u"1/2/27" || typed == u"010327";
        QCOMPARE(read.fullYear, read.date.has_value() && !shortYear);
    }
};

PELVO_TEST_GUILESS_MAIN(TestDateEntry)
#include "tst_dateentry.moc"
