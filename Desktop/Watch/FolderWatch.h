#pragma once

#include "Core/TaskScope.h"
#include "Desktop/Watch/FolderScan.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QFileSystemWatcher;
QT_END_NAMESPACE

class AppModel;
class Notifications;
class UserDefaults;


// The watched invoices folder: while the user's switch is on, the phase is ready
// and the user may edit expenses, every new receipt file (PDF or photo) saved in
// the folder is offered once: a notification with add and ignore, and a row of
// the folder page until the user decides. Files present when the watch is
// switched on, or a folder chosen, are not offered as long as they do not change.
//
// The folder is only ever read: nothing here moves, renames or deletes a file.
// A symbolic link is never offered (an entry is a regular file by what it is
// itself), and adding reads the file only if it is still a regular file.
//
// Watching: a file-system watcher on the folder (entries added, removed or
// renamed), a 30-second tick for what it misses, and a re-scan 2 seconds after a
// scan that found files still being written (quiet period 3 s). The waits run
// on the task layer's clock (Clock::current()). The folder is listed, and what
// to offer worked out, in the thread pool: a folder of a hundred thousand files
// never holds the window. Listings run one at a time; a scan asked for meanwhile
// runs once after it, and a listing of a folder no longer watched is dropped.
//
// State survives launches in the user-defaults store under "folder.on",
// "folder.path", "folder.seen", "folder.seenFloor" and "folder.waiting"; sign-out
// clears it for the next user. The remembered keys are bounded (MAX_SEEN, the
// newest files): the files let go count as seen by their modification time
// ("folder.seenFloor"), so in a folder of more files than that, an old file
// moved in with its old time is not offered. Main thread only.
class FolderWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int TICK_MS = 30 * 1000;
    static constexpr int AGAIN_MS = 2000;
    static constexpr double QUIET_S = 3;
    static constexpr int MAX_WAITING = 50;
    static constexpr int MAX_NOTICES = 5; // per scan
    static constexpr qsizetype MAX_SEEN = 2000; // keys remembered
    static inline const QString KEY_ON = QStringLiteral("folder.on");
    static inline const QString KEY_PATH = QStringLiteral("folder.path");
    static inline const QString KEY_SEEN = QStringLiteral("folder.seen");
    static inline const QString KEY_FLOOR = QStringLiteral("folder.seenFloor");
    static inline const QString KEY_WAITING = QStringLiteral("folder.waiting");
    static inline const QString KEY_BOOKMARK = QStringLiteral("folder.bookmark");

    using Waiting = FolderWaiting;

    // What the watch needs of the program; the program's service wires them to
    // the tray agent, its notifications and the desktop intake.
    struct Hooks
    {
        std::function<void(const Waiting &w, const QString &folderName)> notify; // a new file's notice
        std::function<void(const QStringList &keys)> unnotify;                   // removes these notices
        std::function<void()> askNotify;                                         // asks leave to notify
        std::function<void(const QString &text)> tell;                           // Background::tell
        // Sends one file into the received documents (FileIntake::addFromFolder).
        std::function<Task<void>(QString path)> send;
        std::function<double()> now; // seconds since 1970; the system's time when unset
    };

    // The notice hooks (notify, unnotify, askNotify) over the desktop's
    // notifications, found when a notice is posted (none: nothing is posted).
    static Hooks notices(std::function<Notifications *()> notifier);

    // The service over the store (loaded at once); starts nothing.
    FolderWatch(AppModel &app, std::shared_ptr<UserDefaults> store, Hooks hooks, QObject *parent = nullptr);
    ~FolderWatch() override;

    // The program's service over the standard store, wired to Background and
    // FileIntake; made on first use. It follows the model last given (the
    // program has one; shared() takes AppModel::shared()).
    static FolderWatch &shared();
    static FolderWatch &shared(AppModel &app);
    // Hands the tray agent its folder hooks (run, stop, sign-out, add, ignore).
    static void attach();

    QString path() const { return folder; }
    bool isOn() const { return on; }
    const QList<Waiting> &waiting() const { return waits; }
    bool problem() const { return failed; }
    const QSet<QString> &seen() const { return seenKeys; }
    qint64 seenFloor() const { return floor; }
    bool watching() const { return watcher != nullptr; }
    // A listing (scan or baseline) is under way or due.
    bool isListing() const { return listingNow || scanDue || baselineDue; }

    // Starts or restarts watching: always stops first; starts only when the switch
    // is on, the phase is ready and the user holds "expenses.edit".
    void run();
    void stop();
    void signedOut();
    std::optional<Waiting> waitingFor(const QString &key) const;
    // The entry leaves the list at once; the upload's outcome is told later.
    void add(const Waiting &w);
    // Forgets the file; its key stays seen.
    void drop(const Waiting &w);
    // The page's switch: stores it, takes a baseline (on) or clears the list (off), runs.
    void setOn(bool value);
    // The folder picker (directory mode), opening at the current folder.
    void choose(QWidget *asker);
    // What a chosen folder does: stored, the list cleared, a new baseline, run.
    void chosen(const QString &folderPath);
    void baseline();
    void clearWaiting();
    void scan();
    // The name the file manager shows for the folder.
    QString folderName() const;
    // The folder's path with the home folder written as "~".
    QString shownPath() const;

    static QString defaultPath();

Q_SIGNALS:
    void changed();

private:
    enum class Listing { scan, baseline };
    void request(Listing kind);
    void nextListing();
    void listed(Listing kind, quint64 epochThen, const FolderScan::Outcome &outcome);
    void applyScan(const FolderScan::Outcome &outcome);
    void saveWaiting();
    void saveSeen();
    bool mayWatch() const;
    double nowSeconds() const;

    QPointer<AppModel> app; // none once the model is gone: nothing is watched then
    std::shared_ptr<UserDefaults> store;
    Hooks hooks;
    QString folder;
    bool on = false;
    QList<Waiting> waits;
    bool failed = false;
    QSet<QString> seenKeys;
    qint64 floor = -1; // files modified at or before it count as seen
    bool listingNow = false;
    bool scanDue = false;
    bool baselineDue = false;
    quint64 epoch = 0; // a new folder, switch or user: listings of before are dropped
    QFileSystemWatcher *watcher = nullptr;
    TaskScope tasks; // "tick" and "again" while watching; uploads apart
};
