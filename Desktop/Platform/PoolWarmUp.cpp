#include "Desktop/Platform/PoolWarmUp.h"

#include "Core/ThreadPool.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

namespace PoolWarmUp {

namespace {

// The room grown on each thread: 10,000 cases or clients decoded in parts on two
// threads take about 20 MB between them; what more threads share takes less on each.
constexpr std::size_t ROOM = std::size_t(32) << 20;
// Below glibc's least threshold for mapping a block apart (128 KiB), so that each
// block comes from the thread's heap and grows it.
constexpr std::size_t BLOCK = std::size_t(96) << 10;
// How soon the pool is looked at again while it is at the program's work.
constexpr int AGAIN_MS = 100;

State current = State::waiting;
bool asked = false;

// This thread's heap grown by ROOM, once per thread, and freed at once.
void growHeap()
{
#if defined(__GLIBC__)
    thread_local bool grown = false;
    if (grown)
        return;
    grown = true;
    std::vector<void *> blocks;
    blocks.reserve(ROOM / BLOCK);
    for (std::size_t made = 0; made < ROOM; made += BLOCK) {
        void *block = std::malloc(BLOCK);
        if (!block)
            break;
        // Written, so that the block is not left out as unused; its first page
        // holds the heap's own mark of it anyway.
        *static_cast<volatile char *>(block) = 0;
        blocks.push_back(block);
    }
    // Freed in the order made: each joins the one before it, and the last joins
    // them all to the heap's top, whose pages go back to the system in one step.
    for (void *block : blocks)
        std::free(block);
#endif
}

// One job for each of the pool's threads; `ended` runs in the pool after each.
template<class Ended>
void startJobs(Ended ended)
{
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    auto left = std::make_shared<std::atomic<int>>(threads);
    for (int i = 0; i < threads; ++i)
        AsyncInternal::startInPool([left, ended] {
            growHeap();
            ended(left->fetch_sub(1, std::memory_order_acq_rel) == 1);
        });
}

void readyWhenThePoolRests()
{
    if (current == State::ready || current == State::readying)
        return;
    if (Async::jobsInPool() > 0) {
        // A page's answer is decoded there now: readying the threads would only
        // come before it.
        current = State::deferred;
        QTimer::singleShot(AGAIN_MS, QCoreApplication::instance(), [] { readyWhenThePoolRests(); });
        return;
    }
    current = State::readying;
    startJobs([](bool last) {
        if (last)
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { current = State::ready; });
    });
}

// Waits for the window's first frame, then hands the readying to a later turn.
class AfterPaint : public QObject
{
public:
    explicit AfterPaint(QWidget *window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After this frame is painted and flushed, and after what waits meanwhile.
            QTimer::singleShot(0, QCoreApplication::instance(), [] { readyWhenThePoolRests(); });
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void afterFirstPaint(QWidget *window)
{
    if (!window || asked)
        return;
    asked = true;
    new AfterPaint(window);
}

void run()
{
    asked = true;
    if (current == State::ready)
        return;
    QSemaphore ended;
    startJobs([&ended](bool last) {
        if (last)
            ended.release();
    });
    ended.acquire();
    current = State::ready;
}

State state()
{
    return current;
}

} // namespace PoolWarmUp
