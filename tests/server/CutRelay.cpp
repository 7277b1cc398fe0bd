/*
 * Pairs each accepted client with a socket of its own to the server and joins the two in a Pipe.
 * Bytes from the client go on unchanged, but are also read as requests; one that matches a waiting
 * cut marks its pipe, and the next bytes from the server on that pipe set off cut(). start() must
 * run before baseUrl() has a port to give. Pipes stay until the relay is destroyed, because the
 * slots hold plain pointers to them, and ended keeps late signals from acting on a finished one.
 */
#include "tests/server/CutRelay.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <sys/socket.h>

// One client connection and its own connection to the server.
struct CutRelay::Pipe
{
    int id = 0;
    QTcpSocket *client = nullptr;
    QTcpSocket *server = nullptr;
    QByteArray early;   // the client's bytes before the server's side is up
    QByteArray pending; // the client's bytes not yet read as a whole request
    std::optional<Cut> cutOnAnswer;
    bool ended = false;
};

namespace {

// The declared body length of a request head; 0 without one.
qint64 contentLength(const QByteArray &head)
{
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            return line.mid(colon + 1).trimmed().toLongLong();
    }
    return 0;
}

} // namespace

CutRelay::CutRelay(QObject *parent) : QObject(parent) {}

CutRelay::~CutRelay()
{
    // The sockets go first, told nothing, while the pipes they would report to exist.
    for (const std::unique_ptr<Pipe> &pipe : pipes) {
        // Left as children to ~QObject, the sockets would be deleted after pipes, a member, is
        // gone.
        for (QTcpSocket *socket : {pipe->client, pipe->server}) {
            if (!socket)
                continue;
            socket->disconnect(this);
            delete socket;
        }
    }
}

bool CutRelay::start(quint16 upstreamPort)
{
    upstream = upstreamPort;
    listener = new QTcpServer(this);
    connect(listener, &QTcpServer::newConnection, this, &CutRelay::accept);
    // Port 0 lets the system pick a free one, which baseUrl() reads back.
    return listener->listen(QHostAddress::LocalHost, 0);
}

QString CutRelay::baseUrl() const
{
    return u"http://127.0.0.1:" + QString::number(listener ? listener->serverPort() : 0);
}

void CutRelay::cutNextWrite(Cut how, QByteArray target)
{
    arming = how;
    armedTarget = std::move(target);
}

void CutRelay::cutNextReads(int count, Cut how, QByteArray target)
{
    readsToCut = count;
    readCut = how;
    readTarget = std::move(target);
}

void CutRelay::accept()
{
    while (QTcpSocket *client = listener->nextPendingConnection()) {
        client->setParent(this);
        auto owned = std::make_unique<Pipe>();
        // The slots keep this pointer: the Pipe is on the heap and stays put when the vector grows
        // and moves its owners.
        Pipe *pipe = owned.get();
        pipe->id = accepted++;
        pipe->client = client;
        pipe->server = new QTcpSocket(this);
        pipes.push_back(std::move(owned));

        connect(client, &QTcpSocket::readyRead, this, [this, pipe] { fromClient(*pipe); });
        connect(client, &QTcpSocket::disconnected, this, [this, pipe] { drop(pipe); });
        connect(pipe->server, &QTcpSocket::connected, this, [pipe] {
            pipe->server->write(pipe->early);
            pipe->early.clear();
        });
        connect(pipe->server, &QTcpSocket::readyRead, this, [this, pipe] { fromServer(*pipe); });
        connect(pipe->server, &QTcpSocket::disconnected, this, [this, pipe] { drop(pipe); });
        // A connection that is refused gives an error and no disconnected(), so without this the
        // client would be left waiting.
        connect(pipe->server, &QTcpSocket::errorOccurred, this, [this, pipe] { drop(pipe); });
        pipe->server->connectToHost(QHostAddress::LocalHost, upstream);
    }
}

void CutRelay::fromClient(Pipe &pipe)
{
    if (pipe.ended)
        return;
    const QByteArray bytes = pipe.client->readAll();
    // Read as requests (a head, then as many bytes as its Content-Length says), to
    // know which request each answer is for; passed on as they came.
    pipe.pending += bytes;
    for (;;) {
        const qsizetype headEnd = pipe.pending.indexOf("\r\n\r\n");
        if (headEnd < 0)
            break;
        const QByteArray head = pipe.pending.left(headEnd);
        // A 100-byte head with Content-Length 20 makes 100 + 4 + 20 = 124 bytes: with 110 there,
        // the loop stops until more comes; with 130, the request is recorded and 6 bytes stay for
        // the next.
        const qint64 whole = headEnd + 4 + contentLength(head);
        if (pipe.pending.size() < whole)
            break;
        const QByteArray line = head.left(head.indexOf("\r\n") < 0 ? head.size() : head.indexOf("\r\n"));
        const QList<QByteArray> words = line.split(' ');
        lines.append(words.size() >= 2 ? words.at(0) + ' ' + words.at(1) : line);
        lineConnections.append(pipe.id);
        const QByteArray method = words.value(0);
        if (arming && method != "GET" && method != "HEAD" && words.value(1).startsWith(armedTarget)) {
            pipe.cutOnAnswer = arming;
            arming.reset();
        } else if (readsToCut > 0 && method == "GET" && words.value(1).startsWith(readTarget)) {
            pipe.cutOnAnswer = readCut;
            --readsToCut;
        }
        pipe.pending.remove(0, whole);
    }
    // Sent on after the marking above, so the answer to a request cannot arrive before its pipe is
    // marked.
    if (pipe.server->state() == QAbstractSocket::ConnectedState)
        pipe.server->write(bytes);
    else
        pipe.early += bytes;
}

void CutRelay::fromServer(Pipe &pipe)
{
    if (pipe.ended)
        return;
    if (pipe.cutOnAnswer) {
        cut(pipe);
        return;
    }
    pipe.client->write(pipe.server->readAll());
}

void CutRelay::cut(Pipe &pipe)
{
    ++cutCount;
    const Cut how = *pipe.cutOnAnswer;
    // The flag and the two disconnects come before abort(), which emits disconnected(): otherwise
    // drop() would run and close the client in the plain way before the chosen end is carried out.
    pipe.ended = true;
    pipe.server->disconnect(this);
    pipe.client->disconnect(this);
    pipe.server->abort();
    if (how == Cut::badGateway || how == Cut::gatewayTimeout) {
        const QByteArray status = how == Cut::badGateway ? "502 Bad Gateway" : "504 Gateway Timeout";
        const QByteArray page = "<html><body><h1>" + status + "</h1></body></html>\n";
        pipe.client->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html\r\nContent-Length: "
                           + QByteArray::number(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
        pipe.client->disconnectFromHost(); // once the page is written
    } else if (how == Cut::reset) {
        // A zero linger turns the close into a reset.
        const qintptr descriptor = pipe.client->socketDescriptor();
        if (descriptor >= 0) {
            const struct linger off{1, 0};
            ::setsockopt(int(descriptor), SOL_SOCKET, SO_LINGER, &off, sizeof off);
        }
        pipe.client->abort();
    } else {
        pipe.client->disconnectFromHost();
    }
}

void CutRelay::drop(Pipe *pipe)
{
    if (pipe->ended)
        return;
    // Set first, as the closes below can emit disconnected() and come back in here.
    pipe->ended = true;
    // What one side sent before it went still reaches the other.
    if (pipe->server->bytesAvailable() > 0)
        pipe->client->write(pipe->server->readAll());
    // disconnectFromHost() lets the bytes just written go out first; abort() would lose them.
    pipe->client->disconnectFromHost();
    pipe->server->disconnectFromHost();
}
