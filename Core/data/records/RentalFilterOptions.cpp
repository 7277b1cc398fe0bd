/*
 * Works out which choices the filter bar offers for a page, leaving out most facets that could not
 * divide its leases. rentalLeaseFacts() gathers in one pass what occurs among the leases, and
 * rentalFilterOptions() turns those facts, or the ones already held by the page's index, into
 * pairs of value and translated label. The values must be those applyRentalFilter() compares with.
 */
#include "Core/data/records/RentalFilterOptions.h"

#include "Core/data/I18n.h"
#include "Core/data/records/RentalFilter.h"
#include "Core/data/records/RentalsPageIndex.h"
#include "Core/data/records/RentalWords.h"

#include <QSet>

#include <algorithm>

RentalLeaseFacts rentalLeaseFacts(const QList<Rental> &rentals)
{
    RentalLeaseFacts out;
    QSet<QString> kindsSeen;
    for (const Rental &r : rentals) {
        out.someWithout = out.someWithout || r.buildingId.isEmpty();
        // Kinds keep the order of first appearance. Comparing with the last one added spares the
        // set lookup through a run of leases of the same kind.
        if (!r.kind.isEmpty() && (out.kinds.isEmpty() || out.kinds.constLast() != r.kind) && !kindsSeen.contains(r.kind)) {
            kindsSeen.insert(r.kind);
            out.kinds.append(r.kind);
        }
        if (!r.payMethod.isEmpty())
            out.methods.insert(r.payMethod);
        // Anything below 2 becomes 1, so 0 and 1 don't count as two different intervals.
        out.everies.insert(r.payEvery < 2 ? 1 : r.payEvery);
        out.inactive = out.inactive || !r.active;
        out.ending = out.ending || (r.active && r.endsInDays.has_value());
        out.past = out.past || (r.active && r.pastEnd);
    }
    return out;
}

RentalFilterOptions rentalFilterOptions(const RentalsPage &page)
{
    RentalFilterOptions out;

    const RentalsPageIndex *index = rentalsIndexOf(page);
    // `made` is filled only without an index and must outlive the reference below, which binds to
    // it or to the index's facts without copying.
    const RentalLeaseFacts made = index ? RentalLeaseFacts() : rentalLeaseFacts(page.rentals);
    const RentalLeaseFacts &facts = index ? index->facts : made;
    const bool someWithout = facts.someWithout;
    const QStringList &kinds = facts.kinds;
    const QSet<QString> kindsSeen(kinds.cbegin(), kinds.cend());
    const QSet<QString> &methods = facts.methods;
    const QSet<qint64> &everies = facts.everies;
    const bool inactive = facts.inactive;
    const bool ending = facts.ending;
    const bool past = facts.past;

    // Buildings: worth a drop-down only with two choices or more.
    QList<std::pair<QString, QString>> buildings;
    for (const RentalBuilding &b : page.buildings)
        buildings.append({b.id, b.name.isEmpty() ? b.address : b.name});
    if (someWithout)
        buildings.append({RENTAL_NO_BUILDING.toString(), I18n::t(QStringLiteral("ללא בניין"))});
    // One building is a choice only if some lease has none: that makes two entries. With no
    // buildings at all the list stays empty.
    if (!page.buildings.isEmpty() && buildings.size() >= 2)
        out.buildings = buildings;

    for (const RentalFilStatus &s : RENTAL_FIL_STATUSES)
        out.statuses.append({s.value.toString(), I18n::t(s.label.toString())});
    if (!page.drafts.isEmpty())
        out.statuses.append({QStringLiteral("draft"), I18n::t(QStringLiteral("טיוטה"))});

    // Kinds: the known ones in table order, then the typed ones by name.
    if (kinds.size() >= 2) {
        for (const RentalWords::Entry &e : RentalWords::KINDS)
            if (kindsSeen.contains(e.key.toString()))
                out.kinds.append({e.key.toString(), I18n::t(e.label.toString())});
        QStringList custom;
        // Typed kinds are in no table, so they serve as their own label, untranslated.
        for (const QString &k : kinds)
            if (!RentalWords::isKnownKind(k))
                custom.append(k);
        const QCollator collator = rentalNameCollator();
        std::stable_sort(custom.begin(), custom.end(),
                         [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        for (const QString &k : custom)
            out.kinds.append({k, k});
    }

    // The count includes methods the table doesn't know, but only those in the table are offered,
    // in its order.
    if (methods.size() >= 2)
        for (const RentalWords::Entry &e : RentalWords::METHODS)
            if (methods.contains(e.key.toString()))
                out.methods.append({e.key.toString(), I18n::t(e.label.toString())});

    // "active" and "ended" appear together, and only if some lease is not active; otherwise
    // "active" would keep every lease.
    if (inactive)
        out.contracts.append({QStringLiteral("active"), I18n::t(QStringLiteral("פעילים"))});
    if (ending)
        out.contracts.append({QStringLiteral("ending"), I18n::t(QStringLiteral("מסתיים ב-60 יום"))});
    if (past)
        out.contracts.append({QStringLiteral("past"), I18n::t(QStringLiteral("עבר את סוף החוזה"))});
    if (inactive)
        out.contracts.append({QStringLiteral("ended"), I18n::t(QStringLiteral("הסתיימו"))});

    // Offered in table order, and only for intervals that occur on the page.
    if (everies.size() >= 2)
        for (const RentalWords::Every &e : RentalWords::EVERY)
            if (everies.contains(e.months))
                out.everies.append({e.months, I18n::t(e.name.toString())});

    return out;
}
