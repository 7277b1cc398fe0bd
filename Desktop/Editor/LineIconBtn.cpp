/*
 * Draws a square icon button whose colours follow the pointer: paintEvent asks fillColor and
 * iconColor, and both decide from hovered() at that moment, so the button keeps no colour state of
 * its own.
 */
#include "Desktop/Editor/LineIconBtn.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icon.h"

#include <QPainter>

namespace {
struct LineIconBtnStyle
{
    int side = 36;
    qreal icon = 19;
    qreal radius = 9;
    Color hoverFill = W::c().lineIconHover; // this button's own fill
};
// Built at the first call and kept, so the palette is not read while static objects are being set
// up.
const LineIconBtnStyle &lineIconBtnStyle()
{
    static const LineIconBtnStyle st;
    return st;
}
} // namespace

// The icon is held by reference and must outlive the button.
LineIconBtn::LineIconBtn(const IconDef &icon, const QString &tipText, bool danger, std::function<void()> action,
                         QWidget *parent)
    : MHandButton(parent), def(icon), isDanger(danger)
{
    setFixedSize(lineIconBtnStyle().side, lineIconBtnStyle().side);
    setAction(std::move(action));
    if (!tipText.isEmpty()) {
        Kit::tip(this, tipText);
        Kit::speak(this, tipText);
    }
}

QColor LineIconBtn::iconColor() const
{
    if (!hovered())
        return W::c().muted.now();
    return isDanger ? W::c().danger.now() : W::c().ink.now();
}

QColor LineIconBtn::fillColor() const
{
    return hovered() ? lineIconBtnStyle().hoverFill.now() : QColor(Qt::transparent);
}

QSize LineIconBtn::sizeHint() const
{
    return QSize(lineIconBtnStyle().side, lineIconBtnStyle().side);
}

void LineIconBtn::paintEvent(QPaintEvent *)
{
    const LineIconBtnStyle &st = lineIconBtnStyle();
    QPainter p(this);
    Kit::HighQuality hq(p);
    if (hovered()) {
        p.setPen(Qt::NoPen);
        p.setBrush(fillColor());
        p.drawPath(Kit::rounded(QRectF(rect()), st.radius));
    }
    // Centres the icon: (36 - 19) / 2 = 8.5 from each edge.
    const qreal at = (st.side - st.icon) / 2;
    Icon{def, st.icon, iconColor()}.paint(p, QPointF(at, at));
}
