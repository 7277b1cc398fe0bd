/*
 * Paints a circle with the first letter of a name centred in it.
 */
#include "Mac/Wizard/WizardStandIns.h"

#include "Core/data/ClientSearch.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/MSheet.h"
#include "Mac/Components/MText.h"
#include "Mac/Palette.h"

#include <QPainter>

#include <cmath>

WizBadge::WizBadge(const QString &name, qreal size, QWidget *parent)
    : QWidget(parent), name(name), diameter(size)
{
    // Rounded up so that a fractional circle is not cut: 41.5 takes 42 pixels.
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize WizBadge::sizeHint() const
{
    return QSize(int(std::ceil(diameter)), int(std::ceil(diameter)));
}

void WizBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRectF box(0, 0, diameter, diameter);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(W::c().avatar));
    p.drawEllipse(box);
    const QString letter = firstLetter(name);
    // A name that yields no letter leaves the plain circle.
    if (letter.isEmpty())
        return;
    // The letter scales with the circle: a diameter of 42 gives 15.3.
    p.setFont(Kit::font(diameter * 18 / 42 * 0.85, Type::MEDIUM));
    p.setPen(QColor(W::c().white));
    p.drawText(box, Qt::AlignCenter, letter);
}
