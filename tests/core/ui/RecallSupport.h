#pragma once

// For tests of what the models take from the recent answers: an answer large
// enough to be parsed and decoded in the thread pool, and the pool held.

#include "Core/data/AnswerDecode.h"
#include "tests/server/Hang.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QSemaphore>
#include <QThreadPool>

#include <functional>
#include <memory>

// {"<key>":[row("0"),…,row("<count-1>")]<tail>}, or nothing when that is too
// small to be decoded in the pool (a test then says so).
inline QByteArray largeList(const char *key, int count, const std::function<QByteArray(const QByteArray &n)> &row,
                            const QByteArray &tail = {})
{
    QByteArrayList rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(row(QByteArray::number(i)));
    const QByteArray body = "{\"" + QByteArray(key) + "\":[" + rows.join(',') + "]" + tail + "}";
    return body.size() >= AnswerDecode::POOL_BYTES ? body : QByteArray();
}

// Every thread of the global thread pool held until release(), so that work
// handed to the pool meanwhile (the decoding of a large remembered answer)
// waits: a test makes something else happen first, and then lets it run.
//
//   PoolHold hold;      // the pool's work waits from here
//   ...                 // a small answer comes, decoded on the main thread
//   hold.release();     // the pool's work runs now

class PoolHold
{
public:
    PoolHold()
    {
        QThreadPool *pool = QThreadPool::globalInstance();
        held = pool->maxThreadCount();
        for (int i = 0; i < held; ++i) {
            pool->start([started = started, gate = gate] {
                started->release();
                gate->acquire();
            });
        }
        // Work handed to the pool before is let end first: each thread is held
        // only once it has run what came before its holding job.
        if (!started->tryAcquire(held, Hang::MS))
            Hang::report("the thread pool's threads were not all held", Hang::MS, HANG_HERE);
    }
    ~PoolHold() { release(); }
    PoolHold(const PoolHold &) = delete;
    PoolHold &operator=(const PoolHold &) = delete;

    void release()
    {
        gate->release(held);
        held = 0;
    }

private:
    std::shared_ptr<QSemaphore> started = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> gate = std::make_shared<QSemaphore>();
    int held = 0;
};
