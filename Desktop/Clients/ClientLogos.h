#pragma once

#include "Core/Task.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

class ClientsStore;

QT_BEGIN_NAMESPACE
class QObject;
QT_END_NAMESPACE

// The process-wide cache of client logos, so that a client badge shows a known
// logo in its first frame. Entries are keyed by client and logo revision, so a
// changed logo is a new entry and an old image never stands for a new revision.
// A load tries memory, then a file under the user's cache folder
// ("Pelvo/client-logos"), then the server, and keeps what it gets in memory and
// on disk; loads of one key share one fetch. Signing out empties memory and disk
// (install() puts the clearing into the session's reset at start).
//
// A file is named by an injective encoding of its key (the client id's UTF-8
// bytes in hex, "-", the revision), so no server id can name a path outside the
// folder or share a file with another. A load started before a clear keeps
// nothing: neither its image in memory nor its file.
//
// The images in memory are bounded by their bytes (MEMORY_KIB, the least recently
// used go first); the folder is the user's alone (0700, and the folders made on
// the way below the cache folder) and so are its files (0600). Files and answers
// are read and decoded in the thread pool, within the pixel budget, at most
// LOGO_SIDE pixels on the longer side.
//
// Main thread only.
//
//   if (auto image = ClientLogos::cached(client.id, client.logo)) ...
//   std::optional<QImage> image = co_await ClientLogos::load(AppStores::of(app).feature<ClientsStore>(), client.id, client.logo);
namespace ClientLogos {

inline constexpr int MEMORY_KIB = 16 * 1024;      // 16 MiB of images
inline constexpr int LOGO_SIDE = 256;             // pixels kept of the longer side
inline constexpr qint64 MAX_FILE_BYTES = 8 << 20; // a stored logo larger is not read

// Puts clear() into ClientLogoCache::forget (once; the first load does it too).
void install();

// The image in memory for the key; touches neither disk nor server.
std::optional<QImage> cached(const QString &id, qint64 rev);

// The logo, or nothing when there is none or it cannot be had. Never fails; a
// cancelled caller stops waiting, the fetch goes on for the others.
Task<std::optional<QImage>> load(ClientsStore &logos, QString id, qint64 rev);
// The same for the badge that shows it: `shown` gets the outcome while the badge
// lives (its going, or a newer load for it, cancels its wait).
void load(ClientsStore &logos, QString id, qint64 rev, QObject *badge, std::function<void(std::optional<QImage> image)> shown);

// Empties memory, drops the fetches under way and removes the folder.
void clear();

// The folder of the files; empty when the system names no cache location.
QString folder();
// A key's file name inside the folder.
QString fileName(const QString &id, qint64 rev);

} // namespace ClientLogos
