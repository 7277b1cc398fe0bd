#include "Core/data/Cookies.h"

#include "Core/Text.h"

#include <QHostAddress>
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

std::optional<Parsed> parseSetCookie(QStringView cookie)
{
    const auto parts = cookie.split(u';');
    const QStringView pair = parts.first().trimmed();
    const qsizetype eq = pair.indexOf(u'=');
    if (eq <= 0)
        return std::nullopt;
    const QStringView name = pair.first(eq);
    const QStringView value = pair.sliced(eq + 1);
    if (!isToken(name) || !isCookieValue(value))
        return std::nullopt;
    Parsed parsed;
    parsed.name = name.toString();

    bool deletes = false;
    for (qsizetype i = 1; i < parts.size() && !deletes; ++i) {
        const QStringView part = parts[i].trimmed();
        if (!part.startsWith(u"max-age=", Qt::CaseInsensitive))
            continue;
        const QStringView age = part.sliced(part.indexOf(u'=') + 1);
        const auto seconds = toIntOrNull(age);
        // A number that does not fit in 32 bits is ignored, as an unreadable one is.
        if (seconds && *seconds >= INT32_MIN && *seconds <= INT32_MAX && *seconds <= 0)
            deletes = true;
    }
    if (!value.isEmpty() && !deletes)
        parsed.stored = pair.toString();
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
