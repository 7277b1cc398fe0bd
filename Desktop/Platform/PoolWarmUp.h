#pragma once

class QWidget;

// The thread pool made ready for the first large answer, once the window has
// painted: its threads started, and each one's heap grown to the room a large
// list's decoding takes there. glibc gives each thread a heap of its own that
// grows a little at a time, each step a call to the system that holds the
// process's memory map while the other threads fault their pages in; a fresh
// process's first large answer paid for hundreds of those on every thread (about
// a quarter of its time in the pool), a later one for none, the room being kept
// once made. Grown and freed at once, the room costs no resident memory: its
// pages are given back as they are freed, and only the right to use them stays.
//
//     PoolWarmUp::afterFirstPaint(window); // once the window has painted, at an idle moment
namespace PoolWarmUp {

enum class State {
    waiting, // for the window's first frame
    deferred, // the pool is at the program's work: readied once it has none
    readying, // the threads are growing their heaps
    ready,
};

// Once `window` has painted its first frame, at a later turn of the event loop and
// only while the pool holds none of the program's work (a page's answer decoded
// there comes first): each of the pool's threads readied, once in the process.
void afterFirstPaint(QWidget *window);

// Each of the pool's threads readied now, returning when they are (a benchmark's
// start, as the program is once its window has painted).
void run();

State state();

} // namespace PoolWarmUp
