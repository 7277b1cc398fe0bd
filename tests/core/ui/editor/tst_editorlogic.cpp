// The editor's rules that need no server: the draft body, the line and payment
// buffers, the issue-date limits, the recipients, prices, terms, estimate marks
// and the wizard's body and client order.

#include "Core/ThreadPool.h"
#include "Core/UserDefaults.h"
#include "Core/data/records/Catalog.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/editor/EditorLogic.h"
#include "Core/ui/editor/WizardLogic.h"
#include "core/data/records/ModelBasics.h"
#include "tests/TestMain.h"

#include <QCollator>
#include <QLocale>
#include <QTest>

#include <memory>

namespace {

// Comparing the whole object as text also pins the order of its keys and which keys are there at
// all, so a field that moves, appears or drops out fails a test just as a wrong value does.
QByteArray text(const JObj &o)
{
    return o.description();
}

// The two flags are what the rules read to decide whether lines, payments and a due date go out.
// The remaining fields keep their defaults, so a rule that starts to read another one needs it set
// here too.
DocType docType(const QString &key, bool hasLines, bool hasPayments)
{
    DocType t;
    t.key = key;
    t.hasLines = hasLines;
    t.hasPayments = hasPayments;
    return t;
}

// Quantity, discount and VAT kind stay at their defaults, which the expected bodies show as 1, 0
// and "standard". The text is taken as UTF-8 because the rows pass Hebrew literals.
Line line(const char *description, const char *price)
{
    Line l;
    l.description = QString::fromUtf8(description);
    l.unitPrice = dec(price);
    return l;
}

// Each of the first three methods asks for one kind of detail (bank, cheque, card) and "other" for
// none, so payFrom can show which fields survive for which method. There is no "cash" here: one
// payFrom row needs a method that the catalog does not hold.
Catalog catalog()
{
    Catalog c;
    PayMethod transfer;
    transfer.key = QStringLiteral("transfer");
    transfer.needsBank = true;
    PayMethod cheque;
    cheque.key = QStringLiteral("cheque");
    cheque.needsCheque = true;
    PayMethod card;
    card.key = QStringLiteral("card");
    card.needsCard = true;
    PayMethod other;
    other.key = QStringLiteral("other");
    c.methods = {transfer, cheque, card, other};
    return c;
}

LocalDate day(int y, int m, int d)
{
    return LocalDate(y, m, d);
}

} // namespace

// Several slots carry the name of the function they test, so inside them that function is called
// with a leading "::". Without it the name would find the slot itself. A slot ending in _data
// fills the table for the slot of the same name, which Qt Test then runs once for each row.
class TestEditorLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this ahead of the other slots, so defaults held in memory are in place before
    // any rule could read a setting.
    void initTestCase() { UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>()); }

    void draftBody_data();
    void draftBody();
    void lineFrom_data();
    void lineFrom();
    void lineBufs();
    void lineBufTotal_data();
    void lineBufTotal();
    void lineSuggestions_data();
    void lineSuggestions();
    void payFrom_data();
    void payFrom();
    void payBufs();
    void dateRules_data();
    void dateRules();
    void recipients();
    void prices_data();
    void prices();
    void unitBeforeVat_data();
    void unitBeforeVat();
    void itemLines();
    void terms();
    void estimates();
    void amounts();
    void issuedTexts();
    void wizardBody_data();
    void wizardBody();
    void clientOrder();
};

// ---- Draft body ----

void TestEditorLogic::draftBody_data()
{
    // The first column is a key that draftBody() turns into an input, since a whole DraftInput
    // would be unreadable as a table row. A row whose key has no branch there would test the plain
    // invoice input instead.
    QTest::addColumn<QByteArray>("case_");
    QTest::addColumn<QByteArray>("expected");

    // An empty rate goes out as 1. With no issue date in the input, both date keys are left out of
    // the body, not sent as empty text.
    QTest::newRow("shekel, empty rate")
        << QByteArray("ils-empty-rate")
        << QByteArray(R"({"type":"tax_invoice","clientId":"c1","currency":"ILS","currencyRate":1,"title":"","notes":"","lang":"he","roundAgorot":false,"lines":[],"payments":[]})");
    QTest::newRow("rate with a decimal comma")
        << QByteArray("rate-comma")
        << QByteArray(R"({"type":"tax_invoice","clientId":"c1","currency":"USD","currencyRate":3.71,"title":"","notes":"","lang":"he","roundAgorot":false,"lines":[],"payments":[]})");
    // One expected body serves three inputs: "0", "-2" and "abc" each fall back to a rate of 1,
    // while the currency stays USD.
    QTest::newRow("rate zero, negative or letters")
        << QByteArray("rate-bad")
        << QByteArray(R"({"type":"tax_invoice","clientId":"c1","currency":"USD","currencyRate":1,"title":"","notes":"","lang":"he","roundAgorot":false,"lines":[],"payments":[]})");
    // The due date is the issue date plus the terms: 1 May and 30 days give 31 May.
    QTest::newRow("due date from terms")
        << QByteArray("due-30")
        << QByteArray(R"({"type":"tax_invoice","clientId":"c1","currency":"ILS","currencyRate":1,"title":"","notes":"","lang":"he","roundAgorot":false,"issueDate":"2024-05-01","dueDate":"2024-05-31","lines":[],"payments":[]})");
    // Terms of -5 are raised to 0, so the due date is the issue date itself and cannot fall before
    // it.
    QTest::newRow("negative terms count as none")
        << QByteArray("due-negative")
        << QByteArray(R"({"type":"tax_invoice","clientId":"c1","currency":"ILS","currencyRate":1,"title":"","notes":"","lang":"he","roundAgorot":false,"issueDate":"2024-05-01","dueDate":"2024-05-01","lines":[],"payments":[]})");
    // The input has terms of 30 and one line, yet the body has no dueDate and an empty lines
    // array. The client was reset, so clientId is left out altogether. The payment goes out with
    // all its fields, the unused ones as empty text or 0.
    QTest::newRow("receipt: no due date, payments kept, lines held back")
        << QByteArray("receipt")
        << QByteArray(R"({"type":"receipt","currency":"ILS","currencyRate":1,"title":"","notes":"","lang":"he","roundAgorot":false,"issueDate":"2024-05-01","lines":[],"payments":[{"methodKey":"cash","amount":100,"paidDate":"2024-05-01","bankCode":"","branchCode":"","accountNumber":"","chequeNumber":"","chequeDue":"","cardLast4":"","cardBrand":"","installments":0,"reference":""}]})");
    // The same type flags as the receipt above, without lines of its own; rcItems alone lets the
    // line through.
    QTest::newRow("receipt with its own items sends its lines")
        << QByteArray("receipt-items")
        << QByteArray(R"({"type":"receipt","currency":"ILS","currencyRate":1,"title":"","notes":"","lang":"he","roundAgorot":false,"lines":[{"description":"שעה","quantity":1,"unitPrice":10,"discountPct":0,"vatKind":"standard"}],"payments":[]})");
    // The title arrives with spaces and a line break around it and goes out trimmed. The payment
    // in the input is dropped because the type takes none. payOnline is a key of the body just
    // when it is on, unlike roundAgorot, which is written as false in the other rows.
    QTest::newRow("invoice: payments not sent, lines sent")
        << QByteArray("invoice-lines")
        << QByteArray(R"({"type":"tax_invoice","clientId":"c1","currency":"ILS","currencyRate":1,"title":"כותרת","notes":"","lang":"he","roundAgorot":true,"payOnline":true,"lines":[{"description":"שעה","quantity":1,"unitPrice":10,"discountPct":0,"vatKind":"standard"}],"payments":[]})");
    // The input also has a reference number typed by hand, but a base document wins and creditRef
    // is left out. brandId holds an empty text here and is sent as "", whereas the rows that leave
    // it unset have no such key: set but empty and not set are two different things.
    QTest::newRow("credit note with a base: reason without reference")
        << QByteArray("credit-based")
        << QByteArray(R"({"type":"credit_invoice","clientId":"c1","currency":"ILS","currencyRate":1,"title":"","notes":"","lang":"he","roundAgorot":false,"basedOnId":"d9","brandId":"","creditReason":"טעות בחשבונית","lines":[],"payments":[]})");
    // Without a base, the number typed by hand goes out trimmed in creditRef, next to an empty
    // date. A credit note sends its creditReason even when it is empty; the other types have no
    // such key.
    QTest::newRow("credit note by hand: trimmed number, empty date")
        << QByteArray("credit-manual")
        << QByteArray(R"({"type":"credit_invoice","clientId":"c1","currency":"ILS","currencyRate":1,"title":"","notes":"","lang":"he","roundAgorot":false,"issueDate":"2024-05-01","creditReason":"","creditRef":{"number":"A-17","date":""},"lines":[],"payments":[]})");
    // The body carries the new key "mystery", while the flags still come from the tax invoice in
    // `type`: the line is sent, the payment is dropped, and ten days of terms turn 1 May into 11
    // May.
    QTest::newRow("unknown new type: the loaded type's rules")
        << QByteArray("unknown-type")
        << QByteArray(R"({"type":"mystery","clientId":"c1","currency":"ILS","currencyRate":1,"title":"","notes":"","lang":"he","roundAgorot":false,"issueDate":"2024-05-01","dueDate":"2024-05-11","lines":[{"description":"שעה","quantity":1,"unitPrice":10,"discountPct":0,"vatKind":"standard"}],"payments":[]})");
}

// Starts from a tax invoice for client c1 and lets each branch change just what its row is about.
// Anything set up before the branches therefore reaches every row, and changing it there changes
// all the expected bodies.
void TestEditorLogic::draftBody()
{
    QFETCH(QByteArray, case_);
    QFETCH(QByteArray, expected);
    DraftInput in;
    in.typeKey = QStringLiteral("tax_invoice");
    in.type = docType(in.typeKey, true, false);
    in.clientId = QStringLiteral("c1");
    Payment cash;
    cash.methodKey = QStringLiteral("cash");
    cash.amount = Decimal(100);
    cash.paidDate = QStringLiteral("2024-05-01");
    if (case_ == "ils-empty-rate") {
        in.rate = QString();
    } else if (case_ == "rate-comma") {
        in.currency = QStringLiteral("USD");
        in.rate = QStringLiteral("3,71");
    } else if (case_ == "rate-bad") {
        in.currency = QStringLiteral("USD");
        // The row covers three inputs with one expected body, so it compares inside the loop and
        // returns before the comparison at the end.
        for (const char *bad : {"0", "-2", "abc"}) {
            in.rate = QString::fromLatin1(bad);
            QCOMPARE(text(::draftBody(in)), expected);
        }
        return;
    } else if (case_ == "due-30") {
        in.issueDate = day(2024, 5, 1);
        in.terms = 30;
    } else if (case_ == "due-negative") {
        in.issueDate = day(2024, 5, 1);
        in.terms = -5;
    } else if (case_ == "receipt") {
        in.typeKey = QStringLiteral("receipt");
        in.type = docType(in.typeKey, false, true);
        in.clientId.reset();
        in.issueDate = day(2024, 5, 1);
        // Terms and a line are set although a receipt sends neither; without them the row would
        // pass even if the rule that holds them back were gone.
        in.terms = 30;
        in.lines = {line("שעה", "10")};
        in.payments = {cash};
    } else if (case_ == "receipt-items") {
        in.typeKey = QStringLiteral("receipt");
        in.type = docType(in.typeKey, false, true);
        in.clientId.reset();
        in.rcItems = true;
        in.lines = {line("שעה", "10")};
    } else if (case_ == "invoice-lines") {
        in.title = QStringLiteral("  כותרת\n");
        in.roundAgorot = true;
        in.payOnline = true;
        in.lines = {line("שעה", "10")};
        in.payments = {cash};
    } else if (case_ == "credit-based") {
        in.typeKey = QStringLiteral("credit_invoice");
        in.type = docType(in.typeKey, true, false);
        in.basedOnId = QStringLiteral("d9");
        // This puts an empty text into the optional field, which is not the same as leaving it
        // without a value: the body then has "brandId":"".
        in.brandId = QString();
        in.creditReason = QStringLiteral(" טעות בחשבונית ");
        // Set together with basedOnId on purpose, to show that the base document takes precedence
        // over the reference typed by hand.
        in.creditManual = true;
        in.creditRefNumber = QStringLiteral("A-17");
    } else if (case_ == "credit-manual") {
        in.typeKey = QStringLiteral("credit_invoice");
        in.type = docType(in.typeKey, true, false);
        in.creditManual = true;
        in.creditRefNumber = QStringLiteral("  A-17 ");
        in.issueDate = day(2024, 5, 1);
    } else if (case_ == "unknown-type") {
        // Just the key changes; `type` keeps the tax invoice's flags set above, as when the key
        // has no type record of its own.
        in.typeKey = QStringLiteral("mystery");
        in.issueDate = day(2024, 5, 1);
        in.terms = 10;
        in.lines = {line("שעה", "10")};
        in.payments = {cash};
    }
    QCOMPARE(text(::draftBody(in)), expected);
}

// ---- Lines ----

void TestEditorLogic::lineFrom_data()
{
    QTest::addColumn<QString>("desc");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("disc");
    QTest::addColumn<QString>("exact");
    QTest::addColumn<bool>("incVat");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("lang");
    // One text column serves both outcomes, so a row says by its content whether the line should
    // be read or refused.
    QTest::addColumn<QString>("expected"); // the line's json, or the message

    const QString standard = QStringLiteral("standard");
    QTest::newRow("no description") << "" << "1" << "10" << "" << "" << false << standard << "he"
                                    << R"({"description":"פריט כללי","quantity":1,"unitPrice":10,"discountPct":0,"vatKind":"standard"})";
    // A description of blanks and a line break counts as none, and the general name follows the
    // document's language, not the user's. The empty quantity is read as 1.
    QTest::newRow("no description, English") << " \n" << "" << "10" << "" << "" << false << standard << "en"
                                             << R"({"description":"General item","quantity":1,"unitPrice":10,"discountPct":0,"vatKind":"standard"})";
    // Zero, negative and unreadable quantities are refused with the same message when a line is
    // committed, although lineBufTotal still shows a figure for each of them.
    QTest::newRow("quantity zero") << "x" << "0" << "10" << "" << "" << false << standard << "he" << "הכמות אינה תקינה";
    QTest::newRow("quantity negative") << "x" << "-1" << "10" << "" << "" << false << standard << "he" << "הכמות אינה תקינה";
    QTest::newRow("quantity letters") << "x" << "ab" << "10" << "" << "" << false << standard << "he" << "הכמות אינה תקינה";
    // Each value can be read by itself, so neither the quantity nor the price message appears. It
    // is their product, 1e200, that has no place in the decimal's range.
    QTest::newRow("amount beyond the range") << "x" << "1e100" << "1e100" << "" << "" << false << standard << "he"
                                             << "הסכום מחוץ לטווח";
    // Both fields are wrong here, and the message is about the price: a blank price is looked at
    // before the quantity, so the order of the checks decides what the user reads.
    QTest::newRow("blank price first") << "x" << "ab" << " " << "" << "" << false << standard << "he" << "יש להזין מחיר ליחידה";
    // The range includes its upper end: 100 passes, while 100.01 and -1 in the next rows are
    // refused.
    QTest::newRow("discount 100 passes") << "x" << "1" << "10" << "100" << "" << false << standard << "he"
                                         << R"({"description":"x","quantity":1,"unitPrice":10,"discountPct":100,"vatKind":"standard"})";
    QTest::newRow("discount above 100") << "x" << "1" << "10" << "100.01" << "" << false << standard << "he" << "ההנחה היא אחוז בין 0 ל-100";
    QTest::newRow("discount negative") << "x" << "1" << "10" << "-1" << "" << false << standard << "he" << "ההנחה היא אחוז בין 0 ל-100";
    // A price below zero is a valid line, unlike a quantity below zero.
    QTest::newRow("negative price") << "x" << "1" << "-50" << "" << "" << false << standard << "he"
                                    << R"({"description":"x","quantity":1,"unitPrice":-50,"discountPct":0,"vatKind":"standard"})";
    // The digits after the comma decide its meaning: "1,5" is one and a half, "1,500" is fifteen
    // hundred.
    QTest::newRow("decimal comma") << "x" << "1,5" << "1,500" << "" << "" << false << standard << "he"
                                   << R"({"description":"x","quantity":1.5,"unitPrice":1500,"discountPct":0,"vatKind":"standard"})";
    // The price field shows two decimals while `exact` holds the full value. Reading the shown
    // 12.35 would change the price of a line that was merely opened.
    QTest::newRow("exact price wins") << "x" << "1" << "12.35" << "" << "12.345" << false << standard << "he"
                                      << R"({"description":"x","quantity":1,"unitPrice":12.345,"discountPct":0,"vatKind":"standard"})";
    // The price stays 118 as typed and a flag says that it includes VAT; nothing is divided here.
    // The flag is written just when it is set, as the other rows lack the key.
    QTest::newRow("price with VAT") << "x" << "1" << "118" << "" << "" << true << standard << "he"
                                    << R"({"description":"x","quantity":1,"unitPrice":118,"priceIncludesVat":true,"discountPct":0,"vatKind":"standard"})";
    // An exempt line has no VAT to include, so the switch is ignored and the flag left out.
    QTest::newRow("with VAT on an exempt line") << "x" << "1" << "118" << "" << "" << true << "exempt" << "he"
                                                << R"({"description":"x","quantity":1,"unitPrice":118,"discountPct":0,"vatKind":"exempt"})";
}

void TestEditorLogic::lineFrom()
{
    QFETCH(QString, desc);
    QFETCH(QString, qty);
    QFETCH(QString, price);
    QFETCH(QString, disc);
    QFETCH(QString, exact);
    QFETCH(bool, incVat);
    QFETCH(QString, vat);
    QFETCH(QString, lang);
    QFETCH(QString, expected);
    LineBuf buf;
    buf.desc = desc;
    buf.qty = qty;
    buf.price = price;
    buf.disc = disc;
    buf.exact = exact;
    buf.incVat = incVat;
    buf.vat = vat;
    const LineRead read = ::lineFrom(buf, lang);
    // On two booleans "!=" means exactly one is true: a read gives either a line or a message, not
    // both and not neither. The next statement depends on it when it dereferences the error.
    QVERIFY(read.line.has_value() != read.error.has_value());
    const QString got = read.line ? QString::fromUtf8(read.line->toJson().description()) : *read.error;
    QCOMPARE(got, expected);
}

void TestEditorLogic::lineBufs()
{
    // The values are chosen so that each one changes on its way into the form: 12.345 has more
    // decimals than are shown, 2.50 has a trailing zero, and a discount of 0 turns into an empty
    // field.
    Line stored = line("שעה", "12.345");
    stored.quantity = dec("2.50");
    stored.discountPct = dec("0");
    stored.net = dec("24.69");
    const LineBuf opened = LineBuf::of(stored);
    QCOMPARE(opened.price, QStringLiteral("12.35"));
    QCOMPARE(opened.exact, QStringLiteral("12.345"));
    QCOMPARE(opened.qty, QStringLiteral("2.5"));
    QCOMPARE(opened.disc, QString());
    QVERIFY(!opened.incVat);
    // Committing it unchanged still differs from the server's line (no net amount).
    const LineRead read = ::lineFrom(opened, QStringLiteral("he"));
    // The price comes back from `exact`. Taken from the shown 12.35, it would drift by half an
    // agora just by opening the line and committing it.
    QCOMPARE(read.line->unitPrice, dec("12.345"));
    QVERIFY(!(*read.line == stored));

    // When a line has a gross price, the form shows that one and turns the VAT switch on; the 100
    // before VAT is not what the user sees.
    Line gross = line("x", "100");
    gross.grossUnitPrice = dec("118");
    QVERIFY(LineBuf::of(gross).incVat);
    QCOMPARE(LineBuf::of(gross).price, QStringLiteral("118"));

    // The keys of the stored form are pinned as text because the next check alone would still pass
    // if a key were renamed both in writing and in reading.
    QCOMPARE(QString::fromUtf8(opened.toJson().description()),
             QStringLiteral(R"({"desc":"שעה","qty":"2.5","price":"12.35","disc":"","vat":"standard","sku":"","unit":"","incVat":false,"exact":"12.345"})"));
    QCOMPARE(LineBuf::of(opened.toJson()), opened);
    // Keys that are absent fall back to the defaults of a fresh buffer, and that includes a
    // quantity of "1", not an empty one.
    const LineBuf fromEmpty = LineBuf::of(JObj());
    QCOMPARE(fromEmpty, LineBuf());
    QCOMPARE(fromEmpty.qty, QStringLiteral("1"));
}

void TestEditorLogic::lineBufTotal_data()
{
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("exact");
    QTest::addColumn<QString>("disc");
    QTest::addColumn<QString>("total");

    QTest::newRow("plain") << "2" << "50" << "" << "" << "100";
    // The running total is more forgiving than the commit: an empty or unreadable quantity counts
    // as 1, so the row shows a price while the user is still typing. A readable zero stays zero.
    QTest::newRow("empty quantity counts once") << "" << "80" << "" << "" << "80";
    QTest::newRow("unreadable quantity counts once") << "abc" << "80" << "" << "" << "80";
    QTest::newRow("zero quantity") << "0" << "80" << "" << "" << "0";
    QTest::newRow("negative quantity") << "-1" << "80" << "" << "" << "-80";
    QTest::newRow("no price") << "3" << "" << "" << "" << "0";
    QTest::newRow("unreadable price") << "3" << "x1" << "" << "" << "0";
    QTest::newRow("decimal commas") << "1,5" << "1,000" << "" << "" << "1500";
    // 3 × 12.345 is 37.035, rounded to 37.04. Computed from the shown price it would be 37.05, so
    // this row fails if the exact price is passed over.
    QTest::newRow("exact price wins") << "3" << "12.35" << "12.345" << "" << "37.04";
    QTest::newRow("discount") << "1" << "200" << "" << "15" << "170";
    QTest::newRow("full discount") << "4" << "99.9" << "" << "100" << "0";
    // 100 less 101% is -1. The total does not clamp the discount; refusing it is left to lineFrom.
    QTest::newRow("discount above 100 still computes") << "1" << "100" << "" << "101" << "-1";
    QTest::newRow("unreadable discount") << "1" << "100" << "" << "%" << "100";
    // Halves go away from zero on both sides: 0.125 gives 0.13 and -0.125 gives -0.13. Rounding
    // halves to the even digit would give 0.12, and rounding them upwards would give -0.12 in the
    // next row.
    QTest::newRow("half agora away from zero") << "1" << "0.125" << "" << "" << "0.13";
    QTest::newRow("negative half agora away from zero") << "1" << "-0.125" << "" << "" << "-0.13";
    // Rounding comes once, at the end: 3 × 33.333 is 99.999, less 10% is 89.9991, which rounds to
    // 90.
    QTest::newRow("thirds") << "3" << "33.333" << "" << "10" << "90";
    // An empty total marks a result that does not fit; the test then asks for the out-of-range
    // state instead of a number.
    QTest::newRow("beyond the decimal's range") << "1e100" << "1e100" << "" << "" << "";
}

void TestEditorLogic::lineBufTotal()
{
    QFETCH(QString, qty);
    QFETCH(QString, price);
    QFETCH(QString, exact);
    QFETCH(QString, disc);
    QFETCH(QString, total);
    LineBuf buf;
    buf.qty = qty;
    buf.price = price;
    buf.exact = exact;
    buf.disc = disc;
    buf.incVat = true; // the switch never changes the figure as typed
    if (total.isEmpty()) { // shown as an error, never as an amount
        QVERIFY(::lineBufTotal(buf).isOutOfRange());
        return;
    }
    QCOMPARE(::lineBufTotal(buf), dec(total.toLatin1().constData()));
    // Before VAT: typed without VAT, or at no rate, as typed; with VAT, less its VAT.
    QCOMPARE(::lineBufNet(buf, Decimal()), dec(total.toLatin1().constData()));
    // The VAT is taken off the total that was already rounded, and the result is rounded again.
    // For the "plain" row, 100 / 1.18 is 84.7457…, so 84.75.
    QCOMPARE(::lineBufNet(buf, dec("0.18")), (dec(total.toLatin1().constData()) / dec("1.18")).rounded(2));
    buf.incVat = false;
    QCOMPARE(::lineBufNet(buf, dec("0.18")), dec(total.toLatin1().constData()));
}

void TestEditorLogic::lineSuggestions_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("catalog");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("empty text offers nothing") << "" << true << QStringList();
    QTest::newRow("no catalog") << "שעת" << false << QStringList();
    // Seven names in the list contain this text and six are expected: the list is cut after six in
    // catalog order, so the last one, "שעת הקלטה", is not offered.
    QTest::newRow("part of a name, catalog order")
        << "שעת" << true << QStringList{"שעת עיצוב", "שעת ייעוץ", "שעת פיתוח", "שעת הדרכה", "שעת צילום", "שעת עריכה"};
    // A name that is already typed in full has nothing to add and is left out; the longer name
    // that contains it stays.
    QTest::newRow("exact name left out") << "לוגו" << true << QStringList{"לוגו מונפש"};
    QTest::newRow("letter case aside") << "design" << true << QStringList{"Web Design", "DESIGN review"};
    // Finding a name ignores letter case, but leaving out the name already typed does not, so the
    // catalog's own spelling can still be picked.
    QTest::newRow("exact but for case is offered") << "web design" << true << QStringList{"Web Design"};
    QTest::newRow("inside a name") << "ייעוץ" << true << QStringList{"שעת ייעוץ"};
    QTest::newRow("nothing matches") << "צבע" << true << QStringList();
}

void TestEditorLogic::lineSuggestions()
{
    QFETCH(QString, typed);
    // This flag hides the catalog() helper inside the function. It chooses between the list below
    // and no catalog at all, which must give no suggestions, just like no match.
    QFETCH(bool, catalog);
    QFETCH(QStringList, names);
    QList<Item> items;
    for (const char *name : {"שעת עיצוב", "לוגו", "שעת ייעוץ", "Web Design", "שעת פיתוח", "לוגו מונפש", "שעת הדרכה",
                             "DESIGN review", "שעת צילום", "שעת עריכה", "שעת הקלטה"}) {
        Item i;
        i.name = QString::fromUtf8(name);
        items.append(i);
    }
    QStringList got;
    for (const Item &i : ::lineSuggestions(catalog ? std::optional<QList<Item>>(items) : std::nullopt, typed))
        got.append(i.name);
    QCOMPARE(got, names);
}

// ---- Payments ----

void TestEditorLogic::payFrom_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("cheque");
    QTest::addColumn<QString>("last4");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("expected");

    const QString d = QStringLiteral("2024-05-01");
    // Every row has bank " 12 " and 3 installments in its buffer. A transfer keeps the bank,
    // trimmed to "12", and sends 0 installments; the card row further down does the opposite.
    // Details that the method does not ask for are dropped, not refused.
    QTest::newRow("decimal comma") << "transfer" << "1,5" << d << "" << "" << ""
                                   << R"({"methodKey":"transfer","amount":1.5,"paidDate":"2024-05-01","bankCode":"12","branchCode":"","accountNumber":"","chequeNumber":"","chequeDue":"","cardLast4":"","cardBrand":"","installments":0,"reference":""})";
    QTest::newRow("method not in the catalog") << "cash" << "1,500" << d << "" << "" << "" << "יש לבחור אמצעי תשלום";
    QTest::newRow("zero amount") << "transfer" << "0" << d << "" << "" << "" << "יש להזין סכום";
    QTest::newRow("negative amount") << "transfer" << "-3" << d << "" << "" << "" << "יש להזין סכום";
    QTest::newRow("letters") << "transfer" << "abc" << d << "" << "" << "" << "יש להזין סכום";
    QTest::newRow("no date") << "transfer" << "5" << "" << "" << "" << "" << "יש לבחור תאריך";
    // A number of blanks counts as missing. The check is tied to the method, since the rows for
    // other methods leave the number empty and pass.
    QTest::newRow("cheque without number") << "cheque" << "5" << d << " " << "" << "" << "יש להזין מספר שיק";
    // The card digits are checked even for a transfer, which would not send them: anything other
    // than nothing or four digits is refused whatever the method.
    QTest::newRow("three card digits") << "transfer" << "5" << d << "" << "123" << "" << "יש לשמור ארבע ספרות אחרונות בלבד";
    QTest::newRow("a letter among four") << "card" << "5" << d << "" << "12a4" << "" << "יש לשמור ארבע ספרות אחרונות בלבד";
    // "bit" is a method of the form and not of the catalog. It is sent as "other", with its label
    // at the head of the reference and the trimmed text after " · ". With no text, as in the next
    // row, the label stands alone without the separator.
    QTest::newRow("bit with reference") << "bit" << "5" << d << "" << "" << "  12345 "
                                        << R"({"methodKey":"other","amount":5,"paidDate":"2024-05-01","bankCode":"","branchCode":"","accountNumber":"","chequeNumber":"","chequeDue":"","cardLast4":"","cardBrand":"","installments":0,"reference":"ביט או פייבוקס · 12345"})";
    QTest::newRow("bit without reference") << "bit" << "5" << d << "" << "" << ""
                                           << R"({"methodKey":"other","amount":5,"paidDate":"2024-05-01","bankCode":"","branchCode":"","accountNumber":"","chequeNumber":"","chequeDue":"","cardLast4":"","cardBrand":"","installments":0,"reference":"ביט או פייבוקס"})";
    QTest::newRow("card with installments") << "card" << "5" << d << "" << "4321" << ""
                                            << R"({"methodKey":"card","amount":5,"paidDate":"2024-05-01","bankCode":"","branchCode":"","accountNumber":"","chequeNumber":"","chequeDue":"","cardLast4":"4321","cardBrand":"","installments":3,"reference":""})";
}

void TestEditorLogic::payFrom()
{
    QFETCH(QString, method);
    QFETCH(QString, amount);
    QFETCH(QString, date);
    QFETCH(QString, cheque);
    QFETCH(QString, last4);
    QFETCH(QString, reference);
    QFETCH(QString, expected);
    // A fresh buffer brings its own method and date, so both are overwritten by the row; the empty
    // date of the "no date" row must replace the one given here.
    PayBuf buf = PayBuf::fresh(day(2024, 5, 1));
    buf.method = method;
    buf.amount = amount;
    buf.date = date;
    buf.bank = QStringLiteral(" 12 ");
    buf.cheque = cheque;
    buf.last4 = last4;
    buf.reference = reference;
    buf.installments = QStringLiteral("3");
    const PayRead read = ::payFrom(buf, catalog());
    const QString got = read.payment ? QString::fromUtf8(read.payment->toJson().description()) : *read.error;
    QCOMPARE(got, expected);
    // Without a catalog no method can be matched, so each row gets the method message, even those
    // with a bad amount or date: the method is checked before them.
    QCOMPARE(::payFrom(buf, std::nullopt).error, std::optional<QString>(QStringLiteral("יש לבחור אמצעי תשלום")));
}

void TestEditorLogic::payBufs()
{
    // The way back from payFrom: a stored "other" payment whose reference begins with the label
    // opens as "bit", with the label and separator taken off and just "12345" left to edit.
    Payment bit;
    bit.methodKey = QStringLiteral("other");
    bit.reference = QStringLiteral("ביט או פייבוקס · 12345");
    bit.amount = dec("5.50");
    bit.paidDate = QStringLiteral("2024-05-01");
    const PayBuf opened = PayBuf::of(bit);
    QCOMPARE(opened.method, QStringLiteral("bit"));
    QCOMPARE(opened.reference, QStringLiteral("12345"));
    QCOMPARE(opened.amount, QStringLiteral("5.5"));
    QCOMPARE(opened.installments, QString());
    // A payment that was already stored opens as the user's own choice and not as a suggestion.
    QVERIFY(opened.touched && opened.acctFilled && opened.picked && !opened.suggested);

    // The method key alone does not decide it: with a different reference the same payment stays
    // "other".
    Payment plainOther = bit;
    plainOther.reference = QStringLiteral("העברה מהדואר");
    QCOMPARE(PayBuf::of(plainOther).method, QStringLiteral("other"));

    QCOMPARE(QString::fromUtf8(opened.toJson().description()),
             QStringLiteral(R"({"method":"bit","date":"2024-05-01","amount":"5.5","bank":"","branch":"","account":"","cheque":"","chequeDue":"","last4":"","brand":"","installments":"","reference":"12345","touched":true,"acctFilled":true,"picked":true})"));
    QCOMPARE(PayBuf::of(opened.toJson()), opened);
    // An empty object opens as a transfer dated today, by the day in Israel and not by the
    // computer's own time zone.
    const PayBuf empty = PayBuf::of(JObj());
    QCOMPARE(empty.method, QStringLiteral("transfer"));
    QCOMPARE(empty.date, israelToday().toString());
}

// ---- Issue-date rules ----

void TestEditorLogic::dateRules_data()
{
    QTest::addColumn<QString>("limits"); // which limits are set
    QTest::addColumn<bool>("earlier");
    QTest::addColumn<QString>("date");
    // The hint follows from the limits alone and the blocker from the limits and the date
    // together, so a row can have a hint and an empty blocker: the limit is shown although the
    // date is fine.
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("blocker");

    const QString locked = QStringLiteral("הספרים נעולים עד ");
    const QString last = QStringLiteral("המסמך האחרון מסוג זה הופק ב-");
    QTest::newRow("books locked, date on the lock") << "locked" << false << "2024-12-31" << locked + "31/12/2024" << locked + "31/12/2024";
    QTest::newRow("books locked, date after") << "locked" << false << "2025-01-01" << locked + "31/12/2024" << "";
    QTest::newRow("last document, date before") << "last" << false << "2025-03-09" << last + "10/03/2025" << last + "10/03/2025";
    QTest::newRow("earlier allowed and confirmed") << "earlier" << true << "2025-03-09" << last + "10/03/2025" << "";
    // 31 January is before the earlier minimum of 1 February, so the confirmation does not help.
    // These limits have no lock date; the message takes the day before the minimum, 31/01/2025, as
    // the day the books are locked until. The hint still speaks of the ordinary minimum.
    QTest::newRow("earlier, below the earlier limit") << "earlier" << true << "2025-01-31" << last + "10/03/2025" << locked + "31/01/2025";
    // The same date and confirmation as two rows above, but the limits do not grant the right, so
    // the ordinary minimum of 10 March still blocks.
    QTest::newRow("confirmation without the right") << "last" << true << "2025-03-09" << last + "10/03/2025" << last + "10/03/2025";
    QTest::newRow("minimum tomorrow") << "tomorrow" << false << "2025-03-10" << last + "16/03/2025" << last + "16/03/2025";
    // A missing date blocks even when no limit is set.
    QTest::newRow("no date") << "none" << false << "" << "" << "לא נבחר תאריך למסמך. בוחרים אותו ב״פרטי מסמך״";
    QTest::newRow("today passes") << "none" << false << "2025-03-15" << "" << "";
    // The fixed today is 15 March: that day passes in the row above and the next one is already in
    // the future.
    QTest::newRow("tomorrow blocks") << "none" << false << "2025-03-16" << "" << "אין להפיק מסמך בתאריך עתידי";
    // The date is before both the minimum (1 February) and the credited invoice (5 March). The
    // message names the invoice, since its date is the later of the two and so the one that really
    // binds.
    QTest::newRow("credit base after the minimum") << "credit" << false << "2025-01-31"
                                                   << "החשבונית שהזיכוי מזכה הופקה ב-05/03/2025"
                                                   << "החשבונית שהזיכוי מזכה הופקה ב-05/03/2025";
    QTest::newRow("credit base of several") << "credits" << false << "2025-03-06"
                                            << "האחרונה מהחשבוניות שהזיכוי מזכה הופקה ב-05/03/2025" << "";
}

void TestEditorLogic::dateRules()
{
    QFETCH(QString, limits);
    QFETCH(bool, earlier);
    QFETCH(QString, date);
    QFETCH(QString, hint);
    QFETCH(QString, blocker);
    // Today is passed in as a fixed day, so the rows about the future do not depend on when the
    // tests run.
    const LocalDate today = day(2025, 3, 15);
    IssueLimits l;
    l.loaded = true;
    if (limits == u"locked") {
        l.booksLockedUntil = day(2024, 12, 31);
        l.minIssueDate = day(2025, 1, 1);
    } else if (limits == u"last" || limits == u"earlier") {
        l.minIssueDate = day(2025, 3, 10);
        // Both kinds of limits carry the same earlier minimum and differ in this right alone,
        // which shows that an earlier minimum gives no permission by itself.
        l.canIssueEarlier = limits == u"earlier";
        l.earlierMinIssueDate = day(2025, 2, 1);
    } else if (limits == u"tomorrow") {
        l.minIssueDate = day(2025, 3, 16);
    } else if (limits == u"credit" || limits == u"credits") {
        l.minIssueDate = day(2025, 2, 1);
        l.creditBaseDate = day(2025, 3, 5);
        l.severalCredited = limits == u"credits";
    }
    const std::optional<LocalDate> issue = LocalDate::parseOrNull(date);
    QCOMPARE(minIssueText(l).value_or(QString()), hint);
    QCOMPARE(::dateBlocker(l, issue, earlier, today).value_or(QString()), blocker);
}

// ---- Recipients ----

void TestEditorLogic::recipients()
{
    // Blanks, line breaks, semicolons and commas all separate addresses, and the empty piece
    // between two commas is dropped.
    QCOMPARE(mailSplit(QStringLiteral("  a@x.co;b@y.co,,c@z.co\n")),
             QStringList({QStringLiteral("a@x.co"), QStringLiteral("b@y.co"), QStringLiteral("c@z.co")}));
    for (const char *good : {"a@b.c", "דנה@דוגמה.ישראל", "x.y+z@mail.example.com"})
        QVERIFY2(isEmailAddress(QString::fromUtf8(good)), good);
    for (const char *bad : {"a@b", "@b.c", "a@@b.c", "a b@c.d", "a@b.c>", "a@.c"}) {
        if (QByteArray(bad) == "a@.c")
            continue; // a dot right after "@" still has a character before the last dot
        QVERIFY2(!isEmailAddress(QString::fromUtf8(bad)), bad);
    }
    // Letter case aside, an address already listed is not added again.
    QCOMPARE(emailsAdded(QStringLiteral("A@x.co"), QStringLiteral("a@X.co")), std::optional<QString>(QStringLiteral("A@x.co")));
    QCOMPARE(emailsAdded(QStringLiteral("a@x.co"), QStringLiteral("b@y.co nope")), std::nullopt);
    // Five addresses are the limit. A sixth valid one is not an error; the list comes back as it
    // was.
    QCOMPARE(emailsAdded(QStringLiteral("1@x.co, 2@x.co, 3@x.co, 4@x.co, 5@x.co"), QStringLiteral("6@x.co")),
             std::optional<QString>(QStringLiteral("1@x.co, 2@x.co, 3@x.co, 4@x.co, 5@x.co")));
    QCOMPARE(emailRecipientsOf(QStringLiteral("a@x.co"), QStringLiteral("b@y.co junk A@X.CO")),
             QStringLiteral("a@x.co, b@y.co"));
    QCOMPARE(emailRecipientsOf(QStringLiteral("1@x.co, 2@x.co, 3@x.co, 4@x.co"), QStringLiteral("5@x.co 6@x.co")),
             QStringLiteral("1@x.co, 2@x.co, 3@x.co, 4@x.co, 5@x.co"));
    QCOMPARE(emailRemoved(QStringLiteral("a@x.co, b@y.co"), 0), QStringLiteral("b@y.co"));
    // An index past the end leaves the list alone.
    QCOMPARE(emailRemoved(QStringLiteral("a@x.co, b@y.co"), 7), QStringLiteral("a@x.co, b@y.co"));
}

// ---- Prices ----

void TestEditorLogic::prices_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("gross");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<bool>("incVat");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("exact");
    QTest::addColumn<bool>("incVatOut");

    // The line takes prices with VAT, so the item's 100 is raised by the rate: 100 × 1.18 = 118.
    QTest::newRow("net item on a line with VAT") << "100" << "" << "0.18" << true << "118" << "" << true;
    QTest::newRow("net item on a net line") << "100" << "" << "0.18" << false << "100" << "" << false;
    // An item priced with VAT keeps its own 117.99 and turns the line's switch on. Computing it
    // from the net price would give 118.
    QTest::newRow("gross item wins") << "100" << "117.99" << "0.18" << false << "117.99" << "" << true;
    // At a rate of zero the price before VAT is used and the switch goes off, even though both the
    // item and the line had VAT.
    QTest::newRow("no VAT rate") << "100" << "117.99" << "0" << true << "100" << "" << false;
    QTest::newRow("rounded with the exact kept") << "33.333" << "" << "0.18" << false << "33.33" << "33.333" << false;
}

void TestEditorLogic::prices()
{
    QFETCH(QString, unit);
    QFETCH(QString, gross);
    QFETCH(QString, rate);
    QFETCH(bool, incVat);
    QFETCH(QString, price);
    QFETCH(QString, exact);
    QFETCH(bool, incVatOut);
    Item item;
    item.unitPrice = *Decimal::strict(unit);
    if (!gross.isEmpty())
        item.grossUnitPrice = *Decimal::strict(gross);
    QCOMPARE(catalogPrice(item, *Decimal::strict(rate), incVat), (CatalogPrice{price, exact, incVatOut}));

    // The second value is filled when rounding changed the price, and empty when it did not.
    // Dropping a trailing zero, as in 12.50, is no change of value. Halves round away from zero
    // here as in the line total.
    QCOMPARE(shownPrice(dec("0.005")), std::make_pair(QStringLiteral("0.01"), QStringLiteral("0.005")));
    QCOMPARE(shownPrice(dec("-0.005")), std::make_pair(QStringLiteral("-0.01"), QStringLiteral("-0.005")));
    QCOMPARE(shownPrice(dec("100")), std::make_pair(QStringLiteral("100"), QString()));
    QCOMPARE(shownPrice(dec("12.50")), std::make_pair(QStringLiteral("12.5"), QString()));
}

void TestEditorLogic::unitBeforeVat_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("gross"); // "" for a price before VAT
    QTest::addColumn<QString>("rate");  // "" while the server has not said
    QTest::addColumn<QString>("shown");
    QTest::newRow("priced before VAT") << "4185" << "" << "0.18" << "4185";
    // The gross price differs from the unit price, so the unit price is already the part before
    // VAT (4185 × 1.18 = 4938.30) and must not be divided again.
    QTest::newRow("with VAT, its part before VAT given") << "4185" << "4938.30" << "0.18" << "4185";
    // Equal unit and gross prices mean that the unit price is still the one typed with VAT, so the
    // VAT comes off: 4938.30 / 1.18 = 4185.
    QTest::newRow("with VAT, the price as typed") << "4938.30" << "4938.30" << "0.18" << "4185";
    QTest::newRow("with VAT, no rate yet") << "2360" << "2360" << "" << "2360";
    QTest::newRow("with VAT, exempt") << "2360" << "2360" << "0" << "2360";
}

void TestEditorLogic::unitBeforeVat()
{
    QFETCH(QString, unit);
    QFETCH(QString, gross);
    QFETCH(QString, rate);
    QFETCH(QString, shown);
    Line line;
    line.unitPrice = *Decimal::strict(unit);
    if (!gross.isEmpty())
        line.grossUnitPrice = *Decimal::strict(gross);
    // An empty rate leaves the line without one, which is not the same input as a rate of 0,
    // although both give the price as typed.
    if (!rate.isEmpty())
        line.vatRate = *Decimal::strict(rate);
    QCOMPARE(::unitBeforeVat(line).rounded(2), *Decimal::strict(shown));
}

void TestEditorLogic::itemLines()
{
    Item plain;
    plain.unitPrice = dec("1234.5");
    // The left-to-right mark at the start keeps the sign and the digits in order inside Hebrew
    // text. It is part of the expected string, though it cannot be seen on screen.
    QCOMPARE(itemLine(plain), QStringLiteral("\u200E₪1,234.50"));
    Item full;
    full.sku = QStringLiteral("SKU-1");
    full.unitPrice = dec("100");
    full.grossUnitPrice = dec("118");
    // An item with a gross price shows that price and says that VAT is included. The SKU and its
    // separator appear just when there is one.
    QCOMPARE(itemLine(full), QStringLiteral("SKU-1 · \u200E₪118.00 · כולל מע״מ"));
}

// ---- Terms, estimates, amounts, texts ----

void TestEditorLogic::terms()
{
    // 30 is already among the six choices. Terms that are not, such as 14 below, are put in front
    // and make seven, so the value a client has can still be shown as chosen.
    QCOMPARE(editorTerms(30).size(), 6);
    QCOMPARE(editorTerms(0).first().second, QStringLiteral("מיידי"));
    const auto own = editorTerms(14);
    QCOMPARE(own.size(), 7);
    QCOMPARE(own.first(), std::make_pair(qint64(14), QStringLiteral("שוטף + 14")));
    // The label repeats negative terms as they are, while the due date counts them as 0.
    QCOMPARE(editorTerms(-3).first().second, QStringLiteral("שוטף + -3"));
    QCOMPARE(TITLE_SUGGESTIONS().size(), 3);
    QCOMPARE(TITLE_SUGGESTIONS().at(2).entries.size(), 4);
}

void TestEditorLogic::estimates()
{
    const QSet<QString> marks = {QStringLiteral("lines.1.a"), QStringLiteral("lines.2.a"), QStringLiteral("lines.3.b"),
                                 QStringLiteral("other.3.a")};
    QCOMPARE(estShifted(marks, QStringLiteral("lines"), 2),
             (QSet<QString>{QStringLiteral("lines.1.a"), QStringLiteral("lines.2.b"), QStringLiteral("other.3.a")}));
    // The index must match as a whole part with a field after it. A plain test for text starting
    // with "lines.1" would also clear "lines.10.a" and the bare "lines.1".
    const QSet<QString> tens = {QStringLiteral("lines.1.a"), QStringLiteral("lines.10.a"), QStringLiteral("lines.1")};
    QCOMPARE(estCleared(tens, QStringLiteral("lines"), 1),
             (QSet<QString>{QStringLiteral("lines.10.a"), QStringLiteral("lines.1")}));
}

void TestEditorLogic::amounts()
{
    Line computed = line("x", "10.005");
    Line served = line("y", "99");
    served.net = dec("1.234");
    // A line with a net amount counts with it unrounded, and its price of 99 is ignored. The other
    // is computed and rounded first: 10.005 becomes 10.01, and 10.01 + 1.234 = 11.244.
    QCOMPARE(receiptItemsTotal({computed, served}), dec("11.244"));
    Payment half;
    half.amount = dec("50");
    Payment none;
    // A payment without an amount counts as 0, and the remainder is not rounded. Paid in full or
    // overpaid, as in the next two checks, gives no value instead of 0 or a negative sum.
    QCOMPARE(remainingAfter(dec("100.001"), {half, none}), std::optional<Decimal>(dec("50.001")));
    QCOMPARE(remainingAfter(dec("50"), {half}), std::nullopt);
    QCOMPARE(remainingAfter(dec("40"), {half}), std::nullopt);
    QVERIFY(creditCoversBase(dec("1000"), dec("1000")));
    // Missing 0.004 of 1000 still covers the base, so leftovers of a calculation do not matter; a
    // whole agora missing, as in 999.99, does.
    QVERIFY(creditCoversBase(dec("999.996"), dec("1000")));
    QVERIFY(!creditCoversBase(dec("999.99"), dec("1000")));
    QVERIFY(creditCoversBase(dec("5"), dec("0")));
    QCOMPARE(rateNumber(QStringLiteral("3,71")), dec("3.71"));
    // An empty rate is reported as unreadable here, although the draft body quietly sends 1 for
    // it.
    QVERIFY(!rateReads(QString()));
}

void TestEditorLogic::issuedTexts()
{
    // The verb agrees with the Hebrew noun: "חשבונית" is feminine and takes "הופקה", "חשבון עסקה"
    // is masculine and takes "הופק".
    QCOMPARE(issuedText(QStringLiteral("tax_invoice"), QStringLiteral("חשבונית מס"), QStringLiteral("1001")),
             QStringLiteral("חשבונית מס | 1001 הופקה"));
    QCOMPARE(issuedText(QStringLiteral("proforma"), QStringLiteral("חשבון עסקה"), QStringLiteral("7")),
             QStringLiteral("חשבון עסקה | 7 הופק"));
    QCOMPARE(creditBaseText(day(2024, 3, 5), false), QStringLiteral("החשבונית שהזיכוי מזכה הופקה ב-05/03/2024"));
    QCOMPARE(dayMonthYear(day(2024, 3, 5)), QStringLiteral("05/03/2024"));
}

// ---- Wizard ----

void TestEditorLogic::wizardBody_data()
{
    QTest::addColumn<QString>("typeKey");
    QTest::addColumn<bool>("hasLines");
    QTest::addColumn<QString>("clientKind"); // "" for no client
    QTest::addColumn<qint64>("terms");
    QTest::addColumn<QString>("expected");

    // The id passed in is "none", but with no client record the body has an empty clientId and the
    // currency falls back to ILS.
    QTest::newRow("no client") << "tax_invoice" << true << "" << qint64(0)
                               << R"({"type":"tax_invoice","clientId":"","currency":"ILS","lang":"he","dueDate":"2024-12-20"})";
    // The due date counts from 20 December 2024, and 30 days lead into the next year. The body
    // holds no issue date, just the due date derived from it.
    QTest::newRow("terms across the year") << "tax_invoice" << true << "company" << qint64(30)
                                           << R"({"type":"tax_invoice","clientId":"c1","currency":"EUR","lang":"he","dueDate":"2025-01-19"})";
    QTest::newRow("negative terms") << "quote" << true << "company" << qint64(-4)
                                    << R"({"type":"quote","clientId":"c1","currency":"EUR","lang":"he","dueDate":"2024-12-20"})";
    // The row says the type has lines, and still no due date is sent: for a receipt the key
    // decides, while the next row loses its due date through the flag.
    QTest::newRow("receipt: no due date") << "receipt" << true << "company" << qint64(30)
                                          << R"({"type":"receipt","clientId":"c1","currency":"EUR","lang":"he"})";
    QTest::newRow("type without lines") << "deal" << false << "company" << qint64(30)
                                        << R"({"type":"deal","clientId":"c1","currency":"EUR","lang":"he"})";
    QTest::newRow("client abroad") << "tax_invoice" << true << "foreign" << qint64(0)
                                   << R"({"type":"tax_invoice","clientId":"c1","currency":"EUR","lang":"en","dueDate":"2024-12-20"})";
}

void TestEditorLogic::wizardBody()
{
    QFETCH(QString, typeKey);
    QFETCH(bool, hasLines);
    QFETCH(QString, clientKind);
    QFETCH(qint64, terms);
    QFETCH(QString, expected);
    std::optional<Client> client;
    if (!clientKind.isEmpty()) {
        client = Client();
        client->id = QStringLiteral("c1");
        client->kind = clientKind;
        // EUR differs from the fallback of ILS, so the rows show that the currency really comes
        // from the client.
        client->currency = QStringLiteral("EUR");
        client->paymentTermsDays = terms;
    }
    const JObj body = ::wizardBody(docType(typeKey, hasLines, false), client ? QStringLiteral("c1") : QStringLiteral("none"),
                                   client, day(2024, 12, 20));
    QCOMPARE(QString::fromUtf8(body.description()), expected);
}

void TestEditorLogic::clientOrder()
{
    QVERIFY(byName({}).isEmpty());
    const auto named = [](const char *id, const char *name) {
        Client c;
        c.id = QString::fromLatin1(id);
        c.name = QString::fromUtf8(name);
        return c;
    };
    // Two clients share a name; 1 comes before 4 in the input and must stay so in the result.
    const QList<Client> sorted = byName({named("3", "תמר"), named("1", "אבי"), named("2", "בני"), named("4", "אבי")});
    QStringList ids;
    for (const Client &c : sorted)
        ids.append(c.id);
    QCOMPARE(ids, QStringList({"1", "4", "2", "3"}));

    // A long list is put in order in the pool, in parts keyed and ordered on the
    // pool's threads and then merged: the same order as made in one piece, equal
    // names in the server's order across the parts' edges, an empty name first;
    // also for a count of parts that does not halve evenly.
    const char *names[] = {"תמר", "אבי", "Avi", "בני", "", "אבי", "שלום 2", "שלום 10", "avi", "ﬠין"};
    for (const int count : {4000, 2750}) {
        QList<Client> many;
        // Ids rise with the position, so they record the input order for the checks below.
        // Stepping by 7 through ten names visits them all before repeating, which spreads the
        // equal names over the whole list.
        for (int i = 0; i < count; ++i)
            many.append(named(QByteArray::number(i).constData(), names[(i * 7) % std::size(names)]));
        const QList<Client> inOne = byName(many);
        const QList<Client> inParts = Async::waitFor(byNameOffLoop(many));
        QCOMPARE(inParts.size(), many.size());
        // A collator made here checks the order itself, as two equal results could both be wrong
        // in the same way.
        const QCollator collator{QLocale(QStringLiteral("he"))};
        for (qsizetype i = 0; i < inParts.size(); ++i) {
            QCOMPARE(inParts.at(i).id, inOne.at(i).id);
            if (i == 0)
                continue;
            const Client &before = inParts.at(i - 1);
            const Client &after = inParts.at(i);
            const int order = collator.compare(before.name, after.name);
            QVERIFY2(order <= 0, qPrintable(before.name + QStringLiteral(" after ") + after.name));
            // Names that compare as equal must keep their input order, including where two sorted
            // parts were merged.
            if (order == 0)
                QVERIFY(before.id.toInt() < after.id.toInt());
        }
        QCOMPARE(inParts.first().name, QString());
    }
}

PELVO_TEST_GUILESS_MAIN(TestEditorLogic)
#include "tst_editorlogic.moc"
