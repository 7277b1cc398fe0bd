// The payroll rules that need no server: what stops a month's save and what it
// sends, the month field as typed, and the texts of the months page and the
// month sheet.

#include "Core/data/I18n.h"
#include "Core/ui/payroll/PayrollRules.h"
#include "tests/TestMain.h"

#include <QObject>
#include <QTest>

// Calls the payroll rules directly on values built in the test, so a failure points at a rule and
// not at the store. The refusals, the typed month, the texts and the languages are tables: a slot
// ending in _data fills the rows, and Qt Test calls the slot of the same name once for each. The
// refusal rows change a few fields of one complete form, so the result follows from the change.
// The interface language is shared state, which the language rows switch and then set back to
// Hebrew.
class TestPayrollRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusal_data();
    void refusal();
    void saveBody();
    void typed_data();
    void typed();
    void shownOf();
    void editOfSaved();
    void texts_data();
    void texts();
    void inTheLanguage_data();
    void inTheLanguage();
};

namespace {

// A form that nothing refuses, so a test that changes one field can blame that field for the
// result. The two inserts after the loop must stay there: they replace the 100 that the loop may
// have given the same keys.
PayrollEdit filled()
{
    PayrollEdit e;
    e.month = QStringLiteral("2026-03");
    for (const QString &k : PayrollFields::NEED())
        e.amounts.insert(k, QStringLiteral("100"));
    e.amounts.insert(QStringLiteral("employees"), QStringLiteral("4"));
    e.amounts.insert(QStringLiteral("printed102"), QString());
    e.key = QStringLiteral("pr-0123456789ABCDEF");
    return e;
}

const QString MISSING = QStringLiteral("חסרים סכומים. מלאו כל שדה כמו בדוח מתוכנת השכר, גם אפס.");

} // namespace

void TestPayrollRules::refusal_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<QStringList>("set"); // key=value
    QTest::addColumn<QString>("toast");   // "" when the save goes out
    QTest::addColumn<QStringList>("miss");

    const QString month = QStringLiteral("בוחרים את חודש השכר");
    QTest::newRow("filled") << "2026-03" << QStringList() << "" << QStringList();
    QTest::newRow("one-digit month") << "2024-1" << QStringList() << month << QStringList();
    QTest::newRow("no month") << "" << QStringList() << month << QStringList();
    // A lone space or shekel sign counts as missing, like an empty value. The row sets netPaid,
    // gross, taxWithheld, yet miss must be gross, taxWithheld, netPaid: the order is the rules'
    // own, not that of the changes.
    QTest::newRow("three missing, in order")
        << "2026-03" << QStringList{"netPaid=", "gross= ", "taxWithheld=₪"} << MISSING
        << QStringList{"gross", "taxWithheld", "netPaid"};
    QTest::newRow("zero is filled") << "2026-03" << QStringList{"gross=0"} << "" << QStringList();
    QTest::newRow("printed102 may stay empty") << "2026-03" << QStringList{"printed102="} << "" << QStringList();
    QTest::newRow("grouped with shekel") << "2026-03" << QStringList{"gross=₪ 12,345.50"} << "" << QStringList();
    QTest::newRow("decimal comma") << "2026-03" << QStringList{"gross=1.234,5"} << "" << QStringList();
    QTest::newRow("employees with decimals")
        << "2026-03" << QStringList{"employees=12.5"} << QStringLiteral("מספר עובדים: הסכום אינו תקין") << QStringList{"employees"};
    // Fifteen digits before the point are too many. The next row has sixteen in all, 14 before the
    // point and 2 after it, and passes, so the limit is on the whole part.
    QTest::newRow("fifteen digits")
        << "2026-03" << QStringList{"gross=123456789012345"} << QStringLiteral("שכר ברוטו: הסכום אינו תקין") << QStringList{"gross"};
    QTest::newRow("fourteen digits, two decimals") << "2026-03" << QStringList{"gross=12345678901234.50"} << "" << QStringList();
    QTest::newRow("three decimals")
        << "2026-03" << QStringList{"gross=1.234"} << QStringLiteral("שכר ברוטו: הסכום אינו תקין") << QStringList{"gross"};
    // Malformed fields are reported one at a time, unlike missing ones. netPaid=x is wrong too and
    // is set first, but gross comes earlier in the rules' order, so it alone is named and marked.
    QTest::newRow("only the first of two")
        << "2026-03" << QStringList{"netPaid=x", "gross=1.234"} << QStringLiteral("שכר ברוטו: הסכום אינו תקין") << QStringList{"gross"};
}

void TestPayrollRules::refusal()
{
    QFETCH(QString, month);
    QFETCH(QStringList, set);
    QFETCH(QString, toast);
    QFETCH(QStringList, miss);
    PayrollEdit e = filled();
    e.month = month;
    for (const QString &kv : set)
        e.amounts.insert(kv.section(u'=', 0, 0), kv.section(u'=', 1));
    const auto no = PayrollRules::refusal(e);
    if (toast.isEmpty()) {
        QVERIFY2(!no, qPrintable(no ? no->toast : QString()));
        return;
    }
    QVERIFY(no);
    QCOMPARE(no->toast, toast);
    // A month refusal has no field to mark, so miss must be absent, not just empty. In the other
    // rows value_or turns an absent list into an empty one, which fails the compare instead of
    // reading an empty optional.
    if (toast == u"בוחרים את חודש השכר")
        QVERIFY(!no->miss);
    else
        QCOMPARE(no->miss.value_or(QStringList()), miss);
}

// Compares the body as text, so the order of its members counts as well as their values. Amounts
// go out normalised: "₪ 12,345.50" becomes 12345.50, its last zero kept.
void TestPayrollRules::saveBody()
{
    PayrollEdit e = filled();
    e.amounts.insert(QStringLiteral("gross"), QStringLiteral("₪ 12,345.50"));
    e.uploads = {PayrollFile{QStringLiteral("f1"), QStringLiteral("summary"), QStringLiteral("a.pdf"), QString()},
                 PayrollFile{QStringLiteral("f2"), QStringLiteral("payslips"), QStringLiteral("b.pdf"), QString()}};
    e.remind = true;
    e.employerTaxId = QStringLiteral("514000000");
    e.deductionsFile = QStringLiteral("945000000");
    const QString body = QString::fromUtf8(PayrollRules::saveBody(e, false, true).description());
    QVERIFY(body.startsWith(u"{\"amounts\":{\"blWithheld\":\"100\",\"employees\":\"4\",\"employerBl\":\"100\""));
    QVERIFY(body.contains(u"\"gross\":\"12345.50\""));
    QVERIFY(body.endsWith(u"\"uploads\":[{\"id\":\"f1\",\"kind\":\"summary\"},{\"id\":\"f2\",\"kind\":\"payslips\"}],"
                          u"\"remind102\":true,\"employerTaxId\":\"514000000\",\"deductionsFile\":\"945000000\","
                          u"\"replace\":false,\"otherBusiness\":true}")); // a whole state: no key
    // An edit of a saved month always replaces it; no uploads is an empty list.
    e.monthLocked = true;
    e.uploads.clear();
    // replace is passed as false, so the true expected below can come only from monthLocked.
    const QString locked = QString::fromUtf8(PayrollRules::saveBody(e, false, false).description());
    QVERIFY(locked.contains(u"\"uploads\":[]"));
    QVERIFY(locked.contains(u"\"replace\":true,\"otherBusiness\":false"));
}

// shown is what the field keeps of the text, and month is the key read from it, empty when none
// can be read. Only the key is padded: 3/2026 stays as typed and gives 2026-03.
void TestPayrollRules::typed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("month");
    QTest::newRow("3/2026") << "3/2026" << "3/2026" << "2026-03";
    QTest::newRow("03/2026") << "03/2026" << "03/2026" << "2026-03";
    QTest::newRow("13/2026") << "13/2026" << "13/2026" << "";
    QTest::newRow("3/1999") << "3/1999" << "3/1999" << "";
    QTest::newRow("3/2100") << "3/2100" << "3/2100" << "";
    QTest::newRow("3/") << "3/" << "3/" << "";
    QTest::newRow("year alone") << "2026" << "2026" << "";
    QTest::newRow("other separator dropped") << "03-2026" << "032026" << "";
    // Filtering comes before the cut to seven characters. Cut first, this text would end at 3/2
    // and its year would be lost.
    QTest::newRow("letters dropped") << "מרץ 3/2026" << "3/2026" << "2026-03";
    QTest::newRow("eighth character cut") << "03/20266" << "03/2026" << "2026-03";
    QTest::newRow("Arabic digits kept, not read") << "٣/٢٠٢٦" << "٣/٢٠٢٦" << "";
    // The seventh character is the second slash, so the 1 is cut, and the empty third piece does
    // not spoil the month.
    QTest::newRow("more pieces ignored") << "3/2026/1" << "3/2026/" << "2026-03";
}

void TestPayrollRules::typed()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, month);
    const PayrollRules::Typed t = PayrollRules::typed(text);
    QCOMPARE(t.shown, shown);
    QCOMPARE(t.month, month);
}

void TestPayrollRules::shownOf()
{
    QCOMPARE(PayrollRules::shownOf(QStringLiteral("2026-03")), QStringLiteral("03/2026"));
    QCOMPARE(PayrollRules::shownOf(QString()), QString());
    QCOMPARE(PayrollRules::shownOf(QStringLiteral("2026")), QString());
}

// An edit of a saved month takes its amounts over as they are: only gross is set here, and no
// blanks are added for the other fields.
void TestPayrollRules::editOfSaved()
{
    PayrollMonth m;
    m.month = QStringLiteral("2026-02");
    m.amounts.insert(QStringLiteral("gross"), QStringLiteral("100"));
    m.remind102 = true;
    m.employerTaxId = QStringLiteral("514000000");
    m.checks = {PayrollCheck{QStringLiteral("gross"), QStringLiteral("x")}};
    const PayrollEdit e = PayrollRules::editOf(m);
    QVERIFY(e.monthLocked);
    QCOMPARE(e.month, m.month);
    QCOMPARE(e.amounts, m.amounts);
    QCOMPARE(e.checks, m.checks);
    QCOMPARE(e.kind, QStringLiteral("summary"));
    QVERIFY(e.remind);
    QVERIFY(e.uploads.isEmpty() && e.miss.isEmpty() && e.unsure.isEmpty() && !e.existing);
    QCOMPARE(e.employerTaxId, m.employerTaxId);
    QVERIFY(QRegularExpression(QStringLiteral("^pr-[0-9A-F]{16}$")).match(e.key).hasMatch());
    QVERIFY(PayrollRules::editOf(m).key != e.key);
}

// got is computed while the table is built, before any row is compared. The * on Decimal::strict()
// needs a literal that parses.
void TestPayrollRules::texts_data()
{
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("want");
    // The expected texts open with U+200E, the left-to-right mark, which keeps sign, symbol and
    // digits in order inside Hebrew text. Whole amounts show no decimals, 12500.5 shows two, and a
    // minus stands before the shekel sign.
    QTest::newRow("money whole") << PayrollRules::prMoney(*Decimal::strict(u"12500")) << QStringLiteral("\u200E₪12,500");
    QTest::newRow("money half") << PayrollRules::prMoney(*Decimal::strict(u"12500.5")) << QStringLiteral("\u200E₪12,500.50");
    QTest::newRow("money negative") << PayrollRules::prMoney(*Decimal::strict(u"-300")) << QStringLiteral("\u200E-₪300");
    QTest::newRow("day month") << PayrollRules::prDayMonth(QStringLiteral("2026-03-05")) << QStringLiteral("5.3");
    QTest::newRow("day month 15.4") << PayrollRules::prDayMonth(QStringLiteral("2026-04-15")) << QStringLiteral("15.4");
    QTest::newRow("day month empty") << PayrollRules::prDayMonth(QString()) << QString();
    QTest::newRow("day month two pieces") << PayrollRules::prDayMonth(QStringLiteral("2026-04")) << QString();
    QTest::newRow("day month letters") << PayrollRules::prDayMonth(QStringLiteral("2026-04-xx")) << QString();
    // The mark goes before the last dot only, so the first dot of archive.tar.gz is untouched. Six
    // letters after the dot are too many for an extension, and that name stays as it is.
    QTest::newRow("name pdf") << PayrollRules::shownName(QStringLiteral("report.final.PDF"))
                              << QStringLiteral("report.final\u200E.PDF");
    QTest::newRow("name tar.gz") << PayrollRules::shownName(QStringLiteral("archive.tar.gz"))
                                 << QStringLiteral("archive.tar\u200E.gz");
    QTest::newRow("name six letters") << PayrollRules::shownName(QStringLiteral("a.abcdef")) << QStringLiteral("a.abcdef");
    QTest::newRow("name no point") << PayrollRules::shownName(QStringLiteral("payslips")) << QStringLiteral("payslips");
    QTest::newRow("title") << PayrollRules::title(QStringLiteral("2026-03")) << QStringLiteral("שכר · מרץ 2026");
    QTest::newRow("title empty") << PayrollRules::title(QString()) << QStringLiteral("שכר");
}

void TestPayrollRules::texts()
{
    QFETCH(QString, got);
    QFETCH(QString, want);
    QCOMPARE(got, want);
}

// What the month pages name, in the interface's language rather than the records'
// Hebrew: a month ("month", by its key), and a head count with its noun in the
// form the language gives that number ("employees").
void TestPayrollRules::inTheLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("shown");
    QTest::newRow("he") << "he" << "month" << "2024-03" << QStringLiteral("מרץ 2024");
    QTest::newRow("he December") << "he" << "month" << "2025-12" << QStringLiteral("דצמבר 2025");
    QTest::newRow("en") << "en" << "month" << "2024-03" << QStringLiteral("March 2024");
    // A one-digit month is read here, although refusal() turns the same 2024-1 away.
    QTest::newRow("en one digit") << "en" << "month" << "2024-1" << QStringLiteral("January 2024");
    QTest::newRow("ar") << "ar" << "month" << "2024-03" << QStringLiteral("مارس 2024");
    QTest::newRow("ru") << "ru" << "month" << "2024-03" << QStringLiteral("Март 2024");
    QTest::newRow("en not a month") << "en" << "month" << "2024-13" << QString();
    QTest::newRow("en title") << "en" << "month" << "" << QString();
    QTest::newRow("he one") << "he" << "employees" << "1" << QStringLiteral("1 עובד");
    QTest::newRow("he many") << "he" << "employees" << "12" << QStringLiteral("12 עובדים");
    QTest::newRow("en one") << "en" << "employees" << "1" << QStringLiteral("1 employee");
    QTest::newRow("en many, grouped") << "en" << "employees" << "1250" << QStringLiteral("1,250 employees");
    // Russian has a form of its own for 3, so a plain choice between one and many would fail this
    // row.
    QTest::newRow("ru few") << "ru" << "employees" << "3" << QStringLiteral("3 сотрудника");
    QTest::newRow("no count") << "en" << "employees" << "" << QString();
}

// The text is made here and not in the data slot, because the language has to be switched first.
void TestPayrollRules::inTheLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, kind);
    QFETCH(QString, given);
    QFETCH(QString, shown);
    I18n::use(lang);
    const QString got = kind == u"month" ? PayrollRules::monthName(given) : PayrollRules::employeesText(given);
    // Set back before the compare: a failing QCOMPARE returns at once and would leave the language
    // switched for whatever runs next.
    I18n::use(QStringLiteral("he"));
    QCOMPARE(got, shown);
}

PELVO_TEST_GUILESS_MAIN(TestPayrollRules)
#include "tst_payrollrules.moc"
