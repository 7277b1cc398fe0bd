#pragma once

#include "Core/Json.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHashFunctions>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The storage behind Json handles. One document (a parse result or one hand-built
// container) is one Store: a flat array of nodes, the children of arrays and the
// members of objects as contiguous index ranges, and every text as a byte range
// into one of two buffers. Parsing therefore costs a handful of large allocations
// instead of one per value, and a text becomes a QString only when a getter asks.
//
// A Store never changes once its handle has been given out, so it is shared
// between threads without locks. Its arrays may hold entries no node reaches
// (the room a part of a text read in parts left unfilled): nothing walks them
// whole.

namespace JsonInternal {

enum NodeKind : quint8 {
    NullNode = quint8(Json::Kind::Null),
    BoolNode = quint8(Json::Kind::Bool),
    NumNode = quint8(Json::Kind::Num),
    StrNode = quint8(Json::Kind::Str),
    ArrNode = quint8(Json::Kind::Arr),
    ObjNode = quint8(Json::Kind::Obj),
    // A node of another store held by a hand-built container (an array or object
    // passed in whole); its `a` indexes Store::externals.
    ExternalNode,
};

// Node flags for texts (strings and number literals).
enum : quint8 {
    InOwn = 1,       // bytes lie in Store::own, else in Store::input
    NeedsEscape = 2, // holds a byte the writer must escape (control, quote, backslash)
    CheckedNumber = 4, // a number's literal is an RFC 8259 number (as the parser's are)
    // A string node standing for an array or object left unread, its bytes that
    // value's text in the input (JsonParser::Unread); NeedsEscape set with it.
    KeptText = 8,
};

// Bool: a = 0/1. Num, Str: a = byte offset, b = byte length (always valid UTF-8
// for strings). Arr: a = first entry of Store::items, b = count. Obj: a = first
// entry of Store::members, b = count; an object with more than SmallMin members
// has a look-up table in Store::index whose start is in members[a - 1].value.
struct Node
{
    quint8 kind;
    quint8 flags;
    quint16 reserved;
    quint32 a;
    quint32 b;
};
static_assert(sizeof(Node) == 12);

// A member's name is a byte range like a string's; the two top bits of keyLen
// carry the InOwn and NeedsEscape flags.
struct Member
{
    quint32 keyOff;
    quint32 keyLen;
    quint32 value;
};

constexpr quint32 KeyInOwn = 0x80000000u;
constexpr quint32 KeyNeedsEscape = 0x40000000u;
constexpr quint32 KeyLenMask = 0x3fffffffu;
// Marks a member dropped because a later one of the same name replaced its value.
constexpr quint32 KeyDropped = 0xffffffffu;

// Objects up to SmallMin members are searched linearly. Larger ones get a
// look-up table, whose start is in members[a - 1].value: up to HashMin members
// a table of byte-wide entries under a quick unkeyed hash (a made-up collision
// costs at most HashMin comparisons), above it one under the keyed hash.
constexpr quint32 SmallMin = 8;
constexpr quint32 HashMin = 32;

#if defined(__SSE2__)
// One bit for each of the 16 bytes of v that a JSON string cannot hold as it is:
// a quote, a backslash or a control byte.
inline unsigned escapeBits(__m128i v)
{
    const __m128i hit = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
        _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1f)), v));
    return unsigned(_mm_movemask_epi8(hit));
}
#endif

// The bits set in a block's 16-bit mask. The build targets processors without a
// population count instruction, where __builtin_popcount is a call; a byte's
// count from a table is a load.
inline constexpr auto BYTE_BITS = [] {
    std::array<quint8, 256> counts{};
    for (int i = 1; i < 256; ++i)
        counts[size_t(i)] = quint8((i & 1) + counts[size_t(i / 2)]);
    return counts;
}();

inline quint32 bitCount16(unsigned mask)
{
    return quint32(BYTE_BITS[mask & 0xffu]) + BYTE_BITS[(mask >> 8) & 0xffu];
}
// The bits set in a 64-bit mask, by halves and quarters (no instruction for it,
// as above).
inline quint32 bitCount64(quint64 x)
{
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return quint32((x * 0x0101010101010101ull) >> 56);
}
// Lengths are 30 bits wide (names keep two flags beside theirs), which bounds a
// document and any one text to 1 GB; buffer offsets are 32 bits.
constexpr qsizetype MaxBytes = KeyLenMask;

// Room for a large array of a tree: a mapping of its own, in huge pages where
// the system gives them on request. Every fresh 4 KiB page costs a fault when it
// is first written, and a parse of a few megabytes writes tens of megabytes of
// nodes and members: on a virtual machine those faults cost more than reading the
// text, and the heap hands such room back to the system between answers, so each
// large answer pays them again. A huge page is one fault per 2 MiB, and all of
// its 2 MiB are held once one byte is written: only an array filled from end to
// end takes them (RoomPages::Huge), not one whose room is an upper bound its
// parts fill here and there. Smaller arrays stay with malloc. mapRoom() and
// remapRoom() answer null where no room is mapped (another system, or none
// left): the array keeps to malloc then.
//
// Even huge pages are zeroed by the system when first written, about a tenth
// of a large parse. The next large answer asks for as much room again, so
// unmapRoom() keeps the last few huge-page rooms let go of (KeptRooms, up to
// KeptRoomMax bytes each) for mapRoom() to hand out again with their pages in
// place, the one let go of last first; the system may take a kept room's pages
// back whenever it runs short (MADV_FREE), and writing them again then costs
// the fault it would have. A room handed out so holds what it held: nothing
// reads an entry before it is written.
//
// A parse that leaves values unread (JsonParser::Unread) fills its parts' rooms
// here and there: each part's room is bounded by every bracket, comma and colon
// of its text, the unread values' too, and it fills only what it reads, the
// rest of its room left for nothing. In huge pages the system writes each
// whole 2 MiB a part's stretch or its end falls in: for a list two thirds of
// whose text is left unread, nearly three times what its nodes and members
// take. Such room is mapped in small pages (RoomPages::Sparse) and kept as the
// huge-page rooms are, so that the next such parse finds its pages in.
constexpr size_t MappedRoomMin = size_t(1) << 20;
constexpr int KeptRooms = 2;
constexpr size_t KeptRoomMax = size_t(32) << 20;
enum class RoomPages : quint8 { Small, Huge, Sparse };
size_t mappedRoomBytes(size_t bytes); // rounded up to whole huge pages
void *mapRoom(size_t bytes, RoomPages pages);
void *remapRoom(void *room, size_t bytes, size_t newBytes);
void unmapRoom(void *room, size_t bytes, RoomPages pages);

// Thrown by a PodArray filling lent room (lend()) past its end.
struct LentRoomFull
{
};

template<class T>
class PodArray
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PodArray() = default;
    explicit PodArray(RoomPages pages) : pages_(pages) {}
    PodArray(const PodArray &) = delete;
    PodArray &operator=(const PodArray &) = delete;
    ~PodArray()
    {
        if (lent_)
            return;
        if (mappedBytes_)
            unmapRoom(data_, mappedBytes_, pages_);
        else
            std::free(data_);
    }

    // Makes this empty array one over the room of another: its entries start at
    // `from` (so sizes and positions are the other's), it fills that room up to
    // `capacity` entries in place and never moves; more throws LentRoomFull.
    // The room stays the other's, which frees it.
    void lend(T *room, size_t from, size_t capacity)
    {
        Q_ASSERT(!data_ && from <= capacity);
        data_ = room;
        size_ = from;
        capacity_ = capacity;
        lent_ = true;
    }

    // The pages its room is to be mapped in (RoomPages), while it has none.
    void usePages(RoomPages pages)
    {
        if (!data_)
            pages_ = pages;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T *data() { return data_; }
    const T *data() const { return data_; }
    T &operator[](size_t i) { return data_[i]; }
    const T &operator[](size_t i) const { return data_[i]; }
    T &back() { return data_[size_ - 1]; }

    void reserve(size_t n)
    {
        if (n > capacity_ && !lent_)
            reallocate(n);
    }
    // Inlined into the parser's every value; the growth is out of line.
    [[gnu::always_inline]] void push_back(const T &v)
    {
        if (size_ == capacity_) [[unlikely]]
            grow();
        data_[size_++] = v;
    }
    void append(const T *first, size_t n)
    {
        if (size_ + n > capacity_)
            reallocate(std::max(size_ + n, capacity_ * 2));
        if (n)
            std::memcpy(static_cast<void *>(data_ + size_), first, n * sizeof(T));
        size_ += n;
    }
    void resize(size_t n, const T &fill)
    {
        if (n > capacity_)
            reallocate(std::max(n, capacity_ * 2));
        for (size_t i = size_; i < n; ++i)
            data_[i] = fill;
        size_ = n;
    }
    // Makes the size n, leaving new entries unwritten: for room that is filled
    // right after, by parts at once.
    void resizeForOverwrite(size_t n)
    {
        if (n > capacity_)
            reallocate(std::max(n, capacity_ * 2));
        size_ = n;
    }
    void truncate(size_t n)
    {
        if (n < size_)
            size_ = n;
    }
    // Gives back the unused end; realloc shrinks a block in place.
    void squeeze()
    {
        if (!lent_ && capacity_ > size_ + size_ / 8 + 16)
            reallocate(std::max<size_t>(size_, 1));
    }

private:
    [[gnu::noinline]] void grow() { reallocate(std::max<size_t>(16, capacity_ * 2)); }

    void reallocate(size_t n)
    {
        if (lent_)
            throw LentRoomFull();
        const size_t bytes = n * sizeof(T);
        if (mappedBytes_ || bytes >= MappedRoomMin) {
            const size_t room = mappedRoomBytes(bytes);
            void *fresh = mappedBytes_ ? remapRoom(data_, mappedBytes_, room) : mapRoom(room, pages_);
            if (fresh) {
                if (!mappedBytes_ && data_) {
                    std::memcpy(fresh, static_cast<const void *>(data_), size_ * sizeof(T));
                    std::free(data_);
                }
                data_ = static_cast<T *>(fresh);
                mappedBytes_ = room;
                capacity_ = room / sizeof(T);
                return;
            }
            if (mappedBytes_) {
                // No room to map: the entries move to the heap.
                void *heap = std::malloc(bytes);
                if (!heap)
                    throw std::bad_alloc();
                std::memcpy(heap, static_cast<const void *>(data_), std::min(size_, n) * sizeof(T));
                unmapRoom(data_, mappedBytes_, pages_);
                data_ = static_cast<T *>(heap);
                mappedBytes_ = 0;
                capacity_ = n;
                return;
            }
        }
        void *fresh = std::realloc(data_, bytes);
        if (!fresh)
            throw std::bad_alloc();
        data_ = static_cast<T *>(fresh);
        capacity_ = n;
    }

    T *data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
    size_t mappedBytes_ = 0; // the mapping's length when the room is mapped
    RoomPages pages_ = RoomPages::Small;
    bool lent_ = false;
};

inline quint32 tableSize(quint32 count)
{
    quint32 size = 16;
    while (size < count * 2)
        size <<= 1;
    return size;
}

// The small tables: byte entries (a member's position + 1, 0 for none), twice
// as many as the members rounded up to a power of two, in whole index words.
inline quint32 smallTableSize(quint32 count)
{
    return count * 2 > 32 ? 64 : 32;
}

// The small tables' hash of a name: its first and last bytes (up to eight each)
// and its length, read without going past the name.
inline quint32 smallHash(const char *data, quint32 len)
{
    quint64 w;
    if (len >= 8) {
        quint64 head;
        quint64 tail;
        std::memcpy(&head, data, 8);
        std::memcpy(&tail, data + len - 8, 8);
        w = head ^ ((tail << 29) | (tail >> 35));
    } else if (len >= 4) {
        quint32 head;
        quint32 tail;
        std::memcpy(&head, data, 4);
        std::memcpy(&tail, data + len - 4, 4);
        w = (quint64(head) << 32) | tail;
    } else if (len) {
        w = quint64(quint8(data[0])) | quint64(quint8(data[len / 2])) << 8 | quint64(quint8(data[len - 1])) << 16;
    } else {
        w = 0;
    }
    w ^= quint64(len) << 56;
    return quint32((w * 0x9e3779b97f4a7c15ull) >> 40);
}

// Whether len bytes at a and b are the same: for names, which are short, by
// a few overlapping words read without going past either, where a call to
// memcmp costs more than the comparison.
[[gnu::always_inline]] inline bool sameBytes(const char *a, const char *b, quint32 len)
{
    if (len >= 8) {
        quint64 x;
        quint64 y;
        for (quint32 i = 0; i + 8 < len; i += 8) {
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y)
                return false;
        }
        std::memcpy(&x, a + len - 8, 8);
        std::memcpy(&y, b + len - 8, 8);
        return x == y;
    }
    if (len >= 4) {
        quint32 x;
        quint32 y;
        quint32 u;
        quint32 v;
        std::memcpy(&x, a, 4);
        std::memcpy(&y, b, 4);
        std::memcpy(&u, a + len - 4, 4);
        std::memcpy(&v, b + len - 4, 4);
        return ((x ^ y) | (u ^ v)) == 0;
    }
    // Up to three bytes: the first, the middle and the last are all of them.
    return len == 0 || (a[0] == b[0] && a[len / 2] == b[len / 2] && a[len - 1] == b[len - 1]);
}

// The look-up tables' hash of a name. Names come from the server: with a hash
// anyone can compute, a page of names made to collide turns each table into one
// long probe chain and a parse of a few megabytes into many seconds. Qt's keyed
// hash with a secret drawn once per process leaves no name set to prepare.
size_t hashSeed();

inline quint32 hashKey(const char *data, quint32 len)
{
    return quint32(qHashBits(data, len, hashSeed()));
}

struct Store
{
    QByteArray input; // the parsed text
    QByteArray own;   // decoded strings, hand-made texts
    // A reading in parts reserves each part's room by an upper bound: the nodes'
    // and members' bounds are about what the parts make (unless values are left
    // unread: RoomPages::Sparse then), the items' and the look-up tables' are
    // far above it.
    PodArray<Node> nodes{RoomPages::Huge};
    PodArray<quint32> items;
    PodArray<Member> members{RoomPages::Huge};
    PodArray<quint32> index;
    std::vector<Json> externals;
    // While the text is read: what its reader leaves unread, none for all.
    const JsonParser::Unread *unread = nullptr;
    // A parsed text's root node, none for a built store: written again whole, it
    // takes no more bytes than the text it was read from.
    quint32 root = NoRoot;
    static constexpr quint32 NoRoot = 0xFFFFFFFFu;

    const char *base(bool inOwn) const { return inOwn ? own.constData() : input.constData(); }
    const char *textData(const Node &n) const { return base(n.flags & InOwn) + n.a; }
    QByteArrayView text(const Node &n) const { return {textData(n), qsizetype(n.b)}; }
    const char *keyData(const Member &m) const { return base(m.keyLen & KeyInOwn) + m.keyOff; }
    static quint32 keyLen(const Member &m) { return m.keyLen & KeyLenMask; }
    QByteArrayView key(const Member &m) const { return {keyData(m), qsizetype(keyLen(m))}; }

    // Appends one object's members (taken from `first`, which is scratch space and
    // may be changed), keeping the first position and the last value of a repeated
    // name, and fills node `node` with them.
    void closeObject(quint32 node, Member *first, quint32 count);
    // The same for an object whose names are those of object node `like`, in
    // the same order: none repeats, and its look-up table is a copy of that
    // one's.
    void closeLike(quint32 node, const Member *first, quint32 count, quint32 like);
    // Makes node `node` the object of the `count` members from `first`,
    // appended after its look-up table's mark, if any.
    void placeMembers(quint32 node, const Member *first, quint32 count);

    // Position of the member named `name` in object node `n`, or -1.
    qint64 find(const Node &n, QByteArrayView name) const;

    // A handle on node i of `self`, looking through a held node of another store.
    static Json handle(const std::shared_ptr<const Store> &self, quint32 i)
    {
        const Node &n = self->nodes[i];
        if (n.kind == ExternalNode)
            return self->externals[n.a];
        return Json(self, i);
    }
    static const std::shared_ptr<const Store> &storeOf(const Json &j) { return j.store_; }
    static quint32 indexOf(const Json &j) { return j.index_; }

    // The store of the shared constants: null, false, true, {} and [].
    static const std::shared_ptr<const Store> &constants();
    enum : quint32 { ConstNull, ConstFalse, ConstTrue, ConstObj, ConstArr };
};

// A (store, node) pair with held nodes looked through; store is null for the
// null node of a default-made Json.
struct Ref
{
    const Store *store = nullptr;
    quint32 index = 0;

    const Node *node() const { return store ? &store->nodes[index] : nullptr; }
    quint8 kind() const { return store ? store->nodes[index].kind : quint8(NullNode); }
};

inline Ref resolve(const Store *s, quint32 i)
{
    if (s && s->nodes[i].kind == ExternalNode) {
        const Json &e = s->externals[s->nodes[i].a];
        return {Store::storeOf(e).get(), Store::indexOf(e)};
    }
    return {s, i};
}

inline Ref refOf(const Json &j)
{
    return resolve(Store::storeOf(j).get(), Store::indexOf(j));
}

// The structure met outside strings up to a point of a text: with it, the room
// the values between two points may take is bounded (see Bounds).
struct Marks
{
    quint32 opens = 0;  // '['
    quint32 commas = 0; // ','
    quint32 colons = 0; // ':'
};

// The longest array at the top of a document (the root itself, or an array
// member of the root object): where it opens and closes, how deep its elements
// lie, and the commas between them with the structure met before each. Found
// by a quick pass that knows strings (and their escapes) and nesting and
// nothing else, so on a text that is not JSON its answer may be wrong: the
// reading in parts is checked as it goes.
struct TopArray
{
    qsizetype open = -1;
    qsizetype close = -1;
    int depth = 0;
    std::vector<qsizetype> commas;
    std::vector<Marks> marks; // before each of the commas
    Marks atOpen;
    Marks atClose;
};

// How the quick pass reads: sixteen and 64 bytes at a time where it can, or
// byte by byte throughout (the plain reading the other is checked against).
enum class TopArrayScan : bool { ByteByByte, Blocks };
std::optional<TopArray> longestTopArray(const char *text, qsizetype size, TopArrayScan scan = TopArrayScan::Blocks);
// The same answer, the text read in two halves at once on the pool's threads
// (Spread::run) from a cut past its middle where one is likely to lie between
// two elements, or from `cut`; a cut the first half's reading belies costs the
// second half's reading.
std::optional<TopArray> longestTopArrayInHalves(const char *text, qsizetype size, qsizetype cut = -1);
// The first top array still open `within` bytes past where it opens, read as
// the quick pass reads but only that far, and at most `lookBytes` into the
// text: its `open` and `depth` (nothing else is filled). Nothing when no such
// array opens there.
std::optional<TopArray> firstLongTopArray(const char *text, qsizetype size, qsizetype within, qsizetype lookBytes);
// Where the long array opened at `open` may be cut into `count` parts: a
// comma before each part but the first, guessed from how the array's first
// element starts (Core/JsonQuickPass.cpp), for the parts' reading to check;
// nothing when the elements do not start so or a cut is not found.
std::optional<std::vector<qsizetype>> guessedCuts(const char *text, qsizetype size, qsizetype open, int count);
// One such cut, the first likely one at or past `from`; -1 when none is found.
qsizetype guessedCut(const char *text, qsizetype size, qsizetype open, qsizetype from);
// How far past `from` guessing a cut looks for one (as spreadSized() takes it),
// and how far past that stretch it may read still: an element's start after the
// comma it finds there.
constexpr qsizetype GuessCutBytes = 64 * 1024;
constexpr qsizetype GuessedCutPast = 1024;
// The '[', '{', ',' and ':' bytes of a stretch, those inside strings too: more
// than the structure there (see Bounds), never less.
struct RawMarks
{
    quint32 opens = 0;  // '['
    quint32 braces = 0; // '{'
    quint32 commas = 0; // ','
    quint32 colons = 0; // ':'
};
RawMarks rawMarks(const char *text, qsizetype size);

// The reading of a long array in parts (Core/JsonParser.cpp), the pieces it
// shares with the joining of the parts (Core/JsonParts.cpp).

// Where a part's texts that were decoded into its own buffer are named: the
// string nodes and the member names whose offsets point there, to be moved by
// where that buffer lands in the document's.
struct OwnSites
{
    std::vector<quint32> nodes;
    std::vector<quint32> members;
};

// One part of a long array read on its own, straight into the room the
// document's store keeps for it (its nodes, items, members and look-up tables
// lie where they stay, numbered as the document's), over the same input (so
// text offsets are the document's). Only its decoded texts go to a buffer of
// its own, which joins the document's in order.
struct ArrayPart
{
    qsizetype from = 0; // just after the '[' or the ',' before the part's first element
    qsizetype to = 0;   // the ',' after its last element, or the array's ']'
    Store store;
    std::vector<quint32> elements;
    OwnSites sites;
    bool failed = false;
    quint32 ownBase = 0; // where its decoded texts start in the document's buffer
};

// The long array of a document read in parts: where it opens, where it closes,
// how deep its elements lie, and its parts in order.
struct Splice
{
    qsizetype open = 0;
    qsizetype close = 0;
    int depth = 0;
    std::vector<std::unique_ptr<ArrayPart>> parts;
    bool done = false; // the reader met the array and took the parts
};

// Upper bounds on what the values between two points make, in the store's
// entries. Every value but the first is preceded by a '[', a ',' or a ':';
// every member by a ':', and an object given a look-up table (over SmallMin
// members) takes one more member and at most four index words per member.
// Array elements are items, but for the part's own (the first and those after
// a ',' of the part's level). Where the '{' are counted too (ofRaw), the values
// are fewer: every value but the first is an array's element, after a '[' or a
// ',', or a member's, and each member comes after a '{' or a ','. A list of
// objects then has about half the nodes' bound, and so half the room its parts
// leave unfilled between them, which in huge pages is memory written all the same.
struct Bounds
{
    quint64 nodes = 0;
    quint64 items = 0;
    quint64 members = 0;
    quint64 index = 0;

    void add(const Bounds &b)
    {
        nodes += b.nodes;
        items += b.items;
        members += b.members;
        index += b.index;
    }

    static Bounds between(const Marks &a, const Marks &b)
    {
        const quint64 opens = b.opens - a.opens;
        const quint64 commas = b.commas - a.commas;
        const quint64 colons = b.colons - a.colons;
        return {1 + opens + commas + colons, opens + commas, colons + colons / (SmallMin + 1) + 1, 4 * colons};
    }

    static Bounds ofRaw(const RawMarks &m)
    {
        const quint64 opens = m.opens;
        const quint64 commas = m.commas;
        const quint64 colons = m.colons;
        return {1 + opens + m.braces + commas, opens + commas, colons + colons / (SmallMin + 1) + 1, 4 * colons};
    }
};

// Gives each part its room in the document's store, in order after one
// another, and room after them for the reader of the whole; false when the
// bounds do not fit the store's 32-bit positions or the memory.
bool lendRoom(Store &store, Splice &splice, const std::vector<Bounds> &bounds, qsizetype restBytes, quint64 elements);
// Reads a part's elements into its room; false when they do not read (a cut
// inside an element, a fault, a part that outgrew its room, no memory). The
// part that runs on to the text's end (`closing`) reads up to the array's
// close, and answers where it lies in `close`.
bool readPart(ArrayPart &part, int depth, bool closing, qsizetype *close);
// Joins the parts read and reads the document around them, its long array
// spliced from them; `unread` are the bytes it reads itself. Its root, or
// nothing when it does not read so.
std::optional<quint32> readSpliced(Store &store, Splice &splice, qsizetype unread);
// The tree of a store read (Core/JsonParser.cpp): its arrays squeezed, let go
// of in the pool when large.
Json treeOf(std::unique_ptr<Store> store, quint32 root);

// The document read with its longest top array in parts at once on the pool's
// threads (Core/JsonSpread.cpp): the cuts guessed, or found by the quick pass;
// nothing when it is not worth it or a part does not read, and the caller
// reads the document in one piece (which reports the fault, if any). What a
// reading that failed on the way read stays in the store.
std::optional<quint32> readGuessed(Store &store);
std::optional<quint32> readSpread(Store &store);

// Where the array or object opening at `open` closes, its strings and their
// escapes passed over as a value left unread is (Core/JsonUnread.cpp): the
// closing bracket or brace (which kind closes which is not checked), none
// when none does before `end`; `tooDeep`, the bracket that opens more than
// `room` levels deep, when one does first.
struct UnreadClose
{
    const char *close = nullptr;
    const char *tooDeep = nullptr;
};
UnreadClose closeOfUnread(const char *open, const char *end, int room);

// Texts below this size are never read in parts (Core/JsonParser.cpp).
constexpr qsizetype SpreadBytes = 512 * 1024;
// How far into the text the long array read in parts with guessed cuts may
// open, and how far past that it must still be open to be taken for the long one.
constexpr qsizetype GuessLookBytes = 16 * 1024;
constexpr qsizetype GuessLongBytes = 64 * 1024;
// Those sizes, GuessCutBytes and the least share of a part (Core/JsonParser.cpp,
// Core/JsonArriving.cpp), as a reading takes them: divided by the divisor set,
// 1 unless a fuzz run made them small, so that its texts of kilobytes are read
// in parts, while they are written too, along every path a long answer's
// megabytes take. Other reaches (the quick pass's look for a middle) are left
// as they are: each is cut to the text's end.
qsizetype spreadSized(qsizetype bytes);
// Once, before any text is read.
void setSpreadDivisor(int divisor);

// lendRoom()'s two steps, for parts planned one after another: the room for
// all of them (`total`), then each part's, `from` the end of those before it.
bool reserveRoom(Store &store, const Bounds &total, qsizetype restBytes, quint64 elements);
void lendPart(Store &store, ArrayPart &part, const Bounds &from, const Bounds &bounds);
// Joins the parts' decoded texts, in order, at the start of the document's
// (still empty) buffer, at once. False when they would not fit.
bool joinParts(Store &s, Splice &splice);

// UTF-8 validation with the "maximal subpart" rule: returns the length of the
// well-formed sequence starting at p, or minus the length of the ill-formed prefix
// that is to become one U+FFFD. p < end.
inline int utf8Sequence(const uchar *p, const uchar *end)
{
    const uchar c = p[0];
    if (c < 0x80)
        return 1;
    int need;
    uchar lo = 0x80, hi = 0xbf;
    if (c >= 0xc2 && c <= 0xdf) {
        need = 1;
    } else if (c >= 0xe0 && c <= 0xef) {
        need = 2;
        if (c == 0xe0)
            lo = 0xa0;
        else if (c == 0xed)
            hi = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        need = 3;
        if (c == 0xf0)
            lo = 0x90;
        else if (c == 0xf4)
            hi = 0x8f;
    } else {
        return -1;
    }
    int i = 1;
    for (; i <= need; ++i) {
        if (p + i >= end)
            return -i;
        const uchar b = p[i];
        if (b < lo || b > hi)
            return -i;
        lo = 0x80;
        hi = 0xbf;
    }
    return need + 1;
}

// Appends to a byte array through a pointer: the array is grown ahead, by
// doubling, and cut to what was written by done(). A call of Qt's append per
// piece cost more than the piece: a decoded text is runs and escapes of a few
// bytes each. After a fault the array is left longer; its store is let go then.
class Appender
{
public:
    explicit Appender(QByteArray &out) : out_(out), used_(out.size()) {}

    void append(const char *bytes, qsizetype n)
    {
        std::memcpy(room(n), bytes, size_t(n));
        used_ += n;
    }
    void append(char c)
    {
        *room(1) = c;
        ++used_;
    }
    // The array as long as what was written, for a writer of its own; taken
    // back by took() after it.
    QByteArray &array()
    {
        out_.resize(used_);
        return out_;
    }
    void took() { used_ = out_.size(); }
    qsizetype size() const { return used_; }
    void done() { out_.resize(used_); }

private:
    char *room(qsizetype n)
    {
        if (out_.size() - used_ < n)
            out_.resize(std::max(used_ + n, out_.size() * 2 + 64));
        return out_.data() + used_;
    }

    QByteArray &out_;
    qsizetype used_;
};

// Appends bytes to out, replacing each ill-formed UTF-8 sequence by U+FFFD.
void appendRepairedUtf8(QByteArray &out, const char *begin, const char *end);

// Appends the UTF-8 form of UTF-16 text; unpaired surrogates become U+FFFD.
void appendUtf8(QByteArray &out, QStringView text);

// Whether valid UTF-8 text holds a byte the writer must escape.
bool needsEscape(QByteArrayView utf8);

// A string node's text as JObj's getters hand it out (shared within a
// JsonTextShare scope), and a number's or a string's decimal as JObj::dec reads
// it; for readers of a tree in place (Core/JsonCursor.h).
QString getterTextOf(QByteArrayView utf8);
// The shared copies of this thread's JsonTextShare scope (null outside one),
// and the copy getterTextOf would hand out from them, or null where it would
// make one.
JsonTextShare::Table *sharedTextTable();
const QString *sharedTextOf(JsonTextShare::Table *table, QByteArrayView utf8);
std::optional<Decimal> decimalOf(QByteArrayView text);

} // namespace JsonInternal
