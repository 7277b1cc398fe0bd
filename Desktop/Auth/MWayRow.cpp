#include "Desktop/Auth/MWayRow.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/HoverRow.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>

namespace {
struct WayStyle
{
    qreal icon = 20;
    Type::Face title = Type::body.at(Type::MEDIUM);
    int gap = 12, pad = 12;
    qreal hoverRadius = 8;
    Color iconTint = W::c().icon;
    Color ink = W::c().ink;
    Color hover = W::c().wash;
};
const WayStyle WAY;
} // namespace

MWayRow::MWayRow(const QString &title, const IconDef &icon, QWidget *parent)
    : MHandButton(parent), source(title), glyph(new MIcon(icon, WAY.icon, WAY.iconTint, false, this)),
      label(new MText(title, this))
{
    const WayStyle &s = WAY;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Kit::speak(this, title);
    label->setFont(s.title);
    label->setColor(s.ink);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(s.pad, s.pad, s.pad, s.pad);
    row->setSpacing(s.gap);
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    // The title keeps to its own width, so that it sits at the leading side.
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    hoverRow(this, s.hoverRadius, s.hover);
}
