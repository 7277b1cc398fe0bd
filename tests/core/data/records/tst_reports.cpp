/*
 * Checks how report settings and four kinds of report are read from JSON, and how the settings are
 * written back. ReportSettings goes both ways: of reads it, toJson writes it and wire yields the
 * bytes to compare, with fullSettings supplying one filled instance for both the writer and the
 * round trip. VatReport, AdvanceReport, ExpenseReport and PnlReport are just read here. Most
 * checks compare whole values, so they rest on the equality of these types, and some also require
 * that equal values have equal hashes.
 */
#include "Core/data/records/Reports.h"
#include "core/data/records/ModelBasics.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

class TestReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settingsDefaults();
    void settingsOf_data();
    void settingsOf();
    void settingsWriter();
    void settingsRoundTrip();
    void vatReport();
    void advanceAndExpenseReports();
    void pnlReport();
};

void TestReports::settingsDefaults()
{
    const ReportSettings none = ReportSettings::of(std::nullopt);
    QCOMPARE(none.vatMonths, 1);
    QCOMPARE(none.reportDay, 5);
    QCOMPARE(none.reportFrequency, QStringLiteral("monthly"));
    QCOMPARE(none.incomeReportFormat, QStringLiteral("pdf"));
    QCOMPARE(none.incomeMethod, QStringLiteral("unset"));
    QCOMPARE(none.encoding, QStringLiteral("auto"));
    // With no settings object at all, locking is on. This is the one field in which nullopt
    // differs from an empty object.
    QVERIFY(none.lockAfterReport);
    QVERIFY(none.dueReminders);
    QVERIFY(none.extraEmails.isEmpty());
    QCOMPARE(none.advanceTaxRate, Decimal());

    // The rest is taken over from the nullopt case, so this states that "{}" differs from it in
    // lockAfterReport and nothing else.
    ReportSettings emptyExpected = none;
    emptyExpected.lockAfterReport = false;
    QCOMPARE(ReportSettings::of(jobj("{}")), emptyExpected);
}

// Qt Test can use a type of its own as a column only if it is known to the meta-type system. The
// macro has to stand at file level, before the first addColumn with this type.
Q_DECLARE_METATYPE(ReportSettings)

static ReportSettings settings(const std::function<void(ReportSettings &)> &change)
{
    // Starts from the default values, so a row names just the fields that its JSON is expected to
    // change.
    ReportSettings s;
    change(s);
    return s;
}

void TestReports::settingsOf_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<ReportSettings>("expected");
    // Reminders are on by default, and of these rows just a JSON false turns them off: null and
    // the text "false" leave them on.
    QTest::newRow("dueReminders null") << QByteArray(R"({"dueReminders":null})") << ReportSettings();
    QTest::newRow("dueReminders string") << QByteArray(R"({"dueReminders":"false"})") << ReportSettings();
    QTest::newRow("dueReminders false") << QByteArray(R"({"dueReminders":false})")
                                        << settings([](ReportSettings &s) { s.dueReminders = false; });
    // The text "true" does not count as a JSON true, so the lock stays off.
    QTest::newRow("lockAfterReport string") << QByteArray(R"({"lockAfterReport":"true"})") << ReportSettings();
    QTest::newRow("vatMonths 2") << QByteArray(R"({"vatMonths":2})")
                                 << settings([](ReportSettings &s) { s.vatMonths = 2; });
    // A number given as text is read, but a word falls back to the default of 1, not to 0.
    QTest::newRow("vatMonths string") << QByteArray(R"({"vatMonths":"2"})")
                                      << settings([](ReportSettings &s) { s.vatMonths = 2; });
    QTest::newRow("vatMonths word") << QByteArray(R"({"vatMonths":"two"})") << ReportSettings();
    // The fraction is cut: 12.9 gives day 12, not 13.
    QTest::newRow("reportDay fraction") << QByteArray(R"({"reportDay":12.9})")
                                        << settings([](ReportSettings &s) { s.reportDay = 12; });
    QTest::newRow("reportFrequency number") << QByteArray(R"({"reportFrequency":2})") << ReportSettings();
    // Empty text is still text and is kept. The default "monthly" steps in when the value is
    // missing or of another type, as with the 2 in the row above.
    QTest::newRow("reportFrequency empty stays") << QByteArray(R"({"reportFrequency":""})")
                                                 << settings([](ReportSettings &s) { s.reportFrequency = ""; });
    QTest::newRow("extraEmails mixed") << QByteArray(R"({"extraEmails":["a@x.example",1,null]})")
                                       << settings([](ReportSettings &s) { s.extraEmails = {"a@x.example"}; });
    // A rate may be text or a number. The unreadable "x" leaves its rate at 0 and does not disturb
    // the two beside it.
    QTest::newRow("rates as strings") << QByteArray(R"({"advanceTaxRate":"5.5","advanceNiRate":"x","withholdingRate":3})")
                                      << settings([](ReportSettings &s) {
                                             s.advanceTaxRate = dec("5.5");
                                             s.withholdingRate = 3;
                                         });
}

void TestReports::settingsOf()
{
    QFETCH(QByteArray, json);
    QFETCH(ReportSettings, expected);
    const ReportSettings s = ReportSettings::of(jobj(json));
    // The single fields come first so that a failure names the one that is wrong; the comparison
    // of the whole value then covers the others.
    QCOMPARE(s.dueReminders, expected.dueReminders);
    QCOMPARE(s.lockAfterReport, expected.lockAfterReport);
    QCOMPARE(s.vatMonths, expected.vatMonths);
    QCOMPARE(s.reportFrequency, expected.reportFrequency);
    QCOMPARE(s, expected);
    // Equal settings have to hash alike, or a QHash or QSet could miss an entry it holds.
    QCOMPARE(qHash(s), qHash(expected));
}

// Gives fields values that differ from the defaults, so that one the writer or reader forgets
// shows up as a difference. It also sets booksLockedUntil and lastMonthlyExport, which the
// expected JSON does not contain.
static ReportSettings fullSettings()
{
    ReportSettings s;
    s.vatMonths = 2;
    s.accountantEmail = "cpa@x.example";
    s.monthlyExport = true;
    s.lockAfterReport = true;
    s.booksLockedUntil = "2025-01-31";
    s.lastMonthlyExport = "2025-02-05";
    s.advanceTaxRate = dec("5.50");
    s.pcnReport = true;
    s.autoIncomeReport = true;
    s.reportDay = 12;
    s.reportFrequency = "bimonthly";
    s.incomeReportFormat = "csv";
    s.extraEmails = {"a@x.example", "b@x.example"};
    s.extraGetReports = true;
    s.extraGetDocCopies = true;
    s.advanceNiRate = dec("2.87");
    s.withholdingRate = 20;
    s.withholdingFile = "945123456";
    s.incomeMethod = "accrual";
    s.encoding = "windows-1255";
    s.dueReminders = false;
    return s;
}

void TestReports::settingsWriter()
{
    // The bytes are compared, so the order of the members and the form of the numbers are part of
    // what is checked. A new member has to be added here at the place where toJson writes it.
    QCOMPARE(wire(ReportSettings().toJson()),
             QByteArray(R"({"vatMonths":1,"accountantEmail":"","monthlyExport":false,"lockAfterReport":false,)"
                        R"("autoIncomeReport":false,"reportDay":5,"reportFrequency":"monthly","incomeReportFormat":"pdf",)"
                        R"("extraEmails":[],"extraGetReports":false,"extraGetDocCopies":false,"advanceTaxRate":0,)"
                        R"("advanceNiRate":0,"withholdingRate":0,"withholdingFile":"","incomeMethod":"unset",)"
                        R"("encoding":"auto","pcnReport":false,"dueReminders":true})"));
    // The rate set as 5.50 is written as 5.5, without its trailing zero, and rates are written as
    // numbers, not as text.
    QCOMPARE(wire(fullSettings().toJson()),
             QByteArray(R"({"vatMonths":2,"accountantEmail":"cpa@x.example","monthlyExport":true,"lockAfterReport":true,)"
                        R"("autoIncomeReport":true,"reportDay":12,"reportFrequency":"bimonthly","incomeReportFormat":"csv",)"
                        R"("extraEmails":["a@x.example","b@x.example"],"extraGetReports":true,"extraGetDocCopies":true,)"
                        R"("advanceTaxRate":5.5,"advanceNiRate":2.87,"withholdingRate":20,"withholdingFile":"945123456",)"
                        R"("incomeMethod":"accrual","encoding":"windows-1255","pcnReport":true,"dueReminders":false})"));
}

void TestReports::settingsRoundTrip()
{
    ReportSettings expected = fullSettings();
    // The writer leaves out these two dates, so they cannot survive the trip and are emptied
    // before comparing.
    expected.booksLockedUntil.clear();
    expected.lastMonthlyExport.clear();
    QCOMPARE(ReportSettings::of(jobj(wire(fullSettings().toJson()))), expected);
}

void TestReports::vatReport()
{
    QCOMPARE(VatReport::of(jobj("{}")), VatReport());
    // The two values of 9 at the top level must not reach the result: the counts belong to sales
    // and inputs, and invalidAllocation is taken from inputs. A sales count of 4.5 is cut to 4.
    const VatReport r = VatReport::of(jobj(R"({"from":"2025-01-01","to":"2025-02-28","due":"-120.5","pending":"2",
        "invalidAllocation":9,"count":9,
        "sales":{"taxable":1000,"vat":"180","exempt":50,"count":4.5},
        "inputs":{"net":"300","assetsVat":18,"otherVat":36,"count":3,"unclaimedVat":"1.5","unallocated":1,
                  "invalidAllocation":2}})"));
    // The members are listed by position: the two dates, four values from sales, six from inputs,
    // then due and two counts that are both 2.
    QCOMPARE(r, (VatReport{"2025-01-01", "2025-02-28", 1000, 180, 50, 4, 300, 18, 36, 3, dec("1.5"), 1, dec("-120.5"),
                           2, 2}));
    // Without inputs, a top-level invalidAllocation is not read.
    const VatReport noInputs = VatReport::of(jobj(R"({"invalidAllocation":9,"inputs":"none","sales":[]})"));
    QCOMPARE(noInputs.invalidAllocation, 0);
    // Text for inputs and an array for sales both read as missing, which leaves a report equal to
    // the default one.
    QCOMPARE(noInputs, VatReport());
}

void TestReports::advanceAndExpenseReports()
{
    QCOMPARE(AdvanceReport::of(jobj("{}")), AdvanceReport());
    // The text "100.00" has to equal the number 100, as decimals compare by value.
    QCOMPARE(AdvanceReport::of(jobj(R"({"turnover":"10000","rate":5,"advance":500,"withheld":"100.00","due":400})")),
             (AdvanceReport{10000, 5, 500, 100, 400}));
    QCOMPARE(ExpenseReport::of(jobj("{}")), ExpenseReport());
    // Counts and sizes may come as text too, and 6.9 originals are cut to 6.
    QCOMPARE(ExpenseReport::of(jobj(R"({"count":"7","net":100,"vat":"18","vatClaimed":18,"total":118,"originals":6.9,
        "originalsSize":"2048"})")),
             (ExpenseReport{7, 100, 18, 18, 118, 6, 2048}));
    // As 1.0 and 1 are equal decimals, their hashes have to agree as well; a hash over the written
    // digits would break that.
    QCOMPARE(qHash(AdvanceReport{dec("1.0"), 0, 0, 0, 0}), qHash(AdvanceReport{1, 0, 0, 0, 0}));
}

void TestReports::pnlReport()
{
    QCOMPARE(PnlReport::of(jobj("{}")), PnlReport());
    // The "x" among the lines is skipped. The member share appears twice: once for the whole
    // report, and once in each line with that line's own percentage text.
    const PnlReport r = PnlReport::of(jobj(R"({"method":"cash","share":"full","sales":1000,"credits":"-50",
        "received":900,"lines":[{"label":"שכירות","share":"100%","full":300,"amount":"300"},"x",
        {"label":"רכב","share":"45%","full":"1000","amount":450}],"assets":"20","profit":-30,"patur":true})"));
    QCOMPARE(r.lines, (QList<PnlLine>{{"שכירות", "100%", 300, 300}, {"רכב", "45%", 1000, 450}}));
    // r.lines can be used on the expected side because the comparison above has already checked
    // it. The negative credits and profit keep their signs.
    QCOMPARE(r, (PnlReport{"cash", "full", 1000, -50, 900, r.lines, 20, -30, true}));
    // The text "true" does not set patur; the JSON true in the literal above does.
    QVERIFY(!PnlReport::of(jobj(R"({"patur":"true"})")).patur);
}

PELVO_TEST_GUILESS_MAIN(TestReports)
#include "tst_reports.moc"
