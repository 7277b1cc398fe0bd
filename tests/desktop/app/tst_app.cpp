#include "Desktop/Window/MMainWindow.h"
#include "Desktop/App/MRoot.h"
#include "Desktop/App/PelvoCommands.h"
#include "Desktop/App/PelvoDesktopApp.h"
#include "Core/data/I18n.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"
#include "tests/TestWrites.h"
#include "tests/server/TestServer.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace AppTest;

// The application object: its command line, the main window and the menus, the
// login launch, closing the last window, and the items later launches hand over.
class TestApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    // The tray panel's, the notifications' and the widget's places in the router.
    void placesInTheRouter_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("id");
        QTest::addColumn<MScreen>("top");
        QTest::addColumn<bool>("newExpense");
        QTest::addColumn<bool>("newPhoto");
        using K = MScreen::Kind;
        const auto row = [](const char *name, WindowPlace place, const QString &id, MScreen top, bool expense = false,
                            bool photo = false) {
            QTest::newRow(name) << int(place) << id << top << expense << photo;
        };
        row("home", WindowPlace::home, {}, K::home);
        row("due", WindowPlace::due, {}, K::due);
        row("documents", WindowPlace::docs, {}, K::docs);
        row("a document", WindowPlace::doc, QStringLiteral("d7"), MScreen::doc(QStringLiteral("d7")));
        row("a document without its id", WindowPlace::doc, {}, K::home);
        row("new document", WindowPlace::wclient, {}, K::wclient);
        row("expenses", WindowPlace::expenses, {}, K::expenses);
        row("new expense", WindowPlace::newExpense, {}, K::expenses, true);
        row("new expense from a photo", WindowPlace::newPhoto, {}, K::expenses, false, true);
        row("received", WindowPlace::received, {}, K::received);
        row("watched folder", WindowPlace::folder, {}, K::folder);
    }

    void placesInTheRouter()
    {
        QFETCH(int, place);
        QFETCH(QString, id);
        QFETCH(MScreen, top);
        QFETCH(bool, newExpense);
        QFETCH(bool, newPhoto);
        MRouter router;
        PelvoDesktopApp::goTo(router, WindowPlace(place), id);
        QCOMPARE(router.current().top(), top);
        QCOMPARE(router.newExpense(), newExpense);
        QCOMPARE(router.newPhoto(), newPhoto);
    }

    void commandLine()
    {
        const auto launch = PelvoDesktopApp::launchOf(
            {QStringLiteral("--background"), QStringLiteral("-nodev"), QStringLiteral("mirul://widget/due"),
             QStringLiteral("receipts/a.pdf"), QStringLiteral("/abs/b.pdf"), QStringLiteral("MIRUL:auth")},
            QStringLiteral("/home/dana"));
        QVERIFY(launch.atLogin);
        QCOMPARE(launch.items, (QStringList{QStringLiteral("mirul://widget/due"), QStringLiteral("/home/dana/receipts/a.pdf"),
                                            QStringLiteral("/abs/b.pdf"), QStringLiteral("MIRUL:auth")}));
        QVERIFY(!PelvoDesktopApp::launchOf({}, QStringLiteral("/")).atLogin);
    }

    void windowAndMenus()
    {
        Fixture f;
        QVERIFY(f.startDemo());
        AppModel &m = f.make();
        MRouter router;
        PelvoDesktopApp app(m, router, {});
        int quits = 0;
        app.quit = [&] { ++quits; };
        app.finishLaunching();
        MMainWindow *w = app.window();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Pelvo"));
        QCOMPARE(w->minimumSize(), QSize(1100, 640));
        // 1280 × 860 where the screen has room, never beyond what it offers.
        const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
        QCOMPARE(w->size(), QSize(1280, 860).boundedTo(room).expandedTo(QSize(1100, 640)));
        QCOMPARE(w->centralWidget(), app.root());
        QCOMPARE(w->menuBar()->actions().size(), 3);

        // Without a tray, closing the window ends the program.
        QVERIFY(!app.keepsRunning());
        w->close();
        QVERIFY(until([&] { return quits == 1; }));

        // With the tray shown, the program lives on and a later launch brings the
        // window back.
        app.trayShown = [] { return true; };
        app.showWindow();
        w->close();
        settle();
        QCOMPARE(quits, 1);
        app.handOver({});
        QVERIFY(w->isVisible());
    }

    // The window's title names the screen in front, as its tab does, in the
    // interface's language; outside a business it is the product's name alone.
    void windowTitleNamesTheScreen()
    {
        Fixture f;
        AppModel *m = readyDemo(f);
        QVERIFY(m);
        MRouter router;
        PelvoDesktopApp app(*m, router, {});
        app.finishLaunching();
        MMainWindow *w = app.window();
        const auto titled = [](const MScreen &screen) -> QString {
            return I18n::t(screen.title()) + QStringLiteral(" — Pelvo");
        };
        router.go(MScreen(MScreen::Kind::clients));
        QVERIFY(until([&] { return w->windowTitle() == titled(MScreen(MScreen::Kind::clients)); }));
        router.newTab(MScreen(MScreen::Kind::expenses));
        QVERIFY(until([&] { return w->windowTitle() == titled(MScreen(MScreen::Kind::expenses)); }));
        router.select(router.tabs().first().id);
        QVERIFY(until([&] { return w->windowTitle() == titled(MScreen(MScreen::Kind::clients)); }));
        m->logout();
        QVERIFY(until([&] { return w->windowTitle() == QStringLiteral("Pelvo"); }));
    }

    void loginLaunch()
    {
        Fixture f;
        QVERIFY(f.startDemo());
        AppModel &m = f.make();
        MRouter router;
        {
            // With a tray to come back through: no window.
            PelvoDesktopApp app(m, router, {{}, true});
            app.trayShown = [] { return true; };
            app.finishLaunching();
            QVERIFY(!app.window()->isVisible());
        }
        {
            // Without one the window opens: never a program nobody can reach.
            PelvoDesktopApp app(m, router, {{}, true});
            app.finishLaunching();
            QVERIFY(app.window()->isVisible());
        }
    }

    void launchItemsAreOpened()
    {
        Fixture f;
        QVERIFY(f.startDemo());
        AppModel &m = f.make();
        MRouter router;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("r.pdf"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("%PDF");
        out.close();
        PelvoDesktopApp app(m, router, {{file, QStringLiteral("javascript:x"), QStringLiteral("mirul://widget/home")}, false});
        QList<QUrl> dropped;
        QList<QUrl> widget;
        app.links().dropFiles = [&](const QList<QUrl> &files) { dropped += files; };
        app.links().widget = [&](const QUrl &u) { widget.append(u); };
        app.finishLaunching();
        QCOMPARE(dropped, QList<QUrl>{QUrl::fromLocalFile(file)});
        QCOMPARE(widget, QList<QUrl>{QUrl(QStringLiteral("mirul://widget/home"))});
        app.handOver({QStringLiteral("mirul://widget/due")});
        QCOMPARE(widget.size(), 2);
    }

    // The program quits, from its menu or as the desktop asks (a log-out), with a
    // write on its way. The windows go at once and nothing comes in any more: no
    // later launch's link, no window asked back. The write's answer is awaited
    // while the event loop runs on, in no loop of the quit's own, and only then
    // does the loop end.
    void quittingMidWrite_data()
    {
        QTest::addColumn<bool>("desktop");
        QTest::newRow("the menu's quit") << false;
        QTest::newRow("the desktop's quit") << true;
    }
    void quittingMidWrite()
    {
        QFETCH(bool, desktop);
        Fixture f;
        AppModel *m = readyDemo(f);
        QVERIFY(m);
        MRouter router;
        PelvoDesktopApp app(*m, router, {});
        int ends = 0;
        app.ended = [&] { ++ends; };
        int leavings = 0;
        connect(&app, &PelvoDesktopApp::leaving, this, [&] { ++leavings; });
        QList<QUrl> widget;
        app.links().widget = [&](const QUrl &u) { widget.append(u); };
        app.finishLaunching();
        QVERIFY(QTest::qWaitForWindowExposed(app.window()));
        QVERIFY(f.server.waitForIdle());

        f.server.queue("POST", "/api/held", {ScriptedReply::never()});
        m->detached([http = f.http.get()]() -> Task<void> {
            auto writing = http->post(TestWrite::post, QStringLiteral("/api/held"));
            co_await std::move(writing);
        });
        // Another read of the window's may come first: wait for the write itself.
        QVERIFY(f.server.waitUntil([&] { return !f.server.requestsTo("POST", "/api/held").isEmpty(); }));
        const int held = f.server.requestsTo("POST", "/api/held").constFirst().index;

        if (desktop) {
            QEvent quit(QEvent::Quit);
            QVERIFY(QCoreApplication::sendEvent(qApp, &quit)); // held back
            QVERIFY(!quit.isAccepted());
        } else {
            app.quit();
        }
        // At once, before any wait.
        QCOMPARE(leavings, 1);
        QVERIFY(!app.window()->isVisible());
        QCOMPARE(ends, 0);
        app.handOver({QStringLiteral("mirul://widget/due")});
        app.handOver({});
        app.showWindow();
        QCoreApplication::processEvents();
        QVERIFY(widget.isEmpty());
        QVERIFY(!app.window()->isVisible());
        QCOMPARE(ends, 0); // the write is still out

        QVERIFY(f.server.respond(held, ScriptedReply::json(200, "{}")));
        QVERIFY(until([&] { return ends == 1; }));
        app.quit();
        settle();
        QCOMPARE(leavings, 1);
        QCOMPARE(ends, 1);
    }

    // An edit still waiting for the typing to pause holds a leave-time save: a quit
    // sends it first (its answer awaited), and only then ends the work and the loop.
    void quittingSendsWhatWaits()
    {
        Fixture f;
        AppModel *m = readyDemo(f);
        QVERIFY(m);
        MRouter router;
        PelvoDesktopApp app(*m, router, {});
        int ends = 0;
        app.ended = [&] { ++ends; };
        app.finishLaunching();
        QVERIFY(QTest::qWaitForWindowExposed(app.window()));
        QVERIFY(f.server.waitForIdle());

        f.server.queue("POST", "/api/waiting-save", {ScriptedReply::never()});
        const int waiting = 0; // the owner's identity only
        m->setUnsaved(&waiting, [http = f.http.get()]() -> Task<void> {
            auto writing = http->post(TestWrite::post, QStringLiteral("/api/waiting-save"));
            co_await std::move(writing);
        });
        const int before = f.server.requestCount();
        app.quit();
        QVERIFY(!app.window()->isVisible());
        QVERIFY(f.server.waitForRequests(before + 1));
        QCOMPARE(f.server.requestsTo("POST", "/api/waiting-save").size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(ends, 0); // its answer is still out
        QVERIFY(f.server.respond(f.server.requestsTo("POST", "/api/waiting-save").constFirst().index,
                                 ScriptedReply::json(200, "{}")));
        QVERIFY(until([&] { return ends == 1; }));
        m->removeUnsaved(&waiting);
    }
};

PELVO_TEST_MAIN(TestApp)
#include "tst_app.moc"
