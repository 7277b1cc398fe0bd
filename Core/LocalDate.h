#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <QTimeZone>

#include <compare>
#include <exception>
#include <optional>

// A date of the proleptic Gregorian calendar with no time of day: document
// dates, due dates, periods. Its text form YYYY-MM-DD is also the form the
// server reads and writes.
//
// Building one from three integers checks nothing (so a decoder can carry
// whatever it was given); every date the operations below make is valid.
class LocalDate
{
public:
    // 1970-01-01, so a default-made record holds a real date.
    constexpr LocalDate() = default;
    constexpr LocalDate(qint64 year, qint64 monthValue, qint64 dayOfMonth)
        : year_(year), month_(monthValue), day_(dayOfMonth)
    {}

    constexpr qint64 year() const { return year_; }
    constexpr qint64 monthValue() const { return month_; }
    constexpr qint64 dayOfMonth() const { return day_; }

    // Days of that month; 31 for any month number outside 4, 6, 9, 11 and 2.
    static qint64 daysIn(qint64 year, qint64 month);
    static bool isLeapYear(qint64 year);

    // Reads exactly "YYYY-MM-DD" (ASCII digits, no sign, no spaces, a real
    // month and day); nothing on any deviation.
    static std::optional<LocalDate> parseOrNull(QStringView text);
    static std::optional<LocalDate> parseOrNull(const QString &text) { return parseOrNull(QStringView(text)); }
    static std::optional<LocalDate> parseOrNull(const std::optional<QString> &text);

    // The calendar date of an instant as seen in a zone.
    static LocalDate of(const QDateTime &instant, const QTimeZone &zone);

    // Days since 1970-01-01 (negative before it) and back.
    static LocalDate ofEpochDay(qint64 days);
    qint64 toEpochDay() const;

    // Moved by n months (n may be negative); the day is clamped to the length
    // of the new month, so 2024-01-31 plus one month is 2024-02-29.
    LocalDate plusMonths(qint64 n) const;
    LocalDate plusDays(qint64 n) const { return ofEpochDay(toEpochDay() + n); }

    // The first instant (00:00:00) of this date in the zone, as a UTC QDateTime.
    // When a zone skips midnight (a daylight-saving change at 00:00) this is the
    // first instant of the day that exists.
    QDateTime atStartOfDay(const QTimeZone &zone) const;

    // "%04d-%02d-%02d": 2024-03-05, 0005-03-07, -001-01-01.
    QString toString() const;

    friend constexpr bool operator==(const LocalDate &, const LocalDate &) = default;
    friend constexpr std::strong_ordering operator<=>(const LocalDate &, const LocalDate &) = default;

private:
    qint64 year_ = 1970;
    qint64 month_ = 1;
    qint64 day_ = 1;
};

inline size_t qHash(const LocalDate &d, size_t seed = 0) noexcept
{
    return qHashMulti(seed, d.year(), d.monthValue(), d.dayOfMonth());
}

// A calendar month: report months, periods, rent months. Text form YYYY-MM.
class YearMonth
{
public:
    constexpr YearMonth() = default;
    constexpr YearMonth(qint64 year, qint64 monthValue) : year_(year), month_(monthValue) {}

    constexpr qint64 year() const { return year_; }
    constexpr qint64 monthValue() const { return month_; }

    // Reads exactly "YYYY-MM" with a month from 1 to 12; nothing otherwise.
    static std::optional<YearMonth> parseOrNull(QStringView text);
    static std::optional<YearMonth> parseOrNull(const QString &text) { return parseOrNull(QStringView(text)); }
    static std::optional<YearMonth> parseOrNull(const std::optional<QString> &text);

    LocalDate atEndOfMonth() const;

    // "%04d-%02d": 2024-03.
    QString toString() const;

    friend constexpr bool operator==(const YearMonth &, const YearMonth &) = default;
    friend constexpr std::strong_ordering operator<=>(const YearMonth &, const YearMonth &) = default;

private:
    qint64 year_ = 1970;
    qint64 month_ = 1;
};

inline size_t qHash(const YearMonth &m, size_t seed = 0) noexcept
{
    return qHashMulti(seed, m.year(), m.monthValue());
}

// Thrown where a month is required and its text does not read as one. It has
// no message of its own: whoever catches it decides what, if anything, to show.
class DateParseError : public std::exception
{
public:
    explicit DateParseError(QString text) : text(std::move(text)) {}
    const char *what() const noexcept override { return "DateParseError"; }

    QString text;
};

// The business time zone, "Asia/Jerusalem"; a fixed UTC+2 when the system's
// zone database does not know it. Made once, on first use, from any thread.
const QTimeZone &israelZone();

// Today's date in the business time zone: default issue dates, "last 30 days"
// filters, the current report month, dated file names.
LocalDate israelToday();

// The current instant (UTC). Everything in the program that asks "what time is
// it" for calendar purposes goes through here, so tests can pin it.
QDateTime currentInstant();
// Pins currentInstant() to a fixed instant, or unpins it with nothing. Tests only.
void pinCurrentInstant(const std::optional<QDateTime> &instant);
