// The lease pane's rules: the month action and the reminder, the months table's
// texts, the contract rows, the renew and rent-change sheets' starts, bodies and
// hint, the mark sheet's reading of a month, typed rents and file types.

#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/Money.h"
#include "Core/ui/rentals/LeaseActions.h"
#include "Core/ui/rentals/LeasePaneLogic.h"
#include "Core/ui/rentals/RentDocLogic.h"
#include "Core/ui/rentals/RentLogic.h"
#include "tests/TestMain.h"

#include <QDateTime>
#include <QTest>

namespace {

// Checks the rules behind the lease pane by building small leases in memory and comparing what the
// free functions return with exact values. The builders at the top make a month, a document and a
// base lease; each slot changes the few fields its rule depends on, then calls the function under
// test. Slots that come with a _data partner run once for each row of that table. No state is
// shared between slots, since each one builds its own lease, and dates are passed in or written
// into the fields, so the expected texts hold on whatever day the tests run.
RentalMonth lm(const QString &period, const QString &status, const QString &amount = QStringLiteral("4000"),
                  const QString &paid = QStringLiteral("0"))
{
    RentalMonth m;
    m.period = period;
    m.status = status;
    m.amount = *Decimal::strict(amount);
    m.paid = *Decimal::strict(paid);
    m.due = period + QStringLiteral("-10");
    return m;
}

// The type name has two values: "receipt" gets the receipt's name and every other type, a proforma
// or an invoice-receipt included, gets the tax invoice's. Expected titles and labels built from a
// document's type name have to allow for that.
RentalDoc ldoc(const QString &id, const QString &type, const QString &status, const QString &number = {})
{
    RentalDoc d;
    d.id = id;
    d.type = type;
    d.typeName = type == u"receipt" ? QStringLiteral("קבלה") : QStringLiteral("חשבונית מס");
    d.status = status;
    d.number = number;
    return d;
}

// The spaces around the client's name are deliberate: the reminder texts expect the name trimmed.
// The rent of 4000 matches the default amount of a month from lm, and pay day 10 matches the "-10"
// of its due date, so a test that changes one of them may have to change the other.
Rental baseLease()
{
    Rental x;
    x.id = QStringLiteral("r1");
    x.clientId = QStringLiteral("c1");
    x.clientName = QStringLiteral("  דנה לוי ");
    x.active = true;
    x.type = QStringLiteral("tax_invoice");
    x.rent = Decimal(4000);
    x.payDay = 10;
    return x;
}

// The parse result is dereferenced without a check, so the text must be a real ISO date. Tests of
// unreadable dates put the raw string on the lease instead of passing it through here.
LocalDate lday(const QString &iso)
{
    return *LocalDate::parseOrNull(iso);
}

} // namespace

// Several slots carry the name of the function they test. Inside the class the slot hides the free
// function, which is why those calls are written with a leading "::"; without it the call would
// resolve to the slot and not compile.
class TestLeasePane : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after every test function and every data row, so an instant pinned in one
    // of them cannot carry over into the next.
    void cleanup() { pinCurrentInstant(std::nullopt); }

    void monthAction_data()
    {
        // Which action the act month needs: the cheques first, then a draft of the
        // month's own document, then the month's open bill, then what the lease issues.
        QTest::addColumn<QString>("checkStatus"); // "" no cheque
        QTest::addColumn<QString>("receiptStatus");
        QTest::addColumn<QString>("depositDoc");
        QTest::addColumn<QString>("monthDoc"); // status of the month's document, "" none
        QTest::addColumn<QString>("bill");     // status of the month's transaction bill, "" none
        QTest::addColumn<QString>("leaseType");
        // The enum travels as an int, which a test table can store and print without any further
        // declaration; the comparison casts the result the same way.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        // The expected id tells which object the action leads to: "rcpt" is the cheque's receipt,
        // "k1" the cheque, "dep" the document of its deposit, "m1" the month's document, "b1" its
        // bill, and "c1" the client for whom a new document is started.
        QTest::addColumn<QString>("id");
        using K = MonthAction::Kind;
        QTest::newRow("waiting cheque, draft receipt") << "wait" << "draft" << "" << "" << "" << "tax_invoice"
                                                      << int(K::openDoc) << "הפקת קבלה לצ׳קים" << "rcpt";
        QTest::newRow("waiting cheque, issued receipt deposits") << "wait" << "issued" << "" << "" << "" << "tax_invoice"
                                                                << int(K::deposit) << "הצ׳ק של מרץ הופקד" << "k1";
        // The month also has an issued bill here, which by itself would lead to a receipt from
        // "b1". The waiting cheque is handled before it, so the action is still the deposit.
        QTest::newRow("waiting cheque without receipt deposits") << "wait" << "" << "" << "" << "issued" << "tax_invoice"
                                                                << int(K::deposit) << "הצ׳ק של מרץ הופקד" << "k1";
        QTest::newRow("deposited, draft document") << "deposited" << "" << "draft" << "" << "" << "tax_invoice"
                                                   << int(K::openDoc) << "הפקת חשבונית מס למרץ" << "dep";
        // With the deposit's document already issued the cheque needs nothing more. The month's
        // own list of documents is empty, so the lease type decides: a receipt lease starts a new
        // receipt for client "c1".
        QTest::newRow("deposited, issued document falls through") << "deposited" << "" << "issued" << "" << "" << "receipt"
                                                                  << int(K::newDoc) << "קבלה על מרץ" << "c1";
        QTest::newRow("month draft") << "" << "" << "" << "draft" << "" << "tax_invoice" << int(K::openDoc)
                                     << "הפקת חשבונית מס למרץ" << "m1";
        // Draft and bill are both present, and the draft wins: finishing "m1" comes before a
        // receipt made from "b1".
        QTest::newRow("month draft before its bill") << "" << "" << "" << "draft" << "issued" << "tax_invoice"
                                                     << int(K::openDoc) << "הפקת חשבונית מס למרץ" << "m1";
        QTest::newRow("month billed: a receipt from its bill") << "" << "" << "" << "" << "issued" << "tax_invoice"
                                                               << int(K::receipt) << "קבלה על מרץ" << "b1";
        QTest::newRow("billed on a receipt lease") << "" << "" << "" << "" << "issued" << "receipt" << int(K::receipt)
                                                   << "קבלה על מרץ" << "b1";
        // A cancelled bill counts as no bill at all, so the result is the same as for an invoice
        // lease with an empty month: a new invoice for the client.
        QTest::newRow("a cancelled bill bills nothing") << "" << "" << "" << "" << "cancelled" << "tax_invoice"
                                                        << int(K::newDoc) << "חשבונית על מרץ" << "c1";
        QTest::newRow("month invoiced: a receipt from the invoice") << "" << "" << "" << "issued" << "" << "tax_invoice"
                                                                    << int(K::receipt) << "קבלה על מרץ" << "m1";
        // An issued tax invoice leads to a receipt made from it, but an invoice-receipt already is
        // the receipt. The action therefore opens "m1" itself, under a title that names the
        // lease's document type.
        QTest::newRow("issued invoice-receipt falls to the lease type") << "" << "" << "" << "issued" << "" << "tax_receipt"
                                                                        << int(K::openDoc) << "חשבונית מס קבלה על מרץ" << "m1";
        QTest::newRow("nothing, receipt lease") << "" << "" << "" << "" << "" << "receipt" << int(K::newDoc) << "קבלה על מרץ"
                                                << "c1";
        QTest::newRow("nothing, invoice lease") << "" << "" << "" << "" << "" << "tax_invoice" << int(K::newDoc)
                                                << "חשבונית על מרץ" << "c1";
    }
    void monthAction()
    {
        QFETCH(QString, checkStatus);
        QFETCH(QString, receiptStatus);
        QFETCH(QString, depositDoc);
        QFETCH(QString, monthDoc);
        QFETCH(QString, bill);
        QFETCH(QString, leaseType);
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, id);
        Rental x = baseLease();
        x.type = leaseType;
        // The month has to be one that still needs something; a month with status "ok" yields no
        // action, as noActionWithoutAMonth shows.
        RentalMonth m = lm(QStringLiteral("2025-03"), QStringLiteral("late"));
        if (!monthDoc.isEmpty())
            m.docs = {ldoc(QStringLiteral("m1"), leaseType, monthDoc)};
        // The bill is appended after the month's own document, so a row with both has the draft
        // first and the proforma second.
        if (!bill.isEmpty())
            m.docs.append(ldoc(QStringLiteral("b1"), QStringLiteral("proforma"), bill, QStringLiteral("20135")));
        // The cheque is set in two places joined by the id "k1": the month's reference gets the id
        // and status, while the receipt and the deposit's document go on the lease's cheque. Both
        // copies need the same status, or the row would describe two different cheques. When this
        // column is empty the two cheque document columns are not read.
        if (!checkStatus.isEmpty()) {
            RentalCheckRef ref;
            ref.id = QStringLiteral("k1");
            ref.status = checkStatus;
            m.check = ref;
            RentalCheck c;
            c.id = QStringLiteral("k1");
            c.status = checkStatus;
            if (!receiptStatus.isEmpty())
                c.receiptDoc = ldoc(QStringLiteral("rcpt"), QStringLiteral("receipt"), receiptStatus);
            if (!depositDoc.isEmpty())
                c.doc = ldoc(QStringLiteral("dep"), QStringLiteral("tax_invoice"), depositDoc);
            x.checks = {c};
        }
        x.months = {m};
        const std::optional<MonthAction> got = ::monthAction(x);
        // The optional is checked before it is dereferenced; QVERIFY returns from the slot on
        // failure, so a missing action is reported instead of being read.
        QVERIFY(got);
        QCOMPARE(int(got->kind), kind);
        QCOMPARE(got->title, title);
        QCOMPARE(got->id, id);
    }

    // Covers the two ways to get no action: a lease whose one month is settled, and an inactive
    // lease whose month is late. The second month would give an action on an active lease, so the
    // empty result there comes from the active flag alone.
    void noActionWithoutAMonth()
    {
        Rental x = baseLease();
        x.months = {lm(QStringLiteral("2025-03"), QStringLiteral("ok"))};
        QVERIFY(!::monthAction(x));
        x.months = {lm(QStringLiteral("2025-03"), QStringLiteral("late"))};
        x.active = false; // an ended lease acts on nothing
        QVERIFY(!::monthAction(x));
        QVERIFY(!leaseReminder(x));
    }

    void reminder_data()
    {
        QTest::addColumn<QString>("until");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("text");
        // The expected texts hold an invisible left-to-right mark before the amount, which keeps
        // the currency sign and digits in order inside a Hebrew sentence. The comparison is exact,
        // so leaving the mark out fails the row although both texts look alike.
        const QString lrm(LeftToRightMark);
        // The amount is what is still missing, not the rent: 4000 less the 1500 paid gives 2,500.
        QTest::newRow("one month, part paid") << "" << "1500" << u"שלום דנה לוי, תזכורת: שכר הדירה למרץ (" + lrm
                                                                     + u"₪2,500) עוד לא התקבל. תודה!";
        QTest::newRow("a span") << "2025-05" << "0" << u"שלום דנה לוי, תזכורת: שכר הדירה למרץ–מאי (" + lrm
                                                             + u"₪4,000) עוד לא התקבל. תודה!";
        // 4000 less 4500 would be -500; the text shows 0 instead. The month's status is still
        // "late", so a reminder is made even though nothing is missing.
        QTest::newRow("overpaid never below zero") << "" << "4500" << u"שלום דנה לוי, תזכורת: שכר הדירה למרץ (" + lrm
                                                                          + u"₪0) עוד לא התקבל. תודה!";
    }
    void reminder()
    {
        QFETCH(QString, until);
        QFETCH(QString, paid);
        QFETCH(QString, text);
        Rental x = baseLease();
        RentalMonth m = lm(QStringLiteral("2025-03"), QStringLiteral("late"), QStringLiteral("4000"), paid);
        m.until = until;
        x.months = {m};
        const std::optional<Reminder> got = leaseReminder(x);
        QVERIFY(got);
        // The month has no documents, so the reminder comes as text and its document id stays
        // empty. The next test covers the opposite form.
        QCOMPARE(got->docId, QString());
        QCOMPARE(got->text, text);
    }

    // A late month with an issued document gives a reminder that carries the document's id and no
    // text. The two fields are alternatives: one is filled and the other left empty.
    void reminderOpensAnIssuedDocument()
    {
        Rental x = baseLease();
        RentalMonth m = lm(QStringLiteral("2025-03"), QStringLiteral("late"));
        m.docs = {ldoc(QStringLiteral("d9"), QStringLiteral("tax_invoice"), QStringLiteral("issued"), QStringLiteral("12"))};
        x.months = {m};
        QCOMPARE(leaseReminder(x), (Reminder{QStringLiteral("d9"), QString()}));
        x.months = {lm(QStringLiteral("2025-03"), QStringLiteral("wait"))};
        QVERIFY(!leaseReminder(x)); // only a late month is reminded of
    }

    void monthsTableTexts()
    {
        Rental x = baseLease();
        // The debt's own period, 2024-02, appears in none of the expected names. The name says
        // before which month the debt arose: the lease's first month if it is set, otherwise the
        // month of countFrom (2024-03-15 gives March 2024), and a general name when both are
        // empty.
        RentalMonth debt = lm(QStringLiteral("2024-02"), QStringLiteral("late"));
        debt.kind = QStringLiteral("debt");
        x.countFrom = QStringLiteral("2024-03-15");
        QCOMPARE(leaseMonthName(x, debt), QStringLiteral("חוב מלפני מרץ 2024"));
        x.firstMonth = QStringLiteral("2024-05");
        QCOMPARE(leaseMonthName(x, debt), QStringLiteral("חוב מלפני מאי 2024"));
        x.firstMonth.clear();
        x.countFrom.clear();
        QCOMPARE(leaseMonthName(x, debt), QStringLiteral("חוב קודם"));

        // The cheque's receipt already among the month's documents shows once, in its place.
        RentalMonth m = lm(QStringLiteral("2025-03"), QStringLiteral("ok"));
        const RentalDoc a = ldoc(QStringLiteral("a"), QStringLiteral("receipt"), QStringLiteral("issued"), QStringLiteral("7"));
        const RentalDoc b = ldoc(QStringLiteral("b"), QStringLiteral("tax_invoice"), QStringLiteral("draft"));
        m.docs = {a, b};
        // The cheque reference brings two more documents: a second copy of "a" as its receipt and
        // a new one, "c". The list keeps the month's own order and then adds what is not there
        // yet, so the result is a, b, c and not a, b, a, c.
        RentalCheckRef ref;
        ref.receiptDoc = a;
        ref.minusDoc = ldoc(QStringLiteral("c"), QStringLiteral("receipt"), QStringLiteral("issued"), QStringLiteral("8"));
        m.check = ref;
        QStringList ids;
        for (const RentalDoc &d : leaseMonthDocs(m))
            ids.append(d.id);
        QCOMPARE(ids, (QStringList{"a", "b", "c"}));
        // An issued document is labelled with its number after a bar, a draft with the word for
        // draft after a dot.
        QCOMPARE(leaseDocLabel(a), QStringLiteral("קבלה | 7"));
        QCOMPARE(leaseDocLabel(b), QStringLiteral("חשבונית מס · טיוטה"));
        QCOMPARE(leaseMonthNote(m), QString());
        // The mark made by hand takes precedence: the documents are still on the month, yet the
        // note changes from empty to the text for a payment marked by hand.
        m.marked = true;
        QCOMPARE(leaseMonthNote(m), QStringLiteral("שולם לפני Pelvo"));
        m.marked = false;
        // Documents reach a month from its own list and from its cheque, so both are emptied
        // before the note for a month without a document is expected.
        m.docs.clear();
        m.check.reset();
        QCOMPARE(leaseMonthNote(m), QStringLiteral("אין מסמך"));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("shown");
        QTest::newRow("date") << "2025-03-05" << "05/03/2025";
        // The date is taken as written in the timestamp and is not moved to a local time zone. Two
        // hours east of UTC this instant is already 1 January 2026, so a conversion would show
        // another day and another year.
        QTest::newRow("timestamp") << "2025-12-31T22:00:00Z" << "31/12/2025";
        QTest::newRow("empty") << "" << "—";
        // A well-formed text that names no real day is shown as the dash, just like an empty one,
        // and is not rolled over into March.
        QTest::newRow("no date") << "2025-02-30" << "—";
    }
    void dates()
    {
        QFETCH(QString, iso);
        QFETCH(QString, shown);
        QCOMPARE(leaseDate(iso), shown);
    }

    void contractRows_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("patur");
        QTest::addColumn<bool>("inclVat");
        QTest::addColumn<bool>("suffix");
        QTest::addColumn<QString>("kind");
        const QString office = QStringLiteral("office");
        // This is the one row with the VAT suffix. Each later row changes a single condition that
        // removes it: a receipt lease, an exempt dealer, a rent that already includes VAT, or an
        // apartment. The suffix needs all of them to be absent.
        QTest::newRow("proforma before VAT") << "proforma" << false << false << true << office;
        QTest::newRow("receipt") << "receipt" << false << false << false << office;
        QTest::newRow("exempt dealer") << "tax_invoice" << true << false << false << office;
        QTest::newRow("rent with VAT") << "tax_receipt" << false << true << false << office;
        // A flat's months bill the rent alone, on any document.
        QTest::newRow("a flat on a tax invoice") << "tax_invoice" << false << false << false << "apartment";
    }
    void contractRows()
    {
        QFETCH(QString, type);
        QFETCH(bool, patur);
        QFETCH(bool, inclVat);
        QFETCH(bool, suffix);
        QFETCH(QString, kind);
        Rental x = baseLease();
        x.type = type;
        x.kind = kind;
        x.rentIncludesVat = inclVat;
        x.startsOn = QStringLiteral("2024-01-01");
        x.firstMonth = QStringLiteral("2024-01");
        // Out of order, and two on one month keep theirs.
        x.rents = {RentStep{QStringLiteral("2025-01"), Decimal(4500)}, RentStep{QStringLiteral("2024-07"), Decimal(4200)},
                   RentStep{QStringLiteral("2025-01"), Decimal(4600)}};
        // The steps are sorted by month, so 4200 from July 2024 comes before the two of January
        // 2025, and those two keep their given order, 4500 then 4600. The base rent of 4000 gets a
        // row of its own that ends the day before the first step, 30/06/2024.
        const QList<LeaseRow> rows = leaseContractRows(x, patur);
        const QString vat = suffix ? QStringLiteral(" + מע״מ") : QString();
        // The lease has no end date, so the period row gives a start alone, without the "until"
        // part.
        QCOMPARE(rows.at(0), (LeaseRow{"תקופה", "מ-01/01/2024", ""}));
        QCOMPARE(rows.at(1), (LeaseRow{"שכר דירה", rtMoney(Decimal(4000)) + vat, "עד 30/06/2024"}));
        QCOMPARE(rows.at(2), (LeaseRow{"שכר דירה", rtMoney(Decimal(4200)) + vat, "מ-01/07/2024"}));
        QCOMPARE(rows.at(3).value, rtMoney(Decimal(4500)) + vat);
        QCOMPARE(rows.at(4).value, rtMoney(Decimal(4600)) + vat);
        QCOMPARE(rows.at(5), (LeaseRow{"מועד תשלום", "ב-10 בכל חודש", ""}));
        // The count is the check for the guarantee, whose row would come last: one period row,
        // four rents, the pay day and two rows not compared here make 8.
        QCOMPARE(rows.size(), 8); // no guarantee
    }

    void contractPeriodAndGuarantee()
    {
        Rental x = baseLease();
        x.startsOn = QStringLiteral("2024-01-01");
        // The current term's start differs from the lease's first day on purpose: the period row
        // must show 01/01/2025 from the term and not 01/01/2024.
        x.termStartsOn = QStringLiteral("2025-01-01");
        x.endsOn = QStringLiteral("2025-12-31");
        x.rents = {RentStep{QStringLiteral("2023-01"), Decimal(3900)}}; // from before the first month: no base row
        x.firstMonth = QStringLiteral("2024-01");
        x.guaranteeAmount = Decimal(8000);
        x.guaranteeUntil = QStringLiteral("2026-01-31");
        QList<LeaseRow> rows = leaseContractRows(x, false);
        QCOMPARE(rows.at(0).value, QStringLiteral("01/01/2025 עד 31/12/2025"));
        QCOMPARE(rows.at(1).sub, QStringLiteral("מ-01/01/2023"));
        // Two rows fewer than in contractRows: one rent row instead of four takes away three, and
        // the guarantee adds one.
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows.last(), (LeaseRow{"ערבות או פיקדון", rtMoney(Decimal(8000)) + u" · עד 31/01/2026", ""}));
        // With no amount and no date, a guarantee kind is enough for a row: the kind becomes the
        // label and the value stays empty. When the kind is cleared as well, the lease has no
        // guarantee.
        x.guaranteeAmount = Decimal(0);
        x.guaranteeUntil.clear();
        x.guaranteeKind = QStringLiteral("שטר חוב");
        rows = leaseContractRows(x, false);
        QCOMPARE(rows.last(), (LeaseRow{"שטר חוב", "", ""}));
        x.guaranteeKind.clear();
        QVERIFY(!leaseHasGuarantee(x));
    }

    // Ended: the period runs to the day it ended; reopened, to its contract's end
    // again. Its monthly switches show off and take no flips, and come back with it.
    void endedLease()
    {
        Rental x = baseLease();
        x.type = QStringLiteral("tax_invoice");
        x.typeName = QStringLiteral("חשבונית מס");
        x.payDay = 5;
        x.startsOn = QStringLiteral("2025-01-01");
        x.endsOn = QStringLiteral("2026-12-31");
        x.autoDraft = true;
        x.remind = true;
        x.active = false;
        x.endedOn = QStringLiteral("2026-03-15");
        // A change of rent in its last month stays; one dated after it ended never applied.
        x.rents = {RentStep{QStringLiteral("2026-03"), Decimal(4300)}, RentStep{QStringLiteral("2026-06"), Decimal(4700)}};
        // The lease is captured by reference, so each call lists the rents of the lease as it is
        // at that moment. That lets the same lambda serve both the ended and the reopened state.
        const auto rentsListed = [&x] {
            QStringList subs;
            for (const LeaseRow &r : leaseContractRows(x, false))
                if (r.label == u"שכר דירה")
                    subs.append(r.sub);
            return subs;
        };
        // The step of 2026-03 begins on the 1st, before the end on the 15th, and is listed; the
        // one of 2026-06 is not. The base rent runs to 28/02/2026, the day before the first step.
        QCOMPARE(rentsListed(), (QStringList{"עד 28/02/2026", "מ-01/03/2026"}));
        QCOMPARE(leaseContractRows(x, false).at(0).value, QStringLiteral("01/01/2025 עד 15/03/2026"));
        // The lease's autoDraft and remind fields are still true here. The switches read as off
        // because the lease is inactive, so ending a lease need not clear the stored choices, and
        // reopening brings them back.
        for (const std::optional<LeaseSwitch> &sw : {lpDraftSwitch(x, true), lpRemindSwitch(x, true, true)}) {
            QVERIFY(sw);
            QVERIFY(!sw->on);
            QVERIFY(!sw->enabled);
            QCOMPARE(sw->flip(true), std::nullopt);
        }
        // Both fields go back together: the active flag restores the switches, and clearing
        // endedOn lets the period run to endsOn again.
        x.active = true; // reopened
        x.endedOn.clear();
        QCOMPARE(leaseContractRows(x, false).at(0).value, QStringLiteral("01/01/2025 עד 31/12/2026"));
        QCOMPARE(rentsListed(), (QStringList{"עד 28/02/2026", "מ-01/03/2026", "מ-01/06/2026"}));
        for (const std::optional<LeaseSwitch> &sw : {lpDraftSwitch(x, true), lpRemindSwitch(x, true, true)})
            QVERIFY(sw && sw->on && sw->enabled);
    }

    void renewStart_data()
    {
        QTest::addColumn<QString>("endsOn");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The new term starts the day after the old end and lasts a year less a day: 2025-05-31
        // gives 2025-06-01 to 2026-05-31.
        QTest::newRow("after the end") << "2025-05-31" << "2025-06-01" << "2026-05-31";
        // A year after 2024-02-29 there is no such day, so the date clamps to 2025-02-28 and the
        // term ends a day earlier, on the 27th. The old end lies more than a year before the day
        // passed in, and the new term still follows it directly instead of starting today.
        QTest::newRow("leap day clamps") << "2024-02-28" << "2024-02-29" << "2025-02-27";
        QTest::newRow("no end: today") << "" << "2025-03-15" << "2026-03-14";
        QTest::newRow("unreadable end: today") << "2025-13-01" << "2025-03-15" << "2026-03-14";
    }
    void renewStart()
    {
        QFETCH(QString, endsOn);
        QFETCH(QString, from);
        QFETCH(QString, to);
        Rental x = baseLease();
        x.endsOn = endsOn;
        const RenewStart got = ::renewStart(x, lday(QStringLiteral("2025-03-15")));
        QCOMPARE(got.from.toString(), from);
        QCOMPARE(got.to.toString(), to);
        QCOMPARE(got.rent, QStringLiteral("4000"));
    }

    void renewBody_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("body");
        // The typed "4,000" equals the lease's rent, so both rent fields are null even though the
        // test passes a date for the change. An unchanged rent must not be sent as a new step.
        QTest::newRow("same rent: period only")
            << "4,000" << R"({"startsOn":"2025-06-01","endsOn":"2026-05-31","rent":null,"rentFrom":null})";
        // The amount is sent as a string in its plain form, without the trailing zero: 5200.50
        // becomes "5200.5".
        QTest::newRow("new rent with a fraction")
            << " 5200.50 " << R"({"startsOn":"2025-06-01","endsOn":"2026-05-31","rent":"5200.5","rentFrom":"2025-07-01"})";
    }
    void renewBody()
    {
        QFETCH(QString, typed);
        QFETCH(QString, body);
        const Rental x = baseLease();
        const std::optional<Decimal> rent = ::readRent(typed);
        QVERIFY(rent);
        const JObj got = ::renewBody(x, lday(QStringLiteral("2025-06-01")), lday(QStringLiteral("2026-05-31")), *rent,
                                     lday(QStringLiteral("2025-07-01")));
        // The body is compared as text, so the order of the keys and the explicit nulls are part
        // of what is checked.
        QCOMPARE(QString::fromUtf8(got.description()), body);
    }

    void readRent_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("plain"); // "" none
        QTest::newRow("grouped") << "5,200" << "5200";
        QTest::newRow("blanks") << "\t 4500 " << "4500";
        QTest::newRow("fraction") << "5200.50" << "5200.5";
        QTest::newRow("letters") << "abc" << "";
        QTest::newRow("empty") << "" << "";
        // Blanks and tabs around the number are dropped, but a line break makes the whole text
        // unreadable.
        QTest::newRow("line break is no blank") << "4500\n" << "";
        // The two escapes are a right-to-left mark and the end of a directional isolate. They are
        // invisible and come along when an amount is copied from right-to-left text, so they are
        // removed before reading.
        QTest::newRow("pasted with marks of direction") << QStringLiteral("\u200F5,200\u2069") << "5200";
    }
    void readRent()
    {
        QFETCH(QString, typed);
        QFETCH(QString, plain);
        const std::optional<Decimal> got = ::readRent(typed);
        // A missing value is turned into an empty string so that one column covers both outcomes.
        // A null QString equals an empty one in Qt, so it matches the "" in the table.
        QCOMPARE(got ? plainAmount(*got) : QString(), plain);
    }

    void rentHint_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("hint");
        // The change is dated the 15th, yet the old rent is said to hold until 30/06: a change of
        // rent counts from the first of its month, so the hint names the last day of the month
        // before.
        QTest::newRow("mid July") << "5,500" << "2025-07-15" << u"עד 30/06/2025 נשאר " + rtMoney(Decimal(5000));
        QTest::newRow("January") << "5500" << "2026-01-01" << u"עד 31/12/2025 נשאר " + rtMoney(Decimal(5000));
        QTest::newRow("same rent") << "5000" << "2025-07-01" << QString();
        QTest::newRow("zero") << "0" << "2025-07-01" << QString();
        QTest::newRow("empty") << "" << "2025-07-01" << QString();
        // No rent is in force in 2021: the first step starts in 2024-01 and the test sets the base
        // rent to zero. With no old rent to name there is no hint.
        QTest::newRow("before any rent") << "5500" << "2021-07-01" << QString();
    }
    void rentHint()
    {
        QFETCH(QString, typed);
        QFETCH(QString, from);
        QFETCH(QString, hint);
        Rental x = baseLease();
        x.rent = Decimal(0);
        x.rents = {RentStep{QStringLiteral("2024-01"), Decimal(5000)}};
        QCOMPARE(::rentHint(x, typed, lday(from)), hint);
        // Checked for every row: without a chosen date there is no hint, whatever was typed.
        QCOMPARE(::rentHint(x, typed, std::nullopt), QString());
    }

    // The suggested start is the first day of the following month, also from the last day of
    // December, where the year moves on too. The rent field shows the rent in force on the given
    // day, and a rent of zero shows as an empty field rather than "0".
    void stepStart()
    {
        QCOMPARE(::stepStart(lday(QStringLiteral("2025-06-15"))).toString(), QStringLiteral("2025-07-01"));
        QCOMPARE(::stepStart(lday(QStringLiteral("2025-12-31"))).toString(), QStringLiteral("2026-01-01"));
        Rental x = baseLease();
        x.rents = {RentStep{QStringLiteral("2025-07"), Decimal(4400)}};
        QCOMPARE(rentFieldAt(x, lday(QStringLiteral("2025-07-01"))), QStringLiteral("4400"));
        x.rent = Decimal(0);
        QCOMPARE(rentFieldAt(x, lday(QStringLiteral("2025-06-01"))), QString());
    }

    void markPayDate_data()
    {
        QTest::addColumn<int>("payDay");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("date");
        // The pay day is fitted to the month: 31 becomes 28 or 29 in February, and 0 becomes 1. A
        // period that is not four digits, a dash and two digits gives an empty text instead of a
        // guessed date.
        QTest::newRow("31 in February") << 31 << "2025-02" << "28/02/2025";
        QTest::newRow("31 in a leap February") << 31 << "2024-02" << "29/02/2024";
        QTest::newRow("day 0 is the first") << 0 << "2025-05" << "01/05/2025";
        QTest::newRow("short period") << 10 << "2025-5" << "";
        QTest::newRow("not digits") << 10 << "20x5-05" << "";
    }
    void markPayDate()
    {
        QFETCH(int, payDay);
        QFETCH(QString, period);
        QFETCH(QString, date);
        Rental x = baseLease();
        x.payDay = payDay;
        QCOMPARE(::markPayDate(x, period), date);
    }

    void markView_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<bool>("inMonths");
        QTest::addColumn<bool>("monthMarked");
        QTest::addColumn<QString>("cur");
        // An explicit mark on the year decides by itself, whether or not the month is in the
        // ledger. Without one, a ledger month counts as open unless it was marked by hand, and a
        // month outside the ledger has no current state.
        QTest::newRow("marked paid") << "paid" << true << false << "paid";
        QTest::newRow("marked open") << "open" << false << false << "open";
        QTest::newRow("a month not marked counts open") << "" << true << false << "open";
        QTest::newRow("a month marked by hand") << "" << true << true << "";
        QTest::newRow("outside the ledger") << "" << false << false << "";
    }
    void markView()
    {
        QFETCH(QString, marked);
        QFETCH(bool, inMonths);
        QFETCH(bool, monthMarked);
        QFETCH(QString, cur);
        Rental x = baseLease();
        // The year's lists run in parallel: the mark at index 1 belongs to the month at index 1,
        // March. February is there so that reading the wrong index gives an empty mark and fails
        // the rows that have one.
        x.year = {{QStringLiteral("2025-02"), QStringLiteral("ok")}, {QStringLiteral("2025-03"), QStringLiteral("none")}};
        x.yearMarked = {QString(), marked};
        if (inMonths) {
            RentalMonth m = lm(QStringLiteral("2025-03"), QStringLiteral("late"), QStringLiteral("3900"));
            m.marked = monthMarked;
            x.months = {m};
        }
        const MarkView v = ::markView(x, QStringLiteral("2025-03"));
        QCOMPARE(v.mark, marked);
        QCOMPARE(v.cur, cur);
        // The amount comes from the ledger month when there is one. The month is given 3900 so
        // that it can be told apart from the lease's rent of 4000, which is used otherwise.
        QCOMPARE(v.amount, inMonths ? Decimal(3900) : Decimal(4000));
        QCOMPARE(v.title, QStringLiteral("מרץ 2025"));
        QCOMPARE(v.payDate, QStringLiteral("10/03/2025"));
    }

    // One payment covers three months here, so the amount is 3 × 4000 = 12000 and the title spans
    // November to January, across the year's end. The list of the year's months is left empty, so
    // the pay key is the one place where the period can be found.
    void markViewOfAPeriodOfMonths()
    {
        Rental x = baseLease();
        x.payEvery = 3;
        x.yearPay = {QStringLiteral("2025-11")};
        x.yearMarked = {QStringLiteral("paid")};
        const MarkView v = ::markView(x, QStringLiteral("2025-11"));
        QCOMPARE(v.mark, QStringLiteral("paid")); // found through the pay key
        QCOMPARE(v.amount, Decimal(12000));
        QCOMPARE(v.title, QStringLiteral("נובמבר 2025 – ינואר 2026"));
    }

    // Which month rows offer a mark, and the period it marks: a month still owed,
    // or one marked by hand; the payment a month belongs to; never the opening
    // debt or a month its documents paid.
    void markKey_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("marked");     // the month's row says it was marked paid
        QTest::addColumn<QString>("yearMark"); // the year's mark of the month
        QTest::addColumn<QString>("pay");      // its pay key in the year
        QTest::addColumn<QString>("key");      // "" for no mark offered
        QTest::newRow("late") << "late" << "" << false << "" << "" << "2025-03";
        QTest::newRow("not due yet") << "wait" << "" << false << "" << "" << "2025-03";
        QTest::newRow("paid by its documents") << "ok" << "" << false << "" << "" << "";
        QTest::newRow("paid late by its documents") << "slow" << "" << false << "" << "" << "";
        QTest::newRow("marked paid by hand") << "ok" << "" << true << "paid" << "" << "2025-03";
        QTest::newRow("the payment it belongs to") << "late" << "" << false << "" << "2025-02" << "2025-02";
        QTest::newRow("the opening debt") << "late" << "debt" << false << "" << "" << "";
    }
    void markKey()
    {
        QFETCH(QString, status);
        QFETCH(QString, kind);
        QFETCH(bool, marked);
        QFETCH(QString, yearMark);
        QFETCH(QString, pay);
        QFETCH(QString, key);
        Rental x = baseLease();
        x.year = {{QStringLiteral("2025-02"), QStringLiteral("ok")}, {QStringLiteral("2025-03"), status}};
        x.yearMarked = {QString(), yearMark};
        // Both months get the same pay key. An empty key means the month is its own payment and is
        // marked under 2025-03; with "2025-02" the mark goes to February, the payment that covers
        // it.
        x.yearPay = {pay, pay};
        RentalMonth m = lm(QStringLiteral("2025-03"), status);
        m.kind = kind;
        m.marked = marked;
        x.months = {m};
        // No offer becomes an empty string, which matches the "" in the table.
        QCOMPARE(leaseMarkKey(x, m).value_or(QString()), key);
    }

    void docMoveMonths_data()
    {
        QTest::addColumn<QString>("countFrom");
        QTest::addColumn<QStringList>("tracked");
        QTest::addColumn<QString>("period");
        QTest::addColumn<bool>("debt"); // the document pays the opening debt
        QTest::addColumn<QStringList>("offered");
        // The offer begins with the earliest tracked month, even before countFrom, and runs three
        // months past the last tracked one: from May to August.
        QTest::newRow("earlier months, then the counted range")
            << "2024-03-01" << QStringList{"2024-01", "2024-02", "2024-03", "2024-04", "2024-05"} << "2024-04" << false
            << QStringList{"2024-01", "2024-02", "2024-03", "2024-04", "2024-05", "2024-06", "2024-07", "2024-08"};
        QTest::newRow("nothing tracked: the period and three after") << "" << QStringList{} << "2024-11" << false
                                                                     << QStringList{"2024-11", "2024-12", "2025-01", "2025-02"};
        // The debt entry is on the lease but is not a month a document can be moved to. Together
        // with the empty ledger that leaves nothing to offer, so the period-and-three-after rule
        // of the row above does not apply.
        QTest::newRow("the opening debt with nothing tracked") << "2024-03-01" << QStringList{} << "2024-02" << true
                                                               << QStringList{};
    }
    void docMoveMonths()
    {
        QFETCH(QString, countFrom);
        QFETCH(QStringList, tracked);
        QFETCH(QString, period);
        QFETCH(bool, debt);
        QFETCH(QStringList, offered);
        Rental x = baseLease();
        x.countFrom = countFrom;
        for (const QString &p : tracked)
            x.months.append(lm(p, QStringLiteral("ok")));
        if (debt) {
            RentalMonth d = lm(period, QStringLiteral("late"));
            d.kind = QStringLiteral("debt");
            x.months.append(d);
        }
        // Added in every row, so each expected list also checks that 2023-06 is left out. In the
        // first row it would otherwise come ahead of January 2024.
        RentalMonth marked = lm(QStringLiteral("2023-06"), QStringLiteral("ok"));
        marked.marked = true; // a month marked by hand is no place for a document
        x.months.append(marked);
        RentalDocCard c;
        c.rental = x;
        c.period = period;
        QCOMPARE(::docMoveMonths(c), offered);
    }

    void docCard()
    {
        Rental x = baseLease();
        RentalMonth m = lm(QStringLiteral("2025-03"), QStringLiteral("late"), QStringLiteral("4000"), QStringLiteral("1500"));
        m.until = QStringLiteral("2025-04");
        x.months = {m};
        RentalDocCard c;
        c.rental = x;
        c.period = QStringLiteral("2025-03");
        QCOMPARE(docCardTitle(c), QStringLiteral("שכר דירה · מרץ – אפריל 2025"));
        // The tag states what is missing, 4000 less 1500, and the two flags after it are late and
        // paid. The later changes are made on m alone: the title reads the lease held by the card,
        // while the tag reads the month it is given.
        QCOMPARE(docCardTag(m), (DocCardTag{u"חסרים " + rtMoney(Decimal(2500)), true, false}));
        m.status = QStringLiteral("wait");
        QVERIFY(!docCardTag(m)->late);
        // Once the paid sum reaches the month's amount the tag turns to paid, although the status
        // still says "wait".
        m.paid = Decimal(4000);
        QVERIFY(docCardTag(m)->paid);
        m.paid = Decimal(0);
        QVERIFY(!docCardTag(m)); // nothing paid: the month's chip stands instead
        c.period.clear();
        QCOMPARE(docCardTitle(c), QStringLiteral("שכר דירה"));
    }

    void smallRules()
    {
        QCOMPARE(leaseFileType(u"חוזה.PDF"), QStringLiteral("application/pdf"));
        QCOMPARE(leaseFileType(u"scan.PNG"), QStringLiteral("image/png"));
        QCOMPARE(leaseFileType(u"a.jpeg"), QStringLiteral("image/jpeg"));
        // A name without an extension is taken as a JPEG image, so the function has an answer for
        // it too. The extension is matched regardless of case.
        QCOMPARE(leaseFileType(u"noext"), QStringLiteral("image/jpeg"));
        // The figure is split for display: a grouped whole part with the left-to-right mark before
        // it, and a fraction filled up to two digits, so 4250.5 gives "4,250" and ".50".
        QCOMPARE(leaseFig(*Decimal::strict(u"4250.5")), (LeaseFig{QString(LeftToRightMark) + u"4,250", ".50"}));
        Rental a = baseLease();
        a.id = QStringLiteral("a");
        a.active = false;
        Rental b = baseLease();
        b.id = QStringLiteral("b");
        // The wanted lease wins if it is in the list, even when it is inactive. An unknown id
        // falls to the first active lease, "b"; with none active the first of the list is taken,
        // and an empty list gives an empty id.
        QCOMPARE(leaseFirst(QStringLiteral("a"), {a, b}), QStringLiteral("a"));
        QCOMPARE(leaseFirst(QStringLiteral("other"), {a, b}), QStringLiteral("b"));
        b.active = false;
        QCOMPARE(leaseFirst(QString(), {a, b}), QStringLiteral("a"));
        QCOMPARE(leaseFirst(QString(), {}), QString());
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so its moc output
// has to be included after it, or the test's meta-object would be missing at link time.
PELVO_TEST_GUILESS_MAIN(TestLeasePane)
#include "tst_leasepane.moc"
