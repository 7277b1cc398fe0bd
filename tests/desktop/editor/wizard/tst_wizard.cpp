// The new-document wizard over the demo business on the loopback test server:
// the client step (a row clicked, Return in a search), the type step (the other
// types spread out, a draft created and the editor in the step's place), the
// step bar's ways back, the failures of a create, and pictures in Hebrew and
// English, light and dark, under <build>/shots/wizard/.

#include "Core/data/SessionStore.h"
#include "Core/ui/AppServices.h"
#include "Core/ui/editor/WizardLogic.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/ReduceMotion.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Editor/Wizard/MSteps.h"
#include "Desktop/Editor/Wizard/MWizClient.h"
#include "Desktop/Editor/Wizard/MWizType.h"
#include "Desktop/Editor/Wizard/WizTile.h"
#include "Desktop/Window/MMainWindow.h"
#include "Desktop/Window/MSideNav.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "desktop/lookshots.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QHash>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>

using namespace AppTest;

namespace {

// Returned by value, so a screen taken from here does not change when the router moves on
// afterwards.
MScreen topOf(const MRouter &router)
{
    return router.current().top();
}

// The list is ranked from both loads, so a test that waited for the clients alone could read the
// rows before the documents had put them in order. The failing row of documentsRank waits here as
// well, so docsLoaded() has to turn true after a failed load too.
bool clientStepReady(const MWizClient &w)
{
    return w.model().clients().has_value() && w.docsLoaded();
}

// A failed QVERIFY returns from this helper and not from the test that called it: the failure is
// recorded and the caller runs on to its next check. A null widget ends here too, since
// qobject_cast of null gives null.
void clickButton(QWidget *w)
{
    auto *button = qobject_cast<QAbstractButton *>(w);
    QVERIFY(button);
    button->click();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows of its namesake. The tests build their own routers, and a Fixture where a
// server is needed. The reduced-motion switch and the language outlive a single test, so whatever
// changes them has to put them back.
class TestWizard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        // Motion is forced on whatever the desktop's own setting says; typeStepCreates looks for
        // the ghost tile, which reduced motion leaves out.
        ReduceMotion::force(false);
    }

    // One widget and one router serve the whole walk. Each pick puts a type step on top, and
    // router.back() takes it off again before the next part, so the parts depend on their order.
    void clientStepPicks()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        router.go(MScreen(MScreen::Kind::wclient));
        MWizClient w(*app, router);
        w.resize(1100, 800);
        w.show();
        QVERIFY(until([&] { return clientStepReady(w); }));
        // Compared with the permission itself and not with a fixed true, so the check holds for a
        // demo user with or without the right.
        QCOMPARE(w.newClientButton()->isVisibleTo(&w), app->hasPermission(QStringLiteral("clients.edit")));

        // Before a search: the clients ranked by their documents, at most 8.
        const QList<Client> first = w.shown();
        // The picks below take first() and last() of this list, which need at least one client in
        // it.
        QVERIFY(!first.isEmpty());
        QVERIFY(first.size() <= 8);
        QCOMPARE(w.rows().size(), first.size());

        // A click on a row remembers the client and opens its type step.
        const Client picked = first.last();
        // Rows and shown clients run in the same order, so the last row belongs to first.last().
        // Taking the last one gives the check on the remembered client something to show: with 8
        // clients listed, the eighth has to move to the front.
        clickButton(w.rows().last());
        QCOMPARE(topOf(router).kind(), MScreen::Kind::wtype);
        QCOMPARE(topOf(router).id(), picked.id);
        // The usage map is kept per business, so the open business's id is needed to read it.
        QVERIFY(sessionOf(*app).clientFreq(*BusinessStore::of(*app).openBusinessId()).contains(picked.id));
        // Remembered, it now leads the list.
        w.setQuery(QStringLiteral("x"));
        // With the search empty again the ranked list is back, now counting the click above.
        w.setQuery(QString());
        QCOMPARE(w.shown().first().id, picked.id);

        // Return in a search picks the top row.
        router.back();
        // Picks a client other than the one just remembered: with 8 listed, picked was at index 7
        // and other is at index 0. With a single client first and last are the same, and other is
        // that client again.
        const Client other = first.first().id == picked.id ? first.last() : first.first();
        // The text goes in through the field and not through setQuery(), so the way from the field
        // to the list is covered as well.
        w.searchField()->setFocus();
        w.searchField()->insert(other.name);
        QVERIFY(!w.shown().isEmpty());
        // Read before Return is pressed and not assumed to be other.id: the searched name may
        // match several clients, and another of them may rank higher.
        const QString top = w.shown().first().id;
        QTest::keyClick(w.searchField(), Qt::Key_Return);
        QCOMPARE(topOf(router).id(), top);

        // Nothing matches: no table, and Return does nothing.
        router.back();
        w.setQuery(QStringLiteral("zzqq-nobody-here"));
        QVERIFY(w.shown().isEmpty());
        QVERIFY(w.rows().isEmpty());
        QTest::keyClick(w.searchField(), Qt::Key_Return);
        // router.back() above left the client step on top, so a type step opened by Return would
        // show here.
        QCOMPARE(topOf(router).kind(), MScreen::Kind::wclient);
        // The button is looked up by object name; were it not there, clickButton would record a
        // failure instead of crashing.
        clickButton(w.findChild<QWidget *>(QStringLiteral("wizClear")));
        QCOMPARE(w.query(), QString());

        // The new-client button opens the sheet's place, which closes.
        w.newClientButton()->click();
        QVERIFY(w.sheetOpen());
    }

    // At the window's default size each row's cells (the name, the number with
    // its kind, the last document) stand apart as columns: a long kind of number
    // ("Company number …" in English) does not run into the next cell.
    void clientColumnsStandApart_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("Hebrew") << QStringLiteral("he");
        QTest::newRow("English") << QStringLiteral("en");
    }

    // Measures the text as drawn and not the widgets' geometry, because a label's rectangle says
    // nothing of where its words end. The drawn runs are gathered into one box per MText, the
    // boxes are sorted from left to right, and the gap between neighbours is checked.
    void clientColumnsStandApart()
    {
        QFETCH(QString, lang);
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        // The language is set in two places, for the view kit and for the app model, and both have
        // to agree for the row to be in one language throughout.
        ViewkitTest::useLang(lang);
        AppModelTest::setLang(*app, lang);
        // A failed check returns early, so a guard puts Hebrew back; later tests compare Hebrew
        // texts. It is declared after the fixture and therefore runs before the fixture goes,
        // while app still points to a live model.
        const auto back = qScopeGuard([app] {
            ViewkitTest::useLang(QStringLiteral("he"));
            AppModelTest::setLang(*app, QStringLiteral("he"));
        });
        MRouter router;
        router.go(MScreen(MScreen::Kind::wclient));
        MWizClient w(*app, router);
        // The width left beside the side nav, less one pixel. A wider widget would let columns
        // pass that collide in the real window.
        w.resize(MMainWindow::WIDTH - MSideNav::WIDTH - 1, MMainWindow::HEIGHT);
        w.show();
        QVERIFY(until([&] { return clientStepReady(w); }));
        settle();
        QVERIFY(!w.rows().isEmpty());
        for (QWidget *row : w.rows()) {
            // A cell's runs (a number inside Hebrew words) make one box.
            QHash<const QWidget *, QRectF> boxes;
            for (const ViewkitTest::DrawnText &t : ViewkitTest::drawnTexts(row)) {
                // Counts text painted by an MText and skips other painters in the row. The first
                // run of a painter is united with a null rectangle, which gives that run's own
                // box.
                if (qobject_cast<const MText *>(t.painter))
                    boxes[t.painter] = boxes.value(t.painter).united(t.seen);
            }
            QList<QRectF> cells = boxes.values();
            // Exactly three boxes: a cell that drew nothing, or a fourth text, would make the gaps
            // below compare the wrong neighbours.
            QCOMPARE(cells.size(), 3);
            // A QHash has no order of its own. Sorting by the left edge also makes one check do
            // for both directions, as the name may stand at the right in Hebrew and at the left in
            // English.
            std::sort(cells.begin(), cells.end(), [](const QRectF &a, const QRectF &b) { return a.left() < b.left(); });
            // A box ending at 200 and the next starting at 212 are 12 apart and pass; a start at
            // 211 fails. Boxes that overlap give a negative gap and fail too.
            for (qsizetype i = 1; i < cells.size(); ++i)
                QVERIFY2(cells.at(i).left() - cells.at(i - 1).right() >= 12,
                         qPrintable(QStringLiteral("cells %1 apart").arg(cells.at(i).left() - cells.at(i - 1).right())));
        }
    }

    // The documents rank the clients; a failed load is not reported and the
    // ranking then has the usage map alone (empty here: no one is listed).
    void documentsRank_data()
    {
        QTest::addColumn<bool>("docsFail");
        QTest::newRow("documents read") << false;
        QTest::newRow("documents fail") << true;
    }

    // Works on scripted answers and not on the demo, with an app nobody has signed in to, so the
    // documents are the one thing that can rank a client.
    void documentsRank()
    {
        QFETCH(bool, docsFail);
        Fixture f;
        // Three clients, the third archived. Below, c3 gets the newest document of all, to show
        // that a recent document does not bring an archived client into the list.
        f.server.on("GET", "/api/clients",
                    json(R"({"clients":[{"id":"c1","name":"אבי"},{"id":"c2","name":"בני"},{"id":"c3","name":"גל","status":"archived"}]})"));
        if (docsFail)
            f.server.on("GET", "/api/documents", ScriptedReply::closeConnection());
        else
            f.server.on("GET", "/api/documents",
                        json(R"({"documents":[{"id":"d1","clientId":"c2","issueDate":"2026-02-01","status":"issued","typeName":"קבלה","number":5},
                                             {"id":"d2","clientId":"c1","issueDate":"2026-01-01","status":"issued","typeName":"קבלה"},
                                             {"id":"d3","clientId":"c3","issueDate":"2026-03-01","status":"issued"}],"more":false})"));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MWizClient w(app, router);
        w.resize(1100, 700);
        w.show();
        QVERIFY(until([&] { return clientStepReady(w); }));
        QStringList ids;
        for (const Client &c : w.shown())
            ids.append(c.id);
        // c2's document is of 2026-02-01 and c1's of 2026-01-01, so c2 leads; c3 stays out in
        // spite of 2026-03-01. With the documents failed the list is empty although the clients
        // themselves were read.
        QCOMPARE(ids, docsFail ? QStringList{} : QStringList({"c2", "c1"}));
        QCOMPARE(w.rows().size(), ids.size());
        QVERIFY(!w.newClientButton()->isVisibleTo(&w)); // no one signed in
        if (!docsFail) {
            // The first row is c2's. Its last document d1 reads as the type's name, the number 5,
            // and 2026-02-01 written day first.
            auto *last = w.rows().first()->findChild<MText *>(QStringLiteral("last"));
            QVERIFY(last);
            QCOMPARE(last->text(), QStringLiteral("קבלה 5 • 01/02/2026"));
        }
    }

    // Steps are counted from 0, the way home, through 1 the client and 2 the type to 3 the filling
    // in. The column at is the step the bar stands on and click is the one pressed.
    void stepBar_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("click");
        QTest::addColumn<int>("kind"); // -1: nothing happens
        QTest::newRow("client step: home") << 1 << 0 << int(MScreen::Kind::home);
        QTest::newRow("client step: client does nothing") << 1 << 1 << -1;
        QTest::newRow("client step: type does nothing") << 1 << 2 << -1;
        QTest::newRow("type step: client") << 2 << 1 << int(MScreen::Kind::wclient);
        QTest::newRow("editor: type goes one back") << 3 << 2 << int(MScreen::Kind::wtype);
        QTest::newRow("editor: fill does nothing") << 3 << 3 << -1;
    }

    // The bar takes its position from at and not from the router, so one trail serves all the
    // rows. No client step was put on that trail, so the row that ends on wclient shows that a
    // click there opens the screen even when there is none to go back to.
    void stepBar()
    {
        QFETCH(int, at);
        QFETCH(int, click);
        QFETCH(int, kind);
        MRouter router;
        router.go(MScreen::of(MScreen::Kind::wtype, QStringLiteral("c1")));
        router.go(MScreen::of(MScreen::Kind::editor, QStringLiteral("d1")));
        MSteps steps(router, at);
        steps.resize(400, 30);
        steps.show();
        auto *button = qobject_cast<QAbstractButton *>(steps.step(click));
        QVERIFY(button);
        // The current step and those ahead let the mouse through. With at 2, step 1 takes clicks
        // since 1 >= 2 is false; with at 1, the same step does not.
        QCOMPARE(button->testAttribute(Qt::WA_TransparentForMouseEvents), click >= at);
        // Sends a mouse press and release, where click() would trigger the button with no mouse
        // event at all.
        QTest::mouseClick(button, Qt::LeftButton);
        // The editor was pushed last, so finding it still on top means that the click led nowhere.
        if (kind < 0)
            QCOMPARE(topOf(router).kind(), MScreen::Kind::editor);
        else
            QCOMPARE(int(topOf(router).kind()), kind);
    }

    // A reader hears the trail as a list of steps with the current one selected, and
    // Tab reaches the current step as well as the finished ones; the steps ahead,
    // which no click goes to, are unavailable.
    void stepBarSpeaksTheCurrentStep()
    {
        // Starts from 1 because step 0 is the way home and is not a place the bar stands on in
        // these tests.
        for (int at = 1; at < MSteps::STEP_COUNT; ++at) {
            MRouter router;
            MSteps steps(router, at);
            steps.resize(400, 30);
            steps.show();
            // Qt keeps the interfaces it hands out here in its own cache, so they are not deleted
            // by the test.
            QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(&steps);
            QVERIFY(bar);
            QCOMPARE(bar->role(), QAccessible::List);
            QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("שלבי המסמך"));
            for (int i = 0; i < MSteps::STEP_COUNT; ++i) {
                QAccessibleInterface *step = QAccessible::queryAccessibleInterface(steps.step(i));
                QVERIFY(step);
                QCOMPARE(step->role(), QAccessible::ListItem);
                QVERIFY(!step->text(QAccessible::Name).isEmpty());
                // With at 2, steps 0 and 1 take the Tab key and are not selected, step 2 is
                // selected and takes it too, and step 3 is disabled and out of the Tab order. The
                // current step thus ignores the mouse but not the keyboard.
                QCOMPARE(bool(step->state().selected), i == at);
                QCOMPARE(bool(steps.step(i)->focusPolicy() & Qt::TabFocus), i <= at);
                QCOMPARE(bool(step->state().disabled), i > at);
            }
        }
    }

    // Walks the type step from loading to the editor. The screens go onto the router as a user
    // would open them, client step first, because the end of the test looks at what lies beneath
    // the editor.
    void typeStepCreates()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        router.go(MScreen(MScreen::Kind::wclient));
        // Built just to learn the id and name of a client the demo has; it loads without being
        // shown.
        MWizClient clients(*app, router);
        QVERIFY(until([&] { return clientStepReady(clients); }));
        const Client client = clients.shown().first();
        router.go(MScreen::of(MScreen::Kind::wtype, client.id));

        MWizType w(*app, router, topOf(router));
        w.resize(1000, 800);
        w.show();
        QVERIFY(until([&] { return w.model().client().has_value(); }));
        QCOMPARE(w.clientText(), client.name);
        // The tiles are awaited apart from the client, because having the one does not mean the
        // other is there.
        QVERIFY(until([&] { return !w.tileKeys().isEmpty(); }));
        const QStringList before = w.tileKeys();
        QVERIFY(!before.contains(u"credit_invoice"));

        // "Other" spreads the remaining types out of its own cell.
        if (before.contains(u"other")) {
            // If the tiles are a, b and other, from is 2. After the click a and b keep their
            // places, and three remaining types would give a count of 3 and 2 + 3 = 5 tiles in
            // all.
            const int from = int(before.indexOf(u"other"));
            w.tile(QStringLiteral("other"))->click();
            QVERIFY(w.showingAll());
            QVERIFY(w.spread());
            QCOMPARE(w.spread()->from, from);
            const QStringList after = w.tileKeys();
            QCOMPARE(after.mid(0, from), before.mid(0, from));
            QVERIFY(!after.contains(u"other"));
            QCOMPARE(after.size(), from + w.spread()->count);
            // The first new tile lies where the "other" tile was, so it has no way to travel. This
            // check and the ghost's follow the click with no event loop in between; once events
            // run, the animation moves on and the ghost goes.
            QCOMPARE(*w.grid()->startOffset(after[from]), QPointF(0, 0));
            QVERIFY(w.grid()->ghost());
            QVERIFY(until([&] { return !w.grid()->spreading(); }));
            QVERIFY(!w.grid()->ghost());
            // The last tile has to end fully opaque, not at some value just short of it.
            QCOMPARE(w.tile(after.last())->opacity(), 1.0);
        }

        // A tile creates the draft; the editor takes the step's place.
        const QString key = w.tileKeys().first();
        // Counted beforehand, so drafts posted earlier would not disturb the comparison below.
        const int posts = int(f.server.requestsTo("POST", "/api/documents").size());
        w.tile(key)->click();
        // Comes before any event is handled, so the first request cannot have been answered yet
        // and the step is still busy.
        w.tile(key)->click(); // a second click while busy creates nothing more
        QVERIFY(until([&] { return topOf(router).kind() == MScreen::Kind::editor; }));
        QCOMPARE(f.server.requestsTo("POST", "/api/documents").size(), posts + 1);
        const QList<MScreen> stack = router.current().stack;
        // The entry beneath the top. The trail ended in wclient, wtype and now ends in wclient,
        // editor; had the editor been pushed on top, going back would land on a type step whose
        // draft is already made.
        QCOMPARE(stack.at(stack.size() - 2).kind(), MScreen::Kind::wclient); // the type step is gone
        router.back();
        QCOMPARE(topOf(router).kind(), MScreen::Kind::wclient);
    }

    void reducedMotion()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        ReduceMotion::force(true);
        // Put back on a failed check too: the functions after this one animate.
        const auto motion = qScopeGuard([] { ReduceMotion::force(false); });
        MRouter router;
        // No client has the id "none", so the step shows its text for no client chosen, while the
        // tiles come all the same.
        MWizType w(*app, router, MScreen::of(MScreen::Kind::wtype, QStringLiteral("none")));
        w.resize(1000, 800);
        w.show();
        QVERIFY(until([&] { return !w.tileKeys().isEmpty(); }));
        QCOMPARE(w.clientText(), QStringLiteral("עוד לא נבחר"));
        if (auto *other = w.tile(QStringLiteral("other"))) {
            other->click();
            // The spread is still recorded and the types still come out; what falls away is the
            // ghost of the old tile.
            QVERIFY(w.spread()->reduce);
            QVERIFY(!w.grid()->ghost());
            QVERIFY(until([&] { return !w.grid()->spreading(); }));
        }
    }

    void createFails_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("refused with its message") << true;
        QTest::newRow("transport failure") << false;
    }

    void createFails()
    {
        QFETCH(bool, refused);
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        const QString message = QStringLiteral("אין הרשאה להפיק מסמך");
        // The row's own answer comes first. The two dropped connections behind it are there in
        // case the request is sent again: without them a repeat could get the server's usual
        // answer and make the draft after all.
        f.server.queue("POST", "/api/documents",
                       {refused ? ScriptedReply::error(403, QStringLiteral("forbidden"), message)
                                : ScriptedReply::closeConnection(),
                        ScriptedReply::closeConnection(), ScriptedReply::closeConnection()});
        MRouter router;
        router.go(MScreen::of(MScreen::Kind::wtype, QStringLiteral("none")));
        MWizType w(*app, router, topOf(router));
        w.resize(1000, 800);
        w.show();
        QVERIFY(until([&] { return !w.tileKeys().isEmpty(); }));
        const QString key = w.tileKeys().first() == u"other" ? w.tileKeys().first() : w.tileKeys().first();
        // The "other" tile spreads the types and creates nothing, so there would be no failure to
        // look at.
        if (key == u"other")
            QSKIP("the demo offers no primary type");
        w.tile(key)->click();
        QVERIFY(until([&] { return !w.model().busy() && !w.errorText().isEmpty(); }));
        // The server's own words are shown as they came. For a dropped connection the wait above
        // has already asked for some text, and its wording is left open.
        if (refused)
            QCOMPARE(w.errorText(), message);
        // Told to a reader as it shows, the keyboard left on the tile pressed.
        QCOMPARE(QAccessible::queryAccessibleInterface(w.findChild<QWidget *>(QStringLiteral("wizError")))->role(),
                 QAccessible::Notification);
        QCOMPARE(topOf(router).kind(), MScreen::Kind::wtype);
        // Tiles are disabled while a draft is being made, so the one pressed has to come back for
        // another try.
        QVERIFY(w.tile(key)->isEnabled());
    }

    // Leaving the step while its draft is being made cancels it: no route, no error.
    void leaveWhileCreating()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        // The request is never answered, which keeps the step busy for as long as the test needs.
        f.server.queue("POST", "/api/documents", {ScriptedReply::never()});
        MRouter router;
        router.go(MScreen::of(MScreen::Kind::wtype, QStringLiteral("none")));
        // Held by pointer so that the step can be destroyed in the middle of the request, while
        // the router and the app live on to be checked.
        auto w = std::make_unique<MWizType>(*app, router, topOf(router));
        w->show();
        QVERIFY(until([&] { return !w->tileKeys().isEmpty(); }));
        const QString key = w->tileKeys().first();
        w->tile(key)->click();
        QVERIFY(w->model().busy());
        QVERIFY(!w->tile(key)->isEnabled());
        QVERIFY(f.server.waitForRequests(int(f.server.requests().size())));
        w.reset();
        // Gives anything left over from the cancelled request its turn before the checks; without
        // it a late route or toast would go unnoticed.
        Async::drain();
        QCOMPARE(topOf(router).kind(), MScreen::Kind::wtype);
        QVERIFY(!app->toast());
    }

    void shots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        // With motion reduced no ghost tile gets into the pictures.
        ReduceMotion::force(true);
        for (const LookShots::Look &look : LookShots::looks()) {
            // The look and the language are set before the widgets are built, so each pass makes
            // its two steps afresh in that look.
            LookShots::apply(look);
            AppModelTest::setLang(*app, look.lang);
            MRouter router;
            MWizClient clients(*app, router);
            clients.resize(1100, 760);
            QVERIFY(until([&] { return clientStepReady(clients); }));
            QVERIFY(LookShots::grab(&clients).save(ViewkitTest::shotsDir(QStringLiteral("wizard"))
                                                      .filePath(QStringLiteral("client-") + look.tag() + QStringLiteral(".png"))));
            const QString id = clients.shown().isEmpty() ? QStringLiteral("none") : clients.shown().first().id;
            MWizType types(*app, router, MScreen::of(MScreen::Kind::wtype, id));
            types.resize(1100, 560);
            types.show();
            QVERIFY(until([&] { return !types.tileKeys().isEmpty() && types.model().client(); }));
            // A look whose step has no "other" tile is pictured as it stands; the wait below is
            // then over at once.
            if (auto *other = types.tile(QStringLiteral("other")))
                other->click();
            QVERIFY(until([&] { return !types.grid()->spreading(); }));
            QVERIFY(LookShots::grab(&types).save(ViewkitTest::shotsDir(QStringLiteral("wizard"))
                                                    .filePath(QStringLiteral("type-") + look.tag() + QStringLiteral(".png"))));
        }
        ReduceMotion::force(false);
    }
};

PELVO_TEST_MAIN(TestWizard)
#include "tst_wizard.moc"
