/*
 * Checks the plain functions behind the bank page with no server and no model: the date range of a
 * period, the filter sent to the server, the labels shown, the saved form of the filters, and the
 * rules for documents and transaction states. Most tests are tables, with a _data slot giving
 * inputs and expected results and a short body comparing them. The current day is passed in as a
 * value, so the results don't depend on the clock. The tests of saved filters write to an
 * in-memory UserDefaults that init() replaces before each run.
 */
#include "Core/UserDefaults.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/Business.h"
#include "Core/ui/bank/BankRules.h"
#include "tests/TestMain.h"

#include <QObject>
#include <QTest>

// Test columns hold their values as QVariant; these declarations, made at global scope before the
// first use, let the project's own types be stored there and fetched back.
Q_DECLARE_METATYPE(BankFilters)
Q_DECLARE_METATYPE(BankTx)
Q_DECLARE_METATYPE(QList<CashAccount>)

// The bank page's saved filters, their server form and the shared text rules.
class TestBankRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() before each test function and again before each row of a table, so a
    // value stored by one row is gone for the next.
    void init();
    void ranges_data();
    void ranges();
    void coreFilter_data();
    void coreFilter();
    void labels_data();
    void labels();
    void stored_data();
    void stored();
    void roundTrip();
    void lastImport();
    void docAllowed_data();
    void docAllowed();
    void txState_data();
    void txState();
    void sumLine();
};

namespace {

CashAccount cashAcctOf(const QString &id, bool businessOnly = false)
{
    CashAccount a;
    a.id = id;
    a.businessOnly = businessOnly;
    return a;
}

// Filters that differ from the defaults in the period and its two dates alone; the search text and
// the four lists stay as BankFilters sets them.
BankFilters with(QString date, QString from = {}, QString to = {})
{
    BankFilters f;
    f.date = std::move(date);
    f.from = std::move(from);
    f.to = std::move(to);
    return f;
}

} // namespace

void TestBankRules::init()
{
    // The lookup finds no text for any key, so the Hebrew labels expected below are what the code
    // gives without a translation.
    I18n::use(QStringLiteral("he"), [](const QString &) { return std::optional<QString>(); });
    // A fresh store each time; roundTrip() relies on it when it expects the defaults with nothing
    // stored.
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
}

void TestBankRules::ranges_data()
{
    QTest::addColumn<BankFilters>("f");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // One month before 31 March would be 31 February, so the day is cut to the last one of that
    // month, the 28th in 2026.
    QTest::newRow("1m clamps to February") << with("1m") << "2026-03-31" << "2026-02-28" << "2026-03-31";
    // 2023 has no 29 February, so the same cut applies when the year changes.
    QTest::newRow("12m from a leap day") << with("12m") << "2024-02-29" << "2023-02-28" << "2024-02-29";
    // Month 3 less 6 goes back into the year before: September 2025, with the day kept at 15.
    QTest::newRow("6m over the year") << with("6m") << "2026-03-15" << "2025-09-15" << "2026-03-15";
    // The period runs from 1 January of today's year up to today, which on that day makes both
    // ends equal.
    QTest::newRow("year on new year's day") << with("year") << "2026-01-01" << "2026-01-01" << "2026-01-01";
    QTest::newRow("3m") << with("3m") << "2026-05-31" << "2026-02-28" << "2026-05-31";
    // The same dates as the row above, so a key the code does not know falls back to the default
    // period and doesn't open the range.
    QTest::newRow("unknown key is 3m") << with("2w") << "2026-05-31" << "2026-02-28" << "2026-05-31";
    // Both ends come back empty although the filters still carry two dates; those count for
    // "custom" only.
    QTest::newRow("all ignores saved dates") << with("all", "2026-01-01", "2026-02-01") << "2026-05-31" << ""
                                             << "";
    // Custom dates pass through untouched, even with the first later than the last, and today
    // plays no part in them.
    QTest::newRow("custom as saved") << with("custom", "2026-02-10", "2026-01-05") << "2026-05-31"
                                     << "2026-02-10" << "2026-01-05";
    // An end left open stays empty and is not filled in with today.
    QTest::newRow("custom open end") << with("custom", "2024-01-01") << "2026-05-31" << "2024-01-01" << "";
}

void TestBankRules::ranges()
{
    QFETCH(BankFilters, f);
    QFETCH(QString, today);
    QFETCH(QString, first);
    QFETCH(QString, last);
    // Dates are compared as text, where an empty string stands for no bound.
    const auto [a, b] = cashRange(f, *LocalDate::parseOrNull(today));
    QCOMPARE(a, first);
    QCOMPARE(b, last);
}

void TestBankRules::coreFilter_data()
{
    QTest::addColumn<BankFilters>("f");
    QTest::addColumn<QList<CashAccount>>("accounts");
    QTest::addColumn<QString>("query"); // the server's query on 2026-03-31

    // The same filters are tried against accounts that allow a class and, in bizOnly, against
    // accounts that don't.
    const QList<CashAccount> two{cashAcctOf("a1"), cashAcctOf("a2")};
    const QList<CashAccount> bizOnly{cashAcctOf("a1", true), cashAcctOf("a2", true)};
    BankFilters f;
    // Three months before 31 March 2026 is 31 December 2025, and today closes the range.
    QTest::newRow("defaults") << f << two << "from=2025-12-31&to=2026-03-31";
    // A row copies the filters when they are streamed in, so f can be changed and used again
    // without touching earlier rows.
    f = with("all", "2026-01-01", "2026-02-01");
    QTest::newRow("all has no bounds") << f << two << "";
    f = with("custom", "2026-01-05");
    QTest::newRow("custom from only") << f << two << "from=2026-01-05";
    f = with("custom");
    QTest::newRow("custom empty") << f << two << "";
    f = with("all");
    // Picking all the accounts asks for the same as picking none, so no parameter is sent.
    f.src = {"a1", "a2"};
    QTest::newRow("every account is none") << f << two << "";
    // Ids that match no account are dropped first. With nothing left the list is unfiltered, so an
    // account that has gone away cannot leave the page empty.
    f.src = {"gone"};
    QTest::newRow("unknown accounts are none") << f << two << "";
    // Here the unknown id is dropped and the other stays, which leaves a real restriction to one
    // account.
    f.src = {"a2", "gone"};
    QTest::newRow("one account") << f << two << "accounts=a2";
    f = with("all");
    // The values go out in the order of the status table, not in the order they were picked, so
    // the same choice gives the same query. The comma between them is percent-encoded as %2C.
    f.status = {"handled", "need"};
    QTest::newRow("status in table order") << f << two << "status=need%2Chandled";
    f.status = {"handled", "need", "documented"};
    QTest::newRow("every status is none") << f << two << "";
    f = with("all");
    f.cls = {"business", "personal"};
    QTest::newRow("both classes") << f << two << "";
    f.cls = {"personal"};
    QTest::newRow("one class") << f << two << "class=personal";
    QTest::newRow("class dropped for business-only") << f << bizOnly << "";
    // With no accounts known the list is empty, and an empty list is not taken as all
    // business-only, so the class is still sent.
    QTest::newRow("class kept before accounts load") << f << QList<CashAccount>{} << "class=personal";
    f = with("all");
    f.type = {"credit", "debit"};
    QTest::newRow("both types") << f << two << "";
    // Two values were picked, but the unknown one is dropped before the check for a full choice,
    // so "debit" remains as a restriction.
    f.type = {"debit", "bogus"};
    QTest::newRow("one type") << f << two << "type=debit";
    f = with("all");
    // Blanks and tabs are cut from both ends, while the space between the words stays and is sent
    // as a plus sign.
    f.q = QStringLiteral(" \tשופרסל דיל \t");
    QTest::newRow("search trimmed") << f << two << "q=%D7%A9%D7%95%D7%A4%D7%A8%D7%A1%D7%9C+%D7%93%D7%99%D7%9C";
}

void TestBankRules::coreFilter()
{
    QFETCH(BankFilters, f);
    QFETCH(QList<CashAccount>, accounts);
    QFETCH(QString, query);
    const LocalDate today(2026, 3, 31);
    const CashFilter c = cashCoreFilter(f, accounts, today);
    // The core filter knows just two periods here: "all", or "range" with the dates already worked
    // out. So "3m" becomes a range, and so does a custom period without dates, whose query is then
    // empty.
    QCOMPARE(c.period, f.date == u"all" ? QStringLiteral("all") : QStringLiteral("range"));
    QCOMPARE(c.query(today), query);
}

void TestBankRules::labels_data()
{
    // The functions under test are called while this table is built; labels() merely compares the
    // stored results with the expected ones.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("narrows");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("expectNarrows");

    const BankOptions five{{"a", "א"}, {"b", "ב"}, {"c", "ג"}, {"d", "ד"}, {"e", "ה"}};
    // Takes the label and its "narrows" flag as one pair, the form cashMselValue() returns, and
    // spreads them over the first two columns.
    const auto row = [](const char *tag, std::pair<QString, bool> got, const char *text, bool narrows) {
        QTest::newRow(tag) << got.first << got.second << QString::fromUtf8(text) << narrows;
    };
    row("none picked", cashMselValue({}, five), "הכול", false);
    row("one of five", cashMselValue({"c"}, five), "ג", true);
    // From two known picks on the label is a count; a single pick shows its own name.
    row("three of five", cashMselValue({"a", "c", "e"}, five), "3 נבחרו", true);
    // All options picked reads as none picked and does not narrow, whatever their order.
    row("all five", cashMselValue({"e", "d", "c", "b", "a"}, five), "הכול", false);
    row("only unknowns", cashMselValue({"x"}, five), "הכול", false);
    // The stray value is not counted, so one pick is left and its name is shown, not "2".
    row("status with a stray value", cashMselValue({"need", "bogus"}, CASH_STATUS()), "צריך מסמך", true);
    // The flag is worked out here from the key, not by cashDateValue(). That is why "2w" narrows
    // although it shows the label of the default period.
    const auto period = [](const BankFilters &f) { return std::pair{cashDateValue(f), f.date != u"3m"}; };
    row("default period", period(BankFilters()), "3 חודשים אחרונים", false);
    row("year", period(with("year")), "מתחילת השנה", true);
    row("unknown period", period(with("2w")), "3 חודשים אחרונים", true);
    // With neither date set the label is the general one for a date range, not two placeholders
    // around a dash.
    row("custom empty", period(with("custom")), "טווח תאריכים", true);
    row("custom both", period(with("custom", "2026-01-05", "2026-02-10")), "05/01/2026 – 10/02/2026", true);
    row("custom open end", period(with("custom", "2026-01-05")), "05/01/2026 – …", true);
    // A date that does not read, here month 13, shows as a dash, and the other end is still
    // written out.
    row("custom bad date", period(with("custom", "2026-13-40", "2026-02-10")), "— – 10/02/2026", true);
    CashAccount a;
    a.branch = "612";
    a.number = "345678";
    // The account number has no flag of its own, so true is given on both sides of that
    // comparison.
    row("account no", {cashAcctNo(a), true}, "612-345678", true);
    // Without a branch the hyphen goes too, leaving the bare number.
    a.branch.clear();
    row("account no without branch", {cashAcctNo(a), true}, "345678", true);
}

void TestBankRules::labels()
{
    QFETCH(QString, shown);
    QFETCH(bool, narrows);
    QFETCH(QString, expected);
    QFETCH(bool, expectNarrows);
    QCOMPARE(shown, expected);
    QCOMPARE(narrows, expectNarrows);
}

void TestBankRules::stored_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("q"); // of the loaded value
    QTest::addColumn<QString>("date");
    QTest::addColumn<QStringList>("status");

    // A complete saved value with its eight members. The rows below change one thing each, to show
    // what load() accepts and what makes it fall back to the defaults.
    const QString full = R"({"q":" שכר ","date":"1m","from":"","to":"","src":[],"status":["handled","need"],"cls":[],"type":[]})";
    QTest::newRow("full") << full << " שכר " << "1m" << QStringList{"handled", "need"};
    QString extra = full;
    // A member the code does not know is ignored and the rest is loaded as usual.
    extra.replace(R"("type":[])", R"("type":[],"more":7)");
    QTest::newRow("extra member") << extra << " שכר " << "1m" << QStringList{"handled", "need"};
    QString missing = full;
    // One missing member rejects the whole value: the search text and the period are present in
    // it, yet the defaults come back. The same holds for a null or a number in the wrong place.
    missing.replace(R"(,"type":[])", "");
    QTest::newRow("missing member") << missing << "" << "3m" << QStringList{};
    QString nullList = full;
    nullList.replace(R"("cls":[])", R"("cls":null)");
    QTest::newRow("null list") << nullList << "" << "3m" << QStringList{};
    QString numberText = full;
    numberText.replace(R"("date":"1m")", R"("date":12)");
    QTest::newRow("number for text") << numberText << "" << "3m" << QStringList{};
    QString numberItem = full;
    // The items of a list are checked as well as the list itself.
    numberItem.replace(R"("src":[])", R"("src":[4])");
    QTest::newRow("number in list") << numberItem << "" << "3m" << QStringList{};
    QTest::newRow("not json") << "{q:" << "" << "3m" << QStringList{};
    // Valid JSON whose top level is not an object is refused like text that does not parse.
    QTest::newRow("array") << "[]" << "" << "3m" << QStringList{};
    // The period is kept as text without being checked on loading; cashRange() later treats an
    // unknown one as "3m". The copy of full is needed because replace() changes the string it is
    // called on.
    QTest::newRow("unknown period kept") << QString(full).replace(R"("1m")", R"("2w")") << " שכר " << "2w"
                                         << QStringList{"handled", "need"};
}

void TestBankRules::stored()
{
    QFETCH(QString, json);
    QFETCH(QString, q);
    QFETCH(QString, date);
    QFETCH(QStringList, status);
    // Written straight to the store, past save(), so that load() meets text which save() would not
    // produce.
    UserDefaults::standard()->setText(BankFilters::KEY, json);
    const BankFilters f = BankFilters::load();
    QCOMPARE(f.q, q);
    QCOMPARE(f.date, date);
    QCOMPARE(f.status, status);
    // A bad value stays until the next save replaces it.
    QCOMPARE(*UserDefaults::standard()->text(BankFilters::KEY), json);
}

void TestBankRules::roundTrip()
{
    QCOMPARE(BankFilters::load(), BankFilters()); // nothing stored
    // A value of another type under the same key has to read as nothing stored.
    UserDefaults::standard()->setInteger(BankFilters::KEY, 3);
    QCOMPARE(BankFilters::load(), BankFilters()); // not a stored text

    BankFilters f = with("custom", "2026-01-05", "");
    // Quotes, a slash and Hebrew letters have to survive being written as JSON and read back.
    f.q = QStringLiteral("\"כהן\" / 5");
    f.src = {"a2", "a1"};
    f.type = {"debit"};
    f.save();
    QCOMPARE(BankFilters::load(), f);
    const QByteArray text = UserDefaults::standard()->text(BankFilters::KEY)->toUtf8();
    QVERIFY(!text.contains('\n'));
    // save() must write out empty members too, such as "to" and "status" here, because load()
    // refuses a value that lacks one.
    for (const char *member : {"\"q\"", "\"date\"", "\"from\"", "\"to\"", "\"src\"", "\"status\"", "\"cls\"", "\"type\""})
        QVERIFY2(text.contains(member), member);

    // The order of a list makes another value, though the server's filter is the same.
    BankFilters g = f;
    // Equality compares the lists item by item, while cashCoreFilter() gives both orders the same
    // result. The third account matters: with a1 and a2 alone the pick would be all accounts and
    // the filter would drop it, so the comparison would show nothing about order.
    g.src = {"a1", "a2"};
    QVERIFY(!(g == f));
    const QList<CashAccount> accounts{cashAcctOf("a1"), cashAcctOf("a2"), cashAcctOf("a3")};
    QCOMPARE(cashCoreFilter(g, accounts, LocalDate(2026, 3, 1)), cashCoreFilter(f, accounts, LocalDate(2026, 3, 1)));
}

void TestBankRules::lastImport()
{
    QList<CashAccount> accounts{cashAcctOf("a1"), cashAcctOf("a2")};
    QCOMPARE(cashUpdatedLong(accounts), std::optional<QString>()); // none imported
    accounts[0].lastImport = QStringLiteral("2026-03-01T08:00:00Z");
    // The later of the two imports is the one shown, in Israel's time and not in UTC.
    accounts[1].lastImport = QStringLiteral("2026-03-04T21:30:00Z"); // 23:30 in Israel
    QCOMPARE(cashUpdatedLong(accounts), QStringLiteral("עודכן לאחרונה 04/03/2026 בשעה 23:30"));
    // The latest is chosen by comparing the texts, and "zzz" sorts after "2026-03-01T08:00:00Z".
    // It is picked, does not read as a time, and the result is nothing at all, without falling
    // back to the first account.
    accounts[1].lastImport = QStringLiteral("zzz"); // the latest text does not read
    QCOMPARE(cashUpdatedLong(accounts), std::optional<QString>());
}

void TestBankRules::docAllowed_data()
{
    QTest::addColumn<QString>("entity"); // empty: no business
    QTest::addColumn<QString>("licensed");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("allowed");
    // Without a business there is nothing to refuse on, so the document is allowed.
    QTest::newRow("no business") << "" << "" << "tax_invoice" << "2025-01-01" << true;
    QTest::newRow("licensed dealer") << "osek_murshe" << "" << "tax_receipt" << "2025-01-01" << true;
    // The day the licence starts already counts; the next row, one day earlier, is refused.
    QTest::newRow("exempt, on the day") << "osek_patur" << "2025-06-01" << "tax_invoice" << "2025-06-01" << true;
    QTest::newRow("exempt, day before") << "osek_patur" << "2025-06-01" << "tax_invoice" << "2025-05-31" << false;
    // An exempt business with no licence date is refused however late the document's date is,
    // though a plain receipt remains allowed to it.
    QTest::newRow("exempt, never licensed") << "osek_patur" << "" << "tax_receipt" << "2030-01-01" << false;
    QTest::newRow("exempt, receipt") << "osek_patur" << "" << "receipt" << "2025-01-01" << true;
}

void TestBankRules::docAllowed()
{
    QFETCH(QString, entity);
    QFETCH(QString, licensed);
    QFETCH(QString, type);
    QFETCH(QString, date);
    QFETCH(bool, allowed);
    std::optional<Business> business;
    if (!entity.isEmpty()) {
        business.emplace();
        business->entityType = entity;
        // The date is set only when the row gives one, so that "never licensed" is a missing value
        // and not an empty date.
        if (!licensed.isEmpty())
            business->licensedFrom = licensed;
    }
    QCOMPARE(cashDocAllowed(type, business, date), allowed);
}

void TestBankRules::txState_data()
{
    QTest::addColumn<BankTx>("tx");
    QTest::addColumn<QString>("text"); // empty: no state
    QTest::addColumn<int>("tone");

    // The same transaction gains one field per row and the earlier ones stay set. Each row
    // therefore shows that its new field wins over all those before it, and moving a row would
    // change what is proved.
    BankTx t;
    t.credit = false;
    // A debit with nothing attached has no state; the 0 is a filler, as the tone is not compared
    // then.
    QTest::newRow("plain debit") << t << "" << 0;
    t.credit = true;
    QTest::newRow("credit needs a document") << t << "צריך מסמך" << int(Tone::info);
    t.draftId = QStringLiteral("d1");
    QTest::newRow("draft") << t << "טיוטה" << int(Tone::plain);
    t.classification = QStringLiteral("personal");
    QTest::newRow("personal before draft") << t << "פרטי" << int(Tone::plain);
    t.handled = true;
    QTest::newRow("handled") << t << "טופל" << int(Tone::plain);
    // The expense beats the handled mark, the classification, the draft and the missing document,
    // all of which are still set on t.
    t.expense = BankTxExpense{QStringLiteral("e1"), QStringLiteral("בזק"), Decimal(), QString()};
    QTest::newRow("expense beats handled") << t << "הוצאה" << int(Tone::good);
    // The text for a document is put together from its label and its number, giving "קבלה 1042".
    t.document = BankTxDoc{QStringLiteral("x"), QStringLiteral("receipt"), QStringLiteral("קבלה"),
                           QStringLiteral("1042"), QString()};
    QTest::newRow("document first") << t << "קבלה 1042" << int(Tone::good);
}

void TestBankRules::txState()
{
    QFETCH(BankTx, tx);
    QFETCH(QString, text);
    QFETCH(int, tone);
    const auto state = cashTxState(tx);
    QCOMPARE(state.has_value(), !text.isEmpty());
    if (state) {
        QCOMPARE(state->first, text);
        QCOMPARE(int(state->second), tone);
    }
}

void TestBankRules::sumLine()
{
    // The count is written here with its thousands separator, while the sums go through money() on
    // both sides. The test thus fixes the wording and the order of the parts, not the format of an
    // amount.
    QCOMPARE(cashSumLine(1234, *Decimal::strict(u"1500.5"), *Decimal::strict(u"20")),
             QStringLiteral("1,234 תנועות · זכות ") + money(*Decimal::strict(u"1500.5"), u"ILS")
                 + QStringLiteral(" · חובה ") + money(*Decimal::strict(u"20"), u"ILS"));
}

PELVO_TEST_MAIN(TestBankRules)
#include "tst_bankrules.moc"
