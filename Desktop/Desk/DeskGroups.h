#pragma once

#include <QHash>
#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

// A table's rows put in groups by a key of each: the groups in the order their
// first rows come, as their keys and sizes and each row's group (by its place in
// `order`), for the table to lay its lines out in one pass, each group's rows in
// their order. Rows mostly come in runs of one key (a list in name or date
// order), so a row of the last row's group joins it without its key being
// looked up.
struct DeskGrouping
{
    std::vector<QString> keys;
    std::vector<int> count;
    std::vector<int> groupOf;
};

template<class KeyOf>
DeskGrouping deskGroups(const std::vector<int> &order, const KeyOf &keyOf)
{
    DeskGrouping out;
    out.groupOf.resize(order.size());
    QHash<QString, int> position;
    int last = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        QString key = keyOf(order[i]);
        if (last < 0 || out.keys[size_t(last)] != key)
            last = position.value(key, -1);
        if (last < 0) {
            last = int(out.keys.size());
            position.insert(key, last);
            out.keys.push_back(std::move(key));
            out.count.push_back(0);
        }
        ++out.count[size_t(last)];
        out.groupOf[i] = last;
    }
    return out;
}

// The same groups told apart by a number of each row (`number[row]`, by row
// position) made where the rows were made: rows of one number share a key, rows
// of two numbers have two. Only each group's first row has its key read, so a
// long list's first frame reads a few texts instead of one a row, and the
// numbers lie side by side in memory where the keys lie each in its own place.
// Numbers spread no wider than the rows are many (and a few thousand more) are
// looked up in a table, any others in a hash.
template<class KeyOf>
DeskGrouping deskNumberedGroups(const std::vector<int> &order, const std::vector<int> &number,
                                const KeyOf &keyOf)
{
    DeskGrouping out;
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

// The lines of the groups (Line: a row position, or -1 - the group's place for
// a group's line, and the row's number in the display list, -1 for a group's
// line), the display list (`flat`) and each row's line. Each group's lines begin
// after the ones before it: every row goes straight to its line and its place
// in the display list, in one pass.
template<class Line>
void deskGroupLines(const std::vector<int> &order, const DeskGrouping &groups, std::vector<Line> &lines,
                    std::vector<int> &flat, std::vector<int> &lineOfRow)
{
    const size_t count = groups.keys.size();
    std::vector<int> nextLine(count);
    std::vector<int> nextRow(count);
    lines.resize(order.size() + count);
    flat.resize(order.size());
    lineOfRow.resize(order.size());
    int line = 0;
    int row = 0;
    for (size_t g = 0; g < count; ++g) {
        lines[size_t(line)] = Line{-1 - int(g), -1};
        nextLine[g] = line + 1;
        nextRow[g] = row;
        line += groups.count[g] + 1;
        row += groups.count[g];
    }
    for (size_t i = 0; i < order.size(); ++i) {
        const size_t g = size_t(groups.groupOf[i]);
        const int at = nextLine[g]++;
        const int num = nextRow[g]++;
        lines[size_t(at)] = Line{order[i], num};
        flat[size_t(num)] = order[i];
        lineOfRow[size_t(num)] = at;
    }
}
