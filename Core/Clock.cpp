#include "Core/Clock.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>

#include <limits>

namespace {

class SystemClock final : public Clock
{
public:
    SystemClock() { started_.start(); }

    Duration now() const override { return Duration(started_.elapsed()); }

    quint64 callAfter(Duration delay, std::function<void()> fn) override
    {
        const quint64 id = ++lastId_;
        auto *timer = new QTimer;
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, fn = std::move(fn)] {
            timers_.remove(id);
            timer->deleteLater();
            fn();
        });
        timers_.insert(id, timer);
        const auto capped = std::min<qint64>(std::max<qint64>(delay.count(), 0),
                                             std::numeric_limits<int>::max());
        timer->start(int(capped));
        return id;
    }

    void cancelCall(quint64 id) override
    {
        if (QTimer *timer = timers_.take(id)) {
            timer->stop();
            timer->deleteLater();
        }
    }

private:
    QElapsedTimer started_;
    QHash<quint64, QTimer *> timers_;
    quint64 lastId_ = 0;
};

SystemClock &systemClock()
{
    // Made once and kept for the life of the process: its timers may still be
    // pending while static objects are destroyed.
    static auto *clock = new SystemClock;
    return *clock;
}

Clock *installed = nullptr;

} // namespace

Clock::~Clock() = default;

Clock &Clock::current()
{
    return installed ? *installed : systemClock();
}

Clock *Clock::setCurrent(Clock *clock)
{
    return std::exchange(installed, clock);
}

namespace Async {

Task<void> sleep(Clock::Duration delay)
{
    checkCancelled();
    if (delay <= Clock::Duration::zero()) {
        CancelRegistration stop;
        co_await withContinuation<void>([&stop](Continuation<void> wake) {
            stop = onCancel([wake] { wake.cancel(); });
            wake.resume();
        });
        co_return;
    }
    Clock *clock = &Clock::current();
    quint64 call = 0;
    CancelRegistration stop;
    co_await withContinuation<void>([&](Continuation<void> wake) {
        call = clock->callAfter(delay, [wake] { wake.resume(); });
        // The clock holds the only full copy: when the clock goes, the sleep fails
        // rather than waiting for ever, and a later cancel leaves the clock alone.
        stop = onCancel([weak = wake.weak(), clock, &call] {
            if (weak.cancel())
                clock->cancelCall(call);
        });
    });
}

} // namespace Async
