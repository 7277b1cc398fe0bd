/*
 * Pins the JSON a case form is written as, the form that CaseInput::of builds from a LegalCase,
 * and when two forms count as equal. Most JSON checks compare exact bytes, so the order and
 * spelling of members matter as much as their values. Tests with a _data slot take their columns
 * from it, and the others build their forms inline. Nothing is carried from one test to the next,
 * and CASE is a constant text.
 */
#include "Core/data/records/CaseInput.h"
#include "tests/TestMain.h"

#include "LawRentFixtures.h"

#include <QObject>
#include <QTest>

class TestCaseInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyFormWrites();
    void fullFormWrites();
    void blankTermsLeftOut_data();
    void blankTermsLeftOut();
    void ratesByFeeKind_data();
    void ratesByFeeKind();
    void milestoneRows();
    void formOfCase();
    void formOfSparseCase();
    void formText_data();
    void formText();
    void equality();
};

void TestCaseInput::emptyFormWrites()
{
    // A new form already holds one blank milestone row. Its uid serves the form alone and is not
    // written, so the row goes out with an empty id and title.
    const CaseInput f;
    QCOMPARE(f.milestones.size(), 1);
    QVERIFY(!f.milestones.first().uid.isNull());
    // Texts such as clientId and court are written even when empty, while blank money terms (rate,
    // totalFee, percent and the like) have no member at all. The missing rates member also means
    // that no list was set, although the fee kind is hourly.
    QCOMPARE(wire(f.json()),
             QByteArray(R"({"clientId":"","name":"","field":"","caseNumber":"","court":"","opposing":"",)"
                        R"("opposingId":"","feeKind":"hourly","unitMinutes":6,"retainerDay":1,)"
                        R"("milestones":[{"id":"","title":""}],"feeDoc":"proforma","trustOn":false,)"
                        R"("pageTrust":false,"remind":true})"));
}

void TestCaseInput::fullFormWrites()
{
    CaseInput f;
    f.clientId = "cl1";
    // The quotes inside the name must come out escaped, or the body would stop being valid JSON.
    f.name = "רכישה \"ביתית\"";
    f.field = "מקרקעין";
    f.caseNumber = "12-34";
    f.court = "שלום";
    f.opposing = "Acme";
    f.opposingId = "512345678";
    f.feeKind = "hourly";
    f.rate = "350.5";
    f.unitMinutes = 15;
    f.retainerAmount = "5000";
    f.retainerHours = "10";
    f.retainerDay = 5;
    f.totalFee = "12000";
    // The constructor takes id, title, percentage and amount. The second row leaves the last two
    // blank, so only its id and title are expected in the body.
    f.milestones = {MilestoneInput("s1", "הגשה", "50", "6000"), MilestoneInput("", "פסק דין", "", "")};
    f.percent = "20";
    f.percentMin = "3000";
    f.feeDoc = "tax_invoice";
    f.trustOn = true;
    f.pageTrust = true;
    f.remind = false;
    // A blank rate inside the list is written as "0", unlike the form's own blank rate, which is
    // left out. The user's name is for display and never reaches the body: {"u2", "לוי", " "}
    // becomes userId "u2" with rate "0".
    f.rates = QList<CaseRate>{{"u1", "כהן", "400"}, {"u2", "לוי", " "}};
    const QByteArray want(R"({"clientId":"cl1","name":"רכישה \"ביתית\"","field":"מקרקעין","caseNumber":"12-34",)"
                          R"("court":"שלום","opposing":"Acme","opposingId":"512345678","feeKind":"hourly",)"
                          R"("rate":"350.5","unitMinutes":15,"retainerAmount":"5000","retainerHours":"10",)"
                          R"("retainerDay":5,"totalFee":"12000","milestones":[{"id":"s1","title":"הגשה","pct":"50",)"
                          R"("amount":"6000"},{"id":"","title":"פסק דין"}],"percent":"20","percentMin":"3000",)"
                          R"("feeDoc":"tax_invoice","trustOn":true,"pageTrust":true,"remind":false,)"
                          R"("rates":[{"userId":"u1","rate":"400"},{"userId":"u2","rate":"0"}]})");
    QCOMPARE(wire(f.json()), want);
}

void TestCaseInput::blankTermsLeftOut_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("written");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("spaces") << "   " << false;
    QTest::newRow("line break and tab") << "\n\t" << false;
    // U+00A0 counts as blank too, so a blank test that knew only ASCII spaces would fail this row.
    QTest::newRow("no-break space") << QStringLiteral("\u00A0") << false;
    // Blankness decides only whether the member is written. The text itself goes out as typed,
    // here with its leading space.
    QTest::newRow("blank before digits") << " 350" << true;
    // The form does not check that a term is a number, so "abc" is written unchanged.
    QTest::newRow("not a number") << "abc" << true;
}

void TestCaseInput::blankTermsLeftOut()
{
    QFETCH(QString, value);
    QFETCH(bool, written);
    CaseInput f;
    f.milestones = {MilestoneInput("", "t", value, value)};
    // One value fills all six terms of the form, as it does both terms of the milestone above, so
    // every term is held to the same rule.
    f.rate = f.retainerAmount = f.retainerHours = f.totalFee = f.percent = f.percentMin = value;
    const JObj body = f.json();
    for (const char *key : {"rate", "retainerAmount", "retainerHours", "totalFee", "percent", "percentMin"}) {
        QCOMPARE(body.contains(QLatin1StringView(key)), written);
        if (written)
            QCOMPARE(body.text(QLatin1StringView(key)), value);
    }
    const JObj step = body.objs("milestones").first();
    // The key lists are compared in order. The title "t" is not blank, but id is written although
    // it is empty, because the blank rule covers only pct and amount.
    QCOMPARE(step.keys(), written ? (QStringList{"id", "title", "pct", "amount"}) : (QStringList{"id", "title"}));
}

void TestCaseInput::ratesByFeeKind_data()
{
    QTest::addColumn<QString>("feeKind");
    // hasRates tells an unset list from a set one, and emptyRates matters only when hasRates is
    // true. An empty byte array in "written" means that the member must be absent, which differs
    // from "[]", a member holding an empty list.
    QTest::addColumn<bool>("hasRates");
    QTest::addColumn<bool>("emptyRates");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("hourly, empty list") << "hourly" << true << true << QByteArray("[]");
    QTest::newRow("hourly, none") << "hourly" << false << false << QByteArray();
    QTest::newRow("hourly, one") << "hourly" << true << false << QByteArray(R"([{"userId":"u1","rate":"400"}])");
    QTest::newRow("retainer") << "retainer" << true << false << QByteArray();
    // The fee kind is matched with its exact case, so "Hourly" does not count as hourly and its
    // rates are dropped.
    QTest::newRow("capitalised") << "Hourly" << true << false << QByteArray();
}

void TestCaseInput::ratesByFeeKind()
{
    QFETCH(QString, feeKind);
    QFETCH(bool, hasRates);
    QFETCH(bool, emptyRates);
    QFETCH(QByteArray, written);
    CaseInput f;
    f.feeKind = feeKind;
    f.rate = "300";
    if (hasRates)
        f.rates = emptyRates ? QList<CaseRate>() : QList<CaseRate>{{"u1", "כהן", "400"}};
    const JObj body = f.json();
    // The general rate does not depend on the fee kind. Only the list of rates per user does.
    QCOMPARE(body.text("rate"), QStringLiteral("300"));
    QCOMPARE(body.contains("rates"), !written.isEmpty());
    if (!written.isEmpty()) {
        QCOMPARE(body.member("rates")->description(), written);
        // The rates go after all other members, which the byte comparisons elsewhere rely on.
        QCOMPARE(body.keys().last(), QStringLiteral("rates"));
    }
}

void TestCaseInput::milestoneRows()
{
    const MilestoneInput a;
    const MilestoneInput b;
    // Each default row draws its own uid. The uid takes part in equality, so two rows with the
    // same blank texts still differ.
    QVERIFY(a.uid != b.uid);
    QVERIFY(!(a == b));
    // A copy keeps the uid and therefore equals its source until one of its fields changes.
    MilestoneInput c = a;
    QVERIFY(c == a);
    c.pct = "1";
    QVERIFY(!(c == a));
}

// Amounts come as numbers and as texts, with trailing zeros, an exponent and a minus sign, to show
// that the form brings them all to one plain spelling. The second milestone has no pct but an
// amount of 0, and "unbilled" and "active" have no counterpart in the form's body.
static const char *CASE = R"({"clientId":"cl1","name":"רכישה","field":"מקרקעין","caseNumber":"12-34","court":"שלום",
    "opposing":"Acme","opposingId":"5","feeKind":"milestones","rate":"200.00","unitMinutes":30,
    "retainerAmount":5000.0,"retainerHours":"2.50","retainerDay":9,"totalFee":"1.2E+4","percent":"0.50",
    "percentMin":-2.250,"feeDoc":"tax_invoice","trustOn":true,"pageTrust":false,"remind":true,
    "milestones":[{"id":"s1","title":"א","pct":"50.0","amount":"6000.00"},{"id":"s2","title":"ב","amount":0}],
    "rates":[{"userId":"u1","name":"כהן","rate":"400.00"}],"unbilled":99,"active":true})";

void TestCaseInput::formOfCase()
{
    const LegalCase c = LegalCase::of(J(CASE));
    const CaseInput f = CaseInput::of(c);
    QCOMPARE(f.clientId, QStringLiteral("cl1"));
    QCOMPARE(f.name, QStringLiteral("רכישה"));
    QCOMPARE(f.field, QStringLiteral("מקרקעין"));
    QCOMPARE(f.caseNumber, QStringLiteral("12-34"));
    QCOMPARE(f.court, QStringLiteral("שלום"));
    QCOMPARE(f.opposing, QStringLiteral("Acme"));
    QCOMPARE(f.opposingId, QStringLiteral("5"));
    QCOMPARE(f.feeKind, QStringLiteral("milestones"));
    QCOMPARE(f.rate, QStringLiteral("200"));
    QCOMPARE(f.unitMinutes, 30);
    QCOMPARE(f.retainerAmount, QStringLiteral("5000"));
    QCOMPARE(f.retainerHours, QStringLiteral("2.5"));
    QCOMPARE(f.retainerDay, 9);
    // Exponents are written out and trailing zeros removed: "1.2E+4" becomes "12000", just as
    // 5000.0 becomes "5000".
    QCOMPARE(f.totalFee, QStringLiteral("12000"));
    QCOMPARE(f.percent, QStringLiteral("0.5"));
    QCOMPARE(f.percentMin, QStringLiteral("-2.25"));
    QCOMPARE(f.feeDoc, QStringLiteral("tax_invoice"));
    QVERIFY(f.trustOn);
    QVERIFY(!f.pageTrust);
    QVERIFY(f.remind);
    QCOMPARE(f.milestones.size(), 2);
    QCOMPARE(f.milestones.at(0).id, QStringLiteral("s1"));
    QCOMPARE(f.milestones.at(0).pct, QStringLiteral("50"));
    QCOMPARE(f.milestones.at(0).amount, QStringLiteral("6000"));
    // A missing percentage gives an empty text, but an amount of 0 gives "0". The difference
    // reaches the body below, where s2 has an amount and no pct.
    QCOMPARE(f.milestones.at(1).pct, QString());
    QCOMPARE(f.milestones.at(1).amount, QStringLiteral("0"));
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    QCOMPARE(f.rates, (std::optional<QList<CaseRate>>(QList<CaseRate>{{"u1", "כהן", "400"}})));
    // Rows drawn afresh: two forms of one case with milestones differ.
    QVERIFY(!(CaseInput::of(c) == f));

    // The fee kind is not hourly, so the rates stay home.
    QCOMPARE(wire(f.json()),
             QByteArray(R"({"clientId":"cl1","name":"רכישה","field":"מקרקעין","caseNumber":"12-34","court":"שלום",)"
                        R"("opposing":"Acme","opposingId":"5","feeKind":"milestones","rate":"200","unitMinutes":30,)"
                        R"("retainerAmount":"5000","retainerHours":"2.5","retainerDay":9,"totalFee":"12000",)"
                        R"("milestones":[{"id":"s1","title":"א","pct":"50","amount":"6000"},)"
                        R"({"id":"s2","title":"ב","amount":"0"}],"percent":"0.5","percentMin":"-2.25",)"
                        R"("feeDoc":"tax_invoice","trustOn":true,"pageTrust":false,"remind":true})"));
}

void TestCaseInput::formOfSparseCase()
{
    const LegalCase c = LegalCase::of(J(R"({"feeKind":"hourly","rates":[]})"));
    const CaseInput f = CaseInput::of(c);
    // The case names neither value, so the retainer day falls back to 1 and the billing unit to 6
    // minutes.
    QCOMPARE(f.retainerDay, 1);
    QCOMPARE(f.unitMinutes, 6);
    // A case without milestones gives no rows, whereas a new form starts with one blank row.
    QVERIFY(f.milestones.isEmpty());
    // An empty list in the case becomes an unset one, so the body below has no rates member even
    // though the fee kind is hourly.
    QVERIFY(!f.rates);
    QCOMPARE(f.rate, QString());
    QVERIFY(!f.remind); // the case's own switch, not the new-form default
    // With no milestone rows there are no fresh uids, so two forms of this case are equal.
    QVERIFY(CaseInput::of(c) == f);
    QCOMPARE(wire(f.json()),
             QByteArray(R"({"clientId":"","name":"","field":"","caseNumber":"","court":"","opposing":"",)"
                        R"("opposingId":"","feeKind":"hourly","unitMinutes":6,"retainerDay":1,"milestones":[],)"
                        R"("feeDoc":"","trustOn":false,"pageTrust":false,"remind":false})"));
}

void TestCaseInput::formText_data()
{
    QTest::addColumn<std::optional<Decimal>>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << std::optional<Decimal>() << "";
    QTest::newRow("150.00") << std::optional<Decimal>(D("150.00")) << "150";
    QTest::newRow("0.50") << std::optional<Decimal>(D("0.50")) << "0.5";
    // Zeros are trimmed only after a decimal point. Trimming them from any number would turn 1200
    // into 12.
    QTest::newRow("1200") << std::optional<Decimal>(D("1200")) << "1200";
    QTest::newRow("-2.250") << std::optional<Decimal>(D("-2.250")) << "-2.25";
    // Zero keeps one digit. An empty text would mean that there is no value, as in the first row.
    QTest::newRow("zero with places") << std::optional<Decimal>(D("0.000")) << "0";
    QTest::newRow("exponent") << std::optional<Decimal>(D("15e-1")) << "1.5";
}

void TestCaseInput::formText()
{
    QFETCH(std::optional<Decimal>, value);
    QFETCH(QString, text);
    QCOMPARE(caseFormText(value), text);
}

void TestCaseInput::equality()
{
    CaseInput a;
    // Without milestone rows the comparisons below depend on the rates alone.
    a.milestones.clear();
    CaseInput b = a;
    QVERIFY(a == b);
    b.rates = QList<CaseRate>();
    QVERIFY(!(a == b)); // none differs from an empty list
    a.rates = QList<CaseRate>();
    QVERIFY(a == b);
    // The list was set just above, so it can be reached through the optional. One default rate is
    // enough to make the forms differ, so contents are compared and not just presence.
    b.rates->append(CaseRate());
    QVERIFY(!(a == b));
    // Two empty forms draw different milestone rows.
    QVERIFY(!(CaseInput() == CaseInput()));
}

// The class carries Q_OBJECT and lives in a source file, so its moc output has to be included
// here, after the declaration.
PELVO_TEST_APPLESS_MAIN(TestCaseInput)
#include "tst_caseinput.moc"
