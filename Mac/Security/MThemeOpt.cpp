/*
 * Draws one option as a flat cell with centred text, filled green when chosen and otherwise tinted
 * under the pointer. The chosen state comes from setOn(), and the title is translated anew for
 * measuring and for painting.
 */
#include "Mac/Security/MThemeOpt.h"

#include "Core/data/I18n.h"
#include "Mac/Components/Kit.h"
#include "Mac/Palette.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
struct OptStyle
{
    qreal size = 12.665;
    qreal padX = 20;
    qreal padY = 9;
    qreal minWidth = 92;
};
const OptStyle OPT;
} // namespace

MThemeOpt::MThemeOpt(const QString &title, bool on, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), source(title), isOn(on)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCheckable(false);
    setAction(std::move(action));
    setAccessibleName(title);
}

void MThemeOpt::setOn(bool on)
{
    if (on == isOn)
        return;
    isOn = on;
    update();
}

QColor MThemeOpt::fillColor() const
{
    // Chosen wins over hover, so the pointer does not change a chosen cell.
    if (isOn)
        return argb(0xFF12A37F);
    if (hovered())
        return W::c().hover.now();
    return QColor(0, 0, 0, 0);
}

QColor MThemeOpt::textColor() const
{
    return isOn ? QColor(Qt::white) : W::c().sub.now();
}

QSize MThemeOpt::sizeHint() const
{
    // The bold form's width is kept whichever weight is drawn.
    const QFontMetricsF bold(Kit::font(OPT.size, 600));
    // With 20 on either side, a title 60 wide gives 100, while one 40 wide gives 80 and is raised
    // to 92.
    const qreal w = std::max(OPT.minWidth, std::ceil(bold.horizontalAdvance(I18n::t(source))) + 2 * OPT.padX);
    return QSizeF(w, std::ceil(bold.height()) + 2 * OPT.padY).toSize();
}

void MThemeOpt::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), fillColor());
    p.setFont(Kit::font(OPT.size, isOn ? 600 : 400));
    p.setPen(textColor());
    p.drawText(QRectF(rect()), Qt::AlignCenter, I18n::t(source));
}
