// The automation page over real sockets: the links the server gives (only https
// ones become buttons, the hint shows while either is set), the rows with who
// connected and the last action, a details sheet that keeps its copy while the
// list changes behind it, a refused disconnect and one that goes through with one
// request for two presses; and the pictures against the demo in Hebrew and
// English, light and dark.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/PageTop.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/ui/integrations/IntegrationsStore.h"
#include "Core/ui/integrations/ZapModel.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Components/WebOpen.h"
#include "Desktop/Integrations/MZapAddon.h"

#include <QApplication>
#include <QPalette>
#include <QTest>

using namespace ModelTest;

namespace {

// This user holds a single permission, documents.view. The details sheet still has its disconnect
// button, and the refusal in rowsAndDisconnect() comes from the server.
const QByteArray ZAP_ME = R"({"userId":"u1","email":"dana@example.com","businessId":"b1","permissions":["documents.view"]})";
// ZAPIER and MAKE in capitals are placeholders that zapList() fills in. z2 has an empty userName
// and no createdAt, which gives the tests their case of missing details.
const QByteArray ZAP_LIST = R"({"on":true,"zapierUrl":"ZAPIER","makeUrl":"MAKE","connections":[
  {"id":"z1","kind":"zapier","app":"Zapier","userName":"דנה לוי","createdAt":"2026-01-02T22:30:00Z",
   "lastAction":"טיוטה: חשבונית"},
  {"id":"z2","kind":"make","app":"make","userName":"","lastAction":"לקוח חדש: Acme"}]})";

// Works on a copy, so the shared list keeps its placeholders. The replacement is case-sensitive:
// "Zapier", "make" and the key makeUrl stay as they are. An empty argument leaves an empty link.
QByteArray zapList(const char *zapier, const char *make)
{
    return QByteArray(ZAP_LIST).replace("ZAPIER", zapier).replace("MAKE", make);
}

QString zapText(QWidget *root, const QString &name)
{
    auto *t = root ? root->findChild<MText *>(name) : nullptr;
    return t ? t->text() : QStringLiteral("<none>");
}

} // namespace

class TestZapAddonPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ViewkitTest::setUp();
        ViewkitTest::useLang(QStringLiteral("he"));
    }
    void init();
    void cleanup();
    void links_data();
    void links();
    void rowsAndDisconnect();
    void shots();

private:
    // Gives null if the page's state does not arrive in time, so callers check the result before
    // using it. The page itself belongs to shown.
    MZapAddon *open();

    std::unique_ptr<Fixture> f;
    // Belongs to the fixture in f; shots() replaces both together.
    AppModel *app = nullptr;
    std::unique_ptr<MRouter> router;
    std::unique_ptr<MZapAddon> shown;
    QList<QUrl> opened;
};

// Both links are https by default. A test that needs other replies scripts them after this and
// before the page is opened, since the page reads the list when it opens.
void TestZapAddonPage::init()
{
    f = std::make_unique<Fixture>();
    QVERIFY(f->start());
    scriptOpening(f->server, ZAP_ME);
    f->server.on("GET", "/api/zap/connections", json(zapList("https://zapier.com/apps/pelvo", "https://www.make.com/pelvo")));
    f->signedIn();
    app = &f->make();
    QVERIFY(until([&] { return app->phase() == Phase::ready && app->me() && BusinessStore::of(*app).business(); }));
    router = std::make_unique<MRouter>();
    opened.clear();
    WebOpen::setOpener([this](const QUrl &u) { opened.append(u); });
}

// The page is destroyed before the router and the model it refers to, and the server is left to go
// idle in between, so no request is still open when the fixture goes.
void TestZapAddonPage::cleanup()
{
    shown.reset();
    QVERIFY(f->server.waitForIdle());
    settle();
    router.reset();
    f.reset();
    WebOpen::setOpener(nullptr);
}

MZapAddon *TestZapAddonPage::open()
{
    shown = std::make_unique<MZapAddon>(*app, *router);
    shown->resize(1100, 800);
    shown->show();
    MZapAddon *p = shown.get();
    // A plain condition instead of QVERIFY, whose bare return does not fit a function that returns
    // a pointer.
    if (!until([&] { return p->model().state().has_value(); }))
        return nullptr;
    settle();
    return p;
}

void TestZapAddonPage::links_data()
{
    QTest::addColumn<QByteArray>("zapier");
    QTest::addColumn<QByteArray>("make");
    QTest::addColumn<bool>("zapierButton");
    QTest::addColumn<bool>("makeButton");
    QTest::addColumn<bool>("footer");
    QTest::newRow("both") << QByteArray("https://zapier.com/apps/pelvo") << QByteArray("https://www.make.com/pelvo") << true
                          << true << true;
    QTest::newRow("only Make") << QByteArray() << QByteArray("https://www.make.com/pelvo") << false << true << true;
    // An address that is set but not https gives no button, yet the hint still shows. With both
    // links empty, in the next row, the hint goes too.
    QTest::newRow("not https: hint alone") << QByteArray("javascript:alert(1)") << QByteArray() << false << false << true;
    QTest::newRow("none") << QByteArray() << QByteArray() << false << false << false;
}

void TestZapAddonPage::links()
{
    QFETCH(QByteArray, zapier);
    QFETCH(QByteArray, make);
    QFETCH(bool, zapierButton);
    QFETCH(bool, makeButton);
    QFETCH(bool, footer);
    // Replaces the reply from init() before the page makes its first read. constData() of an empty
    // array is an empty string, not null, so zapList() can take it.
    f->server.on("GET", "/api/zap/connections", json(zapList(zapier.constData(), make.constData())));
    MZapAddon *p = open();
    QVERIFY(p);
    QCOMPARE(p->findChild<QWidget *>(QStringLiteral("links")) != nullptr, footer);
    auto *z = p->findChild<MBtn *>(QStringLiteral("openZapier"));
    auto *m = p->findChild<MBtn *>(QStringLiteral("openMake"));
    QCOMPARE(z != nullptr, zapierButton);
    QCOMPARE(m != nullptr, makeButton);
    // Runs for the rows that expect a Make button. The address lands in opened through the opener,
    // and it must be the Make link even when both are set.
    if (m) {
        m->click();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].host(), QStringLiteral("www.make.com"));
    }
}

void TestZapAddonPage::rowsAndDisconnect()
{
    MZapAddon *p = open();
    QVERIFY(p);
    auto *first = p->findChild<MHandButton *>(QStringLiteral("conn:z1"));
    auto *second = p->findChild<MHandButton *>(QStringLiteral("conn:z2"));
    QVERIFY(first && second);
    // The name sits between the isolate marks U+2068 and U+2069, so its direction cannot reorder
    // the label and date around it. The expected day, 2 January, is the one written in the UTC
    // timestamp.
    QCOMPARE(zapText(first, QStringLiteral("who")), QStringLiteral("חיבר: \u2068דנה לוי\u2069 · 02/01/2026"));
    QCOMPARE(zapText(first, QStringLiteral("last")), QStringLiteral("טיוטה: חשבונית"));
    QCOMPARE(zapText(second, QStringLiteral("who")), QStringLiteral("חיבר: "));
    // The server sent "Acme" without marks; the Latin part in the Hebrew text gains them for
    // display. The all-Hebrew action of the first row stays unchanged.
    QCOMPARE(zapText(second, QStringLiteral("last")), QStringLiteral("לקוח חדש: \u2068Acme\u2069"));
    QVERIFY(second->findChild<QWidget *>(QStringLiteral("mark:M")));
    QVERIFY(first->findChild<QWidget *>(QStringLiteral("mark:Z")));

    second->click();
    QVERIFY(until([&] { return p->details() != nullptr; }));
    QCOMPARE(p->details()->titleText()->text(), QStringLiteral("make"));
    // Missing values appear as a dash in the sheet, whereas the row above shows the bare label.
    // The "when" line is left out altogether.
    QCOMPARE(zapText(p->details()->findChild<QWidget *>(QStringLiteral("who")), QStringLiteral("value")), QStringLiteral("—"));
    QCOMPARE(zapText(p->details()->findChild<QWidget *>(QStringLiteral("since")), QStringLiteral("value")), QStringLiteral("—"));
    QVERIFY(!p->details()->findChild<QWidget *>(QStringLiteral("when")));

    // A refusal is a toast; the sheet stays and nothing is read again.
    f->server.queue("DELETE", "/api/ai/connections/z2",
                    {ScriptedReply::error(403, "forbidden", QStringLiteral("אין הרשאה לנתק")),
                     ScriptedReply::json(200, QByteArray("{}")).after(150)});
    const int reads = f->count("GET", "/api/zap/connections");
    p->details()->findChild<MBtn *>(QStringLiteral("disconnect"))->click();
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("אין הרשאה לנתק")); }));
    // The model must be idle before the next two checks, or they could pass simply because the
    // refusal was still being handled.
    QVERIFY(until([&] { return !p->model().busy(); }));
    QVERIFY(p->details());
    QCOMPARE(f->count("GET", "/api/zap/connections"), reads);

    // Two presses, one request; the page and the application's copy are read again.
    f->server.on("GET", "/api/zap/connections", json(R"({"on":true,"connections":[{"id":"z1","app":"Zapier"}]})"));
    p->details()->findChild<MBtn *>(QStringLiteral("disconnect"))->click();
    // The second press goes straight to the model while the delayed answer is pending. The sheet
    // is still open then, so opened() has a value to dereference.
    p->model().disconnectFrom(*p->model().opened());
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("החיבור נותק")); }));
    QVERIFY(until([&] { return p->details() == nullptr && !p->findChild<MHandButton *>(QStringLiteral("conn:z2")); }));
    // Two in total: the refused request and the accepted one. A third would mean the second press
    // got through.
    QCOMPARE(f->server.requestsTo("DELETE", "/api/ai/connections/*").size(), 2);
    QVERIFY(until([&] { return AppStores::of(*app).integrations().zap() && AppStores::of(*app).integrations().zap()->list.size() == 1; }));
}

void TestZapAddonPage::shots()
{
    // These pictures use the demo data, so the fixture from init() is dropped, page first. The
    // explicit reset also ends the old fixture before the new one is constructed; assigning alone
    // would have both alive at once.
    shown.reset();
    f.reset();
    f = std::make_unique<Fixture>();
    app = readyDemo(*f);
    QVERIFY(app);
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("zapaddon"));
    QStringList faults;
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            QWidget host;
            ViewkitTest::pageHost(host);
            auto *p = new MZapAddon(*app, *router, &host);
            host.resize(1100, 760);
            p->resize(host.size());
            host.show();
            QVERIFY(until([&] { return p->findChild<MHandButton *>(QStringLiteral("conn:z1")) != nullptr; }));
            settle();
            // The intro opens the page with its standard top spacing, clear of the tab strip.
            QCOMPARE(ViewkitTest::textTopInPage(p, QStringLiteral("מחברים את Pelvo לאלפי אפליקציות, בלי מתכנת. כמה דוגמאות:")), std::optional<int>(MPage::MARGIN_TOP));
            QVERIFY(host.grab().toImage().save(ViewkitTest::shotFile(dir, QStringLiteral("zap"), lang, dark)));
            // The page is reported before the sheet opens, so the report describes the same view
            // as the picture just saved. The sheet's findings are added to the same text.
            QString report = ViewkitTest::screenReport(&host, QStringLiteral("zap"));
            p->findChild<MHandButton *>(QStringLiteral("conn:z1"))->click();
            QVERIFY(until([&] { return p->details() != nullptr; }));
            settle();
            QVERIFY(host.grab().toImage().save(ViewkitTest::shotFile(dir, QStringLiteral("zap-details"), lang, dark)));
            // The sheet is checked on its panel: the page under the scrim is the page's picture.
            report += ViewkitTest::screenReport(p->details()->panel(), QStringLiteral("zap-details"));
            if (!report.isEmpty())
                faults.append(report);
            // Frees the page and its open sheet before the next language or theme is set. As a
            // child of host it would otherwise go with host.
            delete p;
        }
    }
    // Back to the language and theme the other tests expect, before the collected faults can fail
    // the test and return.
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

PELVO_TEST_MAIN(TestZapAddonPage)
#include "tst_zapaddon.moc"
