/*
 * Stacks the lines it is given in a padded vertical layout and paints a rounded ground beneath
 * them.
 */
#include "Desktop/Desk/MDeskKVBox.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {
struct KVBoxStyle
{
    int gap = 8;
    int pad = 12;
    qreal radius = 9;
};
const KVBoxStyle KVBOX;
} // namespace

MDeskKVBox::MDeskKVBox(QWidget *parent) : QWidget(parent), box(new QVBoxLayout(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    box->setContentsMargins(KVBOX.pad, KVBOX.pad, KVBOX.pad, KVBOX.pad);
    box->setSpacing(KVBOX.gap);
}

void MDeskKVBox::addWidget(QWidget *line)
{
    // The layout makes the line a child of this box, which deletes it in the end.
    box->addWidget(line);
}

void MDeskKVBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), KVBOX.radius), QColor(W::c().deskBg));
}
