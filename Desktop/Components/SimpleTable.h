#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

// A plain table: a header row of the titles in the given widths (none: takes the
// rest), then `count` rows from the builder, which answers a row's cells (one
// widget per column) and an optional click action; a row with an action takes
// clicks over its whole width. With no rows: the line "אין מה להציג".
//
//     auto *t = simpleTable({"סוג", "הבא"}, {std::nullopt, 160}, list.size(), [&](int i) {
//         return SimpleRow{{new MText(list[i].name), new MText(next(i))}, [i] { open(i); }};
//     });
struct SimpleRow
{
    QList<QWidget *> cells;
    std::function<void()> action;
};

QWidget *simpleTable(const QStringList &titles, const QList<std::optional<int>> &widths, int count,
                     const std::function<SimpleRow(int)> &row);
