/*
 * Makes, resolves and mixes the light and dark colour pairs; only now() reads the appearance in
 * force, while the other functions work on the values they are given.
 */
#include "Desktop/Style/Color.h"

#include "Desktop/Style/Theme.h"

#include <QtGlobal>

Color Color::dyn(quint32 light, quint32 dark)
{
    return Color(argb(light), argb(dark));
}

Color Color::fixed(quint32 word)
{
    return Color(argb(word));
}

QColor Color::now() const
{
    return resolve(Theme::shared().dark());
}

Color Color::faded(qreal f) const
{
    const qreal k = qBound(0.0, f, 1.0);
    QColor l = lightValue;
    QColor d = darkValue;
    // Scales the alpha already there: 0.5 faded by 0.4 gives 0.2.
    l.setAlphaF(float(l.alphaF() * k));
    d.setAlphaF(float(d.alphaF() * k));
    return Color(l, d);
}

QColor argb(quint32 word)
{
    // For example, 0x80FF0000 gives red 255, green 0, blue 0 and alpha 128.
    return QColor(int((word >> 16) & 0xFF), int((word >> 8) & 0xFF), int(word & 0xFF),
                  int((word >> 24) & 0xFF));
}

QColor blend(const QColor &a, const QColor &b, qreal t)
{
    const float k = float(qBound(0.0, t, 1.0));
    // Both ends are brought to RGB first, so the components mixed are of the same kind.
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    const auto mix = [k](float u, float v) { return u + (v - u) * k; };
    return QColor::fromRgbF(mix(x.redF(), y.redF()), mix(x.greenF(), y.greenF()),
                            mix(x.blueF(), y.blueF()), mix(x.alphaF(), y.alphaF()));
}

Color BixolColors::color(const Color &light, const Color &dark)
{
    return Color(light.light(), dark.dark());
}
