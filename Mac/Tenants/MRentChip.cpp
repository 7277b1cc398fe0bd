/*
 * Shows a rent month's phrase in a coloured capsule. setMonth() turns the month into a RentChip
 * through rentChip(), and both the size hint and the painting read that stored chip. An empty text
 * hides the widget and gives it a zero size.
 */
#include "Mac/Tenants/MRentChip.h"

#include "Mac/Components/Kit.h"
#include "Mac/Tenants/RentStyle.h"

#include <QFontMetricsF>
#include <QPainter>

MRentChip::MRentChip(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setVisible(false);
}

void MRentChip::setMonth(const std::optional<RentalMonth> &m)
{
    RentChip next = rentChip(m);
    // An unchanged chip skips the new layout pass and repaint.
    if (next == chip_)
        return;
    chip_ = std::move(next);
    setAccessibleName(chip_.text);
    setVisible(!chip_.text.isEmpty());
    // The size policy is fixed, so the layout must be told that the hint has changed with the
    // text.
    updateGeometry();
    update();
}

QSize MRentChip::sizeHint() const
{
    if (chip_.text.isEmpty())
        return QSize(0, 0);
    const RentStyle &st = rentStyle();
    const QFontMetricsF fm(Kit::font(st.chip));
    return QSize(qCeil(fm.horizontalAdvance(chip_.text) + 2 * st.chipPadH), qCeil(fm.height() + 2 * st.chipPadV));
}

void MRentChip::paintEvent(QPaintEvent *)
{
    if (chip_.text.isEmpty())
        return;
    const RentStyle &st = rentStyle();
    const Palette &c = W::c();
    // Neutral keeps these two colours; the other tones replace both.
    Color ink = c.sub;
    Color fill = c.soft;
    switch (chip_.tone) {
    case RentTone::Green:
        ink = c.rentGreenInk;
        fill = c.rentGreenFill;
        break;
    case RentTone::Amber:
        ink = c.rentAmberInk;
        fill = c.rentAmberFill;
        break;
    case RentTone::Red:
        ink = c.rentRedInk;
        fill = c.rentRedFill;
        break;
    case RentTone::Neutral:
        break;
    }
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRectF box(rect());
    p.fillPath(Kit::rounded(box, box.height() / 2), fill.now());
    p.setFont(Kit::font(st.chip));
    p.setPen(ink.now());
    p.drawText(box, Qt::AlignCenter, chip_.text);
}
