/*
 * Lays out one label and value pair once, in the constructor: an optional rule, then a padded row.
 * The two texts stay reachable through the accessors, and the ltr flag decides which text helper
 * builds the value.
 */
#include "Desktop/Security/MSoftKv.h"

#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/SecKit.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
struct SoftKvStyle
{
    int padY = 11;
    int gap = 14; // between the key and its value
};
const SoftKvStyle SOFT_KV;
} // namespace

MSoftKv::MSoftKv(const QString &label, const QString &value, bool first, bool ltr, QWidget *parent)
    : QWidget(parent), ruled(!first)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    if (!first)
        col->addWidget(new MRowLine(this));
    // The padding sits on the row and not on the column, so the rule keeps the full width and
    // touches the top edge.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, SOFT_KV.padY, 0, SOFT_KV.padY);
    row->setSpacing(SOFT_KV.gap);
    key = SecKit::text(label, Type::control.at(Type::REGULAR), W::c().sub, this);
    row->addWidget(key);
    // The stretch takes the spare width, which pushes label and value to opposite ends.
    row->addStretch(1);
    if (ltr) {
        val = SecKit::ltrText(value, Type::control, W::c().ink, this);
    } else {
        val = SecKit::text(value, Type::control, W::c().ink, this);
        val->setLayoutDirection(SecKit::langDirection());
    }
    row->addWidget(val);
    col->addLayout(row);
}
