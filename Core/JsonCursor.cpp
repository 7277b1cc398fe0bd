#include "Core/JsonCursor.h"

#include "Core/JsonInternal.h"

#include <bit>
#include <cstring>
#include <memory>
#include <tuple>
#include <utility>

using namespace JsonInternal;

namespace {

// The cache lines of an object's text fetched ahead from its first name on.
constexpr int TEXT_LINES = 6;

const Store *storeOfOwner(const Json *owner)
{
    return owner ? Store::storeOf(*owner).get() : nullptr;
}

} // namespace

JsonCursor::JsonCursor(const Json &node) : JsonCursor(&node, storeOfOwner(&node), Store::indexOf(node)) {}

// A held node of another store is looked through: the cursor goes on in the
// tree that holds it, whose handle the holding store keeps.
JsonCursor::JsonCursor(const Json *owner, const Store *store, quint32 index)
    : owner_(owner), store_(store), index_(index)
{
    const Store *s = store_;
    while (s && s->nodes[index_].kind == ExternalNode) {
        owner_ = &s->externals[s->nodes[index_].a];
        index_ = Store::indexOf(*owner_);
        s = storeOfOwner(owner_);
    }
    if (!s)
        owner_ = nullptr;
    store_ = s;
}

Json::Kind JsonCursor::kind() const
{
    const Store *s = store_;
    return s ? Json::Kind(s->nodes[index_].kind) : Json::Kind::Null;
}

qsizetype JsonCursor::size() const
{
    const Store *s = store_;
    if (!s)
        return 0;
    const Node &n = s->nodes[index_];
    return n.kind == ObjNode || n.kind == ArrNode ? qsizetype(n.b) : 0;
}

QByteArrayView JsonCursor::nameAt(qsizetype i) const
{
    const Store *s = store_;
    return s->key(s->members[s->nodes[index_].a + quint32(i)]);
}

JsonCursor JsonCursor::valueAt(qsizetype i) const
{
    const Store *s = store_;
    return JsonCursor(owner_, s, s->members[s->nodes[index_].a + quint32(i)].value);
}

JsonCursor JsonCursor::at(qsizetype i) const
{
    const Store *s = store_;
    return JsonCursor(owner_, s, s->items[s->nodes[index_].a + quint32(i)]);
}

QString JsonCursor::text() const
{
    const Store *s = store_;
    if (!s || s->nodes[index_].kind != StrNode)
        return QString();
    return getterTextOf(s->text(s->nodes[index_]));
}

std::optional<QString> JsonCursor::str() const
{
    const Store *s = store_;
    if (!s || s->nodes[index_].kind != StrNode)
        return std::nullopt;
    return getterTextOf(s->text(s->nodes[index_]));
}

std::optional<Decimal> JsonCursor::dec() const
{
    const Store *s = store_;
    if (!s)
        return std::nullopt;
    const Node &n = s->nodes[index_];
    switch (n.kind) {
    case NumNode:
        return decimalOf(s->text(n)).value_or(Decimal());
    case StrNode:
        return decimalOf(s->text(n));
    default:
        return std::nullopt;
    }
}

QByteArrayView JsonCursor::utf8() const
{
    const Store *s = store_;
    if (!s || s->nodes[index_].kind != StrNode)
        return {};
    return s->text(s->nodes[index_]);
}

QByteArrayView JsonCursor::kept() const
{
    const Store *s = store_;
    if (!s || s->nodes[index_].kind != StrNode || !(s->nodes[index_].flags & KeptText))
        return {};
    return s->text(s->nodes[index_]);
}

bool JsonCursor::boolValue() const
{
    const Store *s = store_;
    return s && s->nodes[index_].kind == BoolNode && s->nodes[index_].a;
}

Json JsonCursor::node() const
{
    if (!owner_)
        return Json();
    return Store::handle(Store::storeOf(*owner_), index_);
}

std::optional<JObj> JsonCursor::asObj() const
{
    return isObj() ? node().asObj() : std::nullopt;
}

void JsonCursor::fetchAhead(const Json &node, Ahead step)
{
    const Store *s = Store::storeOf(node).get();
    if (!s)
        return;
    const quint32 index = Store::indexOf(node);
    const Node *n = &s->nodes[index];
    if (step == Ahead::Node) {
        __builtin_prefetch(n);
        return;
    }
    if (n->kind != ObjNode || n->b == 0)
        return;
    const Member *first = &s->members[n->a];
    if (step == Ahead::Members) {
        // The members, and the nodes after the object's, where a parse puts
        // its values.
        const auto *members = reinterpret_cast<const char *>(first);
        const auto *values = reinterpret_cast<const char *>(n + 1);
        for (quint32 at = 0; at < n->b * quint32(sizeof(Member)); at += 64) {
            __builtin_prefetch(members + at);
            __builtin_prefetch(values + at);
        }
        return;
    }
    if (first->keyLen == KeyDropped)
        return;
    const char *text = s->keyData(*first);
    for (int line = 0; line < TEXT_LINES; ++line)
        __builtin_prefetch(text + line * 64);
}

namespace {

// Eight bytes of plain ASCII at p written as their eight UTF-16 units at out.
[[gnu::always_inline]] inline void widenEight(const uchar *p, char16_t *out)
{
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
#else
    for (int i = 0; i < 8; ++i)
        out[i] = p[i];
#endif
}

constexpr quint64 HIGH_BITS = 0x8080808080808080ull;

// The UTF-16 form of valid UTF-8 (as every string of a tree is), written at
// out, as QString::fromUtf8 makes it: a byte order mark at the very start is
// dropped. Answers the end of what was written. Eight bytes are looked at
// together where the text has them: plain ASCII (ids, numbers, dates, mail
// addresses) goes eight at a time, and a word of Hebrew letters, two bytes
// each, in a loop of its own. The room at out holds a unit for every byte, so
// eight units may be written where fewer are kept.
char16_t *utf16Of(const uchar *p, const uchar *end, char16_t *out)
{
    if (end - p >= 3 && p[0] == 0xef && p[1] == 0xbb && p[2] == 0xbf)
        p += 3;
    while (p < end) {
        if (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            const quint64 high = word & HIGH_BITS;
            widenEight(p, out);
            if (high == 0) {
                p += 8;
                out += 8;
                continue;
            }
            const int ascii = std::countr_zero(high) >> 3;
            p += ascii;
            out += ascii;
        } else if (*p < 0x80) {
            *out++ = *p++;
            continue;
        }
        // p is at a letter of two bytes or more.
        while (end - p >= 2 && (p[0] & 0xe0) == 0xc0) {
            *out++ = char16_t(((p[0] & 0x1f) << 6) | (p[1] & 0x3f));
            p += 2;
        }
        if (p == end || *p < 0x80)
            continue;
        const uchar c = *p;
        if (c < 0xf0) {
            *out++ = char16_t(((c & 0x0f) << 12) | ((p[1] & 0x3f) << 6) | (p[2] & 0x3f));
            p += 3;
        } else {
            const char32_t u = char32_t(((c & 0x07) << 18) | ((p[1] & 0x3f) << 12) | ((p[2] & 0x3f) << 6) | (p[3] & 0x3f));
            *out++ = QChar::highSurrogate(u);
            *out++ = QChar::lowSurrogate(u);
            p += 4;
        }
    }
    return out;
}

} // namespace

JsonTextBatch::JsonTextBatch() : shared_(sharedTextTable()) {}

void JsonTextBatch::take(const JsonCursor &value, QString &into)
{
    takeText(value, into, true);
}

void JsonTextBatch::takeOwn(const JsonCursor &value, QString &into)
{
    takeText(value, into, false);
}

void JsonTextBatch::takeText(const JsonCursor &value, QString &into, bool lookShared)
{
    const Store *s = value.store_;
    if (!s || s->nodes[value.index_].kind != StrNode) {
        into = QString();
        return;
    }
    const QByteArrayView utf8 = s->text(s->nodes[value.index_]);
    if (utf8.isEmpty()) {
        into = getterTextOf(utf8);
        return;
    }
    if (lookShared) {
        if (const QString *shared = sharedTextOf(shared_, utf8)) {
            into = *shared;
            return;
        }
    }
    add(into, utf8);
}

void JsonTextBatch::add(QString &into, QByteArrayView utf8)
{
    if (count_ == ROOM)
        finish();
    pending_[count_++] = {&into, utf8.data(), utf8.size()};
    // A UTF-8 text takes at least as many bytes as its UTF-16 form takes units.
    units_ += utf8.size() + 1;
}

namespace {

// The room the texts of a scope's records are made in, on its thread: one block
// holds the texts of many records, each a QString onto its own stretch of it,
// as a record's texts share one block otherwise. A long list's part then costs
// one allocation for some tens of rows rather than one a row, and its texts lie
// packed in the order they are read, each taking the units it has and no more
// (a Hebrew letter is two bytes and one unit). The room holds its block until a
// record's texts no longer fit or the scope ends; the block is freed with the
// last of its texts.
class TextRoom
{
public:
    // Units a block holds; a record whose texts take more than a quarter of it
    // gets a block of its own.
    static constexpr qsizetype BLOCK = 2048;

    TextRoom() = default;
    TextRoom(const TextRoom &) = delete;
    TextRoom &operator=(const TextRoom &) = delete;
    ~TextRoom() { letGo(); }

    static TextRoom *ofScope()
    {
        static const char key = 0;
        return static_cast<TextRoom *>(
            JsonTextShare::kept(&key, [] { return std::shared_ptr<void>(std::make_shared<TextRoom>()); }));
    }

    // Room for `units` at most, to be taken by `holders` texts: the block and
    // where they start. The room's own hold is kept.
    std::pair<QTypedArrayData<char16_t> *, char16_t *> take(qsizetype units, int holders)
    {
        if (end_ - next_ < units) {
            letGo();
            auto [header, room] = QTypedArrayData<char16_t>::allocate(BLOCK);
            if (!header)
                qBadAlloc();
            // The room's hold, and the holders': the block is no one else's yet.
            header->ref_.storeRelaxed(1 + holders);
            header_ = header;
            next_ = room;
            end_ = room + BLOCK;
        } else {
            header_->ref_.fetchAndAddRelaxed(holders);
        }
        return {header_, next_};
    }
    // Where the texts just made ended.
    void madeUpTo(char16_t *end) { next_ = end; }

private:
    void letGo()
    {
        if (header_ && !header_->deref())
            QTypedArrayData<char16_t>::deallocate(header_);
        header_ = nullptr;
        next_ = end_ = nullptr;
    }

    QTypedArrayData<char16_t> *header_ = nullptr;
    char16_t *next_ = nullptr;
    char16_t *end_ = nullptr;
};

} // namespace

void JsonTextBatch::finish()
{
    if (count_ == 0)
        return;
    TextRoom *shared = units_ <= TextRoom::BLOCK / 4 && shared_ ? TextRoom::ofScope() : nullptr;
    QTypedArrayData<char16_t> *header;
    char16_t *room;
    if (shared) {
        std::tie(header, room) = shared->take(units_, count_);
    } else {
        std::tie(header, room) = QTypedArrayData<char16_t>::allocate(units_);
        if (!header)
            qBadAlloc();
        // The block is no one's yet: its count is set once to its holders',
        // rather than raised for each (an atomic step a text).
        header->ref_.storeRelaxed(count_);
    }
    for (int i = 0; i < count_; ++i) {
        const Pending &p = pending_[i];
        const auto *bytes = reinterpret_cast<const uchar *>(p.bytes);
        char16_t *end = utf16Of(bytes, bytes + p.size, room);
        *end = u'\0';
        *p.into = QString(QString::DataPointer(header, room, end - room));
        room = end + 1;
    }
    if (shared)
        shared->madeUpTo(room);
    count_ = 0;
    units_ = 0;
}
