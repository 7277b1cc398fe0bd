#include "Core/LocalDate.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace {

// Intermediate sums are done in 128 bits: the fields are unchecked 64-bit
// values, and an overflow would be undefined behaviour rather than a wrong date.
using Wide = __int128;

constexpr qint64 EpochJulianDay = 2440588; // 1970-01-01
constexpr qint64 MsPerDay = 86400000;

template <typename Int>
constexpr Int floorDiv(Int a, Int b)
{
    Int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Fields and day counts this close to zero keep every intermediate of the day
// arithmetic far inside 64 bits, so it is done there: a 64-bit division by a
// constant is a multiplication, a 128-bit one a library call, and lists and the
// home turn thousands of dates into days at a time. Every real date is here.
constexpr qint64 NARROW_FIELD = qint64(1) << 40;
constexpr qint64 NARROW_DAYS = qint64(1) << 62;

constexpr bool narrow(qint64 v, qint64 bound)
{
    return v > -bound && v < bound;
}

// The year is taken to begin on 1 March, so the leap day falls at its end.
template <typename Int>
constexpr Int epochDayOf(Int y, Int m, Int day)
{
    if (m <= 2) {
        y -= 1;
        m += 9;
    } else {
        m -= 3;
    }
    const Int era = floorDiv<Int>(y, 400);
    const Int yoe = y - era * 400;
    const Int doy = (153 * m + 2) / 5 + day - 1;
    const Int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

template <typename Int>
constexpr LocalDate dateOfEpochDay(Int days)
{
    const Int z = days + 719468;
    const Int era = floorDiv<Int>(z, 146097);
    const Int doe = z - era * 146097;
    const Int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const Int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const Int mp = (5 * doy + 2) / 153;
    const Int day = doy - (153 * mp + 2) / 5 + 1;
    const Int month = mp < 10 ? mp + 3 : mp - 9;
    const Int year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return LocalDate(qint64(year), qint64(month), qint64(day));
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The pieces are at most four ASCII digits, so this cannot overflow.
std::optional<qint64> digitsValue(QStringView piece)
{
    qint64 v = 0;
    for (QChar c : piece) {
        if (!isAsciiDigit(c))
            return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

// Appends v the way printf's "%0<width>lld" writes it: zero padding after the
// sign, the sign counted in the width.
void appendPadded(QString &out, qint64 v, int width)
{
    quint64 magnitude = v < 0 ? quint64(0) - quint64(v) : quint64(v);
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    int len = n + (v < 0 ? 1 : 0);
    if (v < 0)
        out.append(u'-');
    for (; len < width; ++len)
        out.append(u'0');
    while (n > 0)
        out.append(QLatin1Char(digits[--n]));
}

std::atomic<qint64> pinnedMs{std::numeric_limits<qint64>::min()};

} // namespace

bool LocalDate::isLeapYear(qint64 year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

qint64 LocalDate::daysIn(qint64 year, qint64 month)
{
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return isLeapYear(year) ? 29 : 28;
    default:
        return 31;
    }
}

std::optional<LocalDate> LocalDate::parseOrNull(QStringView text)
{
    // "YYYY-MM-DD": split at every "-" into pieces of 4, 2 and 2 characters is
    // the same as ten characters with dashes in the 5th and 8th places, since a
    // dash anywhere else fails the digit test.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const auto y = digitsValue(text.sliced(0, 4));
    const auto m = digitsValue(text.sliced(5, 2));
    const auto d = digitsValue(text.sliced(8, 2));
    if (!y || !m || !d)
        return std::nullopt;
    if (*m < 1 || *m > 12 || *d < 1 || *d > daysIn(*y, *m))
        return std::nullopt;
    return LocalDate(*y, *m, *d);
}

std::optional<LocalDate> LocalDate::parseOrNull(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    return parseOrNull(QStringView(*text));
}

LocalDate LocalDate::of(const QDateTime &instant, const QTimeZone &zone)
{
    // The zone's offset at that instant, daylight saving included, then plain
    // day arithmetic: works the same for instants before 1970.
    const Wide localMs = Wide(instant.toMSecsSinceEpoch()) + Wide(zone.offsetFromUtc(instant)) * 1000;
    return ofEpochDay(qint64(floorDiv<Wide>(localMs, MsPerDay)));
}

qint64 LocalDate::toEpochDay() const
{
    if (narrow(year_, NARROW_FIELD) && narrow(month_, NARROW_FIELD) && narrow(day_, NARROW_FIELD))
        return epochDayOf<qint64>(year_, month_, day_);
    return qint64(epochDayOf<Wide>(year_, month_, day_));
}

LocalDate LocalDate::ofEpochDay(qint64 days)
{
    if (narrow(days, NARROW_DAYS))
        return dateOfEpochDay<qint64>(days);
    return dateOfEpochDay<Wide>(days);
}

LocalDate LocalDate::plusMonths(qint64 n) const
{
    const Wide total = Wide(year_) * 12 + (Wide(month_) - 1) + n;
    const Wide newYear = floorDiv<Wide>(total, 12);
    const qint64 newMonth = qint64(total - newYear * 12 + 1);
    const qint64 y = qint64(newYear);
    return LocalDate(y, newMonth, std::min(day_, daysIn(y, newMonth)));
}

QDateTime LocalDate::atStartOfDay(const QTimeZone &zone) const
{
    // Through the Julian day rather than QDate(y, m, d): QDate has no year 0,
    // while this calendar does (year 0 is 1 BC).
    const QDate date = QDate::fromJulianDay(toEpochDay() + EpochJulianDay);
    if (!date.isValid())
        return {};
    // startOfDay() already steps over a midnight that a clock change skips.
    return date.startOfDay(zone).toUTC();
}

QString LocalDate::toString() const
{
    QString out;
    out.reserve(10);
    appendPadded(out, year_, 4);
    out.append(u'-');
    appendPadded(out, month_, 2);
    out.append(u'-');
    appendPadded(out, day_, 2);
    return out;
}

std::optional<YearMonth> YearMonth::parseOrNull(QStringView text)
{
    if (text.size() != 7 || text[4] != u'-')
        return std::nullopt;
    const auto y = digitsValue(text.sliced(0, 4));
    const auto m = digitsValue(text.sliced(5, 2));
    if (!y || !m || *m < 1 || *m > 12)
        return std::nullopt;
    return YearMonth(*y, *m);
}

std::optional<YearMonth> YearMonth::parseOrNull(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    return parseOrNull(QStringView(*text));
}

LocalDate YearMonth::atEndOfMonth() const
{
    return LocalDate(year_, month_, LocalDate::daysIn(year_, month_));
}

QString YearMonth::toString() const
{
    QString out;
    out.reserve(7);
    appendPadded(out, year_, 4);
    out.append(u'-');
    appendPadded(out, month_, 2);
    return out;
}

const QTimeZone &israelZone()
{
    static const QTimeZone zone = [] {
        QTimeZone z(QByteArrayLiteral("Asia/Jerusalem"));
        return z.isValid() ? z : QTimeZone(7200);
    }();
    return zone;
}

LocalDate israelToday()
{
    return LocalDate::of(currentInstant(), israelZone());
}

QDateTime currentInstant()
{
    const qint64 pinned = pinnedMs.load(std::memory_order_relaxed);
    if (pinned != std::numeric_limits<qint64>::min())
        return QDateTime::fromMSecsSinceEpoch(pinned, Qt::UTC);
    return QDateTime::currentDateTimeUtc();
}

void pinCurrentInstant(const std::optional<QDateTime> &instant)
{
    pinnedMs.store(instant ? instant->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(),
                   std::memory_order_relaxed);
}
