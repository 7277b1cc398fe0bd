#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QFileSystemWatcher;
class QLocalServer;
class QLocalSocket;
class QTimer;

// One running program per user. The first launch listens on a local socket in a
// folder only its user can enter; a later launch hands its command-line items
// (links and files) to it over that socket and ends. The listening side takes
// connections only from a peer of the same user, reads at most MAX_BYTES per
// connection and answers once it has the whole message.
//
// Message: a 4-byte big-endian length, then that many bytes of UTF-8 JSON, an
// array of at most MAX_ITEMS strings. Answer: the single byte '1' (taken), or
// '0' (refused: a message over MAX_BYTES or not such an array). A later launch
// passes many or long items in parts, one message a connection, each within both
// limits; an item too long for a message of its own is left out (leftOut()),
// and the launch says so.
//
// Which launch is the instance is not the socket file's to say: the instance
// holds a lock on a file beside it (flock, LOCK_FILE) for its whole life, and a
// launch becomes the instance only with that lock. The kernel lets the lock go
// with the process, however it ends, so a run that was killed leaves a file
// nobody holds, and the next launch takes it. A launch that finds the lock held
// and no socket answering (its file removed, or the instance still starting)
// keeps trying to hand its items over, up to its patience, and then ends (busy).
// The instance makes its socket file, and the lock's, again when they are
// removed (a clean-up of the runtime folder, say), so that later launches still
// find it.
//
// A socket that takes connections belongs to a running instance, even one too
// busy to answer (stopped, or stuck in a long step): a later launch waits for
// its answer up to PATIENCE_MS on one connection and otherwise ends (busy),
// never taking the socket over. Only a socket that refuses connections (the
// file left by a run that ended) is replaced.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Role {
        primary, // listening: this process is the one instance
        handed,  // another instance took the items: this process should end
        busy,    // another instance runs but did not answer: end, telling the user
        alone,   // the lock is held but the socket failed: the one instance, without the hand-off
        unsafe,  // no folder only this user may enter, or no lock to be had: end, telling the user
    };

    // What became of a hand-off.
    enum class Sent {
        taken,   // the instance answered
        refused, // nobody listens there (no socket, or a file left by an ended run)
        noAnswer, // a listener took or queued the connection but did not answer
        rejected, // the instance answered that it does not take the message
    };

    static constexpr qint64 MAX_BYTES = 256 * 1024;
    static constexpr int MAX_ITEMS = 64;
    // How long the listening side waits for a peer's whole message.
    static constexpr int WAIT_MS = 3000;
    // How long a later launch waits for a running instance's answer.
    static constexpr int PATIENCE_MS = 15000;
    // How often the instance looks whether its socket file is still there, for
    // what the file-system watcher misses.
    static constexpr int RECHECK_MS = 10000;

    // folder: where the socket lies; made 0700 when missing, made 0700 when the
    // user owns it and others may enter it, refused (unsafe) when it is not a
    // folder, is a link, belongs to another user or holds another user's socket.
    explicit SingleInstance(const QString &folder = defaultFolder(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // $XDG_RUNTIME_DIR/pelvo (the runtime location Qt picks when it is unset).
    static QString defaultFolder();
    // What a launch refused for an unsafe folder tells the user, in the interface's
    // language: the folder's path is kept left to right inside the Hebrew sentence.
    static QString unsafeText(const QString &folder);
    // The lock's file, in the folder.
    static constexpr const char *LOCK_FILE = "instance.lock";
    QString lockPath() const;

    // Hands items to a running instance, or becomes the instance. patienceMs:
    // how long a running instance may take to answer, or to make its socket
    // again.
    Role claim(const QStringList &items, int patienceMs = PATIENCE_MS);
    Role role() const { return current; }
    // Takes no hand-off any more (the program is ending): the socket goes, and a
    // later launch waits, up to its patience, for the lock, which goes with this
    // process, and then runs as the instance itself. The lock is kept to the end.
    void stopListening();
    // Of a hand-off's items, those not passed: each too long for a message.
    int leftOut() const { return dropped; }
    QString socketPath() const;

    // Sends items to the instance at a socket, over one connection, waiting up to
    // waitMs in all for its answer. A message sent and not answered may still be
    // read later, so it is never sent twice. The items must fit one message.
    static Sent send(const QString &socketPath, const QStringList &items, int waitMs = PATIENCE_MS);
    // The items in messages that each fit the limits, in order (one empty part
    // for no items); those too long for a message of their own are counted in
    // leftOut.
    static QList<QStringList> parts(const QStringList &items, int *leftOut = nullptr);

Q_SIGNALS:
    // Items of a later launch (possibly none: it asks for the window).
    void received(const QStringList &items);

private:
    bool safeFolder() const;
    // Takes the lock (its file made when missing) without waiting: false when
    // another process holds it; `failed` says the file could not be had at all.
    bool lock(bool *failed = nullptr);
    // Takes the lock again on a new file when its file was removed or replaced.
    void keepLock();
    bool listen();
    // Makes the socket again when its file is gone or is no longer this one's.
    void keepSocket();
    static bool refuses(const QString &socketPath);
    void accept();
    void readFrom(QLocalSocket *socket);
    static bool samePeer(const QLocalSocket *socket);

    QString dir;
    QLocalServer *server = nullptr;
    QFileSystemWatcher *watcher = nullptr;
    QTimer *recheck = nullptr;
    quint64 inode = 0; // of the socket file this instance listens on
    int lockFd = -1;   // the locked file, held open while this is the instance
    Role current = Role::alone;
    int dropped = 0;
};
