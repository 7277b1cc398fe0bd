#pragma once

#include "Core/Json.h"
#include "Core/TaskScope.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <limits>

class AppModel;
class BixolApi;

// Feeds the desktop widget, a separate program that never reaches the server: a
// small JSON file with the interface language and either the server's widget
// summary ("data", passed through with its numbers exactly as sent) or the
// signed-out marker ("signedOut": true). The file lives at
// $XDG_DATA_HOME/Pelvo/Widget/widget.json (widget-dev.json for a development
// build), in a folder only the user may enter; it is replaced whole, so the
// widget never reads half a file, and never deleted.
//
// Main thread only. The tray agent ticks it every minute (unforced) and whenever
// the model's phase, business or alert count changes (forced while ready).
class MacWidgetData
{
public:
    // A rewrite is skipped for this long unless forced or the documents changed.
    static constexpr qint64 THROTTLE_MS = 1800 * 1000;
    // lastChanges() when the signed-out file is the current one.
    static constexpr qint64 SIGNED_OUT = -2;

    MacWidgetData(AppModel &app, BixolApi &api);
    ~MacWidgetData();
    MacWidgetData(const MacWidgetData &) = delete;
    MacWidgetData &operator=(const MacWidgetData &) = delete;

    // The program's feed: over AppModel::shared() and the configured transport.
    static MacWidgetData &shared();

    // Refreshes the file when needed: the signed-out file once after signing out;
    // in `ready` the server's summary, at most one fetch at a time, and (unless
    // forced) only when the last write is over 30 minutes old or a change of the
    // documents or clients was announced since (AppModel::onChange). Other phases
    // leave the file as it is. Never fails; a failed fetch or write leaves the
    // old file and the next tick tries again.
    void tick(bool force);

    // The file's place and name (dev: a development build).
    static QString folder();
    static QString fileName(bool dev);
    static QString url();

    // Writes one envelope: the folder made (0700), the file replaced atomically
    // (0600). False when anything failed; the old file then stays.
    static bool write(const JObj &envelope);

    bool busy() const { return running; }
    // The changes seen when the file now current was fetched (SIGNED_OUT, or
    // -1 before the first write), and the changes seen so far.
    qint64 lastChanges() const { return lastRev; }
    qint64 changesSeen() const { return changes; }
    qint64 lastWrite() const { return lastMs; }

    // Milliseconds since 1970; tests replace it.
    std::function<qint64()> clock;
    // Runs after each successful write (the widget program watches the file itself).
    std::function<void()> written;

private:
    Task<void> fetch(qint64 seen);

    AppModel &app;
    BixolApi &api;
    bool running = false;
    qint64 lastMs = std::numeric_limits<qint64>::min() / 4;
    qint64 lastRev = -1;
    qint64 changes = 0;       // changes of what the widget shows, announced so far
    QObject changesContext;   // keeps the listening to them for the feed's life
    TaskScope tasks; // released when the feed goes
};
