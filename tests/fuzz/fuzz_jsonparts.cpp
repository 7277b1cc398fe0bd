// The JSON parser reading a long array in parts on the pool's threads: the
// input as the elements of an array long enough to be read so (every element,
// or one in the middle of rows that read well) gives the tree a reading in one
// piece gives, or the very same fault; read while it is written, in pieces, it
// gives that tree or none. The sizes that decide a reading in parts are made a
// 128th of a long answer's, so that a text of six kilobytes takes the paths one
// of megabytes takes (its parts read while it is written too), many times a
// second.

#include "Core/Json.h"
#include "Core/JsonArriving.h"
#include "Core/JsonCursor.h"
#include "Core/JsonInternal.h"
#include "Core/Spread.h"
#include "tests/core/UnreadTrees.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QByteArray>
#include <QString>
#include <QThreadPool>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>

namespace {

constexpr int SPREAD_DIVISOR = 128;
// Half as much again as the size from which a pool of three threads or more then
// reads in parts: four parts of a kilobyte and a half.
constexpr qsizetype TEXT_BYTES = JsonInternal::SpreadBytes / SPREAD_DIVISOR * 3 / 2;
// An element of at most half a kilobyte: a dozen of them or more in a text.
constexpr size_t INPUT_BYTES = 512;

struct Reading
{
    std::optional<QByteArray> written;
    QString fault;
};

// The names of the rows' members whose values a reading may leave unread,
// and how deep the rows' members lie under the root array or object.
constexpr QByteArrayView UNREAD_NAMES[] = {"days", "a", "b", "rows"};

using UnreadTrees::readWhole;

// With `unreadDepth`, the written form is that of the tree with its values
// left unread parsed in their places.
Reading read(const QByteArray &text, bool inParts, int unreadDepth = 0)
{
    std::optional<Spread::Allowed> allowed;
    if (inParts)
        allowed.emplace();
    const JsonParser::Unread unread{unreadDepth, UNREAD_NAMES, int(std::size(UNREAD_NAMES))};
    Reading out;
    try {
        out.written = unreadDepth ? readWhole(JsonParser::parse(text, &unread)).description()
                                  : JsonParser::parse(text).description();
    } catch (const JsonParseException &e) {
        out.fault = e.message();
    }
    return out;
}

// The text read while it is written in pieces of `piece` bytes: the tree's
// written form, or nothing when it is left to a reading of the whole.
std::optional<QByteArray> readArriving(const QByteArray &text, qsizetype piece)
{
    QByteArray buffer(text.size(), Qt::Uninitialized);
    char *const out = buffer.data();
    const Spread::Allowed allowed;
    const std::optional<Json> tree = JsonParser::parseArriving(buffer, [&](TextArrival &arrival) {
        for (qsizetype at = 0; at < text.size();) {
            const qsizetype n = std::min(piece, text.size() - at);
            std::memcpy(out + at, text.constData() + at, size_t(n));
            at += n;
            arrival.arrived(at);
        }
        return true;
    });
    if (!tree)
        return std::nullopt;
    return tree->description();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietQt();
    JsonInternal::setSpreadDivisor(SPREAD_DIVISOR);
    // Parts are read on two threads only for texts four times as long.
    QThreadPool::globalInstance()->setMaxThreadCount(std::max(3, QThreadPool::globalInstance()->maxThreadCount()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || size > INPUT_BYTES)
        return 0;
    // The first byte chooses the shape: the input as every element, or once
    // among rows; under the root or under a member of the root object.
    const uint8_t shape = data[0];
    const QByteArray element = FuzzSupport::bytesOf(data + 1, size - 1);
    const QByteArray row = R"({"id":"r1","name":"שורה","sum":"1.50","on":true,"days":[1,2]})";
    const bool everyElement = shape & 1;
    const qsizetype count = TEXT_BYTES / ((everyElement ? element.size() : row.size()) + 1) + 1;
    QByteArray text = shape & 2 ? QByteArray(R"({"head":{"a":[]},"rows":[)") : QByteArray("[");
    text.reserve(TEXT_BYTES + element.size() + 64);
    for (qsizetype i = 0; i < count; ++i) {
        if (i)
            text += ',';
        text += everyElement || i == count / 2 ? element : row;
    }
    text += shape & 2 ? "],\"tail\":1}" : "]";
    const Reading whole = read(text, false);
    const Reading parts = read(text, true);
    if (whole.written != parts.written || whole.fault != parts.fault)
        std::abort();
    // The rows' members left unread, a text that parses whole gives the same
    // tree once they are parsed, in one piece and in parts.
    if (whole.written) {
        const int depth = shape & 2 ? 3 : 2;
        if (read(text, false, depth).written != whole.written || read(text, true, depth).written != whole.written)
            std::abort();
    }
    // The shape's other bits choose the pieces the text is written in: from 64
    // bytes at a time (an answer's inflating writes 64 KB) to a third of the text.
    const std::optional<QByteArray> arriving = readArriving(text, 64 + qsizetype(shape >> 2) * 32);
    if (arriving && arriving != whole.written)
        std::abort();
    return 0;
}
