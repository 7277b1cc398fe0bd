#pragma once

// The records a write made: those of a list read after it whose id no record of
// the list read before it has. A test of a lost answer counts them to tell one
// record made from two.

#include <QList>

#include <algorithm>

template <typename Record>
QList<Record> madeSince(const QList<Record> &before, const QList<Record> &after)
{
    QList<Record> made;
    for (const Record &r : after)
        if (std::none_of(before.cbegin(), before.cend(), [&](const Record &b) { return b.id == r.id; }))
            made.append(r);
    return made;
}
