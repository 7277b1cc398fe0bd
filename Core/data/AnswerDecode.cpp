#include "Core/data/AnswerDecode.h"

#include "Core/HugeRoom.h"
#include "Core/JsonArriving.h"
#include "Core/Spread.h"
#include "Core/ThreadPool.h"

#include <new>

// In the pool a long array is read, and a long record list decoded, in parts on
// the pool's other threads at once (Core/Spread.h), with the very tree, records
// and errors of a reading in one piece.

namespace AnswerDecode {

namespace {

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

} // namespace

Record decode(const Decoder &decoder, const JObj &object)
{
    Record record;
    const JsonTextShare shared;
    try {
        record.value = decoder(object);
    } catch (...) {
        record.failure = std::current_exception();
    }
    return record;
}

Record stepFrom(const Rows &rows, const std::shared_ptr<const void> &made)
{
    Record record;
    try {
        record.value = rows.step(made);
    } catch (...) {
        record.failure = std::current_exception();
    }
    return record;
}

Decoder Rows::decoder() const
{
    return [decode = decode, step = step, made = made](const JObj &object) {
        std::shared_ptr<const void> rows = decode(object);
        *made = rows;
        return step(rows);
    };
}

bool isBlank(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return true;
}

const JsonParser::Unread *unreadOf(const Decoder &decoder)
{
    const UnreadingDecoder *unreading = decoder.target<UnreadingDecoder>();
    return unreading ? unreading->unread : nullptr;
}

std::optional<Json> parse(QByteArray bytes)
{
    return parse(std::move(bytes), nullptr);
}

std::optional<Json> parse(QByteArray bytes, const JsonParser::Unread *unread)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (isBlank(bytes))
        return std::nullopt;
    try {
        return JsonParser::parse(bytes, unread);
    } catch (...) {
        return std::nullopt; // parse errors are not reported: the status decides
    }
}

std::optional<JObj> successObject(const std::optional<Json> &parsed, const QByteArray &bytes)
{
    if (parsed) {
        if (auto object = parsed->asObj())
            return object;
        return JObj();
    }
    // A page that is not JSON (a proxy's, a captive portal's) is no success.
    if (!isBlank(bytes))
        return std::nullopt;
    return JObj();
}

namespace {

// run() over a body parsed already.
Outcome judged(const QByteArray &bytes, std::optional<Json> parsed, int status, const Decoder &decoder)
{
    Outcome out;
    out.parsed = std::move(parsed);
    if (decoder && isSuccess(status)) {
        if (const std::optional<JObj> object = successObject(out.parsed, bytes))
            out.record = decode(decoder, *object);
    }
    return out;
}

using Both = std::pair<ContentCoding::Decoded, std::optional<Outcome>>;

// A large gzip body inflated into text of the size it claims while the text is
// read in parts on the pool's other threads (JsonArriving.h), then judged as
// run() does; nothing when it does not inflate whole to that size, and its
// caller decodes it as ever, which tells what it is.
std::optional<Both> readWhileInflated(const QByteArray &body, const QByteArray &contentEncoding, qint64 maxBytes,
                                      int status, const Decoder &decoder)
{
    const qint64 claimed = ContentCoding::claimedSize(body, contentEncoding);
    if (claimed < POOL_BYTES || claimed > maxBytes)
        return std::nullopt;
    QByteArray text;
    std::optional<Json> tree;
    bool whole = false;
    try {
        text = QByteArray(qsizetype(claimed), Qt::Uninitialized);
        char *const out = text.data();
        HugeRoom::advise(text.data_ptr().d_ptr(), out, size_t(text.size()));
        const Spread::Allowed spread;
        tree = JsonParser::parseArriving(text, [&](TextArrival &arrival) {
            whole = ContentCoding::inflateInto(body, out, text.size(), [&](qsizetype in) { arrival.arrived(in); });
            return whole;
        }, unreadOf(decoder));
    } catch (const std::bad_alloc &) {
        return std::nullopt; // no room for the size claimed
    }
    if (!whole)
        return std::nullopt;
    const Spread::Allowed spread;
    if (!tree)
        tree = AnswerDecode::parse(text, unreadOf(decoder)); // not read in parts: read as ever
    Outcome outcome = judged(text, std::move(tree), status, decoder);
    return Both{ContentCoding::Decoded{std::move(text), ContentCoding::Outcome::ok}, std::move(outcome)};
}

} // namespace

Outcome run(const QByteArray &bytes, int status, const Decoder &decoder)
{
    return judged(bytes, AnswerDecode::parse(bytes, unreadOf(decoder)), status, decoder);
}

Task<Outcome> inPool(QByteArray bytes, int status, Decoder decoder)
{
    Outcome outcome = co_await Async::withContinuation<Outcome>([&](Continuation<Outcome> done) {
        AsyncInternal::startInPool([done, bytes, status, decoder] {
            const Spread::Allowed spread;
            done.resume(run(bytes, status, decoder));
        });
    });
    co_return outcome;
}

Task<ContentCoding::Decoded> inflated(QByteArray body, QByteArray contentEncoding, qint64 maxBytes, int status,
                                      Ahead *ahead)
{
    if (!ahead || !ContentCoding::inflatesInPool(body, contentEncoding)) {
        auto decoding = ContentCoding::decodeOffLoop(std::move(body), std::move(contentEncoding), maxBytes);
        ContentCoding::Decoded decoded = co_await std::move(decoding);
        co_return decoded;
    }
    auto decoding = Async::runInPool(
        [body = std::move(body), contentEncoding = std::move(contentEncoding), maxBytes, status,
         decoder = ahead->decoder] {
            if (std::optional<Both> read = readWhileInflated(body, contentEncoding, maxBytes, status, decoder))
                return std::move(*read);
            Both out{ContentCoding::decodeTight(body, contentEncoding, maxBytes), std::nullopt};
            if (out.first.outcome == ContentCoding::Outcome::ok && out.first.bytes.size() >= POOL_BYTES) {
                const Spread::Allowed spread;
                out.second = run(out.first.bytes, status, decoder);
            }
            return out;
        },
        Async::OnCancel::KeepWaiting);
    Both both = co_await std::move(decoding);
    ahead->outcome = std::move(both.second); // on the main thread, where the caller waits
    co_return std::move(both.first);
}

Task<Record> decodeShared(JObj object, qsizetype bytes, Decoder decoder)
{
    if (bytes < POOL_BYTES)
        co_return decode(decoder, object);
    auto decoding = Async::runInPool([object, decoder] {
        const Spread::Allowed spread;
        return decode(decoder, object);
    });
    Record record = co_await std::move(decoding);
    co_return record;
}

} // namespace AnswerDecode
