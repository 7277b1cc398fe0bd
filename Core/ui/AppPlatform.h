#pragma once

#include "Core/Task.h"

#include <QString>
#include <QUrl>

#include <optional>

// The seam between the application model and the desktop: services only the
// platform can give. The one in use is the browser authentication session that
// carries Google sign-in, Google linking and Apple sign-in through the web.
class AppPlatform
{
public:
    virtual ~AppPlatform() = default;

    // Opens url in the user's browser and waits for the browser to come back to
    // the program under callbackScheme ("mirul"). One session at a time: a call
    // first ends the session of an earlier call. Never fails: cancelling, a
    // failure, or a session that cannot start all give nothing.
    virtual Task<std::optional<QUrl>> webAuth(QUrl url, QString callbackScheme) = 0;

    // Opens a web address in the user's default browser (a notice's link). The
    // platform that cannot does nothing.
    virtual void openUrl(const QUrl &url) { Q_UNUSED(url); }
};
