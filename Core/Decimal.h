#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <compare>
#include <concepts>
#include <optional>

// The base-10 number of the whole program: amounts, quantities, rates and every
// number the server sends. A sign, a mantissa of at most 38 decimal digits and a
// decimal exponent, so 0.1 is held exactly. There is deliberately no way in from
// floating point: money never passes through a double.
//
// A result the type cannot hold (beyond 38 nines at exponent 127, or below the
// step 1e-128 and not exact there) is never handed on as a nearby amount: it is
// out of range (isOutOfRange()), and stays so through every operation after it,
// as a sum over a list with one such value is. It is no number: toString() is
// empty, isZero() and isNegative() are false, it equals only another out-of-range
// value and sorts after every number. Whoever shows or sends a computed amount
// looks at it first; money() shows it as an error rather than as digits.
class Decimal
{
public:
    enum class Rounding {
        Plain,    // half away from zero
        Down,     // toward zero
        Up,       // away from zero
        HalfEven, // banker's rounding
    };

    static constexpr int MaxDigits = 38;

    constexpr Decimal() = default;
    template<std::signed_integral I>
        requires(!std::same_as<I, bool>)
    Decimal(I value) : Decimal(fromLong(qint64(value))) {}
    Decimal(double) = delete;
    Decimal(float) = delete;

    // Strict reading: optional sign, ASCII digits with at most one point and at
    // least one digit, optional exponent; nothing else, no spaces. A value the
    // type cannot hold exactly (more than 38 significant digits, beyond the range,
    // a non-zero value below its step) is refused, as is bad text: never rounded.
    static std::optional<Decimal> strict(QStringView text);
    static std::optional<Decimal> strict(QLatin1StringView text);
    // Builds mantissa * 10^exponent; out of range when that cannot be held exactly.
    static Decimal fromParts(bool negative, unsigned __int128 mantissa, int exponent);
    static Decimal fromLong(qint64 value);

    // Plain positional text: optional "-", integer digits, "." and the fraction
    // digits when there are any; never an exponent, never grouped. Trailing zeros
    // of the mantissa are kept (1.50 stays "1.50"); normalize() first to drop them.
    // Empty when out of range.
    QString toString() const;
    Decimal normalized() const;

    qint64 toLong() const; // truncated toward zero, saturating; 0 when out of range
    int scale() const;     // fraction digits of the normalised plain form
    // Rounding to a number of fraction digits; a value that does not fit at that
    // exponent (rounded to 1e200, say) is out of range.
    Decimal rounded(int fractionDigits, Rounding mode = Rounding::Plain) const;

    // The result of an operation the type could not hold (see above).
    bool isOutOfRange() const { return outOfRange_; }
    bool isZero() const { return mantissa_ == 0 && !outOfRange_; }
    bool isNegative() const { return negative_ && mantissa_ != 0; }
    int signum() const { return mantissa_ == 0 ? 0 : (negative_ ? -1 : 1); }
    Decimal abs() const;

    unsigned __int128 mantissa() const { return mantissa_; }
    int exponent() const { return exponent_; }

    Decimal operator-() const;
    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    // A result of more than 38 significant digits is rounded half-even on the
    // 38th; one beyond the range or below its step is out of range. Division
    // keeps 38 significant digits; dividing by zero gives zero, so a caller must
    // check the divisor when that matters.
    friend Decimal operator/(const Decimal &a, const Decimal &b);
    Decimal &operator+=(const Decimal &o) { return *this = *this + o; }
    Decimal &operator-=(const Decimal &o) { return *this = *this - o; }
    Decimal &operator*=(const Decimal &o) { return *this = *this * o; }
    Decimal &operator/=(const Decimal &o) { return *this = *this / o; }

    // By value: 1.50 == 1.5, and -0 == 0; out of range after every number.
    friend bool operator==(const Decimal &a, const Decimal &b);
    friend std::strong_ordering operator<=>(const Decimal &a, const Decimal &b);

private:
    friend struct DecimalOps; // the arithmetic kernel, in Decimal.cpp

    // Invariants: mantissa_ < 10^38, exponent_ in [-128, 127], zero is never
    // negative; out of range holds mantissa 0 at exponent 0.
    // The mantissa is aligned as a 64-bit word, not as its own 16 bytes: a decimal
    // then takes 24 bytes, not 32 (an optional one 32, not 48), and the records
    // of a long list hold a dozen each. Reading it costs two loads for one.
    unsigned __int128 mantissa_ __attribute__((packed, aligned(8))) = 0;
    int exponent_ = 0;
    bool negative_ = false;
    bool outOfRange_ = false;
};

size_t qHash(const Decimal &d, size_t seed = 0) noexcept;
