// Screens that go while their work is on the wire: each page and sheet is closed
// while a read or a write of its model is held by the test server, and while the
// answer is on its way. Closing runs no event loop (a destructor that waited would
// deliver the answer into a screen half taken apart), the model is retired and
// goes once its work has ended, and the answer then reaches nothing of the
// screen. The income documents list also goes in a business switch after a
// language and look switch and a resize, its read held, with no event loop run
// while the old shell goes.

#include "Core/TaskScope.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/bank/BankModel.h"
#include "Core/ui/clients/ClientModel.h"
#include "Core/ui/docs/DocModel.h"
#include "Desktop/App/MRoot.h"
#include "Desktop/Bank/MBank.h"
#include "Desktop/Clients/MClientPage.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Docs/MDocPage.h"
#include "Desktop/Docs/MSendSheet.h"
#include "Desktop/Window/MScreenView.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/ScriptedReply.h"
#include "tests/server/TestServer.h"
#include "Core/ui/business/BusinessStore.h"

#include <QAbstractEventDispatcher>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

using namespace AppTest;

namespace {

// What one row does, worked out once the demo business is open.
struct ClosePlan
{
    MScreen screen;
    QByteArray method; // the request held on the wire
    QByteArray pattern;
    std::function<bool(QWidget *)> ready; // the page may start its write (none: at once)
    std::function<void(QWidget *)> act;   // starts a write (none: the page's own read is held)
};

struct CloseRow
{
    const char *name;
    std::function<ClosePlan(AppModel &)> plan;
};

// A document of the open business: the first of its list.
QString demoDocId(AppModel &app)
{
    auto reading = apiOf<DocsApi>(app).documents();
    const DocPage page = Async::waitFor(std::move(reading));
    return page.items.isEmpty() ? QString() : page.items.first().id;
}

ClosePlan readOf(MScreen screen, const QByteArray &path)
{
    return ClosePlan{std::move(screen), "GET", path, {}, {}};
}

const QList<CloseRow> &closeRows()
{
    static const QList<CloseRow> rows = {
        {"home, its documents read", [](AppModel &) { return readOf(MScreen::Kind::home, "/api/documents"); }},
        {"income documents, their read", [](AppModel &) { return readOf(MScreen::Kind::docs, "/api/documents"); }},
        {"open charges, their read", [](AppModel &) { return readOf(MScreen::Kind::due, "/api/documents"); }},
        {"clients, the figures' read", [](AppModel &) { return readOf(MScreen::Kind::clients, "/api/documents"); }},
        {"catalog, its read", [](AppModel &) { return readOf(MScreen::Kind::items, "/api/items"); }},
        {"expenses, the month's read", [](AppModel &) { return readOf(MScreen::Kind::expenses, "/api/expenses"); }},
        {"received payments, their read", [](AppModel &) { return readOf(MScreen::Kind::receipts, "/api/payments"); }},
        {"cash, the transactions' read",
         [](AppModel &) { return readOf(MScreen::Kind::cash, "/api/bank/transactions"); }},
        {"a client's page, its read",
         [](AppModel &) { return readOf(MScreen::client(QStringLiteral("c-demo-1")), "/api/clients"); }},
        {"a document's page, its read",
         [](AppModel &app) {
             const QString id = demoDocId(app);
             return readOf(MScreen::doc(id), "/api/documents/" + id.toUtf8());
         }},
        {"cash, a transaction's change",
         [](AppModel &) {
             ClosePlan p{MScreen::Kind::cash, "POST", "/api/bank/transactions/*", {}, {}};
             p.ready = [](QWidget *w) { return !static_cast<MBank *>(w)->model().rows().isEmpty(); };
             p.act = [](QWidget *w) {
                 BankModel &m = static_cast<MBank *>(w)->model();
                 m.update(m.rows().first(), parsed(R"({"note":"שכירות מרץ"})"), QStringLiteral("נשמר"), {});
             };
             return p;
         }},
        {"a document's page, a draft being made",
         [](AppModel &app) {
             ClosePlan p{MScreen::doc(demoDocId(app)), "POST", "/api/documents", {}, {}};
             p.ready = [](QWidget *w) { return static_cast<MDocPage *>(w)->model().detail().has_value(); };
             p.act = [](QWidget *w) {
                 static_cast<MDocPage *>(w)->model().draft(parsed(R"({"type":"receipt","lines":[]})"),
                                                           QStringLiteral("טיוטה חדשה"));
             };
             return p;
         }},
        {"the send sheet, a link being made",
         [](AppModel &app) {
             const QString id = demoDocId(app);
             ClosePlan p{MScreen::doc(id), "POST", "/api/documents/" + id.toUtf8() + "/share", {}, {}};
             p.ready = [](QWidget *w) { return static_cast<MDocPage *>(w)->model().detail().has_value(); };
             p.act = [](QWidget *w) {
                 auto *page = static_cast<MDocPage *>(w);
                 page->setSendOpen(true);
                 QTest::mouseClick(page->sendSheet()->copyButton(), Qt::LeftButton);
             };
             return p;
         }},
        {"a client's page, its notes being saved",
         [](AppModel &) {
             ClosePlan p{MScreen::client(QStringLiteral("c-demo-1")), "PUT", "/api/clients/c-demo-1/notes", {}, {}};
             p.ready = [](QWidget *w) { return static_cast<MClientPage *>(w)->model().client().has_value(); };
             // Typed, not yet sent: the page sends the notes as it goes.
             p.act = [](QWidget *w) { static_cast<MClientPage *>(w)->model().editNotes(QStringLiteral("להתקשר ביום א׳")); };
             return p;
         }},
    };
    return rows;
}

// The turns the event loop took while fn ran.
int loopTurnsDuring(const std::function<void()> &fn)
{
    int turns = 0;
    QObject context;
    QTimer::singleShot(0, &context, [&turns] { ++turns; });
    fn();
    return turns;
}

// The index of the first request to the route after `before` of them.
std::optional<int> heldRequest(TestServer &server, const QByteArray &method, const QByteArray &pattern, int before)
{
    const QList<RecordedRequest> seen = server.requestsTo(method, pattern);
    if (seen.size() <= before)
        return std::nullopt;
    return seen.at(before).index;
}

const ScriptedReply REFUSAL = ScriptedReply::error(409, QStringLiteral("conflict"), QStringLiteral("הבקשה לא התקבלה."));

} // namespace

class TestCloseScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void init() { AppTest::useLang(QStringLiteral("he")); }

    void closesWithWorkOnTheWire_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("answerFirst");
        for (int i = 0; i < closeRows().size(); ++i) {
            QTest::addRow("%s, held", closeRows()[i].name) << i << false;
            QTest::addRow("%s, answer on its way", closeRows()[i].name) << i << true;
        }
    }

    void closesWithWorkOnTheWire()
    {
        QFETCH(int, row);
        QFETCH(bool, answerFirst);
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        const ClosePlan plan = closeRows()[row].plan(*app);
        MRouter router;
        std::unique_ptr<QWidget> page;
        const int before = int(f.server.requestsTo(plan.method, plan.pattern).size());
        const auto open = [&] {
            page.reset(MScreenView::build(*app, router, plan.screen));
            page->resize(1200, 800);
            page->show();
        };
        if (plan.act) {
            open();
            QVERIFY(until([&] { return !plan.ready || plan.ready(page.get()); }));
            f.server.queue(plan.method, plan.pattern, {ScriptedReply::never()});
            plan.act(page.get());
        } else {
            f.server.queue(plan.method, plan.pattern, {ScriptedReply::never()});
            open();
        }
        std::optional<int> held;
        QVERIFY(until([&] { return (held = heldRequest(f.server, plan.method, plan.pattern, before)).has_value(); }));

        if (answerFirst)
            QVERIFY(f.server.respond(*held, REFUSAL)); // written; not yet read by the program
        QCOMPARE(loopTurnsDuring([&] { page.reset(); }), 0);
        if (!answerFirst)
            f.server.respond(*held, REFUSAL); // a read went with its screen: nobody waits for it any more
        // The retired models and the screens' own tasks end on their own, and go.
        QTRY_COMPARE(TaskScope::letGo(), 0);
        QVERIFY(f.server.waitForIdle());
        QVERIFY(app->phase() == Phase::ready);
    }

    // The user's road to the crash seen once: the income documents list open,
    // the language and look switched, the window resized, then another business
    // chosen while the list's read is on the wire. The old shell goes with no
    // event loop run inside it; the list's retired model ends after it.
    void businessSwitchFromTheDocumentsList()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        auto root = std::make_unique<MRoot>(*app, router);
        root->resize(1280, 800);
        root->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.get()));
        app->chooseLang(QStringLiteral("en"));
        app->chooseTheme(QStringLiteral("dark"));
        root->resize(1000, 700);
        QVERIFY(f.server.waitForIdle());

        const int before = int(f.server.requestsTo("GET", "/api/documents").size());
        f.server.queue("GET", "/api/documents", {ScriptedReply::never()});
        router.go(MScreen(MScreen::Kind::docs));
        std::optional<int> held;
        QVERIFY(until([&] { return (held = heldRequest(f.server, "GET", "/api/documents", before)).has_value(); }));

        // Waits that run inside the handling of an event: a destructor joining its
        // tasks would be one.
        int nested = 0;
        const QMetaObject::Connection watch =
            connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [&nested] {
                if (QThread::currentThread()->loopLevel() > 1)
                    ++nested;
            });
        const QPointer<QWidget> oldShell = root->screenView();
        BusinessStore::of(*app).switchBusiness(QString::fromLatin1(DemoService::SECOND_BUSINESS));
        QVERIFY(until([&] {
            return app->phase() == Phase::ready && BusinessStore::of(*app).business()
                   && BusinessStore::of(*app).business()->id == QLatin1String(DemoService::SECOND_BUSINESS) && !oldShell;
        }));
        disconnect(watch);
        QCOMPARE(nested, 0);
        f.server.respond(*held, REFUSAL);
        QTRY_COMPARE(TaskScope::letGo(), 0);
        QCOMPARE(root->screen(), MRoot::Screen::shell);
        root.reset();
        AppTest::useLang(QStringLiteral("he"));
    }
};

PELVO_TEST_MAIN(TestCloseScreens)
#include "tst_closescreens.moc"
