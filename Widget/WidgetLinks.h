#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The widget's links into the application ("mirul://widget/…"), which the
// application takes from the desktop (its desktop entry registers the scheme) and
// follows: due opens the charges due, home the home screen, camera a new expense
// from a photo, doc one document of one business.
struct Links
{
    static const QUrl &due();
    static const QUrl &home();
    static const QUrl &camera();
    // "mirul://widget/doc?d=<id>&b=<businessId>", each value percent-encoded, the
    // document first; an empty value stays an empty item.
    static QUrl doc(const QString &id, const QString &businessId);

    // Hands a link to the desktop (QDesktopServices::openUrl) or, once set, to the
    // opener a test puts in its place.
    static void open(const QUrl &link);
    static std::function<void(const QUrl &)> &opener();
};
