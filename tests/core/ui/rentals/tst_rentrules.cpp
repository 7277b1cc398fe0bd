// The rent calendar's rules: money texts, month arithmetic, the first-month
// choices, the month a lease acts on and its document, the next due date in
// Israel, the month chip, and the year strip's and box's blocks.

#include "Core/LocalDate.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/rentals/RentLogic.h"
#include "tests/TestMain.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

// Calls the rent calendar's free functions with hand-built leases, months, documents and cheques,
// and compares the texts, dates and blocks they return. Most slots are driven by rows from a slot
// of the same name ending in _data. Two things are shared by the whole program: the pinned current
// instant, which stands in for today's date, and the language in force. Tests that depend on today
// pin the instant before the call, and cleanup() releases it; tests that switch the language put
// Hebrew back themselves before comparing.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The month falls due on its tenth, so "2025-03" gives "2025-03-10"; the chip's expected dates
// rest on this. An empty kind is an ordinary rent month, while "debt" marks an opening debt, which
// several rules skip.
RentalMonth month(const QString &period, const QString &status, const QString &kind = {})
{
    RentalMonth m;
    m.period = period;
    m.status = status;
    m.kind = kind;
    m.due = period + QStringLiteral("-10");
    return m;
}

// A document is issued unless a status is given, so by default it counts as one that bills its
// month.
RentalDoc doc(const QString &id, const QString &type, const QString &status = QStringLiteral("issued"))
{
    RentalDoc d;
    d.id = id;
    d.type = type;
    d.status = status;
    return d;
}

// The cheque's default date differs from the tenth on which month() falls due, so a chip's text
// shows which of the two dates it took.
RentalCheckRef check(const QString &status, const QString &date = QStringLiteral("2025-04-05"))
{
    RentalCheckRef c;
    c.status = status;
    c.date = date;
    return c;
}

QStringList keys(const QList<YearBoxItem> &items)
{
    QStringList out;
    for (const YearBoxItem &it : items)
        out.append(it.key);
    return out;
}

// The default hour, 10:00 UTC, is early afternoon or noon in Israel, so the calendar date is the
// same in both places. A row that tests the change of day passes a late hour instead.
QDateTime utc(int y, int m, int d, int h = 10, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
}

} // namespace

class TestRentRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after every test function and data row, also when a comparison failed
    // midway, so a pinned instant cannot leak into the next test.
    void cleanup() { pinCurrentInstant(std::nullopt); }

    void money_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        // The left-to-right mark leads the text, which keeps the minus, the shekel sign and the
        // digits in this order inside Hebrew lines.
        const QString lrm(LeftToRightMark);
        QTest::newRow("zero") << "0" << lrm + u"₪0";
        QTest::newRow("whole") << "3500" << lrm + u"₪3,500";
        // A sum with a fraction is written with two digits, while a whole sum has none.
        QTest::newRow("agorot") << "3500.5" << lrm + u"₪3,500.50";
        QTest::newRow("negative") << "-1200" << lrm + u"-₪1,200";
        // Whether to show the fraction is judged by the value before rounding: 99.999 becomes
        // 100.00 and keeps its two zeros, where a true 100 would have none.
        QTest::newRow("not whole rounds up") << "99.999" << lrm + u"₪100.00";
    }
    void money()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        // The result of strict() is dereferenced unchecked, so a value added to the rows must be
        // one that it can read.
        QCOMPARE(rtMoney(*Decimal::strict(value)), shown);
    }

    void addMonth_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("out");
        QTest::newRow("back over a year") << "2025-01" << -1 << "2024-12";
        QTest::newRow("on over a year") << "2025-12" << 1 << "2026-01";
        // Text longer than a month is cut to its month, so adding 0 turns a date into its period.
        QTest::newRow("date gives its month") << "2025-03-15" << 0 << "2025-03";
        // The month number is carried into the year: month 13 of 2025 is the first month of 2026.
        QTest::newRow("month 13 rolls") << "2025-13" << 0 << "2026-01";
        QTest::newRow("many back") << "2025-03" << -36 << "2022-03";
        // Text that does not read as a period comes back unchanged, whatever the number of months.
        // A caller that steps from month to month must allow for a step that does not move.
        QTest::newRow("short text") << "2025-3" << 1 << "2025-3";
        QTest::newRow("empty") << "" << 1 << "";
        QTest::newRow("year not digits") << "20x5-03" << 1 << "20x5-03";
    }
    void addMonth()
    {
        QFETCH(QString, period);
        QFETCH(int, n);
        QFETCH(QString, out);
        QCOMPARE(mtAddMonth(period, n), out);
    }

    void firstMonths_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("preset");
        // Today is pinned to 15 March 2025. Without a start the list runs from 36 months back to
        // one month ahead: 36 + 1 + 1 = 38 entries, with the current month preset.
        QTest::newRow("no start") << "" << "2022-03" << "2025-04" << 38 << "2025-03";
        // A start in the future moves the whole range: the list holds the start and the month
        // after it, and the preset is the start, not the current month.
        QTest::newRow("start ahead") << "2025-08-01" << "2025-08" << "2025-09" << 2 << "2025-08";
        // June to December 2024 is 7 months and January to April 2025 is 4, so 11 in all. The
        // start shortens the list but the preset stays the current month.
        QTest::newRow("start within") << "2024-06-10" << "2024-06" << "2025-04" << 11 << "2025-03";
        // A start more than 36 months back does not lengthen the list.
        QTest::newRow("start long ago") << "2019-01" << "2022-03" << "2025-04" << 38 << "2025-03";
        QTest::newRow("short start is none") << "2024-6" << "2022-03" << "2025-04" << 38 << "2025-03";
    }
    void firstMonths()
    {
        QFETCH(QString, start);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, count);
        QFETCH(QString, preset);
        pinCurrentInstant(utc(2025, 3, 15));
        const FirstMonths got = mtFirstMonths(start);
        QCOMPARE(got.months.size(), count);
        QCOMPARE(got.months.first(), first);
        QCOMPARE(got.months.last(), last);
        QCOMPARE(got.preset, preset);
        // The entries must be consecutive, with no gap or duplicate, also across a change of year.
        for (qsizetype i = 1; i < got.months.size(); ++i)
            QCOMPARE(got.months.at(i), mtAddMonth(got.months.at(i - 1), 1));
    }

    void firstMonthsUnreadableStart()
    {
        // A start that sorts after every period but is no month must not hang.
        pinCurrentInstant(utc(2025, 3, 15));
        // mtAddMonth gives back a period whose year is not digits, so a step from this start would
        // land on itself. The list therefore holds the start alone, which is also the preset.
        const FirstMonths got = mtFirstMonths(u"zzzz-zz");
        QCOMPARE(got.months, QStringList{QStringLiteral("zzzz-zz")});
        QCOMPARE(got.preset, QStringLiteral("zzzz-zz"));
    }

    void actMonthAndDoc()
    {
        Rental x;
        x.type = QStringLiteral("tax_invoice");
        QVERIFY(!rtActMonth(x));
        RentalMonth debt = month(QStringLiteral("2025-05"), QStringLiteral("late"), QStringLiteral("debt"));
        // "late" and "wait" are open, "ok" and "slow" are settled. So April, though newer and last
        // in the list, gives way to March, and March wins over the late February.
        x.months = {month(QStringLiteral("2025-01"), QStringLiteral("ok")), month(QStringLiteral("2025-02"), QStringLiteral("late")),
                    month(QStringLiteral("2025-03"), QStringLiteral("wait")), debt,
                    month(QStringLiteral("2025-04"), QStringLiteral("slow"))};
        // The newest open month wins; the opening debt is skipped though it is later and late.
        QCOMPARE(rtActMonth(x)->period, QStringLiteral("2025-03"));

        RentalMonth m = month(QStringLiteral("2025-03"), QStringLiteral("wait"));
        QVERIFY(!rtMonthDoc(x, std::nullopt));
        // Neither a missing month nor a month without documents has a document to show.
        QVERIFY(!rtMonthDoc(x, m));
        // The lease's type chooses the document: the receipt comes first but is passed over on a
        // tax invoice lease, and of the two invoices the first in the list is taken.
        m.docs = {doc(QStringLiteral("r1"), QStringLiteral("receipt")), doc(QStringLiteral("i1"), QStringLiteral("tax_invoice")),
                  doc(QStringLiteral("i2"), QStringLiteral("tax_invoice"))};
        QCOMPARE(rtMonthDoc(x, m)->id, QStringLiteral("i1"));
        // An invoice cancelled by a credit note (or voided) no longer bills the
        // month: the next live one does, and with none left the month has none.
        m.docs[1].status = QStringLiteral("cancelled");
        QCOMPARE(rtMonthDoc(x, m)->id, QStringLiteral("i2"));
        m.docs[2].status = QStringLiteral("void");
        QVERIFY(!rtMonthDoc(x, m));
        // A draft invoice counts as live, so it is found behind the cancelled and the void one.
        m.docs.append(doc(QStringLiteral("i3"), QStringLiteral("tax_invoice"), QStringLiteral("draft")));
        QCOMPARE(rtMonthDoc(x, m)->id, QStringLiteral("i3"));
        // The month still has a live tax invoice, but the lease now bills by another type, so
        // nothing matches.
        x.type = QStringLiteral("proforma");
        QVERIFY(!rtMonthDoc(x, m));
        x.type = QStringLiteral("receipt");
        QVERIFY(!rtMonthDoc(x, m)); // a receipt lease has no month document, though one matches
    }

    void nextDue_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("payDay");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QStringList>("waiting"); // due dates of waiting months, in ledger order
        // No value and an empty value are different answers: no value when no payment is expected,
        // an empty string when a waiting month has no due date.
        QTest::addColumn<std::optional<QString>>("due");
        QTest::newRow("inactive, though waiting") << utc(2025, 3, 5) << 10 << false << QStringList{"2025-03-10"}
                                                  << std::optional<QString>();
        // Both dates are still ahead on 5 March. The answer comes from the month later in the
        // ledger, not from the nearest date.
        QTest::newRow("later waiting month wins") << utc(2025, 3, 5) << 10 << true
                                                  << QStringList{"2025-03-10", "2025-04-10"}
                                                  << std::optional<QString>(QStringLiteral("2025-04-10"));
        QTest::newRow("waiting with an empty due") << utc(2025, 3, 5) << 10 << true << QStringList{""}
                                                   << std::optional<QString>(QString());
        // A month waiting on its cheque past its due day: the next payment is ahead.
        QTest::newRow("a waiting month past its due day") << utc(2026, 12, 29) << 2 << true << QStringList{"2026-12-02"}
                                                         << std::optional<QString>(QStringLiteral("2027-01-02"));
        // A waiting month due today is not yet past, so its own date is the answer. This differs
        // from the pay day below, which on the day itself already points to the next month.
        QTest::newRow("a waiting month due today") << utc(2026, 12, 2) << 2 << true << QStringList{"2026-12-02"}
                                                   << std::optional<QString>(QStringLiteral("2026-12-02"));
        QTest::newRow("the later waiting month past, the earlier ahead")
            << utc(2026, 12, 29) << 2 << true << QStringList{"2027-01-02", "2026-12-02"}
            << std::optional<QString>(QStringLiteral("2027-01-02"));
        // With no waiting month the date is worked out from the pay day: on the 9th, the 10th of
        // this month is still ahead.
        QTest::newRow("before the pay day") << utc(2025, 3, 9) << 10 << true << QStringList{}
                                            << std::optional<QString>(QStringLiteral("2025-03-10"));
        QTest::newRow("on the pay day") << utc(2025, 3, 10) << 10 << true << QStringList{}
                                        << std::optional<QString>(QStringLiteral("2025-04-10"));
        // The pay day is held between 1 and 28, days that every month has, so 31 becomes 28 April
        // and not a date that does not exist.
        QTest::newRow("day 31 is the 28th") << utc(2025, 4, 2) << 31 << true << QStringList{}
                                            << std::optional<QString>(QStringLiteral("2025-04-28"));
        // Day 0 becomes the 1st; on 2 April that day has gone by, so the answer is 1 May.
        QTest::newRow("day 0 is the 1st") << utc(2025, 4, 2) << 0 << true << QStringList{}
                                          << std::optional<QString>(QStringLiteral("2025-05-01"));
        QTest::newRow("december to january") << utc(2025, 12, 15) << 5 << true << QStringList{}
                                             << std::optional<QString>(QStringLiteral("2026-01-05"));
        // 22:30 UTC on the 9th is already the 10th in Israel (UTC+2 in March).
        QTest::newRow("israel midnight") << utc(2025, 3, 9, 22, 30) << 10 << true << QStringList{}
                                         << std::optional<QString>(QStringLiteral("2025-04-10"));
    }
    void nextDue()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, payDay);
        QFETCH(bool, active);
        QFETCH(QStringList, waiting);
        QFETCH(std::optional<QString>, due);
        pinCurrentInstant(now);
        Rental x;
        x.active = active;
        x.payDay = payDay;
        // A late month leads the ledger in every row and must not affect the answer; only waiting
        // months may give their due date.
        x.months = {month(QStringLiteral("2025-01"), QStringLiteral("late"))};
        for (const QString &d : waiting) {
            // The waiting months share one period and differ in due date and position alone, so
            // the results cannot come from comparing periods.
            RentalMonth m = month(QStringLiteral("2025-02"), QStringLiteral("wait"));
            m.due = d;
            x.months.append(m);
        }
        QCOMPARE(rtNextDue(x), due);
    }

    void chip_data()
    {
        QTest::addColumn<RentalMonth>("m");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        // The tones are compared as plain integers, so the column needs no type of its own.
        const int G = int(RentTone::Green), A = int(RentTone::Amber), R = int(RentTone::Red), N = int(RentTone::Neutral);

        // The same variable is changed from row to row. Streaming it into a row copies it, so
        // later changes leave the rows before them alone, but what is not reset carries on into
        // the next row.
        RentalMonth m = month(QStringLiteral("2025-03"), QStringLiteral("late"));
        m.marked = true;
        QTest::newRow("marked beats late") << m << "שולם" << G;

        m = month(QStringLiteral("2025-03"), QStringLiteral("ok"));
        m.covered = true;
        m.until = QStringLiteral("2025-05");
        QTest::newRow("covered until") << m << "שולם עד מאי" << G;
        // Without an end month the chip falls back on the month's own period, here March.
        m.until.clear();
        QTest::newRow("covered, own month") << m << "שולם עד מרץ" << G;

        // Being covered does not hide lateness: the red chip with the days wins. A mark as paid,
        // in the first row, does beat it.
        m = month(QStringLiteral("2025-03"), QStringLiteral("late"));
        m.covered = true;
        m.lateDays = 4;
        QTest::newRow("covered but late") << m << "באיחור 4 ימים" << R;

        m = month(QStringLiteral("2025-03"), QStringLiteral("ok"));
        m.paidOn = QStringLiteral("2025-03-08");
        QTest::newRow("paid on") << m << "שולם ב-08/03" << G;
        m.paidOn.clear();
        QTest::newRow("paid on, no date") << m << "שולם ב-" << G;

        QTest::newRow("slow") << month(QStringLiteral("2025-03"), QStringLiteral("slow")) << "שולם באיחור" << A;

        // One day has its own wording without a digit; zero takes the plural form with its number.
        m = month(QStringLiteral("2025-03"), QStringLiteral("late"));
        m.lateDays = 1;
        QTest::newRow("one day") << m << "באיחור יום אחד" << R;
        m.lateDays = 0;
        QTest::newRow("zero days") << m << "באיחור 0 ימים" << R;
        // The month is still late here, but the returned cheque is named instead of the days.
        m.check = check(QStringLiteral("returned"));
        QTest::newRow("returned cheque") << m << "הצ׳ק חזר" << R;

        // Read on 2 April (the chip test's day): a month the landlord waits for past
        // its day says since when, not "by" a day gone by.
        m = month(QStringLiteral("2025-03"), QStringLiteral("wait"));
        QTest::newRow("waiting past its day") << m << "ממתין מ-10/03" << N;
        // The due day itself still reads "by"; the wording changes to "since" once the day has
        // gone by, as for 10 March when read on 2 April.
        m.due = QStringLiteral("2025-04-02");
        QTest::newRow("waiting, due today") << m << "עד 02/04" << N;
        m = month(QStringLiteral("2025-04"), QStringLiteral("wait"));
        QTest::newRow("waiting") << m << "עד 10/04" << N;
        // The chip shows the cheque's own date, 5 April, and not the month's due date of 10 April.
        m.check = check(QStringLiteral("wait"));
        QTest::newRow("cheque to deposit") << m << "צ׳ק להפקדה 05/04" << N;
        // A cheque receipt that is still a draft comes before the deposit date and turns the chip
        // amber, since the document waits to be issued.
        m.check->receiptDoc = doc(QStringLiteral("rc"), QStringLiteral("receipt"), QStringLiteral("draft"));
        QTest::newRow("receipt a draft") << m << "קבלת הצ׳קים בטיוטה" << A;
        // A new cheque replaces the old one together with its draft receipt, so this row tests the
        // deposited status alone.
        m.check = check(QStringLiteral("deposited"));
        QTest::newRow("deposited") << m << "הופקד · המסמך בטיוטה" << A;

        QTest::newRow("other status") << month(QStringLiteral("2025-03"), QStringLiteral("none")) << "" << N;
    }
    void chip()
    {
        QFETCH(RentalMonth, m);
        QFETCH(QString, text);
        QFETCH(int, tone);
        // The waiting rows compare due dates with today, so the day must be fixed before rentChip
        // runs.
        pinCurrentInstant(utc(2025, 4, 2));
        const RentChip got = rentChip(m);
        pinCurrentInstant(std::nullopt);
        QCOMPARE(got.text, text);
        // With no text there is no chip to colour, so the tone is left out of the comparison.
        if (!text.isEmpty())
            QCOMPARE(int(got.tone), tone);
        QVERIFY(rentChip(std::nullopt).text.isEmpty());
    }

    // A late month's chip counts its days in each language's own plural forms, in
    // the words the cases list and the desktop widget use for a late charge.
    void lateChipCounts_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("text");
        QTest::newRow("he, many") << "he" << 27 << QStringLiteral("באיחור 27 ימים");
        // The rows pick numbers that fall into different plural forms: in Russian 2 and 25 take
        // different words for days, and the Arabic form for two carries the number in the word,
        // without a digit.
        QTest::newRow("en, one") << "en" << 1 << QStringLiteral("1 day late");
        QTest::newRow("en, many") << "en" << 27 << QStringLiteral("27 days late");
        QTest::newRow("ru, few") << "ru" << 2 << QStringLiteral("Просрочка 2 дня");
        QTest::newRow("ru, many") << "ru" << 25 << QStringLiteral("Просрочка 25 дней");
        QTest::newRow("ar, two") << "ar" << 2 << QStringLiteral("متأخر يومين");
    }
    void lateChipCounts()
    {
        QFETCH(QString, lang);
        QFETCH(int, days);
        QFETCH(QString, text);
        RentalMonth m = month(QStringLiteral("2025-03"), QStringLiteral("late"));
        m.lateDays = days;
        I18n::use(lang);
        const QString got = rentChip(m).text;
        // Hebrew is restored before the comparison, because a failing QCOMPARE returns at once and
        // would leave the following tests in another language.
        I18n::use(QStringLiteral("he"));
        QCOMPARE(got, text);
    }

    void yearGroups_data()
    {
        QTest::addColumn<int>("months");
        QTest::addColumn<QStringList>("pay");
        QTest::addColumn<QStringList>("groups"); // "key:count"
        // Neighbouring months with the same key form one group. Months with an empty key are never
        // joined, and a key that returns after another one starts a new group, so "a" appears
        // twice.
        QTest::newRow("runs") << 7 << QStringList{"a", "a", "", "", "b", "b", "a"}
                              << QStringList{"a:2", ":1", ":1", "b:2", "a:1"};
        // There may be fewer keys than months; a month without a key is treated as having an empty
        // one and stands alone.
        QTest::newRow("short keys") << 3 << QStringList{"a"} << QStringList{"a:1", ":1", ":1"};
        QTest::newRow("no months") << 0 << QStringList{"a"} << QStringList{};
    }
    void yearGroups()
    {
        QFETCH(int, months);
        QFETCH(QStringList, pay);
        QFETCH(QStringList, groups);
        QList<YearEntry> year;
        for (int i = 0; i < months; ++i)
            year.append({mtAddMonth(u"2025-01", i), QStringLiteral("ok")});
        QStringList got;
        // The position in the year of the next group's first month. After "a:2" it is 2, so the
        // next group must begin with the third month. This also shows that no month is dropped or
        // repeated between groups.
        qsizetype seen = 0;
        for (const YearGroup &g : mYearGroups(year, pay)) {
            got.append(g.pay + u':' + QString::number(g.cells.size()));
            QCOMPARE(g.cells.first(), year.at(seen)); // months stay in order
            seen += g.cells.size();
        }
        QCOMPARE(got, groups);
    }

    void shortNames_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("name");
        QTest::newRow("january") << "2025-01" << "ינו׳";
        // A full date is read by its month. March has the same form in the short row as in full,
        // while January is shortened.
        QTest::newRow("date") << "2025-03-15" << "מרץ";
        // A month outside 1 to 12, or text too short to hold a month, gives an empty name.
        QTest::newRow("month 0") << "2025-00" << "";
        QTest::newRow("month 13") << "2025-13" << "";
        QTest::newRow("short") << "2025-1" << "";
    }
    void shortNames()
    {
        QFETCH(QString, period);
        QFETCH(QString, name);
        QCOMPARE(monShort(period), name);
    }

    void yearBox()
    {
        Rental x;
        for (int i = 0; i < 6; ++i)
            x.year.append({mtAddMonth(u"2025-01", i), QStringLiteral("ok")});
        x.year[0].second = QStringLiteral("none");
        x.year[1].second = QStringLiteral("none");
        // The flags cover two of the six months, and a month without one counts as not before
        // tracking. January and February have the same status, so the flag alone sets them apart.
        x.yearBefore = {true, false};
        // Only January and March have a row in the table, which decides inTable below.
        x.months = {month(QStringLiteral("2025-01"), QStringLiteral("ok")), month(QStringLiteral("2025-03"), QStringLiteral("ok"))};

        // No pay key: every month alone, keyed by itself.
        QList<YearBoxItem> items = rentYearItems(x, true);
        QCOMPARE(keys(items), (QStringList{"2025-01", "2025-02", "2025-03", "2025-04", "2025-05", "2025-06"}));
        // A month with status "none" that lies before tracking is drawn as "pre".
        QCOMPARE(items.at(0).states, QStringList{"pre"});
        QCOMPARE(items.at(1).states, QStringList{"none"}); // before the lease, not before tracking
        QVERIFY(items.at(0).markable && items.at(0).inTable);
        // February can neither be marked nor has a row to open, so it does nothing when pressed.
        QVERIFY(!items.at(1).enabled());
        // March has a row but is already tracked and paid, so there is nothing to mark.
        QVERIFY(items.at(2).inTable && !items.at(2).markable);
        QVERIFY(items.last().last && !items.at(4).last);
        // Without the right to mark, a month before tracking only opens its row.
        items = rentYearItems(x, false);
        QVERIFY(!items.at(0).markable && items.at(0).enabled());

        // One key is enough to group; a run is keyed by its pay key.
        x.yearPay = {"", "", "2025-03", "2025-03", "2025-03"};
        // January and February have empty keys and stay single, March to May share a key, and
        // June, past the end of the keys, is single too: six months become four blocks.
        items = rentYearItems(x, true);
        QCOMPARE(keys(items), (QStringList{"2025-01", "2025-02", "2025-03", "2025-06"}));
        QCOMPARE(items.at(2).label, QStringLiteral("מרץ–מאי"));
        QCOMPARE(items.at(2).states.size(), 3);
        // Of the three months in the block only March has a row in the table, and that is enough
        // for the block to open it.
        QVERIFY(items.at(2).inTable);
        QVERIFY(items.at(3).last);

        QVERIFY(rentYearItems(Rental(), true).isEmpty());
    }

    void yearSummaryAndLegend()
    {
        Rental x;
        // Opening debts are left out of the count although they are late, so with nothing else the
        // summary is empty.
        x.months = {month(QStringLiteral("2024-10"), QStringLiteral("late"), QStringLiteral("debt")),
                    month(QStringLiteral("2024-11"), QStringLiteral("late"), QStringLiteral("debt"))};
        QCOMPARE(rentYearSummary(x), QString());
        x.months.append(month(QStringLiteral("2025-01"), QStringLiteral("late")));
        x.months.append(month(QStringLiteral("2025-02"), QStringLiteral("late")));
        // The sum in the summary is the lease's open amount, set here by hand, not a total taken
        // from the two late months.
        x.open = Decimal(1500);
        QCOMPARE(rentYearSummary(x), QStringLiteral("2 באיחור · ") + rtMoney(Decimal(1500)));

        const QStringList plainLegend{"ok", "slow", "late", "wait", "none"};
        QCOMPARE(rentYearLegend(Rental()), plainLegend);
        x.year = {{QStringLiteral("2025-01"), QStringLiteral("none")}, {QStringLiteral("2025-02"), QStringLiteral("ok")}};
        x.yearBefore = {false, true};
        QCOMPARE(rentYearLegend(x), plainLegend); // before tracking, but paid: not drawn "pre"
        // A month before tracking that was marked as paid is drawn as "pre", and this brings the
        // "pre" entry into the legend, just before "none".
        x.yearMarked = {QString(), QStringLiteral("paid")};
        QCOMPARE(rentYearLegend(x), (QStringList{"ok", "slow", "late", "wait", "pre", "none"}));

        QCOMPARE(rentYearHelp(u"2025-04"), QStringLiteral("אפריל 2025"));
        // A year without a month gives no help text.
        QCOMPARE(rentYearHelp(u"2025"), QString());
        // The month is named in the language in force.
        I18n::use(QStringLiteral("en"));
        const QString english = rentYearHelp(u"2025-04");
        I18n::use(QStringLiteral("he"));
        QCOMPARE(english, QStringLiteral("April 2025"));
    }

    // The year box's months in English are all shortened alike, the ones Hebrew
    // writes whole in its short row (March, May, June, July) too.
    void yearBoxInEnglish()
    {
        Rental x;
        for (int i = 0; i < 12; ++i)
            x.year.append({mtAddMonth(u"2025-01", i), QStringLiteral("ok")});
        I18n::use(QStringLiteral("en"));
        QStringList single;
        for (const YearBoxItem &it : rentYearItems(x, false))
            single.append(it.label);
        // The keys pair the months two by two, so the twelve months become six blocks labelled
        // from their first month to their last.
        x.yearPay = {"2025-01", "2025-01", "2025-03", "2025-03", "2025-05", "2025-05",
                     "2025-07", "2025-07", "2025-09", "2025-09", "2025-11", "2025-11"};
        QStringList paired;
        for (const YearBoxItem &it : rentYearItems(x, false))
            paired.append(it.label);
        // Both label lists are collected while English is in force, and Hebrew is put back before
        // the comparisons, which may end the test early.
        I18n::use(QStringLiteral("he"));
        QCOMPARE(single, (QStringList{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}));
        QCOMPARE(paired, (QStringList{QStringLiteral("Jan\u2013Feb"), QStringLiteral("Mar\u2013Apr"), QStringLiteral("May\u2013Jun"), QStringLiteral("Jul\u2013Aug"),
                                      QStringLiteral("Sep\u2013Oct"), QStringLiteral("Nov\u2013Dec")}));
    }
};


PELVO_TEST_GUILESS_MAIN(TestRentRules)
#include "tst_rentrules.moc"
