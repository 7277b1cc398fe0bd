/*
 * Turns one string from outside, a file path or a URL, into a typed link, or into nothing when any
 * part fails its check. parse() goes from cheap tests to specific ones: length, absolute path,
 * scheme, then the host, which selects the widget or auth rules. The checks look only at form,
 * except that a file must exist at that moment.
 */
#include "Desktop/App/IncomingLink.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {
const QString SCHEME = QStringLiteral("mirul");

// The value of the first query item of that exact name; absent also when the
// item carries no value.
std::optional<QString> firstItem(const QUrlQuery &query, const QString &name)
{
    // Names and values are compared after decoding. The first match settles it: "d=&d=x" counts as
    // absent.
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        if (key == name)
            return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    return std::nullopt;
}

// Plain printable ASCII of at most max characters (an absent value passes).
bool plain(const std::optional<QString> &value, int max)
{
    if (!value)
        return true;
    if (value->size() > max)
        return false;
    // Space to tilde passes; control characters such as a newline, and anything beyond ASCII,
    // fail.
    for (const QChar c : *value)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

std::optional<IncomingLink> fileLink(const QString &path)
{
    const QFileInfo info(path);
    // Directories, missing files and relative paths all give nothing.
    if (!info.isAbsolute() || !info.isFile())
        return std::nullopt;
    IncomingLink link;
    link.kind = IncomingLink::Kind::file;
    link.url = QUrl::fromLocalFile(info.absoluteFilePath());
    return link;
}
} // namespace

bool IncomingLink::looksLikeId(const QString &text)
{
    // One to 64 characters, starting with a letter or digit, so "_a" fails. \z is used because $
    // would also accept a trailing newline.
    static const QRegularExpression ID(QStringLiteral(R"(\A[A-Za-z0-9][A-Za-z0-9_-]{0,63}\z)"));
    return ID.match(text).hasMatch();
}

std::optional<IncomingLink> IncomingLink::parse(const QString &item)
{
    if (item.isEmpty() || item.size() > MAX_LENGTH)
        return std::nullopt;
    // Comes before the search for a colon, since a path such as "/a:b.pdf" may contain one.
    if (item.startsWith(u'/'))
        return fileLink(item);

    const qsizetype colon = item.indexOf(u':');
    if (colon <= 0)
        return std::nullopt;
    const QString scheme = item.left(colon).toLower();
    const QUrl url(item, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    if (scheme == QLatin1String("file")) {
        if (!url.host().isEmpty() && url.host() != QLatin1String("localhost"))
            return std::nullopt;
        return fileLink(url.toLocalFile());
    }
    // Without "://" there is no host to choose by, so such a form is refused.
    if (scheme != SCHEME || !item.mid(colon).startsWith(QLatin1String("://")))
        return std::nullopt;

    // The host exactly as written: the URL parser would lower-case it.
    const QString rest = item.mid(colon + 3);
    // The host ends at the first slash, question mark or hash: "widget/new?d=1" gives "widget". As
    // case is kept, "Widget" matches no branch below.
    const qsizetype end = rest.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
    const QString host = end < 0 ? rest : rest.left(end);
    if (!url.userInfo().isEmpty() || url.port() != -1)
        return std::nullopt;
    const QUrlQuery query(url);

    IncomingLink link;
    link.url = url;
    if (host == QLatin1String("widget")) {
        static const QRegularExpression KEY(QStringLiteral(R"(\A[a-z]{0,16}\z)"));
        const QString path = url.path(QUrl::FullyDecoded);
        link.kind = Kind::widget;
        // "/new" gives the key "new"; no path or a bare slash gives an empty key, which the
        // pattern allows. "/a/b" fails on its inner slash.
        link.key = path.startsWith(u'/') ? path.mid(1) : path;
        if (!KEY.match(link.key).hasMatch())
            return std::nullopt;
        const auto d = firstItem(query, QStringLiteral("d"));
        const auto b = firstItem(query, QStringLiteral("b"));
        // Either id may be absent and then becomes an empty string, but a malformed one refuses
        // the whole link.
        if ((d && !looksLikeId(*d)) || (b && !looksLikeId(*b)))
            return std::nullopt;
        link.doc = d.value_or(QString());
        link.business = b.value_or(QString());
        return link;
    }
    if (host == QLatin1String("auth")) {
        const QString path = url.path(QUrl::FullyDecoded);
        if (!path.isEmpty() && path != QLatin1String("/"))
            return std::nullopt;
        // These values are only checked, not copied; the receiver reads them from link.url.
        // Lengths count decoded characters, so "%41" is one.
        if (!plain(firstItem(query, QStringLiteral("code")), 2048)
            || !plain(firstItem(query, QStringLiteral("error")), 512)
            || !plain(firstItem(query, QStringLiteral("state")), 256)
            || !plain(firstItem(query, QStringLiteral("link")), 2048)
            || !plain(firstItem(query, QStringLiteral("apple")), 4096))
            return std::nullopt;
        link.kind = Kind::auth;
        return link;
    }
    return std::nullopt;
}
