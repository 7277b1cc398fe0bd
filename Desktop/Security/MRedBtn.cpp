/*
 * Draws a filled button with a centred spinner, icon and title, and holds back its action while
 * busy. setBusy is the one switch: it shows the spinner, disables the button and sets the flag
 * that the click handler checks. The owner must call setBusy(false) when the work ends, since
 * nothing here ends it.
 */
#include "Desktop/Security/MRedBtn.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
struct RedStyle
{
    int height = 42;
    int padX = 16;
    int gap = 6;
    qreal radius = 7;
    qreal icon = 17;
    Type::Face title = Type::control;
    Color fill = W::c().redFill;
    qreal hoverLift = 0.03;
};
const RedStyle RED;
} // namespace

MRedBtn::MRedBtn(const QString &title, std::optional<IconDef> icon, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), spin(new MSpinner(MSpinner::Size::Small, this))
{
    setFixedHeight(RED.height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(RED.padX, 0, RED.padX, 0);
    row->setSpacing(RED.gap);
    // This stretch and the one after the title share the spare width, which centres the group. A
    // hidden spinner takes no room, so the icon and title shift when it appears.
    row->addStretch(1);
    spin->setColor(W::c().white);
    spin->hide();
    row->addWidget(spin, 0, Qt::AlignVCenter);
    if (icon) {
        glyph = new MIcon(*icon, RED.icon, W::c().white, false, this);
        row->addWidget(glyph, 0, Qt::AlignVCenter);
    }
    label = new MText(title, this);
    label->setFont(RED.title);
    label->setColor(W::c().white);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // isBusy is read at click time, and an empty action is ignored.
    setAction([this, action = std::move(action)] {
        if (!isBusy && action)
            action();
    });
}

void MRedBtn::setBusy(bool busy)
{
    if (busy == isBusy)
        return;
    isBusy = busy;
    spin->setVisible(busy);
    // Enabled follows busy alone: leaving busy enables the button whatever disabled it before.
    setEnabled(!busy);
    update();
}

QColor MRedBtn::fillColor() const
{
    const QColor base = RED.fill.now();
    return hovered() ? Kit::brighten(base, RED.hoverLift) : base;
}

void MRedBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), RED.radius), fillColor());
}
