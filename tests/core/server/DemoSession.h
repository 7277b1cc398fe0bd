#pragma once

// One user of the demo over real sockets, as the server-level tests are: its cookie
// stays in its own jar, so several users may work side by side. A DemoGuest joins a
// server others use too; a DemoSession runs a demo and a server of its own.
#include "tests/core/server/DemoCall.h"
#include "tests/server/DemoService.h"
#include "tests/server/TestServer.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QString>

class DemoGuest
{
public:
    explicit DemoGuest(TestServer &host) : host(host) {}

    // Signed in as the demo's user; and then working in one business.
    bool signIn() { return call("POST", "/api/auth/demo").status == 200; }
    bool enter(const QString &business)
    {
        return call("POST", "/api/session/business", QJsonObject{{"businessId", business}}).status == 200;
    }
    bool signIn(const QString &business) { return signIn() && enter(business); }

    DemoAnswer call(const QByteArray &method, const QByteArray &target, const QJsonObject &body = {})
    {
        return demoCall(network, host, method, target, body);
    }
    DemoAnswer send(const QByteArray &method, const QByteArray &target, const QByteArray &sent, const QByteArray &type)
    {
        return demoSend(network, host, method, target, sent, type);
    }
    QJsonObject get(const QByteArray &target) { return call("GET", target).json; }

    TestServer &host;
    QNetworkAccessManager network;
};

// The demo and its server, made before the guest that uses them.
struct DemoHost
{
    DemoService demo;
    TestServer server;
};

class DemoSession : public DemoHost, public DemoGuest
{
public:
    DemoSession() : DemoGuest(DemoHost::server) {}

    // The demo installed and listening, its user signed in (and in one business).
    bool start()
    {
        demo.install(server);
        return server.start() && signIn();
    }
    bool start(const QString &business) { return start() && enter(business); }
};
