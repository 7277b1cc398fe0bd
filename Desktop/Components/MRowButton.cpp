/*
 * Draws a row's highlight from a fade whose target follows a single yes-or-no state, hovered or
 * picked. Both setPicked() and hoverUpdated() tell refresh() what that state was before their
 * change, and refresh() alone starts the fade and emits the signal.
 */
#include "Desktop/Components/MRowButton.h"

#include "Desktop/Components/Fade.h"
#include "Desktop/Components/Kit.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
struct RowButtonStyle
{
    int fadeMs = 120;
};
const RowButtonStyle ROWBUTTON;
} // namespace

MRowButton::MRowButton(qreal r, const Color &f, QWidget *parent)
    : MHandButton(parent), radius(r), fill(f), fade(new Kit::Fade(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
}

MRowButton::~MRowButton()
{
    delete fade;
}

void MRowButton::setLabel(QWidget *label, Span span)
{
    if (body) {
        layout()->removeWidget(body);
        body->deleteLater();
    }
    body = label;
    if (body) {
        // Clicks anywhere in the row reach the button, over the label too.
        body->setAttribute(Qt::WA_TransparentForMouseEvents);
        // An empty horizontal alignment lets the layout stretch the label over the full width,
        // while AlignLeading holds it to its own width.
        const Qt::Alignment across = span == Span::whole ? Qt::Alignment() : Qt::AlignLeading;
        static_cast<QHBoxLayout *>(layout())->addWidget(body, 1, across | Qt::AlignVCenter);
    }
    updateGeometry();
}

void MRowButton::setPicked(bool v)
{
    if (v == isPicked)
        return;
    // Read before isPicked changes, since highlight() depends on it.
    const bool before = highlight();
    isPicked = v;
    refresh(before);
}

qreal MRowButton::highlightValue() const
{
    return fade->value();
}

void MRowButton::hoverUpdated(bool hovered)
{
    // Rebuilds the earlier state from the new hover value: on an unpicked row, hovered true means
    // it was off before; on a picked row it was on either way, so no signal follows.
    refresh(isPicked || !hovered);
}

void MRowButton::refresh(bool before)
{
    const bool now = highlight();
    if (now == before && fade->target() == now)
        return;
    fade->go(now, ROWBUTTON.fadeMs);
    if (now != before)
        Q_EMIT highlightChanged(now);
}

QSize MRowButton::sizeHint() const
{
    return layout()->sizeHint();
}

QSize MRowButton::minimumSizeHint() const
{
    return layout()->minimumSize();
}

void MRowButton::paintEvent(QPaintEvent *)
{
    const qreal k = fade->value();
    if (k <= 0)
        return;
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setOpacity(k);
    p.fillPath(Kit::rounded(QRectF(rect()), radius), QColor(fill));
}
