/*
 * Narrows a month's page of leases to the chosen facets, orders what is left and adds up its
 * totals. applyRentalFilter() tests each lease, by the page index's codes where there is an index
 * and by its texts otherwise, then has sortRentals() order the kept positions, and last picks the
 * drafts and sums. Sorting by text compares integer ranks, which RentalSortKeys keeps for one page
 * and one language. Below it, rentalNameRanks() shares the last long page's name ranks between
 * callers under a mutex. Positions are valid only with the list they were taken from.
 */
#include "Core/data/records/RentalFilter.h"

#include "Core/CollatedKeys.h"
#include "Core/ThreadPool.h"
#include "Core/data/I18n.h"
#include "Core/data/records/RentalsPageIndex.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

QCollator rentalNameCollator()
{
    QString lang = I18n::lang();
    if (lang.isEmpty())
        lang = QStringLiteral("he");
    QCollator c{QLocale(lang)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    // Puts "Flat 9" before "Flat 10", which a character by character order would reverse.
    c.setNumericMode(true);
    return c;
}

// Each id except "urgency" must be spelled as in KEYS of sortRentals(); an id missing there leaves
// the page's order as it is.
const QList<RentalSortOpt> RENTAL_SORTS{
    {QStringLiteral("urgency"), QStringLiteral("דחיפות (ברירת מחדל)"), QStringLiteral("דחיפות"),
     QStringLiteral("באיחור קודם, אחר כך ממתינים ושולמו")},
    {QStringLiteral("open_desc"), QStringLiteral("יתרה פתוחה: מהגבוה לנמוך"), QStringLiteral("יתרה פתוחה"),
     QStringLiteral("מי שחייב הכי הרבה ראשון")},
    {QStringLiteral("rent_desc"), QStringLiteral("שכר דירה: מהגבוה לנמוך"), QStringLiteral("שכ״ד ↓"),
     QStringLiteral("החוזים הגדולים קודם")},
    {QStringLiteral("rent_asc"), QStringLiteral("שכר דירה: מהנמוך לגבוה"), QStringLiteral("שכ״ד ↑"),
     QStringLiteral("החוזים הקטנים קודם")},
    {QStringLiteral("name"), QStringLiteral("שם שוכר (א-ת)"), QStringLiteral("שם א-ת"),
     QStringLiteral("סדר אלפביתי לפי שם השוכר")},
    {QStringLiteral("address"), QStringLiteral("בניין וכתובת (א-ת)"), QStringLiteral("בניין / כתובת"),
     QStringLiteral("נכסים באותו בניין ורחוב יחד")},
    {QStringLiteral("payday"), QStringLiteral("יום תשלום בחודש"), QStringLiteral("יום תשלום"),
     QStringLiteral("מה-1 עד ה-31 לחודש")},
    {QStringLiteral("ends"), QStringLiteral("סוף חוזה (הקרוב קודם)"), QStringLiteral("סוף חוזה"),
     QStringLiteral("חוזים שמסתיימים בקרוב למעלה")},
};

namespace {

// Gives a lease without a building the same value the facet uses for it, so one set lookup in
// keeps() covers both cases.
QString buildingKey(const Rental &r)
{
    return r.buildingId.isEmpty() ? RENTAL_NO_BUILDING.toString() : r.buildingId;
}

// The status of the lease's month on the page; empty for a lease that is not
// active or has no month, so that no chosen status keeps it.
QString statusOf(const Rental &r)
{
    return r.active && r.month ? r.month->status : QString();
}

// The states overlap: an active lease past its end matches both "active" and "past". "ending" asks
// only whether endsInDays is present, not how large it is. An unknown state matches no lease.
bool matchesContract(const Rental &r, const QString &state)
{
    if (state == u"active")
        return r.active;
    if (state == u"ending")
        return r.active && r.endsInDays.has_value();
    if (state == u"past")
        return r.active && r.pastEnd;
    if (state == u"ended")
        return !r.active;
    return false;
}

// Zero and negative values count as monthly, the same rule by which rentalLeaseFacts() collects
// the choices; the two must agree or an offered choice would miss leases.
qint64 everyOf(const Rental &r)
{
    return r.payEvery < 2 ? 1 : r.payEvery;
}

// The chosen values of a facet the page's index holds as codes: each lease is
// kept or not by its code, without reading its text.
class CodedFacet
{
public:
    // With nothing chosen the pointer stays null and passes() lets every lease through. Otherwise
    // the set is asked once per distinct value: for values a, b, c with only b chosen, `on`
    // becomes 0, 1, 0, and a lease with code 1 passes.
    CodedFacet(const RentalFacetCodes *codes, const QSet<QString> &chosen) : codes(chosen.isEmpty() ? nullptr : codes)
    {
        if (!this->codes)
            return;
        on.reserve(size_t(codes->values.size()));
        for (const QString &v : codes->values)
            on.push_back(chosen.contains(v));
    }
    // Needs a position within the leases the index was made for, and a code below the number of
    // values.
    bool passes(qsizetype i) const { return !codes || on[codes->code[size_t(i)]]; }

private:
    const RentalFacetCodes *codes;
    std::vector<char> on;
};

// coded: the building, kind and payment-mean facets were looked at by their codes.
bool keeps(const Rental &r, const RentalFilter &f, const QSet<QString> &monthStatuses, bool coded)
{
    // Facets are joined by "and", the values within one facet by "or"; an empty facet lets every
    // lease pass.
    if (!coded && !f.buildings.isEmpty() && !f.buildings.contains(buildingKey(r)))
        return false;
    if (!f.statuses.isEmpty()) {
        // monthStatuses is the chosen set without "draft". If it is empty here, "draft" was the
        // only choice, so no lease is kept and just the drafts are shown.
        if (monthStatuses.isEmpty() || !monthStatuses.contains(statusOf(r)))
            return false;
    }
    if (!coded && !f.kinds.isEmpty() && !f.kinds.contains(r.kind))
        return false;
    if (!coded && !f.methods.isEmpty() && !f.methods.contains(r.payMethod))
        return false;
    if (!f.contracts.isEmpty()
        && std::none_of(f.contracts.cbegin(), f.contracts.cend(),
                        [&](const QString &s) { return matchesContract(r, s); }))
        return false;
    if (!f.everies.isEmpty() && !f.everies.contains(everyOf(r)))
        return false;
    return true;
}

// The amount of the page's month when the lease has one, else the lease's own monthAmount; the
// rent sorts use this and not the base rent.
Decimal monthRent(const Rental &r)
{
    return r.month ? r.month->amount : r.monthAmount;
}

qint64 lateDaysOf(const Rental &r)
{
    return r.month ? r.month->lateDays : 0;
}

// Keys are compared as texts, so the made-up dates sort behind real ones: "2031-05-31", then
// "9998-99-99" for an active lease with no end, then "9999-99-99" for one that is not active.
QString endKey(const Rental &r)
{
    if (!r.active)
        return QStringLiteral("9999-99-99");
    return r.endsOn.isEmpty() ? QStringLiteral("9998-99-99") : r.endsOn;
}

// Orders the positions of the kept leases by a sort key; false (nothing done)
// for "urgency" and any key it does not know, which keep the server's order.
bool sortRentals(const RentalsPage &page, std::vector<int> &kept, const QString &sort, RentalSortKeys &keys)
{
    static const QStringList KEYS{QStringLiteral("open_desc"), QStringLiteral("rent_desc"), QStringLiteral("rent_asc"),
                                  QStringLiteral("name"),      QStringLiteral("address"),   QStringLiteral("payday"),
                                  QStringLiteral("ends")};
    // The last branch below takes whatever key is left as "ends", so unknown keys have to be
    // turned away here.
    if (!KEYS.contains(sort))
        return false;
    // Ranks over the whole page order the kept leases as ranks over them alone would.
    const std::vector<int> &name = keys.names(page);
    // Labels are ranked only for the address sort, as building their texts is wasted work for the
    // others. For the same page and language this call clears nothing, so the reference to the
    // names above stays valid.
    const std::vector<int> *what = sort == u"address" ? &keys.labels(page) : nullptr;
    const Rental *at = page.rentals.constData();
    const auto byName = [&](int a, int b) { return name[size_t(a)] < name[size_t(b)]; };
    std::function<bool(int, int)> before;
    if (sort == u"open_desc") {
        // Larger open balance first, then more days late, then name. Two leases that both owe 500
        // and are 3 and 10 days late come out with the 10 days first.
        before = [&](int a, int b) {
            if (at[a].open != at[b].open)
                return at[a].open > at[b].open;
            if (lateDaysOf(at[a]) != lateDaysOf(at[b]))
                return lateDaysOf(at[a]) > lateDaysOf(at[b]);
            return byName(a, b);
        };
    } else if (sort == u"rent_desc" || sort == u"rent_asc") {
        const bool desc = sort == u"rent_desc";
        // `desc` is captured by value because it goes out of scope at the end of this branch,
        // before the sort runs; the other captures live as long as the function.
        before = [&, desc](int a, int b) {
            const Decimal ra = monthRent(at[a]);
            const Decimal rb = monthRent(at[b]);
            // Only the amounts change direction; equal rents are ordered by name from the start of
            // the alphabet either way.
            if (ra != rb)
                return desc ? ra > rb : ra < rb;
            return byName(a, b);
        };
    } else if (sort == u"name") {
        before = byName;
    } else if (sort == u"address") {
        before = [&](int a, int b) {
            const int wa = (*what)[size_t(a)];
            const int wb = (*what)[size_t(b)];
            return wa != wb ? wa < wb : byName(a, b);
        };
    } else if (sort == u"payday") {
        before = [&](int a, int b) {
            return at[a].payDay != at[b].payDay ? at[a].payDay < at[b].payDay : byName(a, b);
        };
    } else {
        before = [&](int a, int b) {
            const QString ka = endKey(at[a]);
            const QString kb = endKey(at[b]);
            return ka != kb ? ka < kb : byName(a, b);
        };
    }
    // Stable, so leases equal in the key and in the name stay in the page's order, since `kept`
    // arrives with rising positions.
    std::stable_sort(kept.begin(), kept.end(), before);
    return true;
}

} // namespace

QList<Rental> RentalFiltered::rentals() const
{
    // When the order is exactly 0, 1, 2 and so on over the whole page, the page's list is returned
    // shared instead of copied. An order of 0, 2, 1 has the right size but fails at the second
    // place.
    if (order.size() == all.size()
        && std::all_of(order.cbegin(), order.cend(), [i = qsizetype(0)](qsizetype at) mutable { return at == i++; }))
        return all;
    QList<Rental> out;
    out.reserve(order.size());
    for (const qsizetype i : order)
        out.append(all.at(i));
    return out;
}

void RentalSortKeys::forPage(const QList<Rental> &all)
{
    QString now = I18n::lang();
    // Comparing address and size is enough to know the page: the copy held here keeps the data
    // alive, so its address can't be taken by another list, and a write to the other copy would
    // detach it to a new address.
    if (all.constData() == page.constData() && all.size() == page.size() && now == lang)
        return;
    page = all;
    lang = std::move(now);
    name.clear();
    label.clear();
    named = labelled = false;
}

namespace {

// The last ranks of a long page's names, with the names and the language they
// were collated in. The same leases come back again and again: the page is read
// again after each of its writes and as the month changes, mostly with the same
// tenants in the same places, and collating their names was a good part of the
// work done over a page of thousands of leases once decoded. The same names,
// place by place, in the same language, have the same ranks.
struct LastNameRanks
{
    QString lang;
    QStringList names;
    std::vector<int> ranks;
};

std::mutex lastRanksGuard;
std::shared_ptr<const LastNameRanks> lastRanks; // guarded by lastRanksGuard

} // namespace

std::vector<int> rentalNameRanks(const QList<Rental> &all)
{
    QStringList texts;
    texts.reserve(all.size());
    for (const Rental &r : all)
        texts.append(r.clientName);
    const QCollator collator = rentalNameCollator();
    // A short page costs little to collate, and must not push a long one out.
    if (texts.size() < RENTAL_INDEX_NAMES_FROM)
        return collatedRanks(texts, collator);
    // The collator's locale already includes the fallback to "he", so an unset language and "he"
    // share the stored ranks.
    const QString lang = collator.locale().name();
    std::shared_ptr<const LastNameRanks> last;
    {
        // The lock covers only the copy of the pointer. Comparing and collating thousands of names
        // happens outside it, while `last` keeps the object alive should another thread replace
        // it. Two threads may collate the same names at once and get equal ranks.
        const std::lock_guard<std::mutex> lock(lastRanksGuard);
        last = lastRanks;
    }
    if (last && last->lang == lang && last->names == texts)
        return last->ranks;
    std::vector<int> ranks = collatedRanks(texts, collator);
    // The names are moved in, as they are not needed again; the ranks are copied, as they are also
    // the result.
    auto made = std::make_shared<const LastNameRanks>(LastNameRanks{lang, std::move(texts), ranks});
    std::shared_ptr<const LastNameRanks> replaced;
    {
        const std::lock_guard<std::mutex> lock(lastRanksGuard);
        replaced = std::exchange(lastRanks, std::move(made));
    }
    // `last` can be the very object just replaced. Released later, it might be the final owner and
    // free the names on this thread after all.
    last.reset();
    // Thousands of names, once no page holds them, are freed in the pool.
    if (replaced)
        Async::releaseInPool(std::move(replaced));
    return ranks;
}

const std::vector<int> &RentalSortKeys::names(const RentalsPage &p)
{
    forPage(p.rentals);
    if (!named) {
        const RentalsPageIndex *index = rentalsIndexOf(p);
        // The index serves only if it was collated in the current language and has one rank per
        // lease, because the sort looks ranks up by lease position.
        const bool collated = index && index->lang == lang && index->names.size() == size_t(p.rentals.size());
        name = collated ? index->names : rentalNameRanks(p.rentals);
        named = true;
    }
    return name;
}

const std::vector<int> &RentalSortKeys::labels(const RentalsPage &p)
{
    const QList<Rental> &all = p.rentals;
    forPage(all);
    // Flagged apart from the names, so a page never sorted by address never builds its labels.
    if (!labelled) {
        QStringList texts;
        texts.reserve(all.size());
        for (const Rental &r : all)
            texts.append(r.what());
        label = collatedRanks(texts, rentalNameCollator());
        labelled = true;
    }
    return label;
}

int RentalFilter::activeCount() const
{
    return int(!buildings.isEmpty()) + int(!statuses.isEmpty()) + int(!kinds.isEmpty())
         + int(!methods.isEmpty()) + int(!contracts.isEmpty()) + int(!everies.isEmpty());
}

RentalFilter RentalFilter::pruned(const QList<Rental> &rentals, const QList<RentalBuilding> &blds,
                                  const QList<RentalDraft> &drafts) const
{
    RentalFilter out = *this;
    QSet<QString> ids;
    for (const RentalBuilding &b : blds)
        ids.insert(b.id);
    const bool someWithout =
        std::any_of(rentals.cbegin(), rentals.cend(), [](const Rental &r) { return r.buildingId.isEmpty(); });
    // The no-building value survives only while some lease lacks a building; any other value must
    // be the id of a building on the page.
    out.buildings.removeIf([&](const QString &v) {
        return !((v == RENTAL_NO_BUILDING && someWithout) || ids.contains(v));
    });
    if (drafts.isEmpty())
        out.statuses.remove(QStringLiteral("draft"));
    return out;
}

RentalFiltered applyRentalFilter(const RentalsPage &page, const RentalFilter &filter, RentalSortKeys *keys)
{
    RentalFiltered out;
    out.all = page.rentals;
    const int n = filter.activeCount();
    QSet<QString> monthStatuses = filter.statuses;
    monthStatuses.remove(QStringLiteral("draft"));
    const bool draftsWanted = filter.statuses.contains(QStringLiteral("draft"));

    std::vector<int> kept;
    kept.reserve(size_t(page.rentals.size()));
    const RentalsPageIndex *index = rentalsIndexOf(page);
    // Without an index these three let everything pass, and keeps() then checks the same facets by
    // text; the flag passed to it below must follow the index for that reason.
    const CodedFacet buildings(index ? &index->buildings : nullptr, filter.buildings);
    const CodedFacet kinds(index ? &index->kinds : nullptr, filter.kinds);
    const CodedFacet methods(index ? &index->methods : nullptr, filter.methods);
    for (qsizetype i = 0; i < page.rentals.size(); ++i) {
        if (!buildings.passes(i) || !kinds.passes(i) || !methods.passes(i))
            continue;
        if (keeps(page.rentals.at(i), filter, monthStatuses, index != nullptr))
            kept.push_back(int(i));
    }
    RentalSortKeys own;
    sortRentals(page, kept, filter.sort, keys ? *keys : own);
    out.order.reserve(qsizetype(kept.size()));
    for (const int i : kept)
        out.order.append(i);

    // n counts facets and not the sort, so a page that is merely sorted keeps all its drafts.
    if (n == 0) {
        out.drafts = page.drafts;
    } else if (draftsWanted && filter.buildings.isEmpty() && filter.contracts.isEmpty()
               && filter.everies.isEmpty()) {
        // Drafts are tested by kind and payment method only. A choice of building, contract state
        // or payment interval leaves them all out, even with "draft" chosen.
        for (const RentalDraft &d : page.drafts)
            if ((filter.kinds.isEmpty() || filter.kinds.contains(d.data.kind))
                && (filter.methods.isEmpty() || filter.methods.contains(d.data.payMethod)))
                out.drafts.append(d);
    }

    // With no facet chosen the page's own totals are passed on unchanged; the sums below are made
    // only for a narrowed list.
    if (n == 0) {
        out.expected = page.expected;
        out.received = page.received;
        out.open = page.open;
        out.late = page.late;
        return out;
    }
    for (const qsizetype i : std::as_const(out.order)) {
        const Rental &r = out.all.at(i);
        // Leases without a month, with a month marked covered, or with a month of another period
        // are shown but add nothing to the totals.
        if (!r.month || r.month->covered)
            continue;
        const RentalMonth &m = *r.month;
        if (!page.period.isEmpty() && m.period != page.period)
            continue;
        out.expected += m.amount;
        out.received += m.paid;
        if (m.status == u"late") {
            const Decimal unpaid = m.amount - m.paid;
            // Clamped for each lease, so an overpaid late month can't lower what others owe.
            if (unpaid > Decimal())
                out.late += unpaid;
        }
    }
    // Clamped only as a whole, so here an overpayment does offset other leases. Amounts of 5000
    // and 3000 with 6000 and 0 paid give 8000 - 6000 = 2000 open, while late is 3000 if the second
    // is late.
    const Decimal open = out.expected - out.received;
    out.open = open > Decimal() ? open : Decimal();
    return out;
}
