// The case form's own rules: when it may be saved for each fee kind, a
// milestone's percentage, the billing unit and day, the copy that is sent, what
// a suggestion or offer fills in, and the per-lawyer rate rows.

#include "Core/data/records/CaseInput.h"
#include "Core/ui/cases/CaseFormRules.h"
#include "tests/TestMain.h"

#include <QTest>

// Calls the case form's rule functions directly on plain CaseInput values, with no model or server
// behind them. The small builders below make a form, a rate row or a list of lawyers; a case
// changes a field or two and checks the result. Most rules edit the form in place, so the checks
// read its fields afterwards, while caseRequestCopy returns a new value. Slots ending in _data
// fill a table whose columns the slot of the same name fetches by name. The metatype declaration
// is what lets a whole CaseInput be a column of such a table.
Q_DECLARE_METATYPE(CaseInput)

namespace {

// Name and client are filled in, so in the canSave rows only the fee fields are left to decide
// until a row spoils one of these two.
CaseInput named(const char *kind)
{
    CaseInput f;
    f.name = QStringLiteral("רכישת דירה");
    f.clientId = QStringLiteral("c1");
    f.feeKind = QString::fromLatin1(kind);
    return f;
}

// The one text serves as both id and name; a case where the two must differ sets the name
// afterwards, as lawyerRates() does.
CaseRate rate(const char *user, const char *value)
{
    CaseRate r;
    r.userId = QString::fromLatin1(user);
    r.name = QString::fromLatin1(user);
    r.rate = QString::fromLatin1(value);
    return r;
}

// Ids count from 1 while the list counts from 0: office(3)[2] is u3. The same n gives equal lists
// each time, so separate calls can be compared.
QList<Lawyer> office(int n)
{
    QList<Lawyer> list;
    for (int i = 1; i <= n; ++i)
        list.append(Lawyer{QStringLiteral("u%1").arg(i), QStringLiteral("עו״ד %1").arg(i)});
    return list;
}

} // namespace

// Qt Test runs the private slots in the order declared and pairs each with its _data slot by name,
// so the two must be renamed together. The class lives in a .cpp, hence the moc include at the
// end.
class TstCaseFormRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void canSave_data();
    void canSave();
    void setPct_data();
    void setPct();
    void setPctFindsTheRow();
    void unitAndDay_data();
    void unitAndDay();
    void requestCopy();
    void suggestionAndOffer();
    void lockedAndConflictKey();
    void lawyerRates();
    void kindsAndSteps();
};

void TstCaseFormRules::canSave_data()
{
    QTest::addColumn<CaseInput>("form");
    QTest::addColumn<bool>("ok");

    // One form is altered from row to row. Streaming it into a row stores a copy, so later changes
    // leave earlier rows alone, but each row inherits what the ones above it set.
    CaseInput f = named("hourly");
    f.rate = QStringLiteral("450");
    QTest::newRow("hourly with a rate") << f << true;
    f.rate = QStringLiteral("1,250");
    QTest::newRow("hourly, grouped rate") << f << true;
    f.rate = QStringLiteral("abc");
    QTest::newRow("hourly, rate not a number") << f << false;
    f.rate = QStringLiteral("0");
    QTest::newRow("hourly, rate zero") << f << false;
    // A good rate is put back first, so that the blank name alone is what refuses the form.
    f.rate = QStringLiteral("450");
    f.name = QStringLiteral("   ");
    QTest::newRow("blank name") << f << false;
    f.name = QStringLiteral("x");
    f.clientId.clear();
    QTest::newRow("no client") << f << false;

    CaseInput r = named("hourly");
    r.rate = QStringLiteral("450"); // the general rate no longer decides
    r.rates = QList<CaseRate>{rate("u1", "400"), rate("u2", "")};
    QTest::newRow("a lawyer's rate empty") << r << false;
    r.rates = QList<CaseRate>{rate("u1", "400"), rate("u2", "350.5")};
    QTest::newRow("every lawyer's rate") << r << true;
    // A list that is present but empty is not the same as no list: the general rate of 450 is
    // still set, yet the form is refused.
    r.rates = QList<CaseRate>{};
    QTest::newRow("rates present but none") << r << false;
    r.rate.clear();
    r.rates = QList<CaseRate>{rate("u1", "300")};
    QTest::newRow("a lawyer's rate, no general rate") << r << true;

    CaseInput t = named("retainer");
    t.retainerAmount = QStringLiteral("6500");
    QTest::newRow("retainer without hours") << t << false;
    t.retainerHours = QStringLiteral("10");
    QTest::newRow("retainer") << t << true;

    CaseInput m = named("milestones");
    m.totalFee = QStringLiteral("24000");
    // The last three arguments are title, percentage and amount. A step needs a title and one of
    // the other two.
    m.milestones = {MilestoneInput({}, QStringLiteral("חתימה"), QStringLiteral("50"), QString())};
    QTest::newRow("milestone by percent") << m << true;
    m.milestones = {MilestoneInput({}, QStringLiteral("חתימה"), QString(), QStringLiteral("5000"))};
    QTest::newRow("milestone by amount") << m << true;
    m.milestones = {MilestoneInput({}, QStringLiteral("חתימה"), QStringLiteral("12,5"), QString())};
    QTest::newRow("percent with a decimal comma reads") << m << true;
    m.milestones = {MilestoneInput({}, QStringLiteral(" "), QStringLiteral("50"), QString())};
    QTest::newRow("milestone without title") << m << false;
    // A zero percentage and an amount that is no number both count as not given.
    m.milestones = {MilestoneInput({}, QStringLiteral("חתימה"), QStringLiteral("0"), QStringLiteral("x"))};
    QTest::newRow("milestone with neither") << m << false;
    m.milestones.clear();
    QTest::newRow("no milestones") << m << false;
    // The good milestone returns, so the missing total is the only reason left for refusing.
    m.milestones = {MilestoneInput({}, QStringLiteral("חתימה"), QStringLiteral("50"), QString())};
    m.totalFee.clear();
    QTest::newRow("milestones without total") << m << false;

    CaseInput p = named("percent");
    // The minimum alone is not enough; the next row adds the percentage and passes.
    p.percentMin = QStringLiteral("5000");
    QTest::newRow("percent missing") << p << false;
    p.percent = QStringLiteral("25");
    QTest::newRow("percent") << p << true;
    p.feeKind = QStringLiteral("other");
    QTest::newRow("an unknown kind counts as percent") << p << true;
}

void TstCaseFormRules::canSave()
{
    QFETCH(CaseInput, form);
    QFETCH(bool, ok);
    QCOMPARE(caseCanSave(form), ok);
}

// The runner starts the milestone's amount at 777, so a row expecting 777 says that the amount was
// left alone; other values are total × pct / 100 to two decimals.
void TstCaseFormRules::setPct_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("pct");
    QTest::addColumn<QString>("amount");

    QTest::newRow("grouped total") << "10,000" << "12.5" << "1250";
    // 12.345% of 100 is 12.345, which becomes 12.35.
    QTest::newRow("rounded half up") << "100" << "12.345" << "12.35";
    // The comma here is a decimal point, 1000.5, and a tenth of it is 100.05; in "10,000" above it
    // only groups digits.
    QTest::newRow("decimal comma total") << "1000,5" << "10" << "100.05";
    // Zero is a readable total and gives an amount of 0; only an empty or unreadable total keeps
    // the old amount.
    QTest::newRow("zero total") << "0" << "10" << "0";
    QTest::newRow("no trailing zeros") << "100" << "12.5" << "12.5";
    QTest::newRow("agora") << "1" << "1" << "0.01";
    QTest::newRow("empty total keeps") << "" << "10" << "777";
    QTest::newRow("unreadable total keeps") << "abc" << "10" << "777";
    QTest::newRow("zero pct keeps") << "1000" << "0" << "777";
    QTest::newRow("negative pct keeps") << "1000" << "-5" << "777";
    QTest::newRow("letters keep") << "1000" << "abc" << "777";
    QTest::newRow("empty pct keeps") << "1000" << "" << "777";
    // A decimal comma is read in the total but not in the percentage here, though caseCanSave
    // accepts "12,5" as one.
    QTest::newRow("decimal comma pct keeps") << "1000" << "12,5" << "777";
}

void TstCaseFormRules::setPct()
{
    QFETCH(QString, total);
    QFETCH(QString, pct);
    QFETCH(QString, amount);
    CaseInput f = named("milestones");
    f.totalFee = total;
    // The second milestone is there to show that only the row with the given uid changes.
    f.milestones = {MilestoneInput({}, QStringLiteral("a"), {}, QStringLiteral("777")), MilestoneInput()};
    const MilestoneInput other = f.milestones[1];
    caseSetPct(f, f.milestones[0].uid, pct);
    QCOMPARE(f.milestones[0].pct, pct); // stored as typed
    QCOMPARE(f.milestones[0].amount, amount);
    QCOMPARE(f.milestones[1], other);
}

void TstCaseFormRules::setPctFindsTheRow()
{
    // A new CaseInput already holds one milestone, which the uses of milestones[0] below rely on.
    CaseInput f = named("milestones");
    f.totalFee = QStringLiteral("1000");
    const CaseInput before = f;
    // A fresh uid matches no row, so the call must leave the whole form equal to its copy.
    caseSetPct(f, QUuid::createUuid(), QStringLiteral("10"));
    QCOMPARE(f, before);
    // A changed total moves no amount; only retyping the percentage does.
    caseSetPct(f, f.milestones[0].uid, QStringLiteral("10"));
    // 10% of 1000 gave 100, and it stays 100 although 10% of the new total would be 200.
    f.totalFee = QStringLiteral("2000");
    QCOMPARE(f.milestones[0].amount, QStringLiteral("100"));
    // An amount typed by hand leaves the percentage.
    caseSetStepAmount(f, f.milestones[0].uid, QStringLiteral("300"));
    QCOMPARE(f.milestones[0].pct, QStringLiteral("10"));
}

// Text that is not a plain whole number gives the fallbacks, 6 for the unit and 1 for the day.
// Zero and negative numbers are stored as typed, with no clamping.
void TstCaseFormRules::unitAndDay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("unit");
    QTest::addColumn<qint64>("day");

    QTest::newRow("fifteen") << "15" << qint64(15) << qint64(15);
    QTest::newRow("empty") << "" << qint64(6) << qint64(1);
    QTest::newRow("letters") << "abc" << qint64(6) << qint64(1);
    QTest::newRow("minus five") << "-5" << qint64(-5) << qint64(-5);
    QTest::newRow("plus sign") << "+30" << qint64(30) << qint64(30);
    QTest::newRow("zero") << "0" << qint64(0) << qint64(0);
    QTest::newRow("decimal") << "1.5" << qint64(6) << qint64(1);
    QTest::newRow("space") << " 6" << qint64(6) << qint64(1);
    QTest::newRow("arabic-indic digits") << "\u0661\u0665" << qint64(6) << qint64(1);
}

void TstCaseFormRules::unitAndDay()
{
    QFETCH(QString, text);
    QFETCH(qint64, unit);
    QFETCH(qint64, day);
    CaseInput f;
    // Neither starting value equals its fallback, so unreadable text is seen to set 6 and 1 rather
    // than keep what was there.
    f.unitMinutes = 60;
    f.retainerDay = 10;
    caseSetUnit(f, text);
    caseSetDay(f, text);
    QCOMPARE(f.unitMinutes, unit);
    QCOMPARE(f.retainerDay, day);
    // The text comes from the stored number, not from the typing: "+30" reads back as 30 and "abc"
    // as 6.
    QCOMPARE(caseUnitText(f), QString::number(unit));
}

// The copy trims the name and rewrites the form's own number fields: a grouping comma goes
// ("24,000" to 24000), a decimal comma becomes a point ("12,5" to 12.5), and trailing zeros stay
// ("6500.50").
void TstCaseFormRules::requestCopy()
{
    CaseInput f = named("milestones");
    f.name = QStringLiteral("  ירושה \n");
    f.rate = QStringLiteral(" 1,250 ");
    f.retainerAmount = QStringLiteral("6,500.50");
    f.retainerHours = QStringLiteral("12,5");
    f.totalFee = QStringLiteral("24,000");
    f.percent = QStringLiteral("25");
    f.percentMin = QStringLiteral("1 000");
    f.court = QStringLiteral("  שלום  ");
    f.milestones = {MilestoneInput({}, QStringLiteral(" a "), QStringLiteral("12,5"), QStringLiteral("1,000"))};
    f.rates = QList<CaseRate>{rate("u1", "1,000")};
    const CaseInput copy = caseRequestCopy(f);
    QCOMPARE(copy.name, QStringLiteral("ירושה"));
    QCOMPARE(copy.rate, QStringLiteral("1250"));
    QCOMPARE(copy.retainerAmount, QStringLiteral("6500.50"));
    QCOMPARE(copy.retainerHours, QStringLiteral("12.5"));
    QCOMPARE(copy.totalFee, QStringLiteral("24000"));
    QCOMPARE(copy.percentMin, QStringLiteral("1 000")); // a space inside stays
    // The court, the milestones and the rate rows go as typed, with their spaces and commas.
    QCOMPARE(copy.court, f.court);
    QCOMPARE(copy.milestones, f.milestones);
    QCOMPARE(copy.rates, f.rates);
    QCOMPARE(f.name, QStringLiteral("  ירושה \n")); // the form itself is untouched
}

void TstCaseFormRules::suggestionAndOffer()
{
    CaseSuggest s;
    s.clientId = QStringLiteral("c9");
    s.caseName = QStringLiteral("ייעוץ");
    s.feeKind = QStringLiteral("retainer");
    s.rate = Decimal::strict(u"450.50");
    // A suggested zero and a missing value end alike: the field stays empty rather than showing 0.
    s.retainerAmount = Decimal::strict(u"0");
    s.totalFee = std::nullopt;
    CaseInput f;
    caseFillSuggest(f, s);
    QCOMPARE(f.clientId, QStringLiteral("c9"));
    QCOMPARE(f.name, QStringLiteral("ייעוץ"));
    QCOMPARE(f.feeKind, QStringLiteral("retainer"));
    QCOMPARE(f.rate, QStringLiteral("450.5"));
    QVERIFY(f.retainerAmount.isEmpty());
    QVERIFY(f.totalFee.isEmpty());
    // Without a fee kind in the suggestion the form ends up hourly.
    s.feeKind.clear();
    CaseInput g;
    caseFillSuggest(g, s);
    QCOMPARE(g.feeKind, QStringLiteral("hourly"));

    // An offer's rate arrives as text, and only a plain positive number is taken. "1,250" leaves
    // the rate empty, though the form accepts the same text when typed.
    for (const auto &[text, want] : {std::pair{"450", "450"}, std::pair{"0", ""}, std::pair{"abc", ""},
                                     std::pair{"-3", ""}, std::pair{"1,250", ""}}) {
        CaseOffer o;
        o.clientId = QStringLiteral("c2");
        o.feeKind = QStringLiteral("percent");
        o.rate = QString::fromLatin1(text);
        CaseInput h;
        caseFillOffer(h, o);
        QCOMPARE(h.clientId, QStringLiteral("c2"));
        QCOMPARE(h.feeKind, QStringLiteral("percent"));
        QCOMPARE(h.rate, QString::fromLatin1(want));
    }
}

// Steps already billed or paid are locked, by id; future and ready ones are not. The conflict
// check asks only once there is something to look for, and blanks do not count.
void TstCaseFormRules::lockedAndConflictKey()
{
    LegalCase c;
    for (const auto &[id, state] : {std::pair{"m1", "future"}, std::pair{"m2", "ready"}, std::pair{"m3", "billed"},
                                    std::pair{"m4", "paid"}}) {
        CaseStep s;
        s.id = QString::fromLatin1(id);
        s.state = QString::fromLatin1(state);
        c.steps.append(s);
    }
    QCOMPARE(caseLocked(c), (QSet<QString>{QStringLiteral("m3"), QStringLiteral("m4")}));

    CaseInput f;
    QVERIFY(!caseConflictAsks(f));
    f.opposing = QStringLiteral("   ");
    f.opposingId = QStringLiteral("\t");
    QVERIFY(!caseConflictAsks(f));
    const QString key = caseConflictKey(f);
    f.name = QStringLiteral("x"); // not part of the key
    QCOMPARE(caseConflictKey(f), key);
    // The client alone is enough to make the form ask, and it changes the key.
    f.clientId = QStringLiteral("c1");
    QVERIFY(caseConflictAsks(f));
    QVERIFY(caseConflictKey(f) != key);
}

// Follows one form through seeding, adding, editing and removing rows, so each step depends on the
// state left by the one before.
void TstCaseFormRules::lawyerRates()
{
    CaseInput f;
    f.rate = QStringLiteral("500");
    caseSeedRates(f, office(1));
    QVERIFY(!f.rates);
    QVERIFY(!casePerLawyer(f, office(1)));
    caseSeedRates(f, office(3));
    // With several lawyers, seeding makes a single row, for the first of them, at the form's rate;
    // an office of one gets no list at all.
    QCOMPARE(f.rates->size(), 1);
    QCOMPARE(f.rates->first().userId, QStringLiteral("u1"));
    QCOMPARE(f.rates->first().rate, QStringLiteral("500"));
    caseSeedRates(f, office(3)); // seeded once
    QCOMPARE(f.rates->size(), 1);
    QVERIFY(casePerLawyer(f, office(3)));
    QVERIFY(!casePerLawyer(f, {})); // the lawyers failed to load: the rows stay, one rate shown

    // Only lawyers without a row are offered: u1 has one, which leaves u2 and u3.
    QCOMPARE(caseRateOffer(f, office(3)).size(), 2);
    caseEditRate(f, 0, QStringLiteral("600"));
    QCOMPARE(f.rate, QStringLiteral("600"));
    caseAddRate(f, office(3)[2]);
    QCOMPARE(f.rates->last().rate, QStringLiteral("600")); // the case's rate
    caseEditRate(f, 1, QStringLiteral("300"));
    QCOMPARE(f.rate, QStringLiteral("600")); // only the first row leads
    QCOMPARE(caseRateOffer(f, office(3)), (QList<Lawyer>{office(3)[1]}));
    // With u1's row gone, u3's row at 300 becomes the first, and the form's rate follows it from
    // 600 to 300.
    caseRemoveRate(f, 0);
    QCOMPARE(f.rate, QStringLiteral("300"));
    QCOMPARE(f.rates->size(), 1);
    caseRemoveRate(f, 5); // out of range: nothing
    QCOMPARE(f.rates->size(), 1);

    // u9 is not in the office, so the name kept in the row is shown; for u2 the office's present
    // name wins over the row's older one.
    CaseRate gone = rate("u9", "100");
    gone.name = QStringLiteral("עו״ד שעזב");
    CaseRate renamed = rate("u2", "100");
    renamed.name = QStringLiteral("שם ישן");
    QCOMPARE(caseRateName(gone, office(3)), QStringLiteral("עו״ד שעזב"));
    QCOMPARE(caseRateName(renamed, office(3)), QStringLiteral("עו״ד 2"));
}

void TstCaseFormRules::kindsAndSteps()
{
    CaseInput f;
    // The milestone a new form comes with is removed first, so that the one seen later must come
    // from picking the kind.
    f.milestones.clear();
    casePickKind(f, QStringLiteral("hourly"));
    QVERIFY(f.milestones.isEmpty());
    casePickKind(f, QStringLiteral("milestones"));
    QCOMPARE(f.milestones.size(), 1);
    const QUuid first = f.milestones[0].uid;
    // Picking milestones again adds nothing, since the list is no longer empty.
    casePickKind(f, QStringLiteral("milestones"));
    QCOMPARE(f.milestones.size(), 1);
    f.milestones.append(MilestoneInput());
    QVERIFY(f.milestones[1].uid != first);
    caseSetStepTitle(f, first, QStringLiteral("חתימה"));
    QCOMPARE(f.milestones[0].title, QStringLiteral("חתימה"));
    // Steps are found by uid, not by position. The titled one goes, so the row left at index 0 is
    // the untitled one appended after it.
    caseRemoveStep(f, first);
    QCOMPARE(f.milestones.size(), 1);
    QVERIFY(f.milestones[0].title.isEmpty());
}

PELVO_TEST_GUILESS_MAIN(TstCaseFormRules)
#include "tst_caseformrules.moc"
