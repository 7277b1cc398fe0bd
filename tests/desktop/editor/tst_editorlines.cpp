// The lines card driven through its widgets over real sockets against the test
// server: a line typed and committed by keys, one picked from the catalog, a saved
// line edited and deleted, the messages a commit refuses with, the column heading
// and row texts, and pictures of the card with its editor open.

#include "core/ui/EditorTestSupport.h"
#include "desktop/editor/EditorWindow.h"
#include "desktop/ViewkitTest.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Editor/EditorLineRows.h"
#include "Desktop/Editor/LineIconBtn.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Editor/MEditor.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Components/TabOrder.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTest>

using namespace EditorTest;

namespace {

QJsonObject jsonLine(const char *description, const char *quantity, const char *price, bool gross = false)
{
    QJsonObject o{{"description", QString::fromUtf8(description)}, {"quantity", QString::fromLatin1(quantity)},
                  {"unitPrice", QString::fromLatin1(price)}, {"discountPct", 0}, {"vatKind", "standard"}};
    if (gross)
        o.insert("priceIncludesVat", true);
    return o;
}

struct LinesWindow : EditorWindow
{
    LinesWindow(AppModel &app, const QString &id) : EditorWindow(app, id, 1400) {}

    void typeInto(MFloatField *field, const QString &text)
    {
        field->setFocused(true);
        field->edit()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field->edit(), Qt::Key_Delete);
        else
            ViewkitTest::typeText(field->edit(), text);
    }
    EditorModel &model() { return *page->model(); }
    EditorLineRows &table() { return *page->lineTable(); }
};

// A click where a person would make it: through the window, so whatever lies on
// top at that point takes it.
void clickOnScreen(QWidget *target)
{
    QWidget *top = target->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, target->mapTo(top, target->rect().center()));
}

// The lines of the last save of a draft.
QJsonArray lastSentLines(EditorFixture &fx, const char *path)
{
    const auto puts = fx.sent("PUT", path);
    return puts.isEmpty() ? QJsonArray() : bodyOf(puts.last()).value("lines").toArray();
}

} // namespace

class TestEditorLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ViewkitTest::setUp();
        QApplication::setFont(RubikFont::ctFont(13, 400));
        ViewkitTest::useLang(QStringLiteral("he"));
        MTabOrder::install(); // as the application does: fields may own Tab
    }

    void typedByKeysAndCommittedOnDone();
    void pickedFromCatalog();
    void editedInPlaceAndDeleted();
    void serverRefusals();
    void refusedCommit_data();
    void refusedCommit();
    void typedNumbersAreNormalised();
    void priceWithVatTotalsBeforeVat();
    void headingAndRows();
    void linesAreHeard_data();
    void linesAreHeard();
    void shots();
};

void TestEditorLines::typedByKeysAndCommittedOnDone()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"));
    LinesWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    QVERIFY(!w.table().heading()->isVisibleTo(w.page)); // no lines: no heading
    QTest::mouseClick(w.page->addLineButton(), Qt::LeftButton);
    QCOMPARE(w.model().linesPart().editLine(), 0);
    QVERIFY(!w.page->addLineButton()->isVisibleTo(w.page));
    QCOMPARE(w.page->lineOtherButton()->title(), QStringLiteral("ביטול"));

    w.typeInto(w.page->lineDesc(), QStringLiteral("ייעוץ ארגוני"));
    QTest::keyClick(w.page->lineDesc()->edit(), Qt::Key_Tab);
    QVERIFY(QTest::qWaitFor([&] { return w.page->lineQty()->focused(); }, Hang::MS));
    w.typeInto(w.page->lineQty(), QStringLiteral("3"));
    QTest::keyClick(w.page->lineQty()->edit(), Qt::Key_Tab);
    QVERIFY(QTest::qWaitFor([&] { return w.page->linePrice()->focused(); }, Hang::MS));
    w.typeInto(w.page->linePrice(), QStringLiteral("120"));
    QVERIFY(w.page->lineTotalText().contains(QStringLiteral("360.00")));
    // Tab from the price passes the discount by and lands on "עדכון".
    QTest::keyClick(w.page->linePrice()->edit(), Qt::Key_Tab);
    QVERIFY(QTest::qWaitFor([&] { return w.page->lineDoneButton()->hasFocus(); }, Hang::MS));
    QVERIFY(!w.page->lineDisc()->focused());
    // Return in a field of the line commits it, as "עדכון" does.
    w.page->linePrice()->setFocused(true);
    QTest::keyClick(w.page->linePrice()->edit(), Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return w.model().linesPart().editLine() < 0; }, Hang::MS));
    QVERIFY(QTest::qWaitFor([&] { return lastSentLines(fx, "/api/documents/d1").size() == 1; }, Hang::MS));
    const QJsonObject sent = lastSentLines(fx, "/api/documents/d1").first().toObject();
    QCOMPARE(sent.value("description").toString(), QStringLiteral("ייעוץ ארגוני"));
    QCOMPARE(sent.value("quantity").toDouble(), 3.0);
    QCOMPARE(sent.value("unitPrice").toDouble(), 120.0);
    QVERIFY(QTest::qWaitFor([&] { return w.page->lineRows() == 1 && w.model().linesPart().lines().first().net; }, Hang::MS));
    QCOMPARE(w.table().rowTexts(0).mid(0, 2), (QStringList{QStringLiteral("ייעוץ ארגוני"), QStringLiteral("3")}));
    QVERIFY(w.table().heading()->isVisibleTo(w.page));
    QVERIFY(w.page->addLineButton()->isVisibleTo(w.page));

    // Ctrl+Return commits from anywhere in the open line, even the discount.
    QTest::mouseClick(w.page->addLineButton(), Qt::LeftButton);
    w.typeInto(w.page->lineDesc(), QStringLiteral("נסיעות"));
    w.typeInto(w.page->linePrice(), QStringLiteral("80"));
    w.typeInto(w.page->lineDisc(), QStringLiteral("25"));
    QVERIFY(w.page->lineTotalText().contains(QStringLiteral("60.00")));
    QTest::keyClick(w.page->lineDisc()->edit(), Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(QTest::qWaitFor([&] { return lastSentLines(fx, "/api/documents/d1").size() == 2; }, Hang::MS));
    QCOMPARE(lastSentLines(fx, "/api/documents/d1").at(1).toObject().value("discountPct").toDouble(), 25.0);
    QVERIFY(QTest::qWaitFor([&] { return w.page->lineRows() == 2; }, Hang::MS));
}

void TestEditorLines::pickedFromCatalog()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"));
    LinesWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    QVERIFY(QTest::qWaitFor([&] { return w.model().linesPart().items().has_value(); }, Hang::MS));
    QTest::mouseClick(w.page->addLineButton(), Qt::LeftButton);
    QVERIFY(w.page->suggestionButtons().isEmpty()); // nothing typed, nothing offered
    w.typeInto(w.page->lineDesc(), QStringLiteral("עיצ"));
    const auto offered = w.page->suggestionButtons();
    QCOMPARE(offered.size(), 1);
    QCOMPARE(offered.first()->accessibleName(), QStringLiteral("שעת עיצוב"));
    QTest::mouseClick(offered.first(), Qt::LeftButton);
    QCOMPARE(w.page->lineDesc()->text(), QStringLiteral("שעת עיצוב"));
    QCOMPARE(w.page->linePrice()->text(), QStringLiteral("250"));
    QCOMPARE(w.model().linesPart().lineBuf().sku, QStringLiteral("D-1"));
    QVERIFY(w.page->suggestionButtons().isEmpty()); // the exact name is not offered again
    QVERIFY(w.page->lineTotalText().contains(QStringLiteral("250.00")));
    // The picked line is saved on its own after the pause, and the editor stays open.
    QVERIFY(QTest::qWaitFor([&] { return lastSentLines(fx, "/api/documents/d1").size() == 1; }, Hang::MS));
    QCOMPARE(lastSentLines(fx, "/api/documents/d1").first().toObject().value("catalogKey").toString(),
             QStringLiteral("D-1"));
    QCOMPARE(w.model().linesPart().editLine(), 0);
    QTest::keyClick(w.page->lineDesc()->edit(), Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(QTest::qWaitFor([&] { return w.model().linesPart().editLine() < 0 && w.page->lineRows() == 1; }, Hang::MS));

    // Typing an item's whole name applies it too, here a price that includes VAT.
    QTest::mouseClick(w.page->addLineButton(), Qt::LeftButton);
    w.typeInto(w.page->lineDesc(), QStringLiteral("לוגו"));
    QCOMPARE(w.page->linePrice()->text(), QStringLiteral("1770"));
    QVERIFY(w.model().linesPart().lineBuf().incVat);
    QVERIFY(w.page->suggestionButtons().isEmpty());
    QTest::mouseClick(w.page->lineDoneButton(), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return w.page->lineRows() == 2 && w.model().linesPart().lines().at(1).net; }, Hang::MS));
    // The row shows the price on its total's basis, before VAT; the line's editor
    // keeps it as entered, with VAT.
    QVERIFY2(w.table().rowTexts(1).at(2).contains(QStringLiteral("1,500.00")), qPrintable(w.table().rowTexts(1).at(2)));
    QVERIFY2(w.table().rowTexts(1).at(3).contains(QStringLiteral("1,500.00")), qPrintable(w.table().rowTexts(1).at(3)));
}

void TestEditorLines::editedInPlaceAndDeleted()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {},
            QJsonArray{jsonLine("עיצוב לוגו", "1", "900"), jsonLine("הדפסה", "2", "50"), jsonLine("משלוח", "1", "30")});
    LinesWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    QCOMPARE(w.page->lineRows(), 3);

    // A click on the row opens it in place, the others stay rows.
    clickOnScreen(w.table().row(1));
    QCOMPARE(w.model().linesPart().editLine(), 1);
    QVERIFY(!w.table().row(1)->isVisibleTo(w.page));
    QVERIFY(w.table().row(0)->isVisibleTo(w.page) && w.table().row(2)->isVisibleTo(w.page));
    QCOMPARE(w.page->lineDesc()->text(), QStringLiteral("הדפסה"));
    QCOMPARE(w.page->lineQty()->text(), QStringLiteral("2"));
    QCOMPARE(w.page->lineOtherButton()->title(), QStringLiteral("מחיקת השורה"));
    QVERIFY(!w.page->addLineButton()->isVisibleTo(w.page));

    // While a line is open, a row's trash button does nothing.
    const int putsOpen = fx.count("PUT", "/api/documents/d1");
    clickOnScreen(w.table().removeButton(0));
    QVERIFY(fx.f.server.waitForIdle());
    QCOMPARE(w.model().linesPart().lines().size(), 3);
    QCOMPARE(fx.count("PUT", "/api/documents/d1"), putsOpen);

    MRowButton *firstRow = w.table().row(0);
    const int putsBefore = fx.count("PUT", "/api/documents/d1");
    w.typeInto(w.page->linePrice(), QStringLiteral("65"));
    QTest::mouseClick(w.page->lineDoneButton(), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return fx.count("PUT", "/api/documents/d1") > putsBefore; }, Hang::MS));
    QVERIFY(QTest::qWaitFor([&] { return w.model().linesPart().lines().at(1).net == Decimal(130); }, Hang::MS));
    QCOMPARE(lastSentLines(fx, "/api/documents/d1").size(), 3);
    QVERIFY(w.table().rowTexts(1).at(3).contains(QStringLiteral("130.00")));
    QCOMPARE(w.table().row(0), firstRow); // the answer updated the rows in place

    // The editor's own delete removes the open line.
    clickOnScreen(w.table().editButton(2));
    QCOMPARE(w.model().linesPart().editLine(), 2);
    QVERIFY(QTest::qWaitFor([&] { return w.page->lineOtherButton()->height() > 0; }, Hang::MS)); // laid out again
    QTest::mouseClick(w.page->lineOtherButton(), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return w.page->lineRows() == 2 && w.model().linesPart().editLine() < 0; }, Hang::MS));

    // A row's trash button sends the draft without it (not opening the row under
    // it); the row goes with the answer.
    clickOnScreen(w.table().removeButton(0));
    QCOMPARE(w.model().linesPart().editLine(), -1);
    QVERIFY(QTest::qWaitFor([&] { return w.page->lineRows() == 1; }, Hang::MS));
    const QJsonArray left = lastSentLines(fx, "/api/documents/d1");
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().toObject().value("description").toString(), QStringLiteral("הדפסה"));
}

void TestEditorLines::serverRefusals()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, QJsonArray{jsonLine("עיצוב לוגו", "1", "900"), jsonLine("הדפסה", "2", "50")});
    LinesWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    // A row's deletion refused: the server's words as a toast, and the row stays.
    fx.f.server.queue("PUT", "/api/documents/d1",
                      {ScriptedReply::error(409, QStringLiteral("locked"), QStringLiteral("המסמך נעול לעריכה"))});
    clickOnScreen(w.table().removeButton(1));
    QVERIFY(until([&] { return fx.app().toast().has_value(); }));
    QCOMPARE(fx.app().toast()->text, QStringLiteral("המסמך נעול לעריכה"));
    QVERIFY(fx.f.server.waitForIdle());
    QCOMPARE(w.page->lineRows(), 2);
    QCOMPARE(w.model().linesPart().lines().size(), 2);

    // The pause's save of a typed line refused: the words under the editor, the line still open.
    fx.f.server.queue("PUT", "/api/documents/d1",
                      {ScriptedReply::error(400, QStringLiteral("bad_line"), QStringLiteral("המחיר גבוה מדי"))});
    QTest::mouseClick(w.page->addLineButton(), Qt::LeftButton);
    w.typeInto(w.page->lineDesc(), QStringLiteral("משלוח"));
    w.typeInto(w.page->linePrice(), QStringLiteral("99999"));
    QVERIFY(until([&] { return w.page->lineErrorText() == u"המחיר גבוה מדי"; }));
    {
        // Told to a reader as it shows, under the fields: a notification of its words.
        QAccessibleInterface *told = nullptr;
        for (MText *t : w.page->findChildren<MText *>())
            if (t->isVisible() && t->text() == QStringLiteral("המחיר גבוה מדי"))
                told = QAccessible::queryAccessibleInterface(t);
        QVERIFY(told);
        QCOMPARE(told->role(), QAccessible::Notification);
    }
    QCOMPARE(w.model().linesPart().editLine(), 2);
    QVERIFY(w.page->lineDesc()->isVisibleTo(w.page));
}

void TestEditorLines::refusedCommit_data()
{
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("disc");
    QTest::addColumn<QString>("message");

    QTest::newRow("no price") << "2" << "" << "" << "יש להזין מחיר ליחידה";
    QTest::newRow("price before quantity") << "0" << "" << "" << "יש להזין מחיר ליחידה";
    QTest::newRow("zero quantity") << "0" << "10" << "" << "הכמות אינה תקינה";
    QTest::newRow("negative quantity") << "-1" << "10" << "" << "הכמות אינה תקינה";
    QTest::newRow("discount above 100") << "1" << "10" << "101" << "ההנחה היא אחוז בין 0 ל-100";
}

void TestEditorLines::refusedCommit()
{
    QFETCH(QString, qty);
    QFETCH(QString, price);
    QFETCH(QString, disc);
    QFETCH(QString, message);
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"));
    LinesWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    QTest::mouseClick(w.page->addLineButton(), Qt::LeftButton);
    w.typeInto(w.page->lineDesc(), QStringLiteral("עבודה"));
    w.typeInto(w.page->lineQty(), qty);
    w.typeInto(w.page->linePrice(), price);
    w.typeInto(w.page->lineDisc(), disc);
    QVERIFY(w.page->lineErrorText().isEmpty()); // typing is never refused
    QTest::keyClick(w.page->lineDesc()->edit(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(w.page->lineErrorText(), message);
    QCOMPARE(w.model().linesPart().editLine(), 0); // the editor stays open
    // The next keystroke clears the message.
    w.typeInto(w.page->lineDesc(), QStringLiteral("עבודה נוספת"));
    QVERIFY(w.page->lineErrorText().isEmpty());
    QVERIFY(!w.model().linesPart().lineSavePending()); // an invalid line is never sent
    QCOMPARE(fx.count("PUT", "/api/documents/d1"), 0);
}

void TestEditorLines::typedNumbersAreNormalised()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"));
    LinesWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    QTest::mouseClick(w.page->addLineButton(), Qt::LeftButton);
    struct Case
    {
        const char *typed;
        const char *kept;
    };
    // A comma with one or two digits after it is the decimal point; any other is
    // dropped. Typed a key at a time or pasted whole, the field keeps what was
    // typed, so "1," on its way to "1,5" is not cut back to "1".
    for (const Case c : {Case{"1,5", "1.5"}, Case{"1,", "1"}, Case{"1,000", "1000"}, Case{" 2.5 ", "2.5"},
                         Case{"0,75", "0.75"}}) {
        for (const bool pasted : {false, true}) {
            w.page->lineQty()->edit()->clear();
            w.page->lineQty()->setFocused(true);
            const QString typed = QString::fromLatin1(c.typed);
            if (pasted) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
                QCoreApplication::sendEvent(w.page->lineQty()->edit(), &press);
            } else {
                ViewkitTest::typeText(w.page->lineQty()->edit(), typed);
            }
            QCOMPARE(w.model().linesPart().lineBuf().qty, QString::fromLatin1(c.kept));
            QCOMPARE(w.page->lineQty()->text(), typed);
        }
    }
    // A catalog price with more than two decimals shows whole until the price is typed over.
    LineBuf exact = w.model().linesPart().lineBuf();
    exact.price = QStringLiteral("12.35");
    exact.exact = QStringLiteral("12.345");
    w.model().linesPart().editLineBuf(exact);
    QCOMPARE(w.page->linePrice()->text(), QStringLiteral("12.345"));
    w.typeInto(w.page->linePrice(), QStringLiteral("12"));
    QCOMPARE(w.model().linesPart().lineBuf().exact, QString());
    QCOMPARE(w.model().linesPart().lineBuf().price, QStringLiteral("12"));
    w.model().linesPart().cancelLine();
}

// The open line's total stands under "סה״כ לפני מע״מ" as its saved row does: a price
// typed with VAT shows its part before VAT there, while typed and once saved.
void TestEditorLines::priceWithVatTotalsBeforeVat()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"));
    LinesWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    QTest::mouseClick(w.page->addLineButton(), Qt::LeftButton);
    w.typeInto(w.page->lineDesc(), QStringLiteral("חבילת צילום"));
    w.typeInto(w.page->lineQty(), QStringLiteral("2"));
    w.typeInto(w.page->linePrice(), QStringLiteral("118"));
    if (w.model().linesPart().lineBuf().incVat)
        QTest::mouseClick(w.page->vatButton(false), Qt::LeftButton);
    QVERIFY2(w.page->lineTotalText().contains(QStringLiteral("236.00")), qPrintable(w.page->lineTotalText()));
    QTest::mouseClick(w.page->vatButton(true), Qt::LeftButton);
    QVERIFY(w.model().linesPart().lineBuf().incVat);
    QVERIFY2(w.page->lineTotalText().contains(QStringLiteral("200.00")), qPrintable(w.page->lineTotalText()));
    QCOMPARE(w.table().totalHeadText(), QStringLiteral("סה״כ לפני מע״מ"));
    QTest::keyClick(w.page->lineDesc()->edit(), Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(QTest::qWaitFor([&] { return w.page->lineRows() == 1 && w.model().linesPart().lines().first().net; }, Hang::MS));
    QVERIFY2(w.table().rowTexts(0).at(3).contains(QStringLiteral("200.00")), qPrintable(w.table().rowTexts(0).at(3)));
}

// What a reader hears of the lines: a saved row by its description, each figure
// after its column's head (which the row does not draw), in the interface's
// language; the open line's VAT basis as two radio buttons, the chosen one
// checked, following a press.
void TestEditorLines::linesAreHeard_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("he") << QStringLiteral("he");
    QTest::newRow("en") << QStringLiteral("en");
}

void TestEditorLines::linesAreHeard()
{
    QFETCH(QString, lang);
    ViewkitTest::useLang(lang);
    const auto hebrew = qScopeGuard([] { ViewkitTest::useLang(QStringLiteral("he")); });
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, QJsonArray{jsonLine("שעות ייעוץ", "2.50", "1000")});
    LinesWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    QAccessibleInterface *row = QAccessible::queryAccessibleInterface(w.table().row(0));
    QVERIFY(row);
    QCOMPARE(row->text(QAccessible::Name), QStringLiteral("שעות ייעוץ"));
    const QString heard = row->text(QAccessible::Description);
    const QStringList texts = w.table().rowTexts(0);
    const QStringList figures{I18n::t(QStringLiteral("כמות")) + u' ' + texts.at(1),
                              I18n::t(QStringLiteral("מחיר ליחידה")) + u' ' + texts.at(2),
                              I18n::t(w.table().totalHeadText()) + u' ' + texts.at(3)};
    for (const QString &said : figures)
        QVERIFY2(heard.contains(said), qPrintable(heard + QStringLiteral(" lacks ") + said));
    // The row's own edit and delete buttons say which line they act on.
    const QList<LineIconBtn *> acts = w.table().row(0)->findChildren<LineIconBtn *>();
    QCOMPARE(acts.size(), 2);
    for (LineIconBtn *act : acts)
        QCOMPARE(QAccessible::queryAccessibleInterface(act)->text(QAccessible::Description), QStringLiteral("שעות ייעוץ"));
    QTest::mouseClick(w.page->addLineButton(), Qt::LeftButton);
    for (const bool inc : {false, true, false}) {
        QTest::mouseClick(w.page->vatButton(inc), Qt::LeftButton);
        QCOMPARE(w.model().linesPart().lineBuf().incVat, inc);
        for (const bool seg : {false, true}) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w.page->vatButton(seg));
            QCOMPARE(face->role(), QAccessible::RadioButton);
            QVERIFY(face->state().checkable);
            QCOMPARE(bool(face->state().checked), seg == inc);
        }
    }
    w.model().linesPart().cancelLine();
}

void TestEditorLines::headingAndRows()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {},
            QJsonArray{jsonLine("שעות ייעוץ", "2.50", "1000"), jsonLine("חבילה", "3.00", "100", true),
                       jsonLine("בדיקה", "0.125", "8")});
    LinesWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    QCOMPARE(w.table().rowTexts(0).at(1), QStringLiteral("2.5"));
    QVERIFY(w.table().rowTexts(0).at(2).contains(QStringLiteral("1,000.00"))); // money texts group thousands
    QVERIFY(w.table().rowTexts(0).at(3).contains(QStringLiteral("2,500.00")));
    // A price typed with VAT: its unit is shown on the total's basis, before VAT
    // (100 with VAT is 84.75), as the issued document shows it.
    QCOMPARE(w.table().rowTexts(1).at(1), QStringLiteral("3"));
    QVERIFY2(w.table().rowTexts(1).at(2).contains(QStringLiteral("84.75")), qPrintable(w.table().rowTexts(1).at(2)));
    QVERIFY2(w.table().rowTexts(1).at(3).contains(QStringLiteral("254.24")), qPrintable(w.table().rowTexts(1).at(3)));
    QCOMPARE(w.table().rowTexts(2).at(1), QStringLiteral("0.125"));
    QCOMPARE(EditorLineRows::plainNum(Decimal(1000)), QStringLiteral("1000"));
    QCOMPARE(EditorLineRows::plainNum(*Decimal::strict(u"10")), QStringLiteral("10"));

    QCOMPARE(w.table().totalHeadText(), QStringLiteral("סה״כ לפני מע״מ"));
    Business patur = *BusinessStore::of(fx.app()).business();
    patur.entityType = QStringLiteral("osek_patur");
    AppModelTest::setBusiness(fx.app(), patur);
    QCOMPARE(w.table().totalHeadText(), QStringLiteral("סה״כ"));
}

void TestEditorLines::shots()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {{"title", "עיצוב אתר"}},
            QJsonArray{jsonLine("עיצוב דף הבית ודפי המשנה של האתר, כולל שתי סבבי תיקונים", "1", "4500"),
                       jsonLine("שעת עיצוב", "6", "250")});
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("editor"));
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (const bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            LinesWindow w(fx.app(), QStringLiteral("d1"));
            QVERIFY(w.loaded());
            QVERIFY(QTest::qWaitFor([&] { return w.model().linesPart().items().has_value(); }, Hang::MS));
            QTest::mouseClick(w.page->addLineButton(), Qt::LeftButton);
            w.typeInto(w.page->lineDesc(), QStringLiteral("ש"));
            w.typeInto(w.page->lineDisc(), QStringLiteral("150"));
            QTest::keyClick(w.page->lineDisc()->edit(), Qt::Key_Return, Qt::ControlModifier);
            settle();
            QVERIFY(!w.page->suggestionButtons().isEmpty());
            const QImage img = w.page->lineTable()->parentWidget()->grab().toImage();
            QVERIFY(ViewkitTest::sampledColours(img) > 8);
            QVERIFY(img.save(ViewkitTest::shotFile(dir, QStringLiteral("card-lines"), lang, dark)));
            w.model().linesPart().cancelLine();
        }
    }
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
}

PELVO_TEST_MAIN(TestEditorLines)
#include "tst_editorlines.moc"
#include "tests/server/Hang.h"
#include "Core/ui/business/BusinessStore.h"
