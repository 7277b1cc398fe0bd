/*
 * Shows a label and its present value on one row that changes shape with the theme. filled() is
 * the single test for the dark look: follow() uses it for the side margins and paintEvent() for
 * the background, so the two agree. The constructor calls follow() once and then relies on the
 * theme's signal.
 */
#include "Desktop/Security/MDialogCurrent.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/SecKit.h"
#include "Desktop/Style/Theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
struct DialogCurrentStyle
{
    int gap = 12;        // between the label and the value
    int padY = 12;
    int filledSide = 14; // the side room inside the dark appearance's filled row
};
const DialogCurrentStyle DIALOG_CURRENT;
} // namespace

MDialogCurrent::MDialogCurrent(const QString &label, const QString &value, QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setSpacing(DIALOG_CURRENT.gap);
    key = SecKit::text(label, Type::callout, W::c().muted, this);
    val = SecKit::ltrText(value, Type::callout.at(Type::SEMIBOLD), W::c().ink, this);
    row->addWidget(key);
    row->addStretch(1);
    row->addWidget(val);
    // Passing this as the context ends the connection when the widget is destroyed.
    connect(&Theme::shared(), &Theme::changed, this, [this] { follow(); });
    follow();
}

bool MDialogCurrent::filled() const
{
    return Theme::shared().dark();
}

void MDialogCurrent::follow()
{
    // Dark gives margins of 14 at the sides and light gives 0, so in light the text lines up with
    // the widget's edges; 12 above and below holds for both.
    const int side = filled() ? DIALOG_CURRENT.filledSide : 0;
    layout()->setContentsMargins(side, DIALOG_CURRENT.padY, side, DIALOG_CURRENT.padY);
    // The background depends on the theme as well, so a repaint is requested along with the new
    // margins.
    update();
}

void MDialogCurrent::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    if (filled())
        p.fillPath(Kit::rounded(QRectF(rect()), SecKit::CARDS.rowRadius), W::c().darkBox.now());
    else
        p.fillRect(QRectF(0, 0, width(), SecKit::CARDS.divider), W::c().divider.now());
}
