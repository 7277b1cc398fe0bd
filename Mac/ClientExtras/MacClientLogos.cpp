/*
 * Finds a client's logo in memory, then in a file in the cache folder, then on the server, and
 * keeps what it finds under the id and revision. Loads that ask for the same logo while it is
 * being fetched wait for one shared Fetch. The fetch runs apart from its callers, so its tasks
 * carry the clear count they started with. A clear raises that count, empties memory, cancels the
 * fetches and removes the folder, and the counts are compared before a late result is stored.
 */
#include "Mac/ClientExtras/MacClientLogos.h"

#include "Core/Deferred.h"
#include "Core/ui/clients/ClientsStore.h"
#include "Core/ui/ClientLogoCache.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>

#include <memory>

namespace {

struct Fetch
{
    Deferred<std::optional<QImage>> result;
    Task<void> task;
};

struct LogoState
{
    QHash<QString, QImage> memory;
    QHash<QString, std::shared_ptr<Fetch>> loading;
    bool hooked = false;
    qint64 epoch = 0; // grows with every clear: older fetches keep nothing
};

LogoState &state()
{
    static LogoState s;
    return s;
}

QString logoKey(const QString &id, qint64 rev)
{
    // The revision is part of the key, so a changed logo misses the old entry: id "a7" at revision
    // 3 gives "a7-3", and revision 4 gives "a7-4".
    return id + u'-' + QString::number(rev);
}

std::optional<QImage> decoded(const QByteArray &bytes)
{
    // Empty bytes and bytes that are not a readable image both come back as no image, which sends
    // a caller holding a bad file on to the server.
    if (bytes.isEmpty())
        return std::nullopt;
    QImage image = QImage::fromData(bytes); // QImageReader's allocation limit applies
    return image.isNull() ? std::nullopt : std::optional<QImage>(std::move(image));
}

Task<std::optional<QImage>> fromServer(ClientsStore *logos, QString id, qint64 rev, QString dir, QString file,
                                       qint64 epoch)
{
    std::optional<QByteArray> bytes;
    try {
        auto reading = logos->logo(id, rev);
        bytes = co_await std::move(reading);
    } catch (...) {
        co_return std::nullopt; // any failure: no logo this time, the next load asks again
    }
    if (!bytes)
        co_return std::nullopt;
    std::optional<QImage> image = decoded(*bytes);
    // A clear during the download has changed the epoch. The waiters still get the image, but
    // writing it would put a file back into the folder just removed.
    if (!image || dir.isEmpty() || epoch != state().epoch)
        co_return image;
    QDir().mkpath(dir);
    // QSaveFile writes to a temporary file and swaps it in on commit, so a write cut short does
    // not leave half a logo under the final name.
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly) && out.write(*bytes) == bytes->size())
        out.commit(); // a failed write leaves the image in memory all the same
    co_return image;
}

Task<void> fetchLogo(ClientsStore *logos, QString id, qint64 rev, QString dir, QString file, qint64 epoch,
                     Deferred<std::optional<QImage>> result)
{
    std::optional<QImage> image;
    // The file name is empty when the system gives no cache folder. The server is then the one
    // source left.
    if (!file.isEmpty()) {
        QFile stored(file);
        if (stored.open(QIODevice::ReadOnly))
            image = decoded(stored.readAll());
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

void MacClientLogos::install()
{
    LogoState &s = state();
    if (s.hooked)
        return;
    s.hooked = true;
    // Whoever calls forget() reaches clear() from here on. Each load installs this first, so the
    // hook is in place before an image is kept.
    ClientLogoCache::forget() = [] { clear(); };
}

QString MacClientLogos::folder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/Pelvo/client-logos");
}

QString MacClientLogos::fileName(const QString &id, qint64 rev)
{
    // Hex keeps slashes and other special characters of an id out of the path: "a7" at revision 3
    // becomes "6137-3".
    return QString::fromLatin1(id.toUtf8().toHex()) + u'-' + QString::number(rev);
}

std::optional<QImage> MacClientLogos::cached(const QString &id, qint64 rev)
{
    const auto &memory = state().memory;
    const auto it = memory.constFind(logoKey(id, rev));
    return it == memory.constEnd() ? std::nullopt : std::optional<QImage>(*it);
}

Task<std::optional<QImage>> MacClientLogos::load(ClientsStore &logos, QString id, qint64 rev)
{
    install();
    LogoState &s = state();
    const QString key = logoKey(id, rev);
    if (const auto it = s.memory.constFind(key); it != s.memory.constEnd())
        co_return *it;
    if (const auto it = s.loading.constFind(key); it != s.loading.constEnd()) {
        // Copies the handle before waiting, because the entry may leave the map while this load is
        // suspended.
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
    // After a clear the same key may already belong to a newer fetch, so the entry goes only if it
    // is still this one.
    if (const auto it = s.loading.constFind(key); it != s.loading.constEnd() && *it == fetch)
        s.loading.erase(it);
    if (image && epoch == s.epoch)
        s.memory.insert(key, *image);
    co_return image;
}

void MacClientLogos::clear()
{
    LogoState &s = state();
    ++s.epoch;
    s.memory.clear();
    // The map is emptied before the cancelling starts, so a load that resumes meanwhile cannot
    // change the container this loop walks.
    const auto loading = std::exchange(s.loading, {});
    for (const auto &fetch : loading)
        fetch->task.cancel();
    const QString dir = folder();
    if (!dir.isEmpty())
        QDir(dir).removeRecursively(); // a folder that is not there is fine
}
