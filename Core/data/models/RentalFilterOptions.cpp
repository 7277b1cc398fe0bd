/*
 * Builds the choices of the filter's drop-downs from the leases, buildings and drafts of one page.
 * The values written here are later compared with the leases in RentalFilter.cpp, so building
 * keys, state names and payment intervals must be formed the same way in both places. Labels are
 * translated, apart from building names and typed kinds, which appear as entered.
 */
#include "Core/data/models/RentalFilterOptions.h"

#include "Core/data/I18n.h"
#include "Core/data/models/RentalFilter.h"
#include "Core/data/models/RentalWords.h"

#include <QSet>

#include <algorithm>

RentalFilterOptions rentalFilterOptions(const RentalsPage &page)
{
    RentalFilterOptions out;

    // Buildings: worth a drop-down only with two choices or more.
    QList<std::pair<QString, QString>> buildings;
    for (const RentalBuilding &b : page.buildings)
        buildings.append({b.id, b.name.isEmpty() ? b.address : b.name});
    if (std::any_of(page.rentals.cbegin(), page.rentals.cend(),
                    [](const Rental &r) { return r.buildingId.isEmpty(); }))
        buildings.append({RENTAL_NO_BUILDING.toString(), I18n::t(QStringLiteral("ללא בניין"))});
    // One building that holds every lease gives a single choice and no drop-down; a further lease
    // without a building makes two. With no buildings on the page the list stays empty.
    if (!page.buildings.isEmpty() && buildings.size() >= 2)
        out.buildings = buildings;

    for (const RentalFilStatus &s : RENTAL_FIL_STATUSES)
        out.statuses.append({s.value.toString(), I18n::t(s.label.toString())});
    if (!page.drafts.isEmpty())
        out.statuses.append({QStringLiteral("draft"), I18n::t(QStringLiteral("טיוטה"))});

    // Kinds: the known ones in table order, then the typed ones by name.
    QStringList kinds; // distinct, in the order first seen
    for (const Rental &r : page.rentals)
        if (!r.kind.isEmpty() && !kinds.contains(r.kind))
            kinds.append(r.kind);
    if (kinds.size() >= 2) {
        // Walking the table instead of the collected kinds is what yields the table's order.
        for (const RentalWords::Entry &e : RentalWords::KINDS)
            if (kinds.contains(e.key.toString()))
                out.kinds.append({e.key.toString(), I18n::t(e.label.toString())});
        QStringList custom;
        for (const QString &k : kinds)
            if (!RentalWords::isKnownKind(k))
                custom.append(k);
        // This is the collator the lease list is sorted with, so typed kinds follow the same rules
        // for case and numbers.
        const QCollator collator = rentalNameCollator();
        std::stable_sort(custom.begin(), custom.end(),
                         [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        for (const QString &k : custom)
            out.kinds.append({k, k});
    }

    QSet<QString> methods;
    for (const Rental &r : page.rentals)
        if (!r.payMethod.isEmpty())
            methods.insert(r.payMethod);
    // Methods are counted before the table lookup, so one the table lacks counts toward the two
    // but gets no choice of its own.
    if (methods.size() >= 2)
        for (const RentalWords::Entry &e : RentalWords::METHODS)
            if (methods.contains(e.key.toString()))
                out.methods.append({e.key.toString(), I18n::t(e.label.toString())});

    bool inactive = false;
    bool ending = false;
    bool past = false;
    for (const Rental &r : page.rentals) {
        inactive = inactive || !r.active;
        ending = ending || (r.active && r.endsInDays.has_value());
        past = past || (r.active && r.pastEnd);
    }
    // "active" and "ended" are offered together, once an inactive lease exists. Without one,
    // "active" would keep every lease and "ended" none.
    if (inactive)
        out.contracts.append({QStringLiteral("active"), I18n::t(QStringLiteral("פעילים"))});
    if (ending)
        out.contracts.append({QStringLiteral("ending"), I18n::t(QStringLiteral("מסתיים ב-60 יום"))});
    if (past)
        out.contracts.append({QStringLiteral("past"), I18n::t(QStringLiteral("עבר את סוף החוזה"))});
    if (inactive)
        out.contracts.append({QStringLiteral("ended"), I18n::t(QStringLiteral("הסתיימו"))});

    QSet<qint64> everies;
    // Intervals below 2 count as 1, as everyOf does when filtering; otherwise leases with 0 and 1
    // would look like two different intervals.
    for (const Rental &r : page.rentals)
        everies.insert(r.payEvery < 2 ? 1 : r.payEvery);
    if (everies.size() >= 2)
        for (const RentalWords::Every &e : RentalWords::EVERY)
            if (everies.contains(e.months))
                out.everies.append({e.months, I18n::t(e.name.toString())});

    return out;
}
