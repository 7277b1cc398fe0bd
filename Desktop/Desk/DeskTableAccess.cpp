/*
 * Presents a hand-painted table to assistive technology through Qt's accessibility interfaces. Qt
 * calls the installed factory for a widget, and the DeskTableAccess it returns makes cell
 * interfaces on demand in cell(), registers them with Qt and keeps their ids by child index. A
 * cell stores just its row and column and asks the widget's DeskAccessible face for text,
 * rectangles and selection at each call. The static announce functions send events the other way;
 * the model reset sent by announceRows() comes back through modelChange(), which drops the kept
 * cells.
 */
#include "Desktop/Desk/DeskTableAccess.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/LeafAccess.h"
#include "Desktop/Desk/DeskAccessible.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

// One cell of a table, or one header cell (row -1). It holds only its place:
// text, state and rectangle are read from the table when asked. A body cell is
// named by what it shows, or says it is empty, with its column; a cell with a
// press of its own offers it as its action.
class DeskCellAccess : public LeafAccess, public QAccessibleTableCellInterface,
                       public QAccessibleActionInterface
{
public:
    DeskCellAccess(QAbstractScrollArea *table, DeskAccessible *face, int row, int column)
        : owner(table), face(face), row(row), column(column)
    {
    }

    bool isValid() const override
    {
        // The owner test must come first: the QPointer turns null when the widget is destroyed,
        // while face is a raw pointer into that same widget and would dangle. Row -1 passes as the
        // header, so a table of 5 rows accepts rows -1 to 4.
        return owner && column >= 0 && column < face->accessColumnCount() && row >= -1 &&
               row < face->accessRowCount();
    }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        // The native handle belongs to the top-level window and is null until that window has been
        // created on the platform.
        return owner && owner->window() ? owner->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(owner.data()); }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        // The tooltip serves as the description of a body cell; a header cell has none.
        if (t == QAccessible::Description)
            return row < 0 ? QString() : face->accessCellTip(row, column);
        if (t != QAccessible::Name && t != QAccessible::Value)
            return {};
        if (row < 0)
            return t == QAccessible::Name ? face->accessColumnTitle(column) : QString();
        const QString shown = face->accessCellText(row, column);
        // A blank cell is named by its column title and the word for empty, so a reader can tell
        // which column holds nothing. Its Value stays the text as shown.
        if (t == QAccessible::Name && shown.trimmed().isEmpty())
            return I18n::t(QStringLiteral("{0}: ריק"), {face->accessColumnTitle(column)});
        return shown;
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // Header and body rectangles come in different coordinates, the header widget's and the
        // viewport's, so each is mapped to the screen through its own widget.
        if (row < 0) {
            const QRect cell = face->accessHeaderRect(column);
            return QRect(face->accessHeader()->mapToGlobal(cell.topLeft()), cell.size());
        }
        const QRect cell = face->accessCellRect(row, column);
        return QRect(owner->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }

    QAccessible::Role role() const override { return row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        if (row < 0)
            return s;
        s.selectable = true;
        s.multiSelectable = face->accessMultiSelect();
        s.extSelectable = face->accessMultiSelect();
        s.selected = isSelected();
        s.focusable = true;
        const QRect cell = face->accessCellRect(row, column);
        // Visibility is judged by a strip as wide as the viewport, so just vertical scrolling
        // counts. A row 28 high with its top at -28 ends at y = -1 and is invisible; with its top
        // at -27 it still shows one pixel line.
        const QRect line(0, cell.top(), owner->viewport()->width(), cell.height());
        s.invisible = !line.intersects(owner->viewport()->rect());
        s.offscreen = s.invisible;
        // Widget focus is part of the test, so a table that merely remembers its current cell does
        // not report it as focused.
        s.focused = owner->hasFocus() && face->accessCurrentRow() == row && face->accessCurrentColumn() == column;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast to the exact interface matters: with several base classes each one sits at its
        // own address, and the caller turns the void pointer straight back into the requested
        // type.
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // QAccessibleActionInterface
    QStringList actionNames() const override
    {
        return isValid() && row >= 0 && face->accessCellActs(row, column) ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString &name) override
    {
        // The conditions of actionNames() are tested again, because the rows may have changed
        // between a reader listing the action and invoking it.
        if (name == pressAction() && isValid() && row >= 0 && face->accessCellActs(row, column))
            face->accessPressCell(row, column);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return isValid() && row >= 0 && face->accessRowSelected(row); }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        if (row < 0 || !access())
            return {};
        // Fetched through the table's own cell(), so the header cell handed out here is the same
        // object that child() returns.
        return {access()->cell(-1, column)};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column; }
    int rowIndex() const override { return row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    DeskTableAccess *access() const
    {
        // Null when the widget is gone or its interface is of another type; callers must test it.
        return dynamic_cast<DeskTableAccess *>(QAccessible::queryAccessibleInterface(owner.data()));
    }

    QPointer<QAbstractScrollArea> owner;
    DeskAccessible *face; // lives as long as owner
    int row;
    int column;
};

} // namespace

void DeskTableAccess::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(&DeskTableAccess::factory);
        return true;
    }();
    Q_UNUSED(installed);
}

QAccessibleInterface *DeskTableAccess::factory(const QString &className, QObject *object)
{
    // Qt may ask once for each class name up the inheritance chain. Answering just for the
    // object's own class settles it at the first ask.
    if (!object || !object->isWidgetType() || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    // Both views of the one object are needed: the face answers questions about rows and columns,
    // the scroll area supplies the viewport and the focus.
    auto *face = dynamic_cast<DeskAccessible *>(object);
    auto *area = qobject_cast<QAbstractScrollArea *>(object);
    if (!face || !area)
        return nullptr;
    return new DeskTableAccess(area, face);
}

int DeskTableAccess::childIndex(int row, int column, int columnCount)
{
    // With 4 columns, header column 2 is child 2, row 0 column 0 is child 4, and row 2 column 1 is
    // (2 + 1) × 4 + 1 = 13. child() does the reverse, so the two must change together.
    return (row + 1) * columnCount + column;
}

void DeskTableAccess::announceSelection(QAbstractScrollArea *table, int only, int columnCount)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent within(table, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&within);
    // One row left selected: name it, as a click or an arrow key does.
    if (only >= 0 && columnCount > 0) {
        // The event goes to the table and points at the row's first cell: row 3 of a table with 5
        // columns is child 20. With only at -1 this second event is left out.
        QAccessibleEvent picked(table, QAccessible::Selection);
        picked.setChild(childIndex(only, 0, columnCount));
        QAccessible::updateAccessibility(&picked);
    }
}

void DeskTableAccess::announceFocus(QAbstractScrollArea *table, int row, int column, int columnCount)
{
    // Without the focus test, a current cell moved by the program would pull a reader away from
    // the control the user is in. Row -1 is refused too, so header cells are not announced here.
    if (!KitAccess::heard() || row < 0 || column < 0 || column >= columnCount
        || !table->hasFocus())
        return;
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(table);
    QAccessibleInterface *cell = face ? face->child(childIndex(row, column, columnCount)) : nullptr;
    if (!cell)
        return;
    // Told with the cell's own interface, which the table keeps while the row is
    // there: a reader that reads the event later still finds what it names.
    QAccessibleEvent focus(cell, QAccessible::Focus);
    KitAccess::tell(&focus);
}

void DeskTableAccess::announceRows(QAbstractScrollArea *table)
{
    if (!QAccessible::isActive())
        return;
    // While delivering this event Qt also calls modelChange() on the table's interface, and that
    // is how the kept cells get dropped.
    QAccessibleTableModelChangeEvent reset(table, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
}

DeskTableAccess::DeskTableAccess(QAbstractScrollArea *table, DeskAccessible *face)
    : QAccessibleWidget(table, QAccessible::Table), face(face)
{
}

DeskTableAccess::~DeskTableAccess()
{
    // The cells are registered with Qt separately from the table, so they would outlive it if they
    // were not deleted here.
    dropCells();
}

void DeskTableAccess::dropCells()
{
    // Deleting by id destroys the interface as well as its registration, so a cell pointer
    // obtained earlier must not be used after this.
    for (const QAccessible::Id id : std::as_const(cells))
        QAccessible::deleteAccessibleInterface(id);
    cells.clear();
}

QAccessible::Role DeskTableAccess::role() const
{
    return QAccessible::Table;
}

QAccessible::State DeskTableAccess::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.multiSelectable = face->accessMultiSelect();
    s.extSelectable = face->accessMultiSelect();
    return s;
}

int DeskTableAccess::columnCount() const
{
    return face->accessColumnCount();
}

int DeskTableAccess::rowCount() const
{
    return face->accessRowCount();
}

int DeskTableAccess::childCount() const
{
    // The header counts as a row: 3 columns give 3 children with no rows and 33 with 10 rows.
    return (rowCount() + 1) * columnCount();
}

// Returns the kept interface or makes one, and null outside the table. The hash is mutable because
// this lookup is const.
QAccessibleInterface *DeskTableAccess::cell(int row, int column) const
{
    const int cols = columnCount();
    if (column < 0 || column >= cols || row < -1 || row >= rowCount())
        return nullptr;
    // The key holds for one column count only: index 7 is row 0, column 3 with four columns, but
    // row 1, column 1 with three. Cells kept across a change of columns would answer for the wrong
    // place.
    const int index = childIndex(row, column, cols);
    const auto found = cells.constFind(index);
    if (found != cells.cend())
        return QAccessible::accessibleInterface(*found);
    auto *made = new DeskCellAccess(static_cast<QAbstractScrollArea *>(widget()), face, row, column);
    // Registering hands the new interface to Qt, which owns it from here on; the hash keeps just
    // the id needed to find or delete it.
    cells.insert(index, QAccessible::registerAccessibleInterface(made));
    return made;
}

QAccessibleInterface *DeskTableAccess::child(int index) const
{
    const int cols = columnCount();
    // The column test also guards the division below. Child 13 of 4 columns becomes row 13 / 4 - 1
    // = 2, column 13 % 4 = 1.
    if (index < 0 || cols == 0)
        return nullptr;
    return cell(index / cols - 1, index % cols);
}

int DeskTableAccess::indexOfChild(const QAccessibleInterface *child) const
{
    // A cell's parent() asks Qt for the widget's interface, which Qt keeps, so comparing pointers
    // is enough to reject cells of another table.
    if (!child || child->parent() != this)
        return -1;
    auto *c = const_cast<QAccessibleInterface *>(child)->tableCellInterface();
    if (!c)
        return -1;
    return childIndex(c->rowIndex(), c->columnIndex(), columnCount());
}

QAccessibleInterface *DeskTableAccess::focusChild() const
{
    if (!widget()->hasFocus())
        return nullptr;
    return cell(face->accessCurrentRow(), face->accessCurrentColumn());
}

QAccessibleInterface *DeskTableAccess::childAt(int x, int y) const
{
    const QPoint global(x, y);
    QWidget *header = face->accessHeader();
    const QPoint inHeader = header->mapFromGlobal(global);
    // The header is tried first, in its own coordinates. A point in it that hits no column falls
    // through to the body test.
    if (header->rect().contains(inHeader)) {
        for (int c = 0; c < columnCount(); ++c) {
            if (face->accessHeaderRect(c).contains(inHeader))
                return cell(-1, c);
        }
    }
    QWidget *body = static_cast<QAbstractScrollArea *>(widget())->viewport();
    const QPoint inBody = body->mapFromGlobal(global);
    // Points over the scroll bars or the frame lie outside the viewport and hit no cell.
    if (!body->rect().contains(inBody))
        return nullptr;
    // The row is found from y alone, so the search below runs over one row's columns and not over
    // the whole table.
    const int row = face->accessRowAt(inBody.y());
    if (row < 0)
        return nullptr;
    for (int c = 0; c < columnCount(); ++c) {
        if (face->accessCellRect(row, c).contains(inBody))
            return cell(row, c);
    }
    return nullptr;
}

void *DeskTableAccess::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface *DeskTableAccess::cellAt(int row, int column) const
{
    // Row -1 is refused although cell() accepts it: through the table interface rows are body
    // rows, and header cells are reached as children or as a cell's column header.
    return row < 0 ? nullptr : cell(row, column);
}

QString DeskTableAccess::columnDescription(int column) const
{
    return face->accessColumnTitle(column);
}

QList<int> DeskTableAccess::selectedRows() const
{
    return face->accessSelectedRows();
}

int DeskTableAccess::selectedRowCount() const
{
    return int(selectedRows().size());
}

int DeskTableAccess::selectedCellCount() const
{
    // Selection goes by whole rows, so 2 selected rows of 6 columns count as 12 cells.
    return selectedRowCount() * columnCount();
}

QList<QAccessibleInterface *> DeskTableAccess::selectedCells() const
{
    QList<QAccessibleInterface *> out;
    for (int r : selectedRows()) {
        // Cells not yet kept are made and registered here, so the cost grows with selected rows
        // times columns.
        for (int c = 0; c < columnCount(); ++c)
            out.append(cell(r, c));
    }
    return out;
}

bool DeskTableAccess::isRowSelected(int row) const
{
    return row >= 0 && row < rowCount() && face->accessRowSelected(row);
}

// True means the row was in range and the request was passed to the table, not that the selection
// really changed.
bool DeskTableAccess::selectRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    face->accessSelectRow(row, true);
    return true;
}

bool DeskTableAccess::unselectRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    face->accessSelectRow(row, false);
    return true;
}

void DeskTableAccess::modelChange(QAccessibleTableModelChangeEvent *)
{
    // Rows moved, came or went: cells are made again on demand.
    dropCells();
}
