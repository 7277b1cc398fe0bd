#include "Desktop/Components/Kit.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>

#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/TabOrder.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Style/Theme.h"

#include <QApplication>
#include <QCache>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRawFont>
#include <QVarLengthArray>
#include <QVBoxLayout>
#include <QStaticText>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace Kit {

MText *text(const QString &source, const Type::Face &face, const Color &color, const TextLook &look)
{
    auto *t = new MText(source, look.parent);
    t->setVerbatim(look.verbatim);
    t->setFont(face);
    t->setColor(color);
    t->setMaxLines(look.lines);
    return t;
}

MText *errorText(const QString &source, const Type::Face &face, const TextLook &look)
{
    MText *t = text(source, face, W::c().danger, look);
    KitAccess::markMessage(t);
    return t;
}

MText *composed(std::function<QString()> make, const Type::Face &face, const Color &color, const TextLook &look)
{
    auto *t = new MText(QString(), look.parent);
    t->setFont(face);
    t->setColor(color);
    t->setMaxLines(look.lines);
    t->compose(std::move(make));
    return t;
}

QFont font(qreal px, qreal weight)
{
    return RubikFont::ctFont(px, weight);
}

QFont font(const Type::Face &face)
{
    return RubikFont::ctFont(face.px, face.weight);
}

void useInterfaceFont()
{
    QApplication::setFont(font(Type::deskBody));
}

QFont pageFont(qreal nominal, qreal weight)
{
    return RubikFont::pageFont(nominal, weight);
}

bool rtlLang()
{
    return Theme::rtl();
}

QRectF mirrored(const QRectF &logical, qreal outerWidth, bool rtl)
{
    if (!rtl)
        return logical;
    return QRectF(outerWidth - logical.x() - logical.width(), logical.y(), logical.width(),
                  logical.height());
}

qreal mirroredX(qreal logicalX, qreal width, qreal outerWidth, bool rtl)
{
    return rtl ? outerWidth - logicalX - width : logicalX;
}

HighQuality::HighQuality(QPainter &p) : painter(p), before(p.renderHints())
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

HighQuality::~HighQuality()
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform, false);
    painter.setRenderHints(before, true);
}

QPainterPath rounded(const QRectF &r, qreal radius)
{
    QPainterPath path;
    const qreal k = qMax<qreal>(0, qMin(radius, qMin(r.width(), r.height()) / 2));
    path.addRoundedRect(r, k, k);
    return path;
}

void strokeRounded(QPainter &p, const QRectF &r, qreal radius, qreal width, const QColor &color,
                   bool inside)
{
    const qreal inset = inside ? width / 2 : 0;
    const QRectF shape = r.adjusted(inset, inset, -inset, -inset);
    QPen pen(color, width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    p.save();
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(rounded(shape, qMax<qreal>(0, radius - inset)));
    p.restore();
}

QColor brighten(const QColor &c, qreal amount)
{
    if (amount <= 0)
        return c;
    const QColor x = c.toRgb();
    const auto up = [amount](float v) { return std::min(1.0f, v + float(amount)); };
    return QColor::fromRgbF(up(x.redF()), up(x.greenF()), up(x.blueF()), x.alphaF());
}

namespace {

// What a measured or shaped text is kept by: its font, its text and (for shaping)
// its direction. Comparing and hashing a font is cheap; spelling out its key is not.
struct TextKey
{
    QFont font;
    QString text;
    char16_t dir = 0;

    bool operator==(const TextKey &o) const { return dir == o.dir && text == o.text && font == o.font; }
};

size_t qHash(const TextKey &k, size_t seed = 0) noexcept
{
    return qHashMulti(seed, k.font, k.text, k.dir);
}

} // namespace

// Screens are rebuilt with the same texts again and again; shaping a text is most
// of what measuring it costs, so the widths are kept by font and text. Main thread
// only, as every widget.
qreal textWidth(const QString &text, const QFont &font)
{
    static QCache<TextKey, qreal> widths(8000);
    TextKey key{font, text};
    if (const qreal *known = widths.object(key))
        return *known;
    const qreal w = QFontMetricsF(font).horizontalAdvance(text);
    widths.insert(std::move(key), new qreal(w));
    return w;
}

QString elide(const QString &text, const QFont &font, qreal width)
{
    // A text that fits comes back as it is, as the font metrics would return it.
    if (!text.contains(QChar(0x9C)) && textWidth(text, font) <= width)
        return text;
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, qMax<qreal>(0, width));
}

namespace {

// What equal-width figures need of one font, measured once: a table shows the
// same few fonts in every cell of every frame, and measuring or laying out a
// digit costs far more than drawing it.
struct Figures
{
    qreal widest = 0;       // the widest digit: the room every digit takes
    qreal advance[10] = {}; // each digit's own advance, as a one-digit text measures
    qreal height = 0;
    qreal ascent = 0;
    // The digits' glyphs in the font's own face, when it has all ten: a whole
    // amount's digits are drawn in one go instead of one text per digit.
    QRawFont raw;
    quint32 glyph[10] = {};
    bool glyphs = false;
};

const Figures &figuresOf(const QFont &font)
{
    static QHash<QFont, Figures> known;
    if (const auto found = known.constFind(font); found != known.cend())
        return *found;
    const QFontMetricsF fm(font);
    Figures f;
    for (int d = 0; d < 10; ++d) {
        const QChar digit(char16_t(u'0' + d));
        f.widest = qMax(f.widest, fm.horizontalAdvance(digit));
        f.advance[d] = fm.horizontalAdvance(QString(digit));
    }
    f.height = fm.height();
    f.ascent = fm.ascent();
    f.raw = QRawFont::fromFont(font);
    if (f.raw.isValid()) {
        const QList<quint32> ids = f.raw.glyphIndexesForString(QStringLiteral("0123456789"));
        f.glyphs = ids.size() == 10 && std::none_of(ids.cbegin(), ids.cend(), [](quint32 g) { return g == 0; });
        for (int d = 0; f.glyphs && d < 10; ++d)
            f.glyph[d] = ids.at(d);
    }
    return *known.insert(font, f);
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Text with right-to-left letters is not forced left to right: it keeps its own
// order and only figures get the equal-width digits.
bool hasRtlLetters(const QString &text)
{
    for (const QChar c : text) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirR || d == QChar::DirAL)
            return true;
    }
    return false;
}

// A text shaped in a font and a direction, with its width.
struct Shaped
{
    QStaticText text;
    qreal width = 0;
};

const Shaped &shaped(const QString &text, const QFont &font, Qt::LayoutDirection dir)
{
    static QCache<TextKey, Shaped> cache(4000);
    const TextKey key{font, text, dir == Qt::RightToLeft ? u'r' : u'l'};
    if (const Shaped *known = cache.object(key))
        return *known;
    auto *made = new Shaped;
    QTextOption option;
    option.setTextDirection(dir);
    option.setWrapMode(QTextOption::NoWrap);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    made->text.setTextFormat(Qt::PlainText);
    made->text.setTextOption(option);
    made->text.setText(text);
    made->text.prepare(QTransform(), font);
    made->width = textWidth(text, font);
    cache.insert(key, made);
    return *cache.object(key);
}

} // namespace

Qt::LayoutDirection ownDirection(QStringView text, Qt::LayoutDirection fallback)
{
    int isolates = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        switch (QChar::direction(c)) {
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            ++isolates;
            break;
        case QChar::DirPDI:
            isolates = std::max(0, isolates - 1);
            break;
        case QChar::DirL:
            if (isolates == 0)
                return Qt::LeftToRight;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            if (isolates == 0)
                return Qt::RightToLeft;
            break;
        default:
            break;
        }
    }
    return fallback;
}

void drawLine(QPainter &p, const QRectF &box, int flags, const QString &text)
{
    if (text.isEmpty())
        return;
    // Several lines, tabs and the rarer flags are left to the painter.
    constexpr int PLAIN = Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask | Qt::TextDontClip | Qt::TextSingleLine
                          | Qt::TextForceLeftToRight | Qt::TextForceRightToLeft;
    const bool special = std::any_of(text.begin(), text.end(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
    if (special || (flags & ~PLAIN) || (flags & (Qt::AlignJustify | Qt::AlignBaseline))) {
        p.drawText(box, flags, text);
        return;
    }
    const QFont font = p.font();
    Qt::LayoutDirection dir = p.layoutDirection();
    if (flags & Qt::TextForceLeftToRight)
        dir = Qt::LeftToRight;
    else if (flags & Qt::TextForceRightToLeft)
        dir = Qt::RightToLeft;
    const bool forced = flags & (Qt::TextForceLeftToRight | Qt::TextForceRightToLeft);
    const Shaped &s = shaped(text, font, forced ? dir : ownDirection(text, dir));
    const QFontMetricsF fm(font);
    const qreal h = fm.height();
    // A horizontal alignment is mirrored in a right-to-left text unless absolute;
    // none is the leading edge.
    int align = flags;
    if (!(align & Qt::AlignHorizontal_Mask))
        align |= Qt::AlignLeft;
    if (dir == Qt::RightToLeft && !(align & Qt::AlignAbsolute)) {
        if (align & Qt::AlignLeft)
            align = (align & ~Qt::AlignLeft) | Qt::AlignRight;
        else if (align & Qt::AlignRight)
            align = (align & ~Qt::AlignRight) | Qt::AlignLeft;
    }
    qreal x = box.left();
    if (align & Qt::AlignRight)
        x = box.right() - s.width;
    else if (align & Qt::AlignHCenter)
        x = box.left() + (box.width() - s.width) / 2;
    qreal y = box.top();
    if (align & Qt::AlignBottom)
        y = box.bottom() - h;
    else if (align & Qt::AlignVCenter)
        y = box.top() + (box.height() - h) / 2;
    const QRectF bounds(x, y, s.width, h);
    if (flags & Qt::TextDontClip || box.contains(bounds)) {
        p.drawStaticText(QPointF(x, y), s.text);
        return;
    }
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    p.drawStaticText(QPointF(x, y), s.text);
    p.restore();
}

qreal tabularWidth(const QString &text, const QFont &font)
{
    if (hasRtlLetters(text))
        return textWidth(text, font);
    const qreal dw = figuresOf(font).widest;
    qreal w = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (isAsciiDigit(text.at(i))) {
            w += dw;
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < text.size() && !isAsciiDigit(text.at(j)))
            ++j;
        w += textWidth(text.mid(i, j - i), font);
        i = j;
    }
    return w;
}

void drawTabular(QPainter &p, qreal x, const QRectF &line, const QString &text, const QFont &font)
{
    if (hasRtlLetters(text)) {
        p.save();
        p.setFont(font);
        drawLine(p, QRectF(x, line.top(), textWidth(text, font) + 1, line.height()), Qt::AlignLeft | Qt::AlignVCenter,
                 text);
        p.restore();
        return;
    }
    const Figures &f = figuresOf(font);
    const qreal dw = f.widest;
    p.save();
    p.setFont(font);
    p.setLayoutDirection(Qt::LeftToRight);
    const qreal baseline = line.top() + (line.height() - f.height) / 2 + f.ascent;
    QVarLengthArray<quint32, 24> glyphs;
    QVarLengthArray<QPointF, 24> at;
    qsizetype i = 0;
    while (i < text.size()) {
        if (isAsciiDigit(text.at(i))) {
            // Each digit centred in the room of the widest.
            const int d = text.at(i).unicode() - u'0';
            const QPointF pos(x + (dw - f.advance[d]) / 2, baseline);
            if (f.glyphs) {
                glyphs.append(f.glyph[d]);
                at.append(pos);
            } else {
                p.drawText(pos, QString(text.at(i)));
            }
            x += dw;
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < text.size() && !isAsciiDigit(text.at(j)))
            ++j;
        const QString run = text.mid(i, j - i);
        const qreal runWidth = textWidth(run, font);
        // A run is shaped as a whole, left to right, so signs and marks keep their order.
        const QRectF box(x, line.top(), runWidth + 1, line.height());
        drawLine(p, box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextForceLeftToRight, run);
        x += runWidth;
        i = j;
    }
    if (!glyphs.isEmpty()) {
        QGlyphRun digits;
        digits.setRawFont(f.raw);
        digits.setRawData(glyphs.constData(), at.constData(), int(glyphs.size()));
        p.drawGlyphRun(QPointF(0, 0), digits);
    }
    p.restore();
}

qreal runsWidth(const QList<std::pair<QString, qreal>> &runs, qreal weight)
{
    qreal width = 0;
    for (const auto &[text, px] : runs)
        width += tabularWidth(text, font(px, weight));
    return width;
}

void drawRuns(QPainter &p, const QList<std::pair<QString, qreal>> &runs, qreal mainPx, qreal weight, qreal height)
{
    const QFontMetricsF main(font(mainPx, weight));
    const qreal baseline = (height - main.height()) / 2 + main.ascent();
    qreal x = 0;
    for (const auto &[text, px] : runs) {
        const QFont f = font(px, weight);
        const QFontMetricsF fm(f);
        const QRectF line(x, baseline - fm.ascent(), tabularWidth(text, f), fm.height());
        drawTabular(p, x, line, text, f);
        x += line.width();
    }
}

// Three box blurs in a row come close to a Gaussian. The alpha channel alone is
// blurred; the colour is applied afterwards.
static void blurAlpha(QImage &img, int radius)
{
    if (radius < 1)
        return;
    const int w = img.width();
    const int h = img.height();
    std::vector<int> line(size_t(qMax(w, h)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            uchar *row = img.scanLine(y);
            for (int x = 0; x < w; ++x)
                line[size_t(x)] = row[x];
            int sum = 0;
            for (int x = -radius; x <= radius; ++x)
                sum += (x >= 0 && x < w) ? line[size_t(x)] : 0;
            for (int x = 0; x < w; ++x) {
                row[x] = uchar(sum / (2 * radius + 1));
                const int out = x - radius;
                const int in = x + radius + 1;
                sum -= (out >= 0 && out < w) ? line[size_t(out)] : 0;
                sum += (in >= 0 && in < w) ? line[size_t(in)] : 0;
            }
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                line[size_t(y)] = img.scanLine(y)[x];
            int sum = 0;
            for (int y = -radius; y <= radius; ++y)
                sum += (y >= 0 && y < h) ? line[size_t(y)] : 0;
            for (int y = 0; y < h; ++y) {
                img.scanLine(y)[x] = uchar(sum / (2 * radius + 1));
                const int out = y - radius;
                const int in = y + radius + 1;
                sum -= (out >= 0 && out < h) ? line[size_t(out)] : 0;
                sum += (in >= 0 && in < h) ? line[size_t(in)] : 0;
            }
        }
    }
}

namespace {

// The pixels a shadow's mask keeps beyond its blur's reach (three box passes of its
// radius), so that the blur never meets the mask's edge.
constexpr int SHADOW_SLACK = 2;

// The spinner: its spokes, and their stroke, the box's side over sidePerStroke and
// never thinner than minStroke.
struct SpinnerStyle
{
    int spokes = 12;
    qreal minStroke = 1.2;
    qreal sidePerStroke = 11;
};
const SpinnerStyle SPINNER;

} // namespace

int shadowBoxRadius(qreal blur)
{
    // A blur radius r reads as a Gaussian of deviation about r / 2.
    return qMax(0, qRound(blur / 2));
}

QImage shadowImage(const QImage &alphaMask, const QColor &color, int radius)
{
    QImage a = alphaMask;
    blurAlpha(a, radius);
    QImage out(a.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb rgb = color.rgb();
    const int ca = color.alpha();
    for (int y = 0; y < a.height(); ++y) {
        const uchar *src = a.constScanLine(y);
        auto *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int alpha = src[x] * ca / 255;
            dst[x] = qPremultiply(qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), alpha));
        }
    }
    return out;
}

namespace {

// One side of a shadow: a shadow is its shape's rounded corners and straight
// edges blurred, and across a long side every row (or column) past the corners'
// reach is the same. Such a side is made short, with one of those rows in its
// middle, and drawn with that row stretched: the image kept for a shadow is the
// size of its blur and corners, not of its shape (a drop-down's whole shadow is
// a megabyte, and the cache keeps its images for the program's run).
struct ShadowSide
{
    qreal shape = 0; // the length of the shape the image is made of
    int made = 0;    // the image's length
    int lead = -1;   // where its stretched row lies; -1: the side is made whole
    int drawn = 0;   // the length drawn
};

ShadowSide shadowSide(qreal length, qreal radius, int blur, int pad)
{
    ShadowSide side;
    side.drawn = qCeil(length) + 2 * pad;
    // From the shape's edge to where the rows stop changing: the corner, the three
    // passes of the box blur and a pixel of antialiasing, with one to spare.
    const int reach = qCeil(radius) + 3 * blur + 2;
    if (length < 2 * reach + 2) {
        side.shape = length;
        side.made = side.drawn;
        return side;
    }
    side.shape = 2 * reach + 1 + (length - std::floor(length));
    side.made = qCeil(side.shape) + 2 * pad;
    side.lead = pad + reach;
    return side;
}

// The pieces of a side: (from, length) in the image, (to, length) as drawn.
struct ShadowPiece
{
    int from, fromLength, to, toLength;
};

QVarLengthArray<ShadowPiece, 3> shadowPieces(const ShadowSide &side)
{
    if (side.lead < 0)
        return {{0, side.made, 0, side.made}};
    const int tail = side.made - side.lead - 1;
    return {{0, side.lead, 0, side.lead},
            {side.lead, 1, side.lead, side.drawn - side.lead - tail},
            {side.lead + 1, tail, side.drawn - tail, tail}};
}

QCache<QString, QImage> &shadowCache()
{
    // Costed in bytes: the images are small, and a few dozen shapes' shadows fit.
    static QCache<QString, QImage> cache(1024 * 1024);
    return cache;
}

} // namespace

void paintShadow(QPainter &p, const QRectF &shape, qreal radius, const Shadow &shadow)
{
    const QColor color = shadow.color.now();
    if (shape.isEmpty() || color.alpha() == 0)
        return;
    const int br = shadowBoxRadius(shadow.blur);
    const int pad = 3 * br + SHADOW_SLACK;
    const ShadowSide across = shadowSide(shape.width(), radius, br, pad);
    const ShadowSide down = shadowSide(shape.height(), radius, br, pad);
    const QString key = QStringLiteral("%1x%2r%3b%4c%5")
                            .arg(across.shape)
                            .arg(down.shape)
                            .arg(radius)
                            .arg(br)
                            .arg(color.rgba(), 0, 16);
    QCache<QString, QImage> &cache = shadowCache();
    QImage made;
    const QImage *img = cache.object(key);
    if (!img) {
        QImage mask(across.made, down.made, QImage::Format_Alpha8);
        mask.fill(0);
        {
            QPainter mp(&mask);
            mp.setRenderHint(QPainter::Antialiasing);
            mp.fillPath(rounded(QRectF(pad, pad, across.shape, down.shape), radius), W::c().shade.now());
        }
        made = shadowImage(mask, color, br);
        cache.insert(key, new QImage(made), made.sizeInBytes());
        img = &made;
    }
    // Whole pixels, so that the pieces meet with neither seam nor overlap, and the
    // stretched rows repeated as they are.
    const QPoint at(qRound(shape.x() - pad + shadow.offset.x()), qRound(shape.y() - pad + shadow.offset.y()));
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const ShadowPiece &y : shadowPieces(down)) {
        for (const ShadowPiece &x : shadowPieces(across))
            p.drawImage(QRect(at.x() + x.to, at.y() + y.to, x.toLength, y.toLength), *img,
                        QRect(x.from, y.from, x.fromLength, y.fromLength));
    }
    p.restore();
}

qsizetype shadowsHeld()
{
    return shadowCache().totalCost();
}

void paintSpinner(QPainter &p, const QRectF &box, const QColor &color, qreal phase)
{
    const SpinnerStyle &st = SPINNER;
    HighQuality hq(p);
    const qreal side = qMin(box.width(), box.height());
    const QPointF c = box.center();
    const qreal outer = side / 2;
    const qreal inner = outer * 0.5;
    const qreal width = qMax<qreal>(st.minStroke, side / st.sidePerStroke);
    const int head = int(std::floor(phase * st.spokes)) % st.spokes;
    for (int i = 0; i < st.spokes; ++i) {
        const int age = (head - i + st.spokes) % st.spokes;
        QColor ink = color;
        ink.setAlphaF(float(color.alphaF() * (1.0 - age / 13.0) * (age == 0 ? 1.0 : 0.85)));
        QPen pen(ink, width, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        const qreal a = (i / qreal(st.spokes)) * 2 * M_PI - M_PI / 2;
        const QPointF dir(std::cos(a), std::sin(a));
        p.drawLine(c + dir * inner, c + dir * (outer - width / 2));
    }
}

static QPainterPath strokeOf(const QPainterPath &path, qreal width)
{
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(Qt::RoundCap);
    s.setJoinStyle(Qt::RoundJoin);
    return s.createStroke(path);
}

void paintSymbol(QPainter &p, Symbol symbol, const QRectF &box, qreal size, const QColor &color,
                 bool bold, bool rtl)
{
    HighQuality hq(p);
    p.save();
    const qreal s = size;
    const QPointF c = box.center();
    const qreal line = qMax<qreal>(1, s * (bold ? 0.16 : 0.1));
    QPen pen(color, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (symbol) {
    case Symbol::Magnifier: {
        const qreal r = s * 0.34;
        const QPointF o = c + QPointF(-s * 0.08, -s * 0.08);
        p.drawEllipse(o, r, r);
        const qreal d = r / std::sqrt(2.0);
        p.drawLine(o + QPointF(d, d), o + QPointF(d + s * 0.26, d + s * 0.26));
        break;
    }
    case Symbol::ClearCircle: {
        QPainterPath disc;
        disc.addEllipse(c, s / 2, s / 2);
        QPainterPath cross;
        const qreal k = s * 0.17;
        cross.moveTo(c + QPointF(-k, -k));
        cross.lineTo(c + QPointF(k, k));
        cross.moveTo(c + QPointF(k, -k));
        cross.lineTo(c + QPointF(-k, k));
        p.fillPath(disc.subtracted(strokeOf(cross, s * 0.11)), color);
        break;
    }
    case Symbol::CheckSquareFill: {
        const QRectF sq(c.x() - s / 2, c.y() - s / 2, s, s);
        QPainterPath box = rounded(sq, s * 0.22);
        QPainterPath tick;
        tick.moveTo(sq.left() + s * 0.26, sq.top() + s * 0.52);
        tick.lineTo(sq.left() + s * 0.43, sq.top() + s * 0.69);
        tick.lineTo(sq.left() + s * 0.74, sq.top() + s * 0.32);
        p.fillPath(box.subtracted(strokeOf(tick, s * 0.13)), color);
        break;
    }
    case Symbol::Square: {
        const qreal w = qMax<qreal>(1, s * 0.09);
        p.setPen(QPen(color, w));
        const QRectF sq(c.x() - s / 2 + w / 2, c.y() - s / 2 + w / 2, s - w, s - w);
        p.drawPath(rounded(sq, s * 0.22));
        break;
    }
    case Symbol::ChevronBack:
    case Symbol::ChevronForward: {
        // Backward points to the leading side: left in a left-to-right layout.
        bool left = symbol == Symbol::ChevronBack;
        if (rtl)
            left = !left;
        const qreal h = s * 0.42;
        const qreal w = s * 0.22;
        QPainterPath path;
        if (left) {
            path.moveTo(c + QPointF(w, -h));
            path.lineTo(c + QPointF(-w, 0));
            path.lineTo(c + QPointF(w, h));
        } else {
            path.moveTo(c + QPointF(-w, -h));
            path.lineTo(c + QPointF(w, 0));
            path.lineTo(c + QPointF(-w, h));
        }
        p.drawPath(path);
        break;
    }
    case Symbol::ChevronUp:
    case Symbol::ChevronDown: {
        const qreal w = s * 0.42;
        const qreal h = s * 0.22;
        const qreal dir = symbol == Symbol::ChevronUp ? 1 : -1;
        QPainterPath path;
        path.moveTo(c + QPointF(-w, h * dir));
        path.lineTo(c + QPointF(0, -h * dir));
        path.lineTo(c + QPointF(w, h * dir));
        p.drawPath(path);
        break;
    }
    case Symbol::Check: {
        QPainterPath tick;
        tick.moveTo(c + QPointF(-s * 0.34, s * 0.02));
        tick.lineTo(c + QPointF(-s * 0.1, s * 0.27));
        tick.lineTo(c + QPointF(s * 0.36, -s * 0.28));
        p.drawPath(tick);
        break;
    }
    case Symbol::ArrowBack:
    case Symbol::ArrowForward: {
        // Backward points to the leading side: left in a left-to-right layout.
        const qreal dir = (symbol == Symbol::ArrowBack) == rtl ? 1 : -1;
        const qreal w = s * 0.4;
        const qreal head = s * 0.26;
        QPainterPath arrow;
        arrow.moveTo(c + QPointF(-w * dir, 0));
        arrow.lineTo(c + QPointF(w * dir, 0));
        arrow.moveTo(c + QPointF(w * dir - head * dir, -head));
        arrow.lineTo(c + QPointF(w * dir, 0));
        arrow.lineTo(c + QPointF(w * dir - head * dir, head));
        p.drawPath(arrow);
        break;
    }
    }
    p.restore();
}

namespace {
// Watches a layer's parent and gives the layer the parent's size.
class Cover : public QObject
{
public:
    explicit Cover(QWidget *layer) : QObject(layer), layer(layer) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == layer->parentWidget())
            layer->setGeometry(layer->parentWidget()->rect());
        return false;
    }

private:
    QWidget *layer;
};
} // namespace

namespace {
struct LinkArrowStyle
{
    qreal arrow = 0.9;     // the arrow's size, of the text's
    qreal arrowGap = 0.35; // between the arrow and the words, of the text's size
};
const LinkArrowStyle LINK_ARROW;
} // namespace

qreal linkArrowRoom(qreal textSize)
{
    return textSize * (LINK_ARROW.arrow + LINK_ARROW.arrowGap);
}

QRectF paintLinkArrow(QPainter &p, qreal width, qreal height, qreal textSize, bool back, qreal textWide,
                      const QColor &ink, bool rtl)
{
    const qreal side = textSize * LINK_ARROW.arrow;
    const qreal room = linkArrowRoom(textSize);
    const qreal wordsWide = std::max<qreal>(0, width - room);
    const qreal shown = std::min<qreal>(textWide, wordsWide);
    const QRectF arrowBox(back ? 0 : shown + room - side, 0, side, height);
    paintSymbol(p, back ? Symbol::ArrowBack : Symbol::ArrowForward, mirrored(arrowBox, width, rtl), side, ink, false,
                rtl);
    return mirrored(QRectF(back ? room : 0, 0, wordsWide, height), width, rtl);
}

void coverParent(QWidget *layer)
{
    QWidget *parent = layer->parentWidget();
    if (!parent)
        return;
    layer->setGeometry(parent->rect());
    parent->installEventFilter(new Cover(layer));
}

void popUnder(QMenu *menu, const QWidget *anchor)
{
    const int width = qMax(menu->minimumWidth(), menu->sizeHint().width());
    const bool rtl = anchor->layoutDirection() == Qt::RightToLeft;
    menu->popup(anchor->mapToGlobal(QPoint(rtl ? anchor->width() - width : 0, anchor->height())));
}

void startAtFirst(QMenu *menu)
{
    const QList<QAction *> items = menu->actions();
    const auto first = std::find_if(items.cbegin(), items.cend(), [](const QAction *a) {
        return a->isVisible() && a->isEnabled() && !a->isSeparator();
    });
    if (first != items.cend())
        menu->setActiveAction(*first);
}

bool menuKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Menu && mods == Qt::NoModifier)
           || (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

namespace {

// A view that goes while the focus is in it hands the focus to the parent it leaves,
// which keeps it in its region of the window: hidden with the focus, it would send
// the focus on to the window's next control, which may be at its other end (the
// business switcher), where a keyboard or a screen reader would land after a step
// of a page.
void keepFocusFrom(QWidget *going)
{
    // A modal layer gives the focus back to the control that opened it.
    if (giveFocusToOpener(going))
        return;
    handFocus(going, going->parentWidget());
}

} // namespace

void dispose(QWidget *widget)
{
    if (!widget)
        return;
    keepFocusFrom(widget);
    widget->hide();
    widget->deleteLater();
}

void discard(QWidget *widget)
{
    if (!widget)
        return;
    keepFocusFrom(widget);
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

void clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        dispose(item->widget());
        if (QLayout *inner = item->layout())
            clearLayout(inner);
        delete item;
    }
}

QWidget *column(int spacing)
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    return w;
}

void watchApp(QObject *filter, bool &watching, bool on)
{
    if (on == watching || !qApp)
        return;
    watching = on;
    if (on)
        qApp->installEventFilter(filter);
    else
        qApp->removeEventFilter(filter);
}

} // namespace Kit
