#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The pure part of the watched folder (FolderWatch): what one file of it is,
// which files a scan offers, the bound of the remembered keys, the listing
// itself and the stored waiting list. Nothing here keeps state; the listing
// reads the disk, so it runs in the thread pool. Any thread.

// One offered file of the watched folder: the key it had when offered and its
// full path.
struct FolderWaiting
{
    QString key;
    QString path;
    friend bool operator==(const FolderWaiting &, const FolderWaiting &) = default;
};

// One regular file of the watched folder. Its key names one version of one
// file: renaming it, or changing its size or modification time, gives a new key.
struct FolderEntry
{
    QString name;
    qint64 size = 0;
    double modified = 0; // seconds since 1970, with fractions; 0 when unknown

    // "a.pdf|120|99": name, size and the whole seconds of modified (toward zero).
    QString key() const;
    friend bool operator==(const FolderEntry &, const FolderEntry &) = default;
};

// The selection rule of a scan, without state.
namespace FolderScan {
// The kinds of files offered, by lower-case extension.
const QSet<QString> &extensions();

struct Fresh
{
    QList<FolderEntry> ready; // not hidden, a receipt kind, not empty, not seen, still for `quiet` s
    bool later = false;       // some candidate is still being written
};
// An entry counts as seen when its key is in seen, or when it was last modified
// (whole seconds) at or before floor (see bound()).
Fresh fresh(const QList<FolderEntry> &entries, const QSet<QString> &seen, double now, double quiet, qint64 floor = -1);
// Keeps in seen only the keys of the listed files; true when one was forgotten.
bool prune(QSet<QString> &seen, const QList<FolderEntry> &listed);
// Keeps at most `most` keys, the newest by the modification time they carry;
// floor rises to the newest time of a key let go, so every file let go still
// counts as seen. True when a key went.
bool bound(QSet<QString> &seen, qint64 &floor, qsizetype most);
// The regular files of a folder, hidden ones and links skipped, by name; none
// when it cannot be listed.
std::optional<QList<FolderEntry>> listing(const QString &folder);

// The waiting list as stored ("folder.waiting": an array of objects with the
// strings "key" and "path"); a list that does not decode reads as empty.
QList<FolderWaiting> waitingOf(const std::optional<QJsonValue> &stored);
QJsonArray waitingJson(const QList<FolderWaiting> &list);

// One scan or baseline worked out away from the main thread: the listing, the
// files ready to offer, and the seen keys and floor that follow from them.
struct Outcome
{
    bool listed = false; // false: the folder could not be listed; nothing else is set
    Fresh fresh;          // scan only
    QSet<QString> seen;
    qint64 floor = -1;
    bool seenChanged = false; // a key came or went (a baseline always stores)
};
Outcome scanned(const QString &folder, QSet<QString> seen, qint64 floor, double now, double quiet, qsizetype most);
Outcome baseline(const QString &folder, qsizetype most);
} // namespace FolderScan

