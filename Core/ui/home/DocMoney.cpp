/*
 * Sorts documents by when they fall due and adds up what is still open on them in shekels.
 */
#include "Core/ui/home/DocMoney.h"

#include "Core/LocalDate.h"
#include "Core/data/DateTexts.h"
#include "Core/data/records/Doc.h"
#include "Core/ui/docs/DocStatus.h"

#include <algorithm>

bool countsAsIncome(const Doc &doc)
{
    return doc.status == u"issued" || doc.status == u"cancelled";
}

qint64 incomeSign(const QHash<QString, qint64> &signs, const Doc &doc)
{
    return signs.value(doc.type, 0);
}

QList<Doc> dueOrder(const QList<Doc> &docs)
{
    QList<Doc> sorted = docs;
    // Only the presence of a due date counts here, not whether it can be read as a date.
    const auto key = [](const Doc &d) { return d.dueDate ? d.dueDate : d.issueDate; };
    std::stable_sort(sorted.begin(), sorted.end(), [&key](const Doc &a, const Doc &b) {
        const std::optional<QString> ka = key(a);
        const std::optional<QString> kb = key(b);
        // Two undated documents compare as equal, which keeps the ordering strict and leaves them
        // in input order.
        if (!kb)
            return false;
        return !ka || *ka < *kb;
    });
    return sorted;
}

OpenCharges openCharges(const QList<Doc> &docs)
{
    OpenCharges open;
    for (const Doc &d : docs) {
        // A document for which openShekels() gives nothing is left out of both the list and the
        // sum.
        if (const std::optional<Decimal> left = openShekels(d)) {
            open.docs.append(d);
            open.sum += *left;
        }
    }
    return open;
}

DueTotals dueTotals(const QList<Doc> &docs, const LocalDate &now)
{
    DueTotals t;
    for (const Doc &d : docs) {
        const Decimal open = openAmountOf(d) * shekelRate(d);
        t.sum += open;
        std::optional<LocalDate> date = parseIso(d.dueDate);
        // A missing or unreadable due date falls back to the issue date. With neither, the amount
        // counts in the sum but is never late; due today is not late either.
        if (!date)
            date = parseIso(d.issueDate);
        if (date && date->toEpochDay() < now.toEpochDay())
            t.late += open;
    }
    return t;
}
