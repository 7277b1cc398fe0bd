/*
 * Builds the pieces the business settings page is put together from: plain column and row
 * containers, text fields, read-only values, titled boxes and a clickable row. The free functions
 * return new widgets without a parent, so the caller must place each one in a layout or give it a
 * parent. Sizes come from the shared BIZ constants, and the two painted classes look up their
 * background colour at every paint.
 */
#include "Desktop/Settings/BusinessKit.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Components/MGroupBox.h"
#include "Desktop/Components/MTint.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace BusinessKit {

QWidget *vstack(int spacing)
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    return w;
}

// The cast is unchecked: `w` must carry a QVBoxLayout, as the widgets from vstack do.
QVBoxLayout *vbox(QWidget *w)
{
    return static_cast<QVBoxLayout *>(w->layout());
}

QWidget *pair(QWidget *first, QWidget *second, Qt::Alignment align)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(align == Qt::AlignTop ? BIZ.pairTop : BIZ.pairCentre);
    row->addWidget(first, 1, align);
    // A second widget with a capped width gets stretch 0, so the first takes the spare room;
    // without a cap both share it equally. The cap is read once, so it must be set before this
    // call.
    row->addWidget(second, second->maximumWidth() < QWIDGETSIZE_MAX ? 0 : 1, align);
    return w;
}

MFloatField *floatField(const QString &label, const QString &text, const char *name,
                        std::function<void(const QString &)> set)
{
    auto *f = new MFloatField(label, W::c().card);
    f->setObjectName(QLatin1String(name));
    f->setText(text);
    // Connected after setText, so the initial text is not reported as an edit. An empty `set`
    // stays unconnected, since calling an empty std::function throws.
    if (set)
        QObject::connect(f, &MFloatField::textChanged, f, [set = std::move(set)](const QString &t) { set(t); });
    return f;
}

QWidget *locked(const QString &label, const QString &value)
{
    QWidget *w = vstack(BIZ.lockedLines);
    vbox(w)->addWidget(Kit::text(label, BIZ.lockedLabel, W::c().iconSoft));
    auto *row = new QHBoxLayout;
    row->setSpacing(BIZ.lockGap);
    auto *lock = new MIcon(Icons::Lock(), BIZ.lockIcon, W::c().iconSoft);
    row->addWidget(lock);
    row->addWidget(Kit::text(value, BIZ.lockedValue, W::c().ink, {.verbatim = true}), 1);
    vbox(w)->addLayout(row);
    return w;
}

SetBox::SetBox(const QString &title, const IconDef &icon, const MTintPair &tint, QWidget *parent) : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(BIZ.side, BIZ.boxTop, BIZ.side, BIZ.boxBottom);
    col->setSpacing(0);
    auto *head = new QHBoxLayout;
    head->setSpacing(BIZ.boxHeadGap);
    head->addWidget(new MGroupTile(icon, tint.tint, tint.wash));
    head->addWidget(Kit::text(title, BIZ.boxTitle, W::c().ink), 1);
    col->addLayout(head);
    col->addSpacing(BIZ.boxHeadBelow);
    // The items have a layout of their own so that the 18 gap falls only between them; the outer
    // column keeps spacing 0 and explicit gaps.
    items = new QVBoxLayout;
    items->setSpacing(BIZ.fieldGap);
    col->addLayout(items);
}

void SetBox::add(QWidget *item)
{
    items->addWidget(item);
}

// The stretch goes into the outer column, below the items, and takes the extra height when the box
// is taller than its content. Items added later still land above it.
void SetBox::finish()
{
    static_cast<QVBoxLayout *>(layout())->addStretch(1);
}

void SetBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), BIZ.boxRadius), QColor(W::c().card));
}

BlueRow::BlueRow(const QString &title, const QString &sub, QWidget *parent) : MHandButton(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(BIZ.side, BIZ.rowPadY, BIZ.side, BIZ.rowPadY);
    col->setSpacing(BIZ.rowLines);
    col->addWidget(Kit::text(title, BIZ.rowTitle, W::c().accent, {.lines = 0}));
    col->addWidget(Kit::text(sub, BIZ.rowSub, W::c().sub, {.lines = 0}));
    // Named by the words it shows, in the interface's language when asked.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void BlueRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), BIZ.blueRowRadius), QColor(MTint::blue().wash));
}

} // namespace BusinessKit
