#pragma once

#include <type_traits>
#include <utility>

// The setters of the observable models signal only real changes: this stores a value
// in a field of owner and sends owner's change signal when the value differs (always
// for a type without equality).
template<class O, class T>
void assignChanged(O &owner, T &field, std::type_identity_t<T> value, void (O::*changed)())
{
    if constexpr (requires(const T &a) { a == a; }) {
        if (field == value) {
            field = std::move(value);
            return;
        }
    }
    field = std::move(value);
    (owner.*changed)(); // the signal
}
