/*
 * Replaces the geometry, hit testing and painting of scroll bars and passes other controls to the
 * platform style. One calculation, thumbSpan(), gives the thumb's place; subControlRect() turns it
 * into rectangles, and both the hit test and the painting read those, so what is drawn and what
 * answers the mouse agree. Separately, two toolbar extension icons are wrapped in an engine that
 * asks the platform style for them on first use.
 */
#include "Desktop/App/AppStyle.h"

#include "Desktop/Style/Palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionSlider>

#include <QIconEngine>
#include <QPointer>

#include <algorithm>
#include <optional>

namespace {

// A standard icon asked of the style when it is first sized or drawn.
class DeferredIcon : public QIconEngine
{
public:
    DeferredIcon(const QStyle *style, QStyle::StandardPixmap which) : style(style), which(which) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QIconEngine *clone() const override { return new DeferredIcon(*this); }

private:
    // Each request of the engine comes through here, and the first one loads. A style already
    // destroyed by then gives an empty icon, which is kept like any other result.
    QIcon icon()
    {
        if (!loaded)
            loaded = style ? style->standardIcon(which) : QIcon();
        return *loaded;
    }

    // The icon can outlive the style it came from; QPointer then turns null instead of dangling.
    QPointer<const QStyle> style;
    QStyle::StandardPixmap which;
    // Optional, to tell "not asked yet" from "asked and got a null icon", so a null result is not
    // looked up again.
    std::optional<QIcon> loaded;
};

// Where the thumb lies along the bar: its start and length, from the bar's
// leading end (the top, or the trailing-reversed left of a horizontal bar).
std::pair<int, int> thumbSpan(const QStyleOptionSlider &bar)
{
    // For a bar 600 long with range 0 to 1400, page step 600 and position 700, the thumb is 600 *
    // 600 / 2000 = 180 and starts at 210, half of the 420 left to travel.
    const bool across = bar.orientation == Qt::Horizontal;
    const int length = across ? bar.rect.width() : bar.rect.height();
    // Taken in 64 bits, since the distance between two extreme ints does not fit in an int; the
    // product with the length below needs the width too.
    const qint64 range = qint64(bar.maximum) - bar.minimum;
    // With nothing to scroll the thumb fills the bar. This also keeps the division below away from
    // zero.
    if (range <= 0 || length <= 0)
        return {0, std::max(length, 0)};
    const qint64 page = std::max(bar.pageStep, 1);
    // Long content would shrink the thumb to a sliver: with page 600, range 60000 and length 600
    // it comes to 5 and is raised to 24. The lower bound is cut to the length because std::clamp
    // needs its low bound not above its high one, as on a bar only 10 long.
    const int thumb = std::clamp(int(page * length / (range + page)), std::min(SCROLLBAR.minThumb, length), length);
    const int start =
        QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, length - thumb, bar.upsideDown);
    return {start, thumb};
}

} // namespace

AppStyle::AppStyle() = default;

QIcon AppStyle::standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const
{
    // The engine gets baseStyle(), not this style: asking this one again would return another
    // deferred icon, which would ask again without end. The option and widget are not passed on,
    // as they may be gone by the time the icon is loaded.
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
        return QIcon(new DeferredIcon(baseStyle(), which));
    return QProxyStyle::standardIcon(which, option, widget);
}

QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                               const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    const QRect r = bar->rect;
    const bool across = bar->orientation == Qt::Horizontal;
    const auto [start, thumb] = thumbSpan(*bar);
    const int length = across ? r.width() : r.height();
    // A span along the bar, from `from` for `size`, in the bar's coordinates.
    const auto along = [&](int from, int size) {
        const QRect span = across ? QRect(r.x() + from, r.y(), size, r.height())
                                  : QRect(r.x(), r.y() + from, r.width(), size);
        // Mirrors a horizontal bar in right-to-left layouts: on a bar 200 wide, a span from 0 of
        // size 50 lands at x 150. A vertical span is as wide as the bar and stays put.
        return QStyle::visualRect(bar->direction, r, span);
    };
    // The three spans tile the bar without overlap. For start 210 and thumb 180 of 600 they are 0
    // to 210, 210 to 390 and 390 to 600.
    switch (sub) {
    case SC_ScrollBarGroove:
        return r;
    case SC_ScrollBarSlider:
        return along(start, thumb);
    case SC_ScrollBarSubPage:
        return along(0, start);
    case SC_ScrollBarAddPage:
        return along(start + thumb, length - start - thumb);
    default: // no arrow buttons, no first and last buttons
        return QRect();
    }
}

QStyle::SubControl AppStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                                   const QPoint &pos, const QWidget *widget) const
{
    if (control != CC_ScrollBar || !qstyleoption_cast<const QStyleOptionSlider *>(option))
        return QProxyStyle::hitTestComplexControl(control, option, pos, widget);
    // Tests the full rectangles, not the inset shape that is painted, so the margin around the
    // thumb still grabs it.
    for (const SubControl sub : {SC_ScrollBarSlider, SC_ScrollBarSubPage, SC_ScrollBarAddPage}) {
        if (subControlRect(control, option, sub, widget).contains(pos))
            return sub;
    }
    return SC_None;
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                  const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    if (bar->maximum <= bar->minimum || !(bar->subControls & SC_ScrollBarSlider))
        return;
    // Hovering counts for the whole bar, so the active part is checked too; over the groove the
    // thumb stays faint.
    const bool lit = (bar->activeSubControls & SC_ScrollBarSlider)
                  && (bar->state & (State_MouseOver | State_Sunken));
    // The inset comes off all four sides: a bar 12 wide gets a thumb 6 wide with radius 3. A bar
    // of 6 or less leaves nothing to draw, hence the test that follows.
    const QRectF thumb = QRectF(subControlRect(control, option, SC_ScrollBarSlider, widget))
                             .adjusted(SCROLLBAR.inset, SCROLLBAR.inset, -SCROLLBAR.inset, -SCROLLBAR.inset);
    if (thumb.width() <= 0 || thumb.height() <= 0)
        return;
    const qreal radius = std::min(thumb.width(), thumb.height()) / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(lit ? W::c().muted : W::c().faint));
    painter->drawRoundedRect(thumb, radius, radius);
    painter->restore();
}
