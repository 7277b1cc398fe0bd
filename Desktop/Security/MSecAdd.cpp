/*
 * Lays out an icon and a title in one colour as a clickable row, with its side padding taken from
 * SecKit::CARDS so that it lines up with the head of an MSecBox. setDisabled keeps the flag, the
 * widget's enabled state and the dimming in step, so disable the row through it and not through
 * setEnabled.
 */
#include "Desktop/Security/MSecAdd.h"

#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/SecKit.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>

namespace {
struct SecAddStyle
{
    int padTop = 13;
    int padBottom = 14;
    int gap = 8; // between the icon and the title
    qreal icon = 18; // the row's icon
};
const SecAddStyle SEC_ADD;
} // namespace

MSecAdd::MSecAdd(const QString &title, const IconDef &icon, bool crit, std::function<void()> action, QWidget *parent)
    : MHandButton(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const Color ink = crit ? W::c().danger : W::c().accent;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(SecKit::CARDS.boxSide, SEC_ADD.padTop, SecKit::CARDS.boxSide, SEC_ADD.padBottom);
    row->setSpacing(SEC_ADD.gap);
    row->addWidget(new MIcon(icon, SEC_ADD.icon, ink, false, this), 0, Qt::AlignVCenter);
    label = SecKit::text(title, Type::body.at(Type::SEMIBOLD), ink, this);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    setAction([this, action = std::move(action)] {
        if (!off && action)
            action();
    });
}

void MSecAdd::setDisabled(bool disabled)
{
    if (disabled == off)
        return;
    off = disabled;
    setEnabled(!disabled);
    if (disabled) {
        auto *dim = new QGraphicsOpacityEffect(this);
        dim->setOpacity(0.45);
        // The widget takes ownership of the effect, and installing nullptr below deletes it, so
        // none pile up over repeated switches.
        setGraphicsEffect(dim);
    } else {
        setGraphicsEffect(nullptr);
    }
}

// Deliberately empty: it replaces the base class's painting, and only the child widgets show.
void MSecAdd::paintEvent(QPaintEvent *)
{
}
