// The demo landlord "נכסי גפן" walked as a new user meets it: on any day of the
// demo's calendar, the month's income and what is late agree on every screen that
// shows them (home, the rentals page and its late rows, each tenant's page and the
// widget's summary), and still agree a day later; the receipt of cheques added to a
// lease is a document of the business, found and opened everywhere, numbered in its
// receipt series once issued; a cheque deposited leaves its month's document, and
// once it is issued the figures agree again; a lease made in the rental form starts
// in the month the form sent.

#include "Core/Task.h"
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
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/LobbyRules.h"
#include "mac/app/AppTestSupport.h"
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

} // namespace

class TestDemoWalkLandlord : public QObject
{
    Q_OBJECT

    // The month's figures on every screen of the landlord, on the day and a day later.
    void monthAgrees(LwDemo &demo, const QDate &day)
    {
        const LocalDate today(day.year(), day.month(), day.day());
        const RentalsPage page = demo.page();
        QCOMPARE(page.period, day.toString(QStringLiteral("yyyy-MM")));
        QVERIFY(page.received > Decimal(0));

        // The late rows owe what the page says is late.
        Decimal lateRows;
        int late = 0;
        for (const Rental &r : page.rentals) {
            if (r.month && r.month->status == u"late") {
                lateRows += r.open;
                ++late;
            }
        }
        QCOMPARE(lwMoney(lateRows), lwMoney(page.late));

        // Home, over this month with VAT, as its tiles show it.
        const DocPage docs = Async::waitFor(demo.api().documents(std::nullopt), LW_WAIT);
        const HomeFigures home = HomeFigures::of(docs.items, std::nullopt, 1, true, demo.homeSigns(), today, false, false);
        QCOMPARE(lwMoney(home.revenue), lwMoney(page.received));
        QCOMPARE(lwMoney(home.openSum), lwMoney(page.late));
        QCOMPARE(int(home.open.size()), late);

        // The widget's summary.
        const JObj widget = Async::waitFor(demo.api().widgetSummary(), LW_WAIT);
        QCOMPARE(lwMoney(widget.dec("income").value_or(Decimal(-1))), lwMoney(page.received));
        QCOMPARE(lwMoney(widget.dec("open").value_or(Decimal(-1))), lwMoney(page.late));
        QCOMPARE(lwMoney(widget.dec("openCount").value_or(Decimal(-1))), lwMoney(Decimal(late)));

        // Each tenant's page: its income is the rent its leases' months were paid,
        // and what it owes is what its leases owe.
        QHash<QString, Decimal> owed, paid;
        for (const Rental &r : page.rentals) {
            owed[r.clientId] += r.open;
            for (const RentalMonth &m : r.months)
                paid[r.clientId] += m.paid;
        }
        for (auto it = owed.cbegin(); it != owed.cend(); ++it) {
            const ClientDocsView tenant = demo.tenantPage(it.key(), today);
            QCOMPARE(lwMoney(tenant.income), lwMoney(paid.value(it.key())));
            QCOMPARE(lwMoney(tenant.open), lwMoney(it.value()));
        }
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
        monthAgrees(demo, day);
        if (QTest::currentTestFailed())
            return;
        // A day later on the same books.
        DemoCalendar::set(lwNoon(day.addDays(1)));
        monthAgrees(demo, day.addDays(1));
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
};

PELVO_TEST_MAIN(TestDemoWalkLandlord)
#include "tst_demowalk_landlord.moc"
