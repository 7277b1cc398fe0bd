#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One running program per user. The first launch listens on a local socket in a
// folder only its user can enter; a later launch hands its command-line items
// (links and files) to it over that socket and ends. The listening side takes
// connections only from a peer of the same user, reads at most MAX_BYTES per
// connection and answers once it has the whole message.
//
// Message: a 4-byte big-endian length, then that many bytes of UTF-8 JSON, an
// array of strings. Answer: the single byte '1'.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Role {
        primary, // listening: this process is the one instance
        handed,  // another instance took the items: this process should end
        alone,   // neither (no safe folder, socket failure): run without the hand-off
    };

    static constexpr qint64 MAX_BYTES = 256 * 1024;
    static constexpr int MAX_ITEMS = 64;
    static constexpr int WAIT_MS = 3000;

    // folder: where the socket lies; made 0700 when missing, refused when another
    // user owns it or others may enter it.
    explicit SingleInstance(const QString &folder = defaultFolder(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // $XDG_RUNTIME_DIR/pelvo (the runtime location Qt picks when it is unset).
    static QString defaultFolder();

    // Hands items to a running instance, or becomes the instance.
    Role claim(const QStringList &items);
    Role role() const { return current; }
    QString socketPath() const;

    // Sends items to the instance at a socket; false when none took them.
    static bool send(const QString &socketPath, const QStringList &items, int waitMs = WAIT_MS);

Q_SIGNALS:
    // Items of a later launch (possibly none: it asks for the window).
    void received(const QStringList &items);

private:
    bool safeFolder() const;
    bool listen();
    void accept();
    void readFrom(QLocalSocket *socket);
    static bool samePeer(const QLocalSocket *socket);

    QString dir;
    QLocalServer *server = nullptr;
    Role current = Role::alone;
};
