/*
 * Draws a capsule-shaped chip by hand, with a chevron beside the title in the older look. The size
 * hint and the painting work from one shared set of measures and the same font weight; changing
 * one without the other leaves the title too little or too much room. Colours are picked at each
 * paint from the chosen state, the hover, the look and the theme.
 */
#include "Desktop/Accountant/MAccountantChip.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include <cmath>

namespace {

struct ChipStyle
{
    qreal height = 24;
    qreal pad = 11;
    qreal chevron = 8;
    qreal gap = 5;
    // The raised capsule's shadow falls this far below it, into room the capsule leaves.
    qreal shadowDrop = 1.5;
    // The chevron of the older-years chip: its stroke, the arms' reach from its centre
    // (across, up) and how far below the centre its tip sits.
    qreal chevronStroke = 1.6;
    QPointF chevronArm{3.5, 2};
    qreal chevronTip = 1.5;
    Type::Face face = Type::deskControl;
};

const ChipStyle &chipStyle()
{
    static const ChipStyle s;
    return s;
}

} // namespace

MAccountantChip::MAccountantChip(const QString &title, bool on, Look look, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), shown(title), chosen(on), look(look)
{
    setText(title);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The older-months chip comes with an empty action, because its owner connects to the click
    // itself.
    if (action)
        setAction(std::move(action));
}

QColor MAccountantChip::inkColor() const
{
    if (chosen)
        return W::c().white.now();
    return hovered() ? W::c().accent.now() : W::c().sub.now();
}

QColor MAccountantChip::fillColor() const
{
    if (chosen)
        return look == Look::month ? W::c().supportGreen.now() : W::c().blue.now();
    return Theme::shared().dark() ? W::c().deskFill.now() : W::c().card.now();
}

QSize MAccountantChip::sizeHint() const
{
    const ChipStyle &st = chipStyle();
    const QFontMetricsF fm(Kit::font(st.face.at(chosen ? Type::SEMIBOLD : Type::REGULAR)));
    qreal w = fm.horizontalAdvance(shown) + 2 * st.pad;
    if (look == Look::older)
        w += st.gap + st.chevron;
    // Rounded up so the title is not cut: a title 30.2 wide gives 52.2, so 53; with gap and
    // chevron 65.2, so 66.
    return QSize(int(std::ceil(w)), int(st.height));
}

void MAccountantChip::paintEvent(QPaintEvent *)
{
    const ChipStyle &st = chipStyle();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // In a widget 24 high the capsule runs from 0.5 to 22.5, so it is 22 high with a radius of 11,
    // and the shadow has the rest.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -st.shadowDrop);
    const qreal radius = r.height() / 2;
    if (!chosen && !Theme::shared().dark()) {
        // The raised look: soft shadows under a white capsule.
        p.setPen(Qt::NoPen);
        // Drawn before the capsule, which then covers all but the shadow's lower edge.
        p.setBrush(W::c().shadowFar.now());
        p.drawRoundedRect(r.translated(0, st.shadowDrop), radius, radius);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor());
    p.drawRoundedRect(r, radius, radius);
    p.setFont(Kit::font(st.face.at(chosen ? Type::SEMIBOLD : Type::REGULAR)));
    p.setPen(inkColor());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRectF text = r.adjusted(st.pad, 0, -st.pad, 0);
    if (look == Look::older) {
        // The chevron stands at the end of the reading direction: right of the title, or left of
        // it in a right-to-left layout.
        const qreal x = rtl ? text.left() : text.right() - st.chevron;
        const QPointF c(x + st.chevron / 2, r.center().y() + 1);
        QPen pen(inkColor(), st.chevronStroke);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const QPointF arm = st.chevronArm;
        // y grows downwards, so arms that start 2 above the centre and meet 1.5 below it point
        // down.
        p.drawPolyline(QPolygonF({c + QPointF(-arm.x(), -arm.y()), c + QPointF(0, st.chevronTip),
                                  c + QPointF(arm.x(), -arm.y())}));
        p.setPen(inkColor());
        // The title gives up 13 on the chevron's side and is centred in what remains.
        text = rtl ? text.adjusted(st.chevron + st.gap, 0, 0, 0) : text.adjusted(0, 0, -st.chevron - st.gap, 0);
    }
    p.drawText(text, Qt::AlignVCenter | Qt::AlignHCenter | Qt::TextSingleLine, shown);
}
