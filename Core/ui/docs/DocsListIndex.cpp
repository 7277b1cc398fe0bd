/*
 * Works out each document's figures once, then answers sums and filters by position in the list.
 * The constructor fills the amounts, the months and the total; the searched texts and status keys
 * live in `kept` and are made later by prepare() or filter(), or taken through adopt(). Amounts,
 * texts and keys run parallel to `list`, so a position means the same document in each. filter()
 * is const yet may fill `kept`, so two threads must not call it on one index at once.
 */
#include "Core/ui/docs/DocsListIndex.h"

#include "Core/Spread.h"
#include "Core/data/DateTexts.h"
#include "Core/ui/docs/DocStatus.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <array>
#include <limits>

namespace {

// The status filter's keys, in the order of their bits.
const std::array<QString, 5> &statusKeys()
{
    // The position gives the bit: "open" is 1, "late" 2, "closed" 4, "waiting" 8 and "cancelled"
    // 16. keysFor() writes these values out by hand, so a key added or moved here must change
    // there too.
    static const std::array<QString, 5> keys{QStringLiteral("open"), QStringLiteral("late"), QStringLiteral("closed"),
                                             QStringLiteral("waiting"), QStringLiteral("cancelled")};
    return keys;
}

} // namespace

void DocsListIndex::addTo(Sums &sums, const Amount &amount)
{
    sums.shekels += amount.shekels;
    if (amount.open) {
        ++sums.open;
        sums.openShekels += *amount.open;
    }
}

DocsListIndex::Sums DocsListIndex::sumsOf(const QList<qsizetype> &positions) const
{
    // Equal sizes stand for the whole list only because no position repeats: with three documents,
    // the positions 0, 0, 1 would also get the full total.
    if (positions.size() == qsizetype(amounts.size()))
        return total;
    Sums sums;
    for (const qsizetype at : positions)
        addTo(sums, amounts[size_t(at)]);
    return sums;
}

// `list` is declared before `kept`, so it is already filled when `kept` copies it, and the copy
// shares its data instead of duplicating the documents.
DocsListIndex::DocsListIndex(QList<Doc> docs) : list(std::move(docs)), kept(list)
{
    // Each document's figures in one pass over it (a long list's documents do
    // not fit the processor's caches, and each pass would fetch them again from
    // memory), in parts on the pool's threads where the list is decoded there;
    // the months numbered and the sums added after, in the list's order, over
    // what the parts kept.
    const qsizetype count = list.size();
    // Sized before the pass, so each part writes only the slots of its own range: no lock is
    // needed and no growth moves the elements meanwhile.
    amounts.resize(size_t(count));
    std::vector<QStringView> monthOf(static_cast<size_t>(count)); // views into the list's own dates
    const auto figures = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const Doc &doc = list.at(i);
            const Decimal shown = shownTotal(doc);
            const bool shekels = doc.currency == u"ILS";
            // The month is a placeholder until the loop after the parts numbers it. The leading ::
            // reaches the DocStatus function, which the member of the same name would otherwise
            // hide.
            amounts[size_t(i)] = Amount{shown, shown.abs(), shekels ? shown : shown * doc.rare().currencyRate, ::openShekels(doc), 0};
            // "2024-03-15" gives "2024-03"; documents without a date share the empty key.
            monthOf[size_t(i)] = doc.issueDate ? QStringView(*doc.issueDate).left(7) : QStringView();
        }
    };
    const int parts = Spread::parts(count, MIN_PER_PART);
    if (parts <= 1)
        figures(0, count);
    else
        Spread::run(parts, [&](int part) {
            figures(Spread::partBegin(count, parts, part), Spread::partBegin(count, parts, part + 1));
        });
    QHash<QStringView, qsizetype> monthAt;
    qsizetype last = -1; // the month of the document before: a list by date runs in months
    for (qsizetype i = 0; i < count; ++i) {
        const QStringView month = monthOf[size_t(i)];
        // Testing `last` first keeps months from being read at -1 for the first document. For
        // March, March, February, March the numbers are 0, 0, 1, 0: the second is settled by this
        // comparison, the last by the hash.
        if (last < 0 || month != QStringView(months[size_t(last)])) {
            auto known = monthAt.constFind(month);
            if (known == monthAt.cend()) {
                known = monthAt.insert(month, qsizetype(months.size()));
                months.push_back(month.toString());
            }
            last = *known;
        }
        amounts[size_t(i)].month = last;
        addTo(total, amounts[size_t(i)]);
    }
}

void DocsListIndex::Prepared::makeTexts(const std::vector<Amount> *amounts)
{
    // Texts already made or adopted are kept. An empty list leaves them empty, so textsMade()
    // stays false for it.
    if (!texts.empty() || list.isEmpty())
        return;
    texts.reserve(size_t(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Doc &doc = list.at(i);
        Texts t;
        t.search = DocSearch::kept(doc, amounts ? (*amounts)[size_t(i)].size : shownTotal(doc).abs());
        // A date that does not parse leaves `dated` false, and filter() then drops the document
        // whenever a period is given.
        if (const std::optional<LocalDate> issued = parseIso(doc.issueDate)) {
            t.dated = true;
            t.issueDay = issued->toEpochDay();
        }
        texts.push_back(std::move(t));
    }
}

void DocsListIndex::Prepared::keysFor(const LocalDate &day)
{
    // An unset keysDay equals no day, so the first call goes on to make the keys.
    if (keysDay == day)
        return;
    keys.assign(size_t(list.size()), 0);
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Keys can overlap: a document passing both open and late gets 1 | 2 = 3.
        const DocStatusKeys passes = statusKeysOf(list.at(i), day);
        // In the order of statusKeys().
        keys[size_t(i)] = quint8((passes.open ? 1u : 0u) | (passes.late ? 2u : 0u) | (passes.closed ? 4u : 0u)
                                 | (passes.waiting ? 8u : 0u) | (passes.cancelled ? 16u : 0u));
    }
    keysDay = day;
}

void DocsListIndex::Prepared::prepare(const LocalDate &day)
{
    // With no index figures at hand, makeTexts() works out each magnitude as shownTotal().abs(),
    // the same rule the index uses, so adopted texts match those it would make itself.
    makeTexts(nullptr);
    keysFor(day);
}

void DocsListIndex::prepare(const LocalDate &day)
{
    kept.makeTexts(&amounts);
    kept.keysFor(day);
}

bool DocsListIndex::adopt(Prepared &&made)
{
    // Copies of a QList share one buffer until one of them is changed, so the same pointer and
    // size mean the same documents. An equal list built separately is refused.
    if (made.list.constData() != list.constData() || made.list.size() != list.size())
        return false;
    if (kept.texts.empty())
        kept.texts = std::move(made.texts);
    // Keys the index already has stay, even for another day; keysFor() makes them again when a
    // filter needs a different one. The keys and their day are taken together, since one is
    // meaningless without the other.
    if (!kept.keysDay && made.keysDay) {
        kept.keys = std::move(made.keys);
        kept.keysDay = made.keysDay;
    }
    return true;
}

QList<qsizetype> DocsListIndex::filter(const QSet<QString> &types, const QSet<QString> &statuses,
                                       const QString &query, const std::optional<DocPeriod> &period,
                                       const QString &method, const std::optional<Decimal> &minAmount,
                                       const std::optional<Decimal> &maxAmount) const
{
    // A key the filter does not know lets every document through, as "" does.
    quint8 wanted = 0;
    bool anyKey = false;
    for (const QString &s : statuses) {
        const auto known = std::find(statusKeys().cbegin(), statusKeys().cend(), s);
        if (known == statusKeys().cend())
            anyKey = true;
        else
            wanted |= quint8(1u << (known - statusKeys().cbegin()));
    }
    const bool byStatus = !statuses.isEmpty() && !anyKey;
    if (byStatus)
        kept.keysFor(israelToday());
    // The period's days as [from, until); no end: no day is past it.
    const qint64 from = period ? period->start.toEpochDay() : 0;
    // The end day itself is out: a period ending on 1 April takes 31 March but not 1 April.
    const qint64 until =
        period && period->end ? period->end->toEpochDay() : std::numeric_limits<qint64>::max();
    const DocSearch search(query);
    const bool byTexts = period || !search.blank();
    if (byTexts)
        kept.makeTexts(&amounts);
    QList<qsizetype> out;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Doc &doc = list.at(i);
        const Amount &a = amounts[size_t(i)];
        // Null when there is neither a period nor a query; the tests below read it only behind
        // those same conditions.
        const Prepared::Texts *t = byTexts ? &kept.texts[size_t(i)] : nullptr;
        if (!types.isEmpty() && !types.contains(doc.type))
            continue;
        // One shared bit is enough: for "open" and "late" `wanted` is 3, so a document with keys 1
        // passes and one with keys 4 does not.
        if (byStatus && !(kept.keys[size_t(i)] & wanted))
            continue;
        if (period && (!t->dated || t->issueDay < from || t->issueDay >= until))
            continue;
        if (!method.isEmpty() && !doc.paymentMethods.contains(method))
            continue;
        // Bounds are inclusive and compare magnitudes, so a credit invoice shown as -250 passes a
        // minimum of 200.
        if ((minAmount && a.size < *minAmount) || (maxAmount && a.size > *maxAmount))
            continue;
        // Text matching comes last, so it runs only for documents that passed the other filters.
        if (!search.blank() && !search.hitsKept(t->search))
            continue;
        out.append(i);
    }
    return out;
}
