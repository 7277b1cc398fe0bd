#include "Core/JsonCursor.h"

#include "Core/JsonInternal.h"

using namespace JsonInternal;

namespace {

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
