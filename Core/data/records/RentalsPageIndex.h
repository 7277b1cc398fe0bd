#pragma once

#include "Core/data/records/Rental.h"
#include "Core/data/records/RentalFilterOptions.h"
#include "Core/data/records/RentalsPage.h"

#include <QList>
#include <QString>

#include <QtGlobal>

#include <vector>

class JObj;

// What the rentals list needs over every lease of a page before its first frame
// (the tenant names' collated order, what the filter's drop-downs offer), worked
// out in the thread pool as the answer is decoded, so that opening a page of
// thousands of leases does not go over them all on the main thread. It holds the
// page's list (shared), so it knows the leases it was made for: a page whose
// leases were edited since, or one shown in another language, works its own out
// as before.
// A facet's values over the leases as small numbers: the distinct values, and
// for each lease (by position) the place of its own among them.
struct RentalFacetCodes
{
    QStringList values;
    std::vector<quint32> code;
};

// From this many leases the index holds the names' collated order. A smaller
// page's names are collated when a sort first asks for them, a fraction of a
// millisecond: collating loads the collation engine and its tables (some two
// megabytes resident for the program's run), and most pages are shown in the
// server's order and never sorted by name.
inline constexpr qsizetype RENTAL_INDEX_NAMES_FROM = 500;

struct RentalsPageIndex
{
    QList<Rental> rentals;
    QString lang;            // the interface language the names were collated in
    std::vector<int> names;  // rentalNameRanks(rentals); empty below RENTAL_INDEX_NAMES_FROM leases
    RentalLeaseFacts facts;  // rentalLeaseFacts(rentals)
    // The filter's building (RENTAL_NO_BUILDING for none), kind and payment-mean
    // facets: a filtering of the page looks at these, not at every lease's text.
    RentalFacetCodes buildings;
    RentalFacetCodes kinds;
    RentalFacetCodes methods;

    // Whether it was made for these very leases (not a copy edited since).
    bool holds(const QList<Rental> &all) const
    {
        return all.constData() == rentals.constData() && all.size() == rentals.size();
    }
};

// The index of a page's leases; the page's `index` is made from it.
RentalsPageIndex rentalsPageIndex(const QList<Rental> &rentals);

// The page's index when it was made for the page's leases as they are now.
const RentalsPageIndex *rentalsIndexOf(const RentalsPage &page);

// The rentals answer's decoder: the page with its index (run in the pool for a
// large answer).
RentalsPage indexedRentalsPage(const JObj &o);
