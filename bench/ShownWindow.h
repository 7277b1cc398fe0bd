#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

// Counts the paint events of the widget it watches.
struct PaintCount : QObject
{
    qint64 count = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        count += e->type() == QEvent::Paint;
        return false;
    }
};

// Shows `window` and runs the event loop until the platform has exposed it and
// what its showing posted is delivered, so that it paints through its own
// backing store from here on; false, the benchmark skipped, when it never is.
inline bool showWindow(QWidget &window, benchmark::State &state)
{
    window.show();
    const QDeadlineTimer hang(5000); // only to report a window never shown
    while (!window.windowHandle()->isExposed() && !hang.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!window.windowHandle()->isExposed()) {
        state.SkipWithError("the window was not shown");
        return false;
    }
    QCoreApplication::sendPostedEvents();
    return true;
}
