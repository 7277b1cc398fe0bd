#include "Core/Json.h"

#include "Core/JsonInternal.h"

#include <QVarLengthArray>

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
class Parser
{
public:
    explicit Parser(Store &s)
        : s_(s), begin_(s.input.constData()), p_(begin_), end_(begin_ + s.input.size())
    {
        const size_t n = size_t(s.input.size());
        // Typical answers hold a value per 15 to 20 bytes; guess a little high.
        s_.nodes.reserve(n / 12 + 4);
        s_.members.reserve(n / 16 + 4);
        s_.items.reserve(n / 64 + 4);
        itemStack_.reserve(64);
        memberStack_.reserve(256);
    }

    quint32 document()
    {
        skipWs();
        const quint32 root = value();
        skipWs();
        if (p_ < end_)
            fail(QStringLiteral("trailing data at ") + QString::number(offset()));
        return root;
    }

private:
    [[noreturn]] static void fail(const QString &message) { throw JsonParseException(message); }

    qsizetype offset() const { return p_ - begin_; }

    void skipWs()
    {
        while (p_ < end_ && uchar(*p_) <= ' ' && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }

    quint32 push(Node n)
    {
        s_.nodes.push_back(n);
        return quint32(s_.nodes.size() - 1);
    }

    quint32 value()
    {
        if (p_ >= end_)
            fail(QStringLiteral("unexpected end"));
        switch (*p_) {
        case '"': {
            Node n{StrNode, 0, 0, 0, 0};
            string(n.a, n.b, n.flags);
            return push(n);
        }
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
        // Names seen so far, as a 256-bit filter of fingerprints: a repeated name is
        // rare, and only a name that hits the filter is compared with the others.
        quint64 seen[4] = {};
        for (;;) {
            skipWs();
            if (p_ >= end_ || *p_ != '"')
                fail(QStringLiteral("expected key at ") + QString::number(offset()));
            Member m;
            quint8 flags = 0;
            string(m.keyOff, m.keyLen, flags);
            const quint32 len = m.keyLen;
            m.keyLen |= (flags & InOwn ? KeyInOwn : 0) | (flags & NeedsEscape ? KeyNeedsEscape : 0);
            skipWs();
            if (p_ >= end_ || *p_ != ':')
                fail(QStringLiteral("expected ':' at ") + QString::number(offset()));
            ++p_;
            skipWs();
            m.value = value();
            bool repeated = false;
            if (memberStack_.size() - start < HashMin) {
                const char *key = flags & InOwn ? s_.own.constData() + m.keyOff : begin_ + m.keyOff;
                const char *limit = flags & InOwn ? s_.own.constData() + s_.own.size() : end_;
                const quint32 f = fingerprint(key, len, limit);
                const quint64 bit = quint64(1) << (f & 63);
                repeated = (seen[f >> 6] & bit) && replaceRepeated(start, m, key, len);
                seen[f >> 6] |= bit;
            }
            if (!repeated)
                memberStack_.push_back(m);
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
        s_.closeObject(node, memberStack_.data() + start, quint32(memberStack_.size() - start), true);
        memberStack_.resize(start);
        --depth_;
        return node;
    }

    // Gives an earlier member of the same name the value of m; false when there is
    // no such member.
    bool replaceRepeated(size_t start, const Member &m, const char *key, quint32 len)
    {
        for (size_t i = start; i < memberStack_.size(); ++i) {
            Member &earlier = memberStack_[i];
            if (Store::keyLen(earlier) == len && std::memcmp(s_.keyData(earlier), key, len) == 0) {
                earlier.value = m.value;
                return true;
            }
        }
        return false;
    }

    quint32 arrValue()
    {
        enter();
        const quint32 node = push(Node{ArrNode, 0, 0, 0, 0});
        ++p_;
        skipWs();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            --depth_;
            return node;
        }
        const size_t start = itemStack_.size();
        for (;;) {
            skipWs();
            const quint32 item = value();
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
        Node &n = s_.nodes[node];
        n.a = quint32(s_.items.size());
        n.b = quint32(itemStack_.size() - start);
        s_.items.append(itemStack_.data() + start, itemStack_.size() - start);
        itemStack_.resize(start);
        --depth_;
        return node;
    }

    // Moves p_ over plain text: ASCII other than a quote, a backslash or a control
    // byte, and well-formed two-byte UTF-8 sequences (Hebrew, Arabic, Cyrillic:
    // the texts of most answers). Stops at the first byte that needs a closer
    // look: a quote, a backslash, a control byte, or a byte of a longer or broken
    // sequence (or the end).
    void scanPlain()
    {
#if defined(__SSE2__)
        const __m128i leadLow = _mm_set1_epi8(char(0xc2));
        const __m128i leadHigh = _mm_set1_epi8(char(0xdf));
        const __m128i contBits = _mm_set1_epi8(char(0xc0));
        const __m128i contValue = _mm_set1_epi8(char(0x80));
        while (end_ - p_ >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p_));
            const unsigned special = escapeBits(v);
            const unsigned high = unsigned(_mm_movemask_epi8(v));
            if (!(special | high)) {
                p_ += 16;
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
                    p_ += __builtin_ctz(special | high); // the closer look starts at the first such byte
                    return;
                }
                if (upto == 16) {
                    p_ += cut ? 15 : 16;
                    continue;
                }
            }
            p_ += upto;
            return;
        }
#endif
        while (p_ < end_) {
            const auto c = uchar(*p_);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
                return;
            ++p_;
        }
    }

    // Reads a string whose opening quote is at p_. The text is left where it lies
    // in the input when it holds neither an escape nor broken UTF-8 (the common
    // case); otherwise its decoded form is appended to the store's own buffer.
    void string(quint32 &off, quint32 &len, quint8 &flags)
    {
        ++p_;
        const char *start = p_;
        bool escape = false;
        for (;;) {
            scanPlain();
            if (p_ >= end_)
                fail(QStringLiteral("unterminated string"));
            const auto c = uchar(*p_);
            if (c == '"') {
                off = quint32(start - begin_);
                len = quint32(p_ - start);
                flags = escape ? NeedsEscape : 0;
                ++p_;
                return;
            }
            if (c < 0x20) {
                escape = true;
                ++p_;
                continue;
            }
            if (c >= 0x80) {
                bool broken = false;
                do {
                    const int n = utf8Sequence(reinterpret_cast<const uchar *>(p_), reinterpret_cast<const uchar *>(end_));
                    if (n < 0) {
                        broken = true;
                        break;
                    }
                    p_ += n;
                } while (p_ < end_ && uchar(*p_) >= 0x80);
                if (!broken)
                    continue;
            }
            break; // a backslash or broken UTF-8
        }
        p_ = start;
        decodeString(off, len, flags);
    }

    // Reads a string holding an escape or broken UTF-8, from just after its opening
    // quote, into the store's own buffer. Whether the text holds a byte the writer
    // must escape is noted on the way.
    void decodeString(quint32 &off, quint32 &len, quint8 &flags)
    {
        QByteArray &out = s_.own;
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
            appendUtf8(out, QStringView(pending.constData(), pending.size()));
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
                if (uchar(*p_) < 0x20) {
                    special = true;
                    out.append(*p_++);
                    continue;
                }
                // A longer sequence or a broken one: its high bytes, repaired.
                while (p_ < end_ && uchar(*p_) >= 0x80)
                    ++p_;
                appendRepairedUtf8(out, run, p_);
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
        const qsizetype size = out.size() - at;
        if (size > MaxBytes)
            fail(QStringLiteral("string too long"));
        off = quint32(at);
        len = quint32(size);
        flags = InOwn | (special ? NeedsEscape : 0);
    }

    quint32 number()
    {
        const char *token = p_;
        if (*p_ == '-')
            ++p_;
        const char *digitsAt = p_;
        while (p_ < end_ && isDigit(*p_))
            ++p_;
        qsizetype digits = p_ - digitsAt;
        if (p_ < end_ && *p_ == '.') {
            const char *fraction = ++p_;
            while (p_ < end_ && isDigit(*p_))
                ++p_;
            digits += p_ - fraction;
        }
        bool ok = digits > 0;
        bool plain = true;
        if (ok && p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            plain = false;
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-'))
                ++p_;
            const char *exponent = p_;
            while (p_ < end_ && isDigit(*p_))
                ++p_;
            ok = p_ > exponent;
        }
        // The token is the whole run of number bytes, however it breaks the syntax.
        if (p_ < end_ && inNumber(*p_)) {
            ok = false;
            while (p_ < end_ && inNumber(*p_))
                ++p_;
        }
        const QLatin1StringView text(token, p_ - token);
        // The syntax above is the decimal reader's own; only numbers it might not
        // hold (an exponent, many digits) are handed to it to decide.
        if (ok && (!plain || digits > Decimal::MaxDigits))
            ok = Decimal::strict(text).has_value();
        if (!ok)
            fail(QStringLiteral("bad number '") + text + QStringLiteral("'"));
        return push(Node{NumNode, 0, 0, quint32(token - begin_), quint32(text.size())});
    }

    Store &s_;
    const char *begin_;
    const char *p_;
    const char *end_;
    int depth_ = 0;
    std::vector<quint32> itemStack_;
    std::vector<Member> memberStack_;
};

} // namespace

Json JsonParser::parse(const QByteArray &utf8)
{
    auto store = std::make_shared<Store>();
    store->input = utf8;
    // Bytes lent with fromRawData may die before the tree: keep a copy of those.
    if (!store->input.data_ptr().isMutable())
        store->input = QByteArray(utf8.constData(), utf8.size());
    if (store->input.size() > MaxBytes)
        throw JsonParseException(QStringLiteral("document too large"));
    const quint32 root = Parser(*store).document();
    store->root = root;
    // The arrays were sized on a guess; a tree may live long in the response cache.
    store->nodes.squeeze();
    store->members.squeeze();
    store->items.squeeze();
    store->index.squeeze();
    return Store::handle(std::shared_ptr<const Store>(std::move(store)), root);
}

Json JsonParser::parse(QByteArrayView utf8)
{
    return parse(QByteArray(utf8.data(), utf8.size()));
}

Json JsonParser::parse(const QString &text)
{
    return parse(text.toUtf8());
}
