/*
 * Turns mouse input over a desk table's titles into sorting and column resizing, and paints those
 * titles with the chevron and the handle lines. A press records either a handle or a title cell,
 * never both; a move past the threshold makes a handle press a drag, which writes the table's
 * userWidths and lays it out again; the release saves the drag or sorts. Cell and handle
 * rectangles come from the table for painting and for hit testing alike, so what is drawn is what
 * is hit.
 */
#include "Desktop/Desk/MDeskTableHeader.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Desk/DeskTableStyle.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Style/Palette.h"

#include <QMouseEvent>
#include <QPainter>

MDeskTableHeader::MDeskTableHeader(MDeskTable *t) : QWidget(t), table(t)
{
    // Without tracking, Qt sends moves only while a button is held, and the resize cursor would
    // not appear on hover.
    setMouseTracking(true);
}

int MDeskTableHeader::handleAt(const QPoint &pos) const
{
    // The last column has no handle, hence c + 1: with 4 columns, handles 0 to 2 are tested.
    for (int c = 0; c + 1 < table->columnCount(); ++c) {
        if (table->handleRect(c).contains(pos))
            return c;
    }
    return -1;
}

int MDeskTableHeader::cellAt(const QPoint &pos) const
{
    for (int c = 0; c < table->columnCount(); ++c) {
        if (table->headerCellRect(c).contains(pos))
            return c;
    }
    return -1;
}

void MDeskTableHeader::hoverCursor(const QPoint &pos)
{
    // Every handle shows the resize cursor, a flexible column's too.
    if (handleAt(pos) >= 0)
        setCursor(Qt::SizeHorCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void MDeskTableHeader::leaveEvent(QEvent *)
{
    // A drag may carry the pointer out of the header; the resize cursor stays until the release.
    if (!dragging)
        setCursor(Qt::ArrowCursor);
}

void MDeskTableHeader::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    pressGlobal = event->globalPosition().toPoint();
    dragging = false;
    pressedHandle = -1;
    pressedCell = -1;
    const int h = handleAt(pos);
    // Only a column with a width takes a drag; a flexible column's handle lets
    // the click through to the header cell under it.
    if (h >= 0 && table->width(table->cols.at(h).id)) {
        // pressedCell stays -1 here, so the release of a handle can never sort.
        pressedHandle = h;
        return;
    }
    pressedCell = cellAt(pos);
}

void MDeskTableHeader::mouseMoveEvent(QMouseEvent *event)
{
    if (pressedHandle < 0) {
        if (!(event->buttons() & Qt::LeftButton))
            hoverCursor(event->position().toPoint());
        return;
    }
    int dx = event->globalPosition().toPoint().x() - pressGlobal.x();
    // The threshold holds only until the drag begins; afterwards small distances count too, so the
    // user can bring the column back to its starting width.
    if (!dragging && qAbs(dx) < DESKTABLE.dragThreshold)
        return;
    dragging = true;
    const QString id = table->cols.at(pressedHandle).id;
    // The starting width is taken once per drag. After the first step width() returns the width
    // just written, and adding the whole distance to that would compound: from 100, distances of
    // 10 and then 20 must give 110 and 120, not 130.
    if (!table->dragStart)
        table->dragStart = table->width(id).value_or(0);
    // Moving toward the trailing side always widens: in Hebrew and Arabic that is
    // to the left.
    if (Kit::rtlLang())
        dx = -dx;
    qreal next = qMin(*table->dragStart + dx, DESKTABLE.dragMax);
    next = qMax(next, DESKTABLE.dragMin);
    table->userWidths.insert(id, next);
    table->relayout();
}

void MDeskTableHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    if (pressedHandle >= 0) {
        // A handle pressed and released without a drag neither saves nor sorts.
        if (dragging) {
            table->dragStart.reset();
            table->save();
        }
    } else if (pressedCell >= 0 && cellAt(pos) == pressedCell) {
        // The release must land on the pressed cell, so sliding off a title cancels the click.
        table->sortBy(table->cols.at(pressedCell).id);
    }
    pressedHandle = -1;
    pressedCell = -1;
    dragging = false;
    hoverCursor(pos);
}

void MDeskTableHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillRect(rect(), QColor(W::c().deskBg));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QFont titleFont = Kit::font(DESKTABLE.title);
    const int sorted = table->resolvedSortCol() >= 0 ? table->resolvedSortCol() : -1;
    for (int c = 0; c < table->columnCount(); ++c) {
        const DeskColSpec &spec = table->cols.at(c);
        const QRectF cell = table->headerCellRect(c);
        const QRectF inner = cell.adjusted(DESKTABLE.cellPad, 0, -DESKTABLE.cellPad, 0);
        if (inner.width() <= 0)
            continue;
        p.save();
        p.setClipRect(cell);
        const bool withChevron = c == sorted;
        const qreal chevronW = withChevron ? DESKTABLE.chevronSize + DESKTABLE.headerGap : 0;
        const QString title = Kit::elide(I18n::t(spec.title), titleFont, inner.width() - chevronW);
        const qreal titleW = Kit::textWidth(title, titleFont);
        const qreal used = titleW + chevronW;
        // The label sits at the leading edge, or the trailing one for end columns.
        const bool toRight = spec.end != rtl;
        // toRight is true for an end column in a left-to-right layout and for an ordinary one in a
        // right-to-left layout.
        const qreal start = toRight ? inner.right() - used : inner.left();
        // Reading order: the title first, then the chevron.
        QRectF titleBox;
        QRectF chevronBox;
        if (rtl) {
            // With start 10, a title of 50, a chevron of 8 and a gap of 4, used is 62: the chevron
            // takes 10 to 18 and the title 22 to 72.
            titleBox = QRectF(start + used - titleW, 0, titleW, height());
            chevronBox = QRectF(start, 0, DESKTABLE.chevronSize, height());
        } else {
            titleBox = QRectF(start, 0, titleW, height());
            chevronBox = QRectF(start + titleW + DESKTABLE.headerGap, 0, DESKTABLE.chevronSize, height());
        }
        p.setFont(titleFont);
        p.setPen(QColor(W::c().muted));
        Kit::drawLine(p, titleBox.adjusted(0, 0, 1, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
        if (withChevron) {
            const Kit::Symbol sym = table->asc() ? Kit::Symbol::ChevronUp : Kit::Symbol::ChevronDown;
            Kit::paintSymbol(p, sym, chevronBox, DESKTABLE.chevronSize, W::c().sub, true, rtl);
        }
        p.restore();
    }
    // Handles: a short line in the middle of each area, the last column has none.
    for (int c = 0; c + 1 < table->columnCount(); ++c) {
        const QRectF area = table->handleRect(c);
        const QRectF line(area.center().x() - DESKTABLE.handleLine / 2,
                          area.center().y() - DESKTABLE.handleLineHeight / 2, DESKTABLE.handleLine,
                          DESKTABLE.handleLineHeight);
        p.fillRect(line, QColor(W::c().deskLine));
    }
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor(W::c().deskLine));
}
