/*
 * Paints the capsule button and sizes it to its translated label; measuring and painting share one
 * font and one padding, so the label fits at the hinted size.
 */
#include "Desktop/Support/SupportWebButton.h"

#include "Core/data/I18n.h"
#include "Desktop/Style/Color.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>

namespace {
const QString LABEL = QStringLiteral("פתיחה ב-WhatsApp Web");

struct WebButtonStyle
{
    int height = 36;
    int pad = 16; // at each side of the label
    qreal hoverBrighten = 0.03;
    Type::Face label = Type::small;
    Color fill = W::c().supportGreen;
    Color ink = W::c().white;
};
const WebButtonStyle WEBBTN;

QFont labelFont() { return Kit::font(WEBBTN.label); }
} // namespace

SupportWebButton::SupportWebButton(std::function<void()> action, QWidget *parent) : MHandButton(parent)
{
    setAction(std::move(action));
    Kit::speak(this, LABEL); // it paints its words itself
    // Fixed both ways, so a layout keeps the button at sizeHint() and does not stretch the
    // capsule.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SupportWebButton::sizeHint() const
{
    // Rounded up so that no fraction of the label is lost: a text 130.2 wide gives 131 + 2 * 16 =
    // 163.
    return {int(std::ceil(Kit::textWidth(I18n::t(LABEL), labelFont()))) + 2 * WEBBTN.pad, WEBBTN.height};
}

void SupportWebButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    QColor fill = WEBBTN.fill.now();
    if (hovered())
        fill = Kit::brighten(fill, WEBBTN.hoverBrighten);
    p.fillPath(Kit::rounded(QRectF(rect()), Kit::CAPSULE), fill);
    p.setPen(WEBBTN.ink.now());
    p.setFont(labelFont());
    // A button made narrower than its hint shortens the label to the room between the pads.
    p.drawText(QRectF(rect()).adjusted(WEBBTN.pad, 0, -WEBBTN.pad, 0), Qt::AlignCenter,
               Kit::elide(I18n::t(LABEL), labelFont(), width() - 2 * WEBBTN.pad));
}
