#include "Core/Decimal.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <limits>

// The arithmetic works on the common case first: amounts of a few digits whose
// results fit in 38 digits at the natural exponent. Only when a result does not
// fit does it go through a 256-bit intermediate and one correct rounding, so a
// long chain of sums never drifts and a wide product is rounded only once. A
// result that no rounding to 38 digits can give (beyond the range, or cut by
// the smallest exponent) is out of range rather than the nearest value held.

// The records of long lists hold many decimals each (see the mantissa's alignment).
static_assert(sizeof(Decimal) == 24 && sizeof(std::optional<Decimal>) == 32);

namespace {

using u128 = unsigned __int128;
using u64 = quint64;

constexpr int MinExponent = -128;
constexpr int MaxExponent = 127;

constexpr std::array<u128, 39> makePowers()
{
    std::array<u128, 39> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}
constexpr std::array<u128, 39> Pow10 = makePowers();
constexpr u128 Limit = Pow10[38]; // every mantissa stays below this

// The largest mantissa that can take k more digits and stay below Limit.
constexpr std::array<u128, 39> makeRoom()
{
    std::array<u128, 39> r{};
    for (size_t k = 0; k < r.size(); ++k)
        r[k] = (Limit - 1) / Pow10[k];
    return r;
}
constexpr std::array<u128, 39> MaxBeforeShift = makeRoom();

constexpr std::array<u64, 20> makePowers64()
{
    std::array<u64, 20> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}
constexpr std::array<u64, 20> Pow10u64 = makePowers64();

// (hi * 2^64 + lo) / d for hi < d, so the quotient fits in 64 bits.
inline u64 divide128(u64 hi, u64 lo, u64 d, u64 &rem)
{
#if defined(__x86_64__)
    u64 q, r;
    __asm__("divq %4" : "=a"(q), "=d"(r) : "a"(lo), "d"(hi), "rm"(d));
    rem = r;
    return q;
#else
    const u128 n = (u128(hi) << 64) | lo;
    rem = u64(n % d);
    return u64(n / d);
#endif
}

int bitLength(u128 v)
{
    const u64 hi = u64(v >> 64);
    if (hi)
        return 128 - __builtin_clzll(hi);
    const u64 lo = u64(v);
    return lo ? 64 - __builtin_clzll(lo) : 0;
}

// Number of decimal digits; 0 for zero.
int digitCount(u128 v)
{
    if (v == 0)
        return 0;
    const int t = (bitLength(v) * 1233) >> 12; // about bits * log10(2), at most 38
    return t + (v >= Pow10[size_t(t)] ? 1 : 0);
}

// How the digits dropped by a rounding compare with half a unit of the last kept digit.
enum class Tail { Exact, Below, Half, Above };

Tail combineTail(u128 rem, u128 half, Tail lower)
{
    if (rem == 0)
        return lower == Tail::Exact ? Tail::Exact : Tail::Below;
    if (rem < half)
        return Tail::Below;
    if (rem == half)
        return lower == Tail::Exact ? Tail::Half : Tail::Above;
    return Tail::Above;
}

bool roundsAway(Decimal::Rounding mode, Tail tail, bool lastDigitOdd)
{
    switch (mode) {
    case Decimal::Rounding::Down:
        return false;
    case Decimal::Rounding::Up:
        return tail != Tail::Exact;
    case Decimal::Rounding::Plain:
        return tail == Tail::Half || tail == Tail::Above;
    case Decimal::Rounding::HalfEven:
        return tail == Tail::Above || (tail == Tail::Half && lastDigitOdd);
    }
    return false;
}

// Quotient and remainder of v / 10^k for 0 <= k <= 38, on 64 bits when possible.
void divPow10(u128 v, int k, u128 &q, u128 &r)
{
    if (v >> 64 == 0 && k <= 19) {
        const u64 d = Pow10u64[size_t(k)];
        q = u64(v) / d;
        r = u64(v) % d;
        return;
    }
    q = v / Pow10[size_t(k)];
    r = v % Pow10[size_t(k)];
}

// Drops trailing zeros while the exponent stays at most maxExponent.
void stripZeros(u128 &m, long long &exponent, long long maxExponent)
{
    if (m == 0)
        return;
    while (exponent < maxExponent) {
        if (m >> 64 == 0) {
            const u64 s = u64(m);
            if (s % 10 != 0)
                return;
            m = s / 10;
        } else {
            if (m % 10 != 0)
                return;
            m /= 10;
        }
        ++exponent;
    }
}

// An unsigned 256-bit integer, little-endian 64-bit limbs: wide enough for the
// product of two mantissas and for a mantissa shifted by 39 digits.
struct U256
{
    u64 w[4] = {0, 0, 0, 0};

    static U256 from(u128 v)
    {
        U256 r;
        r.w[0] = u64(v);
        r.w[1] = u64(v >> 64);
        return r;
    }
    static U256 product(u128 a, u128 b)
    {
        const u64 x[2] = {u64(a), u64(a >> 64)};
        const u64 y[2] = {u64(b), u64(b >> 64)};
        U256 r;
        for (int i = 0; i < 2; ++i) {
            u128 carry = 0;
            for (int j = 0; j < 2; ++j) {
                const u128 t = u128(x[i]) * y[j] + r.w[i + j] + carry;
                r.w[i + j] = u64(t);
                carry = t >> 64;
            }
            r.w[i + 2] = u64(carry);
        }
        return r;
    }

    bool isZero() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    bool fits128() const { return (w[2] | w[3]) == 0; }
    u128 low128() const { return (u128(w[1]) << 64) | w[0]; }

    int bitLength() const
    {
        for (int i = 3; i >= 0; --i)
            if (w[i])
                return i * 64 + 64 - __builtin_clzll(w[i]);
        return 0;
    }
    bool bit(int i) const { return (w[i / 64] >> (i % 64)) & 1; }
    void setBit(int i) { w[i / 64] |= u64(1) << (i % 64); }

    void mulSmall(u64 m)
    {
        u128 carry = 0;
        for (u64 &limb : w) {
            const u128 t = u128(limb) * m + carry;
            limb = u64(t);
            carry = t >> 64;
        }
    }
    void mulPow10(int k)
    {
        for (; k >= 19; k -= 19)
            mulSmall(Pow10u64[19]);
        if (k > 0)
            mulSmall(Pow10u64[size_t(k)]);
    }
    u64 divSmall(u64 d)
    {
        u64 rem = 0;
        for (int i = 3; i >= 0; --i)
            w[i] = divide128(rem, w[i], d, rem); // rem < d: no quotient overflow
        return rem;
    }
    // Quotient by d (0 < d < 2^127), remainder in rem.
    U256 divMod(u128 d, u128 &rem) const
    {
        if (d >> 64 == 0) {
            U256 q = *this;
            rem = q.divSmall(u64(d));
            return q;
        }
        U256 q;
        u128 r = 0;
        for (int i = bitLength() - 1; i >= 0; --i) {
            r = (r << 1) | u128(bit(i));
            if (r >= d) {
                r -= d;
                q.setBit(i);
            }
        }
        rem = r;
        return q;
    }
    void add(u128 v)
    {
        u128 t = u128(w[0]) + u64(v);
        w[0] = u64(t);
        t = u128(w[1]) + u64(v >> 64) + (t >> 64);
        w[1] = u64(t);
        for (int i = 2; i < 4 && (t >> 64); ++i) {
            t = u128(w[i]) + 1;
            w[i] = u64(t);
        }
    }
    void sub(u128 v) // requires *this >= v
    {
        const u64 v0 = u64(v), v1 = u64(v >> 64);
        u64 borrow = w[0] < v0;
        w[0] -= v0;
        const u64 nb = (w[1] < v1) || (w[1] - v1 < borrow);
        w[1] = w[1] - v1 - borrow;
        borrow = nb;
        for (int i = 2; i < 4 && borrow; ++i) {
            borrow = w[i] == 0;
            --w[i];
        }
    }
    bool lessThan(const U256 &o) const
    {
        for (int i = 3; i >= 0; --i)
            if (w[i] != o.w[i])
                return w[i] < o.w[i];
        return false;
    }
    int digitCount() const
    {
        if (fits128())
            return ::digitCount(low128());
        const int t = (bitLength() * 1233) >> 12;
        U256 p = from(1);
        p.mulPow10(t);
        return t + (lessThan(p) ? 0 : 1);
    }
    // Removes the k lowest digits, folding them into tail.
    void dropDigits(int k, Tail &tail)
    {
        while (k > 0) {
            const int c = std::min(k, 19);
            const u64 d = Pow10u64[size_t(c)];
            const u64 rem = divSmall(d);
            tail = combineTail(rem, d / 2, tail);
            k -= c;
        }
    }
};

struct Parts
{
    bool negative = false;
    u128 mantissa = 0;
    int exponent = 0;
    bool outOfRange = false; // beyond the range, or cut by the smallest exponent
    bool inexact = false;    // rounded
};

// Brings an exact or partly rounded magnitude (n * 10^exponent, with tail
// standing for what was already dropped below it) into range: at most 38
// digits, exponent in [-128, 127], rounded once in the given mode. A value too
// large for the range is out of range, and so is one the smallest exponent
// makes inexact: a tiny product rounded to 1e-128 or to zero is not the
// correctly rounded answer, which has 38 digits of its own.
Parts finish(bool negative, U256 n, long long exponent, Tail tail, Decimal::Rounding mode)
{
    Parts p;
    long long drop = 0;
    if (!n.fits128() || n.low128() >= Limit)
        drop = n.digitCount() - 38;
    bool floored = false;
    if (exponent + drop < MinExponent) {
        drop = MinExponent - exponent;
        floored = true;
    }
    if (drop > 0) {
        if (drop > 80) {
            tail = (n.isZero() && tail == Tail::Exact) ? Tail::Exact : Tail::Below;
            n = U256();
        } else {
            n.dropDigits(int(drop), tail);
        }
        exponent += drop;
    }
    u128 m = n.low128();
    p.inexact = tail != Tail::Exact;
    if (floored && p.inexact) {
        p.outOfRange = true;
        return p;
    }
    if (roundsAway(mode, tail, m & 1)) {
        ++m;
        if (m == Limit) {
            m = Pow10[37];
            ++exponent;
        }
    }
    if (m == 0) {
        p.exponent = int(std::clamp<long long>(exponent, MinExponent, MaxExponent));
        return p;
    }
    if (exponent > MaxExponent) {
        const long long room = 38 - digitCount(m);
        const long long k = std::min(exponent - MaxExponent, room);
        m *= Pow10[size_t(k)];
        exponent -= k;
    }
    p.negative = negative;
    if (exponent > MaxExponent) {
        p.outOfRange = true;
        p.negative = false;
        return p;
    }
    p.mantissa = m;
    p.exponent = int(exponent);
    return p;
}

// Writes the digits of v (v < 10^38, v > 0) and returns their count.
int writeDigits(u128 v, char *out)
{
    char tmp[40];
    int n = 0;
    u64 lo;
    u64 hi = 0;
    if (v >> 64 == 0) {
        lo = u64(v);
    } else {
        hi = u64(v / Pow10u64[19]);
        lo = u64(v % Pow10u64[19]);
    }
    if (hi) {
        for (int i = 0; i < 19; ++i) {
            tmp[n++] = char('0' + lo % 10);
            lo /= 10;
        }
        lo = hi;
    }
    do {
        tmp[n++] = char('0' + lo % 10);
        lo /= 10;
    } while (lo);
    for (int i = 0; i < n; ++i)
        out[i] = tmp[n - 1 - i];
    return n;
}

template<typename Text>
std::optional<Decimal> parseStrict(Text text);

} // namespace

struct DecimalOps
{
    static Decimal raw(bool negative, u128 mantissa, int exponent)
    {
        Decimal d;
        d.negative_ = negative && mantissa != 0;
        d.mantissa_ = mantissa;
        d.exponent_ = exponent;
        return d;
    }
    static Decimal make(const Parts &p) { return p.outOfRange ? outOfRange() : raw(p.negative, p.mantissa, p.exponent); }
    static Decimal outOfRange()
    {
        Decimal d;
        d.outOfRange_ = true;
        return d;
    }
    static Decimal zero(long long exponent)
    {
        return raw(false, 0, int(std::clamp<long long>(exponent, MinExponent, MaxExponent)));
    }

    static Decimal add(const Decimal &a, bool bNegative, const Decimal &b)
    {
        if (a.outOfRange_ || b.outOfRange_)
            return outOfRange();
        bool negA = a.negative_;
        bool negB = bNegative;
        u128 ma = a.mantissa_, mb = b.mantissa_;
        int ea = a.exponent_, eb = b.exponent_;
        if (ea < eb) {
            std::swap(negA, negB);
            std::swap(ma, mb);
            std::swap(ea, eb);
        }
        // Now ea >= eb: the result's natural exponent is eb.
        const int shift = ea - eb;
        if (shift <= 38 && ma <= MaxBeforeShift[size_t(shift)]) {
            const u128 am = ma * Pow10[size_t(shift)];
            if (negA == negB) {
                const u128 s = am + mb; // < 2 * 10^38, no wrap
                if (s < Limit)
                    return raw(negA, s, eb);
                return make(finish(negA, U256::from(s), eb, Tail::Exact, Decimal::Rounding::HalfEven));
            }
            if (am >= mb)
                return raw(negA, am - mb, eb);
            return raw(negB, mb - am, eb);
        }
        if (ma == 0)
            return raw(negB, mb, eb);
        // Give the larger-exponent operand all 38 digits, then line the other up under it.
        const int room = 38 - digitCount(ma);
        const u128 fullA = ma * Pow10[size_t(room)];
        const int eaFull = ea - room;
        const int rest = shift - room; // > 0 here
        if (rest >= 40) // the other operand is below a hundredth of the last digit: no effect
            return raw(negA, fullA, eaFull);
        U256 n = U256::from(fullA);
        n.mulPow10(rest); // < 10^77
        if (negA == negB)
            n.add(mb);
        else
            n.sub(mb); // n >= 10^38 > mb
        return make(finish(negA, n, eb, Tail::Exact, Decimal::Rounding::HalfEven));
    }

    static Decimal multiply(const Decimal &a, const Decimal &b)
    {
        if (a.outOfRange_ || b.outOfRange_)
            return outOfRange();
        const long long exponent = (long long)a.exponent_ + b.exponent_;
        if (a.mantissa_ == 0 || b.mantissa_ == 0)
            return zero(exponent);
        const bool negative = a.negative_ != b.negative_;
        if ((a.mantissa_ >> 64) == 0 && (b.mantissa_ >> 64) == 0) {
            const u128 p = u128(u64(a.mantissa_)) * u64(b.mantissa_);
            if (p < Limit && exponent >= MinExponent && exponent <= MaxExponent)
                return raw(negative, p, int(exponent));
        }
        return make(finish(negative, U256::product(a.mantissa_, b.mantissa_), exponent, Tail::Exact,
                           Decimal::Rounding::HalfEven));
    }

    static Decimal divide(const Decimal &a, const Decimal &b)
    {
        if (a.outOfRange_ || b.outOfRange_)
            return outOfRange();
        if (b.mantissa_ == 0)
            return Decimal();
        // An exact quotient takes the exponent closest to ea - eb (1.50 / 1 stays 1.50).
        const long long ideal = (long long)a.exponent_ - b.exponent_;
        if (a.mantissa_ == 0)
            return zero(ideal);
        const bool negative = a.negative_ != b.negative_;
        const u128 ma = a.mantissa_;
        u128 mb = b.mantissa_;
        long long shiftOfB = 0;
        stripZeros(mb, shiftOfB, std::numeric_limits<long long>::max());
        const long long target = ideal - shiftOfB; // the exponent of ma / mb

        u128 q0, r0;
        if (mb >> 64 == 0 && ma >> 64 == 0) {
            q0 = u64(ma) / u64(mb);
            r0 = u64(ma) % u64(mb);
        } else {
            q0 = ma / mb;
            r0 = ma % mb;
        }
        if (r0 == 0) {
            long long e = target;
            stripZeros(q0, e, ideal);
            return make(finish(negative, U256::from(q0), e, Tail::Exact, Decimal::Rounding::HalfEven));
        }
        // Enough digits that the quotient has at least 38 of its own.
        const int s = 38 + digitCount(mb) - digitCount(ma);
        U256 n = U256::from(ma);
        n.mulPow10(s); // < 10^76
        u128 rem = 0;
        U256 q = n.divMod(mb, rem);
        long long e = target - s;
        Tail tail = Tail::Exact;
        if (rem != 0) {
            const u128 twice = rem * 2; // rem < mb < 10^38: no wrap
            tail = twice < mb ? Tail::Below : (twice == mb ? Tail::Half : Tail::Above);
        } else {
            while (e < ideal) {
                U256 t = q;
                if (t.divSmall(10) != 0)
                    break;
                q = t;
                ++e;
            }
        }
        return make(finish(negative, q, e, tail, Decimal::Rounding::HalfEven));
    }

    // -1, 0, 1 comparing the magnitudes of two non-zero values.
    static int compareMagnitude(const Decimal &a, const Decimal &b)
    {
        const int adjA = digitCount(a.mantissa_) + a.exponent_;
        const int adjB = digitCount(b.mantissa_) + b.exponent_;
        if (adjA != adjB)
            return adjA < adjB ? -1 : 1;
        u128 x = a.mantissa_, y = b.mantissa_;
        // Same leading position, so the shifted one still has at most 38 digits.
        if (a.exponent_ > b.exponent_)
            x *= Pow10[size_t(a.exponent_ - b.exponent_)];
        else if (b.exponent_ > a.exponent_)
            y *= Pow10[size_t(b.exponent_ - a.exponent_)];
        return x < y ? -1 : (x > y ? 1 : 0);
    }

    // mantissa * 10^exponent exactly, else out of range.
    static Decimal exactly(bool negative, u128 mantissa, long long exponent)
    {
        if (mantissa < Limit && exponent >= MinExponent && exponent <= MaxExponent)
            return raw(negative, mantissa, int(exponent));
        const Parts p = finish(negative, U256::from(mantissa), exponent, Tail::Exact, Decimal::Rounding::HalfEven);
        return p.inexact ? outOfRange() : make(p);
    }
};

namespace {

template<typename Text>
std::optional<Decimal> parseStrict(Text text)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    auto at = [&](qsizetype k) -> char16_t { return k < size ? char16_t(text[k].unicode()) : u'\0'; };
    auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };

    bool negative = false;
    if (at(0) == u'+' || at(0) == u'-') {
        negative = at(0) == u'-';
        ++i;
    }

    u128 mantissa = 0;
    int kept = 0;              // significant digits kept in the mantissa
    int total = 0;             // digits seen, leading zeros included
    long long exponent = 0;
    int firstDropped = -1;     // the first digit beyond 38 significant ones
    bool droppedRest = false;  // any non-zero digit after that one

    auto digit = [&](int d, bool fraction) {
        ++total;
        if (kept == 0 && d == 0) { // a leading zero carries no precision
            if (fraction)
                --exponent;
            return;
        }
        if (kept < Decimal::MaxDigits) {
            mantissa = mantissa * 10 + u128(d);
            ++kept;
            if (fraction)
                --exponent;
            return;
        }
        if (!fraction)
            ++exponent;
        if (firstDropped < 0)
            firstDropped = d;
        else if (d != 0)
            droppedRest = true;
    };

    while (isDigit(at(i)) && i < size)
        digit(at(i++) - u'0', false);
    if (i < size && at(i) == u'.') {
        ++i;
        while (i < size && isDigit(at(i)))
            digit(at(i++) - u'0', true);
    }
    if (total == 0)
        return std::nullopt;

    if (i < size && (at(i) == u'e' || at(i) == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < size && (at(i) == u'+' || at(i) == u'-')) {
            expNegative = at(i) == u'-';
            ++i;
        }
        if (!(i < size && isDigit(at(i))))
            return std::nullopt;
        long long e = 0;
        while (i < size && isDigit(at(i))) {
            if (e < 1'000'000'000)
                e = e * 10 + (at(i) - u'0');
            ++i;
        }
        exponent += expNegative ? -e : e;
    }
    if (i != size)
        return std::nullopt;

    // A digit beyond the 38th, a value beyond 10^165 or below the smallest step:
    // no amount of ours, refused rather than read as a nearby one.
    if (firstDropped > 0 || droppedRest)
        return std::nullopt;
    const Decimal d = DecimalOps::exactly(negative, mantissa, exponent);
    if (d.isOutOfRange())
        return std::nullopt;
    return d;
}

} // namespace

std::optional<Decimal> Decimal::strict(QStringView text)
{
    return parseStrict(text);
}

std::optional<Decimal> Decimal::strict(QLatin1StringView text)
{
    // Nearly every number a server sends is a short plain decimal ("450",
    // "-12.50"): up to 18 digits fit a 64-bit mantissa with no rounding to judge,
    // read here in one pass. Anything else takes the full reader.
    const char *p = text.data();
    const char *end = p + text.size();
    if (text.size() > 0 && text.size() <= 20) {
        const bool negative = *p == '-';
        if (negative || *p == '+')
            ++p;
        quint64 mantissa = 0;
        int digits = 0;
        int fraction = -1; // digits after the point, -1 before one
        for (; p < end; ++p) {
            const auto d = unsigned(uchar(*p) - '0');
            if (d < 10) {
                mantissa = mantissa * 10 + d;
                ++digits;
                if (fraction >= 0)
                    ++fraction;
            } else if (*p == '.' && fraction < 0) {
                fraction = 0;
            } else {
                break;
            }
        }
        if (p == end && digits > 0 && digits <= 18)
            return DecimalOps::raw(negative, mantissa, fraction > 0 ? -fraction : 0);
    }
    return parseStrict(text);
}

Decimal Decimal::fromParts(bool negative, unsigned __int128 mantissa, int exponent)
{
    return DecimalOps::exactly(negative, mantissa, exponent);
}

Decimal Decimal::fromLong(qint64 value)
{
    const u64 magnitude = value < 0 ? u64(0) - u64(value) : u64(value);
    return DecimalOps::raw(value < 0, magnitude, 0);
}

QString Decimal::toString() const
{
    // 38 digits and 127 zeros, or "0." and 128 places, plus a sign: well within.
    if (outOfRange_)
        return QString();
    char buf[192];
    int n = 0;
    if (isNegative())
        buf[n++] = '-';
    if (mantissa_ == 0) {
        buf[n++] = '0';
        if (exponent_ < 0) {
            buf[n++] = '.';
            for (int k = 0; k < -exponent_; ++k)
                buf[n++] = '0';
        }
        return QString::fromLatin1(buf, n);
    }
    char digits[40];
    const int len = writeDigits(mantissa_, digits);
    if (exponent_ >= 0) {
        std::copy(digits, digits + len, buf + n);
        n += len;
        for (int k = 0; k < exponent_; ++k)
            buf[n++] = '0';
        return QString::fromLatin1(buf, n);
    }
    const int intDigits = len + exponent_;
    if (intDigits > 0) {
        std::copy(digits, digits + intDigits, buf + n);
        n += intDigits;
        buf[n++] = '.';
        std::copy(digits + intDigits, digits + len, buf + n);
        n += len - intDigits;
    } else {
        buf[n++] = '0';
        buf[n++] = '.';
        for (int k = 0; k < -intDigits; ++k)
            buf[n++] = '0';
        std::copy(digits, digits + len, buf + n);
        n += len;
    }
    return QString::fromLatin1(buf, n);
}

Decimal Decimal::normalized() const
{
    if (mantissa_ == 0)
        return outOfRange_ ? *this : Decimal();
    u128 m = mantissa_;
    long long e = exponent_;
    stripZeros(m, e, MaxExponent);
    return DecimalOps::raw(negative_, m, int(e));
}

qint64 Decimal::toLong() const
{
    if (mantissa_ == 0)
        return 0;
    u128 magnitude;
    if (exponent_ >= 0) {
        if (digitCount(mantissa_) + exponent_ > 20)
            magnitude = Limit; // anything beyond 64 bits
        else
            magnitude = mantissa_ * Pow10[size_t(exponent_)];
    } else {
        const int k = -exponent_;
        magnitude = k > 38 ? 0 : mantissa_ / Pow10[size_t(k)];
    }
    const u128 maxPositive = u128(std::numeric_limits<qint64>::max());
    if (!negative_)
        return magnitude > maxPositive ? std::numeric_limits<qint64>::max() : qint64(magnitude);
    if (magnitude > maxPositive)
        return std::numeric_limits<qint64>::min();
    return -qint64(magnitude);
}

int Decimal::scale() const
{
    const Decimal n = normalized();
    return n.exponent_ < 0 ? -n.exponent_ : 0;
}

Decimal Decimal::rounded(int fractionDigits, Rounding mode) const
{
    const long long target = -std::clamp(fractionDigits, -1000, 1000);
    if (exponent_ >= target || outOfRange_)
        return *this;
    if (mantissa_ == 0)
        return DecimalOps::zero(target);
    const long long k = target - exponent_;
    u128 q = 0;
    Tail tail = Tail::Below; // k > 38: the whole mantissa is below half a unit
    if (k <= 38) {
        u128 r;
        divPow10(mantissa_, int(k), q, r);
        tail = combineTail(r, Pow10[size_t(k)] / 2, Tail::Exact);
    }
    if (roundsAway(mode, tail, q & 1))
        ++q; // q < 10^37 here, so the mantissa still fits
    return DecimalOps::exactly(negative_, q, target);
}

Decimal Decimal::abs() const
{
    return outOfRange_ ? *this : DecimalOps::raw(false, mantissa_, exponent_);
}

Decimal Decimal::operator-() const
{
    return outOfRange_ ? *this : DecimalOps::raw(!negative_, mantissa_, exponent_);
}

Decimal operator+(const Decimal &a, const Decimal &b)
{
    return DecimalOps::add(a, b.negative_, b);
}

Decimal operator-(const Decimal &a, const Decimal &b)
{
    return DecimalOps::add(a, !b.negative_ && b.mantissa_ != 0, b);
}

Decimal operator*(const Decimal &a, const Decimal &b)
{
    return DecimalOps::multiply(a, b);
}

Decimal operator/(const Decimal &a, const Decimal &b)
{
    return DecimalOps::divide(a, b);
}

bool operator==(const Decimal &a, const Decimal &b)
{
    if (a.outOfRange_ || b.outOfRange_)
        return a.outOfRange_ == b.outOfRange_;
    if (a.exponent_ == b.exponent_)
        return a.mantissa_ == b.mantissa_ && (a.mantissa_ == 0 || a.negative_ == b.negative_);
    return (a <=> b) == 0;
}

std::strong_ordering operator<=>(const Decimal &a, const Decimal &b)
{
    if (a.outOfRange_ || b.outOfRange_)
        return a.outOfRange_ <=> b.outOfRange_;
    const int sa = a.signum();
    const int sb = b.signum();
    if (sa != sb)
        return sa <=> sb;
    if (sa == 0)
        return std::strong_ordering::equal;
    const int c = DecimalOps::compareMagnitude(a, b);
    return (sa < 0 ? -c : c) <=> 0;
}

size_t qHash(const Decimal &d, size_t seed) noexcept
{
    if (d.isOutOfRange())
        return qHash(-1, seed);
    if (d.isZero())
        return qHash(0, seed);
    // Hash the canonical form (no trailing zeros, exponent unbounded) so that
    // equal values hash alike whatever their scale.
    u128 m = d.mantissa();
    long long e = d.exponent();
    stripZeros(m, e, std::numeric_limits<long long>::max());
    return qHashMulti(seed, d.isNegative(), u64(m), u64(m >> 64), e);
}
