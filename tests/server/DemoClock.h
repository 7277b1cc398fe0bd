#pragma once

// The demo's calendar: every date and instant the demo answers with comes from here,
// so that a test (or a person trying a date) moves the whole service at once.
//
// The service keeps Israel's day, whatever zone the machine running the demo is in:
// between 22:00 and midnight UTC Israel is already in the next day, and a document
// dated "today" by the program must not be in the future.
//
//   DemoClock::pin(QDateTime(QDate(2031, 2, 28), QTime(22, 30), Qt::UTC));
//   demoToday();   // 2031-03-01, the next day in Israel
//   DemoClock::pin(std::nullopt); // the wall clock again
//
// Waits that measure time going by (the intake's reading delay) do not read this
// clock: a pinned calendar stands still, and they would never end.

#include <QDate>
#include <QDateTime>

#include <optional>

class QTimeZone;

namespace DemoClock {

// Pins the demo's instant: it stands still there until pinned again, or follows the
// wall clock again with nothing. Main thread, like the server's handlers.
void pin(const std::optional<QDateTime> &instant);
// Moves the demo's calendar to a day and lets it run from there, in step with the
// wall clock (the demo's --today option and PELVO_DEMO_TODAY): the instant is the
// wall clock's time of day, on that day in Israel.
void startOn(const QDate &day);
// Reads a day for startOn from "YYYY-MM-DD"; nothing when it is not a real date.
std::optional<QDate> parseDay(const QString &text);

const QTimeZone &israel();

} // namespace DemoClock

// The demo's instant, in UTC.
QDateTime demoNow();
// The demo's calendar day, in Israel.
QDate demoToday();
