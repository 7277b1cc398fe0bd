/*
 * Builds one key and value line: a label made from a string on one side, a ready-made widget on
 * the other, with the stretch between them taking the spare width.
 */
#include "Desktop/Security/MBoxKv.h"

#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/SecKit.h"

#include <QHBoxLayout>

namespace {
struct BoxKvStyle
{
    int padY = 12;
    int gap = 14; // between the key and its value
};
const BoxKvStyle BOX_KV;
} // namespace

MBoxKv::MBoxKv(const QString &label, QWidget *value, QWidget *parent) : QWidget(parent), val(value)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(SecKit::CARDS.boxSide, BOX_KV.padY, SecKit::CARDS.boxSide, BOX_KV.padY);
    row->setSpacing(BOX_KV.gap);
    key = SecKit::text(label, Type::label, W::c().sub, this);
    row->addWidget(key, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // The line takes ownership of the caller's widget here, so value must not be null and goes
    // away with the line.
    value->setParent(this);
    row->addWidget(value, 0, Qt::AlignVCenter);
}
