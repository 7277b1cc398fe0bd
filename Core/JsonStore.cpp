// The store a JSON tree lives in: the rooms its arrays are mapped in (kept for the
// next parse), the objects' member tables and their search.

#include "Core/JsonInternal.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace JsonInternal {

namespace {
constexpr size_t HugePage = size_t(2) << 20;
} // namespace

size_t mappedRoomBytes(size_t bytes)
{
    return (bytes + HugePage - 1) / HugePage * HugePage;
}

#if defined(Q_OS_LINUX)
namespace {

struct KeptRoom
{
    void *room = nullptr;
    size_t bytes = 0;
    RoomPages pages = RoomPages::Huge;
};

// Whether a room let go of is kept for the next parse.
bool kept(RoomPages pages)
{
    return pages != RoomPages::Small;
}

// Asks the system for the pages a room is to be written in from here on (the
// pages it holds already stay as they are).
void advisePages(void *room, size_t bytes, RoomPages pages)
{
    if (pages == RoomPages::Huge)
        madvise(room, bytes, MADV_HUGEPAGE);
    else if (pages == RoomPages::Sparse)
        madvise(room, bytes, MADV_NOHUGEPAGE);
}

// The rooms kept, the one let go of last at the end: a tree's arrays go in the
// reverse of the order the next parse asks for its arrays again, so each gets
// the room that array had, about the size it needs.
std::mutex keptLock;
std::array<KeptRoom, KeptRooms> keptRooms;
int keptCount = 0;

// The room let go of last, made `bytes` long and asked for in `pages`; null
// when none is kept.
void *takeKeptRoom(size_t bytes, RoomPages pages)
{
    KeptRoom taken;
    {
        const std::lock_guard locked(keptLock);
        if (keptCount == 0)
            return nullptr;
        taken = std::exchange(keptRooms[size_t(--keptCount)], KeptRoom());
    }
    void *room = taken.room;
    if (taken.bytes != bytes) {
        room = mremap(taken.room, taken.bytes, bytes, MREMAP_MAYMOVE);
        if (room == MAP_FAILED) {
            munmap(taken.room, taken.bytes);
            return nullptr;
        }
    }
    if (taken.pages != pages)
        advisePages(room, bytes, pages);
    return room;
}

} // namespace

void *mapRoom(size_t bytes, RoomPages pages)
{
    if (kept(pages)) {
        if (void *room = takeKeptRoom(bytes, pages))
            return room;
    }
    void *room = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (room == MAP_FAILED)
        return nullptr;
    // A request only: without huge pages the room is as malloc's would be.
    advisePages(room, bytes, pages);
    return room;
}

void *remapRoom(void *room, size_t bytes, size_t newBytes)
{
    void *moved = mremap(room, bytes, newBytes, MREMAP_MAYMOVE);
    return moved == MAP_FAILED ? nullptr : moved;
}

void unmapRoom(void *room, size_t bytes, RoomPages pages)
{
    if (kept(pages) && bytes <= KeptRoomMax) {
        madvise(room, bytes, MADV_FREE);
        // With all places taken, the room kept longest goes.
        KeptRoom dropped;
        {
            const std::lock_guard locked(keptLock);
            if (keptCount == KeptRooms) {
                dropped = keptRooms[0];
                std::move(keptRooms.begin() + 1, keptRooms.end(), keptRooms.begin());
                --keptCount;
            }
            keptRooms[size_t(keptCount++)] = KeptRoom{room, bytes, pages};
        }
        if (dropped.room)
            munmap(dropped.room, dropped.bytes);
        return;
    }
    munmap(room, bytes);
}
#else
void *mapRoom(size_t, RoomPages)
{
    return nullptr;
}

void *remapRoom(void *, size_t, size_t)
{
    return nullptr;
}

void unmapRoom(void *, size_t, RoomPages) {}
#endif

size_t hashSeed()
{
    static const size_t seed = size_t(QRandomGenerator::system()->generate64()) | 1;
    return seed;
}

void Store::closeObject(quint32 node, Member *m, quint32 count)
{
    auto same = [this](const Member &x, const Member &y) {
        const quint32 len = keyLen(x);
        return len == keyLen(y) && sameBytes(keyData(x), keyData(y), len);
    };
    // A later member of an earlier one's name gives it its value and is dropped.
    quint32 dropped = 0;
    auto replaces = [&](Member &earlier, Member &later) {
        if (!same(earlier, later))
            return false;
        earlier.value = later.value;
        later.keyLen = KeyDropped;
        ++dropped;
        return true;
    };
    const qsizetype tableAt = qsizetype(index.size());
    if (count > HashMin) {
        // The look-up table doubles as the repeated-name check.
        const quint32 size = tableSize(count);
        index.resize(tableAt + size, 0);
        quint32 *table = index.data() + tableAt;
        for (quint32 i = 0; i < count; ++i) {
            for (quint32 h = hashKey(keyData(m[i]), keyLen(m[i])) & (size - 1);; h = (h + 1) & (size - 1)) {
                if (!table[h]) {
                    table[h] = i + 1;
                    break;
                }
                if (replaces(m[table[h] - 1], m[i]))
                    break;
            }
        }
    } else if (count > SmallMin) {
        // Records of a dozen or two members are read name by name, many of the
        // names absent: a table spares each look-up a pass over every member.
        // Made here, it finds the repeated names too: a name meets only those
        // that probe where it does.
        const quint32 size = smallTableSize(count);
        members.push_back(Member{0, 0, quint32(tableAt)});
        index.resize(tableAt + size / 4, 0);
        auto *table = reinterpret_cast<quint8 *>(index.data() + tableAt);
        for (quint32 i = 0; i < count; ++i) {
            for (quint32 h = smallHash(keyData(m[i]), keyLen(m[i])) & (size - 1);; h = (h + 1) & (size - 1)) {
                if (!table[h]) {
                    table[h] = quint8(i + 1);
                    break;
                }
                if (replaces(m[table[h] - 1], m[i]))
                    break;
            }
        }
        if (dropped) // the places move: made again below, over the members kept
            members.truncate(members.size() - 1);
    } else if (count > 1) {
        // A few members: a bit for each name's length and first and last bytes,
        // in one word; only a name whose bit was set already is compared with
        // the earlier ones.
        quint64 seen = 0;
        for (quint32 i = 0; i < count; ++i) {
            const quint32 len = keyLen(m[i]);
            const char *key = keyData(m[i]);
            const quint32 mix = len ? (len << 16) ^ (quint32(quint8(key[0])) << 8) ^ quint8(key[len - 1]) : 0;
            const quint64 bit = quint64(1) << ((mix * 0x9e3779b9u) >> 26);
            if (seen & bit) [[unlikely]] {
                for (quint32 j = 0; j < i; ++j) {
                    if (m[j].keyLen != KeyDropped && replaces(m[j], m[i]))
                        break;
                }
            }
            seen |= bit;
        }
    }
    if (dropped) {
        quint32 k = 0;
        for (quint32 i = 0; i < count; ++i) {
            if (m[i].keyLen != KeyDropped)
                m[k++] = m[i];
        }
        count = k;
        index.truncate(tableAt);
        if (count > SmallMin && count <= HashMin) {
            const quint32 size = smallTableSize(count);
            members.push_back(Member{0, 0, quint32(tableAt)});
            index.resize(tableAt + size / 4, 0);
            auto *table = reinterpret_cast<quint8 *>(index.data() + tableAt);
            for (quint32 i = 0; i < count; ++i) {
                quint32 h = smallHash(keyData(m[i]), keyLen(m[i])) & (size - 1);
                while (table[h])
                    h = (h + 1) & (size - 1);
                table[h] = quint8(i + 1);
            }
        } else if (count > HashMin) {
            members.push_back(Member{0, 0, quint32(tableAt)});
            const quint32 size = tableSize(count);
            index.resize(tableAt + size, 0);
            quint32 *table = index.data() + tableAt;
            for (quint32 i = 0; i < count; ++i) {
                quint32 h = hashKey(keyData(m[i]), keyLen(m[i])) & (size - 1);
                while (table[h])
                    h = (h + 1) & (size - 1);
                table[h] = i + 1;
            }
        }
    } else if (count > HashMin) {
        members.push_back(Member{0, 0, quint32(tableAt)});
    }
    placeMembers(node, m, count);
}

void Store::placeMembers(quint32 node, const Member *first, quint32 count)
{
    Node &n = nodes[node];
    n.kind = ObjNode;
    n.flags = 0;
    n.a = quint32(members.size());
    n.b = count;
    members.append(first, count);
}

void Store::closeLike(quint32 node, const Member *first, quint32 count, quint32 like)
{
    Q_ASSERT(nodes[like].kind == ObjNode && nodes[like].b == count);
    if (count > SmallMin) {
        const size_t words = count > HashMin ? tableSize(count) : smallTableSize(count) / 4;
        const quint32 from = members[nodes[like].a - 1].value;
        const size_t tableAt = index.size();
        index.resizeForOverwrite(tableAt + words);
        std::memcpy(index.data() + tableAt, index.data() + from, words * sizeof(quint32));
        members.push_back(Member{0, 0, quint32(tableAt)});
    }
    placeMembers(node, first, count);
}

qint64 Store::find(const Node &n, QByteArrayView name) const
{
    const Member *m = members.data() + n.a;
    const auto len = quint32(name.size());
    if (qsizetype(len) != name.size())
        return -1;
    // Either table of names: its slots hold a member's place plus one, 0 when free.
    const auto probe = [&](const auto *table, quint32 size, quint32 hash) -> qint64 {
        for (quint32 h = hash & (size - 1); table[h]; h = (h + 1) & (size - 1)) {
            const Member &c = m[table[h] - 1];
            if (keyLen(c) == len && sameBytes(keyData(c), name.data(), len))
                return table[h] - 1;
        }
        return -1;
    };
    if (n.b > HashMin)
        return probe(index.data() + m[-1].value, tableSize(n.b), hashKey(name.data(), len));
    if (n.b > SmallMin)
        return probe(reinterpret_cast<const quint8 *>(index.data() + m[-1].value), smallTableSize(n.b),
                     smallHash(name.data(), len));
    for (quint32 i = 0; i < n.b; ++i) {
        if (keyLen(m[i]) == len && sameBytes(keyData(m[i]), name.data(), len))
            return i;
    }
    return -1;
}

const std::shared_ptr<const Store> &Store::constants()
{
    static const std::shared_ptr<const Store> store = [] {
        auto s = std::make_shared<Store>();
        s->nodes.push_back(Node{NullNode, 0, 0, 0, 0});
        s->nodes.push_back(Node{BoolNode, 0, 0, 0, 0});
        s->nodes.push_back(Node{BoolNode, 0, 0, 1, 0});
        s->nodes.push_back(Node{ObjNode, 0, 0, 0, 0});
        s->nodes.push_back(Node{ArrNode, 0, 0, 0, 0});
        return std::shared_ptr<const Store>(std::move(s));
    }();
    return store;
}

} // namespace JsonInternal
