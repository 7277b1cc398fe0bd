#include "Core/FakeClock.h"
#include "Core/ui/AppStores.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/ui/home/HomeModel.h"
#include "Core/ui/home/HomeRules.h"
#include "Core/data/records/Business.h"
#include "Core/ui/items/ItemsModel.h"
#include "Core/ui/bank/PaymentsModel.h"
#include "Core/ui/vat/VatStore.h"
#include "tests/core/ui/ModelFixture.h"
#include "tests/core/ui/LargeLists.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/home/GuideStore.h"

#include <QPointer>
#include <QSignalSpy>

using namespace HomeModelTest;

namespace {

const QStringList ALL_RIGHTS = {"documents.view", "expenses.view", "vat.view"};

const QByteArray DOCS = R"({"documents":[{"id":"d1","status":"issued","type":"tax_invoice","total":"100"}]})";
const QByteArray CLIENTS = R"({"clients":[{"id":"c1","status":"active"},{"id":"c2","status":"archived"},{"id":"c3"},{"id":"c4","status":"archived"},{"id":"c5"}]})";
const QByteArray REMINDERS = R"({"vat":{"from":"2024-01-01","to":"2024-02-29","due":"2024-03-15","amount":"1800"}})";

void scriptHome(TestServer &server)
{
    server.on("GET", "/api/documents", json(DOCS));
    server.on("GET", "/api/clients?status=all", json(CLIENTS));
    server.on("GET", "/api/allocation-only?invoices=1", json(R"({"items":[{"id":"a1","status":"issued"}]})"));
    server.on("GET", "/api/reports/reminders", json(REMINDERS));
    server.on("GET", "/api/expenses", json(R"({"expenses":[{"id":"e1","date":"2024-03-01","total":"10"}]})"));
}

bool loadEnded(Fixture &f)
{
    return Async::drain(), f.server.waitForIdle();
}

} // namespace

// The home, items and payments models against the test server: first values from
// recent answers, loads side by side, retries, rights and overtaken loads.
class TestHomeModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void homeLoadsAndPeeks();
    void homeDocumentsRefused();
    void homeClientsRetry_data();
    void homeClientsRetry();
    void homeWithoutRights();
    void homeFailedFetchesClear();
    void homeOvertakenLoad();
    void homeClientsReachTheGuide();
    void homeRecallsLargeLists();
    void homeLoadKeepsABoard_data();
    void homeLoadKeepsABoard();
    void homeLoadBoardOfTheChoicesShown_data();
    void homeLoadBoardOfTheChoicesShown();
    void homeReopenedBoardIsTheFreshOne_data();
    void homeReopenedBoardIsTheFreshOne();
    void homeFreesLargeListsInThePool_data();
    void homeFreesLargeListsInThePool();
    void itemsLoad();
    void paymentsLoad();
    void paymentsRecallALargeList();
};

void TestHomeModels::homeLoadsAndPeeks()
{
    Fixture f;
    QVERIFY(readyModel(f, ALL_RIGHTS));
    scriptHome(f.server);
    f.server.on("GET", "/api/documents", json(DOCS).after(100));
    AppModel &app = *f.model;
    ModelPtr<HomeModel> homeHeld(new HomeModel(app));
    HomeModel &home = *homeHeld;
    QVERIFY(!home.docs());
    QSignalSpy docsFirst(&home, &HomeModel::docsChanged);
    QSignalSpy clientsSet(&home, &HomeModel::clientListChanged);
    home.load();
    QVERIFY(until([&] { return home.expenses().has_value(); }));
    QCOMPARE(home.docs()->size(), 1);
    QCOMPARE(home.clients(), std::optional<qint64>(3));
    QCOMPARE(home.allocs().value_or(QList<Doc>()).size(), 1);
    QCOMPARE(home.reminders()->vat->due, QString("2024-03-15"));
    QCOMPARE(AppStores::of(app).vat().vatDue()->amount, Decimal(1800));
    QCOMPARE(home.recentExp()->size(), 1);
    QVERIFY(!home.error() && !home.clientsFailed());
    QCOMPARE(docsFirst.count(), 1);
    QCOMPARE(clientsSet.count(), 1);
    // The requests of one load: all five reads went out before the documents came.
    QCOMPARE(f.count("GET", "/api/expenses?limit=8"), 1);
    const auto year = f.server.requestsTo("GET", "/api/expenses");
    QVERIFY(std::any_of(year.begin(), year.end(), [](const RecordedRequest &r) { return r.target.contains("from="); }));

    // A second model starts from the recent answers, without a request.
    QVERIFY(loadEnded(f));
    const int before = f.server.requestCount();
    ModelPtr<HomeModel> againHeld(new HomeModel(app));
    HomeModel &again = *againHeld;
    QCOMPARE(f.server.requestCount(), before);
    QCOMPARE(again.docs(), home.docs());
    QCOMPARE(again.clients(), std::optional<qint64>(3));
    QCOMPARE(again.allocs(), home.allocs());
    QCOMPARE(again.recentExp(), home.recentExp());
    QCOMPARE(again.expenses(), home.expenses());
    QVERIFY(!again.reminders()); // never from the cache

    // Loading the same answers again wakes nobody.
    home.load();
    QVERIFY(loadEnded(f));
    QCOMPARE(docsFirst.count(), 1);
    QCOMPARE(clientsSet.count(), 1);
}

void TestHomeModels::homeDocumentsRefused()
{
    Fixture f;
    QVERIFY(readyModel(f, ALL_RIGHTS));
    scriptHome(f.server);
    ModelPtr<HomeModel> homeHeld(new HomeModel(*f.model));
    HomeModel &home = *homeHeld;
    home.load();
    QVERIFY(until([&] { return home.expenses().has_value(); }));
    const auto clients = home.clientList();
    const auto reminders = home.reminders();
    f.server.on("GET", "/api/documents", ScriptedReply::error(500, "server", "השרת לא זמין"));
    f.server.on("GET", "/api/clients?status=all", json(R"({"clients":[]})"));
    f.server.on("GET", "/api/reports/reminders", json("{}"));
    home.load();
    QVERIFY(until([&] { return home.error().has_value(); }));
    QVERIFY(loadEnded(f));
    QCOMPARE(*home.error(), QString("השרת לא זמין"));
    QCOMPARE(home.docs()->size(), 1);      // the earlier list stays
    QCOMPARE(home.clientList(), clients);  // nothing else of this load applied
    QCOMPARE(home.reminders(), reminders);
    // The next load clears the message when it starts.
    f.server.on("GET", "/api/documents", json(DOCS).after(200));
    home.load();
    QVERIFY(!home.error());
}

void TestHomeModels::homeClientsRetry_data()
{
    QTest::addColumn<bool>("cached");
    QTest::addColumn<bool>("secondWorks");
    QTest::addColumn<std::optional<qint64>>("clients");
    QTest::addColumn<bool>("failed");
    QTest::newRow("fails twice, list held") << true << false << std::optional<qint64>(3) << false;
    QTest::newRow("fails twice, fresh model") << false << false << std::optional<qint64>() << true;
    QTest::newRow("works the second time") << false << true << std::optional<qint64>(1) << false;
}

void TestHomeModels::homeClientsRetry()
{
    QFETCH(bool, cached);
    QFETCH(bool, secondWorks);
    QFETCH(std::optional<qint64>, clients);
    QFETCH(bool, failed);
    Fixture f;
    QVERIFY(readyModel(f, ALL_RIGHTS));
    scriptHome(f.server);
    if (cached)
        Async::waitFor(f.api->client<ClientsApi>().clients()); // a recent answer for the peek
    FakeClock clock;
    ModelPtr<HomeModel> homeHeld(new HomeModel(*f.model));
    HomeModel &home = *homeHeld;
    QCOMPARE(home.clients().has_value(), cached);
    f.server.queue("GET", "/api/clients?status=all",
                   {ScriptedReply::error(500, "server", "x"),
                    secondWorks ? json(R"({"clients":[{"id":"n1"}]})") : ScriptedReply::error(502, "server", "x")});
    const int base = f.count("GET", "/api/clients?status=all");
    home.load();
    QVERIFY(until([&] { return clock.pendingCalls() > 0; })); // waiting before asking again
    QCOMPARE(f.count("GET", "/api/clients?status=all"), base + 1);
    clock.advance(std::chrono::milliseconds(HomeModel::CLIENTS_RETRY_MS - 1));
    Async::drain();
    QCOMPARE(f.count("GET", "/api/clients?status=all"), base + 1);
    clock.advance(std::chrono::milliseconds(1));
    QVERIFY(until([&] { return home.expenses().has_value(); }));
    QCOMPARE(home.clients(), clients);
    QCOMPARE(home.clientsFailed(), failed);
}

void TestHomeModels::homeWithoutRights()
{
    Fixture f;
    QVERIFY(readyModel(f, {"documents.view"}));
    scriptHome(f.server);
    Async::waitFor(f.api->client<ExpensesApi>().expenses(std::nullopt, std::nullopt, 8)); // cached, yet not to be shown
    AppModel &app = *f.model;
    Reminders::VatDue due;
    due.to = "2024-02-29";
    AppStores::of(app).vat().setVatReminder(due);
    ModelPtr<HomeModel> homeHeld(new HomeModel(app));
    HomeModel &home = *homeHeld;
    QVERIFY(!home.recentExp());
    const int expenseReads = f.count("GET", "/api/expenses");
    home.load();
    QVERIFY(until([&] { return home.clientList().has_value() && home.docs().has_value(); }));
    QVERIFY(loadEnded(f));
    QCOMPARE(f.count("GET", "/api/expenses"), expenseReads);
    QCOMPARE(f.count("GET", "/api/reports/reminders"), 0);
    QVERIFY(!home.reminders() && !home.recentExp() && !home.expenses());
    QVERIFY(!AppStores::of(app).vat().vatDue()); // the application model is told there is none
}

void TestHomeModels::homeFailedFetchesClear()
{
    Fixture f;
    QVERIFY(readyModel(f, ALL_RIGHTS));
    scriptHome(f.server);
    ModelPtr<HomeModel> homeHeld(new HomeModel(*f.model));
    HomeModel &home = *homeHeld;
    home.load();
    QVERIFY(until([&] { return home.expenses().has_value(); }));
    QVERIFY(loadEnded(f));
    const auto allocs = home.allocs();
    const auto recent = home.recentExp();
    f.server.on("GET", "/api/reports/reminders", ScriptedReply::error(500, "server", "x"));
    f.server.on("GET", "/api/allocation-only?invoices=1", ScriptedReply::error(500, "server", "x"));
    f.server.on("GET", "/api/expenses", ScriptedReply::error(500, "server", "x"));
    home.load();
    QVERIFY(until([&] { return !home.expenses().has_value(); }));
    QVERIFY(!home.reminders());        // a failed reminders read clears them
    QCOMPARE(home.allocs(), allocs);   // the invoices stay
    QCOMPARE(home.recentExp(), recent); // so do the recent expenses
    QVERIFY(!home.error());
}

void TestHomeModels::homeOvertakenLoad()
{
    Fixture f;
    QVERIFY(readyModel(f, ALL_RIGHTS));
    scriptHome(f.server);
    FakeClock clock;
    ModelPtr<HomeModel> homeHeld(new HomeModel(*f.model));
    HomeModel &home = *homeHeld;
    f.server.queue("GET", "/api/clients?status=all",
                   {ScriptedReply::error(500, "server", "x"), json(R"({"clients":[{"id":"newer"}]})"),
                    json(R"({"clients":[{"id":"older"}]})")});
    const int base = f.count("GET", "/api/clients?status=all");
    home.load(); // its clients fail: it waits before asking again
    QVERIFY(until([&] { return clock.pendingCalls() > 0; }));
    home.load(); // overtakes it
    QVERIFY(until([&] { return home.clientList().has_value(); }));
    QCOMPARE(home.clientList()->first().id, QString("newer"));
    QSignalSpy changed(&home, &HomeModel::clientListChanged);
    clock.advance(std::chrono::milliseconds(HomeModel::CLIENTS_RETRY_MS));
    QVERIFY(until([&] { return f.count("GET", "/api/clients?status=all") == base + 3; }));
    QVERIFY(loadEnded(f));
    QCOMPARE(home.clientList()->first().id, QString("newer")); // the older load's answer is dropped
    QCOMPARE(changed.count(), 0);
}

// The guide ranks its client suggestions by the home's list: the application
// model has each list the home gets before the home's screen hears of it.
void TestHomeModels::homeClientsReachTheGuide()
{
    Fixture f;
    QVERIFY(readyModel(f, ALL_RIGHTS));
    scriptHome(f.server);
    AppModel &m = *f.model;
    ModelPtr<HomeModel> homeHeld(new HomeModel(m));
    HomeModel &home = *homeHeld;
    QStringList seen; // the guide's clients as each new list is announced
    QObject::connect(&home, &HomeModel::clientListChanged, &home, [&] {
        QStringList ids;
        for (const Client &c : GuideStore::of(m).clients())
            ids.append(c.id);
        seen.append(ids.join(u','));
    });
    home.load();
    QVERIFY(until([&] { return home.clientList().has_value(); }));
    QVERIFY(loadEnded(f));
    QCOMPARE(seen, QStringList{QStringLiteral("c1,c2,c3,c4,c5")}); // nothing peeked: one list, the one read
    QCOMPARE(GuideStore::of(m).clients().size(), 5);
    QCOMPARE(GuideStore::of(m).clients(), *home.clientList());
    // One list, held once: counting the active clients copies none of it.
    QCOMPARE(GuideStore::of(m).clients().constData(), home.clientList()->constData());
}

// Lists of thousands that an earlier load left in the recent answers are parsed
// and decoded in the pool: a new model holds none of them when made, then each,
// whole, without a request of its own. A load asked for while those wait for the
// pool goes out once they are shown.
void TestHomeModels::homeRecallsLargeLists()
{
    Fixture f;
    QVERIFY(readyModel(f, ALL_RIGHTS));
    scriptHome(f.server);
    const QByteArray docs = ModelTest::largeList("documents", 5000, [](const QByteArray &n) -> QByteArray {
        return R"({"id":"d)" + n + R"(","status":"issued","type":"tax_invoice","total":"100"})";
    });
    const QByteArray clients = ModelTest::largeList("clients", 5000, [](const QByteArray &n) -> QByteArray {
        return R"({"id":"c)" + n + R"(","name":"לקוח )" + n + R"(","status":"active"})";
    });
    const QByteArray expenses = ModelTest::largeList("expenses", 4000, [](const QByteArray &n) -> QByteArray {
        return R"({"id":"e)" + n + R"(","date":"2024-03-01","supplierName":"ספק )" + n + R"(","total":"118"})";
    });
    QVERIFY(!docs.isEmpty() && !clients.isEmpty() && !expenses.isEmpty());
    f.server.on("GET", "/api/documents", json(docs));
    f.server.on("GET", "/api/clients?status=all", json(clients));
    f.server.on("GET", "/api/expenses", json(expenses)); // the recent ones and the year's
    ModelPtr<HomeModel> first(new HomeModel(*f.model));
    first->load();
    QVERIFY(until([&] { return first->expenses().has_value(); }));
    QVERIFY(loadEnded(f));
    QCOMPARE(first->docs()->size(), 5000);
    const int before = f.server.requestCount();

    ModelPtr<HomeModel> again(new HomeModel(*f.model));
    QVERIFY(!again->docs() && !again->clientList() && !again->recentExp() && !again->expenses());
    QVERIFY(until([&] { return again->docs() && again->clientList() && again->recentExp() && again->expenses(); }));
    QCOMPARE(again->docs(), first->docs());
    QCOMPARE(again->clientList(), first->clientList());
    // The rows the load decoded were kept beside its answers: none decoded again.
    QVERIFY(again->docs()->isSharedWith(*first->docs()));
    QVERIFY(again->clientList()->isSharedWith(*first->clientList()));
    QCOMPARE(again->clients(), std::optional<qint64>(5000));
    // The clients card's index came with the list, worked out where it was decoded.
    QVERIFY(again->clientsIndex() && again->clientsIndex()->serves(*again->clientList()));
    QCOMPARE(again->board()->clientDocs.byClient.size(), 0); // none of these documents has a client
    QCOMPARE(again->recentExp(), first->recentExp());
    QCOMPARE(again->expenses(), first->expenses());
    QCOMPARE(GuideStore::of(*f.model).clients(), *first->clientList());
    QCOMPARE(f.server.requestCount(), before);
    // A large list, loaded or recalled, comes with its board, for the overview's
    // choices of now.
    const QHash<QString, qint64> signs = HomeRules::signsOf(BusinessStore::of(*f.model).catalog());
    const bool patur = BusinessStore::of(*f.model).business()->entityType == u"osek_patur";
    QVERIFY(again->board().has_value());
    QVERIFY(again->board()->serves(*again->docs(), 12, false, signs, israelToday(), patur, false));
    QCOMPARE(again->board()->board,
             HomeBoardFor::of(*again->docs(), 12, false, signs, israelToday(), patur, false).board);
    QCOMPARE(again->board()->newest, HomeRules::newestFirst(*again->docs()));
    QVERIFY(first->board() && first->board()->serves(*first->docs(), 12, false, signs, israelToday(), patur, false));

    // A load asked for while those wait for the pool goes out once they are
    // shown: decoded beside them it would halve their speed. The remembered
    // lists are drawn first, then the load's own answers.
    scriptHome(f.server);
    ModelTest::PoolHold hold;
    ModelPtr<HomeModel> home(new HomeModel(*f.model));
    QList<qsizetype> docsSeen;
    QList<qsizetype> clientsSeen;
    QObject::connect(home.get(), &HomeModel::docsChanged, home.get(), [&] { docsSeen.append(home->docs()->size()); });
    QObject::connect(home.get(), &HomeModel::clientListChanged, home.get(),
                     [&] { clientsSeen.append(home->clientList()->size()); });
    home->load();
    QVERIFY(home->loading());
    hold.release();
    QVERIFY(until([&] { return !home->loading(); }));
    QVERIFY(loadEnded(f));
    QCOMPARE(docsSeen, (QList<qsizetype>{5000, 1}));
    QCOMPARE(clientsSeen, (QList<qsizetype>{5000, 5}));
    QCOMPARE(home->recentExp()->size(), 1);
    QCOMPARE(home->expenses()->size(), 1);
    QCOMPARE(GuideStore::of(*f.model).clients(), *home->clientList());
}

void TestHomeModels::homeLoadKeepsABoard_data()
{
    QTest::addColumn<bool>("changed");
    QTest::newRow("the list recalled") << false;
    QTest::newRow("a changed list") << true;
}

// A large list recalled with its board, then loaded again: the board the model
// holds is that of the list it holds, whether the load brought the same list or
// another.
void TestHomeModels::homeLoadKeepsABoard()
{
    QFETCH(bool, changed);
    Fixture f;
    QVERIFY(readyModel(f, ALL_RIGHTS));
    scriptHome(f.server);
    const auto docsOf = [](const QByteArray &total) {
        return ModelTest::largeList("documents", 5000, [&total](const QByteArray &n) -> QByteArray {
            return R"({"id":"d)" + n + R"(","status":"issued","type":"tax_invoice","clientId":"c1","total":")" + total
                   + R"("})";
        });
    };
    QVERIFY(!docsOf("100").isEmpty() && !docsOf("250").isEmpty());
    f.server.on("GET", "/api/documents", json(docsOf("100")));
    ModelPtr<HomeModel> first(new HomeModel(*f.model));
    first->load();
    QVERIFY(until([&] { return !first->loading(); }));
    QVERIFY(loadEnded(f));

    ModelPtr<HomeModel> home(new HomeModel(*f.model));
    QVERIFY(until([&] { return home->docs() && home->board(); }));
    const QList<Doc> recalled = *home->docs();
    if (changed)
        f.server.on("GET", "/api/documents", json(docsOf("250")));
    QSignalSpy docsSet(home.get(), &HomeModel::docsChanged);
    home->load();
    QVERIFY(until([&] { return !home->loading(); }));
    QVERIFY(loadEnded(f));

    QCOMPARE(docsSet.count(), changed ? 1 : 0);
    QCOMPARE(home->docs()->isSharedWith(recalled), !changed);
    const QHash<QString, qint64> signs = HomeRules::signsOf(BusinessStore::of(*f.model).catalog());
    const bool patur = BusinessStore::of(*f.model).business()->entityType == u"osek_patur";
    QVERIFY(home->board().has_value());
    QVERIFY(home->board()->serves(*home->docs(), 12, false, signs, israelToday(), patur, false));
    QCOMPARE(home->board()->board, HomeBoardFor::of(*home->docs(), 12, false, signs, israelToday(), patur, false).board);
}

void TestHomeModels::homeLoadBoardOfTheChoicesShown_data()
{
    QTest::addColumn<qint64>("period"); // the overview's months once the answer is decoding
    QTest::addColumn<bool>("withVat");
    QTest::newRow("the choices kept") << qint64(12) << false;
    QTest::newRow("the months changed meanwhile") << qint64(3) << false;
    QTest::newRow("VAT changed meanwhile") << qint64(12) << true;
}

// A large list loaded comes with the board of the overview's choices held once
// it is shown, even when they changed after the load began, while its answer
// waited for the pool.
void TestHomeModels::homeLoadBoardOfTheChoicesShown()
{
    QFETCH(qint64, period);
    QFETCH(bool, withVat);
    // The day held, so the documents' dates and the board's day are one whenever it runs.
    const QDateTime start(QDate(2031, 5, 14), QTime(9, 0), Qt::UTC);
    DemoCalendar calendar(start);
    Fixture f;
    QVERIFY(readyModel(f, ALL_RIGHTS));
    scriptHome(f.server);
    const QByteArray docs = ModelTest::largeList("documents", 3000, [day = start.date()](const QByteArray &n) -> QByteArray {
        const int i = n.toInt();
        const QByteArray issued = day.addDays(-(i % 400)).toString(Qt::ISODate).toLatin1();
        return R"({"id":"d)" + n + R"(","status":"issued","type":"tax_invoice","issueDate":")" + issued
               + R"(","clientId":"c)" + QByteArray::number(i % 40) + R"(","total":")"
               + QByteArray::number(100 + i % 900) + R"(","subtotal":")" + QByteArray::number(85 + i % 700)
               + R"(","vatTotal":"15","paidTotal":"0"})";
    });
    QVERIFY(!docs.isEmpty());
    f.server.on("GET", "/api/documents", json(docs));
    f.model->prefs().setInteger(HomeModel::periodKey(), 12);
    f.model->prefs().setFlag(HomeModel::withVatKey(), false);
    ModelPtr<HomeModel> home(new HomeModel(*f.model));
    QVERIFY(until([&] { return !home->loading(); })); // nothing remembered to recall

    ModelTest::PoolHold hold;
    QVERIFY(hold.started());
    home->load();
    // The answer came and its decoding waits for the pool: the choices change.
    QVERIFY(until([] { return Async::jobsInPool() > 0; }));
    f.model->prefs().setInteger(HomeModel::periodKey(), period);
    f.model->prefs().setFlag(HomeModel::withVatKey(), withVat);
    hold.release();
    QVERIFY(until([&] { return !home->loading(); }));
    QVERIFY(loadEnded(f));

    QCOMPARE(home->docs()->size(), 3000);
    const QHash<QString, qint64> signs = HomeRules::signsOf(BusinessStore::of(*f.model).catalog());
    const bool patur = BusinessStore::of(*f.model).business()->entityType == u"osek_patur";
    QVERIFY(home->board().has_value());
    QVERIFY(home->board()->serves(*home->docs(), period, withVat, signs, israelToday(), patur, false));
    const HomeBoardFor fresh = HomeBoardFor::of(*home->docs(), period, withVat, signs, israelToday(), patur, false);
    QCOMPARE(home->board()->board, fresh.board);
    QCOMPARE(home->board()->newest, fresh.newest);
    QCOMPARE(home->board()->clientDocs.byLatest, fresh.clientDocs.byLatest);
}

void TestHomeModels::homeReopenedBoardIsTheFreshOne_data()
{
    QTest::addColumn<qint64>("period");
    QTest::addColumn<bool>("withVat");
    QTest::addColumn<int>("days"); // how many days later the home opens again
    QTest::newRow("a year before VAT, the same day") << qint64(12) << false << 0;
    QTest::newRow("a year with VAT, the same day") << qint64(12) << true << 0;
    QTest::newRow("three months before VAT, 40 days later") << qint64(3) << false << 40;
    QTest::newRow("three months with VAT, 40 days later") << qint64(3) << true << 40;
}

// A home opened again from the same remembered answer works its board out from
// what it kept of the list: the very figures of a board worked out afresh from
// the list, for the overview's choices and the day of the new opening.
void TestHomeModels::homeReopenedBoardIsTheFreshOne()
{
    QFETCH(qint64, period);
    QFETCH(bool, withVat);
    QFETCH(int, days);
    const QDateTime start(QDate(2031, 5, 14), QTime(9, 0), Qt::UTC);
    DemoCalendar calendar(start);
    Fixture f;
    QVERIFY(readyModel(f, ALL_RIGHTS));
    scriptHome(f.server);
    // Documents over two years, due on many days: ties of issue and due dates,
    // cancelled and paid ones, drafts, and a credit note.
    const QByteArray docs = ModelTest::largeList("documents", 3000, [](const QByteArray &n) -> QByteArray {
        const int i = n.toInt();
        const QByteArray issued = QDate(2031, 5, 14).addDays(-(i % 700) / 2 * 2).toString(Qt::ISODate).toLatin1();
        const QByteArray due = QDate(2031, 5, 14).addDays(30 - (i % 97)).toString(Qt::ISODate).toLatin1();
        const QByteArray status = i % 11 == 0 ? "cancelled" : i % 13 == 0 ? "draft" : "issued";
        const QByteArray type = i % 17 == 0 ? "credit_note" : "tax_invoice";
        return R"({"id":"d)" + n + R"(","status":")" + status + R"(","type":")" + type + R"(","number":)"
               + QByteArray::number(i % 50) + R"(,"issueDate":")" + issued + R"(","dueDate":")" + due
               + R"(","clientId":"c)" + QByteArray::number(i % 40) + R"(","clientName":"לקוח )"
               + QByteArray::number(i % 40) + R"(","total":")" + QByteArray::number(100 + i % 900)
               + R"(","subtotal":")" + QByteArray::number(85 + i % 700) + R"(","vatTotal":"15","paidTotal":")"
               + (i % 5 == 0 ? "50" : "0") + R"("})";
    });
    QVERIFY(!docs.isEmpty());
    f.server.on("GET", "/api/documents", json(docs));
    ModelPtr<HomeModel> first(new HomeModel(*f.model));
    first->load();
    QVERIFY(until([&] { return !first->loading(); }));
    QVERIFY(loadEnded(f));
    first.reset();
    // Opened from the recent answers: the list decoded, and kept with what its
    // board reads of it.
    ModelPtr<HomeModel> recalled(new HomeModel(*f.model));
    QVERIFY(until([&] { return recalled->docs() && recalled->board(); }));

    f.model->prefs().setInteger(HomeModel::periodKey(), period);
    f.model->prefs().setFlag(HomeModel::withVatKey(), withVat);
    DemoCalendar::set(start.addDays(days));
    ModelPtr<HomeModel> home(new HomeModel(*f.model));
    QVERIFY(until([&] { return home->docs() && home->board(); }));
    QVERIFY(home->docs()->isSharedWith(*recalled->docs())); // from the kept rows, not decoded again
    const QHash<QString, qint64> signs = HomeRules::signsOf(BusinessStore::of(*f.model).catalog());
    const bool patur = BusinessStore::of(*f.model).business()->entityType == u"osek_patur";
    const LocalDate today = israelToday();
    QVERIFY(home->board()->serves(*home->docs(), period, withVat, signs, today, patur, false));
    const HomeBoardFor fresh = HomeBoardFor::of(*home->docs(), period, withVat, signs, today, patur, false);
    QCOMPARE(home->board()->board, fresh.board);
    // And those of the figures worked out apart, document by document.
    const HomeBoard &board = home->board()->board;
    const HomeFigures figures = HomeFigures::of(*home->docs(), std::nullopt, period, withVat, signs, today, patur, false);
    QCOMPARE(board.monthly, figures.monthly);
    QCOMPARE(board.revenue, figures.revenue);
    QCOMPARE(board.vat, figures.vat);
    QCOMPARE(board.openCount, figures.open.size());
    QCOMPARE(board.openSum, figures.openSum);
    QCOMPARE(board.ageing, homeAgeing(figures.open, today));
    QCOMPARE(board.due, figures.openByDue().mid(0, HomeBoardFor::DUE_ROWS));
    QCOMPARE(board.shares, HomeShares::of(figures.inPeriod, signs, withVat && !patur, patur));
    QCOMPARE(home->board()->newest, fresh.newest);
    QCOMPARE(home->board()->clientDocs.byLatest, fresh.clientDocs.byLatest);
    QCOMPARE(home->board()->clientDocs.byClient.keys(), fresh.clientDocs.byClient.keys());
    for (auto it = fresh.clientDocs.byClient.cbegin(); it != fresh.clientDocs.byClient.cend(); ++it) {
        QCOMPARE(home->board()->clientDocs.byClient.value(it.key()).last, it->last);
        QCOMPARE(home->board()->clientDocs.byClient.value(it.key()).owed, it->owed);
    }
    // The choices and the day matter here: the figures differ from the first day's.
    if (days > 0)
        QVERIFY(fresh.board.ageing != recalled->board()->board.ageing);
}

void TestHomeModels::homeFreesLargeListsInThePool_data()
{
    QTest::addColumn<bool>("leaving"); // the model goes, or a new one takes its clients to the guide
    QTest::newRow("the home screen left") << true;
    QTest::newRow("the guide's clients replaced") << false;
}

// The home's lists of thousands and the guide's clients a new list replaces are
// let go in the thread pool, never freed on the main thread: while the pool is
// held, the rows are still held there, and they go once it runs.
void TestHomeModels::homeFreesLargeListsInThePool()
{
    QFETCH(bool, leaving);
    Fixture f;
    QVERIFY(readyModel(f, ALL_RIGHTS));
    scriptHome(f.server);
    const QByteArray docs = ModelTest::largeList("documents", 5000, [](const QByteArray &n) -> QByteArray {
        return R"({"id":"d)" + n + R"(","status":"issued","type":"tax_invoice","total":"100"})";
    });
    const QByteArray clients = ModelTest::largeList("clients", 5000, [](const QByteArray &n) -> QByteArray {
        return R"({"id":"c)" + n + R"(","name":"לקוח )" + n + R"(","status":"active"})";
    });
    QVERIFY(!docs.isEmpty() && !clients.isEmpty());
    f.server.on("GET", "/api/documents", json(docs));
    f.server.on("GET", "/api/clients?status=all", json(clients));
    ModelPtr<HomeModel> first(new HomeModel(*f.model));
    first->load();
    QVERIFY(until([&] { return !first->loading(); }));
    QVERIFY(loadEnded(f));
    if (!leaving) {
        // Other clients remembered since: the new home recalls them, not the
        // guide's list, which the decoded rows kept with the first answer would be.
        f.server.on("GET", "/api/clients?status=all",
                    json(ModelTest::largeList("clients", 5000, [](const QByteArray &n) -> QByteArray {
                        return R"({"id":"k)" + n + R"(","name":"לקוח )" + n + R"(","status":"active"})";
                    })));
        QCOMPARE(Async::waitFor(f.api->client<ClientsApi>().clients()).size(), 5000);
        QVERIFY(until([] { return Async::jobsInPool() == 0; })); // the rows it replaced let go
    }
    const QList<Doc> heldDocs = *first->docs();
    // The home's own clients when it goes, else the guide's.
    const QList<Client> heldClients = leaving ? *first->clientList() : GuideStore::of(*f.model).clients();
    QCOMPARE(GuideStore::of(*f.model).clients(), *first->clientList());
    const int docHolders = holders(heldDocs);
    const int clientHolders = holders(heldClients);
    QVERIFY(docHolders > 1 && clientHolders > 1); // the copies here and the model's or the guide's

    ModelTest::PoolHold hold;
    QVERIFY(hold.started());
    ModelPtr<HomeModel> next;
    if (leaving) {
        const QPointer<HomeModel> gone(first.get());
        first.reset();
        QVERIFY(until([&] { return gone.isNull(); }));
    } else {
        // A new home (none of its lists recalled yet) hands the guide an empty list.
        next.reset(new HomeModel(*f.model));
        QVERIFY(GuideStore::of(*f.model).clients().isEmpty());
    }
    // Nothing let go on the main thread: the rows' holders are as many as before.
    QCOMPARE(holders(heldDocs), docHolders);
    QCOMPARE(holders(heldClients), clientHolders);
    hold.release();
    QVERIFY(until([&] { return Async::jobsInPool() == 0 && holders(heldClients) < clientHolders; }));
    if (leaving)
        QVERIFY(until([&] { return holders(heldDocs) < docHolders; }));
}

void TestHomeModels::itemsLoad()
{
    Fixture f;
    QVERIFY(readyModel(f, ALL_RIGHTS));
    f.server.on("GET", "/api/items", json(R"({"items":[{"id":"i1","name":"ייעוץ"}]})"));
    ModelPtr<ItemsModel> firstHeld(new ItemsModel(*f.model));
    ItemsModel &first = *firstHeld;
    QVERIFY(!first.items());
    first.load();
    QVERIFY(until([&] { return first.items().has_value(); }));
    ModelPtr<ItemsModel> itemsHeld(new ItemsModel(*f.model)); // from the recent answer
    ItemsModel &items = *itemsHeld;
    QCOMPARE(items.items(), first.items());
    f.server.on("GET", "/api/items", ScriptedReply::error(503, "server", "הקטלוג לא זמין"));
    items.load();
    QVERIFY(until([&] { return items.error().has_value(); }));
    QCOMPARE(*items.error(), QString("הקטלוג לא זמין"));
    QCOMPARE(items.items()->size(), 1); // kept
    f.server.on("GET", "/api/items", json(R"({"items":[]})").after(200));
    items.load();
    QVERIFY(!items.error()); // cleared before the server answers
    QVERIFY(until([&] { return items.items()->isEmpty(); }));
}

void TestHomeModels::paymentsLoad()
{
    Fixture f;
    QVERIFY(readyModel(f, ALL_RIGHTS));
    f.server.on("GET", "/api/payments",
                json(R"({"payments":[{"documentId":"r1","amount":"50"}],"total":"50","topMethod":"bit"})"));
    ModelPtr<PaymentsModel> firstHeld(new PaymentsModel(*f.model));
    PaymentsModel &first = *firstHeld;
    QVERIFY(!first.rows());
    QCOMPARE(first.total(), Decimal(0));
    first.load();
    QVERIFY(until([&] { return first.rows().has_value(); }));
    ModelPtr<PaymentsModel> paymentsHeld(new PaymentsModel(*f.model));
    PaymentsModel &payments = *paymentsHeld;
    QCOMPARE(payments.rows(), first.rows());
    QCOMPARE(payments.total(), Decimal(50));
    QCOMPARE(payments.top(), QString("bit"));
    f.server.on("GET", "/api/payments", ScriptedReply::error(500, "server", "אין תשלומים כרגע"));
    payments.load();
    QVERIFY(until([&] { return payments.error().has_value(); }));
    QCOMPARE(payments.rows()->size(), 1);
    QCOMPARE(payments.top(), QString("bit"));
    f.server.on("GET", "/api/payments", json(R"({"payments":[],"total":"0"})").after(200));
    payments.load();
    QVERIFY(!payments.error());
    QVERIFY(until([&] { return payments.rows()->isEmpty(); }));
    QCOMPARE(payments.top(), QString());
}

// A long list of payments left in the recent answers is decoded in the pool: a
// new model holds it once told, and a load's answer that comes first stays.
void TestHomeModels::paymentsRecallALargeList()
{
    Fixture f;
    QVERIFY(readyModel(f, ALL_RIGHTS));
    const QByteArray payments = ModelTest::largeList(
        "payments", 6000,
        [](const QByteArray &n) -> QByteArray { return R"({"documentId":"r)" + n + R"(","amount":"50","method":"bit"})"; },
        R"(,"total":"300000","topMethod":"bit")");
    QVERIFY(!payments.isEmpty());
    f.server.on("GET", "/api/payments", json(payments));
    ModelPtr<PaymentsModel> first(new PaymentsModel(*f.model));
    first->load();
    QVERIFY(until([&] { return first->rows().has_value(); }));
    QVERIFY(loadEnded(f));

    ModelPtr<PaymentsModel> again(new PaymentsModel(*f.model));
    QVERIFY(!again->rows());
    QSignalSpy told(again.get(), &PaymentsModel::rowsChanged);
    QVERIFY(told.wait(Hang::MS));
    QCOMPARE(again->rows(), first->rows());
    QCOMPARE(again->total(), Decimal(300000));
    QCOMPARE(again->top(), QString("bit"));

    f.server.on("GET", "/api/payments", json(R"({"payments":[{"documentId":"r1","amount":"50"}],"total":"50"})"));
    ModelTest::PoolHold hold;
    ModelPtr<PaymentsModel> fresh(new PaymentsModel(*f.model));
    QSignalSpy rows(fresh.get(), &PaymentsModel::rowsChanged);
    fresh->load();
    QVERIFY(until([&] { return fresh->rows().has_value(); }));
    hold.release();
    QVERIFY(until([&] { return fresh->taskScope().running() == 0; }));
    QCOMPARE(fresh->rows()->size(), 1);
    QCOMPARE(fresh->total(), Decimal(50));
    QCOMPARE(rows.count(), 1);
}

PELVO_TEST_MAIN(TestHomeModels)
#include "tst_homemodels.moc"
