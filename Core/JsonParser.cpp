#include "Core/Json.h"

#include "Core/JsonInternal.h"
#include "Core/Spread.h"
#include "Core/Task.h"
#include "Core/ThreadPool.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

using namespace JsonInternal;

JsonParseException::JsonParseException(QString message)
    : message_(std::move(message)), utf8_(message_.toUtf8())
{
}

namespace {

bool isDigit(char c)
{
    return uchar(c - '0') < 10;
}

// The bytes a number token runs over.
bool inNumber(char c)
{
    return isDigit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    const char l = char(c | 0x20);
    if (l >= 'a' && l <= 'f')
        return l - 'a' + 10;
    return -1;
}

// A byte shown in a message: the character whose code point is the byte's value.
QChar shown(char c)
{
    return QChar(char16_t(uchar(c)));
}

// A recursive reader over the UTF-8 bytes of one document. Nodes go straight into
// the store; the children of the containers being read wait on two stacks and are
// moved into the store, contiguous, when their container closes.
//
// The byte at end_ is no white space and none of a number's, nor a quote, a
// colon or a byte a value starts with: the zero byte past the text, or the ','
// or ']' where a part of a long array ends (see Splice). Loops over white space
// and numbers need no bound of their own then, and most marks are checked once.
class Parser
{
public:
    explicit Parser(Store &s) : Parser(s, 0, s.input.size(), 0) {}

    // A reader of the bytes [from, to) of the store's input, `depth` containers
    // deep, as it would be there in a reading of the whole. `unread`: the bytes
    // it reads itself, when parts read before it hold the rest.
    Parser(Store &s, qsizetype from, qsizetype to, int depth, qsizetype unread = -1)
        : s_(s), begin_(s.input.constData()), p_(begin_ + from), end_(begin_ + to),
          inputEnd_(begin_ + s.input.size()), depth_(depth), unread_(s.unread)
    {
        if (unread_) {
            for (int k = 0; k < unread_->count; ++k) {
                const qsizetype len = unread_->names[k].size();
                if (k < 16 && len < 64)
                    unreadByLength_[size_t(len)] |= quint16(1u << k);
                else
                    everyUnread_ = true;
            }
        }
        const size_t n = size_t(unread < 0 ? to - from : unread);
        // Typical answers hold a value per 15 to 20 bytes; guess a little high,
        // beyond what the store holds (lendRoom makes the same guess).
        s_.nodes.reserve(s_.nodes.size() + n / 12 + 4);
        s_.members.reserve(s_.members.size() + n / 16 + 4);
        s_.items.reserve(s_.items.size() + n / 64 + 4);
        itemStack_.reserve(64);
        memberStack_.reserve(256);
    }

    // Notes where decoded texts are named (a part's reading, see ArrayPart).
    void noteOwnSites(OwnSites *sites) { sites_ = sites; }

    quint32 document(Splice *splice = nullptr)
    {
        splice_ = splice;
        skipWs();
        const quint32 root = value();
        skipWs();
        if (p_ < end_)
            fail(QStringLiteral("trailing data at ") + QString::number(offset()));
        return root;
    }

    // The elements of a part: values separated by commas up to the end, or,
    // for a part that runs on to the text's end (`closing`), up to the ']'
    // that closes the array; answers where that ']' lies (-1 for the others).
    qsizetype elements(std::vector<quint32> &out, bool closing = false)
    {
        for (;;) {
            skipWs();
            out.push_back(value());
            skipWs();
            if (p_ >= end_) {
                if (closing)
                    fail(QStringLiteral("unexpected end in array"));
                return -1;
            }
            if (closing && *p_ == ']')
                return offset();
            if (*p_ != ',')
                fail(QStringLiteral("expected ',' or ']' at ") + QString::number(offset()));
            ++p_;
        }
    }

private:
    [[noreturn]] static void fail(const QString &message) { throw JsonParseException(message); }

    qsizetype offset() const { return p_ - begin_; }

    // The byte at end_ is no white space (see the class), so the loop
    // needs no bound of its own: most calls meet a byte that is none at once.
    void skipWs()
    {
        while (uchar(*p_) <= ' ' && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }

    quint32 push(Node n)
    {
        s_.nodes.push_back(n);
        return quint32(s_.nodes.size() - 1);
    }

    // A member's value or an array's element. Texts and numbers, most of an
    // answer's values, are read in place, without a call of the recursive
    // reader (value), whose frame is a large one to set up and take down.
    [[gnu::always_inline]] quint32 element()
    {
        const char c = *p_;
        if (c == '"')
            return stringValue();
        if (isDigit(c) || c == '-')
            return number();
        return value();
    }

    quint32 stringValue()
    {
        const Text t = string();
        const quint32 at = push(Node{StrNode, t.flags(), 0, t.off(), t.len()});
        if (t.inOwn() && sites_) [[unlikely]]
            sites_->nodes.push_back(at);
        return at;
    }

    // At end_ lies a byte no value starts with (see skipWs): the end is told
    // apart where the byte is met.
    quint32 value()
    {
        switch (*p_) {
        case '"':
            return stringValue();
        case '{':
            return objValue();
        case '[':
            return arrValue();
        case 't':
            literal("true", 4);
            return push(Node{BoolNode, 0, 0, 1, 0});
        case 'f':
            literal("false", 5);
            return push(Node{BoolNode, 0, 0, 0, 0});
        case 'n':
            literal("null", 4);
            return push(Node{NullNode, 0, 0, 0, 0});
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            return number();
        default:
            if (p_ >= end_)
                fail(QStringLiteral("unexpected end"));
            fail(QStringLiteral("unexpected '") + shown(*p_) + QStringLiteral("' at ")
                 + QString::number(offset()));
        }
    }

    void literal(const char *word, qsizetype len)
    {
        if (end_ - p_ < len || std::memcmp(p_, word, len) != 0)
            fail(QStringLiteral("bad literal at ") + QString::number(offset()));
        p_ += len;
    }

    void enter()
    {
        if (++depth_ > JsonParser::MaxDepth)
            fail(QStringLiteral("too deep at ") + QString::number(offset()));
    }

    quint32 objValue()
    {
        enter();
        const quint32 node = push(Node{ObjNode, 0, 0, 0, 0});
        ++p_;
        skipWs();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            --depth_;
            return node;
        }
        const size_t start = memberStack_.size();
        bool ownKey = false;
        // The object met before whose names this one is foreseen to repeat, in
        // order (none: NoShape), and where its members lie.
        quint32 like = NoShape;
        quint32 likeAt = 0;
        quint32 likeCount = 0;
        for (quint32 i = 0;; ++i) {
            // Compact text, the most of answers, meets each mark at once; white
            // space is skipped only where a mark is not met.
            if (*p_ != '"') {
                skipWs();
                if (*p_ != '"')
                    fail(QStringLiteral("expected key at ") + QString::number(offset()));
            }
            if (i == 0) {
                like = foresee();
                if (like != NoShape) {
                    likeAt = s_.nodes[like].a;
                    likeCount = s_.nodes[like].b;
                }
            }
            Text name{};
            if (like != NoShape && i < likeCount && foreseen(s_.members[likeAt + i])) {
                const quint32 len = Store::keyLen(s_.members[likeAt + i]);
                name = Text::of(quint32(offset() + 1), len, 0);
                p_ += len + 2;
            } else {
                like = NoShape;
                name = string();
            }
            ownKey = ownKey || name.inOwn();
            Member m;
            m.keyOff = name.off();
            m.keyLen = name.keyLen();
            if (*p_ != ':') {
                skipWs();
                if (*p_ != ':')
                    fail(QStringLiteral("expected ':' at ") + QString::number(offset()));
            }
            ++p_;
            skipWs();
            const bool unread = unread_ && depth_ == unread_->depth && isUnread(name.off(), name.len(), name.inOwn());
            m.value = unread ? keptValue() : element();
            memberStack_.push_back(m);
            // A part's reading ends at a comma (see Splice): never past it.
            if (*p_ == ',' && p_ < end_) {
                ++p_;
                continue;
            }
            skipWs();
            if (p_ >= end_)
                fail(QStringLiteral("unexpected end in object"));
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ == '}') {
                ++p_;
                break;
            }
            fail(QStringLiteral("expected ',' or '}' at ") + QString::number(offset()));
        }
        const auto count = quint32(memberStack_.size() - start);
        if (like != NoShape && count == likeCount) {
            s_.closeLike(node, memberStack_.data() + start, count, like);
        } else {
            s_.closeObject(node, memberStack_.data() + start, count);
            // Names decoded into the store's own buffer are not the text's, which
            // a foreseen name is compared with.
            if (!ownKey)
                remember(node);
        }
        memberStack_.truncate(start);
        if (ownKey && sites_) [[unlikely]] {
            const Node &n = s_.nodes[node];
            for (quint32 k = n.a; k < n.a + n.b; ++k) {
                if (s_.members[k].keyLen & KeyInOwn)
                    sites_->members.push_back(k);
            }
        }
        --depth_;
        return node;
    }

    // Whether the member so named is one its reader leaves unread (Store::unread).
    // Each record's every member is asked, so only the names of its length are
    // compared with it; past sixteen names, or one of 64 bytes, all of them.
    bool isUnread(quint32 off, quint32 len, bool inOwn) const
    {
        const char *const bytes = s_.base(inOwn) + off;
        if (everyUnread_) [[unlikely]] {
            for (int k = 0; k < unread_->count; ++k) {
                const QByteArrayView &n = unread_->names[k];
                if (n.size() == qsizetype(len) && JsonInternal::sameBytes(n.data(), bytes, len))
                    return true;
            }
            return false;
        }
        if (len >= 64)
            return false;
        for (unsigned named = unreadByLength_[len]; named; named &= named - 1) {
            if (JsonInternal::sameBytes(unread_->names[__builtin_ctz(named)].data(), bytes, len))
                return true;
        }
        return false;
    }

    // An unread member's value: an array or object is passed over up to its
    // closing bracket and stands in the tree as a string node of its text
    // (KeptText); any other value is read as ever.
    quint32 keptValue()
    {
        if (*p_ != '[' && *p_ != '{')
            return element();
        const char *const start = p_;
        const UnreadClose closed = closeOfUnread(start, end_, JsonParser::MaxDepth - depth_);
        if (closed.tooDeep)
            fail(QStringLiteral("too deep at ") + QString::number(closed.tooDeep - begin_));
        if (!closed.close) {
            p_ = end_;
            fail(QStringLiteral("unexpected end"));
        }
        p_ = closed.close + 1;
        return push(Node{StrNode, quint8(KeptText | NeedsEscape), 0, quint32(start - begin_), quint32(p_ - start)});
    }

    // A list's records repeat one another's names in the same order. The
    // objects met last at each depth (Shapes of them, the latest first) are
    // kept, and an object whose first name is one's is foreseen to repeat all
    // of its names: each is then checked by comparing the text in place, where
    // a name read is scanned, and an object that repeats them all closes with
    // the earlier one's look-up table, since its names are the same and none
    // repeats (Store::closeLike). A name not foreseen is read as any other.
    static constexpr quint32 NoShape = 0xffffffffu;
    static constexpr int ShapeDepths = 16;
    static constexpr int Shapes = 2;

    // The kept object whose first name is the one at p_ (a quote), or NoShape.
    quint32 foresee()
    {
        auto &kept = shapes_[size_t(depth_ % ShapeDepths)];
        for (size_t k = 0; k < kept.size(); ++k) {
            const quint32 like = kept[k];
            if (like == NoShape)
                return NoShape;
            if (foreseen(s_.members[s_.nodes[like].a])) {
                std::rotate(kept.begin(), kept.begin() + qsizetype(k), kept.begin() + qsizetype(k) + 1);
                return like;
            }
        }
        return NoShape;
    }

    // Whether the text at p_ (a quote) is the name of member m, a text of the
    // input, in quotes: m's bytes hold no quote, backslash or control byte, so
    // a quote right after them is where the name ends. Compared with its
    // quotes in the input, both ends of a name are in one comparison.
    [[gnu::always_inline]] bool foreseen(const Member &m) const
    {
        const quint32 len = Store::keyLen(m) + 2;
        const char *const was = begin_ + m.keyOff - 1; // before p_: the input holds as much after it
        if (end_ - p_ < qsizetype(len))
            return false;
#if defined(__SSE2__)
        // Most names are within a block or two of sixteen, the second block
        // the name's last sixteen bytes.
        if (len <= 32 && inputEnd_ - p_ >= 16) {
            const auto differ = [](const char *a, const char *b) {
                const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a));
                const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b));
                return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) ^ 0xffffu;
            };
            if (len <= 16)
                return (differ(p_, was) & ((1u << len) - 1u)) == 0;
            return (differ(p_, was) | differ(p_ + len - 16, was + len - 16)) == 0;
        }
#endif
        return JsonInternal::sameBytes(p_, was, len);
    }

    // Keeps object node `node`, whose names all lie in the input, as the first
    // of its depth.
    void remember(quint32 node)
    {
        if (s_.nodes[node].b == 0)
            return;
        auto &kept = shapes_[size_t(depth_ % ShapeDepths)];
        std::rotate(kept.begin(), kept.end() - 1, kept.end());
        kept[0] = node;
    }

    quint32 arrValue()
    {
        enter();
        const quint32 node = push(Node{ArrNode, 0, 0, 0, 0});
        const size_t start = itemStack_.size();
        if (splice_ && !splice_->done && offset() == splice_->open) {
            spliceParts(start);
            return closeArr(node, start);
        }
        ++p_;
        skipWs();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            --depth_;
            return node;
        }
        for (;;) {
            skipWs();
            const quint32 item = element();
            itemStack_.push_back(item);
            skipWs();
            if (p_ >= end_)
                fail(QStringLiteral("unexpected end in array"));
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ == ']') {
                ++p_;
                break;
            }
            fail(QStringLiteral("expected ',' or ']' at ") + QString::number(offset()));
        }
        return closeArr(node, start);
    }

    // Ends the array `node`: its items, those stacked from `start` on, move into
    // the store.
    quint32 closeArr(quint32 node, size_t start)
    {
        Node &n = s_.nodes[node];
        n.a = quint32(s_.items.size());
        n.b = quint32(itemStack_.size() - start);
        s_.items.append(itemStack_.data() + start, itemStack_.size() - start);
        itemStack_.truncate(start);
        --depth_;
        return node;
    }

    // The parts, joined at the store's start (joinParts), stand for the array's
    // elements: those wait on the item stack, in order.
    void spliceParts(size_t start)
    {
        if (depth_ != splice_->depth)
            fail(QStringLiteral("the parts were read at another depth")); // the quick pass was wrong
        splice_->done = true;
        for (const auto &part : splice_->parts)
            itemStack_.append(part->elements.data(), part->elements.size());
        Q_ASSERT(itemStack_.size() > start);
        p_ = begin_ + splice_->close + 1;
    }

    // Moves p_ over plain text: ASCII other than a quote, a backslash or a control
    // byte, and well-formed two-byte UTF-8 sequences (Hebrew, Arabic, Cyrillic:
    // the texts of most answers). Stops at the first byte that needs a closer
    // look: a quote, a backslash, a control byte, or a byte of a longer or broken
    // sequence (or the end).
    [[gnu::always_inline]] void scanPlain()
    {
        const char *p = p_;
        const char *const end = end_;
        scanPlain(p, end);
        p_ = p;
    }

    // The same over a pointer of the caller's, held in a register throughout.
    [[gnu::always_inline]] static void scanPlain(const char *&p, const char *const end)
    {
#if defined(__SSE2__)
        const __m128i leadLow = _mm_set1_epi8(char(0xc2));
        const __m128i leadHigh = _mm_set1_epi8(char(0xdf));
        const __m128i contBits = _mm_set1_epi8(char(0xc0));
        const __m128i contValue = _mm_set1_epi8(char(0x80));
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const unsigned special = escapeBits(v);
            const unsigned high = unsigned(_mm_movemask_epi8(v));
            if (!(special | high)) {
                p += 16;
                continue;
            }
            // The bytes up to the first special one (all 16 when none) pass when
            // each high byte among them is a two-byte lead (C2-DF) followed by a
            // continuation (80-BF), or such a continuation.
            const unsigned upto = special ? unsigned(__builtin_ctz(special)) : 16u;
            if (high) {
                const unsigned lead = unsigned(_mm_movemask_epi8(_mm_and_si128(
                    _mm_cmpeq_epi8(_mm_max_epu8(v, leadLow), v), _mm_cmpeq_epi8(_mm_min_epu8(v, leadHigh), v))));
                const unsigned cont =
                    unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, contBits), contValue)));
                const unsigned inside = (1u << upto) - 1u; // the bytes before the stop
                // A lead as the last byte of the block waits for the next block.
                const unsigned cut = upto == 16 && (lead & 0x8000u) ? 0x8000u : 0u;
                const unsigned checked = inside & ~cut;
                const bool whole = ((lead | cont) & checked) == (high & checked)
                                   && (cont & checked) == ((lead << 1) & checked)
                                   && !((lead & checked) & ~(checked >> 1)); // no lead left open at the stop
                if (!whole) {
                    p += __builtin_ctz(special | high); // the closer look starts at the first such byte
                    return;
                }
                if (upto == 16) {
                    p += cut ? 15 : 16;
                    continue;
                }
            }
            p += upto;
            return;
        }
#endif
        while (p < end) {
            const auto c = uchar(*p);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
                return;
            ++p;
        }
    }

    // Where a string's text lies and its node flags, in one word so that it is
    // answered in a register: written through references into the node being
    // made (or as a struct of three fields), it was read back in wider loads
    // than the writes, each a stall, on every string and name. A length is
    // below MaxBytes, 30 bits; the flags take the top two.
    struct Text
    {
        quint64 bits;

        // The top word is a member's keyLen as it is (length and key flags).
        static Text of(quint32 off, qsizetype len, quint8 flags)
        {
            const quint32 keyFlags = (flags & InOwn ? KeyInOwn : 0) | (flags & NeedsEscape ? KeyNeedsEscape : 0);
            return Text{quint64(off) | quint64(quint32(len) | keyFlags) << 32};
        }
        quint32 off() const { return quint32(bits); }
        quint32 len() const { return quint32(bits >> 32) & KeyLenMask; }
        quint32 keyLen() const { return quint32(bits >> 32); }
        quint8 flags() const
        {
            return quint8((keyLen() & KeyInOwn ? InOwn : 0) | (keyLen() & KeyNeedsEscape ? NeedsEscape : 0));
        }
        bool inOwn() const { return keyLen() & KeyInOwn; }
    };
    static_assert(MaxBytes <= KeyLenMask);

    // Reads a string whose opening quote is at p_. The text is left where it lies
    // in the input when it holds neither an escape nor broken UTF-8 (the common
    // case); otherwise its decoded form is appended to the store's own buffer.
    [[gnu::always_inline]] Text string()
    {
        const char *const start = p_ + 1;
        const char *p = start;
        for (;;) {
            scanPlain(p, end_);
            if (p >= end_) {
                p_ = p;
                fail(QStringLiteral("unterminated string"));
            }
            const auto c = uchar(*p);
            if (c == '"') {
                p_ = p + 1;
                return Text::of(quint32(start - begin_), p - start, 0);
            }
            if (c < 0x20) {
                p_ = p;
                fail(QStringLiteral("control character in string"));
            }
            if (c >= 0x80) {
                bool broken = false;
                do {
                    const int n = utf8Sequence(reinterpret_cast<const uchar *>(p), reinterpret_cast<const uchar *>(end_));
                    if (n < 0) {
                        broken = true;
                        break;
                    }
                    p += n;
                } while (p < end_ && uchar(*p) >= 0x80);
                if (!broken)
                    continue;
            }
            break; // a backslash or broken UTF-8
        }
        p_ = start;
        return decodeString();
    }

    // Reads a string holding an escape or broken UTF-8, from just after its opening
    // quote, into the store's own buffer. Whether the text holds a byte the writer
    // must escape is noted on the way.
    Text decodeString()
    {
        Appender out(s_.own);
        const qsizetype at = out.size();
        bool special = false; // a control byte, a quote or a backslash in the text
        QVarLengthArray<char16_t, 16> pending;
        // Code units of \u escapes are decoded together, so that the two halves of
        // a surrogate pair written as two escapes join into one character.
        auto flush = [&] {
            if (pending.isEmpty())
                return;
            for (const char16_t u : pending)
                special = special || u < 0x20 || u == u'"' || u == u'\\';
            appendUtf8(out.array(), QStringView(pending.constData(), pending.size()));
            out.took();
            pending.clear();
        };
        for (;;) {
            if (p_ >= end_)
                fail(QStringLiteral("unterminated string"));
            const char c = *p_;
            if (c == '"') {
                flush();
                ++p_;
                break;
            }
            if (c != '\\') {
                flush();
                const char *run = p_;
                scanPlain();
                if (p_ > run) { // plain text, well-formed as it lies
                    out.append(run, p_ - run);
                    continue;
                }
                if (uchar(*p_) < 0x20)
                    fail(QStringLiteral("control character in string"));
                // A longer sequence or a broken one: its high bytes, repaired.
                while (p_ < end_ && uchar(*p_) >= 0x80)
                    ++p_;
                appendRepairedUtf8(out.array(), run, p_);
                out.took();
                continue;
            }
            if (end_ - p_ < 2)
                fail(QStringLiteral("bad escape"));
            const char e = p_[1];
            if (e == 'u') {
                if (end_ - p_ < 6)
                    fail(QStringLiteral("bad \\u escape"));
                int unit = 0;
                for (int k = 2; k < 6; ++k) {
                    const int h = hexValue(p_[k]);
                    if (h < 0)
                        fail(QStringLiteral("bad \\u escape"));
                    unit = unit * 16 + h;
                }
                pending.append(char16_t(unit));
                p_ += 6;
                continue;
            }
            flush();
            char decoded;
            switch (e) {
            case '"': decoded = '"'; break;
            case '/': decoded = '/'; break;
            case '\\': decoded = '\\'; break;
            case 'b': decoded = '\b'; break;
            case 'f': decoded = '\f'; break;
            case 'n': decoded = '\n'; break;
            case 'r': decoded = '\r'; break;
            case 't': decoded = '\t'; break;
            default:
                fail(QStringLiteral("bad escape '\\") + shown(e) + QStringLiteral("'"));
            }
            special = special || decoded != '/';
            out.append(decoded);
            p_ += 2;
        }
        out.done();
        const qsizetype size = out.size() - at;
        if (size > MaxBytes)
            fail(QStringLiteral("string too long"));
        return Text::of(quint32(at), size, InOwn | (special ? NeedsEscape : 0));
    }

    // The end of the digits from p on, sixteen bytes at a time where the input
    // holds them; the byte at end_ is none, so the run never passes it.
    [[gnu::always_inline]] const char *skipDigits(const char *p) const
    {
#if defined(__SSE2__)
        while (inputEnd_ - p >= 16) {
            const __m128i v =
                _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)), _mm_set1_epi8('0'));
            const unsigned digits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(9)), v)));
            if (digits != 0xffffu)
                return p + __builtin_ctz(~digits);
            p += 16;
        }
#endif
        while (isDigit(*p))
            ++p;
        return p;
    }

    // Over a pointer in a register, with no bound: the byte at end_ is none of
    // a number's.
    quint32 number()
    {
        const char *const token = p_;
        const char *p = token + (*token == '-');
        // RFC 8259: an integer part of one zero or of digits not led by a zero,
        // then a point only with digits after it.
        const char *const digitsAt = p;
        p = skipDigits(p);
        qsizetype digits = p - digitsAt;
        bool ok = digits > 0 && (digits == 1 || *digitsAt != '0');
        if (*p == '.') {
            const char *const fraction = ++p;
            p = skipDigits(p);
            ok = ok && p > fraction;
            digits += p - fraction;
        }
        bool plain = true;
        if (ok && (*p == 'e' || *p == 'E')) {
            plain = false;
            ++p;
            if (*p == '+' || *p == '-')
                ++p;
            const char *const exponent = p;
            while (isDigit(*p))
                ++p;
            ok = p > exponent;
        }
        // The token is the whole run of number bytes, however it breaks the syntax.
        if (inNumber(*p)) [[unlikely]] {
            ok = false;
            while (inNumber(*p))
                ++p;
        }
        p_ = p;
        const QLatin1StringView text(token, p - token);
        // The syntax above is the decimal reader's own; only numbers it might not
        // hold (an exponent, many digits) are handed to it to decide.
        if (ok && (!plain || digits > Decimal::MaxDigits)) [[unlikely]]
            ok = Decimal::strict(text).has_value();
        if (!ok) [[unlikely]]
            fail(QStringLiteral("bad number '") + text + QStringLiteral("'"));
        return push(Node{NumNode, CheckedNumber, 0, quint32(token - begin_), quint32(text.size())});
    }

    Store &s_;
    const char *begin_;
    const char *p_;
    const char *end_;
    const char *inputEnd_; // the whole input's end, for reads in blocks past end_
    int depth_ = 0;
    const JsonParser::Unread *unread_;
    // For each length, a bit for each of unread_'s names (its first sixteen) of that length.
    std::array<quint16, 64> unreadByLength_{};
    bool everyUnread_ = false; // more names than that, or longer ones: each compared
    Splice *splice_ = nullptr;
    OwnSites *sites_ = nullptr;
    PodArray<quint32> itemStack_;
    PodArray<Member> memberStack_;
    std::array<std::array<quint32, Shapes>, ShapeDepths> shapes_ = [] {
        std::array<std::array<quint32, Shapes>, ShapeDepths> none;
        for (auto &kept : none)
            kept.fill(NoShape);
        return none;
    }();
};

} // namespace

bool JsonInternal::readPart(ArrayPart &part, int depth, bool closing, qsizetype *close)
{
    try {
        Parser parser(part.store, part.from, part.to, depth);
        parser.noteOwnSites(&part.sites);
        const qsizetype closed = parser.elements(part.elements, closing);
        if (close)
            *close = closed;
        return true;
    } catch (...) {
        return false; // a cut inside an element, a fault, a part that outgrew its room, no memory
    }
}

std::optional<quint32> JsonInternal::readSpliced(Store &store, Splice &splice, qsizetype unread)
{
    if (!joinParts(store, splice))
        return std::nullopt;
    try {
        const quint32 root = Parser(store, 0, store.input.size(), 0, unread).document(&splice);
        if (!splice.done)
            return std::nullopt; // the array was not where the parts were cut from
        return root;
    } catch (const JsonParseException &) {
        return std::nullopt;
    } catch (const std::bad_alloc &) {
        return std::nullopt;
    }
}

namespace {

// The store as it was before a reading in parts that failed on the way: a
// fresh one over the same text.
void renewIfRead(std::unique_ptr<Store> &store)
{
    if (store->nodes.empty() && store->items.empty() && store->members.empty() && store->index.empty()
        && store->own.isEmpty())
        return;
    auto fresh = std::make_unique<Store>();
    fresh->input = store->input;
    fresh->unread = store->unread;
    store = std::move(fresh);
}

// A large answer's tree is tens of megabytes of mapped room, and unmapping it
// holds the thread that lets go of it for a good part of a frame: let go of on
// the main thread (a list's read ends there), it is freed in the pool.
constexpr qsizetype FREE_IN_POOL_BYTES = 256 * 1024;

struct StoreRelease
{
    void operator()(const Store *store) const
    {
        if (store->input.size() >= FREE_IN_POOL_BYTES && AsyncInternal::onMainThread())
            Async::releaseInPool(std::unique_ptr<const Store>(store));
        else
            delete store;
    }
};

} // namespace

Json JsonInternal::treeOf(std::unique_ptr<Store> store, quint32 root)
{
    store->root = root;
    store->unread = nullptr; // what was left unread is told by its nodes
    // The arrays were sized on a guess; a tree may live long in the response cache.
    store->nodes.squeeze();
    store->members.squeeze();
    store->items.squeeze();
    store->index.squeeze();
    return Store::handle(std::shared_ptr<const Store>(store.release(), StoreRelease()), root);
}

Json JsonParser::parse(const QByteArray &utf8)
{
    return parse(utf8, nullptr);
}

Json JsonParser::parse(const QByteArray &utf8, const Unread *unread)
{
    auto store = std::make_unique<Store>();
    store->input = utf8;
    store->unread = unread;
    // Bytes lent with fromRawData may die before the tree: keep a copy of those.
    // A copy is ended by a zero byte, as the reader needs (Parser::skipWs).
    if (!store->input.data_ptr().isMutable() || store->input.constData()[store->input.size()] != '\0')
        store->input = QByteArray(utf8.constData(), utf8.size());
    if (store->input.size() > MaxBytes)
        throw JsonParseException(QStringLiteral("document too large"));
    // A reading in parts that failed on the way leaves what it read.
    std::optional<quint32> spread = readGuessed(*store);
    if (!spread) {
        renewIfRead(store);
        spread = readSpread(*store);
    }
    if (!spread)
        renewIfRead(store);
    const quint32 root = spread ? *spread : Parser(*store).document();
    return treeOf(std::move(store), root);
}

Json JsonParser::parse(QByteArrayView utf8)
{
    return parse(QByteArray(utf8.data(), utf8.size()));
}

Json JsonParser::parse(const QString &text)
{
    return parse(text.toUtf8());
}
