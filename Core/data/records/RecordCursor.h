#pragma once

#include "Core/Decimal.h"
#include "Core/JsonCursor.h"

#include <QByteArrayView>
#include <QList>
#include <QtGlobal>

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>

// Pieces for decoders that read a record's members in order (Core/JsonCursor.h).

namespace Records {

// Whether a member's name is this one; the literal's length is known here, so
// most names are told apart by their length alone.
template<qsizetype N>
inline bool is(QByteArrayView name, const char (&literal)[N])
{
    return name.size() == N - 1 && std::memcmp(name.data(), literal, N - 1) == 0;
}

// One member a record's decoder knows: its name, and how its value is read
// into the record (r) with what the decoding carries besides (t: the record's
// text batch, or a state of the decoder's own).
template<class R, class T>
struct Member
{
    std::string_view name;
    void (*read)(R &r, const JsonCursor &v, T &t) = nullptr;
};

// What a record's decoder carries when its texts are made one by one.
struct NoTexts
{
};

// The text batch of what a decoding carries: the batch itself, or its texts.
inline JsonTextBatch &textsOf(JsonTextBatch &t)
{
    return t;
}
template<class T>
JsonTextBatch &textsOf(T &t)
{
    return t.texts;
}

template<class>
struct FieldOf;
template<class R, class V>
struct FieldOf<V R::*>
{
    using Record = R;
};
template<auto Field>
using RecordOf = typename FieldOf<decltype(Field)>::Record;

// The readings most members share, for a table's entries: {"id",
// Records::asText<&Client::id>}. Each is a function of its own, so that the
// field it writes is known in its code, not read from the table.
//
// A text: taken into the record's batch, or read as text() when the decoding
// carries none.
template<auto Field, class T>
void asText(RecordOf<Field> &r, const JsonCursor &v, T &t)
{
    if constexpr (std::is_same_v<T, NoTexts>)
        r.*Field = v.text();
    else
        textsOf(t).take(v, r.*Field);
}
// A text each row has its own (an id, a name, a mail address): made as asText
// makes it, but not looked for among the scope's shared copies, where it would
// not be found and would only take the place of a text that repeats.
template<auto Field, class T>
void asOwnText(RecordOf<Field> &r, const JsonCursor &v, T &t)
{
    if constexpr (std::is_same_v<T, NoTexts>)
        r.*Field = v.text();
    else
        textsOf(t).takeOwn(v, r.*Field);
}
// A flag: true for a JSON true only.
template<auto Field, class T>
void asFlag(RecordOf<Field> &r, const JsonCursor &v, T &)
{
    r.*Field = v.boolValue();
}

namespace MemberKeys {

// Eight bytes (four, one) of a name as one word, in the machine's order, the
// same when a table is made and when a name is looked up.
template<class W>
constexpr W word(const char *p)
{
    if (std::is_constant_evaluated()) {
        std::array<char, sizeof(W)> bytes{};
        for (std::size_t i = 0; i < sizeof(W); ++i)
            bytes[i] = p[i];
        return std::bit_cast<W>(bytes);
    }
    W w;
    std::memcpy(&w, p, sizeof(W));
    return w;
}

// A name's length and bytes in two words, read without going past its end;
// they tell names of up to 16 bytes apart, longer ones are compared whole as
// well.
struct Key
{
    quint64 head = 0;
    quint64 tail = 0;
    quint64 size = 0;

    friend constexpr bool operator==(const Key &, const Key &) = default;
};

constexpr Key keyOf(const char *p, std::size_t size)
{
    if (size >= 8)
        return {word<quint64>(p), word<quint64>(p + size - 8), size};
    if (size >= 4)
        return {word<quint32>(p), word<quint32>(p + size - 4), size};
    Key k;
    for (std::size_t i = 0; i < size; ++i)
        k.head |= quint64(quint8(p[i])) << (8 * i);
    k.size = size;
    return k;
}

// The slot of a key among 2^bits, with a table's own multiplier.
constexpr std::size_t slotOf(const Key &k, quint64 seed, int bits)
{
    const quint64 mixed = k.head ^ std::rotl(k.tail, 29) ^ (k.size << 58);
    return std::size_t((mixed * seed) >> (64 - bits));
}

} // namespace MemberKeys

// The members one record reads, declared once, and the one pass a record's
// decoder makes over the members sent instead of asking for every name it
// knows: each known one read with its entry, in the order sent (a repeated
// name's last value, once, as the getters read it):
//
//   constexpr auto CLIENT_MEMBERS = Records::members<Client>({
//       {"id", Records::asText<&Client::id>},
//       {"logo", [](Client &c, const JsonCursor &v, JsonTextBatch &) { c.logo = Records::integerAt(v); }},
//   });
//   CLIENT_MEMBERS.read(c, JsonCursor(o), texts);
//
// A name is looked up with one probe: the table's multiplier, chosen when the
// table is made, gives each declared name a slot of its own, and the slot's
// entry is then compared with the name. Each member sent costs a hash, a
// comparison and the reading, wherever it is among a record's fifty names.
template<class R, class T, std::size_t N>
class Members
{
public:
    consteval explicit Members(const Member<R, T> (&list)[N])
    {
        for (std::size_t i = 0; i < N; ++i) {
            const std::string_view name = list[i].name;
            if (name.empty() || !list[i].read)
                throw std::logic_error("a member has no name or no reading");
            for (std::size_t j = 0; j < i; ++j) {
                if (list[j].name == name)
                    throw std::logic_error("a member is declared twice");
            }
            entries_[i] = {MemberKeys::keyOf(name.data(), name.size()), list[i]};
        }
        // Multipliers tried in turn (odd, well spread) until no two names share
        // a slot; with eight slots a name, a few tries.
        quint64 seed = 0x9E3779B97F4A7C15ull;
        for (int attempt = 0; attempt < 100000; ++attempt, seed += 0x9E3779B97F4A7C16ull) {
            slots_.fill(EMPTY);
            bool apart = true;
            for (std::size_t i = 0; i < N && apart; ++i) {
                quint8 &slot = slots_[MemberKeys::slotOf(entries_[i].key, seed, BITS)];
                apart = slot == EMPTY;
                slot = quint8(i);
            }
            if (apart) {
                seed_ = seed;
                return;
            }
        }
        throw std::logic_error("no multiplier sets these names apart");
    }

    // This name's member, or none.
    Q_ALWAYS_INLINE const Member<R, T> *find(QByteArrayView name) const
    {
        const auto size = std::size_t(name.size());
        const MemberKeys::Key key = MemberKeys::keyOf(name.data(), size);
        const quint8 slot = slots_[MemberKeys::slotOf(key, seed_, BITS)];
        if (slot == EMPTY)
            return nullptr;
        const Entry &e = entries_[slot];
        if (!(e.key == key) || (size > 16 && std::memcmp(name.data(), e.member.name.data(), size) != 0))
            return nullptr;
        return &e.member;
    }

    // Reads each member of row that is one of these into r.
    Q_ALWAYS_INLINE void read(R &r, const JsonCursor &row, T &t) const
    {
        const qsizetype count = row.size();
        for (qsizetype i = 0; i < count; ++i) {
            if (const Member<R, T> *m = find(row.nameAt(i)))
                m->read(r, row.valueAt(i), t);
        }
    }

private:
    static_assert(N > 0 && N < 255, "a record's members are counted in a byte");
    static constexpr int BITS = std::bit_width(N) + 3; // eight slots or more a name
    static constexpr quint8 EMPTY = 0xff;

    struct Entry
    {
        MemberKeys::Key key;
        Member<R, T> member;
    };
    std::array<Entry, N> entries_{};
    std::array<quint8, std::size_t(1) << BITS> slots_{};
    quint64 seed_ = 0;
};

// A record's members: Records::members<Client>({{"id", …}, …}); what the
// decoding carries besides the record is its text batch unless named.
template<class R, class T = JsonTextBatch, std::size_t N>
consteval Members<R, T, N> members(const Member<R, T> (&list)[N])
{
    return Members<R, T, N>(list);
}

// A record read alone from its object: one pass over the members sent, in
// their order, its texts made in one allocation (JsonTextBatch). readInto() reads
// into a record as it is given (a member its readers look at first).
template<class R, std::size_t N>
void readInto(R &r, const Members<R, JsonTextBatch, N> &table, const JsonCursor &row)
{
    JsonTextBatch texts;
    table.read(r, row, texts);
    texts.finish();
}

template<class R, std::size_t N>
R recordOf(const Members<R, JsonTextBatch, N> &table, const JsonCursor &row)
{
    R r;
    readInto(r, table, row);
    return r;
}

// A member's value as the helpers of RecordSupport.h read it by name: the same
// fallbacks, the same truncation.

// As Records::decimal: zero (or the fallback) when not a number or a decimal text.
inline Decimal decimalAt(const JsonCursor &v, const Decimal &fallback = Decimal())
{
    std::optional<Decimal> d = v.dec();
    return d ? *d : fallback;
}

// As Records::integer: read as a decimal and truncated toward zero.
inline qint64 integerAt(const JsonCursor &v, qint64 fallback = 0)
{
    const std::optional<Decimal> d = v.dec();
    return d ? d->toLong() : fallback;
}

// As Records::optInteger.
inline std::optional<qint64> optIntegerAt(const JsonCursor &v)
{
    const std::optional<Decimal> d = v.dec();
    if (!d)
        return std::nullopt;
    return d->toLong();
}

// The object elements of an array value decoded with T::of, as
// Records::listOf reads a member by name (in one piece: these are a record's
// own short lists).
template<class T>
QList<T> rowsOf(const JsonCursor &array)
{
    QList<T> out;
    if (!array.isArr())
        return out;
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (const std::optional<JObj> e = array.at(i).asObj())
            out.append(T::of(*e));
    }
    return out;
}

} // namespace Records
