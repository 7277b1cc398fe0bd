// The catalog page on the loopback test server: search (also on the other
// keyboard layout), header sorts by name, code and the price with VAT (in the
// order the columns' own comparisons give, for the list as it is after a
// reload that renamed and repriced an item), the panel's
// two forms, opening an item with and without Alt, the row menu, the CSV export
// through the save hook, the ideas, a failed load with its retry, and pictures in
// Hebrew and English, light and dark, under <build>/shots/lists/.

#include "Core/LocalDate.h"
#include "desktop/ListsTest.h"
#include "Core/ui/items/ItemsModel.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Desk/MDeskEmpty.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskSearch.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskKVBox.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskPanelBtn.h"
#include "Desktop/Desk/DeskSort.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Items/MItemSheet.h"
#include "Desktop/Items/MItems.h"
#include "Desktop/Components/MField.h"
#include "tests/server/RecordedRequest.h"
#include <QJsonObject>

#include <algorithm>
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/AppTestSupport.h"
#include "desktop/lookshots.h"
#include "tests/TestMain.h"
#include "Core/data/Money.h"

#include <QAccessible>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

using namespace AppTest;

using namespace ListsTest;

namespace {

// Drives a real MItems page against scripted server replies and checks the texts, rows, requests
// and files that come out. The page tests share one path: the reply is scripted, the fixture
// started, an AppModel made from it, and the page built over that model and a router. Loading is
// asynchronous, so a test waits for the model's items or for the page's content widget before it
// looks at anything. The content widget changes with the state (table, empty notice, error), which
// is why it is fetched again after a change. The save hooks and the language are shared by the
// whole process and have to be put back after use.
const char *ITEMS_JSON = R"({"items":[
 {"id":"a","name":"ייעוץ שיווקי","sku":"CON-1","description":"שעה של ייעוץ","unitPrice":"600"},
 {"id":"b","name":"Logo design","sku":"LG-7","description":"","unitPrice":"1500","grossUnitPrice":"1770"},
 {"id":"c","name":"אחזקה","sku":"XLG","description":"חודשית","unitPrice":"900"},
 {"id":"d","name":"בדיקה","sku":"B-2","description":"כולל lg בתיאור","unitPrice":"50"}]})";

// Keeps the order of the list, so comparing the result checks both which items are there and how
// they are arranged.
QStringList itemIds(const QList<Item> &items)
{
    QStringList out;
    for (const Item &i : items)
        out.append(i.id);
    return out;
}

// Reads the panel afresh at each call, because a change of selection replaces it. Key and value
// pairs come out joined, as in "פריטים בקטלוג=4", so one contains() checks the label and its value
// together.
QStringList panelTexts(const MItems &page)
{
    QStringList out;
    for (auto *t : page.frame()->panel()->findChildren<MText *>())
        out.append(t->text());
    for (auto *kv : page.frame()->panel()->findChildren<MDeskKV *>())
        out.append(kv->key() + u'=' + kv->value());
    return out;
}

// The ids from the top row down, as the table holds them after its own sort.
QStringList tableOrder(MDeskTable *table)
{
    QStringList out;
    for (int i = 0; i < table->rowCount(); ++i)
        out.append(table->rowId(i));
    return out;
}


} // namespace

// Qt Test runs the private slots in the order they are declared; a slot ending in _data feeds rows
// to the one it is named after. A test builds its own fixture and page, so no catalog carries over
// from one to the next.
class TestItemsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    // Runs after each test, a failed one included. The hooks that exportCsvAll installs hold
    // references to its locals and the address of its model, which are gone once it returns.
    void cleanup() { FilePanels::hooks() = {}; }

    // One page goes through all the steps, and the state carries over: the search box, the sort
    // and the selection left by one step are where the next begins. Moving a step means checking
    // what it inherits.
    void searchSortPanelOpen()
    {
        Fixture f;
        // Building the page is enough to start the load, so the reply has to be in place before
        // that.
        f.server.on("GET", "/api/items", json(ITEMS_JSON));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MItems page(app, router);
        page.resize(1200, 700);
        page.show();
        QVERIFY(until([&] { return page.model().items().has_value(); }));
        QCOMPARE(page.shown().size(), 4);
        // Shown over total: a search moves the first number and leaves the second, as the 0/4
        // further down shows.
        QCOMPARE(page.countText(), QStringLiteral("4/4"));
        QCOMPARE(page.subText(), QStringLiteral("4 פריטים"));
        QCOMPARE(page.statusText(), QStringLiteral("מוצגים 4"));

        // Typing: codes by their start, names and descriptions anywhere, any case.
        auto *edit = page.findChild<MDeskSearch *>()->findChild<QLineEdit *>();
        edit->insert(QStringLiteral("LG"));
        // b matches by its code LG-7 and d by the small "lg" in its description. c stays out: its
        // code XLG contains LG but does not start with it.
        QCOMPARE(itemIds(page.shown()), (QStringList{"b", "d"}));
        edit->clear();
        // Typed on the Hebrew layout: "kg" is "לע"; the re-typed form finds the code.
        edit->insert(QStringLiteral("ךע"));
        // On the Hebrew layout ך sits on the L key and ע on the G key, so the text is read again
        // as "lg" and finds the same two items.
        QCOMPARE(itemIds(page.shown()), (QStringList{"b", "d"}));
        edit->clear();
        edit->insert(QStringLiteral("zzqq"));
        QVERIFY(qobject_cast<MDeskEmpty *>(page.content()));
        QCOMPARE(static_cast<MDeskEmpty *>(page.content())->text(), QStringLiteral("לא נמצאו פריטים"));
        QCOMPARE(page.countText(), QStringLiteral("0/4"));
        QCOMPARE(page.statusText(), QStringLiteral("מוצגים 0"));
        edit->clear();
        // A query of spaces alone counts as no search, so all four items stay.
        edit->insert(QStringLiteral("   "));
        QCOMPARE(page.shown().size(), 4);
        edit->clear();

        // Sorts: the price with VAT when there is one; codes in plain text order.
        auto *table = qobject_cast<MDeskTable *>(page.content());
        QVERIFY(table);
        table->sortBy(QStringLiteral("price"));
        // The prices compared are 50, 600, 900 and, for b, 1770 with VAT.
        QCOMPARE(tableOrder(table), (QStringList{"d", "a", "c", "b"}));
        table->sortBy(QStringLiteral("price"));
        QCOMPARE(tableOrder(table), (QStringList{"b", "c", "a", "d"}));
        table->sortBy(QStringLiteral("sku"));
        // By code: B-2, CON-1, LG-7, XLG.
        QCOMPARE(tableOrder(table), (QStringList{"d", "a", "b", "c"}));
        // With the click above these make three on one column: ascending, descending, then back to
        // the list's own order.
        table->sortBy(QStringLiteral("sku"));
        table->sortBy(QStringLiteral("sku"));
        table->sortBy(QStringLiteral("name"));
        QCOMPARE(tableOrder(table).mid(0, 3), (QStringList{"c", "d", "a"})); // Hebrew names in alphabet order

        // The panel: none, one (price with VAT, no empty description box), two.
        QVERIFY(panelTexts(page).contains(QStringLiteral("בחרו פריט כדי לראות את פרטיו")));
        QVERIFY(panelTexts(page).contains(QStringLiteral("פריטים בקטלוג=4")));
        page.setSel({QStringLiteral("b")});
        QStringList panel = panelTexts(page);
        QVERIFY(panel.contains(money(Decimal(1770), u"ILS")));
        QVERIFY(!panel.contains(money(Decimal(1500), u"ILS")));
        QTRY_COMPARE(page.frame()->panel()->findChildren<MDeskKVBox *>().size(), 0); // the old panel goes later
        // a has a description and so gets one box, where b with its empty text had none.
        page.setSel({QStringLiteral("a")});
        QTRY_COMPARE(page.frame()->panel()->findChildren<MDeskKVBox *>().size(), 1);
        page.setSel({QStringLiteral("a"), QStringLiteral("c")});
        // Two picked items give the same prompt as none: the details are for exactly one.
        QVERIFY(panelTexts(page).contains(QStringLiteral("בחרו פריט כדי לראות את פרטיו")));
        // A picked item that the search hides does not count.
        edit->insert(QStringLiteral("ייעוץ"));
        // The selection is still a and c, but picked() leaves out what the search hides. With c
        // hidden one item remains, and the panel goes back to showing details.
        QCOMPARE(itemIds(page.picked()), QStringList{"a"});
        QVERIFY(panelTexts(page).contains(money(Decimal(600), u"ILS")));
        edit->clear();

        // Opening a row, with Alt or without, edits that item in the sheet.
        page.setSel({});
        table = qobject_cast<MDeskTable *>(page.content());
        clickRow(table, QStringLiteral("c"));
        // The click makes c the current row, and the key press then acts on it.
        QTest::keyClick(table, Qt::Key_Return, Qt::AltModifier);
        QVERIFY(page.editing().has_value());
        QCOMPARE(page.editing()->id, QStringLiteral("c"));
        QVERIFY(page.itemSheet());
        QCOMPARE(router.tabs().size(), 1); // no new tab for an item
        // The sheet for c has not been closed, so this also checks that opening another item
        // switches the editing to it.
        clickRow(table, QStringLiteral("a"));
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(page.editing()->id, QStringLiteral("a"));

        // The row menu: the edit action for one row, nothing for two.
        int row = tableOrder(table).indexOf(QStringLiteral("a"));
        // The menu is asked for directly and not popped up, so no menu loop holds up the test.
        QMenu *menu = table->contextItems(row);
        QVERIFY(menu);
        QCOMPARE(menu->actions().last()->text(), QStringLiteral("עריכה"));
        menu->actions().last()->trigger();
        QCOMPARE(page.editing()->id, QStringLiteral("a"));
        menu->deleteLater();
        page.setSel({QStringLiteral("a"), QStringLiteral("c")});
        // Same row as before, but now two are selected: the menu's actions depend on the selection
        // as well as on the row.
        menu = table->contextItems(row);
        for (QAction *act : menu->actions())
            QVERIFY(act->text() != QStringLiteral("עריכה"));
        menu->deleteLater();
        // The new-item button opens an empty sheet.
        auto *newBtn = page.findChild<QWidget *>(QStringLiteral("newitem"));
        QVERIFY(newBtn);
        QTest::mouseClick(newBtn, Qt::LeftButton, {}, newBtn->rect().center());
        QVERIFY(page.isNewOpen());
        // The last edited item was a; opening a new one has to clear it, or the sheet would stand
        // for both.
        QVERIFY(!page.editing());
        // and it is on screen over the page, titled as a new item.
        const auto sheets = page.findChildren<MSheet *>();
        QVERIFY(std::any_of(sheets.begin(), sheets.end(), [](MSheet *sheet) { return sheet->isVisible(); }));
    }

    // Every column, both ways, for each search, in the order comparing the items
    // themselves gives (names collated, codes as texts, the shown prices), ties in
    // the list's order; and so again once a reload renamed and repriced an item:
    // the page neither finds it by its old name nor places it by its old price.
    void sortsFollowTheList()
    {
        // Built for ties and near ties. a and c share a name, their codes differ in case alone,
        // and d has neither name nor code. The shown prices come to two values: 600 for a, d and e
        // (e costs 50 before VAT), 1770 for b, c and f. Ascending by price therefore gives a, d,
        // e, b, c, f, which holds only if ties keep the list's order.
        const char *before = R"({"items":[
 {"id":"a","name":"הדרכה","sku":"CON-1","unitPrice":"600"},
 {"id":"b","name":"Logo design","sku":"LG-7","unitPrice":"1500","grossUnitPrice":"1770"},
 {"id":"c","name":"הדרכה","sku":"con-1","description":"חודשית","unitPrice":"1770"},
 {"id":"d","name":"","sku":"","unitPrice":"600"},
 {"id":"e","name":"apple","sku":"b-2","unitPrice":"50","grossUnitPrice":"600"},
 {"id":"f","name":"אחזקה","sku":"B-2","description":"הדרכה","unitPrice":"1770"}]})";
        // Only c differs: its name goes from הדרכה to תחזוקה and its price from 1770 to 1.
        // Anything remembered from the first load would show in its place or in the search
        // results.
        const char *after = R"({"items":[
 {"id":"a","name":"הדרכה","sku":"CON-1","unitPrice":"600"},
 {"id":"b","name":"Logo design","sku":"LG-7","unitPrice":"1500","grossUnitPrice":"1770"},
 {"id":"c","name":"תחזוקה","sku":"con-1","description":"חודשית","unitPrice":"1"},
 {"id":"d","name":"","sku":"","unitPrice":"600"},
 {"id":"e","name":"apple","sku":"b-2","unitPrice":"50","grossUnitPrice":"600"},
 {"id":"f","name":"אחזקה","sku":"B-2","description":"הדרכה","unitPrice":"1770"}]})";
        Fixture f;
        f.server.on("GET", "/api/items", json(before));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MItems page(app, router);
        page.resize(1200, 700);
        page.show();
        QVERIFY(until([&] { return page.model().items().has_value(); }));
        auto *edit = page.findChild<MDeskSearch *>()->findChild<QLineEdit *>();
        // The columns as they compared two items.
        MDeskTable direct(QStringLiteral("direct"));
        // The reference the page's table is measured against: a separate table whose columns
        // compare the items themselves. The column ids must equal the page's, as sortBy() gets the
        // same id on both. Codes compare as plain text, with capitals before small letters: empty,
        // B-2, CON-1, LG-7, b-2, con-1.
        direct.setCols(QList<DeskCol<Item>>{
            {QStringLiteral("name"), QStringLiteral("שם"), std::nullopt, false,
             deskByName<Item>([](const Item &i) { return i.name; }), std::nullopt, {}},
            {QStringLiteral("sku"), QStringLiteral("מק״ט"), 120, false,
             [](const Item &a, const Item &b) { return a.sku < b.sku; }, std::nullopt, {}},
            {QStringLiteral("price"), QStringLiteral("מחיר"), 120, true,
             [](const Item &a, const Item &b) { return MItems::displayPrice(a) < MItems::displayPrice(b); },
             std::nullopt, {}}});
        const auto compareAll = [&](const QStringList &queries) {
            for (const QString &q : queries) {
                edit->setText(q);
                // Fetched for each query, since a query can change the content widget.
                auto *table = qobject_cast<MDeskTable *>(page.content());
                QVERIFY2(table, qPrintable(q));
                // Gets the rows the page shows, in the page's order, so both tables break ties
                // from the same starting order.
                direct.setRows(page.shown());
                for (const QString &col : {QStringLiteral("name"), QStringLiteral("sku"), QStringLiteral("price")}) {
                    // The third click also leaves both tables unsorted. The reference table lives
                    // on through all queries, so this keeps the two in step for the next column
                    // and the next query.
                    for (int click = 0; click < 3; ++click) { // ascending, descending, the page's order
                        table->sortBy(col);
                        direct.sortBy(col);
                        QCOMPARE(table->sortId(), direct.sortId());
                        // On failure the message gives the query, the column and the order the
                        // page's table had.
                        QVERIFY2(tableOrder(table) == tableOrder(&direct),
                                 qPrintable(q + u' ' + col + u' ' + tableOrder(table).join(u',')));
                    }
                }
            }
        };
        // In turn: all items; a and c by name with f by description; e and f by code in either
        // case; b alone by name, as CON-1 holds an "o" but does not begin with it.
        const QStringList queries = {QString(), QStringLiteral("הדרכה"), QStringLiteral("b-2"), QStringLiteral("o")};
        compareAll(queries);
        // A failed check inside the lambda returns from the lambda alone, so the test has to stop
        // itself here.
        if (QTest::currentTestFailed())
            return;

        edit->setText(QStringLiteral("הדרכה"));
        QCOMPARE(itemIds(page.shown()), (QStringList{"a", "c", "f"}));
        // Scripting the same route again replaces its answer for the next load.
        f.server.on("GET", "/api/items", json(after));
        page.model().load();
        // The search stays on during the reload. The old list gives three rows and the new one
        // two, so a count of two tells that the new list has arrived.
        QVERIFY(until([&] { return !page.shown().isEmpty() && page.shown().size() == 2; }));
        QCOMPARE(itemIds(page.shown()), (QStringList{"a", "f"}));
        edit->setText(QStringLiteral("תחזוקה"));
        QCOMPARE(itemIds(page.shown()), QStringList{"c"});
        compareAll(queries + QStringList{QStringLiteral("תחזוקה")});
        if (QTest::currentTestFailed())
            return;
        edit->clear();
        auto *table = qobject_cast<MDeskTable *>(page.content());
        table->sortBy(QStringLiteral("price"));
        // At 1, c is now the cheapest; at its old price of 1770 it would stand among the dearest.
        QCOMPARE(tableOrder(table).first(), QStringLiteral("c"));
    }

    // The count under the title, in each language, for one item and for more.
    void countLine_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("count");
        // The column holds the server's whole reply, not a single item.
        const QString one = QStringLiteral(R"({"items":[{"id":"a","name":"ייעוץ","unitPrice":"600"}]})");
        // One item has its own wording: Hebrew spells the number out after the noun, English keeps
        // the digit with a singular noun. Four in Hebrew is checked in searchSortPanelOpen.
        QTest::newRow("one, Hebrew") << "he" << one << QStringLiteral("פריט אחד");
        QTest::newRow("one, English") << "en" << one << QStringLiteral("1 item");
        QTest::newRow("four, English") << "en" << QString::fromUtf8(ITEMS_JSON) << QStringLiteral("4 items");
    }
    void countLine()
    {
        QFETCH(QString, lang);
        QFETCH(QString, items);
        QFETCH(QString, count);
        useLang(lang);
        // Runs on an early return from a failed check too. The other tests compare Hebrew texts
        // and would fail if English stayed on.
        const auto hebrewAgain = qScopeGuard([] { useLang(QStringLiteral("he")); });
        Fixture f;
        f.server.on("GET", "/api/items", json(items.toUtf8()));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MItems page(app, router);
        QVERIFY(until([&] { return page.model().items().has_value(); }));
        QCOMPARE(page.subText(), count);
    }

    // What the price field accepts and the number it becomes. Expected values are in normalized
    // form, so 1,234.50 is written 1234.5.
    void priceReading_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved"); // empty: refused
        // A field left empty means a price of zero, while one holding spaces, in the next row, is
        // refused.
        QTest::newRow("empty") << QString() << QStringLiteral("0");
        QTest::newRow("spaces") << QStringLiteral("  ") << QString();
        QTest::newRow("grouped") << QStringLiteral("1,234.50") << QStringLiteral("1234.5");
        QTest::newRow("plain") << QStringLiteral("1234.50") << QStringLiteral("1234.5");
        // A single comma is read by what follows it: "12,5" is 12.5, but "1,234" with three digits
        // after the comma is 1234. With several commas they are dropped, so "1,2,3" gives 123.
        QTest::newRow("decimal comma") << QStringLiteral("12,5") << QStringLiteral("12.5");
        QTest::newRow("thousands comma") << QStringLiteral("1,234") << QStringLiteral("1234");
        QTest::newRow("many commas") << QStringLiteral("1,2,3") << QStringLiteral("123");
        QTest::newRow("letters") << QStringLiteral("12abc") << QString();
        QTest::newRow("currency sign") << QStringLiteral("₪12") << QString();
        QTest::newRow("negative") << QStringLiteral("-5") << QStringLiteral("-5");
        QTest::newRow("exponent") << QStringLiteral("1e3") << QStringLiteral("1000");
    }
    // Works on the sheet alone, without a page. The missing item passed to it makes it a sheet for
    // a new one.
    void priceReading()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        Fixture f;
        QVERIFY(f.start());
        AppModel &app = f.make();
        // Declared before the sheet that gets its address, so it is destroyed after it.
        QWidget layer;
        MItemSheet sheet(app, std::nullopt, {}, {}, &layer);
        // A name is needed for an item to be saved; with one filled in, the price alone decides
        // the result.
        sheet.nameField()->setText(QStringLiteral("x"));
        sheet.priceField()->setText(typed);
        // built() gives the item the fields describe, or nothing when the price cannot be read,
        // without sending a request.
        const std::optional<Item> made = sheet.built();
        if (saved.isEmpty()) {
            QVERIFY(!made);
            sheet.save();
            QCOMPARE(app.toast()->text, QStringLiteral("המחיר אינו תקין"));
            // The refusal happens in the sheet itself: it does not go busy, so no save is under
            // way.
            QVERIFY(!sheet.busy());
        } else {
            QVERIFY(made);
            QCOMPARE(made->unitPrice.normalized().toString(), saved);
        }
    }

    // Editing an item priced with VAT: the field shows the price before VAT and
    // the save sends it without VAT; blanks go as null; a refusal keeps the sheet
    // and shows the server's words on it.
    void itemSheetSaveAndDelete()
    {
        Fixture f;
        f.server.on("GET", "/api/items", json(ITEMS_JSON));
        // Queued replies are given out in order: the first save is refused with 422, the second
        // accepted.
        f.server.queue("PUT", "/api/items/b",
                       {ScriptedReply::error(422, QStringLiteral("invalid"), QStringLiteral("השם תפוס")),
                        json(R"({"id":"b"})")});
        f.server.on("DELETE", "/api/items/a", json(R"({})"));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MItems page(app, router);
        page.resize(1200, 700);
        QVERIFY(until([&] { return page.model().items().has_value(); }));
        page.openEdit(page.model().items()->at(1));
        MItemSheet *form = page.itemForm();
        QVERIFY(form && form->deleteButton());
        QCOMPARE(form->priceField()->text(), QStringLiteral("1500"));
        form->nameField()->setText(QStringLiteral("   "));
        QVERIFY(form->saveButton()->disabled());
        form->nameField()->setText(QStringLiteral(" Logo "));
        QVERIFY(!form->saveButton()->disabled());
        form->save();
        // Waits for the toast and for the form to be idle again, because the same form is saved a
        // second time below.
        QVERIFY(until([&] { return app.toast() && app.toast()->text == QStringLiteral("השם תפוס") && !form->busy(); }));
        // The same object, not a rebuilt sheet; that is what keeps the typed text, spaces
        // included, after a refusal.
        QCOMPARE(page.itemForm(), form);
        QCOMPARE(form->nameField()->text(), QStringLiteral(" Logo "));
        // The server's words stay on the sheet, under its fields, after the toast is gone.
        QVERIFY(!form->failureLine()->isHidden());
        QCOMPARE(form->failureLine()->text(), QStringLiteral("השם תפוס"));
        // A reader is told of them as they show.
        QCOMPARE(QAccessible::queryAccessibleInterface(form->failureLine())->role(), QAccessible::Notification);
        form->save();
        // A successful save takes the form away from the page, so the form pointer must not be
        // used from here on.
        QVERIFY(until([&] { return !page.itemForm(); }));
        // Two requests went to this address; the last is the accepted one. The name in it is
        // trimmed, though the field still held " Logo ".
        const QJsonObject body = f.server.requestsTo("PUT", "/api/items/b").last().json();
        QCOMPARE(body.value("name").toString(), QStringLiteral("Logo"));
        // Read through a variant, so the check holds whether the price is sent as a number or as
        // text.
        QCOMPARE(body.value("unitPrice").toVariant().toString(), QStringLiteral("1500"));
        QCOMPARE(body.value("priceIncludesVat").toBool(), false);
        QVERIFY(body.value("sku").toString() == QStringLiteral("LG-7"));
        QVERIFY(!body.value("description").isString()); // a blank is not sent as ""
        QCOMPARE(app.toast()->text, QStringLiteral("הפריט נשמר"));

        // Deleting needs no confirmation and closes the sheet.
        page.openEdit(page.model().items()->at(0));
        // Item 0 is a, the one the DELETE reply is scripted for.
        QVERIFY(page.itemForm());
        page.itemForm()->deleteButton()->click();
        QVERIFY(until([&] { return !page.itemForm(); }));
        QCOMPARE(app.toast()->text, QStringLiteral("הפריט נמחק"));
        QCOMPARE(f.server.requestsTo("DELETE", "/api/items/a").size(), 1);
    }

    void exportCsvAll()
    {
        Fixture f;
        f.server.on("GET", "/api/items", json(ITEMS_JSON));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MItems page(app, router);
        QVERIFY(until([&] { return page.model().items().has_value(); }));
        page.setQuery(QStringLiteral("ייעוץ")); // a search does not narrow the export
        QTemporaryDir dir;
        QString suggested;
        FilePanels::hooks().model = &app;
        // Stands in for the system's save panel: it receives the suggested file name and returns
        // the path to write to.
        FilePanels::hooks().saveAt = [&](const QString &name) {
            suggested = name;
            return dir.filePath(QStringLiteral("out.csv"));
        };
        page.exportCsv();
        QCOMPARE(suggested, u"פריטים " + israelToday().toString() + u".csv");
        QFile file(dir.filePath(QStringLiteral("out.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The file carries b's price before VAT, unlike the table and the panel, which show 1770.
        QVERIFY(text.contains(QStringLiteral("1500"))); // the price before VAT
        QVERIFY(!text.contains(QStringLiteral("1770")));
        // The toast gives the number of exported items: 4, although the search set above matches a
        // alone.
        QVERIFY(app.toast() && app.toast()->text.contains(QStringLiteral("4")));

        // Cancelled: no toast of its own.
        app.toast(QStringLiteral("x"));
        // An empty path is how the hook reports that the user cancelled.
        FilePanels::hooks().saveAt = [](const QString &) { return QString(); };
        page.exportCsv();
        QCOMPARE(app.toast()->text, QStringLiteral("x"));
    }

    // Which suggested names are left once those already in the catalog are taken out; the rest
    // keep their order.
    void emptyCatalogAndIdeas_data()
    {
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("new names") << QStringList{"עיצוב", "צילום"} << QStringList{"עיצוב", "צילום"};
        // "  logo DESIGN " equals the catalog's "Logo Design" once outer spaces and case are
        // ignored, so it is dropped.
        QTest::newRow("case and spaces") << QStringList{"  logo DESIGN ", "צילום"} << QStringList{"צילום"};
        QTest::newRow("blank dropped") << QStringList{"  ", "", "a"} << QStringList{"a"};
        // Names are checked against the catalog, not against one another, so a repeated suggestion
        // stays twice.
        QTest::newRow("repeats kept") << QStringList{"a", "a"} << QStringList{"a", "a"};
    }
    // newIdeas() is static and works from its arguments alone, so no server or page is needed.
    void emptyCatalogAndIdeas()
    {
        QFETCH(QStringList, candidates);
        QFETCH(QStringList, expected);
        Item existing;
        existing.name = QStringLiteral("Logo Design");
        QCOMPARE(MItems::newIdeas({existing}, candidates), expected);
    }

    void emptyCatalogWithoutIdeas()
    {
        Fixture f;
        f.server.on("GET", "/api/items", json(R"({"items":[]})"));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MItems page(app, router);
        // Waits for the widget itself, which also makes the cast on the next line valid.
        QVERIFY(until([&] { return qobject_cast<MDeskEmpty *>(page.content()) != nullptr; }));
        QCOMPARE(static_cast<MDeskEmpty *>(page.content())->text(), QStringLiteral("עוד אין פריטים בקטלוג"));
        // No signed-in user with "documents.draft": no ideas button.
        QVERIFY(page.findChild<QWidget *>(QStringLiteral("itemideas"))->isHidden());
        // No save hook is installed here: with nothing to export the page answers with a toast
        // before any file is chosen.
        page.exportCsv();
        QVERIFY(app.toast() && app.toast()->text == QStringLiteral("אין פריטים לייצוא"));
    }

    void failedLoadAndRetry()
    {
        Fixture f;
        // The first load gets the 503 and the retry gets the list; in the other order the error
        // would not appear.
        f.server.queue("GET", "/api/items",
                       {ScriptedReply::error(503, QStringLiteral("unavailable"), QStringLiteral("השרת אינו זמין")),
                        json(ITEMS_JSON)});
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MItems page(app, router);
        QVERIFY(until([&] { return qobject_cast<MError *>(page.content()) != nullptr; }));
        auto *error = static_cast<MError *>(page.content());
        QCOMPARE(error->messageText()->text(), QStringLiteral("השרת אינו זמין"));
        error->retryButton()->click();
        // A successful retry replaces the error with the table, so the error pointer is not used
        // after the click.
        QVERIFY(until([&] { return qobject_cast<MDeskTable *>(page.content()) != nullptr; }));
        QCOMPARE(page.shown().size(), 4);
    }

    void shots()
    {
        Fixture f;
        // Gives null when the demo could not be made ready, which the next line turns into a
        // failure.
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        for (const LookShots::Look &look : LookShots::looks()) {
            LookShots::apply(look);
            // A new router and page for each look, so nothing built under the previous language or
            // theme is in the picture.
            MRouter router;
            MItems page(*app, router);
            page.resize(1200, 700);
            QVERIFY(until([&] { return page.model().items().has_value() && !page.shown().isEmpty(); }));
            // Selects the first item so that the picture includes the details panel.
            page.setSel({page.shown().first().id});
            // Without a bundled table for the language the texts stay as they are.
            if (const auto table = I18n::bundled(look.lang))
                I18n::load(*table, look.lang);
            // Applied before the page is built and once more after the texts are loaded, so the
            // picture is taken with the look in force.
            LookShots::apply(look);
            // The look's tag is part of the file name, so the pictures do not overwrite one
            // another.
            QVERIFY(LookShots::grab(&page).save(
                ViewkitTest::shotsDir(QStringLiteral("lists")).filePath(u"items-" + look.tag() + u".png")));
        }
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its generated .moc has to be included after
// it, as the last line does.
PELVO_TEST_MAIN(TestItemsPage)
#include "tst_items.moc"
