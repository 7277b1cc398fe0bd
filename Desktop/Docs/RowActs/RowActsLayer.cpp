/*
 * Shows the bar's state as an overlay and feeds the pointer back into it. Each change signal leads
 * to one method that sets the fade, the widget's mask and whether the mouse goes through; painting
 * then reads the same state. Moves over the layer choose the current button or start the hide
 * wait, and a press and release on one button runs its action. Mask, hit test and painting all
 * take the button centres from the bar, so they have to change together.
 */
#include "Desktop/Docs/RowActs/RowActsLayer.h"

#include "Core/data/I18n.h"
#include "Desktop/Style/Color.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/ReduceMotion.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Docs/RowActs/RowActsBar.h"
#include "Shared/Icon.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

struct LayerStyle
{
    Color danger = W::c().danger;
    Color hover = W::c().check;
    Color icon = W::c().sub;
    Color hoverCircle = W::c().actBtn;
    Color nameInk = W::c().ink;
    Color pill = W::c().raised;
    QColor shadow = W::c().shadowPill.now();
    qreal shadowBlur = 4;
    qreal shadowDown = 2;
    qreal pillRadius = 8;
    Type::Face name{10.625, 500};
    int fadeMs = 120;
};
const LayerStyle &LAYER()
{
    static const LayerStyle style;
    return style;
}

} // namespace

RowActsLayer::RowActsLayer(QWidget *host) : QWidget(host), fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("rowActsLayer"));
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    fade->setDuration(LAYER().fadeMs);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        shown = v.toReal();
        update();
    });
    RowActsBar &bar = RowActsBar::shared();
    bar.setHost(host);
    connect(&bar, &RowActsBar::changed, this, &RowActsLayer::follow);
    host->installEventFilter(this);
    // The host is registered by now; these two calls give the layer its size and apply the state
    // the bar already has, including the mask, without waiting for a signal.
    cover();
    follow();
}

RowActsLayer::~RowActsLayer()
{
    RowActsBar &bar = RowActsBar::shared();
    // The shared bar may by now belong to a layer on another host, whose state must be left alone.
    if (bar.host() == parentWidget()) {
        bar.hide();
        bar.setHost(nullptr);
    }
}

void RowActsLayer::cover()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    raise();
}

bool RowActsLayer::eventFilter(QObject *watched, QEvent *event)
{
    // A child added to the host later would stack above the layer, so that event raises it again.
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
        cover();
    return QWidget::eventFilter(watched, event);
}

void RowActsLayer::follow()
{
    const RowActsBar &bar = RowActsBar::shared();
    const qreal target = bar.open() ? 1 : 0;
    // One show() sends several change signals, so this runs repeatedly; the fade restarts only
    // when its target differs.
    if (target != fadeTarget) {
        fadeTarget = target;
        fade->stop();
        // Only opening is animated. Closing drops to 0 at once, which also lets the next opening
        // fade in from nothing.
        if (target == 0 || ReduceMotion::on()) {
            shown = target;
        } else {
            fade->setStartValue(shown);
            fade->setEndValue(target);
            fade->start();
        }
    }
    // The layer paints only where the buttons and the name are; only the buttons
    // (and the name under them) take the pointer, and only once ready.
    const bool live = bar.open() && bar.ready() && !bar.acts().isEmpty();
    if (bar.rowId() && !bar.acts().isEmpty()) {
        QRegion area;
        for (int i = 0; i < bar.acts().size(); ++i) {
            const QPointF c = bar.centre(i);
            // Rounding down and adding a pixel keeps a circle whole at fractional centres: at
            // 489.5 it spans 470.5 to 508.5, and the mask takes 39 pixels from 470.
            area += QRegion(QRect(qFloor(c.x() - RowActsBar::HALF), qFloor(c.y() - RowActsBar::HALF),
                                  qCeil(RowActsBar::SIZE) + 1, qCeil(RowActsBar::SIZE) + 1),
                            QRegion::Ellipse);
        }
        // The margins hold the pill's shadow, which reaches 4 to each side and, being shifted down
        // by 2, 6 below.
        if (const auto cur = bar.current())
            area += pillRect(*cur).adjusted(-6, -6, 6, 8).toAlignedRect();
        setMask(area);
    } else {
        // A null region would remove the mask altogether, so a single pixel is kept instead.
        setMask(QRegion(0, 0, 1, 1));
    }
    setAttribute(Qt::WA_TransparentForMouseEvents, !live);
    update();
}

QRectF RowActsLayer::pillRect(int index) const
{
    const RowActsBar &bar = RowActsBar::shared();
    const qreal w = bar.labelWidth(index);
    const qreal cx = bar.centre(index).x();
    // Centred under the button, then held inside the layer. In a layer 800 wide, a name 82 wide
    // under a centre at 770 would start at 729 and is moved to 710. A name too wide to fit starts
    // at the left inset.
    const qreal left = std::min(std::max(RowActsBar::PILL_INSET, width() - RowActsBar::PILL_INSET - w),
                                std::max(cx - w / 2, RowActsBar::PILL_INSET));
    return QRectF(left, bar.y() + RowActsBar::PILL_GAP, w, RowActsBar::PILL_HEIGHT);
}

int RowActsLayer::buttonAt(QPointF p) const
{
    const RowActsBar &bar = RowActsBar::shared();
    // Centres are 44 apart and the radius is 19, so circles do not overlap and the first match is
    // the only one.
    for (int i = 0; i < bar.acts().size(); ++i) {
        if (QLineF(p, bar.centre(i)).length() <= RowActsBar::HALF)
            return i;
    }
    return -1;
}

void RowActsLayer::mouseMoveEvent(QMouseEvent *event)
{
    RowActsBar &bar = RowActsBar::shared();
    const int at = buttonAt(event->position());
    if (at >= 0)
        bar.onBar(at);
    else
        bar.scheduleHide();
    // The pill starts 25 below the centre line, past the 19 the bar allows, so moving onto the
    // name closes it.
    bar.closeNamesIfOutside(event->position());
}

void RowActsLayer::leaveEvent(QEvent *)
{
    // Once hide() has cleared the row there is nothing left to time.
    if (RowActsBar::shared().rowId())
        RowActsBar::shared().scheduleHide();
}

void RowActsLayer::mousePressEvent(QMouseEvent *event)
{
    // Stays -1 for another mouse button or a bar that is not ready, so the release that follows
    // does nothing.
    pressed = event->button() == Qt::LeftButton && RowActsBar::shared().ready() ? buttonAt(event->position()) : -1;
    event->accept();
}

void RowActsLayer::mouseReleaseEvent(QMouseEvent *event)
{
    RowActsBar &bar = RowActsBar::shared();
    const int at = buttonAt(event->position());
    const int was = std::exchange(pressed, -1);
    event->accept();
    // The release must be on the button that was pressed, and the bar must still be ready, as it
    // can hide or change while the mouse is held.
    if (was < 0 || at != was || !bar.ready() || at >= bar.acts().size())
        return;
    // Copied because running the action can replace the bar's list. The bar hides first, so it is
    // gone before whatever the action opens.
    const RowAct act = bar.acts().at(at);
    bar.hide();
    if (act.run)
        act.run();
}

void RowActsLayer::paintEvent(QPaintEvent *)
{
    const RowActsBar &bar = RowActsBar::shared();
    // The bar keeps its actions after hiding, so the fade level is what stops the painting.
    if (shown <= 0 || bar.acts().isEmpty())
        return;
    const LayerStyle &st = LAYER();
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setOpacity(shown);
    const std::optional<int> cur = bar.current();
    for (int i = 0; i < bar.acts().size(); ++i) {
        const RowAct &a = bar.acts().at(i);
        const QPointF c = bar.centre(i);
        const bool hovered = cur && *cur == i;
        if (hovered) {
            p.setPen(Qt::NoPen);
            p.setBrush(st.hoverCircle.now());
            p.drawEllipse(c, RowActsBar::HALF, RowActsBar::HALF);
        }
        // The danger colour wins over the hover colour, so a destructive action looks the same on
        // hover apart from its circle.
        const QColor tint = a.danger ? st.danger.now() : hovered ? st.hover.now() : st.icon.now();
        Icon{a.icon, RowActsBar::ICON, tint, false}.paint(p, c - QPointF(RowActsBar::ICON / 2, RowActsBar::ICON / 2));
    }
    if (cur && *cur >= 0 && *cur < bar.acts().size()) {
        const RowAct &a = bar.acts().at(*cur);
        const QRectF pill = pillRect(*cur);
        const QPainterPath shape = Kit::rounded(pill, st.pillRadius);
        // A soft shadow under the pill: a few widening rings of the shadow colour.
        for (int k = int(st.shadowBlur); k >= 1; --k) {
            QColor ring = st.shadow;
            // With a blur of 4, each of the four rings has a fifth of the shadow's alpha. They
            // overlap, so the shadow is strongest next to the pill and fades to a single ring at
            // its edge.
            ring.setAlphaF(st.shadow.alphaF() / (st.shadowBlur + 1));
            p.fillPath(Kit::rounded(pill.translated(0, st.shadowDown).adjusted(-k, -k, k, k) , st.pillRadius + k), ring);
        }
        p.fillPath(shape, st.pill.now());
        p.setFont(Kit::font(st.name));
        p.setPen(a.danger ? st.danger.now() : st.nameInk.now());
        // The text is centred, so the direction only affects the order of mixed scripts and
        // punctuation within the name.
        p.setLayoutDirection(RowActsBar::rtl() ? Qt::RightToLeft : Qt::LeftToRight);
        p.drawText(pill, Qt::AlignCenter, I18n::t(a.label));
    }
}
