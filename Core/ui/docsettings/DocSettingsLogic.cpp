/*
 * Turns what the document settings screen holds, or the user types, into values fit to store, with
 * an empty optional where input is refused or an IBAN is unchanged. Nothing is kept between calls
 * but constant lists and patterns built once. textsDiffer() expects its second argument from
 * typedText(), and withPreset() measures with graphemeCount(), the same units in which
 * clampGraphemes() cuts.
 */
#include "Core/ui/docsettings/DocSettingsLogic.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace DocSettings {

const QStringList &ACCENTS()
{
    static const QStringList colours = {
        QStringLiteral("#2a78d6"), QStringLiteral("#6b5bd6"), QStringLiteral("#12a37f"), QStringLiteral("#0e2240"),
        QStringLiteral("#e0457b"), QStringLiteral("#ee8420"), QStringLiteral("#444444"),
    };
    return colours;
}

QString clampGraphemes(const QString &text, int n)
{
    if (text.size() <= n)
        return text; // never more clusters than code units
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype pos = 0;
    while (count < n) {
        const qsizetype next = finder.toNextBoundary();
        // The finder answers -1 past the end: the text has more than n code units but no more than
        // n clusters, as with emoji built of several units, so it stays whole.
        if (next < 0)
            return text;
        pos = next;
        ++count;
    }
    return text.left(pos);
}

int graphemeCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

QString scopeType(const QString &scope)
{
    return scope == u"all" ? QString() : scope;
}

DocText savedText(const Design &design, const QString &scope)
{
    const QString type = scopeType(scope);
    for (const DocText &t : design.texts)
        if (t.type == type)
            return t;
    return DocText{};
}

DocText typedText(const QString &body, const QString &footer, const QString &bodyEn, const QString &footerEn)
{
    return DocText{QString(), body.trimmed(), footer.trimmed(), bodyEn.trimmed(), footerEn.trimmed()};
}

bool textsDiffer(const DocText &saved, const DocText &typed)
{
    // typedText() leaves the type empty, so a filled one counts as a difference by itself.
    return !typed.type.isEmpty() || typed.body != saved.body || typed.footer != saved.footer
           || typed.bodyEn != saved.bodyEn || typed.footerEn != saved.footerEn;
}

bool hasEnglish(const Design &design)
{
    for (const DocText &t : design.texts)
        if (!t.bodyEn.trimmed().isEmpty() || !t.footerEn.trimmed().isEmpty())
            return true;
    return false;
}

std::optional<QString> withPreset(const QString &body, const QString &text)
{
    static const QRegularExpression trailing(QStringLiteral("\\s+$"));
    QString next = text;
    // A blank body is replaced, not extended: "A \n" with "B" gives "A\nB", while "  " with "B"
    // gives just "B".
    if (!body.trimmed().isEmpty()) {
        QString kept = body;
        kept.remove(trailing);
        next = kept + u'\n' + text;
    }
    if (graphemeCount(next) > TEXT_MAX)
        return std::nullopt;
    return next;
}

QList<std::pair<QString, QString>> scopeOptions(const std::optional<Catalog> &catalog)
{
    QList<std::pair<QString, QString>> out{{QStringLiteral("all"), QStringLiteral("כל המסמכים")}};
    if (catalog)
        for (const DocType &t : catalog->types)
            out.append({t.key, t.name});
    return out;
}

QString bankDigits(const QString &text, int max)
{
    QString out;
    // isNumber() also accepts numerals outside ASCII, so these stay in the field.
    for (const QChar c : text)
        if (c.isNumber())
            out.append(c);
    return out.left(max);
}

std::optional<BankParts> committedIban(const BankParts &parts, const QString &typed)
{
    // The cut comes before the trim, so leading spaces use up part of the limit.
    const QString iban = typed.left(IBAN_MAX).trimmed();
    if (iban == parts.iban)
        return std::nullopt;
    BankParts next = parts;
    next.iban = iban;
    return next;
}

std::optional<int> digitCount(const QString &text)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    // A sign and leading zeros pass the pattern: "+5" gives 5 and "007" gives 7, while "0", "13"
    // and "-3" fall outside the range.
    if (!ok || n < 1 || n > 12)
        return std::nullopt;
    return int(n);
}

std::optional<qint64> firstNumber(const QString &text)
{
    QString kept;
    for (const QChar c : text)
        if (c.isNumber())
            kept.append(c);
    if (kept.isEmpty())
        return std::nullopt;
    // Separators and letters are already gone, so "A-0042" reads as 42; a numeral outside ASCII
    // refuses the whole text instead of being skipped.
    for (const QChar c : kept)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 n = kept.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

} // namespace DocSettings
