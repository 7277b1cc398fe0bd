#include "Core/data/api/BrowserAddress.h"

#include "Core/data/ApiException.h"

#include <QUrl>

QString browserAddress(const QString &url)
{
    if (url.isEmpty())
        return url;
    const QUrl parsed(url, QUrl::StrictMode);
    const bool fit = parsed.isValid() && parsed.scheme() == u"https" && !parsed.host().isEmpty()
                     && parsed.userInfo().isEmpty() && url.trimmed() == url;
    if (!fit)
        throw ApiException(0, BrowserAddress::BAD_ADDRESS_CODE, BrowserAddress::BAD_ADDRESS_MESSAGE);
    return url;
}
