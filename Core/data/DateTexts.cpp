#include "Core/data/DateTexts.h"

namespace {

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// A cursor over the text; each read consumes only what matches exactly.
class StampReader
{
public:
    explicit StampReader(QStringView text) : text(text) {}

    bool atEnd() const { return pos == text.size(); }

    bool take(char16_t c)
    {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }

    bool takeEither(char16_t a, char16_t b) { return take(a) || take(b); }

    // Exactly count ASCII digits.
    std::optional<int> digits(int count)
    {
        if (text.size() - pos < count)
            return std::nullopt;
        int v = 0;
        for (int i = 0; i < count; ++i) {
            const QChar c = text[pos + i];
            if (!isAsciiDigit(c))
                return std::nullopt;
            v = v * 10 + (c.unicode() - u'0');
        }
        pos += count;
        return v;
    }

    // Fraction of a second: any run of digits; the first three give the
    // milliseconds (padded on the right), later ones are read and ignored.
    // Returns the number of digits and the milliseconds.
    std::pair<int, int> fraction()
    {
        int count = 0;
        int millis = 0;
        while (pos < text.size() && isAsciiDigit(text[pos])) {
            if (count < 3)
                millis = millis * 10 + (text[pos].unicode() - u'0');
            ++count;
            ++pos;
        }
        for (int i = count; i < 3; ++i)
            millis *= 10;
        return {count, millis};
    }

private:
    QStringView text;
    qsizetype pos = 0;
};

} // namespace

std::optional<LocalDate> parseIso(QStringView text)
{
    if (text.size() < 10)
        return std::nullopt;
    const QStringView head = text.first(10);
    for (qsizetype i = 0; i < 10; ++i) {
        if (i != 4 && i != 7 && !isAsciiDigit(head[i]))
            return std::nullopt;
    }
    return LocalDate::parseOrNull(head);
}

std::optional<Stamp> parseStamp(QStringView text)
{
    StampReader r(text);

    const auto year = r.digits(4);
    if (!year || !r.take(u'-'))
        return std::nullopt;
    const auto month = r.digits(2);
    if (!month || !r.take(u'-'))
        return std::nullopt;
    const auto day = r.digits(2);
    if (!day || *month < 1 || *month > 12 || *day < 1 || *day > LocalDate::daysIn(*year, *month))
        return std::nullopt;

    if (!r.takeEither(u'T', u't'))
        return std::nullopt;
    const auto hour = r.digits(2);
    if (!hour || *hour >= 24 || !r.take(u':'))
        return std::nullopt;
    const auto minute = r.digits(2);
    if (!minute || *minute >= 60)
        return std::nullopt;

    int second = 0;
    int millis = 0;
    if (r.take(u':')) {
        const auto s = r.digits(2);
        if (!s || *s >= 60)
            return std::nullopt;
        second = *s;
        if (r.take(u'.')) {
            const auto [count, ms] = r.fraction();
            if (count > 9)
                return std::nullopt;
            millis = ms;
        }
    }

    qint64 offset = 0;
    if (r.takeEither(u'Z', u'z')) {
        // nothing may follow
    } else {
        int sign = 0;
        if (r.take(u'+'))
            sign = 1;
        else if (r.take(u'-'))
            sign = -1;
        else
            return std::nullopt; // no zone
        const auto oh = r.digits(2);
        if (!oh || *oh >= 19)
            return std::nullopt;
        int om = 0;
        int os = 0;
        if (r.take(u':')) {
            const auto m = r.digits(2);
            if (!m || *m >= 60)
                return std::nullopt;
            om = *m;
            if (r.take(u':')) {
                const auto s = r.digits(2);
                if (!s || *s >= 60)
                    return std::nullopt;
                os = *s;
            }
        }
        offset = qint64(*oh) * 3600 + om * 60 + os;
        if (offset > 64800)
            return std::nullopt;
        offset *= sign;
    }
    if (!r.atEnd())
        return std::nullopt;

    const qint64 days = LocalDate(*year, *month, *day).toEpochDay();
    return Stamp{days * 86400 + qint64(*hour) * 3600 + qint64(*minute) * 60 + second - offset, millis};
}

std::optional<qint64> stampMillis(QStringView text)
{
    const auto stamp = parseStamp(text);
    if (!stamp)
        return std::nullopt;
    return stamp->epoch * 1000 + stamp->millis;
}

std::optional<IsraelDateTime> israelDateTime(QStringView text)
{
    const auto stamp = parseStamp(text);
    if (!stamp)
        return std::nullopt;
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(stamp->epoch, Qt::UTC);
    const qint64 local = stamp->epoch + israelZone().offsetFromUtc(moment);
    // Floor division: moments before 1970 fall on the right day too.
    qint64 day = local / 86400;
    if (local % 86400 < 0)
        --day;
    const qint64 secondOfDay = local - day * 86400;
    return IsraelDateTime{LocalDate::ofEpochDay(day), int(secondOfDay / 3600), int((secondOfDay % 3600) / 60)};
}

QString pad0(qint64 n, int width)
{
    const QString digits = QString::number(n);
    if (digits.size() >= width)
        return digits;
    return QString(width - digits.size(), u'0') + digits;
}

QString heDate(QStringView text)
{
    if (!parseIso(text))
        return MISSING_DATE.toString();
    // A date that reads is written in the text with its day, month and year
    // already zero-padded to two, two and four digits: the same digits in the
    // other order, in one allocation (a long list's search writes one a row).
    const QStringView iso = text.first(10);
    QString out(10, Qt::Uninitialized);
    QChar *at = out.data();
    const auto put = [&at](QStringView piece) {
        for (const QChar c : piece)
            *at++ = c;
    };
    put(iso.sliced(8, 2));
    *at++ = u'/';
    put(iso.sliced(5, 2));
    *at++ = u'/';
    put(iso.first(4));
    return out;
}

QString heDateShort(QStringView text)
{
    const auto d = parseIso(text);
    if (!d)
        return MISSING_DATE.toString();
    qint64 yy = d->year() % 100;
    if (yy < 0)
        yy += 100;
    return pad0(d->dayOfMonth(), 2) + u'/' + pad0(d->monthValue(), 2) + u'/' + pad0(yy, 2);
}

QString heDateTime(QStringView text)
{
    const auto t = israelDateTime(text);
    if (!t)
        return MISSING_DATE.toString();
    return pad0(t->date.dayOfMonth(), 2) + u'/' + pad0(t->date.monthValue(), 2) + u'/' + pad0(t->date.year(), 4)
           + u' ' + pad0(t->hour, 2) + u':' + pad0(t->minute, 2);
}

QString monthLabel(const YearMonth &month)
{
    // The readers only make months 1 to 12; anything else that reaches here
    // (a hand-built value) is written in its text form rather than indexing
    // past the table.
    if (month.monthValue() < 1 || month.monthValue() > 12)
        return month.toString();
    return MONTHS_LONG[std::size_t(month.monthValue() - 1)].toString() + u' ' + QString::number(month.year());
}
