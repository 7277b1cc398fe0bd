/*
 * Runs an HTTP server on a thread of its own, while a test scripts its answers, reads back its
 * requests and waits for it to come to rest. Work on sockets is passed to the engine by blocking
 * queued calls; scripts, records and connection state are shared by both threads under one mutex.
 * Each request passes through dispatch on the server's thread, which records it, picks a reply by
 * key, script, fallback or 404, and may delay or hold it before the engine gets it. The waits poll
 * a condition inside a local event loop, so the waiting thread keeps handling its own events.
 */
#include "tests/server/TestServer.h"

#include "tests/server/ServerEngine.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include <unistd.h>

namespace {

// Every server alive in the process, for the waits that look at them all. Servers
// are made and dropped on the main thread, but the lock keeps a server made
// elsewhere from tearing the list.
QMutex registryMutex;
QList<const TestServer *> registry;

// Gives a copy, so that callers can loop without the lock while they block on a server's thread.
// The pointers are not owned and hold good only until a server is destroyed.
QList<const TestServer *> liveServers()
{
    QMutexLocker lock(&registryMutex);
    return registry;
}

// Rounds in a row with nothing to do and nothing new before a wait counts the
// servers idle: a client that had bytes on their way when the first was taken has
// had two more turns of both event loops to deliver them.
constexpr int CALM_ROUNDS = 3;

std::atomic<TestServer::ClientReplies> clientReplies{nullptr};

// Every answer the client waits for is taken, or owed by a server.
bool clientTakenAll(qsizetype owed)
{
    // Loaded once, so that the null test and the call use the same pointer. With 3 replies in
    // flight and 2 owed, one answer has still to be taken and the result is false; without a
    // counter it is true.
    const TestServer::ClientReplies inFlight = clientReplies.load();
    return !inFlight || inFlight() <= owed;
}

RequestHandler constant(const ScriptedReply &reply)
{
    return [reply](const RecordedRequest &) { return reply; };
}

} // namespace

TestServer::TestServer(QObject *parent)
    : QObject(parent)
{
    thread.setObjectName(QStringLiteral("TestServer"));
    QMutexLocker lock(&registryMutex);
    // Registered before it is started: until then a server counts as idle and owes nothing in the
    // waits over all servers.
    registry.append(this);
}

TestServer::~TestServer()
{
    {
        // Leaves the list first, so that a later wait over all servers does not pick up one being
        // taken down.
        QMutexLocker lock(&registryMutex);
        registry.removeOne(this);
    }
    stop();
    // Stopping leaves the port bound for a restart; with no restart to come, the descriptor is
    // closed here, after stop() has set it.
    if (heldPort >= 0)
        ::close(heldPort);
}

bool TestServer::start(quint16 port)
{
    // A server already running keeps its port, whatever port is asked for now.
    if (engine)
        return true;
    engine = new ServerEngine(this);
    // Possible only because the engine has no QObject parent: Qt does not move an object that has
    // one.
    engine->moveToThread(&thread);
    // The engine is deleted on its own thread as that thread ends, taking the
    // listener and the connections with it.
    connect(&thread, &QThread::finished, engine, &QObject::deleteLater);
    thread.start();
    quint16 chosen = 0;
    ServerEngine *running = engine;
    // Blocks until the engine has listened, so the reference to the local variable stays valid and
    // heldPort is not used by both threads at once.
    QMetaObject::invokeMethod(
        running, [this, running, port, &chosen] { chosen = running->listen(port, heldPort); },
        Qt::BlockingQueuedConnection);
    if (chosen == 0) {
        // The thread and engine already exist when listening fails; stop() undoes both, so that
        // start() can be tried again.
        stop();
        return false;
    }
    listenPort = chosen;
    return true;
}

void TestServer::stop()
{
    if (!engine)
        return;
    ServerEngine *running = engine;
    // Has to run before quit(), while the thread's event loop still takes calls. Calling stop()
    // from the server's own thread would deadlock here.
    QMetaObject::invokeMethod(running, [this, running] { running->shutdown(heldPort); },
                              Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    // Only the pointer is cleared: the engine was deleted as its thread finished, which wait() has
    // seen through.
    engine = nullptr;
    listenPort = 0;
}

bool TestServer::isListening() const
{
    return engine != nullptr;
}

quint16 TestServer::port() const
{
    return listenPort;
}

QString TestServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(listenPort);
}

QUrl TestServer::url(const QByteArray &target) const
{
    return QUrl(baseUrl() + QString::fromUtf8(target));
}

void TestServer::on(const QByteArray &method, const QByteArray &pattern, const ScriptedReply &reply)
{
    on(method, pattern, constant(reply));
}

void TestServer::on(const QByteArray &method, const QByteArray &pattern, RequestHandler handler)
{
    QMutexLocker lock(&mutex);
    routes.answerAlways(method, pattern, std::move(handler));
}

void TestServer::also(const QByteArray &method, const QByteArray &pattern, PartHandler handler)
{
    QMutexLocker lock(&mutex);
    // The earlier handler is read and replaced under one lock, so no request falls between.
    // Repeated calls stack up: the newest handler is asked first, and an empty result passes the
    // request to the one before it.
    RequestHandler earlier = routes.standing(method, pattern);
    routes.answerAlways(method, pattern,
                        [earlier = std::move(earlier), handler = std::move(handler)](const RecordedRequest &request) {
                            if (std::optional<ScriptedReply> reply = handler(request))
                                return *reply;
                            if (earlier)
                                return earlier(request);
                            // The route has matched by now, so the fallback is not consulted.
                            return notFound(request);
                        });
}

void TestServer::queue(const QByteArray &method, const QByteArray &pattern,
                       const QList<ScriptedReply> &replies)
{
    // One lock for the whole list, so that a request cannot arrive when only part of it is queued.
    QMutexLocker lock(&mutex);
    for (const ScriptedReply &reply : replies)
        routes.answerOnce(method, pattern, constant(reply));
}

void TestServer::queue(const QByteArray &method, const QByteArray &pattern, RequestHandler handler)
{
    QMutexLocker lock(&mutex);
    routes.answerOnce(method, pattern, std::move(handler));
}

void TestServer::setFallback(RequestHandler handler)
{
    QMutexLocker lock(&mutex);
    fallback = std::move(handler);
}

// Drops routes and fallback only; records, answers remembered by key, holds and held answers stay.
void TestServer::clearScripts()
{
    QMutexLocker lock(&mutex);
    routes.clear();
    fallback = nullptr;
}

int TestServer::requestCount() const
{
    QMutexLocker lock(&mutex);
    return int(records.size());
}

QList<RecordedRequest> TestServer::requests() const
{
    QMutexLocker lock(&mutex);
    return records;
}

RecordedRequest TestServer::request(int index) const
{
    QMutexLocker lock(&mutex);
    // An index outside the records, negative ones included, gives a default record instead of
    // failing.
    return index >= 0 && index < records.size() ? records.at(index) : RecordedRequest();
}

RecordedRequest TestServer::lastRequest() const
{
    QMutexLocker lock(&mutex);
    return records.isEmpty() ? RecordedRequest() : records.last();
}

QList<RecordedRequest> TestServer::requestsTo(const QByteArray &method, const QByteArray &pattern) const
{
    // A throwaway table applies the same matching rules as the real routes. Its script is a
    // standing one, so that taking it for one request does not use it up for the next.
    RouteTable probe;
    probe.answerAlways(method, pattern, constant(ScriptedReply()));
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : requests()) {
        if (probe.take(request.method, request.target))
            found.append(request);
    }
    return found;
}

int TestServer::madeBy(const QByteArray &method, const QByteArray &pattern) const
{
    int made = 0;
    for (const RecordedRequest &request : requestsTo(method, pattern)) {
        // Repeats answered by key are left out: a 201, its repeat by the same key and a 409 count
        // as one.
        if (!request.byKey && request.answered >= 200 && request.answered <= 299)
            ++made;
    }
    return made;
}

// Adds to the three totals instead of setting them, so that a caller can sum several servers; the
// caller starts them at zero.
bool TestServer::idleRound(qsizetype &requests, int &opened, qsizetype &owed) const
{
    bool idle = true;
    int owing = 0;
    if (ServerEngine *running = engine) {
        QMetaObject::invokeMethod(
            running,
            [running, &idle, &owing] {
                idle = running->idle();
                owing = running->owed();
            },
            Qt::BlockingQueuedConnection);
    }
    // Taken only after the blocking call: the server's thread locks the same mutex in dispatch,
    // and holding it across the call could deadlock both.
    QMutexLocker lock(&mutex);
    requests += records.size();
    opened += connections;
    owed += owing;
    return idle;
}

bool TestServer::waitForIdle(int timeoutMs, Hang::Where where)
{
    if (!engine)
        return true;
    int calm = 0;
    // No real total is -1, so the first round is never calm. With nothing going on, rounds two to
    // four bring calm to 1, 2 and 3, and the fourth ends the wait.
    qsizetype lastRequests = -1;
    int lastConnections = -1;
    return waitFor(
        [&] {
            qsizetype requests = 0;
            int opened = 0;
            qsizetype owed = 0;
            const bool idle = idleRound(requests, opened, owed);
            // The client's replies may be owed by another server (a test may run two).
            for (const TestServer *server : liveServers()) {
                if (server != this)
                    owed += server->owedNow();
            }
            // Any change starts the count again from zero, since the calm rounds must follow one
            // another.
            calm = idle && requests == lastRequests && opened == lastConnections && clientTakenAll(owed)
                       ? calm + 1
                       : 0;
            lastRequests = requests;
            lastConnections = opened;
            return calm >= CALM_ROUNDS;
        },
        timeoutMs, "the test server did not come to rest", where);
}

bool TestServer::waitAllIdle(int timeoutMs, Hang::Where where)
{
    int calm = 0;
    qsizetype lastRequests = -1;
    int lastConnections = -1;
    QList<const TestServer *> lastServers;
    return waitFor(
        [&] {
            // The list is taken afresh each round: the event loop run between rounds
            // may have made or dropped a server, and a pointer kept across it could
            // dangle. A changed list is itself a change.
            const QList<const TestServer *> servers = liveServers();
            qsizetype requests = 0;
            int opened = 0;
            qsizetype owed = 0;
            bool idle = true;
            // idleRound stands before the "&&", so that a busy server does not keep the later ones
            // from adding their totals.
            for (const TestServer *server : servers)
                idle = server->idleRound(requests, opened, owed) && idle;
            const bool taken = clientTakenAll(owed);
            calm = idle && taken && servers == lastServers && requests == lastRequests && opened == lastConnections
                       ? calm + 1
                       : 0;
            lastServers = servers;
            lastRequests = requests;
            lastConnections = opened;
            // With no server left there is nothing to settle, so one round in which the client has
            // taken everything is enough.
            return (servers.isEmpty() && taken) || calm >= CALM_ROUNDS;
        },
        timeoutMs, "the test servers did not come to rest", where);
}

void TestServer::countClientReplies(ClientReplies inFlight)
{
    clientReplies = inFlight;
}

qsizetype TestServer::allOwed()
{
    qsizetype owed = 0;
    for (const TestServer *server : liveServers())
        owed += server->owedNow();
    return owed;
}

qsizetype TestServer::owedNow() const
{
    qsizetype requests = 0;
    int opened = 0;
    qsizetype owed = 0;
    // Only the owed figure is wanted; the other two totals are thrown away.
    idleRound(requests, opened, owed);
    return owed;
}

qsizetype TestServer::allRequestCount()
{
    qsizetype requests = 0;
    for (const TestServer *server : liveServers()) {
        QMutexLocker lock(&server->mutex);
        requests += server->records.size();
    }
    return requests;
}

bool TestServer::waitForRequests(int count, int timeoutMs, Hang::Where where)
{
    // Counts every request recorded so far, not those after the call: with three on record, a
    // count of 3 is met at once.
    return waitFor([this, count] { return requestCount() >= count; }, timeoutMs,
                   "no request came to the test server", where);
}

bool TestServer::respond(int index, const ScriptedReply &reply)
{
    ServerEngine *running = engine;
    if (!running)
        return false;
    // A handler runs on the server's thread and may answer a held request from there; a blocking
    // call to its own thread would deadlock.
    if (QThread::currentThread() == &thread)
        return running->respond(index, reply);
    bool answered = false;
    QMetaObject::invokeMethod(
        running, [running, index, reply, &answered] { answered = running->respond(index, reply); },
        Qt::BlockingQueuedConnection);
    return answered;
}

int TestServer::connectionCount() const
{
    QMutexLocker lock(&mutex);
    // The number of connections ever opened, not of those open now.
    return connections;
}

bool TestServer::isConnectionOpen(int connection) const
{
    QMutexLocker lock(&mutex);
    return openConnections.contains(connection);
}

bool TestServer::waitForDisconnect(int index, int timeoutMs, Hang::Where where)
{
    return waitFor(
        [this, index] {
            const RecordedRequest recorded = request(index);
            // A negative index stands for a request not yet recorded, so the wait covers its
            // arrival as well as the end of its connection.
            return recorded.index >= 0 && !isConnectionOpen(recorded.connection);
        },
        timeoutMs, "the connection did not end", where);
}

void TestServer::setLogging(bool on)
{
    logging = on;
}

void TestServer::setSlowAnswers(int least, int most)
{
    slowLeast = std::max(0, least);
    // The upper bound is raised to the lower one where needed: (50, 20) gives exactly 50 ms, and
    // (0, 0) turns the delay off.
    slowMost = std::max(slowLeast.load(), most);
}

bool TestServer::waitUntil(const std::function<bool()> &condition, int timeoutMs, Hang::Where where)
{
    return waitFor(condition, timeoutMs, "no answer", where);
}

bool TestServer::waitFor(const std::function<bool()> &condition, int timeoutMs, const char *what,
                         Hang::Where where)
{
    // Asked once before any timer, so a condition already met returns without running the event
    // loop.
    if (condition())
        return true;
    const QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(2);
    // The answer is the one that ended the wait: asking again would count a
    // stateful condition (the calm rounds of waitForIdle) one round further and
    // could see work that began after the wait was already met.
    bool met = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        met = condition();
        // The deadline is looked at after the condition, so one met on the last tick still counts
        // as met.
        if (met || deadline.hasExpired())
            loop.quit();
    });
    poll.start();
    loop.exec();
    if (!met)
        Hang::report(what, timeoutMs, where);
    return met;
}

namespace {

std::atomic<bool> keepingAnswers{false};
QMutex keptMutex;
// Shared by all servers of the process. Turning the keeping off does not empty it.
QList<QByteArray> kept; // guarded by keptMutex

bool jsonBody(const QByteArray &body)
{
    // The first character that is not white space decides and nothing is parsed: an object or
    // array passes; a bare number, a string or an empty body does not.
    for (const char c : body) {
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            return c == '{' || c == '[';
    }
    return false;
}

} // namespace

void TestServer::keepAnswers(bool on)
{
    keepingAnswers = on;
}

QList<QByteArray> TestServer::keptAnswers(qsizetype from)
{
    QMutexLocker lock(&keptMutex);
    // With five answers kept, 3 gives the last two and 5 gives none, so a caller can pass an
    // earlier size to get what came since.
    return from >= kept.size() ? QList<QByteArray>() : kept.mid(from);
}

ScriptedReply TestServer::dispatch(RecordedRequest &request)
{
    RequestHandler handler;
    std::optional<ScriptedReply> byKey;
    {
        QMutexLocker lock(&mutex);
        // The index is the position in the list, taken under the same lock as the append; later
        // lookups by index rely on it.
        request.index = int(records.size());
        byKey = keyed.known(request);
        request.byKey = byKey.has_value();
        records.append(request);
        // One answered by its key uses up no script.
        if (!byKey) {
            if (std::optional<RequestHandler> scripted = routes.take(request.method, request.target))
                handler = std::move(*scripted);
            else
                handler = fallback;
        }
    }
    // Emitted on the server's thread, after the record exists and with the lock released, so that
    // a directly connected slot can read it.
    Q_EMIT requestReceived(request.index);
    // Goes straight back: no handler runs, and the steps below for slowing, keeping and holding
    // are skipped.
    if (byKey)
        return *byKey;
    // Outside the lock: a handler may script the server or read its records.
    ScriptedReply reply = handler ? handler(request) : notFound(request);
    if (const int most = slowMost; most > 0 && reply.delay() == 0) {
        const int least = slowLeast;
        // Both ends are included: for 10 to 30, bounded(21) gives 0 to 20. A reply with a delay of
        // its own keeps it.
        reply.after(least + int(QRandomGenerator::global()->bounded(most - least + 1)));
    }
    {
        QMutexLocker lock(&mutex);
        keyed.answered(request, reply);
        // The record is a copy made before the handler ran, so the status is written into the list
        // by index. A held answer gets its status here too, before it is written.
        if (reply.kind() == ScriptedReply::Kind::Answer)
            records[request.index].answered = reply.status();
    }
    if (keepingAnswers && reply.kind() == ScriptedReply::Kind::Answer && jsonBody(reply.body())) {
        QMutexLocker lock(&keptMutex);
        kept.append(reply.body());
    }
    if (reply.kind() == ScriptedReply::Kind::Answer) {
        QMutexLocker lock(&mutex);
        // The first matching hold with some count left takes the answer. With a count of 2, two
        // answers are held and the third goes out, unless another hold matches it.
        for (Hold &hold : holds) {
            if (hold.count > 0 && hold.method == request.method && request.target.startsWith(hold.prefix)) {
                --hold.count;
                held.insert(request.index, reply);
                // The engine sees an unanswered request and keeps its connection; the real reply
                // waits in the map until releaseHeld passes it to respond().
                return ScriptedReply::never();
            }
        }
    }
    return reply;
}

void TestServer::holdAnswers(const QByteArray &method, const QByteArray &prefix, int count)
{
    QMutexLocker lock(&mutex);
    holds.append(Hold{method, prefix, count});
}

QList<int> TestServer::heldAnswers() const
{
    QMutexLocker lock(&mutex);
    return held.keys();
}

int TestServer::releaseHeld()
{
    QMap<int, ScriptedReply> now;
    {
        QMutexLocker lock(&mutex);
        // Emptied under the lock but answered outside it, as respond() waits for the server's
        // thread, which may itself need the mutex. Answers held from now on wait for the next
        // call.
        now.swap(held);
    }
    int written = 0;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        written += respond(it.key(), it.value()) ? 1 : 0;
    return written;
}

int TestServer::connectionOpened()
{
    QMutexLocker lock(&mutex);
    // Ids start at 0 and are not reused, since the counter only goes up.
    const int id = connections++;
    openConnections.insert(id);
    return id;
}

void TestServer::connectionEnded(int connection)
{
    {
        QMutexLocker lock(&mutex);
        openConnections.remove(connection);
    }
    // Emitted after the removal and outside the lock, so that a directly connected slot finds the
    // connection closed and can query the server without deadlock.
    Q_EMIT connectionClosed(connection);
}

void TestServer::log(const RecordedRequest &request, const ScriptedReply &reply) const
{
    if (!logging)
        return;
    QByteArray outcome;
    switch (reply.kind()) {
    case ScriptedReply::Kind::Answer:
        outcome = QByteArray::number(reply.status());
        if (reply.cutAt() >= 0)
            outcome += reply.holdsAfterCut() ? " (stalled)" : " (cut short)";
        break;
    case ScriptedReply::Kind::Never: outcome = "(held, no answer)"; break;
    case ScriptedReply::Kind::Close: outcome = "(connection reset)"; break;
    case ScriptedReply::Kind::Raw: outcome = "(raw bytes)"; break;
    }
    // The path only: a query may carry a code or a token.
    std::fprintf(stderr, "%s %s %s\n", request.method.constData(), request.path().constData(),
                 outcome.constData());
    std::fflush(stderr);
}

ScriptedReply TestServer::notFound(const RecordedRequest &request)
{
    // For GET /a?x=1 the message ends in "GET /a", without the query.
    return ScriptedReply::error(404, QStringLiteral("not_found"),
                                QStringLiteral("No scripted answer for ")
                                    + QString::fromUtf8(request.method) + u' '
                                    + QString::fromUtf8(request.path()));
}
