// The waits a test shows "nothing happened" with (settle(), the test server's
// waitForIdle() and waitAllIdle()) come back only once every answer on its way to
// the program has been taken: an answer the server has written whole may still lie
// in the system's buffers or in the client's network thread, which a loaded machine
// leaves unscheduled for a while. A held answer, one stalled mid-way and a port
// nobody listens on must not make the waits hang.

#include "core/ui/AppModelTestSupport.h"
#include "tests/TestMain.h"
#include "tests/TestWrites.h"
#include "tests/server/CutRelay.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <memory>
#include <vector>

using namespace ModelTest;

namespace {

// A stretch of line the waits cannot see, as they cannot see the system's buffers
// or the client's network thread: on a thread of its own, it passes the client's
// bytes to the server at once and the server's back only after a pause. An answer
// the server has written whole so stays on its way for that long.
class SlowLine
{
public:
    static constexpr int PAUSE_MS = 300;

    SlowLine()
    {
        thread.setObjectName(QStringLiteral("SlowLine"));
        home->moveToThread(&thread);
        // Deleted on the line's thread as it ends, with the sockets.
        QObject::connect(&thread, &QThread::finished, home, &QObject::deleteLater);
    }
    ~SlowLine()
    {
        if (!thread.isRunning()) {
            delete home; // never started
            return;
        }
        thread.quit();
        thread.wait();
    }
    SlowLine(const SlowLine &) = delete;
    SlowLine &operator=(const SlowLine &) = delete;

    // Listens on the loopback address and leads to 127.0.0.1:upstream.
    bool start(quint16 upstream)
    {
        thread.start();
        quint16 port = 0;
        QMetaObject::invokeMethod(
            home,
            [this, upstream, &port] {
                listener = new QTcpServer(home);
                QObject::connect(listener, &QTcpServer::newConnection, listener,
                                 [this, upstream] { accept(upstream); });
                if (listener->listen(QHostAddress::LocalHost))
                    port = listener->serverPort();
            },
            Qt::BlockingQueuedConnection);
        listenPort = port;
        return port != 0;
    }

    QString baseUrl() const { return u"http://127.0.0.1:" + QString::number(listenPort); }

private:
    // On the line's thread. The sockets are the listener's children and go with it.
    void accept(quint16 upstream)
    {
        while (QTcpSocket *client = listener->nextPendingConnection()) {
            client->setParent(listener);
            auto *server = new QTcpSocket(listener);
            auto early = std::make_shared<QByteArray>();
            QObject::connect(client, &QTcpSocket::readyRead, server, [client, server, early] {
                if (server->state() == QAbstractSocket::ConnectedState)
                    server->write(client->readAll());
                else
                    *early += client->readAll();
            });
            QObject::connect(server, &QTcpSocket::connected, server, [server, early] {
                server->write(*early);
                early->clear();
            });
            QObject::connect(server, &QTcpSocket::readyRead, client, [client, server] {
                const QByteArray bytes = server->readAll();
                QTimer::singleShot(PAUSE_MS, client, [client, bytes] { client->write(bytes); });
            });
            // An end from the server side goes after the bytes before it.
            QObject::connect(server, &QTcpSocket::disconnected, client, [client] {
                QTimer::singleShot(PAUSE_MS, client, [client] { client->disconnectFromHost(); });
            });
            QObject::connect(client, &QTcpSocket::disconnected, server, [server] { server->disconnectFromHost(); });
            server->connectToHost(QHostAddress::LocalHost, upstream);
        }
    }

    QThread thread;
    QObject *home = new QObject; // lives on the thread, the listener and sockets under it
    QTcpServer *listener = nullptr;
    quint16 listenPort = 0;
};

// How a call's answer travels.
enum class Way {
    slowRead,    // a read through the slow line
    slowWrite,   // a write through it
    held,        // a read the server holds (never()), then answered by the test
    heldAndSlow, // a held read beside a read through the slow line
    stalled,     // a read whose answer stops part-way (stallAfter)
    refused,     // a read to a port nobody listens on
    cutByRelay,  // a write whose answer a CutRelay loses
};

enum class Wait { settle, allIdle, idle };

const QString PENDING = QStringLiteral("<pending>");

// A call's outcome: "ok", the failure's code, or PENDING while it runs.
Task<void> recorded(Task<JObj> call, std::shared_ptr<QString> outcome)
{
    try {
        co_await std::move(call);
        *outcome = QStringLiteral("ok");
    } catch (const ApiException &e) {
        *outcome = e.code;
    } catch (const CancelledError &) {
        *outcome = QStringLiteral("cancelled");
    }
}

} // namespace

Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Wait)

class TestSettle : public QObject
{
    Q_OBJECT

    struct Calls
    {
        std::vector<std::shared_ptr<QString>> outcomes;
        std::vector<Task<void>> tasks;

        void start(Task<JObj> call)
        {
            outcomes.push_back(std::make_shared<QString>(PENDING));
            tasks.push_back(recorded(std::move(call), outcomes.back()));
        }
        QStringList seen() const
        {
            QStringList out;
            for (const auto &outcome : outcomes)
                out.append(*outcome);
            return out;
        }
    };

    // The wait under test, with the queued work run after it for the idle waits
    // (settle runs it itself): what they promise is that the answer has reached
    // the main thread.
    static bool waited(Wait wait, TestServer &server)
    {
        switch (wait) {
        case Wait::settle:
            return settle();
        case Wait::allIdle: {
            Async::drain();
            const bool idle = TestServer::waitAllIdle();
            Async::drain();
            return idle;
        }
        case Wait::idle: {
            Async::drain();
            const bool idle = server.waitForIdle();
            Async::drain();
            return idle;
        }
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void waitsTakeEveryAnswerOnItsWay_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<Wait>("wait");
        QTest::addColumn<int>("reaching");          // the requests the server gets
        QTest::addColumn<QStringList>("expected"); // each call's outcome after the wait
        const struct
        {
            const char *name;
            Way way;
            int reaching;
            QStringList expected;
        } ways[] = {
            {"slow read", Way::slowRead, 1, {QStringLiteral("ok")}},
            {"slow write", Way::slowWrite, 1, {QStringLiteral("ok")}},
            {"held", Way::held, 1, {PENDING}},
            {"held and slow", Way::heldAndSlow, 2, {PENDING, QStringLiteral("ok")}},
            {"stalled", Way::stalled, 1, {PENDING}},
            {"refused", Way::refused, 0, {QStringLiteral("network")}},
            {"cut by relay", Way::cutByRelay, 1, {QStringLiteral("outcome_unknown")}},
        };
        const struct
        {
            const char *name;
            Wait wait;
        } waits[] = {{"settle", Wait::settle}, {"all idle", Wait::allIdle}, {"idle", Wait::idle}};
        for (const auto &way : ways) {
            for (const auto &wait : waits)
                QTest::addRow("%s, %s", way.name, wait.name) << way.way << wait.wait << way.reaching << way.expected;
        }
    }

    void waitsTakeEveryAnswerOnItsWay()
    {
        QFETCH(Way, way);
        QFETCH(Wait, wait);
        QFETCH(int, reaching);
        QFETCH(QStringList, expected);

        Fixture f;
        QVERIFY(f.start());
        f.signedIn();
        f.server.on("GET", "/api/now", ScriptedReply::json(200, R"({"at":1})"));
        f.server.on("GET", "/api/held", ScriptedReply::never());
        f.server.on("GET", "/api/stalled", ScriptedReply::json(200, R"({"at":1,"pad":"0123456789"})").stallAfter(20));
        f.server.on("POST", "/api/w", ScriptedReply::json(200, R"({"id":"w1"})"));
        SlowLine line;
        CutRelay relay;
        QTcpSocket nobody;
        Calls calls;
        const auto pointAt = [&f](const QString &address) { f.prefs->setText(QStringLiteral("server"), address); };

        switch (way) {
        case Way::slowRead:
        case Way::slowWrite:
            QVERIFY(line.start(f.server.port()));
            pointAt(line.baseUrl());
            calls.start(way == Way::slowRead ? f.http->get(QStringLiteral("/api/now"))
                                             : f.http->post(TestWrite::post, QStringLiteral("/api/w"), JObj()));
            break;
        case Way::held:
            calls.start(f.http->get(QStringLiteral("/api/held")));
            break;
        case Way::heldAndSlow:
            QVERIFY(line.start(f.server.port()));
            pointAt(line.baseUrl());
            calls.start(f.http->get(QStringLiteral("/api/held")));
            calls.start(f.http->get(QStringLiteral("/api/now")));
            break;
        case Way::stalled:
            calls.start(f.http->get(QStringLiteral("/api/stalled")));
            break;
        case Way::refused:
            // A port bound and not listening refuses the connection, and no other
            // socket of the machine (another test's server) can take it meanwhile.
            QVERIFY(nobody.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress));
            pointAt(u"http://127.0.0.1:" + QString::number(nobody.localPort()));
            calls.start(f.http->get(QStringLiteral("/api/now")));
            break;
        case Way::cutByRelay:
            QVERIFY(relay.start(f.server.port()));
            pointAt(relay.baseUrl());
            relay.cutNextWrite();
            calls.start(f.http->post(TestWrite::post, QStringLiteral("/api/w"), JObj()));
            break;
        }

        // What the server is sent reaches it before the wait: the answers are then
        // on their way (or held) as the wait begins.
        QVERIFY(f.server.waitForRequests(reaching));
        QVERIFY(waited(wait, f.server));
        QCOMPARE(calls.seen(), expected);

        if (way == Way::held || way == Way::heldAndSlow) {
            // The test lets the held answer go: the wait takes it too.
            const int heldAt = f.server.requestsTo("GET", "/api/held").first().index;
            QVERIFY(f.server.respond(heldAt, ScriptedReply::json(200, R"({"at":2})")));
            QVERIFY(waited(wait, f.server));
            QCOMPARE(calls.seen().first(), QStringLiteral("ok"));
        }
        calls.tasks.clear(); // a call still running is cancelled before the transport goes
        QVERIFY(settle());
    }
};

PELVO_TEST_GUILESS_MAIN(TestSettle)
#include "tst_settle.moc"
