#pragma once

#include "Core/HeapOptional.h"

// A part of a record kept on the heap and made when it is first written: for
// members that most copies of a record leave at their defaults, where a list of
// thousands of records would otherwise hold, write when it makes each one and
// read again when it frees it, the whole room of those members in every one.
// An unwritten part is one null pointer and reads as T's defaults; equality
// compares what is read, so a part written back to its defaults equals one
// never written. A value type: a copy copies the part.
//
//   HeapPart<Doc::Rare> rarePart;
//   rarePart.get().clientPhone;          // "" while unwritten
//   rarePart.write().clientPhone = phone; // made here
template<class T>
class HeapPart
{
public:
    // The part as it reads: T's defaults while it was never written.
    const T &get() const { return value_ ? *value_ : defaults(); }
    // The part to write into, made now when it was not yet. Its address stays
    // until the part is assigned or goes.
    T &write() { return value_ ? *value_ : value_.emplace(); }
    bool written() const { return value_.has_value(); }

    friend bool operator==(const HeapPart &a, const HeapPart &b) { return a.get() == b.get(); }

private:
    static const T &defaults()
    {
        static const T none;
        return none;
    }
    HeapOptional<T> value_;
};
