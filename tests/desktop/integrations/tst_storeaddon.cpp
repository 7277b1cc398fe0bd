// The online store page over real sockets: the rows built per platform (names,
// addresses, notes), the set-up view with a WooCommerce store connected by its
// address, a connected Shopify shop with its options switched and refused, a
// business name chosen, unlinking confirmed inline, the orders with an order
// retried; and the pictures in Hebrew and English, light and dark.

#include "core/ui/AppModelTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/ui/integrations/StoreAddonModel.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Components/MFloatMenu.h"
#include "Desktop/Components/MGroupAction.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Integrations/MStoreAddon.h"
#include "Desktop/Components/WebOpen.h"

#include <QAccessible>
#include <QApplication>
#include <QPalette>
#include <QTest>

using namespace ModelTest;

namespace {

// The backslashes in these raw strings reach the JSON parser, which reads \/ as a plain slash. The
// first shop has a name of two spaces and a brandId, n9, that init() does not put among the
// business names; the second has installed false. The four orders cover done, a failed refund with
// an empty buyer, waiting without an amount, and skipped. The tests find rows by these ids, so
// renaming one breaks the lookups.
const QByteArray SHOPIFY = R"({"on":true,"installUrl":"https:\/\/apps.shopify.com/pelvo","documentType":"חשבונית מס קבלה",
  "shops":[{"shop":"gal.myshopify.com","name":"  ","linkedAt":"2025-03-05T10:00:00Z","installed":true,"sendEmail":true,
            "creditRefunds":false,"orders":48,"documents":45,"brandId":"n9"},
           {"shop":"old.myshopify.com","linkedAt":"2024-01-01","installed":false}],
  "orders":[{"id":"o1","order":"#1052","buyer":"נועה ברק","status":"done","amount":"349.90",
             "document":{"id":"d1","typeName":"חשבונית מס קבלה","number":"30045","emailed":true}},
            {"id":"o2","order":"#1053","kind":"refund","buyer":"","status":"failed","amount":"120","error":"חסר מספר עוסק"},
            {"id":"o3","order":"#1054","buyer":"דני","status":"waiting"},
            {"id":"o4","order":"#1055","buyer":"רות","status":"skipped","error":"הזמנה בחינם"}],"failed":[]})";

const QByteArray WOO = R"({"on":true,"documentType":"קבלה","stores":[
  {"id":"w1","url":"https:\/\/shop.example.co.il\/https:\/\/x","name":"","currency":"USD","linkedAt":"2025-01-02","pollError":"החנות לא ענתה"},
  {"id":"w2","url":"http:\/\/b.example","currency":"ILS"}],"orders":[]})";

QString storeText(QWidget *root, const char *name)
{
    auto *t = root ? root->findChild<MText *>(QString::fromLatin1(name)) : nullptr;
    return t ? t->shown() : QStringLiteral("<none>");
}

} // namespace

// Every test gets a new fixture, model and router from init(). The page is built on references to
// the model and the router, so it has to go before them; the declaration order gives the same
// sequence if the members are destroyed implicitly.
class TestStoreAddonPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void rowsPerPlatform();
    void wooByAddress();
    void shopifyOptions();
    void unlinkAndRetry();
    void shots();

private:
    // The returned pointer is borrowed from shown: it is valid until the next call of page() or
    // until cleanup().
    MStoreAddon *page(const QString &kind);
    std::unique_ptr<Fixture> f;
    // Borrowed from the fixture, so it must not be used after f is reset.
    AppModel *app = nullptr;
    std::unique_ptr<MRouter> router;
    std::unique_ptr<MStoreAddon> shown;
    // Addresses the page asked to open, collected by the opener set in init(). Nothing reaches a
    // real browser.
    QList<QUrl> opened;
};

// The expected texts below are Hebrew, so the language is fixed before the first test; shots()
// changes it and sets it back.
void TestStoreAddonPage::initTestCase()
{
    ViewkitTest::setUp();
    ViewkitTest::useLang(QStringLiteral("he"));
}

// The replies are scripted before the model is made, because it starts reading from the server at
// once. The wait covers the business as well as the phase, since the brand menu is compared with
// the business names.
void TestStoreAddonPage::init()
{
    f = std::make_unique<Fixture>();
    QVERIFY(f->start());
    scriptOpening(f->server);
    // One visible name and one hidden one. shopifyOptions() relies on this: its menu must hold two
    // entries, the main name and n1.
    f->server.on("GET", "/api/business",
                 json(businessJson("b1", R"("names":[{"id":"n1","name":"גל עיצובים","hidden":false},{"id":"n2","name":"ישן","hidden":true}])")));
    f->server.on("GET", "/api/shopify", json(SHOPIFY));
    // No stores here, so a page of kind "woo" opens on its set-up view unless a test scripts
    // another reply.
    f->server.on("GET", "/api/woo", json(R"({"on":true,"documentType":"קבלה","stores":[],"orders":[]})"));
    f->signedIn();
    app = &f->make();
    QVERIFY(until([&] { return app->phase() == Phase::ready && app->me() && BusinessStore::of(*app).business(); }));
    router = std::make_unique<MRouter>();
    opened.clear();
    // The opener captures this test object, so cleanup() has to take it away again.
    WebOpen::setOpener([this](const QUrl &u) { opened.append(u); });
}

// The order matters: the page goes first because it refers to the model and the router, then the
// server finishes its open requests and pending events run, and the router and the fixture with
// the model go last.
void TestStoreAddonPage::cleanup()
{
    shown.reset();
    QVERIFY(f->server.waitForIdle());
    settle();
    router.reset();
    f.reset();
    WebOpen::setOpener(nullptr);
}

MStoreAddon *TestStoreAddonPage::page(const QString &kind)
{
    shown = std::make_unique<MStoreAddon>(*app, *router, kind);
    shown->resize(1000, 900);
    shown->show();
    return shown.get();
}

void TestStoreAddonPage::rowsPerPlatform()
{
    // Shopify (and any other kind): linked and installed shops only, blank names shown by domain.
    MStoreAddon *p = page(QStringLiteral("Woo"));
    QVERIFY(until([&] { return p->model().state().has_value(); }));
    // A copy, so the checks below look at one fixed state even if the model reads again.
    const StoreState shop = *p->model().state();
    // Two shops are in the reply; old.myshopify.com has installed false and is dropped, which
    // leaves one row.
    QCOMPARE(shop.rows.size(), 1);
    QCOMPARE(shop.rows[0].name, QStringLiteral("gal.myshopify.com"));
    QCOMPARE(shop.rows[0].addr, QStringLiteral("gal.myshopify.com"));
    // The capital W matters: "Woo" is not the kind "woo", so it falls to the Shopify side, in the
    // title as in the rows above.
    QCOMPARE(StoreTexts::title(QStringLiteral("Woo")), QStringLiteral("Shopify"));
    // WooCommerce: every scheme removed from the address, the poll error before the currency note.
    f->server.on("GET", "/api/woo", json(WOO));
    {
        // A model without a page, so the test calls load() itself. The wait asks for rows as well
        // as a state, so a list without stores cannot satisfy it.
        StoreAddonModel woo(*app, QStringLiteral("woo"));
        woo.load();
        QVERIFY(until([&] { return woo.state() && !woo.state()->rows.isEmpty(); }));
        const StoreState st = *woo.state();
        QCOMPARE(st.rows.size(), 1); // w2 was never linked
        QCOMPARE(st.rows[0].name, QStringLiteral("https://shop.example.co.il/https://x"));
        QCOMPARE(st.rows[0].addr, QStringLiteral("shop.example.co.il/x"));
        QCOMPARE(st.rows[0].notes, (QStringList{QStringLiteral("החנות לא ענתה"),
                                                QStringLiteral("המטבע של החנות הוא USD. Pelvo מפיקה מסמכים בשקלים בלבד.")}));
        QVERIFY(StoreTexts::hint(QStringLiteral("woo"), st.docType).contains(QStringLiteral("מקבלת קבלה")));
        // The model's tasks are joined before the block ends, so none is left running when woo is
        // destroyed.
        woo.taskScope().join();
    }
    ShopifyOrder refund;
    refund.kind = QStringLiteral("refund");
    refund.order = QStringLiteral("#7");
    // 120 is written as ₪120.00 behind a left-to-right mark (U+200E), which keeps the sign and
    // digits together in a right-to-left line. Once the amount is reset, its separator disappears
    // along with it.
    refund.amount = Decimal(120);
    QCOMPARE(StoreTexts::orderLine(refund), QStringLiteral("החזר · #7 · \u200E₪120.00"));
    refund.amount.reset();
    QCOMPARE(StoreTexts::orderLine(refund), QStringLiteral("החזר · #7"));
}

void TestStoreAddonPage::wooByAddress()
{
    // The answer is held back so that the busy button can be seen and pressed again before it
    // arrives.
    f->server.on("POST", "/api/woo/connect",
                 json(R"({"authorizeUrl":"https:\/\/shop.example.co.il/wc-auth/v1/authorize?app=pelvo"})").after(100));
    MStoreAddon *p = page(QStringLiteral("woo"));
    QVERIFY(until([&] { return p->urlField() != nullptr; }));
    // Looked up again at each use, so the test holds no pointer to a button the page may have
    // replaced meanwhile.
    auto connectBtn = [&] { return p->findChild<MBtn *>(QStringLiteral("connect")); };
    QVERIFY(!connectBtn()->disabled());
    // Spaces alone count as an empty address: a toast asks for one and no request leaves. The next
    // entry has a real address inside spaces and a line break, and the request must carry it
    // trimmed.
    ViewkitTest::typeText(p->urlField()->edit(), QStringLiteral("   "));
    connectBtn()->click();
    QCOMPARE(toastText(*app), QStringLiteral("כתבו את כתובת החנות"));
    QCOMPARE(f->count("POST", "/api/woo/connect"), 0);
    ViewkitTest::typeText(p->urlField()->edit(), QStringLiteral(" shop.example.co.il \n"));
    connectBtn()->click();
    QVERIFY(until([&] { return connectBtn() && connectBtn()->busy(); }));
    // Pressed while the first request is under way. The count of 1 below shows that this press
    // sent nothing.
    connectBtn()->click();
    QVERIFY(until([&] { return opened.size() == 1; }));
    QCOMPARE(opened[0].host(), QStringLiteral("shop.example.co.il"));
    QCOMPARE(f->count("POST", "/api/woo/connect"), 1);
    QCOMPARE(f->server.requestsTo("POST", "/api/woo/connect").last().json().value("url").toString(),
             QStringLiteral("shop.example.co.il"));
    QVERIFY(until([&] { return !connectBtn()->busy(); }));
    // The field keeps its address after the attempt, which lets the last part of the test press
    // connect again without typing.
    QCOMPARE(p->urlField()->text().trimmed(), QStringLiteral("shop.example.co.il"));
    // An address that is not https opens nothing.
    f->server.on("POST", "/api/woo/connect", json(R"({"authorizeUrl":"http:\/\/shop.example.co.il/x"})"));
    connectBtn()->click();
    // Waits for the second request and for the button to be free again, so the reply has been
    // handled before the number of opened addresses is checked. It stays 1, from the earlier https
    // reply.
    QVERIFY(until([&] { return f->count("POST", "/api/woo/connect") == 2 && !connectBtn()->busy(); }));
    QCOMPARE(opened.size(), 1);
}

void TestStoreAddonPage::shopifyOptions()
{
    f->server.on("PUT", "/api/shopify/shops/gal.myshopify.com", json("{}"));
    MStoreAddon *p = page(QStringLiteral("shopify"));
    QVERIFY(until([&] { return p->findChild<QWidget *>(QStringLiteral("store:gal.myshopify.com")) != nullptr; }));
    QWidget *store = p->findChild<QWidget *>(QStringLiteral("store:gal.myshopify.com"));
    QVERIFY(store->findChild<MSwitch *>(QStringLiteral("creditRefunds")));
    // The stored name matches no option: the main name shows; hidden names are not offered.
    auto *brand = store->findChild<MFloatMenu *>(QStringLiteral("brand"));
    QCOMPARE(brand->currentText(), QStringLiteral("סטודיו"));
    QCOMPARE(brand->options().size(), 2);
    // Finds the shop's row afresh on each call, because a change can rebuild it, and gives null
    // while the row or switch is absent. The waits below test for that null before using the
    // result.
    auto sw = [&](const char *key) {
        QWidget *s = p->findChild<QWidget *>(QStringLiteral("store:gal.myshopify.com"));
        return s ? s->findChild<MSwitch *>(QString::fromLatin1(key)) : nullptr;
    };
    // sendEmail is true in the scripted reply, so one click turns it off. The request body must
    // hold that one key with its new value and none of the other options.
    sw("sendEmail")->click();
    QVERIFY(until([&] { return f->count("PUT", "/api/shopify/shops/gal.myshopify.com") == 1; }));
    QCOMPARE(f->server.requestsTo("PUT", "/api/shopify/shops/gal.myshopify.com").last().json(),
             (QJsonObject{{"sendEmail", false}}));
    QVERIFY(until([&] { return sw("sendEmail") && !sw("sendEmail")->isOn(); }));
    // Refused: back to the stored value, with the server's words.
    f->server.on("PUT", "/api/shopify/shops/gal.myshopify.com",
                 ScriptedReply::error(409, QStringLiteral("locked"), QStringLiteral("החנות בסנכרון, נסו בעוד דקה")));
    // creditRefunds starts false, so the click asks for true and gets a 409. The switch must end
    // up off again even though the request carried true.
    sw("creditRefunds")->click();
    QVERIFY(until([&] { return toastText(*app) == QStringLiteral("החנות בסנכרון, נסו בעוד דקה"); }));
    QVERIFY(until([&] { return sw("creditRefunds") && !sw("creditRefunds")->isOn(); }));
    QCOMPARE(f->server.requestsTo("PUT", "/api/shopify/shops/gal.myshopify.com").last().json(),
             (QJsonObject{{"creditRefunds", true}}));
    f->server.on("PUT", "/api/shopify/shops/gal.myshopify.com", json("{}"));
    // Chosen through the model instead of the menu. This is the third PUT, after the accepted
    // switch and the refused one.
    p->model().pickBrand(QStringLiteral("gal.myshopify.com"), QStringLiteral("n1"));
    QVERIFY(until([&] { return f->count("PUT", "/api/shopify/shops/gal.myshopify.com") == 3; }));
    QCOMPARE(f->server.requestsTo("PUT", "/api/shopify/shops/gal.myshopify.com").last().json(),
             (QJsonObject{{"brandId", "n1"}}));
    QCOMPARE(storeText(p->findChild<QWidget *>(QStringLiteral("store:gal.myshopify.com")), "addr"),
             QStringLiteral("gal.myshopify.com"));
}

void TestStoreAddonPage::unlinkAndRetry()
{
    f->server.on("DELETE", "/api/shopify/shops/gal.myshopify.com",
                 ScriptedReply::error(500, QStringLiteral("boom"), QStringLiteral("לא הצלחנו לנתק")));
    // The retry itself succeeds over HTTP but the order comes back still failed, with a new
    // reason. That reason, not the old one, must appear in the toast.
    f->server.on("POST", "/api/shopify/orders/o2/retry", json(R"({"order":{"id":"o2","status":"failed","error":"עדיין חסר מספר עוסק"}})"));
    MStoreAddon *p = page(QStringLiteral("shopify"));
    // o4 is the last order in the reply, so its row is the one to wait for before the others are
    // read.
    QVERIFY(until([&] { return p->findChild<QWidget *>(QStringLiteral("order:o4")) != nullptr; }));
    QWidget *o1 = p->findChild<QWidget *>(QStringLiteral("order:o1"));
    QCOMPARE(o1->findChild<MBtn *>(QStringLiteral("document"))->title(), QStringLiteral("חשבונית מס קבלה 30045"));
    QCOMPARE(storeText(o1, "state"), QStringLiteral("נשלח במייל"));
    QWidget *o2 = p->findChild<QWidget *>(QStringLiteral("order:o2"));
    // The buyer of o2 is empty, so the line goes from the kind and the number straight to the
    // amount, with no empty part between separators.
    QCOMPARE(storeText(o2, "details"), QStringLiteral("החזר · #1053 · \u200E₪120.00"));
    QCOMPARE(storeText(o2, "error"), QStringLiteral("חסר מספר עוסק"));
    // A reader on a stuck order's retry button hears which order it is and why it stuck.
    const QString retryHeard = QAccessible::queryAccessibleInterface(o2->findChild<MBtn *>(QStringLiteral("retry")))
                                   ->text(QAccessible::Description);
    QVERIFY2(retryHeard.contains(storeText(o2, "details")) && retryHeard.contains(storeText(o2, "error")),
             qPrintable(retryHeard));
    QCOMPARE(storeText(p->findChild<QWidget *>(QStringLiteral("order:o3")), "state"), QStringLiteral("מחכה לתשלום"));
    QCOMPARE(storeText(p->findChild<QWidget *>(QStringLiteral("order:o4")), "state"), QStringLiteral("בלי מסמך"));
    o1->findChild<MBtn *>(QStringLiteral("document"))->click();
    QCOMPARE(router->current().top(), MScreen::doc(QStringLiteral("d1")));
    // Counted before the retry, so the later check proves a new read without depending on how many
    // came earlier. That wait also needs an idle model, which the unlinking below starts from.
    const int reads = f->count("GET", "/api/shopify");
    o2->findChild<MBtn *>(QStringLiteral("retry"))->click();
    QVERIFY(until([&] { return toastText(*app) == QStringLiteral("עדיין חסר מספר עוסק"); }));
    QVERIFY(until([&] { return f->count("GET", "/api/shopify") > reads && p->model().busy().isEmpty(); }));
    // Unlinking asks inline; a failure keeps the question open.
    p->findChild<MGroupAction *>(QStringLiteral("askUnlink"))->click();
    QVERIFY(until([&] { return p->findChild<MBtn *>(QStringLiteral("unlink")) != nullptr; }));
    p->findChild<MBtn *>(QStringLiteral("unlink"))->click();
    // Called on the model directly, so the guard is tested there and not just on the button. The
    // count of one DELETE below confirms it.
    p->model().unlink(QStringLiteral("gal.myshopify.com")); // a second press while busy sends nothing
    QVERIFY(until([&] { return toastText(*app) == QStringLiteral("לא הצלחנו לנתק"); }));
    QCOMPARE(f->count("DELETE", "/api/shopify/shops/gal.myshopify.com"), 1);
    QVERIFY(until([&] { return p->findChild<MBtn *>(QStringLiteral("unlink")) && !p->findChild<MBtn *>(QStringLiteral("unlink"))->busy(); }));
    // From here the DELETE succeeds and the next read has no shops and no orders, so the page must
    // move to its set-up view and drop the order list.
    f->server.on("DELETE", "/api/shopify/shops/gal.myshopify.com", json("{}"));
    f->server.on("GET", "/api/shopify", json(R"({"on":true,"installUrl":"https:\/\/apps.shopify.com/pelvo","shops":[],"orders":[]})"));
    p->findChild<MBtn *>(QStringLiteral("unlink"))->click();
    QVERIFY(until([&] { return toastText(*app) == QStringLiteral("החנות נותקה"); }));
    QVERIFY(until([&] { return p->findChild<QWidget *>(QStringLiteral("setup")) != nullptr; }));
    QVERIFY(!p->findChild<QWidget *>(QStringLiteral("orders")));
    p->findChild<MBtn *>(QStringLiteral("connect"))->click();
    // value(0) yields an empty address if nothing was opened, so the comparison fails cleanly
    // instead of indexing past the end.
    QCOMPARE(opened.value(0).toString(), QStringLiteral("https://apps.shopify.com/pelvo"));
}

// Two languages, two themes and two kinds make eight pictures. Layout faults are collected and
// reported at the end, so one bad picture does not hide the others.
void TestStoreAddonPage::shots()
{
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("storeaddons"));
    QStringList faults;
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            // Language and theme are set before the page is built, so it is created with both
            // already in force.
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            for (const QString &kind : {QStringLiteral("shopify"), QStringLiteral("woo")}) {
                QWidget host;
                ViewkitTest::pageHost(host);
                auto *p = new MStoreAddon(*app, *router, kind, &host);
                host.resize(1000, 1400);
                p->resize(host.size());
                host.show();
                // The marker differs by kind because of the replies in init(): woo has no stores
                // and shows "setup", while shopify has a linked shop and shows "orders".
                QVERIFY(until([&] { return p->findChild<QWidget *>(kind == u"woo" ? QStringLiteral("setup") : QStringLiteral("orders")); }));
                settle();
                QVERIFY(host.grab().toImage().save(ViewkitTest::shotFile(dir, QStringLiteral("store-") + kind, lang, dark)));
                const QString report = ViewkitTest::screenReport(&host, QStringLiteral("store-") + kind);
                if (!report.isEmpty())
                    faults.append(report);
                // Deleting the page takes it out of its parent, so host does not delete it a
                // second time. If a check above returns early, host deletes it instead.
                delete p;
            }
        }
    }
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

PELVO_TEST_MAIN(TestStoreAddonPage)
#include "tst_storeaddon.moc"
