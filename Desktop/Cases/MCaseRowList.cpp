/*
 * Paints a long list of rows in one widget and turns pointer and keyboard input into a highlighted
 * row and a run action. Positions follow from one row height plus a one pixel line, so painting,
 * hit testing and row rectangles are plain arithmetic on the index. Two fades share the highlight:
 * one brings the current row in while the other lets the previous one out. Rows must be set before
 * there is anything to paint or hit; the action is optional and switches on tracking, focus and
 * the hand.
 */
#include "Desktop/Cases/MCaseRowList.h"

#include "Desktop/Components/Fade.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/PointingHand.h"
#include "Desktop/Style/Palette.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace {

struct RowListStyle
{
    int fadeMs = 120; // the highlight's easing, as a row button's
};
const RowListStyle ROWLIST;

} // namespace

MCaseRowList::MCaseRowList(QWidget *parent) : PaintedRows(parent), in(new Kit::Fade(this)), out(new Kit::Fade(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(0);
}

MCaseRowList::~MCaseRowList()
{
    delete in;
    delete out;
}

void MCaseRowList::setRows(qsizetype count, Make rowOf)
{
    rows = std::max<qsizetype>(0, count);
    make = std::move(rowOf);
    // The maker is called here for row 0 to measure it, and not at all for an empty list, so it
    // must be ready to answer at once.
    rowHeight = rows ? caseRowHeight(make(0)) : 0;
    // Old indexes mean nothing in the new rows, so the highlight, the fading row and a half-made
    // click are all dropped without easing.
    hot = leaving = pressed = -1;
    in->jump(false);
    out->jump(false);
    // Ten thousand rows stand well inside a widget's greatest height.
    setFixedHeight(int(std::min<qsizetype>(rows ? rows * pitch() - KitSizes::hairline : 0, QWIDGETSIZE_MAX)));
    update();
    tellReaderRows();
}

void MCaseRowList::setAction(Action run)
{
    action = std::move(run);
    const bool on = bool(action);
    // Without tracking, move events come only while a button is held, and the highlight would not
    // follow a bare pointer. An empty action turns all of this off again.
    setMouseTracking(on);
    setAttribute(Qt::WA_Hover, on);
    setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
    PointingHand::apply(this, on);
}

QString MCaseRowList::rowText(qsizetype index) const
{
    if (index < 0 || index >= rows)
        return {};
    // What the row draws, as its widget's labels read one after another.
    const MCaseRowSpec spec = make(index);
    QStringList parts{spec.title, spec.sub, spec.amount.value_or(QString()), spec.note.value_or(QString())};
    // Empty texts go, so no stray commas are read: a title, no second line, "100" and no note give
    // "title, 100".
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

void MCaseRowList::press(qsizetype index)
{
    if (!action || index < 0 || index >= rows)
        return;
    const Action run = action; // the action may close the page and this list with it
    run(index);
}

QRect MCaseRowList::rowRect(qsizetype index) const
{
    if (index < 0 || index >= rows)
        return {};
    return QRect(0, int(index * pitch()), width(), rowHeight);
}

qsizetype MCaseRowList::rowAt(const QPoint &at) const
{
    // A negative y has to be refused here, since division rounds towards zero and -5 would land on
    // row 0.
    if (!rows || at.y() < 0 || at.x() < 0 || at.x() >= width())
        return -1;
    // With rows 40 high the pitch is 41: y 80 is offset 39 of row 1, while y 81 is offset 40, the
    // line under it, and gives -1.
    const qsizetype index = at.y() / pitch();
    if (index >= rows || at.y() - index * pitch() >= rowHeight)
        return -1; // past the end, or on a line between rows
    return index;
}

QSize MCaseRowList::sizeHint() const
{
    return QSize(0, height());
}

QSize MCaseRowList::minimumSizeHint() const
{
    return sizeHint();
}

void MCaseRowList::setHot(qsizetype index)
{
    // Pointer moves inside one row end here, otherwise each would start the easing again.
    if (index == hot)
        return;
    if (hot >= 0) {
        // Just one row can fade out at a time; when the highlight moves on quickly, the row that
        // was still fading loses its wash at once.
        leaving = hot;
        out->jump(true);
        out->go(false, ROWLIST.fadeMs);
    }
    hot = index;
    in->jump(false);
    if (hot >= 0)
        in->go(true, ROWLIST.fadeMs);
    update();
    if (hasFocus())
        tellReaderHighlight(hot, true);
}

void MCaseRowList::showRow(qsizetype index)
{
    scrollPageTo(index, pitch());
}

bool MCaseRowList::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Leave:
    case QEvent::HoverLeave:
    case QEvent::Hide:
        // With the focus here the highlight belongs to the keyboard, so it stays when the pointer
        // leaves. In the same way, losing the focus keeps it while the pointer is over the list.
        if (!hasFocus())
            setHot(-1);
        break;
    case QEvent::FocusIn:
        if (action && hot < 0 && rows)
            setHot(0);
        break;
    case QEvent::FocusOut:
        if (!underMouse())
            setHot(-1);
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void MCaseRowList::paintEvent(QPaintEvent *event)
{
    if (!rows)
        return;
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRect clip = event->rect();
    // Just the rows touching the exposed area are made and drawn: at a pitch of 41, an area from y
    // 100 to 300 takes rows 2 to 7. The clamp keeps an area below the last row inside the list.
    const qsizetype first = std::clamp<qsizetype>(clip.top() / pitch(), 0, rows - 1);
    const qsizetype last = std::clamp<qsizetype>(clip.bottom() / pitch(), 0, rows - 1);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QColor line = W::c().divider.now();
    for (qsizetype i = first; i <= last; ++i) {
        const QRect box = rowRect(i);
        const qreal lit = i == hot ? in->value() : i == leaving ? out->value() : 0;
        if (lit > 0) {
            p.setOpacity(lit);
            p.fillRect(box, W::c().wash.now());
            p.setOpacity(1);
        }
        casePaintRow(p, QRectF(box), make(i), rtl);
        if (i + 1 < rows)
            p.fillRect(QRect(0, box.bottom() + 1, width(), 1), line);
    }
}

void MCaseRowList::mouseMoveEvent(QMouseEvent *event)
{
    if (action)
        setHot(rowAt(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void MCaseRowList::mousePressEvent(QMouseEvent *event)
{
    if (!action || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed = rowAt(event->position().toPoint());
    event->accept();
}

void MCaseRowList::mouseReleaseEvent(QMouseEvent *event)
{
    if (!action || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const qsizetype at = rowAt(event->position().toPoint());
    // A click needs the press and the release on the same row. The test for at >= 0 matters
    // because two points between rows both give -1 and would match.
    const bool click = at >= 0 && at == pressed;
    pressed = -1;
    event->accept();
    if (click)
        press(at); // the last thing: the action may close the page and this list with it
}

void MCaseRowList::moveHighlight(qsizetype to)
{
    // setHot does nothing when the row is already highlighted, but the scroll still runs and
    // brings that row back into view.
    setHot(to);
    showRow(to);
}
