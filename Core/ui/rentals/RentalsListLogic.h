#pragma once

#include "Core/Decimal.h"
#include "Core/data/models/RentalFilter.h"
#include "Core/data/models/RentalInput.h"
#include "Core/data/models/RentalsPage.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The rentals page's rules over a loaded page, its filter (already pruned) and
// the filtered result: which rows the table lists, what its empty line says, the
// sort a head sets and the texts of its figures and building line.

// "3 מתוך 5 מושכרות · 2 פנויות", translated; no vacancy part when none is free.
QString mBldLine(const RentalBuilding &b);

// The sort a click on the rent head sets: largest first, then the two directions
// in turn.
QString rentHeadNext(QStringView sort);

// The building the filter narrows to, when it holds exactly one real building of
// the page.
std::optional<RentalBuilding> rentalsLineBuilding(const RentalsPage &page, const RentalFilter &filter);

// No facet in use and the server's order: leases in a building are reached
// through their building's row.
bool rentalsGrouped(const RentalFilter &filter);

// The lease rows of the table, in order: in the grouped form only the leases
// outside every building.
QList<Rental> rentalsLeaseRows(const RentalFilter &filter, const RentalFiltered &shown);

enum class RentalsEmpty {
    None,      // something is listed
    NoRentals, // the business has no lease and no draft yet
    NoMatch,   // the filter leaves nothing; the line offers a reset
};
RentalsEmpty rentalsEmpty(const RentalsPage &page, const RentalFiltered &shown);

// The rent a draft was saved with, when it reads as a number above zero.
std::optional<Decimal> draftRent(const RentalDraft &d);

// "צפוי במרץ": the first figure's label for the page's month, translated.
QString rentalsExpectedLabel(QStringView period);
