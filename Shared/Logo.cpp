#include "Shared/Logo.h"

#include "Shared/SvgPath.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The wordmark's first letter: a stem and a bowl with its counter cut out.
const QString MARK_TEXT = QStringLiteral("M0 18H40Q68.7 18 68.7 44Q68.7 70 40 70H17V100H0Z"
                                         "M17 33V55H39Q52.5 55 52.5 44Q52.5 33 39 33Z");
// The letters after it, stroked: the e (an arc of radius 23.6 about (110.8, 71)
// closed by its bar), the l, the flat-bottomed v and a closing tick; the o is
// WORD_O. The v's corners stay within the design's bottom at miter limit 4.
const QString WORD_TEXT = QStringLiteral("M87.2 71H134.4A23.6 23.6 0 1 0 127.49 87.69"
                                         "M153 18V100"
                                         "M167 47.4L183 94.6H191L207 47.4"
                                         "M278 72L293.5 87.5L321 56");
// The brand letter of the application icon: a B with both counters cut out.
const QString LETTER_TEXT = QStringLiteral("M31.5 26H64Q84 26 84 43Q84 53 76 57.5Q88.5 62 88.5 76Q88.5 94 66 94H31.5Z"
                                           "M47 39V51.5H62Q68.5 51.5 68.5 45.25Q68.5 39 62 39Z"
                                           "M47 64V81H65Q73 81 73 72.5Q73 64 65 64Z");
const QString HANDS_TEXT = QStringLiteral("M87 74.5V86L94.5 91.5");

constexpr qreal WORD_WIDTH = 13;
constexpr qreal WORD_MITER = 4;
constexpr qreal PALE_INK = 0.16;       // opacity of the unfilled first letter
constexpr qreal LEVEL_EMPTY = 110;     // a level under the letter: nothing coloured
constexpr qreal LEVEL_SPAN = 92;       // from the empty level up to the letter's top
constexpr qreal LEVEL_FADE = 10;       // the colour fades out over this much above the level
const QRectF LAYER_MASK(0, 0, 80, 120);

constexpr qreal ICON_RADIUS = 27;
constexpr qreal LETTER_TOP = 26;
constexpr qreal LETTER_BOTTOM = 94;
const QPointF BADGE_AT(90.5, 88.5);
const QPointF BADGE_CENTRE(87, 86);
constexpr qreal BADGE_SCALE = 0.884;
const QRectF BADGE_FACE(65, 64, 44, 44);
constexpr qreal BADGE_RIM = 5;
constexpr qreal HANDS_WIDTH = 4.2;
constexpr qreal HANDS_MITER = 10;
const QRectF BADGE_PIN(84.4, 83.4, 5.2, 5.2);

QPainterPath nonZero(QPainterPath path)
{
    path.setFillRule(Qt::WindingFill);
    return path;
}

// The scale from the painter's coordinates to device pixels, for layers drawn
// off to the side at the resolution they will be shown at.
qreal deviceScale(const QPainter &p)
{
    const QTransform t = p.deviceTransform();
    const qreal s = std::sqrt(std::abs(t.determinant()));
    return s > 0 && std::isfinite(s) ? s : 1;
}

} // namespace

QLinearGradient Logo::MIRUL_FILL(QPointF from, QPointF to, bool dark)
{
    QLinearGradient g(from, to);
    g.setColorAt(0.25, MIRUL_BLUE);
    g.setColorAt(0.75, MIRUL_GREEN.resolve(dark));
    g.setSpread(QGradient::PadSpread);
    return g;
}

const QPainterPath &Logo::MIRUL_MARK()
{
    static const QPainterPath path = nonZero(SvgPath::parse(MARK_TEXT));
    return path;
}

const QPainterPath &Logo::WORD_LINES()
{
    static const QPainterPath path = SvgPath::parse(WORD_TEXT);
    return path;
}

const QPainterPath &Logo::WORD_O()
{
    static const QPainterPath path = [] {
        QPainterPath o;
        o.addEllipse(QRectF(217.2, 47.4, 47.2, 47.2));
        return o;
    }();
    return path;
}

QPen Logo::WORD_STROKE(const QColor &ink)
{
    QPen pen(ink, WORD_WIDTH, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(WORD_MITER);
    return pen;
}

const QPainterPath &Logo::BIXOL_LETTER()
{
    static const QPainterPath path = nonZero(SvgPath::parse(LETTER_TEXT));
    return path;
}

const QPainterPath &Logo::BIXOL_HANDS()
{
    static const QPainterPath path = SvgPath::parse(HANDS_TEXT);
    return path;
}

const QList<std::pair<QPainterPath, QColor>> &Logo::GOOGLE_G()
{
    // The G as Google publishes it for sign-in buttons, in its 48 × 48 box.
    static const QList<std::pair<QPainterPath, QColor>> parts{
        {nonZero(SvgPath::parse(QStringLiteral(
             "M24 9.5c3.54 0 6.71 1.22 9.21 3.6l6.85-6.85C35.9 2.38 30.47 0 24 0 14.62 0 6.51 5.38 2.56 13.22"
             "l7.98 6.19C12.43 13.72 17.74 9.5 24 9.5z"))),
         QColor(234, 67, 53)},
        {nonZero(SvgPath::parse(QStringLiteral(
             "M46.98 24.55c0-1.57-.15-3.09-.38-4.55H24v9.02h12.94c-.58 2.96-2.26 5.48-4.78 7.18l7.73 6"
             "c4.51-4.18 7.09-10.36 7.09-17.65z"))),
         QColor(66, 133, 244)},
        {nonZero(SvgPath::parse(QStringLiteral(
             "M10.53 28.59c-.48-1.45-.76-2.99-.76-4.59s.27-3.14.76-4.59l-7.98-6.19C.92 16.46 0 20.12 0 24"
             "c0 3.88.92 7.54 2.56 10.78l7.97-6.19z"))),
         QColor(251, 188, 5)},
        {nonZero(SvgPath::parse(QStringLiteral(
             "M24 48c6.48 0 11.93-2.13 15.89-5.81l-7.73-6c-2.15 1.45-4.92 2.3-8.16 2.3-6.26 0-11.57-4.22-13.47-9.91"
             "l-7.98 6.19C6.51 42.62 14.62 48 24 48z"))),
         QColor(52, 168, 83)},
    };
    return parts;
}

qreal Logo::fillLevel(qreal f)
{
    if (!(f > 0)) // also a NaN: nothing coloured
        return LEVEL_EMPTY;
    return LEVEL_EMPTY - LEVEL_SPAN * std::min(f, 1.0);
}

void Logo::drawMirulLogo(QPainter &p, QSizeF canvas, const QColor &ink, bool devDot, std::optional<qreal> fill,
                         bool dark)
{
    if (!(canvas.height() > 0))
        return;
    const qreal scale = canvas.height() / MIRUL_HEIGHT;
    const QTransform design = QTransform::fromScale(scale, scale).translate(0, -MIRUL_TOP);
    const QLinearGradient shading = MIRUL_FILL(QPointF(0, MIRUL_TOP), QPointF(0, MIRUL_BOTTOM), dark);

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setLayoutDirection(Qt::LeftToRight);
    p.setPen(Qt::NoPen);

    if (!fill) {
        p.setTransform(design, true);
        p.fillPath(MIRUL_MARK(), shading);
    } else {
        QColor pale = ink;
        pale.setAlphaF(float(ink.alphaF() * PALE_INK));
        p.save();
        p.setTransform(design, true);
        p.fillPath(MIRUL_MARK(), pale);
        p.restore();

        // The coloured letter in a layer of its own, faded out above the level,
        // then laid over the pale one.
        const qreal level = fillLevel(*fill);
        const qreal px = deviceScale(p);
        const QSize layerSize(qMax(1, int(std::ceil(canvas.width() * px))),
                              qMax(1, int(std::ceil(canvas.height() * px))));
        QImage layer(layerSize, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter lp(&layer);
            lp.setRenderHint(QPainter::Antialiasing, true);
            lp.setTransform(design * QTransform::fromScale(px, px));
            lp.fillPath(MIRUL_MARK(), shading);
            QLinearGradient mask(QPointF(0, level - LEVEL_FADE), QPointF(0, level));
            mask.setColorAt(0, Qt::transparent);
            mask.setColorAt(1, Qt::black);
            lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            lp.fillRect(LAYER_MASK, mask);
        }
        layer.setDevicePixelRatio(px);
        p.drawImage(QPointF(0, 0), layer);
        p.setTransform(design, true);
    }

    p.strokePath(WORD_LINES(), WORD_STROKE(ink));
    p.strokePath(WORD_O(), WORD_STROKE(ink));
    if (devDot) {
        p.setBrush(DEV_DOT_YELLOW);
        p.drawEllipse(DEV_DOT);
    }
    p.restore();
}

void Logo::drawBixolAppIcon(QPainter &p, QSizeF canvas, bool dark)
{
    if (!(canvas.height() > 0))
        return;
    const qreal scale = canvas.height() / BIXOL_BOX;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setLayoutDirection(Qt::LeftToRight);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(MIRUL_NAVY);
    p.drawRoundedRect(QRectF(0, 0, BIXOL_BOX, BIXOL_BOX), ICON_RADIUS, ICON_RADIUS);
    p.fillPath(BIXOL_LETTER(), MIRUL_FILL(QPointF(0, LETTER_TOP), QPointF(0, LETTER_BOTTOM), dark));

    p.translate(BADGE_AT);
    p.scale(BADGE_SCALE, BADGE_SCALE);
    p.translate(-BADGE_CENTRE);
    p.setBrush(Qt::white);
    p.setPen(QPen(MIRUL_NAVY, BADGE_RIM));
    p.drawEllipse(BADGE_FACE);
    QPen hands(MIRUL_NAVY, HANDS_WIDTH, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    hands.setMiterLimit(HANDS_MITER);
    p.strokePath(BIXOL_HANDS(), hands);
    p.setPen(Qt::NoPen);
    p.setBrush(MIRUL_NAVY);
    p.drawEllipse(BADGE_PIN);
    p.restore();
}

void Logo::drawGoogleG(QPainter &p, QSizeF canvas)
{
    if (!(canvas.height() > 0))
        return;
    const qreal scale = canvas.height() / GOOGLE_BOX;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setLayoutDirection(Qt::LeftToRight);
    p.scale(scale, scale);
    for (const auto &[path, colour] : GOOGLE_G())
        p.fillPath(path, colour);
    p.restore();
}
