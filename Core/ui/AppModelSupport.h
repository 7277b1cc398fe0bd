#pragma once

#include "Core/data/DataLayer.h"

#include "Core/Task.h"
#include "Core/data/ApiException.h"
#include "Core/data/records/Business.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <functional>
#include <optional>

class ApiCore;

// Small helpers of the application model's sources.
namespace AppModelSupport {

// Whether the server gave no answer of its own: it was not reached, or failed on
// its side. A refusal is an answer.
inline bool unanswered(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        return e.unanswered();
    } catch (...) {
        return false;
    }
}

// In a handler that swallows a failure: a cancelled task still ends there.
inline void keepCancellation()
{
    if (Async::isCancelled())
        throw CancelledError();
}

// The value of a read, or nothing when it fails; a cancellation still ends the
// caller.
template<class T>
Task<std::optional<T>> maybe(Task<T> reading)
{
    std::optional<T> value;
    try {
        value = co_await std::move(reading);
    } catch (...) {
        keepCancellation();
    }
    co_return value;
}

// The open business; MissingInResponse without "business".
Task<Business> fetchBusiness(ApiCore *api);

// Runs fn on the main thread's event loop later, unless context is gone by then.
inline void later(QObject *context, std::function<void()> fn)
{
    QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
}

} // namespace AppModelSupport

namespace AppModelSupport {

// Awaits a task that is no longer wanted, whatever its outcome; nothing for an
// empty handle.
template<class T>
Task<void> settle(Task<T> task)
{
    if (!task.isValid())
        co_return;
    try {
        co_await std::move(task);
    } catch (...) {
        // Settling: only the task's end is wanted, never its outcome.
    }
}

} // namespace AppModelSupport
