#pragma once

#include <QHash>
#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

// A table's rows put in groups by a key of each: the groups in the order their
// first rows come, each with its rows in their order. Rows mostly come in runs
// of one key (a list in name or date order), so a row of the last row's group
// joins it without its key being looked up.
struct DeskGroup
{
    QString key;
    std::vector<int> rows;
};

template<class KeyOf>
std::vector<DeskGroup> deskGroups(const std::vector<int> &order, const KeyOf &keyOf)
{
    std::vector<DeskGroup> groups;
    QHash<QString, int> position;
    int last = -1;
    for (const int r : order) {
        QString key = keyOf(r);
        if (last < 0 || groups[size_t(last)].key != key)
            last = position.value(key, -1);
        if (last < 0) {
            last = int(groups.size());
            position.insert(key, last);
            groups.push_back(DeskGroup{std::move(key), {}});
        }
        groups[size_t(last)].rows.push_back(r);
    }
    return groups;
}

// The same groups told apart by a number of each row (`number[row]`, by row
// position) made where the rows were made: rows of one number share a key, rows
// of two numbers have two. Only each group's first row has its key read, so a
// long list's first frame reads a few texts instead of one a row, and the
// numbers lie side by side in memory where the keys lie each in its own place.
// Numbers spread no wider than the rows are many are looked up in a table, any
// others in a hash. The groups come as their keys and sizes and each row's
// group (by its place in `order`), for the table to lay its lines out in one pass.
struct DeskNumberedGroups
{
    std::vector<QString> keys;
    std::vector<int> count;
    std::vector<int> groupOf;
};

template<class KeyOf>
DeskNumberedGroups deskNumberedGroups(const std::vector<int> &order, const std::vector<int> &number,
                                      const KeyOf &keyOf)
{
    DeskNumberedGroups out;
    if (order.empty())
        return out;
    out.groupOf.resize(order.size());
    std::vector<int> first; // each group's first row
    const auto joined = [&](int &group, int row) {
        if (group < 0) {
            group = int(first.size());
            first.push_back(row);
            out.count.push_back(0);
        }
        ++out.count[size_t(group)];
        return group;
    };
    const auto [least, most] = std::minmax_element(number.begin(), number.end());
    const qint64 span = qint64(*most) - qint64(*least) + 1;
    if (span <= qint64(order.size()) + 4096) {
        std::vector<int> groupOfNumber(size_t(span), -1);
        const int base = *least;
        for (size_t i = 0; i < order.size(); ++i) {
            const int row = order[i];
            out.groupOf[i] = joined(groupOfNumber[size_t(qint64(number[size_t(row)]) - base)], row);
        }
    } else {
        QHash<int, int> groupOfNumber;
        for (size_t i = 0; i < order.size(); ++i) {
            const int row = order[i];
            auto at = groupOfNumber.find(number[size_t(row)]);
            if (at == groupOfNumber.end())
                at = groupOfNumber.insert(number[size_t(row)], -1);
            out.groupOf[i] = joined(*at, row);
        }
    }
    out.keys.reserve(first.size());
    for (const int row : first)
        out.keys.push_back(keyOf(row));
    return out;
}
