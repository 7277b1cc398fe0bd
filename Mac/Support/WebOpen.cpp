/*
 * Checks that a text is an https address with a host before passing it to the desktop or to a
 * custom opener.
 */
#include "Mac/Support/WebOpen.h"

#include <QDesktopServices>

namespace WebOpen {
namespace {

std::function<void(const QUrl &)> &opener()
{
    // An empty function means the desktop's opener is used.
    static std::function<void(const QUrl &)> custom;
    return custom;
}

} // namespace

std::optional<QUrl> httpsUrl(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // The scheme may be in capitals; the host may not be missing.
    if (!url.isValid() || url.scheme().compare(u"https", Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        return std::nullopt;
    return url;
}

bool https(const QString &text)
{
    const std::optional<QUrl> url = httpsUrl(text);
    if (!url)
        return false;
    if (opener())
        opener()(*url);
    else
        QDesktopServices::openUrl(*url);
    return true;
}

void setOpener(std::function<void(const QUrl &)> custom)
{
    opener() = std::move(custom);
}

} // namespace WebOpen
