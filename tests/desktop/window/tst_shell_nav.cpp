// The window's navigation chrome on the real widgets: the side column (rows by
// the user's areas, clicks and the new-tab menu through the router, collapsed
// sections kept, the selected row, the alerts row), the tab strip, the status
// bar, the top bar and the shell's screens of every tab.

#include "Core/data/I18n.h"
#include "Core/ui/AppStores.h"
#include "Desktop/Alerts/MAlerts.h"
#include "Desktop/Components/MText.h"
#include "Core/ui/alerts/AlertsStore.h"
#include "Desktop/Desk/MPaintButton.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Window/MScreenView.h"
#include "Desktop/Screens/DeskEnv.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreenTable.h"
#include "Desktop/Style/Theme.h"
#include "Desktop/Window/MBusinessSwitcher.h"
#include "Desktop/Window/MShell.h"
#include "Desktop/Window/MSideNav.h"
#include "Desktop/Window/MSideRow.h"
#include "Desktop/Window/MSideSectionHead.h"
#include "Desktop/Window/MStatusBar.h"
#include "Desktop/Window/MTabBar.h"
#include "Desktop/Window/MTabItem.h"
#include "Desktop/Window/MTopBar.h"
#include "Shared/Icons.h"
#include "desktop/ShellTest.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QApplication>
#include <QAccessible>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace ShellTest;
using K = MScreen::Kind;

namespace {

// The side cells of the screen table, read here on their own: where each screen's
// row stands and who sees it.
struct TableSide
{
    QString section; // empty: not in the side column
    // Orders the rows inside one section; it says nothing across sections, so sorting compares the
    // section first.
    int place = 0;
    // The gate's name as the table writes it, turned to text. The test maps it to true or false
    // for the user it has set up.
    QString gate;
    bool several = false; // one row per payload (the reports)
};

// The screen table writes its side cells as calls of these names, so each must be defined before
// the table is expanded. Here they keep the section, place and gate as plain data and drop the
// icon and the tint. As an example, side(top, 1, i, t, always) becomes a TableSide with "top", 1,
// "always" and false.
#define noSide TableSide{}
#define side(section, place, icon, tint, gate) TableSide{QStringLiteral(#section), place, QStringLiteral(#gate), false}
// The payload is dropped, since the test compares kinds of screens, and a cell of this form still
// stands for one row.
#define sideOf(payload, section, place, icon, tint, gate) \
    TableSide{QStringLiteral(#section), place, QStringLiteral(#gate), false}
// The list of rows is dropped and the last value set to true: one table line then stands for
// several rows in the column, which the comparison has to fold together.
#define sideRows(section, place, rows, gate) TableSide{QStringLiteral(#section), place, QStringLiteral(#gate), true}
// Takes just the kind and the side cell out of a table line. The cell is expanded by the macros
// above before it is put between the braces. The names are undefined straight after the array, so
// that short words such as side do not stay macros in the tests.
#define TABLE_SIDE(kind, payload, title, navKey, screen, identity, factory, cell) {K::kind, cell},
const std::pair<K, TableSide> TABLE[] = {MSCREEN_TABLE(TABLE_SIDE)};
#undef TABLE_SIDE
#undef sideRows
#undef sideOf
#undef side
#undef noSide

// The column from its top to its bottom.
const QStringList SIDE_ORDER{"top", "income", "expenses", "reports", "tax", "more", "bottom"};

} // namespace

// The tests share one model, but init gives each of them the same user, business and open
// sections, so they may change these freely. Most make a router and the widget under test of their
// own, act on one and check the other. Widgets must be gone before the model they read.
class TestShellNav : public QObject
{
    Q_OBJECT

    std::unique_ptr<ModelTest::Fixture> f;
    // Points into the fixture, which made the model, and is valid until cleanupTestCase resets it.
    AppModel *app = nullptr;

    // Sections and rows are matched by their source titles, the Hebrew ones, not by what is shown.
    // A section that is not there gives an empty list, so a count check fails on it in plain
    // sight.
    QStringList rowTitles(const QList<SideSection> &sections, const QString &section)
    {
        for (const SideSection &s : sections) {
            if (s.t == section) {
                QStringList out;
                for (const SideItem &i : s.items)
                    out.append(i.t);
                return out;
            }
        }
        return {};
    }

    // Gives the first drawn row with that source title, or null. Rows of a collapsed section are
    // not among the drawn ones, so the section has to be open for its rows to be found.
    MSideRow *row(MSideNav &nav, const QString &title)
    {
        for (MSideRow *r : nav.rows()) {
            if (r->item().t == title)
                return r;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
        f = std::make_unique<ModelTest::Fixture>();
        QVERIFY(f->start());
        // The answer for the signed-in user is in place before the model is made, so the start-up
        // can find it. The wait below ends once the model has left its starting phase.
        f->server.on("GET", "/api/me", ModelTest::json(ModelTest::meJson()));
        app = &f->make();
        QVERIFY(ModelTest::until([this] { return app->phase() != Phase::starting; }));
    }
    // Runs before each test and each data row. The stored collapsed sections go too, because they
    // are kept in the user defaults and would otherwise hide rows from a later test's column.
    void init()
    {
        useLang(QStringLiteral("he"));
        UserDefaults::standard()->remove(MSideNav::CLOSED_KEY);
        AppModelTest::setMe(*app, user(QStringLiteral("u1")));
        AppModelTest::setBusiness(*app, business(QStringLiteral("b1")));
    }
    void cleanupTestCase()
    {
        // Screens the tests left to go later go now, while the model they read lives.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f.reset();
    }

    // The income section has 5 rows as a base, one more for rentals and one more for lawyers. Each
    // of those needs both the user's area and the business's. The reports have 9, and a tenth for
    // the books, which hangs on the user alone.
    void sectionsFollowTheUsersAreas_data()
    {
        QTest::addColumn<bool>("hasUser");
        QTest::addColumn<bool>("books");
        QTest::addColumn<bool>("meRentals");
        QTest::addColumn<bool>("bizRentals");
        QTest::addColumn<bool>("meLawyers");
        QTest::addColumn<bool>("bizLawyers");
        QTest::addColumn<int>("income");
        QTest::addColumn<int>("reports");
        QTest::newRow("no user yet") << false << false << false << false << false << false << 5 << 9;
        QTest::newRow("books") << true << true << false << false << false << false << 5 << 10;
        QTest::newRow("rentals user, business off") << true << false << true << false << false << false << 5 << 9;
        QTest::newRow("rentals both") << true << false << true << true << false << false << 6 << 9;
        QTest::newRow("lawyers business only") << true << false << false << false << false << true << 5 << 9;
        // Both extra areas count here: 5 + 1 + 1 gives 7 income rows, and 9 + 1 gives 10 reports.
        QTest::newRow("all areas") << true << true << true << true << true << true << 7 << 10;
    }
    void sectionsFollowTheUsersAreas()
    {
        QFETCH(bool, hasUser);
        QFETCH(bool, books);
        QFETCH(bool, meRentals);
        QFETCH(bool, bizRentals);
        QFETCH(bool, meLawyers);
        QFETCH(bool, bizLawyers);
        QFETCH(int, income);
        QFETCH(int, reports);
        // With no user the area columns mean nothing, and the column falls back to the same counts
        // as a user without areas.
        AppModelTest::setMe(*app, hasUser ? std::optional<Me>(user(QStringLiteral("u1"), books, meRentals, meLawyers)) : std::nullopt);
        AppModelTest::setBusiness(*app, business(QStringLiteral("b1"), bizRentals, bizLawyers));
        const QList<SideSection> s = MSideNav::sectionsFor(*app);
        // The areas add and remove rows, never sections. The rows at the very top and bottom of
        // the column do not belong to these five.
        QCOMPARE(s.size(), 5);
        QCOMPARE(rowTitles(s, QStringLiteral("הכנסות")).size(), income);
        QCOMPARE(rowTitles(s, QStringLiteral("דוחות")).size(), reports);
        QCOMPARE(rowTitles(s, QStringLiteral("הכנסות")).contains(QStringLiteral("שוכרים")), meRentals && bizRentals);
        QCOMPARE(rowTitles(s, QStringLiteral("הכנסות")).contains(QStringLiteral("תיקים")), meLawyers && bizLawyers);
        // The last row is titled by its route, with a plain double quote.
        QCOMPARE(rowTitles(s, QStringLiteral("שונות")).last(), QStringLiteral("הגדרות דוחות והנה״ח"));
    }

    void everySideScreenOfTheTableIsARow_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("areas");
        QTest::newRow("Hebrew, no areas") << QStringLiteral("he") << false;
        QTest::newRow("Hebrew, every area") << QStringLiteral("he") << true;
        QTest::newRow("English, no areas") << QStringLiteral("en") << false;
        QTest::newRow("English, every area") << QStringLiteral("en") << true;
    }
    // Works out the expected column from the screen table by itself and compares it with the rows
    // the widget draws, so a screen added to the table without a row, or a row in the wrong place,
    // fails here.
    void everySideScreenOfTheTableIsARow()
    {
        QFETCH(QString, lang);
        QFETCH(bool, areas);
        AppModelTest::setMe(*app, user(QStringLiteral("u1"), areas, areas, areas));
        AppModelTest::setBusiness(*app, business(QStringLiteral("b1"), areas, areas));
        AppStores::of(*app).alerts().setAlerts(0);
        useLang(lang);
        // What the table asks for, top to bottom: the screens whose gate lets the
        // user in (the accountant's files stay out: this user has none).
        QList<std::pair<K, TableSide>> wanted;
        for (const auto &[kind, cell] : TABLE) {
            if (cell.section.isEmpty())
                continue;
            QVERIFY2(SIDE_ORDER.contains(cell.section), qPrintable(cell.section));
            const QHash<QString, bool> gates{{"always", true}, {"rentalsArea", areas}, {"casesArea", areas},
                                             {"booksArea", areas}, {"accountantFiles", false}};
            // Without this check a new gate's name would read as false from the hash, and its
            // screen would drop out of the expected list unnoticed.
            QVERIFY2(gates.contains(cell.gate), qPrintable(QStringLiteral("a gate this test does not know: ") + cell.gate));
            if (gates.value(cell.gate))
                wanted.append({kind, cell});
        }
        // Pairs compare by section first and by place second: place 9 of income is (1, 9) and
        // comes before place 1 of expenses, (2, 1). The stable sort keeps the table's own order
        // for equal pairs.
        std::stable_sort(wanted.begin(), wanted.end(), [](const auto &a, const auto &b) {
            const auto at = [](const TableSide &c) { return std::pair(SIDE_ORDER.indexOf(c.section), c.place); };
            return at(a.second) < at(b.second);
        });
        QList<K> kinds;
        for (const auto &w : std::as_const(wanted))
            kinds.append(w.first);

        MRouter router;
        MSideNav nav(*app, router);
        QList<K> shown;
        QList<MSideRow *> several;
        for (MSideRow *r : nav.rows()) {
            if (!r->item().icon) // the companion application's row, no screen of ours
                continue;
            const K kind = r->item().screen.kind();
            // Looks up whether the table gives this kind of screen a row per payload. Those rows
            // are gathered apart and checked after the loop.
            const bool many = std::any_of(std::begin(TABLE), std::end(TABLE),
                                          [kind](const auto &row) { return row.first == kind && row.second.several; });
            if (many)
                several.append(r);
            // Neighbouring rows of such a kind count as one, as they do in the table. If another
            // row stood between them, the kind would enter the list twice and the comparison below
            // would fail.
            if (!(many && !shown.isEmpty() && shown.last() == kind))
                shown.append(kind);
            // Under its title in the interface's language, as the reader hears it.
            const QString heard = r->spokenName();
            QCOMPARE(heard, I18n::t(r->item().t));
            // A title with no English translation would come back unchanged, so equal texts mean
            // that a translation is missing.
            if (lang == u"en")
                QVERIFY2(heard != r->item().t, qPrintable(r->item().t));
            // Rows that share a kind have titles of their own, so this comparison is for the kinds
            // with a single row.
            if (!many)
                QCOMPARE(r->item().t, r->item().screen.title());
        }
        QCOMPARE(shown, kinds);
        // Guards against an empty match: two lists that had both lost these screens would still
        // compare equal.
        QVERIFY(kinds.contains(K::docs) && kinds.contains(K::settings));
        QCOMPARE(kinds.contains(K::rentals), areas);
        QCOMPARE(kinds.contains(K::cases), areas);
        QCOMPARE(kinds.contains(K::books), areas);
        QVERIFY(!kinds.contains(K::cpafiles));
        // The screen with a row per payload has its rows together, each its own.
        QCOMPARE(several.size(), 8);
        // Eight rows must give eight different ids. Two rows opening the same report would leave
        // seven in the set.
        QSet<QString> payloads;
        for (MSideRow *r : std::as_const(several))
            payloads.insert(r->item().screen.id());
        QCOMPARE(payloads.size(), several.size());
    }

    // Clicks move the tab that is active and leave the number of tabs alone; the row's menu is
    // what adds one.
    void rowsNavigateTheActiveTab()
    {
        MRouter router;
        MSideNav nav(*app, router);
        MSideRow *docs = row(nav, QStringLiteral("מסמכי הכנסות"));
        QVERIFY(docs);
        docs->click();
        QCOMPARE(router.tabs().size(), 1);
        QCOMPARE(router.current().top(), MScreen(K::docs));
        QVERIFY(docs->selected());
        // A document page lights its list's row; the home row is no longer lit.
        router.go(MScreen::doc(QStringLiteral("d1")));
        QVERIFY(docs->selected());
        // The lit row follows the router and not the last click, so a move made elsewhere has to
        // put out the old row as well.
        QVERIFY(!row(nav, QStringLiteral("ראשי"))->selected());
        // The report rows carry their key.
        row(nav, QStringLiteral("דוח מע״מ"))->click();
        QCOMPARE(router.current().top(), MScreen::reports(QStringLiteral("vat")));
        // The context menu opens the row's screen in a new tab after the active one.
        std::unique_ptr<QMenu> menu(row(nav, QStringLiteral("לקוחות"))->makeMenu(nullptr));
        QCOMPARE(titles(menu.get()), QStringList{QStringLiteral("פתיחה בלשונית חדשה")});
        menu->actions().first()->trigger();
        // The new tab becomes the current one, and the first tab keeps the report it was showing.
        QCOMPARE(router.tabs().size(), 2);
        QCOMPARE(router.current().top(), MScreen(K::clients));
        QCOMPARE(router.tabs().first().top(), MScreen::reports(QStringLiteral("vat")));
    }

    // This row opens a panel and has no screen behind it. A click therefore toggles a flag in the
    // router, and the row is lit for as long as the panel is open.
    void alertsRowTogglesThePanelAndCounts()
    {
        MRouter router;
        MSideNav nav(*app, router);
        MSideRow *alerts = nav.alertsRow();
        AppStores::of(*app).alerts().setAlerts(0);
        QCOMPARE(alerts->badge(), 0);
        // The column was made before the count changed, so this also checks that the badge follows
        // the store. It holds the full number, with no upper limit at 120.
        AppStores::of(*app).alerts().setAlerts(120);
        QCOMPARE(alerts->badge(), 120);
        alerts->click();
        QVERIFY(router.alertsOpen());
        QVERIFY(alerts->selected());
        alerts->click();
        QVERIFY(!router.alertsOpen());
        // There is no screen to open in a new tab, so the row answers with no menu at all.
        QVERIFY(!alerts->makeMenu(nullptr));
    }

    void collapsedSectionsAreKept()
    {
        // The stored text is split at the bars and empty parts are dropped, so stray bars do no
        // harm, and an empty text means that nothing is closed.
        QCOMPARE(MSideNav::closedOf(QStringLiteral("|דוחות||")), QSet<QString>{QStringLiteral("דוחות")});
        QVERIFY(MSideNav::closedOf(QString()).isEmpty());
        MRouter router;
        MSideNav nav(*app, router);
        // Counted before the toggles, so the check below measures the loss of rows without fixing
        // the size of the whole column.
        const int open = int(nav.rows().size());
        nav.toggle(QStringLiteral("שונות"));
        nav.toggle(QStringLiteral("דוחות"));
        // The titles are stored in sorted order and not in the order of the toggles, so the same
        // closed sections give the same text.
        QCOMPARE(UserDefaults::standard()->text(MSideNav::CLOSED_KEY), QStringLiteral("דוחות|שונות"));
        // The rows are drawn again once, from the event loop, after both toggles.
        QTRY_COMPARE(int(nav.rows().size()), open - 5 - 9);
        for (MSideSectionHead *h : nav.heads()) {
            QCOMPARE(h->collapsed(), h->title() == u"דוחות" || h->title() == u"שונות");
            // A reader hears each header as one that opens and closes its section.
            const QAccessible::State heard = QAccessible::queryAccessibleInterface(h)->state();
            QVERIFY(heard.expandable);
            QCOMPARE(bool(heard.expanded), !h->collapsed());
            QCOMPARE(bool(heard.collapsed), h->collapsed());
        }
        // A click on a header toggles its section; the stored key is the source title.
        useLang(QStringLiteral("en"));
        // The header's title stays the source text with English in force, so both this search and
        // the stored key work in either language.
        for (MSideSectionHead *h : nav.heads()) {
            if (h->title() == u"דוחות") {
                h->click();
                break;
            }
        }
        useLang(QStringLiteral("he"));
        QCOMPARE(UserDefaults::standard()->text(MSideNav::CLOSED_KEY), QStringLiteral("שונות"));
        nav.toggle(QStringLiteral("שונות"));
        // With the last section open again the stored text is empty, and no bar is left over.
        QCOMPARE(UserDefaults::standard()->text(MSideNav::CLOSED_KEY), QString());
    }

    // The start-up work runs once when the column is made and again when the pair of user and
    // business changes. A change in the alerts must not run it, or it would be repeated for every
    // new count.
    void startUpRunsPerUserAndBusiness()
    {
        MRouter router;
        MSideNav nav(*app, router);
        QCOMPARE(nav.startups(), 1);
        AppStores::of(*app).alerts().setAlerts(3);
        QCOMPARE(nav.startups(), 1);
        AppModelTest::setBusiness(*app, business(QStringLiteral("b2")));
        QCOMPARE(nav.startups(), 2);
        QCOMPARE(MSideNav::ownerOf(*app), QStringLiteral("u1|b2"));
    }

    // Starts from the single tab a router begins with, which cannot be closed: its button is
    // hidden and disabled, and its menu offers a new tab and nothing else.
    void tabStripOpensSwitchesAndCloses()
    {
        MRouter router;
        MTabBar bar(router);
        bar.resize(800, MTabBar::HEIGHT);
        QCOMPARE(bar.items().size(), 1);
        // This pointer is used until the end of the test, so the strip has to keep a tab's item
        // while other tabs come and go.
        MTabItem *first = bar.items().first();
        QVERIFY(!first->closeShown());
        QVERIFY(!first->closeButton()->isEnabled());
        std::unique_ptr<QMenu> one(first->makeMenu(nullptr));
        QCOMPARE(titles(one.get(), true), QStringList{QStringLiteral("לשונית חדשה")});

        // The first tab is moved off home beforehand, so the home screen found after the click can
        // belong only to the new tab.
        router.go(K::clients);
        bar.newTabButton()->click();
        QCOMPARE(bar.items().size(), 2);
        QCOMPARE(router.current().top(), MScreen(K::home));
        MTabItem *second = bar.items().last();
        QVERIFY(second->active());
        QVERIFY(second->closeShown());
        // The close button goes with the active tab, so it leaves the first one as soon as the
        // second takes over.
        QVERIFY(!first->closeShown());
        QCOMPARE(first->shownTitle(), QStringLiteral("לקוחות"));
        // A published title replaces the route's.
        router.putTitle(first->id(), QStringLiteral("רשימה"));
        QCOMPARE(first->shownTitle(), QStringLiteral("רשימה"));

        first->click();
        QCOMPARE(router.active(), first->id());
        std::unique_ptr<QMenu> two(first->makeMenu(nullptr));
        QCOMPARE(titles(two.get(), true).size(), 3);
        action(two.get(), QStringLiteral("סגירת שאר הלשוניות"))->trigger();
        // Closing the others from the first tab's menu leaves that tab active, with a single item
        // in the strip.
        QCOMPARE(router.tabs().size(), 1);
        QCOMPARE(router.active(), first->id());
        QCOMPARE(bar.items().size(), 1);
    }

    void tabStripFollowsTheTabKeys()
    {
        // The menu commands (next, previous, close) act on the router; the strip follows.
        MRouter router;
        MTabBar bar(router);
        bar.resize(900, MTabBar::HEIGHT);
        router.newTab(K::docs);
        router.newTab(K::clients);
        QCOMPARE(bar.items().size(), 3);
        QVERIFY(bar.items().last()->active());
        // Stepping wraps round at both ends: from the third of three tabs one step on reaches the
        // first, and one step back from there reaches the third again.
        router.nextTab(1);
        QVERIFY(bar.items().first()->active());
        router.nextTab(-1);
        QVERIFY(bar.items().last()->active());
        router.closeTab(router.active());
        QCOMPARE(bar.items().size(), 2);
        // The closed tab was the last one, so the activity passes to the tab before it, the
        // documents.
        QVERIFY(bar.items().last()->active());
        QCOMPARE(bar.items().last()->shownTitle(), QStringLiteral("מסמכי הכנסות"));
        // Items stand in reading order: the first tab at the leading edge.
        bar.setLayoutDirection(Qt::RightToLeft);
        // In a right-to-left strip the leading edge is on the right, so the first tab has the
        // larger x.
        QVERIFY(bar.items().first()->x() > bar.items().last()->x());
        bar.setLayoutDirection(Qt::LeftToRight);
        QVERIFY(bar.items().first()->x() < bar.items().last()->x());
    }

    // The strip's width is shared out between two limits. One tab in 1200 stops at 230. Three in
    // 830 get 200, between the limits. Twelve in 900 stay at 110, though together they need 1320
    // and do not fit.
    void tabsNarrowToTheirLimits_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("expected");
        QTest::newRow("one tab, wide strip") << 1 << 1200 << 230;
        QTest::newRow("three tabs") << 3 << 830 << 200;
        QTest::newRow("many tabs") << 12 << 900 << 110;
    }
    void tabsNarrowToTheirLimits()
    {
        QFETCH(int, tabs);
        QFETCH(int, width);
        QFETCH(int, expected);
        MRouter router;
        // Counts from 1 because the router already has one tab: for three tabs the loop adds two.
        for (int i = 1; i < tabs; ++i)
            router.newTab(K::home);
        MTabBar bar(router);
        bar.resize(width, MTabBar::HEIGHT);
        QCOMPARE(bar.tabWidth(), expected);
    }

    // The mark for a development server depends on the server's address and on the program's
    // arguments. The address is the same throughout, so the lists of arguments set here decide the
    // result.
    void statusBarShowsThePublishedTextAndDevMark()
    {
        MRouter router;
        MStatusBar bar(*app, router);
        QCOMPARE(bar.statusText(), QString());
        router.putStatus(router.active(), QStringLiteral("12 מסמכים"));
        QCOMPARE(bar.statusText(), QStringLiteral("12 מסמכים"));
        // The test server is on the loopback address: a development server.
        MStatusBar::setArgumentsForTests(QStringList{QStringLiteral("pelvo")});
        QVERIFY(bar.devShown());
        MStatusBar::setArgumentsForTests(QStringList{QStringLiteral("pelvo"), QStringLiteral("-nodev")});
        QVERIFY(!bar.devShown());
        // The argument has to match as a whole; one that merely begins with the same letters does
        // not take the mark away.
        MStatusBar::setArgumentsForTests(QStringList{QStringLiteral("pelvo"), QStringLiteral("-nodevx")});
        QVERIFY(bar.devShown());
        // The program that scripts/run starts against its demo server on this machine
        // is the one a person tries: it carries no mark.
        QFile run(qEnvironmentVariable("PELVO_TEST_DATA") + QStringLiteral("/../../scripts/run"));
        QVERIFY2(run.open(QIODevice::ReadOnly), qPrintable(run.fileName()));
        const QString script = QString::fromUtf8(run.readAll());
        // Captures the plain arguments that stand between the program's path and the script's own
        // "$@". With pelvo -nodev "$@" the capture is " -nodev", with its leading space. Quotes,
        // semicolons, ampersands and bars are kept out, so a match cannot run on into another
        // command.
        static const QRegularExpression started(QStringLiteral("build/Desktop/pelvo((?: [^ \"';&|]+)*) \"\\$@\""));
        const QRegularExpressionMatch start = started.match(script);
        QVERIFY2(start.hasMatch(), "scripts/run starts no build/Desktop/pelvo");
        QStringList args{QStringLiteral("pelvo")};
        // The captured text begins with a space, so the split would start with an empty argument
        // if empty parts were not skipped.
        args += start.captured(1).split(u' ', Qt::SkipEmptyParts);
        // The script's real arguments go through the same check as the lists above, so taking the
        // flag out of scripts/run fails this test.
        MStatusBar::setArgumentsForTests(args);
        QVERIFY2(!bar.devShown(), qPrintable(args.join(u' ')));
        // The replaced arguments are static and would stay for later status bars, so they are
        // taken away here.
        MStatusBar::setArgumentsForTests(std::nullopt);
    }

    // The bar keeps no history of its own. Each button acts on the router, and the title, the line
    // under it and the page's buttons are read back from the active tab.
    void topBarFollowsTheActiveTab()
    {
        MRouter router;
        MTopBar bar(*app, router);
        QVERIFY(!bar.backButton()->isEnabled());
        QVERIFY(!bar.forwardButton()->isEnabled());
        QCOMPARE(bar.titleText(), QStringLiteral("ראשי"));
        router.go(K::clients);
        QVERIFY(bar.backButton()->isEnabled());
        bar.backButton()->click();
        QCOMPARE(router.current().top(), MScreen(K::home));
        QVERIFY(bar.forwardButton()->isEnabled());
        bar.forwardButton()->click();
        QCOMPARE(router.current().top(), MScreen(K::clients));
        // After going forward again the tab stands at the end of its history, so there is nothing
        // left to go forward to.
        QVERIFY(!bar.forwardButton()->isEnabled());

        router.putTitle(router.active(), QStringLiteral("לקוחות פעילים"));
        QCOMPARE(bar.titleText(), QStringLiteral("לקוחות פעילים"));
        QVERIFY(!bar.subText());
        router.putSub(router.active(), QStringLiteral("3 of 9"));
        QCOMPARE(bar.subText(), QStringLiteral("3 of 9"));
        // Publishing an empty text takes the line away: the bar then answers with no text, not
        // with an empty one.
        router.putSub(router.active(), QString());
        QVERIFY(!bar.subText());

        RowActs acts;
        int ran = 0;
        for (int i = 0; i < 7; ++i)
            acts.append(RowAct{QString::number(i), QStringLiteral("פעולה"), Icons::Copy(), i == 0, [&ran] { ++ran; }});
        router.putActs(router.active(), acts);
        // Seven actions are published and the bar shows the first five at most as buttons. They
        // share one counter, so the value 1 after the click means that a single action ran once.
        QCOMPARE(bar.actButtons().size(), 5);
        bar.actButtons().first()->click();
        QCOMPARE(ran, 1);

        bar.newButton()->click();
        QCOMPARE(router.current().top(), MScreen(K::wclient));
    }

    // The empty search field: its placeholder in the palette's muted text in both
    // appearances, on the reading side with the caret beside it, and in the
    // language in force after a switch.
    void searchFieldLooksAndSpeaks_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("dark");
        QTest::newRow("he light") << "he" << false;
        QTest::newRow("he dark") << "he" << true;
        QTest::newRow("en dark") << "en" << true;
    }

    void searchFieldLooksAndSpeaks()
    {
        QFETCH(QString, lang);
        QFETCH(bool, dark);
        MRouter router;
        MTopBar bar(*app, router);
        useLang(lang);
        Theme::shared().setChoice(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        // The event is sent straight to the bar and handled before the call returns, so the checks
        // below need no event loop. It comes after the language and the appearance are set, as the
        // bar reads both.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&bar, &change);
        // The bar stands alone here, with no window to hand down a direction, so it is given the
        // one that goes with the language.
        bar.setLayoutDirection(Theme::direction());
        bar.resize(900, MTopBar::HEIGHT);
        QLineEdit *field = bar.searchField();
        QCOMPARE(field->placeholderText(), I18n::t(QStringLiteral("חיפוש")));
        QCOMPARE(field->palette().color(QPalette::PlaceholderText), W::c().muted.now());
        // Keeps just the horizontal part, since the field's alignment may also hold a vertical
        // flag that would spoil the comparison.
        const Qt::Alignment side = field->alignment() & (Qt::AlignLeft | Qt::AlignRight);
        QCOMPARE(side, lang == QLatin1String("he") ? Qt::AlignRight : Qt::AlignLeft);
        // The theme is shared by the whole process and init does not set it, so the light
        // appearance is put back here.
        Theme::shared().setChoice(QStringLiteral("light"));
        useLang(QStringLiteral("he"));
    }

    // Follows the field by its contents: recent searches while it is empty, neither list for one
    // letter, and matching screens for two. Spaces at the ends do not count, so "  ab " is a text
    // of two letters.
    void searchFieldOpensTheSearchPage()
    {
        MRouter router;
        MTopBar bar(*app, router);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        bar.activateWindow();
        QLineEdit *field = bar.searchField();
        // The request goes through the router and the field takes the focus in answer, perhaps a
        // little later, so the test waits for it.
        router.askSearch();
        QVERIFY(QTest::qWaitFor([field] { return field->hasFocus(); }, Hang::MS));
        QVERIFY(bar.recentShown());
        field->setText(QStringLiteral("   "));
        QTest::keyClick(field, Qt::Key_Return);
        // Return on nothing but spaces opens no page: the tab still has the one screen it started
        // with.
        QCOMPARE(router.current().stack.size(), 1);
        field->setText(QStringLiteral("א"));
        QVERIFY(!bar.navShown());
        QVERIFY(!bar.recentShown());
        field->setText(QStringLiteral("  ab "));
        QVERIFY(bar.navShown());
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(router.current().top(), MScreen::search(QStringLiteral("ab")));
        // The page gets the trimmed text, while the field keeps what was typed, spaces included.
        QCOMPARE(bar.query(), QStringLiteral("  ab "));
        QVERIFY(!field->hasFocus());
        // Escape empties the field and leaves it.
        router.askSearch();
        QVERIFY(QTest::qWaitFor([field] { return field->hasFocus(); }, Hang::MS));
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(bar.query(), QString());
        QVERIFY(!field->hasFocus());
    }

    // A screen publishes its title as it comes on screen, while the router
    // announces the move: the title stands for the tab, going to the screen and
    // coming back to it, rather than the route's own.
    void publishedTitleOutlivesTheMove()
    {
        MRouter router;
        MShell shell(*app, router);
        shell.resize(1200, 800);
        shell.show();
        const QString bank = QStringLiteral("תנועות בנק שלא בספרים");
        router.go(MScreen::bookList(QStringLiteral("bank")));
        // The route's own title is the general one, shared by the lists of this page. The next
        // line asks the router, which must prefer the title the screen published.
        QCOMPARE(router.current().top().title(), QStringLiteral("הנהלת חשבונות"));
        QCOMPARE(router.title(router.current()), bank);
        router.go(MScreen::bookList(QStringLiteral("trial")));
        QVERIFY(router.title(router.current()).startsWith(QStringLiteral("מאזן בוחן")));
        // Going back has to bring the published title with it; falling back to the route's would
        // show the general title again.
        router.back();
        QCOMPARE(router.title(router.current()), bank);
        router.forward();
        QVERIFY(router.title(router.current()).startsWith(QStringLiteral("מאזן בוחן")));
        // The screens may have asked the server for data, so the test lets those requests finish
        // before the shell and the router are destroyed.
        QVERIFY(f->server.waitForIdle());
    }

    // Switching tabs with the focus in the page: the page shown takes it (its first
    // control that takes Tab), not the window's next control at its other end (the
    // business switcher); the focus a user put in the top bar stays there.
    void aTabSwitchGivesTheFocusToThePageShown()
    {
        MRouter router;
        MShell shell(*app, router);
        shell.resize(1200, 800);
        shell.show();
        QVERIFY(QTest::qWaitForWindowActive(&shell));
        const QUuid firstId = router.active();
        router.newTab(K::clients);
        const QUuid secondId = router.active();
        // Walks Qt's focus chain, which is a ring through the whole window, until it comes back to
        // the widget it began at. It picks the first enabled, visible descendant that takes Tab,
        // or null while the page has no such control.
        const auto firstControl = [](QWidget *in) -> QWidget * {
            for (QWidget *w = in->nextInFocusChain(); w && w != in; w = w->nextInFocusChain())
                if (in->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible())
                    return w;
            return nullptr;
        };
        const auto inPage = [&](const QUuid &tab) {
            QWidget *focus = QApplication::focusWidget();
            return focus && shell.screenOf(tab)->isAncestorOf(focus);
        };
        // The second tab is the active one at this point, so the first step leaves it and the
        // second step returns to it. Each step has to start from the tab being shown, as a hidden
        // page has no visible control.
        for (const auto &step : {std::pair{secondId, firstId}, std::pair{firstId, secondId}}) {
            const QUuid from = step.first;
            const QUuid to = step.second;
            // A page may show its controls only once its data is in, so the test waits for one
            // before it sets the focus.
            QVERIFY(ModelTest::until([&] { return firstControl(shell.screenOf(from)) != nullptr; }));
            firstControl(shell.screenOf(from))->setFocus(Qt::TabFocusReason);
            QVERIFY(inPage(from));
            router.select(to);
            QVERIFY2(ModelTest::until([&] { return inPage(to); }),
                     qPrintable(QStringLiteral("the focus is on ") + (QApplication::focusWidget()
                                    ? QString::fromLatin1(QApplication::focusWidget()->metaObject()->className())
                                    : QStringLiteral("nothing"))));
        }
        shell.topBar()->searchField()->setFocus(Qt::TabFocusReason);
        router.select(firstId);
        // A focus change made by the switch could come late, so pending events run first; compared
        // at once, the focus might still be in the field and prove nothing.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), shell.topBar()->searchField());
    }

    // A tab's screen is made once and kept while other tabs are shown, so coming back finds the
    // same widget. Only its active state changes.
    void shellKeepsEveryTabsScreen()
    {
        MRouter router;
        MShell shell(*app, router);
        shell.resize(1200, 800);
        QCOMPARE(shell.screenCount(), 1);
        MScreenView *first = shell.screenOf(router.active());
        QVERIFY(first);
        QCOMPARE(DeskEnv::deskTab(first), router.active());
        const QUuid firstId = router.active();
        router.newTab(K::clients);
        QCOMPARE(shell.screenCount(), 2);
        QVERIFY(!DeskEnv::deskActive(first));
        QVERIFY(DeskEnv::deskActive(shell.screenOf(router.active())));
        router.select(firstId);
        QCOMPARE(shell.screenOf(firstId), first);
        QVERIFY(DeskEnv::deskActive(first));
        // The shell is never shown in this test, so isVisible would be false throughout.
        // isVisibleTo tells whether the bar would show together with the shell.
        QVERIFY(!shell.statusBar()->isVisibleTo(&shell));
        router.putStatus(firstId, QStringLiteral("7 שורות"));
        QVERIFY(shell.statusBar()->isVisibleTo(&shell));
        router.putStatus(firstId, QString());
        // The bar takes room only while the active tab has a status text, and an empty one hides
        // it again.
        QVERIFY(!shell.statusBar()->isVisibleTo(&shell));
        QVERIFY(!shell.alertsPanel());
        router.setAlertsOpen(true);
        QVERIFY(shell.alertsPanel());
        QVERIFY(shell.alertsPanel()->isVisibleTo(&shell));
        // The panel leaves 225 of the window's width free: 1200 less 225 makes it 975 wide.
        QCOMPARE(shell.alertsPanel()->width(), 1200 - 225);
        // Escape closes the panel; the next opening makes a new one.
        QTest::keyClick(shell.alertsPanel(), Qt::Key_Escape);
        // Escape goes through the router's flag, so the alerts row and the shell agree that the
        // panel is closed. The shell then holds no panel until the next opening.
        QVERIFY(!router.alertsOpen());
        QVERIFY(!shell.alertsPanel());
        router.closeOthers(firstId);
        QCOMPARE(shell.screenCount(), 1);
        // The closed tab's screen goes now, while the application model it reads lives.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

PELVO_TEST_MAIN(TestShellNav)
#include "tst_shell_nav.moc"
#include "tests/server/Hang.h"
