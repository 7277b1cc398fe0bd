/*
 * Paints the wordmark at a fixed height or, when none is given, across whatever size the layout
 * gives. The setters change only how it looks, so each one asks for a repaint and leaves the
 * geometry alone.
 */
#include "Desktop/Icons/MirulLogo.h"

#include "Desktop/Style/Theme.h"
#include "Shared/Logo.h"

#include <QPainter>
#include <QtMath>

namespace {
constexpr qreal DEFAULT_HEIGHT = 34; // the size the document page shows it at
}

MirulLogo::MirulLogo(std::optional<qreal> height, const Color &ink, bool devDot, std::optional<qreal> fill,
                     QWidget *parent)
    : QWidget(parent), logoHeight(height), ink(ink), devDot(devDot), fill(fill)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QStringLiteral("Pelvo"));
    if (logoHeight)
        setFixedSize(sizeHint());
}

void MirulLogo::setInk(const Color &color)
{
    ink = color;
    update();
}

void MirulLogo::setFill(std::optional<qreal> level)
{
    fill = level;
    update();
}

void MirulLogo::setDevDot(bool on)
{
    devDot = on;
    update();
}

QSize MirulLogo::sizeHint() const
{
    // Rounded up so that the drawing is never cut: 34 high gives about 135.9 wide, hence 136 × 34.
    const qreal h = logoHeight.value_or(DEFAULT_HEIGHT);
    return QSize(qCeil(h * Logo::MIRUL_ASPECT), qCeil(h));
}

void MirulLogo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QSizeF canvas = size();
    if (logoHeight) {
        canvas = QSizeF(*logoHeight * Logo::MIRUL_ASPECT, *logoHeight);
        // The widget has whole pixels and the canvas does not; half of the difference goes on each
        // side.
        p.translate((width() - canvas.width()) / 2, (height() - canvas.height()) / 2);
    }
    const bool dark = Theme::shared().dark();
    Logo::drawMirulLogo(p, canvas, ink.resolve(dark), devDot, fill, dark);
}
