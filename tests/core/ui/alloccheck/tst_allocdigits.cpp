// What the allocation-number check keeps of what is typed into its fields.

#include "Core/ui/alloccheck/AllocCheckModel.h"
#include "tests/TestMain.h"

#include <QTest>

class TestAllocDigits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("kept");
        // Nine digits are left once the other characters are gone, so the limit is reached but
        // cuts nothing.
        QTest::newRow("letters, spaces and dashes go") << "51-00 0a0011" << 9 << "510000011";
        // The limit counts from the front: 1 to 9 stay and the last three digits are dropped.
        QTest::newRow("a 12-digit number keeps its first nine") << "123456789012" << 9 << "123456789";
        QTest::newRow("35 digits keep thirty") << QString(35, u'7') << 30 << QString(30, u'7');
        // Arabic-Indic digits count as digits and stay as typed, without being turned into 0 to 9.
        QTest::newRow("digits of another script pass") << QStringLiteral("١٢٣") << 9 << QStringLiteral("١٢٣");
    }
    void filters()
    {
        QFETCH(QString, typed);
        QFETCH(int, max);
        QFETCH(QString, kept);
        QCOMPARE(AllocCheckModel::digits(typed, max), kept);
    }
};

PELVO_TEST_APPLESS_MAIN(TestAllocDigits)
#include "tst_allocdigits.moc"
