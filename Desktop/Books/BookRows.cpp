/*
 * Lays out, paints and opens a fixed number of equal rows in one widget. The row number ties it
 * together: rowRect turns it into a place, rowAt turns a point back into it, and the paint, words
 * and open callbacks receive it. setCurrent is where the highlighted row, hot, changes, and
 * paintEvent shows it only while the list has focus.
 */
#include "Desktop/Books/BookRows.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Style/Palette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

namespace {

struct BookRowsStyle
{
    int width = 200; // the rows before their card gives them its width
};
const BookRowsStyle BOOK_ROWS;

} // namespace

QRectF BookRowBox::cell(qreal fromLeading, qreal width) const
{
    // QRectF's right() is left plus width. In a row from 0 to 200, cell(10, 50) starts at 10, or
    // at 200 - 10 - 50 = 140 when mirrored.
    const qreal x = rtl ? row.right() - fromLeading - width : row.left() + fromLeading;
    return QRectF(x, row.top(), width, row.height());
}

QRectF BookRowBox::tail(qreal fromTrailing, qreal width) const
{
    return cell(row.width() - fromTrailing - width, width);
}

BookRows::BookRows(int count, int rowHeight, bool lineBeforeFirst, Paint paint, Words words, std::function<void(int)> open,
                   const QString &listName, QWidget *parent)
    : PaintedRows(parent), rows(count), height(rowHeight), lineFirst(lineBeforeFirst), paint(std::move(paint)),
      words(std::move(words)), onOpen(std::move(open))
{
    setReaderName(listName);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A hairline between rows, and before the first when asked.
    setFixedHeight(rows > 0 ? rows * (height + KitSizes::hairline) - (lineFirst ? 0 : KitSizes::hairline) : 0);
    if (onOpen && rows > 0) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
}

QString BookRows::rowWords(int index) const
{
    return words && index >= 0 && index < rows ? words(index) : QString();
}

void BookRows::setCurrent(int index)
{
    if (index == hot)
        return;
    hot = index;
    update();
    if (hot < 0)
        return;
    // The page scrolls to the highlighted row.
    scrollPageTo(hot, height);
    if (hasFocus())
        tellReaderHighlight(hot, false);
}

bool BookRows::event(QEvent *e)
{
    if (e->type() == QEvent::FocusIn && onOpen && rows > 0) {
        if (hot < 0)
            setCurrent(0);
        else
            setCurrent(hot);
        update();
    } else if (e->type() == QEvent::FocusOut) {
        update();
    }
    return QWidget::event(e);
}

QRect BookRows::rowRect(int index) const
{
    const int top = index * (height + 1) + (lineFirst ? 1 : 0);
    return QRect(0, top, width(), height);
}

int BookRows::rowAt(const QPoint &pos) const
{
    // Integer division rounds toward zero, so without this check a point just above the widget
    // would count as row 0.
    if (pos.y() < 0 || pos.x() < 0 || pos.x() >= width())
        return -1;
    // A divider belongs to the row above it: with height 40 and no first line, y 40 gives 40 / 41
    // = 0 and y 41 gives row 1. A line before the first row counts as row 0.
    const int index = (pos.y() - (lineFirst ? 1 : 0)) / (height + 1);
    return index >= 0 && index < rows ? index : -1;
}

void BookRows::open(int index)
{
    if (onOpen && index >= 0 && index < rows)
        onOpen(index);
}

QSize BookRows::sizeHint() const
{
    // setFixedHeight made the maximum height equal to the height of all the rows, so it serves as
    // the hint.
    return QSize(BOOK_ROWS.width, maximumHeight());
}

QSize BookRows::minimumSizeHint() const
{
    return QSize(0, maximumHeight());
}

void BookRows::paintEvent(QPaintEvent *event)
{
    if (rows == 0)
        return;
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRect clip = event->rect();
    const int pitch = height + 1;
    // One row more at both ends covers the shift of a first line and dividers at the edge of the
    // clip.
    const int first = std::max(0, clip.top() / pitch - 1);
    const int last = std::min(rows - 1, clip.bottom() / pitch + 1);
    const QColor line(W::c().divider);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = first; i <= last; ++i) {
        const QRect r = rowRect(i);
        if (lineAbove(i))
            p.fillRect(QRect(0, r.top() - 1, width(), 1), line);
        if (i == hot && hasFocus())
            p.fillRect(r, W::c().wash.now());
        // The callback may leave a changed pen, clip or transform, which must not reach the next
        // row.
        p.save();
        paint(p, BookRowBox{QRectF(r), rtl}, i);
        p.restore();
    }
}

void BookRows::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        open(rowAt(event->position().toPoint()));
    QWidget::mouseReleaseEvent(event);
}
