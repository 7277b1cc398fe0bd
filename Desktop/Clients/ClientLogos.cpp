#include "Desktop/Clients/ClientLogos.h"

#include "Core/Deferred.h"
#include "Core/LocalFile.h"
#include "Core/TaskScope.h"
#include "Core/ThreadPool.h"
#include "Core/ui/clients/ClientsStore.h"
#include "Core/ui/ClientLogoCache.h"
#include "Desktop/Platform/ImageDecode.h"

#include <QCache>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Fetch
{
    Deferred<std::optional<QImage>> result;
    Task<void> task;
};

struct LogoState
{
    // Bounded by the images' bytes (MEMORY_KIB): the least recently used go first.
    QCache<QString, QImage> memory{ClientLogos::MEMORY_KIB};
    QHash<QString, std::shared_ptr<Fetch>> loading;
    bool hooked = false;
    qint64 epoch = 0; // grows with every clear: older fetches keep nothing
    TaskScope shown;  // the loads of the badges that show logos, each cancelled when its badge goes
};

LogoState &state()
{
    static LogoState *s = new LogoState; // lives for the process
    return *s;
}

QString logoKey(const QString &id, qint64 rev)
{
    return id + u'-' + QString::number(rev);
}

// Decoded in the pool, within the pixel budget, no larger than a badge is drawn.
Task<std::optional<QImage>> decoded(QByteArray bytes)
{
    auto decoding = ImageDecode::decodeInPool(std::move(bytes), QSize(ClientLogos::LOGO_SIDE, ClientLogos::LOGO_SIDE));
    const QImage image = co_await std::move(decoding);
    co_return image.isNull() ? std::nullopt : std::optional<QImage>(image);
}

void remember(LogoState &s, const QString &key, const QImage &image)
{
    s.memory.insert(key, new QImage(image), int(std::max<qsizetype>(1, image.sizeInBytes() / 1024)));
}

// The folder, readable by the user alone, and every folder made on the way to it
// below the system's cache folder.
bool privateFolder(const QString &dir)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    QDir().mkpath(base);
    QString at = base;
    for (const QString &part : dir.mid(base.size()).split(u'/', Qt::SkipEmptyParts)) {
        at += u'/' + part;
        const QByteArray path = QFile::encodeName(at);
        if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            return false;
        if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
            return false;
    }
    return true;
}

Task<std::optional<QImage>> fromServer(ClientsStore *logos, QString id, qint64 rev, QString dir, QString file,
                                       qint64 epoch)
{
    // The store reads it, and answers on every path (nothing after any failure: the
    // next load asks again).
    Deferred<std::optional<QByteArray>> answer;
    logos->logo(id, rev, [answer](std::optional<QByteArray> got) { answer.complete(std::move(got)); });
    auto waiting = answer.get();
    const std::optional<QByteArray> bytes = co_await std::move(waiting);
    if (!bytes)
        co_return std::nullopt;
    auto decoding = decoded(*bytes);
    std::optional<QImage> image = co_await std::move(decoding);
    if (!image || dir.isEmpty() || epoch != state().epoch || !privateFolder(dir))
        co_return image;
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly) && out.write(*bytes) == bytes->size() && out.commit())
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A failed write leaves the image in memory all the same.
    co_return image;
}

Task<void> fetchLogo(ClientsStore *logos, QString id, qint64 rev, QString dir, QString file, qint64 epoch,
                     Deferred<std::optional<QImage>> result)
{
    std::optional<QImage> image;
    if (!file.isEmpty()) {
        // The stored copy, read in the pool: a regular file of the folder, no link.
        auto reading = Async::runInPool(
            [file] { return LocalFile::read(file, ClientLogos::MAX_FILE_BYTES, LocalFile::Links::refuse); });
        const LocalFile::Result stored = co_await std::move(reading);
        if (!stored.failure) {
            auto decoding = decoded(stored.bytes);
            image = co_await std::move(decoding);
        }
    }
    if (!image) {
        try {
            auto fetching = fromServer(logos, id, rev, dir, file, epoch);
            image = co_await std::move(fetching);
        } catch (...) {
            image.reset(); // dropped by a clear: the waiters get nothing
        }
    }
    result.complete(std::move(image)); // on every path: the loads wait for it
}

} // namespace

void ClientLogos::install()
{
    LogoState &s = state();
    if (s.hooked)
        return;
    s.hooked = true;
    ClientLogoCache::forget() = [] { clear(); };
}

QString ClientLogos::folder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/Pelvo/client-logos");
}

QString ClientLogos::fileName(const QString &id, qint64 rev)
{
    return QString::fromLatin1(id.toUtf8().toHex()) + u'-' + QString::number(rev);
}

std::optional<QImage> ClientLogos::cached(const QString &id, qint64 rev)
{
    const QImage *hit = state().memory.object(logoKey(id, rev));
    return hit ? std::optional<QImage>(*hit) : std::nullopt;
}

Task<std::optional<QImage>> ClientLogos::load(ClientsStore &logos, QString id, qint64 rev)
{
    install();
    LogoState &s = state();
    const QString key = logoKey(id, rev);
    if (const QImage *hit = s.memory.object(key))
        co_return *hit;
    if (const auto it = s.loading.constFind(key); it != s.loading.constEnd()) {
        const Deferred<std::optional<QImage>> shared = (*it)->result;
        std::optional<QImage> joined = co_await shared.get();
        co_return joined;
    }
    const QString dir = folder();
    const QString file = dir.isEmpty() ? QString() : dir + u'/' + fileName(id, rev);
    const qint64 epoch = s.epoch;
    auto fetch = std::make_shared<Fetch>();
    ClientsStore *source = &logos;
    const Deferred<std::optional<QImage>> result = fetch->result;
    // Apart from the caller: cancelling one load leaves the fetch to the others.
    fetch->task = Async::startApart(
        [source, id, rev, dir, file, epoch, result] { return fetchLogo(source, id, rev, dir, file, epoch, result); });
    s.loading.insert(key, fetch);
    std::optional<QImage> image = co_await result.get();
    if (const auto it = s.loading.constFind(key); it != s.loading.constEnd() && *it == fetch)
        s.loading.erase(it);
    if (image && epoch == s.epoch)
        remember(s, key, *image);
    co_return image;
}

void ClientLogos::load(ClientsStore &logos, QString id, qint64 rev, QObject *badge,
                       std::function<void(std::optional<QImage> image)> shown)
{
    ClientsStore *source = &logos;
    state().shown.startFor("logo", badge, [source, id, rev, shown]() -> Task<void> {
        auto loading = load(*source, id, rev);
        const std::optional<QImage> got = co_await std::move(loading);
        if (!Async::isCancelled())
            shown(got);
    });
}

void ClientLogos::clear()
{
    LogoState &s = state();
    ++s.epoch;
    s.memory.clear();
    const auto loading = std::exchange(s.loading, {});
    for (const auto &fetch : loading)
        fetch->task.cancel();
    const QString dir = folder();
    if (!dir.isEmpty())
        QDir(dir).removeRecursively(); // a folder that is not there is fine
}
