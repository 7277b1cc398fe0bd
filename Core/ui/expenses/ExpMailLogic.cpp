/*
 * Works out a received paper's amounts, page count and review state from its reading, its file and
 * its saved expense, keeping no state between calls.
 */
#include "Core/ui/expenses/ExpMailLogic.h"

#include "Core/Text.h"

#include <QSet>

namespace {

// Commas go wherever they stand, so "1,234.50" is parsed as "1234.50"; anything else that is no
// plain number gives none.
std::optional<Decimal> strictAmount(QString text)
{
    text.remove(u',');
    return Decimal::strict(text);
}

} // namespace

std::optional<ExpMailAmount> expMailAmount(const MailItem &item)
{
    if (item.state == u"saved" && item.expense)
        return ExpMailAmount{item.expense->total, item.expense->vat};
    if (!item.doc)
        return std::nullopt;
    const ReceiptRead &read = item.doc->read;
    if (read.currency != u"ILS" || isBlank(read.total))
        return std::nullopt;
    const std::optional<Decimal> total = strictAmount(read.total);
    if (!total)
        return std::nullopt;
    Decimal vat;
    if (!read.noVat)
        vat = strictAmount(read.vat).value_or(Decimal());
    return ExpMailAmount{*total, vat};
}

QHash<QString, DocState> expMailStates(const QList<MailItem> &items)
{
    QHash<QString, DocState> states;
    QSet<QString> seen;
    for (const MailItem &item : items) {
        if (item.state == u"saved")
            continue;
        // Saved papers are skipped before their key is noted, so they never make a waiting one a
        // twin. Of three waiting papers with one key, the second and third are twins; a paper
        // without a key never is.
        const std::optional<QString> key = twinKey(item.doc ? std::optional<ReceiptRead>(item.doc->read) : std::nullopt);
        bool twin = false;
        if (key) {
            twin = seen.contains(*key);
            seen.insert(*key);
        }
        states.insert(item.id, docState(item.doc, false, twin));
    }
    return states;
}

qint64 expMailPages(const MailItem &item)
{
    if (!item.file)
        return 1;
    // Both ends count: pages 3 to 5 are 3 pages.
    if (item.pageFrom >= 1 && item.pageTo >= item.pageFrom)
        return item.pageTo - item.pageFrom + 1;
    return std::max<qint64>(1, item.file->pages);
}
