#include "Core/data/Cookies.h"

#include "Core/LocalDate.h"
#include "Core/Text.h"

#include <QDate>
#include <QDateTime>
#include <QHostAddress>
#include <QTime>
#include <QUrl>

#include <algorithm>

#ifndef PELVO_SESSION_COOKIE
#define PELVO_SESSION_COOKIE "pelvo_session"
#endif

namespace Cookies {

QString sessionName()
{
    return QStringLiteral(PELVO_SESSION_COOKIE);
}

namespace {

// A delimiter counts only as a character of its own: followed by a combining mark
// or a joiner it is part of a larger character and delimits nothing.
bool isAlone(QStringView text, qsizetype i)
{
    if (i + 1 >= text.size())
        return true;
    const QChar next = text[i + 1];
    return !next.isMark() && next.unicode() != 0x200D;
}

bool isSpaceOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

// RFC 6265 4.1.1: token characters (RFC 2616: printable ASCII less separators).
// RFC 6265 5.2 trims the white space of a cookie line (WSP: spaces and tabs)
// around the name, the value and each attribute's name and value.
QStringView trimmedWsp(QStringView text)
{
    while (!text.isEmpty() && isSpaceOrTab(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isSpaceOrTab(text.back()))
        text.chop(1);
    return text;
}

bool isTokenChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u <= 0x20 || u >= 0x7F)
        return false;
    return !QStringView(u"()<>@,;:\\\"/[]?={}").contains(c);
}

// RFC 6265 4.1.1: cookie-octet, printable ASCII less space, '"', ',', ';' and '\\'.
bool isCookieOctet(QChar c)
{
    const char16_t u = c.unicode();
    if (u <= 0x20 || u >= 0x7F)
        return false;
    return u != u'"' && u != u',' && u != u';' && u != u'\\';
}

bool isToken(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

bool isCookieValue(QStringView text)
{
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"')
        text = text.sliced(1, text.size() - 2);
    return std::all_of(text.begin(), text.end(), isCookieOctet);
}

// RFC 6265 5.1.1: the characters that separate the tokens of a cookie date.
bool isDateDelimiter(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x09 || (u >= 0x20 && u <= 0x2F) || (u >= 0x3B && u <= 0x40) || (u >= 0x5B && u <= 0x60)
           || (u >= 0x7B && u <= 0x7E);
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// From `at`, between `least` and `most` digits as a number; `at` moves past them.
std::optional<int> digitsAt(QStringView token, qsizetype &at, int least, int most)
{
    int value = 0;
    int count = 0;
    while (at < token.size() && count < most && isDigit(token[at])) {
        value = value * 10 + (token[at].unicode() - u'0');
        ++at;
        ++count;
    }
    if (count < least)
        return std::nullopt;
    return value;
}

// The digits make the token's number only when no digit follows them (a letter may).
std::optional<int> leadingNumber(QStringView token, int least, int most)
{
    qsizetype at = 0;
    const std::optional<int> value = digitsAt(token, at, least, most);
    if (!value || (at < token.size() && isDigit(token[at])))
        return std::nullopt;
    return value;
}

std::optional<QTime> timeToken(QStringView token)
{
    qsizetype at = 0;
    int fields[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (at >= token.size() || token[at] != u':')
                return std::nullopt;
            ++at;
        }
        const std::optional<int> field = digitsAt(token, at, 1, 2);
        if (!field)
            return std::nullopt;
        fields[i] = *field;
    }
    if (at < token.size() && isDigit(token[at]))
        return std::nullopt;
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59)
        return QTime(); // a time, but no instant: the whole date is refused
    return QTime(fields[0], fields[1], fields[2]);
}

std::optional<int> monthToken(QStringView token)
{
    static constexpr QStringView MONTHS[] = {u"jan", u"feb", u"mar", u"apr", u"may", u"jun",
                                             u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"};
    for (int i = 0; i < 12; ++i) {
        if (token.startsWith(MONTHS[i], Qt::CaseInsensitive))
            return i + 1;
    }
    return std::nullopt;
}

// The date of an Expires attribute as RFC 6265 5.1.1 reads it (what browsers
// take: "Wed, 21 Oct 2026 07:28:00 GMT", "Wednesday, 21-Oct-26 07:28:00 GMT",
// "Wed Oct 21 07:28:00 2026"), always in UTC; nothing when it is no such date.
std::optional<QDateTime> cookieDate(QStringView text)
{
    std::optional<QTime> time;
    std::optional<int> day;
    std::optional<int> month;
    std::optional<int> year;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && isDateDelimiter(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < text.size() && !isDateDelimiter(text[i]))
            ++i;
        const QStringView token = text.sliced(start, i - start);
        if (token.isEmpty())
            continue;
        if (!time) {
            if ((time = timeToken(token)))
                continue;
        }
        if (!day) {
            if ((day = leadingNumber(token, 1, 2)))
                continue;
        }
        if (!month) {
            if ((month = monthToken(token)))
                continue;
        }
        if (!year)
            year = leadingNumber(token, 2, 4);
    }
    if (!time || !day || !month || !year || !time->isValid())
        return std::nullopt;
    int y = *year;
    if (y >= 70 && y <= 99)
        y += 1900;
    else if (y >= 0 && y <= 69)
        y += 2000;
    if (*day < 1 || *day > 31 || y < 1601)
        return std::nullopt;
    const QDate date(y, *month, *day);
    if (!date.isValid()) // 30 February
        return std::nullopt;
    return QDateTime(date, *time, Qt::UTC);
}

} // namespace

bool isTrustName(QStringView name)
{
    return name.endsWith(TRUST_SUFFIX);
}

bool startsCookie(QStringView text, qsizetype position)
{
    qsizetype i = position;
    while (i < text.size() && isSpaceOrTab(text[i]))
        ++i;
    if (i >= text.size())
        return false;
    const qsizetype start = i;
    while (i < text.size()) {
        const QChar c = text[i];
        if ((c == u'=' || c == u';' || c == u',' || isSpaceOrTab(c)) && isAlone(text, i))
            break;
        ++i;
    }
    if (i >= text.size() || i == start)
        return false;
    return text[i] == u'=';
}

QStringList splitSetCookie(QStringView value)
{
    QStringList pieces;
    qsizetype start = 0;
    auto cut = [&](qsizetype end) {
        const QString piece = value.sliced(start, end - start).trimmed().toString();
        if (!piece.isEmpty())
            pieces.append(piece);
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u',' && isAlone(value, i) && startsCookie(value, i + 1)) {
            cut(i);
            start = i + 1;
        }
    }
    cut(value.size());
    return pieces;
}

namespace {

// Whether a Max-Age value deletes the cookie at once; nothing for one a
// browser ignores. Its first character is a digit or "-" and the rest digits
// (no "+", no space inside): a "-" or nothing but zeros is no time left, any
// other number some, however many digits it has.
std::optional<bool> maxAgeDeletes(QStringView argument)
{
    const bool negative = argument.startsWith(u'-');
    const QStringView digits = negative ? argument.sliced(1) : argument;
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return negative || std::all_of(digits.begin(), digits.end(), [](QChar c) { return c == u'0'; });
}

} // namespace

std::optional<Parsed> parseSetCookie(QStringView cookie)
{
    return parseSetCookie(cookie, currentInstant());
}

std::optional<Parsed> parseSetCookie(QStringView cookie, const QDateTime &now)
{
    const auto parts = cookie.split(u';');
    const QStringView pair = parts.first().trimmed();
    const qsizetype eq = pair.indexOf(u'=');
    if (eq <= 0)
        return std::nullopt;
    const QStringView name = trimmedWsp(pair.first(eq));
    const QStringView value = trimmedWsp(pair.sliced(eq + 1));
    if (!isToken(name) || !isCookieValue(value))
        return std::nullopt;
    Parsed parsed;
    parsed.name = name.toString();

    // A readable Max-Age decides alone, the last one written; without one, the
    // last readable Expires does, and a date already passed deletes the cookie,
    // as a browser would (RFC 6265, 5.2.2 and 5.3).
    std::optional<bool> agedOut; // by the last readable Max-Age
    std::optional<QDateTime> expires;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QStringView part = parts[i].trimmed();
        const qsizetype eq = part.indexOf(u'=');
        if (eq < 0)
            continue;
        const QStringView key = trimmedWsp(part.first(eq));
        const QStringView argument = trimmedWsp(part.sliced(eq + 1));
        if (key.compare(u"max-age", Qt::CaseInsensitive) == 0) {
            if (const std::optional<bool> deletes = maxAgeDeletes(argument))
                agedOut = deletes;
        } else if (key.compare(u"expires", Qt::CaseInsensitive) == 0) {
            if (const std::optional<QDateTime> date = cookieDate(argument))
                expires = date;
        }
    }
    const bool deletes = agedOut ? *agedOut : expires && *expires <= now;
    if (!value.isEmpty() && !deletes)
        parsed.stored = name.toString() + u'=' + value;
    return parsed;
}

QStringView nameOf(QStringView pair)
{
    const qsizetype eq = pair.indexOf(u'=');
    return eq < 0 ? pair : pair.first(eq);
}

std::optional<QString> cookieHeader(const std::optional<QString> &session,
                                    const std::optional<QString> &trust)
{
    QStringList present;
    for (const std::optional<QString> *pair : {&session, &trust}) {
        if (*pair && isToken(nameOf(**pair)) && (*pair)->contains(u'=')
            && isCookieValue(QStringView(**pair).sliced(nameOf(**pair).size() + 1)))
            present.append(**pair);
    }
    QString joined = present.join(QStringLiteral("; "));
    if (joined.isEmpty())
        return std::nullopt;
    return joined;
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || host.compare(QLatin1String("localhost."), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool secureTransport(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

QString originOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
    QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.contains(u':'))
        host = u'[' + host + u']';
    return scheme + u"://" + host + u':' + QString::number(port);
}

} // namespace Cookies
