#include "Core/data/api/SafeFileName.h"

#include <QChar>
#include <QStringList>

namespace {

bool dropped(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true; // C0 and C1 controls, DEL
    // Embeddings, overrides and isolates can make "gpj.exe" read as "exe.jpg".
    if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return true;
    // Lone surrogates, non-characters: not text.
    if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF)
        return true;
    return false;
}

bool isSpace(char32_t c)
{
    return QChar::isSpace(c);
}

QList<char32_t> codePoints(QStringView text)
{
    QList<char32_t> out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out.append(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else {
            out.append(c.unicode()); // a lone surrogate stays one, then is dropped
        }
    }
    return out;
}

qsizetype utf8Size(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

qsizetype utf8Size(const QList<char32_t> &text)
{
    qsizetype n = 0;
    for (const char32_t c : text)
        n += utf8Size(c);
    return n;
}

QString toString(const QList<char32_t> &text)
{
    QString out;
    out.reserve(text.size());
    for (const char32_t c : text)
        out += QString::fromUcs4(&c, 1);
    return out;
}

// The cleaned name, possibly empty.
QString clean(QStringView name)
{
    QList<char32_t> out;
    for (char32_t c : codePoints(name)) {
        if (dropped(c))
            continue;
        if (c == U'/' || c == U'\\')
            c = U'-';
        if (c == U'.' && !out.isEmpty() && out.last() == U'.')
            continue; // no ".." anywhere
        out.append(c);
    }
    // No hidden file, no "." or "..": leading dots and white space go; trailing
    // white space too.
    qsizetype start = 0;
    while (start < out.size() && (out[start] == U'.' || isSpace(out[start])))
        ++start;
    out.remove(0, start);
    while (!out.isEmpty() && isSpace(out.last()))
        out.removeLast();

    if (utf8Size(out) > SafeFileName::MAX_BYTES) {
        // Keep a short extension; cut the stem by whole characters.
        QList<char32_t> ext;
        const qsizetype dot = out.lastIndexOf(U'.');
        if (dot > 0 && out.size() - dot <= 16) {
            ext = out.mid(dot);
            out.resize(dot);
        }
        const qsizetype room = SafeFileName::MAX_BYTES - utf8Size(ext);
        qsizetype bytes = 0;
        qsizetype keep = 0;
        while (keep < out.size() && bytes + utf8Size(out[keep]) <= room)
            bytes += utf8Size(out[keep++]);
        out.resize(keep);
        while (!out.isEmpty() && (isSpace(out.last()) || out.last() == U'.'))
            out.removeLast();
        out.append(ext);
        if (out.size() == ext.size())
            out.clear(); // an extension alone would be a hidden file
    }
    return toString(out);
}

} // namespace

QString safeFileName(QStringView name, QStringView fallback)
{
    QString safe = clean(name);
    if (safe.isEmpty())
        safe = clean(fallback);
    if (safe.isEmpty())
        safe = QStringLiteral("file");
    return safe;
}
