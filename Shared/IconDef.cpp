#include "Shared/IconDef.h"

#include "Shared/SvgPath.h"

#include <QHashFunctions>

IconDef::IconDef(qreal strokeWidth, QStringList paths, QStringList fills, bool mirror, bool solid)
    : strokeWidth(strokeWidth), paths(std::move(paths)), fills(std::move(fills)), mirror(mirror), solid(solid)
{
    for (const QStringList *texts : {&this->paths, &this->fills}) {
        for (const QString &text : *texts) {
            const QPainterPath part = SvgPath::parse(text);
            path.addPath(part);
            parts.append(part);
        }
    }
    for (const QString &text : std::as_const(this->fills))
        fillPath.addPath(SvgPath::parse(text));
}

size_t qHash(const IconDef &icon, size_t seed)
{
    return qHashMulti(seed, icon.strokeWidth, icon.paths, icon.fills, icon.mirror, icon.solid);
}
