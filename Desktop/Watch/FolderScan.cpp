/*
 * Turns a folder listing into the files worth offering and a memory of what was taken in, through
 * functions that get their state passed in and hand it back. scanned() lists, picks, records the
 * picks as seen, then prunes and bounds that memory; baseline() records everything listed and
 * picks nothing. A key covers one version of a file, and the floor stands in for the oldest keys
 * once there are too many. The caller gets an Outcome it can adopt or discard.
 */
#include "Desktop/Watch/FolderScan.h"

#include <QFile>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

QString FolderEntry::key() const
{
    return name + u'|' + QString::number(size) + u'|' + QString::number(qint64(std::trunc(modified)));
}

namespace FolderScan {

const QSet<QString> &extensions()
{
    static const QSet<QString> kinds{QStringLiteral("pdf"), QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                     QStringLiteral("png"), QStringLiteral("heic"), QStringLiteral("tif"),
                                     QStringLiteral("tiff")};
    return kinds;
}

Fresh fresh(const QList<FolderEntry> &entries, const QSet<QString> &seen, double now, double quiet, qint64 floor)
{
    Fresh out;
    int candidates = 0;
    for (const FolderEntry &e : entries) {
        if (e.name.startsWith(u'.') || e.size <= 0)
            continue;
        // The last dot counts: "scan.final.PDF" gives "pdf". A name without a dot gives -1 and is
        // skipped.
        const qsizetype dot = e.name.lastIndexOf(u'.');
        if (dot <= 0 || !extensions().contains(e.name.mid(dot + 1).toLower()))
            continue;
        // Compared in whole seconds because the floor comes from keys, which carry no fractions: a
        // file of 99.7 is covered by a floor of 99.
        if (qint64(std::trunc(e.modified)) <= floor || seen.contains(e.key()))
            continue;
        ++candidates;
        // With quiet 3 and now 100, a file modified at 97 is ready, while one at 98 only sets
        // later and stays unseen for the next scan.
        if (now - e.modified >= quiet)
            out.ready.append(e);
    }
    out.later = out.ready.size() < candidates;
    return out;
}

bool prune(QSet<QString> &seen, const QList<FolderEntry> &listed)
{
    QSet<QString> present;
    present.reserve(listed.size());
    for (const FolderEntry &e : listed)
        present.insert(e.key());
    const qsizetype before = seen.size();
    seen.intersect(present);
    return seen.size() != before;
}

bool bound(QSet<QString> &seen, qint64 &floor, qsizetype most)
{
    if (seen.size() <= most)
        return false;
    // The whole seconds each key carries last.
    QList<std::pair<qint64, QString>> byTime;
    byTime.reserve(seen.size());
    for (const QString &key : std::as_const(seen)) {
        // Searched from the end, since a file name may itself contain a bar: "a|b.pdf|120|99"
        // still gives 99.
        const qsizetype bar = key.lastIndexOf(u'|');
        byTime.append({bar < 0 ? 0 : key.mid(bar + 1).toLongLong(), key});
    }
    std::sort(byTime.begin(), byTime.end(), [](const auto &x, const auto &y) { return x.first > y.first; });
    // Keys of the same second as the newest one let go go too: the floor covers them.
    qint64 cut = byTime[most].first;
    seen.clear();
    for (const auto &[time, key] : std::as_const(byTime))
        if (time > cut)
            seen.insert(key);
    // The floor never falls, or files let go earlier would count as new again.
    floor = std::max(floor, cut);
    return true;
}

Outcome scanned(const QString &folder, QSet<QString> seen, qint64 floor, double now, double quiet, qsizetype most)
{
    Outcome out;
    const std::optional<QList<FolderEntry>> listed = listing(folder);
    if (!listed)
        return out;
    out.listed = true;
    out.fresh = fresh(*listed, seen, now, quiet, floor);
    // Recorded after the picking, or fresh() would find its own picks already seen.
    for (const FolderEntry &e : std::as_const(out.fresh.ready))
        seen.insert(e.key());
    // Forget the keys of files that left the folder or changed.
    const bool forgot = prune(seen, *listed);
    // Bounded after the pruning, so keys of files that are gone take no room from those still
    // present.
    const bool cut = bound(seen, floor, most);
    out.seenChanged = forgot || cut || !out.fresh.ready.isEmpty();
    out.seen = std::move(seen);
    out.floor = floor;
    return out;
}

Outcome baseline(const QString &folder, qsizetype most)
{
    Outcome out;
    out.seenChanged = true;
    const std::optional<QList<FolderEntry>> listed = listing(folder);
    if (!listed)
        return out;
    out.listed = true;
    // Every kind and age is taken in, even a file still being written; once that file grows, its
    // key changes and a later scan can offer it.
    for (const FolderEntry &e : *listed)
        out.seen.insert(e.key());
    bound(out.seen, out.floor, most);
    return out;
}

std::optional<QList<FolderEntry>> listing(const QString &folder)
{
    if (folder.isEmpty())
        return std::nullopt;
    const QByteArray native = QFile::encodeName(folder);
    DIR *dir = ::opendir(native.constData());
    if (!dir)
        return std::nullopt; // missing, not a folder, or not ours to read
    QList<FolderEntry> entries;
    const int fd = ::dirfd(dir);
    while (const dirent *item = ::readdir(dir)) {
        if (item->d_name[0] == '.')
            continue; // hidden, and "." and ".."
        // What the entry is itself (lstat): a link is never a regular file here.
        struct stat st;
        // Looked up relative to the open folder, so a path renamed meanwhile does not matter. An
        // entry deleted since it was read fails here and is skipped.
        if (::fstatat(fd, item->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        const double modified = double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) / 1e9;
        entries.append({QFile::decodeName(item->d_name), qint64(st.st_size), modified});
    }
    ::closedir(dir);
    // The file system's order is arbitrary; by name, scans are stable and offer in a readable order.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry &x, const FolderEntry &y) { return x.name < y.name; });
    return entries;
}

QList<FolderWaiting> waitingOf(const std::optional<QJsonValue> &stored)
{
    QList<FolderWaiting> list;
    if (!stored || !stored->isArray())
        return list;
    for (const QJsonValue &v : stored->toArray()) {
        const QJsonObject o = v.toObject();
        if (!v.isObject() || !o.value(QStringLiteral("key")).isString() || !o.value(QStringLiteral("path")).isString())
            return {}; // a list that does not decode is dropped whole
        list.append({o.value(QStringLiteral("key")).toString(), o.value(QStringLiteral("path")).toString()});
    }
    return list;
}

QJsonArray waitingJson(const QList<FolderWaiting> &list)
{
    QJsonArray out;
    for (const FolderWaiting &w : list)
        out.append(QJsonObject{{QStringLiteral("key"), w.key}, {QStringLiteral("path"), w.path}});
    return out;
}

} // namespace FolderScan
