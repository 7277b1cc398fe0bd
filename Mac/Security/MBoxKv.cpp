/*
 * Lays out one row with a label on the leading side and a given widget on the trailing side,
 * pushed apart by a stretch.
 */
#include "Mac/Security/MBoxKv.h"

#include "Mac/Components/MText.h"
#include "Mac/Palette.h"
#include "Mac/Security/SecKit.h"

#include <QHBoxLayout>

MBoxKv::MBoxKv(const QString &label, QWidget *value, QWidget *parent) : QWidget(parent), val(value)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(14);
    key = SecKit::text(label, Type::label, W::c().sub, this);
    row->addWidget(key, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // The row takes over the caller's widget.
    value->setParent(this);
    row->addWidget(value, 0, Qt::AlignVCenter);
}
