#include "Shared/IconDef.h"

#include "Shared/SvgPath.h"

#include <QHashFunctions>

IconDef::IconDef(qreal strokeWidth, QStringList paths, QStringList fills, bool mirror, bool solid)
    : strokeWidth(strokeWidth), paths(std::move(paths)), fills(std::move(fills)), mirror(mirror), solid(solid)
{
    for (const QStringList *texts : {&this->paths, &this->fills}) {
        for (const QString &text : *texts) {
            QPainterPath part = SvgPath::parse(text);
            path.addPath(part);
            part.setFillRule(Qt::WindingFill); // parts are only ever painted by the non-zero rule
            parts.append(part);
        }
    }
    for (const QString &text : std::as_const(this->fills))
        fillPath.addPath(SvgPath::parse(text));
    // The rule the fill text is painted by is fixed by the kind of icon, so it is
    // set once here and drawing never copies a path.
    fillPath.setFillRule(solid ? Qt::OddEvenFill : Qt::WindingFill);
}

size_t qHash(const IconDef &icon, size_t seed)
{
    return qHashMulti(seed, icon.strokeWidth, icon.paths, icon.fills, icon.mirror, icon.solid);
}
