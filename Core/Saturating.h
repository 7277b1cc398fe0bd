#pragma once

#include <limits>
#include <type_traits>

// Integer arithmetic on values the server sends: a sum, difference or product
// that would leave the type's range stops at its end instead (signed overflow is
// undefined behaviour, and a wrapped count is a wrong number on screen).
//
//     d.opens = Saturating::add(Records::integer(*opens, "page"), Records::integer(*opens, "pdf"));
namespace Saturating {

template<class T>
constexpr T add(T a, T b)
{
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    T out{};
    if (!__builtin_add_overflow(a, b, &out))
        return out;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template<class T>
constexpr T sub(T a, T b)
{
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    T out{};
    if (!__builtin_sub_overflow(a, b, &out))
        return out;
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template<class T>
constexpr T mul(T a, T b)
{
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    T out{};
    if (!__builtin_mul_overflow(a, b, &out))
        return out;
    return (a < 0) != (b < 0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

} // namespace Saturating
