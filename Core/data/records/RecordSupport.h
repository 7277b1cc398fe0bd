#pragma once

#include "Core/Decimal.h"
#include "Core/HeapOptional.h"
#include "Core/HugeRoom.h"
#include "Core/Json.h"
#include "Core/Spread.h"
#include "Core/Text.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>

#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <vector>

// Small pieces every record decoder and record hash uses.

template<class T>
size_t qHash(const std::optional<T> &value, size_t seed = 0) noexcept
{
    return value ? qHashMulti(seed, true, *value) : qHash(false, seed);
}

template<class T>
size_t qHash(const HeapOptional<T> &value, size_t seed = 0) noexcept
{
    return value ? qHashMulti(seed, true, *value) : qHash(false, seed);
}

namespace Records {

// An integer member: read as a decimal (number or numeric string) and truncated
// toward zero; the fallback when missing or unreadable.
inline qint64 integer(const JObj &o, QAnyStringView name, qint64 fallback = 0)
{
    const auto d = o.dec(name);
    return d ? d->toLong() : fallback;
}

inline std::optional<qint64> optInteger(const JObj &o, QAnyStringView name)
{
    const auto d = o.dec(name);
    if (!d)
        return std::nullopt;
    return d->toLong();
}

// A decimal member, zero when missing or unreadable.
inline Decimal decimal(const JObj &o, QAnyStringView name, const Decimal &fallback = Decimal())
{
    const auto d = o.dec(name);
    return d ? *d : fallback;
}

// A text member with a default of its own: the default only when the member is
// missing or not a string, so an empty string stays empty.
inline QString textOr(const JObj &o, QAnyStringView name, const QString &fallback)
{
    const auto s = o.str(name);
    return s ? *s : fallback;
}

// A flag whose default is true: false only for a JSON false.
inline bool flagOrTrue(const JObj &o, QAnyStringView name)
{
    const auto m = o.member(name);
    return !(m && m->isBool() && !m->boolValue());
}

// True for the empty text and for a text of white space only (spaces, tabs,
// line breaks, no-break spaces and the other Unicode space characters).
inline bool isBlank(QStringView text)
{
    return ::isBlank(text);
}

// An optional text member that also counts as missing when it is blank; a
// present text is kept as sent, untrimmed.
inline std::optional<QString> nonBlankStr(const JObj &o, QAnyStringView name)
{
    auto s = o.str(name);
    if (s && ::isBlank(*s))
        return std::nullopt;
    return s;
}

// A flag that only a JSON Boolean changes from its default: a missing member,
// null, a string or a number keeps it.
inline bool flagOr(const JObj &o, QAnyStringView name, bool fallback)
{
    const auto m = o.member(name);
    return m && m->isBool() ? m->boolValue() : fallback;
}

// A flag that is true when the member is absent and otherwise true only for a
// JSON true (null, "true" or 1 give false).
inline bool trueWhenAbsent(const JObj &o, QAnyStringView name)
{
    const auto m = o.member(name);
    return !m || (m->isBool() && m->boolValue());
}

// Elements below which a list is decoded in one piece: fewer rows cost less
// than handing parts to other threads.
constexpr qsizetype SPREAD_ROWS = 256;

// Decodes every object element of an array member with decode(element). A long
// list decoded in an answer's pool job is spread over the pool's threads, each
// part into its own stretch of the list; what the first failing element throws,
// in the list's order, is thrown, as a decoding in one piece would. decode runs
// on any of those threads at once: it reads its element and nothing else.
//
// Each row is made where it lies in the list (decode's result is constructed in
// place, neither default-made first nor moved): a long list's rows are most of
// the memory a decoding touches, and touching it twice, on one thread, cost more
// than the decoding of the rows' texts. A long list's room is in huge pages
// where the system gives them (HugeRoom).
//
// rowsBy() is the same over elements already found; decode is handed the
// list's own elements, in place.
template<class F, class T = std::decay_t<std::invoke_result_t<const F &, const JObj &>>>
QList<T> rowsBy(const QList<JObj> &items, const F &decode)
{
    const auto at = [&](qsizetype i) -> const JObj & { return items.at(i); };
    if (items.isEmpty())
        return {};
    // Raw room for every row; a row counts in the size only once it is made, so
    // what is freed on a failure is exactly what was made.
    QArrayDataPointer<T> rows(QTypedArrayData<T>::allocate(items.size()));
    HugeRoom::advise(rows.d_ptr(), rows.data(), size_t(items.size()) * sizeof(T));
    const int parts = Spread::parts(items.size(), SPREAD_ROWS);
    if (parts > 1) {
        T *room = rows.data();
        std::vector<std::exception_ptr> failures(parts);
        std::vector<qsizetype> made(parts, 0);
        Spread::run(parts, [&](int part) {
            const JsonTextShare shared; // one per thread
            const qsizetype begin = Spread::partBegin(items.size(), parts, part);
            const qsizetype end = Spread::partBegin(items.size(), parts, part + 1);
            // The part's count is kept here and written once: the parts' counts
            // lie side by side, and a count written for every row would take
            // their cache line from one thread to the other row after row.
            qsizetype i = begin;
            try {
                for (; i < end; ++i)
                    new (room + i) T(decode(at(i)));
            } catch (...) {
                failures[size_t(part)] = std::current_exception();
            }
            made[size_t(part)] = i - begin; // the row that failed was not made
        });
        for (const std::exception_ptr &failure : failures) {
            if (!failure)
                continue;
            for (int part = 0; part < parts; ++part) {
                const qsizetype begin = Spread::partBegin(items.size(), parts, part);
                std::destroy(room + begin, room + begin + made[size_t(part)]);
            }
            std::rethrow_exception(failure);
        }
        rows.size = items.size();
        return QList<T>(std::move(rows));
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        new (rows.data() + rows.size) T(decode(at(i)));
        ++rows.size;
    }
    return QList<T>(std::move(rows));
}

template<class F, class T = std::decay_t<std::invoke_result_t<const F &, const JObj &>>>
QList<T> listBy(const JObj &o, QAnyStringView name, const F &decode)
{
    return rowsBy(o.objs(name), decode);
}

// Decodes every object element of an array member with T::of (see listBy).
template<class T>
QList<T> listOf(const JObj &o, QAnyStringView name)
{
    return listBy(o, name, [](const JObj &item) { return T::of(item); });
}

} // namespace Records
