// The bank page's table as the keyboard works it and a reader reads it.
#include "Desktop/Bank/MBankTable.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Desk/DeskTableAccess.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

// An ignored event travels on to the parent widget, so an inactive or empty table leaves its keys
// to the page. The menu key is tested before the table's own keys and is accepted even when no row
// is selected and nothing opens.
void MBankTable::keyPressEvent(QKeyEvent *event)
{
    if (!isActive || txs.isEmpty()) {
        event->ignore();
        return;
    }
    // A negative i stands for no selected row, and each branch below has its own answer to it.
    const int i = selected ? posOf(*selected) : -1;
    if (Kit::menuKey(event)) {
        event->accept();
        if (i >= 0)
            popMenu(i, viewport()->mapToGlobal(accessCellRect(i, curCol).center()), true);
        return;
    }
    const int key = event->key();
    const bool ours = key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_Left || key == Qt::Key_Right
                      || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space
                      || key == Qt::Key_Escape;
    if (!ours) {
        event->ignore();
        return;
    }
    // Accepting comes before the repeat test so that repeats of a held key are swallowed here and
    // do not reach the parent. Holding Down therefore moves one row only.
    event->accept();
    if (event->isAutoRepeat())
        return;
    const int last = int(txs.size()) - 1;
    const auto moveTo = [this](int pos) {
        select(txs.at(pos).id);
        DeskTableAccess::announceFocus(this, pos, curCol, int(cols.size()));
    };
    switch (key) {
    case Qt::Key_Down:
        // With no selection Down starts at the first row and Up at the last. At the ends the
        // position is clamped: with 5 rows, Down on row 4 gives min(5, 4) = 4, which is selected
        // and announced again.
        moveTo(i < 0 ? 0 : std::min(i + 1, last));
        break;
    case Qt::Key_Up:
        moveTo(i < 0 ? last : std::max(i - 1, 0));
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Without a selected row either arrow only picks row 0 and leaves the column alone.
        // Otherwise the != acts as an exclusive or: Right gives true != false, so +1, left to
        // right, and true != true, so -1, right to left.
        if (i < 0)
            moveTo(0);
        else // the next column lies to the left in a right-to-left table
            stepColumn((key == Qt::Key_Right) != rtl() ? 1 : -1);
        break;
    case Qt::Key_Escape:
        select(std::nullopt);
        break;
    default: // Return, Enter, Space
        if (i >= 0)
            accessPressCell(i, curCol);
        break;
    }
}

void MBankTable::stepColumn(int step)
{
    const int next = curCol + step;
    // At the first or last column curCol stays put, but the cell is still announced.
    if (next >= 0 && next < cols.size())
        curCol = next;
    DeskTableAccess::announceFocus(this, accessCurrentRow(), curCol, int(cols.size()));
}

// Accepts any position, including -1 for no row. It also backs accessCellActs, so a cell reported
// as pressable is one that accessPressCell has a part to run for.
MBankTable::Part MBankTable::cellPart(int pos, int column) const
{
    if (pos < 0 || pos >= txs.size() || column < 0 || column >= cols.size())
        return Part::none;
    const QString &id = cols.at(column).id;
    if (id == u"doc" && !linkRect(pos).isEmpty())
        return Part::link;
    if (id == u"class" && chipClickable(pos))
        return Part::chip;
    return Part::none;
}

void MBankTable::accessPressCell(int row, int column)
{
    // A position out of range gives Part::none and then fails the second test too, so nothing
    // happens.
    const Part part = cellPart(row, column);
    if (part != Part::none)
        runPart(part, row);
    else if (row >= 0 && row < txs.size() && actions.open)
        actions.open(txs.at(row));
}

QMenu *MBankTable::contextItems(int pos)
{
    if (pos < 0 || pos >= txs.size())
        return nullptr;
    // The row is copied, and the copy captured, because setRows may replace the list while the
    // menu is open. The callbacks in actions are read only when an item is triggered.
    const BankTx t = txs.at(pos);
    auto *menu = new QMenu(this);
    menu->addAction(I18n::t(QStringLiteral("פתיחת התנועה")), this, [this, t] {
        if (actions.open)
            actions.open(t);
    });
    if (t.document) {
        const QString doc = t.document->id;
        menu->addAction(I18n::t(QStringLiteral("פתיחת המסמך")), this, [this, doc] {
            if (actions.openDoc)
                actions.openDoc(doc);
        });
    }
    return menu;
}

void MBankTable::contextMenuEvent(QContextMenuEvent *event)
{
    // From the keyboard: the selected row, wherever the pointer is.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const int pos = selected ? posOf(*selected) : -1;
        if (pos >= 0)
            popMenu(pos, viewport()->mapToGlobal(accessCellRect(pos, curCol).center()), true);
        return;
    }
    const QPoint at = viewport()->mapFrom(this, event->pos());
    const int li = lineAt(at.y());
    // Day lines carry pos -1 and get no menu.
    if (li < 0 || lines.at(li).pos < 0)
        return;
    popMenu(lines.at(li).pos, event->globalPos());
}

void MBankTable::popMenu(int pos, const QPoint &global, bool fromKeys)
{
    QMenu *menu = contextItems(pos);
    if (!menu)
        return;
    // popup() returns at once, so the menu cannot be deleted here. As a child of the table it
    // would otherwise stay until the table goes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(global);
    if (fromKeys)
        Kit::startAtFirst(menu);
}

QString MBankTable::accessColumnTitle(int column) const
{
    return column >= 0 && column < cols.size() ? I18n::t(cols.at(column).title) : QString();
}

QString MBankTable::accessCellText(int row, int column) const
{
    return column >= 0 && column < cols.size() ? cellText(row, cols.at(column).id) : QString();
}

QString MBankTable::accessCellTip(int row, int column) const
{
    if (row < 0 || row >= txs.size() || column < 0 || column >= cols.size())
        return {};
    return cashDayTitle(txs.at(row).date, I18n::locale(I18n::lang()));
}

QRect MBankTable::accessCellRect(int row, int column) const
{
    const int line = lineOfPos(row);
    if (line < 0 || column < 0 || column >= cols.size())
        return {};
    return cellRect(line, cols.at(column).id).toRect();
}

QRect MBankTable::accessHeaderRect(int column) const
{
    // As the header draws its titles: the flexible column takes the header's width
    // left over.
    const qreal full = head->width();
    // With widths 100, 0 and 80 in a header of 400, fixed is 180, the flexible column gets 220 and
    // the last one starts at 320 before mirroring.
    qreal fixed = 0;
    for (const Col &c : cols)
        fixed += c.width;
    qreal x = 0;
    for (int i = 0; i < cols.size(); ++i) {
        const qreal w = cols.at(i).width > 0 ? cols.at(i).width : std::max<qreal>(0, full - fixed);
        if (i == column)
            return Kit::mirrored(QRectF(x, 0, w, head->height()), full, rtl()).toRect();
        x += w;
    }
    return {};
}

// Gives -1 for a day line as well as for a point on no line.
int MBankTable::accessRowAt(int y) const
{
    const int line = lineAt(y);
    return line < 0 ? -1 : lines.at(line).pos;
}

QList<int> MBankTable::accessSelectedRows() const
{
    const int pos = selected ? posOf(*selected) : -1;
    return pos >= 0 ? QList<int>{pos} : QList<int>();
}

bool MBankTable::accessRowSelected(int row) const
{
    return selected && row >= 0 && row < txs.size() && txs.at(row).id == *selected;
}

// When on is true, row must be a valid position. Switching off a row that is not selected leaves
// another row's selection untouched.
void MBankTable::accessSelectRow(int row, bool on)
{
    if (on)
        select(txs.at(row).id);
    else if (accessRowSelected(row))
        select(std::nullopt);
}

int MBankTable::accessCurrentRow() const
{
    return selected ? posOf(*selected) : -1;
}
