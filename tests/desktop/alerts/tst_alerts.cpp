// The alerts centre over the loopback test server: what opening it reloads and
// marks seen, a notice clicked, its button and its close mark, a row that
// navigates and closes the panel, "mark all read", the lease renewal, the ways to
// close, the empty state, the demo's case alerts as its cases list has them, one
// opening a case its page finds; the received papers the demo's mailbox counts,
// each business's own; and pictures under <build>/shots/alerts/.

#include "Core/data/api/ExpensesApi.h"
#include "Core/ui/AppStores.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/Intake.h"
#include "Core/data/records/LegalCase.h"
#include "Core/ui/alerts/AlertsModel.h"
#include "Core/ui/alerts/AlertsStore.h"
#include "Core/ui/cases/CaseModel.h"
#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/integrations/IntegrationsStore.h"
#include "Core/ui/notices/NoticesStore.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Alerts/MAlertRow.h"
#include "Desktop/Alerts/MAlerts.h"
#include "Desktop/Alerts/MNoticeRow.h"
#include "Desktop/Cases/MCase.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/lookshots.h"
#include "tests/AppModelTest.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"
#include "Core/ui/business/BusinessStore.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace AppTest;

namespace {

// The notice the test hands the panel: data, shown as it came in any language.
const QString NOTICE_BODY = QStringLiteral("מהחודש הבא דוח המע״מ נשלח ישירות מהמערכת.");
const QString NOTICE_BUTTON = QStringLiteral("למדריך המלא");

QString stampAgo(qint64 ms)
{
    return QDateTime::currentDateTimeUtc().addMSecs(-ms).toString(Qt::ISODate);
}

// A decided quote and a suggested draft, both from yesterday.
QByteArray documents()
{
    const QByteArray at = stampAgo(86400000).toUtf8();
    return QByteArray(R"({"documents":[
 {"id":"q1","type":"quote","typeName":"הצעת מחיר","status":"issued","number":57,"clientName":"רונית גולן",
  "decision":"approved","decidedAt":"@AT@"},
 {"id":"s1","type":"tax_invoice","typeName":"חשבונית מס","status":"draft","suggested":true,
  "suggestedAt":"@AT@","clientName":"נגרות השרון","total":"1170"}]})")
        .replace("@AT@", at);
}

void script(TestServer &server)
{
    server.on("GET", "/api/documents", ModelTest::json(documents()));
    server.on("GET", "/api/alerts/opened", ModelTest::json(R"({"all":"2024-01-01T00:00:00Z","marks":{}})"));
    server.on("POST", "/api/alerts/*", ModelTest::json("{}"));
    server.on("POST", "/api/pelvo-notices/*", ModelTest::json("{}"));
    server.on("GET", "/api/ita/consent",
              ModelTest::json(R"({"consent":{"configured":true,"connected":true,"warn":true,"expiresAt":"2026-04-09"}})"));
    server.on("GET", "/api/expenses/mailbox",
              ModelTest::json(R"({"available":true,"waiting":2,"waitingAt":"2025-01-01T08:00:00Z"})"));
}

void signIn(AppModel &app)
{
    Me me;
    me.userId = QStringLiteral("u1");
    me.permissions = {QStringLiteral("ita.connect"), QStringLiteral("expenses.edit"), QStringLiteral("documents.draft"),
                      QStringLiteral("documents.view")};
    me.rentals = true;
    me.lawyers = true;
    AppModelTest::setMe(app, me);
    Business b;
    b.id = QStringLiteral("b1");
    b.rentalsOn = true;
    b.lawyersOn = true;
    AppModelTest::setBusiness(app, b);
    PelvoNotice n;
    n.id = QStringLiteral("n1");
    n.body = NOTICE_BODY;
    n.at = stampAgo(3600000);
    n.buttonLabel = NOTICE_BUTTON;
    n.buttonUrl = QStringLiteral("https://pelvo.example/help/vat");
    AppStores::of(app).notices().setPelvoNotices({n});
}

// The ids of the drawn rows that are alerts, for a failure to name what is missing.
QStringList rowIds(const QList<QWidget *> &rows)
{
    QStringList ids;
    for (QWidget *w : rows)
        if (const auto *row = qobject_cast<MAlertRow *>(w))
            ids.append(row->row().id.isEmpty() ? QStringLiteral("?") : row->row().id);
    return ids;
}

// The panel in a window, counting its close requests.
struct Host
{
    QWidget window;
    MAlerts *panel = nullptr;
    int closes = 0;

    Host(AppModel &app, MRouter &router)
    {
        window.resize(900, 760);
        panel = new MAlerts(app, router, [this] { ++closes; }, &window);
        panel->setGeometry(window.rect());
        window.show();
    }
    // The rows as drawn now (the rows of earlier draws gone first).
    QList<QWidget *> rows() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return panel->rowWidgets();
    }
    template<class R>
    R *row(int i) const
    {
        return qobject_cast<R *>(rows().value(i));
    }
};

void settleRows()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TstAlerts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    void rowsRecordOpenNavigateAndClose()
    {
        Fixture f;
        script(f.server);
        QVERIFY(f.start());
        AppModel &app = f.make();
        signIn(app);
        MRouter router;
        Host host(app, router);
        // Opening reloads the record, the connection, the mailbox and the documents.
        // notice, ita, mail, quote, suggestion; unread once the opened record is read
        QVERIFY(until([&] { return host.rows().size() == 5 && AppStores::of(app).alerts().alertsOpened(); }));
        settleRows();
        QCOMPARE(f.count("GET", "/api/alerts/opened"), 1);

        auto *notice = host.row<MNoticeRow>(0);
        QVERIFY(notice);
        QVERIFY(notice->row().unread);
        QVERIFY(host.row<MAlertRow>(3)->row().unread);
        // A click on an unopened notice records it and leaves the panel open.
        QTest::mouseClick(notice, Qt::LeftButton, {}, QPoint(notice->width() / 2, 10));
        QCOMPARE(host.closes, 0);
        settleRows();
        QVERIFY(!host.row<MNoticeRow>(0)->row().unread);
        QVERIFY(until([&] { return f.count("POST", "/api/alerts/opened") == 1; }));
        // A click on it once opened sends nothing more.
        notice = host.row<MNoticeRow>(0);
        QTest::mouseClick(notice, Qt::LeftButton, {}, QPoint(notice->width() / 2, 10));
        settleRows();

        // The quote opens its document, records the event and closes the panel.
        MAlertRow *quote = host.row<MAlertRow>(3);
        QCOMPARE(quote->titleShown(), QStringLiteral("ההצעה אושרה"));
        quote->click();
        QCOMPARE(host.closes, 1);
        QCOMPARE(router.current().top(), MScreen::doc(QStringLiteral("q1")));
        QVERIFY(until([&] { return f.count("POST", "/api/alerts/opened") == 2; }));
        settleRows();
        QVERIFY(!host.row<MAlertRow>(3)->row().unread);

        // The connection's row leads to the settings and records nothing.
        host.row<MAlertRow>(1)->click();
        QCOMPARE(router.current().top(), MScreen(MScreen::Kind::settings));
        QCOMPARE(host.closes, 2);

        // "Mark all read" sends the suggestion and the moment, even with one left.
        qobject_cast<MHandButton *>(host.panel->markAll())->click();
        QVERIFY(until([&] { return f.count("POST", "/api/alerts/opened") == 3; }));
        const auto sent = f.server.requestsTo("POST", "/api/alerts/opened").last().json();
        QCOMPARE(sent.value("all").toBool(), true);
        QCOMPARE(sent.value("items").toArray().size(), 1);
        settleRows();
        QVERIFY(!host.row<MAlertRow>(4)->row().unread);

        // The close mark takes the notice away at once; the panel stays.
        host.row<MNoticeRow>(0)->closeMark()->click();
        QCOMPARE(host.closes, 2);
        QVERIFY(until([&] { return host.rows().size() == 4; }));
        QVERIFY(until([&] { return f.count("POST", "/api/pelvo-notices/n1/close") == 1; }));
    }

    void noticeButtonOpensItsLink()
    {
        Fixture f;
        script(f.server);
        QVERIFY(f.start());
        AppModel &app = f.make();
        signIn(app);
        MRouter router;
        Host host(app, router);
        QVERIFY(until([&] { return host.rows().size() == 5; }));
        host.row<MNoticeRow>(0)->button()->click();
        QCOMPARE(host.closes, 0);
        QCOMPARE(f.platform->openedInBrowser.value(0).toString(), QStringLiteral("https://pelvo.example/help/vat"));
        QVERIFY(until([&] { return f.count("POST", "/api/alerts/opened") == 1; }));
    }

    void renewalAndEveryWayToClose()
    {
        Fixture f;
        script(f.server);
        f.server.on("GET", "/api/documents", ModelTest::json(R"({"documents":[]})"));
        f.server.on("GET", "/api/rentals", ModelTest::json(R"({"rentals":[
 {"id":"r-3","clientId":"c9","clientName":"מיכל אדלר","address":"סוקולוב 30"}],
 "alerts":[{"key":"ended:r-3:2025-02-01","kind":"ended","rentalId":"r-3","clientName":"מיכל אדלר","days":2}]})"));
        f.server.on("GET", "/api/cases", ModelTest::json(R"({"cases":[],"alerts":[]})"));
        QVERIFY(f.start());
        AppModel &app = f.make();
        signIn(app);
        AppStores::of(app).notices().setPelvoNotices({});
        MRouter router;
        Host host(app, router);
        QVERIFY(until([&] { return host.rows().size() == 3; })); // ita, mail, the lease
        auto *renew = host.rows().value(2)->findChild<MBtn *>();
        QVERIFY(renew);
        QCOMPARE(renew->kind(), MBtnKind::blue);
        renew->click();
        QCOMPARE(AppStores::of(app).rentals().handOver().renewNext, std::optional<QString>(QStringLiteral("r-3")));
        QCOMPARE(router.current().top(), MScreen::client(QStringLiteral("c9")));
        QCOMPARE(host.closes, 1);

        QTest::keyClick(host.panel, Qt::Key_Escape);
        QCOMPARE(host.closes, 2);
        qobject_cast<MHandButton *>(host.panel->closeButton())->click();
        QCOMPARE(host.closes, 3);
        // The backdrop beside the card.
        const QRect card = host.panel->card()->geometry();
        const int x = card.left() > 40 ? card.left() - 20 : card.right() + 20;
        QTest::mouseClick(host.panel, Qt::LeftButton, {}, QPoint(x, 300));
        QCOMPARE(host.closes, 4);
        QTest::mouseClick(host.panel, Qt::LeftButton, {}, card.center());
        QCOMPARE(host.closes, 4);
    }

    void emptyOnlyWhenEverySectionIs()
    {
        Fixture f;
        f.server.on("GET", "/api/documents", ModelTest::json(R"({"documents":[]})"));
        f.server.on("GET", "/api/alerts/opened", ModelTest::json(R"({"all":"2024-01-01T00:00:00Z","marks":{}})"));
        f.server.on("GET", "/api/cases", ModelTest::json(R"({"cases":[],"alerts":[]})"));
        QVERIFY(f.start());
        AppModel &app = f.make();
        Me me;
        me.lawyers = true;
        AppModelTest::setMe(app, me);
        Business b;
        b.id = QStringLiteral("b1");
        b.lawyersOn = true;
        AppModelTest::setBusiness(app, b);
        MRouter router;
        Host host(app, router);
        QVERIFY(until([&] { return host.panel->model().docsKnown(); }));
        settleRows();
        QVERIFY(host.panel->emptyShown());
        CasesPage page;
        CaseAlert a;
        a.kind = QStringLiteral("month");
        a.count = 2;
        page.alerts = {a};
        AppStores::of(app).cases().setCases(page);
        QVERIFY(until([&] { return !host.panel->emptyShown(); }));
        QCOMPARE(host.rows().size(), 1);
    }

    // The demo's case alerts are its cases page's late cases, each with the days and
    // the amount its row in the list shows, and the month's reminder of what is left
    // to bill as the list sums it; a business that keeps no cases has none. A late
    // case's row opens that case's page and closes the panel, and the page finds the
    // case on the server (a case it does not know would send the page back).
    void caseAlertsAreTheLateCases_data()
    {
        QTest::addColumn<QString>("business");
        QTest::addColumn<bool>("keepsCases");
        QTest::newRow("the law office") << QString::fromLatin1(DemoService::LAW_BUSINESS) << true;
        QTest::newRow("a business without cases") << QString::fromLatin1(DemoService::SECOND_BUSINESS) << false;
    }

    void caseAlertsAreTheLateCases()
    {
        QFETCH(QString, business);
        QFETCH(bool, keepsCases);
        // The demo dates its cases' invoices from its calendar as it starts.
        DemoCalendar day(QDateTime(QDate(2026, 12, 28), QTime(8, 0), Qt::UTC));
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        BusinessStore::of(*app).switchBusiness(business);
        QVERIFY(until([&] { return app->phase() == Phase::ready && BusinessStore::of(*app).business() && BusinessStore::of(*app).business()->id == business; }));
        MRouter router;
        Host host(*app, router);
        // The panel reads the cases page as it opens: its rows are drawn from that page.
        QVERIFY(until([&] { return AppStores::of(*app).cases().cases().has_value() && f.server.waitForIdle(); }));
        settleRows();
        const CasesPage &page = *AppStores::of(*app).cases().cases();
        QStringList late, listed;
        Decimal unbilled, costs;
        int toBill = 0;
        for (const LegalCase &c : page.cases) {
            if (c.status == u"late" && c.late > Decimal())
                late.append(c.id);
            if (c.unbilled > Decimal() || c.costs > Decimal())
                ++toBill;
            unbilled = unbilled + c.unbilled;
            costs = costs + c.costs;
        }
        QList<MAlertRow *> caseRows;
        for (QWidget *w : host.rows()) {
            auto *row = qobject_cast<MAlertRow *>(w);
            if (row && row->row().source == AlertRow::Source::lawCase)
                caseRows.append(row);
        }
        MAlertRow *first = nullptr;
        for (MAlertRow *row : caseRows) {
            if (row->row().go == AlertRow::Go::lawCase) {
                listed.append(row->row().id);
                first = first ? first : row;
            }
        }
        QCOMPARE(listed, late);
        QCOMPARE(page.alerts.size(), qsizetype(late.size() + (toBill > 0 ? 1 : 0)));
        QCOMPARE(caseRows.size(), page.alerts.size());
        for (const CaseAlert &a : page.alerts) {
            if (a.kind == u"month") {
                QCOMPARE(a.count, toBill);
                QCOMPARE(a.amount, unbilled);
                QCOMPARE(a.costs, costs);
                continue;
            }
            const auto c = std::find_if(page.cases.cbegin(), page.cases.cend(), [&](const LegalCase &x) { return x.id == a.caseId; });
            QVERIFY(c != page.cases.cend());
            QCOMPARE(a.days, c->lateDays);
            QCOMPARE(a.amount, c->late);
            QCOMPARE(a.caseName, c->name);
            QCOMPARE(a.clientName, c->clientName);
        }
        if (!keepsCases) {
            QVERIFY(page.cases.isEmpty());
            QVERIFY(caseRows.isEmpty());
            return;
        }
        QVERIFY(first);
        const QString id = first->row().id;
        const auto held = std::find_if(page.cases.cbegin(), page.cases.cend(), [&](const LegalCase &x) { return x.id == id; });
        const QString name = held->name;
        const QString client = held->clientName;
        first->click();
        QCOMPARE(host.closes, 1);
        const MScreen opened = router.current().top();
        QCOMPARE(opened, MScreen::lcase(id));

        // The page reads the case itself: with no held list to draw from, what it
        // shows is the server's answer.
        AppStores::of(*app).cases().setCases(std::nullopt);
        QSignalSpy back(&router, &MRouter::tabsChanged);
        MCase casePage(*app, router, opened);
        casePage.resize(1100, 900);
        casePage.show();
        QVERIFY(until([&] { return casePage.model().lcase().has_value() || casePage.model().error().has_value(); }));
        QVERIFY(!casePage.model().error());
        QCOMPARE(casePage.model().lcase()->name, name);
        QCOMPARE(casePage.model().lcase()->clientName, client);
        QCOMPARE(f.count("GET", QByteArray("/api/cases/") + id.toUtf8()), 1);
        QCOMPARE(router.current().top(), opened);
        QVERIFY(back.isEmpty());
    }

    // The demo's received-invoices row counts the papers of the received documents
    // not saved yet, dated by the newest message holding one: a paper removed from
    // the review page is one fewer, and the newest message left with none waiting
    // leaves the next one's time.
    void receivedRowCountsTheUnsavedPapers_data()
    {
        QTest::addColumn<int>("removed"); // papers removed, from the newest message on
        QTest::newRow("as received") << 0;
        QTest::newRow("the newest message's waiting paper removed") << 1;
        QTest::newRow("two papers removed") << 2;
    }

    void receivedRowCountsTheUnsavedPapers()
    {
        QFETCH(int, removed);
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        ApiCore &api = *f.api;
        const auto unsaved = [&](const QList<MailGroup> &groups) {
            QStringList ids;
            for (const MailGroup &g : groups)
                for (const MailItem &item : g.items)
                    if (item.state != u"saved")
                        ids.append(item.id);
            return ids;
        };
        QList<MailGroup> groups = Async::waitFor(api.client<ExpensesApi>().mailList());
        std::sort(groups.begin(), groups.end(), [](const MailGroup &a, const MailGroup &b) { return a.receivedAt > b.receivedAt; });
        const QStringList before = unsaved(groups);
        QVERIFY(before.size() > removed);
        for (const QString &id : before.mid(0, removed))
            Async::waitFor(api.client<ExpensesApi>().deleteMailItem(id));
        groups = Async::waitFor(api.client<ExpensesApi>().mailList());
        const QStringList left = unsaved(groups);
        QCOMPARE(left.size(), before.size() - removed);
        QString newest;
        for (const MailGroup &g : groups)
            if (!unsaved({g}).isEmpty() && g.receivedAt > newest)
                newest = g.receivedAt;
        const Mailbox box = Async::waitFor(api.client<ExpensesApi>().mailbox());
        QCOMPARE(box.waiting, qint64(left.size()));
        QCOMPARE(box.waitingAt, newest);

        // The panel's row tells as many.
        MRouter router;
        Host host(*app, router);
        MAlertRow *received = nullptr;
        QVERIFY(until([&] {
            for (QWidget *w : host.rows())
                if (auto *row = qobject_cast<MAlertRow *>(w); row && row->row().source == AlertRow::Source::mail)
                    received = row;
            return received != nullptr && f.server.waitForIdle();
        }));
        QCOMPARE(received->row().source, AlertRow::Source::mail);
        QVERIFY(AppStores::of(*app).integrations().mailAlert());
        QCOMPARE(AppStores::of(*app).integrations().mailAlert()->waiting, qint64(left.size()));
    }

    // Each business's received-invoices row counts its own papers, from suppliers of
    // its own trade: one saved there as an expense is in that business's expenses
    // and one fewer on its row, while another business's row and expenses stay.
    void receivedRowIsEachBusinesssOwn_data()
    {
        QTest::addColumn<QString>("business");
        QTest::addColumn<QString>("other"); // a business whose papers stay as they were
        QTest::addColumn<QStringList>("suppliers");
        QTest::newRow("the first business") << QString::fromLatin1(DemoService::FIRST_BUSINESS)
                                            << QString::fromLatin1(DemoService::LANDLORD_BUSINESS)
                                            << QStringList{"אופיס דיפו", "חברת החשמל", "KSP מחשבים", "מאפיית אנג׳ל"};
        QTest::newRow("the law office") << QString::fromLatin1(DemoService::LAW_BUSINESS)
                                        << QString::fromLatin1(DemoService::FIRST_BUSINESS)
                                        << QStringList{"הנהלת בתי המשפט", "מסר שליחויות בע״מ", "נבו הוצאה לאור בע״מ"};
        QTest::newRow("the landlord") << QString::fromLatin1(DemoService::LANDLORD_BUSINESS)
                                      << QString::fromLatin1(DemoService::LAW_BUSINESS)
                                      << QStringList{"אינסטלציה גולן", "חברת החשמל לישראל", "עיריית חיפה"};
    }

    void receivedRowIsEachBusinesssOwn()
    {
        QFETCH(QString, business);
        QFETCH(QString, other);
        QFETCH(QStringList, suppliers);
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        ApiCore &api = *f.api;
        const auto enter = [&](const QString &id) {
            BusinessStore::of(*app).switchBusiness(id);
            return until([&] { return app->phase() == Phase::ready && BusinessStore::of(*app).business() && BusinessStore::of(*app).business()->id == id; });
        };
        const auto waiting = [&] {
            QList<MailItem> open;
            for (const MailGroup &g : Async::waitFor(api.client<ExpensesApi>().mailList()))
                for (const MailItem &item : g.items)
                    if (item.state != u"saved")
                        open.append(item);
            return open;
        };
        // The panel's received row, as drawn once the mailbox is read again.
        const auto rowSays = [&] {
            QSignalSpy read(&AppStores::of(*app).integrations(), &IntegrationsStore::unseenChanged);
            AppStores::of(*app).integrations().loadMailAlert();
            if (!until([&] { return !read.isEmpty() && f.server.waitForIdle(); }))
                return QStringLiteral("not read");
            MRouter router;
            Host host(*app, router);
            QString says;
            const bool drawn = until([&] {
                for (QWidget *w : host.rows())
                    if (auto *row = qobject_cast<MAlertRow *>(w); row && row->row().source == AlertRow::Source::mail)
                        says = row->row().title + u" | " + row->row().sub;
                return !says.isEmpty() && f.server.waitForIdle();
            });
            return drawn ? says : QStringLiteral("no row");
        };
        const auto told = [](qsizetype n) {
            return QStringLiteral("%1 חשבוניות שהתקבלו | %1 מחכות להשלמה").arg(n);
        };
        QVERIFY(enter(other));
        const qsizetype otherWaiting = waiting().size();
        const qsizetype otherExpenses = Async::waitFor(api.client<ExpensesApi>().expenses(std::nullopt, std::nullopt, std::nullopt)).first.size();

        QVERIFY(enter(business));
        const QList<MailItem> papers = waiting();
        QStringList names;
        for (const MailItem &p : papers)
            if (p.doc && !p.doc->read.supplierName.isEmpty() && !names.contains(p.doc->read.supplierName))
                names.append(p.doc->read.supplierName);
        names.sort();
        suppliers.sort();
        QCOMPARE(names, suppliers);
        QCOMPARE(rowSays(), told(papers.size()));

        // The first paper read whole saved as an expense, as the review page saves it.
        const auto ready = std::find_if(papers.cbegin(), papers.cend(), [](const MailItem &p) {
            return p.doc && !p.doc->read.supplierName.isEmpty() && !p.doc->read.date.isEmpty() && p.doc->read.notInvoice.isEmpty();
        });
        QVERIFY(ready != papers.cend());
        const ReceiptRead &read = ready->doc->read;
        ExpenseInput in;
        in.date = read.date;
        in.supplierName = read.supplierName;
        in.supplierTaxId = read.supplierTaxId;
        in.reference = read.reference;
        in.total = QString(read.total).remove(u',');
        in.vat = QString(read.vat).remove(u',');
        in.mailItem = ready->id;
        in.saveKey = QStringLiteral("walk-") + ready->id;
        const Expense saved = Async::waitFor(api.client<ExpensesApi>().createExpense(in));
        QVERIFY(!saved.id.isEmpty());
        const auto [mine, totals] = Async::waitFor(api.client<ExpensesApi>().expenses(std::nullopt, std::nullopt, std::nullopt));
        QVERIFY(std::any_of(mine.cbegin(), mine.cend(), [&](const Expense &e) { return e.id == saved.id; }));
        QCOMPARE(waiting().size(), papers.size() - 1);
        QCOMPARE(rowSays(), told(papers.size() - 1));

        QVERIFY(enter(other));
        QCOMPARE(waiting().size(), otherWaiting);
        QCOMPARE(rowSays(), told(otherWaiting));
        const QList<Expense> theirs = Async::waitFor(api.client<ExpensesApi>().expenses(std::nullopt, std::nullopt, std::nullopt)).first;
        QCOMPARE(theirs.size(), otherExpenses);
        QVERIFY(std::none_of(theirs.cbegin(), theirs.cend(), [&](const Expense &e) { return e.id == saved.id; }));
    }

    void shots()
    {
        Fixture f;
        script(f.server);
        f.server.on("GET", "/api/rentals", ModelTest::json(R"({"rentals":[],"alerts":[
 {"key":"check:r-1:2026-03","kind":"check","rentalId":"r-1","clientName":"נועה ברק","address":"הרצל 12, רמת גן","period":"2026-03","amount":"5200","number":"000318"},
 {"key":"ends:r-3:2026-04-08","kind":"ends","rentalId":"r-3","clientName":"מיכל אדלר","address":"סוקולוב 30","days":21}]})"));
        f.server.on("GET", "/api/cases", ModelTest::json(R"({"cases":[],"alerts":[
 {"kind":"late","caseId":"case-7","caseName":"כהן נ׳ עיריית חולון","clientName":"משה כהן","days":12,"amount":"4680"}]})"));
        QVERIFY(f.start());
        AppModel &app = f.make();
        signIn(app);
        QStringList reports;
        for (const LookShots::Look &look : LookShots::looks()) {
            LookShots::apply(look);
            if (const auto table = I18n::bundled(look.lang))
                I18n::load(*table, look.lang);
            MRouter router;
            for (const bool empty : {false, true}) {
                // The last panel's reads land before the server's answer changes: a
                // panel may draw from a remembered answer and end its wait before its
                // own read is back, and a read sent later joins one still on its way.
                QVERIFY(settle());
                if (empty) {
                    AppStores::of(app).notices().setPelvoNotices({});
                    AppModelTest::setMe(app, std::nullopt);
                    f.server.on("GET", "/api/documents", ModelTest::json(R"({"documents":[]})"));
                } else {
                    signIn(app);
                    f.server.on("GET", "/api/documents", ModelTest::json(documents()));
                }
                Host host(app, router);
                host.window.setLayoutDirection(QApplication::layoutDirection());
                const int want = empty ? 0 : 8;
                QVERIFY2(until([&] { return host.rows().size() == want && host.panel->model().docsKnown(); }),
                         qPrintable(QStringLiteral("%1 %2: rows %3, documents %4")
                                        .arg(look.tag(), empty ? QStringLiteral("empty") : QStringLiteral("full"),
                                             rowIds(host.rows()).join(u' '),
                                             host.panel->model().docsKnown() ? QStringLiteral("known") : QStringLiteral("unknown"))));
                settleRows();
                const QString file = (empty ? QStringLiteral("alerts-empty-") : QStringLiteral("alerts-")) + look.tag() + u".png";
                QVERIFY(LookShots::grab(&host.window).save(ViewkitTest::shotsDir(QStringLiteral("alerts")).filePath(file)));
                reports.append(ViewkitTest::screenReport(host.panel->card(), file, {}, {NOTICE_BODY, NOTICE_BUTTON}));
            }
        }
        reports.removeAll(QString());
        LookShots::apply(LookShots::LOOKS.first());
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TstAlerts)
#include "tst_alerts.moc"
