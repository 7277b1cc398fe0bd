// The add-on catalogue's rows by the user's rights and by which states are loaded,
// the chips with their counts (the area cards counted in "all" and "general"),
// the titles, and the four flags the page reads itself over the loopback server:
// each from its own answer, a failed read counting as not connected.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"

#include "Core/data/I18n.h"
#include "Core/ui/integrations/IntegrationsStore.h"
#include "Core/ui/market/Market.h"
#include "Core/ui/market/MarketModel.h"
#include "tests/TestMain.h"

using namespace ModelTest;

namespace {

// Signed in with these rights (and area flags), the store and automation states
// answered as given ("" leaves a state unanswered).
bool readyMarket(Fixture &f, const QByteArray &permissions, bool areas = false)
{
    if (!f.start())
        return false;
    const QByteArray flags = areas ? R"("rentals":true,"lawyers":true,)" : "";
    scriptOpening(f.server, R"({"userId":"u1","email":"dana@example.com","businessId":"b1",)" + flags
                                + R"("permissions":[)" + permissions + "]}");
    f.signedIn();
    AppModel &m = f.make();
    return until([&] { return m.phase() == Phase::ready && m.me(); });
}

QStringList rowsOf(const QList<MarketAddon> &rows)
{
    QStringList out;
    for (const MarketAddon &a : rows)
        out.append(a.id + (a.on ? u"+on" : u"") + (a.isNew ? u"+new" : u""));
    return out;
}

QStringList chipsOf(const QList<MarketChip> &chips)
{
    QStringList out;
    for (const MarketChip &c : chips)
        out.append(c.id + u'=' + QString::number(c.count));
    return out;
}

const QByteArray ALL_RIGHTS = R"("settings.business","users.invite","users.manage","documents.view")";

} // namespace

class TstMarket : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void init() { I18n::use(QStringLiteral("he"), [](const QString &) { return std::optional<QString>(); }); }

    void rows_data()
    {
        QTest::addColumn<QByteArray>("permissions");
        QTest::addColumn<bool>("storesLoaded");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("no rights: the Drive alone")
            << QByteArray() << true << QStringList{"gdrive"} << QStringList{"all=1", "general=1"};
        QTest::newRow("every right, states loaded")
            << ALL_RIGHTS << true
            << QStringList{"gdrive", "shopify+on", "wix+new", "cpa", "api", "ai", "zap+on"}
            << QStringList{"all=7", "ecommerce=2", "accounting=1", "general=4"};
        QTest::newRow("every right, states not loaded")
            << ALL_RIGHTS << false << QStringList{"gdrive", "cpa", "api", "ai"}
            << QStringList{"all=4", "accounting=1", "general=3"};
        QTest::newRow("documents only")
            << QByteArray(R"("documents.view")") << true << QStringList{"gdrive", "ai", "zap+on"}
            << QStringList{"all=3", "general=3"};
    }
    void rows()
    {
        QFETCH(QByteArray, permissions);
        QFETCH(bool, storesLoaded);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, chips);
        Fixture f;
        QVERIFY(readyMarket(f, permissions));
        AppModel &app = *f.model;
        if (storesLoaded) {
            // Shopify with a linked, installed shop; WooCommerce not offered; Wix
            // offered with a site never installed; automations with one connection.
            ShopifyState shopify;
            shopify.on = true;
            ShopifyShop shop;
            shop.shop = QStringLiteral("gal.myshopify.com");
            shop.linkedAt = QStringLiteral("2026-01-02");
            shop.installed = true;
            shopify.shops = {shop};
            AppStores::of(app).integrations().setShopify(shopify);
            AppStores::of(app).integrations().setWoo(WooState{});
            WixState wix;
            wix.on = true;
            WixSite site;
            site.id = QStringLiteral("s1");
            site.linkedAt = QStringLiteral("2026-01-02");
            wix.sites = {site};
            AppStores::of(app).integrations().setWix(wix);
            ZapConnections zap;
            zap.on = true;
            zap.list = {ZapConnection{QStringLiteral("z1"), QStringLiteral("zapier"), {}, {}, {}, {}, {}}};
            AppStores::of(app).integrations().setZap(zap);
        }
        const QList<MarketAddon> listed = Market::pool(app);
        QCOMPARE(rowsOf(listed), rows);
        QCOMPARE(chipsOf(Market::chips(app, listed)), chips);
    }

    void areaCardsCountInAllAndGeneral()
    {
        Fixture f;
        QVERIFY(readyMarket(f, R"("documents.view")", true));
        AppModel &app = *f.model;
        QVERIFY(Market::rentalsCard(app));
        QVERIFY(Market::lawyersCard(app));
        const QList<MarketAddon> listed = Market::pool(app);
        QCOMPARE(chipsOf(Market::chips(app, listed)), (QStringList{"all=4", "general=4"}));
        QCOMPARE(Market::chips(app, listed).first().text, QStringLiteral("כל התוספים · 4"));
        // The flags the page reads turn rows on; a category keeps its own add-ons.
        Market::Flags flags;
        flags.aiOn = true;
        flags.driveOn = true;
        QCOMPARE(rowsOf(Market::pool(app, flags)), (QStringList{"gdrive+on", "ai+on"}));
        QCOMPARE(rowsOf(Market::inCategory(listed, QStringLiteral("accounting"))), QStringList{});
        QCOMPARE(rowsOf(Market::inCategory(listed, QStringLiteral("nowhere"))), QStringList{});
        QVERIFY(Market::areaCategory(QStringLiteral("general")));
        QVERIFY(!Market::areaCategory(QStringLiteral("accounting")));
    }

    void titles()
    {
        QCOMPARE(Market::title(QStringLiteral("accounting")), QStringLiteral("חשבונאות"));
        QCOMPARE(Market::title(QStringLiteral("payments")), QStringLiteral("תשלומים"));
        QCOMPARE(Market::title(QStringLiteral("nowhere")), QStringLiteral("כל התוספים"));
        I18n::use(QStringLiteral("en"), [](const QString &) { return std::optional<QString>(QStringLiteral(R"({"a":"a"})")); });
        QCOMPARE(I18n::lang(), QStringLiteral("en"));
        // Outside Hebrew the word as a title has a key of its own.
        QCOMPARE(Market::title(QStringLiteral("payments")), QStringLiteral("כותרת: תשלומים"));
    }

    void flagsFromTheirReads()
    {
        Fixture f;
        QVERIFY(readyMarket(f, ALL_RIGHTS));
        f.server.on("GET", "/api/ai/connections", json(R"({"connections":[{"id":"c1","app":"Claude"}]})"));
        f.server.on("GET", "/api/accountant/mine", json(R"({"accountants":[],"invitations":[]})"));
        // Only an expired and a revoked key: none active.
        f.server.on("GET", "/api/api-keys", json(R"({"apiKeys":[{"id":"k1","expiresAt":"2020-01-01T00:00:00Z"},
                                                  {"id":"k2","revokedAt":"2026-01-01T00:00:00Z"}]})"));
        f.server.on("GET", "/api/drive", json(R"({"drive":{"status":"active"}})"));
        MarketModel m(*f.model);
        m.load();
        QVERIFY(until([&] { return m.flags().driveOn; }));
        QVERIFY(m.flags().aiOn);
        QVERIFY(!m.flags().accountantOn);
        QVERIFY(!m.flags().apiOn);
        // A key whose expiry does not read counts as active; a failed read turns off.
        f.server.on("GET", "/api/api-keys", json(R"({"apiKeys":[{"id":"k3","expiresAt":"soon"}]})"));
        f.server.on("GET", "/api/drive", ScriptedReply::error(500, "boom", "תקלה"));
        m.load();
        QVERIFY(until([&] { return !m.flags().driveOn; }));
        QVERIFY(m.flags().apiOn);
        QVERIFY(f.count("GET", "/api/shopify") >= 1);
        m.taskScope().join();
    }
};

PELVO_TEST_MAIN(TstMarket)
#include "tst_market.moc"
