/*
 * Turns lists of documents into what a list action needs: a request body, file names, CSV bytes,
 * titles and toasts. Open amounts, shown amounts and status texts come from DocStatus, so the
 * receipt and the export count by its rules. Nothing is sent or written to disk here. The one
 * thing changed besides the return values is the `used` set, which uniqueName() grows from call to
 * call.
 */
#include "Core/ui/docs/DocsListActions.h"

#include "Core/data/Csv.h"
#include "Core/data/I18n.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsListLogic.h"

#include <QFileInfo>

namespace {

// Plain notation: no trailing zeros, a point, no grouping, a leading minus.
QString plainDecimal(const Decimal &value)
{
    return value.normalized().toString();
}

// numberText, else the number, else `none`.
QString numberOf(const Doc &doc, const QString &none)
{
    if (doc.numberText)
        return *doc.numberText;
    if (doc.number)
        return QString::number(*doc.number);
    return none;
}

} // namespace

QList<Doc> DocsListActions::savable(const QList<Doc> &picked)
{
    QList<Doc> out;
    for (const Doc &d : picked)
        if (d.status == u"issued" || d.status == u"cancelled")
            out.append(d);
    return out;
}

QString DocsListActions::uniqueName(const QString &name, QSet<QString> &used)
{
    QString candidate = name;
    // `used` holds case-folded names, so names a caller puts in beforehand must be folded as well.
    // With "a.pdf" and "a (2).pdf" taken, "A.pdf" becomes "A (3).pdf".
    if (used.contains(candidate.toCaseFolded())) {
        // The extension is what follows the last point, unless the name starts there.
        const qsizetype dot = name.lastIndexOf(u'.');
        // For ".pdf" the point is at 0, so the whole name is the stem and the result is ".pdf
        // (2)"; "a.tar.gz" gives "a.tar (2).gz".
        const QString stem = dot > 0 ? name.left(dot) : name;
        const QString ext = dot > 0 ? name.mid(dot) : QString();
        for (int n = 2;; ++n) {
            candidate = stem + QStringLiteral(" (%1)").arg(n) + ext;
            if (!used.contains(candidate.toCaseFolded()))
                break;
        }
    }
    used.insert(candidate.toCaseFolded());
    return candidate;
}

QString DocsListActions::savedToast(int saved, int total)
{
    if (saved == total)
        return I18n::plural(saved, QStringLiteral("מסמך אחד נשמר"), QStringLiteral("{0} מסמכים נשמרו"));
    // The total chooses between the singular and plural forms and stands at {0}, so the saved
    // count goes in as the extra value for {1}: for 3 of 5, the count is 5 and the extra is "3".
    return I18n::plural(total, QStringLiteral("נשמרו {1} מתוך מסמך אחד"), QStringLiteral("נשמרו {1} מתוך {0} מסמכים"), {QString::number(saved)});
}

QString DocsListActions::receiptMethod(const std::optional<QString> &last, const std::optional<Catalog> &catalog)
{
    // Without a catalog the last method cannot be checked, so it is not used.
    if (last && catalog && catalog->method(*last))
        return *last;
    return QStringLiteral("transfer");
}

JObj DocsListActions::receiptBody(const QList<Doc> &ordered, const QString &methodKey, const LocalDate &today)
{
    // The caller must pass at least one document: constFirst() needs an element, and the assertion
    // does not run in release builds.
    Q_ASSERT(!ordered.isEmpty());
    const Doc &first = ordered.constFirst();
    Decimal amount;
    QStringList ids;
    for (const Doc &d : ordered) {
        // Open amounts are added without conversion, so the sum holds only when the documents
        // share the first one's currency. Invoices with 700 and 250.50 open give "950.5".
        amount += openAmountOf(d);
        ids.append(d.id);
    }
    const JObj payment = obj({{"methodKey", methodKey}, {"amount", plainDecimal(amount)}, {"paidDate", today.toString()}});
    return obj({{"type", "receipt"},
                {"clientId", first.clientId.value_or(QString())},
                {"currency", first.currency},
                {"currencyRate", plainDecimal(first.rare().currencyRate)},
                {"lang", first.rare().lang},
                {"title", receiptManyTitle(ordered)},
                {"receiptOf", ids},
                {"payments", QList<Json>{payment}}});
}

QList<Doc> DocsListActions::exportRows(const QList<Doc> &docs, const QSet<QString> &sel)
{
    // An empty selection means every document, while a selection whose ids are all absent from
    // `docs` gives no rows.
    if (sel.isEmpty())
        return docs;
    QList<Doc> out;
    for (const Doc &d : docs)
        if (sel.contains(d.id))
            out.append(d);
    return out;
}

QByteArray DocsListActions::csv(const QList<Doc> &rows, const LocalDate &today)
{
    // The cells added below must keep the order of these headings. The amount stays in the
    // document's own currency, named in the next column, and the status is the one on `today`.
    Csv::Table table({QStringLiteral("מספר"), QStringLiteral("תאריך"), QStringLiteral("סוג"), QStringLiteral("לקוח"),
                      QStringLiteral("סכום"), QStringLiteral("מטבע"), QStringLiteral("סטטוס")});
    for (const Doc &d : rows) {
        // The currency is the server's text like any other: quoted, never bare.
        table.add({Csv::text(numberOf(d, QString())), Csv::text(d.issueDate.value_or(QString())), Csv::text(d.typeName),
                   Csv::text(d.clientName), Csv::number(plainDecimal(shownTotal(d))), Csv::text(d.currency),
                   Csv::text(statusOf(d, today).text)});
    }
    return table.bytes();
}

bool DocsListActions::opensInEditor(const Doc &doc, bool draftsList)
{
    return draftsList || doc.status == u"draft";
}

QString DocsListActions::peekTitle(const Doc &doc)
{
    // The status decides, not the number, so a draft that has a number still shows none.
    if (doc.status == u"draft")
        return I18n::t(doc.typeName) + QStringLiteral(" · ") + doc.clientName;
    return I18n::t(doc.typeName) + QStringLiteral(" | ") + numberOf(doc, QStringLiteral("טיוטה")) + QStringLiteral(" · ")
        + doc.clientName;
}
