#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

// The first-paint mark: with PELVO_FIRST_PAINT set, a program prints to its error
// stream, once, the milliseconds from its start to the first frame of its first
// window:
//
//     first-paint-ms: 143.2
//
// PELVO_FIRST_PAINT=1 counts from the process's start as the kernel recorded it
// (in clock ticks, 10 ms apart); a launcher that wants better takes
// CLOCK_MONOTONIC just before it starts the program and passes the nanoseconds
// as the variable's value. The frame counts as drawn when the window's first
// expose event has been handled: widgets paint and flush inside it.
//
// Header only, with Qt Core alone, so that the bare window the start-up benchmark
// compares against (bench/barewindow.cpp) takes the very same mark.
//
//     QApplication app(argc, argv);
//     StartMark::install(); // does nothing when the variable is not set
namespace StartMark {

namespace Internal {

inline double nowMs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The process's start on CLOCK_BOOTTIME, from /proc/self/stat (field 22).
inline double processStartMs()
{
    char buffer[1024];
    FILE *f = std::fopen("/proc/self/stat", "r");
    if (!f)
        return -1;
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[n] = 0;
    // The command name may hold spaces and parentheses: fields count from the last ')'.
    const char *p = std::strrchr(buffer, ')');
    if (!p)
        return -1;
    int field = 2;
    for (; *p && field < 22; ++p)
        if (*p == ' ')
            ++field;
    const double ticks = std::strtod(p, nullptr);
    return ticks * 1e3 / double(sysconf(_SC_CLK_TCK));
}

class Filter : public QObject
{
public:
    explicit Filter(double startMs, clockid_t clock) : QObject(QCoreApplication::instance()), start(startMs), clock(clock) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (done || event->type() != QEvent::Expose || !watched->isWindowType())
            return false;
        done = true;
        // The window handles its expose (paints and flushes) here, and only then
        // is the time taken; the event is not delivered a second time.
        QCoreApplication::instance()->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, event);
        std::fprintf(stderr, "first-paint-ms: %.1f\n", nowMs(clock) - start);
        std::fflush(stderr);
        deleteLater();
        return true;
    }

private:
    double start;
    clockid_t clock;
    bool done = false;
};

} // namespace Internal

inline void install()
{
    const char *value = std::getenv("PELVO_FIRST_PAINT");
    if (!value || !*value || !QCoreApplication::instance())
        return;
    const double given = std::strtod(value, nullptr);
    // A launcher's CLOCK_MONOTONIC nanoseconds, or the kernel's record of the start.
    const bool fromLauncher = given > 1000;
    const clockid_t clock = fromLauncher ? CLOCK_MONOTONIC : CLOCK_BOOTTIME;
    const double start = fromLauncher ? given / 1e6 : Internal::processStartMs();
    if (start < 0)
        return;
    QCoreApplication::instance()->installEventFilter(new Internal::Filter(start, clock));
}

} // namespace StartMark
