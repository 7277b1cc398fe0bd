// The expense classes page on the loopback test server: the columns' texts and
// sorts, the panel with its section label, the add group with its refusals (a
// blank name, a name the server refuses), the starting classes' names in every
// language, opening a class in the category sheet only for a user who may record
// expenses, and pictures under <build>/shots/lists/.

#include "Core/data/records/Me.h"
#include "desktop/ListsTest.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Desk/MDeskEmpty.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskPanelBtn.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Expenses/MClasses.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/AppTestSupport.h"
#include "desktop/lookshots.h"
#include "tests/TestMain.h"
#include "tests/server/RecordedRequest.h"

#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <algorithm>

using namespace AppTest;

using namespace ListsTest;

namespace {

// The rows cover the section cases: k1 has a code that SECTIONS_JSON names, k2 has no code, k3 has
// code 0, and k4 has 999, which the section list lacks. k2 stands before k3 so that the order of
// equal sort keys can be seen.
const char *CLASSES_JSON = R"({"categories":[
 {"id":"k1","name":"משרד","taxCode":1,"count":4,"taxShare":"100","vatShare":"100"},
 {"id":"k2","name":"רכב","count":2,"taxShare":"45","vatShare":"66.67"},
 {"id":"k3","name":"אחר","taxCode":0,"count":0,"taxShare":"0","vatShare":"0"},
 {"id":"k4","name":"כיבוד","taxCode":999,"count":1,"taxShare":"80","vatShare":"0"}]})";
const char *SECTIONS_JSON = R"({"sections":[{"code":1,"name":"קניות","group":1}]})";

// The cast is unchecked and a widget without an effect yields null, so pass only a widget that
// carries a QGraphicsOpacityEffect, as the add button does.
qreal opacityOf(QWidget *w)
{
    return static_cast<QGraphicsOpacityEffect *>(w->graphicsEffect())->opacity();
}

} // namespace

// The slots share no page or server: each builds its own Fixture. Those that edit or need the
// starting classes go through readyDemo(), the others script the server's replies themselves.
class TestClassesPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    // Without a signed-in user who may record expenses: details only.
    void readOnlyDetailsAndSorts()
    {
        Fixture f;
        // Scripted before the page exists, because the page asks for its classes without being
        // told to.
        f.server.on("GET", "/api/expense-categories", json(CLASSES_JSON));
        f.server.on("GET", "/api/expense-categories/tax-codes", json(SECTIONS_JSON));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MClasses page(app, router);
        page.resize(1100, 600);
        page.show();
        // The content widget changes with the state: a table for rows, MError for a failed load,
        // MDeskEmpty for no rows. The cast therefore also tells that loading has ended well.
        QVERIFY(until([&] { return qobject_cast<MDeskTable *>(page.content()) != nullptr; }));
        QCOMPARE(page.subText(), QStringLiteral("4 סיווגים"));
        // The share keeps the decimals it has and gains none: 66.67 reads 66.67%, and 100 reads
        // 100%, not 100.00%.
        QCOMPARE(MClasses::shareText(*Decimal::strict(u"66.67")), QStringLiteral("66.67%"));
        QCOMPARE(MClasses::shareText(Decimal(100)), QStringLiteral("100%"));

        auto *table = static_cast<MDeskTable *>(page.content());
        // The sort keys are k1 = 1, k2 = 0, k3 = 0 and k4 = 999, so the ascending order is k2, k3,
        // k1, k4.
        table->sortBy(QStringLiteral("code"));
        QCOMPARE(table->rowId(0), QStringLiteral("k2")); // no section sorts as 0, before 0 itself in order received
        QCOMPARE(table->rowId(3), QStringLiteral("k4"));
        table->sortBy(QStringLiteral("code"));
        table->sortBy(QStringLiteral("code"));

        // The section label: number and name, the bare number, or none.
        QVERIFY(until([&] {
            // The sections come from a second request that may end after the classes have arrived,
            // so the selection is set anew on each pass until the panel carries the section's
            // name.
            page.setSel({QStringLiteral("k1")});
            return kvs(page).contains(QStringLiteral("סעיף=1 · קניות"));
        }));
        QVERIFY(kvs(page).contains(QStringLiteral("מע״מ לניכוי=100%")));
        page.setSel({QStringLiteral("k4")});
        QVERIFY(kvs(page).contains(QStringLiteral("סעיף=999")));
        // Code 0 and a missing code must read the same, so k3 and k2 are both tried.
        page.setSel({QStringLiteral("k3")});
        QVERIFY(kvs(page).contains(QStringLiteral("סעיף=ללא סעיף")));
        page.setSel({QStringLiteral("k2")});
        QVERIFY(kvs(page).contains(QStringLiteral("סעיף=ללא סעיף")));

        // No add group, no edit button; opening does nothing; the menu has no edit.
        QVERIFY(!page.nameField());
        QVERIFY(page.frame()->panel()->findChildren<MDeskPanelBtn *>().isEmpty());
        clickRow(table, QStringLiteral("k1"));
        QTest::keyClick(table, Qt::Key_Return);
        QVERIFY(!page.sheet());
        QMenu *menu = table->contextItems(0);
        for (QAction *act : menu->actions())
            QVERIFY(act->text() != QStringLiteral("עריכה"));
        // The menu was not shown, so nothing else closes it; it is released by hand when the event
        // loop next runs.
        menu->deleteLater();
    }

    void addAndEdit()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MClasses page(*app, router);
        page.resize(1100, 600);
        page.show();
        // classes() holds no value until an answer has come, so has_value() must be tested before
        // the list is dereferenced.
        QVERIFY(until([&] { return page.classes().has_value() && !page.classes()->isEmpty(); }));
        // The demo's number of classes is not fixed here, so later checks count from this one.
        const qsizetype before = page.classes()->size();
        QVERIFY(page.mayEdit());

        // A blank name keeps the button off at half opacity.
        MField *field = page.nameField();
        QVERIFY(field);
        QVERIFY(!page.addButton()->isEnabled());
        QCOMPARE(opacityOf(page.addButton()), 0.5);
        field->edit()->insert(QStringLiteral("   "));
        QVERIFY(!page.addButton()->isEnabled());
        field->edit()->clear();
        // The surrounding spaces must be dropped on the way out: the request checked below carries
        // the bare name.
        field->edit()->insert(QStringLiteral("  הדרכות "));
        QVERIFY(page.addButton()->isEnabled());
        QCOMPARE(opacityOf(page.addButton()), 1.0);
        QTest::mouseClick(page.addButton(), Qt::LeftButton, {}, page.addButton()->rect().center());
        // The list growing by one shows that the create was answered and taken in; only then are
        // the request and the emptied field checked.
        QVERIFY(until([&] { return page.classes()->size() == before + 1; }));
        const QList<RecordedRequest> sent = f.server.requestsTo("POST", "/api/expense-categories");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json().value("name").toString(), QStringLiteral("הדרכות"));
        // isNull() is false for a member that is left out, so this shows that the body carries
        // taxShare as an explicit null.
        QVERIFY(sent.first().json().value("taxShare").isNull());
        // The name lives both in the page's state and in the field, and a successful add must
        // clear both.
        QCOMPARE(page.newName(), QString());
        QCOMPARE(page.nameField()->text(), QString());

        // The same name again: refused; the toast says why and the name stays.
        page.nameField()->edit()->insert(QStringLiteral("הדרכות"));
        QTest::mouseClick(page.addButton(), Qt::LeftButton, {}, page.addButton()->rect().center());
        // toast() may be null, so it is tested before its text is read. Waiting for the exact
        // words also passes over a toast left by the successful add.
        QVERIFY(until([&] { return app->toast() && app->toast()->text == QStringLiteral("כבר יש סיווג בשם הזה."); }));
        QCOMPARE(page.newName(), QStringLiteral("הדרכות"));
        QCOMPARE(page.classes()->size(), before + 1);

        // Opening a row edits it in the category sheet.
        auto *table = qobject_cast<MDeskTable *>(page.content());
        QVERIFY(table);
        const QString first = table->rowId(0);
        clickRow(table, first);
        QTest::keyClick(table, Qt::Key_Return, Qt::AltModifier);
        QVERIFY(page.sheet());
        QCOMPARE(page.editing()->id, first);
        // The sheet opens on the page itself; the router still has its one tab.
        QCOMPARE(router.tabs().size(), 1);
    }

    // The classes every business starts with are named in the language in force
    // on this page and on every list that shows an expense's class.
    void startingClassesInEveryLanguage()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MClasses page(*app, router);
        page.show();
        // Waiting for at least 15 classes keeps the loop below from passing on an empty or
        // half-filled list.
        QVERIFY(until([&] { return page.classes().has_value() && page.classes()->size() >= 15; }));
        // Faults are gathered rather than checked one by one: a single run then lists each
        // untranslated name, and no failed check can leave the loop with another language still
        // set.
        QStringList faults;
        for (const QString &lang : {QStringLiteral("en"), QStringLiteral("ru"), QStringLiteral("ar")}) {
            ViewkitTest::useLang(lang);
            for (const auto &c : *page.classes()) {
                const QString shown = I18n::t(c.name);
                // U+05D0 to U+05EA are the Hebrew letters alef to tav. One of them in the shown
                // text means that the name came through without a translation.
                if (std::any_of(shown.cbegin(), shown.cend(), [](QChar ch) { return ch >= u'\u05D0' && ch <= u'\u05EA'; }))
                    faults.append(lang + u": " + shown);
            }
        }
        // Set back before the check, since a failing QVERIFY2 returns at once and would leave
        // Arabic in force for the tests that follow.
        ViewkitTest::useLang(QStringLiteral("he"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void failedAndEmpty()
    {
        Fixture f;
        f.server.on("GET", "/api/expense-categories",
                    ScriptedReply::error(503, QStringLiteral("unavailable"), QStringLiteral("השרת אינו זמין")));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        {
            MClasses page(app, router);
            QVERIFY(until([&] { return qobject_cast<MError *>(page.content()) != nullptr; }));
            QVERIFY(!static_cast<MError *>(page.content())->retryButton());
        }
        // The page that failed is gone by now, so the second page makes its own request and meets
        // the new reply. An empty list is a valid answer and shows the empty state with a count of
        // 0, not an error.
        f.server.on("GET", "/api/expense-categories", json(R"({"categories":[]})"));
        MClasses page(app, router);
        QVERIFY(until([&] { return qobject_cast<MDeskEmpty *>(page.content()) != nullptr; }));
        QCOMPARE(page.subText(), QStringLiteral("0 סיווגים"));
    }

    void shots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        for (const LookShots::Look &look : LookShots::looks()) {
            LookShots::apply(look);
            // Router and page are built anew for each look, so the page is constructed with that
            // look already applied.
            MRouter router;
            MClasses page(*app, router);
            page.resize(1100, 600);
            page.show();
            QVERIFY(until([&] { return page.classes().has_value() && !page.classes()->isEmpty(); }));
            // The selected row is there to bring its details into the picture.
            page.setSel({page.classes()->first().id});
            // Loads the bundled texts where the language has any, then applies the look once more
            // so that texts and style are both in force when the picture is taken.
            if (const auto table = I18n::bundled(look.lang))
                I18n::load(*table, look.lang);
            LookShots::apply(look);
            QVERIFY(LookShots::grab(&page).save(
                ViewkitTest::shotsDir(QStringLiteral("lists")).filePath(u"classes-" + look.tag() + u".png")));
        }
    }
};

PELVO_TEST_MAIN(TestClassesPage)
#include "tst_classes.moc"
