// The numbering texts of a series: the number's preview (prefix, the year of a
// yearly series, zero padding that never cuts) and the line under a series (the
// next number and the issued count), in Hebrew and translated; the year given,
// or 0 for the current year by Israel's date.

#include "Core/LocalDate.h"
#include "Core/data/I18n.h"
#include "Core/ui/docsettings/NumberingTexts.h"
#include "tests/TestMain.h"

#include <QDateTime>
#include <QTest>

namespace {

Series series(const QString &prefix, qint64 digits, bool yearly, qint64 next = 1, qint64 issued = 0)
{
    Series s;
    s.type = QStringLiteral("tax_invoice");
    s.prefix = prefix;
    s.digits = digits;
    s.resetYearly = yearly;
    s.nextNumber = next;
    s.issuedCount = issued;
    return s;
}

} // namespace

Q_DECLARE_METATYPE(Series)

class TestNumberingTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        pinCurrentInstant(std::nullopt);
        I18n::use(QStringLiteral("he"), {});
    }

    void preview_data()
    {
        QTest::addColumn<Series>("s");
        QTest::addColumn<qint64>("next");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no digits: no padding") << series("INV", 0, false) << qint64(7) << 2026 << "INV7";
        QTest::newRow("one digit: no padding") << series("INV", 1, false) << qint64(7) << 2026 << "INV7";
        QTest::newRow("one digit, a longer number whole") << series("", 1, false) << qint64(1234) << 2026 << "1234";
        QTest::newRow("padded to five") << series("", 5, false) << qint64(42) << 2026 << "00042";
        QTest::newRow("as many digits as asked: not padded") << series("R-", 3, false) << qint64(123) << 2026 << "R-123";
        QTest::newRow("longer than the digits: not cut") << series("R-", 3, false) << qint64(123456) << 2026 << "R-123456";
        QTest::newRow("yearly, the year given") << series("INV", 5, true) << qint64(42) << 2025 << "INV2025-00042";
        QTest::newRow("yearly, no prefix, no padding") << series("", 0, true) << qint64(9) << 2031 << "2031-9";
        QTest::newRow("not yearly: the year never shows") << series("INV", 2, false) << qint64(3) << 2025 << "INV03";
        QTest::newRow("a Hebrew prefix stays as it is") << series("חש-", 4, false) << qint64(12) << 2026 << "חש-0012";
    }
    void preview()
    {
        QFETCH(Series, s);
        QFETCH(qint64, next);
        QFETCH(int, year);
        QFETCH(QString, expected);
        QCOMPARE(seriesPreview(s, next, year), expected);
    }

    void sub_data()
    {
        QTest::addColumn<Series>("s");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing issued") << series("INV", 6, true, 1, 0) << "he" << "הבא: INV2026-000001 · טרם הופק";
        QTest::newRow("one issued") << series("INV", 2, false, 2, 1) << "he" << "הבא: INV02 · 1 הופקו";
        QTest::newRow("twelve issued") << series("", 0, false, 13, 12) << "he" << "הבא: 13 · 12 הופקו";
        QTest::newRow("English, nothing issued") << series("INV", 6, true, 1, 0) << "en" << "Next: INV2026-000001 · Nothing issued yet";
        QTest::newRow("English, twelve issued") << series("", 0, false, 13, 12) << "en" << "Next: 13 · 12 issued";
    }
    void sub()
    {
        QFETCH(Series, s);
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        I18n::use(lang, [](const QString &name) { return I18n::bundled(name); });
        QCOMPARE(I18n::lang(), lang);
        QCOMPARE(numberingSub(s, 2026), expected);
    }

    // Year 0 is the current year by Israel's date: at 23:30 UTC on the last day of
    // a year it is already the next year in Israel, and a yearly series shows it
    // before any document of that year is issued.
    void currentYearIsIsraels()
    {
        const Series s = series("INV", 3, true, 1, 0);
        pinCurrentInstant(QDateTime(QDate(2025, 12, 31), QTime(23, 30), Qt::UTC));
        QCOMPARE(israelToday().year(), 2026);
        QCOMPARE(seriesPreview(s, 5, 0), QStringLiteral("INV2026-005"));
        QCOMPARE(numberingSub(s), QStringLiteral("הבא: INV2026-001 · טרם הופק"));
        pinCurrentInstant(QDateTime(QDate(2025, 12, 31), QTime(21, 30), Qt::UTC)); // 23:30 in Israel
        QCOMPARE(seriesPreview(s, 5, 0), QStringLiteral("INV2025-005"));
        // A year given wins over the clock.
        QCOMPARE(seriesPreview(s, 5, 2024), QStringLiteral("INV2024-005"));
    }
};

PELVO_TEST_APPLESS_MAIN(TestNumberingTexts)
#include "tst_numberingtexts.moc"
