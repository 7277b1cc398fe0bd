#include "Desktop/Components/TextWarmUp.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/TypeScale.h"

#include <QEvent>
#include <QFont>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace TextWarmUp {

namespace {

// The faces other screens asked for (alsoFor), after the lists' own.
QList<QFont> &others()
{
    static QList<QFont> fonts;
    return fonts;
}

// The faces a list's page draws in: the table's cells, heads and groups, its
// filters, chips and badges, at the weights of the font files their texts use;
// then the others asked for.
QList<QFont> faces()
{
    QList<QFont> fonts;
    // Each face it holds costs the room of its glyphs for the whole run: the rare
    // ones (bold filters and search) are left to their first use.
    for (const Type::Face &face : {Type::deskSmall, Type::deskBody})
        for (const qreal weight : {Type::REGULAR, Type::SEMIBOLD, Type::BOLD})
            fonts.append(Kit::font(face.at(weight)));
    // The medium one is the grey small buttons' of the lists' bars.
    for (const qreal weight : {Type::REGULAR, Type::MEDIUM, Type::SEMIBOLD})
        fonts.append(Kit::font(Type::deskControl.at(weight)));
    for (const Type::Face &face : {Type::deskMini, Type::deskTitle, Type::deskHead})
        fonts.append(Kit::font(face));
    for (const QFont &font : others())
        if (!fonts.contains(font))
            fonts.append(font);
    return fonts;
}

// What a list's rows hold: Hebrew letters with their final forms and marks, Latin
// letters, digits and the signs of amounts, dates and numbers.
QString letters()
{
    QString text;
    for (char16_t c = u'\u05D0'; c <= u'\u05EA'; ++c)
        text += QChar(c);
    text += QStringLiteral("\u05F3\u05F4\u05BE "); // geresh, gershayim, maqaf
    for (char c = 'A'; c <= 'Z'; ++c)
        text += QLatin1Char(c);
    for (char c = 'a'; c <= 'z'; ++c)
        text += QLatin1Char(c);
    text += QStringLiteral(" 0123456789 \u20AA$\u20AC%.,:;-/()'\"+*#@& \u00B7\u2022\u2026\u2014\u2013\u00D7\u2713 ");
    // The arrows of links and hints ("←" a font of the system's draws: Rubik has none),
    // of sort heads, and a link's chevron (mirrored in a right-to-left line).
    text += QStringLiteral("\u2190\u2192\u2191\u2193\u2039\u203A");
    // The marks that keep an amount or a number in its own direction.
    text += QStringLiteral("\u200E\u200F\u2066\u2067\u2068\u2069");
    // The same marks and arrows inside Hebrew words, as a row's texts hold them (the
    // mark before the amount of "מתוכם ₪120 באיחור", the arrow of "הכל ←"): a font
    // keeps its fallbacks apart for each script, and the bundled face has none of
    // these, so each face's first Hebrew text with one of them asked the system's
    // font configuration for its fallback fonts and opened one, on the first long
    // list's first frame.
    text += QStringLiteral(" \u05D0\u200E\u20AA1\u200F\u05D1\u2066\u05D2\u2067\u05D3\u2068\u05D4\u2069\u05D5 "
                           "\u05D6\u2190\u2192\u2191\u2193\u05D7\u2039\u203A\u05D8");
    return text;
}

// The faces prepared so far, kept for the process: an engine, and the glyphs in its
// cache, live as long as a font uses it.
QList<QFont> &kept()
{
    static QList<QFont> fonts;
    return fonts;
}

constexpr int SCRAP_SIDE = 8;
constexpr int QUARTERS = 4;

// Draws the letters and the table's figures in `font` into a scrap frame of the
// format windows paint into (glyphs are cached per engine and pixel format), at
// each quarter of a pixel a glyph may start at (each is cached on its own).
void prepare(const QFont &font)
{
    static const QString text = letters();
    static const QString digits = QStringLiteral("0123456789");
    // Nothing of the scrap frame is looked at: a few pixels take every glyph's
    // rasterising without the room to keep them.
    const QRectF scrap(0, 0, SCRAP_SIDE, SCRAP_SIDE);
    QImage canvas(scrap.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.setFont(font);
    for (int quarter = 0; quarter < QUARTERS; ++quarter) {
        const QPointF at(quarter / qreal(QUARTERS), scrap.center().y());
        p.drawText(at, text);
        // The figures are drawn by a font of their own (Kit::drawTabular).
        Kit::drawTabular(p, at.x(), scrap, digits, font);
    }
    kept().append(font);
}

// One face at each turn of the event loop, so that no turn holds the window long.
class Slices : public QObject
{
public:
    explicit Slices(QWidget *window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !started) {
            started = true;
            // After this frame is painted and flushed, and after what waits meanwhile.
            QTimer::singleShot(0, this, [this] { next(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void next()
    {
        const QList<QFont> all = faces();
        if (kept().size() >= all.size()) {
            deleteLater();
            return;
        }
        prepare(all.at(kept().size()));
        QTimer::singleShot(0, this, [this] { next(); });
    }

    bool started = false;
};

} // namespace

void run()
{
    const QList<QFont> all = faces();
    for (qsizetype i = kept().size(); i < all.size(); ++i)
        prepare(all.at(i));
}

bool done()
{
    return kept().size() >= faces().size();
}

void alsoFor(const QList<QFont> &fonts)
{
    for (const QFont &font : fonts)
        if (!others().contains(font))
            others().append(font);
}

void afterFirstPaint(QWidget *window)
{
    if (window && !done())
        new Slices(window);
}

} // namespace TextWarmUp
