/*
 * Checks how a legal case is read from JSON, with its lists, optional amounts and settlement. The
 * tests feed literal JSON through J() to LegalCase::of() and compare the result with a case built
 * by hand. Wrong kinds must read as missing, and numbers may come as JSON numbers or as texts.
 * Members that few cases send live in a separate rare part, read through rare() and written
 * through rareToWrite(), and the last tests check when that part is made. The readings are also
 * repeated while a JsonTextShare is in force, which must not change the result.
 */
#include "Core/data/records/LegalCase.h"
#include "tests/TestMain.h"

#include "LawRentFixtures.h"

#include <QObject>
#include <QTest>

#include <functional>
#include <optional>

class TestLegalCase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void completeCase();
    void emptyObject();
    void scalarMembers_data();
    void scalarMembers();
    void listsKeepOnlyObjects();
    void trustByReadsEveryMember();
    void movePurposeAndSign_data();
    void movePurposeAndSign();
    void rateTexts_data();
    void rateTexts();
    void settlePreview();
    void sub_data();
    void sub();
    void equalityByValue();
    void textsOfRows_data();
    void textsOfRows();
    void rareParts_data();
    void rareParts();
};

// The object mixes numbers sent as texts with plain ones, for example "350.50" beside 5000, so one
// reading covers both forms. fullCase() spells out the same case by hand; a member changed here
// has to change there too.
static const char *FULL = R"({
 "id":"c1","clientId":"cl1","clientName":"דנה לוי","name":"רכישת דירה","field":"מקרקעין",
 "caseNumber":"12-34","court":"שלום ת״א","opposing":"Acme","opposingId":"512345678",
 "feeKind":"retainer","rate":"350.50","unitMinutes":15,"retainerAmount":5000,"retainerHours":"10",
 "retainerDay":5,"totalFee":12000,"percent":"20","percentMin":3000,"feeDoc":"tax_invoice",
 "trustOn":true,"pageTrust":true,"remind":true,"closedOn":"2025-01-31","active":true,
 "unbilled":"1200.50","waiting":800,"late":300,"lateDays":12.7,"costs":150,"trust":10000,
 "hoursUsed":4.5,"hoursOpen":"2.25","ready":"שלב א","readyIndex":2,"milestoneCount":3,
 "status":"late","drafts":1,"links":2,"patur":true,
 "time":[{"id":"t1","date":"2025-01-02","hours":1.5,"rate":350,"amount":525,"description":"פגישה",
          "state":"open","docId":"d1","workerId":"u1","worker":"עו״ד כהן"}],
 "expenses":[{"id":"e1","kind":"court","description":"אגרה","amount":"250","date":"2025-01-03",
          "clientName":true,"voucher":"V7","state":"trust","docId":"d2","fileId":"f9"}],
 "milestones":[{"id":"s1","title":"הגשה","pct":50,"amount":6000,"reachedOn":"2025-02-01",
          "state":"ready","docId":""}],
 "trustMoves":[{"id":"m1","kind":"deposit","amount":10000,"date":"2025-01-01","party":"דנה",
          "reference":"R1","note":"n","docId":"d3","balance":10000,"purpose":"deal","sign":1,
          "reverses":"m0","reversesKind":"fee","reversesDate":"2024-12-31","reversed":true,"settled":true,"pending":true}],
 "documents":[{"id":"d1","type":"tax_receipt","typeName":"חשבונית מס קבלה","number":"1001",
          "date":"2025-01-05","status":"issued","total":"525","open":0,"role":"fee",
          "clientExpense":true,"lateDays":"3"}],
 "files":[{"id":"f1","name":"הסכם.pdf","contentType":"application/pdf","size":"2048","expenseId":"e1"}],
 "conflicts":[{"kind":"opposing_client","name":"Acme","caseName":"תיק אחר"}],
 "linkUntil":"2025-03-01","trustBy":{"fees":1200,"deal":"300.5"},
 "agreementFile":{"id":"f2","name":"fee.pdf","contentType":"application/pdf","size":10},
 "rates":[{"userId":"u1","name":"כהן","rate":"400.00"}],
 "settle":{"compensation":100000,"percent":20,"fee":20000,"minUsed":true,"vatRate":18,"vat":3600,
          "costs":250,"toClient":76150,"transfer":76150,
          "last":{"id":"st1","date":"2025-02-01","compensation":"100000","percent":"20","fee":20000,
          "vat":3600,"costs":250,"toClient":76150,"feeDocId":"d9","reportFileId":"r1"}}
})";

// Builds the expected reading of FULL without using the reader, so that a mistake in the reader
// cannot hide in both sides of the comparison. The list rows are filled by position, so a new or
// moved member in one of those structs shifts the values here.
static LegalCase fullCase()
{
    LegalCase c;
    c.id = "c1";
    c.clientId = "cl1";
    c.clientName = "דנה לוי";
    c.name = "רכישת דירה";
    c.field = "מקרקעין";
    c.caseNumber = "12-34";
    c.court = "שלום ת״א";
    c.opposing = "Acme";
    // This member belongs to the rare part, so it is set through rareToWrite() while its
    // neighbours are set on the case itself.
    c.rareToWrite().opposingId = "512345678";
    c.feeKind = "retainer";
    // FULL sends "350.50"; decimals compare by value, so the trailing zero makes no difference.
    c.rate = D("350.5");
    c.unitMinutes = 15;
    c.retainerAmount = D("5000");
    c.retainerHours = D("10");
    c.rareToWrite().retainerDay = 5;
    c.totalFee = D("12000");
    c.percent = D("20");
    c.rareToWrite().percentMin = D("3000");
    c.feeDoc = "tax_invoice";
    c.trustOn = c.pageTrust = c.remind = true;
    c.closedOn = "2025-01-31";
    c.active = true;
    c.unbilled = D("1200.5");
    c.waiting = D("800");
    c.late = D("300");
    // Sent as 12.7: whole-number members drop the fraction instead of rounding, which would give
    // 13.
    c.lateDays = 12;
    c.costs = D("150");
    c.trust = D("10000");
    c.hoursUsed = D("4.5");
    c.hoursOpen = D("2.25");
    c.rareToWrite().ready = "שלב א";
    c.rareToWrite().readyIndex = 2;
    c.rareToWrite().milestoneCount = 3;
    c.status = "late";
    c.rareToWrite().drafts = 1;
    c.rareToWrite().links = 2;
    c.patur = true;
    c.time = {CaseTime{"t1", "2025-01-02", D("1.5"), D("350"), D("525"), "פגישה", "open", "d1", "u1", "עו״ד כהן"}};
    c.costsList = {CaseCost{"e1", "court", "אגרה", D("250"), "2025-01-03", true, "V7", "trust", "d2", "f9"}};
    c.steps = {CaseStep{"s1", "הגשה", D("50"), D("6000"), "2025-02-01", "ready", ""}};
    CaseMove m;
    m.id = "m1";
    m.kind = "deposit";
    m.amount = D("10000");
    m.date = "2025-01-01";
    m.party = "דנה";
    m.reference = "R1";
    m.note = "n";
    m.docId = "d3";
    m.balance = D("10000");
    m.purpose = "deal";
    m.sign = 1;
    m.reverses = "m0";
    m.reversesKind = "fee";
    m.reversesDate = "2024-12-31";
    m.reversed = m.settled = m.pending = true;
    c.moves = {m};
    // The last value was sent as the text "3" and the total as "525", while the open amount is a
    // plain 0.
    c.docs = {CaseDoc{"d1", "tax_receipt", "חשבונית מס קבלה", "1001", "2025-01-05", "issued", D("525"), D("0"),
                      "fee", true, 3}};
    c.files = {CaseFile{"f1", "הסכם.pdf", "application/pdf", 2048, "e1"}};
    c.rareToWrite().conflicts = {CaseConflict{"opposing_client", "Acme", "תיק אחר"}};
    c.rareToWrite().linkUntil = "2025-03-01";
    c.trustBy = {{"fees", D("1200")}, {"deal", D("300.5")}};
    // FULL sends no expense id for this file, so the last member is an empty text.
    c.agreementFile = CaseFile{"f2", "fee.pdf", "application/pdf", 10, ""};
    // The rate is held here as text, not as a decimal, and in tidied form: "400.00" becomes "400".
    c.rareToWrite().rates = {CaseRate{"u1", "כהן", "400"}};
    // The amounts agree with one another: 100000 less the fee of 20000, VAT of 3600 and costs of
    // 250 leaves 76150 for the client.
    CaseSettle s{D("100000"), D("20"), D("20000"), true, D("18"), D("3600"), D("250"), D("76150"), D("76150"),
                 CaseSettled{"st1", "2025-02-01", D("100000"), D("20"), D("20000"), D("3600"), D("250"),
                             D("76150"), "d9", "r1"}};
    c.settle = s;
    return c;
}

void TestLegalCase::completeCase()
{
    const LegalCase got = LegalCase::of(J(FULL));
    const LegalCase want = fullCase();
    // The parts are compared one by one before the whole, so that a failure points to the list or
    // member that differs. The whole comparison then covers what is not named here.
    QCOMPARE(got.id, want.id);
    QCOMPARE(got.rate, want.rate);
    QCOMPARE(got.unitMinutes, 15);
    QCOMPARE(got.lateDays, 12);
    QCOMPARE(got.time, want.time);
    QCOMPARE(got.costsList, want.costsList);
    QCOMPARE(got.steps, want.steps);
    QCOMPARE(got.moves, want.moves);
    QCOMPARE(got.docs, want.docs);
    QCOMPARE(got.files, want.files);
    QCOMPARE(got.rare().conflicts, want.rare().conflicts);
    QCOMPARE(got.trustBy, want.trustBy);
    QCOMPARE(got.agreementFile, want.agreementFile);
    QCOMPARE(got.rare().rates, want.rare().rates);
    QCOMPARE(got.settle, want.settle);
    QVERIFY(got == want);
    QCOMPARE(got.sub(), QStringLiteral("12-34 · רכישת דירה"));
}

void TestLegalCase::emptyObject()
{
    const LegalCase c = LegalCase::of(J("{}"));
    QVERIFY(c == LegalCase());
    // A case that sends no unit gets 6 minutes, not zero; the rows below rely on the same default
    // for unreadable values.
    QCOMPARE(c.unitMinutes, 6);
    // These members are optional, so "not sent" must stay apart from a zero that was sent.
    QVERIFY(!c.rate && !c.retainerAmount && !c.retainerHours && !c.rare().retainerDay && !c.totalFee && !c.percent
            && !c.rare().percentMin);
    QVERIFY(!c.active);
    QVERIFY(c.time.isEmpty() && c.moves.isEmpty() && c.trustBy.isEmpty() && c.rare().rates.isEmpty());
    QVERIFY(!c.agreementFile && !c.settle);
    QCOMPARE(c.sub(), QString());

    // Objects of the wrong kind read as missing, every one of them.
    const LegalCase wrong = LegalCase::of(J(R"({"id":7,"active":"true","time":{"id":"t"},"trustBy":[1],
        "agreementFile":"f","settle":[],"unbilled":"1,200","lateDays":null,"patur":1})"));
    // An amount with a comma, such as "1,200", is not read in part as 1 or 1200, and a single
    // object is not taken as a list of one. The result must equal an untouched case.
    QVERIFY(wrong == LegalCase());
}

void TestLegalCase::scalarMembers_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("unitMinutes");
    QTest::addColumn<std::optional<qint64>>("retainerDay");
    QTest::addColumn<std::optional<Decimal>>("rate");
    QTest::addColumn<QString>("caseNumber");

    // A row checks the type of what is streamed in against its column, so the empty values need
    // names of the exact optional type; a bare std::nullopt would not match.
    const std::optional<qint64> noDay;
    const std::optional<Decimal> noRate;
    QTest::newRow("unit number") << QByteArray(R"({"unitMinutes":15})") << qint64(15) << noDay << noRate << "";
    QTest::newRow("unit text") << QByteArray(R"({"unitMinutes":"15"})") << qint64(15) << noDay << noRate << "";
    // The fraction is cut toward zero in both directions: 15.9 gives 15 and -7.9 gives -7. A
    // negative unit is passed on as sent.
    QTest::newRow("unit fraction") << QByteArray(R"({"unitMinutes":15.9})") << qint64(15) << noDay << noRate << "";
    QTest::newRow("unit negative fraction")
        << QByteArray(R"({"unitMinutes":-7.9})") << qint64(-7) << noDay << noRate << "";
    // Text that is no number, null and true all leave the default of 6 in place rather than giving
    // 0 or 1.
    QTest::newRow("unit letters") << QByteArray(R"({"unitMinutes":"abc"})") << qint64(6) << noDay << noRate << "";
    QTest::newRow("unit null") << QByteArray(R"({"unitMinutes":null})") << qint64(6) << noDay << noRate << "";
    QTest::newRow("unit true") << QByteArray(R"({"unitMinutes":true})") << qint64(6) << noDay << noRate << "";
    // A number too large for the type stops at its maximum instead of wrapping round to some other
    // value.
    QTest::newRow("unit beyond 64 bits")
        << QByteArray(R"({"unitMinutes":1e30})") << std::numeric_limits<qint64>::max() << noDay << noRate << "";
    // Day 0 is kept as a present value, which is why the column holds an optional and not a plain
    // number.
    QTest::newRow("retainer day zero")
        << QByteArray(R"({"retainerDay":0})") << qint64(6) << std::optional<qint64>(0) << noRate << "";
    QTest::newRow("retainer day text")
        << QByteArray(R"({"retainerDay":"9"})") << qint64(6) << std::optional<qint64>(9) << noRate << "";
    QTest::newRow("rate text") << QByteArray(R"({"rate":"350.50"})") << qint64(6) << noDay
                               << std::optional<Decimal>(D("350.5")) << "";
    // Exponent notation is accepted in a text, so "1E+3" is 1000.
    QTest::newRow("rate exponent") << QByteArray(R"({"rate":"1E+3"})") << qint64(6) << noDay
                                   << std::optional<Decimal>(D("1000")) << "";
    // A decimal comma or a leading space makes the whole text unreadable, and the rate is then
    // missing rather than zero.
    QTest::newRow("rate comma") << QByteArray(R"({"rate":"350,50"})") << qint64(6) << noDay << noRate << "";
    QTest::newRow("rate blank") << QByteArray(R"({"rate":" 350"})") << qint64(6) << noDay << noRate << "";
    QTest::newRow("rate true") << QByteArray(R"({"rate":true})") << qint64(6) << noDay << noRate << "";
    QTest::newRow("rate zero stays present")
        << QByteArray(R"({"rate":0})") << qint64(6) << noDay << std::optional<Decimal>(D("0")) << "";
    // Text members do not convert numbers: 1234 sent without quotes leaves the case number empty.
    QTest::newRow("case number as number")
        << QByteArray(R"({"caseNumber":1234,"name":"x"})") << qint64(6) << noDay << noRate << "";
    QTest::newRow("case number text")
        << QByteArray(R"({"caseNumber":"1234"})") << qint64(6) << noDay << noRate << "1234";
}

void TestLegalCase::scalarMembers()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, unitMinutes);
    QFETCH(std::optional<qint64>, retainerDay);
    QFETCH(std::optional<Decimal>, rate);
    QFETCH(QString, caseNumber);
    const LegalCase c = LegalCase::of(J(json));
    QCOMPARE(c.unitMinutes, unitMinutes);
    QCOMPARE(c.rare().retainerDay, retainerDay);
    QCOMPARE(c.rate, rate);
    QCOMPARE(c.caseNumber, caseNumber);
}

void TestLegalCase::listsKeepOnlyObjects()
{
    // Of the five time elements one is an object and is kept. A text in place of the documents
    // list gives an empty list.
    const LegalCase c = LegalCase::of(J(R"({"time":[5,"t",{"id":"t1"},null,[]],
        "expenses":[{"clientName":"דנה כהן","amount":"12.50"}],"documents":"x","files":[{}],
        "conflicts":[{"kind":1,"name":"n"}]})"));
    QCOMPARE(c.time.size(), 1);
    QCOMPARE(c.time.first().id, QStringLiteral("t1"));
    // Members the entry does not send get their defaults, here a zero amount and an empty text.
    QCOMPARE(c.time.first().hours, D("0"));
    QCOMPARE(c.time.first().state, QString());
    // A person's name sent in the flag's place is not a true flag.
    QCOMPARE(c.costsList.size(), 1);
    QVERIFY(!c.costsList.first().clientName);
    QCOMPARE(c.costsList.first().amount, D("12.5"));
    QVERIFY(c.docs.isEmpty());
    // An empty object is still an object, so it makes a row with default members instead of being
    // dropped.
    QCOMPARE(c.files, QList<CaseFile>{CaseFile()});
    // The kind was sent as a number and reads as empty, but the row stays because its name is
    // readable.
    QCOMPARE(c.rare().conflicts, QList<CaseConflict>{(CaseConflict{"", "n", ""})});
}

void TestLegalCase::trustByReadsEveryMember()
{
    const LegalCase c = LegalCase::of(
        J(R"({"trustBy":{"fees":1,"deal":"300.5","compensation":null,"other":{"a":1},"x":"abc","fees":1200,)"
          R"("\u05e4ק":"7"}})"));
    // Null, an object and unreadable text still make an entry, with the amount zero; the key is
    // not lost along with its value.
    const QMap<QString, Decimal> want{{"fees", D("1200")}, {"deal", D("300.5")}, {"compensation", D("0")},
                                      {"other", D("0")},   {"x", D("0")},       {QStringLiteral("פק"), D("7")}};
    QCOMPARE(c.trustBy, want);
}

void TestLegalCase::movePurposeAndSign_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("purpose");
    QTest::addColumn<qint64>("sign");
    QTest::addColumn<bool>("incoming");

    // A purpose that is missing, blank or not text reads as "fees". Without a sign the kind
    // decides the direction, and here a deposit comes in while a fee does not.
    QTest::newRow("no purpose") << QByteArray(R"({"kind":"deposit"})") << "fees" << qint64(0) << true;
    QTest::newRow("blank purpose") << QByteArray(R"({"purpose":"  ","kind":"fee"})") << "fees" << qint64(0) << false;
    QTest::newRow("purpose not text") << QByteArray(R"({"purpose":3})") << "fees" << qint64(0) << false;
    QTest::newRow("deal") << QByteArray(R"({"purpose":"deal"})") << "deal" << qint64(0) << false;
    // Trimming serves just to tell whether the purpose is blank; a purpose with content keeps its
    // spaces.
    QTest::newRow("untrimmed") << QByteArray(R"({"purpose":" deal"})") << " deal" << qint64(0) << false;
    // A sign other than zero overrules the kind: -1 makes even a deposit outgoing, and 2.5, cut to
    // 2, makes a refund incoming.
    QTest::newRow("sign text") << QByteArray(R"({"sign":"-1","kind":"deposit"})") << "fees" << qint64(-1) << false;
    QTest::newRow("sign in") << QByteArray(R"({"sign":2.5,"kind":"refund"})") << "fees" << qint64(2) << true;
}

void TestLegalCase::movePurposeAndSign()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, purpose);
    QFETCH(qint64, sign);
    QFETCH(bool, incoming);
    // The row holds one bare move, wrapped here as the single element of the list.
    const LegalCase c = LegalCase::of(J(QByteArray("{\"trustMoves\":[" + json + "]}")));
    QCOMPARE(c.moves.size(), 1);
    QCOMPARE(c.moves.first().purpose, purpose);
    QCOMPARE(c.moves.first().sign, sign);
    QCOMPARE(c.moves.first().incoming(), incoming);
}

void TestLegalCase::rateTexts_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QString>("rate");
    // The text comes out in plain notation without needless zeros, however the number was sent:
    // 400.0 gives "400" and "1E+3" gives "1000".
    QTest::newRow("number with zero fraction") << QByteArray(R"({"rate":400.0})") << "400";
    QTest::newRow("text with zero") << QByteArray(R"({"rate":"350.50"})") << "350.5";
    QTest::newRow("exponent") << QByteArray(R"({"rate":"1E+3"})") << "1000";
    // A missing or unreadable rate gives the text "0" and not an empty one, so the row can still
    // be shown or parsed as a number.
    QTest::newRow("missing") << QByteArray(R"({"userId":"u"})") << "0";
    QTest::newRow("unreadable") << QByteArray(R"({"rate":"abc"})") << "0";
    QTest::newRow("negative") << QByteArray(R"({"rate":-2.250})") << "-2.25";
    QTest::newRow("small") << QByteArray(R"({"rate":"0.050"})") << "0.05";
}

void TestLegalCase::rateTexts()
{
    QFETCH(QByteArray, element);
    QFETCH(QString, rate);
    const LegalCase c = LegalCase::of(J(QByteArray("{\"rates\":[" + element + "]}")));
    QCOMPARE(c.rare().rates.size(), 1);
    QCOMPARE(c.rare().rates.first().rate, rate);
}

void TestLegalCase::settlePreview()
{
    // A settlement with few members sent is still present: unsent amounts are zero, and the
    // earlier settlement inside it is read with its own defaults.
    const LegalCase c = LegalCase::of(J(R"({"settle":{"compensation":"5000","last":{"id":"s9"}}})"));
    QVERIFY(c.settle);
    QCOMPARE(c.settle->compensation, D("5000"));
    QCOMPARE(c.settle->fee, D("0"));
    QCOMPARE(c.settle->transfer, D("0"));
    QVERIFY(!c.settle->minUsed);
    QVERIFY(c.settle->last);
    QCOMPARE(c.settle->last->id, QStringLiteral("s9"));
    QCOMPARE(c.settle->last->date, QString());
    QCOMPARE(c.settle->last->feeDocId, QString());

    // A null "last" means there is no earlier settlement, yet the object around it still counts as
    // present although it holds nothing else.
    const LegalCase noLast = LegalCase::of(J(R"({"settle":{"last":null}})"));
    QVERIFY(noLast.settle);
    QVERIFY(!noLast.settle->last);
}

void TestLegalCase::sub_data()
{
    QTest::addColumn<QString>("caseNumber");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sub");
    QTest::newRow("both") << "12-34" << "Purchase" << QStringLiteral("12-34 · Purchase");
    // A blank part is skipped together with the separator, so no lone dot is left at either end.
    QTest::newRow("blank number") << "  " << "Purchase" << "Purchase";
    QTest::newRow("number only") << "12-34" << "" << "12-34";
    // Blankness is tested on the trimmed text, but the parts are joined as they are: " 12 " and a
    // tab with x keep their spaces around the dot.
    QTest::newRow("kept untrimmed") << " 12 " << "\tx" << QStringLiteral(" 12  · \tx");
    QTest::newRow("neither") << "" << "\n" << "";
}

void TestLegalCase::sub()
{
    QFETCH(QString, caseNumber);
    QFETCH(QString, name);
    QFETCH(QString, sub);
    LegalCase c;
    c.caseNumber = caseNumber;
    c.name = name;
    QCOMPARE(c.sub(), sub);
}

void TestLegalCase::equalityByValue()
{
    // The two objects hold the same values in different spelling, such as 1.50 against "1.5" and
    // "2.0" against 2, including inside a list and a map.
    const LegalCase a = LegalCase::of(J(R"({"id":"c","unbilled":1.50,"rate":"2.0","trustBy":{"fees":"1.0"},
        "time":[{"hours":1.50}]})"));
    const LegalCase b = LegalCase::of(J(R"({"id":"c","unbilled":"1.5","rate":2,"trustBy":{"fees":1},
        "time":[{"hours":"1.5"}]})"));
    QVERIFY(a == b);

    // One member is changed at a time and the copy is taken afresh from b, so that each difference
    // must be noticed on its own.
    LegalCase c = b;
    c.time.first().worker = "x";
    QVERIFY(!(a == c));
    c = b;
    // b has a rate of 2, so clearing it sets a present value against a missing one.
    c.rate.reset();
    QVERIFY(!(a == c));
    c = b;
    // An entry of zero is not the same as no entry.
    c.trustBy.insert("deal", D("0"));
    QVERIFY(!(a == c));
    c = b;
    // Equality has to look into the rare part as well, and there too a present 0 differs from
    // none.
    c.rareToWrite().retainerDay = 0;
    QVERIFY(!(a == c));
}

// The texts of a case and of its time entries, read alone and with the shared
// copies of an answer's decoding: a list's row with no rare parts, the complete
// case, and a case whose entries hold more texts than one allocation makes.
void TestLegalCase::textsOfRows_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<LegalCase>("want");

    LegalCase row;
    row.id = "case-7";
    row.clientId = "c-7";
    row.clientName = "לקוח מספר 7";
    row.name = "תיק 7 נ׳ צד שכנגד";
    row.field = "ליטיגציה";
    row.caseNumber = "10007-03-25";
    row.feeKind = "hourly";
    row.rate = D("450");
    row.status = "late";
    row.unbilled = D("259");
    // The JSON entry sends no description, document or worker, which must read like the empty
    // texts given here.
    row.time = {CaseTime{"t7", "2025-03-07", D("2.5"), D("450"), D("1125"), "", "open", "", "", ""}};
    const QByteArray rowJson = R"({"id":"case-7","clientId":"c-7","clientName":"לקוח מספר 7","name":"תיק 7 נ׳ צד שכנגד",)"
                               R"("field":"ליטיגציה","caseNumber":"10007-03-25","feeKind":"hourly","rate":"450",)"
                               R"("status":"late","unbilled":"259","court":"","time":[{"id":"t7","date":"2025-03-07",)"
                               R"("hours":"2.5","rate":"450","amount":"1125","state":"open"}]})";
    // The JSON sends an empty court, which the expected case simply leaves unset; both must
    // compare equal.
    QTest::newRow("a list's row") << rowJson << row;
    QTest::newRow("the complete case") << QByteArray(FULL) << fullCase();

    LegalCase busy;
    busy.id = "case-busy";
    QByteArray entries;
    // The counter stays below ten so that the "0" before it makes a two-digit day. The first entry
    // gets 2025-03-00, which does no harm because dates are kept as text and not parsed.
    for (int i = 0; i < 9; ++i) {
        const QString n = QString::number(i);
        // Rate and amount are not sent, so they are expected as zero.
        busy.time.append(CaseTime{"t" + n, "2025-03-0" + n, D("1"), D("0"), D("0"), "עבודה " + n, "open", "d" + n,
                                  "u" + n, "עו״ד " + n});
        // The comma goes before each entry but the first, and a single arg() call fills every %1
        // in the text.
        entries += (i ? "," : "") + QStringLiteral(R"({"id":"t%1","date":"2025-03-0%1","hours":1,"description":"עבודה %1",)"
                                                   R"("state":"open","docId":"d%1","workerId":"u%1","worker":"עו״ד %1"})")
                                        .arg(i)
                                        .toUtf8();
    }
    QTest::newRow("more texts than one allocation") << QByteArray(R"({"id":"case-busy","time":[)" + entries + "]}")
                                                    << busy;
}

void TestLegalCase::textsOfRows()
{
    QFETCH(QByteArray, json);
    QFETCH(LegalCase, want);
    for (const bool shared : {false, true}) {
        // The optional lets the same loop body run with or without sharing. The share is made
        // before the first reading and lives until both readings are done.
        std::optional<JsonTextShare> scope;
        if (shared)
            scope.emplace();
        // Twice in a scope: the second reading meets the texts the first shared.
        for (int reading = 0; reading < 2; ++reading) {
            // The parsed tree is a temporary destroyed at the end of this statement, so the case
            // must keep its texts alive by itself for the comparisons that follow.
            const LegalCase got = LegalCase::of(J(json)); // the tree goes at once
            QCOMPARE(got.time, want.time);
            QCOMPARE(got.clientName, want.clientName);
            QVERIFY(got == want);
        }
    }
}


// What every listed case of these rows sends, and the case it reads as.
static const QByteArray LISTED_CASE = R"({"id":"case-3","name":"תיק 3","feeKind":"hourly","rate":"450","active":true)";

// Builds the expected case for the object begun in LISTED_CASE and lets the caller add rare
// members to it.
static LegalCase listedCase(const std::function<void(LegalCase::Rare &)> &rare = {})
{
    LegalCase c;
    c.id = "case-3";
    c.name = "תיק 3";
    c.feeKind = "hourly";
    c.rate = D("450");
    c.active = true;
    // The check matters twice: calling an empty std::function throws, and a case with no rare
    // members should not ask for its rare part to write.
    if (rare)
        rare(c.rareToWrite());
    return c;
}

// What few cases send reads as sent, each member alone and all together, and
// a case that sends none of them, or sends them empty, zero or of another kind,
// has no part of its own made for them: a list of thousands would otherwise
// make one for every case.
void TestLegalCase::rareParts_data()
{
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<LegalCase>("want");
    // Tells whether the reading is expected to have made a rare part of its own for the case.
    QTest::addColumn<bool>("made");
    using Rare = LegalCase::Rare;
    QTest::newRow("none") << QByteArray() << listedCase() << false;
    QTest::newRow("opposing id") << QByteArray(R"("opposingId":"512345678")")
                                 << listedCase([](Rare &r) { r.opposingId = "512345678"; }) << true;
    QTest::newRow("minimum fee") << QByteArray(R"("percentMin":"3000")")
                                 << listedCase([](Rare &r) { r.percentMin = D("3000"); }) << true;
    // A minimum fee of zero does make the part, because the member is optional and zero differs
    // from missing. The same holds for retainer day 0 below.
    QTest::newRow("minimum fee of zero") << QByteArray(R"("percentMin":0)")
                                         << listedCase([](Rare &r) { r.percentMin = D("0"); }) << true;
    QTest::newRow("retainer day") << QByteArray(R"("retainerDay":5)")
                                  << listedCase([](Rare &r) { r.retainerDay = 5; }) << true;
    QTest::newRow("retainer day zero") << QByteArray(R"("retainerDay":"0")")
                                       << listedCase([](Rare &r) { r.retainerDay = 0; }) << true;
    QTest::newRow("ready") << QByteArray(R"("ready":"שלב 2")") << listedCase([](Rare &r) { r.ready = "שלב 2"; }) << true;
    QTest::newRow("ready index") << QByteArray(R"("readyIndex":2)") << listedCase([](Rare &r) { r.readyIndex = 2; })
                                 << true;
    QTest::newRow("milestone count") << QByteArray(R"("milestoneCount":"3")")
                                     << listedCase([](Rare &r) { r.milestoneCount = 3; }) << true;
    // The fraction is cut as in the other whole numbers, and 1 still differs from the default.
    QTest::newRow("drafts") << QByteArray(R"("drafts":1.9)") << listedCase([](Rare &r) { r.drafts = 1; }) << true;
    // A negative count is kept as sent, not raised to zero.
    QTest::newRow("negative links") << QByteArray(R"("links":-4)") << listedCase([](Rare &r) { r.links = -4; }) << true;
    // The 7 is not an object and is dropped, but the one readable conflict is enough to make the
    // part.
    QTest::newRow("conflicts") << QByteArray(R"("conflicts":[{"kind":"opposing_client","name":"Acme"},7])")
                               << listedCase([](Rare &r) { r.conflicts = {CaseConflict{"opposing_client", "Acme", ""}}; })
                               << true;
    QTest::newRow("link until") << QByteArray(R"("linkUntil":"2025-04-30")")
                                << listedCase([](Rare &r) { r.linkUntil = "2025-04-30"; }) << true;
    QTest::newRow("rates") << QByteArray(R"("rates":[{"userId":"u1","name":"כהן","rate":"350.50"}])")
                           << listedCase([](Rare &r) { r.rates = {CaseRate{"u1", "כהן", "350.5"}}; }) << true;
    // The members come in a different order from the ones set below, so the reading must not
    // depend on order. The rate row sends just a user id, hence the empty name and the text "0".
    QTest::newRow("all of them")
        << QByteArray(R"("rates":[{"userId":"u2"}],"links":2,"ready":"x","opposingId":"9","drafts":3,)"
                      R"("linkUntil":"2025-05-01","retainerDay":28,"readyIndex":1,"milestoneCount":4,)"
                      R"("percentMin":"15000","conflicts":[{"caseName":"א נ׳ ב"}])")
        << listedCase([](Rare &r) {
               r.rates = {CaseRate{"u2", "", "0"}};
               r.links = 2;
               r.ready = "x";
               r.opposingId = "9";
               r.drafts = 3;
               r.linkUntil = "2025-05-01";
               r.retainerDay = 28;
               r.readyIndex = 1;
               r.milestoneCount = 4;
               r.percentMin = D("15000");
               r.conflicts = {CaseConflict{"", "", "א נ׳ ב"}};
           })
        << true;
    // 0.5 and -0.2 are both cut to 0, so they equal the default and give no reason to make the
    // part. An empty list or text counts the same way.
    QTest::newRow("sent as their defaults")
        << QByteArray(R"("opposingId":"","ready":"","linkUntil":"","readyIndex":0,"milestoneCount":"0",)"
                      R"("drafts":0.5,"links":-0.2,"conflicts":[],"rates":[])")
        << listedCase() << false;
    // Values of a wrong kind must not make the part either, including the two optional members,
    // which stay missing here.
    QTest::newRow("of other kinds")
        << QByteArray(R"("opposingId":7,"ready":null,"linkUntil":{},"readyIndex":"x","milestoneCount":true,)"
                      R"("drafts":[],"links":null,"percentMin":"abc","retainerDay":null,"conflicts":{},"rates":"u1")")
        << listedCase() << false;
}

void TestLegalCase::rareParts()
{
    QFETCH(QByteArray, members);
    QFETCH(LegalCase, want);
    QFETCH(bool, made);
    // LISTED_CASE ends without its closing brace, so the row's members can be added after a comma;
    // the comma is left out when there are none, as JSON allows no trailing one.
    const QByteArray json = LISTED_CASE + (members.isEmpty() ? QByteArray() : ',' + members) + '}';
    const LegalCase got = LegalCase::of(J(json));
    // Compared before the whole case, so that a failure in the rare members is shown as such.
    QCOMPARE(got.rare(), want.rare());
    QVERIFY(got == want);
    // rare() gives the same defaults whether no part was made or one was made and left at its
    // defaults, so the comparison above cannot tell them apart. This is the check that catches a
    // needless part.
    QCOMPARE(got.rarePart.written(), made);
    // Read as a list's rows are, with the shared copies of an answer's decoding.
    const JsonTextShare shared;
    // The same JSON is read a second time under the share, which lasts to the end of the function;
    // both the values and the decision to make a part must come out as before.
    const LegalCase again = LegalCase::of(J(json));
    QVERIFY(again == want);
    QCOMPARE(again.rarePart.written(), made);
}

PELVO_TEST_APPLESS_MAIN(TestLegalCase)
#include "tst_legalcase.moc"
