/*
 * Bundles a page's leases with name ranks and facts worked out from them, so that both can be
 * looked up later.
 */
#include "Core/data/models/RentalsPageIndex.h"

#include "Core/Json.h"
#include "Core/data/I18n.h"
#include "Core/data/models/RentalFilter.h"

RentalsPageIndex rentalsPageIndex(const QList<Rental> &rentals)
{
    RentalsPageIndex out;
    out.rentals = rentals;
    out.lang = I18n::lang();
    out.names = rentalNameRanks(rentals);
    out.facts = rentalLeaseFacts(rentals);
    return out;
}

const RentalsPageIndex *rentalsIndexOf(const RentalsPage &page)
{
    // Gives null when there is no index or it does not match the page's leases. The pointer is
    // borrowed from page.index and must not outlive it.
    return page.index && page.index->holds(page.rentals) ? page.index.get() : nullptr;
}

RentalsPage indexedRentalsPage(const JObj &o)
{
    RentalsPage page = RentalsPage::of(o);
    page.index = std::make_shared<const RentalsPageIndex>(rentalsPageIndex(page.rentals));
    return page;
}
