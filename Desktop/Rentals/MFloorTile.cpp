/*
 * Paints a rounded amber square and leaves the icon to a centred child widget, with the side and
 * the corner radius both read from rentalFormStyle().
 */
#include "Desktop/Rentals/MFloorTile.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Rentals/RentalFormStyle.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QPainter>

MFloorTile::MFloorTile(QWidget *parent) : QWidget(parent)
{
    const RentalFormStyle &st = rentalFormStyle();
    setFixedSize(sizeHint());
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new MIcon(Icons::Layers(), st.tileIcon, W::c().rentAmberInk), 0, Qt::AlignCenter);
}

QSize MFloorTile::sizeHint() const
{
    // The side is cut to whole pixels, so 28.6 would give 28 by 28, and the constructor fixes the
    // widget to that size.
    const qreal side = rentalFormStyle().tile;
    return QSize(int(side), int(side));
}

void MFloorTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), rentalFormStyle().tileRadius), QColor(W::c().rentAmberFill));
}
