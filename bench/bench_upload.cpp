// Memory of a large file upload: a 200 MiB bank backup archive sent by the
// transport to a loopback server that counts the body and throws it away.
//
//   streamed   Http::postFileFrom: the file checked and opened, read in pieces
//              as the network layer takes them.
//   in memory  the file read whole (LocalFile::read) and sent as one multipart
//              body (Http::postFiles): what the bank import did before.
//
// The measure is the growth of the process's peak resident memory during the
// upload (the peak is reset before each), against the file's size, the anchor.
// The goal: the streamed upload grows by under a twentieth of the file's size.
// Linux only (/proc/self/status, /proc/self/clear_refs).

#include "Core/LocalFile.h"
#include "Core/Task.h"
#include "Core/UserDefaults.h"
#include "Core/data/Http.h"
#include "Core/data/SecretStore.h"
#include "Core/data/SessionStore.h"
#include "Core/data/api/Writes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr qint64 FILE_BYTES = qint64(200) << 20;

// A kilobyte figure of /proc/self/status ("VmRSS", "VmHWM").
qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Lowers the peak to the present resident size.
bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// Answers each request once its declared body has come, keeping none of it.
class Sink : public QTcpServer
{
public:
    Sink()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                take(socket);
        });
    }

private:
    void take(QTcpSocket *socket)
    {
        auto head = std::make_shared<QByteArray>();
        auto left = std::make_shared<qint64>(-1);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [socket, head, left] {
            if (*left < 0) {
                *head += socket->read(64 * 1024);
                const qsizetype end = head->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                qint64 length = 0;
                for (const QByteArray &line : head->left(end).split('\n')) {
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                }
                *left = length - (head->size() - end - 4);
                head->clear();
            }
            *left -= socket->skip(socket->bytesAvailable());
            if (*left <= 0) {
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 11\r\n"
                              "Connection: close\r\n\r\n{\"added\":0}");
                socket->disconnectFromHost();
                *left = -1;
            }
        });
    }
};

struct Outcome
{
    qint64 growthKb = -1;
    qint64 ms = 0;
    bool ok = false;
};

template<class Start>
Outcome measure(Start start)
{
    Outcome out;
    if (!resetPeak())
        return out;
    const qint64 before = statusKb("VmRSS");
    QElapsedTimer clock;
    clock.start();
    try {
        auto sending = start();
        Async::waitFor(std::move(sending), std::chrono::minutes(10));
        out.ok = true;
    } catch (const std::exception &e) {
        std::printf("failed: %s\n", e.what());
    }
    out.ms = clock.elapsed();
    out.growthKb = statusKb("VmHWM") - before;
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("backup.zip"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            qFatal("cannot write the archive");
        QByteArray piece(1 << 20, Qt::Uninitialized);
        for (qint64 at = 0; at < FILE_BYTES; at += piece.size()) {
            for (qsizetype i = 0; i < piece.size(); ++i)
                piece[i] = char((at + i) * 31 >> 3);
            out.write(piece);
        }
    }

    Sink sink;
    if (!sink.listen(QHostAddress::LocalHost))
        qFatal("the sink did not start");
    auto secrets = std::make_shared<MemorySecretStore>();
    auto prefs = std::make_shared<MemoryUserDefaults>();
    prefs->setText(QStringLiteral("server"), u"http://127.0.0.1:" + QString::number(sink.serverPort()));
    SessionStore store(QStringLiteral("https://prod.example"), secrets, prefs);
    Http http(store, QStringLiteral("PelvoBench/1.0"));

    const Outcome streamed = measure([&] {
        return http.postFileFrom(Writes::bankImport, QStringLiteral("/api/bank/import"), QStringLiteral("file"),
                                 QStringLiteral("backup.zip"), LocalFile::open(path, FILE_BYTES));
    });
    const Outcome whole = measure([&] {
        LocalFile::Result file = LocalFile::read(path, FILE_BYTES);
        return http.postFiles(Writes::bankImport, QStringLiteral("/api/bank/import"), QStringLiteral("file"),
                              {{QStringLiteral("backup.zip"), std::move(file.bytes)}});
    });

    const double fileMb = double(FILE_BYTES) / (1 << 20);
    std::printf("Upload of a %.0f MiB file: growth of the peak resident memory\n", fileMb);
    const auto row = [fileMb](const char *name, const Outcome &o) {
        std::printf("  %-10s %8.1f MiB  %5.3f of the file  %6lld ms%s\n", name, double(o.growthKb) / 1024,
                    double(o.growthKb) / 1024 / fileMb, static_cast<long long>(o.ms), o.ok ? "" : "  (failed)");
    };
    row("streamed", streamed);
    row("in memory", whole);
    const bool met = streamed.ok && streamed.growthKb >= 0 && double(streamed.growthKb) / 1024 < fileMb / 20;
    std::printf("goal: streamed under 1/20 of the file: %s\n", met ? "met" : "MISSED");
    return 0;
}
