// The rules of the work on a case: milestone chips and buttons, the clock's
// running text and when it asks, the WhatsApp phone and greeting, the billing
// sheet's mode, figures, preview and request, and the hours and cost bodies.

#include "Core/data/I18n.h"
#include "Core/data/records/Business.h"
#include "Core/ui/cases/CaseWork.h"
#include "tests/TestMain.h"

#include <QDateTime>
#include <QTest>

namespace {

// The text must be one that Decimal::strict accepts, because the result is dereferenced unchecked.
// Fixtures pass plain literals such as "3.5", with no grouping commas.
Decimal num(const char *text)
{
    return *Decimal::strict(QLatin1StringView(text));
}

// The offset written in the stamp counts, so 12:02:03+02:00 and 10:02:03Z give the same number of
// milliseconds.
qint64 stampAt(const char *stamp)
{
    return QDateTime::fromString(QString::fromLatin1(stamp), Qt::ISODate).toMSecsSinceEpoch();
}

// Bodies are compared as serialised text, so the tests pin the order of the keys and whether an
// optional key is there at all, not just the values.
QString bodyText(const JObj &o)
{
    return QString::fromUtf8(o.description());
}

// Entries built without a worker share the empty id, which is enough where a test needs open hours
// but no split by worker. The name is UTF-16 so that Hebrew literals pass unchanged; the id and
// state are Latin-1.
CaseTime timeEntry(const char *hours, const char *amount, const char *state, const char *worker = "",
               const char16_t *name = u"")
{
    CaseTime t;
    t.hours = num(hours);
    t.amount = num(amount);
    t.state = QString::fromLatin1(state);
    t.workerId = QString::fromLatin1(worker);
    t.worker = QString::fromUtf16(name);
    return t;
}

// The client flag decides where an open cost lands in the preview: true puts it on the costs card,
// false makes it a line of the fee card.
CaseCost costOf(const char16_t *what, const char *amount, bool client, const char *state, const char *voucher = "")
{
    CaseCost x;
    x.description = QString::fromUtf16(what);
    x.amount = num(amount);
    x.clientName = client;
    x.state = QString::fromLatin1(state);
    x.voucher = QString::fromLatin1(voucher);
    return x;
}

} // namespace

// Qt Test runs a slot once for each row of its _data partner. The functions under test take plain
// records and values, with the current time passed in as an argument, so no store or server is
// needed here.
class TstCaseWork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and every data row. pageText switches the language to
    // English, and without this reset the Hebrew texts expected elsewhere would depend on the
    // order of the tests.
    void init() { I18n::use(QStringLiteral("he")); }
    void steps_data();
    void steps();
    void clock_data();
    void clock();
    void waPhone_data();
    void waPhone();
    void pageText_data();
    void pageText();
    void untilAndOffice();
    void issueMode_data();
    void issueMode();
    void netFee_data();
    void netFee();
    void feeLinesByWorker();
    void previewCards();
    void issueRequest();
    void hoursAndCostBodies();
    void positiveAmounts_data();
    void positiveAmounts();
};

// An empty chip or button column means that none is given. The edit flag trades one for the other:
// a ready step has a button while editing and a chip when read only, whereas a paid step keeps its
// chip even while editing.
void TstCaseWork::steps_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("line");
    QTest::newRow("paid") << "paid" << true << "שולם" << "" << "";
    QTest::newRow("billed") << "billed" << false << "בדרישה" << "" << "";
    QTest::newRow("draft") << "draft" << true << "בטיוטה" << "" << "";
    QTest::newRow("ready, editing") << "ready" << true << "" << "חשבון עסקה" << "מוכן לחיוב";
    QTest::newRow("ready, read only") << "ready" << false << "מוכן לחיוב" << "" << "מוכן לחיוב";
    QTest::newRow("future, editing") << "future" << true << "" << "הושלם" << "טרם הגיע המועד";
    QTest::newRow("future, read only") << "future" << false << "עתידי" << "" << "טרם הגיע המועד";
    // A state the code doesn't know offers no action while editing. Read only, it borrows the chip
    // of a future step, but its line stays empty.
    QTest::newRow("unknown, editing") << "odd" << true << "" << "" << "";
    QTest::newRow("unknown, read only") << "odd" << false << "עתידי" << "" << "";
}

void TstCaseWork::steps()
{
    QFETCH(QString, state);
    QFETCH(bool, edit);
    QFETCH(QString, chip);
    QFETCH(QString, button);
    QFETCH(QString, line);
    CaseStep s;
    s.state = state;
    const auto c = caseStepChip(s, edit);
    QCOMPARE(c ? c->text : QString(), chip);
    // A failed QCOMPARE leaves the function, so by this point c is known to hold a chip and its
    // tone can be read.
    if (chip == u"מוכן לחיוב")
        QCOMPARE(c->tone, CaseTone::warn);
    QCOMPARE(caseStepButton(s, edit).value_or(QString()), button);
    QCOMPARE(caseStepLine(s), line);
}

// Elapsed time runs from the start, but the three hours before the clock asks run from the last
// confirmation if there is one. Started at 08:00 and confirmed at 12:00, the clock shows 05:00:00
// at 13:00 and isn't due; at 15:00 it shows 07:00:00 and is. The limit is inclusive.
void TstCaseWork::clock_data()
{
    QTest::addColumn<QString>("started");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<QString>("elapsed");
    QTest::addColumn<bool>("due");
    QTest::newRow("a second short of three hours")
        << "2025-03-07T08:00:00Z" << "" << stampAt("2025-03-07T10:59:59Z") << "02:59:59" << false;
    QTest::newRow("three hours") << "2025-03-07T08:00:00Z" << "" << stampAt("2025-03-07T11:00:00Z") << "03:00:00" << true;
    QTest::newRow("confirmed an hour ago")
        << "2025-03-07T08:00:00Z" << "2025-03-07T12:00:00Z" << stampAt("2025-03-07T13:00:00Z") << "05:00:00" << false;
    QTest::newRow("three hours after the confirmation")
        << "2025-03-07T08:00:00Z" << "2025-03-07T12:00:00Z" << stampAt("2025-03-07T15:00:00Z") << "07:00:00" << true;
    // Hours don't roll over into days: four days are 96 hours, and 08:00 to 12:02:03 adds 4:02:03,
    // giving 100:02:03 with a three-digit hour.
    QTest::newRow("a hundred hours") << "2025-03-07T08:00:00+02:00" << "" << stampAt("2025-03-11T12:02:03+02:00")
                                     << "100:02:03" << true;
    // A start later than now is held at zero rather than shown as a negative time.
    QTest::newRow("started ahead") << "2025-03-07T08:00:00Z" << "" << stampAt("2025-03-07T07:00:00Z") << "00:00:00" << false;
    // With no readable start there is nothing to count from, so the clock stays at zero and
    // doesn't ask.
    QTest::newRow("start unreadable") << "yesterday" << "" << stampAt("2025-03-07T07:00:00Z") << "00:00:00" << false;
    QTest::newRow("confirmation unreadable counts as none")
        << "2025-03-07T08:00:00Z" << "soon" << stampAt("2025-03-07T11:00:00Z") << "03:00:00" << true;
}

void TstCaseWork::clock()
{
    QFETCH(QString, started);
    QFETCH(QString, checked);
    QFETCH(qint64, now);
    QFETCH(QString, elapsed);
    QFETCH(bool, due);
    CaseTimer t;
    t.startedAt = started;
    t.checkedAt = checked;
    QCOMPARE(clockElapsed(t, now), elapsed);
    QCOMPARE(clockDue(t, now), due);
    // The key is the raw stamp, not a parsed time: a confirmation of "soon" is still the key,
    // although clockDue falls back to the start for that same row.
    QCOMPARE(clockStampKey(t), checked.isEmpty() ? started : checked);
}

// Non-digits are dropped first, then a leading 0 gives way to 972: 054-123-4567 becomes
// 0541234567, then 972541234567. An empty result means that no number could be made.
void TstCaseWork::waPhone_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("wa");
    QTest::newRow("mobile with dashes") << "054-123-4567" << "972541234567";
    QTest::newRow("international, spaces") << "+972 54 123 4567" << "972541234567";
    QTest::newRow("landline of nine digits") << "03-6123456" << "97236123456";
    // Ten digits alone aren't enough: without the leading 0 or the 972 prefix the number is
    // refused, not guessed at.
    QTest::newRow("ten digits without a 0") << "5412345678" << "";
    QTest::newRow("letters and brackets") << "(054) 123-4567 נייד" << "972541234567";
    // Digits of other scripts count as digits and come out as ASCII ones.
    QTest::newRow("Arabic-Indic digits") << "٠٥٤١٢٣٤٥٦٧" << "972541234567";
    QTest::newRow("empty") << "" << "";
}

void TstCaseWork::waPhone()
{
    QFETCH(QString, phone);
    QFETCH(QString, wa);
    QCOMPARE(lwWaPhone(phone), wa);
}

// The sentence needs the Hebrew word for office exactly once, so it is added before a bare name
// and not repeated when the name already starts with it.
void TstCaseWork::pageText_data()
{
    QTest::addColumn<QString>("office");
    QTest::addColumn<QString>("text");
    const QString head = QStringLiteral("שלום משה כהן, זה הקישור לדף שלך");
    QTest::newRow("office named משרד") << "משרד שחר" << head + " במשרד שחר: https://x/1";
    QTest::newRow("the name alone") << "שחר" << head + " במשרד שחר: https://x/1";
    QTest::newRow("spaces around") << " \tשחר " << head + " במשרד שחר: https://x/1";
    QTest::newRow("no office") << "" << head + ": https://x/1";
    QTest::newRow("blank office") << "  " << head + ": https://x/1";
}

void TstCaseWork::pageText()
{
    QFETCH(QString, office);
    QFETCH(QString, text);
    LegalCase c;
    // The space and the tab around the client's name must not reach the greeting, whose expected
    // text has single spaces.
    c.clientName = QStringLiteral(" משה כהן\t");
    QCOMPARE(lwPageText(c, QStringLiteral("https://x/1"), office), text);
    // The greeting is Hebrew in every language.
    I18n::use(QStringLiteral("en"));
    QCOMPARE(lwPageText(c, QStringLiteral("https://x/1"), office), text);
}

void TstCaseWork::untilAndOffice()
{
    // Ten in the morning UTC is the 31st in Israel as well, so this case doesn't pin the time zone
    // in which the date is read.
    QCOMPARE(lwUntilDate(QStringLiteral("2025-12-31T10:00:00Z")), QStringLiteral("31/12/2025"));
    QCOMPARE(lwUntilDate(QStringLiteral("later")), QStringLiteral("—"));
    Business b;
    b.legalName = QStringLiteral("שחר ושות׳ בע״מ");
    // A trade name of blanks counts as none, so the legal name is used.
    b.tradeName = QStringLiteral("  ");
    QCOMPARE(lwOfficeName(b), QStringLiteral("שחר ושות׳ בע״מ"));
    b.tradeName = QStringLiteral("משרד שחר");
    QCOMPARE(lwOfficeName(b), QStringLiteral("משרד שחר"));
    // No business gives an empty name, which lwPageText in turn takes as no office and leaves out
    // of the sentence.
    QCOMPARE(lwOfficeName(std::nullopt), QString());
}

// The choice goes in order: the picked chip, then the preset, then the case's figures. An unbilled
// fee or an open demand gives "paid", costs alone give "costs", and a case with nothing gives
// "demand".
void TstCaseWork::issueMode_data()
{
    QTest::addColumn<QString>("unbilled");
    QTest::addColumn<QString>("waiting");
    QTest::addColumn<QString>("costs");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("mode");
    QTest::newRow("nothing") << "0" << "0" << "0" << "" << "" << "demand";
    QTest::newRow("costs only") << "0" << "0" << "120" << "" << "" << "costs";
    QTest::newRow("a fee") << "500" << "0" << "120" << "" << "" << "paid";
    QTest::newRow("a demand open") << "0" << "300" << "0" << "" << "" << "paid";
    QTest::newRow("preset wins") << "500" << "0" << "0" << "" << "demand" << "demand";
    QTest::newRow("a chip wins over the preset") << "500" << "0" << "0" << "costs" << "demand" << "costs";
}

void TstCaseWork::issueMode()
{
    QFETCH(QString, unbilled);
    QFETCH(QString, waiting);
    QFETCH(QString, costs);
    QFETCH(QString, picked);
    QFETCH(QString, preset);
    QFETCH(QString, mode);
    LegalCase c;
    c.unbilled = *Decimal::strict(unbilled);
    c.waiting = *Decimal::strict(waiting);
    c.costs = *Decimal::strict(costs);
    // The leading :: is needed because this slot has the same name and would hide the free
    // function. An empty preset column becomes nullopt, while an empty pick is passed as it is.
    QCOMPARE(::issueMode(c, picked, preset.isEmpty() ? std::nullopt : std::optional(preset)), mode);
}

// The unbilled sum includes VAT, so the net is the sum divided by one plus the rate: 100 / 1.17 =
// 85.4700…, kept as 85.47. An exempt office has no VAT to take out, so 1180 stays 1180 whatever
// the rate.
void TstCaseWork::netFee_data()
{
    QTest::addColumn<QString>("unbilled");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<bool>("patur");
    QTest::addColumn<QString>("net");
    QTest::newRow("1180 at 18%") << "1180.00" << "0.18" << false << "1000";
    QTest::newRow("100 at 17%") << "100.00" << "0.17" << false << "85.47";
    QTest::newRow("negative, magnitude rounded") << "-100.00" << "0.17" << false << "-85.47";
    QTest::newRow("exempt") << "1180.00" << "0.18" << true << "1180";
}

void TstCaseWork::netFee()
{
    QFETCH(QString, unbilled);
    QFETCH(QString, vat);
    QFETCH(bool, patur);
    QFETCH(QString, net);
    LegalCase c;
    c.unbilled = *Decimal::strict(unbilled);
    c.patur = patur;
    QCOMPARE(issueNetFee(c, *Decimal::strict(vat)), *Decimal::strict(net));
}

void TstCaseWork::feeLinesByWorker()
{
    LegalCase c;
    c.unbilled = num("3540"); // net 3000 at 18%
    c.hoursOpen = num("5.5");
    // Hours another draft holds are that draft's: not offered again, as billed ones are not.
    c.time = {timeEntry("3.5", "1750", "open", "u1", u"עו״ד שחר"), timeEntry("2", "900", "open", "u2", u"עו״ד נועה"),
              timeEntry("1", "0", "open", "u3", u"עו״ד רז"), timeEntry("4", "1800", "billed", "u4", u"עו״ד גל"),
              timeEntry("1.5", "675", "draft", "u5", u"עו״ד טל")};
    // Two of the five entries are left: u3 has a zero amount, u4 is billed and u5 sits in another
    // draft.
    QCOMPARE(issueOpenHours(c).size(), 2);
    const IssuePreview p = issuePreview(c, QStringLiteral("demand"), num("0.18"));
    const QList<QPair<QString, QString>> lines = p.cards.first().lines;
    // The left-to-right mark before the shekel sign is part of the expected text; it keeps sign
    // and digits in order inside right-to-left Hebrew.
    const QString lrm = QStringLiteral("\u200E");
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], (QPair<QString, QString>{QStringLiteral("עו״ד שחר · 3.5 שעות"), lrm + u"₪1,750.00"}));
    QCOMPARE(lines[1], (QPair<QString, QString>{QStringLiteral("עו״ד נועה · 2 שעות"), lrm + u"₪900.00"}));
    // What the workers' hours don't explain goes on a general fee line: 3000 - 1750 - 900 = 350.
    QCOMPARE(lines[2], (QPair<QString, QString>{QStringLiteral("שכר טרחה"), lrm + u"₪350.00"}));
    // VAT is the gross less the net, 3540 - 3000 = 540, so the four lines add up to the unbilled
    // sum.
    QCOMPARE(lines[3], (QPair<QString, QString>{QStringLiteral("מע״מ (18%)"), lrm + u"₪540.00"}));
    // A net fee no more than what the hours hold: no remainder line.
    c.unbilled = num("3127"); // net 2650
    // 3127 / 1.18 = 2650, exactly 1750 + 900, which leaves the two workers and the VAT line.
    QCOMPARE(issuePreview(c, QStringLiteral("demand"), num("0.18")).cards.first().lines.size(), 3);
    // One worker: the single fee line with the case's open hours.
    c.time = {timeEntry("3.5", "1750", "open", "u1"), timeEntry("2", "900", "open", "u1")};
    const auto one = issuePreview(c, QStringLiteral("demand"), num("0.18")).cards.first().lines;
    QCOMPARE(one.first().first, QStringLiteral("שכר טרחה (5.5 שעות)"));
}

void TstCaseWork::previewCards()
{
    LegalCase c;
    c.unbilled = num("1180");
    c.waiting = num("200");
    // One cost for each path: the open client cost gets the receipt card, the open office cost
    // joins the fee card, and the one already done appears on neither.
    c.costsList = {costOf(u"אגרה", "54.50", true, "open", "123"), costOf(u"שליחות", "80", false, "open"),
                   costOf(u"ישנה", "99", true, "done")};
    const IssuePreview paid = issuePreview(c, QStringLiteral("paid"), num("0.18"));
    // The payment is 1180 + 54.50 = 1,234.50; the 200 still waiting on an earlier demand stays
    // out.
    QCOMPARE(paid.header, QStringLiteral("תשלום אחד מהלקוח (\u200E₪1,234.50) מתפצל למסמכים נפרדים:"));
    QCOMPARE(paid.cards.size(), 2);
    QCOMPARE(paid.cards[0].title, QStringLiteral("1 · חשבונית מס - קבלה"));
    QCOMPARE(paid.cards[0].tag, QStringLiteral("הכנסה · 18% מע״מ"));
    // The office's courier is a cost of its own, not fee; the lines add up to the
    // card's total, and the open demand, paid on a receipt of its own, is told
    // apart from the payment's sum.
    const QString lrm = QStringLiteral("\u200E");
    // Net of VAT the 1180 is 1000, and the courier's 80 comes out of that: 920 + 80 + 180 = 1180.
    // The office cost is already inside the unbilled sum and must not be added on top.
    QCOMPARE(paid.cards[0].lines,
             (QList<QPair<QString, QString>>{{QStringLiteral("שכר טרחה"), lrm + u"₪920.00"},
                                              {QStringLiteral("שליחות"), lrm + u"₪80.00"},
                                              {QStringLiteral("מע״מ (18%)"), lrm + u"₪180.00"}}));
    QCOMPARE(paid.cards[0].total, num("1180"));
    QCOMPARE(paid.note, QStringLiteral("הדרישה הפתוחה בתיק (\u200E₪200) לא בסכום הזה: את התשלום עליה רושמים בקבלה מהדרישה עצמה."));
    // The open 200 is still on the case, but the note belongs to the "paid" mode, where a payment
    // is being recorded.
    QCOMPARE(issuePreview(c, QStringLiteral("demand"), num("0.18")).note, QString());
    QCOMPARE(paid.cards[1].title, QStringLiteral("2 · קבלה בלבד (ללא מס)"));
    QCOMPARE(paid.cards[1].tone, CaseTone::pass);
    QCOMPARE(paid.cards[1].total, num("54.5"));
    QCOMPARE(paid.cards[1].lines.first().first, QStringLiteral("אגרה · שובר 123"));
    QCOMPARE(paid.cards[1].lines.last(), (QPair<QString, QString>{QStringLiteral("מע״מ"), QStringLiteral("ללא")}));
    // An exempt office: a receipt, no VAT line.
    c.patur = true;
    const IssuePreview exempt = issuePreview(c, QStringLiteral("paid"), num("0.18"));
    QCOMPARE(exempt.cards[0].title, QStringLiteral("1 · קבלה"));
    for (const auto &l : exempt.cards[0].lines)
        QVERIFY(!l.first.startsWith(u"מע״מ"));
    // Nothing to bill but client costs: only the costs card, still numbered 2.
    c.patur = false;
    c.unbilled = Decimal();
    c.waiting = Decimal();
    // The courier cost is still in the list, yet it brings up no fee card by itself once nothing
    // is unbilled.
    const IssuePreview costsOnly = issuePreview(c, QStringLiteral("paid"), num("0.18"));
    QCOMPARE(costsOnly.cards.size(), 1);
    QCOMPARE(costsOnly.cards[0].title, QStringLiteral("2 · קבלה בלבד (ללא מס)"));
    QCOMPARE(costsOnly.note, QString());
    QCOMPARE(costsOnly.header, QStringLiteral("תשלום אחד מהלקוח (\u200E₪54.50) מתפצל למסמכים נפרדים:"));
    // A demand: a tax invoice only when the case asks for one and the office charges VAT.
    c.unbilled = num("1000");
    c.feeDoc = QStringLiteral("tax_invoice");
    const IssuePreview demand = issuePreview(c, QStringLiteral("demand"), num("0.18"));
    QCOMPARE(demand.cards[0].title, QStringLiteral("1 · חשבונית מס"));
    // On a demand the client's costs are an appendix to be refunded, not a receipt, since no money
    // has come in yet.
    QCOMPARE(demand.cards[1].title, QStringLiteral("2 · נספח החזר אגרות"));
    c.feeDoc = QStringLiteral("proforma");
    QCOMPARE(issuePreview(c, QStringLiteral("demand"), num("0.18")).cards[0].title, QStringLiteral("1 · חשבון עסקה"));
    // The mode narrows the cards even though 1000 is still unbilled. The title has no number here,
    // unlike the lone costs card of the "paid" mode.
    const IssuePreview costs = issuePreview(c, QStringLiteral("costs"), num("0.18"));
    QCOMPARE(costs.cards.size(), 1);
    QCOMPARE(costs.cards[0].title, QStringLiteral("קבלה בלבד (ללא חשבונית מס)"));
}

void TstCaseWork::issueRequest()
{
    LegalCase c;
    c.time = {timeEntry("2", "900", "open")};
    const LocalDate day(2025, 3, 7);
    // The last two texts are withholding, then compensation. The blank one is left out of the body
    // altogether, while " 1,5 " is trimmed and its decimal comma sent as a point.
    QCOMPARE(bodyText(issueBody(c, QStringLiteral("paid"), QStringLiteral("cheque"), day, QString(), QStringLiteral(" 1,5 "),
                            true)),
             QStringLiteral(R"({"mode":"paid","methodKey":"cheque","paidDate":"2025-03-07","compensation":"1.5","hoursReport":true})"));
    // Costs never attach the hours; an amount typed in a hidden field still goes.
    QCOMPARE(bodyText(issueBody(c, QStringLiteral("costs"), QStringLiteral("transfer"), day, QStringLiteral("1,234.50"),
                            QString(), true)),
             QStringLiteral(R"({"mode":"costs","methodKey":"transfer","paidDate":"2025-03-07","withholding":"1234.50","hoursReport":false})"));
    c.time.clear();
    // The report was asked for, but with no open hours on the case there is nothing to attach, so
    // the flag goes as false.
    QVERIFY(bodyText(issueBody(c, QStringLiteral("demand"), QStringLiteral("transfer"), day, {}, {}, true))
                .endsWith(u"\"hoursReport\":false}"));
    QCOMPARE(issueDoneText(1), QStringLiteral("הטיוטה מוכנה להפקה"));
    QCOMPARE(issueDoneText(3), QStringLiteral("נפתחו 3 טיוטות. מפיקים אותן אחת אחרי השנייה"));
    QCOMPARE(issueReportName(LocalDate(2025, 3, 7)), QStringLiteral("פירוט שעות - מרץ 2025.pdf"));
}

void TstCaseWork::hoursAndCostBodies()
{
    const LocalDate day(2025, 3, 7);
    // With a worker count of 1 the id is left out; the count of 3 below sends it. A blank
    // description is still sent, as an empty string.
    QCOMPARE(bodyText(hoursBody(QStringLiteral("1,5"), day, QStringLiteral("  \t"), 1, QStringLiteral("u1"))),
             QStringLiteral(R"({"hours":"1.5","date":"2025-03-07","description":""})"));
    // A comma before exactly three digits groups thousands, so "1,234" is 1234, while "1,5" above
    // is one and a half.
    QCOMPARE(bodyText(hoursBody(QStringLiteral("1,234"), day, QStringLiteral(" כתב תביעה "), 3, QStringLiteral("u2"))),
             QStringLiteral(R"({"hours":"1234","date":"2025-03-07","description":"כתב תביעה","workerId":"u2"})"));
    QCOMPARE(bodyText(costBody(QStringLiteral("court"), QStringLiteral(" אגרה "), QStringLiteral("12,5"), day, true,
                           QStringLiteral(" 88 "))),
             QStringLiteral(R"({"kind":"court","description":"אגרה","amount":"12.5","spentOn":"2025-03-07","clientName":true,"voucher":"88"})"));
    // An exempt office adds no VAT to a cost it passes on, so its label lacks the suffix that the
    // next check expects.
    QCOMPARE(costSides(true)[1].second, QStringLiteral("ע״ש המשרד"));
    QCOMPARE(costSides(false)[1].second, QStringLiteral("ע״ש המשרד · + מע״מ"));
    QCOMPARE(costExplain(false, true).second, QStringLiteral("כשהקבלה המקורית על שם המשרד, ההוצאה מצטרפת לשכר הטרחה."));
    // Fees of these kinds start out as paid in the client's name; the courier and appraiser below
    // start as the office's own.
    for (const char *kind : {"court", "registry", "other"})
        QVERIFY(costKindClient(QString::fromLatin1(kind)));
    for (const char *kind : {"courier", "appraiser"})
        QVERIFY(!costKindClient(QString::fromLatin1(kind)));
}

// An empty "sent" column stands for no value. Zero and negative sums are refused just like
// letters, so a caller gets either a positive amount in plain point notation or nothing.
void TstCaseWork::positiveAmounts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::newRow("grouped with a point") << "1,234.50" << "1234.50";
    QTest::newRow("decimal comma") << "12,5" << "12.5";
    QTest::newRow("grouping comma") << "1,234" << "1234";
    QTest::newRow("zero") << "0" << "";
    QTest::newRow("negative") << "-1" << "";
    QTest::newRow("letters") << "abc" << "";
    QTest::newRow("empty") << "" << "";
}

void TstCaseWork::positiveAmounts()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QCOMPARE(lwPositive(typed).value_or(QString()), sent);
}

PELVO_TEST_GUILESS_MAIN(TstCaseWork)
#include "tst_casework.moc"
