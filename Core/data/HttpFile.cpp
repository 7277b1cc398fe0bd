/*
 * Finds the file name in a Content-Disposition header. dispositionName() splits the header at
 * semicolons, parameter() picks a value from the parts, and percentDecode() turns the extended
 * form into text. A form that is missing, malformed or blank gives way to the next, and no name at
 * all gives nullopt.
 */
#include "Core/data/HttpFile.h"

#include "Core/Text.h"

namespace {

// The value of the parameter `name` among the parts of the header: the first part
// that starts with the name and "=", in any case; one pair of quotes removed.
std::optional<QString> parameter(QStringView name, const QList<QStringView> &parts)
{
    // The "=" belongs to the match, so a search for "filename" does not take "filename*=".
    const QString head = name.toString().toLower() + u'=';
    for (const QStringView part : parts) {
        if (!part.toString().toLower().startsWith(head))
            continue;
        QStringView value = part.sliced(part.indexOf(u'=') + 1).trimmed();
        // The size check keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.sliced(1, value.size() - 2);
        return value.toString();
    }
    return std::nullopt;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

std::optional<QString> HttpFile::percentDecode(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Bytes are gathered first and read as UTF-8 at the end, because one character may span
    // several escapes: "%C3%A9" gives the two bytes of "é".
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype plainFrom = 0;
    auto flushPlain = [&](qsizetype to) {
        if (to > plainFrom)
            bytes += text.sliced(plainFrom, to - plainFrom).toUtf8();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%')
            continue;
        // For "%4" the size is 2 and i is 0, so the text is refused.
        if (i + 2 >= text.size())
            return std::nullopt; // fewer than two characters after it
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        flushPlain(i);
        bytes += char((high << 4) | low);
        // With the loop's own step this passes the whole escape, and the next plain run starts
        // right after it.
        i += 2;
        plainFrom = i + 1;
    }
    flushPlain(text.size());
    return QString::fromUtf8(bytes);
}

std::optional<QString> HttpFile::dispositionName(const std::optional<QString> &header)
{
    if (!header || isBlank(*header))
        return std::nullopt;
    QList<QStringView> parts;
    for (const QStringView part : QStringView(*header).split(u';'))
        parts.append(part.trimmed());

    // The extended form wins over the plain one, wherever it stands in the header.
    if (const auto extended = parameter(u"filename*", parts)) {
        // What precedes the two quotes is not looked at. Without them the encoded part stays
        // empty, percentDecode() refuses it and the plain name is tried.
        const qsizetype quotes = extended->indexOf(QLatin1String("''"));
        const QString encoded = quotes < 0 ? QString() : extended->sliced(quotes + 2);
        const auto decoded = percentDecode(encoded);
        if (decoded && !isBlank(*decoded))
            return decoded;
    }
    if (const auto plain = parameter(u"filename", parts)) {
        if (!isBlank(*plain))
            return plain;
    }
    return std::nullopt;
}
