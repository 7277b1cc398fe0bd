#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

QT_BEGIN_NAMESPACE
class QTcpServer;
QT_END_NAMESPACE

// A relay on the loopback address between the code under test and a test server
// (TestServer, or any HTTP/1.1 server on 127.0.0.1): it passes every connection
// through byte for byte, and it can be told to lose the answer of the next write
// (or of the next reads of a path).
// That write (a request whose method is not GET or HEAD) reaches the server whole
// and is handled there; as soon as the server's answer to it begins, the relay
// drops the answer and ends the client's side of that connection, closed or
// reset, or answers in its place as a gateway that gave up waiting (502 or 504,
// an HTML page, the connection then closed). The client so sees what it sees when
// a line breaks, or a proxy fails, after its write was taken.
//
//   TestServer server;
//   CutRelay relay;
//   QVERIFY(server.start() && relay.start(server.port()));
//   … point the code under test at relay.baseUrl() …
//   relay.cutNextWrite();
//   … the write fails; server.requestsTo("POST", "/api/x") holds it once …
//
// The relay lives on the thread that made it, whose event loop must run while it
// relays: every wait of TestServer (waitUntil, waitForIdle) and Async::waitFor
// run one.
class CutRelay : public QObject
{
    Q_OBJECT

public:
    enum class Cut {
        close,          // an orderly end (FIN), as a server or proxy that closes the connection
        reset,          // a reset (RST), as a line torn down
        badGateway,     // "502 Bad Gateway" from a proxy, then the end
        gatewayTimeout, // "504 Gateway Timeout" from a proxy, then the end
    };

    explicit CutRelay(QObject *parent = nullptr);
    ~CutRelay() override;

    // Listens on 127.0.0.1 on a free port and relays to 127.0.0.1:upstreamPort.
    bool start(quint16 upstreamPort);
    QString baseUrl() const; // "http://127.0.0.1:<port>", no final "/"

    // The answer of the next write is lost (see above); once, then the relay
    // passes everything again. With a target, the next write whose target (path
    // and query) begins with it: the writes before it pass.
    void cutNextWrite(Cut how = Cut::close, QByteArray target = {});
    // The answers of the next `count` reads (GET) whose target begins with `target`
    // are lost the same way, as a server that hangs loses them: the reads before and
    // between them, of other targets, pass.
    void cutNextReads(int count, Cut how, QByteArray target);
    // Still waiting for the write whose answer it is to lose.
    bool armed() const { return arming.has_value(); }
    // The reads still to lose of those cutNextReads() was told of.
    int readsLeft() const { return readsToCut; }
    // The answers lost so far.
    int cuts() const { return cutCount; }
    // The connections the client made through the relay.
    int connectionCount() const { return accepted; }
    // The request lines ("POST /api/x") of the requests relayed, in order, and the
    // connection (from 0, by order of acceptance) that carried each.
    const QList<QByteArray> &requestLines() const { return lines; }
    const QList<int> &requestConnections() const { return lineConnections; }

private:
    struct Pipe;
    void accept();
    void fromClient(Pipe &pipe);
    void fromServer(Pipe &pipe);
    void cut(Pipe &pipe);
    void drop(Pipe *pipe);

    QTcpServer *listener = nullptr;
    quint16 upstream = 0;
    std::optional<Cut> arming;
    QByteArray armedTarget;
    int readsToCut = 0;
    Cut readCut = Cut::close;
    QByteArray readTarget;
    int cutCount = 0;
    int accepted = 0;
    QList<QByteArray> lines;
    QList<int> lineConnections;
    std::vector<std::unique_ptr<Pipe>> pipes;
};

// The ways of cutting, as columns of the tests' tables.
Q_DECLARE_METATYPE(CutRelay::Cut)
