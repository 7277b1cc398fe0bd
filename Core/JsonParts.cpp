#include "Core/JsonInternal.h"

#include "Core/Spread.h"

#include <algorithm>
#include <cstring>
#include <new>

// The room of a long array's parts in the document's store, and the joining of
// the texts they decoded into the document's buffer (see Splice).

namespace JsonInternal {

namespace {

// Moves a part's decoded texts into the document's buffer (made room for by
// joinParts) and the offsets that name them with them.
void joinPart(Store &s, const ArrayPart &part)
{
    const QByteArray &own = part.store.own;
    if (own.isEmpty())
        return;
    std::memcpy(s.own.data() + part.ownBase, own.constData(), size_t(own.size()));
    for (const quint32 node : part.sites.nodes)
        s.nodes[node].a += part.ownBase;
    for (const quint32 member : part.sites.members)
        s.members[member].keyOff += part.ownBase;
}

} // namespace

bool joinParts(Store &s, Splice &splice)
{
    quint64 own = 0;
    bool any = false;
    for (const auto &part : splice.parts) {
        part->ownBase = quint32(std::min<quint64>(own, MaxBytes));
        own += quint64(part->store.own.size());
        any = any || !part->store.own.isEmpty();
    }
    if (own > quint64(MaxBytes))
        return false;
    if (!any)
        return true;
    s.own.resize(qsizetype(own));
    Spread::run(int(splice.parts.size()), [&](int k) { joinPart(s, *splice.parts[size_t(k)]); });
    return true;
}


bool reserveRoom(Store &store, const Bounds &total, qsizetype restBytes, quint64 elements)
{
    const auto rest = quint64(restBytes);
    constexpr quint64 limit = 0xffffff00u;
    if (total.nodes + rest / 2 > limit || total.items + elements + rest / 2 > limit || total.members + rest / 4 > limit
        || total.index + rest > limit)
        return false;
    // What a part leaves unread it takes no room for: its room is filled in
    // stretches apart (RoomPages::Sparse).
    if (store.unread) {
        store.nodes.usePages(RoomPages::Sparse);
        store.members.usePages(RoomPages::Sparse);
    }
    try {
        // The room is address space: a part touches only what it fills. The
        // reader of the whole adds a guess at its own, as Parser does.
        store.nodes.reserve(total.nodes + rest / 12 + 4);
        // The array's own elements join the items when the reader meets it.
        store.items.reserve(total.items + elements + rest / 64 + 4);
        store.members.reserve(total.members + rest / 16 + 4);
        store.index.reserve(total.index);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

void lendPart(Store &store, ArrayPart &part, const Bounds &from, const Bounds &bounds)
{
    Store &room = part.store;
    room.unread = store.unread;
    room.nodes.lend(store.nodes.data(), from.nodes, from.nodes + bounds.nodes);
    room.items.lend(store.items.data(), from.items, from.items + bounds.items);
    room.members.lend(store.members.data(), from.members, from.members + bounds.members);
    room.index.lend(store.index.data(), from.index, from.index + bounds.index);
}

bool lendRoom(Store &store, Splice &splice, const std::vector<Bounds> &bounds, qsizetype restBytes, quint64 elements)
{
    Bounds total;
    for (const Bounds &b : bounds)
        total.add(b);
    if (!reserveRoom(store, total, restBytes, elements))
        return false;
    store.nodes.resizeForOverwrite(total.nodes);
    store.items.resizeForOverwrite(total.items);
    store.members.resizeForOverwrite(total.members);
    store.index.resizeForOverwrite(total.index);
    Bounds from;
    for (size_t k = 0; k < bounds.size(); ++k) {
        lendPart(store, *splice.parts[k], from, bounds[k]);
        from.add(bounds[k]);
    }
    return true;
}

} // namespace JsonInternal
