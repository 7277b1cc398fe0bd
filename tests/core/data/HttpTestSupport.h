#pragma once

#include "Core/Json.h"
#include "Core/Task.h"
#include "Core/UserDefaults.h"
#include "Core/data/ApiException.h"
#include "Core/data/Http.h"
#include "Core/data/NetBusy.h"
#include "Core/data/SecretStore.h"
#include "Core/data/SessionStore.h"
#include "tests/TestWrites.h"
#include "tests/server/TestServer.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

// Several files of this folder tabulate optional texts; the folder's files are
// compiled in batches, so the declaration is made here, once.
Q_DECLARE_METATYPE(std::optional<QString>)

// What the transport tests share: a test server, a session store pointed at it
// (secrets and preferences in memory) and the one Http under test, whose session
// cookie is named SESSION.
struct HttpFixture
{
    static constexpr const char *SESSION = "sid";
    TestServer server;
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    std::shared_ptr<MemoryUserDefaults> prefs = std::make_shared<MemoryUserDefaults>();
    std::unique_ptr<SessionStore> store;
    std::unique_ptr<Http> http;

    // The store's server is the test server unless told otherwise.
    bool start()
    {
        if (!server.start())
            return false;
        prefs->setText(QStringLiteral("server"), server.baseUrl());
        store = std::make_unique<SessionStore>(QStringLiteral("https://prod.example"), secrets, prefs);
        http = std::make_unique<Http>(*store, QStringLiteral("PelvoTest/1.0 (Linux)"), QString::fromLatin1(SESSION));
        return true;
    }

    void pointAt(const QString &server) { prefs->setText(QStringLiteral("server"), server); }

    // Points the store at a port of this machine nobody listens on: a server that
    // is down refuses the connection. The port stays bound (not listening) while
    // the fixture lives, so that no other socket of the machine, another test's
    // server among them, takes it meanwhile.
    bool pointAtNobody()
    {
        nobody = std::make_unique<QTcpSocket>();
        if (!nobody->bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress))
            return false;
        pointAt(QStringLiteral("http://127.0.0.1:%1").arg(nobody->localPort()));
        return true;
    }
    std::unique_ptr<QTcpSocket> nobody;

    // start() with the store's server the relay in front of the test server
    // (tests/server/CutRelay.h).
    template<class Relay>
    bool startThrough(Relay &relay)
    {
        if (!start() || !relay.start(server.port()))
            return false;
        pointAt(relay.baseUrl());
        return true;
    }
};

inline JObj parsed(const char *json)
{
    return *JsonParser::parse(QByteArray(json)).asObj();
}

// Runs the task to its end; the ApiException it failed with, or nothing when it
// succeeded or failed otherwise (which the test then reports).
template<class T>
std::optional<ApiException> apiError(Task<T> task)
{
    try {
        Async::waitFor(std::move(task));
    } catch (const ApiException &e) {
        return e;
    } catch (const std::exception &e) {
        qWarning("failed otherwise: %s", e.what());
        return std::nullopt;
    }
    qWarning("succeeded");
    return std::nullopt;
}

// Whether the task failed with the exception type E.
template<class E, class T>
bool failsWith(Task<T> task)
{
    try {
        Async::waitFor(std::move(task));
    } catch (const E &) {
        return true;
    } catch (...) {
        return false;
    }
    return false;
}

// Runs the event loop until the busy count settles back to the value.
inline bool busyReturnsTo(qint64 value)
{
    return TestServer::waitUntil([value] { return NetBusy::shared().count() == value; });
}

inline const QString SERVER_ERROR_500 = QStringLiteral("אירעה שגיאה בשרת (500). נסו שוב בעוד רגע.");
inline const QString NO_CONNECTION = QStringLiteral("אין חיבור לשרת. בדקו את חיבור האינטרנט ונסו שוב.");
inline const QString TIMED_OUT = QStringLiteral("השרת לא השיב בזמן. נסו שוב.");
inline const QString BAD_ADDRESS = QStringLiteral("כתובת השרת אינה תקינה");

inline QString serverErrorText(int status)
{
    return u"אירעה שגיאה בשרת (" + QString::number(status) + u"). נסו שוב בעוד רגע.";
}
