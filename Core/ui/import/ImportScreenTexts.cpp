/*
 * Turns import records into the lines the import screens show, from a single date to the review's
 * warnings. Apart from two tables built on first use the functions hold no state of their own, so
 * they can be called in any order. Longer lines are put together from shorter ones: historySub,
 * backupSub and reviewDocDates all go through importDate.
 */
#include "Core/ui/import/ImportScreenTexts.h"

#include "Core/Text.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/docs/DocStatus.h"

// The last field is not a key that backupProduct knows: "sumit-backup" handed to that function
// matches nothing and comes back as "morning".
const QList<BackupSource> &BACKUP_SOURCES()
{
    static const QList<BackupSource> list{
        {QStringLiteral("SUMIT"), QStringLiteral("S"), QStringLiteral("sumit-backup.zip"),
         QStringLiteral("בכפתור הגיבוי, בלי מפתח API"), QStringLiteral("sumit-backup")},
        {QStringLiteral("חשבונית ירוקה (morning)"), QStringLiteral("ח"), QStringLiteral("morning-backup.zip"),
         QStringLiteral("גיבוי אוטומטי של כל הנתונים"), QStringLiteral("greeninvoice-backup")},
        {QStringLiteral("EZcount (Hyp)"), QStringLiteral("EZ"), QStringLiteral("ezcount-backup.zip"),
         QStringLiteral("גיבוי אוטומטי של כל הנתונים"), QStringLiteral("ezcount-backup")},
    };
    return list;
}

// Some statuses share a text ("ready" with "committing", "cancelled" with "undone"), so logic has
// to test the status and not the text shown for it.
const QHash<QString, QString> &AUTO_STATE()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("reading"), QStringLiteral("קוראים מהגיבוי…")},
        {QStringLiteral("ready"), QStringLiteral("נכנס…")},
        {QStringLiteral("committing"), QStringLiteral("נכנס…")},
        {QStringLiteral("done"), QStringLiteral("נכנס")},
        {QStringLiteral("failed"), QStringLiteral("נעצר")},
        {QStringLiteral("cancelled"), QStringLiteral("בוטל")},
        {QStringLiteral("undone"), QStringLiteral("בוטל")},
        {QStringLiteral("undoing"), QStringLiteral("מבטלים…")},
    };
    return table;
}

QString autoStateText(const QString &status)
{
    return AUTO_STATE().value(status, status);
}

// The match is exact and case-sensitive: "SUMIT" in capitals falls to the last line and comes back
// as "morning".
QString backupProduct(const QString &source)
{
    if (source == u"ezcount")
        return QStringLiteral("EZcount");
    if (source == u"sumit")
        return QStringLiteral("SUMIT");
    if (source == u"paperless")
        return QStringLiteral("Paperless");
    return QStringLiteral("morning");
}

QString importDate(const std::optional<QString> &stamp)
{
    // The cut drops the time of day: "2024-03-05T18:20:00Z" is parsed as "2024-03-05" and shown as
    // "05/03/2024". The day stays the one written in the stamp, with no time zone shift.
    const std::optional<LocalDate> d = stamp ? parseIso(QStringView(*stamp).left(10)) : std::nullopt;
    if (!d)
        return QStringLiteral("—");
    return pad0(d->dayOfMonth(), 2) + u'/' + pad0(d->monthValue(), 2) + u'/' + pad0(d->year(), 4);
}

QString importName(const QString &source)
{
    const auto it = IMPORT_NAMES().constFind(source);
    return it == IMPORT_NAMES().cend() ? source : I18n::t(*it);
}

QString runSourceName(const ImportState &state)
{
    if (!isBlank(state.sourceName))
        return I18n::t(state.sourceName);
    return I18n::t(IMPORT_NAMES().value(state.batch.source));
}

QString leadLetter(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // One character as the user sees it: a surrogate pair stays whole.
    return trimmed.left(trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1);
}

// The counts follow the order of IMPORT_KINDS, whatever order the result holds them in. A run
// without a result, or one that created nothing, shows its date alone.
QString historySub(const ImportBatch &batch)
{
    QStringList parts{importDate(batch.createdAt)};
    if (batch.result) {
        // What the run made, as ImportResult::made() words it, in the language in force.
        QStringList made;
        for (const auto &[kind, label] : IMPORT_KINDS()) {
            const auto it = batch.result->byKind.constFind(kind);
            if (it != batch.result->byKind.cend() && it->created >= 1)
                made.append(importKindCount(it->created, kind));
        }
        if (!made.isEmpty())
            parts.append(made.join(QStringLiteral(" · ")));
    }
    return parts.join(QStringLiteral(" · "));
}

QString backupSub(const KeptBackup &backup)
{
    QStringList parts{backupProduct(backup.source)};
    if (!backup.businesses.isEmpty())
        parts.append(backup.businesses.join(QStringLiteral(", ")));
    parts.append(I18n::t(QStringLiteral("נשמר עד {0}"), {importDate(backup.expiresAt)}));
    return parts.join(QStringLiteral(" · "));
}

QString countsLine(const ImportCounts &counts)
{
    QStringList parts;
    for (const auto &[kind, label] : IMPORT_KINDS()) {
        const auto it = counts.constFind(kind);
        if (it != counts.cend() && *it >= 1)
            parts.append(importKindCount(*it, kind));
    }
    // Zero counts were skipped like missing ones, so a table of zeros ends here just as an empty
    // one does.
    if (parts.isEmpty())
        return I18n::t(QStringLiteral("עוד לא נקרא דבר"));
    return parts.join(QStringLiteral("   ·   "));
}

QString numberingLine(const ImportState &state)
{
    // The result is optional and is tested before its numbering is read; without this return the
    // label would stand with nothing after it.
    if (!state.batch.result || state.batch.result->numbering.isEmpty())
        return {};
    QStringList parts;
    for (const auto &[type, next] : state.batch.result->numbering)
        parts.append(I18n::t(state.review.typeName(type)) + QStringLiteral(" — ") + QString::number(next));
    return I18n::t(QStringLiteral("המספור ממשיך: ")) + parts.join(QStringLiteral(" · "));
}

QStringList problemLines(const ImportReview &review)
{
    QStringList out;
    for (const ImportProblem &p : review.problems) {
        // The error wins over the outcome: a blank error, outcome "skipped" and ref "17" give
        // "skipped (17)". Nothing is translated here.
        QString line = isBlank(p.error) ? p.outcome : p.error;
        if (!p.ref.isEmpty())
            line += u" (" + p.ref + u')';
        out.append(line);
    }
    return out;
}

QString reviewDocName(const ReviewDocs &docs)
{
    if (docs.name && !isBlank(*docs.name))
        return I18n::t(*docs.name);
    // A kind the server sends without its name is named as this program names it:
    // a document type by its name, the source's price list as one; only a kind
    // this program does not know shows as the source sent it.
    QString kind = docTypeName(docs.type);
    if (kind.isEmpty() && docs.type == u"price_list")
        kind = QStringLiteral("מחירון");
    // The blank test comes first, since falling back to a blank type would leave nothing after the
    // colon.
    return I18n::t(QStringLiteral("לא ייובא: {0}"),
                   {isBlank(docs.type) ? I18n::t(QStringLiteral("סוג לא מוכר")) : kind.isEmpty() ? docs.type : I18n::t(kind)});
}

QString reviewDocDates(const ReviewDocs &docs)
{
    // Each range is isolated left to right, so it reads first to last in either
    // direction: a right-to-left line would otherwise put the last date (and the
    // highest number) on the left, where a range of digits is read from.
    const auto range = [](const QString &text) -> QString { return QChar(0x2066) + text + QChar(0x2069); };
    // The leading right-to-left mark sets the line's direction where it is detected from the text,
    // because that detection passes over whatever stands inside the isolates.
    QString line = QChar(0x200F) + range(importDate(docs.from) + QStringLiteral(" – ") + importDate(docs.to));
    const QString numbers = docs.numbers();
    if (!numbers.isEmpty())
        line += QStringLiteral(" · ") + I18n::t(QStringLiteral("מספרים")) + u' ' + range(numbers);
    return line;
}

qint64 reviewNext(const ReviewNumbering &numbering)
{
    // The larger of the two wins, so numbering does not step back: an imported maximum of 120
    // gives 121 when the current number is 50, and 300 when it is 300. With neither known the
    // answer is 1.
    const qint64 after = numbering.importedMax.value_or(0) + 1;
    const qint64 here = numbering.current && *numbering.current >= 1 ? *numbering.current : 1;
    return std::max(after, here);
}

bool businessChoiceOffered(const ImportReview &review)
{
    // imported is read after it is known to be there. One detail is enough: a name without a tax
    // number is still offered.
    return review.current.pending && review.imported
           && !(isBlank(review.imported->legalName) && isBlank(review.imported->taxId));
}

QString taxIdWarning(const ImportReview &review)
{
    // A difference counts when both numbers are known. They are compared as text, so "012345678"
    // and "12345678" bring up the warning.
    if (!review.imported || isBlank(review.imported->taxId) || isBlank(review.current.taxId)
        || review.imported->taxId == review.current.taxId)
        return {};
    return I18n::t(QStringLiteral("שימו לב: מספר העסק בקובץ ({0}) שונה ממספר העסק כאן ({1}). ודאו שזה העסק הנכון."),
                   {review.imported->taxId, review.current.taxId});
}
