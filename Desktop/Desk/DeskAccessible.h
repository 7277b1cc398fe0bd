#pragma once

#include <QList>
#include <QRect>
#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// A table drawn by hand as assistive technology reads it (DeskTableAccess): its
// rows in display order (lines that only draw, such as group and day lines, left
// out), its columns, what each cell shows and where it lies, and the page's
// selection. The table widget, a QAbstractScrollArea, implements it beside its
// widget class and announces its own changes through DeskTableAccess:
//
//     class MBankTable : public QAbstractScrollArea, public DeskAccessible { … };
//     MBankTable::MBankTable(…) { DeskTableAccess::install(); … }
//     void MBankTable::rebuild() { …; DeskTableAccess::announceRows(this); }
class DeskAccessible
{
public:
    virtual ~DeskAccessible() = default;

    virtual int accessRowCount() const = 0;
    virtual int accessColumnCount() const = 0;
    // A column's header title as shown (translated).
    virtual QString accessColumnTitle(int column) const = 0;
    // What a cell shows, as text (empty for a cell that only draws).
    virtual QString accessCellText(int row, int column) const = 0;
    // What a cell's tooltip says, read as the cell's description (empty: none,
    // which is what a table without tooltips gives).
    virtual QString accessCellTip(int row, int column) const { return {}; }
    // A body cell in viewport coordinates, and a header cell in the header's.
    virtual QRect accessCellRect(int row, int column) const = 0;
    virtual QRect accessHeaderRect(int column) const = 0;
    virtual QWidget *accessHeader() const = 0;
    // The row under a height in the viewport, -1 over no row.
    virtual int accessRowAt(int y) const = 0;

    // Whether several rows may be picked at once.
    virtual bool accessMultiSelect() const = 0;
    // The picked rows, in display order.
    virtual QList<int> accessSelectedRows() const = 0;
    virtual bool accessRowSelected(int row) const = 0;
    // Picks a row (with one pick allowed: in place of the picked one) or takes it away.
    virtual void accessSelectRow(int row, bool on) = 0;
    // The row the keyboard works on (the anchor, or the one picked), -1 when none.
    virtual int accessCurrentRow() const = 0;
    // The column the keyboard works on in that row (a table that moves by rows
    // alone: the first).
    virtual int accessCurrentColumn() const { return 0; }
    // Whether a cell does something of its own when pressed (a button drawn in
    // it), and that press.
    virtual bool accessCellActs(int, int) const { return false; }
    virtual void accessPressCell(int, int) {}
};
