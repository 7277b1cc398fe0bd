#pragma once

#include <QColor>

// A colour of the interface: one value for the light appearance and one for the
// dark. It is resolved when it is painted, never when it is made, so a switch of
// appearance repaints with the other value without rebuilding anything.
//
//     #include "Desktop/Components/Kit.h"  // Kit::font(face) of the type scale
//     #include "Desktop/Style/Palette.h"         // W::c(), the shared palette
//
//     void MThing::paintEvent(QPaintEvent *)
//     {
//         QPainter p(this);
//         p.fillRect(rect(), W::c().card);             // resolves for the appearance in force
//         p.setPen(W::c().ink);
//         p.setFont(Kit::font(Type::deskBody.at(Type::SEMIBOLD)));
//         p.drawText(rect(), I18n::t(QStringLiteral("שמירה")));
//         p.setBrush(W::c().soft.now());              // QBrush and QPen(colour, width) take now()
//         p.setPen(QPen(W::c().stroke.now(), 1));
//         const Color text = selected ? W::c().ink : W::c().sub; // pick the pair, resolve when used
//     }
//
// A colour a view needs that the palette lacks becomes a named entry of the
// palette, made in Desktop/Style/Palette.cpp with Color::dyn(light, dark) or Color::fixed(word);
// scripts/lint finds a colour written anywhere else. A view that caches something
// made from a colour (a pixmap, a QPalette) redoes it on Theme::changed(); plain
// painting needs nothing, since every window repaints. Words are 0xAARRGGBB: alpha
// in the top byte, then red, green and blue.
class Color
{
public:
    Color() = default; // transparent in both appearances
    // The same colour in both appearances.
    Color(const QColor &same) : lightValue(same), darkValue(same) {}
    Color(const QColor &light, const QColor &dark) : lightValue(light), darkValue(dark) {}

    // A pair given as two colour words (light first).
    static Color dyn(quint32 light, quint32 dark);
    // One colour word, the same in both appearances.
    static Color fixed(quint32 argb);

    QColor light() const { return lightValue; }
    QColor dark() const { return darkValue; }
    QColor resolve(bool dark) const { return dark ? darkValue : lightValue; }
    // The value for the appearance in force (Theme::shared().dark()); safe on any thread.
    QColor now() const;
    operator QColor() const { return now(); }

    // Both values with their alpha multiplied by f (0…1): a dimmed or faded use of
    // a palette colour.
    Color faded(qreal f) const;

    friend bool operator==(const Color &a, const Color &b)
    {
        return a.lightValue == b.lightValue && a.darkValue == b.darkValue;
    }

private:
    QColor lightValue = QColor(Qt::transparent);
    QColor darkValue = QColor(Qt::transparent);
};

// The colour of a colour word: each byte over 255, in sRGB (0 is clear black).
QColor argb(quint32 word);

// The colour t of the way from a to b (t clamped to 0…1), each component and the
// alpha mixed linearly: how a hover or a selection fades in.
QColor blend(const QColor &a, const QColor &b, qreal t);

// Joins two colours into a pair: the light appearance's value of the first and
// the dark appearance's value of the second.
namespace BixolColors {
Color color(const Color &light, const Color &dark);
}
