// The lawyers' pure rules: the store's setter rule, the money, hours and
// template texts, a case's status and fee-kind lines, the row texts and chips,
// and what the case page decides from a case (tabs, lists, sums, sheets).

#include "Core/Json.h"
#include "Core/data/I18n.h"
#include "Core/data/records/Business.h"
#include "Core/ui/cases/CaseHandOver.h"
#include "Core/ui/cases/CaseRules.h"
#include "Core/ui/cases/CaseTexts.h"
#include "tests/TestMain.h"

#include <QSignalSpy>
#include <QTest>

// Each table-driven test is a pair: a _data method names the columns and fills rows, and its
// partner fetches one row, builds a record from it and compares what a single rule function
// returns with the expected value. The metatype declarations let whole records and chips travel
// through those tables as columns. The helpers below build minimal records, so a test sets just
// the fields its rule looks at. Expected texts are Hebrew literals, and the language is therefore
// set again before each test and each row. Apart from that language setting the tests share no
// state and do not depend on each other's order.
Q_DECLARE_METATYPE(CaseChipText)
Q_DECLARE_METATYPE(LegalCase)
Q_DECLARE_METATYPE(CaseSheet)

namespace {

// The left-to-right mark has no width, so a money text with it and one without look the same on
// screen yet compare unequal. It keeps the sign, currency symbol and digits in order inside
// right-to-left text, and the expected strings must carry it exactly where the rule puts it.
const QString LRM = QStringLiteral("\u200E");

// The result of strict is dereferenced without a check, so pass only literals that are known to
// parse.
Decimal dec(const char *text)
{
    return *Decimal::strict(QLatin1StringView(text));
}

// Active has to be set here: an inactive case reads as closed whatever else it holds, which would
// hide the rule under test. Everything else but the id and fee kind keeps its default, so a
// missing rate or missing hours can be tested by simply not setting them.
LegalCase lcase(const char *feeKind = "hourly")
{
    LegalCase c;
    c.id = QStringLiteral("k1");
    c.active = true;
    c.feeKind = QString::fromLatin1(feeKind);
    return c;
}

// All fields but the kind stay at their defaults, so each line a row adds to the result names a
// field that the sheet key is expected to change.
CaseSheet sheetOf(CaseSheet::Kind kind)
{
    CaseSheet s;
    s.kind = kind;
    return s;
}

} // namespace

// Qt Test finds the tests through the private slots and runs a slot called x_data before x to get
// its rows. A new table must keep that naming, or its test runs without data and QFETCH fails.
class TstCaseRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and again for every data row. It matters after
    // amountHoursAndFill, which switches to English and does not switch back.
    void init() { I18n::use(QStringLiteral("he")); }
    void storeSignalsRealChanges();
    void vat_data();
    void vat();
    void shek_data();
    void shek();
    void amountHoursAndFill();
    void status_data();
    void status();
    void kindLine_data();
    void kindLine();
    void rowTexts();
    void docChip_data();
    void docChip();
    void feeText();
    void tabs();
    void workLists();
    void hourBank_data();
    void hourBank();
    void milestones();
    void trust();
    void sheetKeys_data();
    void sheetKeys();
    void settlement();
    void listRules();
    void pageFilter_data();
    void pageFilter();
};

// The spies count from their creation to the end of the test, so each expected size includes all
// earlier signals. The rule is that a setter signals only when the new value differs from the one
// held.
void TstCaseRules::storeSignalsRealChanges()
{
    CaseHandOver store;
    QSignalSpy one(&store, &CaseHandOver::oneChanged);
    QSignalSpy edit(&store, &CaseHandOver::editChanged);
    QSignalSpy tab(&store, &CaseHandOver::tabChanged);
    QSignalSpy asking(&store, &CaseHandOver::askingChanged);
    QSignalSpy timer(&store, &CaseHandOver::timerChanged);
    LegalCase c = lcase();
    store.setOne(c);
    store.setOne(c); // the same case twice: once
    QCOMPARE(one.size(), 1);
    c.name = QStringLiteral("שם אחר"); // same id, another field: a change
    store.setOne(c);
    QCOMPARE(one.size(), 2);
    store.setEdit(std::nullopt); // empty over empty: nobody
    QCOMPARE(edit.size(), 0);
    // Two signals are expected from here on: empty to a case is the first, and the same case with
    // other hoursUsed is the second.
    store.setEdit(c);
    c.hoursUsed = dec("1.5");
    store.setEdit(c); // edit compares the whole case, not its id
    QCOMPARE(edit.size(), 2);
    store.setTab(QStringLiteral("trust"));
    store.setTab(QStringLiteral("trust"));
    QCOMPARE(tab.size(), 1);
    // False is already the value of a new store, so setting it says nothing.
    store.setAsking(false);
    QCOMPARE(asking.size(), 0);
    CaseTimer t;
    t.caseId = QStringLiteral("k1");
    store.setTimer(t);
    store.setTimer(t);
    QCOMPARE(timer.size(), 1);
    // Clearing follows the same rule as the setters: one signal for each value that was held. The
    // case count goes from 2 to 3 and the timer count from 1 to 2.
    store.clear();
    QVERIFY(!store.one() && !store.edit() && !store.timer() && !store.tab());
    QCOMPARE(one.size(), 3);
    QCOMPARE(timer.size(), 2);
    store.clear(); // nothing held: nothing said
    QCOMPARE(one.size(), 3);
}

void TstCaseRules::vat_data()
{
    QTest::addColumn<QString>("rate"); // "" for no business
    QTest::addColumn<QString>("expected");
    QTest::newRow("no business") << "" << "0.18";
    // A rate of zero counts as not filled in and gives the default 0.18, the same as having no
    // business at all.
    QTest::newRow("rate 0") << "0" << "0.18";
    QTest::newRow("17%") << "0.17" << "0.17";
    // Both notations are accepted: 0.17 is already a fraction and stays, while 18 is read as a
    // percentage and becomes 0.18.
    QTest::newRow("as a percentage") << "18" << "0.18";
}

void TstCaseRules::vat()
{
    QFETCH(QString, rate);
    QFETCH(QString, expected);
    // The optional stays empty for the "" row, so caseVat sees a missing business and not one with
    // a default rate.
    std::optional<Business> b;
    if (!rate.isEmpty()) {
        b.emplace();
        b->vatRate = *Decimal::strict(rate);
    }
    QCOMPARE(caseVat(b), *Decimal::strict(expected));
}

// Whole shekels, with halves rounded away from zero on both sides: -2.5 becomes -3, where rounding
// half to even would give -2. The minus sign stands before the currency sign.
void TstCaseRules::shek_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("tie up") << "1234.5" << "₪1,235";
    QTest::newRow("negative tie") << "-2.5" << "-₪3";
    QTest::newRow("half") << "0.5" << "₪1";
    QTest::newRow("minus half") << "-0.5" << "-₪1";
    QTest::newRow("below half") << "999.49" << "₪999";
    QTest::newRow("zero") << "0" << "₪0";
}

void TstCaseRules::shek()
{
    QFETCH(QString, amount);
    QFETCH(QString, text);
    // The mark is added here and not in the table. It comes first of all, before the minus sign
    // too.
    QCOMPARE(caseShek(*Decimal::strict(amount)), LRM + text);
}

// Unlike caseShek, lwAmount does not round to whole shekels: a fraction is shown with two digits,
// and a whole amount drops them even when the decimal was written as 1500.00. A missing value
// reads as zero in both the money and the hours text.
void TstCaseRules::amountHoursAndFill()
{
    QCOMPARE(lwAmount(dec("1500")), LRM + QStringLiteral("₪1,500"));
    QCOMPARE(lwAmount(dec("1500.50")), LRM + QStringLiteral("₪1,500.50"));
    QCOMPARE(lwAmount(dec("1500.00")), LRM + QStringLiteral("₪1,500"));
    QCOMPARE(lwAmount(std::nullopt), LRM + QStringLiteral("₪0"));
    QCOMPARE(lwHours(dec("2.50")), QStringLiteral("2.5"));
    // Decimals can carry a signed zero or a scale; neither may show, so -0 and 0.000 both read
    // "0".
    QCOMPARE(lwHours(dec("-0")), QStringLiteral("0"));
    QCOMPARE(lwHours(dec("0.000")), QStringLiteral("0"));
    QCOMPARE(lwHours(std::nullopt), QStringLiteral("0"));
    // A template with one value loses its "{1}"; values are not searched again.
    QCOMPARE(lwFill(QStringLiteral("{0} / {1}"), QStringLiteral("a")), QStringLiteral("a / "));
    QCOMPARE(lwFill(QStringLiteral("{0}-{1}"), QStringLiteral("{1}"), QStringLiteral("b")), QStringLiteral("{1}-b"));
    // The rest of this function runs in English. The template is a Hebrew key, so lwFill has to
    // look up the translation before it puts the value in; filling first would produce a text that
    // no key matches.
    I18n::use(QStringLiteral("en"));
    QCOMPARE(lwFill(QStringLiteral("באיחור {0} ימים"), QStringLiteral("5")), I18n::t(QStringLiteral("באיחור {0} ימים"), {QStringLiteral("5")}));
    // The comparison above would also hold if both sides left the Hebrew as it was, so this checks
    // that the Hebrew word for days is really gone.
    QVERIFY(!lwFill(QStringLiteral("באיחור {0} ימים"), QStringLiteral("5")).contains(u"ימים"));
    // A retainer's hours read in the unit its fee line uses ("Retainer 10 h").
    LegalCase retainer = lcase("retainer");
    retainer.hoursUsed = dec("8.5");
    retainer.retainerHours = dec("10");
    retainer.rate = dec("550");
    QCOMPARE(caseStatus(retainer).text, QStringLiteral("8.5 / 10 h"));
    // The status chip and the hour bank show the same pair of numbers in different places, so both
    // must give the same text.
    QCOMPARE(caseHourBank(retainer)->used, QStringLiteral("8.5 / 10 h"));
}

void TstCaseRules::status_data()
{
    QTest::addColumn<LegalCase>("c");
    QTest::addColumn<CaseChipText>("expected");
    LegalCase closed = lcase();
    closed.active = false;
    // The late status is left on purpose: an inactive case must read as closed even so.
    closed.status = QStringLiteral("late");
    QTest::newRow("closed beats late") << closed << CaseChipText{QStringLiteral("סגור"), CaseTone::plain};
    LegalCase late = lcase();
    late.status = QStringLiteral("late");
    // One day has a wording of its own without a digit; 0 and 5 both use the wording with the
    // number.
    late.lateDays = 1;
    QTest::newRow("one day late") << late << CaseChipText{QStringLiteral("באיחור יום אחד"), CaseTone::late};
    // Streaming into a row stores a copy, so changing this record afterwards does not alter the
    // rows already added.
    late.lateDays = 5;
    QTest::newRow("five days late") << late << CaseChipText{QStringLiteral("באיחור 5 ימים"), CaseTone::late};
    late.lateDays = 0;
    QTest::newRow("zero days late") << late << CaseChipText{QStringLiteral("באיחור 0 ימים"), CaseTone::late};
    LegalCase ready = lcase();
    ready.status = QStringLiteral("ready");
    QTest::newRow("ready") << ready << CaseChipText{QStringLiteral("אבן דרך מוכנה"), CaseTone::warn};
    LegalCase draft = lcase();
    draft.status = QStringLiteral("draft");
    QTest::newRow("draft") << draft << CaseChipText{QStringLiteral("טיוטה להפקה"), CaseTone::plain};
    LegalCase retainer = lcase("retainer");
    retainer.hoursUsed = dec("3.5");
    retainer.retainerHours = dec("10");
    QTest::newRow("retainer") << retainer << CaseChipText{QStringLiteral("3.5 / 10 שעות"), CaseTone::ok};
    // A missing allowance is shown as 0 and the chip keeps its ok tone, although 3.5 hours are
    // then more than the allowance.
    retainer.retainerHours.reset();
    QTest::newRow("retainer without hours") << retainer << CaseChipText{QStringLiteral("3.5 / 0 שעות"), CaseTone::ok};
    LegalCase costs = lcase();
    // An amount of costs is enough to replace the "open" chip of an otherwise plain case, as the
    // last row shows.
    costs.costs = dec("10");
    QTest::newRow("costs") << costs << CaseChipText{QStringLiteral("החזר אגרות · קבלה"), CaseTone::pass};
    QTest::newRow("open") << lcase() << CaseChipText{QStringLiteral("פתוח"), CaseTone::plain};
}

void TstCaseRules::status()
{
    QFETCH(LegalCase, c);
    QFETCH(CaseChipText, expected);
    const CaseChipText got = caseStatus(c);
    // Text and tone are compared one after the other, so a failure tells which of the two is
    // wrong.
    QCOMPARE(got.text, expected.text);
    QCOMPARE(int(got.tone), int(expected.tone));
}

void TstCaseRules::kindLine_data()
{
    QTest::addColumn<LegalCase>("c");
    QTest::addColumn<QString>("expected");
    LegalCase hourly = lcase();
    hourly.rate = dec("350");
    QTest::newRow("hourly whole") << hourly << QStringLiteral("שעתי · ") + LRM + QStringLiteral("₪350");
    hourly.rate = dec("350.5");
    QTest::newRow("hourly cents") << hourly << QStringLiteral("שעתי · ") + LRM + QStringLiteral("₪350.50");
    // A missing rate still prints an amount, zero, and does not shorten the line.
    hourly.rate.reset();
    QTest::newRow("hourly no rate") << hourly << QStringLiteral("שעתי · ") + LRM + QStringLiteral("₪0");
    LegalCase retainer = lcase("retainer");
    retainer.retainerHours = dec("12.0");
    QTest::newRow("retainer") << retainer << QStringLiteral("ריטיינר 12 ש׳");
    QTest::newRow("milestones") << lcase("milestones") << QStringLiteral("אבני דרך");
    // The percentage line is the fallback: a fee kind that matches none of the others is described
    // by its percent.
    LegalCase other = lcase("something");
    other.percent = dec("25");
    QTest::newRow("any other kind") << other << QStringLiteral("25% מהפיצוי");
}

void TstCaseRules::kindLine()
{
    QFETCH(LegalCase, c);
    QFETCH(QString, expected);
    QCOMPARE(caseKindLine(c), expected);
}

void TstCaseRules::rowTexts()
{
    CaseTime t;
    t.date = QStringLiteral("2025-03-07");
    t.hours = dec("2.5");
    t.rate = dec("400");
    QCOMPARE(caseTimeSub(t), QStringLiteral("07/03 · 2.5 שעות × ") + LRM + QStringLiteral("₪400"));
    // With a zero rate the "× rate" part disappears, so the row does not claim a price of zero.
    t.rate = Decimal();
    QCOMPARE(caseTimeSub(t), QStringLiteral("07/03 · 2.5 שעות"));
    // A date that does not parse becomes a dash, and the rest of the line is still built.
    t.date = QStringLiteral("oops");
    QVERIFY(caseTimeSub(t).startsWith(u"—"));

    CaseCost x;
    x.date = QStringLiteral("2025-03-07");
    x.state = QStringLiteral("open");
    QCOMPARE(caseCostSub(x), QStringLiteral("07/03 · ע״ש המשרד"));
    // An open cost has no tag when it is in the office's name, yet the same state in the client's
    // name gets the "receipt only" tag below.
    QVERIFY(!caseCostTag(x));
    x.voucher = QStringLiteral("123");
    x.clientName = true;
    QCOMPARE(caseCostSub(x), QStringLiteral("07/03 · שובר 123 · ע״ש הלקוח"));
    QCOMPARE(caseCostTag(x), (CaseChipText{QStringLiteral("קבלה בלבד"), CaseTone::pass}));
    x.state = QStringLiteral("done");
    QCOMPARE(caseCostTag(x), (CaseChipText{QStringLiteral("הוחזר"), CaseTone::ok}));
    // For a settled cost the name decides the word: refunded when it was in the client's name,
    // charged when it was in the office's.
    x.clientName = false;
    QCOMPARE(caseCostTag(x), (CaseChipText{QStringLiteral("חויב"), CaseTone::ok}));
    x.state = QStringLiteral("trust");
    QCOMPARE(caseCostTag(x), (CaseChipText{QStringLiteral("מהפיקדון"), CaseTone::trust}));
    x.state = QStringLiteral("draft");
    QCOMPARE(caseCostTag(x), (CaseChipText{QStringLiteral("בטיוטה"), CaseTone::plain}));

    CaseTime bank;
    bank.state = QStringLiteral("bank");
    QCOMPARE(caseTimeTag(bank), (CaseChipText{QStringLiteral("מהבנק"), CaseTone::ok}));
    bank.state = QStringLiteral("open");
    QVERIFY(!caseTimeTag(bank));
}

void TstCaseRules::docChip_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("expense");
    // The rows wrap their numbers in qint64 because Qt Test demands the exact column type; a plain
    // int here would stop the test run.
    QTest::addColumn<qint64>("lateDays");
    QTest::addColumn<QString>("open");
    QTest::addColumn<CaseChipText>("expected");
    // The first rows overlap on purpose to fix the order of precedence. This one is a draft, three
    // days late and has 100 open, and only the draft may show; the next sets a client expense
    // against the same lateness.
    QTest::newRow("draft beats late") << "draft" << "tax_invoice" << false << qint64(3) << "100"
                                      << CaseChipText{QStringLiteral("טיוטה"), CaseTone::plain};
    QTest::newRow("client expense beats late") << "issued" << "receipt" << true << qint64(3) << "100"
                                               << CaseChipText{QStringLiteral("החזר · ללא מס"), CaseTone::pass};
    QTest::newRow("late and open") << "issued" << "tax_invoice" << false << qint64(3) << "1200"
                                   << CaseChipText{QStringLiteral("באיחור 3 ימים"), CaseTone::late};
    QTest::newRow("one day late") << "issued" << "tax_invoice" << false << qint64(1) << "1200"
                                  << CaseChipText{QStringLiteral("באיחור יום אחד"), CaseTone::late};
    QTest::newRow("open, not late") << "issued" << "tax_invoice" << false << qint64(0) << "1200"
                                    << CaseChipText{QStringLiteral("פתוח ") + LRM + QStringLiteral("₪1,200"), CaseTone::plain};
    QTest::newRow("paid invoice") << "issued" << "tax_invoice" << false << qint64(0) << "0"
                                  << CaseChipText{QStringLiteral("שולם"), CaseTone::ok};
    // With nothing left open the document type chooses the text: a receipt reads as income that
    // was paid, an invoice just as paid.
    QTest::newRow("paid receipt") << "issued" << "receipt" << false << qint64(0) << "0"
                                  << CaseChipText{QStringLiteral("הכנסה · שולם"), CaseTone::ok};
    QTest::newRow("cancelled") << "cancelled" << "tax_invoice" << false << qint64(0) << "0"
                               << CaseChipText{QStringLiteral("זוכה"), CaseTone::plain};
    QTest::newRow("other status") << "void" << "tax_invoice" << false << qint64(0) << "0"
                                  << CaseChipText{QStringLiteral("בוטל"), CaseTone::plain};
}

void TstCaseRules::docChip()
{
    QFETCH(QString, status);
    QFETCH(QString, type);
    QFETCH(bool, expense);
    QFETCH(qint64, lateDays);
    QFETCH(QString, open);
    QFETCH(CaseChipText, expected);
    CaseDoc d;
    d.status = status;
    d.type = type;
    d.clientExpense = expense;
    d.lateDays = lateDays;
    d.open = *Decimal::strict(open);
    QCOMPARE(caseDocChip(d), expected);
}

void TstCaseRules::feeText()
{
    LegalCase c = lcase();
    c.rate = dec("450");
    QCOMPARE(caseFeeText(c), QStringLiteral("שעתי · ") + LRM + QStringLiteral("₪450 + מע״מ"));
    // With patur set, the "plus VAT" ending goes away and the rate itself is unchanged.
    c.patur = true;
    QCOMPARE(caseFeeText(c), QStringLiteral("שעתי · ") + LRM + QStringLiteral("₪450"));
    LegalCase r = lcase("retainer");
    r.retainerAmount = dec("6500");
    r.retainerHours = dec("10");
    QCOMPARE(caseFeeText(r), QStringLiteral("ריטיינר · ") + LRM + QStringLiteral("₪6,500 בחודש, 10 שעות"));
    LegalCase p = lcase("percent");
    p.percent = dec("25");
    QCOMPARE(caseFeeText(p), QStringLiteral("25% מהפיצוי"));
    // A minimum of zero counts as no minimum, so the text stays the same as when it was never set.
    p.rareToWrite().percentMin = dec("0");
    QCOMPARE(caseFeeText(p), QStringLiteral("25% מהפיצוי"));
    p.rareToWrite().percentMin = dec("5000");
    QCOMPARE(caseFeeText(p), QStringLiteral("25% מהפיצוי · מינימום ") + LRM + QStringLiteral("₪5,000"));
    LegalCase mstones = lcase("milestones");
    mstones.totalFee = dec("24000");
    QCOMPARE(caseFeeText(mstones), QStringLiteral("אבני דרך · ") + LRM + QStringLiteral("₪24,000"));
}

void TstCaseRules::tabs()
{
    LegalCase c = lcase();
    QStringList ids;
    for (const CaseTab &t : caseTabs(c))
        ids.append(t.id);
    QCOMPARE(ids, (QStringList{"work", "costs", "case"}));
    // A remembered tab may not exist for the case now shown. Trust is asked for here while trustOn
    // is false, and the answer falls back to the work tab; once it is on, the same request is
    // honoured.
    QCOMPARE(caseShownTab(c, QStringLiteral("trust")), QStringLiteral("work"));
    c.trustOn = true;
    ids.clear();
    for (const CaseTab &t : caseTabs(c))
        ids.append(t.id);
    QCOMPARE(ids, (QStringList{"work", "costs", "trust", "case"}));
    QCOMPARE(caseShownTab(c, QStringLiteral("trust")), QStringLiteral("trust"));
    QCOMPARE(caseShownTab(c, QStringLiteral("nonsense")), QStringLiteral("work"));
    c.closedOn = QStringLiteral("2025-03-05");
    QCOMPARE(caseClosedDate(c), QStringLiteral("05/03/2025"));
    // An unreadable closing date gives a dash, not the raw text.
    c.closedOn = QStringLiteral("soon");
    QCOMPARE(caseClosedDate(c), QStringLiteral("—"));
}

void TstCaseRules::workLists()
{
    LegalCase c = lcase();
    // The loop makes 31 hours that are not open, ids 0 to 30, alternating billed and bank. The
    // list of earlier hours is capped at 30, so id 30 drops out and 29 is last.
    for (int i = 0; i < 31; ++i) {
        CaseTime t;
        t.id = QString::number(i);
        t.state = i % 2 ? QStringLiteral("bank") : QStringLiteral("billed");
        c.time.append(t);
    }
    CaseTime open;
    open.id = QStringLiteral("o");
    open.state = QStringLiteral("open");
    c.time.append(open);
    const QList<CaseTime> earlier = caseEarlierHours(c);
    QCOMPARE(earlier.size(), 30);
    QCOMPARE(earlier.last().id, QStringLiteral("29")); // the first 30 in record order
    QCOMPARE(caseOpenHours(c).size(), 1);
    const auto costOf = [](const char *id, bool client, const char *state) {
        CaseCost x;
        x.id = QString::fromLatin1(id);
        x.clientName = client;
        x.state = QString::fromLatin1(state);
        return x;
    };
    c.costsList = {costOf("a", false, "draft"), costOf("b", true, "open"), costOf("c", true, "done"),
                   costOf("d", false, "trust")};
    // Each of these two lists drops one of its two costs because of the state. The same records
    // give 2 in the lists for the costs tab below.
    QCOMPARE(caseOfficeCosts(c).size(), 1);
    QCOMPARE(caseRefunds(c).size(), 1);
    // The costs tab lists every state.
    QCOMPARE(caseClientCosts(c).size(), 2);
    QCOMPARE(caseOfficeAll(c).size(), 2);
}

void TstCaseRules::hourBank_data()
{
    QTest::addColumn<QString>("bank"); // "" for none
    QTest::addColumn<QString>("used");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("warn");
    QTest::addColumn<QString>("left");
    QTest::newRow("no bank") << "" << "1" << false << false << "";
    QTest::newRow("zero bank") << "0" << "1" << false << false << "";
    // The warning starts at 80 percent of the bank, that limit included: 8 of 10 is 0.8 and warns,
    // 7.9 of 10 is 0.79 and does not.
    QTest::newRow("8 of 10 warns") << "10" << "8" << true << true << "2";
    QTest::newRow("7.9 of 10") << "10" << "7.9" << true << false << "2.1";
    // What is left never goes below zero: 12 used of 10 leaves 0, not -2.
    QTest::newRow("over the bank") << "10" << "12" << true << true << "0";
}

void TstCaseRules::hourBank()
{
    QFETCH(QString, bank);
    QFETCH(QString, used);
    QFETCH(bool, shown);
    QFETCH(bool, warn);
    QFETCH(QString, left);
    LegalCase c = lcase("retainer");
    // An unset allowance and an allowance of 0 are separate inputs, but both mean there is no
    // bank.
    if (!bank.isEmpty())
        c.retainerHours = *Decimal::strict(bank);
    c.hoursUsed = *Decimal::strict(used);
    c.rate = dec("550");
    const auto b = caseHourBank(c);
    QCOMPARE(b.has_value(), shown);
    // Rows without a bank end here, since there is nothing to dereference.
    if (!b)
        return;
    QCOMPARE(b->warn, warn);
    // The space after the number is part of the check. Without it an expected "2" would also
    // accept "2.1".
    QVERIFY(b->left.startsWith(QStringLiteral("נותרו ") + left + u' '));
    QVERIFY(b->left.endsWith(LRM + QStringLiteral("₪550 + מע״מ לשעה")));
    // The fraction is not capped at 1, so an overdrawn bank can be told from a full one: 12 of 10
    // gives 1.2.
    if (used == u"12")
        QVERIFY(b->fraction > 1);
}

void TstCaseRules::milestones()
{
    LegalCase c = lcase("milestones");
    // A case without steps must give a plain zero total.
    QCOMPARE(caseStepSums(c, dec("0.18")).total, Decimal());
    CaseStep a;
    a.amount = dec("1000");
    a.state = QStringLiteral("future");
    CaseStep b;
    b.amount = dec("500");
    b.state = QStringLiteral("paid");
    c.steps = {a, b};
    // VAT is added to both sums: 1000 and 500 make 1500, times 1.18 is 1770, and the paid step
    // alone is 590. The fraction is a double, one third here, so it is compared with a tolerance.
    const StepSums sums = caseStepSums(c, dec("0.18"));
    QCOMPARE(sums.total, dec("1770"));
    QCOMPARE(sums.paid, dec("590"));
    QVERIFY(qAbs(sums.fraction - 590.0 / 1770.0) < 1e-9);
    c.patur = true;
    QCOMPARE(caseStepSums(c, dec("0.18")).total, dec("1500"));
    // Rounded half away from zero, sign kept.
    c.patur = false;
    // -0.25 times 1.18 is -0.295, exactly halfway between two cents. Away from zero gives -0.30;
    // rounding upwards would give -0.29.
    QCOMPARE(caseGross(c, dec("0.18"), dec("-0.25")), dec("-0.3"));
}

void TstCaseRules::trust()
{
    LegalCase c = lcase();
    const auto mv = [](const char *kind, int sign, const char *amount) {
        CaseMove m;
        m.kind = QString::fromLatin1(kind);
        m.sign = sign;
        m.amount = *Decimal::strict(QLatin1StringView(amount));
        return m;
    };
    // The sign decides the direction, and the kind counts only when the sign is 0. In: 100, the
    // unsigned deposit of 5 and the fee of 1, together 106. Out: the deposit of 10 with sign -1
    // and the unsigned offset of 20, together 30.
    c.moves = {mv("deposit", 1, "100"), mv("deposit", -1, "10"), mv("offset", 0, "20"), mv("deposit", 0, "5"),
               mv("fee", 1, "1")};
    QCOMPARE(caseDeposited(c), dec("106"));
    QCOMPARE(caseReleased(c), dec("30"));
    QVERIFY(casePurposes(c).isEmpty());
    // This key gives no purpose, neither alone nor beside the two known ones below, so three
    // entries produce a list of two.
    c.trustBy.insert(QStringLiteral("other"), dec("1"));
    QVERIFY(casePurposes(c).isEmpty());
    c.trustBy.insert(QStringLiteral("compensation"), dec("2"));
    c.trustBy.insert(QStringLiteral("fees"), dec("3"));
    const QList<Purpose> p = casePurposes(c);
    QCOMPARE(p.size(), 2);
    QCOMPARE(p[0].key, QStringLiteral("fees")); // the table's order
    QCOMPARE(p[1].key, QStringLiteral("compensation"));
}

void TstCaseRules::sheetKeys_data()
{
    using Kind = CaseSheet::Kind;
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("linkUntil");
    QTest::addColumn<CaseSheet>("expected");
    QTest::newRow("issue") << "issue" << "" << sheetOf(Kind::issue);
    CaseSheet demand = sheetOf(Kind::issue);
    demand.mode0 = QStringLiteral("demand");
    QTest::newRow("issue-demand") << "issue-demand" << "" << demand;
    QTest::newRow("hours") << "hours" << "" << sheetOf(Kind::hours);
    QTest::newRow("cost") << "cost" << "" << sheetOf(Kind::cost);
    // Deposit, withdraw and offset all open the trust sheet. They differ only in the deposit flag
    // and in kind0, and withdraw is the one that leaves both at their defaults.
    CaseSheet deposit = sheetOf(Kind::trust);
    deposit.deposit = true;
    QTest::newRow("deposit") << "deposit" << "" << deposit;
    QTest::newRow("withdraw") << "withdraw" << "" << sheetOf(Kind::trust);
    CaseSheet offset = sheetOf(Kind::trust);
    offset.kind0 = QStringLiteral("offset");
    QTest::newRow("offset") << "offset" << "" << offset;
    QTest::newRow("settle") << "settle" << "" << sheetOf(Kind::settle);
    // A link date of only spaces counts as no link, so the sheet is marked fresh. The until field
    // still receives the text as it was, spaces included.
    CaseSheet fresh = sheetOf(Kind::page);
    fresh.fresh = true;
    fresh.until = QStringLiteral("  ");
    QTest::newRow("page, no link") << "page" << "  " << fresh;
    CaseSheet until = sheetOf(Kind::page);
    until.until = QStringLiteral("2026-01-31");
    QTest::newRow("page, a link") << "page" << "2026-01-31" << until;
    QTest::newRow("close") << "close" << "" << sheetOf(Kind::close);
    // A key that is unknown or empty gives a default sheet, which callers can compare against.
    QTest::newRow("unknown") << "nonsense" << "" << CaseSheet{};
    QTest::newRow("empty") << "" << "" << CaseSheet{};
}

void TstCaseRules::sheetKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, linkUntil);
    QFETCH(CaseSheet, expected);
    LegalCase c = lcase();
    c.rareToWrite().linkUntil = linkUntil;
    QCOMPARE(caseSheetFor(key, c), expected);
}

void TstCaseRules::settlement()
{
    LegalCase c = lcase("percent");
    c.clientName = QStringLiteral("יעל ברק");
    // The kind and purpose are fixed words; the amount text and the client's name are passed on
    // unchanged.
    QCOMPARE(settlePrefill(c, QStringLiteral("120000")),
             (CasePrefill{QStringLiteral("refund"), QStringLiteral("compensation"), QStringLiteral("120000"), c.clientName}));
    CaseFile f;
    f.id = QStringLiteral("f1");
    f.name = QStringLiteral("דו״ח ברק.pdf");
    // This name tries to climb out of its folder and ends in a hidden file, so it exercises both
    // checks at the end: no slash anywhere and no leading dot.
    CaseFile evil;
    evil.id = QStringLiteral("f2");
    evil.name = QStringLiteral("../../.bashrc");
    c.files = {f, evil};
    QCOMPARE(settleReportName(c, QStringLiteral("f1")), f.name);
    // An id that matches no file of the case gives a fixed file name, so a save dialog still has
    // something to offer.
    QCOMPARE(settleReportName(c, QStringLiteral("zz")), QStringLiteral("דו״ח התחשבנות.pdf"));
    // A name from the server never leaves the folder the user chose.
    QVERIFY(!settleReportName(c, QStringLiteral("f2")).contains(u'/'));
    QVERIFY(!settleReportName(c, QStringLiteral("f2")).startsWith(u'.'));
}

void TstCaseRules::listRules()
{
    QList<LegalCase> all{lcase(), lcase(), lcase()};
    all[1].active = false;
    all[1].id = QStringLiteral("closed");
    QCOMPARE(casesFiltered(all, QStringLiteral("open")).size(), 2);
    QCOMPARE(casesFiltered(all, QStringLiteral("closed")).first().id, QStringLiteral("closed"));
    QCOMPARE(casesFiltered(all, QStringLiteral("all")).size(), 3);
    QCOMPARE(casesOpen(all), 2);
    // The collapsed list shows five suggestions and the "more" text counts the rest: 8 minus 5 is
    // 3. One hidden entry has its own wording, and there is no text when nothing is hidden or the
    // list is expanded.
    QList<CaseSuggest> s(8);
    QCOMPARE(suggestShown(s.first(5), false).size(), 5);
    QVERIFY(!suggestMore(5, false));
    QCOMPARE(suggestShown(s.first(6), false).size(), 5);
    QCOMPARE(*suggestMore(6, false), QStringLiteral("עוד לקוח אחד"));
    QCOMPARE(*suggestMore(8, false), QStringLiteral("עוד 3 לקוחות"));
    QCOMPARE(suggestShown(s, true).size(), 8);
    QVERIFY(!suggestMore(8, true));
    LegalCase r = lcase("retainer");
    r.hoursUsed = dec("1.5");
    // A retainer without an allowance still gets a cell, with 0 as its second number; an hourly
    // case gets no cell.
    QCOMPARE(*caseHoursCell(r), QStringLiteral("1.5 / 0 ש׳"));
    QVERIFY(!caseHoursCell(lcase()));
    CaseSuggest one;
    one.caseName = QStringLiteral("ייעוץ");
    one.feeKind = QStringLiteral("hourly");
    QCOMPARE(suggestWhat(one), QStringLiteral("ייעוץ · לפי שעה"));
    // The fee kind is added to the name for an hourly case and left out for a percentage one.
    one.feeKind = QStringLiteral("percent");
    QCOMPARE(suggestWhat(one), QStringLiteral("ייעוץ"));
}

// A decoded page keeps a flag per case, which the list filters and counts by
// without reading the cases: the flags stay in step with the cases (an element
// that is no object makes no case and no flag; only a JSON true is open), and a
// page made by hand, without flags, filters the same from its cases.
void TstCaseRules::pageFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("kept"); // the kept cases' ids, in order
    QTest::newRow("open") << QStringLiteral("open") << QStringLiteral("a d");
    QTest::newRow("closed") << QStringLiteral("closed") << QStringLiteral("b c e");
    QTest::newRow("all") << QStringLiteral("all") << QStringLiteral("a b c d e");
    QTest::newRow("anything else is open") << QStringLiteral("x") << QStringLiteral("a d");
}

void TstCaseRules::pageFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, kept);
    // Six elements make five cases. The 7 is skipped, and c with the string "true" and e without
    // the field both count as closed, which leaves a and d open.
    const QByteArray json = R"({"cases":[{"id":"a","active":true},{"id":"b","active":false},7,
        {"id":"c","active":"true"},{"id":"d","active":true},{"id":"e"}]})";
    const CasesPage decoded = CasesPage::of(*JsonParser::parse(json).asObj());
    // Only the cases are copied, so the flags of this page stay empty and the filter has to read
    // the cases themselves.
    const CasesPage byHand = [&] {
        CasesPage p;
        p.cases = decoded.cases;
        return p;
    }();
    for (const CasesPage *page : {&decoded, &byHand}) {
        QStringList ids;
        // The result holds positions in page.cases, not cases, and the ids are looked up through
        // them; this also checks that the page order is kept.
        for (const qsizetype at : casesKeptAt(*page, filter))
            ids.append(page->cases.at(at).id);
        QCOMPARE(ids.join(u' '), kept);
        QCOMPARE(casesOpen(*page), 2);
    }
    // The sizes are compared first because a failed QCOMPARE returns from the test, so the loop
    // below never reads past the end of the flags.
    QCOMPARE(decoded.open.size(), decoded.cases.size());
    for (qsizetype i = 0; i < decoded.cases.size(); ++i)
        QCOMPARE(decoded.open.at(i), decoded.cases.at(i).active);
}

// The include below brings in the meta-object code that moc generates for this class. A Q_OBJECT
// class defined in a .cpp file needs it, or the program does not link.
PELVO_TEST_GUILESS_MAIN(TstCaseRules)
#include "tst_caserules.moc"
