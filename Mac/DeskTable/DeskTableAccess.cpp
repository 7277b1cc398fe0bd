/*
 * Presents a desk table to assistive technology as a header row and body rows of cells. The table
 * interface makes a cell when it is first asked for, registers it with Qt and keeps its id in a
 * cache, which is emptied when the model changes or the interface goes. Cells hold a row and
 * column and read everything else from the table. Selection is read from and written to the
 * table's own set of row ids, so nothing is stored twice.
 */
#include "Mac/DeskTable/DeskTableAccess.h"

#include "Mac/DeskTable/MDeskTable.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

// One cell of a desk table, or one header cell (row -1). It holds only its
// place: text, state and rectangle are read from the table when asked.
class DeskCellAccess : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    DeskCellAccess(MDeskTable *table, int row, int column) : owner(table), row(row), column(column) {}

    bool isValid() const override
    {
        // The bounds are read from the table on each call, and row -1 is the valid header row. A
        // destroyed table leaves owner null, which fails first.
        return owner && column >= 0 && column < owner->columnCount() && row >= -1 && row < owner->rowCount();
    }
    // A cell has no QObject of its own, which is why DeskTableAccess::cell() registers it by hand.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return owner && owner->window() ? owner->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(owner.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value))
            return {};
        // A header cell has a name but no value; a body cell gives its text for both.
        if (t == QAccessible::Value && row < 0)
            return {};
        return row < 0 ? owner->columnTitle(column) : owner->cellText(row, column);
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect across = owner->columnRect(column).toRect();
        if (row < 0) {
            const QRect cell = owner->headerCellRect(column);
            return QRect(owner->header()->mapToGlobal(cell.topLeft()), cell.size());
        }
        const QRect line = owner->rowRect(row);
        // A body cell is where its column and row cross: a column at x 100, 80 wide, and a row at
        // y 40, 24 high, give (100, 40, 80, 24) in the viewport, then moved to screen coordinates.
        const QRect cell(across.left(), line.top(), across.width(), line.height());
        return QRect(owner->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }

    QAccessible::Role role() const override { return row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        // The cell may be asked after its row or table has gone, so this comes before any use of
        // owner.
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // Header cells take no part in selection or focus.
        if (row < 0)
            return s;
        s.selectable = true;
        s.multiSelectable = true;
        s.extSelectable = true;
        s.selected = isSelected();
        s.focusable = true;
        const QRect line = owner->rowRect(row);
        // Rows scrolled out of view still have cells; they are only marked as not on screen.
        s.invisible = !line.intersects(owner->viewport()->rect());
        s.offscreen = s.invisible;
        // Focus belongs to a row: while the table has it, all cells of the anchor's row report it.
        s.focused = owner->hasFocus() && owner->anchor() && *owner->anchor() == owner->rowId(row);
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override
    {
        // isValid() goes first because it guards both the owner pointer and the row number passed
        // to rowId().
        return isValid() && row >= 0 && owner->sel().contains(owner->rowId(row));
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        if (row < 0 || !access())
            return {};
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
        // Gives null when the table is gone or its interface is of another type, and
        // columnHeaderCells() checks for that.
        return dynamic_cast<DeskTableAccess *>(QAccessible::queryAccessibleInterface(owner.data()));
    }

    // Cleared by Qt when the table is destroyed, so a cell that outlives it turns invalid instead
    // of reading freed memory.
    QPointer<MDeskTable> owner;
    int row;
    int column;
};

} // namespace

QAccessibleInterface *DeskTableAccess::factory(const QString &className, QObject *object)
{
    // The static cast rests on the class name test. For other classes null lets Qt go on looking.
    if (className == QLatin1String("MDeskTable") && object && object->isWidgetType())
        return new DeskTableAccess(static_cast<MDeskTable *>(object));
    return nullptr;
}

int DeskTableAccess::childIndex(int row, int column, int columnCount)
{
    // Row -1 maps to the first columnCount indices. With 4 columns, header column 2 is child 2,
    // row 0 column 0 is child 4, and row 2 column 1 is 3 × 4 + 1 = 13.
    return (row + 1) * columnCount + column;
}

DeskTableAccess::DeskTableAccess(MDeskTable *table) : QAccessibleWidget(table, QAccessible::Table) {}

DeskTableAccess::~DeskTableAccess()
{
    dropCells();
}

MDeskTable *DeskTableAccess::deskTable() const
{
    return static_cast<MDeskTable *>(widget());
}

void DeskTableAccess::dropCells()
{
    // Qt owns the registered cells and deletes them here, so a pointer from cell() must not be
    // kept past this call.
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
    s.multiSelectable = true;
    s.extSelectable = true;
    return s;
}

int DeskTableAccess::columnCount() const
{
    return deskTable()->columnCount();
}

int DeskTableAccess::rowCount() const
{
    return deskTable()->rowCount();
}

int DeskTableAccess::childCount() const
{
    // The extra row is the header: 10 rows of 4 columns give 44 children.
    return (rowCount() + 1) * columnCount();
}

QAccessibleInterface *DeskTableAccess::cell(int row, int column) const
{
    const int cols = columnCount();
    // Returns null outside the table; child() relies on this for indices that are too large.
    if (column < 0 || column >= cols || row < -1 || row >= rowCount())
        return nullptr;
    // The cache key depends on the column count as well as the place, so cached cells are good
    // only for the layout they were made in.
    const int index = childIndex(row, column, cols);
    const auto found = cells.constFind(index);
    if (found != cells.cend())
        return QAccessible::accessibleInterface(*found);
    auto *made = new DeskCellAccess(deskTable(), row, column);
    // Registering hands the cell to Qt and gives the id to cache; asking again for the same place
    // then returns the same interface.
    cells.insert(index, QAccessible::registerAccessibleInterface(made));
    return made;
}

QAccessibleInterface *DeskTableAccess::child(int index) const
{
    const int cols = columnCount();
    // An empty column list would divide by zero below.
    if (index < 0 || cols == 0)
        return nullptr;
    // Undoes childIndex(): with 4 columns, child 13 gives row 13 / 4 - 1 = 2 and column 13 % 4 =
    // 1.
    return cell(index / cols - 1, index % cols);
}

int DeskTableAccess::indexOfChild(const QAccessibleInterface *child) const
{
    // Comparing pointers works because Qt keeps one registered interface per widget, the same one
    // a cell's parent() looks up.
    if (!child || child->parent() != this)
        return -1;
    // tableCellInterface() is not const, hence the cast; the child is only read.
    auto *c = const_cast<QAccessibleInterface *>(child)->tableCellInterface();
    if (!c)
        return -1;
    return childIndex(c->rowIndex(), c->columnIndex(), columnCount());
}

QAccessibleInterface *DeskTableAccess::childAt(int x, int y) const
{
    MDeskTable *t = deskTable();
    const QPoint global(x, y);
    // Header and body are separate widgets with their own coordinates, so the screen point is
    // mapped into each, header first.
    const QPoint inHeader = t->header()->mapFromGlobal(global);
    for (int c = 0; c < columnCount(); ++c) {
        if (t->header()->rect().contains(inHeader) && t->headerCellRect(c).contains(inHeader))
            return cell(-1, c);
    }
    const QPoint inBody = t->viewport()->mapFromGlobal(global);
    // Rows and columns can reach past the visible area, so a point outside the viewport is turned
    // away before they are tried.
    if (!t->viewport()->rect().contains(inBody))
        return nullptr;
    const int row = t->rowAt(inBody.y());
    if (row < 0)
        return nullptr;
    for (int c = 0; c < columnCount(); ++c) {
        if (t->columnRect(c).contains(inBody))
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
    // cell() accepts -1 for the header, but the table interface counts body rows only, so negative
    // rows are refused here.
    return row < 0 ? nullptr : cell(row, column);
}

QString DeskTableAccess::columnDescription(int column) const
{
    return deskTable()->columnTitle(column);
}

QList<int> DeskTableAccess::selectedRows() const
{
    MDeskTable *t = deskTable();
    QList<int> rows;
    for (const QString &id : t->sel()) {
        const int r = t->rowNumber(id);
        // A selected id with no row number at present is left out.
        if (r >= 0)
            rows.append(r);
    }
    // The selection is a set without order, so the rows are sorted into display order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int DeskTableAccess::selectedRowCount() const
{
    // Counts the rows found and not the ids in the set, so it agrees with selectedRows().
    return int(selectedRows().size());
}

int DeskTableAccess::selectedCellCount() const
{
    // Whole rows are selected, so 3 rows in a table of 4 columns make 12 cells.
    return selectedRowCount() * columnCount();
}

QList<QAccessibleInterface *> DeskTableAccess::selectedCells() const
{
    QList<QAccessibleInterface *> out;
    for (int r : selectedRows()) {
        for (int c = 0; c < columnCount(); ++c)
            out.append(cell(r, c));
    }
    return out;
}

bool DeskTableAccess::isRowSelected(int row) const
{
    MDeskTable *t = deskTable();
    // The range is checked before rowId() is asked.
    return row >= 0 && row < rowCount() && t->sel().contains(t->rowId(row));
}

bool DeskTableAccess::selectRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    MDeskTable *t = deskTable();
    // Works on a copy and hands the whole set back through setSel(), so other selected rows stay
    // selected. A row already in the set still returns true.
    QSet<QString> next = t->sel();
    next.insert(t->rowId(row));
    t->setSel(next);
    return true;
}

bool DeskTableAccess::unselectRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    MDeskTable *t = deskTable();
    QSet<QString> next = t->sel();
    // Removing a row that was not selected changes nothing, and the call still returns true.
    next.remove(t->rowId(row));
    t->setSel(next);
    return true;
}

void DeskTableAccess::modelChange(QAccessibleTableModelChangeEvent *)
{
    // Rows moved, came or went: cells are made again on demand.
    dropCells();
}
