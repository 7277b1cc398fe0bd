#include "Desktop/Rentals/MRentChip.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Rentals/RentStyle.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

MRentChip::MRentChip(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setVisible(false);
}

void MRentChip::setMonth(const std::optional<RentalMonth> &m)
{
    // The chip's words are the language's: made again when it changes.
    Kit::followLang(this, [this, m] { showChip(rentChip(m)); });
}

void MRentChip::showIfPlaced()
{
    // A chip given its month before it is put in a layout has no parent yet: shown
    // then, it would be a window of its own, which takes the keyboard from the
    // program's window (and leaves none active when it goes into the layout).
    if (parentWidget())
        setVisible(!chip_.text.isEmpty());
}

bool MRentChip::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        showIfPlaced();
    return QWidget::event(event);
}

void MRentChip::showChip(RentChip next)
{
    if (next == chip_)
        return;
    chip_ = std::move(next);
    setAccessibleName(chip_.text);
    showIfPlaced();
    updateGeometry();
    update();
}

QSizeF MRentChip::chipSize(const RentChip &chip)
{
    if (chip.text.isEmpty())
        return QSizeF(0, 0);
    const RentStyle &st = rentStyle();
    static const QFont font = Kit::font(rentStyle().chip);
    static const qreal height = QFontMetricsF(font).height();
    return QSizeF(Kit::textWidth(chip.text, font) + 2 * st.chipPadH, height + 2 * st.chipPadV);
}

QSize MRentChip::sizeHint() const
{
    const QSizeF s = chipSize(chip_);
    return QSize(qCeil(s.width()), qCeil(s.height()));
}

void MRentChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    paintChip(p, QRectF(rect()), chip_);
}

void MRentChip::paintChip(QPainter &p, const QRectF &box, const RentChip &chip)
{
    if (chip.text.isEmpty())
        return;
    const Palette &c = W::c();
    Color ink = c.sub;
    Color fill = c.soft;
    switch (chip.tone) {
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
    static const QFont font = Kit::font(rentStyle().chip);
    p.fillPath(Kit::rounded(box, box.height() / 2), fill.now());
    p.setFont(font);
    p.setPen(ink.now());
    // A pill its column narrows keeps its text inside it.
    Kit::drawLine(p, box, Qt::AlignCenter, Kit::elide(chip.text, font, box.width() - 2 * rentStyle().chipPadH));
}
