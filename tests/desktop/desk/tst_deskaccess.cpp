#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/TabOrder.h"
#include "Desktop/Desk/DeskTableAccess.h"
#include "Desktop/Desk/MDeskFilter.h"
#include "Desktop/Desk/MDeskToggle.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Docs/MAmountFilter.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"
#include "tests/server/Hang.h"

#include "Core/data/I18n.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace ViewkitTest;

namespace {

struct Invoice
{
    QString id;
    QString client;
    QString kind;
    QString total;
};

QList<DeskCol<Invoice>> invoiceCols()
{
    const auto byClient = [](const Invoice &a, const Invoice &b) { return a.client < b.client; };
    return {
        {QStringLiteral("client"), QStringLiteral("לקוח"), std::nullopt, false, byClient, std::nullopt,
         [](const Invoice &i, bool) { return DeskCell{i.client}; }},
        {QStringLiteral("kind"), QStringLiteral("סוג"), 120, false, {}, std::nullopt,
         [](const Invoice &i, bool) { return DeskCell{i.kind}; }},
        // A cell that draws itself has no text to read out.
        {QStringLiteral("mark"), QStringLiteral("סימון"), 60, false, {}, std::nullopt,
         [](const Invoice &, bool) {
             DeskCell own;
             own.paint = [](QPainter &, const QRectF &, const DeskCellState &) {};
             return own;
         }},
        {QStringLiteral("total"), QStringLiteral("סכום"), 110, true, {}, std::nullopt,
         [](const Invoice &i, bool) { return DeskCell{i.total, std::nullopt, 13, 400, true}; }},
    };
}

QList<Invoice> invoices(int n)
{
    QList<Invoice> out;
    for (int i = 0; i < n; ++i) {
        out.append(Invoice{QStringLiteral("i%1").arg(i), QStringLiteral("לקוח %1").arg(QChar(u'ת' - i)),
                           i % 2 ? QStringLiteral("קבלה") : QStringLiteral("חשבונית"),
                           QString::number(100 * (i + 1))});
    }
    return out;
}

// What the update handler saw: the event type, the object it names and its child.
struct Seen
{
    QAccessible::Event type;
    QObject *object;
    int child;
    int row = -2; // the row of the cell the event names, read as it is sent; -2: no cell
    int column = -2; // and its column
    QString name{}; // and what it is named
    QString head{}; // and its column's head
    bool focused = false; // that cell has the focus then
    QAccessible::Id id = 0; // the interface an event made of one names
};
QList<Seen> seen;

void record(QAccessibleEvent *event)
{
    Seen s{event->type(), event->object(), event->child()};
    if (!event->object())
        s.id = event->uniqueId();
    if (QAccessibleInterface *face = event->accessibleInterface(); face && face->isValid())
        if (QAccessibleTableCellInterface *cell = face->tableCellInterface()) {
            s.row = cell->rowIndex();
            s.column = cell->columnIndex();
            s.name = face->text(QAccessible::Name);
            const QList<QAccessibleInterface *> heads = cell->columnHeaderCells();
            s.head = heads.isEmpty() ? QString() : heads.first()->text(QAccessible::Name);
            s.focused = face->state().focused;
        }
    seen.append(s);
}

int countOf(QAccessible::Event type, QObject *object)
{
    return int(std::count_if(seen.cbegin(), seen.cend(),
                             [&](const Seen &s) { return s.type == type && s.object == object; }));
}

struct Fixture
{
    QWidget window;
    MDeskTable *table;

    explicit Fixture(const QList<Invoice> &rows)
    {
        auto *box = new QVBoxLayout(&window);
        box->setContentsMargins(0, 0, 0, 0);
        table = new MDeskTable(QStringLiteral("invoices"), &window);
        box->addWidget(table);
        table->setCols(invoiceCols());
        table->setRows(rows);
        window.resize(700, 300);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }

    QAccessibleInterface *iface() const { return QAccessible::queryAccessibleInterface(table); }
    QAccessibleTableInterface *grid() const { return iface()->tableInterface(); }
    QString text(int row, int col) const
    {
        QAccessibleInterface *cell = grid()->cellAt(row, col);
        return cell ? cell->text(QAccessible::Name) : QStringLiteral("<none>");
    }
};

} // namespace

class TestDeskAccess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useDark(false);
        useLang(QStringLiteral("he"));
        QAccessible::installUpdateHandler(record);
        QAccessible::setActive(true);
    }

    void init() { seen.clear(); }

    void shape_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("grouped");
        QTest::newRow("empty") << 0 << false;
        QTest::newRow("five") << 5 << false;
        // Group lines are drawing only: they add no rows.
        QTest::newRow("five in groups") << 5 << true;
    }

    void shape()
    {
        QFETCH(int, rows);
        QFETCH(bool, grouped);
        Fixture f(invoices(rows));
        if (grouped)
            f.table->setGroup<Invoice>([](const Invoice &i) { return i.kind; });
        QAccessibleInterface *iface = f.iface();
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Table);
        QVERIFY(iface->state().multiSelectable);
        QVERIFY(f.grid());
        QCOMPARE(f.grid()->rowCount(), rows);
        QCOMPARE(f.grid()->columnCount(), 4);
        QCOMPARE(iface->childCount(), (rows + 1) * 4);
        QVERIFY(!f.grid()->cellAt(rows, 0));
        QVERIFY(!f.grid()->cellAt(0, 4));
        QVERIFY(!iface->child(iface->childCount()));
    }

    void headersAndCells()
    {
        Fixture f(invoices(3));
        QAccessibleInterface *iface = f.iface();
        const QStringList titles{"לקוח", "סוג", "סימון", "סכום"};
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(f.grid()->columnDescription(c), titles.at(c));
            QAccessibleInterface *head = iface->child(c);
            QVERIFY(head);
            QCOMPARE(head->role(), QAccessible::ColumnHeader);
            QCOMPARE(head->text(QAccessible::Name), titles.at(c));
        }
        QCOMPARE(f.text(0, 0), QStringLiteral("לקוח ת"));
        QCOMPARE(f.text(1, 1), QStringLiteral("קבלה"));
        QCOMPARE(f.text(2, 3), QStringLiteral("300"));
        // A cell with no words says it is empty, with its column; its value is empty.
        QCOMPARE(f.text(0, 2), QStringLiteral("סימון: ריק"));
        QCOMPARE(f.grid()->cellAt(0, 2)->text(QAccessible::Value), QString());

        QAccessibleInterface *cell = f.grid()->cellAt(1, 3);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->parent(), iface);
        QCOMPARE(iface->indexOfChild(cell), 2 * 4 + 3);
        QCOMPARE(iface->child(2 * 4 + 3), cell); // the same interface each time
        QAccessibleTableCellInterface *place = cell->tableCellInterface();
        QVERIFY(place);
        QCOMPARE(place->rowIndex(), 1);
        QCOMPARE(place->columnIndex(), 3);
        QCOMPARE(place->table(), iface);
        QCOMPARE(place->columnHeaderCells().size(), 1);
        QCOMPARE(place->columnHeaderCells().first()->text(QAccessible::Name), QStringLiteral("סכום"));
    }

    void rowsFollowTheDisplayOrder()
    {
        Fixture f(invoices(3)); // clients ת, ש, ר: sorting reverses them
        f.table->sortBy(QStringLiteral("client"));
        QCOMPARE(f.text(0, 0), QStringLiteral("לקוח ר"));
        QCOMPARE(f.text(2, 0), QStringLiteral("לקוח ת"));
        // A cell past the new end is gone (or at least invalid: without an active
        // bridge the table's reset is not delivered); new cells read the new rows.
        QAccessibleInterface *old = f.grid()->cellAt(2, 1);
        const QAccessible::Id oldId = QAccessible::uniqueId(old);
        f.table->setRows(invoices(2));
        QAccessibleInterface *again = QAccessible::accessibleInterface(oldId);
        QVERIFY(!again || !again->isValid());
        QCOMPARE(f.grid()->rowCount(), 2);
        QVERIFY(!f.grid()->cellAt(2, 1));
        QCOMPARE(f.text(1, 0), QStringLiteral("לקוח ת"));
    }

    void cellsLieWhereTheyAreDrawn_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("he") << QStringLiteral("he");
        QTest::newRow("en") << QStringLiteral("en");
    }

    void cellsLieWhereTheyAreDrawn()
    {
        QFETCH(QString, lang);
        useLang(lang);
        Fixture f(invoices(4));
        QAccessibleInterface *iface = f.iface();
        for (int c = 0; c < 4; ++c) {
            const QRect drawn(f.table->viewport()->mapToGlobal(
                                  QPoint(f.table->columnRect(c).toRect().left(), f.table->rowRect(2).top())),
                              QSize(f.table->columnRect(c).toRect().width(), f.table->rowRect(2).height()));
            QAccessibleInterface *cell = f.grid()->cellAt(2, c);
            QCOMPARE(cell->rect(), drawn);
            QCOMPARE(iface->childAt(drawn.center().x(), drawn.center().y()), cell);
            const QRect head = iface->child(c)->rect();
            QCOMPARE(iface->childAt(head.center().x(), head.center().y()), iface->child(c));
        }
        useLang(QStringLiteral("he"));
    }

    void selectionReadsAndWritesThePagesSelection()
    {
        Fixture f(invoices(5));
        QSignalSpy changed(f.table, &MDeskTable::selChanged);
        QAccessibleTableInterface *grid = f.grid();
        QVERIFY(grid->selectRow(1));
        QCOMPARE(f.table->sel(), (QSet<QString>{"i1"}));
        QVERIFY(grid->selectRow(3)); // adds: the table selects many rows
        QCOMPARE(f.table->sel(), (QSet<QString>{"i1", "i3"}));
        QCOMPARE(grid->selectedRows(), (QList<int>{1, 3}));
        QCOMPARE(grid->selectedRowCount(), 2);
        QCOMPARE(grid->selectedCellCount(), 8);
        QCOMPARE(grid->selectedCells().size(), 8);
        QVERIFY(grid->isRowSelected(3));
        QVERIFY(!grid->isRowSelected(2));
        QVERIFY(grid->cellAt(3, 2)->state().selected);
        QVERIFY(grid->cellAt(3, 2)->tableCellInterface()->isSelected());
        QVERIFY(!grid->cellAt(2, 2)->state().selected);
        QVERIFY(grid->unselectRow(1));
        QCOMPARE(f.table->sel(), (QSet<QString>{"i3"}));
        QCOMPARE(changed.count(), 3);
        QVERIFY(!grid->selectRow(5));
        QVERIFY(!grid->unselectRow(-1));
        QVERIFY(!grid->selectColumn(0));
        QCOMPARE(changed.count(), 3);

        // The page's own selection, read back through the interface.
        f.table->setSel({QStringLiteral("i0"), QStringLiteral("i4")});
        QCOMPARE(grid->selectedRows(), (QList<int>{0, 4}));
        f.table->sortBy(QStringLiteral("client")); // rows are display positions
        QCOMPARE(grid->selectedRows(), (QList<int>{0, 4}));
        QCOMPARE(f.text(0, 0), QStringLiteral("לקוח צ"));
    }

    void selectionChangesAreAnnounced_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("within");  // SelectionWithin events on the table
        QTest::addColumn<int>("oneRow");  // the row named by a Selection event, -1: none
        QTest::newRow("click") << QStringLiteral("click") << 1 << 2;
        QTest::newRow("arrow down") << QStringLiteral("down") << 1 << 0;
        QTest::newRow("select all") << QStringLiteral("all") << 1 << -1;
        QTest::newRow("through the interface") << QStringLiteral("iface") << 1 << 4;
        QTest::newRow("same selection again") << QStringLiteral("same") << 0 << -1;
    }

    void selectionChangesAreAnnounced()
    {
        QFETCH(QString, how);
        QFETCH(int, within);
        QFETCH(int, oneRow);
        // Qt hands events to the update handler only while its platform
        // accessibility is active, which needs an assistive-technology bridge.
        if (!QAccessible::isActive())
            QSKIP("no active accessibility bridge on this platform");
        Fixture f(invoices(5));
        f.table->setFocus();
        if (how == QLatin1String("same"))
            f.table->setSel({QStringLiteral("i1")});
        seen.clear();
        if (how == QLatin1String("click"))
            QTest::mouseClick(f.table->viewport(), Qt::LeftButton, {}, f.table->rowRect(2).center());
        else if (how == QLatin1String("down"))
            QTest::keyClick(f.table, Qt::Key_Down);
        else if (how == QLatin1String("all"))
            QTest::keyClick(f.table, Qt::Key_A, Qt::ControlModifier);
        else if (how == QLatin1String("iface"))
            f.grid()->selectRow(4);
        else
            f.table->setSel({QStringLiteral("i1")});
        QCOMPARE(countOf(QAccessible::SelectionWithin, f.table), within);
        QList<int> named;
        for (const Seen &s : seen) {
            if (s.type == QAccessible::Selection && s.object == f.table)
                named.append(s.child);
        }
        if (oneRow < 0) {
            QVERIFY(named.isEmpty());
        } else {
            QCOMPARE(named, (QList<int>{(oneRow + 1) * 4}));
            QCOMPARE(f.iface()->child(named.first())->tableCellInterface()->rowIndex(), oneRow);
            QVERIFY(f.iface()->child(named.first())->state().selected);
        }
    }

    // The arrow keys move the focus from row to row: each move is told as the
    // focus coming to the row's first cell, a cell that is there when the event
    // is read and that has the focus.
    void arrowsTellTheFocusedRow()
    {
        Fixture f(invoices(5));
        QApplication::setActiveWindow(&f.window);
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.table->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return f.table->hasFocus(); }, Hang::MS));
        seen.clear();
        KitAccess::listener() = record; // no bridge runs here: the test hears in its place
        QTest::keyClick(f.table, Qt::Key_Down);
        QTest::keyClick(f.table, Qt::Key_Down);
        QTest::keyClick(f.table, Qt::Key_Up);
        KitAccess::listener() = nullptr;
        QList<int> rows;
        for (const Seen &s : std::as_const(seen))
            if (s.type == QAccessible::Focus) {
                rows.append(s.row);
                QVERIFY(s.focused);
                // Still there once the keys are done: a reader reads it late.
                QAccessibleInterface *named = QAccessible::accessibleInterface(s.id);
                QVERIFY(named && named->isValid());
            }
        QCOMPARE(rows, (QList<int>{0, 1, 0}));
    }

    // Left and Right move the keyboard's cell along the row, the next column to
    // the left in Hebrew and to the right in English, and never past the ends;
    // each move is told as the focus coming to that cell, named by its own words
    // with its column's head, and the cell is the table's focus child.
    void cellByCell_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("next"); // the key that goes to the next column
        QTest::newRow("he") << QStringLiteral("he") << int(Qt::Key_Left);
        QTest::newRow("en") << QStringLiteral("en") << int(Qt::Key_Right);
    }
    void cellByCell()
    {
        QFETCH(QString, lang);
        QFETCH(int, next);
        useLang(lang);
        const auto back = [] { useLang(QStringLiteral("he")); };
        const QScopeGuard restore(back);
        Fixture f(invoices(3));
        f.window.setLayoutDirection(lang == u"he" ? Qt::RightToLeft : Qt::LeftToRight);
        QApplication::setActiveWindow(&f.window);
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.table->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return f.table->hasFocus(); }, Hang::MS));
        const auto prev = Qt::Key(next == Qt::Key_Left ? Qt::Key_Right : Qt::Key_Left);
        seen.clear();
        KitAccess::listener() = record;
        QTest::keyClick(f.table, Qt::Key_Down); // row 0, the first column
        QTest::keyClick(f.table, Qt::Key(next));
        QTest::keyClick(f.table, Qt::Key(next));
        QTest::keyClick(f.table, Qt::Key(next));
        QTest::keyClick(f.table, Qt::Key(next)); // past the last: stays
        QTest::keyClick(f.table, Qt::Key_Down);  // the next row, the same column
        QTest::keyClick(f.table, prev);
        KitAccess::listener() = nullptr;
        QStringList told;
        for (const Seen &e : std::as_const(seen))
            if (e.type == QAccessible::Focus) {
                QVERIFY(e.focused);
                told.append(QStringLiteral("%1,%2 %3 | %4").arg(e.row).arg(e.column).arg(e.name, e.head));
            }
        const QString empty = I18n::t(QStringLiteral("{0}: ריק"), {I18n::t(QStringLiteral("סימון"))});
        const QString client = I18n::t(QStringLiteral("לקוח")), kind = I18n::t(QStringLiteral("סוג"));
        const QString mark = I18n::t(QStringLiteral("סימון")), sum = I18n::t(QStringLiteral("סכום"));
        const QStringList expected{
            QStringLiteral("0,0 לקוח ת | ") + client, QStringLiteral("0,1 חשבונית | ") + kind,
            QStringLiteral("0,2 ") + empty + QStringLiteral(" | ") + mark, QStringLiteral("0,3 100 | ") + sum,
            QStringLiteral("0,3 100 | ") + sum, QStringLiteral("1,3 200 | ") + sum,
            QStringLiteral("1,2 ") + empty + QStringLiteral(" | ") + mark,
        };
        QCOMPARE(told, expected);
        QCOMPARE(f.table->currentColumn(), 2);
        QAccessibleInterface *focus = f.iface()->focusChild();
        QVERIFY(focus);
        QCOMPARE(focus->tableCellInterface()->rowIndex(), 1);
        QCOMPARE(focus->tableCellInterface()->columnIndex(), 2);
        QVERIFY(!f.grid()->cellAt(1, 1)->state().focused);
        QCOMPARE(f.table->sel(), (QSet<QString>{QStringLiteral("i1")})); // the row alone is picked
    }

    // A cell with a button of its own (a clock, a completion link) takes Return
    // and Space, and offers its press to a reader; any other cell leaves Return
    // to open the row.
    void cellsWithAPressTakeTheKeys()
    {
        int pressed = 0;
        int opened = 0;
        QList<DeskCol<Invoice>> cols = invoiceCols();
        cols[2].cell = [&pressed](const Invoice &, bool) {
            DeskCell own;
            own.text = QStringLiteral("הפעלה");
            own.press = [&pressed] { ++pressed; };
            return own;
        };
        QWidget window;
        auto *box = new QVBoxLayout(&window);
        auto *table = new MDeskTable(QStringLiteral("presses"), &window);
        box->addWidget(table);
        table->setCols(cols);
        table->setRows(invoices(2));
        table->setOpen<Invoice>([&opened](const Invoice &, bool) { ++opened; });
        window.setLayoutDirection(Qt::RightToLeft);
        window.resize(700, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        table->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return table->hasFocus(); }, Hang::MS));
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Return); // a plain cell: the row opens
        QCOMPARE(opened, 1);
        QTest::keyClick(table, Qt::Key_Left);
        QTest::keyClick(table, Qt::Key_Left); // onto the button's cell
        QTest::keyClick(table, Qt::Key_Return);
        QTest::keyClick(table, Qt::Key_Space);
        QCOMPARE(pressed, 2);
        QCOMPARE(opened, 1);
        QAccessibleTableInterface *grid = QAccessible::queryAccessibleInterface(table)->tableInterface();
        QAccessibleActionInterface *act = grid->cellAt(1, 2)->actionInterface();
        QVERIFY(act);
        QCOMPARE(act->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        act->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(pressed, 3);
        QVERIFY(grid->cellAt(1, 1)->actionInterface()->actionNames().isEmpty());
    }

    // The menu key and Shift+F10 open the row menu of the keyboard's row as a
    // pop-up, at once; with no row picked they open nothing. The menu starts on
    // its first item, which the menu tells a reader as the focus: the platform's
    // bridge tells nothing of a pop-up's opening, so a menu on no item left the
    // reader silent.
    void menuKeysOpenTheRowMenu_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    void menuKeysOpenTheRowMenu()
    {
        QFETCH(int, key);
        QFETCH(int, mods);
        Fixture f(invoices(3));
        QApplication::setActiveWindow(&f.window);
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.table->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return f.table->hasFocus(); }, Hang::MS));
        const auto shownMenu = [&]() -> QMenu * {
            for (QMenu *m : f.table->findChildren<QMenu *>())
                if (m->isVisible())
                    return m;
            return nullptr;
        };
        QTest::keyClick(f.table, Qt::Key(key), Qt::KeyboardModifiers(mods));
        QVERIFY(!shownMenu());
        QTest::keyClick(f.table, Qt::Key_Down);
        QTest::keyClick(f.table, Qt::Key(key), Qt::KeyboardModifiers(mods));
        QMenu *menu = shownMenu();
        QVERIFY(menu);
        QCOMPARE(menu->actions().first()->text(), I18n::t(QStringLiteral("פתיחה")));
        QCOMPARE(menu->activeAction(), menu->actions().first());
        menu->close();
    }

    // A bar's filter opened from the keyboard (Space, or Return as the kit's
    // buttons take it) starts its menu on its first item, which a reader is told as
    // the focus; opened by a click, on none, as a desktop menu does.
    void aFilterMenuStartsAsItWasOpened_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("onFirst");
        QTest::newRow("space") << QStringLiteral("space") << true;
        QTest::newRow("return") << QStringLiteral("return") << true;
        QTest::newRow("click") << QStringLiteral("click") << false;
        QTest::newRow("click after keys") << QStringLiteral("keys, click") << false;
    }
    void aFilterMenuStartsAsItWasOpened()
    {
        QFETCH(QString, how);
        QFETCH(bool, onFirst);
        MTabOrder::install();
        QWidget window;
        auto *box = new QVBoxLayout(&window);
        auto *filter = new MDeskFilter(QStringLiteral("כל התקופות"), false, [](QMenu *menu) {
            QAction *off = menu->addAction(QStringLiteral("x"));
            off->setEnabled(false);
            menu->addSeparator();
            menu->addAction(QStringLiteral("a"));
            menu->addAction(QStringLiteral("b"));
        });
        box->addWidget(filter);
        window.setLayoutDirection(Qt::RightToLeft);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        filter->setFocus(Qt::TabFocusReason);
        QVERIFY(QTest::qWaitFor([&] { return filter->hasFocus(); }, Hang::MS));
        const auto shownMenu = [&]() -> QMenu * {
            for (QMenu *m : filter->findChildren<QMenu *>())
                if (m->isVisible())
                    return m;
            return nullptr;
        };
        if (how == u"space")
            QTest::keyClick(filter, Qt::Key_Space);
        else if (how == u"return")
            QTest::keyClick(filter, Qt::Key_Return);
        else {
            if (how.startsWith(u"keys"))
                QTest::keyClick(filter, Qt::Key_Left);
            QTest::mouseClick(filter, Qt::LeftButton);
        }
        QVERIFY(QTest::qWaitFor([&] { return shownMenu() != nullptr; }, Hang::MS));
        QMenu *menu = shownMenu();
        // The first item that works: not the disabled one, not the separator.
        QCOMPARE(menu->activeAction(), onFirst ? menu->actions().at(2) : nullptr);
        menu->close();
    }

    // The bar's controls say what they are and what they hold, in the
    // interface's language: a toggle is a check box whose checked state follows
    // it, a filter a pop-up choice named by what it filters whose value is the
    // choice it shows. A change is told to a reader resting on the control.
    void barControlsSayWhatTheyHold_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("lang");
        for (const char *lang : {"he", "en"}) {
            QTest::addRow("toggle, %s", lang) << QStringLiteral("toggle") << QString::fromLatin1(lang);
            QTest::addRow("filter, %s", lang) << QStringLiteral("filter") << QString::fromLatin1(lang);
            QTest::addRow("amount filter, %s", lang) << QStringLiteral("amount") << QString::fromLatin1(lang);
        }
    }

    void barControlsSayWhatTheyHold()
    {
        QFETCH(QString, kind);
        QFETCH(QString, lang);
        useLang(lang);
        const auto back = qScopeGuard([] { useLang(QStringLiteral("he")); });
        QWidget window;
        auto *box = new QVBoxLayout(&window);
        QWidget *control = nullptr;
        MDeskToggle *toggle = nullptr;
        MDeskFilter *filter = nullptr;
        MAmountFilter *amount = nullptr;
        QString name;
        if (kind == u"toggle") {
            control = toggle = new MDeskToggle(QStringLiteral("גם לקוחות לא פעילים"), false);
            name = QStringLiteral("גם לקוחות לא פעילים");
        } else if (kind == u"filter") {
            control = filter = new MDeskFilter(QStringLiteral("כל התקופות"), false, {});
            filter->setSpokenName(QStringLiteral("תקופה"));
            name = QStringLiteral("תקופה");
        } else {
            control = filter = amount = new MAmountFilter;
            name = QStringLiteral("סכום");
        }
        box->addWidget(control);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), I18n::t(name));
        if (toggle) {
            QCOMPARE(face->role(), QAccessible::CheckBox);
            QVERIFY(face->state().checkable);
            QVERIFY(!face->state().checked);
            // A press through the reader flips it (the button tells the bridge of
            // its checked state itself).
            QVERIFY(face->actionInterface());
            face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            QVERIFY(toggle->isOn());
            QVERIFY(face->state().checked);
            toggle->setOn(false);
            QVERIFY(!face->state().checked);
            return;
        }
        QCOMPARE(face->role(), QAccessible::ComboBox);
        QVERIFY(face->state().hasPopup);
        // The value, which the platform's bridge carries as the choice's text.
        const auto value = [&] {
            QAccessibleTextInterface *text = face->textInterface();
            const QString v = face->text(QAccessible::Value);
            return text && text->text(0, text->characterCount()) == v ? v : QStringLiteral("<no text>");
        };
        // Before a choice is made it says what it shows, or that it takes all
        // where it shows its name.
        QCOMPARE(value(), I18n::t(amount ? QStringLiteral("הכול") : QStringLiteral("כל התקופות")));
        seen.clear();
        KitAccess::listener() = record; // no bridge runs here: the test hears in its place
        const auto deaf = qScopeGuard([] { KitAccess::listener() = nullptr; });
        if (amount)
            amount->setRange(QStringLiteral("100"), QStringLiteral("500"));
        else
            filter->setText(QStringLiteral("החודש"), true);
        const QString now = amount ? QStringLiteral("100") + QChar(0x2013) + QStringLiteral("500") : I18n::t(QStringLiteral("החודש"));
        QCOMPARE(value(), now);
        // The name stays what the filter chooses.
        QCOMPARE(face->text(QAccessible::Name), I18n::t(name));
        const bool told = std::any_of(seen.cbegin(), seen.cend(), [&](const Seen &s) { return s.type == QAccessible::ValueChanged && s.object == filter; });
        QVERIFY2(told, "the filter's new choice is told");
    }
};

PELVO_TEST_MAIN(TestDeskAccess)
#include "tst_deskaccess.moc"
