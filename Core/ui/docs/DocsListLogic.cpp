/*
 * Narrows a document list by type, status, period, payment method, amount and search text, and
 * judges what a group of picked documents may be used for. filterDocs() copies the documents at
 * the positions that filterDocIndexes() finds; that loop calls matchesStatus() for the status keys
 * and one DocSearch for the text. matchesStatus() and statusKeysOf() rest on the same small key
 * predicates, so a filter and a kept set of keys agree. DocSearch can read a document directly
 * through hits(), or through texts prepared by kept() and later read by hitsKept(). The rules for
 * picked documents start from pickOneClient(), and nothing here changes the documents passed in.
 */
#include "Core/ui/docs/DocsListLogic.h"

#include "Core/data/ClientSearch.h"
#include "Core/data/DateTexts.h"
#include "Core/ui/docs/DocStatus.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Days the document is late: today less its reference date; nothing when
// neither its due nor its issue date reads.
std::optional<qint64> daysLate(const Doc &doc, const LocalDate &today)
{
    const std::optional<LocalDate> ref = referenceDate(doc);
    if (!ref)
        return std::nullopt;
    // Positive once the reference day has passed: a reference date of 10 March gives 0 on 10 March
    // and 1 on 11 March.
    return today.toEpochDay() - ref->toEpochDay();
}

// At least two documents, all of the first one's client and currency.
bool pickOneClient(const QList<Doc> &docs)
{
    // The size test comes first because first() must not be called on an empty list. Testing only
    // the first document's client is enough: the comparison below makes the others equal to it.
    if (docs.size() < 2 || !docs.first().clientId)
        return false;
    const Doc &first = docs.first();
    return std::all_of(docs.cbegin(), docs.cend(), [&first](const Doc &d) {
        return d.clientId == first.clientId && d.currency == first.currency;
    });
}

bool pickIssued(const Doc &doc)
{
    return doc.status == QLatin1StringView("issued");
}

QString pickedLabel(const Doc &doc)
{
    // The textual number wins over the numeric one, and a document with neither gets the draft
    // label.
    if (doc.numberText)
        return *doc.numberText;
    if (doc.number)
        return QString::number(*doc.number);
    return QStringLiteral("טיוטה");
}

} // namespace

QString fixed2(const Decimal &amount)
{
    const bool negative = amount.isNegative();
    // Rounding runs on the magnitude and the sign is put back afterwards, so a negative amount
    // rounds as the mirror of its positive twin.
    Decimal rounded = amount.abs().rounded(2, Decimal::Rounding::Plain);
    if (negative)
        rounded = -rounded;
    QString text = rounded.normalized().toString();
    const qsizetype point = text.indexOf(u'.');
    // Pads what the normalized text lacks: "12" has no point and gets ".00", "12.5" has one digit
    // after it (4 - 2 - 1 = 1) and gets a "0", "12.34" stays.
    if (point < 0)
        text += QStringLiteral(".00");
    else if (text.size() - point - 1 == 1)
        text += u'0';
    return text;
}

namespace {

// An open document is late once its reference day has passed; one whose days
// late do not read is not.
bool lateBy(const std::optional<qint64> &late)
{
    return late && *late > 0;
}

bool closedKey(const Doc &doc, const LocalDate &today)
{
    // Goes by the status text itself, so this literal must stay equal to the one statusOf() gives
    // a closed document; otherwise the filter silently finds nothing.
    return statusOf(doc, today).text == QStringLiteral("סגור");
}

bool waitingKey(const Doc &doc)
{
    static const QSet<QString> WAITING{QStringLiteral("held"), QStringLiteral("objection"), QStringLiteral("deferred"),
                                       QStringLiteral("failed"), QStringLiteral("pending")};
    // Either condition is enough: the document itself is being issued, or its allocation is in one
    // of the listed states, whatever the document's status.
    return doc.status == QLatin1StringView("issuing") || WAITING.contains(doc.allocationState);
}

bool cancelledKey(const Doc &doc)
{
    // A void document counts whatever its type, while the "cancelled" status counts only for the
    // two receipt types; a cancelled tax_invoice does not pass this key.
    return doc.status == QLatin1StringView("void")
           || (doc.status == QLatin1StringView("cancelled")
               && (doc.type == QLatin1StringView("receipt") || doc.type == QLatin1StringView("donation_receipt")));
}

} // namespace

bool matchesStatus(const Doc &doc, const QString &filter, const LocalDate &today)
{
    // "open" and "late" split the open documents between them, so no document passes both. One
    // whose reference day is today has 0 days late and is still "open"; one whose date does not
    // read stays there too.
    if (filter == QLatin1StringView("open"))
        return isOpen(doc) && !lateBy(daysLate(doc, today));
    if (filter == QLatin1StringView("late"))
        return isOpen(doc) && lateBy(daysLate(doc, today));
    if (filter == QLatin1StringView("closed"))
        return closedKey(doc, today);
    if (filter == QLatin1StringView("waiting"))
        return waitingKey(doc);
    if (filter == QLatin1StringView("cancelled"))
        return cancelledKey(doc);
    return true;
}

DocStatusKeys statusKeysOf(const Doc &doc, const LocalDate &today)
{
    DocStatusKeys keys;
    // For a document that is not open, both flags keep their false defaults. The three keys below
    // are independent of this split, so a document may carry several keys. A change to a key's
    // rule in matchesStatus() has to be made here as well.
    if (isOpen(doc)) {
        const bool late = lateBy(daysLate(doc, today));
        keys.open = !late;
        keys.late = late;
    }
    keys.closed = closedKey(doc, today);
    keys.waiting = waitingKey(doc);
    keys.cancelled = cancelledKey(doc);
    return keys;
}

QList<Doc> filterDocs(const QList<Doc> &docs, const QSet<QString> &types, const QSet<QString> &statuses,
                      const QString &query, const std::optional<DocPeriod> &period, const QString &method,
                      const std::optional<Decimal> &minAmount, const std::optional<Decimal> &maxAmount)
{
    // The positions come back in ascending order, which is what keeps the copied documents in the
    // order of the input list.
    const QList<qsizetype> passing =
        filterDocIndexes(docs, types, statuses, query, period, method, minAmount, maxAmount);
    QList<Doc> out;
    out.reserve(passing.size());
    for (qsizetype i : passing)
        out.append(docs.at(i));
    return out;
}

QList<qsizetype> filterDocIndexes(const QList<Doc> &docs, const QSet<QString> &types, const QSet<QString> &statuses,
                                  const QString &query, const std::optional<DocPeriod> &period,
                                  const QString &method, const std::optional<Decimal> &minAmount,
                                  const std::optional<Decimal> &maxAmount)
{
    // The query and the current day are read once before the loop, so the whole list is judged by
    // the same day even if midnight passes meanwhile.
    const DocSearch search(query);
    const LocalDate today = israelToday();
    QList<qsizetype> out;
    for (qsizetype i = 0; i < docs.size(); ++i) {
        const Doc &doc = docs.at(i);
        if (!types.isEmpty() && !types.contains(doc.type))
            continue;
        // One matching key is enough. A set holding "" or an unknown key lets every document
        // through this step, since matchesStatus() answers true for it.
        if (!statuses.isEmpty()
            && std::none_of(statuses.cbegin(), statuses.cend(),
                            [&](const QString &s) { return matchesStatus(doc, s, today); }))
            continue;
        if (period) {
            const std::optional<LocalDate> date = parseIso(doc.issueDate);
            // With a period set, a document whose issue date is missing or does not read is
            // dropped; without one it passes. The end day is outside: with an end of 1 January, 31
            // December passes and 1 January does not.
            if (!date || *date < period->start || (period->end && !(*date < *period->end)))
                continue;
        }
        if (!method.isEmpty() && !doc.paymentMethods.contains(method))
            continue;
        if (minAmount || maxAmount) {
            // Compared without its sign, so a total of -500 passes a minimum of 400. Both bounds
            // are inclusive, and either may be missing.
            const Decimal shown = shownTotal(doc).abs();
            if ((minAmount && shown < *minAmount) || (maxAmount && shown > *maxAmount))
                continue;
        }
        if (!search.hits(doc))
            continue;
        out.append(i);
    }
    return out;
}

DocSearch::DocSearch(const QString &query)
{
    static const QRegularExpression AMOUNT_NOISE(QStringLiteral("[₪,\\s]"));
    static const QRegularExpression AMOUNT_DIGITS(QStringLiteral("^\\d+(\\.\\d*)?$"));
    static const QRegularExpression DATE_MARKS(QStringLiteral("[.\\-]"));
    static const QRegularExpression DATE_DIGITS(QStringLiteral("^[\\d/]+$"));
    q = query.trimmed().toLower();
    // A blank query leaves the other readings empty, and hits() and hitsKept() then accept every
    // document.
    if (q.isEmpty())
        return;
    alt = kbAlt(q);
    // Drops the currency sign, commas and spaces, as fixed2() writes none of them: "₪1,200"
    // becomes "1200". The pattern allows a trailing point, so "1200." still reads as an amount
    // while its decimals are being typed.
    QString qa = q;
    qa.remove(AMOUNT_NOISE);
    if (AMOUNT_DIGITS.match(qa).hasMatch())
        amount = qa;
    // Dots and dashes become slashes to match the form heDate() is searched in. The readings do
    // not exclude each other: "5.03" is kept both as the amount "5.03" and as the date "5/03".
    QString qd = q;
    qd.replace(DATE_MARKS, QStringLiteral("/"));
    if (DATE_DIGITS.match(qd).hasMatch())
        date = qd;
}

bool DocSearch::finds(const QString &field) const
{
    if (field.isEmpty())
        return false;
    const QString lower = field.toLower();
    // The test for an empty alt is needed because contains() answers true for an empty string,
    // which would make every non-empty field a match.
    return lower.contains(q) || (!alt.isEmpty() && lower.contains(alt));
}

namespace {

// The document's searched texts, in the order they are looked at, until found()
// says the search is done.
template<class F>
bool anySearched(const Doc &doc, F found)
{
    // A callback that answers true ends the walk at once; one that always answers false sees each
    // text, which is how kept() uses it to measure and then to collect.
    if (found(doc.clientName) || (doc.numberText && found(*doc.numberText)) || found(doc.title)
        || found(doc.typeName))
        return true;
    for (const QString &item : doc.items) {
        if (found(item))
            return true;
    }
    return false;
}

} // namespace

bool DocSearch::hits(const Doc &doc) const
{
    if (q.isEmpty())
        return true;
    if (anySearched(doc, [this](const QString &field) { return finds(field); }))
        return true;
    // A substring test on the two-decimal text, so "200" finds 1200.00 as well as 200.00.
    if (!amount.isEmpty() && fixed2(shownTotal(doc).abs()).contains(amount))
        return true;
    if (!date.isEmpty() && doc.issueDate && heDate(*doc.issueDate).contains(date))
        return true;
    return false;
}

DocSearch::Kept DocSearch::kept(const Doc &doc, const Decimal &size)
{
    Kept out;
    // The joined length first, so the words are written into one allocation;
    // a field's lower case is of its own length but for a few letters outside
    // the Latin and Hebrew ones, which only make the text grow once more.
    qsizetype length = 0;
    anySearched(doc, [&length](const QString &field) {
        // Counts one extra place per field for the gap, one more than the joined text needs. Empty
        // fields are skipped here and in the second walk alike, so the two agree.
        if (!field.isEmpty())
            length += field.size() + 1;
        return false;
    });
    out.words.reserve(length);
    anySearched(doc, [&out](const QString &field) {
        if (!field.isEmpty()) {
            if (!out.words.isEmpty())
                out.words += GAP;
            // Lower-cased here because hitsKept() compares without changing case, and the query
            // was lower-cased when it was read.
            out.words += field.toLower();
        }
        return false;
    });
    out.amount = fixed2(size);
    if (doc.issueDate)
        out.date = heDate(*doc.issueDate);
    return out;
}

bool DocSearch::hitsKept(const Kept &texts) const
{
    if (q.isEmpty())
        return true;
    const QStringView words(texts.words);
    // An ordinary query holds no gap, so a match in the joined text cannot span two fields: "ab"
    // and "cd" joined by the gap do not contain "bc". One search over the whole text is then
    // enough.
    if (q.contains(GAP) || alt.contains(GAP)) {
        // A text holding the gap itself must not be found across two fields.
        for (const QStringView field : words.tokenize(GAP)) {
            if (!field.isEmpty() && (field.contains(q) || (!alt.isEmpty() && field.contains(alt))))
                return true;
        }
    } else if (words.contains(q) || (!alt.isEmpty() && words.contains(alt))) {
        return true;
    }
    if (!amount.isEmpty() && texts.amount.contains(amount))
        return true;
    // A document without an issue date kept an empty text here, which cannot contain a non-empty
    // date reading.
    return !date.isEmpty() && texts.date.contains(date);
}

bool docSearchHit(const Doc &doc, const QString &query)
{
    return DocSearch(query).hits(doc);
}

QList<std::pair<QString, QString>> docPeriods()
{
    const QString year = QString::number(israelToday().year());
    const QString last = QString::number(israelToday().year() - 1);
    // Each key except the empty one needs its branch in docPeriodRange(); a key without one would
    // give no range, and the list would not be narrowed by date.
    return {
        {QString(), QStringLiteral("כל התקופות")},
        {QStringLiteral("7d"), QStringLiteral("7 ימים אחרונים")},
        {QStringLiteral("30d"), QStringLiteral("30 ימים אחרונים")},
        {QStringLiteral("12m"), QStringLiteral("12 חודשים אחרונים")},
        {QStringLiteral("y0"), QStringLiteral("שנה נוכחית (") + year + u')'},
        {QStringLiteral("y1"), QStringLiteral("שנה קודמת (") + last + u')'},
        {QStringLiteral("range"), QStringLiteral("לבחירת טווח תאריכים")},
    };
}

std::optional<DocPeriod> docPeriodRange(const QString &key, const QString &from, const QString &to)
{
    const LocalDate today = israelToday();
    if (key == QLatin1StringView("7d"))
        return DocPeriod{today.plusDays(-6), std::nullopt};
    if (key == QLatin1StringView("30d"))
        return DocPeriod{today.plusDays(-29), std::nullopt};
    if (key == QLatin1StringView("12m"))
        return DocPeriod{today.plusMonths(-12).plusDays(1), std::nullopt};
    if (key == QLatin1StringView("y0"))
        return DocPeriod{LocalDate(today.year(), 1, 1), std::nullopt};
    if (key == QLatin1StringView("y1"))
        return DocPeriod{LocalDate(today.year() - 1, 1, 1), LocalDate(today.year(), 1, 1)};
    if (key == QLatin1StringView("range")) {
        const std::optional<LocalDate> start = parseIso(from);
        if (!start)
            return std::nullopt;
        const std::optional<LocalDate> end = parseIso(to);
        // The typed end day is meant to be inside while DocPeriod's end is outside, hence the
        // added day: 31 March becomes 1 April. An end that does not read leaves the range open,
        // and one before the start gives a range no date falls in.
        return DocPeriod{*start, end ? std::optional<LocalDate>(end->plusDays(1)) : std::nullopt};
    }
    return std::nullopt;
}

bool creditable(const QList<Doc> &docs)
{
    // One unsuitable document refuses the whole pick: each must be issued, have no cancelDocId and
    // be of one of the two tax types.
    return pickOneClient(docs) && std::all_of(docs.cbegin(), docs.cend(), [](const Doc &d) {
               return pickIssued(d) && !d.rare().cancelDocId
                      && (d.type == QLatin1StringView("tax_invoice") || d.type == QLatin1StringView("tax_receipt"));
           });
}

std::optional<QList<Doc>> receiptable(const QList<Doc> &docs)
{
    const bool payable = pickOneClient(docs) && std::all_of(docs.cbegin(), docs.cend(), [](const Doc &d) {
                             return pickIssued(d) && !d.rare().cancelDocId
                                    && (d.type == QLatin1StringView("tax_invoice")
                                        || d.type == QLatin1StringView("proforma"))
                                    && openAmountOf(d).signum() > 0;
                         });
    if (!payable)
        return std::nullopt;
    QList<Doc> ordered = docs;
    // ISO dates sort correctly as text: "2025-01-09" comes before "2025-01-10". A missing date
    // sorts first and a missing number counts as 0; the stable sort leaves full ties in picking
    // order.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Doc &a, const Doc &b) {
        const QString da = a.issueDate.value_or(QString());
        const QString db = b.issueDate.value_or(QString());
        if (da != db)
            return da < db;
        return a.number.value_or(0) < b.number.value_or(0);
    });
    return ordered;
}

QString receiptManyTitle(const QList<Doc> &docs)
{
    // Type names are kept in order of first appearance, and so are the numbers within each.
    // Documents 5 and 9 of type A picked around 7 of type B give "A | 5, 9" and then "B | 7".
    QStringList names;
    for (const Doc &d : docs) {
        if (!names.contains(d.typeName))
            names.append(d.typeName);
    }
    QStringList groups;
    for (const QString &name : names) {
        QStringList labels;
        for (const Doc &d : docs) {
            if (d.typeName == name)
                labels.append(pickedLabel(d));
        }
        groups.append(name + QStringLiteral(" | ") + labels.join(QStringLiteral(", ")));
    }
    return QStringLiteral("קבלה עבור ") + groups.join(QStringLiteral(" ו"));
}

bool linkable(const QList<Doc> &docs)
{
    if (!pickOneClient(docs) || !std::all_of(docs.cbegin(), docs.cend(), pickIssued))
        return false;
    const auto any = [&docs](auto pred) { return std::any_of(docs.cbegin(), docs.cend(), pred); };
    const bool proformaInvoice = any([](const Doc &d) {
        return d.linkRole == QLatin1StringView("invoice") && d.type == QLatin1StringView("proforma");
    });
    // Looks at the type alone, so a tax document pairs with an invoice-role proforma whatever its
    // own linkRole is.
    const bool taxDoc = any([](const Doc &d) {
        return d.type == QLatin1StringView("tax_invoice") || d.type == QLatin1StringView("tax_receipt");
    });
    if (proformaInvoice && taxDoc)
        return true;
    // Otherwise both roles must be present. A document has one linkRole, so they come from two
    // different documents; further ones with other roles do not prevent linking.
    return any([](const Doc &d) { return d.linkRole == QLatin1StringView("invoice"); })
           && any([](const Doc &d) { return d.linkRole == QLatin1StringView("receipt"); });
}
