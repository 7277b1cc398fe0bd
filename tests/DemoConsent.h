#pragma once

// What the tax authority's site does once its owner consents: it sends the browser
// back to the server's return page, with the session's cookie. A test without the
// web window takes this step itself, straight to the return page or through the
// demo's own consent page and the button a person presses there.
//
//   QVERIFY(demoConsentReturns(sessionOf(app).serverUrl(), sessionOf(app).cookie()));
//   QCOMPARE(demoConsentPressed(*m.url(), "approve", sessionOf(app).cookie()), QByteArray("ok"));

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

// Opens the demo's consent page at `page`, presses its button of that id ("approve"
// or "deny") and answers the return page's outcome ("data-ita"); empty when the
// page has no such button.
inline QByteArray demoConsentPressed(const QString &page, const QByteArray &button, const std::optional<QString> &cookie)
{
    QNetworkAccessManager network;
    const auto fetch = [&](const QUrl &url) {
        QNetworkRequest request(url);
        if (cookie)
            request.setRawHeader("Cookie", cookie->toUtf8());
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        if (!TestServer::waitUntil([&] { return reply->isFinished(); }))
            throw std::runtime_error("no answer from the consent's pages");
        return reply->readAll();
    };
    const QByteArray body = fetch(QUrl(page));
    const QByteArray mark = "id=\"" + button + "\" href=\"";
    const qsizetype at = body.indexOf(mark);
    if (at < 0)
        return QByteArray();
    const qsizetype from = at + mark.size();
    const QByteArray href = body.mid(from, body.indexOf('"', from) - from).replace("&amp;", "&");
    const QByteArray answer = fetch(QUrl(page).resolved(QUrl(QString::fromUtf8(href))));
    const qsizetype ita = answer.indexOf("data-ita=\"");
    if (ita < 0)
        return QByteArray();
    const qsizetype start = ita + qsizetype(qstrlen("data-ita=\""));
    return answer.mid(start, answer.indexOf('"', start) - start);
}
