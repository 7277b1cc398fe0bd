// The bookkeeping settings' typed texts: the extra addresses split and counted,
// the rates read (empty is 0, decimal commas and thousands, nothing outside
// 0…100), the menus' texts for stored values, and the lock date.

#include "Core/data/I18n.h"
#include "Core/ui/settings/AcctSettingsLogic.h"
#include "tests/TestMain.h"

#include <QTest>

namespace L = AcctSettingsLogic;

// Checks the pure text functions of AcctSettingsLogic by comparing return values, with no app or
// server behind them. Addresses and rates run through data tables, while menu texts and the lock
// date are compared directly. Much of it pins what unknown or unreadable values turn into.
class TstAcctSettingsLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emails_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("split");
        QTest::newRow("mixed separators") << "a@x.co; b@y.co,c@z.co" << QStringList{"a@x.co", "b@y.co", "c@z.co"};
        QTest::newRow("one a line") << "a@x.co\nb@y.co\n\tc@z.co\n" << QStringList{"a@x.co", "b@y.co", "c@z.co"};
        // Separators alone give an empty list, not a list of empty strings.
        QTest::newRow("only commas") << ",,, ,;" << QStringList{};
        QTest::newRow("no at sign kept") << "roni" << QStringList{"roni"};
        // Splitting does not cap the number; all six come back.
        QTest::newRow("six") << "1@a.co 2@a.co 3@a.co 4@a.co 5@a.co 6@a.co"
                             << QStringList{"1@a.co", "2@a.co", "3@a.co", "4@a.co", "5@a.co", "6@a.co"};
    }
    void emails()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, split);
        QCOMPARE(L::splitEmails(typed), split);
        // Joining and splitting again must give the same list, the empty one included.
        QCOMPARE(L::splitEmails(L::joinEmails(split)), split);
    }

    void rates_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("read"); // "-" for refused
        QTest::newRow("empty") << "  " << "0";
        QTest::newRow("comma") << "3,5" << "3.5";
        QTest::newRow("point") << " 17.5 " << "17.5";
        QTest::newRow("hundred") << "100" << "100";
        // Read as a decimal comma this would be 1.000 and pass as 1, so it is refused instead.
        QTest::newRow("thousands") << "1,000" << "-";
        QTest::newRow("percent") << "5%" << "-";
        QTest::newRow("letters") << "abc" << "-";
        QTest::newRow("negative") << "-1" << "-";
        QTest::newRow("above 100") << "250" << "-";
        QTest::newRow("two points") << "1.2.3" << "-";
    }
    void rates()
    {
        QFETCH(QString, typed);
        QFETCH(QString, read);
        const auto got = L::readRate(typed);
        // Returns before the value is read, since a refused text has none.
        if (read == u"-") {
            QVERIFY2(!got, qPrintable(typed));
            return;
        }
        QVERIFY(got);
        QCOMPARE(*got, *Decimal::strict(read));
    }

    void menuTexts()
    {
        // The expected texts are Hebrew, so the language is set first.
        I18n::use(QStringLiteral("he"));
        QCOMPARE(L::dayText(31), QStringLiteral("ב-31 לחודש"));
        // The menu offers 1 to 28, yet a stored 31 still gets its text above.
        QCOMPARE(L::dayOptions().size(), 28);
        QCOMPARE(L::dayOptions().first().first, QStringLiteral("1"));
        // A stored value outside the menu shows the default's text, here PDF for "xlsx".
        QCOMPARE(L::formatText(QStringLiteral("xlsx")), QStringLiteral("קובץ PDF"));
        QCOMPARE(L::formatText(QStringLiteral("sap")), QStringLiteral("SAP"));
        QCOMPARE(L::encodingText(QStringLiteral("latin1")), QStringLiteral("אוטומטי"));
        QCOMPARE(L::methodText(QStringLiteral("other")), QStringLiteral("לא נקבעה"));
        // Only 2 reads as two-monthly; 3 falls back to monthly.
        QCOMPARE(L::vatMonthsText(3), QStringLiteral("חודשי"));
        QCOMPARE(L::vatMonthsText(2), QStringLiteral("דו־חודשי"));
        QCOMPARE(L::frequencyText(QStringLiteral("weekly")), QStringLiteral("מדי חודש"));
        // Unreadable input gives the defaults: day 5, and 1 month below.
        QCOMPARE(L::dayOf(QStringLiteral("x")), qint64(5));
        QCOMPARE(L::vatMonthsOf(QStringLiteral("x")), qint64(1));
        QCOMPARE(L::vatMonthsOf(QStringLiteral("2")), qint64(2));
    }

    void lockDate()
    {
        QCOMPARE(L::lockedUntil(QStringLiteral("2025-03-05")), std::optional<QString>(QStringLiteral("05/03/2025")));
        QVERIFY(!L::lockedUntil(QString()));
        // Text that is no date gives nothing, as an empty one does.
        QVERIFY(!L::lockedUntil(QStringLiteral("soon")));
    }
};

PELVO_TEST_APPLESS_MAIN(TstAcctSettingsLogic)
#include "tst_acctsettingslogic.moc"
