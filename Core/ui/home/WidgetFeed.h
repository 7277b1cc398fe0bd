#pragma once

#include "Core/TaskScope.h"

#include <QObject>
#include <QString>

#include <functional>
#include <limits>

class AppModel;
class JObj;

// The desktop widget's feed, a separate program that never reaches the server: a
// small JSON file with the interface language and either the server's widget
// summary ("data", passed through with its numbers exactly as sent) or the
// signed-out marker ("signedOut": true). The file is replaced whole, so the
// widget never reads half a file, and never deleted; its folder is one only the
// user may enter.
//
// Main thread only. Its owner ticks it every minute (unforced) and whenever the
// model's phase, business or alert count changes (forced while ready); the feed
// ticks itself when the documents or clients change and when the interface
// language does.
class WidgetFeed
{
public:
    // A rewrite is skipped for this long unless forced or the documents changed.
    static constexpr qint64 THROTTLE_MS = 1800 * 1000;
    // lastChanges() when the signed-out file is the current one.
    static constexpr qint64 SIGNED_OUT = -2;

    // place: the file's path at the time of a write (its folder is made when missing).
    WidgetFeed(AppModel &app, std::function<QString()> place);
    ~WidgetFeed();
    WidgetFeed(const WidgetFeed &) = delete;
    WidgetFeed &operator=(const WidgetFeed &) = delete;

    // Refreshes the file when needed: the signed-out file once after signing out;
    // in `ready` the server's summary, at most one fetch at a time, and (unless
    // forced) only when the last write is over 30 minutes old or a change of the
    // documents or clients was announced since (AppChanges::onChange). Other phases
    // leave the file as it is. Never fails; a failed fetch or write leaves the
    // old file and the next tick tries again. A read whose answer ends after a
    // sign-out or a switch of business writes nothing, and a tick after either
    // drops it.
    void tick(bool force);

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
    // Writes one envelope: the folder made (0700), the file replaced atomically
    // (0600). False when anything failed; the old file then stays.
    bool write(const JObj &envelope) const;
    Task<void> fetch(qint64 seen);
    // The business whose summary the file may hold now: the open one while
    // ready, "" otherwise.
    QString shownBusiness() const;

    AppModel &app;
    std::function<QString()> place;
    bool running = false;
    QString fetching; // the business of the read on the wire
    qint64 lastMs = std::numeric_limits<qint64>::min() / 4;
    qint64 lastRev = -1;
    qint64 changes = 0;       // changes of what the widget shows, announced so far
    QObject changesContext;   // keeps the listening to them for the feed's life
    TaskScope tasks; // released when the feed goes
};
