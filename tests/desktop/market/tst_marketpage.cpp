// The add-on catalogue over real sockets: the chips with their counts and a chip
// picking its category, the cards' connected states from the flags the page reads,
// a card's button leading to its page, the rentals card switching the area on and
// opening it, the lawyers card added, refused and removed through its question,
// and without the right to change it; a search hit lighting the lawyers card; and
// the pictures in Hebrew and English, light and dark: the catalogue, and the
// lawyers card on with its removal question.

#include "core/ui/AppModelTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/ui/market/FoundAddon.h"
#include "Core/ui/market/MarketModel.h"
#include "Desktop/Components/MAddonCard.h"
#include "Desktop/Components/MAreaAddonCard.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MLit.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MTag.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MChoiceChip.h"
#include "Desktop/Market/MMarket.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QApplication>
#include <QJsonValue>
#include <QPalette>
#include <QAccessible>
#include <QTest>

using namespace ModelTest;

namespace {

const QByteArray MARKET_ME =
    R"({"userId":"u1","email":"dana@example.com","businessId":"b1","rentals":true,"lawyers":true,
        "permissions":["documents.view","settings.business","users.invite","users.manage"]})";
// A user who sees the business's documents but may not change its settings.
const QByteArray VIEWER_ME =
    R"({"userId":"u2","email":"noa@example.com","businessId":"b1","rentals":true,"lawyers":true,
        "permissions":["documents.view"]})";

MAreaAddonCard *lawyersCard(QWidget *page)
{
    return page->findChild<MAreaAddonCard *>(QStringLiteral("area:lawyers"));
}

// The card's face in words: its pill, its button's title ("" without one), and
// whether it carries the "new" badge.
QString faceOf(MAreaAddonCard *card)
{
    MAddonCard *face = card->card();
    return face->pill()->text() + u'|' + (face->button() ? face->button()->title() : QString()) + u'|'
           + (face->findChild<MTag *>(QStringLiteral("newBadge")) ? QStringLiteral("new") : QString());
}

void clickFace(MAreaAddonCard *card)
{
    QTest::mouseClick(card->card(), Qt::LeftButton, {}, QPoint(12, 12));
}

QStringList marketChips(QWidget *page)
{
    QStringList out;
    for (MChoiceChip *c : page->findChildren<MChoiceChip *>())
        out.append(c->title() + (c->on() ? QStringLiteral(" *") : QString()));
    return out;
}

} // namespace

class TestMarketPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void chipsAndCards();
    void rentalsCardSwitchesOn();
    void lawyersCardAddsAndRemoves();
    void lawyersCardWithoutRights();
    void hitLightsTheCard();
    void shots();
    void lawyersCardShots();

private:
    MMarket *page(const QString &cat = QStringLiteral("all"));
    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
    std::unique_ptr<MRouter> router;
    std::unique_ptr<MMarket> shown;
};

void TestMarketPage::initTestCase()
{
    ViewkitTest::setUp();
    ViewkitTest::useLang(QStringLiteral("he"));
}

void TestMarketPage::init()
{
    f = std::make_unique<Fixture>();
    QVERIFY(f->start());
    const QLatin1String test(QTest::currentTestFunction());
    const bool viewer = test == QLatin1String("lawyersCardWithoutRights");
    scriptOpening(f->server, viewer ? VIEWER_ME : MARKET_ME);
    if (viewer || test == QLatin1String("lawyersCardShots"))
        f->server.on("GET", "/api/business", json(businessJson("b1", R"("lawyersOn":true)")));
    f->server.on("GET", "/api/shopify",
                 json(R"({"on":true,"installUrl":"https://apps.shopify.com/pelvo","shops":[{"shop":"gal.myshopify.com","linkedAt":"2026-01-02","installed":true}],"orders":[],"failed":[]})"));
    f->server.on("GET", "/api/woo", json(R"({"on":true,"stores":[],"orders":[],"failed":[]})"));
    f->server.on("GET", "/api/wix", json(R"({"on":false})"));
    f->server.on("GET", "/api/zap/connections", json(R"({"on":true,"connections":[]})"));
    f->server.on("GET", "/api/ai/connections", json(R"({"connections":[{"id":"c1","app":"Claude"}]})"));
    f->server.on("GET", "/api/accountant/mine", json(R"({"accountants":[],"invitations":[]})"));
    f->server.on("GET", "/api/api-keys", json(R"({"apiKeys":[{"id":"k1","name":"חנות"}]})"));
    f->server.on("GET", "/api/drive", json(R"({"drive":{"status":"expired"}})"));
    f->server.on("GET", "/api/rentals", json("{}"));
    f->server.on("GET", "/api/cases", json("{}"));
    f->signedIn();
    app = &f->make();
    QVERIFY(until([&] { return app->phase() == Phase::ready && app->me() && BusinessStore::of(*app).business(); }));
    router = std::make_unique<MRouter>();
}

void TestMarketPage::cleanup()
{
    shown.reset();
    QVERIFY(f->server.waitForIdle());
    settle();
    router.reset();
    f.reset();
}

MMarket *TestMarketPage::page(const QString &cat)
{
    shown = std::make_unique<MMarket>(*app, *router, MScreen::market(cat));
    shown->resize(1100, 800);
    shown->show();
    return shown.get();
}

void TestMarketPage::chipsAndCards()
{
    MMarket *p = page();
    QVERIFY(until([&] { return p->model().flags().aiOn && p->model().flags().apiOn; }));
    QVERIFY(until([&] { return p->findChild<MAddonCard *>(QStringLiteral("addon:woo")) != nullptr; }));
    // The Drive, two stores, accountant, API, AI, automations, and the two areas.
    QCOMPARE(marketChips(p), (QStringList{"כל התוספים · 9 *", "מכירות אונליין · 2", "חשבונאות · 1", "שונות · 6"}));
    auto card = [&](const char *id) { return p->findChild<MAddonCard *>(QStringLiteral("addon:") + QLatin1String(id)); };
    QCOMPARE(card("shopify")->pill()->text(), QStringLiteral("מחובר"));
    QCOMPARE(card("shopify")->button()->title(), QStringLiteral("ניהול"));
    QVERIFY(!card("shopify")->findChild<MTag *>(QStringLiteral("newBadge")));
    QCOMPARE(card("woo")->pill()->text(), QStringLiteral("לא מחובר"));
    QVERIFY(card("woo")->findChild<MTag *>(QStringLiteral("newBadge")));
    QCOMPARE(card("gdrive")->pill()->text(), QStringLiteral("לא מחובר")); // expired is not active
    QCOMPARE(card("ai")->pill()->text(), QStringLiteral("מחובר"));
    QCOMPARE(card("zap")->pill()->text(), QStringLiteral("לא מחובר"));
    // A reader on a card's button hears which add-on it opens, in the interface's
    // language, as on the areas' cards.
    for (const QString &lang : {QStringLiteral("en"), QStringLiteral("he")}) {
        ViewkitTest::useLang(lang);
        QEvent change(QEvent::LanguageChange); // as the window is told of the switch
        QCoreApplication::sendEvent(p->window(), &change);
        for (MAddonCard *c : p->findChildren<MAddonCard *>()) {
            if (!c->button())
                continue;
            const QString name = c->findChild<MText *>()->shown();
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(c->button());
            QCOMPARE(face->text(QAccessible::Description), name);
        }
    }
    // A chip picks its category on the page; the route stays.
    p->findChild<MChoiceChip *>(QStringLiteral("chip:accounting"))->click();
    QCOMPARE(p->category(), QStringLiteral("accounting"));
    QVERIFY(until([&] { return card("gdrive") == nullptr; }));
    QVERIFY(card("cpa"));
    QVERIFY(!p->findChild<MAreaAddonCard *>(QStringLiteral("area:rentals"))->isVisible());
    QCOMPARE(marketChips(p).value(2), QStringLiteral("חשבונאות · 1 *"));
    // A card's button opens its page.
    card("cpa")->button()->click();
    QCOMPARE(router->current().top(), MScreen::addon(QStringLiteral("cpa")));
}

void TestMarketPage::rentalsCardSwitchesOn()
{
    f->server.on("PUT", "/api/rentals/switch",
                 ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("אין הרשאה לשנות את זה")));
    MMarket *p = page();
    QVERIFY(until([&] { return p->findChild<MAreaAddonCard *>(QStringLiteral("area:rentals")) != nullptr; }));
    auto *rentals = p->findChild<MAreaAddonCard *>(QStringLiteral("area:rentals"));
    QCOMPARE(rentals->card()->pill()->text(), QStringLiteral("לא פעיל"));
    rentals->card()->button()->click();
    QVERIFY(until([&] { return toastText(*app) == QStringLiteral("אין הרשאה לשנות את זה"); }));
    QVERIFY(until([&] { return !rentals->busy(); }));
    QVERIFY(!BusinessStore::of(*app).rentalsOn());
    f->server.on("PUT", "/api/rentals/switch", json(R"({"on":true})"));
    rentals->card()->button()->click();
    QVERIFY(until([&] { return toastText(*app) == QStringLiteral("שוכרים נוסף לתפריט"); }));
    QVERIFY(until([&] { return router->current().top().kind() == MScreen::Kind::rentals; }));
    QVERIFY(BusinessStore::of(*app).rentalsOn());
    QCOMPARE(f->server.requestsTo("PUT", "/api/rentals/switch").last().json().value("on"), QJsonValue(true));
    QVERIFY(until([&] { return rentals->card()->pill()->text() == QStringLiteral("פעיל"); }));
    QCOMPARE(rentals->card()->button()->title(), QStringLiteral("הסרה"));
    // Removal asks first; "ביטול" closes the question and sends nothing.
    rentals->card()->button()->click();
    QVERIFY(rentals->sheet());
    rentals->sheet()->findChild<MBtn *>(QStringLiteral("cancelRemove"))->click();
    QVERIFY(until([&] { return rentals->sheet() == nullptr; }));
    QCOMPARE(f->count("PUT", "/api/rentals/switch"), 2);
}

void TestMarketPage::lawyersCardAddsAndRemoves()
{
    const QString refusal = QStringLiteral("אין הרשאה לשנות את זה");
    f->server.queue("PUT", "/api/cases/switch",
                    {ScriptedReply::error(403, QStringLiteral("forbidden"), refusal)});
    f->server.on("PUT", "/api/cases/switch", json(R"({"on":true})"));
    MMarket *p = page();
    QVERIFY(until([&] { return lawyersCard(p) != nullptr; }));
    MAreaAddonCard *card = lawyersCard(p);
    QCOMPARE(faceOf(card), QStringLiteral("לא פעיל|הוספה|new"));
    // Off, a click on the card opens nothing.
    const MScreen before = router->current().top();
    clickFace(card);
    QCOMPARE(router->current().top(), before);
    // A refusal says why and leaves the area off, the button live again.
    card->card()->button()->click();
    QVERIFY(card->busy());
    QVERIFY(card->card()->button()->busy());
    QVERIFY(until([&] { return toastText(*app) == refusal; }));
    QVERIFY(until([&] { return !card->busy(); }));
    QVERIFY(!BusinessStore::of(*app).lawyersOn());
    QCOMPARE(faceOf(card), QStringLiteral("לא פעיל|הוספה|new"));
    QVERIFY(!card->card()->button()->busy());
    QCOMPARE(router->current().top(), before);
    // Added: the toast, the cases list, the face of an area that is on.
    card->card()->button()->click();
    QVERIFY(until([&] { return toastText(*app) == QStringLiteral("תיקים נוסף לתפריט"); }));
    QVERIFY(until([&] { return router->current().top().kind() == MScreen::Kind::cases; }));
    QVERIFY(BusinessStore::of(*app).lawyersOn());
    QCOMPARE(f->server.requestsTo("PUT", "/api/cases/switch").last().json().value("on"), QJsonValue(true));
    QVERIFY(until([&] { return faceOf(card) == QStringLiteral("פעיל|הסרה|"); }));
    router->go(before);
    clickFace(card);
    QCOMPARE(router->current().top().kind(), MScreen::Kind::cases);
    // "הסרה" on the card only asks; "ביטול" closes the question and sends nothing.
    card->card()->button()->click();
    QVERIFY(card->sheet());
    card->sheet()->findChild<MBtn *>(QStringLiteral("cancelRemove"))->click();
    QVERIFY(until([&] { return card->sheet() == nullptr; }));
    QCOMPARE(f->count("PUT", "/api/cases/switch"), 2);
    // A refused removal keeps the question open, its button live again.
    f->server.queue("PUT", "/api/cases/switch",
                    {ScriptedReply::error(409, QStringLiteral("conflict"), QStringLiteral("יש תיק פתוח עם שעון רץ"))});
    card->card()->button()->click();
    QVERIFY(card->sheet());
    card->sheet()->findChild<MBtn *>(QStringLiteral("confirmRemove"))->click();
    QVERIFY(card->sheet()->findChild<MBtn *>(QStringLiteral("confirmRemove"))->busy());
    QVERIFY(until([&] { return toastText(*app) == QStringLiteral("יש תיק פתוח עם שעון רץ"); }));
    QVERIFY(until([&] { return !card->busy(); }));
    QVERIFY(card->sheet());
    QVERIFY(!card->sheet()->findChild<MBtn *>(QStringLiteral("confirmRemove"))->busy());
    QVERIFY(BusinessStore::of(*app).lawyersOn());
    // Removed: the question closes, the toast, the face of an area that is off.
    f->server.on("PUT", "/api/cases/switch", json(R"({"on":false})"));
    card->sheet()->findChild<MBtn *>(QStringLiteral("confirmRemove"))->click();
    QVERIFY(until([&] { return toastText(*app) == QStringLiteral("תיקים הוסר מהתפריט"); }));
    QVERIFY(until([&] { return card->sheet() == nullptr; }));
    QVERIFY(!BusinessStore::of(*app).lawyersOn());
    QCOMPARE(f->server.requestsTo("PUT", "/api/cases/switch").last().json().value("on"), QJsonValue(false));
    QCOMPARE(faceOf(card), QStringLiteral("לא פעיל|הוספה|new"));
    router->go(before);
    clickFace(card);
    QCOMPARE(router->current().top(), before);
}

void TestMarketPage::lawyersCardWithoutRights()
{
    // The area on, a user without "settings.business": the status, no button, and
    // the card still opens the cases list.
    QVERIFY(BusinessStore::of(*app).lawyersOn());
    MMarket *p = page();
    QVERIFY(until([&] { return lawyersCard(p) != nullptr; }));
    MAreaAddonCard *card = lawyersCard(p);
    QCOMPARE(faceOf(card), QStringLiteral("פעיל||"));
    QVERIFY(!card->findChild<MBtn *>());
    clickFace(card);
    QCOMPARE(router->current().top().kind(), MScreen::Kind::cases);
    QCOMPARE(f->count("PUT", "/api/cases/switch"), 0);
}

void TestMarketPage::hitLightsTheCard()
{
    // The lawyers hit of the search, the area off: the catalogue opens with its card lit.
    FoundAddon lawyers;
    for (const FoundAddon &a : FoundAddon::all(*app)) {
        if (a.id == u"lawyers")
            lawyers = a;
    }
    QVERIFY(lawyers.addable);
    QVERIFY(lawyers.open(*app) == FoundAddon::Goes::market);
    MMarket *p = page();
    QVERIFY(until([&] { return p->findChild<MLit *>(QStringLiteral("lit:addon.lawyers")) != nullptr; }));
    MLit *lit = p->findChild<MLit *>(QStringLiteral("lit:addon.lawyers"));
    QVERIFY(until([&] { return !app->settingFocus().has_value(); }));
    QVERIFY(until([&] { return lit->glow() > 0.99; }));
    QVERIFY(until([&] { return lit->glow() == 0; }));
    QCOMPARE(p->findChild<MLit *>(QStringLiteral("lit:addon.rentals"))->glow(), 0.0);
    // An add-on hit opens its own page.
    const QList<FoundAddon> found = FoundAddon::matching(*app, QStringLiteral("Shopify"));
    QCOMPARE(found.size(), 1);
    QVERIFY(found.first().open(*app) == FoundAddon::Goes::addon);
}

void TestMarketPage::shots()
{
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("market"));
    QStringList faults;
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            QWidget host;
            ViewkitTest::pageHost(host);
            auto *p = new MMarket(*app, *router, MScreen::market(QStringLiteral("all")), &host);
            host.resize(1100, 820);
            p->resize(host.size());
            host.show();
            QVERIFY(until([&] { return p->model().flags().aiOn && p->findChild<MAddonCard *>(QStringLiteral("addon:woo")); }));
            settle();
            QVERIFY(host.grab().toImage().save(ViewkitTest::shotFile(dir, QStringLiteral("market"), lang, dark)));
            const QString report = ViewkitTest::screenReport(&host, QStringLiteral("market"));
            if (!report.isEmpty())
                faults.append(report);
            delete p;
        }
    }
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// The lawyers card of a business whose area is on, and its removal question over
// the catalogue, in Hebrew and English, light and dark.
void TestMarketPage::lawyersCardShots()
{
    QVERIFY(BusinessStore::of(*app).lawyersOn());
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("market"));
    QStringList faults;
    // The whole page is pictured; the check runs over what a person reads: the
    // page, or the question's panel once it covers the page (the texts under the
    // scrim are the page's, already checked).
    const auto shoot = [&](QWidget &host, QWidget *read, const QString &name, const QString &lang, bool dark) {
        settle();
        const QString file = ViewkitTest::shotFile(dir, name, lang, dark);
        if (!host.grab().toImage().save(file))
            faults.append(QStringLiteral("not saved: ") + file);
        const QString report = ViewkitTest::screenReport(read, name + u'-' + lang);
        if (!report.isEmpty())
            faults.append(report);
    };
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            QWidget host;
            ViewkitTest::pageHost(host);
            auto *p = new MMarket(*app, *router, MScreen::market(QStringLiteral("all")), &host);
            host.resize(1100, 820);
            p->resize(host.size());
            host.show();
            QVERIFY(until([&] { return p->model().flags().aiOn && lawyersCard(p) != nullptr; }));
            MAreaAddonCard *card = lawyersCard(p);
            QVERIFY(card->card()->button() && !card->card()->findChild<MTag *>(QStringLiteral("newBadge")));
            shoot(host, &host, QStringLiteral("market-lawyers-on"), lang, dark);
            card->card()->button()->click();
            QVERIFY(card->sheet());
            QCOMPARE(card->sheet()->panel()->layoutDirection(), QApplication::layoutDirection());
            shoot(host, card->sheet()->panel(), QStringLiteral("market-lawyers-remove"), lang, dark);
            card->sheet()->findChild<MBtn *>(QStringLiteral("cancelRemove"))->click();
            QVERIFY(until([&] { return card->sheet() == nullptr; }));
            delete p;
        }
    }
    QCOMPARE(f->count("PUT", "/api/cases/switch"), 0);
    QVERIFY(BusinessStore::of(*app).lawyersOn());
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

PELVO_TEST_MAIN(TestMarketPage)
#include "tst_marketpage.moc"
