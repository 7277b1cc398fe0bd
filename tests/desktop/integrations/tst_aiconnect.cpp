// The AI connections page over real sockets: the rows with their chip and last
// use, the details sheet with its issue switch (refused by the server, so it
// jumps back after the list is read again), a disconnect that fails and then goes
// through with one request for two presses; the connect guide's tabs, copy button
// (doing nothing while the server has given no address) and screenshots (one
// missing, one not a picture); and the pictures of the page,
// the sheet and the guide against the demo in Hebrew and English, light and dark.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppChanges.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/PageTop.h"
#include "desktop/SpokenMarks.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/ui/integrations/AIConnectModel.h"
#include "Desktop/Integrations/MAIConnect.h"
#include "Desktop/Integrations/MAiMark.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MGroupRow.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MTag.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MGroupAction.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Components/WebOpen.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QTest>

using namespace ModelTest;

namespace {

const QByteArray AI_ME = R"({"userId":"u1","email":"dana@example.com","businessId":"b1",
    "permissions":["documents.view","documents.issue"]})";
// The connect address goes in afterwards: a "//" inside a raw string trips moc.
const QByteArray AI_ADDRESS = "https://mcp.pelvo.co.il/b/b1";
const QByteArray AI_LIST = R"({"url":"ADDRESS","canIssue":true,"canBank":false,"connections":[
  {"id":"a1","app":"Claude","userName":"דנה לוי","mine":true,"canIssue":false,"createdAt":"2026-01-02T10:00:00Z",
   "lastUsedAt":"2026-03-05T23:30:00Z"},
  {"id":"a 2","app":"OpenAI","userName":"","mine":false,"canIssue":true}]})";

QByteArray aiWebp()
{
    QImage image(64, 36, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "WEBP");
    return bytes;
}

QString aiText(QWidget *root, const QString &name)
{
    auto *t = root ? root->findChild<MText *>(name) : nullptr;
    return t ? t->text() : QStringLiteral("<none>");
}

} // namespace

class TestAIConnectPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ViewkitTest::setUp();
        ViewkitTest::useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
    }
    void init();
    void cleanup();
    void rowsAndSwitch();
    void ownNameInTheWindowsOrder();
    void disconnect();
    void guide();
    void guideSaysNoMarks_data();
    void guideSaysNoMarks();
    void copyWaitsForAddress();
    void shots();

private:
    MAIConnect *open();

    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
    std::unique_ptr<MRouter> router;
    std::unique_ptr<MAIConnect> shown;
    QList<QUrl> opened;
};

void TestAIConnectPage::init()
{
    f = std::make_unique<Fixture>();
    QVERIFY(f->start());
    scriptOpening(f->server, AI_ME);
    f->server.on("GET", "/api/ai/connections", json(QByteArray(AI_LIST).replace("ADDRESS", AI_ADDRESS)));
    f->signedIn();
    app = &f->make();
    QVERIFY(until([&] { return app->phase() == Phase::ready && app->me() && BusinessStore::of(*app).business(); }));
    router = std::make_unique<MRouter>();
    opened.clear();
    WebOpen::setOpener([this](const QUrl &u) { opened.append(u); });
}

void TestAIConnectPage::cleanup()
{
    shown.reset();
    QVERIFY(f->server.waitForIdle());
    settle();
    router.reset();
    f.reset();
    WebOpen::setOpener(nullptr);
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
}

MAIConnect *TestAIConnectPage::open()
{
    shown = std::make_unique<MAIConnect>(*app, *router);
    shown->resize(1100, 860);
    shown->show();
    MAIConnect *p = shown.get();
    if (!until([&] { return p->findChild<MGroupRow *>(QStringLiteral("conn:a1")) != nullptr; }))
        return nullptr;
    return p;
}

// The user's own connection names the user, Hebrew as the server has it, and
// then the window's word for "you", in the window's reading order: in English the
// word stands to the right of the name.
void TestAIConnectPage::ownNameInTheWindowsOrder()
{
    ViewkitTest::useLang(QStringLiteral("en"));
    MAIConnect *p = open();
    QVERIFY(p);
    p->setLayoutDirection(Qt::LeftToRight);
    p->findChild<MGroupRow *>(QStringLiteral("conn:a1"))->click();
    QVERIFY(until([&] { return p->details() != nullptr; }));
    auto *user = p->details()->findChild<MText *>(QStringLiteral("user"));
    QVERIFY(user);
    std::optional<QRectF> name, word;
    for (const ViewkitTest::DrawnText &t : ViewkitTest::drawnTexts(user)) {
        if (t.text.contains(QStringLiteral("דנה")))
            name = t.box;
        if (t.text.contains(QStringLiteral("you")))
            word = t.box;
    }
    QVERIFY(name && word);
    QVERIFY2(word->left() >= name->right() - 1,
             qPrintable(QStringLiteral("name %1-%2, word %3-%4").arg(name->left()).arg(name->right()).arg(word->left()).arg(word->right())));
}

void TestAIConnectPage::rowsAndSwitch()
{
    f->server.on("PUT", "/api/ai/connections/*",
                 ScriptedReply::error(403, "forbidden", QStringLiteral("אין הרשאה להפקה")).after(100));
    MAIConnect *p = open();
    QVERIFY(p);
    auto *mine = p->findChild<MGroupRow *>(QStringLiteral("conn:a1"));
    auto *other = p->findChild<MGroupRow *>(QStringLiteral("conn:a 2"));
    QCOMPARE(mine->subText()->text(), QStringLiteral("דנה לוי · שימוש אחרון 05/03/2026"));
    QCOMPARE(other->subText()->text(), QStringLiteral("שימוש אחרון עוד לא"));
    QVERIFY(!mine->chipView());
    QVERIFY(other->chipView());
    QCOMPARE(other->findChild<MAiMark *>()->letters(), QStringLiteral("Ch"));

    // Someone else's connection: the right is read-only.
    other->click();
    QVERIFY(until([&] { return p->details() != nullptr; }));
    QCOMPARE(aiText(p->details(), QStringLiteral("issueState")), QStringLiteral("פעיל"));
    QCOMPARE(aiText(p->details(), QStringLiteral("since")), QStringLiteral("—"));
    QVERIFY(!p->details()->findChild<MSwitch *>(QStringLiteral("issue")));
    p->details()->closeButton()->click();
    QVERIFY(until([&] { return p->details() == nullptr; }));

    // The user's own: the switch shows at once, the refusal is told and the list read again.
    mine = p->findChild<MGroupRow *>(QStringLiteral("conn:a1"));
    mine->click();
    QVERIFY(until([&] { return p->details() != nullptr; }));
    QCOMPARE(aiText(p->details(), QStringLiteral("user")), QStringLiteral("\u2068דנה לוי\u2069 (את/ה)"));
    QCOMPARE(aiText(p->details(), QStringLiteral("lastUsed")), QStringLiteral("06/03/2026 01:30"));
    const int reads = f->count("GET", "/api/ai/connections");
    p->details()->findChild<MSwitch *>(QStringLiteral("issue"))->click();
    QVERIFY(p->model().state()->list[0].canIssue);
    QVERIFY(until([&] {
        auto *row = p->findChild<MGroupRow *>(QStringLiteral("conn:a1"));
        return row && row->chipView();
    }));
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("אין הרשאה להפקה")); }));
    QVERIFY(until([&] { return f->count("GET", "/api/ai/connections") == reads + 1 && !p->model().state()->list[0].canIssue; }));
    const QList<RecordedRequest> puts = f->server.requestsTo("PUT", "/api/ai/connections/*");
    QCOMPARE(puts.size(), 1);
    QCOMPARE(puts[0].path(), QByteArray("/api/ai/connections/a1"));
    QCOMPARE(puts[0].json(), (QJsonObject{{"canIssue", true}}));
    QVERIFY(until([&] {
        auto *sw = p->details() ? p->details()->findChild<MSwitch *>(QStringLiteral("issue")) : nullptr;
        return sw && !sw->isOn();
    }));
}

void TestAIConnectPage::disconnect()
{
    f->server.queue("DELETE", "/api/ai/connections/*",
                    {ScriptedReply::error(500, "server_error", QStringLiteral("השרת לא זמין")),
                     ScriptedReply::json(200, QByteArray("{}")).after(150)});
    MAIConnect *p = open();
    QVERIFY(p);
    p->findChild<MGroupRow *>(QStringLiteral("conn:a 2"))->click();
    QVERIFY(until([&] { return p->details() != nullptr; }));
    p->details()->findChild<MBtn *>(QStringLiteral("disconnect"))->click();
    QVERIFY(until([&] { return aiText(p->details(), QStringLiteral("sheetErr")) == QStringLiteral("השרת לא זמין"); }));
    // Told to a reader as it shows: a notification of its words.
    QCOMPARE(QAccessible::queryAccessibleInterface(p->details()->findChild<QWidget *>(QStringLiteral("sheetErr")))->role(), QAccessible::Notification);
    QVERIFY(!p->model().busy());
    // Pressed twice while the second try runs: one request.
    f->server.on("GET", "/api/ai/connections", json(R"({"url":"","connections":[
        {"id":"a1","app":"Claude","mine":true}]})"));
    p->details()->findChild<MBtn *>(QStringLiteral("disconnect"))->click();
    p->model().disconnectFrom(p->model().state()->list[1]);
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("החיבור נותק")); }));
    QVERIFY(until([&] { return p->details() == nullptr && !p->findChild<MGroupRow *>(QStringLiteral("conn:a 2")); }));
    const QList<RecordedRequest> deletes = f->server.requestsTo("DELETE", "/api/ai/connections/*");
    QCOMPARE(deletes.size(), 2);
    QCOMPARE(deletes[1].path(), QByteArray("/api/ai/connections/a%202"));
}

void TestAIConnectPage::guide()
{
    const QByteArray picture = aiWebp();
    f->server.on("GET", "/site/*", [picture](const RecordedRequest &r) {
        if (r.path().startsWith("/site/chatgpt-4-"))
            return ScriptedReply::error(404, "not_found", "x");
        if (r.path().startsWith("/site/chatgpt-5-"))
            return ScriptedReply::bytes(200, "not a picture", "image/webp");
        return ScriptedReply::bytes(200, picture, "image/webp");
    });
    MAIConnect *p = open();
    QVERIFY(p);
    QGuiApplication::clipboard()->setText(QStringLiteral("what the user had"));
    p->findChild<MGroupAction *>(QStringLiteral("connect"))->click();
    QVERIFY(until([&] { return p->guide() != nullptr; }));
    // Claude first: its two screenshots arrive and show under their steps.
    QVERIFY(until([&] { return p->guide() && p->guide()->findChildren<QWidget *>(QStringLiteral("shot")).size() == 2; }));
    QCOMPARE(f->count("GET", "/site/*"), 2);
    QVERIFY(!p->picture(QStringLiteral("claude-2-light.webp")).isNull());
    auto *address = p->guide()->findChild<QLabel *>(QStringLiteral("address"), Qt::FindChildrenRecursively);
    QVERIFY(address);
    p->guide()->findChild<MHandButton *>(QStringLiteral("open"))->click();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0].scheme(), QStringLiteral("https"));
    p->guide()->findChild<MHandButton *>(QStringLiteral("copy"))->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://mcp.pelvo.co.il/b/b1"));
    QVERIFY(toastIs(*app, QStringLiteral("הועתק")));

    // ChatGPT: one screenshot missing, one not a picture.
    p->guide()->findChild<MHandButton *>(QStringLiteral("app:1"))->click();
    QVERIFY(until([&] { return f->count("GET", "/site/*") == 6 && p->model().noPics().size() == 1; }));
    QVERIFY(until([&] { return p->guide() && p->guide()->findChildren<QWidget *>(QStringLiteral("shot")).size() == 2; }));
    QVERIFY(p->model().noPics().contains(QStringLiteral("chatgpt-4-light.webp")));
    QVERIFY(!p->model().pics().contains(QStringLiteral("chatgpt-5-light.webp")));
    QVERIFY(p->guide()->findChild<QWidget *>(QStringLiteral("note")));
    // Gemini and Grok Bot have none: nothing is asked.
    p->guide()->findChild<MHandButton *>(QStringLiteral("app:2"))->click();
    p->guide()->findChild<MHandButton *>(QStringLiteral("app:3"))->click();
    settle();
    QCOMPARE(f->count("GET", "/site/*"), 6);
    // Back to ChatGPT: only the undecodable one is asked again.
    p->guide()->findChild<MHandButton *>(QStringLiteral("app:1"))->click();
    QVERIFY(until([&] { return f->count("GET", "/site/*") == 7; }));
    settle();
    QCOMPARE(f->count("GET", "/site/*"), 7);
    QCOMPARE(f->server.requestsTo("GET", "/site/*").last().path(), QByteArray("/site/chatgpt-5-light.webp"));
    // The appearance turns dark: the dark files are fetched, the missing one too.
    ViewkitTest::useDark(true);
    QVERIFY(until([&] { return f->count("GET", "/site/*") == 11; }));
    ViewkitTest::useDark(false);
    p->guide()->closeButton()->click();
    QVERIFY(until([&] { return p->guide() == nullptr; }));
    QVERIFY(!p->model().connecting());
}

void TestAIConnectPage::guideSaysNoMarks_data()
{
    QTest::addColumn<QString>("lang");
    for (const char *lang : {"he", "en", "ru", "ar"})
        QTest::newRow(lang) << QString::fromLatin1(lang);
}

// Every app's steps, in every language, are heard as words: an arrow written
// between a menu and its item is said as a symbol.
void TestAIConnectPage::guideSaysNoMarks()
{
    QFETCH(QString, lang);
    ViewkitTest::useLang(lang);
    MAIConnect *p = open();
    QVERIFY(p);
    p->findChild<MGroupAction *>(QStringLiteral("connect"))->click();
    QVERIFY(until([&] { return p->guide() != nullptr; }));
    const int apps = int(AiTexts::apps().size());
    for (int i = 0; i < apps; ++i) {
        p->guide()->findChild<MHandButton *>(u"app:" + QString::number(i))->click();
        QVERIFY(until([&] { return p->guide() && p->model().tab() == i; }));
        settle();
        // The apps' track is heard as radio buttons, the app shown checked.
        for (int j = 0; j < apps; ++j) {
            QAccessibleInterface *tab =
                QAccessible::queryAccessibleInterface(p->guide()->findChild<MHandButton *>(u"app:" + QString::number(j)));
            QCOMPARE(tab->role(), QAccessible::RadioButton);
            QVERIFY2(tab->state().checkable && bool(tab->state().checked) == (j == i), qPrintable(QString::number(j)));
        }
        const QStringList heard = SpokenMarks::heardNames(p->guide());
        const QString app = AiTexts::apps()[i].name;
        QVERIFY2(std::any_of(heard.cbegin(), heard.cend(), [&](const QString &n) { return n.contains(app); }),
                 qPrintable(app + u": " + heard.join(u" | ")));
        QVERIFY2(SpokenMarks::markedNames(p->guide()).isEmpty(),
                 qPrintable(app + u": " + SpokenMarks::markedNames(p->guide()).join(u" | ")));
    }
}

void TestAIConnectPage::copyWaitsForAddress()
{
    f->server.on("GET", "/api/ai/connections", json(QByteArray(AI_LIST).replace("ADDRESS", "")));
    f->server.on("GET", "/site/*", ScriptedReply::error(404, "not_found", "x"));
    MAIConnect *p = open();
    QVERIFY(p);
    QGuiApplication::clipboard()->setText(QStringLiteral("what the user had"));
    p->findChild<MGroupAction *>(QStringLiteral("connect"))->click();
    QVERIFY(until([&] { return p->guide() != nullptr; }));
    const auto addressBox = [&]() -> QWidget * { return p->guide() ? p->guide()->findChild<QWidget *>(QStringLiteral("addressBox")) : nullptr; };
    QVERIFY(addressBox());
    QCOMPARE(addressBox()->findChild<QLabel *>(QStringLiteral("address"))->text(), QStringLiteral("…"));
    // No address yet: the button copies nothing and tells nothing.
    QVERIFY(!app->toast());
    addressBox()->findChild<MHandButton *>(QStringLiteral("copy"))->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("what the user had"));
    QVERIFY(!app->toast());

    // The address comes with a later read: the guide shows it, and the same
    // button now copies it.
    f->server.on("GET", "/api/ai/connections", json(QByteArray(AI_LIST).replace("ADDRESS", AI_ADDRESS)));
    AppChanges::of(*app).announce(ApiChange::on({u"ai"}));
    QVERIFY(until([&] {
        auto *box = addressBox();
        return box && box->findChild<QLabel *>(QStringLiteral("address"))->text() == QString::fromLatin1(AI_ADDRESS);
    }));
    QVERIFY(!app->toast());
    addressBox()->findChild<MHandButton *>(QStringLiteral("copy"))->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromLatin1(AI_ADDRESS));
    QVERIFY(toastIs(*app, QStringLiteral("הועתק")));
    p->guide()->closeButton()->click();
    QVERIFY(until([&] { return p->guide() == nullptr; }));
}

void TestAIConnectPage::shots()
{
    shown.reset();
    f.reset();
    f = std::make_unique<Fixture>();
    app = readyDemo(*f);
    QVERIFY(app);
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("aiconnect"));
    QStringList faults;
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            QWidget host;
            ViewkitTest::pageHost(host);
            auto *p = new MAIConnect(*app, *router, &host);
            host.resize(1100, 860);
            p->resize(host.size());
            host.show();
            QVERIFY(until([&] { return p->findChild<MGroupRow *>(QStringLiteral("conn:ai1")) != nullptr; }));
            settle();
            // The intro opens the page with its standard top spacing, clear of the tab strip.
            QCOMPARE(ViewkitTest::textTopInPage(p, QStringLiteral("שאלו על העסק ובקשו פעולות בצ'אט: מסמכים, הוצאות, לקוחות ותזכורות")), std::optional<int>(MPage::MARGIN_TOP));
            // A sheet is checked on its panel: the page under the scrim is the page's picture.
            const auto shot = [&](const QString &name, MSheet *sheet) {
                QVERIFY(host.grab().toImage().save(ViewkitTest::shotFile(dir, name, lang, dark)));
                const QString report = ViewkitTest::screenReport(sheet ? sheet->panel() : &host, name);
                if (!report.isEmpty())
                    faults.append(report);
            };
            shot(QStringLiteral("ai"), nullptr);
            p->findChild<MGroupRow *>(QStringLiteral("conn:ai1"))->click();
            QVERIFY(until([&] { return p->details() != nullptr; }));
            settle();
            shot(QStringLiteral("ai-details"), p->details());
            p->details()->closeButton()->click();
            QVERIFY(until([&] { return p->details() == nullptr; }));
            p->model().setTab(1);
            p->model().setConnecting(true);
            QVERIFY(until([&] { return p->guide() && p->guide()->findChildren<QWidget *>(QStringLiteral("shot")).size() == 3; }));
            settle();
            shot(QStringLiteral("ai-guide"), p->guide());
            delete p;
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

PELVO_TEST_MAIN(TestAIConnectPage)
#include "tst_aiconnect.moc"
