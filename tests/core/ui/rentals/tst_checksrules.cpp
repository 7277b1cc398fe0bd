// The tenant cheques' and extra charges' rules: bank names and the picker's
// order, money and document texts, the deposit rule, the status and charge chips,
// the pane's rows, what the cheque sheet offers, the minus receipt's summary, the
// add sheets' proposals, readings and bodies, and the receipt bar.

#include "Core/Json.h"
#include "Core/Task.h"
#include "Core/data/ApiException.h"
#include "Core/data/records/Doc.h"
#include "Core/ui/rentals/ChargesLogic.h"
#include "Core/ui/rentals/ChecksLogic.h"
#include "tests/TestMain.h"

#include <QTest>

namespace {

// Stops the run on a broken fixture and hands back the object by value, so it does not depend on
// the parser's temporary result.
JObj jo(QByteArrayView json)
{
    const auto o = JsonParser::parse(json).asObj();
    if (!o)
        qFatal("fixture is not a JSON object");
    return *o;
}

// Comparing the written bytes pins down more than the values: the order of the keys, and whether a
// value goes out as a number or as a string.
QByteArray wireOf(const JObj &o)
{
    QByteArray out;
    o.writeTo(out);
    return out;
}

// Only for literals known to be valid decimals, because the result is dereferenced unchecked.
Decimal dec(const char *text)
{
    return *Decimal::strict(QLatin1StringView(text));
}

// Goes through the record's own reader, so keys left out of a fixture take the record's defaults;
// "{}" is a cheque with nothing set.
RentalCheck chq(const QByteArray &json)
{
    return RentalCheck::of(jo(json));
}

} // namespace

class TestChecksRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bankShort_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        // The code is looked up without its leading zero, so 012 finds the same bank as 12.
        QTest::newRow("leading zero") << "012" << "הפועלים";
        QTest::newRow("plain") << "10" << "לאומי";
        QTest::newRow("no prefix word") << "18" << "וואן זירו";
        QTest::newRow("international") << "31" << "הבנק הבינלאומי";
        // A code that matches no bank is shown just as it was given. That also holds for the rows
        // below: zeros are not shortened and a leading blank is not trimmed away.
        QTest::newRow("unknown") << "99" << "99";
        QTest::newRow("zero") << "0" << "0";
        QTest::newRow("zeros") << "000" << "000";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("leading space") << " 12" << " 12";
    }
    void bankShort()
    {
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QCOMPARE(mtBankShort(code), shown);
    }

    void bankOrder_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("sorted");
        // As text, 10 and 12 would come before 4. The entry that is no number counts as 0 and so
        // goes first.
        QTest::newRow("by number, not as text") << QStringList{"12", "4", "10", "abc"} << QStringList{"abc", "4", "10", "12"};
        QTest::newRow("signs read") << QStringList{"5", "+3", "-2"} << QStringList{"-2", "+3", "5"};
        // The first five entries of the expected list all count as 0, including the one with a
        // leading blank, and stay in the order they were given. Only 7 has a value and moves to
        // the end.
        QTest::newRow("no number counts 0, keeps its place")
            << QStringList{"7", "x", "0", "1a", " 2", ""} << QStringList{"x", "0", "1a", " 2", "", "7"};
        // All three read as 4, so the sort has to be stable to leave them as they are.
        QTest::newRow("equal values keep their order") << QStringList{"04", "4", "004"} << QStringList{"04", "4", "004"};
        // Three billion does not fit a signed 32-bit number. Read that way it would fail or wrap
        // and land before 2.
        QTest::newRow("past 32 bits") << QStringList{"3000000000", "2"} << QStringList{"2", "3000000000"};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }
    void bankOrder()
    {
        QFETCH(QStringList, codes);
        QFETCH(QStringList, sorted);
        QCOMPARE(mtBankOrder(codes), sorted);
    }

    void bankOptionsInCodeOrder()
    {
        const auto &opts = MT_BANK_OPTS();
        QCOMPARE(opts.size(), 18);
        QCOMPARE(opts.first(), (QPair<QString, QString>{"4", "יהב (4)"}));
        QCOMPARE(opts.last().first, QStringLiteral("54"));
        QCOMPARE(opts.at(2), (QPair<QString, QString>{"10", "לאומי (10)"}));
        // Strictly smaller, so this proves both the ascending order and that no code occurs twice.
        for (int i = 1; i < opts.size(); ++i)
            QVERIFY(opts.at(i - 1).first.toInt() < opts.at(i).first.toInt());
    }

    void moneyAndDocTexts()
    {
        const QString lrm = QStringLiteral("\u200E");
        QCOMPARE(mtMoney(dec("1500")), lrm + u"₪1,500");
        // The fraction appears only when it is not zero, and then with two digits: 1500.00 loses
        // it, 1500.5 becomes 1,500.50. A minus stands between the direction mark and the currency
        // sign.
        QCOMPARE(mtMoney(dec("1500.00")), lrm + u"₪1,500");
        QCOMPARE(mtMoney(dec("-1500")), lrm + u"-₪1,500");
        QCOMPARE(mtMoney(dec("1500.5")), lrm + u"₪1,500.50");
        QCOMPARE(mtMoney(dec("-0.5")), lrm + u"-₪0.50");
        RentalDoc d = RentalDoc::of(jo("{\"id\":\"r1\",\"typeName\":\"קבלה\",\"number\":\"3101\"}"));
        QCOMPARE(mtCheckDocLabel(d), QStringLiteral("קבלה | 3101"));
        // Without a number the label changes its separator too, and says draft in the number's
        // place.
        d.number.clear();
        QCOMPARE(mtCheckDocLabel(d), QStringLiteral("קבלה · טיוטה"));
        QVERIFY(mtCheckDocRefs(chq("{}")).isEmpty());
        // The receipt and the cheque's document share the id "a", so they are one document and
        // listed once. The minus receipt has no number and is labelled as a draft.
        const RentalCheck both = chq("{\"receiptDoc\":{\"id\":\"a\",\"typeName\":\"קבלה\",\"number\":\"1\"},\n"
"            \"doc\":{\"id\":\"a\",\"typeName\":\"קבלה\",\"number\":\"1\"},\"minusDoc\":{\"id\":\"m\",\"typeName\":\"קבלה במינוס\"}}");
        QCOMPARE(mtCheckDocRefs(both), (QStringList{"קבלה | 1", "קבלה במינוס · טיוטה"}));
    }

    void errorText()
    {
        // The message that came with an API error is shown as it is. Another exception gets the
        // general "not saved" text, and a cancelled task yields no text, since there is nothing to
        // tell the user.
        QCOMPARE(mtErr(std::make_exception_ptr(ApiException(422, "bad", QStringLiteral("הסכום שגוי")))),
                 std::optional<QString>(QStringLiteral("הסכום שגוי")));
        QCOMPARE(mtErr(std::make_exception_ptr(std::runtime_error("x"))),
                 std::optional<QString>(QStringLiteral("לא נשמר. אפשר לנסות שוב.")));
        QCOMPARE(mtErr(std::make_exception_ptr(CancelledError())), std::optional<QString>());
    }

    void depositRule_data()
    {
        QTest::addColumn<bool>("patur");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("cheque");
        QTest::addColumn<bool>("invoice");
        const QByteArray withReceipt = "{\"receiptDoc\":{\"id\":\"r\"}}";
        // The one row where an invoice is needed. Each later row changes a single condition of it,
        // so a failing row points to the condition that broke.
        QTest::newRow("shop, receipt, no doc") << false << "shop" << "tax_invoice" << withReceipt << true;
        QTest::newRow("exempt dealer") << true << "shop" << "tax_invoice" << withReceipt << false;
        QTest::newRow("apartment") << false << "apartment" << "tax_invoice" << withReceipt << false;
        QTest::newRow("receipt lease") << false << "shop" << "receipt" << withReceipt << false;
        QTest::newRow("no receipt") << false << "shop" << "tax_invoice" << QByteArray("{}") << false;
        QTest::newRow("has its document") << false << "shop" << "tax_invoice"
                                          << QByteArray("{\"receiptDoc\":{\"id\":\"r\"},\"doc\":{\"id\":\"d\"}}") << false;
    }
    void depositRule()
    {
        QFETCH(bool, patur);
        QFETCH(QString, kind);
        QFETCH(QString, type);
        QFETCH(QByteArray, cheque);
        QFETCH(bool, invoice);
        Rental x;
        x.kind = kind;
        x.type = type;
        QCOMPARE(mtCheckDepositNeedsInvoice(x, chq(cheque), patur), invoice);
    }

    void statusChip_data()
    {
        QTest::addColumn<QByteArray>("cheque");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tone");
        // A receipt still in draft takes over the chip of a waiting cheque; once it is issued, as
        // in the next row, the chip goes back to plain waiting.
        QTest::newRow("receipt in draft") << QByteArray("{\"status\":\"wait\",\"receiptDoc\":{\"id\":\"r\",\"status\":\"draft\"}}")
                                          << "קבלה בטיוטה" << "warn";
        QTest::newRow("waiting, receipt issued") << QByteArray("{\"status\":\"wait\",\"receiptDoc\":{\"id\":\"r\",\"status\":\"issued\"}}")
                                                 << "ממתין" << "plain";
        // The draft note takes the place of the deposit date and changes the tone from ok to warn.
        QTest::newRow("deposited, draft") << QByteArray("{\"status\":\"deposited\",\"doc\":{\"id\":\"d\",\"status\":\"draft\"}}")
                                          << "הופקד · טיוטה" << "warn";
        QTest::newRow("deposited") << QByteArray("{\"status\":\"deposited\",\"statusOn\":\"2025-03-07\"}") << "הופקד 07/03" << "ok";
        // The date is simply left out, so the text ends in the blank that would have come before
        // it.
        QTest::newRow("deposited, no date") << QByteArray("{\"status\":\"deposited\"}") << "הופקד " << "ok";
        // Unlike a deposited cheque, a returned one keeps its date and tone while its document is
        // a draft.
        QTest::newRow("returned, minus draft")
            << QByteArray("{\"status\":\"returned\",\"statusOn\":\"2025-04-12\",\"minusDoc\":{\"id\":\"m\",\"status\":\"draft\"}}")
            << "חזר 12/04" << "crit";
        // A status the chip does not know is shown as waiting.
        QTest::newRow("other status") << QByteArray("{\"status\":\"lost\"}") << "ממתין" << "plain";
    }
    void statusChip()
    {
        QFETCH(QByteArray, cheque);
        QFETCH(QString, text);
        QFETCH(QString, tone);
        QCOMPARE(checkChip(chq(cheque)), (ToneText{text, tone}));
    }

    void paneRows()
    {
        QList<RentalCheck> list;
        // The ids follow the positions: 1, 3, 5 and 7 wait, 2 and 6 are deposited, 4 was returned.
        for (const char *s : {"wait", "deposited", "wait", "returned", "wait", "deposited", "wait"}) {
            RentalCheck k;
            k.id = QString::number(list.size() + 1);
            k.status = QString::fromLatin1(s);
            list.append(k);
        }
        CheckRows r = checkRows(list, false);
        QStringList ids;
        for (const RentalCheck &k : r.rows)
            ids.append(k.id);
        // The short view takes the first three waiting cheques, then the first two of the others,
        // each group in list order. Cheques 7 and 6 are the two left out.
        QCOMPARE(ids, (QStringList{"1", "3", "5", "2", "4"}));
        // An index into the rows shown, pointing at the first waiting cheque; it is -1 when none
        // waits, as checked further down.
        QCOMPARE(r.next, 0);
        QCOMPARE(r.leftOut, 2);
        // The totals are taken over the whole list, not over the rows shown: four cheques wait
        // although only three of them are visible.
        QCOMPARE((QList<int>{r.total, r.deposited, r.waiting}), (QList<int>{7, 2, 4}));
        QCOMPARE(checksMoreText(r.leftOut), QStringLiteral("עוד 2 צ׳קים"));
        QCOMPARE(checksMoreText(1), QStringLiteral("עוד צ׳ק אחד"));
        r = checkRows(list, true);
        QCOMPARE(r.rows.size(), 7);
        QCOMPARE(r.leftOut, 0);
        // Picks cheques 2 and 4, one deposited and one returned, to get a list where nothing is
        // waiting.
        const CheckRows none = checkRows(list.mid(1, 1) + list.mid(3, 1), false);
        QCOMPARE(none.next, -1);
        QCOMPARE(none.waiting, 0);

        const RentalCheck k = chq("{\"number\":\"5003\",\"date\":\"2025-06-10\",\"bank\":\"012\",\"branch\":\"\",\"account\":\"77\",\n"
"            \"receiptDoc\":{\"id\":\"r\",\"typeName\":\"קבלה\",\"number\":\"9\"}}");
        QCOMPARE(checkRowTitle(k, true), QStringLiteral("צ׳ק 5003 · הבא"));
        QCOMPARE(checkRowSub(k), QStringLiteral("10/06/2025 · קבלה | 9"));
        // There is no month 13, so the date is dropped, and with no document either the line falls
        // back to a dash.
        QCOMPARE(checkRowSub(chq("{\"date\":\"2025-13-10\"}")), QStringLiteral("—"));
        // The padded bank code turns into the bank's name. An empty branch keeps its label and
        // leaves two blanks in a row.
        QCOMPARE(checkBankLine(k.bank, k.branch, k.account), QStringLiteral("הפועלים · סניף  · חשבון 77"));
    }

    void sheetSlots_data()
    {
        QTest::addColumn<QByteArray>("cheque");
        QTest::addColumn<bool>("mayDraft");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("waiting, no documents") << QByteArray("{\"status\":\"wait\"}") << true
                                               << QStringList{"deposit", "returned", "edit", "remove"};
        // A receipt still in draft has to be dealt with first, so opening it stands where the
        // deposit was offered.
        QTest::newRow("receipt in draft") << QByteArray("{\"status\":\"wait\",\"receiptDoc\":{\"id\":\"r\",\"status\":\"draft\"}}")
                                          << true << QStringList{"openReceipt", "returned", "edit", "remove"};
        // While the deposit's document is a draft, the deposit can still be undone and the cheque
        // removed. Once the document is issued, in the next row, only the return is left.
        QTest::newRow("deposited, draft doc")
            << QByteArray("{\"status\":\"deposited\",\"doc\":{\"id\":\"d\",\"status\":\"draft\",\"typeName\":\"חשבונית מס\"}}") << true
            << QStringList{"issueDoc", "returned", "undo", "remove"};
        QTest::newRow("deposited, issued doc") << QByteArray("{\"status\":\"deposited\",\"doc\":{\"id\":\"d\",\"status\":\"issued\"}}")
                                               << true << QStringList{"returned"};
        QTest::newRow("returned, all issued")
            << QByteArray("{\"status\":\"returned\",\"minusDoc\":{\"id\":\"m\",\"status\":\"issued\"},\n"
"                \"receiptDoc\":{\"id\":\"r\",\"status\":\"issued\"},\"doc\":{\"id\":\"d\",\"status\":\"issued\"}}")
            << true << QStringList{"deposit"};
        // The same cheque as in the first row, so the difference comes from the missing right
        // alone: closing replaces the other buttons.
        QTest::newRow("no right") << QByteArray("{\"status\":\"wait\"}") << false << QStringList{"closeOnly"};
    }
    void sheetSlots()
    {
        QFETCH(QByteArray, cheque);
        QFETCH(bool, mayDraft);
        QFETCH(QStringList, offered);
        const CheckSlots s = checkSlots(Rental(), chq(cheque), mayDraft, false);
        QStringList got;
        // The order of this table is the order of the expected lists, not that of the buttons on
        // the sheet. A slot added to the sheet must be added here too, or the test will not notice
        // it.
        for (const auto &[name, on] : {std::pair{"closeOnly", s.closeOnly}, {"openReceipt", s.openReceipt},
                                       {"deposit", s.deposit}, {"issueDoc", s.issueDoc}, {"returned", s.returned},
                                       {"edit", s.edit}, {"undo", s.undo}, {"remove", s.remove}}) {
            if (on)
                got.append(QString::fromLatin1(name));
        }
        QCOMPARE(got, offered);
    }

    void sheetTexts()
    {
        Rental x;
        // The blanks around the name must not reach the reminder, which is a message for the
        // tenant to read.
        x.clientName = QStringLiteral("  מיכל אדלר ");
        x.kind = QStringLiteral("shop");
        const RentalCheck k = chq("{\"status\":\"deposited\",\"period\":\"2025-03\",\"amount\":\"5100\",\n"
"            \"doc\":{\"id\":\"d\",\"status\":\"draft\",\"typeName\":\"חשבונית מס\"}}");
        QCOMPARE(checkSlots(x, k, true, false).issueTitle, QStringLiteral("הפקת חשבונית מס"));
        // The month is named without its year. The amount carries the same invisible direction
        // mark as elsewhere.
        QCOMPARE(checkReminder(x, k), QStringLiteral("שלום מיכל אדלר, הצ׳ק של מרץ (\u200E₪5,100) חזר מהבנק. אפשר לסדר תשלום אחר? תודה!"));
        // The cheque has a receipt but no document of its own, and the lease is for a shop. The
        // deposit then also issues an invoice, and the button says so.
        QCOMPARE(checkSlots(x, chq("{\"status\":\"wait\",\"receiptDoc\":{\"id\":\"r\"}}"), true, false).depositTitle,
                 QStringLiteral("הופקד והפקת חשבונית מס"));
        QVERIFY(onIssuedReceipt(chq("{\"receiptDoc\":{\"id\":\"r\",\"status\":\"issued\"}}")));
        // The cheque's own document counts as its receipt only when its type is a receipt; an
        // issued invoice in the same place does not, as the next line shows.
        QVERIFY(onIssuedReceipt(chq("{\"doc\":{\"id\":\"r\",\"status\":\"issued\",\"type\":\"receipt\"}}")));
        QVERIFY(!onIssuedReceipt(chq("{\"doc\":{\"id\":\"r\",\"status\":\"issued\",\"type\":\"tax_invoice\"}}")));
    }

    void minusSummaryAndToast()
    {
        const Rental x = Rental::of(jo("{\"checks\":[\n"
"            {\"id\":\"a\",\"status\":\"returned\",\"receiptDoc\":{\"id\":\"R\"}},\n"
"            {\"id\":\"b\",\"status\":\"wait\",\"receiptDoc\":{\"id\":\"R\"}},\n"
"            {\"id\":\"c\",\"status\":\"deposited\",\"receiptDoc\":{\"id\":\"R\"}},\n"
"            {\"id\":\"d\",\"status\":\"returned\",\"receiptDoc\":{\"id\":\"R\"}},\n"
"            {\"id\":\"e\",\"status\":\"wait\",\"receiptDoc\":{\"id\":\"S\"}},\n"
"            {\"id\":\"f\",\"status\":\"wait\",\"doc\":{\"id\":\"R\"}}]}"));
        // Cheques b and c are the two others on receipt R. Cheque d is on it as well but has been
        // returned itself, and f names R only as its own document.
        QCOMPARE(minusOthers(x, x.checks.at(0)), 2);
        QCOMPARE(minusOthers(x, x.checks.at(4)), 0);
        QCOMPARE(minusOthers(x, x.checks.at(5)), 2); // its own document stands for the receipt
        // A cheque without any receipt shares none, so an empty id must not match other cheques
        // that also lack one.
        QCOMPARE(minusOthers(x, chq("{}")), 0);
        const auto doc = [](const char *json) { return std::optional<Doc>(Doc::of(jo(json))); };
        // The number text comes first, then the plain number, then the word for a draft.
        QCOMPARE(minusToast(doc("{\"numberText\":\"120\"}"), false, true), QStringLiteral("הופקה קבלה במינוס | 120"));
        QCOMPARE(minusToast(doc("{\"number\":45}"), false, true), QStringLiteral("הופקה קבלה במינוס | 45"));
        QCOMPARE(minusToast(doc("{}"), false, true), QStringLiteral("הופקה קבלה במינוס | טיוטה"));
        // With the second argument set the toast no longer gives a number, so it also works
        // without a document. The third argument then decides whether it says the receipt was
        // sent.
        QCOMPARE(minusToast(doc("{\"numberText\":\"\"}"), true, true), QStringLiteral("הקבלה במינוס הופקה ונשלחה לשוכר"));
        QCOMPARE(minusToast(std::nullopt, true, false), QStringLiteral("הקבלה במינוס הופקה"));
        QCOMPARE(minusDoneTitle(Doc::of(jo("{\"numberText\":\"57\"}"))), QStringLiteral("קבלה במינוס | 57"));
        QCOMPARE(minusDoneTitle(Doc::of(jo("{\"numberText\":\"\"}"))), QStringLiteral("קבלה במינוס"));
    }

    void seriesProposal_data()
    {
        QTest::addColumn<QByteArray>("lease");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("amount");
        // Today is 2025-03-15.
        QTest::newRow("nothing yet") << QByteArray("{\"rent\":\"4000\",\"payEvery\":2}") << "" << "2025-03-15" << "6" << "8000";
        // The month amount goes before the rent: 13 times 4100 is 53300. Twelve divided by 13
        // leaves no whole cheque, so the proposed count is 0.
        QTest::newRow("month amount, every 13")
            << QByteArray("{\"rent\":\"4000\",\"monthAmount\":\"4100\",\"payEvery\":13}") << "" << "2025-03-15" << "0" << "53300";
        // The latest cheque by date is the one to continue. Its number goes on from 0099 to 0100
        // with its width kept, and a month after January 31 is cut back to February 28.
        QTest::newRow("latest cheque, end of month")
            << QByteArray("{\"checks\":[{\"number\":\"0099\",\"date\":\"2025-01-31\",\"amount\":\"5100\"},{\"number\":\"7\",\"date\":\"2024-12-31\"}]}")
            << "0100" << "2025-02-28" << "12" << "5100";
        // From March 10 to December 10 there are 10 monthly dates before the lease ends. A number
        // with a letter cannot be continued, and the latest cheque has no amount, so both stay
        // empty; the rent does not step in.
        QTest::newRow("ends in the year") << QByteArray("{\"rent\":\"1\",\"endsOn\":\"2025-12-31\",\"checks\":[{\"date\":\"2025-02-10\",\"number\":\"12A\"}]}")
                                          << "" << "2025-03-10" << "10" << "";
        // The end lies before the first date, yet at least one cheque is proposed.
        QTest::newRow("ended before") << QByteArray("{\"rent\":\"1\",\"endsOn\":\"2024-12-31\",\"checks\":[{\"date\":\"2025-02-10\"}]}")
                                      << "" << "2025-03-10" << "1" << "";
        // More than six years of monthly cheques would be 82; the proposal stops at 24.
        QTest::newRow("ends years later") << QByteArray("{\"rent\":\"1\",\"endsOn\":\"2031-12-31\"}") << "" << "2025-03-15" << "24" << "1";
        // For a lease that runs on past its end, the end date no longer limits the count and it
        // returns to a year's 12.
        QTest::newRow("past its end") << QByteArray("{\"rent\":\"1\",\"endsOn\":\"2024-12-31\",\"pastEnd\":true}") << "" << "2025-03-15" << "12"
                                      << "1";
        // The April month sets the date. February is waiting too but was due before today, and the
        // May entry is a debt.
        QTest::newRow("waiting month") << QByteArray("{\"rent\":\"1\",\"months\":[{\"due\":\"2025-04-10\",\"status\":\"wait\"},\n"
"            {\"due\":\"2025-05-10\",\"status\":\"wait\",\"kind\":\"debt\"},{\"due\":\"2025-02-10\",\"status\":\"wait\"}]}")
                                       << "" << "2025-04-10" << "12" << "1";
    }
    void seriesProposal()
    {
        QFETCH(QByteArray, lease);
        QFETCH(QString, number);
        QFETCH(QString, date);
        QFETCH(QString, count);
        QFETCH(QString, amount);
        // The day is passed in, so the expected dates do not depend on when the test runs.
        const CheckSeries s = checkSeriesOf(Rental::of(jo(lease)), LocalDate(2025, 3, 15));
        QCOMPARE(s.number, number);
        QCOMPARE(s.date ? s.date->toString() : QString(), date);
        QCOMPARE(s.count, count);
        QCOMPARE(s.amount, amount);
    }

    void numbersAndCounts()
    {
        // Leading zeros are part of the printed number and stay; the number gets longer only when
        // the digits run out, as from 999 to 1000.
        QCOMPARE(nextCheckNumber("000123"), QStringLiteral("000124"));
        QCOMPARE(nextCheckNumber("999"), QStringLiteral("1000"));
        QCOMPARE(nextCheckNumber("12A"), QString());
        // The largest signed 64-bit value. Adding one would overflow, so there is no next number.
        QCOMPARE(nextCheckNumber("9223372036854775807"), QString());
        // Text that is no number, zero and negative counts are all raised to one, and the button's
        // title follows the same reading.
        for (const char *one : {"abc", "0", "-3", "", "1"}) {
            QCOMPARE(checkCount(QString::fromLatin1(one)), 1);
            QCOMPARE(checksAddTitle(QString::fromLatin1(one)), QStringLiteral("הוספת צ׳ק אחד ופתיחת קבלה"));
        }
        QCOMPARE(checksAddTitle("12"), QStringLiteral("הוספת 12 צ׳קים ופתיחת קבלה"));
    }

    void photoReadingAndBodies()
    {
        CheckSeries s;
        s.bank = "20";
        s.number = "7";
        s.count = "4";
        s.amount = "100";
        // A reading replaces only what it could really make out. The bank code loses its leading
        // zero, while the impossible date, the amount of 0 and the count of 1 leave the fields as
        // they were.
        applyChecksRead(s, jo("{\"bank\":\"011\",\"branch\":\"\",\"number\":\"8001\",\"date\":\"2025-13-01\",\"amount\":0,\"count\":1}"));
        QCOMPARE(s.bank, QStringLiteral("11"));
        QCOMPARE(s.number, QStringLiteral("8001"));
        QCOMPARE(s.count, QStringLiteral("4"));
        QCOMPARE(s.amount, QStringLiteral("100"));
        QVERIFY(!s.date);
        // A code made only of zeros is kept whole rather than stripped to nothing. The count is
        // cut, not rounded: 12.7 becomes 12. The number is missing here, so 8001 from the first
        // reading stays.
        applyChecksRead(s, jo("{\"bank\":\"000\",\"date\":\"2025-04-10\",\"amount\":\"5100.50\",\"count\":12.7}"));
        QCOMPARE(s.bank, QStringLiteral("000"));
        QCOMPARE(s.count, QStringLiteral("12"));
        QCOMPARE(s.amount, QStringLiteral("5100.5"));
        // Unreadable on purpose: the body below must still carry a count of 1, written as a
        // number, while the amount goes out as a string.
        s.count = "abc";
        QCOMPARE(wireOf(checkSeriesBody(s)),
                 QByteArray("{\"bank\":\"000\",\"branch\":\"\",\"account\":\"\",\"firstNumber\":\"8001\",\"firstDate\":\"2025-04-10\",\"count\":1,\"amount\":\"5100.5\"}"));
        s.date.reset();
        s.amount.clear();
        // Editing concerns a single cheque, so the keys are "number" and "date" and there is no
        // count. A missing date is sent as an empty string, not left out.
        QCOMPARE(wireOf(checkEditBody(s)),
                 QByteArray("{\"bank\":\"000\",\"branch\":\"\",\"account\":\"\",\"number\":\"8001\",\"date\":\"\",\"amount\":\"\"}"));
    }

    void receiptBarRows_data()
    {
        QTest::addColumn<QByteArray>("lease");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("nothing") << QByteArray("{\"checks\":[{\"status\":\"deposited\"}]}") << int(ReceiptBar::None) << "" << "";
        // The draft goes before both the waiting cheque and the issued receipt that stand ahead of
        // it. The sum covers only the first draft, B: 200 and 300 make 500, the deposited cheque
        // included, and C's 5 is left out.
        QTest::newRow("draft first")
            << QByteArray("{\"checks\":[{\"status\":\"wait\"},{\"amount\":\"100\",\"receiptDoc\":{\"id\":\"A\",\"status\":\"issued\"}},\n"
"                {\"status\":\"deposited\",\"amount\":\"200\",\"receiptDoc\":{\"id\":\"B\",\"status\":\"draft\"}},\n"
"                {\"amount\":\"300\",\"receiptDoc\":{\"id\":\"B\",\"status\":\"draft\"}},{\"amount\":\"5\",\"receiptDoc\":{\"id\":\"C\",\"status\":\"draft\"}}]}")
            << int(ReceiptBar::Draft) << "קבלת הצ׳קים עדיין בטיוטה" << "2 צ׳קים · \u200E₪500";
        // A waiting cheque without a receipt is reported ahead of a receipt already issued. A
        // single cheque has its own wording; the next row checks the plural.
        QTest::newRow("waiting before issued")
            << QByteArray("{\"checks\":[{\"status\":\"wait\"},{\"receiptDoc\":{\"id\":\"A\",\"status\":\"issued\"}}]}")
            << int(ReceiptBar::Waiting) << "לצ׳ק ממתין אחד עוד אין קבלה" << "נוספו לפני העדכון";
        QTest::newRow("five waiting") << QByteArray("{\"checks\":[{\"status\":\"wait\"},{\"status\":\"wait\"},{\"status\":\"wait\"},\n"
"                {\"status\":\"wait\"},{\"status\":\"wait\"}]}")
                                      << int(ReceiptBar::Waiting) << "ל-5 צ׳קים ממתינים עוד אין קבלה" << "נוספו לפני העדכון";
        // All three cheques on the receipt are counted and summed, whether deposited or still
        // waiting. Type and number come from the first one, the only one that has them here.
        QTest::newRow("issued, one deposited")
            << QByteArray("{\"checks\":[{\"status\":\"deposited\",\"amount\":\"100\",\"receiptDoc\":{\"id\":\"A\",\"status\":\"issued\",\"typeName\":\"קבלה\",\"number\":\"31\"}},\n"
"                {\"status\":\"wait\",\"amount\":\"100\",\"receiptDoc\":{\"id\":\"A\",\"status\":\"issued\"}},\n"
"                {\"status\":\"wait\",\"amount\":\"100\",\"receiptDoc\":{\"id\":\"A\",\"status\":\"issued\"}}]}")
            << int(ReceiptBar::Issued) << "קבלה | 31 · 3 צ׳קים" << "הופקה בקליטת הצ׳קים · \u200E₪300";
    }
    void receiptBarRows()
    {
        QFETCH(QByteArray, lease);
        QFETCH(int, kind);
        QFETCH(QString, first);
        QFETCH(QString, second);
        const ReceiptBar bar = receiptBar(Rental::of(jo(lease)));
        QCOMPARE(int(bar.kind), kind);
        QCOMPARE(bar.first, first);
        QCOMPARE(bar.second, second);
    }

    void chargeChip_data()
    {
        QTest::addColumn<QByteArray>("charge");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tone");
        // Nothing is owed when paid is at least the amount, so a charge of zero counts as paid; so
        // does one that was overpaid.
        QTest::newRow("zero") << QByteArray("{\"amount\":\"0\",\"paid\":\"0\"}") << "שולם" << "ok";
        QTest::newRow("overpaid") << QByteArray("{\"amount\":\"100\",\"paid\":\"120\"}") << "שולם" << "ok";
        // The draft is looked at before the shortfall: the missing 230 is named only in the next
        // row, where the document is issued.
        QTest::newRow("part paid on a draft") << QByteArray("{\"amount\":\"350\",\"paid\":\"120\",\"doc\":{\"status\":\"draft\"}}")
                                              << "בטיוטה" << "plain";
        QTest::newRow("part paid") << QByteArray("{\"amount\":\"350\",\"paid\":\"120\",\"doc\":{\"status\":\"issued\"}}")
                                   << "חסרים \u200E₪230" << "warn";
        QTest::newRow("open") << QByteArray("{\"amount\":\"350\",\"paid\":\"0\"}") << "פתוח" << "plain";
    }
    void chargeChip()
    {
        QFETCH(QByteArray, charge);
        QFETCH(QString, text);
        QFETCH(QString, tone);
        // The test slot has the same name as the function it tests and would hide it inside the
        // class; the leading colons reach the free function.
        QCOMPARE(::chargeChip(RentalChargeMonth::of(jo(charge))), (ToneText{text, tone}));
    }

    void chargeFormAndBody()
    {
        ChargeForm f;
        f.pickHow("now");
        // Set directly, past setMonthly(), to get a combination the form itself does not allow.
        // Picking "now" must clear it even when "now" was already chosen.
        f.monthly = true;
        f.pickHow("now");
        QVERIFY(!f.monthly);
        // The rule works in the other direction as well: a monthly charge goes with the rent, so
        // "now" gives way to "next". Turning monthly off again does not bring "now" back.
        f.setMonthly(true);
        QCOMPARE(f.how, QStringLiteral("next"));
        f.setMonthly(false);
        QCOMPARE(f.how, QStringLiteral("next"));

        Rental x;
        // Without a next month on the lease, the month of the given day is used; once the lease
        // has one, that wins.
        QCOMPARE(chargeMonth(x, LocalDate(2026, 3, 9)), QStringLiteral("2026-03"));
        x.nextMonth = QStringLiteral("2026-05");
        QCOMPARE(chargeMonth(x, LocalDate(2026, 3, 9)), QStringLiteral("2026-05"));
        QCOMPARE(chargeNextTitle(x.nextMonth), QStringLiteral("עם שכר הדירה של מאי"));

        ChargeForm g;
        g.kind = "other";
        g.title = "ניקיון";
        applyBillRead(g, jo("{\"amount\":\"-4\",\"periodText\":\"\"}"));
        QCOMPARE(g.title, QStringLiteral("ניקיון")); // no kind: nothing of kind or title changes
        // The kind changes, but the supplier becomes the title only for the kind "other", so the
        // typed title survives.
        applyBillRead(g, jo("{\"kind\":\"water\",\"supplier\":\"מקורות\",\"amount\":\"0\"}"));
        QCOMPARE(g.kind, QStringLiteral("water"));
        QCOMPARE(g.title, QStringLiteral("ניקיון"));
        // Now the supplier does become the title, cut from 80 letters to 60. The amount is
        // normalised to 486.2 on the way.
        applyBillRead(g, jo(QByteArray(QByteArray("{\"kind\":\"other\",\"supplier\":\"") + QString(80, u'א').toUtf8()
                           + "\",\"amount\":\"486.20\",\"periodText\":\"ינואר-פברואר\"}")));
        QCOMPARE(g.title, QString(60, u'א'));
        QCOMPARE(g.amount, QStringLiteral("486.2"));
        QCOMPARE(g.period, QStringLiteral("ינואר-פברואר"));
        // The kind is "other" again but no supplier was read, so the old title is cleared rather
        // than kept for a different bill.
        applyBillRead(g, jo("{\"kind\":\"other\"}"));
        QCOMPARE(g.title, QString());

        ChargeForm h;
        h.share = "66.67";
        // Without a file the "file" key is left out, while "fileName" is still sent, empty. The
        // share goes out as the text that was typed.
        QCOMPARE(wireOf(chargeBody(h, "2026-05", std::nullopt)),
                 QByteArray("{\"kind\":\"water\",\"title\":\"\",\"amount\":\"\",\"share\":\"66.67\",\"periodText\":\"\",\"how\":\"next\",\"monthly\":false,\"month\":\"2026-05\",\"fileName\":\"\"}"));
        h.pickHow("now");
        // For a separate document the month is sent empty, although the same month was passed in.
        // The file's bytes travel as base64: "ab" becomes "YWI=".
        QCOMPARE(wireOf(chargeBody(h, "2026-05", std::pair{QByteArray("ab"), QStringLiteral("b.pdf")})),
                 QByteArray("{\"kind\":\"water\",\"title\":\"\",\"amount\":\"\",\"share\":\"66.67\",\"periodText\":\"\",\"how\":\"now\",\"monthly\":false,\"month\":\"\",\"file\":\"YWI=\",\"fileName\":\"b.pdf\"}"));
    }
};

PELVO_TEST_GUILESS_MAIN(TestChecksRules)
#include "tst_checksrules.moc"
