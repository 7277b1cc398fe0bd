/*
 * Centres a caption between two equal stretches and slots later controls in under it, so that the
 * whole group stays centred.
 */
#include "Mac/App/MAppPlaceholder.h"

#include "Mac/Components/MText.h"
#include "Mac/Palette.h"

#include <QVBoxLayout>

MAppPlaceholder::MAppPlaceholder(const QString &text, QWidget *parent)
    : QWidget(parent), label(text), box(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("placeholder"));
    box->setSpacing(12);
    box->addStretch(1);
    auto *caption = new MText(text, this);
    caption->setFont(13.09, 400);
    caption->setColor(W::c().sub);
    caption->setAlign(MText::Align::Center);
    caption->setMaxLines(0);
    box->addWidget(caption);
    box->addStretch(1);
}

void MAppPlaceholder::addWidget(QWidget *widget)
{
    // The bottom stretch is the last item, so the new control goes in just before it: with three
    // items, at index 2.
    box->insertWidget(box->count() - 1, widget, 0, Qt::AlignHCenter);
}
