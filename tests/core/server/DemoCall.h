#pragma once

// One request to the demo over a real socket, as the server-level tests make it:
// the answer's status, bytes, JSON object and headers, once the reply finished.
#include "tests/server/TestServer.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>
#include <stdexcept>

struct DemoAnswer {
    int status = 0;
    QJsonObject json;
    QByteArray bytes;
    QHash<QByteArray, QByteArray> headers; // by lower-case name
};

inline DemoAnswer demoSend(QNetworkAccessManager &network, const TestServer &server, const QByteArray &method,
                           const QByteArray &target, const QByteArray &sent, const QByteArray &type)
{
    QNetworkRequest request(server.url(target));
    request.setHeader(QNetworkRequest::ContentTypeHeader, type);
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, method, sent));
    // A time-out is a hang, never an empty answer for the test to compare.
    if (!TestServer::waitUntil([&] { return reply->isFinished(); }))
        throw std::runtime_error(QByteArray("no answer from the demo to " + method + ' ' + target).toStdString());
    DemoAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.bytes = reply->readAll();
    for (const auto &[name, value] : reply->rawHeaderPairs())
        answer.headers.insert(name.toLower(), value);
    answer.json = QJsonDocument::fromJson(answer.bytes).object();
    return answer;
}

// A JSON body (none for a GET).
inline DemoAnswer demoCall(QNetworkAccessManager &network, const TestServer &server, const QByteArray &method,
                           const QByteArray &target, const QJsonObject &body = {})
{
    return demoSend(network, server, method, target,
                    method == "GET" ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact),
                    QByteArrayLiteral("application/json"));
}
