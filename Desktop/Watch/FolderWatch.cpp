/*
 * Watches one folder and keeps the list of files waiting for the user's decision. The watcher, the
 * tick and the short re-scan all end in scan(), which goes through request() and nextListing() to
 * the thread pool; the outcome comes back through listed() to the main thread, where applyScan()
 * extends the list and posts notices. The epoch ties an outcome to the folder, switch and user it
 * was asked for, so whatever changes one of these raises it before asking for a new listing.
 * Changes to the list, the seen keys and the floor are written to the store as they are made.
 */
#include "Desktop/Watch/FolderWatch.h"

#include "Core/Clock.h"
#include "Core/ThreadPool.h"
#include "Core/UserDefaults.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/expenses/ExpIntake.h"
#include "Desktop/Background/Background.h"
#include "Desktop/Background/Notifications.h"
#include "Desktop/Expenses/Intake/FileIntake.h"
#include "Desktop/Platform/FilePanels.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>
#include <cmath>



FolderWatch::FolderWatch(AppModel &model, std::shared_ptr<UserDefaults> defaults, Hooks h, QObject *parent)
    : QObject(parent), app(&model), store(std::move(defaults)), hooks(std::move(h))
{
    folder = store->text(KEY_PATH).value_or(defaultPath());
    on = store->flag(KEY_ON, false);
    const QStringList seenList = store->textList(KEY_SEEN).value_or(QStringList());
    seenKeys = QSet<QString>(seenList.begin(), seenList.end());
    // Read before the bounding below, which may only raise the floor, never start it anew.
    if (const std::optional<QJsonValue> stored = store->value(KEY_FLOOR); stored && stored->isDouble())
        floor = qint64(stored->toDouble());
    // A list kept by an earlier version may be long: bounded from the start.
    if (FolderScan::bound(seenKeys, floor, MAX_SEEN))
        saveSeen();
    waits = FolderScan::waitingOf(store->value(KEY_WAITING));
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

FolderWatch::Hooks FolderWatch::notices(std::function<Notifications *()> notifier)
{
    Hooks h;
    // The notifier is asked at each call, not when the hooks are made, so notifications that
    // appear later are still found.
    h.notify = [notifier](const Waiting &w, const QString &name) {
        if (Notifications *to = notifier())
            to->folderFile(w.key, w.path, name);
    };
    h.unnotify = [notifier](const QStringList &keys) {
        if (Notifications *to = notifier())
            to->remove(keys);
    };
    h.askNotify = [notifier] {
        if (Notifications *to = notifier())
            to->ask();
    };
    return h;
}

FolderWatch &FolderWatch::shared()
{
    return shared(AppModel::shared());
}

FolderWatch &FolderWatch::shared(AppModel &model)
{
    // Made once and kept for the life of the program; later calls only point it at the model
    // given.
    static FolderWatch *watch = [&model] {
        // The tray agent is asked for at the first notice, not when the watch is made.
        Hooks h = notices([] { return &Background::shared().notify(); });
        h.tell = [](const QString &text) { Background::shared().tell(text); };
        h.send = [](QString path) -> Task<void> {
            return FileIntake::addFromFolder(AppModel::shared(), QUrl::fromLocalFile(path),
                                            [](const QString &text) { Background::shared().tell(text); });
        };
        return new FolderWatch(model, UserDefaults::standard(), std::move(h));
    }();
    watch->app = &model;
    return *watch;
}

void FolderWatch::attach()
{
    Background::Folder &hooks = Background::shared().folder;
    hooks.run = [] { shared().run(); };
    hooks.stop = [] { shared().stop(); };
    hooks.signedOut = [] { shared().signedOut(); };
    hooks.add = [](const QString &key) {
        // waitingFor() returns a copy. add() and drop() take a reference and still use it after
        // the entry has left the list, so they must not be handed the list's own element. The
        // result tells the caller whether the key was still waiting.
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
    // Divided as a double to keep the milliseconds, which the quiet period is measured with.
    return hooks.now ? hooks.now() : double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

bool FolderWatch::mayWatch() const
{
    return on && app && app->phase() == Phase::ready;
}

QString FolderWatch::folderName() const
{
    // The root folder "/" has no last part, so its path serves as the name.
    const QString name = QFileInfo(folder).fileName();
    return name.isEmpty() ? folder : name;
}

QString FolderWatch::shownPath() const
{
    const QString home = QDir::homePath();
    if (folder == home)
        return QStringLiteral("~");
    // The slash keeps a neighbour out: with the home "/home/me", "/home/me/Bills" becomes
    // "~/Bills" but "/home/me2" stays as it is.
    if (folder.startsWith(home + u'/'))
        return u'~' + folder.mid(home.size());
    return folder;
}

void FolderWatch::scan()
{
    if (!mayWatch())
        return;
    request(Listing::scan);
}

void FolderWatch::baseline()
{
    request(Listing::baseline);
}

void FolderWatch::request(Listing kind)
{
    if (kind == Listing::baseline) {
        baselineDue = true;
        scanDue = false; // a scan asked for before the baseline would list what it takes in
    } else {
        scanDue = true;
    }
    // While a listing runs only the flags are set, so many requests shrink to one baseline and one
    // scan; listed() picks them up.
    if (!listingNow)
        nextListing();
}

void FolderWatch::nextListing()
{
    if (listingNow || (!baselineDue && !scanDue))
        return;
    // A due baseline goes first, so a scan asked for after it starts from the baseline's seen
    // keys.
    const Listing kind = baselineDue ? Listing::baseline : Listing::scan;
    (kind == Listing::baseline ? baselineDue : scanDue) = false;
    listingNow = true;
    // The pool works on copies taken here, since the members belong to the main thread and may
    // change before the listing ends.
    const QString path = folder;
    const QSet<QString> seen = seenKeys;
    const qint64 below = floor;
    const double now = nowSeconds();
    const quint64 then = epoch;
    QPointer<FolderWatch> self(this);
    tasks.start("list", [self, kind, path, seen, below, now, then]() -> Task<void> {
        auto work = Async::runInPool([kind, path, seen, below, now] {
            return kind == Listing::baseline ? FolderScan::baseline(path, MAX_SEEN)
                                             : FolderScan::scanned(path, seen, below, now, QUIET_S, MAX_SEEN);
        }, Async::OnCancel::KeepWaiting);
        const FolderScan::Outcome outcome = co_await std::move(work);
        if (self)
            self->listed(kind, then, outcome);
    });
}

void FolderWatch::listed(Listing kind, quint64 epochThen, const FolderScan::Outcome &outcome)
{
    // Cleared even for a dropped outcome, because nextListing() at the end would otherwise return
    // at once and no further listing would start.
    listingNow = false;
    // A listing of another folder, switch state or user than now is dropped.
    if (epochThen == epoch) {
        // A baseline replaces the keys and the floor outright and is adopted even with the switch
        // off; a scan's outcome needs the watch still allowed.
        if (kind == Listing::baseline) {
            failed = !outcome.listed;
            seenKeys = outcome.seen;
            floor = outcome.floor;
            saveSeen();
            Q_EMIT changed();
        } else if (mayWatch()) {
            applyScan(outcome);
        }
    }
    nextListing();
}

void FolderWatch::applyScan(const FolderScan::Outcome &outcome)
{
    if (!outcome.listed) {
        // Told only on the change to failing, so a folder that stays unreadable does not redraw
        // the page at every tick.
        if (!failed) {
            failed = true;
            Q_EMIT changed();
        }
        return;
    }
    const bool wasFailed = failed;
    failed = false;
    bool listChanged = false;
    const QList<FolderEntry> &ready = outcome.fresh.ready;
    for (qsizetype i = 0; i < ready.size(); ++i) {
        const FolderEntry &e = ready[i];
        if (waits.size() < MAX_WAITING) {
            const Waiting w{e.key(), QDir(folder).filePath(e.name)};
            waits.append(w);
            listChanged = true;
            // Eight ready files with room in the list give eight rows, but only the first five, by
            // name, get a notice.
            if (i < MAX_NOTICES && hooks.notify)
                hooks.notify(w, folderName());
        }
    }
    seenKeys = outcome.seen;
    floor = outcome.floor;
    // A ready file always sets seenChanged, so an entry appended above is stored here too,
    // together with the keys that stop it from being offered twice.
    if (outcome.seenChanged) {
        saveSeen();
        saveWaiting();
    }
    // A file that stops growing need not cause another folder event, so the watch looks again by
    // itself.
    if (outcome.fresh.later) {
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

void FolderWatch::run()
{
    // Stopping first means a repeated run() leaves no second watcher or tick, and that losing the
    // switch, the phase or the permission ends the watching.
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
    // Finds what was saved while nothing was watching, without waiting for the first tick.
    scan();
}

void FolderWatch::stop()
{
    // A listing already in the pool is not cancelled; listed() decides what becomes of its
    // outcome.
    tasks.cancel("tick");
    tasks.cancel("again");
    if (watcher) {
        // Deletion waits for the event loop, so the signal is cut now to keep a late folder event
        // from starting a scan.
        watcher->disconnect(this);
        watcher->deleteLater();
        watcher = nullptr;
    }
}

void FolderWatch::signedOut()
{
    stop();
    // Without this, a baseline still in the pool would bring the former user's keys back into the
    // cleared store.
    ++epoch;
    scanDue = baselineDue = false;
    on = false;
    store->setFlag(KEY_ON, false);
    store->remove(KEY_PATH);
    store->remove(KEY_BOOKMARK);
    seenKeys.clear();
    floor = -1;
    store->remove(KEY_SEEN);
    store->remove(KEY_FLOOR);
    clearWaiting();
}

std::optional<FolderWatch::Waiting> FolderWatch::waitingFor(const QString &key) const
{
    for (const Waiting &w : waits)
        if (w.key == key)
            return w;
    return std::nullopt;
}

void FolderWatch::drop(const Waiting &w)
{
    waits.removeIf([&](const Waiting &x) { return x.key == w.key; });
    saveWaiting();
    if (hooks.unnotify)
        hooks.unnotify({w.key});
    Q_EMIT changed();
}

void FolderWatch::add(const Waiting &w)
{
    // Dropped before the sending, so the row and its notice are gone at once and a second click
    // finds nothing to add.
    drop(w);
    if (!hooks.send || !app)
        return;
    const std::function<Task<void>(QString)> send = hooks.send;
    const QString path = w.path;
    // The upload belongs to the user's decision, not to the page: it runs to its end.
    ExpIntake::addOnWord(*app, [send, path] { return send(path); }, hooks.tell);
}

void FolderWatch::setOn(bool value)
{
    // Raised before baseline(), whose listing takes the epoch along; the other way round its
    // outcome would be dropped.
    ++epoch;
    on = value;
    store->setFlag(KEY_ON, value);
    if (value) {
        if (hooks.askNotify)
            hooks.askNotify();
        // Asked for before run(), whose own scan then waits behind the baseline and does not offer
        // the files already there.
        baseline();
    } else {
        clearWaiting();
    }
    run();
    Q_EMIT changed();
}

void FolderWatch::choose(QWidget *asker)
{
    const QPointer<FolderWatch> self(this);
    FilePanels::chooseFolder(
        asker, QString(),
        [self](const QString &picked) {
            // The watch may be gone by the time the picker answers; an empty path leaves the
            // folder as it is.
            if (self && !picked.isEmpty())
                self->chosen(picked);
        },
        folder);
}

void FolderWatch::chosen(const QString &folderPath)
{
    ++epoch;
    // Cleaning takes off a trailing slash, with which folderName() would find no last part:
    // "/a/Bills/" becomes "/a/Bills".
    folder = QDir::cleanPath(folderPath);
    store->setText(KEY_PATH, folder);
    clearWaiting();
    baseline();
    run();
    Q_EMIT changed();
}

void FolderWatch::clearWaiting()
{
    // Collected before the list is emptied, since the notices are removed by these keys.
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
    store->setValue(KEY_WAITING, FolderScan::waitingJson(waits));
}

void FolderWatch::saveSeen()
{
    store->setTextList(KEY_SEEN, QStringList(seenKeys.begin(), seenKeys.end()));
    // A floor of -1 means no key was ever let go; the entry is then removed, and the next start
    // falls back to -1.
    if (floor >= 0)
        store->setValue(KEY_FLOOR, QJsonValue(double(floor)));
    else
        store->remove(KEY_FLOOR);
}
