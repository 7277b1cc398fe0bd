/*
 * Turns pointer reports from rows and from the layer into the bar's shown state, through clock
 * calls that can be cancelled. A report on a new row starts the show wait; when it ends, the
 * actions are built, the buttons placed, and two more calls open the bar and let it take clicks.
 * Leaving starts a hide wait, which a return to the row or a button cancels. Listeners learn of
 * this through two signals, so an observed field must not change without one.
 */
#include "Desktop/Docs/RowActs/RowActsBar.h"

#include "Core/Clock.h"
#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"

#include <QLineF>
#include <QtMath>

#include <algorithm>

using std::chrono::milliseconds;

namespace {
// The label over a hovered action, measured to size the bar.
constexpr Type::Face LABEL{12.5, Type::MEDIUM};
} // namespace

RowActsBar &RowActsBar::shared()
{
    static RowActsBar *bar = new RowActsBar; // lives as long as the process
    return *bar;
}

bool RowActsBar::rtl()
{
    const QString lang = I18n::lang();
    return lang == u"he" || lang == u"ar";
}

// Signals go out field by field, so during show() a listener runs while later fields still hold
// their old values.
template<class T>
void RowActsBar::set(T &field, T value, bool cover)
{
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT changed();
    if (cover)
        Q_EMIT coverChanged();
}

void RowActsBar::setHost(QWidget *host)
{
    host_ = host;
}

// An id of 0 means no call is waiting; the exchange clears it, so cancelling twice does nothing.
void RowActsBar::cancelShow()
{
    if (showCall)
        Clock::current().cancelCall(std::exchange(showCall, 0));
}

void RowActsBar::cancelHide()
{
    if (hideCall)
        Clock::current().cancelCall(std::exchange(hideCall, 0));
}

void RowActsBar::cancelReady()
{
    if (readyCall)
        Clock::current().cancelCall(std::exchange(readyCall, 0));
}

void RowActsBar::moved(const QString &row, const QRectF &frame, qreal endPad, QPointF at,
                       std::function<RowActs()> acts)
{
    if (rowId_ == row) {
        cancelHide();
        // Distance is taken from the point given to show(): from (100, 20), a move to (103, 22) is
        // about 3.6 and changes nothing, while (104, 23) is 5 and counts.
        if (still && QLineF(*still, at).length() > STILL) {
            still.reset();
            updateReady();
        }
        return;
    }
    if (pendingId_ == row)
        return; // the waiting show keeps the frame and point it started with
    if (rowId_)
        hide();
    cancelShow();
    pendingId_ = row;
    showCall = Clock::current().callAfter(milliseconds(SHOW_MS), [this, row, frame, endPad, at, acts] {
        showCall = 0;
        show(row, frame, endPad, at, acts ? acts() : RowActs());
    });
}

void RowActsBar::show(const QString &id, const QRectF &frame, qreal endPad, QPointF at, RowActs list)
{
    pendingId_.reset();
    // The pending row is already cleared, so the next move on a row without actions starts the
    // wait again.
    if (list.isEmpty())
        return;
    acts_ = std::move(list);
    Q_EMIT changed();
    rowId_ = id;
    const bool right = rtl();
    set(dir_, right ? qreal(-1) : qreal(1));
    // With three actions, endPad 10 and a right edge at 600, span is 88 and pad 4, so x_ is 489,
    // the centres are 489, 533 and 577, and the cover runs from 462 to 604.
    const qreal span = (acts_.size() - 1) * PITCH;
    const qreal pad = std::max(endPad - 9, qreal(4));
    set(x_, right ? frame.left() + pad + HALF + span : frame.right() - pad - HALF - span);
    set(y_, frame.center().y());
    set(current_, std::optional<int>());
    const qreal lo = right ? x_ - span - HALF : x_ - HALF;
    const qreal hi = right ? x_ + HALF : x_ + span + HALF;
    set(coverRect_, QRectF(lo - COVER_MARGIN, frame.top(), hi - lo + 2 * COVER_MARGIN, frame.height()), true);
    set(coverRow_, std::optional<QString>(id), true);
    still = at;
    landed = false;
    set(open_, false);
    set(ready_, false);
    // The bar fades in afresh, also when it jumps from one row to another.
    if (openCall)
        Clock::current().cancelCall(openCall);
    openCall = Clock::current().callAfter(milliseconds(0), [this] {
        openCall = 0;
        if (rowId_)
            set(open_, true);
    });
    cancelReady();
    readyCall = Clock::current().callAfter(milliseconds(READY_MS), [this] {
        readyCall = 0;
        landed = true;
        updateReady();
    });
}

// The wait and the movement may finish in either order, so both paths call this.
void RowActsBar::updateReady()
{
    set(ready_, landed && !still);
}

void RowActsBar::left(const QString &row)
{
    if (pendingId_ == row) {
        cancelShow();
        pendingId_.reset();
    }
    // A shown bar gets a grace period, so the pointer can cross onto a button, where onBar()
    // cancels the hiding.
    if (rowId_ == row)
        scheduleHide();
}

void RowActsBar::scheduleHide()
{
    cancelHide();
    hideCall = Clock::current().callAfter(milliseconds(HIDE_MS), [this] {
        hideCall = 0;
        hide();
    });
}

void RowActsBar::hide()
{
    cancelShow();
    cancelHide();
    cancelReady();
    if (openCall)
        Clock::current().cancelCall(std::exchange(openCall, 0));
    pendingId_.reset();
    // Cleared before the setters below, so the listeners they wake already find no row. The
    // actions and position keep their last values.
    rowId_.reset();
    set(open_, false);
    set(ready_, false);
    set(current_, std::optional<int>());
    set(coverRow_, std::optional<QString>(), true);
    still.reset();
    landed = false;
}

void RowActsBar::onBar(int index)
{
    cancelHide();
    set(current_, std::optional<int>(index));
}

void RowActsBar::closeNamesIfOutside(QPointF p)
{
    if (!current_ || acts_.isEmpty())
        return;
    qreal lo = x_;
    qreal hi = x_;
    // In right-to-left layouts the centres run leftwards from x_, hence the search for both ends.
    for (int i = 0; i < acts_.size(); ++i) {
        lo = std::min(lo, centre(i).x());
        hi = std::max(hi, centre(i).x());
    }
    if (p.x() < lo - HALF || p.x() > hi + HALF || std::abs(p.y() - y_) > HALF)
        set(current_, std::optional<int>());
}

qreal RowActsBar::labelWidth(int index) const
{
    if (index < 0 || index >= acts_.size())
        return 0;
    return qCeil(Kit::textWidth(I18n::t(acts_.at(index).label), Kit::font(LABEL))) + 20;
}
