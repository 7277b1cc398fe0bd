/*
 * Tracks which coroutine task is running, runs cancellation handlers and brings waiting tasks back
 * through the Qt event loop. A body runs between enter() and leave(), which swap a thread-local
 * pointer that new tasks read to inherit their parent's state. When a body ends, finish() closes
 * the task, queues its waiter and gives up the body's reference; the frame dies with the last
 * reference.
 */
#include "Core/Task.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QtDebug>

namespace AsyncInternal {

namespace {

// Bodies nest, since a task starts inside the call that makes it: enter() keeps the previous value
// in saved_ and leave() puts it back.
thread_local TaskCore *current = nullptr;

// Resumptions posted and not yet run, for Async::drain().
std::atomic<int> pendingResumes{0};

bool isCancellation(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CancelledError &) {
        return true;
    } catch (...) {
        return false;
    }
}

QString describe(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("an error of unknown kind");
    }
}

} // namespace

TaskCore *currentTask()
{
    return current;
}

const LocalNode *currentLocals()
{
    return current ? current->locals_.get() : nullptr;
}

std::shared_ptr<const LocalNode> currentLocalChain()
{
    return current ? current->locals_ : nullptr;
}

void bindLocal(std::shared_ptr<const LocalNode> node)
{
    Q_ASSERT(current);
    current->locals_ = std::move(node);
}

bool onMainThread()
{
    const auto *app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

void schedule(std::coroutine_handle<> handle)
{
    QObject *app = QCoreApplication::instance();
    Q_ASSERT_X(app, "schedule", "tasks need a QCoreApplication");
    // Counted before the call is posted, so drain() cannot miss a queued resumption. The lambda
    // uncounts it before resuming, so whatever the resumed body schedules is counted on its own.
    pendingResumes.fetch_add(1, std::memory_order_relaxed);
    QMetaObject::invokeMethod(
        app,
        [handle] {
            pendingResumes.fetch_sub(1, std::memory_order_relaxed);
            handle.resume();
        },
        Qt::QueuedConnection);
}

TaskCore::TaskCore()
{
    Q_ASSERT_X(onMainThread(), "Task", "tasks run on the main thread");
    // The new body is not entered yet, so current is still the task that called the coroutine. The
    // flag is a copy: cancelling the parent later does not change it by itself.
    if (current) {
        cancelled_ = current->cancelled_;
        locals_ = current->locals_;
    }
}

TaskCore::~TaskCore()
{
    Q_ASSERT(!firstHandler_);
}

void TaskCore::cancel()
{
    if (cancelled_ || done_)
        return;
    // Set before the handlers run: a nested cancel() then returns at once, and a handler added
    // meanwhile runs immediately instead of joining the list.
    cancelled_ = true;
    // A handler may register or drop others, or cancel more tasks; take one at a time.
    while (CancelNode *node = firstHandler_) {
        unlink(node);
        // Moved out of the node because the handler may reset its own registration, which frees
        // the node during the call.
        auto handler = std::move(node->handler);
        try {
            handler();
        } catch (...) {
            qWarning("A cancellation handler threw: %s",
                     qUtf8Printable(describe(std::current_exception())));
        }
    }
}

void TaskCore::release()
{
    Q_ASSERT(refs_ > 0);
    if (--refs_ == 0)
        destroyFrame();
}

void TaskCore::enter()
{
    saved_ = current;
    current = this;
}

void TaskCore::leave()
{
    Q_ASSERT(current == this);
    current = saved_;
    saved_ = nullptr;
}

void TaskCore::setContinuation(std::coroutine_handle<> handle)
{
    Q_ASSERT_X(!continuation_, "Task", "a task is awaited by one waiter at a time");
    continuation_ = handle;
}

void TaskCore::letRunApart()
{
    apart_ = true;
    // A body that has already ended went through finish() while apart_ was still false, so its
    // failure is reported here; otherwise finish() reports it.
    if (done_)
        reportApartFailure();
    release();
}

void TaskCore::reportApartFailure() const
{
    reportUnseenFailure(error);
}

void reportUnseenFailure(const std::exception_ptr &error)
{
    if (error && !isCancellation(error))
        qWarning("A task running on its own failed: %s", qUtf8Printable(describe(error)));
}

void TaskCore::finish()
{
    leave();
    done_ = true;
    // Registrations that outlive the task stay harmless.
    while (CancelNode *node = firstHandler_)
        unlink(node);
    if (apart_)
        reportApartFailure();
    // The waiter reads the result only after this call returns; its awaiter's own reference keeps
    // the frame alive until then.
    if (continuation_)
        schedule(std::exchange(continuation_, {}));
    if (doneHook_)
        std::exchange(doneHook_, {})();
    release(); // the body's own reference; may destroy the frame
}

CancelRegistration TaskCore::addCancelHandler(std::function<void()> handler)
{
    if (cancelled_) {
        handler();
        return {};
    }
    if (done_)
        return {};
    auto node = std::make_unique<CancelNode>();
    node->owner = this;
    node->handler = std::move(handler);
    node->prev = lastHandler_;
    if (lastHandler_)
        lastHandler_->next = node.get();
    else
        firstHandler_ = node.get();
    lastHandler_ = node.get();
    return CancelRegistration(std::move(node));
}

void TaskCore::unlink(CancelNode *node)
{
    Q_ASSERT(node->owner == this);
    (node->prev ? node->prev->next : firstHandler_) = node->next;
    (node->next ? node->next->prev : lastHandler_) = node->prev;
    node->prev = node->next = nullptr;
    // A null owner marks the node as detached: a later reset() frees it without touching the task,
    // which may be gone by then.
    node->owner = nullptr;
}

NoCurrentTask::NoCurrentTask() : saved_(std::exchange(current, nullptr)) {}

NoCurrentTask::~NoCurrentTask()
{
    current = saved_;
}

void waitForCore(TaskCore *core, std::chrono::milliseconds timeout)
{
    if (!core)
        throw std::logic_error("waiting for an empty task");
    if (core->isDone())
        return;
    QEventLoop loop;
    core->setDoneHook([&loop] { loop.quit(); });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeout);
    loop.exec();
    if (!core->isDone()) {
        // The hook refers to the local loop, so it must go before the exception leaves this
        // function; the task may still finish later. A timeout of 120000 ms reads "no answer after
        // 120 s".
        core->setDoneHook({});
        throw std::runtime_error(
            QStringLiteral("no answer after %1 s: a hang").arg(double(timeout.count()) / 1000).toStdString());
    }
}

} // namespace AsyncInternal

void CancelRegistration::reset()
{
    if (node_ && node_->owner)
        node_->owner->unlink(node_.get());
    node_.reset();
}

namespace Async {

bool isCancelled()
{
    const auto *task = AsyncInternal::currentTask();
    return task && task->isCancelled();
}

void checkCancelled()
{
    if (isCancelled())
        throw CancelledError();
}

CancelRegistration onCancel(std::function<void()> handler)
{
    auto *task = AsyncInternal::currentTask();
    if (!task)
        return {};
    return task->addCancelHandler(std::move(handler));
}

bool drain()
{
    bool ran = false;
    // Checked again after each round, since a resumed task may finish and queue its own waiter.
    while (AsyncInternal::pendingResumes.load(std::memory_order_relaxed) > 0) {
        ran = true;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return ran;
}

} // namespace Async
