// The register's rules: a case's second line by purpose, a movement's lines and
// sign, the account line, when the reconciliation card shows, and the month's
// marked state and difference read exactly from the typed bank balance.

#include "Core/ui/cases/RegisterRules.h"
#include "tests/TestMain.h"

#include <QTest>

namespace {

// Dereferences the parse result without testing it, so the text must be a number that strict()
// accepts. That is why small() skips its empty cells before calling here.
Decimal regDec(const char *text)
{
    return *Decimal::strict(QLatin1StringView(text));
}

// Money texts carry a left-to-right mark before the shekel sign.
QString regShek(QString text)
{
    // Every shekel sign in the text gets its mark, so a line with two amounts gets two. A text
    // without the sign comes back unchanged.
    return text.replace(QStringLiteral("₪"), QStringLiteral("\u200E₪"));
}

// A March 2026 check that runs to the month's last day. It sets no mark, and marked() relies on
// that for its first unmarked check.
TrustCheck march(const char *total)
{
    TrustCheck c;
    c.month = QStringLiteral("2026-03");
    c.until = QStringLiteral("2026-03-31");
    c.casesTotal = regDec(total);
    return c;
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data. The class is
// declared in a .cpp, so its moc output has to be included at the end.
class TstRegisterRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void small_data();
    void small();
    void movementLines();
    void accountAndCard();
    void difference_data();
    void difference();
    void marked();
};

void TstRegisterRules::small_data()
{
    // An empty cell means the purpose is missing from the map, while "0" means it is present with
    // nothing in it.
    QTest::addColumn<QString>("fees");
    QTest::addColumn<QString>("deal");
    QTest::addColumn<QString>("comp");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("line");
    // With checked false even a deal of 500 leaves the case's name on the line.
    QTest::newRow("switch off") << "0" << "500" << "0" << false << "ירושה";
    QTest::newRow("fees alone") << "500" << "" << "" << true << "ירושה";
    QTest::newRow("deal alone") << "" << "500" << "" << true << "נאמנות לעסקה";
    // A deal of zero counts as no deal, so the line is the same as for fees alone.
    QTest::newRow("deal at zero") << "500" << "0" << "" << true << "ירושה";
    // Two purposes replace the name with both amounts: 300 prints without decimals, 900.5 with
    // two.
    QTest::newRow("fees and compensation") << "300" << "" << "900.5" << true
                                           << "לשכר טרחה ולהוצאות ₪300 · פיצויים ₪900.50";
    QTest::newRow("nothing held") << "" << "" << "" << true << "ירושה";
}

void TstRegisterRules::small()
{
    QFETCH(QString, fees);
    QFETCH(QString, deal);
    QFETCH(QString, comp);
    QFETCH(bool, checked);
    QFETCH(QString, line);
    TrustByCase row;
    row.caseName = QStringLiteral("ירושה");
    if (!fees.isEmpty())
        row.by.insert(QStringLiteral("fees"), regDec(fees.toLatin1().constData()));
    if (!deal.isEmpty())
        row.by.insert(QStringLiteral("deal"), regDec(deal.toLatin1().constData()));
    if (!comp.isEmpty())
        row.by.insert(QStringLiteral("compensation"), regDec(comp.toLatin1().constData()));
    row.by.insert(QStringLiteral("other"), regDec("77")); // outside the table: ignored
    // Only the expected text passes through regShek, so the table can be typed without invisible
    // marks.
    QCOMPARE(registerSmall(row, checked), regShek(line));
}

void TstRegisterRules::movementLines()
{
    // One row is changed step by step, so each check inherits the fields set before it.
    RegisterRow r;
    r.clientName = QStringLiteral("משה כהן");
    r.caseName = QStringLiteral("כהן נ׳ עיריית חולון");
    r.kind = QStringLiteral("deposit");
    r.amount = regDec("1500");
    r.date = QStringLiteral("2026-03-07");
    QCOMPARE(registerTitle(r), QStringLiteral("משה כהן · הפקדה"));
    QCOMPARE(registerSub(r), QStringLiteral("כהן נ׳ עיריית חולון · 07/03/2026"));
    QVERIFY(registerIn(r)); // no sign: a deposit is money in
    QCOMPARE(registerAmount(r), QStringLiteral("\u200E+₪1,500"));
    // The kind is still a deposit, so the minus shows that a sign that is set wins over the kind.
    r.sign = -1;
    QCOMPARE(registerAmount(r), QStringLiteral("\u200E-₪1,500"));
    // Back at zero the kind decides the direction again, and a refund is money out.
    r.sign = 0;
    r.kind = QStringLiteral("refund");
    QVERIFY(!registerIn(r));
    // An unknown kind is shown as it was written, a party goes between the case and the date, and
    // an unreadable date becomes a dash.
    r.kind = QStringLiteral("mystery");
    r.party = QStringLiteral("ביטוח ישיר");
    r.date = QStringLiteral("nope");
    QCOMPARE(registerTitle(r), QStringLiteral("משה כהן · mystery"));
    QCOMPARE(registerSub(r), QStringLiteral("כהן נ׳ עיריית חולון · ביטוח ישיר · —"));
}

void TstRegisterRules::accountAndCard()
{
    QCOMPARE(registerAccountLine(std::nullopt), QStringLiteral("עוד לא נכתב חשבון הנאמנות של המשרד"));
    // The bank has no name yet, so the line falls back to its number, 12. Once bankName is set it
    // replaces those words.
    TrustAccount a{QStringLiteral("12"), QString(), QStringLiteral("600"), QStringLiteral("123456")};
    QCOMPARE(registerAccountLine(a), QStringLiteral("בנק 12 · סניף 600 · חשבון 123456"));
    a.bankName = QStringLiteral("בנק הפועלים");
    QCOMPARE(registerAccountLine(a), QStringLiteral("בנק הפועלים · סניף 600 · חשבון 123456"));

    // The card needs a check and, besides it, an account or at least one row. The account is reset
    // before the row is added, so that the row is tested alone.
    TrustBook b;
    QVERIFY(!registerShowsCheck(b));
    b.check = march("0");
    QVERIFY(!registerShowsCheck(b)); // no rows and no account
    b.account = a;
    QVERIFY(registerShowsCheck(b));
    b.account.reset();
    b.rows.append(RegisterRow());
    QVERIFY(registerShowsCheck(b));
    b.check.reset();
    QVERIFY(!registerShowsCheck(b));
}

void TstRegisterRules::difference_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("line"); // "none": no line
    // The isolates wrap the amount, sign included, so that it keeps its own direction inside the
    // Hebrew sentence.
    const QString lri = QStringLiteral("\u2066");
    const QString pdi = QStringLiteral("\u2069");
    // The sign follows the amount's left-to-right mark, so it stays on the amount's left.
    const QString lrm = QStringLiteral("\u200E");
    // A difference of nothing says so in words (its tick is drawn apart).
    QTest::newRow("grouped with a point") << "1,234.50" << "הפרש " + lri + lrm + "₪0" + pdi + ": הספר והבנק מתאימים";
    // A lone comma is read as the decimal point: 1234.5 less 1234.50 is zero. In the row above,
    // the comma only groups thousands.
    QTest::newRow("decimal comma") << "1234,5" << "הפרש " + lri + lrm + "₪0" + pdi + ": הספר והבנק מתאימים";
    QTest::newRow("space inside") << "1 234.50" << "none";
    QTest::newRow("empty") << "" << "none";
    QTest::newRow("two points") << "1.2.3" << "none";
    // 1234.504 less 1234.50 is 0.004, which prints as 0.00 but keeps its plus and the wording of a
    // mismatch: the exact difference decides, not the rounded one.
    QTest::newRow("a little more") << "1234.504" << "הפרש " + lri + lrm + "+₪0.00" + pdi + ": בודקים מה חסר בספר או בבנק";
    // The difference is the typed balance less the book's total: 1000 - 1234.50 = -234.50.
    QTest::newRow("less") << "1000" << "הפרש " + lri + lrm + "-₪234.50" + pdi + ": בודקים מה חסר בספר או בבנק";
    QTest::newRow("more") << "2000" << "הפרש " + lri + lrm + "+₪765.50" + pdi + ": בודקים מה חסר בספר או בבנק";
}

void TstRegisterRules::difference()
{
    QFETCH(QString, typed);
    QFETCH(QString, line);
    // A text that cannot be read gives no difference at all, which is not the same as a difference
    // of zero.
    const auto d = checkDifference(march("1234.50"), typed);
    QCOMPARE(d ? checkDifferenceLine(*d) : QStringLiteral("none"), line);
}

void TstRegisterRules::marked()
{
    TrustCheck c = march("100");
    QCOMPARE(checkMonthLabel(c), QStringLiteral("מרץ 2026"));
    QCOMPARE(checkDay(c.until), QStringLiteral("31/03"));
    QCOMPARE(checkDay(QStringLiteral("x")), QStringLiteral("—"));
    QVERIFY(!checkMarked(c));
    c.marked = TrustMark{QStringLiteral("2026-03-31"), regDec("100"), regDec("100.00")};
    QVERIFY(checkMarked(c)); // 100 and 100.00 are equal
    // One day short of the check's end unmarks it, though the totals still agree.
    c.marked->asOf = QStringLiteral("2026-03-30");
    QVERIFY(!checkMarked(c));
    // The day is put right first, so that the total of 99 against 100 is the only mismatch left.
    c.marked->asOf = c.until;
    c.marked->casesTotal = regDec("99");
    QVERIFY(!checkMarked(c));
    // There is no thirteenth month, so the name comes back empty.
    c.month = QStringLiteral("2026-13");
    QCOMPARE(checkMonthName(c), QString());
}

PELVO_TEST_GUILESS_MAIN(TstRegisterRules)
#include "tst_registerrules.moc"
