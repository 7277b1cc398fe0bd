#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QTcpServer;
QT_END_NAMESPACE

class HttpConnection;
class ScriptedReply;
class TestServer;
struct RecordedRequest;

// The part of TestServer that lives on the server's own thread: the listening
// socket, the connections, the timers of delayed answers and the requests held
// without an answer. Everything here runs on that thread.
class ServerEngine : public QObject
{
    Q_OBJECT

public:
    explicit ServerEngine(TestServer *owner);

    // 0 when the port cannot be had. A port held for a restart (`heldPort`) is let
    // go once the listener has it.
    quint16 listen(quint16 port, int &heldPort);
    // Closes the listener and every connection; `heldPort` then keeps the port
    // bound without listening, so that a connection to it is refused and no other
    // socket on the machine (another test's server, or a connection's own end,
    // which takes its port from the same range) takes it before the restart.
    void shutdown(int &heldPort);
    // Answers a request held by ScriptedReply::never(); false when it is not held
    // (answered already, never held, or its connection has ended).
    bool respond(int index, const ScriptedReply &reply);
    // No connection waiting to be accepted and every connection idle
    // (HttpConnection::idle).
    bool idle() const;
    // The answers its connections owe (HttpConnection::owes).
    int owed() const;

private:
    void accept();
    void received(HttpConnection *connection, const RecordedRequest &request);
    void apply(HttpConnection *connection, int index, const ScriptedReply &reply);

    TestServer *owner;
    QTcpServer *listener = nullptr;
    QHash<int, QPointer<HttpConnection>> held;
};
