#pragma once

#include "Core/Decimal.h"
#include "Core/data/records/Rental.h"
#include "Core/data/records/RentalInput.h"
#include "Core/data/records/RentalsPage.h"

#include <QCollator>
#include <QList>
#include <QSet>
#include <QString>

#include <vector>

// The filter and sort of the rentals list: which leases and lease drafts of the
// month's page are shown, in what order, and the month's totals of what is
// shown. Pure functions of their inputs.

// The value a lease without a building has in the buildings facet.
inline constexpr QStringView RENTAL_NO_BUILDING = u"__none__";

struct RentalFilter
{
    QSet<QString> buildings; // building ids and RENTAL_NO_BUILDING
    QSet<QString> statuses;  // month statuses, and "draft" for the lease drafts
    QSet<QString> kinds;
    QSet<QString> methods;
    QSet<QString> contracts; // "active", "ending", "past", "ended"
    QSet<qint64> everies;    // months per payment (1 = monthly)
    // "open_desc", "rent_desc", "rent_asc", "name", "address", "payday", "ends";
    // anything else ("urgency") keeps the page's order.
    QString sort = QStringLiteral("urgency");

    // How many of the six facets hold a value; the sort never counts.
    int activeCount() const;

    // A copy cleaned against a freshly loaded page: buildings that are gone, the
    // no-building value when every lease has a building, and "draft" when there
    // are no drafts are dropped. Other facets keep their values.
    RentalFilter pruned(const QList<Rental> &rentals, const QList<RentalBuilding> &blds,
                        const QList<RentalDraft> &drafts) const;

    friend bool operator==(const RentalFilter &, const RentalFilter &) = default;
};

// One entry of the sort menu; identity: id (the key stored in RentalFilter::sort).
struct RentalSortOpt
{
    QString id;
    QString label;
    QString shortLabel; // "short" (a C++ keyword)
    QString sub;

    friend bool operator==(const RentalSortOpt &, const RentalSortOpt &) = default;
};

// The sort menu's rows, in menu order; the first ("urgency") is the default.
extern const QList<RentalSortOpt> RENTAL_SORTS;

// The leases shown, as positions into the page's own list (shared, not copied:
// a page of thousands of leases is filtered again on every change of the bar).
struct RentalFiltered
{
    QList<Rental> all;         // the page's leases
    QList<qsizetype> order;    // positions in `all` of the leases shown, in display order
    QList<RentalDraft> drafts; // in the page's order
    Decimal expected;
    Decimal received;
    Decimal open;
    Decimal late;

    qsizetype size() const { return order.size(); }
    bool isEmpty() const { return order.isEmpty(); }
    const Rental &at(qsizetype i) const { return all.at(order.at(i)); }
    QList<Rental> rentals() const; // the leases shown, copied, in display order
};

// The collated order of a page's tenant names and lease labels, each text
// collated once for the page rather than at every sort: kept beside the page
// and handed to every filtering of it. It holds the page's list (shared), so it
// knows the page it was made for, and starts over for another page or when the
// interface language changed. The names' order comes from the page's index when
// that was made for these leases in the language in force.
class RentalSortKeys
{
public:
    // The rank of each lease's tenant name, and of its label (what()), by position
    // in the page's leases; equal texts share a rank, an empty text comes first.
    const std::vector<int> &names(const RentalsPage &page);
    const std::vector<int> &labels(const RentalsPage &page);

private:
    void forPage(const QList<Rental> &all);
    QList<Rental> page;
    QString lang;
    std::vector<int> name;
    std::vector<int> label;
    bool named = false;
    bool labelled = false;
};

// The rank of each lease's tenant name in the order of rentalNameCollator(), by
// position; equal names share a rank, an empty name comes first.
std::vector<int> rentalNameRanks(const QList<Rental> &all);

// keys: the page's sort keys, kept by the caller between calls; made afresh
// for this call when none.
RentalFiltered applyRentalFilter(const RentalsPage &page, const RentalFilter &filter, RentalSortKeys *keys = nullptr);

// The order of tenant names, lease labels and typed unit kinds: the collation of
// the interface language ("he" when none is set), ignoring case, runs of digits
// by value. Made afresh for each sort, so a change of language takes effect.
QCollator rentalNameCollator();
