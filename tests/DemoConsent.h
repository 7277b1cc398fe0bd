#pragma once

// What the tax authority's site does once its owner consents: it sends the browser
// back to the server's return page, with the session's cookie. The demo has no
// consent site, so a test that follows a consent to its end takes this step itself.
//
//   QVERIFY(demoConsentReturns(sessionOf(app).serverUrl(), sessionOf(app).cookie()));

#include "tests/server/TestServer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <memory>
#include <stdexcept>
#include <optional>

// Whether the return page said the consent came through ("data-ita" "ok").
inline bool demoConsentReturns(const QString &server, const std::optional<QString> &cookie,
                               const QString &query = QStringLiteral("code=demo"))
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(server + QStringLiteral("/api/ita/callback?") + query));
    if (cookie)
        request.setRawHeader("Cookie", cookie->toUtf8());
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    // A time-out is a hang, never a refused consent.
    if (!TestServer::waitUntil([&] { return reply->isFinished(); }))
        throw std::runtime_error("no answer from the consent's return page");
    return reply->readAll().contains("data-ita=\"ok\"");
}
