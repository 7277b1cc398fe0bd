#pragma once

#include "Desktop/Components/TextWarmUp.h"
#include "Desktop/Platform/PoolWarmUp.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>

// A benchmark program's start as the program's own: a window shown and its first
// frame painted, then the start's warm-ups (the letters of the lists' faces, the
// pool's threads) run as the program runs them once that frame is painted, at
// later turns of the event loop, so that a first opening finds what a user's first
// opening finds, and in the state the program's start leaves: the window's
// backing store made, the warm-ups' slices run and gone. The caller has set the
// style and the interface font (and TextWarmUp::alsoFor the screens' faces), as
// the program's start does before its window. The window stays for the run,
// shown, as the program's does.
//
//     ProgramStart start; // in main(), before the benchmarks
class ProgramStart
{
public:
    ProgramStart() : window(std::make_unique<QWidget>())
    {
        window->setAutoFillBackground(true);
        window->resize(1200, 900);
        TextWarmUp::afterFirstPaint(window.get());
        PoolWarmUp::afterFirstPaint(window.get());
        window->show();
        // The loop sleeps until an event comes (the warm-ups' own turns, or the
        // deadline that is there only to report a start that never ends).
        bool hang = false;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [&hang] { hang = true; });
        deadline.start(60000);
        while (!(TextWarmUp::done() && PoolWarmUp::state() == PoolWarmUp::State::ready) && !hang)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (hang) {
            std::fprintf(stderr, "the start's warm-ups did not end: the window was never painted\n");
            // What a benchmark then measures is no program's start.
            TextWarmUp::run();
            PoolWarmUp::run();
        }
        QCoreApplication::sendPostedEvents();
    }
    ProgramStart(const ProgramStart &) = delete;
    ProgramStart &operator=(const ProgramStart &) = delete;

private:
    std::unique_ptr<QWidget> window;
};
