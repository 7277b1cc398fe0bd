// The expense pieces through their real widgets, offscreen: typing in the item
// editor, done and delete, Escape consumed, the category sheet's errors, save and
// delete with the busy guard, suggestions ticked and added, the pages sheet's
// faces; and every section and sheet drawn in Hebrew and English, light and dark.

#include "Core/FakeClock.h"
#include "Core/data/UserMessage.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/ExpCatalogSheet.h"
#include "Desktop/Expenses/ExpCategorySheet.h"
#include "Desktop/Expenses/ExpItemIdeas.h"
#include "Desktop/Expenses/ExpNote.h"
#include "Desktop/Expenses/ExpMoreSection.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Expenses/ExpControls.h"
#include "Desktop/Expenses/ExpItemsSection.h"
#include "Desktop/Expenses/ExpPagesJob.h"
#include "Desktop/Expenses/ExpPagesSheet.h"
#include "Desktop/Expenses/ExpSuggestSheet.h"
#include "Desktop/Expenses/ExpTaxPick.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/Theme.h"
#include "Shared/Icons.h"
#include "core/ui/AppModelTestSupport.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "tests/desktop/ViewkitTest.h"

#include <QApplication>
#include <QBuffer>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QAccessible>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

using namespace ModelTest;

namespace {

// Drives real expense widgets against a scripted HTTP server and checks three things: what the
// widget shows, what the form state holds and what went over the wire. Most tests build a Sheets,
// which joins a signed-in app model to a visible host widget, and parent the widget under test to
// it. The two form sections have no state of their own here: they read and write an
// ExpenseFormState local to the test through a pair of closures. Where a request must be seen in
// flight, its reply is scripted as never and released later by arrival index. Expected texts are
// Hebrew, so a test that switches language has to switch back.
const QByteArray SECTIONS = R"({"sections":[{"code":3000,"name":"עלות המכירות","group":0},
 {"code":3100,"name":"קניות","group":3000},{"code":3500,"name":"הוצאות אחרות","group":0},
 {"code":3545,"name":"אחזקת רכב","group":3500}]})";

// Member order matters: members are destroyed in reverse, so layer and the widgets parented to it
// go before the fixture that made the app they refer to. A Sheets that was never started can still
// take a picture of another widget, since shot() then touches neither app nor layer.
struct Sheets
{
    Fixture f;
    // Null until start() has run; it points at the model made by the fixture and is not deleted
    // here.
    AppModel *app = nullptr;
    QWidget layer;

    // Has to succeed before app is used, which is why callers wrap it in QVERIFY. It returns false
    // when the fixture does not start or the window is not exposed in time. The sign-in comes
    // before the model is made, and the user is given the one permission the catalog area depends
    // on; itemsSectionRows clears it to see that area vanish.
    bool start()
    {
        if (!f.start())
            return false;
        f.signedIn();
        app = &f.make();
        Me me;
        me.userId = QStringLiteral("u1");
        me.permissions = {QStringLiteral("documents.draft")};
        AppModelTest::setMe(*app, me);
        layer.resize(720, 860);
        ViewkitTest::pageHost(layer);
        layer.show();
        return QTest::qWaitForWindowExposed(&layer);
    }

    // Grabs the given widget, or the whole layer when none is given, and saves it under a name
    // built from the language and theme. The QVERIFYs here return from this helper alone: a
    // failure marks the test as failed, but the caller carries on with its next line.
    void shot(const QString &name, const QString &lang, bool dark, QWidget *what = nullptr)
    {
        const QDir dir = ViewkitTest::shotsDir(QStringLiteral("expenseextras"));
        // Wrapped texts settle their height over a few layout passes.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const QImage image = (what ? what : &layer)->grab().toImage();
        QVERIFY(image.save(ViewkitTest::shotFile(dir, name, lang, dark)));
        // A picture with four sampled colours or fewer counts as not drawn, so a blank or flat
        // grab fails even though it was saved without trouble.
        QVERIFY(ViewkitTest::sampledColours(image) > 4);
    }
};

// The arrival index of the first request to the path.
int indexOf(const TestServer &server, const QByteArray &path)
{
    const QList<RecordedRequest> all = server.requests();
    for (int i = 0; i < all.size(); ++i)
        if (all[i].path() == path)
            return i;
    return -1;
}

// Amounts are kept as the text a user would have typed, so an empty unit price is a real case and
// not a zero.
ExpenseItem itemOf(const QString &d, const QString &q, const QString &u, const QString &t, const QString &code = {})
{
    ExpenseItem i;
    i.description = d;
    i.quantity = q;
    i.unitPrice = u;
    i.total = t;
    i.code = code;
    return i;
}

// Four rows whose totals come to 250 + 360 + 240 + 150 = 1000, which with 180 of VAT gives the
// 1,180.00 on top. Two rows are special: the first is the one with a code, which shots() looks up,
// and the third has no unit price, so the catalog sheet has to work one out. Changing the rows
// changes the counts and prices expected in several tests.
ExpenseFormState invoiceForm()
{
    ExpenseFormState f;
    f.total = QStringLiteral("1,180.00");
    f.vat = QStringLiteral("180");
    f.invOn = true;
    f.invOpen = true;
    f.details.discount = QStringLiteral("50");
    f.items = {itemOf("נייר צילום A4", "10", "25.00", "250.00", "7290011111111"),
               itemOf("טונר למדפסת", "2", "180.00", "360.00"),
               itemOf("קלסרים", "20", "", "240.00"),
               itemOf("שירות התקנה", "1", "150.00", "150.00")};
    return f;
}

// Real encoded bytes, not a stub, so that code which decodes the photo gets a picture of 120 by
// 160.
QByteArray jpeg(QColor colour)
{
    QImage image(120, 160, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, after initTestCase. The pictures
// come last, since they change language and theme many times over.
class TestExpSheets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Sets the language and theme every test starts from. The expected strings below are the
    // Hebrew ones, so a test left running in English would break those after it.
    void initTestCase()
    {
        ViewkitTest::setUp();
        ViewkitTest::useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
    }
    void itemEditorTyping();
    void itemsSectionRows();
    void escapeConsumed();
    void softButtonStates();
    void categoryErrors();
    void categorySaveOnceAndDelete();
    void refusalsWithoutWords_data();
    void refusalsWithoutWords();
    void suggestionsTickAndAdd();
    void pagesSheetFaces();
    void dropBoxOnceInOrder();
    void catalogSheetChoices();
    void ideasAddOneAtATime();
    void noteParts();
    void moreDetails();
    void shots();
};

// Follows one item from an empty editor to a stored row and out again. The section never holds the
// item itself: each keystroke goes through the second closure into form, and the checks read form
// directly.
void TestExpSheets::itemEditorTyping()
{
    Sheets s;
    QVERIFY(s.start());
    ExpenseFormState form;
    form.invOn = true;
    form.invOpen = true;
    // The first closure hands the section the current form, the second takes the changed one back.
    // The captured form has to be in place for every call the section makes.
    auto *section = new ExpItemsSection(*s.app, {[&] { return form; }, [&](const ExpenseFormState &v) { form = v; }},
                                        &s.layer);
    section->resize(600, 400);
    section->show();
    QVERIFY(section->addButton());
    section->addButton()->click();
    QTRY_VERIFY(section->editor());
    // The index being edited is 0 while the list is still empty, so editItem may point one past
    // the last row. Code that uses it as an index has to allow for that.
    QCOMPARE(form.editItem, 0);
    QVERIFY(form.items.isEmpty()); // nothing added until something is typed

    ExpItemEditor *editor = section->editor();
    editor->field(0)->edit()->setFocus();
    ViewkitTest::typeText(editor->field(0)->edit(), QStringLiteral("מחברות"));
    QCOMPARE(form.items.size(), 1);
    QCOMPARE(form.items[0].description, QStringLiteral("מחברות"));
    QVERIFY(form.itemsTouched);
    QApplication::processEvents();
    QCOMPARE(section->editor(), editor); // the editor stays while typing
    // The comma is read as a decimal mark: 1.5 × 4 = 6.00. Were it taken as a thousands mark or
    // dropped, the total would be 60.00.
    ViewkitTest::typeText(editor->field(1)->edit(), QStringLiteral("1,5"));
    ViewkitTest::typeText(editor->field(2)->edit(), QStringLiteral("4"));
    QCOMPARE(form.items[0].total, QStringLiteral("6.00"));
    // The form is checked at once but the total field is given time, because the field may catch
    // up with the form a moment later.
    QTRY_COMPARE(editor->field(3)->text(), QStringLiteral("6.00"));
    QTRY_VERIFY(section->summaryText()->shown().startsWith(QStringLiteral("פריט אחד")));

    // Done closes the editor by clearing editItem and keeps the item, which then comes back as a
    // plain row button.
    editor->doneButton()->click();
    QTRY_VERIFY(!section->editor());
    QVERIFY(!form.editItem);
    QCOMPARE(form.items.size(), 1);
    QTRY_COMPARE(section->rowButtons().size(), 1);

    // Open the row again and delete it.
    section->rowButtons().first()->click();
    QTRY_VERIFY(section->editor());
    // Deleting has to clear editItem as well as the row; an index left behind would point at an
    // item that is gone.
    static_cast<MBtn *>(section->editor()->deleteButton())->click();
    QTRY_VERIFY(form.items.isEmpty());
    QVERIFY(!form.editItem);
}

// Covers the list once it is longer than its short form, then takes away editing and the
// permission in turn. Editing off disables or removes controls, while a missing permission removes
// the catalog area entirely.
void TestExpSheets::itemsSectionRows()
{
    Sheets s;
    QVERIFY(s.start());
    ExpenseFormState form = invoiceForm();
    // Three more rows on top of the four of invoiceForm() give seven, enough to pass the limit of
    // five shown at first.
    for (int i = 0; i < 3; ++i)
        form.items.append(itemOf(QStringLiteral("פריט %1").arg(i), "1", "1", "1.00"));
    auto *section = new ExpItemsSection(*s.app, {[&] { return form; }, [&](const ExpenseFormState &v) { form = v; }},
                                        &s.layer);
    section->show();
    QCOMPARE(section->rowButtons().size(), 5); // 7 rows, the first five
    QVERIFY(section->showAllButton());
    section->showAllButton()->click();
    QTRY_COMPARE(section->rowButtons().size(), 7);
    QVERIFY(form.allItems);
    QVERIFY(section->totalsBlock());
    QVERIFY(section->catalogButton());
    // The label counts all seven items and not the five that were first on view, so it has to come
    // from the form and not from the visible rows.
    QCOMPARE(section->catalogButton()->title(), QStringLiteral("הוספת 7 הפריטים לקטלוג"));

    int catalogAsked = 0;
    // The section just reports the click; what happens to the catalog is up to whoever sets this
    // callback.
    section->onCatalog = [&] { ++catalogAsked; };
    section->catalogButton()->click();
    QCOMPARE(catalogAsked, 1);

    section->saveSwitch()->click();
    QTRY_VERIFY(!form.saveItems);

    // Not editable: rows do nothing, no add button, the switch is off limits.
    section->setEditable(false);
    QVERIFY(!section->addButton());
    QVERIFY(!section->saveSwitch()->isEnabled());
    QVERIFY(!section->rowButtons().first()->isEnabled());
    QVERIFY(section->catalogButton()->disabled());

    // Without the permission: no catalog area, the rest stays.
    Me me = *s.app->me();
    me.permissions.clear();
    AppModelTest::setMe(*s.app, me);
    form.catMsg = QStringLiteral("x"); // any change of what is shown rebuilds
    section->refresh();
    QVERIFY(!section->catalogButton());
    QVERIFY(section->totalsBlock());

    // The header closes the section whether editable or not.
    section->header()->click();
    QTRY_VERIFY(!form.invOpen);
}

// The text field and the sheet are siblings, so Escape is caught although the focus is outside the
// sheet. Two counters tell the outcomes apart: escapes goes up when the handler takes the key,
// reached when the key gets through to the field.
void TestExpSheets::escapeConsumed()
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    int escapes = 0;
    int reached = 0;
    auto *sheet = new QWidget(&window);
    new ExpEscape(sheet, [&] { ++escapes; });
    struct Counter : QObject
    {
        int *n;
        explicit Counter(int *n) : n(n) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            // QTest sends a key press for Shift itself before the key it modifies. Leaving that
            // one out keeps the count at one per keyClick.
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() != Qt::Key_Shift)
                ++*n;
            return false;
        }
    } counter(&reached);
    edit->installEventFilter(&counter);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(escapes, 1);
    QCOMPARE(reached, 0);
    // With a modifier held, Escape is not the handler's business and goes on to the field, as does
    // an ordinary letter: 0 + 2 = 2 reached, while escapes stays at 1.
    QTest::keyClick(edit, Qt::Key_Escape, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_A);
    QCOMPARE(escapes, 1);
    QCOMPARE(reached, 2);
    // A hidden sheet must not swallow Escape, otherwise the key would be dead for the rest of the
    // window after the sheet goes away.
    sheet->hide();
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(escapes, 1);
    QCOMPARE(reached, 3);
}

// Busy and disabled both swallow clicks but look different: a busy button stays at full opacity
// and shows its spinner, a disabled one fades to 0.45. The click count has to stay at 1 through
// both.
void TestExpSheets::softButtonStates()
{
    int clicks = 0;
    ExpSoftBtn button(QStringLiteral("שמירה"), [&] { ++clicks; });
    button.show();
    button.click();
    QCOMPARE(clicks, 1);
    button.setBusy(true);
    QVERIFY(button.spinnerShown());
    QCOMPARE(button.opacity(), 1.0);
    button.click();
    QCOMPARE(clicks, 1);
    button.setBusy(false);
    button.setDisabled(true);
    QCOMPARE(button.opacity(), 0.45);
    button.click();
    QCOMPARE(clicks, 1);
    button.setDisabled(false);
    button.setSmall(true);
    QCOMPARE(button.sizeHint().height(), 30);
    button.setSmall(false);
    QCOMPARE(button.sizeHint().height(), 36);
}

// Walks the checks save() makes before it sends anything. They run in a fixed order, name, then
// share, then VAT, and the first that fails is the one shown.
void TestExpSheets::categoryErrors()
{
    Sheets s;
    QVERIFY(s.start());
    s.f.server.on("GET", "/api/expense-categories/tax-codes", json(SECTIONS));
    // No category given means a new one, hence the other title and the absent delete button.
    auto *sheet = new ExpCategorySheet(*s.app, std::nullopt, [] {}, [] {}, &s.layer);
    QCOMPARE(sheet->sheet()->titleText()->shown(), QStringLiteral("סיווג חדש"));
    QVERIFY(!sheet->deleteButton());
    // The menu fills once the tax codes have been fetched, so the count is waited for. In SECTIONS
    // the two entries with group 0 become headings and the two that name a group become choices.
    QTRY_COMPARE(sheet->picker()->menu()->actions().size(), 1 + 2 + 2); // none, two headings, two sections

    // A name of spaces alone is refused like an empty one.
    sheet->nameField()->setText(QStringLiteral("   "));
    sheet->save();
    QCOMPARE(sheet->errorText()->text(), QStringLiteral("יש להזין שם לסיווג"));
    // Told to a reader as it shows, and told again when the line, still showing,
    // comes to say another refusal (no bridge runs here: the test hears the kit's
    // telling in its place).
    QCOMPARE(QAccessible::queryAccessibleInterface(sheet->errorText())->role(), QAccessible::Notification);
    // Static so that the lambda below can use it without a capture, and cleared because a static
    // keeps its content between runs. The listener is set after the first refusal, so just the
    // second one is recorded.
    static QList<const QObject *> told;
    told.clear();
    KitAccess::listener() = [](QAccessibleEvent *event) {
        if (event->type() == QAccessible::ObjectShow)
            told.append(event->object());
    };
    // A failed QCOMPARE returns from the test early; the guard takes the listener down on that way
    // out too, so later tests do not feed it.
    const auto unheard = qScopeGuard([] { KitAccess::listener() = nullptr; });
    // Both percentages are wrong here and the share alone is reported. Since 101 is one above the
    // top of the range, this also pins the upper bound.
    sheet->nameField()->setText(QStringLiteral("דלק"));
    sheet->shareField()->setText(QStringLiteral("101"));
    sheet->vatField()->setText(QStringLiteral("abc"));
    sheet->save();
    QCOMPARE(sheet->errorText()->text(), QStringLiteral("החלק המוכר הוא אחוז בין 0 ל-100"));
    QCOMPARE(told, QList<const QObject *>{sheet->errorText()});
    // A space and a percent sign after the number are accepted, so the check moves on to the VAT
    // field, which still holds abc.
    sheet->shareField()->setText(QStringLiteral("50 %"));
    sheet->save();
    QCOMPARE(sheet->errorText()->text(), QStringLiteral("המע״מ לניכוי הוא אחוז בין 0 ל-100"));
    // Waiting for the server to fall idle first makes the zero mean something: a request still on
    // its way would otherwise be missed.
    QVERIFY(s.f.server.waitForIdle());
    QCOMPARE(s.f.count("POST", "/api/expense-categories"), 0);

    // Typing is cut: 80 characters of name, 6 of a share.
    sheet->nameField()->setText(QString(90, u'א'));
    QCOMPARE(sheet->nameField()->text().size(), 80);
    sheet->shareField()->setText(QStringLiteral("1234567"));
    QCOMPARE(sheet->shareField()->text(), QStringLiteral("123456"));
    delete sheet;
}

// One category is saved, refused deletion and then deleted. The same done callback serves both
// save and delete, so it stands at 1 after the save, stays there through the refusal and reaches 2
// at the end.
void TestExpSheets::categorySaveOnceAndDelete()
{
    Sheets s;
    QVERIFY(s.start());
    s.f.server.on("GET", "/api/expense-categories/tax-codes", json(SECTIONS));
    // The reply is held back so that the busy state lasts until the test releases it. The id holds
    // a space on purpose: it has to appear as %20 in the path.
    s.f.server.queue("PUT", "/api/expense-categories/c%201", {ScriptedReply::never()});
    ExpenseCategory cat;
    cat.id = QStringLiteral("c 1");
    cat.name = QStringLiteral("רכב");
    cat.taxCode = 3545;
    cat.count = 7;
    cat.taxShare = *Decimal::strict(QStringLiteral("66.670"));
    cat.vatShare = *Decimal::strict(QStringLiteral("100.00"));
    int done = 0;
    auto *sheet = new ExpCategorySheet(*s.app, cat, [] {}, [&] { ++done; }, &s.layer);
    // The stored shares are 66.670 and 100.00; the fields drop the zeros that add nothing.
    QCOMPARE(sheet->shareField()->text(), QStringLiteral("66.67"));
    QCOMPARE(sheet->vatField()->text(), QStringLiteral("100"));
    QTRY_COMPARE(sheet->picker()->faceText(), QStringLiteral("3545 · אחזקת רכב"));

    // Code 0 stands for no section and is sent as null, not as 0.
    sheet->picker()->setCode(0);
    sheet->saveButton()->click();
    sheet->saveButton()->click(); // busy: ignored
    sheet->save();
    QVERIFY(sheet->busy());
    QVERIFY(sheet->deleteButton()->disabled());
    // First wait for the one PUT to arrive, then for the server to go quiet, and count again: a
    // second request from the repeated clicks would turn up in between.
    QVERIFY(until([&] { return s.f.count("PUT", "/api/expense-categories/c%201") == 1; }));
    QVERIFY(s.f.server.waitForIdle());
    QCOMPARE(s.f.count("PUT", "/api/expense-categories/c%201"), 1);
    const RecordedRequest put = s.f.server.requestsTo("PUT", "/api/expense-categories/c%201").first();
    // Compared byte for byte, so key order counts. Shares travel as strings in the trimmed form
    // the fields show, and the count of expenses is not sent.
    QCOMPARE(put.body, QByteArray(R"({"name":"רכב","taxCode":null,"taxShare":"66.67","vatShare":"100"})"));
    // Created while the reply is still held back, so it is in place before the save can announce
    // any change.
    const ChangeLog changes(*s.app);
    QVERIFY(s.f.server.respond(indexOf(s.f.server, "/api/expense-categories/c%201"), ScriptedReply::json(200, QByteArray("{}"))));
    QTRY_COMPARE(done, 1);
    QCOMPARE(changes.count(ApiRoot::EXPENSES), 1); // the expenses carry its name
    QCOMPARE(toastText(*s.app), QStringLiteral("הסיווג נשמר"));
    QVERIFY(!sheet->busy());

    // A refused delete shows the server's words; the sheet stays.
    s.f.server.queue("DELETE", "/api/expense-categories/c%201",
                     {ScriptedReply::error(409, "in_use", "לא ניתן למחוק כרגע")});
    sheet->deleteButton()->click();
    QTRY_COMPARE(sheet->errorText()->text(), QStringLiteral("לא ניתן למחוק כרגע"));
    QVERIFY(!sheet->busy());
    QCOMPARE(done, 1);
    s.f.server.on("DELETE", "/api/expense-categories/c%201", ScriptedReply::json(200, QByteArray("{}")));
    sheet->remove();
    QTRY_COMPARE(done, 2);
    QCOMPARE(toastText(*s.app), QStringLiteral("הסיווג נמחק"));
    delete sheet;
}

// Each row names the sheet to open, and the test picks its branch by that word. The two rows
// differ in the refusal too: the category gets an empty message, the suggestions a single space,
// and both have to count as no words.
void TestExpSheets::refusalsWithoutWords_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::newRow("category delete") << "category";
    QTest::newRow("suggestions") << "suggest";
}

// A refusal that brings no words of its own shows the general failure, never an
// empty line.
void TestExpSheets::refusalsWithoutWords()
{
    QFETCH(QString, sheet);
    Sheets s;
    QVERIFY(s.start());
    s.f.server.on("GET", "/api/expense-categories/tax-codes", json(SECTIONS));
    s.f.server.on("DELETE", "/api/expense-categories/c1", ScriptedReply::error(409, "in_use", ""));
    s.f.server.on("POST", "/api/items/suggest", ScriptedReply::error(500, "oops", " "));
    if (sheet == u"category") {
        ExpenseCategory cat;
        cat.id = QStringLiteral("c1");
        cat.name = QStringLiteral("רכב");
        auto *category = new ExpCategorySheet(*s.app, cat, [] {}, [] {}, &s.layer);
        category->remove();
        QTRY_COMPARE(category->errorText()->text(), GENERIC_FAILURE);
        QVERIFY(!category->busy());
        delete category;
    } else {
        auto *suggest = new ExpSuggestSheet(*s.app, [] {}, [] {}, &s.layer);
        // The sheet's failure line is found by searching its text widgets for the general wording,
        // so the test does not depend on where in the sheet it sits.
        const auto failureShown = [suggest] {
            for (const MText *t : suggest->sheet()->findChildren<MText *>())
                if (t->text() == GENERIC_FAILURE)
                    return true;
            return false;
        };
        QTRY_VERIFY(failureShown());
        // After a failed fetch there is no list at all, which is not the same as a list with
        // nothing in it.
        QVERIFY(!suggest->names());
        delete suggest;
    }
}

// Checks that ticks, button title and request agree, and that a second add during the first is
// ignored.
void TestExpSheets::suggestionsTickAndAdd()
{
    Sheets s;
    QVERIFY(s.start());
    // The list holds a number among the names. It is left out, so five entries give four rows.
    s.f.server.on("POST", "/api/items/suggest",
                  json(R"({"activity":"עיצוב גרפי","items":["עיצוב לוגו","כרטיס ביקור","מיתוג",7,"באנר"]})"));
    s.f.server.queue("POST", "/api/items/bulk", {ScriptedReply::never()});
    s.f.server.on("GET", "/api/catalog", json("{}"));
    int added = 0;
    auto *sheet = new ExpSuggestSheet(*s.app, [] {}, [&] { ++added; }, &s.layer);
    QTRY_COMPARE(sheet->rows().size(), 4);
    QVERIFY(sheet->addButton()->disabled());
    QCOMPARE(sheet->addButton()->title(), QStringLiteral("הוספה לקטלוג"));
    // The rows are ticked in reverse, third and then first, to show that the request follows the
    // list and not the order of the ticks. They are asked for afresh before each click, so the
    // test holds even if a tick rebuilds them.
    sheet->rows()[2]->click();
    QTRY_COMPARE(sheet->rows().size(), 4);
    sheet->rows()[0]->click();
    QTRY_COMPARE(sheet->ticked().size(), 2);
    QTRY_COMPARE(sheet->addButton()->title(), QStringLiteral("הוספה לקטלוג (2)"));
    sheet->add();
    sheet->add(); // one request
    QVERIFY(sheet->adding());
    QVERIFY(until([&] { return s.f.count("POST", "/api/items/bulk") == 1; }));
    const RecordedRequest bulk = s.f.server.requestsTo("POST", "/api/items/bulk").first();
    QCOMPARE(parsed(bulk.body).strings("names"), QStringList({"עיצוב לוגו", "מיתוג"})); // list order
    // Two names were sent and the server says one was added. The toast says one item, so its count
    // comes from the reply and not from the ticks.
    QVERIFY(s.f.server.respond(indexOf(s.f.server, "/api/items/bulk"), json(R"({"added":1})")));
    QTRY_COMPARE(added, 1);
    QCOMPARE(toastText(*s.app), QStringLiteral("פריט אחד נוסף לקטלוג"));
    QTRY_VERIFY(!sheet->adding());
    QCOMPARE(s.f.count("POST", "/api/items/bulk"), 1);

    // The first call ticks all four and the second, with everything ticked, clears them.
    sheet->toggleAll();
    QTRY_COMPARE(sheet->ticked().size(), 4);
    sheet->toggleAll();
    QTRY_COMPARE(sheet->ticked().size(), 0);
    // Deleted here, while the counter its callback refers to still exists; left to the layer, it
    // would outlive that local.
    delete sheet;
}

// Three pages read well and the third does not, which is the face with the most to say: a title
// naming the page, two ways on, and the supplier known from the pages that were read.
void TestExpSheets::pagesSheetFaces()
{
    Sheets s;
    QVERIFY(s.start());
    s.f.server.on("POST", "/api/expenses/read", [](const RecordedRequest &r) {
        const QString name = parsed(r.body).text("name");
        if (name == u"p3.jpg")
            return ScriptedReply::error(400, "bad", "");
        return ScriptedReply::json(
            200, QByteArray(R"({"upload":"u-)") + name.toUtf8()
                     + R"(","documents":[{"supplierName":"אופיס דיפו","reference":"4512"}]})");
    });
    // Time moves when the test says so. Each turn of the wait below pushes it on by 150 ms, so
    // timed steps need no real waiting.
    FakeClock clock;
    ExpPagesJob job(*s.app);
    QList<std::pair<QByteArray, QString>> photos;
    // File names count from 1, as the pages do on screen, so the refused p3.jpg is the one the
    // title calls page 3.
    for (int i = 1; i <= 4; ++i)
        photos.append({jpeg(QColor::fromHsv(i * 60, 120, 220)), QStringLiteral("p%1.jpg").arg(i)});
    job.add(photos);
    job.model().finish();
    auto *sheet = new ExpPagesSheet(&job, [] {}, [] {}, &s.layer);
    QCOMPARE(sheet->buttons(), QStringList({"קורא את המסמך…"}));
    QVERIFY(until([&] {
        clock.advance(std::chrono::milliseconds(150));
        return job.model().failed();
    }));
    QCOMPARE(sheet->title(), QStringLiteral("עמוד 3 לא נקרא"));
    QCOMPARE(sheet->buttons(), QStringList({"ניסיון נוסף", "המשך בלי עמוד 3"}));
    QCOMPARE(sheet->note(), QStringLiteral("הצילום שמור. אפשר לנסות שוב או להמשיך בלעדיו."));
    QCOMPARE(sheet->sub(), QStringLiteral("אופיס דיפו · חשבונית | 4512"));
    QTRY_COMPARE(sheet->sheet()->titleText()->shown(), QStringLiteral("עמוד 3 לא נקרא"));
    // The sheet holds a pointer to the job, and the job is a local that goes before the layer
    // does. Deleting the sheet here keeps it from outliving the job.
    delete sheet;
}

// Of three dropped addresses the web one is left out and the two local files keep their order.
// They arrive together in one later call, not one call per file.
void TestExpSheets::dropBoxOnceInOrder()
{
    QObject context;
    QList<QList<QUrl>> calls;
    ExpDropBox::urls({QUrl::fromLocalFile("/tmp/a.jpg"), QUrl("https://x.example/b.jpg"), QUrl::fromLocalFile("/tmp/c.pdf")},
                     [&](QList<QUrl> urls) { calls.append(urls); }, &context);
    QVERIFY(calls.isEmpty()); // never inside the drop itself
    QTRY_COMPARE(calls.size(), 1);
    QCOMPARE(calls.first(), QList<QUrl>({QUrl::fromLocalFile("/tmp/a.jpg"), QUrl::fromLocalFile("/tmp/c.pdf")}));
    // A further turn of the event loop would bring out a second delivery if one were queued.
    QApplication::processEvents();
    QCOMPARE(calls.size(), 1);
}

// Covers the margin and rounding choices, the example prices they lead to, and what is handed on
// and remembered at save.
void TestExpSheets::catalogSheetChoices()
{
    Sheets s;
    QVERIFY(s.start());
    // Both preferences are spoiled before the sheet is built, since it reads them when it opens. A
    // value out of range is pulled to the nearest bound, while an unknown key falls back to the
    // default.
    s.f.prefs->setInteger(QStringLiteral("catalog_pct"), 250);
    s.f.prefs->setText(QStringLiteral("catalog_round"), QStringLiteral("7"));
    Business b;
    b.entityType = QStringLiteral("osek_murshe");
    // The rate is a fraction, not a percentage. With prices that include VAT it is what brings the
    // factor 1.18 into the examples below.
    b.vatRate = *Decimal::strict(QStringLiteral("0.18"));
    b.pricesIncludeVat = true;
    AppModelTest::setBusiness(*s.app, b);
    QList<ExpenseItem> items = invoiceForm().items;
    int saved = 0;
    int pct = -1;
    QString round;
    std::optional<Decimal> rate;
    ExpCatalogSheet sheet(*s.app, items, [&](int p, QString r, std::optional<Decimal> v) {
        ++saved;
        pct = p;
        round = r;
        rate = v;
    }, [] {}, &s.layer);
    QCOMPARE(sheet.pct(), 100); // stored 250, clamped
    QCOMPARE(sheet.round(), QStringLiteral("90")); // unknown key
    QCOMPARE(sheet.sheet()->titleText()->shown(), QStringLiteral("הוספת 4 הפריטים לקטלוג"));
    sheet.setPct(30);
    sheet.chips()[3]->click(); // whole shekel
    QCOMPARE(sheet.round(), QStringLiteral("1"));
    // 25.00 × 1.3 × 1.18 = 38.35 → 38; the third item has no unit price: 240/20 = 12 → 18.41 → 18.
    QCOMPARE(sheet.examples(),
             QList<QStringList>({{"נייר צילום A4", "25.00", "38.00"}, {"טונר למדפסת", "180.00", "276.00"},
                                 {"קלסרים", "12.00", "18.00"}}));
    // Saving both calls the callback and writes the two preferences, so the next sheet opens with
    // 30 and whole shekels instead of the spoiled values.
    sheet.save();
    QCOMPARE(saved, 1);
    QCOMPARE(pct, 30);
    QCOMPARE(round, QStringLiteral("1"));
    QCOMPARE(rate, *Decimal::strict(QStringLiteral("0.18")));
    QCOMPARE(s.f.prefs->integer(QStringLiteral("catalog_pct")), 30);
    QCOMPARE(s.f.prefs->text(QStringLiteral("catalog_round")), QStringLiteral("1"));
}

// The strip shows at most eight ideas and adds them one by one. The reply is held back so that the
// state in between can be looked at.
void TestExpSheets::ideasAddOneAtATime()
{
    Sheets s;
    QVERIFY(s.start());
    s.f.server.queue("POST", "/api/items/bulk", {ScriptedReply::never()});
    s.f.server.on("GET", "/api/catalog", json("{}"));
    QStringList ideas;
    for (int i = 1; i <= 9; ++i)
        ideas << QStringLiteral("רעיון %1").arg(i);
    int added = 0;
    ExpItemIdeas strip(*s.app, ideas, [] {}, [&] { ++added; }, &s.layer);
    // Nine ideas give eight chips and a link to the rest; further down, exactly eight give no
    // link.
    QCOMPARE(strip.chips().size(), 8);
    QVERIFY(strip.hasAllLink());
    strip.chips()[1]->click();
    // The second add is dropped, not queued: the one request that arrives names idea 2 alone.
    strip.add(QStringLiteral("רעיון 3")); // one at a time
    QCOMPARE(strip.adding(), QStringLiteral("רעיון 2"));
    QVERIFY(until([&] { return s.f.count("POST", "/api/items/bulk") == 1; }));
    // The other chips are disabled while an add is running and come back once it is over.
    QTRY_VERIFY(!strip.chips()[0]->isEnabled());
    QCOMPARE(parsed(s.f.server.requestsTo("POST", "/api/items/bulk").first().body).strings("names"),
             QStringList({"רעיון 2"}));
    // A count of 0 is still a success here: the callback runs and the toast names the idea. The
    // suggestion sheet differs, as its toast states the server's number.
    QVERIFY(s.f.server.respond(indexOf(s.f.server, "/api/items/bulk"), json(R"({"added":0})")));
    QTRY_COMPARE(added, 1);
    // The name is wrapped in U+2068 and U+2069, which isolate its direction from the sentence
    // around it.
    QCOMPARE(toastText(*s.app), QStringLiteral("\"\u2068רעיון 2\u2069\" נוסף לקטלוג"));
    QTRY_VERIFY(!strip.adding());
    QTRY_VERIFY(strip.chips()[0]->isEnabled());
    ExpItemIdeas few(*s.app, ideas.mid(0, 8), [] {}, [] {}, &s.layer);
    QVERIFY(!few.hasAllLink());

    // In English the Hebrew name does not turn the sentence around it: the toast
    // reads left to right, its name inside the quotes.
    ViewkitTest::useLang(QStringLiteral("en"));
    const auto hebrewAgain = qScopeGuard([] { ViewkitTest::useLang(QStringLiteral("he")); });
    s.f.server.on("POST", "/api/items/bulk", json(R"({"added":1})"));
    ExpItemIdeas english(*s.app, ideas.mid(4, 1), [] {}, [] {}, &s.layer);
    english.add(QStringLiteral("רעיון 5"));
    QTRY_VERIFY(toastText(*s.app).endsWith(QStringLiteral("was added to the catalog")));
    // QString judges direction by the first strong letter outside isolates. Without the isolating
    // marks the Hebrew name at the start would make the whole English toast read right to left.
    QVERIFY(!toastText(*s.app).isRightToLeft());
}

// Which parts of a note appear depends on its tone. A good note shows its text and nothing else,
// so its title, extra line and link are all dropped; the other tones show what they are given.
void TestExpSheets::noteParts()
{
    ReceiptNote good{Tone::good, QStringLiteral("כותרת"), QStringLiteral("הקבלה נקראה"), {}, {}};
    ExpNote g(good);
    g.setMore(QStringLiteral("עוד"));
    g.setLink(QStringLiteral("קישור"), [] {});
    QCOMPARE(g.lines(), QStringList({"הקבלה נקראה"})); // the check and its text alone
    QVERIFY(!g.link());

    ReceiptNote warn{Tone::warn, QString(), QStringLiteral("  \n"), {}, {}};
    ExpNote w(warn);
    QVERIFY(w.lines().isEmpty()); // no title, a blank text
    w.setMore(QStringLiteral("שורה נוספת"));
    // A link needs both a title and something to do. It is left out when the action is empty and
    // appears when the same title is set again with one.
    w.setLink(QStringLiteral("הוספת העמוד החסר"), {});
    QVERIFY(!w.link()); // a title without an action
    int clicks = 0;
    w.setLink(QStringLiteral("הוספת העמוד החסר"), [&] { ++clicks; });
    QCOMPARE(w.lines(), QStringList({"שורה נוספת"}));
    w.link()->click();
    QCOMPARE(clicks, 1);
    // A busy link ignores clicks, as the soft button does.
    w.setLinkBusy(true);
    w.link()->click();
    QCOMPARE(clicks, 1);

    // Title and text are judged differently: a title counts unless it is truly empty, so spaces
    // make a line, while a text of spaces was dropped in the note above.
    ReceiptNote crit{Tone::crit, QStringLiteral("  "), QStringLiteral("הקבלה נקראה"), {}, {}};
    ExpNote c(crit);
    c.setVerbatimText(true);
    QCOMPARE(c.lines().size(), 2); // a title of spaces still shows
    QCOMPARE(c.lines().last(), QStringLiteral("הקבלה נקראה"));
}

// The section makes its fields when it is opened, so a lookup by key gives null while it is
// closed. Opening is kept in the form as invMoreOpen and not in the widget.
void TestExpSheets::moreDetails()
{
    ExpenseFormState form;
    form.docKind = QStringLiteral("tax_invoice");
    form.pages = 2;
    form.details.paymentTerms = QStringLiteral("שוטף + 30");
    ExpMoreSection section({[&] { return form; }, [&](const ExpenseFormState &v) { form = v; }});
    section.show();
    QCOMPARE(section.summaryText()->shown(), QStringLiteral("חשבונית מס · תשלום, כתובת וטלפון של הספק"));
    QVERIFY(!section.field(QStringLiteral("supplierPhone")));
    section.header()->click();
    QTRY_VERIFY(section.field(QStringLiteral("supplierPhone")));
    QVERIFY(form.invMoreOpen);
    QVERIFY(!section.paidMenu()); // a tax invoice with no payment method
    QCOMPARE(section.field(QStringLiteral("paymentTerms"))->text(), QStringLiteral("שוטף + 30"));
    // Thirty-five digits are cut to thirty, and both the field and the form get the cut value, so
    // the two cannot drift apart.
    section.field(QStringLiteral("supplierPhone"))->setText(QString(35, u'5'));
    QCOMPARE(form.details.supplierPhone, QString(30, u'5'));
    QCOMPARE(section.field(QStringLiteral("supplierPhone"))->text(), QString(30, u'5'));
    // Editing these details must not mark the item rows as touched by the user.
    QVERIFY(!form.itemsTouched);
    QCOMPARE(section.docLine()->text(), QStringLiteral("חשבונית מס · 2 עמודים, כולם נקראו"));
    // The form is changed behind the section's back, so refresh() has to be called for it to
    // notice. Closing and opening again builds the fields anew, this time with the payment menu
    // that a receipt has.
    form.docKind = QStringLiteral("receipt");
    form.invMoreOpen = false;
    section.refresh();
    form.invMoreOpen = true;
    section.refresh();
    QVERIFY(section.paidMenu());
    section.paidMenu()->setValue(QStringLiteral("bit"));
    // Emitted by hand to play the part of a user's pick, since it is this signal the section is
    // expected to act on.
    Q_EMIT section.paidMenu()->valueChanged(QStringLiteral("bit"));
    QCOMPARE(form.details.paidBy, QStringLiteral("bit"));
    section.setEditable(false);
    QVERIFY(!section.field(QStringLiteral("supplierPhone"))->isEnabled());
}

// Builds each section and sheet afresh for the four pairs of language and theme. Every block has
// its own scope, so its widgets are gone before the next block starts.
void TestExpSheets::shots()
{
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            // Language and theme are set before anything is built, so widgets that read them while
            // being made get the right ones.
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            {
                Sheets s;
                QVERIFY(s.start());
                ExpenseFormState form = invoiceForm();
                form.catMsg = QString();
                auto *section = new ExpItemsSection(
                    *s.app, {[&] { return form; }, [&](const ExpenseFormState &v) { form = v; }}, &s.layer);
                section->setGeometry(20, 20, 620, 800);
                section->show();
                s.shot(QStringLiteral("items"), lang, dark);
                // An item's code reads left to right and still starts under its
                // name, at the row's leading edge.
                QWidget *code = section->findChild<QWidget *>(QStringLiteral("itemCode"));
                QVERIFY(code);
                QWidget *row = code->parentWidget();
                const QRect line = QRect(code->mapTo(row, QPoint(0, 0)), code->size());
                const QRect room = row->contentsRect();
                // The width is checked first because a label stretched over the row would start at
                // the leading edge whatever its alignment. Only a narrow one shows where the text
                // really sits.
                QVERIFY2(line.width() < room.width() / 2, qPrintable(QString::number(line.width())));
                // The leading edge is the right one in Hebrew and the left one in English, so the
                // gap is measured from whichever side reading starts. In a row 600 wide, a gap of
                // 150 or more fails.
                const int leading = Theme::rtl() ? room.right() - line.right() : line.left() - room.left();
                QVERIFY2(leading < room.width() / 4, qPrintable(lang + u' ' + QString::number(leading)));
                // Opens the second row in the editor and marks two of three pages as unread, so
                // one picture holds the editor and the warning state together.
                form.editItem = 1;
                form.pages = 3;
                form.more = true;
                form.unread = {2, 3};
                section->refresh();
                s.shot(QStringLiteral("items-editing"), lang, dark);
            }
            {
                Sheets s;
                QVERIFY(s.start());
                ExpenseFormState form = invoiceForm();
                form.docKind = QStringLiteral("invoice_receipt");
                form.pages = 3;
                form.unread = {3};
                form.invMoreOpen = true;
                form.details.paymentTerms = QStringLiteral("שוטף + 30");
                form.details.dueDate = QStringLiteral("2024-12-31");
                form.details.paidBy = QStringLiteral("transfer");
                form.details.supplierAddress = QStringLiteral("דרך השלום 53, תל אביב");
                form.details.supplierPhone = QStringLiteral("03-5551234");
                form.details.supplierEmail = QStringLiteral("orders@officeplus.example");
                auto *more = new ExpMoreSection({[&] { return form; }, [&](const ExpenseFormState &v) { form = v; }},
                                                &s.layer);
                more->setGeometry(20, 20, 620, 560);
                more->show();
                s.shot(QStringLiteral("more-details"), lang, dark);
            }
            {
                Sheets s;
                QVERIFY(s.start());
                s.f.server.on("GET", "/api/expense-categories/tax-codes", json(SECTIONS));
                ExpenseCategory cat;
                cat.id = QStringLiteral("c1");
                cat.name = QStringLiteral("רכב");
                cat.taxCode = 3545;
                cat.count = 7;
                cat.taxShare = Decimal(45);
                cat.vatShare = *Decimal::strict(QStringLiteral("66.67"));
                ExpCategorySheet sheet(*s.app, cat, [] {}, [] {}, &s.layer);
                // Wait for the tax codes, or the picture would catch the picker before it can name
                // its section.
                QTRY_COMPARE(sheet.picker()->faceText(), QStringLiteral("3545 · אחזקת רכב"));
                // An impossible share makes save() stop at its own check, which puts the error
                // line into the picture without any request.
                sheet.shareField()->setText(QStringLiteral("101"));
                sheet.save();
                s.shot(QStringLiteral("category"), lang, dark);
            }
            {
                Sheets s;
                QVERIFY(s.start());
                s.f.server.on("POST", "/api/items/suggest",
                              json(R"({"activity":"עיצוב גרפי","items":["עיצוב לוגו","כרטיס ביקור","מיתוג לעסק קטן עם שם ארוך מאוד שנחתך","באנר לאתר","הדפסת פלאיירים"]})"));
                ExpSuggestSheet sheet(*s.app, [] {}, [] {}, &s.layer);
                QTRY_COMPARE(sheet.rows().size(), 5);
                // Ticks the long name, so the picture shows how a row that does not fit is cut
                // while ticked.
                sheet.toggle(QStringLiteral("מיתוג לעסק קטן עם שם ארוך מאוד שנחתך"));
                QTRY_COMPARE(sheet.ticked().size(), 1);
                QApplication::processEvents();
                s.shot(QStringLiteral("suggestions"), lang, dark);
            }
            {
                Sheets s;
                QVERIFY(s.start());
                s.f.server.on("POST", "/api/expenses/read", [](const RecordedRequest &r) {
                    const QString name = parsed(r.body).text("name");
                    if (name == u"p2.jpg")
                        return ScriptedReply::error(400, "bad", "");
                    return ScriptedReply::json(200, QByteArray(R"({"upload":"u1","documents":[{"supplierName":"אופיס דיפו","reference":"4512"}]})"));
                });
                FakeClock clock;
                ExpPagesJob job(*s.app);
                job.add({{jpeg(QColor(200, 180, 140)), "p1.jpg"}, {jpeg(QColor(140, 180, 200)), "p2.jpg"},
                         {jpeg(QColor(180, 200, 140)), "p3.jpg"}});
                job.model().finish();
                // Declared after the job, so it is destroyed before the job it points to.
                ExpPagesSheet sheet(&job, [] {}, [] {}, &s.layer);
                QVERIFY(until([&] {
                    clock.advance(std::chrono::milliseconds(150));
                    return job.model().failed();
                }));
                QApplication::processEvents();
                s.shot(QStringLiteral("pages"), lang, dark);
            }
            {
                Sheets s;
                QVERIFY(s.start());
                QList<QByteArray> photos;
                // The second photo cannot be decoded and still has its place: seven photos make
                // three tiles and a last one that says 7 - 3 = +4.
                for (int i = 0; i < 7; ++i)
                    photos.append(i == 1 ? QByteArray("not a picture") : jpeg(QColor::fromHsv(i * 40, 90, 230)));
                ExpManyPhotosSheet sheet(photos, [] {}, [] {}, [] {}, &s.layer);
                QCOMPARE(sheet.tiles(), 3);
                QCOMPARE(sheet.countTile(), QStringLiteral("+4"));
                s.shot(QStringLiteral("many-photos"), lang, dark);
            }
            {
                Sheets s;
                QVERIFY(s.start());
                ExpCatalogSheet sheet(*s.app, invoiceForm().items, [](int, QString, std::optional<Decimal>) {}, [] {},
                                      &s.layer);
                s.shot(QStringLiteral("catalog"), lang, dark);
            }
            {
                Sheets s;
                QVERIFY(s.start());
                auto *strip = new ExpItemIdeas(*s.app, {"ייעוץ עסקי לשעה", "בניית תוכנית עסקית", "ליווי חודשי",
                                                        "סדנת ניהול זמן", "הרצאה לצוות", "בדיקת תזרים מזומנים",
                                                        "הכנה לפגישה בבנק", "מיפוי תהליכים", "ייעוץ שיווקי"},
                                               [] {}, [] {}, &s.layer);
                strip->setGeometry(0, 0, 700, 420);
                strip->show();
                s.shot(QStringLiteral("ideas"), lang, dark);
            }
            {
                QWidget host;
                // This host stands outside the layer, so it takes the application's direction
                // itself. Its background is painted in the card colour of the current theme, to
                // show the notes against the surface colour they are drawn for.
                host.setLayoutDirection(QApplication::layoutDirection());
                host.setAutoFillBackground(true);
                QPalette pal = host.palette();
                pal.setColor(QPalette::Window, W::c().card);
                host.setPalette(pal);
                auto *col = new QVBoxLayout(&host);
                col->addWidget(new ExpNote({Tone::good, QString(), QStringLiteral("הקבלה נקראה"), {}, {}}, &host));
                auto *warn = new ExpNote({Tone::warn, QStringLiteral("נראה שחסר עמוד"),
                                          QStringLiteral("הסכום בקבלה גדול מסכום הפריטים שנקראו."), {}, {}}, &host);
                warn->setMore(QStringLiteral("אפשר להוסיף את העמוד עכשיו"));
                warn->setLink(QStringLiteral("צילום עמוד נוסף"), [] {});
                auto *row = new QWidget;
                auto *r = new QHBoxLayout(row);
                r->setContentsMargins(0, 0, 0, 0);
                auto *blue = new ExpNoteBtn(QStringLiteral("לרשום בכל זאת"), [] {}, row);
                blue->setBlue(true);
                r->addWidget(blue);
                r->addWidget(new ExpNoteBtn(QStringLiteral("ביטול"), [] {}, row));
                warn->setButtons(row);
                col->addWidget(warn);
                col->addWidget(new ExpNote({Tone::info, QString(), QStringLiteral("הפריטים יתווספו לבד כשהקריאה תיגמר."), {}, {}}, &host));
                col->addStretch();
                host.resize(420, 320);
                host.show();
                QVERIFY(QTest::qWaitForWindowExposed(&host));
                // Not started, because the picture is taken of host and needs neither app nor
                // server.
                Sheets none;
                none.shot(QStringLiteral("notes"), lang, dark, &host);
            }
            {
                QWidget host;
                host.setLayoutDirection(QApplication::layoutDirection());
                host.setAutoFillBackground(true);
                QPalette pal = host.palette();
                pal.setColor(QPalette::Window, W::c().card);
                host.setPalette(pal);
                auto *col = new QVBoxLayout(&host);
                auto *soft = new ExpSoftBtn(QStringLiteral("שמירה"), [] {}, &host);
                auto *busy = new ExpSoftBtn(QStringLiteral("הוספת הפריט לקטלוג"), [] {}, &host);
                busy->setIcon(Icons::Box());
                busy->setBusy(true);
                auto *off = new ExpSoftBtn(QStringLiteral("זה הכול"), [] {}, &host);
                off->setDisabled(true);
                off->setWide(true);
                auto *desk = new ExpDeskBtn(QStringLiteral("ייצוא"), [] {}, &host);
                desk->setIcon(Icons::Box());
                auto *note = new ExpNoteBtn(QStringLiteral("לרשום בכל זאת"), [] {}, &host);
                note->setBlue(true);
                auto *link = new ExpNoteLink(QStringLiteral("הוספת העמוד החסר"), [] {}, &host);
                auto *pick = new ExpPickRow(QStringLiteral("3 קבלות שונות"), QStringLiteral("כל תמונה נרשמת כהוצאה נפרדת"),
                                            [] {}, &host);
                auto *tax = new ExpTaxPick(&host);
                tax->setCode(3100);
                // The casts give the list a single element type, without which the loop could not
                // deduce one. Three of the widgets get no alignment and so fill the width; the
                // others keep their own width at the leading edge.
                for (QWidget *w : {static_cast<QWidget *>(soft), static_cast<QWidget *>(busy),
                                   static_cast<QWidget *>(off), static_cast<QWidget *>(desk),
                                   static_cast<QWidget *>(note), static_cast<QWidget *>(link),
                                   static_cast<QWidget *>(pick), static_cast<QWidget *>(tax)})
                    col->addWidget(w, 0, w == off || w == pick || w == tax ? Qt::Alignment() : Qt::AlignLeading);
                host.resize(380, 420);
                host.show();
                QVERIFY(QTest::qWaitForWindowExposed(&host));
                Sheets none;
                none.shot(QStringLiteral("controls"), lang, dark, &host);
            }
        }
    }
    // Puts back what initTestCase set, so the run ends in the state it began with.
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
}

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included after it;
// without that line the meta-object code would be missing at link time.
PELVO_TEST_MAIN(TestExpSheets)
#include "tst_expsheets.moc"
