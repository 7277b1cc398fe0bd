#pragma once

#include <memory>
#include <optional>
#include <utility>

// An optional value kept apart from the record that holds it, as std::optional
// reads: for a large member that most records leave empty, so that a list of
// thousands of records is not made, zeroed and freed with room for it in each.
// A value type: copies share the value until one of them is changed through
// the non-const accessors, which then gives it its own copy; equality compares
// the values.
template<class T>
class Boxed
{
public:
    Boxed() = default;
    Boxed(std::nullopt_t) {}
    Boxed(T value) : held(std::make_shared<T>(std::move(value))) {}

    Boxed &operator=(std::nullopt_t)
    {
        held.reset();
        return *this;
    }
    Boxed &operator=(T value)
    {
        held = std::make_shared<T>(std::move(value));
        return *this;
    }

    bool has_value() const { return bool(held); }
    explicit operator bool() const { return bool(held); }

    const T &operator*() const { return *held; }
    const T *operator->() const { return held.get(); }
    T &operator*() { return *own(); }
    T *operator->() { return own(); }

    template<class... Args>
    T &emplace(Args &&...args)
    {
        held = std::make_shared<T>(std::forward<Args>(args)...);
        return *held;
    }
    void reset() { held.reset(); }

    friend bool operator==(const Boxed &a, const Boxed &b)
    {
        if (a.held == b.held)
            return true;
        return a.held && b.held && *a.held == *b.held;
    }

private:
    // The value, this holder's alone before it is changed.
    T *own()
    {
        if (held && held.use_count() > 1)
            held = std::make_shared<T>(*held);
        return held.get();
    }

    std::shared_ptr<T> held;
};
