#pragma once

#include "Core/Deferred.h"
#include "Core/ui/AppPlatform.h"

#include <optional>

// The desktop's platform services. The browser authentication session opens the
// address in the user's browser; the browser comes back through the program's
// URL scheme, whose links the single-instance hand-off passes to deliver().
class DesktopPlatform : public AppPlatform
{
public:
    DesktopPlatform() = default;

    Task<std::optional<QUrl>> webAuth(QUrl url, QString callbackScheme) override;

    // Opens a web address in the default browser.
    void openUrl(const QUrl &url) override;

    // A link that came in from outside. True when it ended the running browser
    // session (its scheme is that session's callback scheme).
    bool deliver(const QUrl &link);

    // How a session opens the browser; tests replace it. False when it cannot.
    std::function<bool(const QUrl &)> openInBrowser;

private:
    std::optional<Deferred<std::optional<QUrl>>> session;
    QString sessionScheme;
    quint64 sessions = 0;
};
