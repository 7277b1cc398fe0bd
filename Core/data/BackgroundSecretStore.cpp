#include "Core/data/BackgroundSecretStore.h"

#include "Core/Clock.h"

#include <QHash>
#include <QSet>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Shared by the store and its worker, which keeps it alive when it is left behind.
struct BackgroundSecretStore::State
{
    explicit State(std::shared_ptr<SecretStore> slow) : slow(std::move(slow)) {}

    const std::shared_ptr<SecretStore> slow;

    mutable std::mutex mutex; // everything below
    std::condition_variable wake;    // the worker: a job came, or the store closes
    std::condition_variable changed; // readers and the destructor: a job ended
    std::deque<std::function<void()>> jobs;
    bool busy = false; // a job is running
    bool closing = false;
    QHash<QString, QString> values;
    QSet<QString> known;   // keys whose value memory holds (absent ones included)
    QSet<QString> reading; // keys with a read queued or running
    bool turnedDown = false;
    bool awaiting = false; // the slow store holds a write for the keyring's answer
    bool answered = false; // a write it held before the answer reached it awaits nothing
    std::function<void()> heard;
    bool preloaded = false;
    bool gaveUp = false; // a wait for the first reads ran out
    std::vector<Continuation<void>> waiters;

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return closing || !jobs.empty(); });
            if (jobs.empty())
                return; // closing, and nothing left to do
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            lock.unlock();
            job();
            lock.lock();
            busy = false;
            changed.notify_all();
        }
    }

    // With the mutex held.
    void queue(std::function<void()> job)
    {
        jobs.push_back(std::move(job));
        wake.notify_one();
    }

    void queueRead(const QString &key)
    {
        if (reading.contains(key))
            return;
        reading.insert(key);
        queue([this, key] { readNow(key); });
    }

    Read answer(const QString &key) const
    {
        const auto it = values.constFind(key);
        return Read{it == values.cend() ? std::nullopt : std::optional<QString>(*it), true};
    }

    void readNow(const QString &key)
    {
        {
            std::lock_guard lock(mutex);
            if (turnedDown) {
                reading.remove(key);
                return;
            }
        }
        const Read found = slow->read(key);
        const bool refused = slow->declined();
        std::lock_guard lock(mutex);
        reading.remove(key);
        turnedDown = turnedDown || refused;
        // A set made meanwhile is newer than what the keyring held.
        if (found.settled && !known.contains(key)) {
            known.insert(key);
            if (found.value)
                values.insert(key, *found.value);
            else
                values.remove(key);
        }
    }

    void writeNow(const QString &key, const std::optional<QString> &value)
    {
        {
            std::lock_guard lock(mutex);
            if (turnedDown)
                return;
        }
        slow->set(key, value);
        const bool refused = slow->declined();
        std::lock_guard lock(mutex);
        turnedDown = turnedDown || refused;
    }

    // On the worker, from inside the slow store's write.
    void awaitingKeyring()
    {
        std::function<void()> tell;
        {
            std::lock_guard lock(mutex);
            if (answered)
                return;
            awaiting = true;
            tell = heard;
        }
        if (tell)
            tell();
    }

    void answerNow(bool make)
    {
        slow->answerKeyring(make);
        const bool refused = slow->declined();
        std::lock_guard lock(mutex);
        turnedDown = turnedDown || refused;
    }

    void preloadEnded()
    {
        std::vector<Continuation<void>> woken;
        {
            std::lock_guard lock(mutex);
            preloaded = true;
            woken.swap(waiters);
        }
        for (const Continuation<void> &waiter : woken)
            waiter.resume();
    }
};

BackgroundSecretStore::BackgroundSecretStore(std::shared_ptr<SecretStore> slow, QStringList preload)
    : state(std::make_shared<State>(std::move(slow)))
{
    {
        std::lock_guard lock(state->mutex);
        for (const QString &key : std::as_const(preload))
            state->queueRead(key);
        state->queue([s = state.get()] { s->preloadEnded(); });
    }
    // Its worker calls it, which may outlive the store, as the state does.
    state->slow->onAwaitingKeyring([s = std::weak_ptr<State>(state)] {
        if (const std::shared_ptr<State> alive = s.lock())
            alive->awaitingKeyring();
    });
    // The worker holds the state, so that it may outlive the store (see the destructor).
    std::thread([s = state] { s->run(); }).detach();
}

BackgroundSecretStore::~BackgroundSecretStore()
{
    std::unique_lock lock(state->mutex);
    state->closing = true;
    state->wake.notify_all();
    // Writes still queued are worth a short wait; a call held by a prompt is not.
    state->changed.wait_for(lock, CLOSE_LIMIT, [this] { return state->jobs.empty() && !state->busy; });
}

std::optional<QString> BackgroundSecretStore::get(const QString &key)
{
    return read(key).value;
}

SecretStore::Read BackgroundSecretStore::read(const QString &key)
{
    std::unique_lock lock(state->mutex);
    if (state->known.contains(key) || state->turnedDown)
        return state->answer(key); // after a refusal, memory is all there is
    state->queueRead(key);
    if (AsyncInternal::onMainThread())
        return Read{std::nullopt, false};
    state->changed.wait_for(lock, READ_LIMIT, [this, &key] {
        return state->known.contains(key) || !state->reading.contains(key);
    });
    if (state->known.contains(key))
        return state->answer(key);
    return Read{std::nullopt, false};
}

void BackgroundSecretStore::set(const QString &key, const std::optional<QString> &value)
{
    std::lock_guard lock(state->mutex);
    state->known.insert(key);
    if (value)
        state->values.insert(key, *value);
    else
        state->values.remove(key);
    if (state->turnedDown)
        return;
    State *s = state.get();
    state->queue([s, key, value] { s->writeNow(key, value); });
}

bool BackgroundSecretStore::declined() const
{
    std::lock_guard lock(state->mutex);
    return state->turnedDown;
}

bool BackgroundSecretStore::awaitsKeyring() const
{
    std::lock_guard lock(state->mutex);
    return state->awaiting;
}

void BackgroundSecretStore::answerKeyring(bool make)
{
    std::lock_guard lock(state->mutex);
    state->awaiting = false;
    state->answered = true;
    if (state->turnedDown)
        return;
    State *s = state.get();
    state->queue([s, make] { s->answerNow(make); });
}

void BackgroundSecretStore::onAwaitingKeyring(std::function<void()> heard)
{
    std::lock_guard lock(state->mutex);
    state->heard = std::move(heard);
}

bool BackgroundSecretStore::idle() const
{
    std::lock_guard lock(state->mutex);
    return state->jobs.empty() && !state->busy;
}

Task<void> BackgroundSecretStore::loaded(std::chrono::milliseconds limit)
{
    const std::shared_ptr<State> s = state;
    bool done = false;
    {
        std::lock_guard lock(s->mutex);
        done = s->preloaded || s->gaveUp;
    }
    if (done)
        co_return;

    Clock &clock = Clock::current();
    quint64 timer = 0;
    bool ranOut = false;
    CancelRegistration stop;
    co_await Async::withContinuation<void>([&](Continuation<void> wake) {
        {
            std::lock_guard lock(s->mutex);
            if (s->preloaded) {
                wake.resume();
                return;
            }
            s->waiters.push_back(wake);
        }
        timer = clock.callAfter(limit, [wake, &ranOut] {
            if (wake.resume())
                ranOut = true;
        });
        stop = Async::onCancel([wake] { wake.cancel(); });
    });
    if (&Clock::current() == &clock)
        clock.cancelCall(timer);
    if (ranOut) {
        // From now on the keyring's late answers only fill memory; nobody waits.
        std::lock_guard lock(s->mutex);
        s->gaveUp = true;
    }
}
