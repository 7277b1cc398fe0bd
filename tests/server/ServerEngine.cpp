#include "tests/server/ServerEngine.h"

#include "tests/server/HttpConnection.h"
#include "tests/server/ScriptedReply.h"
#include "tests/server/TestServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Both the listener and the socket that holds its port while the server is
// stopped are bound with SO_REUSEPORT, so that each can be bound before the
// other is closed: the port is never free for another socket of the machine
// (an outgoing connection's own end) to take between the two.
int boundSocket(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void letGo(int &heldPort)
{
    if (heldPort >= 0)
        ::close(heldPort);
    heldPort = -1;
}

} // namespace

ServerEngine::ServerEngine(TestServer *owner)
    : owner(owner)
{
}

quint16 ServerEngine::listen(quint16 port, int &heldPort)
{
    listener = new QTcpServer(this);
    connect(listener, &QTcpServer::newConnection, this, &ServerEngine::accept);
    const int fd = boundSocket(port);
    const bool listening = fd >= 0 && ::listen(fd, SOMAXCONN) == 0
        && listener->setSocketDescriptor(fd);
    if (!listening && fd >= 0)
        ::close(fd);
    letGo(heldPort);
    if (!listening)
        return 0;
    return listener->serverPort();
}

void ServerEngine::shutdown(int &heldPort)
{
    if (listener) {
        const quint16 port = listener->serverPort();
        const bool wasListening = listener->isListening();
        letGo(heldPort);
        // Bound and not listening, the port refuses a connection, as a port
        // nobody has does.
        if (wasListening)
            heldPort = boundSocket(port);
        listener->close();
    }
    held.clear();
    const auto connections = findChildren<HttpConnection *>(Qt::FindDirectChildrenOnly);
    for (HttpConnection *connection : connections)
        connection->reset();
}

bool ServerEngine::respond(int index, const ScriptedReply &reply)
{
    const QPointer<HttpConnection> connection = held.take(index);
    if (!connection || connection->ended())
        return false;
    apply(connection, index, reply);
    return true;
}

bool ServerEngine::idle() const
{
    if (listener && listener->isListening()) {
        if (listener->hasPendingConnections())
            return false;
        // A connection the system has accepted and the listener not yet seen.
        pollfd waiting{int(listener->socketDescriptor()), POLLIN, 0};
        if (::poll(&waiting, 1, 0) > 0)
            return false;
    }
    const auto connections = findChildren<HttpConnection *>(Qt::FindDirectChildrenOnly);
    for (const HttpConnection *connection : connections) {
        if (!connection->idle())
            return false;
    }
    return true;
}

int ServerEngine::owed() const
{
    int count = 0;
    for (const HttpConnection *connection : findChildren<HttpConnection *>(Qt::FindDirectChildrenOnly))
        count += connection->owes() ? 1 : 0;
    return count;
}

void ServerEngine::accept()
{
    while (QTcpSocket *socket = listener->nextPendingConnection()) {
        auto *connection = new HttpConnection(socket, owner->connectionOpened(), this);
        connect(connection, &HttpConnection::requestReady, this, &ServerEngine::received);
        connect(connection, &HttpConnection::closed, this,
                [this](HttpConnection *ended) { owner->connectionEnded(ended->id()); });
    }
}

void ServerEngine::received(HttpConnection *connection, const RecordedRequest &request)
{
    RecordedRequest recorded = request;
    const ScriptedReply reply = owner->dispatch(recorded);
    owner->log(recorded, reply);
    apply(connection, recorded.index, reply);
}

void ServerEngine::apply(HttpConnection *connection, int index, const ScriptedReply &reply)
{
    if (reply.kind() == ScriptedReply::Kind::Never) {
        held.insert(index, connection);
        return;
    }
    if (reply.delay() > 0) {
        // The timer is the connection's: a client that gives up first takes the
        // pending answer with it, and the connection is not idle while it runs.
        auto *timer = new QTimer(connection);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, connection, [connection, timer, reply] {
            timer->deleteLater();
            connection->answer(reply);
        });
        timer->start(reply.delay());
        return;
    }
    connection->answer(reply);
}
