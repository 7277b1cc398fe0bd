#pragma once

#include <memory>
#include <optional>
#include <utility>

// An optional value kept on the heap, for a large part of a record that most
// copies of the record lack: a list holds thousands of such records side by
// side, and an inline std::optional keeps the whole room of its value in every
// one of them, written when the record is made and read again when it goes,
// while an absent value here is one null pointer. A value type as std::optional
// is, with the part of its interface the records use: a copy copies the value,
// equality compares presence and then the values.
//
//   HeapOptional<CaseSettle> settle;      // absent
//   settle = CaseSettle::of(o);           // present
//   if (settle && settle->last) ...
template<class T>
class HeapOptional
{
public:
    HeapOptional() = default;
    HeapOptional(std::nullopt_t) {}
    HeapOptional(const T &value) : value_(std::make_unique<T>(value)) {}
    HeapOptional(T &&value) : value_(std::make_unique<T>(std::move(value))) {}
    HeapOptional(const HeapOptional &o) : value_(o.value_ ? std::make_unique<T>(*o.value_) : nullptr) {}
    HeapOptional(HeapOptional &&) noexcept = default;
    ~HeapOptional() = default;

    HeapOptional &operator=(const HeapOptional &o)
    {
        if (this != &o)
            value_ = o.value_ ? std::make_unique<T>(*o.value_) : nullptr;
        return *this;
    }
    HeapOptional &operator=(HeapOptional &&) noexcept = default;
    HeapOptional &operator=(std::nullopt_t)
    {
        value_.reset();
        return *this;
    }

    template<class... Args>
    T &emplace(Args &&...args)
    {
        value_ = std::make_unique<T>(std::forward<Args>(args)...);
        return *value_;
    }
    void reset() { value_.reset(); }

    bool has_value() const { return bool(value_); }
    explicit operator bool() const { return bool(value_); }
    T &operator*() { return *value_; }
    const T &operator*() const { return *value_; }
    T *operator->() { return value_.get(); }
    const T *operator->() const { return value_.get(); }

    // The same value as a std::optional, for a reader that takes one.
    std::optional<T> toOptional() const { return value_ ? std::optional<T>(*value_) : std::nullopt; }

    friend bool operator==(const HeapOptional &a, const HeapOptional &b)
    {
        if (!a.value_ || !b.value_)
            return !a.value_ && !b.value_;
        return *a.value_ == *b.value_;
    }
    friend bool operator==(const HeapOptional &a, std::nullopt_t) { return !a.value_; }

private:
    std::unique_ptr<T> value_;
};
