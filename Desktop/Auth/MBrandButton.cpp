/*
 * Draws a sign-in button as one centred row, mark then title, over a filled shape. The brand given
 * at construction picks the mark, its gap, the colours and the text. One shared set of measures
 * serves both the size hints and the painting, so the room asked for matches what is drawn. The
 * title stays Hebrew source text and is translated each time it is measured or painted.
 */
#include "Desktop/Auth/MBrandButton.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Style/Color.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Logo.h"
#include "Shared/SvgPath.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {
// Colours are held unresolved here; paintEvent asks each one for its present value with now(), so
// no painted colour is stored in the button.
struct BrandStyle
{
    qreal height = 42;
    Type::Face title = Type::small;
    qreal appleMark = 17, appleGap = 8;
    qreal appleBox = 24; // the apple mark's design box
    qreal googleMark = 20, googleGap = 10;
    qreal googleRadius = 7;
    qreal outline = 1;
    int side = 32;   // the button's width beyond its mark and title
    int least = 80;  // its width at its narrowest
    Color appleFill = W::c().brandFill;
    Color appleInk = W::c().brandInk;
    Color googleFill = W::c().card;
    Color googleLine = W::c().stroke;
    Color googleInk = W::c().ink;
};
const BrandStyle BRAND;

// The apple mark in a 24-unit box: the fruit with its bite and the leaf above.
const QPainterPath &appleMark()
{
    // Parsed on the first call and kept, since the path is the same for each paint.
    static const QPainterPath path = SvgPath::parse(QStringLiteral(
        "M16.52 12.62c-.02-2.3 1.88-3.4 1.96-3.46-1.07-1.56-2.73-1.78-3.32-1.8-1.41-.14-2.76.83-3.47.83"
        "-.72 0-1.82-.81-2.99-.79-1.54.02-2.96.9-3.75 2.27-1.6 2.78-.41 6.89 1.15 9.14.76 1.1 1.67 2.34"
        " 2.86 2.29 1.15-.05 1.58-.74 2.97-.74 1.38 0 1.78.74 2.99.72 1.24-.02 2.02-1.12 2.77-2.23.88-1.28"
        " 1.24-2.52 1.26-2.58-.03-.01-2.41-.93-2.43-3.65zM14.25 5.86c.63-.77 1.06-1.83.94-2.9-.91.04-2.02"
        ".61-2.67 1.37-.59.68-1.1 1.77-.96 2.81 1.02.08 2.06-.52 2.69-1.28z"));
    return path;
}
} // namespace

MBrandButton::MBrandButton(Brand brand, QWidget *parent) : MHandButton(parent), kind(brand)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(BRAND.height));
    Kit::speak(this, title());
}

QString MBrandButton::title() const
{
    // These are the source texts that I18n::t looks up, so changing one here also changes the key
    // of its translation.
    return kind == Brand::apple ? QStringLiteral("המשך עם Apple") : QStringLiteral("המשך עם Google");
}

QSize MBrandButton::sizeHint() const
{
    const BrandStyle &s = BRAND;
    const qreal mark = kind == Brand::apple ? s.appleMark + s.appleGap : s.googleMark + s.googleGap;
    // With a shown title 100 wide, the apple button asks for 17 + 8 + 100 + 32 = 157. Rounding up
    // keeps a fraction of a pixel from being lost.
    const qreal text = QFontMetricsF(Kit::font(s.title)).horizontalAdvance(I18n::t(title()));
    return QSize(qCeil(mark + text) + s.side, int(s.height));
}

QSize MBrandButton::minimumSizeHint() const
{
    // When space is short the title gives way, not the mark: at 80 wide the apple button has 80 -
    // 17 - 8 = 55 left for text, and paintEvent elides it.
    return QSize(BRAND.least, int(BRAND.height));
}

void MBrandButton::paintEvent(QPaintEvent *)
{
    const BrandStyle &s = BRAND;
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRectF box(rect());
    const bool apple = kind == Brand::apple;
    if (apple) {
        p.fillPath(Kit::rounded(box, Kit::CAPSULE), s.appleFill.now());
    } else {
        p.fillPath(Kit::rounded(box, s.googleRadius), s.googleFill.now());
        Kit::strokeRounded(p, box, s.googleRadius, s.outline, s.googleLine.now(), true);
    }

    const QFont f = Kit::font(s.title);
    const QString shown = I18n::t(title());
    // The extra pixel keeps rounding from eliding a title that just fits.
    const qreal textW = QFontMetricsF(f).horizontalAdvance(shown) + 1;
    const qreal mark = apple ? s.appleMark : s.googleMark;
    const qreal gap = apple ? s.appleGap : s.googleGap;
    // Capping the row at the button's width keeps left from going below 0. In a box 300 wide with
    // textW 100, the apple row is 125, starts at 87.5 and has its title at 112.5.
    const qreal rowW = qMin(mark + gap + textW, box.width());
    const qreal left = (box.width() - rowW) / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // In reading order: the mark first, then the title.
    const QRectF markBox = Kit::mirrored(QRectF(left, (box.height() - mark) / 2, mark, mark), box.width(), rtl);
    const QRectF textBox = Kit::mirrored(QRectF(left + mark + gap, 0, rowW - mark - gap, box.height()),
                                         box.width(), rtl);
    const QColor ink = apple ? s.appleInk.now() : s.googleInk.now();
    if (apple) {
        // The path is in 24-unit coordinates, so it is scaled by 17 / 24. Without the restore the
        // title below would be shifted and shrunk too.
        p.save();
        p.translate(markBox.topLeft());
        p.scale(mark / s.appleBox, mark / s.appleBox);
        p.fillPath(appleMark(), ink);
        p.restore();
    } else {
        p.save();
        p.translate(markBox.topLeft());
        Logo::drawGoogleG(p, markBox.size());
        p.restore();
    }
    p.setFont(f);
    p.setPen(ink);
    p.drawText(textBox, Qt::AlignCenter, Kit::elide(shown, f, textBox.width()));
}
