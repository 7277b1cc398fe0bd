// The deposit and withdrawal sheet's rules: the kind shown, the purposes drawn
// from and used, the balance, the proposed offset, the checks of a press, the
// body by kind and by the per-purpose switch, and the toast of the answer.

#include "Core/data/records/CasesPage.h"
#include "Core/ui/cases/TrustRules.h"
#include "tests/TestMain.h"

#include <QTest>


namespace {

// The text must be one that Decimal::strict accepts, as its result is dereferenced at once.
// Amounts that are meant to be bad, such as "abc", go into the form's text fields instead.
Decimal trustDec(const char *text)
{
    return *Decimal::strict(QLatin1StringView(text));
}

// Builds a case whose held money is split by purpose in `by`, which may be empty. `unbilled` and
// `waiting` together make the fees to bill: 1000 and 2000 give the 3000 that the checks and the
// offset body work with.
LegalCase trustCase(std::initializer_list<std::pair<const char *, const char *>> by, const char *unbilled = "0",
                const char *waiting = "0")
{
    LegalCase c;
    c.id = QStringLiteral("k1");
    // Fixed, and not the sum of `by`. It differs from each per-purpose amount in the tables, so a
    // balance of 12000 can only have come from the whole trust.
    c.trust = trustDec("12000");
    for (const auto &[k, v] : by)
        c.trustBy.insert(QString::fromLatin1(k), trustDec(v));
    c.unbilled = trustDec(unbilled);
    c.waiting = trustDec(waiting);
    return c;
}

// `kind0` stands in for a kind only while `kind` is empty; both are empty by default. offAmt is
// left as the form makes it, which trustOffText answers with the proposal, unlike an offAmt set to
// an empty string.
TrustForm trustSheetOf(bool deposit, const char *kind0 = "", const char *kind = "")
{
    TrustForm f;
    f.deposit = deposit;
    f.kind0 = QString::fromLatin1(kind0);
    f.kind = QString::fromLatin1(kind);
    // A fixed day, so that the body's movedOn can be compared as text: 2026-03-09.
    f.date = LocalDate(2026, 3, 9);
    return f;
}

// Money texts carry a left-to-right mark before the shekel sign.
QString trustShek(QString text)
{
    // Works on its own copy of the text. A text without the sign, the empty one included, comes
    // back unchanged, so each row's error can go through here.
    return text.replace(QStringLiteral("₪"), QStringLiteral("\u200E₪"));
}

// An agreement with an id and a name. It can be put on the form or on the case, and trustCheck has
// to take either.
CaseFile signedAgreement()
{
    CaseFile file;
    file.id = QStringLiteral("f1");
    file.name = QStringLiteral("הסכם.pdf");
    return file;
}

} // namespace

// The slots share no state: each builds its own case, form, move or reply and hands it to the free
// functions of the rules, so they can run in any order. Qt Test pairs a table with its test by
// name, so a slot and its _data slot have to be renamed together.
class TstTrustRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kindShown();
    void purposes_data();
    void purposes();
    void offsetProposal_data();
    void offsetProposal();
    void checks_data();
    void checks();
    void bodyByKind();
    void bodyOfOffset();
    void toast();
    void canUndo_data();
    void canUndo();
    void moveTexts_data();
    void moveTexts();
};

void TstTrustRules::kindShown()
{
    // The order is the chosen kind, then kind0, then the default of the direction: "deposit" for
    // money coming in, "third" for money going out.
    QCOMPARE(trustCur(trustSheetOf(true)), QStringLiteral("deposit"));
    QCOMPARE(trustCur(trustSheetOf(false)), QStringLiteral("third"));
    QCOMPARE(trustCur(trustSheetOf(false, "offset")), QStringLiteral("offset"));
    QCOMPARE(trustCur(trustSheetOf(false, "offset", "refund")), QStringLiteral("refund"));
    QCOMPARE(trustTitle(trustSheetOf(false, "offset")), QStringLiteral("קיזוז שכר טרחה"));
    QCOMPARE(trustTitle(trustSheetOf(false)), QStringLiteral("משיכה או העברה מנאמנות"));
    QCOMPARE(trustTitle(trustSheetOf(true)), QStringLiteral("קבלת פיקדון"));
    // "other" is a kind no other test here uses. It still gets texts: the button speaks of an
    // offset and the party label of a fee or an expense.
    QCOMPARE(trustButton(QStringLiteral("other")), QStringLiteral("קיזוז ופתיחת טיוטת מס-קבלה"));
    QCOMPARE(trustPartyLabel(QStringLiteral("other")), QStringLiteral("האגרה או ההוצאה"));
}

// A withdrawal with the switch on lists the purposes it may draw from, uses the chosen one if it
// is in that list and otherwise the first, and shows what that purpose holds. A deposit and the
// switched-off sheet have an empty list, and "fees" is their source when no purpose is chosen.
void TstTrustRules::purposes_data()
{
    QTest::addColumn<QString>("held"); // "deal", "two" or "none"
    QTest::addColumn<bool>("deposit");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("purpose");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QStringList>("from");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("bal");

    const QString deal = QStringLiteral("deal");
    const QString two = QStringLiteral("two");
    // The case also has "fees" at 0, and that purpose is not listed: having a key in trustBy is
    // not enough, it must hold money.
    QTest::newRow("deal only") << deal << false << "" << "" << true << QStringList{"deal"} << "deal" << "500";
    // The first of the list is used, not the largest: fees with 300, though compensation holds
    // 900.
    QTest::newRow("two, none chosen") << two << false << "" << "" << true << QStringList{"fees", "compensation"}
                                      << "fees" << "300";
    QTest::newRow("two, compensation chosen") << two << false << "refund" << "compensation" << true
                                              << QStringList{"fees", "compensation"} << "compensation" << "900";
    // A choice that is not in the list is passed over without an error, and the source falls back
    // to "deal" with its 500.
    QTest::newRow("chosen outside from") << deal << false << "refund" << "compensation" << true << QStringList{"deal"}
                                         << "deal" << "500";
    // This kind is tied to fees whatever else is held, so the 500 under "deal" is not offered and
    // the balance is 0.
    QTest::newRow("fee draws on fees") << deal << false << "fee" << "" << true << QStringList{"fees"} << "fees" << "0";
    // With nothing held the list still has one entry, "fees", so there is a source to name and a
    // balance of 0 to show.
    QTest::newRow("nothing held") << QStringLiteral("none") << false << "" << "" << true << QStringList{"fees"} << "fees" << "0";
    QTest::newRow("switch off: the whole trust") << deal << false << "" << "" << false << QStringList{} << "fees"
                                                 << "12000";
    // A deposit takes the chosen purpose as it stands, with no list to be checked against.
    QTest::newRow("deposit, purpose chosen") << deal << true << "" << "deal" << true << QStringList{} << "deal" << "500";
    QTest::newRow("deposit, none chosen") << deal << true << "" << "" << true << QStringList{} << "fees" << "0";
}

void TstTrustRules::purposes()
{
    QFETCH(QString, held);
    // The words "deal" and "two" pick their split; any other word gives a case with no purposes at
    // all.
    const LegalCase c = held == u"deal"  ? trustCase({{"deal", "500"}, {"fees", "0"}})
                        : held == u"two" ? trustCase({{"fees", "300"}, {"compensation", "900"}})
                                         : trustCase({});
    QFETCH(bool, deposit);
    QFETCH(QString, kind);
    QFETCH(QString, purpose);
    QFETCH(bool, checked);
    QFETCH(QStringList, from);
    QFETCH(QString, source);
    QFETCH(QString, bal);
    TrustForm f = trustSheetOf(deposit);
    f.kind = kind;
    f.purpose = purpose;
    QCOMPARE(QStringList(trustFrom(c, f, checked)), from);
    QCOMPARE(trustSource(c, f, checked), source);
    QCOMPARE(trustBal(c, f, checked), trustDec(bal.toLatin1().constData()));
}

// The proposal is the lesser of the fees to bill and the money held for fees, and not below zero:
// 3000 against 2000 gives 2000, and 3000 against -10 gives 0. The text is plain, without grouping
// or trailing zeros, so 1234.50 reads 1234.5.
void TstTrustRules::offsetProposal_data()
{
    QTest::addColumn<QString>("fees");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("held is less") << "3000" << "2000" << "2000";
    QTest::newRow("fees are less") << "3000" << "5000" << "3000";
    QTest::newRow("fractional") << "1234.50" << "5000" << "1234.5";
    QTest::newRow("negative held") << "3000" << "-10" << "0";
}

void TstTrustRules::offsetProposal()
{
    QFETCH(QString, fees);
    QFETCH(QString, held);
    QFETCH(QString, proposed);
    // The fees go in as `unbilled` while `waiting` stays 0, so `unbilled` alone is the fee side of
    // the comparison.
    LegalCase c = trustCase({{"fees", held.toLatin1().constData()}}, fees.toLatin1().constData());
    TrustForm f = trustSheetOf(false, "offset");
    QCOMPARE(trustOffText(c, f, true), proposed);
    f.offAmt = QString(); // cleared by the user: stays empty, reads as 0
    QCOMPARE(trustOffText(c, f, true), QString());
    QCOMPARE(trustOffAmount(c, f, true), Decimal());
}

// All rows run against one case: 3000 of fees to bill and 5000 held for fees. The rows with two
// things wrong fix the order of the checks, since only the first message is given.
void TstTrustRules::checks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("agreed");
    QTest::addColumn<QString>("typed"); // the amount, or the offset amount ("-": the proposal)
    QTest::addColumn<QString>("error");  // empty: passes

    QTest::newRow("offset without agreement") << "offset" << false << "-"
                                              << "לקיזוז מהפיקדון צריך לצרף את הסכם שכר הטרחה החתום";
    // The amount is bad too, but the missing agreement is reported first.
    QTest::newRow("offset without agreement, bad amount") << "offset" << false << "abc"
                                                          << "לקיזוז מהפיקדון צריך לצרף את הסכם שכר הטרחה החתום";
    QTest::newRow("offset cleared") << "offset" << true << "" << "יש לכתוב סכום לקיזוז";
    QTest::newRow("offset negative") << "offset" << true << "-5" << "יש לכתוב סכום לקיזוז";
    // 3000.5 is under the 5000 held, so only the limit of the fees to bill is broken.
    QTest::newRow("offset above fees") << "offset" << true << "3000.5" << "שכר הטרחה לחיוב ₪3,000";
    // 6000 breaks both limits, 3000 and 5000. The answer names the balance, so that limit is
    // looked at before the fees.
    QTest::newRow("offset above balance") << "offset" << true << "6000" << "בכסף לשכר טרחה ולהוצאות ₪5,000 בלבד";
    // The proposal is 3000, the lesser of 3000 and 5000, which sits exactly on the fee limit and
    // passes.
    QTest::newRow("offset proposal") << "offset" << true << "-" << "";
    QTest::newRow("deposit empty") << "deposit" << false << "" << "יש לכתוב סכום";
    QTest::newRow("deposit letters") << "deposit" << false << "abc" << "יש לכתוב סכום";
    QTest::newRow("deposit grouped") << "deposit" << false << "1,250" << "";
    // Only an offset is held to the balance here. This withdrawal passes with 999999 against 5000
    // held.
    QTest::newRow("withdrawal above balance passes") << "third" << false << "999999" << "";
}

void TstTrustRules::checks()
{
    QFETCH(QString, kind);
    QFETCH(bool, agreed);
    QFETCH(QString, typed);
    QFETCH(QString, error);
    LegalCase c = trustCase({{"fees", "5000"}}, "1000", "2000");
    TrustForm f = trustSheetOf(kind == u"deposit", "", kind.toLatin1().constData());
    if (agreed)
        f.agreement = signedAgreement();
    // For "-" offAmt stays unset, so the proposal is what gets checked. The dash itself lands in
    // `amount`, which an offset does not read, or the proposal row would fail.
    if (kind == u"offset" && typed != u"-")
        f.offAmt = typed;
    else
        f.amount = typed;
    const auto got = trustCheck(c, f, true);
    // No error and an empty error text compare as equal here, which lets the passing rows leave
    // the column empty.
    QCOMPARE(got.value_or(QString()), trustShek(error));
    // The case's own agreement counts as well.
    if (!agreed && kind == u"offset") {
        // The form still has no agreement. With the case's own one the first answer must change:
        // the proposal then passes, and "abc" can no longer be answered with the missing
        // agreement.
        c.agreementFile = signedAgreement();
        QVERIFY(trustCheck(c, f, true) != got);
    }
}

// One form goes through two kinds, to show that the kind alone decides where the typed party goes:
// into "note" for a fee, into "party" for a third party. The other of the two keys is empty.
void TstTrustRules::bodyByKind()
{
    const LegalCase c = trustCase({{"deal", "500"}});
    TrustForm f = trustSheetOf(false, "", "fee");
    // A comma before one digit is read as a decimal point, giving 12.5; in "1,250" further down it
    // groups thousands, giving 1250.
    f.amount = QStringLiteral("12,5");
    f.party = QStringLiteral(" \tאגרת פתיחת תיק \t");
    f.ref = QStringLiteral("  77\n");
    const JObj fee = trustBody(c, f, true);
    // Compares the order of the keys as well as their names.
    QCOMPARE(fee.keys(), (QStringList{"kind", "amount", "movedOn", "party", "note", "reference", "purpose"}));
    QCOMPARE(fee.text("amount"), QStringLiteral("12.5"));
    QCOMPARE(fee.text("movedOn"), QStringLiteral("2026-03-09"));
    QCOMPARE(fee.text("party"), QString());
    QCOMPARE(fee.text("note"), QStringLiteral("אגרת פתיחת תיק"));
    QCOMPARE(fee.text("reference"), QStringLiteral("77\n")); // line breaks stay
    // The case holds money only under "deal", yet a fee names "fees", as in the purposes table.
    QCOMPARE(fee.text("purpose"), QStringLiteral("fees"));

    f.kind = QStringLiteral("third");
    f.amount = QStringLiteral("1,250");
    const JObj third = trustBody(c, f, true);
    QCOMPARE(third.text("amount"), QStringLiteral("1250"));
    QCOMPARE(third.text("party"), QStringLiteral("אגרת פתיחת תיק"));
    QCOMPARE(third.text("note"), QString());
    // With no purpose chosen, the body carries the source the sheet falls back to, here the only
    // purpose held.
    QCOMPARE(third.text("purpose"), QStringLiteral("deal"));

    TrustForm d = trustSheetOf(true);
    d.amount = QStringLiteral("8000");
    const JObj off = trustBody(c, d, false); // the switch off: no purpose
    // The key is left out altogether rather than sent empty.
    QVERIFY(!off.contains("purpose"));
    QCOMPARE(off.text("kind"), QStringLiteral("deposit"));
}

// An offset has a body of its own, without date, party or purpose. The amount is sent only when it
// is less than the fees to bill: with 3000 to bill, 2000 held sends "2000", while 5000 held covers
// it all and sends no amount.
void TstTrustRules::bodyOfOffset()
{
    const LegalCase low = trustCase({{"fees", "2000"}}, "1000", "2000");
    TrustForm f = trustSheetOf(false, "offset");
    f.agreement = signedAgreement();
    const JObj part = trustBody(low, f, true);
    QCOMPARE(part.keys(), (QStringList{"kind", "amount", "notify"}));
    QCOMPARE(part.text("amount"), QStringLiteral("2000"));
    QCOMPARE(part.boolean("notify"), true);
    const LegalCase high = trustCase({{"fees", "5000"}}, "1000", "2000");
    // The first body had notify true without the test setting it; now it has to follow the form.
    f.notify = false;
    const JObj whole = trustBody(high, f, true);
    QVERIFY(!whole.contains("amount")); // the whole fees to bill
    QCOMPARE(whole.boolean("notify"), false);
}

// One reply is filled step by step, so each check also shows which field wins over those set
// before it.
void TstTrustRules::toast()
{
    CaseReply r;
    QCOMPARE(trustToast(r), QStringLiteral("נרשם בפיקדון"));
    r.docs = QStringList{QStringLiteral("d1"), QStringLiteral("d2")};
    QCOMPARE(trustToast(r), QStringLiteral("הטיוטה מוכנה להפקה"));
    r.notified = QStringLiteral("x");
    QCOMPARE(trustToast(r), QStringLiteral("הטיוטה מוכנה להפקה · פירוט הקיזוז נשלח ללקוח"));
    // docs and notified are still set, but the error text replaces the whole toast and is not
    // added to it.
    r.notifyError = QStringLiteral("לא נשלח");
    QCOMPARE(trustToast(r), QStringLiteral("לא נשלח"));
}

// The refusing rows, save the last, each change one thing from the passing "deposit" row, so a
// failure points at a single condition. An unknown kind can be undone: the rule refuses certain
// kinds and does not list the allowed ones.
void TstTrustRules::canUndo_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<bool>("settled");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("mayDraft");
    QTest::addColumn<bool>("ok");
    QTest::newRow("deposit") << "deposit" << false << false << true << true << true;
    QTest::newRow("third") << "third" << false << false << true << true << true;
    QTest::newRow("unknown kind") << "mystery" << false << false << true << true << true;
    QTest::newRow("no permission") << "deposit" << false << false << true << false << false;
    QTest::newRow("closed case") << "deposit" << false << false << false << true << false;
    QTest::newRow("counter entry") << "reverse" << false << false << true << true << false;
    QTest::newRow("reversed") << "deposit" << true << false << true << true << false;
    QTest::newRow("offset") << "offset" << false << false << true << true << false;
    QTest::newRow("costs") << "costs" << false << false << true << true << false;
    QTest::newRow("settled deposit") << "deposit" << false << true << true << true << false;
    QTest::newRow("settled refund") << "refund" << false << true << true << true << false;
}

void TstTrustRules::canUndo()
{
    QFETCH(QString, kind);
    QFETCH(bool, reversed);
    QFETCH(bool, settled);
    QFETCH(bool, active);
    QFETCH(bool, mayDraft);
    QFETCH(bool, ok);
    CaseMove m;
    m.kind = kind;
    m.reversed = reversed;
    m.settled = settled;
    LegalCase x;
    x.active = active;
    QCOMPARE(trustCanUndo(m, x, mayDraft), ok);
}

// A sign of 0 leaves the direction to the kind, plus for a deposit and minus for "third"; any
// other sign wins over the kind. The counter amount has the opposite sign and a mark at both ends.
void TstTrustRules::moveTexts_data()
{
    QTest::addColumn<QString>("kind");
    // Qt Test wants the streamed value to have exactly the column's type, hence the qint64 casts
    // in the rows.
    QTest::addColumn<qint64>("sign");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("party");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("reversesKind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("counter");
    const QString lrm = QStringLiteral("\u200E");
    QTest::newRow("deposit, no sign") << "deposit" << qint64(0) << "1500" << "משה" << "" << ""
                                      << "הפקדה · משה" << "+₪1,500" << lrm + "-₪1,500" + lrm;
    // A fraction is shown with two digits, 1500.5 as 1,500.50, while whole amounts have none. With
    // no party given, the note follows the kind's name.
    QTest::newRow("third, no sign") << "third" << qint64(0) << "1500.5" << "" << "שכ״ד" << ""
                                    << "העברה לצד ג׳ · שכ״ד" << "-₪1,500.50" << lrm + "+₪1,500.50" + lrm;
    QTest::newRow("negative deposit") << "deposit" << qint64(-1) << "10" << "" << "" << ""
                                      << "הפקדה" << "-₪10" << lrm + "+₪10" + lrm;
    QTest::newRow("unknown kind") << "mystery" << qint64(1) << "10" << "" << "" << "" << "mystery" << "+₪10"
                                  << lrm + "-₪10" + lrm;
    // The name is made from the kind that was reversed; the party "x" and the note are not shown.
    QTest::newRow("counter of a deposit") << "reverse" << qint64(-1) << "10" << "x" << "טעות" << "deposit"
                                          << "ביטול הפקדה" << "-₪10" << lrm + "+₪10" + lrm;
    // Only the bare word for a cancellation is given when an offset was reversed.
    QTest::newRow("counter of an offset") << "reverse" << qint64(1) << "10" << "" << "" << "offset" << "ביטול"
                                          << "+₪10" << lrm + "-₪10" + lrm;
}

void TstTrustRules::moveTexts()
{
    QFETCH(QString, kind);
    QFETCH(qint64, sign);
    QFETCH(QString, amount);
    QFETCH(QString, party);
    QFETCH(QString, note);
    QFETCH(QString, reversesKind);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QFETCH(QString, counter);
    CaseMove m;
    m.kind = kind;
    m.sign = sign;
    m.amount = trustDec(amount.toLatin1().constData());
    m.party = party;
    m.note = note;
    m.reversesKind = reversesKind;
    // Set for all rows, though trustReversesLine gives a text only where a deposit was reversed.
    m.reversesDate = QStringLiteral("2026-03-07");
    QCOMPARE(trustMoveName(m), name);
    // The sign stands inside the amount's left-to-right run, after its mark, so a
    // minus reads at the amount's left in a right-to-left line, where a plus does.
    QCOMPARE(trustMoveAmount(m), QChar(0x200E) + shown);
    QCOMPARE(trustCounterAmount(m), counter);
    QCOMPARE(trustReversesLine(m), reversesKind == u"deposit" ? QStringLiteral("נגד ההפקדה של 07/03/2026") : QString());
    // A date that cannot be read becomes a dash.
    m.date = QStringLiteral("nope");
    QCOMPARE(trustMoveDateLine(m), QStringLiteral("—"));
    m.date = QStringLiteral("2026-03-07");
    m.reference = QStringLiteral("44");
    QCOMPARE(trustMoveDateLine(m), QStringLiteral("07/03/2026 · אסמכתא 44"));
}

PELVO_TEST_GUILESS_MAIN(TstTrustRules)
#include "tst_trustrules.moc"
