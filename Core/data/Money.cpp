/*
 * Formats decimals for display and reads typed text back. money() and money0() share moneyText(),
 * which rounds, then puts mark, minus, symbol and digits together; the digits come from
 * fixedDigits(), which groups them through groupThousands(). On the reading side, amountText()
 * strips direction marks before it decides what a comma means, and IlId::canon() works on the bare
 * ASCII digits. The phone and e-mail tests check shape only.
 */
#include "Core/data/Money.h"

#include "Core/data/I18n.h"

#include <QRegularExpression>

namespace {

// The plain text of a non-negative value split at its point.
struct Split
{
    // Both views point into the text that was split, so that string must outlive them; callers
    // keep it in a named local.
    QStringView integer;
    QStringView fraction;
};

Split splitAtPoint(QStringView text)
{
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0)
        return {text, {}};
    return {text.first(dot), text.sliced(dot + 1)};
}

QString moneyText(const std::optional<Decimal> &value, QStringView currency, int digits)
{
    if (value && value->isOutOfRange())
        return outOfRangeText();
    const Decimal v = value.value_or(Decimal());
    // Rounding happens here, before fixedDigits(), whose own half-to-even rounding then has
    // nothing left to change. With 2 digits, 2.345 becomes 2.35 here; fixedDigits() alone would
    // make it 2.34.
    Decimal r = v.abs().rounded(digits, Decimal::Rounding::Plain);
    if (v.isNegative())
        r = -r;
    QString out;
    out += QChar(LeftToRightMark);
    if (r.isNegative())
        out += u'-';
    out += currencySymbol(currency);
    out += fixedDigits(r.abs(), digits);
    return out;
}

} // namespace

QString outOfRangeText()
{
    return I18n::t(QStringLiteral("הסכום מחוץ לטווח"));
}

QString currencySymbol(QStringView code)
{
    if (code == u"ILS")
        return QStringLiteral("\u20AA");
    if (code == u"USD")
        return QStringLiteral("$");
    if (code == u"EUR")
        return QStringLiteral("\u20AC");
    if (code == u"GBP")
        return QStringLiteral("\u00A3");
    return code.toString() + u' ';
}

QString money(const std::optional<Decimal> &value, QStringView currency)
{
    return moneyText(value, currency, 2);
}

QString money0(const std::optional<Decimal> &value, QStringView currency)
{
    return moneyText(value, currency, 0);
}

QString withSign(QString amount, QChar sign)
{
    // Index 1 keeps the mark first, with the sign between it and the symbol. A text without the
    // mark takes the sign at its very start.
    amount.insert(amount.startsWith(QChar(LeftToRightMark)) ? 1 : 0, sign);
    return amount;
}

QString fixedDigits(const Decimal &value, int digits)
{
    if (value.isOutOfRange())
        return outOfRangeText();
    const Decimal r = value.abs().rounded(digits, Decimal::Rounding::HalfEven).normalized();
    const QString text = r.toString();
    const Split parts = splitAtPoint(text);
    QString out;
    // Meant for magnitudes; a negative value keeps its minus rather than lose it.
    if (value.isNegative() && !r.isZero())
        out += u'-';
    out += groupThousands(parts.integer);
    if (digits > 0) {
        out += u'.';
        out += parts.fraction;
        // Pads what the decimal's text lacks: for 1.5 with 2 digits the fraction is "5", so k
        // starts at 1 and one zero is added, giving "1.50".
        for (qsizetype k = parts.fraction.size(); k < digits; ++k)
            out += u'0';
    }
    return out;
}

QString plain(const std::optional<Decimal> &value)
{
    if (!value)
        return QString();
    if (value->isOutOfRange())
        return outOfRangeText();
    const Decimal r = value->abs().rounded(6, Decimal::Rounding::HalfEven).normalized();
    const QString text = r.toString();
    const Split parts = splitAtPoint(text);
    QString out;
    // A value that rounds to zero is shown as "0", not "-0".
    if (value->isNegative() && !r.isZero())
        out += u'-';
    out += groupThousands(parts.integer);
    // A whole number has an empty fraction here and gets no point.
    if (!parts.fraction.isEmpty()) {
        out += u'.';
        out += parts.fraction;
    }
    return out;
}

QString groupThousands(QStringView digits)
{
    const qsizetype n = digits.size();
    QString out;
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        // Counts the digits still to come: with 7 digits a comma goes before indexes 1 and 4, so
        // "1234567" becomes "1,234,567". The test i > 0 stops a leading comma when the length is a
        // multiple of three.
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

std::optional<AgorotSplit> agorotSplit(QStringView text)
{
    // A point, its digits, then only non-digits to the end. Digits of any
    // script count as digits, as in the rest of the program's patterns.
    static const QRegularExpression fraction(QStringLiteral("\\.\\d+(?=\\D*$)"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = fraction.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // "12.50 ₪" splits into "12", ".50" and " ₪". With several points only the last can match,
    // since no digit may follow the fraction.
    const qsizetype start = m.capturedStart();
    const qsizetype end = m.capturedEnd();
    return AgorotSplit{text.first(start).toString(), text.sliced(start, end - start).toString(),
                       text.sliced(end).toString()};
}

namespace {

// The marks of direction a right-to-left page or chat puts around a number:
// they show nothing, and a pasted amount would otherwise read as no number.
bool isDirectionMark(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

} // namespace

QString withoutDirectionMarks(QStringView text)
{
    QString t = text.toString();
    t.removeIf(isDirectionMark);
    return t;
}

QString amountText(QStringView text)
{
    QString t = withoutDirectionMarks(text).trimmed();
    // Once there is a point, commas can only be grouping.
    if (t.contains(u'.')) {
        t.remove(u',');
        return t;
    }
    static const QRegularExpression decimalComma(QStringLiteral(",[0-9]{1,2}$"));
    // The pattern looks at the end alone, so the count is needed too: "1,234,56" has two commas
    // and loses both. "1,234" has three digits after its comma and also falls through to grouping.
    if (t.count(u',') == 1 && decimalComma.match(t).hasMatch()) {
        t.replace(u',', u'.');
        return t;
    }
    t.remove(u',');
    return t;
}

QString asciiDigitsOf(QStringView text)
{
    QString out;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

std::optional<QString> IlId::canon(QStringView text)
{
    const QString digits = asciiDigitsOf(text);
    if (digits.size() < 5 || digits.size() > 9)
        return std::nullopt;
    const QString padded = digits.rightJustified(9, u'0');
    int sum = 0;
    for (int i = 0; i < 9; ++i) {
        // Weights alternate 1, 2 from the left, and a two-digit product is replaced by the sum of
        // its digits (14 - 9 = 5). "00018" is padded to "000000018" and sums to 1 * 2 + 8 = 10, so
        // it passes.
        int p = (padded[i].unicode() - u'0') * (i % 2 == 0 ? 1 : 2);
        if (p > 9)
            p -= 9;
        sum += p;
    }
    // Nine zeros sum to 0 and would pass the check digit, hence the separate test.
    if (sum % 10 != 0 || padded == u"000000000")
        return std::nullopt;
    return padded;
}

bool looksLikePhone(QStringView text)
{
    QStringView t = text.trimmed();
    if (t.size() >= 4 && t.first(4).toString().toLower() == u"tel:")
        t = t.sliced(4);
    int digits = 0;
    // Whole code points, so that a letter or digit stored as a surrogate pair is classified as one
    // character. Spaces, dashes and other signs are passed over.
    const QList<uint> scalars = t.toUcs4();
    for (const uint c : scalars) {
        if (c == '@' || QChar::isLetter(char32_t(c)))
            return false;
        if (QChar::isDigit(char32_t(c)))
            ++digits;
    }
    return digits > 8;
}

bool looksLikeEmail(QStringView text)
{
    const QList<uint> s = text.trimmed().toUcs4();
    if (s.isEmpty())
        return false;
    qsizetype at = -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const uint c = s[i];
        if (c == 0x20 || (c >= 0x09 && c <= 0x0D))
            return false;
        if (c == '@') {
            if (at >= 0)
                return false; // a second "@"
            at = i;
        }
    }
    // Covers both no "@" (-1) and an "@" in first place (0).
    if (at <= 0)
        return false;
    const qsizetype domainStart = at + 1;
    const qsizetype domainSize = s.size() - domainStart;
    if (domainSize < 3)
        return false;
    for (qsizetype i = domainStart + 1; i < s.size() - 1; ++i)
        if (s[i] == '.')
            return true;
    return false;
}
