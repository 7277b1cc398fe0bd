// The rentals area's catalogue card over the demo landlord business: turned off
// through its question (cancelled, closed, refused and kept open, then done and
// staying on the catalogue), turned on again into the rentals list; a user who may
// not change the business's settings sees no button and still opens the list; the
// question laid out in the direction of the language, and pictured in Hebrew and
// English, light and dark.

#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Components/MAddonCard.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MTag.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Rentals/MTenantsAddonCard.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"

#include <QApplication>
#include <QJsonValue>
#include <QTest>

using namespace AppTest;

namespace {

// The demo on the landlord business, whose rentals area is on, and the card on
// a host as wide as the catalogue's column.
struct AddonHost
{
    Fixture f;
    AppModel *app = nullptr;
    MRouter router;
    std::unique_ptr<QWidget> host;
    MTenantsAddonCard *card = nullptr;

    bool start()
    {
        if (!f.startDemo())
            return false;
        app = &f.make();
        if (!outcomeOf(app->demoLogin()).isEmpty())
            return false;
        const auto openOn = [this](const char *id) {
            return app->phase() == Phase::ready && BusinessStore::of(*app).business() && BusinessStore::of(*app).business()->id == QLatin1String(id);
        };
        if (!until([&] { return openOn(DemoService::FIRST_BUSINESS); }))
            return false;
        BusinessStore::of(*app).switchBusiness(QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
        if (!until([&] { return openOn(DemoService::LANDLORD_BUSINESS) && BusinessStore::of(*app).rentalsOn(); }))
            return false;
        router.go(MScreen::market(QString()));
        host = std::make_unique<QWidget>();
        host->resize(900, 700);
        card = new MTenantsAddonCard(*app, router, host.get());
        card->setGeometry(20, 20, 360, 180);
        host->show();
        return true;
    }
    // The face in words: its pill, its button's title ("" without one), the badge.
    QString face() const
    {
        MAddonCard *c = card->card();
        return c->pill()->text() + u'|' + (c->button() ? c->button()->title() : QString()) + u'|'
               + (c->findChild<MTag *>(QStringLiteral("newBadge")) ? QStringLiteral("new") : QString());
    }
    void clickFace() { QTest::mouseClick(card->card(), Qt::LeftButton, {}, QPoint(12, 12)); }
    MBtn *sheetButton(const char *name) const
    {
        return card->sheet() ? card->sheet()->findChild<MBtn *>(QLatin1String(name)) : nullptr;
    }
    QString toast() const { return app->toast() ? app->toast()->text : QString(); }
    MScreen::Kind top() const { return router.current().top().kind(); }
    int switches() const { return f.count("PUT", "/api/rentals/switch"); }
};

} // namespace

class TestTenantsAddon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
    }
    void cleanup()
    {
        useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
    }

    void offAfterAskingAndOnAgain()
    {
        AddonHost h;
        QVERIFY(h.start());
        QCOMPARE(h.face(), QStringLiteral("פעיל|הסרה|"));
        // On, a click on the card opens the rentals list.
        h.clickFace();
        QCOMPARE(h.top(), MScreen::Kind::rentals);
        h.router.go(MScreen::market(QString()));
        // "הסרה" only asks; "ביטול" and the close control each close the question.
        for (const bool viaClose : {false, true}) {
            h.card->card()->button()->click();
            QVERIFY(h.card->sheet());
            QCOMPARE(h.card->sheet()->titleText()->text(), QStringLiteral("הסרת שוכרים"));
            QVERIFY(h.card->sheet()->panel()->findChild<MText *>());
            if (viaClose)
                h.card->sheet()->closeButton()->click();
            else
                h.sheetButton("cancelRemove")->click();
            QVERIFY(until([&] { return h.card->sheet() == nullptr; }));
        }
        QCOMPARE(h.switches(), 0);
        QVERIFY(BusinessStore::of(*h.app).rentalsOn());
        // A refused removal says why and keeps the question, its button live again.
        h.f.server.queue("PUT", "/api/rentals/switch",
                         {ScriptedReply::error(409, QStringLiteral("conflict"), QStringLiteral("יש טיוטות שכירות פתוחות"))});
        h.card->card()->button()->click();
        h.sheetButton("confirmRemove")->click();
        QVERIFY(h.sheetButton("confirmRemove")->busy());
        QVERIFY(until([&] { return h.toast() == u"יש טיוטות שכירות פתוחות"; }));
        QVERIFY(until([&] { return !h.card->busy(); }));
        QVERIFY(h.card->sheet());
        QVERIFY(!h.sheetButton("confirmRemove")->busy());
        QVERIFY(BusinessStore::of(*h.app).rentalsOn());
        QCOMPARE(h.face(), QStringLiteral("פעיל|הסרה|"));
        // Removed: the toast, the question gone, the catalogue kept, the card off.
        h.sheetButton("confirmRemove")->click();
        QVERIFY(until([&] { return h.toast() == u"שוכרים הוסר מהתפריט"; }));
        QVERIFY(until([&] { return h.card->sheet() == nullptr; }));
        QCOMPARE(h.f.server.requestsTo("PUT", "/api/rentals/switch").last().json().value("on"), QJsonValue(false));
        QVERIFY(!BusinessStore::of(*h.app).rentalsOn());
        QCOMPARE(h.top(), MScreen::Kind::market);
        QCOMPARE(h.face(), QStringLiteral("לא פעיל|הוספה|new"));
        // Off, a click on the card opens nothing.
        h.clickFace();
        QCOMPARE(h.top(), MScreen::Kind::market);
        // Added again: the toast and the rentals list, which is read afresh.
        h.card->card()->button()->click();
        QVERIFY(until([&] { return h.toast() == u"שוכרים נוסף לתפריט"; }));
        QVERIFY(until([&] { return h.top() == MScreen::Kind::rentals; }));
        QVERIFY(BusinessStore::of(*h.app).rentalsOn());
        QCOMPARE(h.face(), QStringLiteral("פעיל|הסרה|"));
        QVERIFY(until([&] { return AppStores::of(*h.app).rentals().rentals().has_value(); }));
        QCOMPARE(h.switches(), 3);
    }

    void withoutTheRight()
    {
        AddonHost h;
        QVERIFY(h.start());
        Me me = *h.app->me();
        me.permissions.remove(QStringLiteral("settings.business"));
        AppModelTest::setMe(*h.app, me);
        QCOMPARE(h.face(), QStringLiteral("פעיל||"));
        h.clickFace();
        QCOMPARE(h.top(), MScreen::Kind::rentals);
        // Turned off elsewhere: the card says so, still without a button, and opens nothing.
        h.router.go(MScreen::market(QString()));
        BusinessStore::of(*h.app).changeBusiness([](Business &b) { b.rentalsOn = false; });
        QVERIFY(!BusinessStore::of(*h.app).rentalsOn());
        QCOMPARE(h.face(), QStringLiteral("לא פעיל||new"));
        h.clickFace();
        QCOMPARE(h.top(), MScreen::Kind::market);
        QCOMPARE(h.switches(), 0);
    }

    void question_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("rtl");
        QTest::newRow("he light") << "he" << false << true;
        QTest::newRow("he dark") << "he" << true << true;
        QTest::newRow("en light") << "en" << false << false;
        QTest::newRow("en dark") << "en" << true << false;
        QTest::newRow("ar light") << "ar" << false << true;
    }
    void question()
    {
        QFETCH(QString, lang);
        QFETCH(bool, dark);
        QFETCH(bool, rtl);
        useLang(lang);
        ViewkitTest::useDark(dark);
        AddonHost h;
        QVERIFY(h.start());
        h.host->setLayoutDirection(QApplication::layoutDirection());
        h.card->card()->button()->click();
        MSheet *sheet = h.card->sheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->panel()->width(), 420);
        QCOMPARE(sheet->panel()->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
        QVERIFY(ViewkitTest::atRest());
        QStringList faults = ViewkitTest::screenFaults(h.card) + ViewkitTest::screenFaults(sheet->panel());
        if (lang != u"ar") {
            const QDir dir = ViewkitTest::shotsDir(QStringLiteral("tenants"));
            QVERIFY(h.host->grab().toImage().save(ViewkitTest::shotFile(dir, QStringLiteral("addon-remove"), lang, dark)));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TestTenantsAddon)
#include "tst_tenantsaddon.moc"
