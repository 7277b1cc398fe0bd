#include "Desktop/Platform/SingleInstance.h"

#include "Core/data/I18n.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString SOCKET_NAME = QStringLiteral("instance");
// How often a launch that found the lock held looks for the instance's socket.
constexpr int LOOK_AGAIN_MS = 50;

QByteArray frame(const QStringList &items)
{
    QJsonArray array;
    for (const QString &item : items)
        array.append(item);
    const QByteArray body = QJsonDocument(array).toJson(QJsonDocument::Compact);
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(body.size()), out.data());
    return out + body;
}

// The bytes one item adds to a message's JSON array (its quoted, escaped text).
qint64 itemBytes(const QString &item)
{
    return QJsonDocument(QJsonArray{item}).toJson(QJsonDocument::Compact).size() - 2;
}

// The answer to a message that is not taken, then the end of the connection.
void refuse(QLocalSocket *socket)
{
    socket->setProperty("done", true);
    socket->write("0");
    socket->flush();
    socket->disconnectFromServer();
}

quint64 inodeOf(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISSOCK(st.st_mode))
        return 0;
    return quint64(st.st_ino);
}
} // namespace

SingleInstance::SingleInstance(const QString &folder, QObject *parent) : QObject(parent), dir(folder) {}

SingleInstance::~SingleInstance()
{
    if (server)
        server->close(); // removes the socket file
    // The lock's file stays: removing it would let a launch that opened it lock
    // a file nobody else finds any more.
    if (lockFd >= 0)
        ::close(lockFd);
}

QString SingleInstance::defaultFolder()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return base + QStringLiteral("/pelvo");
}

QString SingleInstance::unsafeText(const QString &folder)
{
    // U+2066 … U+2069: a left-to-right isolate, so that a path's slashes stay where
    // they are written in a right-to-left line.
    return I18n::t(QStringLiteral("לא ניתן לפתוח את Pelvo: התיקייה {0} אינה פרטית למשתמש זה. "
                                  "מחקו אותה או תקנו את ההרשאות שלה ונסו שוב."),
                   {QChar(0x2066) + folder + QChar(0x2069)});
}

QString SingleInstance::socketPath() const
{
    return dir + u'/' + SOCKET_NAME;
}

QString SingleInstance::lockPath() const
{
    return dir + u'/' + QLatin1String(LOCK_FILE);
}

bool SingleInstance::lock(bool *failed)
{
    if (failed)
        *failed = false;
    // Not inherited by the programs this one starts: the web window must not keep
    // the lock after the instance has gone.
    const int fd = ::open(QFile::encodeName(lockPath()).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        if (failed)
            *failed = true;
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        ::close(fd);
        if (failed)
            *failed = true;
        return false;
    }
    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        if (failed)
            *failed = errno != EWOULDBLOCK;
        ::close(fd);
        return false;
    }
    if (lockFd >= 0)
        ::close(lockFd);
    lockFd = fd;
    return true;
}

void SingleInstance::keepLock()
{
    if (lockFd < 0)
        return;
    struct stat held {};
    struct stat now {};
    if (::fstat(lockFd, &held) == 0 && ::lstat(QFile::encodeName(lockPath()).constData(), &now) == 0
        && held.st_ino == now.st_ino && held.st_dev == now.st_dev)
        return;
    // The old file stays locked until a new one is: a launch that takes the new
    // one first finds this instance's socket before it looks at the lock.
    if (!lock())
        qWarning("The one-instance lock could not be taken again");
}

bool SingleInstance::safeFolder() const
{
    const QByteArray path = QFile::encodeName(dir);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // Opened without following a link, so that the folder looked at is the one
    // made private, not whatever the name points to a moment later.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool safe = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
    // Nobody else may enter: the folder is what keeps other users off the socket.
    // One of the user's own that others may enter (made by hand, or by an older
    // umask) is made private rather than left open or run without the lock.
    if (safe && (st.st_mode & 077) != 0)
        safe = ::fchmod(fd, 0700) == 0 && ::fstat(fd, &st) == 0 && (st.st_mode & 077) == 0;
    // What another user placed there while it was open is not this user's socket.
    if (safe) {
        struct stat entry {};
        const QByteArray socket = QFile::encodeName(SOCKET_NAME);
        if (::fstatat(fd, socket.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && entry.st_uid != ::getuid())
            safe = false;
    }
    ::close(fd);
    return safe;
}

QList<QStringList> SingleInstance::parts(const QStringList &items, int *leftOut)
{
    // Four bytes of length and the brackets of the array.
    constexpr qint64 FRAME = 4 + 2;
    QList<QStringList> out{QStringList()};
    qint64 size = FRAME;
    int dropped = 0;
    for (const QString &item : items) {
        const qint64 bytes = itemBytes(item);
        if (FRAME + bytes > MAX_BYTES) {
            ++dropped;
            continue;
        }
        QStringList &part = out.last();
        const qint64 comma = part.isEmpty() ? 0 : 1;
        if (part.size() >= MAX_ITEMS || size + comma + bytes > MAX_BYTES) {
            out.append(QStringList{item});
            size = FRAME + bytes;
        } else {
            part.append(item);
            size += comma + bytes;
        }
    }
    if (leftOut)
        *leftOut = dropped;
    return out;
}

SingleInstance::Role SingleInstance::claim(const QStringList &items, int patienceMs)
{
    // Without a private folder there is neither a socket only this user reaches
    // nor a lock only this user holds: a launch then would run as an instance of
    // its own beside the running one.
    if (!safeFolder())
        return current = Role::unsafe;
    const QList<QStringList> messages = parts(items, &dropped);
    const QDeadlineTimer deadline(patienceMs);
    for (;;) {
        switch (send(socketPath(), messages.first(), int(std::max<qint64>(deadline.remainingTime(), 0)))) {
        case Sent::taken:
            // The instance takes the rest in further messages; what it does not
            // answer is lost with this launch, and counted so.
            for (qsizetype i = 1; i < messages.size(); ++i) {
                if (send(socketPath(), messages[i], patienceMs) != Sent::taken)
                    dropped += int(messages[i].size());
            }
            return current = Role::handed;
        case Sent::noAnswer:
        case Sent::rejected:
            // Running but busy: a second instance would miss its links and write
            // its files beside it.
            return current = Role::busy;
        case Sent::refused:
            break;
        }
        bool failed = false;
        if (lock(&failed)) {
            // No other instance lives: a socket file left is an ended run's.
            if (listen())
                return current = Role::primary;
            // Still the one instance (the lock stays), without the hand-off.
            return current = Role::alone;
        }
        // A lock file that cannot be had is no instance's: never run unlocked.
        if (failed)
            return current = Role::unsafe;
        // The instance lives, without a socket that answers: it is starting,
        // or makes its removed file again.
        if (deadline.hasExpired())
            return current = Role::busy;
        QThread::msleep(ulong(std::min<qint64>(LOOK_AGAIN_MS, std::max<qint64>(deadline.remainingTime(), 1))));
    }
}

void SingleInstance::stopListening()
{
    // Its connections go with it, unanswered: their launches take over later.
    delete std::exchange(server, nullptr); // removes the socket file
}

bool SingleInstance::listen()
{
    delete server;
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketPath())) {
        if (server->serverError() != QAbstractSocket::AddressInUseError)
            return false;
        // Only a socket file that refuses connections is left from an ended run;
        // one that is slow to connect still has its instance.
        if (!refuses(socketPath()))
            return false;
        QLocalServer::removeServer(socketPath());
        if (!server->listen(socketPath()))
            return false;
    }
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    inode = inodeOf(socketPath());
    if (!watcher) {
        watcher = new QFileSystemWatcher(this);
        connect(watcher, &QFileSystemWatcher::directoryChanged, this, &SingleInstance::keepSocket);
        recheck = new QTimer(this);
        recheck->setInterval(RECHECK_MS);
        connect(recheck, &QTimer::timeout, this, &SingleInstance::keepSocket);
        recheck->start();
    }
    // Watched afresh: a folder made again is another one, which the watch of
    // the removed one no longer sees.
    watcher->removePath(dir);
    watcher->addPath(dir);
    return true;
}

void SingleInstance::keepSocket()
{
    if (current != Role::primary || !server)
        return;
    // The folder first (it may have gone with both files), then the lock, then
    // the socket that launches look for.
    if (!safeFolder())
        return;
    keepLock();
    const quint64 now = inodeOf(socketPath());
    if (now != 0 && now == inode)
        return;
    // Another live instance's socket (one that became primary while the file
    // was gone) is left to it: taking it over would strand its launches.
    if (now != 0 && !refuses(socketPath()))
        return;
    // The file (or its folder) was removed: made again, so that later launches
    // still find this instance.
    if (!listen())
        qWarning("The one-instance socket could not be made again");
}

bool SingleInstance::refuses(const QString &path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(500))
        return false;
    return probe.error() == QLocalSocket::ConnectionRefusedError;
}

bool SingleInstance::samePeer(const QLocalSocket *socket)
{
    struct ucred cred {};
    socklen_t size = sizeof cred;
    const int fd = int(socket->socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0)
        return false;
    return cred.uid == ::getuid();
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = server->nextPendingConnection()) {
        if (!samePeer(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A peer that never finishes its message is dropped.
        QTimer::singleShot(WAIT_MS, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        readFrom(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    if (socket->property("done").toBool() || socket->bytesAvailable() < 4)
        return;
    QByteArray head = socket->peek(4);
    const quint32 size = qFromBigEndian<quint32>(head.constData());
    if (size > MAX_BYTES) {
        refuse(socket); // said, so the launch knows its items were not taken
        return;
    }
    if (socket->bytesAvailable() < qint64(4 + size))
        return;
    socket->read(4);
    const QByteArray body = socket->read(size);
    socket->setProperty("done", true);

    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() > MAX_ITEMS) {
        refuse(socket);
        return;
    }
    QStringList items;
    for (const QJsonValue &v : doc.array())
        if (v.isString())
            items.append(v.toString());
    socket->write("1");
    socket->flush();
    socket->disconnectFromServer();
    Q_EMIT received(items);
}

SingleInstance::Sent SingleInstance::send(const QString &path, const QStringList &items, int waitMs)
{
    if (!QFileInfo::exists(path))
        return Sent::refused;
    QDeadlineTimer deadline(waitMs);
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(int(deadline.remainingTime()))) {
        // A full queue of a stopped instance makes the connection wait, not fail.
        const bool nobody = socket.error() == QLocalSocket::ConnectionRefusedError
                            || socket.error() == QLocalSocket::ServerNotFoundError;
        return nobody ? Sent::refused : Sent::noAnswer;
    }
    socket.write(frame(items));
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !socket.waitForBytesWritten(int(deadline.remainingTime())))
            return Sent::noAnswer;
    }
    // Taken only once the instance answers: a dying instance may accept and drop.
    while (socket.bytesAvailable() < 1) {
        if (socket.state() != QLocalSocket::ConnectedState || deadline.hasExpired()
            || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return socket.state() == QLocalSocket::ConnectedState ? Sent::noAnswer : Sent::refused;
    }
    const QByteArray answer = socket.read(1);
    return answer == "1" ? Sent::taken : answer == "0" ? Sent::rejected : Sent::refused;
}
