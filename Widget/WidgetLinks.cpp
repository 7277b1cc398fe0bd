/*
 * Builds the application's links and sends them out through one call, open(), which asks a
 * replaceable hook first. The fixed links are made on first use and handed out by reference.
 */
#include "WidgetLinks.h"

#include <QDesktopServices>

const QUrl &Links::due()
{
    static const QUrl link(QStringLiteral("mirul://widget/due"));
    return link;
}

const QUrl &Links::home()
{
    static const QUrl link(QStringLiteral("mirul://widget/home"));
    return link;
}

const QUrl &Links::camera()
{
    static const QUrl link(QStringLiteral("mirul://widget/camera"));
    return link;
}

QUrl Links::doc(const QString &id, const QString &businessId)
{
    // Encoded by hand: a "&", "=", "+" or "#" inside an id must stay inside its value.
    QUrl link(QStringLiteral("mirul://widget/doc"));
    const QByteArray query = "d=" + QUrl::toPercentEncoding(id) + "&b=" + QUrl::toPercentEncoding(businessId);
    // An id "a&b" arrives here as d=a%26b, and StrictMode keeps that escape as written. Should the
    // link still come out invalid, home() stands in.
    link.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return link.isValid() ? link : home();
}

std::function<void(const QUrl &)> &Links::opener()
{
    static std::function<void(const QUrl &)> hook;
    return hook;
}

void Links::open(const QUrl &link)
{
    if (opener())
        opener()(link);
    else
        QDesktopServices::openUrl(link);
}
