/*
 * Works out the program's id from Qt's desktop file name afresh on each call, so that name has to
 * be set before anything relies on the id.
 */
#include "Desktop/Platform/AppId.h"

#include <QGuiApplication>

QString appId()
{
    QString id = QGuiApplication::desktopFileName();
    if (id.endsWith(QLatin1String(".desktop")))
        id.chop(8);
    QString safe;
    for (const QChar c : std::as_const(id)) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.'
            || c == u'_' || c == u'-')
            safe.append(c);
    }
    // Done after the filter, which can bring a dot to the front: "/.x" becomes ".x", then "x".
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    return safe.isEmpty() ? QStringLiteral("pelvo") : safe;
}

bool isDevBuild()
{
    return appId().endsWith(QLatin1String(".dev"));
}
