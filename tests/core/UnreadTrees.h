#pragma once

#include "Core/Json.h"
#include "Core/JsonCursor.h"

#include <QByteArrayList>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// A tree whose parse left values unread (JsonParser::Unread), looked at as a
// reader of the whole would: each such value parsed in its place gives the
// tree a parse of the whole text gives.
namespace UnreadTrees {

inline Json readWhole(const Json &node)
{
    if (const QByteArrayView kept = JsonCursor(node).kept(); !kept.isEmpty())
        return JsonParser::parse(kept.toByteArray());
    if (const std::optional<JObj> o = node.asObj()) {
        QList<std::pair<QString, Json>> members;
        for (const auto &member : o->entries())
            members.append({member.first, readWhole(member.second)});
        return JObj(members);
    }
    if (const std::optional<JArr> a = node.asArr()) {
        QList<Json> items;
        for (const Json &item : a->list())
            items.append(readWhole(item));
        return JArr(items);
    }
    return node;
}

// The texts of the values left unread, in the order of the tree.
inline void collectKept(const Json &node, QByteArrayList &out)
{
    if (const QByteArrayView kept = JsonCursor(node).kept(); !kept.isEmpty()) {
        out.append(kept.toByteArray());
        return;
    }
    if (const std::optional<JObj> o = node.asObj()) {
        for (const auto &member : o->entries())
            collectKept(member.second, out);
    } else if (const std::optional<JArr> a = node.asArr()) {
        for (const Json &item : a->list())
            collectKept(item, out);
    }
}

inline QByteArrayList keptIn(const Json &node)
{
    QByteArrayList out;
    collectKept(node, out);
    return out;
}

} // namespace UnreadTrees
