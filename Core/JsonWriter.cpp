// The JSON writer: a tree, or one text, written out as RFC 8259 text in one pass,
// into room measured before.

#include "Core/Json.h"

#include "Core/JsonInternal.h"

#include <algorithm>
#include <array>
#include <cstring>

using namespace JsonInternal;

namespace {

// Escape of each byte: 0 copies it, 'u' writes \u00xx, any other is the letter
// written after a backslash.
constexpr auto EscapeTable = [] {
    std::array<char, 256> t{};
    for (int c = 0; c < 0x20; ++c)
        t[c] = 'u';
    t['\t'] = 't';
    t['\n'] = 'n';
    t['\r'] = 'r';
    t['"'] = '"';
    t['\\'] = '\\';
    return t;
}();

// How many bytes from s (at most n) are copied as they are: up to the first
// quote, backslash or control byte.
qsizetype plainRun(const char *s, qsizetype n)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; n - i >= 16; i += 16) {
        if (const unsigned special = escapeBits(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i))))
            return i + __builtin_ctz(special);
    }
#endif
    while (i < n && !EscapeTable[uchar(s[i])])
        ++i;
    return i;
}

// RFC 8259's number, the parser's grammar: a hand-made literal (Json::num) may
// be any text, and a peer refuses a document holding one that is not a number.
bool isJsonNumber(QByteArrayView t)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digits = [&] {
        const qsizetype from = i;
        while (i < n && uchar(t[i] - '0') < 10)
            ++i;
        return i - from;
    };
    if (i < n && t[i] == '-')
        ++i;
    const char first = i < n ? t[i] : 0;
    const qsizetype whole = digits();
    if (whole == 0 || (whole > 1 && first == '0'))
        return false;
    if (i < n && t[i] == '.') {
        ++i;
        if (digits() == 0)
            return false;
    }
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == n;
}

// What the writer puts for a literal that is no RFC number: the decimal it
// reads as ("012" as 12), else null, never the text itself.
QByteArray numberInPlaceOf(QByteArrayView t)
{
    const auto d = Decimal::strict(QStringView(QString::fromUtf8(t)));
    return d ? d->toString().toLatin1() : QByteArrayLiteral("null");
}

// Length of the written form of a node, so that the writer allocates once.
qsizetype measure(const Store *s, quint32 i)
{
    const Ref r = resolve(s, i);
    if (!r.store)
        return 4;
    s = r.store;
    const Node &n = s->nodes[r.index];
    auto quoted = [](const char *text, qsizetype len, bool escape) {
        qsizetype size = len + 2;
        if (escape) {
            for (qsizetype k = 0; k < len; ++k) {
                const char e = EscapeTable[uchar(text[k])];
                size += e == 'u' ? 5 : e ? 1 : 0;
            }
        }
        return size;
    };
    switch (n.kind) {
    case NullNode:
        return 4;
    case BoolNode:
        return n.a ? 4 : 5;
    case NumNode:
        if (!(n.flags & CheckedNumber) && !isJsonNumber(QByteArrayView(s->textData(n), n.b)))
            return numberInPlaceOf(QByteArrayView(s->textData(n), n.b)).size();
        return n.b;
    case StrNode:
        return quoted(s->textData(n), n.b, n.flags & NeedsEscape);
    case ArrNode: {
        qsizetype size = 2 + (n.b ? n.b - 1 : 0);
        const quint32 *items = s->items.data() + n.a;
        for (quint32 k = 0; k < n.b; ++k)
            size += measure(s, items[k]);
        return size;
    }
    case ObjNode: {
        qsizetype size = 2 + (n.b ? n.b - 1 : 0) + n.b;
        const Member *m = s->members.data() + n.a;
        for (quint32 k = 0; k < n.b; ++k)
            size += quoted(s->keyData(m[k]), Store::keyLen(m[k]), m[k].keyLen & KeyNeedsEscape) + measure(s, m[k].value);
        return size;
    }
    }
    return 0;
}

class Writer
{
public:
    Writer(QByteArray &out, qsizetype expected) : out_(out)
    {
        const qsizetype used = out_.size();
        out_.resize(used + std::max<qsizetype>(expected, 16));
        p_ = out_.data() + used;
        end_ = out_.data() + out_.size();
    }
    ~Writer() { out_.resize(p_ - out_.constData()); }

    void put(char c)
    {
        need(1);
        *p_++ = c;
    }
    void put(const char *s, qsizetype n)
    {
        need(n);
        copy(p_, s, n);
        p_ += n;
    }

    void quoted(const char *s, qsizetype n, bool escape)
    {
        if (!escape) {
            need(n + 2);
            *p_++ = '"';
            copy(p_, s, n);
            p_ += n;
            *p_++ = '"';
            return;
        }
        put('"');
        static const char hex[] = "0123456789abcdef";
        while (n > 0) {
            // A run copied as it is, then the one byte that stopped it, escaped.
            const qsizetype run = plainRun(s, n);
            put(s, run);
            s += run;
            n -= run;
            if (n == 0)
                break;
            const auto c = uchar(*s++);
            --n;
            const char e = EscapeTable[c];
            need(6);
            if (e == 'u') {
                std::memcpy(p_, "\\u00", 4);
                p_[4] = hex[c >> 4];
                p_[5] = hex[c & 15];
                p_ += 6;
            } else {
                p_[0] = '\\';
                p_[1] = e;
                p_ += 2;
            }
        }
        put('"');
    }

    void node(const Store *s, quint32 i)
    {
        const Ref r = resolve(s, i);
        if (!r.store) {
            put("null", 4);
            return;
        }
        s = r.store;
        const Node &n = s->nodes[r.index];
        switch (n.kind) {
        case NullNode:
            put("null", 4);
            break;
        case BoolNode:
            if (n.a)
                put("true", 4);
            else
                put("false", 5);
            break;
        case NumNode:
            if ((n.flags & CheckedNumber) || isJsonNumber(QByteArrayView(s->textData(n), n.b))) {
                put(s->textData(n), n.b);
            } else {
                const QByteArray shown = numberInPlaceOf(QByteArrayView(s->textData(n), n.b));
                put(shown.constData(), shown.size());
            }
            break;
        case StrNode:
            quoted(s->textData(n), n.b, n.flags & NeedsEscape);
            break;
        case ArrNode: {
            put('[');
            const quint32 *items = s->items.data() + n.a;
            for (quint32 k = 0; k < n.b; ++k) {
                if (k)
                    put(',');
                node(s, items[k]);
            }
            put(']');
            break;
        }
        case ObjNode: {
            put('{');
            const Member *m = s->members.data() + n.a;
            for (quint32 k = 0; k < n.b; ++k) {
                if (k)
                    put(',');
                quoted(s->keyData(m[k]), Store::keyLen(m[k]), m[k].keyLen & KeyNeedsEscape);
                put(':');
                node(s, m[k].value);
            }
            put('}');
            break;
        }
        }
    }

private:
    // Most texts written are names, numbers and short strings: copied by a
    // few overlapping words, within the n bytes at either end, rather than by
    // a call of memcpy.
    [[gnu::always_inline]] static void copy(char *d, const char *s, qsizetype n)
    {
        if (n > 16) {
            std::memcpy(d, s, size_t(n));
        } else if (n >= 8) {
            copyEnds<quint64>(d, s, n);
        } else if (n >= 4) {
            copyEnds<quint32>(d, s, n);
        } else if (n > 0) {
            // Up to three bytes: the first, the middle and the last are all of them.
            const char first = s[0];
            const char middle = s[n / 2];
            const char last = s[n - 1];
            d[0] = first;
            d[n / 2] = middle;
            d[n - 1] = last;
        }
    }

    // The first and the last word of n bytes, sizeof(Word) <= n <= 2 * sizeof(Word).
    template<class Word>
    [[gnu::always_inline]] static void copyEnds(char *d, const char *s, qsizetype n)
    {
        Word head;
        Word tail;
        std::memcpy(&head, s, sizeof(Word));
        std::memcpy(&tail, s + n - qsizetype(sizeof(Word)), sizeof(Word));
        std::memcpy(d, &head, sizeof(Word));
        std::memcpy(d + n - qsizetype(sizeof(Word)), &tail, sizeof(Word));
    }

    void need(qsizetype n)
    {
        if (end_ - p_ < n)
            grow(n);
    }
    void grow(qsizetype n)
    {
        const qsizetype used = p_ - out_.constData();
        out_.resize(std::max(used + n, out_.size() * 2));
        p_ = out_.data() + used;
        end_ = out_.data() + out_.size();
    }

    QByteArray &out_;
    char *p_;
    char *end_;
};

} // namespace

QByteArray Json::description() const
{
    QByteArray out;
    writeTo(out);
    return out;
}

void Json::writeTo(QByteArray &out) const
{
    // A whole parsed text needs no measuring walk: its own length is room enough
    // (the writer grows should escapes say otherwise).
    const bool whole = store_ && index_ == store_->root && store_->externals.empty();
    Writer w(out, whole ? store_->input.size() : measure(store_.get(), index_));
    w.node(store_.get(), index_);
}

void appendQuoted(QByteArray &out, QStringView text)
{
    // Encode first, then escape: both steps are cheap and this keeps one escaper.
    QByteArray utf8;
    appendUtf8(utf8, text);
    const bool escape = needsEscape(utf8);
    Writer w(out, escape ? utf8.size() * 6 + 2 : utf8.size() + 2);
    w.quoted(utf8.constData(), utf8.size(), escape);
}
