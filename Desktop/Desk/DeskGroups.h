#pragma once

#include <QHash>
#include <QString>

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
