#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>

class MDeskTable;

// What assistive technology sees of a desk table: a table whose rows are the
// rows in display order (group lines are drawing only and left out), whose
// columns are the table's columns, with one header cell per column holding its
// translated title. Cells read the table at the moment they are asked, so they
// never go stale; a row count that shrank makes the cells past the end invalid.
//
// Children run header first, then row by row: child (row + 1) × columns + column,
// with row -1 for the header. Selection is the page's selection: selectRow adds a
// row to it and unselectRow takes one away (whole rows only, never columns); each
// change is announced by the table (SelectionWithin, and Selection with the row's
// first cell when one row is left selected).
//
// MDeskTable installs the factory itself; nothing else needs to.
class DeskTableAccess : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit DeskTableAccess(MDeskTable *table);
    ~DeskTableAccess() override;

    // The interface factory for QAccessible::installFactory.
    static QAccessibleInterface *factory(const QString &className, QObject *object);
    // The child index of a cell (row -1: the header).
    static int childIndex(int row, int column, int columnCount);

    // QAccessibleInterface
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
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
    MDeskTable *deskTable() const;
    void dropCells();

    mutable QHash<int, QAccessible::Id> cells; // child index → registered cell
};
