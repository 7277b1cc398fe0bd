// The demo landlord "נכסי גפן" walked as a new user meets it: on any day of the
// demo's calendar, the month's income and what is late agree on every screen that
// shows them (home, the rentals page and its late rows, each tenant's page and the
// widget's summary), and still agree a day later; a month marked paid or not paid
// by hand carries its invoice-receipt or its open bill, so the screens agree after
// each mark; the calendar moving into a new month brings its rent due and then late
// on every screen; the receipts the leases' cheques were given, and the receipt of
// cheques added to a lease, are documents of the business, found and opened
// everywhere, numbered in its receipt series once issued; a cheque deposited leaves
// its month's document, and once it is issued the figures agree again; a lease made
// in the rental form starts in the month the form sent and runs on with the
// calendar as the others; a shop's cheques carry its months' tax invoices, each
// rent counted once.

#include "Core/Task.h"
#include "Core/data/ApiException.h"
#include "Core/data/BixolApi.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocPdf.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/RentalRecords.h"
#include "Core/data/models/DocDetail.h"
#include "Core/data/models/RentalInput.h"
#include "Core/data/models/RentalsPage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/clients/ClientPageLogic.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/LobbyRules.h"
#include "mac/app/AppTestSupport.h"
#include "mac/app/WalkPayroll.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"

#include <QDateTime>
#include <QSet>
#include <QTest>
#include <QTimeZone>

#include <chrono>
#include <memory>

using namespace AppTest;

namespace {

constexpr auto LW_WAIT = std::chrono::seconds(20);

// Noon in Israel on the day, which pins the program's and the demo's calendars.
QDateTime lwNoon(const QDate &day)
{
    return QDateTime(day, QTime(12, 0), QTimeZone("Asia/Jerusalem"));
}

QString lwMoney(const Decimal &d)
{
    return QString::number(Lobby::toDouble(d), 'f', 2);
}

// The demo signed in and working in the landlord's business.
struct LwDemo
{
    Fixture f;
    AppModel *app = nullptr;

    bool open()
    {
        if (!f.startDemo())
            return false;
        app = &f.make();
        if (!outcomeOf(app->demoLogin()).isEmpty())
            return false;
        if (!until([&] { return app->phase() == Phase::ready && app->business(); }))
            return false;
        app->switchBusiness(QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
        if (!until([&] { return app->business() && app->business()->id == QLatin1String(DemoService::LANDLORD_BUSINESS); }))
            return false;
        // The business's own document types and their income signs, as the screens read them.
        catalog = Async::waitFor(api().catalog(), LW_WAIT);
        return true;
    }

    Catalog catalog;

    BixolApi &api() { return apiOf(*app); }

    // The rentals page as its store reads it.
    RentalsPage page() { return Async::waitFor(api().rentals(QString()), LW_WAIT); }

    QHash<QString, qint64> homeSigns() const { return Lobby::signsOf(catalog); }

    QHash<QString, int> pageSigns() const
    {
        QHash<QString, int> signs;
        for (const DocType &t : catalog.types)
            signs.insert(t.key, int(t.sign));
        return signs;
    }

    // The tenant's page as the client page draws it from the tenant's documents.
    ClientDocsView tenantPage(const QString &clientId, const LocalDate &today)
    {
        const DocPage docs = Async::waitFor(api().documents(clientId), LW_WAIT);
        return ClientDocsView::of(docs.items, false, false, pageSigns(), std::nullopt, today.toString());
    }
};

bool lwHasDoc(const QList<Doc> &docs, const QString &id)
{
    return std::any_of(docs.cbegin(), docs.cend(), [&](const Doc &d) { return d.id == id; });
}

// The whole documents list, as it scrolls on past its first page.
QList<Doc> lwAllDocs(BixolApi &api)
{
    DocPage page = Async::waitFor(api.documents(std::nullopt), LW_WAIT);
    QList<Doc> all = page.items;
    while (page.more && !page.next.isEmpty()) {
        page = Async::waitFor(api.olderDocuments(page.next), LW_WAIT);
        all += page.items;
    }
    return all;
}

} // namespace

class TestDemoWalkLandlord : public QObject
{
    Q_OBJECT

    // The month's figures on every screen of the landlord. `otherMonths` is what the
    // books took today for the rent of other months (an earlier month marked paid or
    // not paid): this month's income on home and the widget, not this month's rent.
    void monthAgrees(LwDemo &demo, const QDate &day, const Decimal &otherMonths = Decimal(0))
    {
        const LocalDate today(day.year(), day.month(), day.day());
        const RentalsPage page = demo.page();
        QCOMPARE(page.period, day.toString(QStringLiteral("yyyy-MM")));

        // The late rows owe what the page says is late; what the leases owe is their
        // late months, this one's and any earlier.
        Decimal lateRows, owes;
        int lateMonths = 0;
        for (const Rental &r : page.rentals) {
            if (r.month && r.month->status == u"late")
                lateRows += r.month->amount - r.month->paid;
            owes += r.open;
            for (const RentalMonth &m : r.months)
                lateMonths += m.kind != u"debt" && m.status == u"late" && m.amount > m.paid ? 1 : 0;
        }
        QCOMPARE(lwMoney(lateRows), lwMoney(page.late));

        // Home, over this month with VAT, as its tiles show it.
        const DocPage docs = Async::waitFor(demo.api().documents(std::nullopt), LW_WAIT);
        const HomeFigures home = HomeFigures::of(docs.items, std::nullopt, 1, true, demo.homeSigns(), today, false, false);
        QCOMPARE(lwMoney(home.revenue), lwMoney(page.received + otherMonths));
        QCOMPARE(lwMoney(home.openSum), lwMoney(owes));
        QCOMPARE(int(home.open.size()), lateMonths);

        // The widget's summary.
        const JObj widget = Async::waitFor(demo.api().widgetSummary(), LW_WAIT);
        QCOMPARE(lwMoney(widget.dec("income").value_or(Decimal(-1))), lwMoney(page.received + otherMonths));
        QCOMPARE(lwMoney(widget.dec("open").value_or(Decimal(-1))), lwMoney(owes));
        QCOMPARE(lwMoney(widget.dec("openCount").value_or(Decimal(-1))), lwMoney(Decimal(lateMonths)));

        // Each tenant's page: its income is the rent its leases' months were paid
        // here (a month from before the lease was tracked was paid outside), and
        // what it owes is what its leases owe.
        QHash<QString, Decimal> owed, paid;
        for (const Rental &r : page.rentals) {
            owed[r.clientId] += r.open;
            for (const RentalMonth &m : r.months)
                paid[r.clientId] += m.before ? Decimal(0) : m.paid;
        }
        for (auto it = owed.cbegin(); it != owed.cend(); ++it) {
            const ClientDocsView tenant = demo.tenantPage(it.key(), today);
            QCOMPARE(lwMoney(tenant.income), lwMoney(paid.value(it.key())));
            QCOMPARE(lwMoney(tenant.open), lwMoney(it.value()));
        }
    }

    // The document is the business's: in its documents list, the search by its
    // tenant and the tenant's page, and it opens.
    void foundEverywhere(LwDemo &demo, const QString &id, const QString &tenant, const QString &clientId)
    {
        QVERIFY2(lwHasDoc(lwAllDocs(demo.api()), id), qPrintable(id));
        QVERIFY2(lwHasDoc(Async::waitFor(demo.api().searchDocuments(tenant), LW_WAIT), id), qPrintable(id));
        QVERIFY2(lwHasDoc(Async::waitFor(demo.api().documents(clientId), LW_WAIT).items, id), qPrintable(id));
        const DocDetail shown = Async::waitFor(demo.api().document(id), LW_WAIT);
        QCOMPARE(shown.doc.id, id);
        if (shown.doc.status == u"draft")
            QVERIFY(Async::waitFor(demo.api().previewPdf(id, std::nullopt), LW_WAIT).bytes.startsWith("%PDF"));
        else
            QVERIFY(Async::waitFor(demo.api().documentPdf(shown.doc, false), LW_WAIT).bytes.startsWith("%PDF"));
    }

    // A month just marked: its status, and its documents as the business keeps them.
    void monthDocsAgree(LwDemo &demo, const Rental &x, const RentalMonth &m, const QString &state,
                        const QString &firstStatus, bool earlier, Decimal &paidBefore, Decimal &otherMonths)
    {
        if (state == u"paid")
            QCOMPARE(m.status, QStringLiteral("ok"));
        else if (state == u"open")
            QCOMPARE(m.status, QStringLiteral("late"));
        else
            QCOMPARE(m.status, firstStatus);
        // What the books took today for another month's rent.
        const Decimal was = paidBefore;
        if (earlier && !m.before)
            otherMonths += m.paid - was;
        paidBefore = m.paid;

        const QString today = demoToday().toString(Qt::ISODate);
        const DocPage list = Async::waitFor(demo.api().documents(x.clientId), LW_WAIT);
        bool receipt = false;
        Decimal billed;
        for (const RentalDoc &d : m.docs) {
            const auto doc = std::find_if(list.items.cbegin(), list.items.cend(), [&](const Doc &o) { return o.id == d.id; });
            QVERIFY2(doc != list.items.cend(), qPrintable(d.id));
            if (d.type == u"proforma")
                billed += openAmountOf(*doc);
            if (d.type == u"tax_receipt" && doc->status == u"issued" && d.date == today && doc->total.signum() > 0) {
                receipt = true;
                foundEverywhere(demo, d.id, x.clientName, x.clientId);
            }
        }
        // Paid here, the month has today's invoice-receipt (a month from before
        // tracking was paid outside); late, its bill is open for what it owes.
        if (!m.before && m.paid > was)
            QVERIFY2(receipt, qPrintable(state));
        QCOMPARE(lwMoney(billed), lwMoney(m.status == u"late" ? m.amount - m.paid : Decimal(0)));
    }

    // The lease's cheques name the receipt as the business has it once issued.
    void receiptShownIssued(LwDemo &demo, const QString &id, qint64 number)
    {
        int cheques = 0;
        for (const Rental &r : demo.page().rentals) {
            for (const RentalCheck &k : r.checks) {
                if (!k.receiptDoc || k.receiptDoc->id != id)
                    continue;
                ++cheques;
                QCOMPARE(k.receiptDoc->status, QStringLiteral("issued"));
                QCOMPARE(k.receiptDoc->number, QString::number(number));
            }
        }
        QVERIFY(cheques > 0);
    }

    // The form's lease in the books on a day: a row for each month from its first to
    // this one, waiting until its pay day and late after it with one open bill,
    // found everywhere; and every screen agrees.
    void formLeaseOnTheDay(LwDemo &demo, const QString &id, const QString &firstPeriod, const QDate &day)
    {
        const QString now = day.toString(QStringLiteral("yyyy-MM"));
        const RentalsPage page = demo.page();
        const auto found = std::find_if(page.rentals.cbegin(), page.rentals.cend(), [&](const Rental &r) { return r.id == id; });
        QVERIFY(found != page.rentals.cend());
        const Rental &r = *found;
        QStringList periods;
        for (const RentalMonth &m : r.months) {
            if (m.kind == u"debt")
                continue;
            periods.append(m.period);
            const bool late = m.due < day.toString(Qt::ISODate);
            QCOMPARE(m.status, late ? QStringLiteral("late") : QStringLiteral("wait"));
            QCOMPARE(m.docs.size(), late ? 1 : 0);
            if (!late)
                continue;
            QCOMPARE(m.docs.first().type, QStringLiteral("proforma"));
            foundEverywhere(demo, m.docs.first().id, r.clientName, r.clientId);
            const DocDetail bill = Async::waitFor(demo.api().document(m.docs.first().id), LW_WAIT);
            QCOMPARE(lwMoney(openAmountOf(bill.doc)), lwMoney(m.amount));
        }
        QStringList want;
        for (QDate m = QDate::fromString(firstPeriod + u"-01", Qt::ISODate); m.toString(QStringLiteral("yyyy-MM")) <= std::max(now, firstPeriod);
             m = m.addMonths(1))
            want.append(m.toString(QStringLiteral("yyyy-MM")));
        QCOMPARE(periods, want);
        QCOMPARE(r.month.has_value(), firstPeriod <= now);
        if (r.month)
            QCOMPARE(r.month->period, now);
        monthAgrees(demo, day);
        if (QTest::currentTestFailed())
            return;
        // Read again, the books hold the same documents.
        const qsizetype held = lwAllDocs(demo.api()).size();
        demo.page();
        QCOMPARE(lwAllDocs(demo.api()).size(), held);
    }

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void cleanup() { DemoCalendar::clear(); }

    void monthFiguresAgree_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::newRow("mid-December") << QDate(2026, 12, 15);
        QTest::newRow("before most rent is due") << QDate(2027, 1, 3);
        QTest::newRow("after the slow payers") << QDate(2027, 2, 20);
        QTest::newRow("a month of 31 days") << QDate(2027, 7, 29);
    }
    void monthFiguresAgree()
    {
        QFETCH(QDate, day);
        DemoCalendar::set(lwNoon(day));
        LwDemo demo;
        QVERIFY(demo.open());
        QVERIFY(demo.page().received > Decimal(0));
        monthAgrees(demo, day);
        if (QTest::currentTestFailed())
            return;
        // A day later on the same books.
        DemoCalendar::set(lwNoon(day.addDays(1)));
        monthAgrees(demo, day.addDays(1));
    }

    // A month marked paid by hand has its invoice-receipt, found and opened
    // everywhere, and no bill of it stays open; marked not paid (or the mark taken
    // back from a paid month) a credit takes the receipt back and a bill is open for
    // the rent once it is late. Every screen agrees after each mark and a day later.
    void handMarksKeepTheBooks_data()
    {
        QTest::addColumn<QString>("lease");
        QTest::addColumn<int>("back"); // months before this one
        QTest::addColumn<QStringList>("states");
        QTest::newRow("late rent paid, the mark taken back") << "rg-2" << 0 << QStringList{"paid", ""};
        QTest::newRow("paid rent not paid, then paid") << "rg-1" << 0 << QStringList{"open", "paid"};
        QTest::newRow("half-paid rent paid") << "rg-5" << 0 << QStringList{"paid", ""};
        QTest::newRow("an earlier month not paid, the mark taken back") << "rg-1" << 2 << QStringList{"open", ""};
        QTest::newRow("a month from before tracking") << "rg-11" << 6 << QStringList{"open", "paid", ""};
    }
    void handMarksKeepTheBooks()
    {
        QFETCH(QString, lease);
        QFETCH(int, back);
        QFETCH(QStringList, states);
        const QDate day(2026, 12, 15);
        DemoCalendar::set(lwNoon(day));
        LwDemo demo;
        QVERIFY(demo.open());
        const QString period = day.addMonths(-back).toString(QStringLiteral("yyyy-MM"));
        Rental x;
        for (const Rental &r : demo.page().rentals) {
            if (r.id == lease)
                x = r;
        }
        QVERIFY(!x.id.isEmpty());
        const auto monthOf = [&](const Rental &r) {
            for (const RentalMonth &m : r.months) {
                if (m.period == period && m.kind != u"debt")
                    return std::optional<RentalMonth>(m);
            }
            return std::optional<RentalMonth>();
        };
        const std::optional<RentalMonth> first = monthOf(x);
        const QString firstStatus = first ? first->status : QString();
        Decimal paidBefore = first ? first->paid : Decimal(0);
        Decimal otherMonths;
        for (const QString &state : states) {
            const Rental after = Async::waitFor(demo.api().markRentalMonth(lease, period, state), LW_WAIT);
            const std::optional<RentalMonth> m = monthOf(after);
            QCOMPARE(m.has_value(), !state.isEmpty() || first.has_value());
            if (m)
                monthDocsAgree(demo, x, *m, state, firstStatus, back > 0, paidBefore, otherMonths);
            if (QTest::currentTestFailed())
                return;
            monthAgrees(demo, day, otherMonths);
            if (QTest::currentTestFailed())
                return;
        }
        DemoCalendar::set(lwNoon(day.addDays(1)));
        monthAgrees(demo, day.addDays(1), otherMonths);
    }

    // The calendar moving into a new month: each running lease has the month's rent,
    // waiting until its day (or on its cheque, or covered by an earlier cheque of a
    // lease paid every few months) and late after it with its bill open,
    // last month's late rent still late; every screen agrees, made once however
    // often the books are read.
    void newMonthComesDue_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("later");
        QTest::newRow("into January, before most rent is due") << QDate(2026, 12, 15) << QDate(2027, 1, 3);
        QTest::newRow("into January, after the pay days") << QDate(2026, 12, 15) << QDate(2027, 1, 20);
        QTest::newRow("two months on, into a short month") << QDate(2026, 12, 28) << QDate(2027, 2, 12);
        QTest::newRow("from a 31-day month into the next") << QDate(2027, 7, 31) << QDate(2027, 8, 1);
    }
    void newMonthComesDue()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, later);
        DemoCalendar::set(lwNoon(start));
        LwDemo demo;
        QVERIFY(demo.open());
        const RentalsPage before = demo.page();
        QHash<QString, Rental> was;
        for (const Rental &r : before.rentals)
            was.insert(r.id, r);

        DemoCalendar::set(lwNoon(later));
        const QString now = later.toString(QStringLiteral("yyyy-MM"));
        const RentalsPage page = demo.page();
        QCOMPARE(page.period, now);
        int running = 0;
        int covered = 0;
        for (const Rental &r : page.rentals) {
            if (!was.contains(r.id) || !r.active)
                continue;
            QVERIFY2(r.month && r.month->period == now, qPrintable(r.id));
            ++running;
            const RentalMonth &m = *r.month;
            QCOMPARE(lwMoney(m.paid), lwMoney(Decimal(0)));
            // A lease paying every few months by cheque has its later months covered.
            const bool cheque = (m.check && m.check->status == u"wait") || m.covered;
            covered += m.covered ? 1 : 0;
            const bool late = !cheque && m.due < later.toString(Qt::ISODate);
            QCOMPARE(m.status, late ? QStringLiteral("late") : QStringLiteral("wait"));
            QCOMPARE(m.docs.size(), late ? 1 : 0);
            if (late)
                foundEverywhere(demo, m.docs.first().id, r.clientName, r.clientId);
            // Last month's rent stands as it was left: paid, or still late.
            const std::optional<RentalMonth> old = was.value(r.id).month;
            for (const RentalMonth &n : r.months) {
                if (old && n.period == old->period && old->status != u"wait")
                    QCOMPARE(n.status, old->status == u"late" ? QStringLiteral("late") : old->status);
            }
        }
        QVERIFY(running > 30);
        QVERIFY(covered > 0);
        QCOMPARE(lwMoney(page.received), lwMoney(Decimal(0)));
        monthAgrees(demo, later);
        if (QTest::currentTestFailed())
            return;
        // Read again, the books hold the same documents; and a day later they agree.
        const qsizetype held = lwAllDocs(demo.api()).size();
        demo.page();
        QCOMPARE(lwAllDocs(demo.api()).size(), held);
        DemoCalendar::set(lwNoon(later.addDays(1)));
        monthAgrees(demo, later.addDays(1));
    }

    // The receipt each lease's cheques were given is a document of the business:
    // listed, searched, on the tenant's page, opened with one payment per cheque,
    // made once; issued ones carry their number, and the one still a draft takes the
    // next number of the series when issued, as a returned cheque's minus receipt
    // takes the one after.
    void leaseChequeReceiptsAreDocuments()
    {
        const QDate day(2026, 12, 15);
        DemoCalendar::set(lwNoon(day));
        LwDemo demo;
        QVERIFY(demo.open());
        const RentalsPage page = demo.page();
        struct Held
        {
            Rental lease;
            RentalDoc ref;
            int cheques = 0;
        };
        QHash<QString, Held> receipts;
        qint64 lastReceipt = 0;
        for (const Rental &r : page.rentals) {
            for (const RentalCheck &k : r.checks) {
                if (!k.receiptDoc)
                    continue;
                Held &h = receipts[k.receiptDoc->id];
                h.lease = r;
                h.ref = *k.receiptDoc;
                ++h.cheques;
                if (k.receiptDoc->status == u"issued")
                    lastReceipt = std::max(lastReceipt, k.receiptDoc->number.toLongLong());
            }
        }
        QVERIFY(receipts.size() >= 5);
        QString draftId;
        const QList<Doc> all = lwAllDocs(demo.api());
        for (auto it = receipts.cbegin(); it != receipts.cend(); ++it) {
            foundEverywhere(demo, it.key(), it->lease.clientName, it->lease.clientId);
            QCOMPARE(std::count_if(all.cbegin(), all.cend(), [&](const Doc &d) { return d.id == it.key(); }), 1);
            const DocDetail shown = Async::waitFor(demo.api().document(it.key()), LW_WAIT);
            QCOMPARE(shown.doc.type, QStringLiteral("receipt"));
            QCOMPARE(shown.doc.status, it->ref.status);
            QCOMPARE(shown.doc.clientId.value_or(QString()), it->lease.clientId);
            QCOMPARE(int(shown.payments.size()), it->cheques);
            QCOMPARE(lwMoney(shown.doc.paidTotal), lwMoney(it->ref.amount));
            if (it->ref.status == u"issued")
                QCOMPARE(QString::number(shown.doc.number.value_or(0)), it->ref.number);
            else
                draftId = it.key();
        }
        QVERIFY(!draftId.isEmpty());
        const JObj issue = *JsonParser::parse(QByteArrayLiteral("{\"issueDate\":\"2026-12-15\"}")).asObj();
        const BixolApi::Issued issued = Async::waitFor(issueDocument(demo.api(), draftId, issue), LW_WAIT);
        QCOMPARE(issued.doc.number.value_or(0), lastReceipt + 1);
        foundEverywhere(demo, draftId, receipts.value(draftId).lease.clientName, receipts.value(draftId).lease.clientId);
        receiptShownIssued(demo, draftId, lastReceipt + 1);

        // A waiting cheque of an issued receipt returned by the bank: its minus
        // receipt, once the code is given, is the business's next receipt, taking
        // the cheque's amount back.
        Rental lease;
        RentalCheck cheque;
        for (const Rental &r : page.rentals) {
            for (const RentalCheck &k : r.checks) {
                if (lease.id.isEmpty() && k.status == u"wait" && k.receiptDoc && k.receiptDoc->status == u"issued") {
                    lease = r;
                    cheque = k;
                }
            }
        }
        QVERIFY(!lease.id.isEmpty());
        Async::waitFor(demo.api().returnCheck(cheque.id), LW_WAIT);
        bool asked = false;
        try {
            Async::waitFor(demo.api().minusCheck(cheque.id, QStringLiteral("אין כיסוי"), false), LW_WAIT);
        } catch (const ApiException &e) {
            asked = e.code == u"mfa_required";
        }
        QVERIFY(asked);
        const CheckMinus minus = Async::waitFor(demo.api().minusCheck(cheque.id, QStringLiteral("אין כיסוי"), false), LW_WAIT);
        QVERIFY(minus.document);
        const QString minusId = minus.document->id;
        QCOMPARE(minus.document->number.value_or(0), lastReceipt + 2);
        foundEverywhere(demo, minusId, lease.clientName, lease.clientId);
        const DocDetail shown = Async::waitFor(demo.api().document(minusId), LW_WAIT);
        QCOMPARE(shown.doc.type, QStringLiteral("receipt"));
        QCOMPARE(shown.doc.status, QStringLiteral("issued"));
        QCOMPARE(lwMoney(shown.doc.paidTotal), lwMoney(-cheque.amount));
    }

    // Cheques added to a lease leave their receipt as the business's draft: in the
    // documents list, the search and the tenant's page, opened with its cheques and
    // previewed; issued, it takes the next number of the receipts the leases' cheques
    // were given, and its page and PDF open.
    void chequesReceiptIsADocument()
    {
        const QDate day(2026, 12, 15);
        DemoCalendar::set(lwNoon(day));
        LwDemo demo;
        QVERIFY(demo.open());
        const RentalsPage page = demo.page();
        Rental lease;
        qint64 lastReceipt = 0;
        for (const Rental &r : page.rentals) {
            if (r.clientName == u"מיכל אדלר")
                lease = r;
            for (const RentalCheck &k : r.checks) {
                if (k.receiptDoc && k.receiptDoc->status == u"issued")
                    lastReceipt = std::max(lastReceipt, k.receiptDoc->number.toLongLong());
            }
        }
        QVERIFY(!lease.id.isEmpty());
        QVERIFY(lastReceipt > 0);

        const JObj body = *JsonParser::parse(QByteArrayLiteral(
            "{\"bank\":\"10\",\"branch\":\"802\",\"account\":\"4471920\",\"firstNumber\":\"8001\","
            "\"firstDate\":\"2027-01-10\",\"count\":3,\"amount\":\"5100\"}")).asObj();
        const LeaseDoc added = Async::waitFor(demo.api().addChecks(lease.id, body), LW_WAIT);
        const QString id = added.documentId;
        QVERIFY(!id.isEmpty());

        const DocPage list = Async::waitFor(demo.api().documents(std::nullopt), LW_WAIT);
        QVERIFY(lwHasDoc(list.items, id));
        QVERIFY(lwHasDoc(Async::waitFor(demo.api().searchDocuments(lease.clientName), LW_WAIT), id));
        QVERIFY(lwHasDoc(Async::waitFor(demo.api().documents(lease.clientId), LW_WAIT).items, id));

        const DocDetail draft = Async::waitFor(demo.api().document(id), LW_WAIT);
        QCOMPARE(draft.doc.type, QStringLiteral("receipt"));
        QCOMPARE(draft.doc.status, QStringLiteral("draft"));
        QCOMPARE(draft.doc.clientId.value_or(QString()), lease.clientId);
        QCOMPARE(int(draft.payments.size()), 3);
        QCOMPARE(lwMoney(draft.doc.paidTotal), QStringLiteral("15300.00"));
        for (const Payment &p : draft.payments)
            QCOMPARE(p.methodKey, QStringLiteral("cheque"));
        QVERIFY(Async::waitFor(demo.api().previewPdf(id, std::nullopt), LW_WAIT).bytes.startsWith("%PDF"));

        const JObj issue = *JsonParser::parse(QByteArrayLiteral("{\"issueDate\":\"2026-12-15\"}")).asObj();
        const BixolApi::Issued issued = Async::waitFor(issueDocument(demo.api(), id, issue), LW_WAIT);
        QCOMPARE(issued.doc.number.value_or(0), lastReceipt + 1);
        const DocDetail shown = Async::waitFor(demo.api().document(id), LW_WAIT);
        QCOMPARE(shown.doc.status, QStringLiteral("issued"));
        QVERIFY(Async::waitFor(demo.api().documentPdf(shown.doc, false), LW_WAIT).bytes.startsWith("%PDF"));
        const DocPage after = Async::waitFor(demo.api().documents(lease.clientId), LW_WAIT);
        QVERIFY(std::any_of(after.items.cbegin(), after.items.cend(),
                            [&](const Doc &d) { return d.id == id && d.status == u"issued"; }));
        receiptShownIssued(demo, id, lastReceipt + 1);
        // The receipt takes cheques for rent its months' invoices bill: home and the
        // widget count it nothing again, and agree with the rentals page.
        monthAgrees(demo, day);
    }

    // This month's cheque deposited from a lease leaves the month's document as a
    // draft, found in the lists, the search and the tenant's page and opened; once
    // issued, the month's figures agree again on every screen.
    void depositedChequeKeepsTheBooks()
    {
        const QDate day(2026, 12, 15);
        DemoCalendar::set(lwNoon(day));
        LwDemo demo;
        QVERIFY(demo.open());
        Rental lease;
        for (const Rental &r : demo.page().rentals) {
            if (lease.id.isEmpty() && r.month && r.month->check && r.month->check->status == u"wait")
                lease = r;
        }
        QVERIFY(!lease.id.isEmpty());
        const LeaseDoc deposited = Async::waitFor(demo.api().depositCheck(lease.month->check->id), LW_WAIT);
        const QString id = deposited.documentId;
        QVERIFY(!id.isEmpty());
        QVERIFY(lwHasDoc(Async::waitFor(demo.api().documents(std::nullopt), LW_WAIT).items, id));
        QVERIFY(lwHasDoc(Async::waitFor(demo.api().searchDocuments(lease.clientName), LW_WAIT), id));
        QVERIFY(lwHasDoc(Async::waitFor(demo.api().documents(lease.clientId), LW_WAIT).items, id));
        const DocDetail draft = Async::waitFor(demo.api().document(id), LW_WAIT);
        QCOMPARE(draft.doc.status, QStringLiteral("draft"));
        QCOMPARE(draft.doc.type, lease.type);
        QVERIFY(Async::waitFor(demo.api().previewPdf(id, std::nullopt), LW_WAIT).bytes.startsWith("%PDF"));

        const JObj issue = *JsonParser::parse(QByteArrayLiteral("{\"issueDate\":\"2026-12-15\"}")).asObj();
        const BixolApi::Issued issued = Async::waitFor(issueDocument(demo.api(), id, issue), LW_WAIT);
        QCOMPARE(issued.doc.status, QStringLiteral("issued"));
        QVERIFY(Async::waitFor(demo.api().documentPdf(issued.doc, false), LW_WAIT).bytes.startsWith("%PDF"));
        monthAgrees(demo, day);
    }

    // A lease made in the rental form has its months from the month the form sent;
    // the rentals page counts it in the month only once it has begun.
    void formLeaseStartsInItsMonth_data()
    {
        QTest::addColumn<QString>("startsOn");
        QTest::addColumn<QString>("firstMonth");
        QTest::addColumn<QString>("firstPeriod");
        QTest::addColumn<bool>("inMonth");
        QTest::newRow("from next January") << "2027-01-01" << "2027-01" << "2027-01" << false;
        QTest::newRow("from this month") << "2026-12-01" << "2026-12" << "2026-12" << true;
        QTest::newRow("began in October") << "2026-10-15" << "2026-10" << "2026-10" << true;
        QTest::newRow("no first month: its start") << "2027-02-01" << "" << "2027-02" << false;
    }
    void formLeaseStartsInItsMonth()
    {
        QFETCH(QString, startsOn);
        QFETCH(QString, firstMonth);
        QFETCH(QString, firstPeriod);
        QFETCH(bool, inMonth);
        DemoCalendar::set(lwNoon(QDate(2026, 12, 15)));
        LwDemo demo;
        QVERIFY(demo.open());
        const RentalsPage before = demo.page();
        RentalInput in;
        in.clientId = QStringLiteral("cg-95");
        in.address = QStringLiteral("הגפן 14, חיפה");
        in.rent = QStringLiteral("4200");
        in.kind = QStringLiteral("apartment");
        in.startsOn = startsOn;
        in.endsOn = QStringLiteral("2028-01-01");
        in.firstMonth = firstMonth;
        const RentalSaved saved = Async::waitFor(demo.api().createRental(in), LW_WAIT);
        QVERIFY(saved.rental);
        QVERIFY(!saved.rental->months.isEmpty());
        QCOMPARE(saved.rental->months.first().period, firstPeriod);
        QCOMPARE(saved.rental->month.has_value(), inMonth);

        const RentalsPage after = demo.page();
        QVERIFY(std::any_of(after.rentals.cbegin(), after.rentals.cend(),
                            [&](const Rental &r) { return r.id == saved.rental->id; }));
        QCOMPARE(lwMoney(after.expected), lwMoney(before.expected + (inMonth ? Decimal(4200) : Decimal(0))));
        QCOMPARE(lwMoney(after.received), lwMoney(before.received));
    }

    // A lease made in the rental form runs with the calendar as the seeded ones do:
    // each new month due until its pay day and late after it, billed once, and the
    // figures agree on home, the widget, the tenant's page and the rentals page.
    void formLeaseRunsWithTheCalendar_data()
    {
        QTest::addColumn<QDate>("made");
        QTest::addColumn<QString>("startsOn");
        QTest::addColumn<int>("payDay");
        QTest::addColumn<QStringList>("days");
        QTest::newRow("from this month, one and two months on")
            << QDate(2026, 12, 15) << "2026-12-01" << 20 << QStringList{"2027-01-10", "2027-02-25"};
        QTest::newRow("from next month, over its pay day")
            << QDate(2026, 12, 15) << "2027-01-01" << 5 << QStringList{"2027-01-05", "2027-01-06", "2027-03-02"};
        QTest::newRow("began months ago") << QDate(2026, 12, 15) << "2026-10-01" << 1 << QStringList{"2027-01-02"};
        QTest::newRow("31 January to 1 March, paid on the 30th")
            << QDate(2027, 1, 31) << "2027-01-01" << 30 << QStringList{"2027-03-01"};
    }
    void formLeaseRunsWithTheCalendar()
    {
        QFETCH(QDate, made);
        QFETCH(QString, startsOn);
        QFETCH(int, payDay);
        QFETCH(QStringList, days);
        DemoCalendar::set(lwNoon(made));
        LwDemo demo;
        QVERIFY(demo.open());
        RentalInput in;
        in.clientId = QStringLiteral("cg-96");
        in.address = QStringLiteral("הגפן 14, חיפה");
        in.rent = QStringLiteral("4300");
        in.kind = QStringLiteral("apartment");
        in.payDay = payDay;
        in.startsOn = startsOn;
        in.endsOn = QStringLiteral("2028-06-01");
        const RentalSaved saved = Async::waitFor(demo.api().createRental(in), LW_WAIT);
        QVERIFY(saved.rental);
        const QString first = startsOn.left(7);
        formLeaseOnTheDay(demo, saved.rental->id, first, made);
        for (const QString &d : days) {
            if (QTest::currentTestFailed())
                return;
            const QDate day = QDate::fromString(d, Qt::ISODate);
            DemoCalendar::set(lwNoon(day));
            formLeaseOnTheDay(demo, saved.rental->id, first, day);
        }
    }

    // A shop paid by cheques: the tax invoice each deposited cheque was given is the
    // income document of the months it pays, without an invoice-receipt beside it;
    // every document the cheques list names opens and is in the lists, the search
    // and the tenant's page; each invoice has its own number of the series; the
    // screens count each shekel once, also after this month's cheque is deposited
    // and its invoice issued.
    void shopChequeInvoicesAreTheBooks_data()
    {
        QTest::addColumn<QString>("tenant");
        QTest::newRow("a shop, monthly, its rent late") << "פרחי הגפן";
        QTest::newRow("an office every two months") << "הנדסת כרמל";
        QTest::newRow("an office, monthly") << "אדריכלות מור";
        QTest::newRow("a shop every two months") << "מספרת הרצל";
    }
    void shopChequeInvoicesAreTheBooks()
    {
        QFETCH(QString, tenant);
        const QDate day(2026, 12, 15);
        DemoCalendar::set(lwNoon(day));
        LwDemo demo;
        QVERIFY(demo.open());
        Rental lease;
        for (const Rental &r : demo.page().rentals) {
            if (r.clientName == tenant && r.payMethod == u"checks")
                lease = r;
        }
        QVERIFY(!lease.id.isEmpty());
        QVERIFY(lease.kind != u"apartment");
        const QList<Doc> all = lwAllDocs(demo.api());
        int invoices = 0;
        for (const RentalCheck &k : lease.checks) {
            for (const std::optional<RentalDoc> &ref : {k.doc, k.receiptDoc, k.minusDoc}) {
                if (ref)
                    foundEverywhere(demo, ref->id, lease.clientName, lease.clientId);
                if (QTest::currentTestFailed())
                    return;
            }
            if (k.status != u"deposited" || !k.doc)
                continue;
            ++invoices;
            const DocDetail shown = Async::waitFor(demo.api().document(k.doc->id), LW_WAIT);
            QCOMPARE(shown.doc.type, QStringLiteral("tax_invoice"));
            QCOMPARE(shown.doc.status, QStringLiteral("issued"));
            QCOMPARE(lwMoney(shown.doc.total), lwMoney(k.amount));
            QCOMPARE(lwMoney(openAmountOf(shown.doc)), lwMoney(Decimal(0)));
            QCOMPARE(QString::number(shown.doc.number.value_or(0)), k.doc->number);
            QCOMPARE(std::count_if(all.cbegin(), all.cend(),
                                   [&](const Doc &d) { return d.type == shown.doc.type && d.number == shown.doc.number; }),
                     1);
            // The months the cheque pays hold its invoice and no invoice-receipt, and
            // were paid what it was written for.
            Decimal paid;
            int months = 0;
            const QDate from = QDate::fromString(k.period + u"-01", Qt::ISODate);
            for (const RentalMonth &m : lease.months) {
                const QDate at = QDate::fromString(m.period + u"-01", Qt::ISODate);
                if (m.kind == u"debt" || at < from || at >= from.addMonths(int(lease.payEvery)))
                    continue;
                ++months;
                paid += m.paid;
                QVERIFY2(std::any_of(m.docs.cbegin(), m.docs.cend(), [&](const RentalDoc &d) { return d.id == k.doc->id; }),
                         qPrintable(m.period));
                QVERIFY2(std::none_of(m.docs.cbegin(), m.docs.cend(), [](const RentalDoc &d) { return d.type == u"tax_receipt"; }),
                         qPrintable(m.period));
            }
            QCOMPARE(months, int(lease.payEvery));
            QCOMPARE(lwMoney(paid), lwMoney(k.amount));
        }
        QVERIFY(invoices > 0);
        monthAgrees(demo, day);
        if (QTest::currentTestFailed() || lease.payEvery != 1)
            return;

        // This month's cheque deposited: its month is paid by it, its invoice a draft
        // found everywhere, and issued it is the month's income once.
        const auto cheque = std::find_if(lease.checks.cbegin(), lease.checks.cend(), [&](const RentalCheck &k) {
            return k.status == u"wait" && k.period == day.toString(QStringLiteral("yyyy-MM"));
        });
        QVERIFY(cheque != lease.checks.cend());
        const LeaseDoc deposited = Async::waitFor(demo.api().depositCheck(cheque->id), LW_WAIT);
        QVERIFY(!deposited.documentId.isEmpty());
        foundEverywhere(demo, deposited.documentId, lease.clientName, lease.clientId);
        const DocDetail draft = Async::waitFor(demo.api().document(deposited.documentId), LW_WAIT);
        QCOMPARE(draft.doc.type, QStringLiteral("tax_invoice"));
        QCOMPARE(draft.doc.status, QStringLiteral("draft"));
        const JObj issue = *JsonParser::parse(QByteArrayLiteral("{\"issueDate\":\"2026-12-15\"}")).asObj();
        const BixolApi::Issued issued = Async::waitFor(issueDocument(demo.api(), deposited.documentId, issue), LW_WAIT);
        QCOMPARE(issued.doc.status, QStringLiteral("issued"));
        foundEverywhere(demo, deposited.documentId, lease.clientName, lease.clientId);
        for (const Rental &r : demo.page().rentals) {
            if (r.id == lease.id) {
                QVERIFY(r.month);
                QCOMPARE(r.month->status, QStringLiteral("ok"));
            }
        }
        monthAgrees(demo, day);
    }

    // A charge billed to a tenant at once leaves its tax invoice as the business's
    // draft: listed, searched, on the tenant's page, opened and previewed for what
    // the tenant's share comes to.
    void chargeInvoiceIsADocument_data()
    {
        QTest::addColumn<QString>("tenant");
        QTest::newRow("a flat") << "מיכל אדלר";
        QTest::newRow("a shop") << "פרחי הגפן";
    }
    void chargeInvoiceIsADocument()
    {
        QFETCH(QString, tenant);
        DemoCalendar::set(lwNoon(QDate(2026, 12, 15)));
        LwDemo demo;
        QVERIFY(demo.open());
        Rental lease;
        for (const Rental &r : demo.page().rentals) {
            if (r.clientName == tenant)
                lease = r;
        }
        QVERIFY(!lease.id.isEmpty());
        const JObj body = *JsonParser::parse(QByteArrayLiteral(
            "{\"kind\":\"electricity\",\"amount\":\"486.20\",\"share\":\"50\",\"how\":\"now\",\"monthly\":false,"
            "\"month\":\"\",\"title\":\"\",\"periodText\":\"10-11 2026\",\"fileName\":\"\"}")).asObj();
        const LeaseDoc added = Async::waitFor(demo.api().addCharge(lease.id, body), LW_WAIT);
        QVERIFY(!added.documentId.isEmpty());
        foundEverywhere(demo, added.documentId, lease.clientName, lease.clientId);
        const DocDetail draft = Async::waitFor(demo.api().document(added.documentId), LW_WAIT);
        QCOMPARE(draft.doc.type, QStringLiteral("tax_invoice"));
        QCOMPARE(draft.doc.status, QStringLiteral("draft"));
        QCOMPARE(draft.doc.clientId.value_or(QString()), lease.clientId);
        QCOMPARE(lwMoney(draft.doc.total), QStringLiteral("243.10"));
        // A draft takes nothing into the month's figures.
        monthAgrees(demo, QDate(2026, 12, 15));
    }

    // The company employs no one: its payroll page says no salaries are recorded,
    // and its profit and loss, the accountant's client file and the year-end
    // summary count none.
    void noPayrollCountsNowhere()
    {
        DemoCalendar::set(lwNoon(QDate(2026, 12, 28)));
        Fixture f;
        AppModel *app = WalkPayroll::accountantIn(f, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
        QVERIFY(app);
        WalkPayroll::agree(*app, QStringLiteral("נכסי גפן"), false, false);
    }
};

PELVO_TEST_MAIN(TestDemoWalkLandlord)
#include "tst_demowalk_landlord.moc"
