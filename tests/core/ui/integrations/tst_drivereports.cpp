// The Drive report rules: the months offered and the first one chosen, the VAT
// period's first month by period length, and the words for the files saved.

#include "Core/ui/integrations/DriveReports.h"
#include "tests/TestMain.h"

#include <QTest>

// These functions take the day or the month as an argument, so unlike the key texts they need no
// pinned clock.
class TestDriveReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void months()
    {
        const auto january = DriveReports::monthOptions(LocalDate(2026, 1, 15));
        // The given month counts as the first of the 24, so January 2026 reaches back 23 months,
        // to February 2024. Each pair is the id as year-month and then the label as month/year.
        QCOMPARE(january.size(), 24);
        QCOMPARE(january.first(), (QPair<QString, QString>{"2026-01", "01/2026"}));
        QCOMPARE(january.last(), (QPair<QString, QString>{"2024-02", "02/2024"}));
        // The month chosen at first is the one before the given day's, so it is the second option
        // and not the first; in January it crosses into the year before.
        QCOMPARE(DriveReports::firstMonth(LocalDate(2026, 1, 15)), QStringLiteral("2025-12"));
        QCOMPARE(DriveReports::firstMonth(LocalDate(2026, 3, 1)), QStringLiteral("2026-02"));
    }

    void vatStart_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<qint64>("vatMonths");
        QTest::addColumn<QString>("start");
        // Two-month periods begin in odd months: April belongs to March and April and gives 03,
        // while March is its own start.
        QTest::newRow("two months, even month") << "2026-04" << qint64(2) << "2026-03";
        QTest::newRow("two months, odd month") << "2026-03" << qint64(2) << "2026-03";
        QTest::newRow("two months, December") << "2026-12" << qint64(2) << "2026-11";
        QTest::newRow("monthly") << "2026-04" << qint64(1) << "2026-04";
    }
    void vatStart()
    {
        QFETCH(QString, month);
        QFETCH(qint64, vatMonths);
        QFETCH(QString, start);
        // The optional is dereferenced directly, so a row's month has to be one that parses.
        QCOMPARE(DriveReports::vatStart(*YearMonth::parseOrNull(month), vatMonths).toString(), start);
    }

    void outcome_data()
    {
        QTest::addColumn<QList<DriveFile>>("files");
        QTest::addColumn<QString>("text");
        // By position, the third field is the status and the fourth the error's words.
        const DriveFile done{QStringLiteral("a.pdf"), std::nullopt, QStringLiteral("done"), std::nullopt};
        const DriveFile failedWithError{QStringLiteral("b.pdf"), std::nullopt, QStringLiteral("failed"), QStringLiteral("אין מקום ב-Drive")};
        const DriveFile failedBare{QStringLiteral("c.pdf"), std::nullopt, QStringLiteral("failed"), std::nullopt};
        const DriveFile noStatus{QStringLiteral("d.pdf"), std::nullopt, QString(), std::nullopt};
        QTest::newRow("all done") << QList<DriveFile>{done, done} << "הדוחות נשמרו ב-Drive";
        QTest::newRow("first failure's error") << QList<DriveFile>{done, failedWithError, failedBare} << "אין מקום ב-Drive";
        // The first failed file alone decides. It has no words, so the general text is shown, and
        // the error of the second is not searched for.
        QTest::newRow("failure without words") << QList<DriveFile>{failedBare, failedWithError} << "חלק מהדוחות לא נשמרו";
        QTest::newRow("an empty status is not saved") << QList<DriveFile>{noStatus} << "חלק מהדוחות לא נשמרו";
        // With no file there is no failure, so an empty list reads as success.
        QTest::newRow("nothing returned") << QList<DriveFile>{} << "הדוחות נשמרו ב-Drive";
    }
    void outcome()
    {
        QFETCH(QList<DriveFile>, files);
        QFETCH(QString, text);
        QCOMPARE(DriveReports::outcome(files), text);
    }
};

PELVO_TEST_APPLESS_MAIN(TestDriveReports)
#include "tst_drivereports.moc"
