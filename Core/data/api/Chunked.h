#pragma once

#include "Core/data/DataLayer.h"

#include <QList>

#include <algorithm>

// Consecutive pieces of the list, `size` elements each, in order; the last piece
// holds the rest. An empty list gives no pieces. Long id lists are sent this way
// so that no request grows without bound.
//
//   chunked(QList<int>{1, 2, 3, 4, 5, 6, 7}, 3) == {{1, 2, 3}, {4, 5, 6}, {7}}
template<class T>
QList<QList<T>> chunked(const QList<T> &list, qsizetype size)
{
    Q_ASSERT(size > 0);
    QList<QList<T>> pieces;
    pieces.reserve((list.size() + size - 1) / size);
    for (qsizetype at = 0; at < list.size(); at += size)
        pieces.append(list.mid(at, std::min(size, list.size() - at)));
    return pieces;
}
