#include "Core/JsonCursor.h"

#include "Core/JsonInternal.h"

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

// The UTF-16 form of valid UTF-8 (as every string of a tree is), written at
// out, as QString::fromUtf8 makes it: a byte order mark at the very start is
// dropped. Answers the end of what was written.
char16_t *utf16Of(const uchar *p, const uchar *end, char16_t *out)
{
    if (end - p >= 3 && p[0] == 0xef && p[1] == 0xbb && p[2] == 0xbf)
        p += 3;
    while (p < end) {
        const uchar c = *p;
        if (c < 0x80) {
            *out++ = c;
            ++p;
        } else if (c < 0xe0) {
            *out++ = char16_t(((c & 0x1f) << 6) | (p[1] & 0x3f));
            p += 2;
        } else if (c < 0xf0) {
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
    if (const QString *shared = sharedTextOf(shared_, utf8)) {
        into = *shared;
        return;
    }
    if (count_ == ROOM)
        finish();
    pending_[count_++] = {&into, utf8.data(), utf8.size()};
    // A UTF-8 text takes at least as many bytes as its UTF-16 form takes units.
    units_ += utf8.size() + 1;
}

void JsonTextBatch::finish()
{
    if (count_ == 0)
        return;
    auto [header, room] = QTypedArrayData<char16_t>::allocate(units_);
    if (!header)
        qBadAlloc();
    // The block's first holder has the count allocate() gave; each other one adds one.
    for (int i = 0; i < count_; ++i) {
        const Pending &p = pending_[i];
        const auto *bytes = reinterpret_cast<const uchar *>(p.bytes);
        char16_t *end = utf16Of(bytes, bytes + p.size, room);
        *end = u'\0';
        if (i > 0)
            header->ref();
        *p.into = QString(QString::DataPointer(header, room, end - room));
        room = end + 1;
    }
    count_ = 0;
    units_ = 0;
}
