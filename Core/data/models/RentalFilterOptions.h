#pragma once

#include "Core/data/models/RentalsPage.h"

#include <QList>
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

RentalFilterOptions rentalFilterOptions(const RentalsPage &page);
