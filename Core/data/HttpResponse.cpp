/*
 * Turns a raw answer into typed fields. of() takes over the body and headers, then looks up each
 * header it knows through first(), which decodes the value to text by way of headerValues(). A
 * missing header, or a count or ZIP list that cannot be read, leaves its field at the default
 * instead of rejecting the answer.
 */
#include "Core/data/HttpResponse.h"

#include "Core/Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

QString trimSpacesAndTabs(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    // Stops at `start`, so a text of blanks alone gives an empty string and the length is never
    // negative.
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.sliced(start, end - start).toString();
}

// Header bytes are meant to be ASCII; a server that writes a file name in raw
// UTF-8 is read as such, anything else byte for byte.
QString headerText(const QByteArray &value)
{
    QString text = QString::fromUtf8(value);
    // fromUtf8() puts U+FFFD where bytes are invalid; when the value does not hold that
    // character's own bytes, the text was not UTF-8. A lone byte E9 is thus read again as "é".
    if (text.contains(QChar::ReplacementCharacter) && !value.contains("\xEF\xBF\xBD"))
        return QString::fromLatin1(value);
    return text;
}

bool isStandardBase64(QStringView text)
{
    // "YWI=" passes and "YWI" does not: padding is required. An empty text passes too, so
    // zipLeftOf() tests for that itself.
    if (text.size() % 4 != 0)
        return false;
    qsizetype padding = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'=') {
            ++padding;
            continue;
        }
        if (padding > 0)
            return false; // "=" only at the end
        const bool alphabet = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
                              || c == u'+' || c == u'/';
        if (!alphabet)
            return false;
    }
    // "A===" gets through the length test and the loop, and is refused only here.
    return padding <= 2;
}

} // namespace

QStringList HttpResponse::headerValues(const Headers &headers, QByteArrayView name)
{
    QStringList values;
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            values.append(headerText(value));
    }
    return values;
}

std::optional<QString> HttpResponse::first(QByteArrayView name) const
{
    const QStringList values = headerValues(headers, name);
    if (values.isEmpty())
        return std::nullopt;
    // A header present with no text gives an empty string, which callers can tell from an absent
    // one.
    return values.first();
}

HttpResponse HttpResponse::of(int status, QByteArray bytes, Headers headers)
{
    HttpResponse r;
    r.status = status;
    r.bytes = std::move(bytes);
    r.headers = std::move(headers);
    // first() searches r.headers, so the headers must be moved in before this line.
    r.disposition = r.first("Content-Disposition");
    r.type = r.first("Content-Type");
    if (const auto emailed = r.first("X-Report-Emailed")) {
        if (const auto n = toIntOrNull(*emailed))
            r.emailed = *n;
    }
    r.cut = r.first("X-Pelvo-Cut") == QStringLiteral("1");
    if (const auto failed = r.first("X-Report-Failed")) {
        // "a, ,b" splits into "a", " " and "b"; the middle piece trims to nothing and is dropped.
        for (const QStringView piece : QStringView(*failed).split(u',')) {
            const QString trimmed = trimSpacesAndTabs(piece);
            if (!trimmed.isEmpty())
                r.failed.append(trimmed);
        }
    }
    r.zipLeft = zipLeftOf(r.first("X-Zip-Left-Out"));
    return r;
}

QList<std::pair<QString, QString>> HttpResponse::zipLeftOf(const std::optional<QString> &header)
{
    if (!header)
        return {};
    const QString text = trimSpacesAndTabs(*header);
    if (text.isEmpty() || !isStandardBase64(text))
        return {};
    // toLatin1() loses nothing, since the alphabet test has let through ASCII characters alone.
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    const QJsonArray array = document.array();
    QList<std::pair<QString, QString>> left;
    left.reserve(array.size());
    for (const QJsonValue &element : array) {
        // One wrong element discards the pairs already collected, so the list is never partial.
        if (!element.isObject())
            return {}; // an array of objects or nothing
        const QJsonObject o = element.toObject();
        // A member that is missing or not a string becomes an empty string: {"name":"a.pdf"} gives
        // ("a.pdf", "").
        left.append({o.value(QLatin1String("name")).toString(), o.value(QLatin1String("reason")).toString()});
    }
    return left;
}
