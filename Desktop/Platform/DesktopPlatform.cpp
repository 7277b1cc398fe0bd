#include "Desktop/Platform/DesktopPlatform.h"

#include "Desktop/Components/WebOpen.h"

#include <QDesktopServices>

Task<std::optional<QUrl>> DesktopPlatform::webAuth(QUrl url, QString callbackScheme)
{
    // One session at a time: the earlier one ends with nothing.
    if (session) {
        session->complete(std::nullopt);
        session.reset();
    }
    const bool opened = openInBrowser ? openInBrowser(url) : QDesktopServices::openUrl(url);
    if (!opened)
        co_return std::nullopt;
    Deferred<std::optional<QUrl>> answer;
    session = answer;
    sessionScheme = callbackScheme.toLower();
    const quint64 mine = ++sessions;
    // A cancelled sign-in stops waiting for the browser.
    auto stop = Async::onCancel([answer] { answer.complete(std::nullopt); });
    std::optional<QUrl> result = co_await answer.get();
    if (sessions == mine) // a later session may have taken the place meanwhile
        session.reset();
    co_return result;
}

bool DesktopPlatform::deliver(const QUrl &link)
{
    if (!session || session->isCompleted() || link.scheme().toLower() != sessionScheme)
        return false;
    auto answer = *session;
    session.reset();
    return answer.complete(link);
}

void DesktopPlatform::openUrl(const QUrl &url)
{
    if (openInBrowser)
        openInBrowser(url);
    else
        WebOpen::browse(url);
}
