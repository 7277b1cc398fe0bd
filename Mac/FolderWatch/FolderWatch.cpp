/*
 * Finds document and image files that newly land in one chosen folder and holds them in a waiting
 * list until the user sends or dismisses them. A folder change, a periodic tick or a short
 * follow-up leads to scan(), which lists the folder, subtracts the keys already seen and queues
 * files that have stopped changing. Seen keys and the waiting list are mirrored in the defaults
 * store, so both survive a restart. The constructor only loads state; run() starts the watching.
 * When the folder or the switch changes, baseline() has to precede run(), or files already there
 * would be offered as new.
 */
#include "Mac/FolderWatch/FolderWatch.h"

#include "Core/Clock.h"
#include "Core/UserDefaults.h"
#include "Core/data/ApiException.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/AppModel.h"
#include "Mac/Background/MacBackground.h"
#include "Mac/Background/MacNotify.h"
#include "Mac/Intake/MacIntake.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

// Identity of one state of a file: "a.pdf", 1200 bytes, modified at 1700000000.75 gives
// "a.pdf|1200|1700000000". A new size or a new whole second makes a new key, so an edited file
// counts as new. Fractions are cut off, so a rewrite to the same size within the same second keeps
// its key.
QString FolderEntry::key() const
{
    return name + u'|' + QString::number(size) + u'|' + QString::number(qint64(std::trunc(modified)));
}

namespace FolderScan {

const QSet<QString> &extensions()
{
    // Kept in lower case without the dot, because fresh() lowercases a suffix before looking it
    // up.
    static const QSet<QString> kinds{QStringLiteral("pdf"), QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                     QStringLiteral("png"), QStringLiteral("heic"), QStringLiteral("tif"),
                                     QStringLiteral("tiff")};
    return kinds;
}

// Picks the unseen files worth offering. `now`, `quiet` and the modification times are all in
// seconds. It does not touch `seen`; the caller records what it takes.
Fresh fresh(const QList<FolderEntry> &entries, const QSet<QString> &seen, double now, double quiet)
{
    Fresh out;
    int candidates = 0;
    for (const FolderEntry &e : entries) {
        if (e.name.startsWith(u'.') || e.size <= 0)
            continue;
        // The last dot decides, so "scan.v2.PDF" is looked up as "pdf". A name without a dot gives
        // -1 and is skipped.
        const qsizetype dot = e.name.lastIndexOf(u'.');
        if (dot <= 0 || !extensions().contains(e.name.mid(dot + 1).toLower()))
            continue;
        if (seen.contains(e.key()))
            continue;
        ++candidates;
        // A file modified less than `quiet` seconds ago may still be being written. It stays
        // unseen and is judged again on a later scan; a modification time in the future also
        // waits.
        if (now - e.modified >= quiet)
            out.ready.append(e);
    }
    // With three candidates and two ready, `later` is true and asks the caller for another look.
    out.later = out.ready.size() < candidates;
    return out;
}

// Keeps the seen set from growing for ever by dropping keys with no match in the current listing.
// Returns whether anything was dropped, so the caller knows to save.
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

// nullopt means the folder could not be opened, while an empty list means it holds no visible
// regular files. scan() relies on the difference: pruning against an empty list forgets every key,
// so a failed read must not look like one.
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
        // Looked up relative to the open directory, so no full path is built. A file that vanished
        // since readdir fails here and is skipped.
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

} // namespace FolderScan

namespace {
// Reads back what saveWaiting() writes; the two must agree on the "key" and "path" fields.
QList<FolderWatch::Waiting> waitingOf(const std::optional<QJsonValue> &stored)
{
    QList<FolderWatch::Waiting> list;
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
} // namespace

FolderWatch::FolderWatch(AppModel &model, std::shared_ptr<UserDefaults> defaults, Hooks h, QObject *parent)
    : QObject(parent), app(&model), store(std::move(defaults)), hooks(std::move(h))
{
    folder = store->text(KEY_PATH).value_or(defaultPath());
    on = store->flag(KEY_ON, false);
    const QStringList seenList = store->textList(KEY_SEEN).value_or(QStringList());
    seenKeys = QSet<QString>(seenList.begin(), seenList.end());
    waits = waitingOf(store->value(KEY_WAITING));
}

FolderWatch::~FolderWatch()
{
    stop();
    tasks.release();
}

QString FolderWatch::defaultPath()
{
    const QStringList downloads = QStandardPaths::standardLocations(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty() && !downloads.first().isEmpty())
        return downloads.first();
    return QDir::homePath();
}

// The notifier is called anew for each notice and may return null, in which case the notice is
// skipped.
FolderWatch::Hooks FolderWatch::notices(std::function<MacNotify *()> notifier)
{
    Hooks h;
    h.notify = [notifier](const Waiting &w, const QString &name) {
        if (MacNotify *to = notifier())
            to->folderFile(w.key, w.path, name);
    };
    h.unnotify = [notifier](const QStringList &keys) {
        if (MacNotify *to = notifier())
            to->remove(keys);
    };
    h.askNotify = [notifier] {
        if (MacNotify *to = notifier())
            to->ask();
    };
    return h;
}

FolderWatch &FolderWatch::shared()
{
    return shared(AppModel::shared());
}

// The first call builds the one instance, which is never deleted. Later calls only point it at the
// given model and keep the hooks and the loaded state.
FolderWatch &FolderWatch::shared(AppModel &model)
{
    static FolderWatch *watch = [&model] {
        // The tray agent is asked for at the first notice, not when the watch is made.
        Hooks h = notices([] { return &MacBackground::shared().notify(); });
        h.tell = [](const QString &text) { MacBackground::shared().tell(text); };
        h.send = [](QString path) -> Task<void> {
            return MacIntake::addFromFolder(AppModel::shared(), QUrl::fromLocalFile(path),
                                            [](const QString &text) { MacBackground::shared().tell(text); });
        };
        return new FolderWatch(model, UserDefaults::standard(), std::move(h));
    }();
    watch->app = &model;
    return *watch;
}

void FolderWatch::attach()
{
    MacBackground::Folder &hooks = MacBackground::shared().folder;
    hooks.run = [] { shared().run(); };
    hooks.stop = [] { shared().stop(); };
    hooks.signedOut = [] { shared().signedOut(); };
    hooks.add = [](const QString &key) {
        // The key may come from an old notice, so it is looked up again; false tells the caller
        // that the file is no longer waiting.
        const std::optional<Waiting> w = shared().waitingFor(key);
        if (w)
            shared().add(*w);
        return w.has_value();
    };
    hooks.ignore = [](const QString &key) {
        const std::optional<Waiting> w = shared().waitingFor(key);
        if (w)
            shared().drop(*w);
        return w.has_value();
    };
}

double FolderWatch::nowSeconds() const
{
    // Milliseconds become fractional seconds to match the file times that fresh() compares with.
    return hooks.now ? hooks.now() : double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

bool FolderWatch::mayWatch() const
{
    return on && app && app->phase() == Phase::ready;
}

QString FolderWatch::folderName() const
{
    const QString name = QFileInfo(folder).fileName();
    // The root folder "/" has no last part, so the whole path is shown.
    return name.isEmpty() ? folder : name;
}

QString FolderWatch::shownPath() const
{
    const QString home = QDir::homePath();
    if (folder == home)
        return QStringLiteral("~");
    // The added slash keeps "/Users/anna" from matching "/Users/annabel"; "/Users/anna/Downloads"
    // becomes "~/Downloads".
    if (folder.startsWith(home + u'/'))
        return u'~' + folder.mid(home.size());
    return folder;
}

void FolderWatch::scan()
{
    if (!mayWatch())
        return;
    const std::optional<QList<FolderEntry>> listed = FolderScan::listing(folder);
    if (!listed) {
        // Announced only on the change to failed, so repeated ticks on an unreadable folder stay
        // silent. Seen keys are left as they were.
        if (!failed) {
            failed = true;
            Q_EMIT changed();
        }
        return;
    }
    const bool wasFailed = failed;
    failed = false;
    const FolderScan::Fresh fresh = FolderScan::fresh(*listed, seenKeys, nowSeconds(), QUIET_S);
    bool listChanged = false;
    for (qsizetype i = 0; i < fresh.ready.size(); ++i) {
        const FolderEntry &e = fresh.ready[i];
        // Recorded whether or not the waiting list has room, so the same state of a file is taken
        // up once.
        seenKeys.insert(e.key());
        if (waits.size() < MAX_WAITING) {
            const Waiting w{e.key(), QDir(folder).filePath(e.name)};
            waits.append(w);
            listChanged = true;
            // The limit is on notices per scan; files past it still join the waiting list.
            if (i < MAX_NOTICES && hooks.notify)
                hooks.notify(w, folderName());
        }
    }
    // Forget the keys of files that left the folder or changed.
    const bool forgot = FolderScan::prune(seenKeys, *listed);
    // Pruning comes after the inserts, and the new keys survive it because they come from the same
    // listing. Nothing is written when a scan changes nothing.
    if (forgot || !fresh.ready.isEmpty()) {
        saveSeen();
        saveWaiting();
    }
    if (fresh.later) {
        // The watch may be destroyed during the sleep; the guarded pointer then reads null and the
        // scan is skipped.
        QPointer<FolderWatch> self(this);
        tasks.start("again", [self]() -> Task<void> {
            co_await Async::sleep(std::chrono::milliseconds(AGAIN_MS));
            if (self)
                self->scan();
        });
    }
    if (listChanged || wasFailed)
        Q_EMIT changed();
}

// Marks everything now in the folder as seen, whatever its type or age, so only later arrivals are
// offered. A file still growing gets a new key when its size changes and is then found as new.
void FolderWatch::baseline()
{
    const std::optional<QList<FolderEntry>> listed = FolderScan::listing(folder);
    failed = !listed;
    seenKeys.clear();
    if (listed)
        for (const FolderEntry &e : *listed)
            seenKeys.insert(e.key());
    saveSeen();
    Q_EMIT changed();
}

// Stops first, so it can be called repeatedly without leaving two watchers or ticks. If watching
// is not allowed, or the user lacks the edit permission, the call amounts to a stop.
void FolderWatch::run()
{
    stop();
    if (!mayWatch() || !app->me() || !app->me()->permissions.contains(QStringLiteral("expenses.edit")))
        return;
    watcher = new QFileSystemWatcher(this);
    // A folder that cannot be watched leaves the tick and the scans to find files.
    watcher->addPath(folder);
    connect(watcher, &QFileSystemWatcher::directoryChanged, this, [this] { scan(); });
    QPointer<FolderWatch> self(this);
    tasks.start("tick", [self]() -> Task<void> {
        while (self && !Async::isCancelled()) {
            co_await Async::sleep(std::chrono::milliseconds(TICK_MS));
            if (self)
                self->scan();
        }
    });
    // Picks up files that arrived while nothing was watching, without waiting for the first tick.
    scan();
}

void FolderWatch::stop()
{
    tasks.cancel("tick");
    tasks.cancel("again");
    if (watcher) {
        // deleteLater() leaves the watcher alive until the event loop runs, so it is disconnected
        // first to keep a late signal from starting a scan.
        watcher->disconnect(this);
        watcher->deleteLater();
        watcher = nullptr;
    }
}

void FolderWatch::signedOut()
{
    stop();
    on = false;
    store->setFlag(KEY_ON, false);
    store->remove(KEY_PATH);
    store->remove(KEY_BOOKMARK);
    seenKeys.clear();
    store->remove(KEY_SEEN);
    // Also withdraws open notices and emits changed(), so no separate signal is needed here.
    clearWaiting();
}

std::optional<FolderWatch::Waiting> FolderWatch::waitingFor(const QString &key) const
{
    for (const Waiting &w : waits)
        if (w.key == key)
            return w;
    return std::nullopt;
}

// The key stays in the seen set, so a dismissed file is not offered again unless it changes.
void FolderWatch::drop(const Waiting &w)
{
    waits.removeIf([&](const Waiting &x) { return x.key == w.key; });
    saveWaiting();
    if (hooks.unnotify)
        hooks.unnotify({w.key});
    Q_EMIT changed();
}

// Pass a copy, not a reference into the waiting list: the path is read after drop() has removed
// the entry.
void FolderWatch::add(const Waiting &w)
{
    drop(w);
    if (!hooks.send)
        return;
    // The task works on copies of the hooks and the path, so it does not reach back into this
    // object.
    const Hooks h = hooks;
    const QString path = w.path;
    // The upload belongs to the user's decision, not to the page: it runs to its end.
    tasks.start([h, path]() -> Task<void> {
        QString told;
        try {
            auto sending = h.send(path);
            co_await std::move(sending);
            told = QStringLiteral("הקובץ נשלח לקריאה");
        } catch (const ApiException &e) {
            // Needs its own branch ahead of the catch-all, or a cancelled send would be reported
            // as a failure.
            told = userMessage(e);
        } catch (const CancelledError &) {
            co_return;
        } catch (...) {
            told = QStringLiteral("לא הצלחנו לשלוח ל-Pelvo. בדקו את החיבור ושלחו שוב.");
        }
        if (h.tell)
            h.tell(told);
    });
}

void FolderWatch::setOn(bool value)
{
    on = value;
    store->setFlag(KEY_ON, value);
    if (value) {
        if (hooks.askNotify)
            hooks.askNotify();
        // Runs before run(), whose immediate scan then finds only what arrived since.
        baseline();
    } else {
        clearWaiting();
    }
    run();
    Q_EMIT changed();
}

void FolderWatch::choose(QWidget *parent)
{
    const QString picked = QFileDialog::getExistingDirectory(parent, QString(), folder, QFileDialog::ShowDirsOnly);
    // A cancelled dialog returns an empty string and leaves the current folder in place.
    if (!picked.isEmpty())
        chosen(picked);
}

void FolderWatch::chosen(const QString &folderPath)
{
    folder = QDir::cleanPath(folderPath);
    store->setText(KEY_PATH, folder);
    // Waiting entries hold full paths into the previous folder, so they go before the new one is
    // recorded.
    clearWaiting();
    baseline();
    run();
    Q_EMIT changed();
}

void FolderWatch::clearWaiting()
{
    // The keys are gathered before the list is emptied, so all notices can be withdrawn in one
    // call.
    QStringList keys;
    for (const Waiting &w : waits)
        keys.append(w.key);
    if (!keys.isEmpty() && hooks.unnotify)
        hooks.unnotify(keys);
    waits.clear();
    saveWaiting();
    Q_EMIT changed();
}

void FolderWatch::saveWaiting()
{
    QJsonArray list;
    for (const Waiting &w : waits)
        list.append(QJsonObject{{QStringLiteral("key"), w.key}, {QStringLiteral("path"), w.path}});
    store->setValue(KEY_WAITING, list);
}

void FolderWatch::saveSeen()
{
    store->setTextList(KEY_SEEN, QStringList(seenKeys.begin(), seenKeys.end()));
}
