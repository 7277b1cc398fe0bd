#pragma once

#include "Core/data/records/RentalsPage.h"

#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <utility>

// The choices each drop-down of the rentals filter bar offers, built from the
// month's page every time the bar is drawn. Each choice is the value stored in
// the RentalFilter facet of the same name and the label shown for it. An empty
// list means no drop-down for that facet; statuses are never empty.
struct RentalFilterOptions
{
    QList<std::pair<QString, QString>> buildings;
    QList<std::pair<QString, QString>> statuses;
    QList<std::pair<QString, QString>> kinds;
    QList<std::pair<QString, QString>> methods;
    QList<std::pair<QString, QString>> contracts;
    QList<std::pair<qint64, QString>> everies;

    friend bool operator==(const RentalFilterOptions &, const RentalFilterOptions &) = default;
};

struct RentalFilStatus
{
    QStringView value;
    QStringView label;
};

// The four payment-status choices.
inline constexpr std::array<RentalFilStatus, 4> RENTAL_FIL_STATUSES{{
    {u"late", u"באיחור"},
    {u"wait", u"ממתין"},
    {u"ok", u"שולם"},
    {u"slow", u"שולם באיחור"},
}};

// What the leases hold that the drop-downs are made from, in one pass over them:
// whether one has no building, their kinds (distinct, in the order first seen),
// payment means, payment spans (1 for monthly) and contract states.
struct RentalLeaseFacts
{
    bool someWithout = false;
    QStringList kinds;
    QSet<QString> methods;
    QSet<qint64> everies;
    bool inactive = false;
    bool ending = false;
    bool past = false;

    friend bool operator==(const RentalLeaseFacts &, const RentalLeaseFacts &) = default;
};

RentalLeaseFacts rentalLeaseFacts(const QList<Rental> &rentals);

// The facts come from the page's index when it holds them (worked out in the
// thread pool), else from a pass over the leases.
RentalFilterOptions rentalFilterOptions(const RentalsPage &page);
