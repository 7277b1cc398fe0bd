/*
 * Decodes leases from JSON in a single pass and answers a few questions about a decoded lease.
 * Rental::of walks the members once, picking the field by the length of the name and then by its
 * spelling, and hands the year strip, the months and the short lists to other decoders. A missing
 * member leaves its field as constructed, and an unknown one is skipped. The methods what,
 * whatEvery and rentAt then read the filled lease without changing it, while the equality operator
 * compares a chosen set of fields.
 */
#include "Core/data/models/Rental.h"

#include "Core/data/I18n.h"
#include "Core/data/models/RecordCursor.h"
#include "Core/data/models/RecordSupport.h"
#include "Core/data/models/RentalWords.h"

#include <algorithm>

using Records::decimal;

namespace {

// The status strip: its object elements give the four parallel lists, made at
// their full length and filled in place (a lease's strip is a dozen months, and
// the page has thousands of leases).
void readLeaseStrip(Rental &r, const JsonCursor &year)
{
    // A value that is not an array leaves all four lists untouched.
    if (!year.isArr())
        return;
    const qsizetype count = year.size();
    r.year.resize(count);
    r.yearPay.resize(count);
    r.yearBefore.resize(count);
    r.yearMarked.resize(count);
    // The pointers are taken after all four resizes, because resizing can move a list's storage.
    // Nothing may resize these lists while the loop below writes through the pointers.
    std::pair<QString, QString> *cells = r.year.data();
    QString *pays = r.yearPay.data();
    bool *befores = r.yearBefore.data();
    QString *marks = r.yearMarked.data();
    qsizetype made = 0;
    for (qsizetype k = 0; k < count; ++k) {
        const JsonCursor e = year.at(k);
        if (!e.isObj())
            continue;
        // Writing goes to made, not to k, so skipped elements leave no gap. For an object, a null
        // and another object, count is 3, the objects land at 0 and 1, and the lists are cut to 2
        // at the end.
        std::pair<QString, QString> &cell = cells[made];
        const qsizetype members = e.size();
        // The members of an element may come in any order. One that is missing leaves the blank or
        // false that resize put there, so an index still refers to the same element in all four
        // lists.
        for (qsizetype i = 0; i < members; ++i) {
            const QByteArrayView name = e.nameAt(i);
            const JsonCursor v = e.valueAt(i);
            if (Records::is(name, "period"))
                cell.first = v.text();
            else if (Records::is(name, "status"))
                cell.second = v.text();
            else if (Records::is(name, "pay"))
                pays[made] = v.text();
            else if (Records::is(name, "before"))
                befores[made] = v.boolValue();
            else if (Records::is(name, "marked"))
                marks[made] = v.text();
        }
        ++made;
    }
    if (made == 0) {
        // Empty as a list never filled is, with no room held: Qt compares lists of
        // plain values with memcmp, which must not be handed the null data of one
        // against the empty room of the other.
        r.year = {};
        r.yearPay = {};
        r.yearBefore = {};
        r.yearMarked = {};
    } else if (made < count) {
        r.year.resize(made);
        r.yearPay.resize(made);
        r.yearBefore.resize(made);
        r.yearMarked.resize(made);
    }
}

} // namespace

RentStep RentStep::of(const JObj &o)
{
    return {o.text("from"), decimal(o, "rent")};
}

RentalFile RentalFile::of(const JObj &o)
{
    RentalFile f;
    f.id = o.text("id");
    f.name = o.text("name");
    f.type = o.text("contentType");
    f.size = Records::integer(o, "size");
    return f;
}

Rental Rental::of(const JObj &o)
{
    // One pass over the members the lease sends, in their order (see
    // Core/JsonCursor.h), each read as its getter would read it by name.
    using Records::is;
    Rental r;
    const JsonCursor row(o);
    const qsizetype count = row.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArrayView name = row.nameAt(i);
        const JsonCursor v = row.valueAt(i);
        // Splitting on length first spares most of the text comparisons. A name must stand under
        // the case for its exact length: "payEvery" has eight letters, and under another case its
        // test could never match.
        switch (name.size()) {
        case 2:
            if (is(name, "id"))
                r.id = v.text();
            break;
        case 4:
            if (is(name, "rent"))
                r.rent = v.dec().value_or(Decimal());
            else if (is(name, "type"))
                r.type = v.text();
            else if (is(name, "year"))
                readLeaseStrip(r, v);
            else if (is(name, "open"))
                r.open = v.dec().value_or(Decimal());
            else if (is(name, "kind"))
                r.kind = v.text();
            break;
        case 5:
            if (is(name, "month")) {
                // Without an object, month stays empty; code that uses it, such as statusOf in
                // RentalFilter.cpp, tests for that before reading the month.
                if (v.isObj())
                    r.month = RentalMonth::of(v);
            } else if (is(name, "files")) {
                r.files = Records::rowsOf<RentalFile>(v);
            } else if (is(name, "floor")) {
                r.floor = v.text();
            } else if (is(name, "rents")) {
                r.rents = Records::rowsOf<RentStep>(v);
            }
            break;
        case 6:
            if (is(name, "payDay")) {
                // A value that is not a number leaves payDay at its initial value instead of
                // resetting it to zero.
                if (const auto d = v.dec())
                    r.payDay = d->toLong();
            } else if (is(name, "endsOn")) {
                r.endsOn = v.text();
            } else if (is(name, "remind")) {
                r.remind = v.boolValue();
            } else if (is(name, "active")) {
                r.active = v.boolValue();
            } else if (is(name, "months")) {
                if (v.isArr()) {
                    // Room is reserved for the whole array, but elements that are not objects are
                    // dropped, so the list can end up shorter.
                    r.months.reserve(v.size());
                    for (qsizetype k = 0; k < v.size(); ++k) {
                        if (const JsonCursor e = v.at(k); e.isObj())
                            r.months.append(RentalMonth::of(e));
                    }
                }
            } else if (is(name, "unitId")) {
                r.unitId = v.text();
            } else if (is(name, "sizeM2")) {
                r.sizeM2 = v.dec();
            } else if (is(name, "checks")) {
                r.checks = Records::rowsOf<RentalCheck>(v);
            }
            break;
        case 7:
            if (is(name, "address"))
                r.address = v.text();
            else if (is(name, "endedOn"))
                r.endedOn = v.text();
            else if (is(name, "pastEnd"))
                r.pastEnd = v.boolValue();
            else if (is(name, "charges"))
                r.charges = Records::rowsOf<RentalCharge>(v);
            break;
        case 8:
            if (is(name, "clientId"))
                r.clientId = v.text();
            else if (is(name, "startsOn"))
                r.startsOn = v.text();
            else if (is(name, "typeName"))
                r.typeName = v.text();
            else if (is(name, "unitName"))
                r.unitName = v.text();
            else if (is(name, "openDebt"))
                r.openDebt = v.dec().value_or(Decimal());
            else if (is(name, "payEvery")) {
                const std::optional<Decimal> every = v.dec();
                // Intervals below 2 and values that are not numbers all become 1: 3 stays 3, while
                // 0, -2 and null give 1. Code that looks for a longer interval can therefore test
                // for 2 or more.
                r.payEvery = every && every->toLong() >= 2 ? every->toLong() : 1;
            }
            break;
        case 9:
            if (is(name, "payMethod"))
                r.payMethod = v.text();
            else if (is(name, "autoDraft"))
                r.autoDraft = v.boolValue();
            else if (is(name, "countFrom"))
                r.countFrom = v.text();
            else if (is(name, "nextMonth"))
                r.nextMonth = v.text();
            break;
        case 10:
            if (is(name, "clientName")) {
                r.clientName = v.text();
            } else if (is(name, "endsInDays")) {
                // Left empty when there is no number. matchesContract takes the mere presence of a
                // value, whatever its size, as the sign of an active lease that is ending.
                if (const auto d = v.dec())
                    r.endsInDays = d->toLong();
            } else if (is(name, "buildingId")) {
                r.buildingId = v.text();
            } else if (is(name, "firstMonth")) {
                r.firstMonth = v.text();
            }
            break;
        case 11:
            if (is(name, "description"))
                r.description = v.text();
            else if (is(name, "monthAmount"))
                r.monthAmount = v.dec().value_or(Decimal());
            break;
        case 12:
            if (is(name, "buildingName"))
                r.buildingName = v.text();
            else if (is(name, "termStartsOn"))
                r.termStartsOn = v.text();
            break;
        case 13:
            if (is(name, "guaranteeKind"))
                r.guaranteeKind = v.text();
            break;
        case 14:
            if (is(name, "guaranteeUntil"))
                r.guaranteeUntil = v.text();
            break;
        case 15:
            if (is(name, "rentIncludesVat"))
                r.rentIncludesVat = v.boolValue();
            else if (is(name, "guaranteeAmount"))
                r.guaranteeAmount = v.dec();
            break;
        default:
            break;
        }
    }
    return r;
}

// Names the rented place as address and unit, leaving out empty parts: "Main St 5" and "Flat 2"
// give "Main St 5 · Flat 2", and with neither the result is empty.
QString Rental::what() const
{
    QStringList parts;
    if (!address.isEmpty())
        parts.append(address);
    // The unit's name wins, and the free description stands in when the name is empty. Both are
    // members of this lease, so the reference binds to one of them and no copy is made.
    const QString &unit = unitName.isEmpty() ? description : unitName;
    if (!unit.isEmpty())
        parts.append(unit);
    return parts.join(u" · ");
}

// Extends what() with the wording for the payment interval. A monthly lease adds nothing, and
// neither does an interval for which everyName returns an empty name, so no separator is left
// hanging.
QString Rental::whatEvery() const
{
    QStringList parts;
    const QString label = what();
    if (!label.isEmpty())
        parts.append(label);
    if (payEvery >= 2) {
        const QString name = RentalWords::everyName(payEvery);
        if (!name.isEmpty())
            parts.append(I18n::t(name));
    }
    return parts.join(u" · ");
}

// Gives the rent of the latest step that starts at or before the period. With steps of 4000 from
// "2024-01" and 4500 from "2024-07", the period "2024-05" gives 4000 and "2024-07" gives 4500,
// while "2023-12" precedes both and falls back to the lease's own rent. The comparison is on text,
// so it relies on year-first, zero-padded values.
Decimal Rental::rentAt(QStringView period) const
{
    // Sorting a copy leaves the lease's own list in the order it was sent, which this const method
    // could not change anyway.
    QList<RentStep> sorted = rents;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const RentStep &a, const RentStep &b) { return a.from < b.from; });
    // The stable sort keeps steps with an equal start in their listed order, so reading from the
    // back makes the one listed later win.
    for (auto it = sorted.crbegin(); it != sorted.crend(); ++it)
        if (QStringView(it->from) <= period)
            return it->rent;
    return rent;
}

// Equality covers just the fields named here. Two leases that differ solely in clientName, rent or
// open compare equal, so a new field takes part only once it is added to this list.
bool operator==(const Rental &a, const Rental &b)
{
    return a.id == b.id && a.files == b.files && a.months == b.months && a.autoDraft == b.autoDraft
        && a.remind == b.remind && a.active == b.active && a.endsOn == b.endsOn && a.pastEnd == b.pastEnd
        && a.rents == b.rents && a.termStartsOn == b.termStartsOn && a.kind == b.kind && a.sizeM2 == b.sizeM2
        && a.floor == b.floor && a.checks == b.checks && a.charges == b.charges && a.payMethod == b.payMethod
        && a.payEvery == b.payEvery && a.month == b.month && a.yearBefore == b.yearBefore
        && a.yearMarked == b.yearMarked;
}
