/*
 * Runs an MRouter through step strings and compares its tabs, rendered back as text, with the
 * expected ones. route() and word() turn a word into a screen and back, run() applies the steps,
 * and render() writes the stacks, forward lists and active tab, so a row in steps_data reads as
 * input and result. Other cases call the router directly, for the stack's limit, the values
 * published per tab id, the requests that outlive a reset, and the signals. Each case starts from
 * a new router, so no tabs or values pass between them.
 */
#include "Desktop/Screens/MRouter.h"
#include "Shared/Icons.h"
#include "tests/TestMain.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Routes of the step language: "L" is home, any other word a search for it.
MScreen route(const QString &word)
{
    return word == u"L" ? MScreen(MScreen::Kind::home) : MScreen::search(word);
}

// Inverse of route() for the screens it makes: a search gives back its word as id. Screens of
// another kind have no word in the step language.
QString word(const MScreen &screen)
{
    return screen.kind() == MScreen::Kind::home ? QStringLiteral("L") : screen.id();
}

// The tabs as text: each tab's stack joined by ">", then " <" and its forward list
// when there is one; the active tab starred; tabs joined by " ; ".
QString render(const MRouter &router)
{
    // Example: an active tab with the stack home, a and with b ahead gives *L>a <b. The forward
    // list keeps its stored order, in which the last entry is the next one forward.
    QStringList tabs;
    for (const MTab &tab : router.tabs()) {
        QStringList stack;
        for (const MScreen &s : tab.stack)
            stack.append(word(s));
        QString text = stack.join(QLatin1Char('>'));
        if (!tab.ahead.isEmpty()) {
            QStringList ahead;
            for (const MScreen &s : tab.ahead)
                ahead.append(word(s));
            text += QStringLiteral(" <") + ahead.join(QLatin1Char('>'));
        }
        if (tab.id == router.active())
            text.prepend(QLatin1Char('*'));
        tabs.append(text);
    }
    return tabs.join(QStringLiteral(" ; "));
}

// Runs steps separated by ";": go W, replace W, back, forward, new W, close I,
// others I, select I, next N, reset; I is a tab's position at that moment.
void run(MRouter &router, const QString &steps)
{
    // Empty parts are skipped, so an empty string runs no step. An unknown step fails the test and
    // ends run().
    for (const QString &raw : steps.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = raw.trimmed().split(QLatin1Char(' '));
        const QString op = parts.value(0);
        const QString arg = parts.value(1);
        // Looks the position up when the step runs, since earlier steps shift the tabs. A position
        // past the end gives a fresh id that no tab has; close 7 with two tabs thus tests an
        // unknown id.
        const auto tabAt = [&](const QString &at) {
            const int i = at.toInt();
            return i < router.tabs().size() ? router.tabs()[i].id : QUuid::createUuid();
        };
        if (op == u"go")
            router.go(route(arg));
        else if (op == u"replace")
            router.replace(route(arg));
        else if (op == u"back")
            router.back();
        else if (op == u"forward")
            router.forward();
        else if (op == u"new")
            router.newTab(route(arg));
        else if (op == u"close")
            router.closeTab(tabAt(arg));
        else if (op == u"others")
            router.closeOthers(tabAt(arg));
        else if (op == u"select")
            router.select(tabAt(arg));
        else if (op == u"next")
            router.nextTab(arg.toInt());
        else if (op == u"reset")
            router.reset();
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + raw));
    }
}

RowActs oneAct(const QString &id)
{
    return {RowAct{id, QStringLiteral(u"מחיקה"), Icons::Trash(), true, [] {}}};
}

} // namespace

class TestRouter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A new router has one tab, on home with nothing ahead, and no published values or open
    // requests. focusSearch is a count that askSearch raises, hence 0 and not false.
    void startsOnLobby()
    {
        MRouter router;
        QCOMPARE(router.tabs().size(), 1);
        const MTab &tab = router.tabs().first();
        QCOMPARE(tab.stack, QList<MScreen>{MScreen::Kind::home});
        QVERIFY(tab.ahead.isEmpty());
        QCOMPARE(router.active(), tab.id);
        QVERIFY(!tab.id.isNull());
        QVERIFY(router.titles().isEmpty() && router.subs().isEmpty());
        QVERIFY(router.status().isEmpty() && router.acts().isEmpty());
        QVERIFY(!router.newExpense() && !router.newPhoto() && !router.alertsOpen());
        QCOMPARE(router.focusSearch(), 0);
        QCOMPARE(&MRouter::shared(), &MRouter::shared());
    }

    void steps_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("tabs");
        QTest::newRow("nothing") << "" << "*L";
        QTest::newRow("go") << "go a" << "*L>a";
        QTest::newRow("go the top again") << "go a; go a" << "*L>a";
        QTest::newRow("go home on home") << "go L" << "*L";
        // Going to the route on top is no move, so b stays ahead; a different route would empty
        // the list, as the go to c does in a later row.
        QTest::newRow("go the top keeps ahead") << "go a; go b; back; go a" << "*L>a <b";
        QTest::newRow("back") << "go a; go b; back" << "*L>a <b";
        // Back appends to the forward list: b leaves the stack first, then a, which gives b>a.
        // Forward takes from the end, so a returns before b.
        QTest::newRow("back twice") << "go a; go b; back; back" << "*L <b>a";
        QTest::newRow("forward") << "go a; go b; back; forward" << "*L>a>b";
        QTest::newRow("forward in order") << "go a; go b; back; back; forward" << "*L>a <b";
        QTest::newRow("go after back empties ahead") << "go a; go b; back; go c" << "*L>a>c";
        QTest::newRow("back on home") << "back" << "*L";
        QTest::newRow("forward with nothing ahead") << "go a; forward" << "*L>a";
        QTest::newRow("replace") << "go x; replace y" << "*L>y";
        // Replace swaps the top only: L>x with z ahead becomes L>y with z still ahead. On home it
        // replaces the bottom route, so a stack need not start with home.
        QTest::newRow("replace keeps ahead") << "go x; go z; back; replace y" << "*L>y <z";
        QTest::newRow("replace home") << "replace a" << "*a";
        QTest::newRow("replace with the same") << "go a; replace a" << "*L>a";
        // A new tab goes in right after the active one: with b active at position 1, x lands at 2
        // and c moves to 3.
        QTest::newRow("new tab after active") << "new b; new c; select 1; new x" << "L ; b ; *x ; c";
        // Closing x at 2 lets c slide into that position and become active; in the next row a
        // second close at 2 finds no tab after it, so b before it takes over.
        QTest::newRow("close active opens next") << "new b; new c; select 1; new x; close 2" << "L ; b ; *c";
        QTest::newRow("close active last opens previous")
            << "new b; new c; select 1; new x; close 2; close 2" << "L ; *b";
        QTest::newRow("close the only tab") << "go a; close 0" << "*L>a";
        QTest::newRow("close inactive") << "new b; close 0" << "*b";
        QTest::newRow("close unknown") << "new b; close 7" << "L ; *b";
        QTest::newRow("next wraps forward") << "new b; new c; next 1" << "*L ; b ; c";
        QTest::newRow("previous wraps back") << "new b; new c; select 0; next -1" << "L ; b ; *c";
        QTest::newRow("next step") << "new b; new c; select 0; next 1" << "L ; *b ; c";
        // The step is wrapped into the tab count: from 0, a step of -4 over three tabs gives 2. A
        // plain % would give -1, so a negative remainder needs 3 added.
        QTest::newRow("large step stays inside") << "new b; new c; select 0; next -4" << "L ; b ; *c";
        QTest::newRow("next with one tab") << "next 1" << "*L";
        QTest::newRow("close others") << "new b; new c; others 1" << "*b";
        // An unknown id must leave the tabs alone, not close all of them.
        QTest::newRow("close others unknown") << "new b; others 9" << "L ; *b";
        QTest::newRow("select") << "new b; select 0" << "*L ; b";
        QTest::newRow("select unknown") << "new b; select 5" << "L ; *b";
        // back acts on the active tab alone: after select 0 it turns L>a into L with a ahead,
        // while b>c is untouched.
        QTest::newRow("tabs keep their stacks") << "go a; new b; go c; select 0; back" << "*L <a ; b>c";
        QTest::newRow("reset") << "go a; new b; go c; reset" << "*L";
    }

    void steps()
    {
        QFETCH(QString, steps);
        QFETCH(QString, tabs);
        MRouter router;
        run(router, steps);
        QCOMPARE(render(router), tabs);
    }

    // Home and 41 searches make 42 routes; the limit of 40 drops the two oldest, home and 1, so
    // the stack runs from 2 to 41.
    void stackKeepsForty()
    {
        MRouter router;
        for (int i = 1; i <= 41; ++i)
            router.go(MScreen::search(QString::number(i)));
        const MTab &tab = router.current();
        QCOMPARE(tab.stack.size(), MRouter::MAX_STACK);
        QCOMPARE(tab.stack.first(), MScreen::search(QStringLiteral("2")));
        QCOMPARE(tab.stack.last(), MScreen::search(QStringLiteral("41")));
        // Back and forward move routes across without losing any.
        for (int i = 0; i < 50; ++i)
            router.back();
        // Fifty calls exceed the 40 routes: back stops with one route left and 39 ahead, and
        // forward stops when the list is empty.
        QCOMPARE(router.current().stack.size() + router.current().ahead.size(), MRouter::MAX_STACK);
        for (int i = 0; i < 50; ++i)
            router.forward();
        QCOMPARE(router.current().stack.last(), MScreen::search(QStringLiteral("41")));
        QCOMPARE(router.current().stack.size(), MRouter::MAX_STACK);
    }

    void movesForgetPublished_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("forgotten");
        QTest::newRow("go") << "go b" << true;
        QTest::newRow("go the top") << "go a" << false;
        QTest::newRow("replace") << "replace c" << true;
        // Replacing a route with itself still counts as a move and forgets, unlike going to the
        // route on top.
        QTest::newRow("replace with the same") << "replace a" << true;
        QTest::newRow("back") << "back" << true;
        QTest::newRow("forward with nothing ahead") << "forward" << false;
        QTest::newRow("select") << "new x; select 0" << false;
    }

    // The first tab sits on L>a with every value published; the steps follow.
    void movesForgetPublished()
    {
        QFETCH(QString, steps);
        QFETCH(bool, forgotten);
        MRouter router;
        router.go(route(QStringLiteral("a")));
        const QUuid id = router.active();
        // Published after the go above, since that move would have forgotten the values.
        router.putTitle(id, QStringLiteral("כותרת"));
        router.putSub(id, QStringLiteral("משנה"));
        router.putStatus(id, QStringLiteral("3 שורות"));
        router.putActs(id, oneAct(QStringLiteral("del")));
        run(router, steps);
        QCOMPARE(router.titles().contains(id), !forgotten);
        QCOMPARE(router.subs().contains(id), !forgotten);
        QCOMPARE(router.status().contains(id), !forgotten);
        QCOMPARE(router.acts().contains(id), !forgotten);
    }

    void backOnLobbyKeepsPublished()
    {
        MRouter router;
        const QUuid id = router.active();
        router.putTitle(id, QStringLiteral("ראשי שלי"));
        router.back();
        QCOMPARE(router.titles().value(id), QStringLiteral("ראשי שלי"));
    }

    void closingForgetsOnlyClosedTabs()
    {
        MRouter router;
        router.newTab(route(QStringLiteral("b")));
        router.newTab(route(QStringLiteral("c")));
        const QUuid a = router.tabs()[0].id, b = router.tabs()[1].id, c = router.tabs()[2].id;
        for (const QUuid &id : {a, b, c}) {
            router.putTitle(id, QStringLiteral("t"));
            router.putStatus(id, QStringLiteral("s"));
        }
        router.closeTab(c);
        QVERIFY(!router.titles().contains(c) && !router.status().contains(c));
        QVERIFY(router.titles().contains(a) && router.titles().contains(b));
        router.newTab(route(QStringLiteral("d")));
        // c was active and last, so b took over and d was added after it. closeOthers(b) now
        // removes a and d and must make b active again, since d was active.
        router.closeOthers(b);
        QCOMPARE(router.titles().keys(), QList<QUuid>{b});
        QCOMPARE(router.status().keys(), QList<QUuid>{b});
        QCOMPARE(router.active(), b);
        // A go in one tab leaves the other tabs' values alone.
        router.newTab(route(QStringLiteral("e")));
        router.go(route(QStringLiteral("f")));
        QVERIFY(router.titles().contains(b));
    }

    // A published title comes first, then the name of the route on top. The move to a client
    // forgets the published title, so the route's name shows again.
    void titleFallsBackToRoute()
    {
        MRouter router;
        QCOMPARE(router.title(router.current()), QStringLiteral(u"ראשי"));
        router.go(MScreen::Kind::clients);
        QCOMPARE(router.title(router.current()), QStringLiteral(u"לקוחות"));
        router.putTitle(router.active(), QStringLiteral(u"לקוחות פעילים"));
        QCOMPARE(router.title(router.current()), QStringLiteral(u"לקוחות פעילים"));
        router.go(MScreen::client(QStringLiteral("7")));
        QCOMPARE(router.title(router.current()), QStringLiteral(u"לקוח"));
        // An empty stack reads as home.
        MTab empty{QUuid::createUuid(), {}, {}};
        // The id is unknown to the router, so the name comes from top(), which gives home when the
        // stack is empty.
        QCOMPARE(router.title(empty), QStringLiteral(u"ראשי"));
        QCOMPARE(empty.top(), MScreen(MScreen::Kind::home));
    }

    // Reset replaces the tabs by one home tab with a new id and drops the values published per
    // tab. The alerts flag, the two new-item flags and the search count are not tied to a tab and
    // stay.
    void resetKeepsRequests()
    {
        MRouter router;
        router.setAlertsOpen(true);
        router.askSearch();
        router.setNewExpense(true);
        router.setNewPhoto(true);
        router.go(route(QStringLiteral("a")));
        router.newTab(route(QStringLiteral("b")));
        const QUuid old = router.active();
        router.putTitle(old, QStringLiteral("t"));
        router.putSub(old, QStringLiteral("s"));
        router.putStatus(old, QStringLiteral("st"));
        router.putActs(old, oneAct(QStringLiteral("x")));
        router.reset();
        QCOMPARE(render(router), QStringLiteral("*L"));
        QVERIFY(router.active() != old);
        QVERIFY(router.titles().isEmpty() && router.subs().isEmpty());
        QVERIFY(router.status().isEmpty() && router.acts().isEmpty());
        QVERIFY(router.alertsOpen() && router.newExpense() && router.newPhoto());
        QCOMPARE(router.focusSearch(), 1);
    }

    // Equal writes are silent; moves, in-place writes and whole writes of acts are not.
    void notifications()
    {
        MRouter router;
        QSignalSpy tabs(&router, &MRouter::tabsChanged);
        QSignalSpy active(&router, &MRouter::activeChanged);
        QSignalSpy titles(&router, &MRouter::titlesChanged);
        QSignalSpy acts(&router, &MRouter::actsChanged);
        QSignalSpy alerts(&router, &MRouter::alertsOpenChanged);
        QSignalSpy search(&router, &MRouter::focusSearchChanged);
        QSignalSpy expense(&router, &MRouter::newExpenseChanged);
        QSignalSpy photo(&router, &MRouter::newPhotoChanged);

        // None of the calls up to the sum changes a value, so none may signal. The acts spy is
        // left out of the sum; whole writes of actions signal even when equal, as checked further
        // down.
        router.go(MScreen::Kind::home); // already on top
        router.back();                   // one route
        router.forward();                // nothing ahead
        router.select(router.active());
        router.nextTab(1);
        router.closeTab(router.active());
        router.setAlertsOpen(false);
        router.setFocusSearch(0);
        router.setNewExpense(false);
        router.setNewPhoto(false);
        router.setTitles({});
        QCOMPARE(tabs.size() + active.size() + titles.size() + alerts.size() + search.size()
                     + expense.size() + photo.size(),
                 0);

        router.go(MScreen::Kind::docs);
        QCOMPARE(tabs.size(), 1);
        QCOMPARE(titles.size(), 1); // the move forgot the tab's title
        router.replace(MScreen::Kind::docs);
        QCOMPARE(tabs.size(), 2);
        router.putTitle(router.active(), QStringLiteral("a"));
        router.putTitle(router.active(), QStringLiteral("a"));
        // Four: the go, the replace and both putTitle calls. Writing an equal title for one tab
        // still signals, unlike setTitles with an equal map.
        QCOMPARE(titles.size(), 4);
        router.setActs({});
        router.setActs({});
        QCOMPARE(acts.size(), 4); // two moves, two whole writes
        router.newTab(MScreen::Kind::home);
        QCOMPARE(active.size(), 1);
        router.setAlertsOpen(true);
        router.askSearch();
        router.setNewExpense(true);
        router.setNewPhoto(true);
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(search.size(), 1);
        QCOMPARE(expense.size(), 1);
        QCOMPARE(photo.size(), 1);
    }
};

PELVO_TEST_MAIN(TestRouter)
#include "tst_router.moc"
