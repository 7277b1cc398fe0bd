/*
 * Paints one choice of a segmented control and reports its state to assistive technology. The
 * owner drives it: setOn changes the state, setOutline gives the shape to stay inside, and a click
 * runs the action without changing isOn here.
 */
#include "Desktop/Security/MThemeOpt.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Style/Palette.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
struct OptStyle
{
    Type::Face title = Type::control; // chosen; the others are regular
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
    Kit::speak(this, title);
}

void MThemeOpt::setOn(bool on)
{
    // Setting the same state again must not repeat the announcement below.
    if (on == isOn)
        return;
    isOn = on;
    update();
    // Comes after isOn is stored, because spokenOn answers from that field.
    KitAccess::announceState(this, true);
}

QColor MThemeOpt::fillColor() const
{
    // The chosen state wins over the pointer, so a chosen option keeps its fill while hovered.
    if (isOn)
        return W::c().check.now();
    if (hovered())
        return W::c().hover.now();
    return Qt::transparent;
}

QColor MThemeOpt::textColor() const
{
    return isOn ? W::c().white.now() : W::c().sub.now();
}

QSize MThemeOpt::sizeHint() const
{
    // The bold form's width is kept whichever weight is drawn.
    const QFontMetricsF bold(Kit::font(OPT.title));
    // A title 60.2 wide gives 61 + 40 = 101; one 40.3 wide gives 41 + 40 = 81 and is raised to 92.
    const qreal w = std::max(OPT.minWidth, std::ceil(bold.horizontalAdvance(I18n::t(source))) + 2 * OPT.padX);
    return QSizeF(w, std::ceil(bold.height()) + 2 * OPT.padY).toSize();
}

void MThemeOpt::setOutline(const QPainterPath &path)
{
    outline = path;
    update();
}

void MThemeOpt::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // An empty path would intersect to nothing and leave no fill, so it is handled apart as the
    // full rectangle.
    if (outline.isEmpty()) {
        p.fillRect(rect(), fillColor());
    } else {
        Kit::HighQuality hq(p);
        QPainterPath own;
        own.addRect(QRectF(rect()));
        p.fillPath(own.intersected(outline), fillColor());
    }
    p.setFont(Kit::font(isOn ? OPT.title : OPT.title.at(Type::REGULAR)));
    p.setPen(textColor());
    p.drawText(QRectF(rect()), Qt::AlignCenter, I18n::t(source));
}
