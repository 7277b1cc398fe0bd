// The alert count and what feeds it: suggested drafts, shipping alerts, the tax
// authority, the VAT reminder, the mailbox, the online stores and the service's
// notices; marking seen; the status loaders; the optional areas; opened alerts.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/data/records/Doc.h"
#include "Core/ui/alerts/AlertsStore.h"
#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/docs/DocsStore.h"
#include "Core/ui/integrations/IntegrationsStore.h"
#include "Core/ui/notices/NoticesStore.h"
#include "Core/ui/alerts/AlertsSeenMark.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Core/ui/vat/VatStore.h"

#include <QJsonArray>
#include <QSignalSpy>

#include <algorithm>

using namespace ModelTest;

namespace {

// 2025-03-01T00:00:00Z
constexpr qint64 NOW = 1740787200000;

// Scripts the server's replies, feeds documents, notices and loader answers into the stores, and
// checks the one alert count they add up to, together with the requests sent back. Each test opens
// its own Open: a fixture, a model with user and business b1, and a clock the test moves by hand,
// so throttles and stale limits are reached without waiting. Local effects, such as a count
// dropping to 0, are checked straight after the call; requests and answers are waited for with
// until(), and settle() gives an unwanted request time to show before a count is compared.
Me withPermissions(const QStringList &keys, bool rentals = false, bool lawyers = false)
{
    Me me;
    me.userId = QStringLiteral("u1");
    me.permissions = QSet<QString>(keys.cbegin(), keys.cend());
    me.rentals = rentals;
    me.lawyers = lawyers;
    return me;
}

// The permissions a test user gets by default; a test that needs a refusal passes a shorter list
// to start() or sets the user again.
const QStringList ALL = {"ita.connect", "settings.business", "payments.view", "expenses.edit", "documents.view"};

// The area switches here belong to the business, while withPermissions() sets flags of the same
// areas on the user. They are set apart so that a test can have one without the other.
Business business(const QString &id, bool rentalsOn = false, bool lawyersOn = false)
{
    Business b;
    b.id = id;
    b.rentalsOn = rentalsOn;
    b.lawyersOn = lawyersOn;
    return b;
}

// Goes through Doc::of, so nested parts such as delivery are read from JSON rather than set field
// by field.
Doc doc(const QByteArray &json)
{
    return Doc::of(parsed(json));
}

// alertSeen keeps its default, so the draft counts as one unseen alert until it is marked.
Doc suggestedDraft(const QString &id)
{
    Doc d;
    d.id = id;
    d.status = QStringLiteral("draft");
    d.suggested = true;
    return d;
}

// A store with a user and business b1 open, the clock at NOW.
struct Open
{
    // Owns the model that m points to, so m is valid as long as this Open lives.
    Fixture f;
    AppModel *m = nullptr;
    // The model's clock reads this field through a lambda that holds this, so adding to it moves
    // the model's time at once. An Open must not be copied or moved after start(), or the clock
    // would still read the old object.
    qint64 now = NOW;

    // On false m is still null, so a test must check the result before it dereferences m. The
    // phase is not set here: a test of what starts when the app is ready sets Phase::ready itself.
    bool start(const QStringList &permissions = ALL, bool rentals = false, bool lawyers = false)
    {
        if (!f.start())
            return false;
        m = &f.make();
        AppModelTest::setWallClock(*m, [this] { return now; });
        AppModelTest::setMe(*m, withPermissions(permissions, rentals, lawyers));
        // Both areas are off on this business, even when the user's flags are on; a test of an
        // open area sets the business again.
        AppModelTest::setBusiness(*m, business(QStringLiteral("b1")));
        return true;
    }
};

// Notices n1 and n2, both of 2025-02-25 08:00.
QList<PelvoNotice> twoNotices()
{
    // The alerts name these notices by the keys "sn:n1" and "sn:n2", and an opening is compared
    // with the time given here.
    QList<PelvoNotice> notices;
    for (const char *id : {"n1", "n2"}) {
        PelvoNotice notice;
        notice.id = QString::fromLatin1(id);
        notice.at = QStringLiteral("2025-02-25T08:00:00Z");
        notices.append(notice);
    }
    return notices;
}

QList<QByteArray> bodiesTo(const Fixture &f, const QByteArray &method, const QByteArray &path)
{
    QList<QByteArray> list;
    for (const RecordedRequest &r : f.server.requestsTo(method, path))
        list.append(r.body);
    return list;
}

} // namespace

class TestAppModelAlerts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void suggestedDraftsCountUntilSeen();
    void manySeenGoUpInChunks();
    void aListWithNothingToAlertForgetsNothingSeen();
    void shippingAlertCounts_data();
    void shippingAlertCounts();
    void taxAuthorityWarning();
    void markerTurnsCountIntoMarking();
    void staleFeedsReloadWithDocuments();
    void resetEmptiesEverything();
    void sharedLink();

    void loaderWithoutPermission_data();
    void loaderWithoutPermission();
    void newerLoadWins();
    void loadOfLeftBusinessIsDropped();
    void mailboxKeptOnlyWhileItemsWait();
    void storeOrdersUnseen_data();
    void storeOrdersUnseen();

    void pagesAreThrottled();
    void switchingAnArea();
    void offers();

    void openedAlerts_data();
    void openedAlerts();
    void openingSendsOnlyNews();
    void openingTakesNoticesOffTheCount_data();
    void openingTakesNoticesOffTheCount();
    void openedLoadMergesLocalOpenings();
    void openedLoadCountsNotices();
    void openedLoadThrottleAndSwitch();
};

// Three things can take a draft out of the count: the server's alertSeen on the document, the
// memory of what was marked here, and its absence from the list. The test goes through them in
// turn.
void TestAppModelAlerts::suggestedDraftsCountUntilSeen()
{
    Open o;
    QVERIFY(o.start());
    AppModel &m = *o.m;
    o.f.server.on("POST", "/api/alerts/seen", json("{}"));
    Doc seenAlready = suggestedDraft(QStringLiteral("d3"));
    seenAlready.alertSeen = true;
    AppStores::of(m).alerts().documentsArrived({suggestedDraft(QStringLiteral("d1")), suggestedDraft(QStringLiteral("d2")), seenAlready});
    // Three drafts arrive and d3 is already seen by the server's flag, which leaves 2.
    QCOMPARE(AppStores::of(m).alerts().alerts(), 2);
    AppStores::of(m).alerts().markAlertsSeen();
    // The count drops before the POST is answered, so the badge does not depend on the server.
    QCOMPARE(AppStores::of(m).alerts().alerts(), 0);
    QVERIFY(until([&] { return o.f.count("POST", "/api/alerts/seen") == 1; }));
    // d3 is left out: what the server has already recorded is not sent again.
    QCOMPARE(bodiesTo(o.f, "POST", "/api/alerts/seen").first(), QByteArray(R"({"ids":["d1","d2"]})"));
    AppStores::of(m).alerts().recountAlerts(); // still listed, but seen here
    QCOMPARE(AppStores::of(m).alerts().alerts(), 0);
    AppStores::of(m).alerts().documentsArrived({}); // a reset forgets what was seen here
    QCOMPARE(AppStores::of(m).alerts().alerts(), 0);
    AppStores::of(m).alerts().documentsArrived({suggestedDraft(QStringLiteral("d1"))});
    // The draft still comes without alertSeen, and the memory went with the empty list, so it
    // counts anew.
    QCOMPARE(AppStores::of(m).alerts().alerts(), 1);
}

// The alerts read only the documents picked of a list: a list of documents none of
// which alerts is no reset, and what was seen here stays seen.
void TestAppModelAlerts::aListWithNothingToAlertForgetsNothingSeen()
{
    Open o;
    QVERIFY(o.start());
    AppModel &m = *o.m;
    o.f.server.on("POST", "/api/alerts/seen", json("{}"));
    AlertsStore &alerts = AppStores::of(m).alerts();
    alerts.documentsArrived({suggestedDraft(QStringLiteral("d1"))});
    alerts.markAlertsSeen();
    QVERIFY(until([&] { return o.f.count("POST", "/api/alerts/seen") == 1; }));
    Doc issued;
    issued.id = QStringLiteral("d2");
    issued.status = QStringLiteral("issued");
    // Nothing here alerts, but the list is not empty, and that difference is what keeps d1
    // remembered as seen.
    alerts.documentsArrived({issued});
    QVERIFY(AlertsStore::alerting({issued}).isEmpty());
    alerts.documentsArrived({suggestedDraft(QStringLiteral("d1")), issued});
    QCOMPARE(alerts.alerts(), 0); // the server has not yet recorded it seen
    // The same case by the other entrance: the caller has picked the alerting documents itself, so
    // it must say apart whether the full list was empty. Here it held two documents, hence false.
    alerts.documentsPicked(AlertsStore::alerting({suggestedDraft(QStringLiteral("d1")), issued}), false);
    QCOMPARE(alerts.alerts(), 0);
    alerts.documentsPicked({}, true); // an empty list is a reset
    alerts.documentsPicked({suggestedDraft(QStringLiteral("d1"))}, false);
    QCOMPARE(alerts.alerts(), 1);
}

// The ids marked seen are split into requests of at most 1000: 2500 drafts give 1000, 1000 and
// 500.
void TestAppModelAlerts::manySeenGoUpInChunks()
{
    Open o;
    QVERIFY(o.start());
    AppModel &m = *o.m;
    o.f.server.on("POST", "/api/alerts/seen", json("{}"));
    QList<Doc> docs;
    for (int i = 0; i < 2500; ++i)
        docs.append(suggestedDraft(QStringLiteral("d") + QString::number(i)));
    AppStores::of(m).alerts().documentsArrived(docs);
    QCOMPARE(AppStores::of(m).alerts().alerts(), 2500);
    AppStores::of(m).alerts().markAlertsSeen();
    QVERIFY(until([&] { return o.f.count("POST", "/api/alerts/seen") == 3; }));
    QList<int> sizes;
    for (const RecordedRequest &r : o.f.server.requestsTo("POST", "/api/alerts/seen"))
        sizes.append(int(r.json().value("ids").toArray().size()));
    // Sorted because the test does not rely on the order in which the three requests reach the
    // server.
    std::sort(sizes.begin(), sizes.end());
    QCOMPARE(sizes, (QList<int>{500, 1000, 1000}));
}

// A decided quote counts while its seen mark is missing, unreadable or earlier than the decision.
// A decision of 20 February with a mark of the 21st is seen; with one of the 19th it counts again.
void TestAppModelAlerts::shippingAlertCounts_data()
{
    QTest::addColumn<QByteArray>("at");
    QTest::addColumn<QByteArray>("seenAt");
    QTest::addColumn<int>("count");
    QTest::newRow("never seen") << QByteArray("2025-02-20T10:00:00Z") << QByteArray("") << 1;
    QTest::newRow("seen after") << QByteArray("2025-02-20T10:00:00Z") << QByteArray("2025-02-21T10:00:00Z") << 0;
    QTest::newRow("seen before") << QByteArray("2025-02-20T10:00:00Z") << QByteArray("2025-02-19T10:00:00Z") << 1;
    // A mark that is no date must not hide the alert, so it is taken as no mark.
    QTest::newRow("seen mark unreadable") << QByteArray("2025-02-20T10:00:00Z") << QByteArray("yesterday") << 1;
}

void TestAppModelAlerts::shippingAlertCounts()
{
    QFETCH(QByteArray, at);
    QFETCH(QByteArray, seenAt);
    QFETCH(int, count);
    Open o;
    QVERIFY(o.start());
    AppModel &m = *o.m;
    o.f.server.on("POST", "/api/alerts/seen", json("{}"));
    QByteArray quoteJson = R"({"id":"q1","type":"quote","status":"issued","decision":"approved","decidedName":"רון",)"
                           R"("decidedAt":"AT","delivery":{"state":"sent","seen":{"decided":"SEEN"}}})";
    // replace() changes quoteJson in place and is case sensitive, so "decidedAt" and the key
    // "seen" stay as they are while the AT and SEEN placeholders are filled in.
    const Doc quote = doc(quoteJson.replace("AT", at).replace("SEEN", seenAt));
    AppStores::of(m).alerts().documentsArrived({quote});
    QCOMPARE(AppStores::of(m).alerts().alerts(), count);
    AppStores::of(m).alerts().markAlertsSeen();
    QCOMPARE(AppStores::of(m).alerts().alerts(), 0);
    if (count) {
        QVERIFY(until([&] { return o.f.count("POST", "/api/alerts/seen") == 1; }));
        // What goes up is the time of the decision itself, not the clock's NOW, so a later
        // decision on the same quote would be newer than this mark.
        QByteArray sent = R"({"delivery":[{"id":"q1","kind":"decided","at":"AT"}]})";
        QCOMPARE(bodiesTo(o.f, "POST", "/api/alerts/seen").first(), sent.replace("AT", at));
    }
}

// The warning is remembered as seen by its expiry date and in the local preferences, under a key
// that ends with the business id. No request to the server is checked here.
void TestAppModelAlerts::taxAuthorityWarning()
{
    Open o;
    QVERIFY(o.start());
    AppModel &m = *o.m;
    o.f.server.on("GET", "/api/ita/consent",
                  json(R"({"consent":{"configured":true,"connected":true,"warn":true,"expiresAt":"2025-04-10T06:00:00Z"}})"));
    AppStores::of(m).alerts().loadItaAlert();
    QVERIFY(until([&] { return AppStores::of(m).alerts().itaAlert().has_value(); }));
    QCOMPARE(AppStores::of(m).alerts().alerts(), 1);
    AppStores::of(m).alerts().markAlertsSeen();
    // 2025-04-10T06:00:00Z is kept as the day 10/04/2025; the time of day is dropped.
    QCOMPARE(o.f.prefs->text(QStringLiteral("ita_alert_seen:b1")), std::optional<QString>(QStringLiteral("10/04/2025")));
    AppStores::of(m).alerts().recountAlerts();
    QCOMPARE(AppStores::of(m).alerts().alerts(), 0);
    // Renewed: another expiry date counts again.
    o.f.server.on("GET", "/api/ita/consent",
                  json(R"({"consent":{"configured":true,"connected":true,"warn":true,"expiresAt":"2025-07-10T06:00:00Z"}})"));
    AppStores::of(m).alerts().loadItaAlert();
    // Waits on the count and not on itaAlert(), which still holds the consent of the first load
    // and would pass at once. The new day, 10/07/2025, differs from the one kept, so the warning
    // counts.
    QVERIFY(until([&] { return AppStores::of(m).alerts().alerts() == 1; }));
    // No warning: nothing kept.
    o.f.server.on("GET", "/api/ita/consent",
                  json(R"({"consent":{"configured":true,"connected":true,"warn":false,"expiresAt":"2025-07-10T06:00:00Z"}})"));
    AppStores::of(m).alerts().loadItaAlert();
    // The expiry date is the same as before; warn turning false is what clears the alert.
    QVERIFY(until([&] { return !AppStores::of(m).alerts().itaAlert(); }));
    QCOMPARE(AppStores::of(m).alerts().alerts(), 0);
}

// While a seen mark is set on the store, alerts that arrive are marked at once instead of being
// counted.
void TestAppModelAlerts::markerTurnsCountIntoMarking()
{
    Open o;
    QVERIFY(o.start());
    AppModel &m = *o.m;
    o.f.server.on("POST", "/api/alerts/seen", json("{}"));
    QSignalSpy alerts(&AppStores::of(m).alerts(), &AlertsStore::alertsChanged);
    {
        // Lives on the stack and the store is given its address, so the end of this block must
        // also clear the store's pointer, which is checked right after it.
        AlertsSeenMark marker;
        AppStores::of(m).alerts().setSeenMark(&marker);
        AppStores::of(m).alerts().documentsArrived({suggestedDraft(QStringLiteral("d1"))});
        QCOMPARE(AppStores::of(m).alerts().alerts(), 0);
        QCOMPARE(alerts.size(), 0); // the same sum signals nothing
    }
    QCOMPARE(AppStores::of(m).alerts().seenMark(), nullptr); // the marker went with its owner
    // A new id is used because d1 was marked while the marker lived and would stay out of the
    // count.
    AppStores::of(m).alerts().documentsArrived({suggestedDraft(QStringLiteral("d2"))});
    QCOMPARE(AppStores::of(m).alerts().alerts(), 1);
}

// Each arrival of documents also looks at the age of the other feeds and reads again those that
// are too old. The clock is moved to both sides of the 900 s limit to pin it down.
void TestAppModelAlerts::staleFeedsReloadWithDocuments()
{
    Open o;
    QVERIFY(o.start());
    AppModel &m = *o.m;
    const QStringList feeds = {"/api/ita/consent", "/api/shopify", "/api/woo", "/api/wix", "/api/grow",
                               "/api/expenses/mailbox"};
    for (const QString &path : feeds)
        o.f.server.on("GET", path.toUtf8(), json("{}"));
    // The payment service's account stays unread, so every round asks for it again.
    o.f.server.on("GET", "/api/grow", ScriptedReply::json(503, R"({"error":{"code":"down"}})"));
    // A load made while the same read is still out shares it rather than ask
    // again, so each round waits until the reads before it are over.
    const auto settled = [&] {
        // True once none of the six paths has a read in flight in the client's cache.
        return std::none_of(feeds.begin(), feeds.end(),
                            [&](const QString &path) { return o.f.http->cache().isInflight(path); });
    };
    AppStores::of(m).alerts().documentsArrived({}); // not ready: nothing starts
    settle();
    QCOMPARE(o.f.server.requestCount(), 0);

    AppModelTest::setPhase(m, Phase::ready);
    AppStores::of(m).alerts().documentsArrived({});
    // One request for each of the six feeds; the empty document list does not stop them.
    QVERIFY(until([&] { return o.f.server.requestCount() == 6; }));
    QVERIFY(until(settled));
    const int first = o.f.server.requestCount();

    o.now += 900000; // exactly 900 s: the feeds are not stale yet; the mailbox is
    AppStores::of(m).alerts().documentsArrived({});
    QVERIFY(until([&] { return o.f.count("GET", "/api/expenses/mailbox") == 2; }));
    settle();
    // At 900000 ms the age equals the limit and does not pass it, so this feed is left alone. The
    // mailbox's own limit is already reached by then.
    QCOMPARE(o.f.count("GET", "/api/ita/consent"), 1);
    // Asked again because its 503 left no account in the store, not because of its age.
    QCOMPARE(o.f.count("GET", "/api/grow"), 2); // still no payments account read
    QVERIFY(until(settled));

    // One millisecond more makes 900001 ms, past the limit, and the feeds are read a second time.
    o.now += 1;
    AppStores::of(m).alerts().documentsArrived({});
    QVERIFY(until([&] { return o.f.count("GET", "/api/ita/consent") == 2 && o.f.count("GET", "/api/wix") == 2; }));
    QVERIFY(o.f.server.requestCount() > first);
}

// State is put into several stores first, since the reset has to reach each of them and not just
// the store that holds the count.
void TestAppModelAlerts::resetEmptiesEverything()
{
    Open o;
    QVERIFY(o.start(ALL, true, true));
    AppModel &m = *o.m;
    AppStores::of(m).alerts().documentsArrived({suggestedDraft(QStringLiteral("d1"))});
    AppStores::of(m).alerts().setItaAlert(Consent{});
    AppStores::of(m).integrations().setGrow(GrowState{});
    AppStores::of(m).rentals().setRentalOffer(RentalOffer{});
    AppStores::of(m).alerts().setAlertsOpened(AlertsOpened{0, {}});
    int forgotten = 0;
    // Counts how often the model is told to forget the business; waiting for it comes before the
    // stores are checked.
    AppModelTest::setOnForgetBusiness(m, [&forgotten] { ++forgotten; });
    o.f.api->forget(); // as on sign-out or when a business is entered anew
    QVERIFY(until([&] { return forgotten == 1; }));
    QCOMPARE(AppStores::of(m).alerts().alerts(), 0);
    // An empty optional means "not loaded", which is what the next business must start from.
    QVERIFY(!AppStores::of(m).alerts().itaAlert() && !AppStores::of(m).integrations().grow() && !AppStores::of(m).rentals().rentalOffer() && !AppStores::of(m).alerts().alertsOpened());
}

void TestAppModelAlerts::sharedLink()
{
    Open o;
    QVERIFY(o.start());
    AppModel &m = *o.m;
    // The queued reply is used up by the first request, and the standing one below answers those
    // after it: the first share fails and the second succeeds.
    o.f.server.queue("POST", "/api/documents/d1/shared", {ScriptedReply::error(500, QStringLiteral("down"), QStringLiteral("x"))});
    o.f.server.on("POST", "/api/documents/d1/shared", json("{}"));
    int done = 0;
    // Made before the first share so that it would catch a change wrongly announced by the failed
    // write.
    const ChangeLog changes(m);
    AppStores::of(m).feature<DocsStore>().shared(QStringLiteral("d1"), QStringLiteral("copy"), QStringLiteral("https://x/d1"), [&done] { ++done; });
    QVERIFY(until([&] { return o.f.count("POST", "/api/documents/d1/shared") == 1; }));
    settle();
    // The callback is for success alone: after the 500 it is not run, and no change is announced.
    QCOMPARE(done, 0);
    QCOMPARE(changes.total(), 0);
    AppStores::of(m).feature<DocsStore>().shared(QStringLiteral("d1"), QStringLiteral("share"), QStringLiteral("https://x/d1"), [&done] { ++done; });
    QVERIFY(until([&] { return done == 1; }));
    QCOMPARE(changes.count(ApiRoot::DOCUMENTS), 1); // the write says what it changed
    // The document's id is in the path; the body carries the way of sharing and the link.
    QCOMPARE(bodiesTo(o.f, "POST", "/api/documents/d1/shared").last(),
             QByteArray("{\"how\":\"share\",\"url\":\"https://x/d1\"}"));
}

// ---- Loaders ----

void TestAppModelAlerts::loaderWithoutPermission_data()
{
    // Picks the branch in the test below. "zap" has no comparison of its own and falls to the last
    // else, so a row with an unlisted name would run that branch too.
    QTest::addColumn<QString>("loader");
    QTest::newRow("tax authority") << "ita";
    QTest::newRow("shopify") << "shopify";
    QTest::newRow("payments") << "grow";
    QTest::newRow("mailbox") << "mail";
    QTest::newRow("automations") << "zap";
}

void TestAppModelAlerts::loaderWithoutPermission()
{
    QFETCH(QString, loader);
    Open o;
    // An empty permission list refuses all five loaders.
    QVERIFY(o.start(QStringList()));
    AppModel &m = *o.m;
    // All five values are filled in first, so an empty one after the call shows that the loader
    // cleared it and not that it was empty from the start.
    AppStores::of(m).alerts().setItaAlert(Consent{});
    AppStores::of(m).integrations().setShopify(ShopifyState{});
    AppStores::of(m).integrations().setGrow(GrowState{});
    AppStores::of(m).integrations().setMailAlert(Mailbox{});
    AppStores::of(m).integrations().setZap(ZapConnections{});
    if (loader == QLatin1String("ita")) {
        AppStores::of(m).alerts().loadItaAlert();
        // Checked straight after the call: a refusal clears the value at once, without asking the
        // server.
        QVERIFY(!AppStores::of(m).alerts().itaAlert());
    } else if (loader == QLatin1String("shopify")) {
        AppStores::of(m).integrations().loadShopify();
        QVERIFY(!AppStores::of(m).integrations().shopify());
    } else if (loader == QLatin1String("grow")) {
        AppStores::of(m).integrations().loadGrow();
        QVERIFY(!AppStores::of(m).integrations().grow());
    } else if (loader == QLatin1String("mail")) {
        AppStores::of(m).integrations().loadMailAlert();
        QVERIFY(!AppStores::of(m).integrations().mailAlert());
    } else {
        AppStores::of(m).integrations().loadZap();
        QVERIFY(!AppStores::of(m).integrations().zap());
    }
    // Leaves time for a request sent by mistake to arrive before the total is compared with 0.
    settle();
    QCOMPARE(o.f.server.requestCount(), 0);
}

void TestAppModelAlerts::newerLoadWins()
{
    // A load that replaces one still reading either shares its request (identical
    // reads are joined) or, when the older read was already given up, asks again:
    // either way the answer lands once, through the newer load, and it is the
    // answer to the last request sent; the replaced load writes nothing.
    Open o;
    QVERIFY(o.start());
    AppModel &m = *o.m;
    // The 200 ms delay keeps the first read open while the second load is made; the documentType
    // in each reply tells which one was applied.
    o.f.server.queue("GET", "/api/woo", {json(R"({"on":true,"documentType":"first"})").after(200)});
    o.f.server.on("GET", "/api/woo", json(R"({"on":true,"documentType":"second"})"));
    QSignalSpy changed(&AppStores::of(m).integrations(), &IntegrationsStore::wooChanged);
    AppStores::of(m).integrations().loadWoo();
    AppStores::of(m).integrations().loadWoo();
    QVERIFY(until([&] { return AppStores::of(m).integrations().woo().has_value(); }));
    QVERIFY(until([&] { return !o.f.http->cache().isInflight(QStringLiteral("/api/woo")); }));
    settle();
    const int asked = o.f.count("GET", "/api/woo");
    QVERIFY(asked == 1 || asked == 2);
    QCOMPARE(AppStores::of(m).integrations().woo()->documentType, asked == 1 ? QStringLiteral("first") : QStringLiteral("second"));
    // One signal shows that the replaced load did not write as well, even when both requests were
    // answered.
    QCOMPARE(changed.count(), 1);
}

void TestAppModelAlerts::loadOfLeftBusinessIsDropped()
{
    Open o;
    QVERIFY(o.start());
    AppModel &m = *o.m;
    // Delayed so that the business changes while the read is open.
    o.f.server.on("GET", "/api/wix", json(R"({"on":true})").after(150));
    AppStores::of(m).integrations().loadWix();
    AppModelTest::setBusiness(m, business(QStringLiteral("b2")));
    // Shows that the request did go out under b1; without this an empty result could mean that
    // nothing was asked.
    QVERIFY(until([&] { return o.f.count("GET", "/api/wix") == 1; }));
    settle();
    QVERIFY(!AppStores::of(m).integrations().wix());
}

void TestAppModelAlerts::mailboxKeptOnlyWhileItemsWait()
{
    Open o;
    QVERIFY(o.start());
    AppModel &m = *o.m;
    // Queued, so it answers the first load; the standing reply with nothing waiting answers the
    // second.
    o.f.server.queue("GET", "/api/expenses/mailbox",
                     {json(R"({"waiting":2,"waitingAt":"2025-02-28T10:00:00Z","waitingSeen":""})")});
    o.f.server.on("GET", "/api/expenses/mailbox", json(R"({"waiting":0})"));
    o.f.server.on("POST", "/api/alerts/seen", json("{}"));
    AppStores::of(m).integrations().loadMailAlert();
    QVERIFY(until([&] { return AppStores::of(m).integrations().mailAlert().has_value(); }));
    // Two items wait, yet the mailbox adds 1 to the count and not 2.
    QCOMPARE(AppStores::of(m).alerts().alerts(), 1);
    AppStores::of(m).alerts().markAlertsSeen();
    // Marking copies waitingAt into waitingSeen in the store at once, and the same time is what
    // goes to the server.
    QCOMPARE(AppStores::of(m).integrations().mailAlert()->waitingSeen, QStringLiteral("2025-02-28T10:00:00Z"));
    QVERIFY(until([&] { return o.f.count("POST", "/api/alerts/seen") == 1; }));
    QCOMPARE(bodiesTo(o.f, "POST", "/api/alerts/seen").first(), QByteArray(R"({"mail":"2025-02-28T10:00:00Z"})"));
    AppStores::of(m).integrations().loadMailAlert();
    // An answer with waiting 0 is not kept as an empty mailbox: the value itself goes.
    QVERIFY(until([&] { return !AppStores::of(m).integrations().mailAlert(); }));
}

// The server reports two failed orders, o1 and o2, in each row. The count is those not in the
// locally kept seen list, and none when the store is off.
void TestAppModelAlerts::storeOrdersUnseen_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<int>("count");
    QTest::newRow("two new failures") << true << QStringList() << 2;
    QTest::newRow("one seen before") << true << QStringList{"o1"} << 1;
    QTest::newRow("all seen") << true << QStringList{"o1", "o2"} << 0;
    QTest::newRow("store off") << false << QStringList() << 0;
}

void TestAppModelAlerts::storeOrdersUnseen()
{
    QFETCH(bool, on);
    QFETCH(QStringList, seen);
    QFETCH(int, count);
    Open o;
    QVERIFY(o.start());
    AppModel &m = *o.m;
    // Kept under the business id and written before the load, so that the answer is counted
    // against it.
    o.f.store->setShopifySeen(QStringLiteral("b1"), seen);
    o.f.server.on("GET", "/api/shopify", json(QByteArray(R"({"on":)") + (on ? "true" : "false")
                                              + R"(,"failed":[{"id":"o1"},{"id":"o2"}]})"));
    AppStores::of(m).integrations().loadShopify();
    QVERIFY(until([&] { return AppStores::of(m).integrations().shopify().has_value(); }));
    QCOMPARE(AppStores::of(m).alerts().alerts(), count);
    AppStores::of(m).alerts().markAlertsSeen();
    AppStores::of(m).alerts().recountAlerts();
    QCOMPARE(AppStores::of(m).alerts().alerts(), 0);
    // Marking keeps the ids of all failed orders listed: with o1 seen before, the kept list
    // becomes o1 and o2. Rows that start at 0 are left out, since the one with the store off has
    // nothing seen.
    if (count)
        QCOMPARE(o.f.store->shopifySeen(QStringLiteral("b1")), (QStringList{"o1", "o2"}));
}

// ---- Optional areas ----

void TestAppModelAlerts::pagesAreThrottled()
{
    Open o;
    QVERIFY(o.start(ALL, false, true));
    AppModel &m = *o.m;
    // start() leaves the area off on the business, so the business is set again with the lawyers'
    // area on.
    AppModelTest::setBusiness(m, business(QStringLiteral("b1"), false, true));
    o.f.server.on("GET", "/api/cases", json(R"({"cases":[]})"));
    AppStores::of(m).cases().loadCases(false);
    QVERIFY(until([&] { return AppStores::of(m).cases().cases().has_value(); }));
    // 29 s after the first load an unforced call is still held back.
    o.now += 29000;
    AppStores::of(m).cases().loadCases(false);
    settle();
    QCOMPARE(o.f.count("GET", "/api/cases"), 1);
    // Passing true skips the throttle and sends a second request at the same clock time.
    AppStores::of(m).cases().loadCases(true);
    QVERIFY(until([&] { return o.f.count("GET", "/api/cases") == 2; }));
    settle();
    // Counted from the forced load: that was at 29 s, the clock is now at 60 s, so 31 s have
    // passed and an unforced call asks again.
    o.now += 31000;
    AppStores::of(m).cases().loadCases(false);
    QVERIFY(until([&] { return o.f.count("GET", "/api/cases") == 3; }));

    AppModelTest::setMe(m, withPermissions({"settings.business"}, false, true)); // no "documents.view"
    // Forcing skips the throttle but not the permission: the cases already held are dropped at
    // once and the count of requests stays 3.
    AppStores::of(m).cases().loadCases(true);
    QVERIFY(!AppStores::of(m).cases().cases());
    settle();
    QCOMPARE(o.f.count("GET", "/api/cases"), 3);
}

void TestAppModelAlerts::switchingAnArea()
{
    Open o;
    QVERIFY(o.start(ALL, true, false));
    AppModel &m = *o.m;
    AppModelTest::setBusiness(m, business(QStringLiteral("b1"), true));
    AppStores::of(m).rentals().setRentalOffer(RentalOffer{});
    // Answers "off" to a request for "on", so that the test can tell the answer from the wish.
    o.f.server.on("PUT", "/api/rentals/switch", json(R"({"on":false})"));
    QVERIFY(BusinessStore::of(m).rentalsOn());
    QCOMPARE(outcomeOf(AppStores::of(m).rentals().setRentalsOn(true)), QString());
    QVERIFY(!BusinessStore::of(m).business()->rentalsOn); // the server's answer, not the wish
    QVERIFY(!BusinessStore::of(m).rentalsOn());
    // The offer goes although the area did not come on.
    QVERIFY(!AppStores::of(m).rentals().rentalOffer());
    settle();
    // With the area off in the answer, its page is not read after the switch.
    QCOMPARE(o.f.count("GET", "/api/rentals"), 0);
    // The wish is what was sent; the answer did not change the request.
    QCOMPARE(o.f.server.requestsTo("PUT", "/api/rentals/switch").first().body, QByteArray(R"({"on":true})"));
}

void TestAppModelAlerts::offers()
{
    Open o;
    QVERIFY(o.start(ALL, true, true));
    AppModel &m = *o.m;
    // The business set by start() has rentals off, so rentalsOn() turning true below comes from
    // this answer.
    o.f.server.on("GET", "/api/rentals/switch", json(R"({"on":true})"));
    o.f.server.on("GET", "/api/cases/switch", json(R"({"on":false,"offer":{"clientId":"c1","clientName":"רון","docs":3}})"));
    o.f.server.on("POST", "/api/cases/offer/close", json("{}"));
    QSignalSpy business(&BusinessStore::of(m), &BusinessStore::businessChanged);
    AppStores::of(m).rentals().loadRentalOffer();
    QVERIFY(until([&] { return BusinessStore::of(m).rentalsOn(); })); // the server says it is on already
    QVERIFY(!AppStores::of(m).rentals().rentalOffer());
    // One change of the business gives one signal.
    QCOMPARE(business.size(), 1);

    AppStores::of(m).cases().loadCaseOffer();
    QVERIFY(until([&] { return AppStores::of(m).cases().caseOffer().has_value(); }));
    QCOMPARE(AppStores::of(m).cases().caseOffer()->clientName, QStringLiteral("רון"));
    AppStores::of(m).cases().closeCaseOffer();
    // The offer is taken away at once, while the POST that closes it is waited for further down.
    QVERIFY(!AppStores::of(m).cases().caseOffer());
    AppStores::of(m).cases().loadCaseOffer(); // fetched already for this business
    settle();
    // Still 1 after closing: the second load neither asks again nor brings the closed offer back.
    QCOMPARE(o.f.count("GET", "/api/cases/switch"), 1);
    QVERIFY(until([&] { return o.f.count("POST", "/api/cases/offer/close") == 1; }));

    Me checkedOnly = withPermissions(ALL);
    checkedOnly.lawyersChecked = true;
    AppModelTest::setMe(m, checkedOnly);
    QVERIFY(!m.lawyersChecked()); // needs the lawyers' flag too
}

// ---- Opened alerts ----

void TestAppModelAlerts::openedAlerts_data()
{
    // An alert with a time is unopened when it is later than both the all mark and its own mark.
    // One without a time looks only at whether it has a mark.
    QTest::addColumn<std::optional<qint64>>("markMs");
    QTest::addColumn<QString>("at");
    QTest::addColumn<bool>("unopened");
    // all = 10:00 on 2025-02-20.
    QTest::newRow("before all") << std::optional<qint64>() << "2025-02-20T09:00:00Z" << false;
    QTest::newRow("after all, no mark") << std::optional<qint64>() << "2025-02-20T11:00:00Z" << true;
    // The mark is 10:30 and the alert 11:00, so something new has happened since it was opened.
    QTest::newRow("after all, earlier mark") << std::optional<qint64>(1740047400000) << "2025-02-20T11:00:00Z" << true;
    // The mark is exactly 11:00: an equal time counts as opened.
    QTest::newRow("after all, mark at the time") << std::optional<qint64>(1740049200000) << "2025-02-20T11:00:00Z" << false;
    QTest::newRow("no time, no mark") << std::optional<qint64>() << "" << true;
    // With no time to compare, even a mark of 1 ms after the epoch is enough.
    QTest::newRow("no time, a mark") << std::optional<qint64>(1) << "" << false;
}

void TestAppModelAlerts::openedAlerts()
{
    QFETCH(std::optional<qint64>, markMs);
    QFETCH(QString, at);
    QFETCH(bool, unopened);
    Open o;
    QVERIFY(o.start());
    AppModel &m = *o.m;
    // An empty string in the row stands for no time at all, which is passed as an empty optional.
    const std::optional<QString> stamp = at.isEmpty() ? std::nullopt : std::optional<QString>(at);
    QVERIFY(!AppStores::of(m).alerts().alertUnopened(QStringLiteral("k"), stamp)); // unknown before a load
    AlertsOpened state;
    state.all = 1740045600000; // 2025-02-20T10:00:00Z
    if (markMs)
        state.marks.insert(QStringLiteral("k"), *markMs);
    AppStores::of(m).alerts().setAlertsOpened(state);
    QCOMPARE(AppStores::of(m).alerts().alertUnopened(QStringLiteral("k"), stamp), unopened);
}

// An opening is sent when it moves a mark forward. The item "old" has a mark of 10:00 and is
// opened with 09:00, so it is no news; "blank" has no mark and is.
void TestAppModelAlerts::openingSendsOnlyNews()
{
    Open o;
    QVERIFY(o.start());
    AppModel &m = *o.m;
    o.f.server.on("POST", "/api/alerts/opened", json("{}"));
    AlertsOpened state;
    // Just 100 ms after the epoch, so it covers neither item and "old" is held back by its own
    // mark.
    state.all = 100;
    state.marks.insert(QStringLiteral("old"), 1740045600000);
    AppStores::of(m).alerts().setAlertsOpened(state);
    AppStores::of(m).alerts().openAlerts({OpenedAlert{QStringLiteral("old"), QStringLiteral("2025-02-20T09:00:00Z")},
                  OpenedAlert{QStringLiteral("blank"), QStringLiteral("  ")}},
                 false);
    QCOMPARE(AppStores::of(m).alerts().alertsOpened()->marks.value(QStringLiteral("blank")), NOW); // no time: now
    QVERIFY(until([&] { return o.f.count("POST", "/api/alerts/opened") == 1; }));
    // Two alerts were opened, but the request carries one item.
    QCOMPARE(o.f.server.requestsTo("POST", "/api/alerts/opened").first().json().value("items").toArray().size(), 1);

    AppStores::of(m).alerts().openAlerts({OpenedAlert{QStringLiteral("old"), QStringLiteral("2025-02-20T09:00:00Z")}}, false);
    settle();
    QCOMPARE(o.f.count("POST", "/api/alerts/opened"), 1); // nothing new: nothing sent

    AppStores::of(m).alerts().openAlerts({}, true);
    // Marking all moves the all mark to the clock's time at once; the request below says just that
    // all are opened and carries no time.
    QCOMPARE(AppStores::of(m).alerts().alertsOpened()->all, std::optional<qint64>(NOW));
    QVERIFY(until([&] { return o.f.count("POST", "/api/alerts/opened") == 2; }));
    QCOMPARE(o.f.server.requestsTo("POST", "/api/alerts/opened").last().body, QByteArray(R"({"all":true})"));
}

// Both notices start unopened, so the count is 2 and each row says how many are left after the
// opening.
void TestAppModelAlerts::openingTakesNoticesOffTheCount_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("all");
    QTest::addColumn<qint64>("left");
    QTest::newRow("mark all read") << QStringList{} << true << qint64(0);
    QTest::newRow("one notice opened") << QStringList{"sn:n1"} << false << qint64(1);
    QTest::newRow("both opened") << QStringList{"sn:n1", "sn:n2"} << false << qint64(0);
    // A key that belongs to no notice changes nothing in their part of the count.
    QTest::newRow("another key") << QStringList{"doc:d1"} << false << qint64(2);
}

// The badge follows the opening at once: it does not wait for the alerts
// centre to be shown again.
void TestAppModelAlerts::openingTakesNoticesOffTheCount()
{
    QFETCH(QStringList, keys);
    QFETCH(bool, all);
    QFETCH(qint64, left);
    Open o;
    QVERIFY(o.start());
    AppModel &m = *o.m;
    o.f.server.on("POST", "/api/alerts/opened", json("{}"));
    AlertsOpened state;
    state.all = 1740045600000; // 2025-02-20T10:00:00Z, before both notices
    AppStores::of(m).alerts().setAlertsOpened(state);
    AppStores::of(m).notices().setPelvoNotices(twoNotices());
    // The test recounts by itself after setting the notices, before it relies on the count.
    AppStores::of(m).alerts().recountAlerts();
    QCOMPARE(AppStores::of(m).alerts().alerts(), qint64(2));
    QList<OpenedAlert> items;
    // The same time as the notices carry: a mark equal to the notice's time is enough to take it
    // off.
    for (const QString &key : keys)
        items.append(OpenedAlert{key, QStringLiteral("2025-02-25T08:00:00Z")});
    AppStores::of(m).alerts().openAlerts(items, all);
    QCOMPARE(AppStores::of(m).alerts().alerts(), left);
}

void TestAppModelAlerts::openedLoadMergesLocalOpenings()
{
    Open o;
    QVERIFY(o.start());
    AppModel &m = *o.m;
    // The sends fail: the openings stay local and are merged into the load.
    o.f.server.on("POST", "/api/alerts/opened", ScriptedReply::error(500, QStringLiteral("down"), QStringLiteral("x")));
    // All three are marked at 700 ms after the epoch; small times keep the merge below easy to
    // follow.
    AppStores::of(m).alerts().openAlerts({OpenedAlert{QStringLiteral("a"), QStringLiteral("1970-01-01T00:00:00.700Z")},
                  OpenedAlert{QStringLiteral("b"), QStringLiteral("1970-01-01T00:00:00.700Z")},
                  OpenedAlert{QStringLiteral("c"), QStringLiteral("1970-01-01T00:00:00.700Z")}},
                 false);
    QVERIFY(until([&] { return o.f.count("POST", "/api/alerts/opened") == 1; }));
    settle();
    // The server knows a at 500 and b at 900 and does not know c, which covers an older mark, a
    // newer one and a missing one.
    o.f.server.on("GET", "/api/alerts/opened", json(R"({"all":"1970-01-01T00:00:00.050Z","marks":{"a":"1970-01-01T00:00:00.500Z","b":"1970-01-01T00:00:00.900Z"}})"));
    AppStores::of(m).alerts().loadAlertsOpened(true);
    // Waits for all to be 50, a value that comes from this answer; marks may already be held from
    // the openings above.
    QVERIFY(until([&] { return AppStores::of(m).alerts().alertsOpened() && AppStores::of(m).alerts().alertsOpened()->all == 50; }));
    // The later time wins for each key: a keeps the local 700 over 500, b takes the server's 900
    // over 700, and c stays at 700 since the answer does not name it.
    QCOMPARE(AppStores::of(m).alerts().alertsOpened()->marks.value(QStringLiteral("a")), 700);
    QCOMPARE(AppStores::of(m).alerts().alertsOpened()->marks.value(QStringLiteral("b")), 900);
    QCOMPARE(AppStores::of(m).alerts().alertsOpened()->marks.value(QStringLiteral("c")), 700);
}

// The opened marks decide whether a notice counts: their read recounts the badge by
// itself, whatever other read of the panel answers before or after it.
void TestAppModelAlerts::openedLoadCountsNotices()
{
    Open o;
    // Scripted first: a read of the marks already out when the panel asks is the
    // one it is given, and the store starts no second one beside it.
    o.f.server.on("GET", "/api/alerts/opened", json(R"({"all":"2025-02-20T10:00:00Z","marks":{"sn:n2":"2025-02-26T08:00:00Z"}})"));
    QVERIFY(o.start());
    AppModel &m = *o.m;
    AppStores::of(m).notices().setPelvoNotices(twoNotices());
    AppStores::of(m).alerts().recountAlerts();
    // Two notices are listed but count as 0, because an alert is not called unopened while the
    // marks are unknown.
    QCOMPARE(AppStores::of(m).alerts().alerts(), qint64(0)); // not known to be unopened before the marks
    AppStores::of(m).alerts().loadAlertsOpened(true);
    QVERIFY(until([&] { return AppStores::of(m).alerts().alertsOpened().has_value(); }));
    // n1 of 25 February is after the all mark of the 20th and has no mark of its own, so it
    // counts. n2 has a mark of the 26th, later than its time, and does not.
    QCOMPARE(AppStores::of(m).alerts().alerts(), qint64(1));
}

void TestAppModelAlerts::openedLoadThrottleAndSwitch()
{
    Open o;
    QVERIFY(o.start());
    AppModel &m = *o.m;
    // The all value numbers the answers: 1, then 3, and 2 for the one that must be dropped. The
    // last check can therefore tell which was applied.
    o.f.server.on("GET", "/api/alerts/opened", json(R"({"all":"1970-01-01T00:00:00.001Z","marks":{}})"));
    AppStores::of(m).alerts().loadAlertsOpened(false);
    QVERIFY(until([&] { return AppStores::of(m).alerts().alertsOpened().has_value(); }));
    // 10 s is within the throttle, so the unforced load below sends nothing.
    o.now += 10000;
    AppStores::of(m).alerts().loadAlertsOpened(false);
    settle();
    QCOMPARE(o.f.count("GET", "/api/alerts/opened"), 1);
    o.f.server.on("GET", "/api/alerts/opened", json(R"({"all":"1970-01-01T00:00:00.003Z","marks":{}})"));
    AppStores::of(m).alerts().loadAlertsOpened(true);
    QVERIFY(until([&] { return o.f.count("GET", "/api/alerts/opened") == 2; }));
    // A load made while this read is still out, its answer not yet applied, is
    // left to it: let it end first.
    QVERIFY(until([&] { return AppStores::of(m).alerts().alertsOpened()->all == 3; }));
    settle();

    // Started under b1, answered under b2: dropped. The server holds the read until
    // the switch is made, so the order does not depend on how busy the machine is.
    o.f.server.on("GET", "/api/alerts/opened", ScriptedReply::never());
    AppStores::of(m).alerts().loadAlertsOpened(true);
    // The read must be out under b1 before the business changes; otherwise the load would not be
    // the one of the business left.
    QVERIFY(until([&] { return o.f.count("GET", "/api/alerts/opened") == 3; }));
    AppModelTest::setBusiness(m, business(QStringLiteral("b2")));
    // The switch may already have ended the read; an answer written then is dropped too.
    o.f.server.respond(o.f.server.requestsTo("GET", "/api/alerts/opened").constLast().index,
                       json(R"({"all":"1970-01-01T00:00:00.002Z","marks":{}})"));
    settle();
    // Still the 3 of the answer before. Setting the business here does not empty the marks; that
    // is done by the reset which resetEmptiesEverything() checks.
    QCOMPARE(AppStores::of(m).alerts().alertsOpened()->all, std::optional<qint64>(3));
}

PELVO_TEST_GUILESS_MAIN(TestAppModelAlerts)
#include "tst_appmodel_alerts.moc"
