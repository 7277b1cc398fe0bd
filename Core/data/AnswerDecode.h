#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ContentCoding.h"

#include "Core/Json.h"
#include "Core/Task.h"

#include <QByteArray>

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// The step that turns the body of a server's answer into what its caller reads:
// the JSON text parsed and, for a read that handed over its decoder, the record
// decoded from it. A large answer takes both in the thread pool, one after the
// other, so that the main thread receives the finished record list and is never
// held for the decoding of thousands of rows.
//
// A decoder runs on any thread and sees no task-local values: it reads its JSON
// and nothing else (no QObject, no state of the main thread, no shared statics
// it changes). What it throws is the read's error, as if it had run in its caller.
namespace AnswerDecode {

// Answers at least this large are parsed, and decoded, in the thread pool.
constexpr qsizetype POOL_BYTES = 256 * 1024;

// A decoder with its record's type erased; each call makes a record of its own.
using Decoder = std::function<std::shared_ptr<void>(const JObj &)>;

template<class F>
using RecordOf = std::decay_t<std::invoke_result_t<const F &, const JObj &>>;

// What tells two decoders apart for sharing one record: a decoding function's
// address; nothing for any other callable, whose captures may differ.
template<class F>
const void *keyOf(const F &decode)
{
    if constexpr (std::is_pointer_v<F> && std::is_function_v<std::remove_pointer_t<F>>)
        return reinterpret_cast<const void *>(decode);
    else
        return nullptr;
}

// A decoder that reads only part of its answer names what the parse may leave
// unread for it (JsonParser::Unread) in a static member `unread` of its type.
template<class F>
concept Unreading = requires {
    { F::unread } -> std::convertible_to<const JsonParser::Unread *>;
};

// The erased form of such a decoder: the parse of its answer asks it what to
// leave unread (unreadOf).
struct UnreadingDecoder
{
    std::function<std::shared_ptr<void>(const JObj &)> decode;
    const JsonParser::Unread *unread = nullptr;
    std::shared_ptr<void> operator()(const JObj &o) const { return decode(o); }
};

template<class F>
Decoder erased(F decode)
{
    auto made = [decode = std::move(decode)](const JObj &o) -> std::shared_ptr<void> {
        return std::make_shared<RecordOf<F>>(decode(o));
    };
    if constexpr (Unreading<F>)
        return UnreadingDecoder{std::move(made), F::unread};
    else
        return made;
}

// What the decoder's answer may leave unread in its parse; none for most.
const JsonParser::Unread *unreadOf(const Decoder &decoder);

// A decoding in two steps whose first, the rows (a function's, which `key`
// names), may be kept beside the remembered text of the answer and stepped
// from again by a later read of that very text (Core/data/HttpCache.h). The
// rows are immutable once made and shared between the threads that step from
// them, never copied; a step works its record out of them and may share them.
struct Rows
{
    const void *key = nullptr;
    std::function<std::shared_ptr<const void>(const JObj &)> decode;
    std::function<std::shared_ptr<void>(const std::shared_ptr<const void> &)> step;
    // The rows this read's decoder() made, for the cache to keep: written by
    // the decoding (in the pool for a large answer), read once it has ended.
    std::shared_ptr<std::shared_ptr<const void>> made = std::make_shared<std::shared_ptr<const void>>();

    // Both steps, as one decoder, leaving the rows in `made`.
    Decoder decoder() const;
};

// Rows of the function rows(), with step(rows) worked out from them: the
// record is what the step gives.
template<class R, class F>
using StepOf = std::decay_t<std::invoke_result_t<const F &, const R &>>;
template<class R, class F>
Rows rowsOf(R (*rows)(const JObj &), F step)
{
    return Rows{reinterpret_cast<const void *>(rows),
                [rows](const JObj &o) -> std::shared_ptr<const void> { return std::make_shared<const R>(rows(o)); },
                [step = std::move(step)](const std::shared_ptr<const void> &made) -> std::shared_ptr<void> {
                    return std::make_shared<StepOf<R, F>>(step(*static_cast<const R *>(made.get())));
                }};
}

// The decoded record, or what the decoder threw.
struct Record
{
    std::shared_ptr<void> value;
    std::exception_ptr failure;
    bool made() const { return value || failure; }
};

Record decode(const Decoder &decoder, const JObj &object);
// The rows' step from rows made already; what it throws is the record's failure.
Record stepFrom(const Rows &rows, const std::shared_ptr<const void> &made);

// The record's value: moved out when this is its only holder, else copied (a
// record shared by the reads that joined one request).
template<class T>
T take(const Record &record)
{
    if (record.failure)
        std::rethrow_exception(record.failure);
    T *value = static_cast<T *>(record.value.get());
    if (record.value.use_count() > 1)
        return *value;
    return std::move(*value);
}

struct Outcome
{
    std::optional<Json> parsed; // nothing for an empty body or one that is not JSON
    Record record;              // made only for a 2xx answer that has an object
};

// The body as JSON; nothing for an empty body (white space only, after a byte
// order mark) or one that is not JSON. Any thread.
std::optional<Json> parse(QByteArray bytes);
// The same with what `unread` names left as its text (JsonParser::Unread).
std::optional<Json> parse(QByteArray bytes, const JsonParser::Unread *unread);
bool isBlank(const QByteArray &bytes);

// The object a 2xx answer gives its caller: the body's object, an empty one for
// an empty body or JSON of another kind; nothing when the body is not JSON.
std::optional<JObj> successObject(const std::optional<Json> &parsed, const QByteArray &bytes);

// Parses the body and, when the status is a success and a decoder is given,
// decodes the record from it. Any thread.
Outcome run(const QByteArray &bytes, int status, const Decoder &decoder);

// run() in the thread pool, answered on the main thread. Not cancellable: the
// answer has come and is judged whatever the caller does; a cancelled caller
// drops the record afterwards.
Task<Outcome> inPool(QByteArray bytes, int status, Decoder decoder);

// What a caller that parses the body next hands to inflated(): its decoder (an
// empty one for the parse alone), and the outcome of the parse made ahead.
struct Ahead
{
    Decoder decoder;
    std::optional<Outcome> outcome;
};

// The body as it came off the wire, undone of its coding as decodeOffLoop() does
// (ContentCoding.h). With `ahead` given, a body inflated in the thread pool that
// comes out whole and large is parsed and decoded there as run() does, in the
// same job: the main thread is woken once, with the record, rather than between
// the two steps; the outcome is left in ahead->outcome (none for any other body,
// which its caller parses). Not cancellable, as decodeOffLoop() and inPool() are not.
Task<ContentCoding::Decoded> inflated(QByteArray body, QByteArray contentEncoding, qint64 maxBytes, int status,
                                      Ahead *ahead);

// The decoder applied to an object already parsed: in the thread pool when the
// answer was large (its size in bytes), else at once. Cancellable: a caller
// cancelled meanwhile stops waiting, and the record is dropped.
Task<Record> decodeShared(JObj object, qsizetype bytes, Decoder decoder);

} // namespace AnswerDecode
