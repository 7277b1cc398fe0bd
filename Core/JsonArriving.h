#pragma once

#include "Core/Json.h"

#include <QByteArray>

#include <atomic>
#include <functional>
#include <optional>

// A large text read while it is still being written: an answer's body is
// parsed on the pool's other threads as its inflating writes it, instead of
// after it, so that a second core is not left waiting for the first.
//
//   QByteArray text(size, Qt::Uninitialized); // its size known before it comes
//   char *out = text.data();
//   const Spread::Allowed spread;             // in a pool job
//   const std::optional<Json> tree = JsonParser::parseArriving(text, [&](TextArrival &arrival) {
//       ... write out[0, n), then arrival.arrived(n), and so on ...
//       return wroteAll;
//   });
//
// The writer runs once, on one thread, while readers read the long array of
// the text in parts, each as soon as its bytes (and the few past them the
// reader looks at) are in; it never waits for them. The tree answered is the
// very one JsonParser::parse gives for the text. Nothing is answered, once the
// writer has returned, for a text it did not write whole, one that is not read
// so (not JSON, too short, its long array not where or as a reading in parts
// expects it, a fault anywhere, a text not mutable and ended by a zero byte):
// its caller reads it then as it would have. Outside a Spread::Allowed scope
// the writer runs alone and nothing is answered.
class TextArrival
{
public:
    // The writer: the text's first `bytes` are written and stay as they are.
    void arrived(qsizetype bytes);
    // The writer has returned: no more bytes come.
    void stopped();
    // A reader: waits until the first `bytes` are in, or no more come;
    // answers whether they are in.
    bool waitFor(qsizetype bytes) const;

private:
    static constexpr qsizetype STOPPED = qsizetype(1) << 62;
    std::atomic<qsizetype> in_{0}; // the bytes in, and STOPPED once the writer has returned
};

namespace JsonParser {
// With `unread`, what it names is left as its text, as parse(text, unread) leaves it.
std::optional<Json> parseArriving(const QByteArray &text, const std::function<bool(TextArrival &)> &write,
                                  const Unread *unread = nullptr);
} // namespace JsonParser
