/*
 * Pins down how a Deferred passes one value to the coroutines awaiting it: the first completion
 * wins, waiters resume later from the event loop, and copies share one state. Calling a helper
 * coroutine runs it at once up to its first wait, so a waiter is already queued when a test
 * completes the value. The tests compare what the helpers log, and cleanup() drains the loop
 * before it checks that no coroutine frame is left.
 */
#include "Core/Deferred.h"
#include "tests/TestMain.h"
#include "tests/core/tst_task_support.h"

#include <QTest>

#include <memory>

namespace {

// The unnamed FrameMark is copied into the frame and goes only with it, whereas the Probe, a
// local, already goes when the body ends.
Task<int> waitAndLog(Deferred<int> value, QStringList *log, QString name, FrameMark = {})
{
    Probe probe;
    const int got = co_await value.get();
    // A cancelled waiter still receives the value, so the suffix is what tells the two apart:
    // "kept=8" against "cancelled=8 cancelled".
    log->append(name + QLatin1Char('=') + QString::number(got) +
                (Async::isCancelled() ? QStringLiteral(" cancelled") : QString()));
    co_return got;
}

Task<void> waitVoid(Deferred<> done, QStringList *log)
{
    Probe probe;
    co_await done.get();
    log->append(QStringLiteral("done"));
}

} // namespace

class tst_TaskDeferred : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // Waiters that were resumed but have not run yet still own their frames; drained first,
        // they can end before the counts are read.
        Async::drain();
        QCOMPARE(Probe::live, 0);
        QCOMPARE(FrameMark::live, 0);
    }

    void completesOnce()
    {
        Deferred<int> value;
        QVERIFY(!value.isCompleted());
        QVERIFY(value.complete(1));
        QVERIFY(value.isCompleted());
        QVERIFY(!value.complete(2));
        QCOMPARE(Async::waitFor(value.get()), 1);
    }

    void getAfterCompletionAnswersAtOnce()
    {
        Deferred<QString> value;
        value.complete(QStringLiteral("ready"));
        auto task = value.get();
        QVERIFY(task.isDone()); // no trip through the event loop
        QCOMPARE(task.takeResult(), "ready");
    }

    void waitersResumedInOrderByOneCompletion()
    {
        Deferred<int> value;
        QStringList log;
        // The names start out of alphabetical order, so the expected c, a, b can only come from
        // the order of waiting.
        auto c = waitAndLog(value, &log, "c"); // started first
        auto a = waitAndLog(value, &log, "a");
        auto b = waitAndLog(value, &log, "b");
        QVERIFY(value.complete(4));
        QVERIFY(log.isEmpty()); // resumed through the event loop, not inside complete()
        Async::drain();
        QCOMPARE(log, (QStringList{"c=4", "a=4", "b=4"}));
        QCOMPARE(a.takeResult() + b.takeResult() + c.takeResult(), 12);
    }

    void cancellationDoesNotReleaseAWaiter()
    {
        Deferred<int> value;
        QStringList log;
        auto kept = waitAndLog(value, &log, "kept");
        auto cancelled = waitAndLog(value, &log, "cancelled");
        cancelled.cancel();
        Async::drain();
        QVERIFY(!cancelled.isDone());
        QVERIFY(log.isEmpty());
        value.complete(8);
        // Returns 8 instead of throwing CancelledError, because the body ran on to its co_return.
        QCOMPARE(Async::waitFor(std::move(cancelled)), 8);
        QCOMPARE(Async::waitFor(std::move(kept)), 8);
        QCOMPARE(log, (QStringList{"kept=8", "cancelled=8 cancelled"}));
    }

    void droppedOwnerWaitsForCompletion()
    {
        // The owner lets go of a waiting task: it stays until the value comes, then ends.
        Deferred<int> value;
        QStringList log;
        {
            auto dropped = waitAndLog(value, &log, "dropped");
        }
        Async::drain();
        // The argument's own temporary went with the call, so the one mark left is the copy in the
        // waiting frame.
        QCOMPARE(FrameMark::live, 1);
        value.complete(1);
        Async::drain();
        QCOMPARE(log, QStringList{"dropped=1 cancelled"});
    }

    void noValueKind()
    {
        Deferred<> done;
        QStringList log;
        auto task = waitVoid(done, &log);
        QVERIFY(done.complete());
        QVERIFY(!done.complete());
        Async::waitFor(std::move(task));
        QCOMPARE(log, QStringList{"done"});
    }

    void copiesShareOneValue()
    {
        Deferred<int> original;
        Deferred<int> copy = original;
        QStringList log;
        auto task = waitAndLog(original, &log, "w");
        QVERIFY(copy.complete(3));
        QVERIFY(!original.complete(4));
        QCOMPARE(Async::waitFor(std::move(task)), 3);
    }

    void lostWithoutCompletionFailsWaiters()
    {
        // A prompt owns the value and goes away without completing it; the waiter
        // holds no copy of its own.
        auto prompt = std::make_unique<Deferred<int>>();
        // Captures a plain pointer: waitAndLog takes its Deferred by value, and that copy would
        // keep the shared state alive after the reset.
        auto task = Async::startApart([prompt = prompt.get()]() -> Task<int> {
            Probe probe;
            const int got = co_await prompt->get();
            co_return got;
        });
        Async::drain();
        QVERIFY(!task.isDone());
        prompt.reset();
        QVERIFY_THROWS_EXCEPTION(std::logic_error, Async::waitFor(std::move(task)));
    }
};

PELVO_TEST_GUILESS_MAIN(tst_TaskDeferred)
#include "tst_taskdeferred.moc"
