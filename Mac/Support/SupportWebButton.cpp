/*
 * Draws a green capsule button with a translated label, running the given action when pressed. The
 * size hint and the painting share labelFont() and the same padding, so the label fits at the
 * hinted size.
 */
#include "Mac/Support/SupportWebButton.h"

#include "Core/data/I18n.h"
#include "Mac/Color.h"
#include "Mac/Components/Kit.h"

#include <QPainter>

namespace {
const QString LABEL = QStringLiteral("פתיחה ב-WhatsApp Web");
QFont labelFont() { return Kit::pageFont(14, 600); }
} // namespace

SupportWebButton::SupportWebButton(std::function<void()> action, QWidget *parent) : MHandButton(parent)
{
    setAction(std::move(action));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SupportWebButton::sizeHint() const
{
    // Adds 16 on each side: a label 140.2 wide gives 141 + 32 = 173.
    return {int(std::ceil(Kit::textWidth(I18n::t(LABEL), labelFont()))) + 32, 36};
}

void SupportWebButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    QColor fill = argb(0xFF0B775C);
    if (hovered())
        fill = Kit::brighten(fill, 0.03);
    p.fillPath(Kit::rounded(QRectF(rect()), 999), fill);
    p.setPen(Qt::white);
    p.setFont(labelFont());
    p.drawText(QRectF(rect()).adjusted(16, 0, -16, 0), Qt::AlignCenter,
               Kit::elide(I18n::t(LABEL), labelFont(), width() - 32));
}
