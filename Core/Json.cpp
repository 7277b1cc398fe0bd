#include "Core/Json.h"

#include "Core/JsonInternal.h"

#include <QHash>
#include <QRandomGenerator>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

using namespace JsonInternal;

// ---------------------------------------------------------------------------
// Text helpers

namespace JsonInternal {

void appendRepairedUtf8(QByteArray &out, const char *begin, const char *end)
{
    const auto *p = reinterpret_cast<const uchar *>(begin);
    const auto *e = reinterpret_cast<const uchar *>(end);
    while (p < e) {
        const uchar *run = p;
        while (p < e && *p < 0x80)
            ++p;
        while (p < e) {
            const int n = utf8Sequence(p, e);
            if (n < 0)
                break;
            p += n;
        }
        out.append(reinterpret_cast<const char *>(run), p - run);
        if (p < e) {
            out.append("\xef\xbf\xbd", 3);
            p += -utf8Sequence(p, e);
        }
    }
}

void appendUtf8(QByteArray &out, QStringView text)
{
    const qsizetype old = out.size();
    out.resize(old + 3 * text.size());
    auto *d = reinterpret_cast<uchar *>(out.data()) + old;
    const char16_t *s = text.utf16();
    const char16_t *e = s + text.size();
    while (s < e) {
        char32_t c = *s++;
        if (c < 0x80) {
            *d++ = uchar(c);
        } else if (c < 0x800) {
            *d++ = uchar(0xc0 | (c >> 6));
            *d++ = uchar(0x80 | (c & 0x3f));
        } else {
            if (QChar::isSurrogate(c)) {
                if (QChar::isHighSurrogate(c) && s < e && QChar::isLowSurrogate(*s)) {
                    c = QChar::surrogateToUcs4(char16_t(c), *s++);
                    *d++ = uchar(0xf0 | (c >> 18));
                    *d++ = uchar(0x80 | ((c >> 12) & 0x3f));
                    *d++ = uchar(0x80 | ((c >> 6) & 0x3f));
                    *d++ = uchar(0x80 | (c & 0x3f));
                    continue;
                }
                c = 0xfffd;
            }
            *d++ = uchar(0xe0 | (c >> 12));
            *d++ = uchar(0x80 | ((c >> 6) & 0x3f));
            *d++ = uchar(0x80 | (c & 0x3f));
        }
    }
    out.resize(reinterpret_cast<char *>(d) - out.constData());
}

bool needsEscape(QByteArrayView utf8)
{
    for (const char c : utf8) {
        if (uchar(c) < 0x20 || c == '"' || c == '\\')
            return true;
    }
    return false;
}

} // namespace JsonInternal

namespace {

// Calls f with the UTF-8 bytes of a member name, converting only when needed.
template<class F>
auto withUtf8(QAnyStringView name, F &&f)
{
    return name.visit([&](auto view) {
        using View = decltype(view);
        if constexpr (std::is_same_v<View, QStringView>) {
            const char16_t *s = view.utf16();
            const qsizetype n = view.size();
            QVarLengthArray<char, 64> buf(n);
            for (qsizetype i = 0; i < n; ++i) {
                if (s[i] >= 0x80) {
                    QByteArray utf8;
                    appendUtf8(utf8, view);
                    return f(QByteArrayView(utf8));
                }
                buf[i] = char(s[i]);
            }
            return f(QByteArrayView(buf.constData(), n));
        } else if constexpr (std::is_same_v<View, QLatin1StringView>) {
            const char *s = view.data();
            const qsizetype n = view.size();
            qsizetype i = 0;
            while (i < n && uchar(s[i]) < 0x80)
                ++i;
            if (i == n)
                return f(QByteArrayView(s, n));
            QVarLengthArray<char, 64> buf;
            for (i = 0; i < n; ++i) {
                const auto c = uchar(s[i]);
                if (c < 0x80) {
                    buf.append(char(c));
                } else {
                    buf.append(char(0xc0 | (c >> 6)));
                    buf.append(char(0x80 | (c & 0x3f)));
                }
            }
            return f(QByteArrayView(buf.constData(), buf.size()));
        } else {
            return f(QByteArrayView(view.data(), view.size()));
        }
    });
}

void appendName(QByteArray &out, QAnyStringView name)
{
    withUtf8(name, [&](QByteArrayView bytes) {
        appendRepairedUtf8(out, bytes.data(), bytes.data() + bytes.size());
        return 0;
    });
}

QString toQString(QByteArrayView utf8)
{
    return QString::fromUtf8(utf8);
}

// Texts up to this many bytes are shared within a JsonTextShare scope; longer
// ones (descriptions, notes) rarely repeat.
constexpr quint32 SharedMax = 24;
constexpr quint32 SharedSlots = 512;

struct SharedText
{
    quint32 len = 0;
    quint32 seen = 0; // the hash of the last text met here and not kept
    char bytes[SharedMax];
    QString text;
};

} // namespace

struct JsonTextShare::Table
{
    SharedText slots[SharedSlots];
    std::vector<std::pair<const void *, std::shared_ptr<void>>> kept;
};

namespace {

thread_local JsonTextShare::Table *sharedTexts = nullptr;

// The scope's copy of a text, when it keeps one: a slot keeps a text met twice
// in a row among those that hash to it, so ids and names met once cost a look
// and no copy. Null when the text is its reader's own to make.
const QString *sharedCopy(JsonTextShare::Table *table, QByteArrayView utf8)
{
    const auto len = quint32(utf8.size());
    if (!table || len == 0 || len > SharedMax)
        return nullptr;
    const quint32 hash = smallHash(utf8.data(), len);
    SharedText &slot = table->slots[hash & (SharedSlots - 1)];
    if (slot.len == len && sameBytes(slot.bytes, utf8.data(), len))
        return &slot.text;
    // The hash's high bits, never 0, stand for the text met last.
    const quint32 mark = (hash >> 9) | 0x80000000u;
    if (slot.seen != mark) {
        slot.seen = mark;
        return nullptr;
    }
    slot.text = QString::fromUtf8(utf8);
    slot.len = len;
    std::memcpy(slot.bytes, utf8.data(), len);
    return &slot.text;
}

// A text handed out by a getter: the scope's copy when there is one.
QString getterText(QByteArrayView utf8)
{
    if (const QString *shared = sharedCopy(sharedTexts, utf8))
        return *shared;
    return QString::fromUtf8(utf8);
}

} // namespace

// Never throws: without the room for a table, texts are simply not shared.
JsonTextShare::JsonTextShare() : table_(new (std::nothrow) Table()), was_(sharedTexts)
{
    sharedTexts = table_.get();
}

JsonTextShare::~JsonTextShare()
{
    sharedTexts = was_;
}

void *JsonTextShare::kept(const void *key, std::shared_ptr<void> (*make)())
{
    Table *table = sharedTexts;
    if (!table)
        return nullptr;
    for (const auto &[owner, room] : table->kept) {
        if (owner == key)
            return room.get();
    }
    table->kept.emplace_back(key, make());
    return table->kept.back().second.get();
}

// ---------------------------------------------------------------------------
// Store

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
};

// The rooms kept, the one let go of last at the end: a tree's arrays go in the
// reverse of the order the next parse asks for its arrays again, so each gets
// the room that array had, about the size it needs.
std::mutex keptLock;
std::array<KeptRoom, KeptRooms> keptRooms;
int keptCount = 0;

// The room let go of last, made `bytes` long; null when none is kept.
void *takeKeptRoom(size_t bytes)
{
    KeptRoom taken;
    {
        const std::lock_guard locked(keptLock);
        if (keptCount == 0)
            return nullptr;
        taken = std::exchange(keptRooms[size_t(--keptCount)], KeptRoom());
    }
    if (taken.bytes == bytes)
        return taken.room;
    void *moved = mremap(taken.room, taken.bytes, bytes, MREMAP_MAYMOVE);
    if (moved != MAP_FAILED)
        return moved;
    munmap(taken.room, taken.bytes);
    return nullptr;
}

} // namespace

void *mapRoom(size_t bytes, RoomPages pages)
{
    if (pages == RoomPages::Huge) {
        if (void *kept = takeKeptRoom(bytes))
            return kept;
    }
    void *room = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (room == MAP_FAILED)
        return nullptr;
    // A request only: without huge pages the room is as malloc's would be.
    if (pages == RoomPages::Huge)
        madvise(room, bytes, MADV_HUGEPAGE);
    return room;
}

void *remapRoom(void *room, size_t bytes, size_t newBytes)
{
    void *moved = mremap(room, bytes, newBytes, MREMAP_MAYMOVE);
    return moved == MAP_FAILED ? nullptr : moved;
}

void unmapRoom(void *room, size_t bytes, RoomPages pages)
{
    if (pages == RoomPages::Huge && bytes <= KeptRoomMax) {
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
            keptRooms[size_t(keptCount++)] = KeptRoom{room, bytes};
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

namespace {

// Builds the store of one hand-made node. Scalars handed in are copied into the
// new store; arrays and objects are held as they are (they are immutable).
class Builder
{
public:
    Builder() : s(std::make_shared<Store>()) {}

    quint32 addText(NodeKind kind, QByteArrayView utf8, bool repair)
    {
        const qsizetype at = s->own.size();
        if (repair)
            appendRepairedUtf8(s->own, utf8.data(), utf8.data() + utf8.size());
        else
            s->own.append(utf8);
        return addTextAt(kind, at);
    }

    quint32 addText(NodeKind kind, QStringView text)
    {
        const qsizetype at = s->own.size();
        appendUtf8(s->own, text);
        return addTextAt(kind, at);
    }

    quint32 addCopy(const Json &value)
    {
        const Ref r = refOf(value);
        const Node *n = r.node();
        if (!n) {
            s->nodes.push_back(Node{NullNode, 0, 0, 0, 0});
        } else if (n->kind == NumNode || n->kind == StrNode) {
            const qsizetype at = s->own.size();
            s->own.append(r.store->text(*n));
            checkSize();
            const auto kept = quint8(n->flags & (NeedsEscape | CheckedNumber));
            s->nodes.push_back(Node{n->kind, quint8(InOwn | kept), 0, quint32(at), n->b});
        } else if ((n->kind == ArrNode || n->kind == ObjNode) && n->b != 0) {
            s->nodes.push_back(Node{ExternalNode, 0, 0, quint32(s->externals.size()), 0});
            s->externals.push_back(value);
        } else {
            s->nodes.push_back(Node{n->kind, 0, 0, n->kind == BoolNode ? n->a : 0, 0});
        }
        return quint32(s->nodes.size() - 1);
    }

    Member nameAt(qsizetype at)
    {
        checkSize();
        const QByteArrayView key(s->own.constData() + at, s->own.size() - at);
        return Member{quint32(at), quint32(key.size()) | KeyInOwn | (needsEscape(key) ? KeyNeedsEscape : 0), 0};
    }

    Json finish(quint32 root = 0) { return Store::handle(std::shared_ptr<const Store>(std::move(s)), root); }

    std::shared_ptr<Store> s;

private:
    quint32 addTextAt(NodeKind kind, qsizetype at)
    {
        checkSize();
        const QByteArrayView bytes(s->own.constData() + at, s->own.size() - at);
        const quint8 flags = InOwn | (kind == StrNode && needsEscape(bytes) ? NeedsEscape : 0);
        s->nodes.push_back(Node{kind, flags, 0, quint32(at), quint32(bytes.size())});
        return quint32(s->nodes.size() - 1);
    }

    void checkSize() const
    {
        // Offsets are 30 bits wide; hand-made texts never come near that.
        Q_ASSERT(s->own.size() <= MaxBytes);
        if (s->own.size() > MaxBytes)
            qFatal("JSON text too large");
    }
};

Json makeObject(qsizetype count, auto &&pairAt)
{
    if (count == 0)
        return JObj();
    Builder b;
    b.s->nodes.push_back(Node{ObjNode, 0, 0, 0, 0});
    std::vector<Member> scratch;
    scratch.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype at = b.s->own.size();
        const Json *value = pairAt(i, b.s->own);
        if (!value)
            continue;
        Member m = b.nameAt(at);
        m.value = b.addCopy(*value);
        scratch.push_back(m);
    }
    if (scratch.empty())
        return JObj();
    b.s->closeObject(0, scratch.data(), quint32(scratch.size()));
    return b.finish();
}

} // namespace

// ---------------------------------------------------------------------------
// Writer

namespace {

// Escape of each byte: 0 copies it, 'u' writes \u00xx, any other is the letter
// written after a backslash.
constexpr auto EscapeTable = [] {
    std::array<char, 256> t{};
    for (int c = 0; c < 0x20; ++c)
        t[c] = 'u';
    t['\t'] = 't';
    t['\n'] = 'n';
    t['\r'] = 'r';
    t['"'] = '"';
    t['\\'] = '\\';
    return t;
}();

// How many bytes from s (at most n) are copied as they are: up to the first
// quote, backslash or control byte.
qsizetype plainRun(const char *s, qsizetype n)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; n - i >= 16; i += 16) {
        if (const unsigned special = escapeBits(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i))))
            return i + __builtin_ctz(special);
    }
#endif
    while (i < n && !EscapeTable[uchar(s[i])])
        ++i;
    return i;
}

// RFC 8259's number, the parser's grammar: a hand-made literal (Json::num) may
// be any text, and a peer refuses a document holding one that is not a number.
bool isJsonNumber(QByteArrayView t)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digits = [&] {
        const qsizetype from = i;
        while (i < n && uchar(t[i] - '0') < 10)
            ++i;
        return i - from;
    };
    if (i < n && t[i] == '-')
        ++i;
    const char first = i < n ? t[i] : 0;
    const qsizetype whole = digits();
    if (whole == 0 || (whole > 1 && first == '0'))
        return false;
    if (i < n && t[i] == '.') {
        ++i;
        if (digits() == 0)
            return false;
    }
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == n;
}

// What the writer puts for a literal that is no RFC number: the decimal it
// reads as ("012" as 12), else null, never the text itself.
QByteArray numberInPlaceOf(QByteArrayView t)
{
    const auto d = Decimal::strict(QStringView(QString::fromUtf8(t)));
    return d ? d->toString().toLatin1() : QByteArrayLiteral("null");
}

// Length of the written form of a node, so that the writer allocates once.
qsizetype measure(const Store *s, quint32 i)
{
    const Ref r = resolve(s, i);
    if (!r.store)
        return 4;
    s = r.store;
    const Node &n = s->nodes[r.index];
    auto quoted = [](const char *text, qsizetype len, bool escape) {
        qsizetype size = len + 2;
        if (escape) {
            for (qsizetype k = 0; k < len; ++k) {
                const char e = EscapeTable[uchar(text[k])];
                size += e == 'u' ? 5 : e ? 1 : 0;
            }
        }
        return size;
    };
    switch (n.kind) {
    case NullNode:
        return 4;
    case BoolNode:
        return n.a ? 4 : 5;
    case NumNode:
        if (!(n.flags & CheckedNumber) && !isJsonNumber(QByteArrayView(s->textData(n), n.b)))
            return numberInPlaceOf(QByteArrayView(s->textData(n), n.b)).size();
        return n.b;
    case StrNode:
        return quoted(s->textData(n), n.b, n.flags & NeedsEscape);
    case ArrNode: {
        qsizetype size = 2 + (n.b ? n.b - 1 : 0);
        const quint32 *items = s->items.data() + n.a;
        for (quint32 k = 0; k < n.b; ++k)
            size += measure(s, items[k]);
        return size;
    }
    case ObjNode: {
        qsizetype size = 2 + (n.b ? n.b - 1 : 0) + n.b;
        const Member *m = s->members.data() + n.a;
        for (quint32 k = 0; k < n.b; ++k)
            size += quoted(s->keyData(m[k]), Store::keyLen(m[k]), m[k].keyLen & KeyNeedsEscape) + measure(s, m[k].value);
        return size;
    }
    }
    return 0;
}

class Writer
{
public:
    Writer(QByteArray &out, qsizetype expected) : out_(out)
    {
        const qsizetype used = out_.size();
        out_.resize(used + std::max<qsizetype>(expected, 16));
        p_ = out_.data() + used;
        end_ = out_.data() + out_.size();
    }
    ~Writer() { out_.resize(p_ - out_.constData()); }

    void put(char c)
    {
        need(1);
        *p_++ = c;
    }
    void put(const char *s, qsizetype n)
    {
        need(n);
        copy(p_, s, n);
        p_ += n;
    }

    void quoted(const char *s, qsizetype n, bool escape)
    {
        if (!escape) {
            need(n + 2);
            *p_++ = '"';
            copy(p_, s, n);
            p_ += n;
            *p_++ = '"';
            return;
        }
        put('"');
        static const char hex[] = "0123456789abcdef";
        while (n > 0) {
            // A run copied as it is, then the one byte that stopped it, escaped.
            const qsizetype run = plainRun(s, n);
            put(s, run);
            s += run;
            n -= run;
            if (n == 0)
                break;
            const auto c = uchar(*s++);
            --n;
            const char e = EscapeTable[c];
            need(6);
            if (e == 'u') {
                std::memcpy(p_, "\\u00", 4);
                p_[4] = hex[c >> 4];
                p_[5] = hex[c & 15];
                p_ += 6;
            } else {
                p_[0] = '\\';
                p_[1] = e;
                p_ += 2;
            }
        }
        put('"');
    }

    void node(const Store *s, quint32 i)
    {
        const Ref r = resolve(s, i);
        if (!r.store) {
            put("null", 4);
            return;
        }
        s = r.store;
        const Node &n = s->nodes[r.index];
        switch (n.kind) {
        case NullNode:
            put("null", 4);
            break;
        case BoolNode:
            if (n.a)
                put("true", 4);
            else
                put("false", 5);
            break;
        case NumNode:
            if ((n.flags & CheckedNumber) || isJsonNumber(QByteArrayView(s->textData(n), n.b))) {
                put(s->textData(n), n.b);
            } else {
                const QByteArray shown = numberInPlaceOf(QByteArrayView(s->textData(n), n.b));
                put(shown.constData(), shown.size());
            }
            break;
        case StrNode:
            quoted(s->textData(n), n.b, n.flags & NeedsEscape);
            break;
        case ArrNode: {
            put('[');
            const quint32 *items = s->items.data() + n.a;
            for (quint32 k = 0; k < n.b; ++k) {
                if (k)
                    put(',');
                node(s, items[k]);
            }
            put(']');
            break;
        }
        case ObjNode: {
            put('{');
            const Member *m = s->members.data() + n.a;
            for (quint32 k = 0; k < n.b; ++k) {
                if (k)
                    put(',');
                quoted(s->keyData(m[k]), Store::keyLen(m[k]), m[k].keyLen & KeyNeedsEscape);
                put(':');
                node(s, m[k].value);
            }
            put('}');
            break;
        }
        }
    }

private:
    // Most texts written are names, numbers and short strings: copied by a
    // few overlapping words, within the n bytes at either end, rather than by
    // a call of memcpy.
    [[gnu::always_inline]] static void copy(char *d, const char *s, qsizetype n)
    {
        if (n > 16) {
            std::memcpy(d, s, size_t(n));
        } else if (n >= 8) {
            copyEnds<quint64>(d, s, n);
        } else if (n >= 4) {
            copyEnds<quint32>(d, s, n);
        } else if (n > 0) {
            // Up to three bytes: the first, the middle and the last are all of them.
            const char first = s[0];
            const char middle = s[n / 2];
            const char last = s[n - 1];
            d[0] = first;
            d[n / 2] = middle;
            d[n - 1] = last;
        }
    }

    // The first and the last word of n bytes, sizeof(Word) <= n <= 2 * sizeof(Word).
    template<class Word>
    [[gnu::always_inline]] static void copyEnds(char *d, const char *s, qsizetype n)
    {
        Word head;
        Word tail;
        std::memcpy(&head, s, sizeof(Word));
        std::memcpy(&tail, s + n - qsizetype(sizeof(Word)), sizeof(Word));
        std::memcpy(d, &head, sizeof(Word));
        std::memcpy(d + n - qsizetype(sizeof(Word)), &tail, sizeof(Word));
    }

    void need(qsizetype n)
    {
        if (end_ - p_ < n)
            grow(n);
    }
    void grow(qsizetype n)
    {
        const qsizetype used = p_ - out_.constData();
        out_.resize(std::max(used + n, out_.size() * 2));
        p_ = out_.data() + used;
        end_ = out_.data() + out_.size();
    }

    QByteArray &out_;
    char *p_;
    char *end_;
};

} // namespace

// ---------------------------------------------------------------------------
// Json

Json::Json() = default;

Json Json::null()
{
    return Json();
}

Json Json::boolean(bool value)
{
    return Json(Store::constants(), value ? Store::ConstTrue : Store::ConstFalse);
}

Json Json::str(const QString &value)
{
    Builder b;
    b.addText(StrNode, QStringView(value));
    return b.finish();
}

Json Json::num(const QString &literal)
{
    Builder b;
    b.addText(NumNode, QStringView(literal));
    return b.finish();
}

Json::Kind Json::kind() const
{
    return store_ ? Kind(store_->nodes[index_].kind) : Kind::Null;
}

bool Json::boolValue() const
{
    return store_ && store_->nodes[index_].kind == BoolNode && store_->nodes[index_].a;
}

QString Json::strValue() const
{
    if (!isStr())
        return {};
    return toQString(store_->text(store_->nodes[index_]));
}

QString Json::literal() const
{
    if (!isNum())
        return {};
    return toQString(store_->text(store_->nodes[index_]));
}

std::optional<JObj> Json::asObj() const
{
    if (!isObj())
        return std::nullopt;
    return JObj(*this);
}

std::optional<JArr> Json::asArr() const
{
    if (!isArr())
        return std::nullopt;
    return JArr(*this);
}

QByteArray Json::description() const
{
    QByteArray out;
    writeTo(out);
    return out;
}

void Json::writeTo(QByteArray &out) const
{
    // A whole parsed text needs no measuring walk: its own length is room enough
    // (the writer grows should escapes say otherwise).
    const bool whole = store_ && index_ == store_->root && store_->externals.empty();
    Writer w(out, whole ? store_->input.size() : measure(store_.get(), index_));
    w.node(store_.get(), index_);
}

namespace {

bool sameBytes(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && (a.isEmpty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

bool sameTree(Ref x, Ref y)
{
    if (x.store == y.store && x.index == y.index)
        return true;
    const quint8 kind = x.kind();
    if (kind != y.kind())
        return false;
    const Node *n = x.node();
    const Node *o = y.node();
    switch (kind) {
    case NullNode:
        return true;
    case BoolNode:
        return n->a == o->a;
    case NumNode:
    case StrNode:
        return sameBytes(x.store->text(*n), y.store->text(*o));
    case ArrNode: {
        if (n->b != o->b)
            return false;
        const quint32 *xi = x.store->items.data() + n->a;
        const quint32 *yi = y.store->items.data() + o->a;
        for (quint32 k = 0; k < n->b; ++k) {
            if (!sameTree(resolve(x.store, xi[k]), resolve(y.store, yi[k])))
                return false;
        }
        return true;
    }
    case ObjNode: {
        if (n->b != o->b)
            return false;
        const Member *xm = x.store->members.data() + n->a;
        const Member *ym = y.store->members.data() + o->a;
        for (quint32 k = 0; k < n->b; ++k) {
            if (!sameBytes(x.store->key(xm[k]), y.store->key(ym[k]))
                || !sameTree(resolve(x.store, xm[k].value), resolve(y.store, ym[k].value)))
                return false;
        }
        return true;
    }
    }
    return false;
}

} // namespace

bool operator==(const Json &a, const Json &b)
{
    return sameTree(refOf(a), refOf(b));
}

size_t qHash(const Json &node, size_t seed)
{
    return qHash(node.description(), seed);
}

// ---------------------------------------------------------------------------
// JArr

JArr::JArr() : Json(Store::constants(), Store::ConstArr) {}

JArr::JArr(const QList<Json> &list) : JArr()
{
    if (list.isEmpty())
        return;
    Builder b;
    b.s->nodes.push_back(Node{ArrNode, 0, 0, 0, 0});
    b.s->items.reserve(list.size());
    for (const Json &e : list) {
        const quint32 item = b.addCopy(e);
        b.s->items.push_back(item);
    }
    b.s->nodes[0].b = quint32(list.size());
    store_ = Store::storeOf(b.finish());
    index_ = 0;
}

qsizetype JArr::size() const
{
    return store_->nodes[index_].b;
}

Json JArr::at(qsizetype i) const
{
    const Node &n = store_->nodes[index_];
    if (i < 0 || i >= qsizetype(n.b))
        return Json();
    return Store::handle(store_, store_->items[n.a + i]);
}

QList<Json> JArr::list() const
{
    const Node &n = store_->nodes[index_];
    QList<Json> out;
    out.reserve(n.b);
    for (quint32 k = 0; k < n.b; ++k)
        out.append(Store::handle(store_, store_->items[n.a + k]));
    return out;
}

// ---------------------------------------------------------------------------
// JObj

JObj::JObj() : Json(Store::constants(), Store::ConstObj) {}

JObj::JObj(const QList<std::pair<QString, Json>> &pairs) : JObj()
{
    const Json built = makeObject(pairs.size(), [&](qsizetype i, QByteArray &own) {
        appendUtf8(own, pairs[i].first);
        return &pairs[i].second;
    });
    store_ = Store::storeOf(built);
    index_ = Store::indexOf(built);
}

namespace JsonInternal {

// The position of the member named `name` in object handle `o`, or -1: first
// the member after the one found last in `o`, then the object's own search.
struct Guess
{
    static qint64 find(const Json &o, const Store *s, const Node &n, QByteArrayView name)
    {
        const quint32 next = o.next_.load(std::memory_order_relaxed);
        if (next && next <= n.b) {
            const Member &m = s->members[n.a + next - 1];
            const auto len = quint32(name.size());
            if (Store::keyLen(m) == len && qsizetype(len) == name.size() && sameBytes(s->keyData(m), name.data(), len)) {
                o.next_.store(next + 1, std::memory_order_relaxed);
                return next - 1;
            }
        }
        const qint64 at = s->find(n, name);
        if (at >= 0)
            o.next_.store(quint32(at + 2), std::memory_order_relaxed);
        return at;
    }
};

} // namespace JsonInternal

namespace {

// The member named `name` of object handle `o`, held nodes looked through; a null
// Ref when there is none.
Ref lookUp(const Json &o, QAnyStringView name)
{
    const Store *s = Store::storeOf(o).get();
    const Node &n = s->nodes[Store::indexOf(o)];
    if (n.b == 0)
        return {};
    const qint64 at = withUtf8(name, [&](QByteArrayView bytes) { return Guess::find(o, s, n, bytes); });
    if (at < 0)
        return {};
    return resolve(s, s->members[n.a + at].value);
}

// The handle of the member named `name`, or nullopt.
std::optional<Json> memberOf(const Json &o, QAnyStringView name)
{
    const auto &store = Store::storeOf(o);
    const Node &n = store->nodes[Store::indexOf(o)];
    if (n.b == 0)
        return std::nullopt;
    const qint64 at = withUtf8(name, [&](QByteArrayView bytes) { return Guess::find(o, store.get(), n, bytes); });
    if (at < 0)
        return std::nullopt;
    return Store::handle(store, store->members[n.a + at].value);
}

std::optional<Decimal> readDecimal(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (uchar(c) >= 0x80)
            return Decimal::strict(QStringView(QString::fromUtf8(bytes)));
    }
    return Decimal::strict(QLatin1StringView(bytes.data(), bytes.size()));
}

} // namespace

QString JsonInternal::getterTextOf(QByteArrayView utf8)
{
    return getterText(utf8);
}

JsonTextShare::Table *JsonInternal::sharedTextTable()
{
    return sharedTexts;
}

const QString *JsonInternal::sharedTextOf(JsonTextShare::Table *table, QByteArrayView utf8)
{
    return sharedCopy(table, utf8);
}

std::optional<Decimal> JsonInternal::decimalOf(QByteArrayView text)
{
    return readDecimal(text);
}

qsizetype JObj::size() const
{
    return store_->nodes[index_].b;
}

QStringList JObj::keys() const
{
    const Node &n = store_->nodes[index_];
    QStringList out;
    out.reserve(n.b);
    for (quint32 k = 0; k < n.b; ++k)
        out.append(toQString(store_->key(store_->members[n.a + k])));
    return out;
}

QList<std::pair<QString, Json>> JObj::entries() const
{
    const Node &n = store_->nodes[index_];
    QList<std::pair<QString, Json>> out;
    out.reserve(n.b);
    for (quint32 k = 0; k < n.b; ++k) {
        const Member &m = store_->members[n.a + k];
        out.append({toQString(store_->key(m)), Store::handle(store_, m.value)});
    }
    return out;
}

bool JObj::contains(QAnyStringView name) const
{
    return lookUp(*this, name).store != nullptr;
}

std::optional<Json> JObj::member(QAnyStringView name) const
{
    return memberOf(*this, name);
}

std::optional<QString> JObj::str(QAnyStringView name) const
{
    const Ref r = lookUp(*this, name);
    if (r.kind() != StrNode)
        return std::nullopt;
    return getterText(r.store->text(*r.node()));
}

QString JObj::text(QAnyStringView name) const
{
    const Ref r = lookUp(*this, name);
    if (r.kind() != StrNode)
        return QString();
    return getterText(r.store->text(*r.node()));
}

std::optional<Decimal> JObj::dec(QAnyStringView name) const
{
    const Ref r = lookUp(*this, name);
    switch (r.kind()) {
    case NumNode:
        return readDecimal(r.store->text(*r.node())).value_or(Decimal());
    case StrNode:
        return readDecimal(r.store->text(*r.node()));
    default:
        return std::nullopt;
    }
}

bool JObj::boolean(QAnyStringView name) const
{
    const Ref r = lookUp(*this, name);
    return r.kind() == BoolNode && r.node()->a;
}

std::optional<JObj> JObj::obj(QAnyStringView name) const
{
    std::optional<Json> m = memberOf(*this, name);
    if (!m || !m->isObj())
        return std::nullopt;
    return JObj(*m);
}

QList<Json> JObj::arr(QAnyStringView name) const
{
    std::optional<Json> m = memberOf(*this, name);
    if (!m || !m->isArr())
        return {};
    return m->asArr()->list();
}

QList<JObj> JObj::objs(QAnyStringView name) const
{
    std::optional<Json> m = memberOf(*this, name);
    if (!m || !m->isArr())
        return {};
    const auto &store = Store::storeOf(*m);
    const Node &n = store->nodes[Store::indexOf(*m)];
    QList<JObj> out;
    out.reserve(n.b);
    for (quint32 k = 0; k < n.b; ++k) {
        const quint32 item = store->items[n.a + k];
        if (resolve(store.get(), item).kind() == ObjNode)
            out.append(JObj(Store::handle(store, item)));
    }
    return out;
}

QStringList JObj::strings(QAnyStringView name) const
{
    const Ref r = lookUp(*this, name);
    if (r.kind() != ArrNode)
        return {};
    const Node &n = *r.node();
    QStringList out;
    out.reserve(n.b);
    for (quint32 k = 0; k < n.b; ++k) {
        const Ref e = resolve(r.store, r.store->items[n.a + k]);
        if (e.kind() == StrNode)
            out.append(getterText(e.store->text(*e.node())));
    }
    return out;
}

// ---------------------------------------------------------------------------
// Converters

JValue::JValue(const QString &text) : node_(Json::str(text)) {}

JValue::JValue(QStringView text)
{
    Builder b;
    b.addText(StrNode, text);
    node_ = b.finish();
}

JValue::JValue(QLatin1StringView text) : JValue(QString(text)) {}

JValue::JValue(const char *utf8)
{
    Builder b;
    b.addText(StrNode, QByteArrayView(utf8), true);
    node_ = b.finish();
}

JValue::JValue(bool flag) : node_(Json::boolean(flag)) {}

// An amount the decimal could not hold goes out as null, never as a number near it.
JValue::JValue(const Decimal &value)
    : node_(value.isOutOfRange() ? Json() : Json::num(value.normalized().toString()))
{
}

JValue::JValue(qint64 value, int)
{
    char digits[24];
    char *end = digits + sizeof digits;
    char *p = end;
    // Negate in unsigned arithmetic so that the smallest value has a magnitude.
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        *--p = '-';
    Builder b;
    b.addText(NumNode, QByteArrayView(p, end - p), false);
    node_ = b.finish();
}

JObj obj(std::initializer_list<std::pair<QAnyStringView, JValue>> pairs)
{
    const auto *first = pairs.begin();
    std::optional<Json> node; // keeps the converted value alive for the builder
    const Json built = makeObject(qsizetype(pairs.size()), [&](qsizetype i, QByteArray &own) -> const Json * {
        if (first[i].second.isAbsent())
            return nullptr;
        appendName(own, first[i].first);
        node = first[i].second.toJson();
        return &*node;
    });
    return *built.asObj();
}

JObj obj(const QList<std::pair<QString, JValue>> &pairs)
{
    std::optional<Json> node;
    const Json built = makeObject(pairs.size(), [&](qsizetype i, QByteArray &own) -> const Json * {
        if (pairs[i].second.isAbsent())
            return nullptr;
        appendUtf8(own, pairs[i].first);
        node = pairs[i].second.toJson();
        return &*node;
    });
    return *built.asObj();
}

void appendQuoted(QByteArray &out, QStringView text)
{
    // Encode first, then escape: both steps are cheap and this keeps one escaper.
    QByteArray utf8;
    appendUtf8(utf8, text);
    const bool escape = needsEscape(utf8);
    Writer w(out, escape ? utf8.size() * 6 + 2 : utf8.size() + 2);
    w.quoted(utf8.constData(), utf8.size(), escape);
}
