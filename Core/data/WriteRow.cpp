/*
 * Matches a request's method and path against a row's pattern by walking both in step, without
 * copying text.
 */
#include "Core/data/WriteRow.h"

bool WriteRow::matches(QByteArrayView requestMethod, QStringView path) const
{
    if (requestMethod != QByteArrayView(method))
        return false;
    const qsizetype query = path.indexOf(u'?');
    QStringView rest = query < 0 ? path : path.first(query);
    QStringView want(pattern);
    if (!rest.startsWith(u'/') || !want.startsWith(u'/'))
        return false;
    // Segment by segment, each after its "/".
    for (;;) {
        rest = rest.sliced(1);
        want = want.sliced(1);
        const qsizetype restEnd = rest.indexOf(u'/');
        const qsizetype wantEnd = want.indexOf(u'/');
        const QStringView segment = restEnd < 0 ? rest : rest.first(restEnd);
        const QStringView wanted = wantEnd < 0 ? want : want.first(wantEnd);
        if (wanted == u"**" && wantEnd < 0)
            return !segment.isEmpty();
        if (segment.isEmpty() || (wanted != u"*" && wanted != segment))
            return false;
        // Both must end together; otherwise each slice below starts at a "/", which the next round
        // strips.
        if (restEnd < 0 || wantEnd < 0)
            return restEnd < 0 && wantEnd < 0;
        rest = rest.sliced(restEnd);
        want = want.sliced(wantEnd);
    }
}
