/*
 * Turns an RFC 3339 date-time into epoch milliseconds by walking the text once, left to right. The
 * first ten characters go to LocalDate; a small cursor then reads the time, the fraction and the
 * zone in that order, and a step that fails ends the reading with nothing. The two-argument
 * function does the work, and the other one tries it in both forms.
 */
#include "Core/data/records/InternetTime.h"

#include "Core/LocalDate.h"

namespace {

// A failed digits() leaves the position after the digits it did read, so callers give up rather
// than retry. skip() checks no bounds: isDigit() or peek() must have found a character first.
class Reader
{
public:
    explicit Reader(QStringView text) : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }
    bool take(QChar c)
    {
        if (pos_ < text_.size() && text_.at(pos_) == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    std::optional<int> digits(int count)
    {
        int value = 0;
        for (int i = 0; i < count; ++i) {
            if (pos_ >= text_.size())
                return std::nullopt;
            const QChar c = text_.at(pos_);
            if (c < u'0' || c > u'9')
                return std::nullopt;
            value = value * 10 + (c.unicode() - u'0');
            ++pos_;
        }
        return value;
    }
    bool isDigit() const { return pos_ < text_.size() && text_.at(pos_) >= u'0' && text_.at(pos_) <= u'9'; }
    QChar peek() const { return pos_ < text_.size() ? text_.at(pos_) : QChar(); }
    void skip() { ++pos_; }

private:
    QStringView text_;
    qsizetype pos_ = 0;
};

} // namespace

std::optional<qint64> internetTimeMillis(QStringView text, bool withFraction)
{
    // The shortest form takes 20 characters: date 10, T, time 8, Z.
    if (text.size() < 20)
        return std::nullopt;
    const auto date = LocalDate::parseOrNull(text.left(10));
    if (!date)
        return std::nullopt;
    Reader r(text.mid(10));
    if (!r.take(u'T'))
        return std::nullopt;
    const auto hour = r.digits(2);
    if (!hour || *hour > 23 || !r.take(u':'))
        return std::nullopt;
    const auto minute = r.digits(2);
    if (!minute || *minute > 59 || !r.take(u':'))
        return std::nullopt;
    const auto second = r.digits(2);
    if (!second || *second > 59)
        return std::nullopt;

    int millis = 0;
    if (withFraction) {
        if (!r.take(u'.') || !r.isDigit())
            return std::nullopt;
        int taken = 0;
        while (r.isDigit()) {
            // Digits past the third are read but dropped, not rounded: .1239 gives 123.
            if (taken < 3)
                millis = millis * 10 + (r.peek().unicode() - u'0');
            ++taken;
            r.skip();
        }
        // Pads a short fraction: .5 gives 5, then 50, then 500.
        for (; taken < 3; ++taken)
            millis *= 10;
    }

    qint64 offset = 0;
    if (r.take(u'Z')) {
        // UTC
    } else {
        const QChar sign = r.peek();
        if (sign != u'+' && sign != u'-')
            return std::nullopt;
        r.skip();
        const auto oh = r.digits(2);
        if (!oh || *oh > 23 || !r.take(u':'))
            return std::nullopt;
        const auto om = r.digits(2);
        if (!om || *om > 59)
            return std::nullopt;
        offset = (qint64(*oh) * 3600 + *om * 60) * (sign == u'-' ? -1 : 1);
    }
    if (!r.atEnd())
        return std::nullopt;

    // Subtracting the offset gives UTC: 10:15:00+02:00 takes off 7200 seconds and becomes
    // 08:15:00.
    const qint64 seconds = date->toEpochDay() * 86400 + qint64(*hour) * 3600 + *minute * 60 + *second - offset;
    return seconds * 1000 + millis;
}

std::optional<qint64> internetTimeMillis(QStringView text)
{
    if (auto plain = internetTimeMillis(text, false))
        return plain;
    return internetTimeMillis(text, true);
}
