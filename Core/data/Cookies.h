#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

QT_BEGIN_NAMESPACE
class QDateTime;
class QUrl;
QT_END_NAMESPACE

// The program keeps exactly two cookies, the session cookie and the device-trust
// cookie, each as the "name=value" pair the server set; the network layer's own
// cookie handling is off. These are the pure pieces of that handling: reading
// "Set-Cookie" values, writing the "Cookie" header, and the rule that keeps both
// secrets to the server that set them.
namespace Cookies {

// A cookie name ending in this (exactly, case included) is the device-trust
// cookie.
inline constexpr QStringView TRUST_SUFFIX = u"_trust";
bool isTrustName(QStringView name);

// The name of the service's session cookie, a build setting (PELVO_SESSION_COOKIE):
// the session slot takes the cookie of this name and no other, so a load
// balancer's or an analytics cookie set beside it, before or after, never
// replaces or deletes the session.
QString sessionName();

// One "Set-Cookie" value that may hold several cookies joined by commas, cut into
// single cookies. A comma splits only when a "name=" follows it, so the comma of
// an Expires date ("Wed, 21 Oct 2026 …") stays inside its cookie. Pieces are
// trimmed; empty ones are dropped.
QStringList splitSetCookie(QStringView value);

// Whether a new cookie starts at `position` of `text` (just after a comma): after
// spaces and tabs, a non-empty token ended by "=".
bool startsCookie(QStringView text, qsizetype position);

// One cookie read: its name, and the pair to store or nothing when the cookie
// deletes: an empty value, a Max-Age of 0 or less, or, with no readable Max-Age,
// an Expires date (RFC 6265's cookie date, the last readable one) at or before
// now. An Expires that is no date is ignored, as is a Max-Age that is no number
// or does not fit in 32 bits. Other attributes (Path, Domain, …) are ignored.
struct Parsed
{
    QString name;
    std::optional<QString> stored;

    friend bool operator==(const Parsed &, const Parsed &) = default;
};
// Nothing when the text is not a cookie: no "=", an empty name, or a name or value
// with a character outside the cookie grammar (RFC 6265: a name is a token; a value
// is printable ASCII without space, '"', ',', ';' or '\', optionally in double
// quotes). A control character (NUL, CR, LF) in a stored pair would cut or split
// the "Cookie" header it is sent back in, so such a cookie is never kept.
std::optional<Parsed> parseSetCookie(QStringView cookie);
// The same against a given instant (parseSetCookie() reads currentInstant()).
std::optional<Parsed> parseSetCookie(QStringView cookie, const QDateTime &now);

// The name of a stored pair ("name=value"): the text before its first "=".
QStringView nameOf(QStringView pair);

// The "Cookie" header of a request: the session cookie, then the trust cookie,
// joined by "; ", each left out when absent or when it is no cookie pair by the
// grammar above (a value kept by an earlier version); nothing when both are.
std::optional<QString> cookieHeader(const std::optional<QString> &session,
                                    const std::optional<QString> &trust);

// Both cookies are bearer secrets. They travel only over https, or over plain
// http to this machine itself (127.0.0.0/8, ::1, "localhost"), which no one else
// can listen to.
bool secureTransport(const QUrl &url);
bool isLoopbackHost(const QString &host);

// The origin a cookie is bound to: scheme, host and port, lower case, the
// scheme's default port written out ("https://example.com:443").
QString originOf(const QUrl &url);

} // namespace Cookies
