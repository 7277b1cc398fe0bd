#pragma once

// The demo's calendar day: the service keeps Israel's, whatever zone the machine
// running the demo is in (between 22:00 and midnight UTC, Israel is already in the
// next day, and a document dated "today" by the program must not be in the future).

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

inline QDate demoToday()
{
    static const QTimeZone israel = [] {
        QTimeZone zone(QByteArrayLiteral("Asia/Jerusalem"));
        return zone.isValid() ? zone : QTimeZone(7200);
    }();
    return QDateTime::currentDateTimeUtc().toTimeZone(israel).date();
}
