// The rental form's rules: the document a kind gets, how a form starts from the
// hand-over (an edit, a draft, a building's unit, the offer), when it may be
// saved, and the normalised copy it sends with its body.

#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/I18n.h"
#include "Core/ui/rentals/RentalFormLogic.h"
#include "tests/TestMain.h"

#include <QDateTime>
#include <QTest>

namespace {

// A stored lease for the edit cases. It counts from 2024-06, a month after it starts, so a first
// month taken from the start date by mistake would show. The debt of 1200.50 carries a trailing
// zero to show how an amount is written into the form. Decimal::strict gives an optional that is
// dereferenced unchecked, so these literals must stay readable numbers.
Rental rfLease(const QString &id)
{
    Rental r;
    r.id = id;
    r.clientId = QStringLiteral("c1");
    r.address = QStringLiteral("הגפן 12");
    r.rent = *Decimal::strict(u"4500");
    r.startsOn = QStringLiteral("2024-05-01");
    r.countFrom = QStringLiteral("2024-06-01");
    r.openDebt = *Decimal::strict(u"1200.50");
    r.type = QStringLiteral("tax_invoice");
    return r;
}

// The draft's id and tenant are set both on the draft and in its data, so the two agree whichever
// one the form reads. The type and kind go in unchecked, which lets the draftType rows pass
// unknown or empty ones.
RentalDraft rfDraft(const QString &type, const QString &kind)
{
    RentalDraft d;
    d.id = QStringLiteral("d1");
    d.clientId = QStringLiteral("c9");
    d.data.clientId = d.clientId;
    d.data.draftId = d.id;
    d.data.type = type;
    d.data.kind = kind;
    return d;
}

} // namespace

// The cases call the form's rules directly, with no server, store or model behind them. rfStart
// changes the hand-over it is given, so the cases check both the start it returns and what remains
// in the hand-over. What rfStart returns (input and base) is also what rfNormalised takes before
// the body is written, a path editBody() walks whole.
class TestRentalForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { I18n::use(QStringLiteral("he")); }
    // Qt Test runs this before each data row too. The expected months below (2025-03 as the
    // current one, 2022-03 as the oldest offered) follow from this date, so moving it means
    // reworking those rows. At 10:00 UTC the date is the same in Israel, well away from midnight.
    void init() { pinCurrentInstant(QDateTime(QDate(2025, 3, 15), QTime(10, 0), Qt::UTC)); }
    // Runs after a failed row as well, so a pinned clock does not carry over into what runs next.
    void cleanup() { pinCurrentInstant(std::nullopt); }

    // Of these kinds only "apartment" gets a plain receipt; a shop, a kind typed by hand and an
    // empty kind all get tax_receipt. With patur set the answer is receipt for the shop and the
    // flat alike.
    void kindRule_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("patur");
        QTest::addColumn<QString>("type");
        QTest::newRow("flat") << "apartment" << false << "receipt";
        QTest::newRow("shop") << "shop" << false << "tax_receipt";
        QTest::newRow("typed kind") << "אולם" << false << "tax_receipt";
        QTest::newRow("no kind") << "" << false << "tax_receipt";
        QTest::newRow("exempt shop") << "shop" << true << "receipt";
        QTest::newRow("exempt flat") << "apartment" << true << "receipt";
    }
    void kindRule()
    {
        QFETCH(QString, kind);
        QFETCH(bool, patur);
        QFETCH(QString, type);
        QCOMPARE(rfKindType(kind, patur), type);
    }

    // Which hand-over a form takes, in order, and what it leaves in the store.
    void startOrder()
    {
        // One hand-over serves all four calls below, and each call sees what the one before left
        // in it. The steps therefore can't be reordered or split without setting the hand-over up
        // again.
        RentalsStore::HandOver h;
        h.edit = rfLease(QStringLiteral("r1"));
        h.draft = rfDraft(QStringLiteral("proforma"), QStringLiteral("shop"));
        h.unit = RentalsStore::HandOver::Unit{QStringLiteral("הגפן 12"), QStringLiteral("דירה 3"), QStringLiteral("u3")};

        // The stored lease is this route's: an edit, everything left in place.
        RentalFormStart s = rfStart(QStringLiteral("r1"), h, false);
        QVERIFY(s.base);
        QCOMPARE(s.input.firstMonth, QStringLiteral("2024-06")); // from countFrom
        QCOMPARE(s.input.openDebt, QStringLiteral("1200.5"));
        QCOMPARE(s.input.unitId, QString());
        QVERIFY(h.edit && h.draft && h.unit);

        // Another id: the draft comes first and is taken out; the unit stays.
        s = rfStart(QString(), h, false);
        // The lease r1 is still in the hand-over, but the route's id is empty and does not match
        // it, so no base is set and the form makes a new lease.
        QVERIFY(!s.base);
        QCOMPARE(s.input.draftId, QStringLiteral("d1"));
        QCOMPARE(s.input.type, QStringLiteral("proforma"));
        QVERIFY(!h.draft && h.unit);

        // Then a new lease on the unit, with its kind and size.
        h.unitKind = RentalsStore::HandOver::UnitKind{QStringLiteral("office"), *Decimal::strict(u"45.50")};
        // The draft was taken by the call before, which lets the unit have its turn. No document
        // type is handed over with it: tax_receipt follows from the kind "office", and the size
        // 45.50 is written as 45.5.
        s = rfStart(QString(), h, false);
        QCOMPARE(s.input.address, QStringLiteral("הגפן 12"));
        QCOMPARE(s.input.description, QStringLiteral("דירה 3"));
        QCOMPARE(s.input.unitId, QStringLiteral("u3"));
        QCOMPARE(s.input.kind, QStringLiteral("office"));
        QCOMPARE(s.input.sizeM2, QStringLiteral("45.5"));
        QCOMPARE(s.input.type, QStringLiteral("tax_receipt"));
        // The unit and its kind are taken out together, so the next form does not start with
        // either. The unmatched edit is left where it was.
        QVERIFY(!h.unit && !h.unitKind && h.edit);

        // Nothing handed over: a blank flat.
        s = rfStart(QString(), h, false);
        QCOMPARE(s.input.kind, QStringLiteral("apartment"));
        QCOMPARE(s.input.type, QStringLiteral("receipt"));
        QCOMPARE(s.input.payMethod, QStringLiteral("transfer"));
        QVERIFY(s.input.autoDraft && s.input.remind);
    }

    // A known type is kept and an unknown one is replaced according to the kind. An exempt
    // business then gets a receipt in place of tax_invoice or tax_receipt, while a proforma is
    // left alone.
    void draftType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("patur");
        QTest::addColumn<QString>("out");
        QTest::newRow("known kept") << "proforma" << "shop" << false << "proforma";
        // Differs from kindRule(), where an empty kind gives tax_receipt: a draft with neither a
        // known type nor a kind gets the receipt of a flat, and its kind still stays empty.
        QTest::newRow("unknown, no kind") << "rent" << "" << false << "receipt";
        QTest::newRow("unknown, flat") << "" << "apartment" << false << "receipt";
        QTest::newRow("unknown, shop") << "x" << "shop" << false << "tax_receipt";
        QTest::newRow("exempt invoice") << "tax_invoice" << "shop" << true << "receipt";
        QTest::newRow("exempt invoice-receipt") << "tax_receipt" << "office" << true << "receipt";
        QTest::newRow("exempt proforma kept") << "proforma" << "shop" << true << "proforma";
    }
    void draftType()
    {
        QFETCH(QString, type);
        QFETCH(QString, kind);
        QFETCH(bool, patur);
        QFETCH(QString, out);
        RentalsStore::HandOver h;
        h.draft = rfDraft(type, kind);
        const RentalFormStart s = rfStart(QString(), h, patur);
        QCOMPARE(s.input.type, out);
        QCOMPARE(s.input.kind, kind); // the kind itself stays
    }

    // An offer's values are checked one by one, and a bad one falls back without losing the rest.
    // A rent that is zero or unreadable becomes blank, and a pay day outside 1 to 31 becomes 1, so
    // 0 and 32 both give 1 while 31 is kept. The qint64 casts are needed because Qt Test wants a
    // row's value to have exactly its column's type.
    void offer_data()
    {
        QTest::addColumn<QString>("rent");
        QTest::addColumn<qint64>("payDay");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("patur");
        QTest::addColumn<QString>("outRent");
        QTest::addColumn<qint64>("outDay");
        QTest::addColumn<QString>("outType");
        QTest::newRow("all taken") << "4800.00" << qint64(10) << "proforma" << false << "4800" << qint64(10) << "proforma";
        QTest::newRow("zero rent, day 0") << "0" << qint64(0) << "" << false << "" << qint64(1) << "receipt";
        QTest::newRow("unreadable rent, day 32") << "abc" << qint64(32) << "rent" << false << "" << qint64(1) << "receipt";
        QTest::newRow("exempt refuses invoice") << "4800" << qint64(31) << "tax_invoice" << true << "4800" << qint64(31) << "receipt";
    }
    void offer()
    {
        QFETCH(QString, rent);
        QFETCH(qint64, payDay);
        QFETCH(QString, type);
        QFETCH(bool, patur);
        QFETCH(QString, outRent);
        QFETCH(qint64, outDay);
        QFETCH(QString, outType);
        RentalsStore::HandOver h;
        RentalOffer o;
        o.clientId = QStringLiteral("c-demo-12");
        o.rent = rent;
        o.payDay = payDay;
        o.type = type;
        o.startsOn = QStringLiteral("2026-09-01");
        // The offer is the only thing handed over, so these rows say nothing about its place in
        // the order against a draft or a unit.
        h.prefill = o;
        const RentalFormStart s = rfStart(QString(), h, patur);
        QCOMPARE(s.input.clientId, QStringLiteral("c-demo-12"));
        QCOMPARE(s.input.rent, outRent);
        QCOMPARE(s.input.payDay, outDay);
        QCOMPARE(s.input.type, outType);
        QCOMPARE(s.input.startsOn, QStringLiteral("2026-09-01"));
        // Like a draft or a unit, the offer is used once and taken out.
        QVERIFY(!h.prefill);
    }

    // A new lease needs a tenant and nothing more. An edit also needs an address that isn't blank,
    // a rent above zero and a start date; each failing edit row spoils one of these and keeps the
    // others good, so the row shows which rule refused it.
    void canSave_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("rent");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("ok");
        QTest::newRow("new needs only a tenant") << "c1" << "" << "" << "" << false << true;
        QTest::newRow("no tenant") << "" << "א" << "5" << "2025-01-01" << false << false;
        QTest::newRow("edit complete") << "c1" << "הגפן 1" << "4,500" << "2025-01-01" << true << true;
        // U+200F and U+200E are invisible marks that come along with text copied from
        // right-to-left pages. They must be ignored when the rent is read, or a rent that looks
        // right would block saving.
        QTest::newRow("edit rent pasted with marks of direction")
            << "c1" << "הגפן 1" << QStringLiteral("\u200F4,500\u200E") << "2025-01-01" << true << true;
        QTest::newRow("edit blank address") << "c1" << " \t " << "4500" << "2025-01-01" << true << false;
        QTest::newRow("edit zero rent") << "c1" << "א" << "0" << "2025-01-01" << true << false;
        QTest::newRow("edit negative rent") << "c1" << "א" << "-5" << "2025-01-01" << true << false;
        QTest::newRow("edit letters") << "c1" << "א" << "abc" << "2025-01-01" << true << false;
        QTest::newRow("edit no start") << "c1" << "א" << "4500" << "" << true << false;
        QTest::newRow("edit no tenant") << "" << "א" << "4500" << "2025-01-01" << true << false;
    }
    void canSave()
    {
        QFETCH(QString, client);
        QFETCH(QString, address);
        QFETCH(QString, rent);
        QFETCH(QString, start);
        QFETCH(bool, editing);
        QFETCH(bool, ok);
        RentalInput in;
        in.clientId = client;
        in.address = address;
        in.rent = rent;
        in.startsOn = start;
        QCOMPARE(rfCanSave(in, editing), ok);
    }

    // On 15 March 2025 (init()) the months offered run from 2022-03. An edited
    // lease counted from further back keeps its own month, and the months after it.
    void firstMonth_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("own"); // the edited lease's first month; empty for a new one
        QTest::addColumn<QString>("out");
        QTest::newRow("chosen in the list") << "2024-01-10" << "2024-06" << "" << "2024-06";
        // 2023-12 is among the months offered on the pinned day but lies before the lease starts,
        // so it is refused. The fallback is the current month, 2025-03, not the month of the
        // start.
        QTest::newRow("chosen before the start") << "2024-01-10" << "2023-12" << "" << "2025-03";
        QTest::newRow("future start presets it") << "2025-07-01" << "" << "" << "2025-07";
        // 2021-01 is older than the oldest month offered. The next row is the edge: 36 months back
        // from 2025-03 is 2022-03, which is still accepted.
        QTest::newRow("no start, too old") << "" << "2021-01" << "" << "2025-03";
        QTest::newRow("no start, 36 back") << "" << "2022-03" << "" << "2022-03";
        QTest::newRow("edited, its own month further back") << "2021-05-01" << "2021-06" << "2021-06" << "2021-06";
        QTest::newRow("edited, a month after its own") << "2021-05-01" << "2021-09" << "2021-06" << "2021-09";
        // The lease's own month extends the range back to 2021-06 and no further, so 2021-01 falls
        // back to the current month.
        QTest::newRow("edited, before its own") << "2021-05-01" << "2021-01" << "2021-06" << "2025-03";
        QTest::newRow("edited, own month in the list") << "2024-01-10" << "2024-02" << "2024-02" << "2024-02";
        // There is no month 13, so the lease's own value can't extend the range and the current
        // month is used.
        QTest::newRow("edited, own month not a month") << "" << "2021-13" << "2021-13" << "2025-03";
    }
    void firstMonth()
    {
        QFETCH(QString, start);
        QFETCH(QString, chosen);
        QFETCH(QString, own);
        QFETCH(QString, out);
        RentalInput in;
        in.startsOn = start;
        in.firstMonth = chosen;
        std::optional<Rental> base;
        // An empty own month leaves base unset, which is how the rules are told that the lease is
        // new.
        if (!own.isEmpty()) {
            base.emplace();
            base->firstMonth = own;
        }
        QCOMPARE(rfFirstMonth(in, base), out);
        // The list and the chosen month come from separate calls that must agree. For the start in
        // 2025-07 this means the list has to reach past the current month.
        const FirstMonths offered = rfFirstMonths(in, base);
        QVERIFY(offered.months.contains(out)); // the form shows what it sends
    }

    // Amounts lose their commas, outer blanks and direction marks. A blank debt is sent as 0,
    // whereas a blank size stays empty.
    void normalised_data()
    {
        QTest::addColumn<QString>("rent");
        QTest::addColumn<QString>("debt");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("outRent");
        QTest::addColumn<QString>("outDebt");
        QTest::addColumn<QString>("outSize");
        QTest::newRow("thousands") << "4,500" << "1,200 " << "1,250" << "4500" << "1200" << "1250";
        // A comma is dropped even with two digits after it and is not read as a decimal point, so
        // 4500,50 becomes 450050.
        QTest::newRow("decimal comma dropped") << "4500,50" << "" << " 45 " << "450050" << "0" << "45";
        QTest::newRow("blank debt") << " 3200\t" << "  " << "" << "3200" << "0" << "";
        QTest::newRow("pasted with marks of direction")
            << QStringLiteral("\u200F4,500\u200E") << QStringLiteral("\u20661,200\u2069") << QStringLiteral("\u200E45")
            << "4500" << "1200" << "45";
    }
    void normalised()
    {
        QFETCH(QString, rent);
        QFETCH(QString, debt);
        QFETCH(QString, size);
        QFETCH(QString, outRent);
        QFETCH(QString, outDebt);
        QFETCH(QString, outSize);
        RentalInput in;
        in.clientId = QStringLiteral("c1");
        in.rent = rent;
        in.openDebt = debt;
        in.sizeM2 = size;
        in.address = QStringLiteral("  הגפן 12 ");
        in.description = QStringLiteral("\tדירה 3");
        in.guaranteeKind = QStringLiteral(" פיקדון ");
        in.guaranteeAmount = QStringLiteral(" 10,000 ");
        in.startsOn = QStringLiteral("2024-01-10");
        // Older than the months offered and before the start, with no edited lease to allow it, so
        // the copy must carry 2025-03 instead.
        in.firstMonth = QStringLiteral("2020-01");
        const RentalInput out = rfNormalised(in, std::nullopt);
        QCOMPARE(out.rent, outRent);
        QCOMPARE(out.openDebt, outDebt);
        QCOMPARE(out.sizeM2, outSize);
        QCOMPARE(out.address, QStringLiteral("הגפן 12"));
        QCOMPARE(out.description, QStringLiteral("דירה 3"));
        QCOMPARE(out.guaranteeKind, QStringLiteral("פיקדון"));
        QCOMPARE(out.guaranteeAmount, QStringLiteral("10000"));
        QCOMPARE(out.firstMonth, QStringLiteral("2025-03"));
        QCOMPARE(in.rent, rent); // the form's own values stay as typed
    }

    // An edited lease goes with its unit and draft empty (null in the body)
    // and the effective first month.
    void editBody()
    {
        // Only the edit is handed over, and its id matches the route's, so start.base is set. It
        // has to be passed on to rfNormalised, since the first month is judged against the edited
        // lease. Here 2024-06 is inside the offered range and after the start in 2024-05, so it
        // goes out unchanged.
        RentalsStore::HandOver h;
        h.edit = rfLease(QStringLiteral("r1"));
        const RentalFormStart start = rfStart(QStringLiteral("r1"), h, false);
        const RentalInput sent = rfNormalised(start.input, start.base);
        const JObj body = sent.json();
        QVERIFY(!body.str("unitId"));
        QVERIFY(!body.str("draftId"));
        QCOMPARE(body.text("firstMonth"), QStringLiteral("2024-06"));
        QCOMPARE(body.text("openDebt"), QStringLiteral("1200.5"));
        QCOMPARE(body.text("rent"), QStringLiteral("4500"));
    }
};

PELVO_TEST_GUILESS_MAIN(TestRentalForm)
#include "tst_rentalform.moc"
