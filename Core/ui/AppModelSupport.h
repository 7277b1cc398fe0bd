#pragma once

#include "Core/Task.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <functional>

// Small helpers of the application model's sources.
namespace AppModelSupport {

// In a handler that swallows a failure: a cancelled task still ends there.
inline void keepCancellation()
{
    if (Async::isCancelled())
        throw CancelledError();
}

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
    }
}

} // namespace AppModelSupport
