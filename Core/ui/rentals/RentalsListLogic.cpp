/*
 * Decides what the rentals page lists and says, computing each answer from its arguments without
 * keeping state. rentalsGrouped() is the hinge: it tells rentalsLeaseRows() whether to leave out
 * leases that sit in a building. Sort ids are matched against RENTAL_SORTS for their labels, while
 * "urgency" is the id that grouping and the reset pill treat as the default.
 */
#include "Core/ui/rentals/RentalsListLogic.h"

#include "Core/data/I18n.h"
#include "Core/data/records/RentalWords.h"

#include <algorithm>

QString mBldLine(const RentalBuilding &b)
{
    const qint64 total = b.units.size();
    const qint64 free = total - b.rented;
    QString out = I18n::t(QStringLiteral("{0} מתוך {1} מושכרות"), {QString::number(b.rented), QString::number(total)});
    // One free unit has its own wording: 5 units with 4 rented take this branch, with 3 rented the
    // next one, and with 5 rented neither.
    if (free == 1)
        out += u" · " + I18n::t(QStringLiteral("פנויה אחת"));
    else if (free >= 2)
        out += u" · " + I18n::t(QStringLiteral("{0} פנויות"), {QString::number(free)});
    return out;
}

QString rentHeadNext(QStringView sort)
{
    // Every sort other than "rent_desc", "rent_asc" included, leads to "rent_desc".
    return sort == u"rent_desc" ? QStringLiteral("rent_asc") : QStringLiteral("rent_desc");
}

std::optional<RentalBuilding> rentalsLineBuilding(const RentalsPage &page, const RentalFilter &filter)
{
    if (filter.buildings.size() != 1)
        return std::nullopt;
    const QString id = *filter.buildings.cbegin();
    // This entry of the filter stands for no building at all, so it has no line to show.
    if (id == RENTAL_NO_BUILDING)
        return std::nullopt;
    const auto it = std::find_if(page.buildings.cbegin(), page.buildings.cend(),
                                 [&id](const RentalBuilding &b) { return b.id == id; });
    if (it == page.buildings.cend())
        return std::nullopt;
    return *it;
}

bool rentalsGrouped(const RentalFilter &filter)
{
    return filter.activeCount() == 0 && filter.sort == u"urgency";
}

QList<qsizetype> rentalsLeaseRows(const RentalFilter &filter, const RentalFiltered &shown)
{
    if (!rentalsGrouped(filter))
        return shown.order;
    QList<qsizetype> out;
    // The values are positions in shown.all, not in the list returned, and they keep the order of
    // shown.order.
    for (const qsizetype i : shown.order)
        if (shown.all.at(i).buildingId.isEmpty())
            out.append(i);
    return out;
}

RentalsEmpty rentalsEmpty(const RentalsPage &page, const RentalFiltered &shown)
{
    // The unfiltered page is tested first; otherwise a business without leases or drafts would be
    // told that its filter matches nothing.
    if (page.rentals.isEmpty() && page.drafts.isEmpty())
        return RentalsEmpty::NoRentals;
    if (shown.isEmpty() && shown.drafts.isEmpty())
        return RentalsEmpty::NoMatch;
    return RentalsEmpty::None;
}

std::optional<Decimal> draftRent(const RentalDraft &d)
{
    const std::optional<Decimal> rent = Decimal::strict(d.data.rent);
    if (!rent || *rent <= Decimal())
        return std::nullopt;
    return rent;
}

RentalsFigureLabels rentalsFigureLabels(QStringView period)
{
    const QString name = RentalWords::monthOnly(period);
    const QString month = name.isEmpty() ? name : I18n::t(name);
    return {I18n::t(QStringLiteral("צפוי ב{0}"), {month}),
            month.isEmpty() ? I18n::t(QStringLiteral("התקבל")) : I18n::t(QStringLiteral("התקבל עבור {0}"), {month}),
            I18n::t(QStringLiteral("עוד לא התקבל")), I18n::t(QStringLiteral("באיחור"))};
}

namespace {

const RentalSortOpt &sortOf(QStringView sort)
{
    for (const RentalSortOpt &o : RENTAL_SORTS) {
        if (o.id == sort)
            return o;
    }
    // The fallback needs RENTAL_SORTS to hold at least one entry, and its first entry to be the
    // default sort.
    return RENTAL_SORTS.first();
}

} // namespace

QString rentalSortText(QStringView sort)
{
    return I18n::t(QStringLiteral("מיון: {0}"), {I18n::t(sortOf(sort).label)});
}

QList<RentalSortEntry> rentalSortEntries(QStringView sort)
{
    QList<RentalSortEntry> out;
    for (const RentalSortOpt &o : RENTAL_SORTS)
        out.append({I18n::t(o.label), o.id, o.id == sort});
    return out;
}

bool rentalShowsReset(const RentalFilter &filter)
{
    // The exact opposite of rentalsGrouped(); a change to the default sort has to reach both.
    return filter.activeCount() >= 1 || filter.sort != u"urgency";
}
