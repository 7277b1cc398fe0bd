#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Window/MNotBuilt.h"
#include "Desktop/Window/MScreenPlaceholder.h"
#include "Desktop/Window/MScreenView.h"
#include "Desktop/Settings/MAppSettings.h"
#include "Desktop/Screens/DeskEnv.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Components/WebOpen.h"
#include "Desktop/Style/Theme.h"
#include "core/ui/AppModelTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QTest>

using K = MScreen::Kind;

// Q_OBJECT sits in a .cpp here, so the moc output has to be included after the class; without that
// include the meta-object would be undefined at link time.
class TestScreenSwitch : public QObject
{
    Q_OBJECT

    ModelTest::Fixture fx;
    // Null until initTestCase points it at the model that fx.make() returns by reference. The
    // tests dereference it without a check.
    AppModel *app = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        ViewkitTest::setUp();
        // A failed QVERIFY returns at once and leaves app null. Qt Test then runs no test
        // function, so nothing dereferences the null pointer.
        QVERIFY(fx.start());
        app = &fx.make();
    }

    // Runs after every test function and data row, failed ones included. The opener set in
    // notBuiltOpensTheSite captures a local list by reference, so it must not stay installed once
    // that test returns.
    void cleanup() { WebOpen::setOpener(nullptr); }

    void screens_data()
    {
        QTest::addColumn<MScreen>("screen");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        // The key defaults to empty, which is what routes without a distinguishing payload are
        // expected to return. Passing a bare K value works because MScreen converts from it
        // implicitly.
        const auto row = [](const char *tag, MScreen s, const char *name, const char *key = "") {
            QTest::newRow(tag) << s << QString::fromLatin1(name) << QString::fromLatin1(key);
        };
        row("editor with id", MScreen::editor(QStringLiteral("d1")), "MEditor");
        // An editor route needs an id to reach the editor: with "d1" it is MEditor, without one it
        // shares MWizClient with the wclient route.
        row("editor without id", MScreen::editor(), "MWizClient");
        row("wclient", K::wclient, "MWizClient");
        row("wtype", MScreen::wtype(), "MWizType");
        row("reports export", MScreen::reports(QStringLiteral("export")), "MExport");
        // Payloads are matched by exact case: "export" gives MExport, while "Export" falls back to
        // the same MReports as no payload.
        row("reports Export", MScreen::reports(QStringLiteral("Export")), "MReports");
        row("reports none", MScreen::reports(), "MReports");
        row("vat", K::vat, "MVat");
        row("addon gdrive", MScreen::addon(QStringLiteral("gdrive")), "MDriveAddon");
        row("addon ai", MScreen::addon(QStringLiteral("ai")), "MAIConnect");
        row("addon api", MScreen::addon(QStringLiteral("api")), "MApiKeys");
        row("addon cpa", MScreen::addon(QStringLiteral("cpa")), "MAccountantMine");
        row("addon zap", MScreen::addon(QStringLiteral("zap")), "MZapAddon");
        row("addon shopify", MScreen::addon(QStringLiteral("shopify")), "MStoreAddon", "shopify");
        // An addon name outside the special ones goes to MStoreAddon with the name itself as key.
        // "GDrive" differs from "gdrive" in case, so it lands here too, and its key keeps the
        // capitals.
        row("addon GDrive", MScreen::addon(QStringLiteral("GDrive")), "MStoreAddon", "GDrive");
        row("docs", K::docs, "MDocsList");
        row("drafts", K::drafts, "MDocsList");
        row("alerts", K::alerts, "MNotBuilt");
        row("recurring", K::recurring, "MNotBuilt");
        row("more", K::more, "MNotBuilt");
        row("appsettings", K::appsettings, "MAppSettings");
        // Both payload parts enter the key, joined by a bar, so the same file with another month
        // counts as another screen.
        row("cpafile", MScreen::cpafile(QStringLiteral("f1"), QStringLiteral("2025-03")), "MAccountantFile", "f1|2025-03");
        row("nameform", MScreen::nameform(QStringLiteral("n1")), "MNameForm", "n1");
        row("rental", MScreen::rental(QStringLiteral("7")), "MRental", "7");
        // The prefix keeps related screens of one id apart: id "7" gives "7" for the rental,
        // "rf|7" for its form and "rb|7" for its building.
        row("rentalForm", MScreen::rentalForm(QStringLiteral("7")), "MRentalForm", "rf|7");
        row("rentalBuilding", MScreen::rentalBuilding(QStringLiteral("7")), "MRentalBuilding", "rb|7");
        row("lcase", MScreen::lcase(QStringLiteral("7")), "MCase", "7");
        row("caseForm", MScreen::caseForm(QStringLiteral("7")), "MCaseForm", "cf|7");
        row("cases", K::cases, "MCases");
        row("caseTrust", K::caseTrust, "MCaseTrust");
        row("importer", K::importer, "MImport");
    }

    void screens()
    {
        QFETCH(MScreen, screen);
        QFETCH(QString, name);
        QFETCH(QString, key);
        QCOMPARE(MScreenView::screenName(screen), name);
        QCOMPARE(MScreenView::identityKey(screen), key);
        MRouter router;
        MScreenView view(*app, router, screen);
        QVERIFY(view.current());
        // MNotBuilt and MAppSettings are pinned to their own widget types. Any other row is looked
        // into only while built() is false; once it is true, the row checks just the name, the key
        // and that a widget exists.
        if (name == u"MNotBuilt") {
            auto *page = qobject_cast<MNotBuilt *>(view.current());
            QVERIFY(page);
            QCOMPARE(page->screen(), screen);
        } else if (name == u"MAppSettings") {
            QVERIFY(MScreenView::built(screen));
            QVERIFY(qobject_cast<MAppSettings *>(view.current()));
        } else if (!MScreenView::built(screen)) {
            auto *page = qobject_cast<MScreenPlaceholder *>(view.current());
            QVERIFY(page);
            QCOMPARE(page->screen(), screen);
            QCOMPARE(page->screenName(), name);
            QCOMPARE(page->title(), screen.title());
            // What a person reads names the screen, never the code behind it.
            for (const MText *text : page->findChildren<MText *>()) {
                QVERIFY2(!text->text().contains(name), qPrintable(text->text()));
                QVERIFY2(!text->text().contains(MScreen::caseName(screen.kind())), qPrintable(text->text()));
            }
        }
    }

    // Every case has its screen or a stand-in; none fails to build.
    void everyRouteBuilds()
    {
        MRouter router;
        // Casting the counter relies on the Kind values running from 0 to KIND_COUNT - 1 without
        // gaps. The routes carry no payload, so each builder must also cope with a missing id.
        for (int i = 0; i < MScreen::KIND_COUNT; ++i) {
            // build() hands back a widget without a parent, so the unique_ptr owns it and deletes
            // it before the next kind is built.
            std::unique_ptr<QWidget> screen(MScreenView::build(*app, router, MScreen(K(i))));
            QVERIFY(screen);
            QVERIFY(!MScreenView::screenName(MScreen(K(i))).isEmpty());
        }
        // The expected forms: text arguments are quoted, numbers are bare, a missing payload
        // leaves empty brackets, and a plain kind has no brackets at all.
        QCOMPARE(MScreenPlaceholder::describe(MScreen::doc(QStringLiteral("42"))), QStringLiteral("doc(\"42\")"));
        QCOMPARE(MScreenPlaceholder::describe(MScreen::editor()), QStringLiteral("editor()"));
        QCOMPARE(MScreenPlaceholder::describe(MScreen::cpafile(QStringLiteral("a"), QStringLiteral("b"))),
                 QStringLiteral("cpafile(\"a\", \"b\")"));
        QCOMPARE(MScreenPlaceholder::describe(MScreen::bookOpen(2024)), QStringLiteral("bookOpen(2024)"));
        QCOMPARE(MScreenPlaceholder::describe(K::home), QStringLiteral("home"));
    }

    // One view per tab, following its tab's top route: a screen lives exactly as long
    // as its route is on top; the screens of other tabs are left alone.
    void keepsScreensPerTab()
    {
        MRouter router;
        router.newTab(MScreen::rental(QStringLiteral("1")));
        QHash<QUuid, MScreenView *> views;
        QWidget shell;
        // Makes a view the first time a tab is seen and afterwards only passes it the tab's top
        // route, so keeping or replacing the widget is left to setScreen().
        const auto follow = [&] {
            for (const MTab &tab : router.tabs()) {
                if (!views.contains(tab.id)) {
                    views.insert(tab.id, new MScreenView(*app, router, tab.top(), &shell));
                    DeskEnv::setDeskTab(views[tab.id], tab.id);
                } else {
                    views[tab.id]->setScreen(tab.top());
                }
            }
        };
        // With shell as context the connection ends when shell is destroyed. Shell is declared
        // after router and views, so it goes first and takes its child views with it while the
        // router still exists.
        connect(&router, &MRouter::tabsChanged, &shell, follow);
        // newTab() ran before the connection was made, so the first views need a direct call.
        follow();
        const QUuid first = router.tabs()[0].id, second = router.tabs()[1].id;
        QPointer<QWidget> home = views[first]->current();
        QPointer<QWidget> client1 = views[second]->current();

        router.go(MScreen::rental(QStringLiteral("1"))); // already on top: kept
        QCOMPARE(views[second]->current(), client1.data());
        router.go(MScreen::rental(QStringLiteral("2"))); // same kind, other payload: new
        QVERIFY(views[second]->current() != client1.data());
        // Deletions posted with deleteLater() wait for an event loop, and none runs inside this
        // function. Delivering them here lets the QPointer show that the replaced screen is really
        // gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!client1);
        QCOMPARE(views[first]->current(), home.data());
        QCOMPARE(views[second]->screen(), MScreen::rental(QStringLiteral("2")));

        QPointer<QWidget> client2 = views[second]->current();
        router.replace(MScreen::rental(QStringLiteral("2"))); // an equal route: the view keeps it
        QCOMPARE(views[second]->current(), client2.data());
        // replace() swapped the top instead of adding to it, so the stack is still rental 1,
        // rental 2 and a single back() reaches rental 1.
        router.back(); // back to client 1: built afresh
        QCOMPARE(views[second]->screen(), MScreen::rental(QStringLiteral("1")));
        QVERIFY(views[second]->current() != client1.data());
        QCOMPARE(views[first]->current(), home.data());

        // Screens of rentalForm and rental with one id are different screens.
        router.go(MScreen::rental(QStringLiteral("7")));
        QPointer<QWidget> rental = views[second]->current();
        router.go(MScreen::rentalForm(QStringLiteral("7")));
        QVERIFY(views[second]->current() != rental.data());
    }

    void notBuiltOpensTheSite()
    {
        MRouter router;
        QList<QUrl> opened;
        // Records each address instead of opening a browser.
        WebOpen::setOpener([&](const QUrl &url) { opened.append(url); });
        fx.prefs->setText(QStringLiteral("server"), QStringLiteral("https://app.example.co.il"));
        MNotBuilt page(*app, router, K::alerts);
        QCOMPARE(page.title(), QStringLiteral(u"בקרוב ב-Pelvo במחשב"));
        QVERIFY(page.showNew());
        QVERIFY(!page.back());
        page.openButton()->click();
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://app.example.co.il"))});

        // Same page whatever its route; an address that is not https opens nothing.
        MNotBuilt other(*app, router, K::more);
        QCOMPARE(other.findChild<MText *>(QStringLiteral("notBuiltText"))->text(),
                 page.findChild<MText *>(QStringLiteral("notBuiltText"))->text());
        // The address changes after the second page was built, so its button has to read the
        // setting at the moment of the click. The count staying at 1 shows that nothing more was
        // opened.
        fx.prefs->setText(QStringLiteral("server"), fx.server.baseUrl());
        other.openButton()->click();
        QCOMPARE(opened.size(), 1);
    }

    void notBuiltPublishesItsTitle()
    {
        MRouter router;
        router.go(K::recurring);
        QWidget holder;
        // The tab id is put on the parent before the view is built beneath it; the view itself is
        // not tagged.
        DeskEnv::setDeskTab(&holder, router.active());
        // Declared after holder so that it is destroyed first and leaves its parent. In the other
        // order holder would delete a stack object.
        MScreenView view(*app, router, router.current().top(), &holder);
        holder.resize(800, 500);
        holder.show();
        QCoreApplication::processEvents();
        QCOMPARE(router.title(router.current()), QStringLiteral(u"בקרוב ב-Pelvo במחשב"));
    }

    // Pictures of the placeholder pages for people to look at.
    void shots()
    {
        const QDir out = ViewkitTest::shotsDir(QStringLiteral("shell"));
        MRouter router;
        for (const QString &lang : QStringList{QStringLiteral("he"), QStringLiteral("en")} + ViewkitTest::MORE_LANGS) {
            for (const bool dark : {false, true}) {
                // Hebrew and English get both light and dark, the further languages light only.
                // With two screens per pass that makes 8 pictures plus 2 for each further
                // language.
                if (dark && ViewkitTest::MORE_LANGS.contains(lang))
                    continue;
                // Language and dark mode are set before the view is created, so its page is built
                // under them.
                ViewkitTest::useLang(lang);
                ViewkitTest::useDark(dark);
                for (const MScreen &screen : {MScreen(K::alerts), MScreen::doc(QStringLiteral("42"))}) {
                    MScreenView view(*app, router, screen);
                    view.setLayoutDirection(Theme::direction());
                    // A view fills itself with its palette's Window colour only when this is on.
                    // The pixel check at the end of the loop depends on it.
                    view.setAutoFillBackground(true);
                    QPalette pal = view.palette();
                    pal.setColor(QPalette::Window, QColor(W::c().bg));
                    view.setPalette(pal);
                    view.resize(900, 420);
                    view.show();
                    QVERIFY(QTest::qWaitForWindowExposed(&view));
                    QCoreApplication::processEvents();
                    const QImage img = view.grab().toImage();
                    const QString file = ViewkitTest::shotFile(
                        out, screen.kind() == K::alerts ? QStringLiteral("notbuilt") : QStringLiteral("placeholder"),
                        lang, dark);
                    QVERIFY(img.save(file));
                    // A blank or nearly flat picture has too few colours and fails here, even
                    // though it was saved without error.
                    QVERIFY2(ViewkitTest::sampledColours(img) > 10, qPrintable(QFileInfo(file).fileName()));
                    // Both reports return text, and an empty one means nothing was found.
                    // Otherwise the text becomes the failure message.
                    const QString faults = ViewkitTest::layoutReport(&view, file);
                    QVERIFY2(faults.isEmpty(), qPrintable(faults));
                    const QString hebrew = ViewkitTest::hebrewReport(&view, lang, file, ViewkitTest::DEMO_DATA);
                    QVERIFY2(hebrew.isEmpty(), qPrintable(hebrew));
                    // The page draws no background: the window's own shows through.
                    QCOMPARE(img.pixelColor(2, img.height() - 2), QColor(W::c().bg));
                }
            }
        }
        // Both settings outlive this function, and the title checks in the other tests expect
        // Hebrew.
        ViewkitTest::useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
    }
};

PELVO_TEST_MAIN(TestScreenSwitch)
#include "tst_screenswitch.moc"
