#include "tests/server/HttpConnection.h"

#include "tests/server/ScriptedReply.h"

#include <QTcpSocket>
#include <QTimer>

#include <sys/ioctl.h>
#include <sys/socket.h>

namespace {

// A head larger than this is not a request a test means to send.
constexpr qsizetype MAX_HEAD = 1 << 20;

// The length of one line starting at `from` without its "\r\n" or "\n", and the
// position after it; -1 when the line is not complete yet.
qsizetype lineEnd(const QByteArray &buffer, qsizetype from, qsizetype &length)
{
    const qsizetype newline = buffer.indexOf('\n', from);
    if (newline < 0)
        return -1;
    length = newline - from;
    if (length > 0 && buffer.at(newline - 1) == '\r')
        --length;
    return newline + 1;
}

// The position just after the empty line that ends the head; -1 when incomplete.
qsizetype headEnd(const QByteArray &buffer)
{
    qsizetype position = 0;
    for (;;) {
        qsizetype length = 0;
        const qsizetype next = lineEnd(buffer, position, length);
        if (next < 0)
            return -1;
        if (length == 0)
            return next;
        position = next;
    }
}

constexpr qsizetype INCOMPLETE = -1;
constexpr qsizetype MALFORMED = -2;

// Reads a chunked body that starts at `from` into `data`; answers the position
// after it (trailers included), INCOMPLETE or MALFORMED.
qsizetype chunkedEnd(const QByteArray &buffer, qsizetype from, QByteArray &data)
{
    data.clear();
    qsizetype position = from;
    for (;;) {
        qsizetype length = 0;
        qsizetype next = lineEnd(buffer, position, length);
        if (next < 0)
            return INCOMPLETE;
        QByteArray sizeText = buffer.mid(position, length);
        const qsizetype extension = sizeText.indexOf(';');
        if (extension >= 0)
            sizeText.truncate(extension);
        bool ok = false;
        const qlonglong size = sizeText.trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0)
            return MALFORMED;
        position = next;
        if (size == 0) {
            for (;;) { // trailer lines up to the empty line
                next = lineEnd(buffer, position, length);
                if (next < 0)
                    return INCOMPLETE;
                position = next;
                if (length == 0)
                    return position;
            }
        }
        if (buffer.size() - position < size)
            return INCOMPLETE;
        data += buffer.mid(position, size);
        position += size;
        next = lineEnd(buffer, position, length);
        if (next < 0)
            return INCOMPLETE;
        if (length != 0)
            return MALFORMED;
        position = next;
    }
}

bool hasToken(const QList<QByteArray> &values, const QByteArray &token)
{
    for (const QByteArray &value : values) {
        for (const QByteArray &part : value.split(',')) {
            if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

HttpConnection::HttpConnection(QTcpSocket *socket, int id, QObject *parent)
    : QObject(parent)
    , socket(socket)
    , connectionId(id)
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::readMore);
    connect(socket, &QTcpSocket::disconnected, this, &HttpConnection::end);
    connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (this->socket->state() == QAbstractSocket::UnconnectedState)
            end();
    });
}

bool HttpConnection::idle() const
{
    if (finished)
        return true;
    if (socket->bytesToWrite() > 0)
        return false;
    for (const QTimer *timer : findChildren<QTimer *>(Qt::FindDirectChildrenOnly)) {
        if (timer->isActive())
            return false;
    }
    if (busy)
        return true; // the next request is read once this one is answered
    int unread = 0;
    if (::ioctl(int(socket->socketDescriptor()), FIONREAD, &unread) != 0)
        unread = 0; // no descriptor any more: the connection is ending
    return socket->bytesAvailable() == 0 && unread == 0;
}

void HttpConnection::answer(const ScriptedReply &reply)
{
    if (!busy || finished)
        return;
    switch (reply.kind()) {
    case ScriptedReply::Kind::Never:
        return;
    case ScriptedReply::Kind::Close:
        owing = false;
        reset();
        return;
    case ScriptedReply::Kind::Raw:
        // The framing of raw bytes is unknown, so the connection ends with them.
        owing = false;
        socket->write(reply.wire(headRequest, true));
        socket->disconnectFromHost();
        return;
    case ScriptedReply::Kind::Answer:
        break;
    }

    const bool closing = closeAfterAnswer || reply.closesConnection();
    const QByteArray bytes = reply.wire(headRequest, closing);
    if (reply.cutAt() >= 0 && reply.cutAt() < bytes.size()) {
        socket->write(bytes.left(reply.cutAt()));
        if (!reply.holdsAfterCut()) {
            owing = false;
            socket->disconnectFromHost();
        }
        return; // stays busy: nothing more is read on this connection
    }
    socket->write(bytes);
    if (!reply.dripPiece().isEmpty()) {
        startDrip(reply.dripPiece(), reply.dripEvery());
        return; // stays busy: the answer never ends
    }
    owing = false;
    if (closing) {
        socket->disconnectFromHost();
        return;
    }
    busy = false;
    // A request already buffered behind this one is read on the next turn of the
    // event loop, not from inside the answer.
    QMetaObject::invokeMethod(this, &HttpConnection::parse, Qt::QueuedConnection);
}

void HttpConnection::startDrip(const QByteArray &piece, int everyMs)
{
    // A client that reads slower than the drip holds the writing back.
    constexpr qint64 BEHIND = 1 << 20;
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, piece] {
        if (!finished && socket->bytesToWrite() < BEHIND)
            socket->write(piece);
    });
    timer->start(everyMs);
}

void HttpConnection::reset()
{
    if (finished)
        return;
    // A zero linger turns the close into a reset: the client sees the connection
    // torn down, not an orderly end of the answer.
    const qintptr descriptor = socket->socketDescriptor();
    if (descriptor >= 0) {
        const struct linger off{1, 0};
        ::setsockopt(int(descriptor), SOL_SOCKET, SO_LINGER, &off, sizeof off);
    }
    socket->abort();
    end();
}

void HttpConnection::readMore()
{
    buffer += socket->readAll();
    parse();
}

void HttpConnection::parse()
{
    if (busy || finished)
        return;
    // Blank lines before a request line are allowed and ignored.
    qsizetype blank = 0;
    while (blank < buffer.size() && (buffer.at(blank) == '\r' || buffer.at(blank) == '\n'))
        ++blank;
    buffer.remove(0, blank);
    if (buffer.isEmpty())
        return;

    const qsizetype headSize = headEnd(buffer);
    if (headSize < 0) {
        if (buffer.size() > MAX_HEAD)
            refuse();
        return;
    }

    RecordedRequest request;
    request.connection = connectionId;
    QList<QByteArray> lines = buffer.left(headSize).split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    const QList<QByteArray> requestLine = lines.value(0).split(' ');
    if (requestLine.size() != 3 || requestLine[0].isEmpty() || requestLine[1].isEmpty()
        || !requestLine[2].startsWith("HTTP/")) {
        refuse();
        return;
    }
    request.method = requestLine[0];
    request.target = requestLine[1];
    request.version = requestLine[2];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon);
        if (colon <= 0 || name.contains(' ') || name.contains('\t')) {
            refuse();
            return;
        }
        request.headers.append({name, line.mid(colon + 1).trimmed()});
    }

    qsizetype total = headSize;
    const QList<QByteArray> codings = request.headerValues("Transfer-Encoding");
    const QList<QByteArray> lengths = request.headerValues("Content-Length");
    if (!codings.isEmpty()) {
        if (!codings.last().trimmed().toLower().endsWith("chunked")) {
            refuse();
            return;
        }
        const qsizetype end = chunkedEnd(buffer, headSize, request.body);
        if (end == MALFORMED) {
            refuse();
            return;
        }
        total = end;
    } else if (!lengths.isEmpty()) {
        bool ok = false;
        const qlonglong length = lengths.first().toLongLong(&ok);
        for (const QByteArray &other : lengths) {
            if (other != lengths.first())
                ok = false;
        }
        if (!ok || length < 0) {
            refuse();
            return;
        }
        total = buffer.size() - headSize >= length ? headSize + length : INCOMPLETE;
        if (total >= 0)
            request.body = buffer.mid(headSize, length);
    }

    if (total < 0) {
        if (!continueSent && request.version == "HTTP/1.1"
            && request.header("Expect").toLower() == "100-continue") {
            continueSent = true;
            socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        }
        return;
    }

    request.raw = buffer.left(total);
    buffer.remove(0, total);
    continueSent = false;
    busy = true;
    owing = true;
    headRequest = request.method == "HEAD";
    const QList<QByteArray> connection = request.headerValues("Connection");
    closeAfterAnswer = request.version == "HTTP/1.0" ? !hasToken(connection, "keep-alive")
                                                     : hasToken(connection, "close");
    Q_EMIT requestReady(this, request);
}

void HttpConnection::refuse()
{
    busy = true;
    socket->write(ScriptedReply::bytes(400, "not an HTTP request\n", "text/plain").wire(false, true));
    socket->disconnectFromHost();
}

void HttpConnection::end()
{
    if (finished)
        return;
    finished = true;
    Q_EMIT closed(this);
    deleteLater();
}
