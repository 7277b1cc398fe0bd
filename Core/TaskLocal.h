#pragma once

#include "Core/Task.h"

// A value bound for the duration of one call and everything that call awaits or
// starts as a child task; other tasks, interleaved on the same thread, and tasks
// started apart (Async::spawn, Async::startApart) see the default. Code outside any
// task, and work in the thread pool, see the default too.
//
//   namespace Quiet { inline TaskLocal<bool> active{false}; }
//   auto quiet = Quiet::active.withValue(true, [this, path] { return get(path); });
//   JObj answer = co_await std::move(quiet); // not inline: see the g++ 12 rule in Task.h
//   if (Quiet::active.get()) ...
//
// A TaskLocal is identified by its address: declare it once, as a global or static.
template<class T>
class TaskLocal
{
public:
    explicit TaskLocal(T defaultValue = T{}) : default_(std::move(defaultValue)) {}
    TaskLocal(const TaskLocal &) = delete;
    TaskLocal &operator=(const TaskLocal &) = delete;

    // The value bound in the current task, else the default.
    T get() const
    {
        for (auto *node = AsyncInternal::currentLocals(); node; node = node->next.get()) {
            if (node->key == this)
                return static_cast<const Node *>(node)->value;
        }
        return default_;
    }

    // Runs body() (which makes a Task) with the value bound, and answers that task's
    // outcome. body is kept alive until its task has finished, so a lambda coroutine
    // may capture by value.
    template<class F>
    auto withValue(T value, F body) const -> std::invoke_result_t<F &>
    {
        return run(this, std::move(value), std::move(body));
    }

private:
    struct Node : AsyncInternal::LocalNode
    {
        Node(const void *key, T v, std::shared_ptr<const LocalNode> next)
            : LocalNode(key, std::move(next)), value(std::move(v)) {}
        T value;
    };

    // A task of its own: the binding is made in this task's values, which its child
    // inherits, and which nobody else sees.
    template<class F>
    static auto run(const TaskLocal *self, T value, F body) -> std::invoke_result_t<F &>
    {
        AsyncInternal::bindLocal(std::make_shared<const Node>(
            self, std::move(value), AsyncInternal::currentLocalChain()));
        co_return co_await body();
    }

    T default_;
};
