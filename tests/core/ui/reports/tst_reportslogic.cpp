// The report rules: period keys and their ranges, range labels, the last VAT
// period, the lock rule, the toasts, the income rows, the allocation warning, the
// live key, the addresses, the MIME types, each report's request body with its
// refusals, and the name a produced file is offered under.

#include "Core/Json.h"
#include "Core/data/I18n.h"
#include "Core/data/records/Integrations.h"
#include "Core/data/records/Reports.h"
#include "Core/ui/reports/ReportsLogic.h"
#include "tests/TestMain.h"

#include <QTest>

namespace {

// Builds on settings read from no stored value and sets only the two lock fields, so rows of
// vatLock differ in nothing else that comes from the settings.
ReportSettings lockSettings(const QString &lockedUntil, bool lockAfter = true)
{
    ReportSettings s = ReportSettings::of(std::nullopt);
    s.lockAfterReport = lockAfter;
    s.booksLockedUntil = lockedUntil;
    return s;
}

// Flattens a lock result to one string, so that a table row can check kind and date in a single
// comparison. The date is shown for the locked kind alone; an until set with another kind would go
// unnoticed here.
QString lockShown(const ReportVatLock &l)
{
    // There is no default branch, so a compiler that checks enum switches can point out a newly
    // added kind. The hidden case leaves the switch and shares the return below it.
    switch (l.kind) {
    case ReportVatLock::Kind::locked:
        return QStringLiteral("locked ") + l.until;
    case ReportVatLock::Kind::early:
        return QStringLiteral("early");
    case ReportVatLock::Kind::ready:
        return QStringLiteral("ready");
    case ReportVatLock::Kind::hidden:
        break;
    }
    return QStringLiteral("hidden");
}

// Gives the request body as text, or the refusal behind a prefix that no JSON body can begin with,
// so the two cannot be confused. The whole text is compared, which makes the order of the keys and
// the absence of a key part of what is tested.
QString bodyOf(const ReportOptions &o)
{
    const ReportPayload p = rpPayload(o);
    return p.body ? QString::fromUtf8(p.body->description()) : QStringLiteral("refused: ") + p.refusal;
}

// Sets just the kind, February 2025 and the full list of types. Whatever else turns up in an
// expected body, such as "by":"category" or "format":"pdf", is therefore a default and not
// something the test asked for.
ReportOptions optionsOf(const QString &kind)
{
    ReportOptions o;
    o.kind = kind;
    o.from = QStringLiteral("2025-02-01");
    o.to = QStringLiteral("2025-02-28");
    // The list starts full because an income report with no types is refused. The requestBodies
    // test overwrites it with the types of its row.
    for (const ReportOption &t : RP_INCOME_TYPES)
        o.types.append(t.first);
    return o;
}

} // namespace

class TestReportsLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots. The expected labels, toasts and refusals are Hebrew, so
    // the language has to be set first; the loader returns nothing, so the texts do not depend on
    // a translation file.
    void initTestCase() { I18n::use(QStringLiteral("he"), [](const QString &) { return std::nullopt; }); }

    void periodRanges_data()
    {
        // Values in a row are matched to columns by position, so they must follow the order of the
        // addColumn calls. QtTest stores a plain string literal as a QString, which is why the
        // rows need no wrapping.
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("month");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("range");
        QTest::newRow("ytd on 1 January") << "ytd" << false << "2025-01-01" << "2025-01-01..2025-01-01";
        QTest::newRow("ytd months on 1 January") << "ytd" << true << "2025-01-01" << "2025-01..2025-01";
        QTest::newRow("ytd in summer") << "ytd" << false << "2025-07-14" << "2025-01-01..2025-07-14";
        // The month before January belongs to the previous year: 20 January 2025 gives all of
        // December 2024.
        QTest::newRow("last in January") << "last" << false << "2025-01-20" << "2024-12-01..2024-12-31";
        // Taken from the 31st on purpose: February has no such day, so the range must come from
        // the month and not from today's day number. In leap year 2024 it ends on the 29th.
        QTest::newRow("last in a leap March") << "last" << false << "2024-03-31" << "2024-02-01..2024-02-29";
        QTest::newRow("last as months") << "last" << true << "2025-03-15" << "2025-02..2025-02";
        QTest::newRow("last year") << "lastyear" << false << "2025-03-15" << "2024-01-01..2024-12-31";
        QTest::newRow("last year as months") << "lastyear" << true << "2025-03-15" << "2024-01..2024-12";
        // The custom key carries no dates of its own, so asking for its range yields last month,
        // the same answer an unknown key gets in the next row.
        QTest::newRow("custom falls back to last month") << "custom" << false << "2025-03-15" << "2025-02-01..2025-02-28";
        QTest::newRow("an unknown key too") << "x" << false << "2025-03-15" << "2025-02-01..2025-02-28";
    }
    void periodRanges()
    {
        QFETCH(QString, key);
        QFETCH(bool, month);
        QFETCH(QString, today);
        QFETCH(QString, range);
        // The result of parseOrNull is dereferenced unchecked, so a new row must hold a real date
        // in its today column.
        const ReportRange r = rpPeriodRange(key, month, *LocalDate::parseOrNull(today));
        QCOMPARE(r.from + QStringLiteral("..") + r.to, range);
    }

    // The reverse of rpPeriodRange: a range gets a key only if both ends equal what that key gives
    // for today, and custom otherwise. One day too many, 1 March instead of 28 February, is enough
    // to lose the match.
    void periodOfARange()
    {
        const LocalDate today(2025, 3, 15);
        QCOMPARE(rpPeriodOf("2025-02-01", "2025-02-28", false, today), QStringLiteral("last"));
        QCOMPARE(rpPeriodOf("2025-02-01", "2025-03-01", false, today), QStringLiteral("custom"));
        // The same two strings are tried with both values of the month flag. As months they equal
        // January to March, the year so far; with days expected they match no key and become
        // custom.
        QCOMPARE(rpPeriodOf("2025-01", "2025-03", true, today), QStringLiteral("ytd"));
        QCOMPARE(rpPeriodOf("2025-01", "2025-03", false, today), QStringLiteral("custom"));
        // A stored year-to-date range stops matching the next day.
        QCOMPARE(rpPeriodOf("2025-01-01", "2025-03-15", false, today), QStringLiteral("ytd"));
        QCOMPARE(rpPeriodOf("2025-01-01", "2025-03-15", false, LocalDate(2025, 3, 16)), QStringLiteral("custom"));
    }

    void rangeLabels()
    {
        QCOMPARE(rpRangeLabel("2025-01", "2025-03"), QStringLiteral("01/2025 עד 03/2025"));
        QCOMPARE(rpRangeLabel("2025-03-01", "2025-03-31"), QStringLiteral("01/03/2025 עד 31/03/2025"));
        // An empty end and an impossible date both show a dash, so a ten-character value is
        // checked as a date before it is printed.
        QCOMPARE(rpRangeLabel("", "2025-13-40"), QStringLiteral("— עד —"));
        // A time after the date is dropped. A value of seven characters is taken as a month and
        // only rearranged, not checked: "abcdefg" gives its last two characters, a slash and its
        // first four, hence fg/abcd.
        QCOMPARE(rpRangeLabel("2025-03-01T10:00", "abcdefg"), QStringLiteral("01/03/2025 עד fg/abcd"));
    }

    // Two-month periods are fixed calendar pairs starting in January, March, May and so on, not
    // the two months before today. The expected text holds first month, last month, first day and
    // last day.
    void lastVatPeriod_data()
    {
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("period");
        QTest::newRow("two-month in January") << 2 << "2025-01-15" << "2024-11 2024-12 2024-11-01 2024-12-31";
        // On its last day a period still counts as running, so 28 February falls back to November
        // and December. One day later, in the next row, January and February are complete.
        QTest::newRow("two-month end of February") << 2 << "2025-02-28" << "2024-11 2024-12 2024-11-01 2024-12-31";
        QTest::newRow("two-month 1 March") << 2 << "2025-03-01" << "2025-01 2025-02 2025-01-01 2025-02-28";
        QTest::newRow("two-month 30 April") << 2 << "2025-04-30" << "2025-01 2025-02 2025-01-01 2025-02-28";
        QTest::newRow("two-month 1 May") << 2 << "2025-05-01" << "2025-03 2025-04 2025-03-01 2025-04-30";
        QTest::newRow("two-month December") << 2 << "2024-12-05" << "2024-09 2024-10 2024-09-01 2024-10-31";
        QTest::newRow("monthly in January") << 1 << "2025-01-10" << "2024-12 2024-12 2024-12-01 2024-12-31";
        QTest::newRow("monthly, leap February") << 1 << "2024-03-02" << "2024-02 2024-02 2024-02-01 2024-02-29";
        // A length of zero is handled as one month, so 10 June gives May alone.
        QTest::newRow("zero months is monthly") << 0 << "2025-06-10" << "2025-05 2025-05 2025-05-01 2025-05-31";
    }
    void lastVatPeriod()
    {
        QFETCH(int, months);
        QFETCH(QString, today);
        QFETCH(QString, period);
        const ReportLastPeriod p = rpLastPeriod(months, *LocalDate::parseOrNull(today));
        QCOMPARE(QStringList({p.fromM, p.toM, p.from, p.to}).join(u' '), period);
    }

    // A sheet opens on the last complete period until the books are locked over it,
    // then on the period that holds today.
    void openVatPeriod_data()
    {
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("locked");
        QTest::addColumn<QString>("period");
        QTest::newRow("not locked") << 2 << "2025-05-10" << "" << "2025-03 2025-04";
        QTest::newRow("locked before it") << 2 << "2025-05-10" << "2025-02-28" << "2025-03 2025-04";
        // A lock that covers only part of the period does not finish it: locked to 15 April, March
        // and April still open because the period runs to 30 April.
        QTest::newRow("locked to its middle") << 2 << "2025-05-10" << "2025-04-15" << "2025-03 2025-04";
        // Once the lock reaches 30 April, the last day, the sheet moves on to May and June,
        // although that period is still running on 10 May.
        QTest::newRow("locked to its end") << 2 << "2025-05-10" << "2025-04-30" << "2025-05 2025-06";
        QTest::newRow("locked, the period's second month") << 2 << "2025-06-30" << "2025-04-30" << "2025-05 2025-06";
        QTest::newRow("locked, across the year") << 2 << "2025-01-20" << "2024-12-31" << "2025-01 2025-02";
        // Today is the last day of the year, so the last complete pair is September and October.
        // The lock covers it to its end, and the pair holding today, November and December, opens.
        QTest::newRow("locked, December of two") << 2 << "2024-12-31" << "2024-10-31" << "2024-11 2024-12";
        QTest::newRow("monthly, locked") << 1 << "2025-03-31" << "2025-02-28" << "2025-03 2025-03";
        QTest::newRow("monthly, locked across the year") << 1 << "2025-01-31" << "2024-12-31" << "2025-01 2025-01";
    }
    void openVatPeriod()
    {
        QFETCH(int, months);
        QFETCH(QString, today);
        QFETCH(QString, locked);
        QFETCH(QString, period);
        const ReportLastPeriod p = rpOpenVatPeriod(months, *LocalDate::parseOrNull(today), locked);
        QCOMPARE(p.fromM + u' ' + p.toM, period);
    }

    void vatLock_data()
    {
        QTest::addColumn<QString>("locked");
        QTest::addColumn<bool>("lockAfter");
        QTest::addColumn<bool>("canFile");
        QTest::addColumn<QString>("fromM");
        QTest::addColumn<QString>("toM");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("shown");
        QTest::newRow("locked to the period's end") << "2025-02-28" << true << true << "2025-01" << "2025-02" << "2025-03-10" << "locked 2025-02-28";
        // An existing lock is reported before anything else is weighed: it shows even with the
        // setting off and for a user without the right to file. Without a lock, either of these
        // alone gives hidden, as later rows check.
        QTest::newRow("locked, for a user who may not file") << "2025-03-31" << false << false << "2025-01" << "2025-02" << "2025-03-10" << "locked 2025-03-31";
        // The lock is measured against the last day of the closing month. February 2025 ends on
        // the 28th, so a lock to the 27th leaves the period open and it can still be offered.
        QTest::newRow("locked one day short") << "2025-02-27" << true << true << "2025-01" << "2025-02" << "2025-03-10" << "ready";
        // The last day itself is still early; the period becomes ready on the day after, as the
        // next row shows.
        QTest::newRow("on the last day") << "" << true << true << "2025-02" << "2025-02" << "2025-02-28" << "early";
        QTest::newRow("the day after") << "" << true << true << "2025-02" << "2025-02" << "2025-03-01" << "ready";
        // Two months is the longest span that is offered in these rows. Three months and a
        // reversed range are both hidden, whatever the date.
        QTest::newRow("three months") << "" << true << true << "2025-01" << "2025-03" << "2025-06-01" << "hidden";
        QTest::newRow("reversed") << "" << true << true << "2025-03" << "2025-02" << "2025-06-01" << "hidden";
        QTest::newRow("setting off") << "" << false << true << "2025-02" << "2025-02" << "2025-06-01" << "hidden";
        QTest::newRow("no right to file") << "" << true << false << "2025-02" << "2025-02" << "2025-06-01" << "hidden";
        // A lock date of nothing but spaces counts as no lock.
        QTest::newRow("blank lock") << "  " << true << true << "2025-02" << "2025-02" << "2025-06-01" << "ready";
        // The range has to come as month keys. Full dates give hidden, in line with rpMonthCount,
        // which returns 0 for them.
        QTest::newRow("days, not months") << "" << true << true << "2025-02-01" << "2025-02-28" << "2025-06-01" << "hidden";
    }
    void vatLock()
    {
        QFETCH(QString, locked);
        QFETCH(bool, lockAfter);
        QFETCH(bool, canFile);
        QFETCH(QString, fromM);
        QFETCH(QString, toM);
        QFETCH(QString, today);
        QFETCH(QString, shown);
        // The lock date and the setting travel inside the settings, while the right to file is an
        // argument of its own.
        const ReportVatLock l = rpVatLock(lockSettings(locked, lockAfter), fromM, toM, canFile, *LocalDate::parseOrNull(today));
        QCOMPARE(lockShown(l), shown);
        // Without settings nothing is offered.
        QCOMPARE(lockShown(rpVatLock(std::nullopt, fromM, toM, canFile, *LocalDate::parseOrNull(today))),
                 QStringLiteral("hidden"));
    }

    // Both ends are counted, so equal months give 1, and November 2024 to February 2025 gives 4
    // across the year's end. Zero stands for a range that cannot be counted, such as a full date
    // or an empty end.
    void monthCounts()
    {
        QCOMPARE(rpMonthCount("2025-01", "2025-02"), 2);
        QCOMPARE(rpMonthCount("2025-03", "2025-03"), 1);
        QCOMPARE(rpMonthCount("2024-11", "2025-02"), 4);
        QCOMPARE(rpMonthCount("2025-03-01", "2025-03"), 0);
        QCOMPARE(rpMonthCount("", "2025-03"), 0);
    }

    void lockAndDriveTexts()
    {
        QCOMPARE(rpLockToast("2025-02-28"), QStringLiteral("התקופה נעולה עד 28/02/2025"));
        QCOMPARE(rpLockToast(""), QStringLiteral("התקופה נעולה עד —"));
        QCOMPARE(rpLockedNote("2025-03-31"), QStringLiteral("אי אפשר להפיק מסמך או לשנות הוצאה בתאריך 31/03/2025 או לפניו."));
        const DriveFile done{QStringLiteral("vat-2025-02.pdf"), std::nullopt, QStringLiteral("done"), std::nullopt};
        const DriveFile failed{QStringLiteral("x"), std::nullopt, QStringLiteral("failed"), QStringLiteral("אין מקום")};
        const DriveFile pending{QStringLiteral("x"), std::nullopt, QStringLiteral("pending"), std::nullopt};
        // In a mixed list the first file decides the toast: done first reports the saved name,
        // failed first shows its own error text. A pending file without an error and an empty list
        // both fall back to the general message.
        QCOMPARE(rpDriveToast({done, failed}), QStringLiteral("נשמר ב-Drive: vat-2025-02.pdf"));
        QCOMPARE(rpDriveToast({failed, done}), QStringLiteral("אין מקום"));
        QCOMPARE(rpDriveToast({pending}), QStringLiteral("השמירה לא הושלמה"));
        QCOMPARE(rpDriveToast({}), QStringLiteral("השמירה לא הושלמה"));
    }

    void toastsAfterProducing()
    {
        const QStringList two{QStringLiteral("a@x.co"), QStringLiteral("b@y.co")};
        QCOMPARE(rpDoneToast(0, {}), QStringLiteral("הדוח הורד"));
        QCOMPARE(rpDoneToast(1, {}), QStringLiteral("הדוח הורד ונשלח ל-כתובת אחת"));
        QCOMPARE(rpDoneToast(2, {}), QStringLiteral("הדוח הורד ונשלח ל-2 כתובות"));
        // Once addresses have failed, the toast names them and leaves out the count, here 3.
        QCOMPARE(rpDoneToast(3, two), QStringLiteral("הדוח הורד, אבל השליחה ל-a@x.co, b@y.co נכשלה"));
        // With nothing sent and nothing failed there is nothing to say, so no toast is returned.
        // The other texts of this function speak of the sending alone and do not claim a download.
        QCOMPARE(rpNotSavedToast(0, {}), std::nullopt);
        QCOMPARE(rpNotSavedToast(2, {}), QStringLiteral("הדוח נשלח ל-2 כתובות"));
        QCOMPARE(rpNotSavedToast(0, two), QStringLiteral("השליחה ל-a@x.co, b@y.co נכשלה"));
    }

    void incomeRowsAndAllocationWarning()
    {
        PnlReport p = PnlReport::of(*JsonParser::parse(QByteArray(R"({"method":"cash","received":"900","sales":"1000"})")).asObj());
        QCOMPARE(rpPnlIncome(p).size(), 1);
        QCOMPARE(rpPnlIncome(p).first().first, QStringLiteral("תקבולים בתקופה"));
        // Switching the method alone still leaves one row, because credits of zero get no row of
        // their own. Setting them to -150 adds a second row that keeps its minus sign.
        p.method = QStringLiteral("accrual");
        QCOMPARE(rpPnlIncome(p).size(), 1);
        p.credits = Decimal(-150);
        QCOMPARE(rpPnlIncome(p).size(), 2);
        QCOMPARE(rpPnlIncome(p).last().second, Decimal(-150));

        VatReport v;
        // With no faulty invoices there is no warning, so the result must be tested before it is
        // dereferenced, as the lines below may do once a count is set.
        QVERIFY(!rpVatBad(v));
        // Parsed from text so the amount is exact. The warning prints 1234.5 with a thousands
        // separator and two decimals.
        v.unclaimedVat = *Decimal::strict(u"1234.5");
        v.unallocated = 1;
        QCOMPARE(rpVatBad(v)->title, QStringLiteral("חשבונית ספק אחת בלי מספר הקצאה תקין"));
        QVERIFY(rpVatBad(v)->text.contains(QStringLiteral("₪1,234.50 מע״מ תשומות לא נוכה, כי החשבונית")));
        // The headline adds both counts, 1 unallocated and 1 invalid, making 2. That also moves
        // the title and the explaining text from singular to plural.
        v.invalidAllocation = 1;
        QCOMPARE(rpVatBad(v)->title, QStringLiteral("2 חשבוניות ספקים בלי מספר הקצאה תקין"));
        QVERIFY(rpVatBad(v)->text.contains(QStringLiteral("כי החשבוניות מעל הסף")));
    }

    // In Hebrew the mark U+200F goes in front of the text, which keeps a line that starts with
    // digits reading from the right. Text that already starts with the mark is left as it is, so
    // applying the function twice does no harm.
    void rightToLeftMark()
    {
        const QString mark(QChar(0x200F));
        QCOMPARE(rpRtl("2025 report"), mark + QStringLiteral("2025 report"));
        QCOMPARE(rpRtl(mark + QStringLiteral("x")), mark + QStringLiteral("x"));
        I18n::use(QStringLiteral("en"), [](const QString &) { return std::optional<QString>(QStringLiteral(R"({"a":"a"})")); });
        // The comparison runs only if the switch to English took effect; with another language
        // still active the expectation would not apply.
        if (I18n::lang() == u"en")
            QCOMPARE(rpRtl("2025 report"), QStringLiteral("2025 report"));
        // The language is shared by the whole program, and later slots compare Hebrew titles and
        // refusals, so it has to be set back here.
        I18n::use(QStringLiteral("he"), [](const QString &) { return std::nullopt; });
    }

    // A key holds only the options that matter to its report, followed by the number passed last,
    // so changing an ignored option leaves the key as it was. Profit and loss drops the supplier,
    // expenses keeps the supplier but drops share and grouping, and vat keeps the range alone.
    // Income has no live figures and gets an empty key.
    void liveKeys()
    {
        QCOMPARE(rpLiveKey("pnl", "2025-01", "2025-03", "דלק", "recognized", "category", 7),
                 QStringLiteral("2025-01|2025-03|recognized|category|7"));
        QCOMPARE(rpLiveKey("expenses", "a", "b", "דלק", "full", "code", 1), QStringLiteral("a|b|דלק|1"));
        QCOMPARE(rpLiveKey("vat", "a", "b", "s", "full", "code", 12), QStringLiteral("a|b|12"));
        QCOMPARE(rpLiveKey("income", "a", "b", "s", "full", "code", 12), QString());
        QVERIFY(rpHasLive("advance") && !rpHasLive("book") && !rpHasLive("continuity"));
    }

    // The order of the rows is tested as well as their presence, and the pcn row is added at the
    // end only when the flag is true. An unknown key still gets a general title.
    void hubRowsAndTitles()
    {
        QStringList keys;
        for (const ReportDef &d : rpAccountingRows(false))
            keys.append(d.key);
        QCOMPARE(keys, (QStringList{"yearend", "income", "expenses", "pnl", "vat", "advance"}));
        QCOMPARE(rpAccountingRows(true).last().key, QStringLiteral("pcn"));
        QCOMPARE(rpTitle("continuity"), QStringLiteral("דוח רציפות מספור מסמכים"));
        QCOMPARE(rpTitle("nothing"), QStringLiteral("דוח"));
        for (const ReportDef &d : RP_ACCOUNTING + RP_AUTHORITIES)
            QVERIFY2(d.who.startsWith(QStringLiteral("עבור:")), qPrintable(d.key));
    }

    void addresses()
    {
        ReportSettings s = ReportSettings::of(std::nullopt);
        QCOMPARE(reportEmailsOf(s), QString());
        s.accountantEmail = QStringLiteral("cpa@x.co");
        QCOMPARE(reportEmailsOf(s), QStringLiteral("cpa@x.co"));
        s.extraEmails = {"1@x", "2@x", "3@x", "4@x", "5@x", "6@x"};
        // Extra addresses replace the accountant's address instead of joining it, and the list
        // stops at five, so 6@x is dropped. Five is also the limit beyond which a request is
        // refused.
        QCOMPARE(reportEmailsOf(s), QStringLiteral("1@x, 2@x, 3@x, 4@x, 5@x"));
        QCOMPARE(splitEmails("a@x.co, b@y.co\nc@z.co;"), (QStringList{"a@x.co", "b@y.co", "c@z.co"}));
        // Commas, semicolons, tabs, spaces and line breaks all separate, and runs of them leave no
        // empty entries. Order and duplicates are kept: the second "a" stays.
        QCOMPARE(splitEmails("a,,b;\t c a"), (QStringList{"a", "b", "c", "a"}));
        QCOMPARE(splitEmails(" ,; "), QStringList());
    }

    void mimeTypes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mime");
        QTest::newRow("upper case") << "SCAN.PDF" << "application/pdf";
        // Extensions outside the known list, here xls and jpeg, get the general binary type
        // instead of a near match.
        QTest::newRow("old spreadsheet") << "report.xls" << "application/octet-stream";
        QTest::newRow("jpeg") << "picture.jpeg" << "application/octet-stream";
        QTest::newRow("last extension") << "archive.tar.zip" << "application/zip";
        QTest::newRow("no dot") << "README" << "application/octet-stream";
        QTest::newRow("trailing dot") << "notes." << "application/octet-stream";
        // A dot at the end is passed over, so csv still counts as the extension. In the row for
        // "notes." nothing known remains, and the general type is used.
        QTest::newRow("trailing dot after csv") << "a.csv." << "text/csv";
        QTest::newRow("dat") << "x.DAT" << "text/plain";
        QTest::newRow("xlsx") << "x.xlsx" << "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    }
    void mimeTypes()
    {
        QFETCH(QString, name);
        QFETCH(QString, mime);
        QCOMPARE(mimeOf(name), mime);
    }

    void requestBodies_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("emails");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("body");
        // Listed in another order than the expected bodies, to show that rpPayload writes the
        // types in the order of its own table and not in the order chosen.
        const QStringList all{"credit_invoice", "receipt", "tax_receipt", "tax_invoice"};
        QTest::newRow("income, the least")
            << "income" << all << "" << ""
            << R"({"from":"2025-02-01","to":"2025-02-28","format":"pdf","types":["tax_invoice","tax_receipt","receipt","credit_invoice"]})";
        QTest::newRow("income, types in table order, a client and mail")
            << "income" << QStringList{"receipt", "tax_invoice"} << "a@x.co;b@y.co" << "c1"
            << R"({"from":"2025-02-01","to":"2025-02-28","clientId":"c1","format":"pdf","types":["tax_invoice","receipt"],"emails":["a@x.co","b@y.co"]})";
        // Both rules are broken here, and the refusal is the one about types, so that check comes
        // before the count of addresses.
        QTest::newRow("income without types, even with six addresses")
            << "income" << QStringList() << "1 2 3 4 5 6" << "" << "refused: יש לבחור לפחות סוג מסמך אחד";
        QTest::newRow("five addresses with mixed separators")
            << "income" << all << "a@x, b@x;c@x d@x,,e@x" << ""
            << R"({"from":"2025-02-01","to":"2025-02-28","format":"pdf","types":["tax_invoice","tax_receipt","receipt","credit_invoice"],"emails":["a@x","b@x","c@x","d@x","e@x"]})";
        // Single letters are enough, since the limit looks at how many entries there are and not
        // at their form.
        QTest::newRow("a sixth address") << "income" << all << "a b c d e f" << "" << "refused: אפשר להזין עד 5 כתובות דוא״ל";
        // The package key is sent even when false, while an empty supplier or address list is left
        // out altogether.
        QTest::newRow("expenses always carry the package")
            << "expenses" << all << "" << ""
            << R"({"from":"2025-02-01","to":"2025-02-28","by":"category","format":"pdf","package":false})";
        QTest::newRow("expenses, six addresses") << "expenses" << all << "a b c d e f" << "" << "refused: אפשר להזין עד 5 כתובות דוא״ל";
        // An address and a client are filled in, but neither belongs to this request, so they are
        // left out without a refusal.
        QTest::newRow("profit and loss")
            << "pnl" << all << "a" << "c" << R"({"from":"2025-02-01","to":"2025-02-28","share":"recognized","by":"category","format":"pdf"})";
        QTest::newRow("continuity") << "continuity" << all << "" << "" << R"({"from":"2025-02-01","to":"2025-02-28","type":"tax_invoice"})";
        // Seven addresses are no reason to refuse here, because this body carries no addresses.
        // The limit applies only to kinds that send them.
        QTest::newRow("vat") << "vat" << all << "a b c d e f g" << "" << R"({"from":"2025-02-01","to":"2025-02-28"})";
        QTest::newRow("a key of no row") << "nothing" << QStringList() << "" << "" << R"({"from":"2025-02-01","to":"2025-02-28"})";
    }
    void requestBodies()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, types);
        QFETCH(QString, emails);
        QFETCH(QString, client);
        QFETCH(QString, body);
        // The row's values replace the defaults of optionsOf; the dates stay, which is why every
        // expected body covers February 2025.
        ReportOptions o = optionsOf(kind);
        o.types = types;
        o.emails = emails;
        o.client = client;
        QCOMPARE(bodyOf(o), body);
    }

    // Sets each option that an expenses request can carry and fixes the place of the supplier,
    // between the grouping and the format. The types filled in by optionsOf do not appear in the
    // body.
    void expensesWithTheirOptions()
    {
        ReportOptions o = optionsOf(QStringLiteral("expenses"));
        o.supplier = QStringLiteral("דלק ישראל");
        o.pack = true;
        o.format = QStringLiteral("csv");
        o.by = QStringLiteral("list");
        o.emails = QStringLiteral("cpa@x.co");
        QCOMPARE(bodyOf(o),
                 QStringLiteral(R"({"from":"2025-02-01","to":"2025-02-28","by":"list","supplier":"דלק ישראל","format":"csv","package":true,"emails":["cpa@x.co"]})"));
    }

    void producedFileNames()
    {
        // Without a name the report's key is used, with an extension taken from the MIME type, or
        // pdf if there is no type either. A name of only spaces counts as missing.
        QCOMPARE(rpFileName("vat", std::nullopt, std::nullopt), QStringLiteral("vat.pdf"));
        QCOMPARE(rpFileName("continuity", QStringLiteral(" "), QStringLiteral("application/pdf")), QStringLiteral("continuity.pdf"));
        QCOMPARE(rpFileName("income", std::nullopt, QStringLiteral("text/csv")), QStringLiteral("income.csv"));
        QCOMPARE(rpFileName("expenses", std::nullopt, QStringLiteral("application/zip")), QStringLiteral("expenses.zip"));
        // A given name is kept whole, even where its extension disagrees with the MIME type: it
        // stays .pdf despite text/csv.
        QCOMPARE(rpFileName("vat", QStringLiteral("מעמ-02.pdf"), QStringLiteral("text/csv")), QStringLiteral("מעמ-02.pdf"));
    }
};

PELVO_TEST_GUILESS_MAIN(TestReportsLogic)
#include "tst_reportslogic.moc"
