/*
 * Wraps small items into rows for Qt's layout system. The static flow walks the sizes and decides
 * the positions; sizeHint, heightForWidth and setGeometry all go through it, so a height promised
 * for a width matches the rows later placed in it. Positions come out left to right from zero, and
 * setGeometry alone mirrors and centres them.
 */
#include "Desktop/Components/MChipsFlow.h"

#include <QHash>
#include <QWidget>

#include <algorithm>

MChipsFlow::MChipsFlow(int spacing, QWidget *parent) : QLayout(parent), gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items until takeAt hands one to the caller. Deleting a widget's item leaves
// the widget itself alive.
MChipsFlow::~MChipsFlow()
{
    qDeleteAll(items);
}

void MChipsFlow::addItem(QLayoutItem *item)
{
    items.append(item);
}

int MChipsFlow::count() const
{
    return int(items.size());
}

QLayoutItem *MChipsFlow::itemAt(int index) const
{
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

QLayoutItem *MChipsFlow::takeAt(int index)
{
    return index >= 0 && index < items.size() ? items.takeAt(index) : nullptr;
}

// Hidden widgets count as empty and take neither room nor spacing; setGeometry must apply the same
// test.
QList<QSize> MChipsFlow::ideals() const
{
    QList<QSize> sizes;
    for (QLayoutItem *item : items) {
        if (!item->isEmpty())
            sizes.append(item->sizeHint());
    }
    return sizes;
}

// Widths 100, 150 and 120, all 30 high, with spacing 8 and width 300: the second starts at 108 and
// ends at 258; the third would end at 266 + 120 = 386, so it wraps to y 38. The size is 258 by 68.
MChipsFlow::Flow MChipsFlow::flow(const QList<QSize> &sizes, int spacing, std::optional<int> width)
{
    const int available = width.value_or(DEFAULT_WIDTH);
    Flow out;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    int widest = 0;
    for (const QSize &s : sizes) {
        // Testing x > 0 keeps an item wider than the whole row from wrapping at the row's start,
        // which would leave an empty row above it.
        if (x > 0 && x + s.width() > available) {
            y += rowHeight + spacing;
            x = 0;
            rowHeight = 0;
        }
        out.positions.append(QPoint(x, y));
        widest = std::max(widest, x + s.width());
        x += s.width() + spacing;
        rowHeight = std::max(rowHeight, s.height());
    }
    out.size = QSize(std::min(widest, available), y + rowHeight);
    return out;
}

QSize MChipsFlow::sizeHint() const
{
    const QMargins m = contentsMargins();
    return flow(ideals(), gap, std::nullopt).size.grownBy(m);
}

QSize MChipsFlow::minimumSize() const
{
    // The widest chip: the row may shrink until one chip fills it, and wraps meanwhile.
    QSize widest;
    for (const QSize &s : ideals())
        widest = widest.expandedTo(s);
    return widest.grownBy(contentsMargins());
}

int MChipsFlow::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    return flow(ideals(), gap, width - m.left() - m.right()).size.height() + m.top() + m.bottom();
}

void MChipsFlow::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    QList<QLayoutItem *> shown;
    QList<QSize> sizes;
    for (QLayoutItem *item : std::as_const(items)) {
        if (!item->isEmpty()) {
            shown.append(item);
            sizes.append(item->sizeHint());
        }
    }
    const QRect area = rect.marginsRemoved(contentsMargins());
    const Flow placed = flow(sizes, gap, area.width());
    const QWidget *host = parentWidget();
    const bool mirrored = host && host->layoutDirection() == Qt::RightToLeft;
    // The height of each row, for centred runs.
    QHash<int, int> rowHeights;
    // A full pass comes first, since a row's tallest item may be its last.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        int &h = rowHeights[placed.positions[i].y()];
        h = std::max(h, sizes[i].height());
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QPoint at = placed.positions[i];
        // In an area 300 wide starting at 0, an item 150 wide at x 108 mirrors to 300 - 108 - 150
        // = 42.
        const int left = mirrored ? area.x() + area.width() - at.x() - sizes[i].width() : area.x() + at.x();
        const int down = centredRuns ? (rowHeights.value(at.y()) - sizes[i].height()) / 2 : 0;
        shown[i]->setGeometry(QRect(QPoint(left, area.y() + at.y() + down), sizes[i]));
    }
}
