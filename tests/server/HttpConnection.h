#pragma once

#include "tests/server/RecordedRequest.h"

#include <QByteArray>
#include <QObject>

QT_BEGIN_NAMESPACE
class QTcpSocket;
QT_END_NAMESPACE

class ScriptedReply;

// One accepted connection of the test server: reads HTTP/1.1 requests off the
// socket one at a time and writes the answers it is given. The next request on
// the same connection is read only after the current one is answered, as
// HTTP/1.1 requires answers in order; a request that is never answered keeps
// the connection busy. Lives on the server's thread; deletes itself when the
// connection ends.
class HttpConnection : public QObject
{
    Q_OBJECT

public:
    HttpConnection(QTcpSocket *socket, int id, QObject *parent = nullptr);

    int id() const { return connectionId; }
    bool ended() const { return finished; }

    // Answers the request in hand (ignored when there is none).
    void answer(const ScriptedReply &reply);
    // Ends the connection at once with a reset, whatever is in hand.
    void reset();
    // Nothing to do until the test or the client acts: no bytes it could read (in
    // the socket or in the system's buffer) unless a request is in hand, none it has
    // not sent, no delayed answer on its way.
    bool idle() const;
    // A request was read whose answer has not been written whole: it is being
    // answered, delayed, held for the test, stalled or trickled. An answer cut short
    // by a close, a reset or raw bytes that end the connection is owed no more:
    // what the client makes of it is on its way.
    bool owes() const { return owing && !finished; }

Q_SIGNALS:
    void requestReady(HttpConnection *connection, const RecordedRequest &request);
    void closed(HttpConnection *connection);

private:
    void readMore();
    void parse();
    void refuse(); // a request that is not HTTP: 400 and close
    void end();
    void startDrip(const QByteArray &piece, int everyMs);

    QTcpSocket *socket;
    int connectionId;
    QByteArray buffer;
    bool busy = false;          // a request was handed out and is not yet answered
    bool closeAfterAnswer = false;
    bool headRequest = false;
    bool continueSent = false;  // "100 Continue" already sent for the request being read
    bool owing = false;         // see owes()
    bool finished = false;
};
