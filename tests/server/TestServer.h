#pragma once

#include "tests/server/KeyedWrites.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/RouteTable.h"
#include "tests/server/ScriptedReply.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>
#include <QUrl>

#include "tests/server/Hang.h"

#include <atomic>
#include <functional>
#include <optional>

class ServerEngine;

// A scriptable HTTP/1.1 server on the loopback address that a test starts in
// its own process, so that the code under test talks over real sockets and the
// test sees the real bytes.
//
// It is a small server of its own over QTcpServer rather than Qt HTTP Server:
// tests need faults that a framework smooths away (never answering on a live
// connection, a reset, an answer cut short, bytes that are not HTTP, exact header
// lines on the wire).
//
// The sockets run on a thread of the server's own, so a test may block its
// thread or spin its own event loop and still be answered. Consequences:
// handlers run on the server's thread (take what they need from the request;
// share nothing with the test unguarded), and the signals below are emitted
// there. Scripting, reading records and waiting are safe from any thread; start,
// stop and the waits belong to the thread that made the server.
//
//   TestServer server;
//   QVERIFY(server.start());
//   server.on("GET", "/api/me", ScriptedReply::json(200, R"({"userId":"u1"})")
//                                   .setCookie("sid=abc; Path=/; HttpOnly")
//                                   .setCookie("dev_trust=xyz; Max-Age=86400"));
//   server.queue("POST", "/api/clients", {ScriptedReply::error(409, "no_business", "…"),
//                                         ScriptedReply::json(201, R"({"id":"c1"})")});
//   … point the code under test at server.baseUrl() …
//   QVERIFY(server.waitForRequests(1));
//   QCOMPARE(server.request(0).header("X-Pelvo-Lang"), "he");
//
// Keyed writes: a request with an "Idempotency-Key" is answered as a payment
// service answers it (tests/server/KeyedWrites.h): the first of a key reaches its
// handler, a repeat with the same method, target and body gets the first's answer
// again without reaching one, and a key reused for another is refused (422).
class TestServer : public QObject
{
    Q_OBJECT

public:
    explicit TestServer(QObject *parent = nullptr);
    ~TestServer() override;

    // Listens on 127.0.0.1, on `port` or (0) on a free port the system picks.
    // Starting a running server does nothing. False when the port cannot be had.
    bool start(quint16 port = 0);
    // Stops listening and ends every connection; scripts and records stay, and
    // start() may be called again (the same port can be asked for).
    void stop();
    bool isListening() const;
    quint16 port() const;
    QString baseUrl() const;                 // "http://127.0.0.1:<port>", no final "/"
    QUrl url(const QByteArray &target) const; // baseUrl() followed by the target as given

    // Scripts. Patterns and precedence: see RouteTable ("/p" any query,
    // "/p?q=1" exactly, "/p/*" prefix; method "*" for any method).
    // on(): the standing answer of the route, for every matching request.
    void on(const QByteArray &method, const QByteArray &pattern, const ScriptedReply &reply);
    void on(const QByteArray &method, const QByteArray &pattern, RequestHandler handler);
    // also(): a further standing answer under a route another part already
    // answers (the demo's parts share "/api/clients/*"). The newer handler is
    // asked first; what it answers with nothing falls to the earlier one, or to
    // "not found" when there is none. A later on() replaces them all.
    using PartHandler = std::function<std::optional<ScriptedReply>(const RecordedRequest &)>;
    void also(const QByteArray &method, const QByteArray &pattern, PartHandler handler);
    // queue(): one-shot answers, used in order before the route's standing answer;
    // calling it again appends.
    void queue(const QByteArray &method, const QByteArray &pattern, const QList<ScriptedReply> &replies);
    void queue(const QByteArray &method, const QByteArray &pattern, RequestHandler handler);
    // The answer to a request no script matches; without one, 404 with
    // {"error":{"code":"not_found","message":"…"}}.
    void setFallback(RequestHandler handler);
    void clearScripts(); // routes and fallback

    // Records, in order of arrival.
    int requestCount() const;
    QList<RecordedRequest> requests() const;
    RecordedRequest request(int index) const; // index -1 when there is no such request
    RecordedRequest lastRequest() const;
    // The recorded requests a route of this method and pattern would match.
    QList<RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &pattern) const;
    // Of those, the ones a handler made something of: answered with a success,
    // not by a key alone (a write sent again under its key is made once).
    int madeBy(const QByteArray &method, const QByteArray &pattern) const;

    // Spins an event loop until at least `count` requests have arrived; false on
    // time-out. Every wait here gives up only after Hang::MS unless told otherwise,
    // and says so (Hang::report) with the place the test waited.
    bool waitForRequests(int count, int timeoutMs = Hang::MS,
                         Hang::Where where = HANG_HERE);
    // Answers a request that was given ScriptedReply::never(); false when it is
    // not held (any more).
    bool respond(int index, const ScriptedReply &reply);
    // The next `count` requests of this method whose target begins with `prefix` are
    // handled as usual (the demo makes what they ask), but their answers are held as
    // ScriptedReply::never() holds one, until releaseHeld() writes them: a server
    // slow to answer a write it has taken, while the test acts meanwhile.
    void holdAnswers(const QByteArray &method, const QByteArray &prefix, int count = 1);
    // The requests whose answers are held now, by index.
    QList<int> heldAnswers() const;
    // Writes every held answer as its handler gave it; the number written.
    int releaseHeld();

    // Connections, numbered by order of acceptance from 0.
    int connectionCount() const;
    bool isConnectionOpen(int connection) const;
    // Spins until the connection that carried request `index` has ended (closed
    // by either side); false on time-out.
    bool waitForDisconnect(int index, int timeoutMs = Hang::MS,
                           Hang::Where where = HANG_HERE);

    // Spins an event loop of the calling thread until the server has had nothing to
    // do for a few rounds in a row, the calling thread's events run in between:
    // nothing to accept, no bytes unread or unsent, no delayed answer on its way, no
    // new request or connection since the round before, and every answer the client
    // waits for taken or still owed (see countClientReplies). Requests held by
    // ScriptedReply::never() wait for the test and leave it idle. For tests that show
    // that nothing happens: drain the tasks first (Async::drain), then wait for this
    // rather than a fixed time. False on time-out.
    bool waitForIdle(int timeoutMs = Hang::MS, Hang::Where where = HANG_HERE);
    // The same for every server alive in the process at each round (a test may run
    // the demo and a scripted server at once, or one made by a fixture it cannot
    // name): calm rounds count only when all of them are idle and none has taken a
    // request or a connection since the round before. With no server, as soon as the
    // client waits for no answer. Main thread; false on time-out.
    static bool waitAllIdle(int timeoutMs = Hang::MS,
                            Hang::Where where = HANG_HERE);

    // The client's side of the waits above. The server sees its own sockets only: an
    // answer it has written may still lie in the system's buffers, or have been read
    // by the client's network thread and be queued for the client's main thread, and
    // a request may still be on its way to it. So the tests' support hands over a
    // count the client keeps: the replies it has sent whose end its main thread has
    // not yet taken (the transport's, Http::repliesInFlight; tests/ClientReplies.cpp
    // sets it, so the server needs nothing of the program). A round is calm only
    // when that count is at most the answers every live server owes (requests read
    // whose answer is not written whole, those held for the test among them): any
    // reply beyond those has its request or its answer on the way. A reply through a
    // CutRelay is owed by the server behind it, and counted once. Without a count
    // set, the waits look at the servers alone. Any thread; set before the waits.
    using ClientReplies = qsizetype (*)();
    static void countClientReplies(ClientReplies inFlight);
    // The answers every live server owes at this moment. Main thread.
    static qsizetype allOwed();
    // The requests every live server has recorded, summed: what a caller compares
    // before and after a wait to tell whether anything arrived.
    static qsizetype allRequestCount();

    // From keepAnswers(true) on, every server of the process keeps the bodies of
    // the JSON answers it hands out, in order (a check over what the server said,
    // after the program's caches have let an answer go). keptAnswers(from) gives
    // those from the index `from` on. Any thread.
    static void keepAnswers(bool on);
    static QList<QByteArray> keptAnswers(qsizetype from = 0);

    // One line per request on stderr: method, path without query, and the status
    // or the fault. Never bodies, headers or queries. Off by default.
    void setLogging(bool on);
    // Every answer without a delay of its own waits from `least` to `most`
    // milliseconds, picked afresh for each request, so that answers come late and
    // out of the order they were asked in: a slow server, for a person trying the
    // program. 0 and 0 (the default) answer at once.
    void setSlowAnswers(int least, int most);

    // Spins an event loop of the calling thread until `condition` holds or the
    // time runs out; answers the last value of the condition.
    static bool waitUntil(const std::function<bool()> &condition, int timeoutMs = Hang::MS,
                          Hang::Where where = HANG_HERE);

Q_SIGNALS:
    // Emitted on the server's thread.
    void requestReceived(int index);
    void connectionClosed(int connection);

private:
    friend class ServerEngine;

    // waitUntil's loop, with the words a hang is reported in.
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs, const char *what,
                        Hang::Where where);

    // Called by the engine, on the server's thread.
    ScriptedReply dispatch(RecordedRequest &request);
    int connectionOpened();
    void connectionEnded(int connection);
    void log(const RecordedRequest &request, const ScriptedReply &reply) const;

    static ScriptedReply notFound(const RecordedRequest &request);

    // One look at the server: whether its engine has nothing to do, with the
    // requests and connections it has counted so far and the answers it owes now
    // (added to the totals given).
    bool idleRound(qsizetype &requests, int &opened, qsizetype &owed) const;
    qsizetype owedNow() const;

    mutable QMutex mutex; // guards the members below it
    RouteTable routes;
    RequestHandler fallback;
    KeyedWrites keyed;
    QList<RecordedRequest> records;
    struct Hold
    {
        QByteArray method;
        QByteArray prefix;
        int count = 0;
    };
    QList<Hold> holds;
    QMap<int, ScriptedReply> held; // by request index
    int connections = 0;
    QSet<int> openConnections;

    QThread thread;
    ServerEngine *engine = nullptr;
    quint16 listenPort = 0;
    int heldPort = -1; // the stopped server's port, kept for its restart (ServerEngine::shutdown)
    std::atomic<bool> logging{false};
    std::atomic<int> slowLeast{0};
    std::atomic<int> slowMost{0};
};
