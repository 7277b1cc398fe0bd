/*
 * Checks that a value bound with TaskLocal::withValue belongs to the task run under it: it
 * survives waits, reaches awaited children and gives way to inner bindings. Work begun through
 * spawn, startApart or runInPool sees the defaults instead. The helper coroutines record
 * snapshot() on both sides of a wait at a Gate, so a binding lost or leaked on resumption shows up
 * as a wrong string. The tests open the gates by hand to choose when each task goes on.
 */
#include "Core/TaskLocal.h"
#include "Core/ThreadPool.h"
#include "tests/TestMain.h"
#include "tests/core/tst_task_support.h"

#include <QTest>

namespace {

TaskLocal<bool> flag{false};
TaskLocal<QString> name{QStringLiteral("none")};

// Folds both variables into one string, so a single comparison covers them: "B" with the flag set
// reads "B+flag", and with nothing bound it reads "none".
QString snapshot()
{
    return name.get() + (flag.get() ? QStringLiteral("+flag") : QStringLiteral(""));
}

// Reads the values before and after a wait.
Task<QStringList> readAround(Gate *gate, FrameMark = {})
{
    Probe probe;
    QStringList seen{snapshot()};
    co_await Gate::wait(gate, Gate::HoldOn);
    seen.append(snapshot());
    co_return seen;
}

// Yields six entries: its own first snapshot, two from each child and its own last one.
Task<QStringList> readNested(Gate *gate)
{
    Probe probe;
    QStringList seen{snapshot()};
    // A child awaited at once, and one started now and awaited after a wait.
    QStringList child = co_await readAround(gate);
    seen += child;
    // Runs up to its gate here, so this child and its parent wait at the same gate together and
    // one opening releases both.
    auto later = readAround(gate);
    co_await Gate::wait(gate, Gate::HoldOn);
    QStringList laterSeen = co_await std::move(later);
    seen += laterSeen;
    seen.append(snapshot());
    co_return seen;
}

Task<QStringList> nestedBindings(Gate *gate)
{
    Probe probe;
    QStringList seen{snapshot()};
    // The inner task starts inside both bindings and is awaited outside them, so its second
    // snapshot shows whether they are put back on resumption.
    auto bound = name.withValue(QStringLiteral("inner"), [gate] {
        return flag.withValue(true, [gate] { return readAround(gate); });
    });
    QStringList inner = co_await std::move(bound);
    seen += inner;
    seen.append(snapshot()); // the outer binding again
    co_return seen;
}

Task<QString> spawnsAndStartsApart(QStringList *log, Gate *gate)
{
    Probe probe;
    Async::spawn([log]() -> Task<void> {
        log->append(QStringLiteral("spawned:") + snapshot());
        co_return;
    });
    // Reads only after a wait, so the binding must stay out of a resumed step too, not just the
    // first one.
    auto apart = Async::startApart([gate]() -> Task<QString> {
        co_await Gate::wait(gate, Gate::HoldOn);
        co_return snapshot();
    });
    QString seen = co_await std::move(apart);
    co_return seen;
}

} // namespace

class tst_TaskLocal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        Async::drain();
        QCOMPARE(Probe::live, 0);
        QCOMPARE(FrameMark::live, 0);
    }

    void defaultOutsideAnyBinding()
    {
        QCOMPARE(snapshot(), "none");
        Gate gate;
        auto task = readAround(&gate);
        // The reader is already waiting at the gate; it has to be opened before waitFor, as
        // nothing else would release it.
        gate.open(0);
        QCOMPARE(Async::waitFor(std::move(task)), (QStringList{"none", "none"}));
    }

    void boundValueReachesEverythingAwaited()
    {
        Gate gate;
        auto task = name.withValue(QStringLiteral("a"), [&gate] { return readNested(&gate); });
        QCOMPARE(snapshot(), "none"); // the binding belongs to the task, not to the caller
        // One opening is not enough: the later waits are reached only after the first child has
        // ended. The limit of ten rounds turns a task that never ends into a failure instead of an
        // endless loop.
        for (int round = 0; round < 10 && !task.isDone(); ++round) {
            gate.open(0);
            Async::drain();
        }
        QCOMPARE(Async::waitFor(std::move(task)), QStringList(6, "a"));
        QCOMPARE(snapshot(), "none");
    }

    void nestedBindingsOverrideThenRestore()
    {
        Gate gate;
        auto task = name.withValue(QStringLiteral("outer"), [&gate] { return nestedBindings(&gate); });
        gate.open(0);
        QCOMPARE(Async::waitFor(std::move(task)),
                 (QStringList{"outer", "inner+flag", "inner+flag", "outer"}));
    }

    void interleavedTasksKeepTheirOwn()
    {
        // Two tasks bound to different values, suspended and resumed in turn: each
        // sees its own on every step, and a third unbound task sees none.
        Gate gateA, gateB, gateC;
        auto a = name.withValue(QStringLiteral("A"), [&gateA] { return readAround(&gateA); });
        auto b = name.withValue(QStringLiteral("B"), [&gateB] {
            return flag.withValue(true, [&gateB] { return readAround(&gateB); });
        });
        auto c = readAround(&gateC);
        // B resumes and ends while A and C are still suspended, so a binding left behind by B
        // would show in their second snapshots.
        gateB.open(0);
        Async::drain();
        gateC.open(0);
        gateA.open(0);
        QCOMPARE(Async::waitFor(std::move(a)), (QStringList{"A", "A"}));
        QCOMPARE(Async::waitFor(std::move(b)), (QStringList{"B+flag", "B+flag"}));
        QCOMPARE(Async::waitFor(std::move(c)), (QStringList{"none", "none"}));
    }

    void notSeenByTasksStartedApart()
    {
        QStringList log;
        Gate gate;
        auto task = name.withValue(QStringLiteral("bound"),
                                   [&log, &gate] { return spawnsAndStartsApart(&log, &gate); });
        gate.open(0);
        QCOMPARE(Async::waitFor(std::move(task)), "none");
        QCOMPARE(log, QStringList{"spawned:none"});
    }

    void notSeenInThePool()
    {
        // The binding is in force when runInPool is called, yet the callable run in the pool still
        // reads the default.
        auto task = name.withValue(QStringLiteral("bound"), [] {
            return Async::runInPool([] { return snapshot(); });
        });
        QCOMPARE(Async::waitFor(std::move(task)), "none");
    }

    void outcomeAndCapturesPassThrough()
    {
        // A lambda coroutine capturing by value: withValue keeps it alive across waits.
        Gate gate;
        const QString captured = QStringLiteral("kept");
        // A lambda's captures live in the closure object, not in the coroutine frame, so reading
        // captured after the wait depends on that object still existing.
        auto ok = name.withValue(QStringLiteral("x"), [captured, &gate]() -> Task<QString> {
            co_await Gate::wait(&gate);
            co_return captured + QLatin1Char(':') + snapshot();
        });
        // The unreachable co_return makes this lambda a coroutine; without it the throw would
        // leave the call directly instead of being stored in the task for waitFor to rethrow.
        auto failing = flag.withValue(true, []() -> Task<int> {
            throw std::runtime_error("inside");
            co_return 0;
        });
        gate.open(0);
        QCOMPARE(Async::waitFor(std::move(ok)), "kept:x");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Async::waitFor(std::move(failing)));
    }

    void cancellingTheBindingCancelsTheBody()
    {
        Gate gate;
        auto task = name.withValue(QStringLiteral("x"), [&gate] { return Gate::wait(&gate); });
        task.cancel();
        QVERIFY_THROWS_EXCEPTION(CancelledError, Async::waitFor(std::move(task)));
        // The cancelled continuation is still in the gate's list, but resuming it answers false,
        // so none is counted.
        QCOMPARE(gate.open(0), 0);
    }
};

PELVO_TEST_GUILESS_MAIN(tst_TaskLocal)
#include "tst_tasklocal.moc"
