#include "Core/data/BucketPut.h"

#include "Core/AwaitSignal.h"
#include "Core/ThreadPool.h"
#include "Core/data/Cookies.h"
#include "Core/data/ReplyOwner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>
#include <QUuid>

#include <QRegularExpression>

#include <atomic>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

BucketPutError::BucketPutError(Kind kind, QString message, QNetworkReply::NetworkError network, int status)
    : kind(kind), message(std::move(message)), network(network), status(status), utf8(this->message.toUtf8())
{}

namespace {

constexpr qint64 CHUNK = 1024 * 1024;
constexpr int TIMEOUT_MS = 120'000;

const QRegularExpression &TAIL_NAME()
{
    static const QRegularExpression name(
        QStringLiteral("\\Aupload-rest-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.zip\\z"));
    return name;
}

// The tail copy: made empty, readable by the user alone, and held under a shared
// lock for as long as the call runs (a later start removes only copies nobody
// holds); removed when the call ends, whatever the outcome.
struct TailCopy
{
    QString path;
    int fd = -1;

    bool make(const QString &at)
    {
        fd = ::open(QFile::encodeName(at).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return false;
        path = at;
        ::flock(fd, LOCK_SH);
        return true;
    }

    ~TailCopy()
    {
        if (!path.isEmpty())
            QFile::remove(path);
        if (fd >= 0)
            ::close(fd);
    }
};

// Copies the file from the offset into path in chunks, on a pool thread.
// Answers an error text, or nothing when the copy is complete (or was stopped).
std::optional<QString> copyTail(const QString &file, qint64 from, const QString &path,
                                const std::shared_ptr<std::atomic<bool>> &stop)
{
    QFile out(path);
    // Made beforehand, readable by the user alone (TailCopy).
    if (!out.open(QIODevice::WriteOnly | QIODevice::ExistingOnly))
        return out.errorString();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    if (!in.seek(from))
        return in.errorString();
    QByteArray chunk(CHUNK, Qt::Uninitialized);
    while (!stop->load()) {
        const qint64 n = in.read(chunk.data(), CHUNK);
        if (n < 0)
            return in.errorString();
        if (n == 0)
            break;
        if (out.write(chunk.constData(), n) != n)
            return out.errorString();
    }
    return std::nullopt;
}

} // namespace

namespace BucketPut {

int removeLeftovers(const QString &folder)
{
    int removed = 0;
    const QByteArray base = QFile::encodeName(folder);
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!TAIL_NAME().match(name).hasMatch())
            continue;
        const QByteArray path = base + '/' + QFile::encodeName(name);
        // Only the user's own regular files, never through a link, and only one
        // that no running call holds.
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

Task<void> put(QString url, QString file, qint64 from, std::function<void(qint64)> progress)
{
    const QUrl target(url, QUrl::StrictMode);
    const QString scheme = target.scheme().toLower();
    // Only the storage's web address, and only over TLS: the address carries the
    // storage's authorization, so plain http is allowed to this machine alone
    // (as for the session cookie). A file: or other local address given by the
    // server must never be written to.
    if (!target.isValid() || target.host().isEmpty() || !Cookies::secureTransport(target))
        throw BucketPutError(BucketPutError::Kind::badURL, QStringLiteral("bad upload address"));

    const QFileInfo info(file);
    if (!info.exists() || !info.isFile())
        throw BucketPutError(BucketPutError::Kind::file, QStringLiteral("the archive cannot be read"));
    const qint64 size = info.size();
    // The storage holds the whole file already: nothing is left to send. An
    // offset past the end cannot belong to this file.
    if (from > 0 && from == size)
        co_return;
    if (from > size)
        throw BucketPutError(BucketPutError::Kind::file, QStringLiteral("the offset lies past the end of the archive"));

    TailCopy tail;
    QString body = file;
    if (from > 0) {
        const QString at = QDir(QDir::tempPath())
                               .filePath(u"upload-rest-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                                         + u".zip");
        if (!tail.make(at))
            throw BucketPutError(BucketPutError::Kind::file, QStringLiteral("the tail copy cannot be made"));
        auto stop = std::make_shared<std::atomic<bool>>(false);
        const CancelRegistration stopCopy = Async::onCancel([stop] { stop->store(true); });
        // Waits for the copy even when cancelled, so the copy is never removed
        // while a pool thread still writes it.
        auto copying = Async::runInPool([file, from, path = tail.path, stop] { return copyTail(file, from, path, stop); },
                                        Async::OnCancel::KeepWaiting);
        const std::optional<QString> failure = co_await std::move(copying);
        Async::checkCancelled();
        if (failure)
            throw BucketPutError(BucketPutError::Kind::file, *failure);
        body = tail.path;
    }

    QNetworkRequest request(target);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/zip"));
    if (from > 0)
        request.setRawHeader("Content-Range", "bytes " + QByteArray::number(from) + '-' + QByteArray::number(size - 1)
                                                  + '/' + QByteArray::number(size));
    request.setTransferTimeout(TIMEOUT_MS);

    // A session of its own: no cookies, cache or credentials shared with anything.
    auto session = std::make_unique<QNetworkAccessManager>();
    auto source = std::make_unique<QFile>(body);
    if (!source->open(QIODevice::ReadOnly))
        throw BucketPutError(BucketPutError::Kind::file, source->errorString());
    std::unique_ptr<QNetworkReply> reply(session->put(request, source.get()));
    // A whole-file upload reports from 0, whatever offset below 0 it was asked for.
    const qint64 start = from > 0 ? from : 0;
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, reply.get(),
                     [start, progress, r = reply.get()](qint64 sent, qint64) {
                         if (progress && !r->isFinished() && sent > 0)
                             progress(start + sent);
                     });
    const CancelRegistration abort = Async::onCancel([r = reply.get()] { ReplyOwner::cut(r); });
    co_await Async::awaitFinished(reply.get());
    reply->disconnect();
    Async::checkCancelled();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        if (reply->error() != QNetworkReply::NoError)
            throw BucketPutError(BucketPutError::Kind::transfer, reply->errorString(), reply->error());
        throw BucketPutError(BucketPutError::Kind::badServerResponse, QStringLiteral("no HTTP answer"));
    }
    const int code = status.toInt();
    if (code != 200 && code != 201)
        throw BucketPutError(BucketPutError::Kind::badServerResponse,
                             QStringLiteral("storage answered %1").arg(code), reply->error(), code);
}

} // namespace BucketPut

qint64 fileSize(const QString &file)
{
    const QFileInfo info(file);
    return info.exists() ? info.size() : 0;
}

QString backupZipName(const QString &file)
{
    const QString name = QFileInfo(file).fileName();
    if (name.startsWith(u"ezcount"))
        return QStringLiteral("ezcount-backup.zip");
    if (name.startsWith(u"sumit"))
        return QStringLiteral("sumit-backup.zip");
    if (name.startsWith(u"paperless"))
        return QStringLiteral("paperless-backup.zip");
    return QStringLiteral("morning-backup.zip");
}
