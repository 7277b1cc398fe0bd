// The Drive backup page over real sockets: not connected, then connecting (the
// address opened, the status read again when the application comes back to the
// front), one action at a time, a month's reports saved with one file failing;
// another folder picked from the page (refused, an address that is not https,
// then the picker opened and the choice shown on coming back), a disconnect
// whose step-up prompt is declined and then given; and the pictures, connected
// and not, in Hebrew and English, light and dark.

#include "core/ui/AppModelTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/data/Http.h"
#include "Core/data/HttpCache.h"
#include "Core/data/StepAsk.h"
#include "Core/data/api/BrowserAddress.h"
#include "Core/data/api/IntegrationsApi.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/integrations/DriveModel.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MTag.h"
#include "Desktop/Integrations/MDriveAddon.h"
#include "Desktop/Components/MGroupAction.h"
#include "Desktop/Components/MGroupRow.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Components/WebOpen.h"

#include <QAccessible>
#include <QApplication>
#include <QPalette>
#include <QTest>

#include <algorithm>

using namespace ModelTest;

namespace {

// A drawn run without the path's marks, isolates, separators and spaces: empty for
// what only joins two folder names.
QString bare(QString run)
{
    for (const QChar c : {QChar(0x200E), QChar(0x200F), QChar(0x2068), QChar(0x2069), QChar(0x203A), QChar(0x2039), QChar(u' ')})
        run.remove(c);
    return run;
}

const QByteArray DRIVE_ME = R"({"userId":"u1","email":"dana@example.com","businessId":"b1",
    "permissions":["documents.view","vat.view","settings.business"]})";
const QByteArray DRIVE_OFF = R"({"drive":{"configured":true,"canConnect":true}})";
const QByteArray DRIVE_ON = R"({"drive":{"configured":true,"status":"active","email":"gal.studio@gmail.com","canConnect":true,
    "canPick":true,"done":412,"pending":2,"failed":1,"lastError":"אין מקום ב-Drive","lastUploadAt":"2026-01-10T08:05:00Z",
    "folderUrl":"FOLDER"}})";

QByteArray driveOn()
{
    return QByteArray(DRIVE_ON).replace("FOLDER", "https://drive.google.com/drive/folders/demo");
}

} // namespace

class TestDriveAddonPage : public QObject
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
    void connectAndReports();
    void folderBox();
    void pathReadsRootFirst_data();
    void pathReadsRootFirst();
    void pickFolder();
    void disconnectDrive();
    void loadFailureIsTold();
    void shots();

private:
    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
    std::unique_ptr<MRouter> router;
    std::unique_ptr<MDriveAddon> shown;
    QList<QUrl> opened;
};

void TestDriveAddonPage::init()
{
    f = std::make_unique<Fixture>();
    QVERIFY(f->start());
    scriptOpening(f->server, DRIVE_ME);
    f->server.on("GET", "/api/drive", json(DRIVE_OFF));
    f->signedIn();
    app = &f->make();
    QVERIFY(until([&] { return app->phase() == Phase::ready && app->me() && BusinessStore::of(*app).business(); }));
    router = std::make_unique<MRouter>();
    opened.clear();
    WebOpen::setOpener([this](const QUrl &u) { opened.append(u); });
}

void TestDriveAddonPage::cleanup()
{
    shown.reset();
    QVERIFY(f->server.waitForIdle());
    settle();
    router.reset();
    f.reset();
    WebOpen::setOpener(nullptr);
    ViewkitTest::useLang(QStringLiteral("he"));
}

void TestDriveAddonPage::connectAndReports()
{
    f->server.on("POST", "/api/drive/connect",
                 json(QByteArray("{\"url\":\"https://accounts.google.com/o/oauth2/v2/auth?demo=1\"}")).after(150));
    shown = std::make_unique<MDriveAddon>(*app, *router);
    MDriveAddon *p = shown.get();
    p->resize(1100, 900);
    p->show();
    QVERIFY(until([&] { return p->findChild<MBtn *>(QStringLiteral("connect")) != nullptr; }));
    QCOMPARE(p->findChild<MTag *>(QStringLiteral("state"))->text(), QStringLiteral("לא מחובר"));
    QVERIFY(!p->findChild<QWidget *>(QStringLiteral("reports")));
    p->findChild<MBtn *>(QStringLiteral("connect"))->click();
    p->model().syncNow(); // one action at a time: ignored while the connect call runs
    QVERIFY(until([&] { return opened.size() == 1; }));
    QCOMPARE(opened[0].host(), QStringLiteral("accounts.google.com"));
    QVERIFY(until([&] { return !p->model().busy(); }));
    QCOMPARE(f->count("POST", "/api/drive/sync"), 0);
    // Connected in the browser; back in the application the status is read again. The
    // read after the connect may still be on its way: a read asked meanwhile joins it
    // and brings back the state from before the browser.
    QVERIFY(until([&] { return !f->http->cache().isInflight(QStringLiteral("/api/drive")); }));
    f->server.on("GET", "/api/drive", json(driveOn()));
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    QVERIFY(until([&] { return p->findChild<QWidget *>(QStringLiteral("reports")) != nullptr; }));
    QCOMPARE(p->findChild<MTag *>(QStringLiteral("state"))->text(), QStringLiteral("מחובר"));
    // A two-month VAT period; the expense summary fails with its reason.
    f->server.on("GET", "/api/report-settings", json(R"({"settings":{"vatMonths":2}})"));
    f->server.on("POST", "/api/drive/reports", [](const RecordedRequest &r) {
        const QString kind = r.json().value("kind").toString();
        if (kind == u"expense")
            return ScriptedReply::json(200, QJsonObject{{"files", QJsonArray{QJsonObject{
                {"name", "x.pdf"}, {"status", "failed"}, {"error", QStringLiteral("ריכוז ההוצאות לא נשמר: אין מקום")}}}}});
        return ScriptedReply::json(200, QJsonObject{{"files", QJsonArray{QJsonObject{{"name", "a.pdf"}, {"status", "done"}}}}});
    });
    p->model().setMonth(QStringLiteral("2026-04"));
    p->findChild<MGroupAction *>(QStringLiteral("saveReports"))->click();
    QVERIFY(until([&] { return toastText(*app) == QStringLiteral("ריכוז ההוצאות לא נשמר: אין מקום"); }));
    const QList<RecordedRequest> sent = f->server.requestsTo("POST", "/api/drive/reports");
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent[0].json(), (QJsonObject{{"kind", "income"}, {"period", "2026-04"}, {"months", 1}}));
    QCOMPARE(sent[1].json(), (QJsonObject{{"kind", "expense"}, {"period", "2026-04"}, {"months", 1}}));
    QCOMPARE(sent[2].json(), (QJsonObject{{"kind", "vat"}, {"period", "2026-03"}, {"months", 2}}));
    QVERIFY(until([&] { return !p->model().busy(); }));
}

void TestDriveAddonPage::folderBox()
{
    const QByteArray chosen = QByteArray(DRIVE_ON)
                                  .replace("FOLDER", "")
                                  .replace(R"("canPick":true,)", R"("canPick":true,"folderName":"פלבו שלי","folderSetAt":"2026-03-05T10:00:00Z",)");
    f->server.on("GET", "/api/drive", json(chosen));
    // A status read a moment ago draws at once, before the page's own read answers.
    QVERIFY(outcomeOf(apiOf<IntegrationsApi>(*app).driveStatus()).isEmpty());
    shown = std::make_unique<MDriveAddon>(*app, *router);
    MDriveAddon *p = shown.get();
    QVERIFY(p->model().state().has_value());
    QVERIFY(p->findChild<QWidget *>(QStringLiteral("where")));
    p->resize(1100, 900);
    p->show();
    auto *folder = p->findChild<MGroupRow *>(QStringLiteral("folder"));
    QVERIFY(folder);
    QCOMPARE(folder->titleText()->text(), QStringLiteral("\u200F\u2068פלבו שלי\u2069"));
    QCOMPARE(folder->subText()->text(), QStringLiteral("נבחרה ב-05/03/2026"));
    QVERIFY(!p->findChild<MGroupAction *>(QStringLiteral("openFolder")));
    const QList<MText *> lines = p->findChild<QWidget *>(QStringLiteral("paths"))->findChildren<MText *>();
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0]->text().startsWith(u'\u200F')); // the path reads in the interface's direction
    QCOMPARE(p->findChild<MGroupAction *>(QStringLiteral("pick"))->title(), QStringLiteral("החלפת תיקייה"));

    // Back to the standard folder: the server's words, then the status again, the
    // chosen folder lost meanwhile.
    f->server.on("DELETE", "/api/drive/folder", json(R"({"message":"הקבצים נשמרים שוב בתיקייה הרגילה"})"));
    f->server.on("GET", "/api/drive", json(QByteArray(DRIVE_ON).replace("FOLDER", "").replace(R"("canPick":true,)", R"("canPick":true,"folderLost":"x",)")));
    p->findChild<MGroupAction *>(QStringLiteral("resetFolder"))->click();
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("הקבצים נשמרים שוב בתיקייה הרגילה")); }));
    QVERIFY(until([&] { return p->findChild<QWidget *>(QStringLiteral("folderLost")) != nullptr; }));
    const QString home = QStringLiteral("Pelvo › ") + (BusinessStore::of(*app).business()->tradeName.trimmed().isEmpty() ? BusinessStore::of(*app).business()->legalName
                                                                                                  : BusinessStore::of(*app).business()->tradeName);
    QVERIFY(p->findChild<QWidget *>(QStringLiteral("folderLost"))->findChild<MText *>()->text().contains(home));
    QVERIFY(p->findChild<QWidget *>(QStringLiteral("lastError"))); // files wait and failed
    folder = p->findChild<MGroupRow *>(QStringLiteral("folder"));
    QCOMPARE(folder->subText()->text(), QStringLiteral("התיקייה שנבחרה לא נמצאה, ולכן הקבצים נשמרים כאן"));
    QVERIFY(!p->findChild<MGroupAction *>(QStringLiteral("resetFolder")));
    // The standard folder's Latin root does not turn the Hebrew path around.
    QVERIFY(p->findChild<QWidget *>(QStringLiteral("paths"))->findChildren<MText *>()[0]->text().startsWith(u'\u200F'));
    QVERIFY(until([&] { return !p->model().busy(); }));
}

// The standard folder's path, "Pelvo", the business, then the layout, reads root
// first in the interface's direction: in Hebrew "Pelvo" stands at the right end of
// each line and of the folder's title, in English at the left end; the layout
// lines start where the title does.
void TestDriveAddonPage::pathReadsRootFirst_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("he") << "he";
    QTest::newRow("en") << "en";
}

void TestDriveAddonPage::pathReadsRootFirst()
{
    QFETCH(QString, lang);
    ViewkitTest::useLang(lang);
    f->server.on("GET", "/api/drive", json(driveOn()));
    QWidget host;
    host.setLayoutDirection(QApplication::layoutDirection());
    auto *p = new MDriveAddon(*app, *router, &host);
    host.resize(1100, 900);
    p->resize(host.size());
    host.show();
    QVERIFY(until([&] { return p->findChild<MGroupRow *>(QStringLiteral("folder")) != nullptr; }));
    const bool rtl = lang == u"he";
    QList<MText *> shown = p->findChild<QWidget *>(QStringLiteral("paths"))->findChildren<MText *>();
    QCOMPARE(shown.size(), 2);
    MText *title = p->findChild<MGroupRow *>(QStringLiteral("folder"))->titleText();
    shown.append(title);
    // Where a text's first letter stands on the page: its right end in Hebrew.
    const auto leadingEdge = [&](MText *t) {
        qreal edge = rtl ? -1e9 : 1e9;
        for (const ViewkitTest::DrawnText &run : ViewkitTest::drawnTexts(t)) {
            if (!bare(run.text).isEmpty())
                edge = rtl ? qMax(edge, run.box.right()) : qMin(edge, run.box.left());
        }
        return t->mapTo(p, QPoint()).x() + edge;
    };
    for (MText *line : shown) {
        // The layout lines start under the folder's title, past its tile.
        QVERIFY2(qAbs(leadingEdge(line) - leadingEdge(title)) < 1.5, qPrintable(line->text()));
        const QList<ViewkitTest::DrawnText> runs = ViewkitTest::drawnTexts(line);
        QVERIFY(runs.size() >= 2);
        qreal rootAt = 0;
        bool rootSeen = false;
        qreal others = rtl ? -1e9 : 1e9;
        for (const ViewkitTest::DrawnText &run : runs) {
            if (run.text.contains(QStringLiteral("Pelvo"))) {
                rootAt = run.box.center().x();
                rootSeen = true;
            } else if (!bare(run.text).isEmpty()) {
                others = rtl ? qMax(others, run.box.center().x()) : qMin(others, run.box.center().x());
            }
        }
        QVERIFY2(rootSeen, qPrintable(line->text()));
        if (rtl)
            QVERIFY2(rootAt > others, qPrintable(line->text()));
        else
            QVERIFY2(rootAt < others, qPrintable(line->text()));
    }
    delete p;
}

void TestDriveAddonPage::pickFolder()
{
    f->server.on("GET", "/api/drive", json(driveOn()));
    f->server.on("POST", "/api/drive/pick/start",
                 ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("רק מנהל העסק בוחר תיקייה")));
    shown = std::make_unique<MDriveAddon>(*app, *router);
    MDriveAddon *p = shown.get();
    p->resize(1100, 900);
    p->show();
    QVERIFY(until([&] { return p->findChild<MGroupAction *>(QStringLiteral("pick")) != nullptr; }));
    QCOMPARE(p->findChild<MGroupAction *>(QStringLiteral("pick"))->title(), QStringLiteral("בחירת תיקייה אחרת"));
    QVERIFY(until([&] { return !f->http->cache().isInflight(QStringLiteral("/api/drive")); }));
    const int reads = f->count("GET", "/api/drive");

    // Refused: the server's words, nothing opened, the status not read again.
    p->findChild<MGroupAction *>(QStringLiteral("pick"))->click();
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("רק מנהל העסק בוחר תיקייה")); }));
    QVERIFY(until([&] { return !p->model().busy(); }));
    QCOMPARE(f->count("POST", "/api/drive/pick/start"), 1);
    QVERIFY(opened.isEmpty());
    QVERIFY(!f->http->cache().isInflight(QStringLiteral("/api/drive"))); // no read started either
    QCOMPARE(f->count("GET", "/api/drive"), reads);
    QVERIFY(p->findChild<MGroupAction *>(QStringLiteral("pick")));

    // An address that is not https is told as a broken answer and opens nothing;
    // the server took the call, so the status is read again.
    f->server.on("POST", "/api/drive/pick/start", json(QByteArray("{\"url\":\"http://drive.example.com/picker\"}")));
    p->findChild<MGroupAction *>(QStringLiteral("pick"))->click();
    QVERIFY(until([&] { return toastIs(*app, BrowserAddress::BAD_ADDRESS_MESSAGE); }));
    QVERIFY(until([&] { return !p->model().busy() && f->count("GET", "/api/drive") > reads; }));
    QVERIFY(opened.isEmpty());
    QVERIFY(until([&] { return !f->http->cache().isInflight(QStringLiteral("/api/drive")); }));
    const int readsBefore = f->count("GET", "/api/drive");

    // The picker opens in the browser, pressed twice: one call. The status is
    // read again, and once more when the application comes back to the front,
    // which brings the folder chosen there.
    f->server.on("POST", "/api/drive/pick/start",
                 json(QByteArray("{\"url\":\"https://drive.google.com/picker?demo=1\"}")).after(100));
    p->findChild<MGroupAction *>(QStringLiteral("pick"))->click();
    QVERIFY(p->model().busy());
    p->findChild<MGroupAction *>(QStringLiteral("pick"))->click();
    QVERIFY(until([&] { return opened.size() == 1; }));
    QCOMPARE(opened[0].host(), QStringLiteral("drive.google.com"));
    QCOMPARE(f->count("POST", "/api/drive/pick/start"), 3);
    QVERIFY(until([&] { return !p->model().busy() && f->count("GET", "/api/drive") > readsBefore; }));
    QVERIFY(until([&] { return !f->http->cache().isInflight(QStringLiteral("/api/drive")); }));
    f->server.on("GET", "/api/drive",
                 json(QByteArray(DRIVE_ON)
                          .replace("FOLDER", "")
                          .replace(R"("canPick":true,)", R"("canPick":true,"folderName":"פלבו שלי","folderSetAt":"2026-03-05T10:00:00Z",)")));
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    QVERIFY(until([&] {
        auto *folder = p->findChild<MGroupRow *>(QStringLiteral("folder"));
        return folder && folder->titleText()->text() == u"\u200F\u2068פלבו שלי\u2069";
    }));
    QCOMPARE(p->findChild<MGroupAction *>(QStringLiteral("pick"))->title(), QStringLiteral("החלפת תיקייה"));
    QVERIFY(p->findChild<MGroupAction *>(QStringLiteral("resetFolder")));
    QCOMPARE(opened.size(), 1);
}

void TestDriveAddonPage::disconnectDrive()
{
    f->server.on("GET", "/api/drive", json(driveOn()));
    f->server.on("POST", "/api/drive/disconnect",
                 ScriptedReply::error(403, QStringLiteral("password_step_required"), QStringLiteral("נדרשת סיסמה")));
    shown = std::make_unique<MDriveAddon>(*app, *router);
    MDriveAddon *p = shown.get();
    p->resize(1100, 900);
    p->show();
    QVERIFY(until([&] { return p->findChild<MGroupAction *>(QStringLiteral("disconnect")) != nullptr; }));
    QVERIFY(until([&] { return !f->http->cache().isInflight(QStringLiteral("/api/drive")); }));
    const int reads = f->count("GET", "/api/drive");

    // The password is asked for and not given: told so, nothing read again,
    // the page still connected.
    p->findChild<MGroupAction *>(QStringLiteral("disconnect"))->click();
    QVERIFY(until([&] { return app->pwAsk() != nullptr; }));
    QCOMPARE(app->pwAsk()->reason, QStringLiteral("נדרשת סיסמה"));
    app->pwAsk()->result.complete(false);
    QVERIFY2(until([&] { return toastIs(*app, QStringLiteral("הפעולה לא בוצעה, לא הוזנה סיסמה.")); }), qPrintable(toastText(*app)));
    QVERIFY(until([&] { return !p->model().busy() && app->pwAsk() == nullptr; }));
    QCOMPARE(f->count("POST", "/api/drive/disconnect"), 1);
    QVERIFY(!f->http->cache().isInflight(QStringLiteral("/api/drive"))); // no read started either
    QCOMPARE(f->count("GET", "/api/drive"), reads);
    QCOMPARE(p->findChild<MTag *>(QStringLiteral("state"))->text(), QStringLiteral("מחובר"));
    QVERIFY(p->findChild<MGroupAction *>(QStringLiteral("disconnect")));

    // Pressed twice, the password given: the call is sent again and goes
    // through, its words told, and the status read again shows the page
    // not connected.
    p->findChild<MGroupAction *>(QStringLiteral("disconnect"))->click();
    p->findChild<MGroupAction *>(QStringLiteral("disconnect"))->click();
    QVERIFY(until([&] { return app->pwAsk() != nullptr; }));
    QCOMPARE(f->count("POST", "/api/drive/disconnect"), 2);
    f->server.on("POST", "/api/drive/disconnect", json(R"({"message":"Google Drive נותק. הקבצים שכבר נשמרו נשארים שם."})"));
    f->server.on("GET", "/api/drive", json(DRIVE_OFF));
    app->pwAsk()->result.complete(true);
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("Google Drive נותק. הקבצים שכבר נשמרו נשארים שם.")); }));
    QVERIFY(until([&] { return p->findChild<MBtn *>(QStringLiteral("connect")) != nullptr; }));
    QCOMPARE(f->count("POST", "/api/drive/disconnect"), 3);
    QCOMPARE(p->findChild<MTag *>(QStringLiteral("state"))->text(), QStringLiteral("לא מחובר"));
    QVERIFY(!p->findChild<MGroupAction *>(QStringLiteral("disconnect")));
    QVERIFY(!p->findChild<QWidget *>(QStringLiteral("reports")));
    QVERIFY(until([&] { return !p->model().busy(); }));
}

// A status that could not be read is said on the page, and a reader is told of
// the line as it shows.
void TestDriveAddonPage::loadFailureIsTold()
{
    f->server.on("GET", "/api/drive", ScriptedReply::error(503, "down", "השרת לא זמין"));
    shown = std::make_unique<MDriveAddon>(*app, *router);
    MDriveAddon *p = shown.get();
    p->show();
    MText *line = nullptr;
    QVERIFY(until([&] {
        const QList<MText *> shown = p->findChildren<MText *>();
        const auto it = std::find_if(shown.cbegin(), shown.cend(),
                                     [](MText *t) { return t->isVisible() && t->text() == u"השרת לא זמין"; });
        line = it == shown.cend() ? nullptr : *it;
        return line != nullptr;
    }));
    QCOMPARE(QAccessible::queryAccessibleInterface(line)->role(), QAccessible::Notification);
}

void TestDriveAddonPage::shots()
{
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("driveaddon"));
    QStringList faults;
    // Connected, then not: the account box with its connect button and the
    // folder box with the layout lines alone.
    for (const bool on : {true, false}) {
        f->server.on("GET", "/api/drive", on ? json(driveOn()) : json(DRIVE_OFF));
        // The status the api client remembers draws first: forget it between states.
        f->http->forgetAll();
        const QString name = on ? QStringLiteral("drive") : QStringLiteral("drive-off");
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            for (bool dark : {false, true}) {
                ViewkitTest::useLang(lang);
                ViewkitTest::useDark(dark);
                QWidget host;
                ViewkitTest::pageHost(host);
                auto *p = new MDriveAddon(*app, *router, &host);
                host.resize(1100, 900);
                p->resize(host.size());
                host.show();
                QVERIFY(until([&] {
                    return on ? p->findChild<QWidget *>(QStringLiteral("reports")) != nullptr
                              : p->findChild<MBtn *>(QStringLiteral("connect")) != nullptr;
                }));
                settle();
                QVERIFY(host.grab().toImage().save(ViewkitTest::shotFile(dir, name, lang, dark)));
                // The folder lines read in the direction of their first letter, on purpose.
                ViewkitTest::LayoutAllow allow;
                allow.trailing = [](const QWidget *w) { return w->parentWidget() && w->parentWidget()->objectName() == u"paths"; };
                // The answers scripted here are the account's data, the business's name
                // included: the folder lines start with it, and the cache was forgotten.
                const QStringList data = AnsweredTexts::hebrewOf(on ? driveOn() : DRIVE_OFF) + AnsweredTexts::hebrewOf(businessJson());
                const QString report = ViewkitTest::screenReport(&host, name, allow, data);
                if (!report.isEmpty())
                    faults.append(report);
                delete p;
            }
        }
    }
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

PELVO_TEST_MAIN(TestDriveAddonPage)
#include "tst_driveaddon.moc"
