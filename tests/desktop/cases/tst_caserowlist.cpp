// The lawyers' painted row list: a row drawn into a box looks pixel for pixel as
// the row widget it stands for, in both directions; a long list makes only the
// rows it paints; and rows as buttons answer the pointer and the keyboard with
// the right index, never a row the press did not start on; assistive technology
// reads the rows as a list's items, presses them and follows the keyboard.

#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Cases/MCaseKit.h"
#include "Desktop/Cases/MCaseRowList.h"
#include "Desktop/Style/Palette.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QScopeGuard>

#include <utility>

namespace {

MCaseRowSpec rowSpec(const QString &kind)
{
    MCaseRowSpec spec;
    spec.title = QStringLiteral("משה כהן · הפקדה");
    spec.amountColor = W::c().ok;
    if (kind == u"movement") {
        spec.sub = QStringLiteral("כהן נ׳ עיריית חולון · בית המשפט · 09/12/2026");
        spec.amount = QStringLiteral("+\u200E₪3,000");
        spec.note = QStringLiteral("יתרה בתיק \u200E₪12,000");
    } else if (kind == u"case") {
        spec.sub = QStringLiteral("נאמנות לעסקה");
        spec.amount = QStringLiteral("\u200E₪185,000");
        spec.amountColor = W::c().ink;
    } else if (kind == u"latin") {
        spec.title = QStringLiteral("Acme Ltd · deposit");
        spec.sub = QStringLiteral("Acme v. City · 01/02/2026");
        spec.amount = QStringLiteral("-\u200E₪640");
        spec.note = QStringLiteral("Balance \u200E₪449,360");
        spec.amountColor = W::c().ink;
    }
    return spec;
}

QList<std::pair<QAccessible::Event, int>> heard;

void listen(QAccessibleEvent *event)
{
    heard.append({event->type(), event->child()});
}

QImage blank(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

class TestCaseRowList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void paintedAsTheRowWidget_data();
    void paintedAsTheRowWidget();
    void makesOnlyTheRowsItPaints();
    void pointerRunsTheRowPressed();
    void keyboardMovesAndOpens();
    void modifiedKeysPassOn_data();
    void modifiedKeysPassOn();
    void readAsAList_data();
    void readAsAList();
    void pressedThroughItsItems();
    void focusFollowsTheKeys();
};

void TestCaseRowList::initTestCase()
{
    ViewkitTest::setUp();
    ViewkitTest::useLang(QStringLiteral("he"));
}

void TestCaseRowList::paintedAsTheRowWidget_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("rtl");
    for (const char *kind : {"movement", "case", "latin"}) {
        QTest::addRow("%s rtl", kind) << QString::fromLatin1(kind) << true;
        QTest::addRow("%s ltr", kind) << QString::fromLatin1(kind) << false;
    }
}

void TestCaseRowList::paintedAsTheRowWidget()
{
    QFETCH(QString, kind);
    QFETCH(bool, rtl);
    const MCaseRowSpec spec = rowSpec(kind);
    const QSize size(640, caseRowHeight(spec));

    QWidget holder;
    holder.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    auto *col = new QVBoxLayout(&holder);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(caseRow(spec));
    holder.resize(size);
    col->activate();
    QCOMPARE(holder.layout()->itemAt(0)->widget()->height(), size.height());
    QImage widget = blank(size);
    holder.render(&widget, QPoint(), QRegion(), QWidget::DrawChildren);

    QImage painted = blank(size);
    {
        QPainter p(&painted);
        p.setLayoutDirection(holder.layoutDirection());
        Kit::HighQuality hq(p);
        casePaintRow(p, QRectF(QPointF(0, 0), QSizeF(size)), spec, rtl);
    }
    if (widget != painted) {
        const QDir dir = ViewkitTest::shotsDir(QStringLiteral("lwrowlist"));
        widget.save(dir.filePath(kind + (rtl ? u"-rtl" : u"-ltr") + u"-widget.png"));
        painted.save(dir.filePath(kind + (rtl ? u"-rtl" : u"-ltr") + u"-painted.png"));
    }
    QVERIFY(widget == painted);
}

void TestCaseRowList::makesOnlyTheRowsItPaints()
{
    QScrollArea area;
    area.setWidgetResizable(true);
    auto *list = new MCaseRowList;
    int made = 0;
    list->setRows(10000, [&made](qsizetype) {
        ++made;
        return rowSpec(QStringLiteral("movement"));
    });
    area.setWidget(list);
    area.resize(600, 400);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QCOMPARE(list->height(), 10000 * caseRowHeight(rowSpec(QStringLiteral("movement"))) + 9999);
    made = 0;
    QImage frame = blank(area.size());
    area.render(&frame);
    const int seen = area.viewport()->height() / list->rowRect(1).top() + 2;
    QVERIFY2(made > 0 && made <= seen, qPrintable(QString::number(made)));
    // Scrolled to the end: the last rows, and only those.
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    made = 0;
    area.render(&frame);
    QVERIFY2(made > 0 && made <= seen, qPrintable(QString::number(made)));
}

void TestCaseRowList::pointerRunsTheRowPressed()
{
    MCaseRowList list;
    QList<qsizetype> ran;
    list.setRows(5, [](qsizetype) { return rowSpec(QStringLiteral("case")); });
    list.setAction([&ran](qsizetype i) { ran.append(i); });
    list.resize(500, list.height());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Row 2's middle, the line under row 0, and below the last row.
    QCOMPARE(list.rowAt(list.rowRect(2).center()), 2);
    QCOMPARE(list.rowAt(QPoint(10, list.rowRect(0).bottom() + 1)), -1);
    QCOMPARE(list.rowAt(QPoint(10, list.height() + 3)), -1);
    QTest::mouseClick(&list, Qt::LeftButton, {}, list.rowRect(2).center());
    QCOMPARE(ran, QList<qsizetype>{2});
    // Pressed on one row and let go over another: nothing runs.
    QTest::mousePress(&list, Qt::LeftButton, {}, list.rowRect(1).center());
    QTest::mouseRelease(&list, Qt::LeftButton, {}, list.rowRect(3).center());
    QCOMPARE(ran, QList<qsizetype>{2});
    // The pointer over a row highlights it.
    QTest::mouseMove(&list, list.rowRect(4).center());
    QCOMPARE(list.current(), 4);
}

void TestCaseRowList::keyboardMovesAndOpens()
{
    QScrollArea area;
    area.setWidgetResizable(true);
    auto *list = new MCaseRowList;
    QList<qsizetype> ran;
    list->setRows(200, [](qsizetype) { return rowSpec(QStringLiteral("case")); });
    list->setAction([&ran](qsizetype i) { ran.append(i); });
    area.setWidget(list);
    area.resize(500, 300);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QCOMPARE(list->focusPolicy(), Qt::TabFocus);
    list->setFocus(Qt::TabFocusReason);
    QCOMPARE(list->current(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(ran, QList<qsizetype>{1});
    // The end of the list scrolls into sight.
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->current(), 199);
    QCOMPARE(area.verticalScrollBar()->value(), area.verticalScrollBar()->maximum());
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(ran, (QList<qsizetype>{1, 199}));
    // A list whose rows only show takes no focus.
    MCaseRowList plain;
    plain.setRows(3, [](qsizetype) { return rowSpec(QStringLiteral("case")); });
    QCOMPARE(plain.focusPolicy(), Qt::NoFocus);
}

// Only a key with no modifier but the keypad's moves the highlight or opens a
// row: the rest are left to the page (its shortcuts, the focus chain).
void TestCaseRowList::modifiedKeysPassOn_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<qsizetype>("current");
    QTest::addColumn<QList<qsizetype>>("ran");
    const int none = Qt::NoModifier;
    const int pad = Qt::KeypadModifier;
    QTest::newRow("down") << int(Qt::Key_Down) << none << qsizetype(2) << QList<qsizetype>{};
    QTest::newRow("keypad down") << int(Qt::Key_Down) << pad << qsizetype(2) << QList<qsizetype>{};
    QTest::newRow("control down") << int(Qt::Key_Down) << int(Qt::ControlModifier) << qsizetype(1) << QList<qsizetype>{};
    QTest::newRow("shift end") << int(Qt::Key_End) << int(Qt::ShiftModifier) << qsizetype(1) << QList<qsizetype>{};
    QTest::newRow("alt home") << int(Qt::Key_Home) << int(Qt::AltModifier) << qsizetype(1) << QList<qsizetype>{};
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << pad << qsizetype(1) << QList<qsizetype>{1};
    QTest::newRow("shift return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << qsizetype(1) << QList<qsizetype>{};
    QTest::newRow("control space") << int(Qt::Key_Space) << int(Qt::ControlModifier) << qsizetype(1) << QList<qsizetype>{};
}

void TestCaseRowList::modifiedKeysPassOn()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(qsizetype, current);
    QFETCH(QList<qsizetype>, ran);
    MCaseRowList list;
    QList<qsizetype> opened;
    list.setRows(5, [](qsizetype) { return rowSpec(QStringLiteral("case")); });
    list.setAction([&opened](qsizetype i) { opened.append(i); });
    list.resize(500, list.height());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.current(), 1);
    QTest::keyClick(&list, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(list.current(), current);
    QCOMPARE(opened, ran);
}

void TestCaseRowList::readAsAList_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("movement") << QStringLiteral("movement")
                              << QStringLiteral("משה כהן · הפקדה, כהן נ׳ עיריית חולון · בית המשפט · 09/12/2026, "
                                                "+\u200E₪3,000, יתרה בתיק \u200E₪12,000");
    QTest::newRow("no note") << QStringLiteral("case")
                             << QStringLiteral("משה כהן · הפקדה, נאמנות לעסקה, \u200E₪185,000");
    QTest::newRow("title only") << QStringLiteral("bare") << QStringLiteral("משה כהן · הפקדה");
}

// A list of the rows: each item reads the row's texts in reading order and lies
// where the row is drawn, so a point on it finds it again; a list that shrank
// leaves the items past its end invalid.
void TestCaseRowList::readAsAList()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QWidget window;
    auto *col = new QVBoxLayout(&window);
    col->setContentsMargins(0, 30, 0, 0);
    auto *list = new MCaseRowList;
    list->setRows(3, [kind](qsizetype) { return rowSpec(kind); });
    col->addWidget(list);
    col->addStretch();
    window.resize(500, list->height() + 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(list);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::List);
    QCOMPARE(face->childCount(), 3);
    QVERIFY(!face->child(3));
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface *item = face->child(i);
        QVERIFY(item);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), name);
        QCOMPARE(item->parent(), face);
        QCOMPARE(face->indexOfChild(item), i);
        QCOMPARE(face->child(i), item); // asked again: the same item
        const QRect drawn = list->rowRect(i);
        QCOMPARE(item->rect(), QRect(list->mapToGlobal(drawn.topLeft()), drawn.size()));
        QCOMPARE(face->childAt(item->rect().center().x(), item->rect().center().y()), item);
        QVERIFY(!item->state().invisible);
    }
    // The line between two rows is no row.
    const QPoint line = list->mapToGlobal(QPoint(10, list->rowRect(0).bottom() + 1));
    QVERIFY(!face->childAt(line.x(), line.y()));

    const QAccessible::Id last = QAccessible::uniqueId(face->child(2));
    list->setRows(2, [kind](qsizetype) { return rowSpec(kind); });
    QCOMPARE(face->childCount(), 2);
    QVERIFY(!face->child(2));
    // Kept (no bridge to announce the new rows to) or let go, never a row again.
    if (QAccessibleInterface *gone = QAccessible::accessibleInterface(last))
        QVERIFY(!gone->isValid());
    QVERIFY(face->child(1)->isValid());
}

// The press action runs the row's own action with its index; rows that only show
// offer no action, and pressing them does nothing.
void TestCaseRowList::pressedThroughItsItems()
{
    MCaseRowList list;
    QList<qsizetype> ran;
    list.setRows(4, [](qsizetype) { return rowSpec(QStringLiteral("case")); });
    list.setAction([&ran](qsizetype i) { ran.append(i); });
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&list);
    QAccessibleActionInterface *act = face->child(2)->actionInterface();
    QVERIFY(act);
    QCOMPARE(act->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    act->doAction(QAccessibleActionInterface::pressAction());
    act->doAction(QAccessibleActionInterface::showMenuAction());
    QCOMPARE(ran, QList<qsizetype>{2});
    QVERIFY(face->child(2)->state().focusable);

    MCaseRowList plain;
    plain.setRows(2, [](qsizetype) { return rowSpec(QStringLiteral("case")); });
    QAccessibleInterface *still = QAccessible::queryAccessibleInterface(&plain)->child(0);
    QVERIFY(still->actionInterface()->actionNames().isEmpty());
    still->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!still->state().focusable);
    QCOMPARE(ran, QList<qsizetype>{2});
}

// The keyboard's highlight is the focused and selected item, the list's focus
// child, and each move is announced with the row it reached.
void TestCaseRowList::focusFollowsTheKeys()
{
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(listen);
    const auto restore = qScopeGuard([before] { QAccessible::installUpdateHandler(before); });
    QAccessible::setActive(true);
    heard.clear();

    QScrollArea area;
    area.setWidgetResizable(true);
    auto *list = new MCaseRowList;
    list->setRows(50, [](qsizetype) { return rowSpec(QStringLiteral("case")); });
    list->setAction([](qsizetype) {});
    area.setWidget(list);
    area.resize(500, 200);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(list);
    const auto focusedRows = [&] {
        QList<int> out;
        for (int i = 0; i < face->childCount(); ++i) {
            const QAccessible::State s = face->child(i)->state();
            if (s.focused || s.selected)
                out.append(s.focused == s.selected ? i : -1 - i); // one without the other: negative
        }
        return out;
    };
    list->clearFocus(); // the window gave it the focus as it came up
    QCOMPARE(focusedRows(), QList<int>{});
    QVERIFY(!face->focusChild());
    heard.clear();

    list->setFocus(Qt::TabFocusReason);
    QCOMPARE(focusedRows(), QList<int>{0});
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(focusedRows(), QList<int>{2});
    QCOMPARE(face->focusChild(), face->child(2));
    // The end scrolls into sight; the first rows leave it.
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(focusedRows(), QList<int>{49});
    QVERIFY(!face->child(49)->state().invisible);
    QVERIFY(face->child(0)->state().invisible);

    if (QAccessible::isActive()) { // Qt hands events on only with a bridge behind it
        const auto focusOn = [&](int row) {
            return heard.contains(std::pair{QAccessible::Focus, row});
        };
        QVERIFY(focusOn(0) && focusOn(1) && focusOn(2) && focusOn(49));
        QVERIFY(!focusOn(3));
    }
    // Focus gone: no row is focused any more.
    list->clearFocus();
    QCOMPARE(focusedRows(), QList<int>{});
}

PELVO_TEST_MAIN(TestCaseRowList)
#include "tst_caserowlist.moc"
