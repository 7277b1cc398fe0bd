/*
 * Answers the demo's time from one of two shared settings: a pinned UTC instant when there is one,
 * otherwise the wall clock plus an offset. pin clears the offset and startOn clears the pin, so
 * the two never act together.
 */
#include "tests/server/DemoClock.h"

#include <QTimeZone>

namespace {

// Either a pinned instant, or an offset from the wall clock (0: the wall clock).
std::optional<QDateTime> pinned;
qint64 offsetMs = 0;

} // namespace

namespace DemoClock {

const QTimeZone &israel()
{
    static const QTimeZone zone = [] {
        QTimeZone z(QByteArrayLiteral("Asia/Jerusalem"));
        return z.isValid() ? z : QTimeZone(7200);
    }();
    return zone;
}

void pin(const std::optional<QDateTime> &instant)
{
    pinned = instant ? std::optional<QDateTime>(instant->toUTC()) : std::nullopt;
    offsetMs = 0;
}

void startOn(const QDate &day)
{
    pinned.reset();
    const QDateTime wall = QDateTime::currentDateTimeUtc().toTimeZone(israel());
    const QDateTime there(day, wall.time(), israel());
    // At 10:00 on 1 March in Israel, starting on 4 March gives three days, 259,200,000 ms.
    offsetMs = wall.msecsTo(there);
}

std::optional<QDate> parseDay(const QString &text)
{
    const QDate day = QDate::fromString(text.trimmed(), Qt::ISODate);
    if (!day.isValid())
        return std::nullopt;
    return day;
}

} // namespace DemoClock

QDateTime demoNow()
{
    if (pinned)
        return *pinned;
    return QDateTime::currentDateTimeUtc().addMSecs(offsetMs);
}

QDate demoToday()
{
    return demoNow().toTimeZone(DemoClock::israel()).date();
}
