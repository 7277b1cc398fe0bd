#pragma once

#include "Core/LocalDate.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// Reading the dates and time stamps the server sends, and writing the short date
// texts the screens show. A calendar date is shown as written (no zone
// conversion); only a moment, a time stamp with a zone, is turned into Israel
// time. Nothing here raises: an unreadable input gives nothing, and a text for
// the screen shows "—" instead.

// Hebrew month names; MONTHS_LONG[month - 1] for month 1 to 12. Hebrew whatever
// the interface language.
inline constexpr std::array<QStringView, 12> MONTHS_LONG{
    u"ינואר", u"פברואר", u"מרץ",    u"אפריל",  u"מאי",    u"יוני",
    u"יולי",  u"אוגוסט", u"ספטמבר", u"אוקטובר", u"נובמבר", u"דצמבר",
};

// Their short forms, as chart axes show them; MONTHS_SHORT[month - 1].
inline constexpr std::array<QStringView, 12> MONTHS_SHORT{
    u"ינו", u"פבר", u"מרץ", u"אפר", u"מאי", u"יונ", u"יול", u"אוג", u"ספט", u"אוק", u"נוב", u"דצמ",
};

// What a missing or unreadable date or moment shows as (U+2014).
inline constexpr QStringView MISSING_DATE = u"\u2014";

// A moment read from an ISO-8601 time stamp: whole seconds since
// 1970-01-01T00:00:00Z and the milliseconds (0 to 999) after them.
struct Stamp
{
    qint64 epoch = 0;
    int millis = 0;

    friend bool operator==(const Stamp &, const Stamp &) = default;
};

// A moment as Israel's wall clock shows it, seconds dropped.
struct IsraelDateTime
{
    LocalDate date;
    int hour = 0;
    int minute = 0;

    friend bool operator==(const IsraelDateTime &, const IsraelDateTime &) = default;
};

// The date written in the first ten characters ("2024-03-05", also the head of
// "2024-03-05T23:30:00Z", which stays the 5th: no zone conversion).
std::optional<LocalDate> parseIso(QStringView text);
inline std::optional<LocalDate> parseIso(const QString &text) { return parseIso(QStringView(text)); }
inline std::optional<LocalDate> parseIso(const std::optional<QString> &text)
{
    return text ? parseIso(QStringView(*text)) : std::nullopt;
}

// A full time stamp with a zone, the whole text: YYYY-MM-DDTHH:MM[:SS[.fff]]
// then Z or ±HH[:MM[:SS]] (at most 18 hours).
std::optional<Stamp> parseStamp(QStringView text);
inline std::optional<Stamp> parseStamp(const QString &text) { return parseStamp(QStringView(text)); }
inline std::optional<Stamp> parseStamp(const std::optional<QString> &text)
{
    return text ? parseStamp(QStringView(*text)) : std::nullopt;
}

// Milliseconds since 1970 of a time stamp: the form in which moments are
// compared. Each caller decides what an unreadable stamp means for it.
std::optional<qint64> stampMillis(QStringView text);
inline std::optional<qint64> stampMillis(const QString &text) { return stampMillis(QStringView(text)); }
inline std::optional<qint64> stampMillis(const std::optional<QString> &text)
{
    return text ? stampMillis(QStringView(*text)) : std::nullopt;
}

// The moment of a time stamp as date, hour and minute in Israel time
// (daylight saving included).
std::optional<IsraelDateTime> israelDateTime(QStringView text);
inline std::optional<IsraelDateTime> israelDateTime(const QString &text)
{
    return israelDateTime(QStringView(text));
}
inline std::optional<IsraelDateTime> israelDateTime(const std::optional<QString> &text)
{
    return text ? israelDateTime(QStringView(*text)) : std::nullopt;
}

// DD/MM/YYYY of the date at the head of the text, or "—".
QString heDate(QStringView text);
inline QString heDate(const QString &text) { return heDate(QStringView(text)); }
inline QString heDate(const std::optional<QString> &text)
{
    return text ? heDate(QStringView(*text)) : MISSING_DATE.toString();
}

// DD/MM/YY of the date at the head of the text, or "—".
QString heDateShort(QStringView text);
inline QString heDateShort(const QString &text) { return heDateShort(QStringView(text)); }
inline QString heDateShort(const std::optional<QString> &text)
{
    return text ? heDateShort(QStringView(*text)) : MISSING_DATE.toString();
}

// DD/MM/YYYY HH:MM of a time stamp in Israel time, or "—".
QString heDateTime(QStringView text);
inline QString heDateTime(const QString &text) { return heDateTime(QStringView(text)); }
inline QString heDateTime(const std::optional<QString> &text)
{
    return text ? heDateTime(QStringView(*text)) : MISSING_DATE.toString();
}

// Decimal text of n left-padded with "0" to width characters; a "-" counts as
// one of them, and a longer text is kept whole (pad0(123, 2) is "123").
QString pad0(qint64 n, int width);

// The Hebrew month name, a space and the year in plain decimal: "מרץ 2024".
QString monthLabel(const YearMonth &month);
