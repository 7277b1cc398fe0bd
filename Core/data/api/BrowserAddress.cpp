/*
 * Checks addresses before they are opened and builds the sign-in and consent pages' addresses
 * under the server's. browserAddress and webWindowAddress share one check, differing only over
 * loopback http, and throw on a bad address; httpsLink has its own, looser check and answers with
 * nothing instead.
 */
#include "Core/data/api/BrowserAddress.h"

#include "Core/Text.h"
#include "Core/data/ApiException.h"
#include "Core/data/Cookies.h"

#include <QUrl>

namespace {

QString checkedAddress(const QString &url, bool loopbackHttp)
{
    // Has to come before the check: an empty QUrl is not valid and would throw.
    if (url.isEmpty())
        return url;
    const QUrl parsed(url, QUrl::StrictMode);
    const bool scheme = parsed.scheme() == u"https"
                        || (loopbackHttp && parsed.scheme() == u"http" && Cookies::isLoopbackHost(parsed.host()));
    // Comparing with the trimmed text refuses white space at either end, which httpsLink cuts off
    // instead.
    const bool fit = parsed.isValid() && scheme && !parsed.host().isEmpty() && parsed.userInfo().isEmpty()
                     && url.trimmed() == url;
    if (!fit)
        throw ApiException(0, ErrorCode::BAD_ADDRESS, BrowserAddress::BAD_ADDRESS_MESSAGE);
    return url;
}

} // namespace

QString browserAddress(const QString &url)
{
    return checkedAddress(url, false);
}

QString webWindowAddress(const QString &url)
{
    return checkedAddress(url, true);
}

std::optional<QUrl> BrowserAddress::httpsLink(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(u"https", Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        return std::nullopt;
    // Built from the trimmed text, so callers should open this and not the text they passed.
    return url;
}

QString BrowserAddress::googleSignIn(const QString &server, const QString &platform, const QString &challenge,
                                     const QString &state)
{
    return trimEnd(server, u'/') + QStringLiteral("/api/auth/google?platform=") + platform
           + QStringLiteral("&challenge=") + challenge + QStringLiteral("&state=") + state;
}

QString BrowserAddress::appleSignIn(const QString &server, const QString &challenge, const QString &state)
{
    return trimEnd(server, u'/') + QStringLiteral("/api/auth/apple/web?challenge=") + challenge
           + QStringLiteral("&state=") + state;
}

QString BrowserAddress::itaCallback(const QString &server)
{
    return server + QStringLiteral("/api/ita/callback");
}
