#pragma once

#include "WidgetSource.h"

#include <QFileSystemWatcher>
#include <QFutureWatcher>
#include <QObject>

#include <memory>

class QTimer;

// The widget's timeline: the entry it shows, read from the widget data file at
// start, again RELOAD_MS after each read, and whenever the application replaces
// the file. The application replaces it by a rename, which ends the watch of the
// old file: the folder is watched too, and both watches are set again after each
// change (the folder itself may appear only later: until then its nearest
// existing parent is watched). Reads run on a worker thread, one at a time; a
// change during a read is read once more after it.
//
// Main thread. Tests put a timer of their own in place (setTimer) and fire it.
class PelvoProvider : public QObject
{
    Q_OBJECT

public:
    static constexpr int RELOAD_MS = 1800 * 1000;

    explicit PelvoProvider(QObject *parent = nullptr);
    ~PelvoProvider() override;

    // The sample in Hebrew; the sample in the file's language.
    static PelvoEntry placeholder() { return WidgetSource::placeholder(); }
    static PelvoEntry preview() { return WidgetSource::preview(); }

    // The first read and the watches.
    void start();
    // Reads the file now (or after the read under way).
    void read();

    // The last entry read (loading in Hebrew before the first).
    const PelvoEntry &current() const { return last; }
    QTimer *timer() const { return reload; }
    // Takes over `replacement` as the reload timer (single shot, RELOAD_MS).
    void setTimer(QTimer *replacement);
    QStringList watched() const;

Q_SIGNALS:
    void entryChanged(const PelvoEntry &entry);
    // After every read, whether or not the entry changed.
    void readDone();

private:
    void arm();
    void finished();

    QFileSystemWatcher watcher;
    QFutureWatcher<PelvoEntry> reading;
    QTimer *reload = nullptr;
    QTimer *settle = nullptr; // one read for the burst of events a rename makes
    bool again = false;
    // From read() until its result is taken: the watcher's isRunning() turns false
    // before its finished() is delivered, and a future set in between drops that
    // finished() and with it a read.
    bool busy = false;
    PelvoEntry last;
};
