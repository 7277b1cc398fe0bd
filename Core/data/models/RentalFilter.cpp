/*
 * Narrows a page of leases to those a filter keeps, sorts them and supplies totals to match.
 * applyRentalFilter tests the leases with keeps, chooses drafts by a rule of their own, sorts, and
 * then either copies the page's totals or sums them from the kept leases. RentalFilter::pruned is
 * a separate step that returns a copy of the filter without building and draft choices the data no
 * longer offers; applyRentalFilter does not call it.
 */
#include "Core/data/models/RentalFilter.h"

#include "Core/data/I18n.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <functional>

// Builds the ordering used for names. Case is ignored and runs of digits compare as numbers, so
// "Flat 2" comes before "Flat 10". When no language is set, Hebrew ordering applies.
QCollator rentalNameCollator()
{
    QString lang = I18n::lang();
    if (lang.isEmpty())
        lang = QStringLiteral("he");
    QCollator c{QLocale(lang)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    c.setNumericMode(true);
    return c;
}

namespace {

QString buildingKey(const Rental &r)
{
    // Leases without a building share one key, so the filter can choose them as if they were a
    // building; pruned and the option list use the same key.
    return r.buildingId.isEmpty() ? RENTAL_NO_BUILDING.toString() : r.buildingId;
}

// The status of the lease's month on the page; empty for a lease that is not
// active or has no month, so that no chosen status keeps it.
QString statusOf(const Rental &r)
{
    return r.active && r.month ? r.month->status : QString();
}

// The states overlap: an active lease with endsInDays set matches both "active" and "ending". A
// state not listed here matches no lease.
bool matchesContract(const Rental &r, const QString &state)
{
    if (state == u"active")
        return r.active;
    if (state == u"ending")
        return r.active && r.endsInDays.has_value();
    if (state == u"past")
        return r.active && r.pastEnd;
    if (state == u"ended")
        return !r.active;
    return false;
}

qint64 everyOf(const Rental &r)
{
    return r.payEvery < 2 ? 1 : r.payEvery;
}

// A lease has to pass all six facets, while within a facet one matching choice is enough. An empty
// facet lets everything through, so an empty filter keeps every lease.
bool keeps(const Rental &r, const RentalFilter &f, const QSet<QString> &monthStatuses)
{
    if (!f.buildings.isEmpty() && !f.buildings.contains(buildingKey(r)))
        return false;
    if (!f.statuses.isEmpty()) {
        // monthStatuses is the chosen set without "draft". If "draft" was the sole choice the set
        // is empty and no lease is kept, leaving room for the drafts alone; the outer test on
        // f.statuses is what tells this apart from no status choice at all.
        if (monthStatuses.isEmpty() || !monthStatuses.contains(statusOf(r)))
            return false;
    }
    if (!f.kinds.isEmpty() && !f.kinds.contains(r.kind))
        return false;
    if (!f.methods.isEmpty() && !f.methods.contains(r.payMethod))
        return false;
    if (!f.contracts.isEmpty()
        && std::none_of(f.contracts.cbegin(), f.contracts.cend(),
                        [&](const QString &s) { return matchesContract(r, s); }))
        return false;
    if (!f.everies.isEmpty() && !f.everies.contains(everyOf(r)))
        return false;
    return true;
}

Decimal monthRent(const Rental &r)
{
    return r.month ? r.month->amount : r.monthAmount;
}

qint64 lateDaysOf(const Rental &r)
{
    return r.month ? r.month->lateDays : 0;
}

QString endKey(const Rental &r)
{
    // These keys are text that sorts after ordinary year-first dates, so active leases with no end
    // date follow the dated ones and inactive leases come last.
    if (!r.active)
        return QStringLiteral("9999-99-99");
    return r.endsOn.isEmpty() ? QStringLiteral("9998-99-99") : r.endsOn;
}

void sortRentals(QList<Rental> &list, const QString &sort)
{
    const QCollator collator = rentalNameCollator();
    const auto byName = [&](const Rental &a, const Rental &b) {
        return collator.compare(a.clientName, b.clientName) < 0;
    };
    // The comparators capture the collator and byName by reference, which holds because the sort
    // runs before this function returns.
    std::function<bool(const Rental &, const Rental &)> before;
    if (sort == u"open_desc") {
        before = [&](const Rental &a, const Rental &b) {
            if (a.open != b.open)
                return a.open > b.open;
            if (lateDaysOf(a) != lateDaysOf(b))
                return lateDaysOf(a) > lateDaysOf(b);
            return byName(a, b);
        };
    } else if (sort == u"rent_desc" || sort == u"rent_asc") {
        const bool desc = sort == u"rent_desc";
        // desc is captured by value because it lives in this branch, and the branch has ended by
        // the time the sort below calls the comparator.
        before = [&, desc](const Rental &a, const Rental &b) {
            const Decimal ra = monthRent(a);
            const Decimal rb = monthRent(b);
            if (ra != rb)
                return desc ? ra > rb : ra < rb;
            return byName(a, b);
        };
    } else if (sort == u"name") {
        before = byName;
    } else if (sort == u"address") {
        before = [&](const Rental &a, const Rental &b) {
            const int c = collator.compare(a.what(), b.what());
            return c != 0 ? c < 0 : byName(a, b);
        };
    } else if (sort == u"payday") {
        before = [&](const Rental &a, const Rental &b) {
            return a.payDay != b.payDay ? a.payDay < b.payDay : byName(a, b);
        };
    } else if (sort == u"ends") {
        before = [&](const Rental &a, const Rental &b) {
            const QString ka = endKey(a);
            const QString kb = endKey(b);
            return ka != kb ? ka < kb : byName(a, b);
        };
    } else {
        // An unknown or empty sort name keeps the order the leases already have on the page.
        return;
    }
    std::stable_sort(list.begin(), list.end(), before);
}

} // namespace

// Counts facets in use, not choices: "late" and "wait" together count as 1. The sort order is not
// counted, so a filter that merely sorts gives 0 and keeps the page's own totals.
int RentalFilter::activeCount() const
{
    return int(!buildings.isEmpty()) + int(!statuses.isEmpty()) + int(!kinds.isEmpty())
         + int(!methods.isEmpty()) + int(!contracts.isEmpty()) + int(!everies.isEmpty());
}

RentalFilter RentalFilter::pruned(const QList<Rental> &rentals, const QList<RentalBuilding> &blds,
                                  const QList<RentalDraft> &drafts) const
{
    RentalFilter out = *this;
    QSet<QString> ids;
    for (const RentalBuilding &b : blds)
        ids.insert(b.id);
    const bool someWithout =
        std::any_of(rentals.cbegin(), rentals.cend(), [](const Rental &r) { return r.buildingId.isEmpty(); });
    // A building choice survives if its id is still on the page; the no-building choice survives
    // while at least one lease lacks a building.
    out.buildings.removeIf([&](const QString &v) {
        return !((v == RENTAL_NO_BUILDING && someWithout) || ids.contains(v));
    });
    if (drafts.isEmpty())
        out.statuses.remove(QStringLiteral("draft"));
    return out;
}

RentalFiltered applyRentalFilter(const RentalsPage &page, const RentalFilter &filter)
{
    RentalFiltered out;
    const int n = filter.activeCount();
    QSet<QString> monthStatuses = filter.statuses;
    monthStatuses.remove(QStringLiteral("draft"));
    const bool draftsWanted = filter.statuses.contains(QStringLiteral("draft"));

    for (const Rental &r : page.rentals)
        if (keeps(r, filter, monthStatuses))
            out.rentals.append(r);

    if (n == 0) {
        // Drafts show when nothing is filtered, or when "draft" is chosen and no building,
        // contract or interval is. Choosing just a kind therefore hides them, while "draft" plus a
        // kind shows the drafts of that kind.
        out.drafts = page.drafts;
    } else if (draftsWanted && filter.buildings.isEmpty() && filter.contracts.isEmpty()
               && filter.everies.isEmpty()) {
        for (const RentalDraft &d : page.drafts)
            if ((filter.kinds.isEmpty() || filter.kinds.contains(d.data.kind))
                && (filter.methods.isEmpty() || filter.methods.contains(d.data.payMethod)))
                out.drafts.append(d);
    }

    sortRentals(out.rentals, filter.sort);

    // With no facet in use the page's own totals are taken over, not summed again from its leases.
    if (n == 0) {
        out.expected = page.expected;
        out.received = page.received;
        out.open = page.open;
        out.late = page.late;
        return out;
    }
    for (const Rental &r : out.rentals) {
        // A lease without a month, or whose month is covered, stays in the list but adds nothing
        // to the totals.
        if (!r.month || r.month->covered)
            continue;
        const RentalMonth &m = *r.month;
        if (!page.period.isEmpty() && m.period != page.period)
            continue;
        out.expected += m.amount;
        out.received += m.paid;
        if (m.status == u"late") {
            // A late month of 5000 with 2000 paid adds 3000; one paid in full or beyond adds
            // nothing, so late is never lowered.
            const Decimal unpaid = m.amount - m.paid;
            if (unpaid > Decimal())
                out.late += unpaid;
        }
    }
    const Decimal open = out.expected - out.received;
    // The difference is taken on the sums and held at zero when more was received than expected.
    out.open = open > Decimal() ? open : Decimal();
    return out;
}
