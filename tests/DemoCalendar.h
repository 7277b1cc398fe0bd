#pragma once

// One calendar for the program and the demo it talks to: a test that depends on the
// day pins both to the same instant, so it passes on any day the machine runs it.
//
//   DemoCalendar day(QDateTime(QDate(2031, 2, 28), QTime(22, 30), Qt::UTC)); // 1 March in Israel
//
// Both go back to the wall clock when the value goes.

#include "Core/LocalDate.h"
#include "tests/server/DemoClock.h"

#include <QDateTime>

class DemoCalendar
{
public:
    explicit DemoCalendar(const QDateTime &instant) { set(instant); }
    ~DemoCalendar() { clear(); }
    DemoCalendar(const DemoCalendar &) = delete;
    DemoCalendar &operator=(const DemoCalendar &) = delete;

    // Moves both calendars to another instant; a test class's initTestCase() may pin
    // them this way for all its cases, and clear() in cleanupTestCase().
    static void set(const QDateTime &instant)
    {
        pinCurrentInstant(instant);
        DemoClock::pin(instant);
    }
    static void clear()
    {
        pinCurrentInstant(std::nullopt);
        DemoClock::pin(std::nullopt);
    }
};
