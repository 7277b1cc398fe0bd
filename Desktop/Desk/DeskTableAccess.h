#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>

QT_BEGIN_NAMESPACE
class QAbstractScrollArea;
QT_END_NAMESPACE

class DeskAccessible;

// What assistive technology sees of a table drawn by hand (a DeskAccessible: the
// desk table, the bank page's table): a table whose rows are the rows in display
// order (group and day lines are drawing only and left out), whose columns are the
// table's columns, with one header cell per column holding its translated title.
// Cells read the table at the moment they are asked, so they never go stale; a row
// count that shrank makes the cells past the end invalid.
//
// Children run header first, then row by row: child (row + 1) × columns + column,
// with row -1 for the header. A body cell is named by what it shows (an empty one
// says so, with its column: "Description: empty"), its column's head is its
// header cell, and a cell with a press of its own (a button drawn in it) offers
// the press action. The keyboard's cell is the focused one, the table's focus child. Selection is the page's selection: selectRow adds a
// row to it (or, where one row is picked at a time, picks it instead) and
// unselectRow takes one away (whole rows only, never columns); each change is
// announced by the table (SelectionWithin, and Selection with the row's first cell
// when one row is left selected).
//
// A table installs the factory itself when it is made (install()).
class DeskTableAccess : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    DeskTableAccess(QAbstractScrollArea *table, DeskAccessible *face);
    ~DeskTableAccess() override;

    // Installs the interface factory, once per process.
    static void install();
    // The interface factory for QAccessible::installFactory: a DeskAccessible widget
    // of that very class.
    static QAccessibleInterface *factory(const QString &className, QObject *object);
    // The child index of a cell (row -1: the header).
    static int childIndex(int row, int column, int columnCount);
    // What a table announces: its selection changed (`only`: the one row left
    // picked, else -1), or its rows or columns did.
    static void announceSelection(QAbstractScrollArea *table, int only, int columnCount);
    static void announceRows(QAbstractScrollArea *table);
    // The focus moved to a cell (the keyboard's current row and column): told with
    // that cell, an interface that lives on after the event.
    static void announceFocus(QAbstractScrollArea *table, int row, int column, int columnCount);

    // QAccessibleInterface
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

    // A header cell (row -1) or a body cell, made once and kept until the rows change.
    QAccessibleInterface *cell(int row, int column) const;

private:
    void dropCells();

    DeskAccessible *face;
    mutable QHash<int, QAccessible::Id> cells; // child index → registered cell
};
