// Where the keyboard stands once a page opens, over the demo in the whole window,
// as a keyboard user or a screen reader meets it: signed in, on the home page's
// first control; a page opened from the side column by a click, or from a row of
// a list, on the new page's first control that takes Tab; a page opened from the
// side column by the keyboard, still on the side column's row, so that the next
// screen is a step of the arrows away; the top bar's search field keeps a focus
// put there; a sheet opened from a page's button by Return, through the window
// as a keyboard sends it, opens, and Escape gives the focus back to the button.

#include "Core/data/I18n.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/editor/EditorModel.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Clients/MNewClientSheet.h"
#include "Desktop/Components/FocusRing.h"
#include "Desktop/App/MRoot.h"
#include "Desktop/Components/TabOrder.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MOfferCard.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Editor/MEditor.h"
#include "Desktop/Editor/Wizard/MWizType.h"
#include "Desktop/Editor/Wizard/WizTile.h"
#include "Desktop/Home/MHome.h"
#include "Desktop/Rentals/MRentalPane.h"
#include "Desktop/Rentals/MRentalsTable.h"
#include "Desktop/Reports/MReportSheet.h"
#include "Desktop/Reports/MReports.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Window/MBusinessSwitcher.h"
#include "Desktop/Window/MScreenView.h"
#include "Desktop/Window/MShell.h"
#include "Desktop/Window/MSideNav.h"
#include "Desktop/Window/MSideSectionHead.h"
#include "Desktop/Window/MSideRow.h"
#include "Desktop/Window/MTopBar.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"
#include "tests/server/DemoAccountant.h"
#include "tests/server/DemoService.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <memory>
#include <tuple>

using namespace AppTest;
using K = MScreen::Kind;

namespace {

QWidget *focused()
{
    return QApplication::focusWidget();
}

QString named(const QWidget *w)
{
    if (!w)
        return QStringLiteral("nothing");
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(w));
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()),
                                         face ? face->text(QAccessible::Name) : QString());
}

// Signs in as the demo's accountant, the one user with client files to keep.
constexpr const char *ACCOUNTANT = "accountant";

AppModel *readyAccountant(Fixture &f)
{
    if (!f.startDemo())
        return nullptr;
    AppModel &m = f.make();
    if (!outcomeOf(m.login(QString::fromLatin1(DemoAccountant::ACCOUNTANT_EMAIL), QStringLiteral("x"))).isEmpty())
        return nullptr;
    return until([&] { return m.phase() == Phase::ready && BusinessStore::of(m).business(); }) ? &m : nullptr;
}

// The page the active tab shows.
QWidget *pageOf(MShell &shell, MRouter &router)
{
    MScreenView *view = shell.screenOf(router.active());
    return view ? view->current() : nullptr;
}

// The first control of the page that Tab reaches, in Tab's own order.
QWidget *firstControl(MShell &shell, QWidget *page)
{
    for (QWidget *w : MTabOrder::order(shell.window()))
        if (page && page->isAncestorOf(w))
            return w;
    return nullptr;
}

// The side column's row that opens a screen of this kind.
MSideRow *sideRow(MShell &shell, K kind)
{
    for (MSideRow *row : shell.sideNav()->rows())
        if (row->item().screen.kind() == kind)
            return row;
    return nullptr;
}

// Whether the focus is on a control of the page that Tab reaches, which a reader
// names; `first`: its first one (a page whose content does not grow above its
// first control once it is read).
bool onPageControl(MShell &shell, MRouter &router, bool first)
{
    QWidget *page = pageOf(shell, router);
    QWidget *focus = focused();
    if (!page || !focus || !page->isAncestorOf(focus))
        return false;
    if (first)
        return focus == firstControl(shell, page);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(focus);
    return MTabOrder::order(shell.window()).contains(focus) && face && !face->text(QAccessible::Name).trimmed().isEmpty();
}

} // namespace

class TestKeysWalk : public QObject
{
    Q_OBJECT

    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
    MRouter router;
    std::unique_ptr<MRoot> root;
    MShell *shell = nullptr;

    // Signed in to the demo's business (null: the first).
    bool signedIn(const char *business = nullptr);
    // In that language, signed in to the demo's business (or as the accountant), the
    // window on the screen once it has settled.
    bool shownOn(const QString &lang, const QString &business, const MScreen &screen);
    // The window of the signed-in app shown and active, its shell up.
    bool windowShown();
    bool shellShown()
    {
        return until([&] { return (shell = root->findChild<MShell *>()) != nullptr; }) && settle();
    }

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        MTabOrder::install();
    }

    void init()
    {
        useLang(QStringLiteral("he"));
        f = std::make_unique<Fixture>();
    }

    void cleanup()
    {
        shell = nullptr;
        root.reset();
        app = nullptr;
        f.reset();
        router.reset();
    }

    // Signed in through the sign-in screen: the keyboard on the home page's first control.
    void signingInLandsOnTheHomePage();
    // A page opened by a click on the side column, from a row of a list, or in a
    // new tab: its first control.
    void aPageOpenedTakesTheFocus();
    // A page opened lands the keyboard where its own work starts, once that has
    // come: the home on its first card (the clients'), not on the offer above it;
    // the type step on its client's "change"; the editor, opened on a draft or made from
    // the type step's tile by Return, on its form's first field (the client's),
    // never on the steps' "home" over them,
    // whose Return would leave the draft, nor on the side column's switcher.
    void aPageLandsWhereItsWorkStarts_data();
    void aPageLandsWhereItsWorkStarts();
    // The side column and the top bar keep a focus put there.
    void aFocusOutsideThePageStays();
    // The business switcher's menu opened from the keyboard (Space, Return) starts
    // on its first item that works, told to a reader as the focus; opened by a
    // click, on none.
    void theSwitcherMenuStartsAsItWasOpened_data();
    void theSwitcherMenuStartsAsItWasOpened();
    // A tenant's lease opened from its row of the rentals by the keyboard opens its
    // tenant's page with no window of its own on the way (the program's window
    // stays the active one), and the keyboard lands on the lease pane's first
    // control, where it fell on a frame of the page no reader names.
    void aLeaseOpenedFromItsRowTakesTheFocus();
    // The side column's rows are one stop of Tab, which comes in on the row of
    // the page shown; the arrows, Home and End step within it, each row told to a
    // reader as the list's current item, and Space opens the row.
    void theSideColumnIsOneStop_data();
    void theSideColumnIsOneStop();
    // Return on a page's button opens its sheet; Escape closes it, the focus back on
    // the button, drawn as the keyboard's focus.
    void aSheetGivesTheFocusBack();
    // A round of Tab from a page's first control comes back to it: nothing traps
    // the keyboard, each stop is one that Tab's order lists and shows, and the
    // page's own controls are one run of the round (region by region).
    void tabGoesRoundThePages_data();
    void tabGoesRoundThePages();
    // A sheet of a page opened by Return on the control named: Tab and Shift-Tab
    // go round its own controls only and come back to where they started, every
    // stop one a reader names; Escape leaves it with the keyboard back on that
    // control.
    void theSheetsHoldTab_data();
    void theSheetsHoldTab();
    // Each report of the hub opened by Return on its row: the sheet opens on its
    // first control, Tab goes round inside it, Escape leaves it and the keyboard
    // is back on the row.
    void theReportsSheetsByKeys();
};

void TestKeysWalk::signingInLandsOnTheHomePage()
{
    QVERIFY(f->startDemo());
    AppModel &m = f->make();
    root = std::make_unique<MRoot>(m, router);
    root->resize(1280, 820);
    root->show();
    QApplication::setActiveWindow(root.get());
    QVERIFY(QTest::qWaitForWindowActive(root.get()));
    QVERIFY(until([&] { return root->screen() == MRoot::Screen::signIn; }));
    QLineEdit *mail = nullptr;
    QVERIFY(until([&] { return (mail = root->findChild<QLineEdit *>()) && mail->isVisible(); }));
    mail->setFocus(Qt::TabFocusReason);
    QVERIFY(outcomeOf(m.demoLogin()).isEmpty());
    QVERIFY(until([&] { return m.phase() == Phase::ready && BusinessStore::of(m).business(); }));
    QVERIFY(shellShown());
    // The home page's offers may come above its cards once they are read: the
    // focus stays where it landed, on a control of the page.
    QVERIFY2(settle() && onPageControl(*shell, router, false),
             qPrintable(QStringLiteral("the focus is on ") + named(focused()) + QStringLiteral(", not on ")
                        + named(firstControl(*shell, pageOf(*shell, router)))));
}

bool TestKeysWalk::shownOn(const QString &lang, const QString &business, const MScreen &screen)
{
    useLang(lang);
    app = business == QLatin1String(ACCOUNTANT) ? readyAccountant(*f) : readyDemoIn(*f, business);
    if (!app || !windowShown())
        return false;
    router.go(screen);
    return until([&] { return router.current().top().kind() == screen.kind(); }) && settle();
}

bool TestKeysWalk::signedIn(const char *business)
{
    app = business ? readyDemoIn(*f, QString::fromLatin1(business)) : readyDemo(*f);
    return app && windowShown();
}

bool TestKeysWalk::windowShown()
{
    root = std::make_unique<MRoot>(*app, router);
    root->resize(1280, 820);
    root->show();
    QApplication::setActiveWindow(root.get());
    return QTest::qWaitForWindowActive(root.get()) && shellShown();
}

void TestKeysWalk::aPageOpenedTakesTheFocus()
{
    QVERIFY(signedIn());
    const auto landed = [&](const char *how, bool first = true) {
        // The page has what it reads, and the work queued for it has run.
        const bool on = settle() && onPageControl(*shell, router, first);
        if (!on)
            qWarning("%s: the focus is on %s, not on %s", how, qPrintable(named(focused())),
                     qPrintable(named(firstControl(*shell, pageOf(*shell, router)))));
        return on;
    };
    QVERIFY(landed("the home page", false));

    // A click on the side column's row leaves the focus where it was, in the page
    // that goes.
    MSideRow *docs = sideRow(*shell, K::docs);
    QVERIFY(docs);
    QTest::mouseClick(docs, Qt::LeftButton);
    QVERIFY(until([&] { return router.current().top().kind() == K::docs; }));
    QVERIFY(settle());
    QVERIFY(landed("the documents opened by a click"));

    // A row of the list opened from the keyboard.
    MDeskTable *table = nullptr;
    QVERIFY(until([&] {
        for (MDeskTable *t : pageOf(*shell, router)->findChildren<MDeskTable *>())
            if (t->isVisible() && t->rowCount() > 0)
                table = t;
        return table != nullptr;
    }));
    table->setFocus(Qt::TabFocusReason);
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Return);
    QVERIFY(until([&] { return router.current().top().kind() == K::doc; }));
    QVERIFY(settle());
    QVERIFY(landed("a document opened from its row"));

    // A new tab, from a page's control.
    router.newTab(MScreen(K::clients));
    QVERIFY(settle());
    QVERIFY(landed("the clients in a new tab"));
}

void TestKeysWalk::aPageLandsWhereItsWorkStarts_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("page");
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")})
        for (const char *page : {"home", "the type step", "a new draft without a client", "a new draft for a client",
                                 "a draft with lines"})
            QTest::addRow("%s, %s", page, qPrintable(lang)) << lang << QString::fromLatin1(page);
}

void TestKeysWalk::aPageLandsWhereItsWorkStarts()
{
    QFETCH(QString, lang);
    QFETCH(QString, page);
    useLang(lang);
    QVERIFY(signedIn());
    // Whether the keyboard is on the control (or on the field it hands its focus to).
    const auto on = [](const QWidget *w) { return w && focused() && (focused() == w || w->focusProxy() == focused()); };
    QWidget *expected = nullptr;
    if (page == u"home") {
        MHome *home = nullptr;
        const auto homeShown = [&] {
            return until([&] {
                home = qobject_cast<MHome *>(pageOf(*shell, router));
                return home && home->clientsHead() && home->clientsHead()->isVisible();
            });
        };
        // The offer above the cards, which the keyboard passes by.
        const auto offered = [&] {
            const QList<MOfferCard *> offers = home->findChildren<MOfferCard *>();
            return std::any_of(offers.cbegin(), offers.cend(), [](const MOfferCard *o) { return o->isVisible(); });
        };
        QVERIFY(homeShown());
        QVERIFY(until(offered));
        // The home opened again from the side column, the offer read before it opens.
        for (const K kind : {K::docs, K::home}) {
            QTest::mouseClick(sideRow(*shell, kind), Qt::LeftButton);
            QVERIFY(until([&] { return router.current().top().kind() == kind; }));
            QVERIFY(settle());
        }
        QVERIFY(homeShown() && offered());
        expected = firstControl(*shell, home->clientsHead());
    } else if (page == u"the type step") {
        // Its client's "שינוי" above the tiles, past the steps over it.
        router.go(MScreen::wtype(QStringLiteral("c-demo-1")));
        QVERIFY(until([&] {
            auto *step = qobject_cast<MWizType *>(pageOf(*shell, router));
            const QList<QWidget *> stops = step ? MTabOrder::order(shell->window()) : QList<QWidget *>();
            const auto change = std::find_if(stops.cbegin(), stops.cend(), [&](QWidget *w) {
                QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
                return qobject_cast<MLink *>(w) && step->isAncestorOf(w) && face
                       && face->text(QAccessible::Name) == I18n::t(QStringLiteral("שינוי"));
            });
            expected = change != stops.cend() && step->tile(QStringLiteral("tax_invoice")) ? *change : nullptr;
            return expected != nullptr;
        }));
        QVERIFY(settle());
    } else {
        MEditor *editor = nullptr;
        if (page == u"a draft with lines") {
            router.go(MScreen::editor(QStringLiteral("d-demo-e1")));
        } else {
            // The type step's tile pressed from the keyboard makes the draft.
            router.go(MScreen::wtype(page == u"a new draft for a client" ? QStringLiteral("c-demo-1")
                                                                         : QStringLiteral("none")));
            WizTile *tile = nullptr;
            QVERIFY(until([&] {
                auto *step = qobject_cast<MWizType *>(pageOf(*shell, router));
                tile = step ? step->tile(QStringLiteral("tax_invoice")) : nullptr;
                return tile && tile->isVisible() && tile->isEnabled();
            }));
            QVERIFY(settle());
            tile->setFocus(Qt::TabFocusReason);
            QTest::keyClick(root->windowHandle(), Qt::Key_Return);
        }
        QVERIFY(until([&] {
            editor = qobject_cast<MEditor *>(pageOf(*shell, router));
            return editor && editor->model()->detail().has_value();
        }));
        QVERIFY(settle());
        if (page == u"a new draft without a client")
            QVERIFY(!editor->model()->client());
        else if (page == u"a new draft for a client")
            QVERIFY(editor->model()->client() && editor->lineRows() == 0);
        else
            QVERIFY(editor->lineRows() > 0);
        expected = editor->clientLink();
    }
    QVERIFY(expected && expected->isVisible());
    QVERIFY2(until([&] { return on(expected); }),
             qPrintable(QStringLiteral("the focus is on ") + named(focused()) + QStringLiteral(", not on ")
                        + named(expected)));
    // Drawn as the keyboard's focus, and it stays there.
    QVERIFY(settle() && on(expected));
    if (!qobject_cast<MFloatField *>(expected))
        QCOMPARE(FocusRing::target(), expected);
}

void TestKeysWalk::aLeaseOpenedFromItsRowTakesTheFocus()
{
    QVERIFY(signedIn(DemoService::LANDLORD_BUSINESS));
    router.go(MScreen(K::rentals));
    QVERIFY(until([&] { return router.current().top().kind() == K::rentals; }));
    QVERIFY(settle());
    MRentalsTable *table = nullptr;
    QVERIFY(until([&] {
        for (MRentalsTable *t : pageOf(*shell, router)->findChildren<MRentalsTable *>())
            if (t->isVisible() && !t->leaseIds().isEmpty())
                table = t;
        return table != nullptr;
    }));
    // The first lease's line (the buildings' and drafts' lines come before).
    int line = 0;
    while (line < table->rowCount() && !table->leaseIds().contains(table->rowId(line)))
        ++line;
    QVERIFY(line < table->rowCount());
    const QString lease = table->rowId(line);
    table->setFocus(Qt::TabFocusReason);
    // Any window the opening shows on the way, which would take the keyboard from
    // the program's own.
    struct Windows : QObject
    {
        QStringList shown;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow())
                shown.append(QString::fromLatin1(o->metaObject()->className()));
            return false;
        }
    } windows;
    qApp->installEventFilter(&windows);
    for (int i = 0; i <= line; ++i)
        QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Return);
    // A lease with a tenant opens on its tenant's page, the lease's pane in front.
    QVERIFY(until([&] { return router.current().top().kind() == K::client; }));
    QCOMPARE(AppStores::of(*app).rentals().handOver().opened, lease);
    QVERIFY(settle());
    qApp->removeEventFilter(&windows);
    QVERIFY2(windows.shown.isEmpty(), qPrintable(QStringLiteral("windows shown: ") + windows.shown.join(u", ")));
    // The program's window is still the active one, the keyboard in it.
    QVERIFY(root->isActiveWindow());
    QVERIFY(focused() && root->isAncestorOf(focused()));
    // The keyboard on the lease pane's first control, once the pane shows one.
    MRentalPane *pane = nullptr;
    QVERIFY(until([&] {
        pane = pageOf(*shell, router)->findChild<MRentalPane *>();
        return pane && firstControl(*shell, pane) && focused() == firstControl(*shell, pane);
    }));
    QVERIFY2(onPageControl(*shell, router, false),
             qPrintable(QStringLiteral("the focus is on ") + named(focused()) + QStringLiteral(", not on ")
                        + named(firstControl(*shell, pane))));
}

void TestKeysWalk::theSwitcherMenuStartsAsItWasOpened_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("onFirst");
    QTest::newRow("space") << QStringLiteral("space") << true;
    QTest::newRow("return") << QStringLiteral("return") << true;
    QTest::newRow("click") << QStringLiteral("click") << false;
}

void TestKeysWalk::theSwitcherMenuStartsAsItWasOpened()
{
    QFETCH(QString, how);
    QFETCH(bool, onFirst);
    QVERIFY(signedIn());
    MBusinessSwitcher *switcher = shell->sideNav()->switcher();
    switcher->setFocus(Qt::TabFocusReason);
    QVERIFY(until([&] { return switcher->hasFocus(); }));
    if (how == u"space")
        QTest::keyClick(switcher, Qt::Key_Space);
    else if (how == u"return")
        QTest::keyClick(switcher, Qt::Key_Return);
    else
        QTest::mouseClick(switcher, Qt::LeftButton);
    QMenu *menu = nullptr;
    QVERIFY(until([&] {
        for (QMenu *m : switcher->findChildren<QMenu *>())
            if (m->isVisible())
                menu = m;
        return menu != nullptr;
    }));
    const QList<QAction *> items = menu->actions();
    const auto first = std::find_if(items.cbegin(), items.cend(), [](const QAction *a) {
        return a->isVisible() && a->isEnabled() && !a->isSeparator();
    });
    QVERIFY(first != items.cend());
    QCOMPARE(menu->activeAction(), onFirst ? *first : nullptr);
    menu->close();
}

void TestKeysWalk::aFocusOutsideThePageStays()
{
    QVERIFY(signedIn());
    // A page opened from the side column by the keyboard: the row keeps it.
    MSideRow *clients = sideRow(*shell, K::clients);
    QVERIFY(clients);
    clients->setFocus(Qt::TabFocusReason);
    QTest::keyClick(clients, Qt::Key_Return);
    QVERIFY(until([&] { return router.current().top().kind() == K::clients; }));
    QVERIFY(settle());
    QVERIFY2(focused() == clients, qPrintable(QStringLiteral("the focus went to ") + named(focused())));

    // The top bar's search field, while a page opens under it.
    QLineEdit *search = shell->topBar()->searchField();
    search->setFocus(Qt::TabFocusReason);
    router.go(MScreen(K::items));
    QVERIFY(settle());
    QVERIFY2(focused() == search, qPrintable(QStringLiteral("the focus went to ") + named(focused())));
}

namespace {

void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(focused(), key, mods);
}

// A row or head of the side column.
bool sidePart(MShell &shell, const QWidget *w)
{
    return w && shell.sideNav()->stops().contains(const_cast<QWidget *>(w));
}

} // namespace

void TestKeysWalk::theSideColumnIsOneStop_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("he") << QStringLiteral("he");
    QTest::newRow("en") << QStringLiteral("en");
}

void TestKeysWalk::theSideColumnIsOneStop()
{
    QFETCH(QString, lang);
    useLang(lang);
    QVERIFY(signedIn());
    MSideNav *side = shell->sideNav();
    const QList<QWidget *> stops = side->stops();
    QVERIFY(stops.size() > 10);

    // A round of Tab from the page's first control.
    QWidget *start = firstControl(*shell, pageOf(*shell, router));
    QVERIFY(start);
    start->setFocus(Qt::TabFocusReason);
    const qsizetype most = 2 * MTabOrder::fields(shell->window()).size();
    QList<QWidget *> round{start};
    for (qsizetype i = 0; i < most; ++i) {
        press(Qt::Key_Tab);
        if (focused() == start)
            break;
        round.append(focused());
    }
    QCOMPARE(focused(), start);
    QList<QWidget *> inSide;
    for (QWidget *w : std::as_const(round))
        if (sidePart(*shell, w))
            inSide.append(w);
    QCOMPARE(inSide.size(), 1);
    MSideRow *home = sideRow(*shell, K::home);
    QVERIFY(home && home->selected());
    QCOMPARE(inSide.first(), home);
    QVERIFY(round.contains(static_cast<QWidget *>(side->switcher())));
    QVERIFY(round.contains(static_cast<QWidget *>(shell->topBar()->searchField())));

    // The arrows within it, each row a list's item that has the focus, which the
    // toolkit tells a reader as the focus comes to it.
    home->setFocus(Qt::TabFocusReason);
    const auto stepTo = [&](Qt::Key key, QWidget *to) {
        press(key);
        if (focused() != to) {
            qWarning("%s went to %s, not to %s", qPrintable(QKeySequence(key).toString()), qPrintable(named(focused())),
                     qPrintable(named(to)));
            return false;
        }
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(to);
        const bool told = face->state().focused && face->parent() && face->parent()->role() == QAccessible::List;
        if (!told)
            qWarning("%s: no list's item with the focus to a reader", qPrintable(named(to)));
        return told;
    };
    const qsizetype at = stops.indexOf(home);
    QVERIFY(at >= 0);
    QVERIFY(stepTo(Qt::Key_Down, stops.at(at + 1)));
    QVERIFY(stepTo(Qt::Key_Up, home));
    QVERIFY(stepTo(Qt::Key_End, stops.last()));
    QVERIFY(stepTo(Qt::Key_Home, stops.first()));
    QVERIFY(stepTo(Qt::Key_Up, stops.first())); // the top holds
    MSideRow *clients = sideRow(*shell, K::clients);
    QVERIFY(clients);
    for (qsizetype i = 0; i < stops.size() && focused() != clients; ++i)
        press(Qt::Key_Down);
    QCOMPARE(focused(), clients);

    // Space opens the row, and the focus stays on it.
    press(Qt::Key_Space);
    QVERIFY(until([&] { return router.current().top().kind() == K::clients; }));
    QVERIFY(settle());
    QCOMPARE(focused(), clients);
    // Tab goes on out of the column; Shift-Tab comes back in on the row of the page shown.
    press(Qt::Key_Tab);
    QVERIFY2(!sidePart(*shell, focused()), qPrintable(named(focused())));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), clients);

    // Return on a section's head closes the section and opens it again, the
    // keyboard staying on the head the column is made again with.
    MSideSectionHead *head = side->heads().value(0);
    QVERIFY(head);
    const QString section = head->title();
    const qsizetype rowsOpen = side->rows().size();
    for (qsizetype i = 0; i < stops.size() && focused() != head; ++i)
        press(Qt::Key_Up);
    QCOMPARE(focused(), head);
    for (const bool closing : {true, false}) {
        press(Qt::Key_Return);
        QVERIFY(until([&] { return (side->rows().size() < rowsOpen) == closing; }));
        QVERIFY(settle());
        const auto *on = qobject_cast<MSideSectionHead *>(focused());
        QVERIFY2(on && on->title() == section, qPrintable(named(focused())));
    }
}

void TestKeysWalk::aSheetGivesTheFocusBack()
{
    QVERIFY(signedIn());
    router.go(MScreen(K::clients));
    QAbstractButton *add = nullptr; // a desk bar's small button, which is Qt's plain button
    QVERIFY(until([&] {
        QWidget *page = pageOf(*shell, router);
        add = page ? page->findChild<QAbstractButton *>(QStringLiteral("newclient")) : nullptr;
        return add && add->isVisible();
    }));
    QVERIFY(settle());
    add->setFocus(Qt::TabFocusReason);
    QCOMPARE(FocusRing::target(), add);
    QTest::keyClick(root->windowHandle(), Qt::Key_Return);
    QPointer<MNewClientSheet> sheet;
    QVERIFY2(until([&] { return (sheet = root->findChild<MNewClientSheet *>()) && sheet->isVisible(); }),
             qPrintable(QStringLiteral("no sheet; the focus is on ") + named(focused())));
    QLineEdit *name = sheet->findChildren<QLineEdit *>().value(0);
    QCOMPARE(focused(), name);
    QTest::keyClick(root->windowHandle(), Qt::Key_Escape);
    QVERIFY(until([&] { return !sheet || !sheet->isVisible(); }));
    QVERIFY(settle());
    QVERIFY2(focused() == add, qPrintable(QStringLiteral("the focus went to ") + named(focused())));
    QCOMPARE(FocusRing::target(), add);
}

void TestKeysWalk::tabGoesRoundThePages_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("business");
    QTest::addColumn<MScreen>("screen");
    const QString landlord = QString::fromLatin1(DemoService::LANDLORD_BUSINESS);
    const QString law = QString::fromLatin1(DemoService::LAW_BUSINESS);
    const QString first = QString::fromLatin1(DemoService::FIRST_BUSINESS);
    const QList<std::tuple<const char *, QString, MScreen>> pages{
        {"the landlord's rentals", landlord, MScreen(K::rentals)},
        {"the law office's cases", law, MScreen(K::cases)},
        {"a case's page", law, MScreen::lcase(QStringLiteral("case-1"))},
        {"the client-money register", law, MScreen(K::caseTrust)},
        {"payroll", first, MScreen(K::payroll)},
        {"the reports", first, MScreen::reports()},
        {"the business's settings", first, MScreen(K::settings)},
        {"the program's settings", first, MScreen(K::appsettings)},
        {"the documents' settings", first, MScreen(K::docsettings)},
        {"the account's settings", first, MScreen(K::acctsettings)},
        {"the users", first, MScreen(K::users)},
        {"the import", first, MScreen(K::importer)},
        {"a payroll month", first, MScreen::payrollMonth(QStringLiteral("2026-11"))},
        {"the add-ons", first, MScreen::market(QString())},
        {"an add-on's page", first, MScreen::addon(QStringLiteral("ai"))},
        {"the accountant's page", first, MScreen::addon(QStringLiteral("cpa"))},
        {"the recurring documents", first, MScreen(K::recurring)},
        {"the accountant's files", QString::fromLatin1(ACCOUNTANT), MScreen(K::cpafiles)},
    };
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")})
        for (const auto &[name, business, screen] : pages)
            QTest::addRow("%s, %s", name, qPrintable(lang)) << lang << business << screen;
}

void TestKeysWalk::tabGoesRoundThePages()
{
    QFETCH(QString, lang);
    QFETCH(QString, business);
    QFETCH(MScreen, screen);
    QVERIFY(shownOn(lang, business, screen));
    QWidget *page = pageOf(*shell, router);
    QVERIFY(page);
    QWidget *start = firstControl(*shell, page);
    QVERIFY2(start, "the page has no control Tab reaches");
    start->setFocus(Qt::TabFocusReason);
    QVERIFY2(focused() == start, qPrintable(named(start) + QStringLiteral(" takes no focus; it is on ") + named(focused())));

    const QList<QWidget *> listed = MTabOrder::order(shell->window());
    const qsizetype most = 2 * listed.size() + 2;
    QList<QWidget *> round{start};
    for (qsizetype i = 0; i < most; ++i) {
        QWidget *from = focused();
        press(Qt::Key_Tab);
        QWidget *at = focused();
        QVERIFY2(at && at != from, qPrintable(QStringLiteral("Tab stays on ") + named(from)));
        QVERIFY2(at->isVisible() && MTabOrder::order(shell->window()).contains(at),
                 qPrintable(QStringLiteral("Tab stopped on ") + named(at) + QStringLiteral(", which it does not list")));
        if (at == start)
            break;
        round.append(at);
    }
    QVERIFY2(focused() == start, "Tab did not come back round");
    // The page's controls one after the other, entered once.
    qsizetype runs = 0;
    bool inPage = false;
    for (QWidget *w : std::as_const(round)) {
        const bool here = page->isAncestorOf(w);
        if (here && !inPage)
            ++runs;
        inPage = here;
    }
    if (inPage && page->isAncestorOf(round.first()) && runs > 1)
        --runs; // the run that wraps round to the start
    QCOMPARE(runs, qsizetype(1));
    // Each control of the page that Tab lists was reached.
    for (QWidget *w : listed)
        if (page->isAncestorOf(w))
            QVERIFY2(round.contains(w), qPrintable(named(w) + QStringLiteral(" was not reached")));
}

void TestKeysWalk::theSheetsHoldTab_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("business");
    QTest::addColumn<MScreen>("screen");
    QTest::addColumn<QString>("control");
    const QString first = QString::fromLatin1(DemoService::FIRST_BUSINESS);
    const QList<std::tuple<const char *, QString, MScreen, const char *>> sheets{
        {"business settings, new business", first, MScreen(K::settings), "הוספת עסק חדש"},
        {"app settings, mail", first, MScreen(K::appsettings), "עריכת אימייל החשבון"},
        {"add-on AI, the connect guide", first, MScreen::addon(QStringLiteral("ai")), "חיבור אפליקציה"},
        {"add-on API, a new key", first, MScreen::addon(QStringLiteral("api")), "מפתח חדש"},
    };
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")})
        for (const auto &[name, business, screen, control] : sheets)
            QTest::addRow("%s, %s", name, qPrintable(lang)) << lang << business << screen << QString::fromUtf8(control);
}

void TestKeysWalk::theSheetsHoldTab()
{
    QFETCH(QString, lang);
    QFETCH(QString, business);
    QFETCH(MScreen, screen);
    QFETCH(QString, control);
    QVERIFY(shownOn(lang, business, screen));
    // The control, by the name a reader hears, among those Tab reaches.
    const QString said = I18n::t(control);
    QWidget *opener = nullptr;
    QStringList offered;
    const bool shown = until([&] {
        offered.clear();
        QWidget *page = pageOf(*shell, router);
        for (QWidget *w : MTabOrder::order(shell->window())) {
            if (!page || !page->isAncestorOf(w))
                continue;
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
            const QString heard = face ? face->text(QAccessible::Name).trimmed() : QString();
            if (heard == said || heard.startsWith(said + u' ')) {
                opener = w;
                return true;
            }
            offered.append(heard);
        }
        return false;
    });
    QVERIFY2(shown, qPrintable(QStringLiteral("no control named \"%1\"; offered: %2").arg(said, offered.join(u" | "))));
    const QPointer<QWidget> opened = opener;
    opener->setFocus(Qt::TabFocusReason);
    QTest::keyClick(root->windowHandle(), Qt::Key_Return);
    // The sheet: the modal layer the keyboard is in.
    QPointer<QWidget> sheet;
    QVERIFY2(until([&] {
        QWidget *scope = MTabOrder::scopeFor(focused());
        if (scope && scope->isVisible() && opened && !scope->isAncestorOf(opened) && scope->isAncestorOf(focused()))
            sheet = scope;
        return sheet != nullptr;
    }),
             qPrintable(QStringLiteral("no sheet; the focus is on ") + named(focused())));
    QVERIFY(settle());
    // Still in the sheet once what it reads has come, which may make it again.
    QVERIFY2(until([&] {
        QWidget *scope = MTabOrder::scopeFor(focused());
        sheet = scope && scope->isVisible() && scope->isAncestorOf(focused()) ? scope : nullptr;
        return sheet != nullptr;
    }),
             qPrintable(QStringLiteral("the focus went out of the sheet to ") + named(focused())));
    const QList<QWidget *> inside = MTabOrder::order(sheet);
    QVERIFY(!inside.isEmpty());
    QWidget *start = focused();
    QVERIFY2(inside.contains(start), qPrintable(QStringLiteral("the sheet opens on ") + named(start)));
    for (const bool back : {false, true}) {
        QStringList round;
        for (qsizetype i = 0; i <= inside.size(); ++i) {
            QTest::keyClick(root->windowHandle(), back ? Qt::Key_Backtab : Qt::Key_Tab,
                            back ? Qt::ShiftModifier : Qt::NoModifier);
            QWidget *at = focused();
            QVERIFY2(sheet && at && sheet->isAncestorOf(at),
                     qPrintable(QStringLiteral("Tab left the sheet for ") + named(at) + QStringLiteral(" after ")
                                + round.join(u", ")));
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(at);
            QVERIFY2(face && !face->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(QStringLiteral("Tab stopped on a control with no name: ") + named(at)));
            if (at == start)
                break;
            round.append(named(at));
        }
        QVERIFY2(focused() == start, qPrintable(QStringLiteral("Tab did not come round: ") + round.join(u", ")));
    }
    QTest::keyClick(root->windowHandle(), Qt::Key_Escape);
    QVERIFY2(until([&] { return !sheet || !sheet->isVisible(); }), "Escape left the sheet open");
    QVERIFY(settle());
    // On the control, or on the one of its name the page made in its place meanwhile.
    QAccessibleInterface *back = focused() ? QAccessible::queryAccessibleInterface(focused()) : nullptr;
    QVERIFY2(back && pageOf(*shell, router)->isAncestorOf(focused()) && back->text(QAccessible::Name).trimmed() == said,
             qPrintable(QStringLiteral("the focus went to ") + named(focused()) + (opened ? QString() : QStringLiteral(" (the control was made again)"))));
}

void TestKeysWalk::theReportsSheetsByKeys()
{
    QVERIFY(signedIn());
    router.go(MScreen::reports());
    MReports *hub = nullptr;
    QVERIFY(until([&] { return (hub = qobject_cast<MReports *>(pageOf(*shell, router))) && !hub->rowKeys().isEmpty(); }));
    QVERIFY(settle());
    int opened = 0;
    for (const QString &key : hub->rowKeys()) {
        if (key == u"export" || key == u"yearend")
            continue; // pages of their own, not sheets
        MRowButton *row = hub->rowButton(key);
        QVERIFY(row);
        if (!row->isEnabled() || !row->isVisible())
            continue;
        row->setFocus(Qt::TabFocusReason);
        QTest::keyClick(root->windowHandle(), Qt::Key_Return);
        QVERIFY2(until([&] { return hub->sheet() && hub->sheet()->isVisible(); }), qPrintable(key));
        QVERIFY(settle());
        QPointer<MReportSheet> sheet = hub->sheet();
        const QList<QWidget *> inside = MTabOrder::order(sheet);
        QVERIFY2(!inside.isEmpty(), qPrintable(key));
        QVERIFY2(focused() && focused() != sheet && sheet->isAncestorOf(focused()) && inside.contains(focused()),
                 qPrintable(key + QStringLiteral(": the sheet opens with the focus on ") + named(focused())));
        QWidget *start = focused();
        for (qsizetype i = 0; i <= inside.size(); ++i) {
            QTest::keyClick(root->windowHandle(), Qt::Key_Tab);
            QVERIFY2(focused() && sheet->isAncestorOf(focused()),
                     qPrintable(key + QStringLiteral(": Tab left the sheet for ") + named(focused())));
            if (focused() == start)
                break;
        }
        QVERIFY2(focused() == start, qPrintable(key + QStringLiteral(": Tab did not come round")));
        QTest::keyClick(root->windowHandle(), Qt::Key_Escape);
        QVERIFY2(until([&] { return !hub->sheet(); }), qPrintable(key + QStringLiteral(": Escape left it open")));
        QVERIFY(settle());
        QVERIFY2(focused() == row, qPrintable(key + QStringLiteral(": the focus went to ") + named(focused())));
        ++opened;
    }
    QVERIFY(opened > 3);
}

PELVO_TEST_MAIN(TestKeysWalk)
#include "tst_demowalk_keys.moc"
