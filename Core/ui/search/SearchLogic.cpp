/*
 * Filters the held lists for a query and composes the texts of a hit. Clients and items are
 * matched by their own shared rules and cut to the limit afterwards, while documents are tested
 * one at a time. The document texts build on each other: docNumber goes into docHeading, and
 * docHeading into docTitle.
 */
#include "Core/ui/search/SearchLogic.h"

#include "Core/data/ClientSearch.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsListLogic.h"
#include "Core/ui/items/ItemsModel.h"

#include <algorithm>

namespace SearchLogic {

bool titleHit(const QString &title, const QStringList &forms)
{
    for (const QString &form : forms) {
        if (title.contains(form, Qt::CaseSensitive) || I18n::t(title).contains(form, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QList<Client> clients(const QList<Client> &all, const QString &query, qsizetype limit)
{
    return visibleClients(all, query.trimmed()).mid(0, limit);
}

QList<Doc> docs(const QList<Doc> &all, const QString &query, qsizetype limit)
{
    const DocSearch search(query); // read once for the keystroke, not once a document
    QList<Doc> kept;
    for (const Doc &d : all) {
        // Checked before the test, so a limit of 0 gives an empty list and the documents after the
        // last needed hit are not examined.
        if (kept.size() >= limit)
            break;
        if (search.hits(d))
            kept.append(d);
    }
    return kept;
}

QString docKind(const Doc &doc)
{
    return doc.status == u"draft" ? QStringLiteral("e") : QStringLiteral("d");
}

QList<Item> items(const QList<Item> &all, const QString &query, qsizetype limit)
{
    return matching(all, query.trimmed()).mid(0, limit);
}

QString docNumber(const Doc &doc)
{
    if (doc.numberText)
        return *doc.numberText;
    if (doc.number)
        return QString::number(*doc.number);
    return I18n::t(QStringLiteral("טיוטה"));
}

QString docHeading(const Doc &doc)
{
    return I18n::t(doc.typeName) + QStringLiteral(" | ") + docNumber(doc);
}

QString docTitle(const Doc &doc)
{
    return docHeading(doc) + QStringLiteral(" · ") + doc.clientName;
}

QString docSub(const Doc &doc)
{
    return heDate(doc.issueDate) + QStringLiteral(" · ") + money(shownTotal(doc), doc.currency);
}

QString itemPrice(const Item &item)
{
    return money(item.grossUnitPrice.value_or(item.unitPrice), u"ILS");
}

// With 5 rows, a step of +1 takes none to 0, 3 to 4, and leaves 4 at 4; a step of -1 takes 2 to 1
// and 0 to none. Only the sign of the step counts, so +3 also moves by one. A step of 0 keeps the
// highlight, unless there are no rows.
std::optional<int> moved(std::optional<int> at, int step, int rows)
{
    if (rows <= 0)
        return std::nullopt;
    if (step > 0)
        return std::min(rows - 1, at.value_or(-1) + 1);
    if (step < 0) {
        if (!at || *at <= 0)
            return std::nullopt;
        return *at - 1;
    }
    return at;
}

} // namespace SearchLogic
