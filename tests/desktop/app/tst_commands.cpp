/*
 * Drives the command set from outside: a scene builds a demo app model, a router, a window and the
 * commands installed in its menu bar, then triggers actions by title, by position or by real key
 * presses. Results are read from the router's tabs and top screen, the window's visibility, the
 * model's change log, the server's request count and a list of opened addresses. A scene must be
 * started, and the start checked, before its commands are used. Each test makes its own scene, so
 * no tabs or history carry over between them.
 */
#include "Desktop/App/PelvoCommands.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/I18n.h"

#include <QAccessible>
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace AppTest;

// The menus: shortcuts with Ctrl, screen commands only while working in a
// business, tab and refresh commands in any phase, help pages on the server.
class TestCommands : public QObject
{
    Q_OBJECT

    struct Scene
    {
        // Members are destroyed in reverse order, so the commands go first, while the window, the
        // router and the fixture they were built on still exist. Keep the fixture first and the
        // commands last.
        Fixture f;
        AppModel *m = nullptr;
        MRouter router;
        QMainWindow window;
        std::unique_ptr<PelvoCommands> commands;
        QList<QUrl> opened;

        // With ready true the model is signed in to the demo; with false it is made and awaited at
        // the signed out phase. On false no commands exist, so callers check the result before
        // anything else.
        bool start(bool ready)
        {
            if (ready) {
                m = readyDemo(f);
            } else if (f.startDemo()) {
                m = &f.make();
                until([&] { return m->phase() == Phase::signedOut; });
            }
            if (!m)
                return false;
            // The address is passed as a function, so it is read from the store when called and
            // not fixed here.
            commands = std::make_unique<PelvoCommands>(*m, router, [this] { return f.store->serverUrl(); });
            // Stands in for the real browser: addresses are recorded in the order they are opened,
            // which helpPages compares.
            commands->openBrowser = [this](const QUrl &u) { opened.append(u); };
            commands->install(window.menuBar(), &window);
            return true;
        }
        // Fails the running test when no action has the title, and returns before the null action
        // could be triggered.
        void run(const QString &title)
        {
            QAction *a = commands->action(title);
            QVERIFY2(a, qPrintable(title));
            a->trigger();
        }
        MScreen top() const { return router.current().top(); }
    };

private Q_SLOTS:
    void initTestCase() { setUp(); }

    void shortcuts_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("screen"); // the view menu's screen row, or -1
        QTest::newRow("new document") << "מסמך חדש" << "Ctrl+N" << -1;
        QTest::newRow("new tab") << "לשונית חדשה" << "Ctrl+T" << -1;
        QTest::newRow("close tab") << "סגירת הלשונית" << "Ctrl+W" << -1;
        QTest::newRow("settings") << "הגדרות העסק" << "Ctrl+," << -1;
        QTest::newRow("search") << "חיפוש כללי" << "Ctrl+F" << -1;
        QTest::newRow("back") << "חזרה" << "Ctrl+[" << -1;
        QTest::newRow("forward") << "קדימה" << "Ctrl+]" << -1;
        QTest::newRow("next tab") << "הלשונית הבאה" << "Ctrl+Tab" << -1;
        QTest::newRow("previous tab") << "הלשונית הקודמת" << "Ctrl+Shift+Backtab" << -1;
        QTest::newRow("refresh") << "רענון" << "Ctrl+R" << -1;
        QTest::newRow("help") << "מרכז העזרה" << "" << -1;
        // One row for each screen, with its key counted from 1: i = 0 gives "screen 1" with
        // Ctrl+1, i = 8 gives "screen 9" with Ctrl+9.
        for (int i = 0; i < PelvoCommands::SCREEN_TITLES.size(); ++i)
            QTest::newRow(qPrintable(QStringLiteral("screen %1").arg(i + 1)))
                << PelvoCommands::SCREEN_TITLES[i] << QStringLiteral("Ctrl+%1").arg(i + 1) << i;
    }

    void shortcuts()
    {
        QFETCH(QString, title);
        QFETCH(QString, keys);
        QFETCH(int, screen);
        Scene s;
        QVERIFY(s.start(false));
        // Screen rows are looked up by position, which ties the order of the actions to the order
        // of the titles. A position past the end yields null, caught by the next check.
        QAction *a = screen < 0 ? s.commands->action(title) : s.commands->screenActions().value(screen);
        QVERIFY(a);
        QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), keys);
        // The menu shows the keys after the tab, isolated left to right, in the
        // keyboard's words ("Backtab" is Qt's name for Shift+Tab).
        const QString shown = a->text().section(u'\t', 1);
        // "Ctrl+Shift+Backtab" is expected as "Ctrl+Shift+Tab" between the two isolate marks.
        // Without keys the expected text is empty, without marks, as section() returns for a text
        // that has no tab.
        const QString expected = keys.isEmpty() ? QString()
                                                : QChar(0x2066) + QString(keys).replace(QStringLiteral("Backtab"),
                                                                                         QStringLiteral("Tab"))
                + QChar(0x2069);
        QCOMPARE(shown, expected);
        // A reader hears the item's words alone, and the keys (without the marks
        // that hold them left to right) as its key binding.
        QAccessibleInterface *item = nullptr;
        // An action may belong to objects other than menus, so only menus are searched, and the
        // first child standing for this action is taken. The item stays null if no menu holds it.
        for (QObject *o : a->associatedObjects())
            if (auto *menu = qobject_cast<QMenu *>(o)) {
                QAccessibleInterface *list = QAccessible::queryAccessibleInterface(menu);
                for (int i = 0; i < list->childCount() && !item; ++i)
                    if (list->child(i)->object() == a)
                        item = list->child(i);
            }
        QVERIFY(item);
        QCOMPARE(item->role(), QAccessible::MenuItem);
        QCOMPARE(item->text(QAccessible::Name), I18n::t(title));
        const QString plain = QString(keys).replace(QStringLiteral("Backtab"), QStringLiteral("Tab"));
        QCOMPARE(item->text(QAccessible::Accelerator), plain);
        QAccessibleActionInterface *press = item->actionInterface();
        QVERIFY(press);
        QCOMPARE(press->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                 plain.isEmpty() ? QStringList() : QStringList{plain});
        QVERIFY(item->parent() && item->parent()->object() && item->parent()->object()->inherits("QMenu"));
    }

    void menusAndNoUpdateItem()
    {
        Scene s;
        QVERIFY(s.start(false));
        QStringList titles;
        for (QMenu *menu : s.commands->menus())
            titles.append(menu->title());
        QCOMPARE(titles, (QStringList{QStringLiteral("קובץ"), QStringLiteral("תצוגה"), QStringLiteral("עזרה")}));
        // No update feed on this desktop: no update item.
        QVERIFY(!s.commands->action(QStringLiteral("בדיקת עדכונים…")));
        // The digit keys depend on this count: a tenth screen would ask for Ctrl+10, which is no
        // single key.
        QCOMPARE(PelvoCommands::SCREEN_TITLES.size(), 9);
    }

    void screensInReady()
    {
        Scene s;
        QVERIFY(s.start(true));
        s.run(QStringLiteral("מסמך חדש"));
        QCOMPARE(s.top(), MScreen(MScreen::Kind::wclient));
        s.run(QStringLiteral("הפקת דוחות"));
        QCOMPARE(s.top(), MScreen::reports()); // the hub, no report chosen
        s.run(QStringLiteral("הגדרות העסק"));
        QCOMPARE(s.top(), MScreen(MScreen::Kind::settings));
        // Position 8 is the settings screen, already on top. Had it been pushed again, the step
        // back below would land on settings and not on reports.
        s.commands->screenActions().at(8)->trigger(); // the same screen: not pushed twice
        s.run(QStringLiteral("חזרה"));
        QCOMPARE(s.top(), MScreen::reports());
        s.run(QStringLiteral("קדימה"));
        QCOMPARE(s.top(), MScreen(MScreen::Kind::settings));

        s.run(QStringLiteral("לשונית חדשה"));
        QCOMPARE(s.router.tabs().size(), 2);
        QCOMPARE(s.router.active(), s.router.tabs().at(1).id);
        // Ctrl+Tab on the last tab wraps to the first.
        s.run(QStringLiteral("הלשונית הבאה"));
        QCOMPARE(s.router.active(), s.router.tabs().at(0).id);
        // The first tab is active here, so going back wraps to the last one.
        s.run(QStringLiteral("הלשונית הקודמת"));
        QCOMPARE(s.router.active(), s.router.tabs().at(1).id);

        // Two tabs: Ctrl+W closes the active one only.
        s.window.show();
        s.run(QStringLiteral("סגירת הלשונית"));
        QCOMPARE(s.router.tabs().size(), 1);
        QVERIFY(s.window.isVisible());
        // One tab: it closes the window.
        s.window.activateWindow();
        s.run(QStringLiteral("סגירת הלשונית"));
        QVERIFY(!s.window.isVisible());
    }

    void screensDoNothingOutsideReady()
    {
        Scene s;
        QVERIFY(s.start(false));
        // The actions still exist when signed out, since run() fails on a missing one; triggering
        // them must leave the single tab at home.
        for (const QString &title : PelvoCommands::SCREEN_TITLES)
            s.run(title);
        s.run(QStringLiteral("מסמך חדש"));
        s.run(QStringLiteral("לשונית חדשה"));
        QCOMPARE(s.router.tabs().size(), 1);
        QCOMPARE(s.top(), MScreen(MScreen::Kind::home));

        // Refresh and search act in any phase, on the model and the router only.
        const ChangeLog changes(*s.m);
        // Taken before both refresh and search, so the comparison after them proves that neither
        // sent a request.
        const int requests = s.f.server.requestCount();
        s.run(QStringLiteral("רענון"));
        QCOMPARE(changes.everything(), 1);
        // The value works as a counter: one search raises it by exactly one.
        const int focus = s.router.focusSearch();
        s.run(QStringLiteral("חיפוש כללי"));
        QCOMPARE(s.router.focusSearch(), focus + 1);
        QCOMPARE(s.f.server.requestCount(), requests);

        // Signed out with several tabs left in the router: Ctrl+W closes the window.
        s.router.newTab(MScreen(MScreen::Kind::docs));
        s.window.show();
        s.run(QStringLiteral("סגירת הלשונית"));
        // Both tabs survive, unlike in the ready phase, where the same command with two tabs
        // closes one and leaves the window open.
        QCOMPARE(s.router.tabs().size(), 2);
        QVERIFY(!s.window.isVisible());
    }

    void keyPressesReachTheCommands()
    {
        Scene s;
        QVERIFY(s.start(true));
        s.window.resize(400, 300);
        s.window.show();
        s.window.activateWindow();
        // Qt matches window shortcuts only in the active window, so keys sent earlier could miss
        // the commands.
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        QTest::keyClick(&s.window, Qt::Key_4, Qt::ControlModifier);
        QCOMPARE(s.top(), MScreen(MScreen::Kind::clients));
        // Created after the screen change, so it counts only what Ctrl+R causes.
        const ChangeLog changes(*s.m);
        QTest::keyClick(&s.window, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(changes.everything(), 1);
    }

    void helpPages()
    {
        Scene s;
        QVERIFY(s.start(false));
        s.run(QStringLiteral("מרכז העזרה"));
        s.run(QStringLiteral("תנאי שימוש"));
        s.run(QStringLiteral("מדיניות פרטיות"));
        s.run(QStringLiteral("הצהרת נגישות"));
        const QString base = s.f.server.baseUrl();
        QCOMPARE(s.opened, (QList<QUrl>{QUrl(base + QStringLiteral("/help")), QUrl(base + QStringLiteral("/terms")),
                                        QUrl(base + QStringLiteral("/privacy")),
                                        QUrl(base + QStringLiteral("/accessibility"))}));
        // An address that is none opens nothing.
        PelvoCommands broken(*s.m, s.router, [] { return QStringLiteral("not a url"); });
        // Records into the same list as the scene, so a size still at 4 shows that nothing was
        // opened.
        broken.openBrowser = [&](const QUrl &u) { s.opened.append(u); };
        broken.open(QStringLiteral("/help"));
        QCOMPARE(s.opened.size(), 4);
    }
};

PELVO_TEST_MAIN(TestCommands)
#include "tst_commands.moc"
