/*
 * Builds the precomputed index of a page's leases and decides whether a page may still use it.
 * indexedRentalsPage decodes first and indexes second; rentalsIndexOf then gives null once the
 * page's lease list has changed.
 */
#include "Core/data/records/RentalsPageIndex.h"

#include "Core/Json.h"
#include "Core/data/I18n.h"
#include "Core/data/records/RentalFilter.h"

#include <QHash>

namespace {

// Numbers the values in order of first appearance: x, y, x give values {x, y} and code {0, 1, 0}.
// A new value's code is the list's size before the append, so the insert must come first.
template<class Value>
RentalFacetCodes codesOf(const QList<Rental> &rentals, Value value)
{
    RentalFacetCodes out;
    QHash<QString, quint32> seen;
    out.code.reserve(size_t(rentals.size()));
    for (const Rental &r : rentals) {
        const QString v = value(r);
        auto at = seen.constFind(v);
        if (at == seen.cend()) {
            at = seen.insert(v, quint32(out.values.size()));
            out.values.append(v);
        }
        out.code.push_back(*at);
    }
    return out;
}

} // namespace

RentalsPageIndex rentalsPageIndex(const QList<Rental> &rentals)
{
    RentalsPageIndex out;
    // This copy shares the list's storage, which holds() relies on: editing the page's list while
    // the copy lives detaches it to a new address.
    out.rentals = rentals;
    out.lang = I18n::lang();
    if (rentals.size() >= RENTAL_INDEX_NAMES_FROM)
        out.names = rentalNameRanks(rentals);
    out.facts = rentalLeaseFacts(rentals);
    out.buildings = codesOf(rentals, [](const Rental &r) {
        return r.buildingId.isEmpty() ? RENTAL_NO_BUILDING.toString() : r.buildingId;
    });
    out.kinds = codesOf(rentals, [](const Rental &r) { return r.kind; });
    out.methods = codesOf(rentals, [](const Rental &r) { return r.payMethod; });
    return out;
}

const RentalsPageIndex *rentalsIndexOf(const RentalsPage &page)
{
    return page.index && page.index->holds(page.rentals) ? page.index.get() : nullptr;
}

RentalsPage indexedRentalsPage(const JObj &o)
{
    RentalsPage page = RentalsPage::of(o);
    page.index = std::make_shared<const RentalsPageIndex>(rentalsPageIndex(page.rentals));
    return page;
}
