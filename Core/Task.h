#pragma once

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

// Tasks: the program's asynchronous functions, C++20 coroutines on the main
// thread's event loop.
//
//   Task<T>             a coroutine that starts at once (eagerly), runs on the main thread,
//                       ends with a T or an error (CancelledError, ApiException, ...).
//   Async::…            cancellation of the current task (isCancelled, checkCancelled,
//                       onCancel → CancelRegistration), starting a task apart (spawn,
//                       startApart), waiting in tests (waitFor, drain).
//   Continuation<T>     bridge from callbacks, with Async::withContinuation (this file)
//   TaskLocal<T>        values bound for a call and everything it awaits   (Core/TaskLocal.h)
//   Deferred<T>         a one-shot value any number of tasks wait for      (Core/Deferred.h)
//   Async::sleep        cancellable wait on Clock::current()               (Core/Clock.h)
//   FakeClock           the clock tests put in place and move by hand      (Core/FakeClock.h)
//   Async::runInPool    work on Qt's thread pool, result on the main thread (Core/ThreadPool.h)
//   Async::awaitSignal  a Qt signal; awaitFinished: a QNetworkReply's end  (Core/AwaitSignal.h)
//
// The rules, which every file above keeps:
// - Ownership is cancellation. The Task object is the owner's handle; dropping it (or
//   assigning a new task over it) cancels a task still running. The frame itself lives
//   until the coroutine has run to its end, so a dropped task never crashes: it finishes
//   cooperatively and frees itself. A task meant to run on its own is started with
//   Async::spawn(), so that choice is visible where it is made.
// - A task started while another runs (calling a coroutine inside a coroutine) is that
//   task's child: it sees the parent's task-local values and starts cancelled when the
//   parent already is. A task that awaits another passes its cancellation on to it.
//   Async::spawn() and Async::startApart() start a task with neither.
// - Cancellation is cooperative: a flag (Async::isCancelled, Async::checkCancelled) and
//   handlers (Async::onCancel), which the waits of this layer use to stop early.
// - A waiting task is always resumed through the event loop (a queued call), never from
//   inside the code that completed what it waited for, and exactly once.
// - Tasks belong to the main thread. Only Continuation may be resumed from any thread.
// - Coroutine arguments are taken by value: a reference dies across a co_await. A lambda
//   coroutine's captures live in the lambda object, not in the frame; pass the lambda to
//   Async::spawn/startApart/TaskLocal::withValue, which keep it alive.
// - g++ 12 destroys twice every aggregate temporary written inside a co_await expression:
//   a braced struct without constructors, and a lambda that captures anything by value
//   (checked: a captured QString is freed twice). So make such a task in a statement of
//   its own, then await it; and await into a local, never inside a braced initialiser:
//       auto decode = Async::runInPool([bytes] { return QImage::fromData(bytes); });
//       QImage image = co_await std::move(decode);
//   A lambda capturing only by reference ([&]) is safe inline; withContinuation's is.

// The error of work stopped by cancellation. A cancel shows nothing to the user.
class CancelledError : public std::exception
{
public:
    const char *what() const noexcept override { return "cancelled"; }
};

template<class T = void>
class Task;
class CancelRegistration;

namespace AsyncInternal {

class TaskCore;

// One bound task-local value; the chain is shared, never changed once made.
struct LocalNode
{
    LocalNode(const void *key, std::shared_ptr<const LocalNode> next)
        : key(key), next(std::move(next)) {}
    virtual ~LocalNode() = default;
    const void *key;
    std::shared_ptr<const LocalNode> next;
};

struct CancelNode
{
    TaskCore *owner = nullptr;
    CancelNode *prev = nullptr;
    CancelNode *next = nullptr;
    std::function<void()> handler;
};

// The task currently running on this thread (null outside any task).
TaskCore *currentTask();
const LocalNode *currentLocals();
std::shared_ptr<const LocalNode> currentLocalChain();
void bindLocal(std::shared_ptr<const LocalNode> node); // in the current task only

// Resumes the handle from the main thread's event loop; callable from any thread.
void schedule(std::coroutine_handle<> handle);
bool onMainThread();

// The part of every task that does not depend on its result type.
class TaskCore
{
public:
    TaskCore(const TaskCore &) = delete;
    TaskCore &operator=(const TaskCore &) = delete;

    bool isDone() const { return done_; }
    bool isCancelled() const { return cancelled_; }
    void cancel();

    void addRef() { ++refs_; }
    void release();

    // Switching the current task when the body is entered and left.
    void enter();
    void leave();

    void setContinuation(std::coroutine_handle<> handle);
    void setDoneHook(std::function<void()> hook) { doneHook_ = std::move(hook); }
    void letRunApart(); // spawn: the handle is gone, nobody will ask for the outcome
    void finish();      // from the final suspension; may destroy the frame

    CancelRegistration addCancelHandler(std::function<void()> handler);
    void unlink(CancelNode *node);

    std::exception_ptr error;

protected:
    TaskCore();
    ~TaskCore();
    virtual void destroyFrame() = 0;

private:
    void reportApartFailure() const;

    friend const LocalNode *currentLocals();
    friend std::shared_ptr<const LocalNode> currentLocalChain();
    friend void bindLocal(std::shared_ptr<const LocalNode> node);

    bool cancelled_ = false;
    bool done_ = false;
    bool apart_ = false;
    int refs_ = 2; // the handle and the running body
    CancelNode *firstHandler_ = nullptr;
    CancelNode *lastHandler_ = nullptr;
    std::shared_ptr<const LocalNode> locals_;
    std::coroutine_handle<> continuation_;
    std::function<void()> doneHook_;
    TaskCore *saved_ = nullptr;
};

// Makes no task current for a while: what starts meanwhile starts apart.
class NoCurrentTask
{
public:
    NoCurrentTask();
    ~NoCurrentTask();
    NoCurrentTask(const NoCurrentTask &) = delete;
    NoCurrentTask &operator=(const NoCurrentTask &) = delete;

private:
    TaskCore *saved_;
};

template<class A>
decltype(auto) awaiterOf(A &&awaitable)
{
    if constexpr (requires { std::forward<A>(awaitable).operator co_await(); })
        return std::forward<A>(awaitable).operator co_await();
    else if constexpr (requires { operator co_await(std::forward<A>(awaitable)); })
        return operator co_await(std::forward<A>(awaitable));
    else
        return std::forward<A>(awaitable);
}

// Wraps every co_await of a task's body, so that the current task is right while the
// body runs and restored when it suspends.
template<class Aw>
class Tracked
{
public:
    template<class A>
    Tracked(TaskCore *core, A &&awaitable)
        : core_(core), awaiter_(awaiterOf(std::forward<A>(awaitable))) {}

    bool await_ready() { return awaiter_.await_ready(); }

    template<class H>
    auto await_suspend(H handle)
    {
        using R = decltype(awaiter_.await_suspend(handle));
        if constexpr (std::is_void_v<R>) {
            awaiter_.await_suspend(handle);
            suspended_ = true;
            core_->leave();
        } else if constexpr (std::is_same_v<R, bool>) {
            const bool suspends = awaiter_.await_suspend(handle);
            if (suspends) {
                suspended_ = true;
                core_->leave();
            }
            return suspends;
        } else {
            auto next = awaiter_.await_suspend(handle);
            suspended_ = true;
            core_->leave();
            return next;
        }
    }

    decltype(auto) await_resume()
    {
        if (suspended_)
            core_->enter();
        return awaiter_.await_resume();
    }

private:
    TaskCore *core_;
    Aw awaiter_;
    bool suspended_ = false;
};

template<class T>
class Promise;
template<class T, class F>
class ContinuationAwaiter;

template<class T>
class PromiseBase : public TaskCore
{
public:
    struct Start
    {
        TaskCore *core;
        bool await_ready() noexcept { return true; }
        void await_suspend(std::coroutine_handle<>) noexcept {}
        void await_resume() noexcept { core->enter(); }
    };
    struct End
    {
        bool await_ready() noexcept { return false; }
        void await_suspend(std::coroutine_handle<Promise<T>> handle) noexcept
        {
            handle.promise().finish();
        }
        void await_resume() noexcept {}
    };

    Task<T> get_return_object() noexcept;
    Start initial_suspend() noexcept { return {this}; }
    End final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }

    template<class A>
    auto await_transform(A &&awaitable)
    {
        using Aw = decltype(awaiterOf(std::forward<A>(awaitable)));
        return Tracked<Aw>(this, std::forward<A>(awaitable));
    }

protected:
    void destroyFrame() override
    {
        std::coroutine_handle<Promise<T>>::from_promise(static_cast<Promise<T> &>(*this))
            .destroy();
    }
};

template<class T>
class Promise : public PromiseBase<T>
{
public:
    void return_value(T value) { value_.emplace(std::move(value)); }

    T take()
    {
        if (this->error)
            std::rethrow_exception(this->error);
        Q_ASSERT(value_.has_value()); // a task's result is taken once
        return std::move(*value_);
    }

private:
    std::optional<T> value_;
};

template<>
class Promise<void> : public PromiseBase<void>
{
public:
    void return_void() noexcept {}
    void take()
    {
        if (error)
            std::rethrow_exception(error);
    }
};

} // namespace AsyncInternal

// A registered cancellation handler (Async::onCancel). Destroying or resetting it
// unregisters the handler; a handler runs at most once.
class CancelRegistration
{
public:
    CancelRegistration() = default;
    CancelRegistration(CancelRegistration &&) noexcept = default;
    CancelRegistration &operator=(CancelRegistration &&other) noexcept
    {
        if (this != &other) {
            reset();
            node_ = std::move(other.node_);
        }
        return *this;
    }
    ~CancelRegistration() { reset(); }

    void reset();
    bool isActive() const { return node_ && node_->owner; } // registered, not yet run

private:
    friend class AsyncInternal::TaskCore;
    explicit CancelRegistration(std::unique_ptr<AsyncInternal::CancelNode> node)
        : node_(std::move(node)) {}
    std::unique_ptr<AsyncInternal::CancelNode> node_;
};

namespace AsyncInternal {

template<class T>
class TaskAwaiter
{
public:
    explicit TaskAwaiter(Promise<T> *promise) : promise_(promise)
    {
        Q_ASSERT(promise_); // awaiting an empty Task
        promise_->addRef();
    }
    TaskAwaiter(TaskAwaiter &&other) noexcept
        : promise_(std::exchange(other.promise_, nullptr)), link_(std::move(other.link_)) {}
    TaskAwaiter &operator=(TaskAwaiter &&) = delete;
    ~TaskAwaiter()
    {
        link_.reset();
        if (promise_)
            promise_->release();
    }

    bool await_ready() const noexcept { return promise_->isDone(); }
    void await_suspend(std::coroutine_handle<> handle);
    T await_resume()
    {
        link_.reset();
        return promise_->take();
    }

private:
    Promise<T> *promise_;
    CancelRegistration link_; // passes the awaiting task's cancellation on
};

} // namespace AsyncInternal

template<class T>
class [[nodiscard]] Task
{
public:
    using promise_type = AsyncInternal::Promise<T>;

    Task() = default; // holds no task
    Task(Task &&other) noexcept : promise_(std::exchange(other.promise_, nullptr)) {}
    Task &operator=(Task &&other) noexcept
    {
        if (this != &other) {
            drop();
            promise_ = std::exchange(other.promise_, nullptr);
        }
        return *this;
    }
    Task(const Task &) = delete;
    Task &operator=(const Task &) = delete;
    ~Task() { drop(); }

    bool isValid() const { return promise_ != nullptr; }
    bool isDone() const { return promise_ && promise_->isDone(); }
    bool isCancelled() const { return promise_ && promise_->isCancelled(); }

    // Asks the task to stop: sets its flag and runs its cancellation handlers (once).
    // Nothing happens to a finished task.
    void cancel()
    {
        if (promise_)
            promise_->cancel();
    }

    // The outcome of a finished task: its value, or its error thrown. Taken once.
    T takeResult()
    {
        Q_ASSERT(isDone());
        return promise_->take();
    }

    // co_await: waits for the outcome, resumed through the event loop; taken once.
    AsyncInternal::TaskAwaiter<T> operator co_await() && noexcept
    {
        return AsyncInternal::TaskAwaiter<T>(promise_);
    }
    AsyncInternal::TaskAwaiter<T> operator co_await() & noexcept
    {
        return AsyncInternal::TaskAwaiter<T>(promise_);
    }

private:
    friend class AsyncInternal::PromiseBase<T>;
    friend struct TaskAccess;

    explicit Task(promise_type *promise) : promise_(promise) {}

    void drop()
    {
        if (auto *promise = std::exchange(promise_, nullptr)) {
            if (!promise->isDone())
                promise->cancel(); // the owner is gone: ownership is cancellation
            promise->release();
        }
    }

    promise_type *promise_ = nullptr;
};

// Internal access to a task's shared part (for the helpers below).
struct TaskAccess
{
    template<class T>
    static AsyncInternal::TaskCore *core(const Task<T> &task) { return task.promise_; }
    template<class T>
    static void letRunApart(Task<T> &task)
    {
        if (auto *promise = std::exchange(task.promise_, nullptr))
            promise->letRunApart();
    }
};

template<class T>
Task<T> AsyncInternal::PromiseBase<T>::get_return_object() noexcept
{
    return Task<T>(static_cast<Promise<T> *>(this));
}

template<class T>
void AsyncInternal::TaskAwaiter<T>::await_suspend(std::coroutine_handle<> handle)
{
    promise_->setContinuation(handle);
    Promise<T> *awaited = promise_;
    // Runs at once when the awaiting task is already cancelled.
    link_ = currentTask() ? currentTask()->addCancelHandler([awaited] { awaited->cancel(); })
                          : CancelRegistration();
}

// A bridge from callbacks to a waiting task: resumes the task exactly once, with a
// value or an error, through the event loop. Copies share one state: the first
// resume() or fail() counts and answers true, later ones answer false. May be resumed
// from any thread. When the last copy is dropped without either, the task fails with
// std::logic_error, rather than waiting for ever.
template<class T>
class Continuation
{
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    struct Guard;

public:
    struct State
    {
        std::atomic<bool> claimed{false};
        std::optional<Stored> value;
        std::exception_ptr error;
        std::coroutine_handle<> handle;

        bool settle(std::optional<Stored> v, std::exception_ptr e)
        {
            if (claimed.exchange(true, std::memory_order_acq_rel))
                return false;
            value = std::move(v);
            error = std::move(e);
            AsyncInternal::schedule(handle);
            return true;
        }
    };

    template<class U = T>
        requires(!std::is_void_v<U>)
    bool resume(U value) const
    {
        return guard_->state->settle(Stored(std::move(value)), nullptr);
    }
    template<class U = T>
        requires std::is_void_v<U>
    bool resume() const
    {
        return guard_->state->settle(Stored(), nullptr);
    }
    bool fail(std::exception_ptr error) const
    {
        return guard_->state->settle(std::nullopt, std::move(error));
    }
    bool cancel() const { return fail(std::make_exception_ptr(CancelledError())); }
    bool isSettled() const { return guard_->state->claimed.load(std::memory_order_acquire); }

    // A reference that does not count as a holder: for a cancellation handler, so that
    // the waiter still fails when the source drops its copies. Answers false when the
    // continuation was settled or every copy is gone.
    class Weak
    {
    public:
        bool cancel() const { return fail(std::make_exception_ptr(CancelledError())); }
        bool fail(std::exception_ptr error) const
        {
            const auto guard = guard_.lock();
            return guard && guard->state->settle(std::nullopt, std::move(error));
        }

    private:
        friend class Continuation;
        explicit Weak(const std::shared_ptr<Guard> &guard) : guard_(guard) {}
        std::weak_ptr<Guard> guard_;
    };
    Weak weak() const { return Weak(guard_); }

private:
    template<class, class>
    friend class AsyncInternal::ContinuationAwaiter;
    explicit Continuation(std::shared_ptr<State> state)
        : guard_(std::make_shared<Guard>(std::move(state))) {}

    struct Guard
    {
        explicit Guard(std::shared_ptr<State> s) : state(std::move(s)) {}
        ~Guard()
        {
            state->settle(std::nullopt,
                          std::make_exception_ptr(
                              std::logic_error("a continuation was dropped without a result")));
        }
        std::shared_ptr<State> state;
    };
    std::shared_ptr<Guard> guard_;
};

namespace AsyncInternal {

template<class T, class F>
class ContinuationAwaiter
{
public:
    explicit ContinuationAwaiter(F fn) : fn_(std::move(fn)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        state_->handle = handle;
        fn_(Continuation<T>(state_));
    }
    T await_resume()
    {
        if (state_->error)
            std::rethrow_exception(state_->error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*state_->value);
    }

private:
    F fn_;
    std::shared_ptr<typename Continuation<T>::State> state_ =
        std::make_shared<typename Continuation<T>::State>();
};

template<class F>
auto keepCallable(F fn) -> std::invoke_result_t<F &>
{
    co_return co_await fn(); // fn lives in this frame while its task runs
}

void waitForCore(TaskCore *core, std::chrono::milliseconds timeout);

// Logs a task's failure that nobody else will see; a cancellation is not one.
void reportUnseenFailure(const std::exception_ptr &error);

} // namespace AsyncInternal

namespace Async {

// What a wait for something outside (a signal, pool work) does when its task is cancelled.
enum class OnCancel {
    Throw,       // stop waiting at once, fail with CancelledError
    KeepWaiting, // wait for the outcome all the same; the caller checks isCancelled() after
};

// Whether the current task has been asked to stop (false outside any task).
bool isCancelled();
// Throws CancelledError when the current task has been asked to stop.
void checkCancelled();

// Registers a handler that runs once when the current task is cancelled, at once
// (inside this call) when it already is. Outside any task it never runs. Keep the
// registration while the handler may matter; destroying it unregisters the handler.
// Handlers run on the main thread inside Task::cancel(): keep them short, never throw.
[[nodiscard]] CancelRegistration onCancel(std::function<void()> handler);

// Suspends the current task and calls fn(Continuation<T>) at once; the task goes on
// with what the continuation is resumed with. Await it where it is made, with a lambda
// that captures by reference only (see the g++ 12 rule above):
//   const int n = co_await Async::withContinuation<int>([&](Continuation<int> c) { api.start(c); });
// To stop on cancellation, register a handler that fails the continuation:
//   stop = Async::onCancel([c] { c.cancel(); });   // inside fn, `stop` a local of the task
template<class T, class F>
[[nodiscard]] AsyncInternal::ContinuationAwaiter<T, F> withContinuation(F fn)
{
    return AsyncInternal::ContinuationAwaiter<T, F>(std::move(fn));
}

// Starts fn() (which makes a Task) apart from the current task: no task-local values,
// no cancellation from it. The returned handle owns it.
template<class F>
auto startApart(F fn) -> std::invoke_result_t<F &>
{
    AsyncInternal::NoCurrentTask apart;
    return AsyncInternal::keepCallable(std::move(fn));
}

// Starts fn() apart from the current task and lets it run on its own to its end;
// nobody can cancel it. A failure other than cancellation is logged.
template<class F>
void spawn(F fn)
{
    auto task = startApart(std::move(fn));
    TaskAccess::letRunApart(task);
}

// For tests and start-up code: runs the event loop until the task is done, then gives
// its value or throws its error. Throws std::runtime_error ("no answer after N s")
// when it is not done within the timeout, which by default only a hang reaches: on a
// busy machine an answer may take many times its usual time.
template<class T>
T waitFor(Task<T> task, std::chrono::milliseconds timeout = std::chrono::minutes(2))
{
    AsyncInternal::waitForCore(TaskAccess::core(task), timeout);
    return task.takeResult();
}

// For tests: runs the event loop until no task is waiting to be resumed; answers
// whether any was (so a caller repeating rounds can tell a round that did nothing).
bool drain();

} // namespace Async
