/*
 * Implements JSON values as light handles, a shared Store plus the index of a node in it, so that
 * passing trees around copies no text. The getters of an object turn the wanted name into UTF-8,
 * find its member, look through nodes held from other stores, and convert the value's text only
 * then. Hand-made values go through Builder, which writes texts, nodes and members into a fresh
 * Store and gives it up, from then on constant, in finish(). While a JsonTextShare scope is open
 * on the thread, short texts that repeat come out of the getters as copies of one QString.
 */
#include "Core/Json.h"

#include "Core/JsonInternal.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

using namespace JsonInternal;

// ---------------------------------------------------------------------------
// Text helpers

namespace JsonInternal {

// Copies valid runs as they stand and writes U+FFFD in place of each bad piece. utf8Sequence()
// answers the length of a valid sequence or, negated, how many bytes to step over, so the outer
// loop moves forward after a bad piece as well.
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

// Makes room for the worst case, three bytes for each UTF-16 unit, writes into it directly and
// cuts the rest off at the end. A surrogate pair needs four bytes but brings two units, so it
// stays within that room. For example U+00E9 becomes c3 a9. A surrogate without its partner
// becomes U+FFFD, so the output is valid UTF-8 whatever the input.
void appendUtf8(QByteArray &out, QStringView text)
{
    const qsizetype old = out.size();
    out.resize(old + 3 * text.size());
    // Taken after the resize, which may move the buffer.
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
                    // The low half is consumed here too: d83d de00 joins to U+1F600 and goes out
                    // as f0 9f 98 80.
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

// True for the characters a JSON string may not hold bare. Builder stores the answer as a flag
// beside the text or name.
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
    // f runs once, and the bytes it gets may lie in a buffer local to the branch, so it must not
    // keep the view after it returns.
    return name.visit([&](auto view) {
        using View = decltype(view);
        if constexpr (std::is_same_v<View, QStringView>) {
            const char16_t *s = view.utf16();
            const qsizetype n = view.size();
            QVarLengthArray<char, 64> buf(n);
            // An ASCII name is narrowed into the stack buffer. The first unit from 0x80 up
            // abandons that, and the whole name is converted from its start.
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
                    // A Latin-1 byte from 0x80 up is its own code point and takes two bytes in
                    // UTF-8: e9 becomes c3 a9.
                    buf.append(char(0xc0 | (c >> 6)));
                    buf.append(char(0x80 | (c & 0x3f)));
                }
            }
            return f(QByteArrayView(buf.constData(), buf.size()));
        } else {
            // Taken as UTF-8 without a check. A lookup merely compares the bytes, while
            // appendName() repairs them before they are stored.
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
// A power of two, because sharedCopy() picks the slot by masking the hash with SharedSlots - 1.
constexpr quint32 SharedSlots = 512;

// A slot with len 0 keeps no text yet, and no lookup can match it, since sharedCopy() turns empty
// texts away first. The UTF-8 in bytes lets a text be compared without converting it; seen may
// belong to another text than the one kept.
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
    // The rooms made through JsonTextShare::kept(), one for each key address, released together
    // with the table.
    std::vector<std::pair<const void *, std::shared_ptr<void>>> kept;
};

namespace {

// The table of the innermost scope on this thread, owned by its JsonTextShare. It is null outside
// a scope, and also inside one whose table could not be allocated, even if an outer scope has a
// table.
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
    // The pointer answered leads into this slot, where a later text can replace the one kept, so a
    // caller copies the QString before the next lookup.
    SharedText &slot = table->slots[hash & (SharedSlots - 1)];
    if (slot.len == len && sameBytes(slot.bytes, utf8.data(), len))
        return &slot.text;
    // The hash's high bits, never 0, stand for the text met last.
    const quint32 mark = (hash >> 9) | 0x80000000u;
    // A first meeting leaves a mark, the second in a row copies the text into the slot, and the
    // third finds it there by its bytes. Another text of the same slot in between overwrites the
    // mark, and the count starts again, but a text already kept stays until another has been met
    // twice. Two texts with equal marks can only cause an early copy, since a match is decided by
    // the bytes.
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
    // Puts back the table found at construction, so nested scopes on a thread must end in the
    // reverse order of their making, and on the thread that opened them.
    sharedTexts = was_;
}

// Gives the current scope's room for key, calling make() on the first request and answering the
// same pointer afterwards. The table owns the room, so the pointer is good until the scope ends.
// Without a table the answer is null, and the caller has to manage without a room.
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
// Hand-made trees

namespace {

// Builds the store of one hand-made node. Scalars handed in are copied into the
// new store; arrays and objects are held as they are (they are immutable).
class Builder
{
public:
    Builder() : s(std::make_shared<Store>()) {}

    // Pass repair as false only for bytes known to be valid UTF-8, such as the digits of an
    // integer; they are stored unchecked.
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

    // Adds a node for value and answers its index. The text of a number or string is copied into
    // own; a non-empty array or object becomes an ExternalNode whose a is a position in externals.
    // Null, booleans and empty containers fit in the node itself.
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
            // These two flags describe the text, which is copied byte for byte, so they hold for
            // the copy. InOwn is set anew because the text now lies in this store's own buffer.
            const auto kept = quint8(n->flags & (NeedsEscape | CheckedNumber));
            s->nodes.push_back(Node{n->kind, quint8(InOwn | kept), 0, quint32(at), n->b});
        } else if ((n->kind == ArrNode || n->kind == ObjNode) && n->b != 0) {
            s->nodes.push_back(Node{ExternalNode, 0, 0, quint32(s->externals.size()), 0});
            // The handle held here keeps the source store alive as a whole, even when value is a
            // small part of it.
            s->externals.push_back(value);
        } else {
            s->nodes.push_back(Node{n->kind, 0, 0, n->kind == BoolNode ? n->a : 0, 0});
        }
        return quint32(s->nodes.size() - 1);
    }

    // Makes the member whose name is everything in own from at to the end. The length shares one
    // word with the KeyInOwn and KeyNeedsEscape flags, so it has to be read through
    // Store::keyLen(). The caller fills in value.
    Member nameAt(qsizetype at)
    {
        checkSize();
        const QByteArrayView key(s->own.constData() + at, s->own.size() - at);
        return Member{quint32(at), quint32(key.size()) | KeyInOwn | (needsEscape(key) ? KeyNeedsEscape : 0), 0};
    }

    // Moves the store out, so s is null afterwards and the builder cannot be used again.
    Json finish(quint32 root = 0) { return Store::handle(std::shared_ptr<const Store>(std::move(s)), root); }

    std::shared_ptr<Store> s;

private:
    // Takes all of own from at onwards as the node's text, so nothing else may be appended between
    // noting at and this call.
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
        // Q_ASSERT may be compiled out; this stops the program in such builds too, before a node
        // is made with an offset that does not fit.
        if (s->own.size() > MaxBytes)
            qFatal("JSON text too large");
    }
};

// pairAt(i, own) appends the name of pair i to own and answers its value, or null to leave the
// pair out. The value has to live only until the next call, since addCopy() has copied or held it
// by then.
Json makeObject(qsizetype count, auto &&pairAt)
{
    if (count == 0)
        return JObj();
    Builder b;
    // The object is node 0, the root that finish() takes by default; its values follow from node 1
    // on.
    b.s->nodes.push_back(Node{ObjNode, 0, 0, 0, 0});
    std::vector<Member> scratch;
    scratch.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype at = b.s->own.size();
        const Json *value = pairAt(i, b.s->own);
        if (!value)
            continue;
        // The name must be closed before its value is added, because addCopy() may append the
        // value's text to the same buffer. For {"id": 7} own holds "id" when the name is measured,
        // giving offset 0 and length 2, and "id7" afterwards, with the number at offset 2.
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

// Keeps the literal as written, so 1.50 stays 1.50. It is not checked here: the caller must pass a
// valid JSON number.
Json Json::num(const QString &literal)
{
    Builder b;
    b.addText(NumNode, QStringView(literal));
    return b.finish();
}

Json::Kind Json::kind() const
{
    // A handle without a store is null. The cast relies on NodeKind and Kind numbering the same
    // kinds alike.
    return store_ ? Kind(store_->nodes[index_].kind) : Kind::Null;
}

bool Json::boolValue() const
{
    return store_ && store_->nodes[index_].kind == BoolNode && store_->nodes[index_].a;
}

// Converts anew on each call, outside the sharing that JObj's getters use. Another kind gives an
// empty text as well, so only isStr() tells it from an empty string.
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

namespace {

// The test for empty views keeps null pointers away from memcmp, which does not allow them even
// for zero bytes.
bool sameBytes(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && (a.isEmpty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

// Compares what is stored, not what it means: numbers by their text, so 1 and 1.0 differ, and
// members position by position, so the same members stored in another order make objects unequal.
// It recurses once for each level of nesting.
bool sameTree(Ref x, Ref y)
{
    // The same node of the same store is equal without a walk, however large the tree below it.
    if (x.store == y.store && x.index == y.index)
        return true;
    const quint8 kind = x.kind();
    if (kind != y.kind())
        return false;
    // These can be null for a null value, so they are read only in the cases after NullNode.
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
            // resolve() looks through held nodes, so a tree put together from several stores can
            // equal one that lies in a single store.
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
    // Hashed containers need equal values to hash alike, so values that operator== calls equal
    // must have the same description().
    return qHash(node.description(), seed);
}

// ---------------------------------------------------------------------------
// JArr

JArr::JArr() : Json(Store::constants(), Store::ConstArr) {}

// Starting from JArr() gives even an empty array a store, which size(), at() and list() use
// without a null check. For [null, 5] the array is node 0, the elements are nodes 1 and 2, items
// holds 1, 2, and b becomes 2; a stays 0 because the items begin at the front.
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
    // An index out of range reads as null, just as a null element does; compare with size() to
    // tell them apart.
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
    // Without pairs, built lies in the store of constants, so the index is taken from it along
    // with the store.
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
        // next_ is one more than the position to try, and 0 means no guess. A search that finds
        // position 0 stores 2, so position 1 is tried next; a hit there stores 3. Reading members
        // in stored order thus costs one comparison each after the first. Relaxed order is enough:
        // a stale value is just a poorer guess, bounded by n.b and checked against the name.
        const quint32 next = o.next_.load(std::memory_order_relaxed);
        if (next && next <= n.b) {
            const Member &m = s->members[n.a + next - 1];
            const auto len = quint32(name.size());
            // The second length test rejects a name so long that its size was cut in the
            // conversion to 32 bits.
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
    // A bare pointer, with no reference counted: the Ref answered is good only while o keeps its
    // store alive.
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
    // Unlike a Ref from lookUp(), this handle shares ownership and may outlive o.
    return Store::handle(store, store->members[n.a + at].value);
}

std::optional<Decimal> readDecimal(QByteArrayView bytes)
{
    // ASCII bytes mean the same in Latin-1, so they are parsed in place without a copy. Anything
    // else is decoded first, or strict() would judge each byte of a sequence as a character of its
    // own.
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

// Lets a caller fetch the table once and pass it to sharedTextOf() for many texts. It may be null,
// and is good on this thread until its scope ends.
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
    // A member whose value is null still has a store in its Ref, so it counts as contained.
    return lookUp(*this, name).store != nullptr;
}

std::optional<Json> JObj::member(QAnyStringView name) const
{
    return memberOf(*this, name);
}

std::optional<QString> JObj::str(QAnyStringView name) const
{
    const Ref r = lookUp(*this, name);
    // An absent member gives a Ref that is no StrNode, so this one test covers both a missing name
    // and a value of another kind. Numbers are not turned into text.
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
        // A number member gives a value in any case, with Decimal() standing in when strict()
        // refuses the literal. A refused string gives nullopt instead, as an absent member does.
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
    // False for an absent member and for one of another kind, such as the string "true" or the
    // number 1.
    return r.kind() == BoolNode && r.node()->a;
}

std::optional<JObj> JObj::obj(QAnyStringView name) const
{
    std::optional<Json> m = memberOf(*this, name);
    if (!m || !m->isObj())
        return std::nullopt;
    return JObj(*m);
}

// An absent member, a member of another kind and an empty array all give an empty list.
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
        // The kind is asked through resolve(), since an object in a hand-made array is a held
        // node. Elements of other kinds are left out, so positions here need not match those in
        // the array: [{}, null, {}] gives two objects.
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
        // Other elements are skipped, not converted: ["a", 1, "b"] gives a and b.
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
    // Reads up to the terminating zero and repairs bad bytes, since a char pointer carries no
    // promise of valid UTF-8.
    b.addText(StrNode, QByteArrayView(utf8), true);
    node_ = b.finish();
}

JValue::JValue(bool flag) : node_(Json::boolean(flag)) {}

// An amount the decimal could not hold goes out as null, never as a number near it.
JValue::JValue(const Decimal &value)
    : node_(value.isOutOfRange() ? Json() : Json::num(value.normalized().toString()))
{
}

// Writes the digits from the end of the buffer backwards: -42 puts down 2, then 4, then the sign.
// The longest value, -9223372036854775808, takes 20 of the 24 characters.
JValue::JValue(qint64 value, int)
{
    char digits[24];
    char *end = digits + sizeof digits;
    char *p = end;
    // Negate in unsigned arithmetic so that the smallest value has a magnitude.
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    // The test comes after the first digit, so that 0 is written as "0" and not as an empty text.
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
        // An absent value leaves its member out altogether, where a null value would be stored as
        // null.
        if (first[i].second.isAbsent())
            return nullptr;
        appendName(own, first[i].first);
        node = first[i].second.toJson();
        return &*node;
    });
    // makeObject() answers an object even when every pair was left out, so asObj() has a value
    // here.
    return *built.asObj();
}

JObj obj(const QList<std::pair<QString, JValue>> &pairs)
{
    std::optional<Json> node;
    const Json built = makeObject(pairs.size(), [&](qsizetype i, QByteArray &own) -> const Json * {
        if (pairs[i].second.isAbsent())
            return nullptr;
        appendUtf8(own, pairs[i].first);
        // Replacing node drops the value of the pair before, which addCopy() has already copied or
        // taken a handle of.
        node = pairs[i].second.toJson();
        return &*node;
    });
    return *built.asObj();
}
