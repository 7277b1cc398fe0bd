#pragma once

#include "Core/Decimal.h"

#include <QString>
#include <QStringView>

#include <optional>

// How amounts are shown and how typed amounts, phone numbers, e-mail addresses
// and identity numbers are read, the same way on every screen.

// Opens every money text so that minus, symbol and digits keep their order
// inside right-to-left Hebrew text.
inline constexpr char16_t LeftToRightMark = u'\u200E';

// "₪", "$", "€", "£" for ILS, USD, EUR, GBP (exact, case-sensitive codes);
// any other code followed by one space.
QString currencySymbol(QStringView code);

// U+200E, "-" when the rounded value is below zero, the symbol, then the
// grouped magnitude rounded half away from zero to 2 (money) or 0 (money0)
// fraction digits. An absent value shows as zero; one out of range (a sum the
// decimal cannot hold) as outOfRangeText(), never as digits.
QString outOfRangeText();
QString money(const std::optional<Decimal> &value, QStringView currency = u"ILS");
QString money0(const std::optional<Decimal> &value, QStringView currency = u"ILS");

// A money text of a magnitude (money(), money0(), or a text made the same way)
// with an explicit sign: the sign inside the amount's left-to-right run, after its
// mark, so that a right-to-left line puts a minus where it puts a plus rather than
// at the far end of the digits.
QString withSign(QString amount, QChar sign);

// Grouped digits of a non-negative value with exactly `digits` fraction digits
// (rounded half-to-even, padded with zeros); outOfRangeText() when out of range.
QString fixedDigits(const Decimal &value, int digits);

// Grouped decimal text with up to six fraction digits, no symbol, no zero
// padding; the empty text when absent, outOfRangeText() when out of range.
QString plain(const std::optional<Decimal> &value);

// "," between groups of three digits counted from the right; for unsigned
// digit strings.
QString groupThousands(QStringView digits);

// A money text split around its fraction, so the agorot can be drawn smaller.
struct AgorotSplit
{
    QString head;   // everything before the point
    QString agorot; // the point and the fraction digits
    QString tail;   // what follows the digits (no digit in it)

    friend bool operator==(const AgorotSplit &, const AgorotSplit &) = default;
};
std::optional<AgorotSplit> agorotSplit(QStringView text);

// The text without the marks of direction a pasted number carries (U+200E,
// U+200F, U+061C, the embeddings, overrides and isolates): they show nothing.
QString withoutDirectionMarks(QStringView text);

// A typed amount with "." as the decimal point and no grouping, ready for
// Decimal::strict: "1,234.56" -> "1234.56", "12,5" -> "12.5", "1,234" -> "1234".
// The marks of direction are dropped (withoutDirectionMarks); anything else stays.
QString amountText(QStringView text);

// The ASCII digits of the text, in order.
QString asciiDigitsOf(QStringView text);

namespace IlId {
// The nine-digit identity or company number (5 to 9 digits, left-padded with
// zeros, check digit valid, not all zeros), or nothing.
std::optional<QString> canon(QStringView text);
} // namespace IlId

// At least 9 digits (of any script) and no letter or "@", after an optional "tel:".
bool looksLikePhone(QStringView text);

// One "@", not first, followed by at least three characters with a "." that is
// neither the first nor the last of them; no blank inside.
bool looksLikeEmail(QStringView text);
