#pragma once

#include "Core/Decimal.h"
#include "Core/data/records/RentalFilter.h"
#include "Core/data/records/RentalInput.h"
#include "Core/data/records/RentalsPage.h"

#include "Core/data/I18n.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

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

// The lease rows of the table, in order, as positions in shown.all: in the
// grouped form only the leases outside every building.
QList<qsizetype> rentalsLeaseRows(const RentalFilter &filter, const RentalFiltered &shown);

enum class RentalsEmpty {
    None,      // something is listed
    NoRentals, // the business has no lease and no draft yet
    NoMatch,   // the filter leaves nothing; the line offers a reset
};
RentalsEmpty rentalsEmpty(const RentalsPage &page, const RentalFiltered &shown);

// The rent a draft was saved with, when it reads as a number above zero.
std::optional<Decimal> draftRent(const RentalDraft &d);

// The labels of the month's figures, translated, each naming what it counts:
// "צפוי במרץ"; "התקבל עבור מרץ", the month's rent paid (not the month's income,
// which home and the widget show: money taken this month for another month
// counts there, not here); "עוד לא התקבל", the month's rent not in yet, due or
// not (not the open charges, which are what the leases owe late: "באיחור" here,
// the table's "פתוח" per lease); "באיחור". A month that does not read leaves the
// month's name out.
struct RentalsFigureLabels
{
    QString expected;
    QString received;
    QString open;
    QString late;
    friend bool operator==(const RentalsFigureLabels &, const RentalsFigureLabels &) = default;
};
RentalsFigureLabels rentalsFigureLabels(QStringView period);

// The filter bar. A facet's drop-down offers "all" and one entry per offered
// choice; a facet holds at most one choice, so choosing another entry replaces
// it and choosing the chosen one clears it. The chosen entry is a checked item
// of the menu, which draws its mark and tells a reader its state.

// The pill's text: "all" while nothing is chosen or the choice is no longer
// offered, else the chosen entry's label. Translated.
template<class K>
QString rentalDropText(const QString &all, const QList<std::pair<K, QString>> &items, const QSet<K> &sel)
{
    if (sel.isEmpty())
        return I18n::t(all);
    for (const auto &[key, label] : items) {
        if (sel.contains(key))
            return I18n::t(label);
    }
    return I18n::t(all);
}

// One entry of a drop-down's menu: its text, the set choosing it stores and
// whether it is the one chosen now.
template<class K>
struct RentalDropEntry
{
    QString text;
    QSet<K> stores;
    bool chosen = false;
};

// The menu's entries in order: the "all" entry first (a divider follows it),
// then each offered choice.
template<class K>
QList<RentalDropEntry<K>> rentalDropEntries(const QString &all, const QList<std::pair<K, QString>> &items,
                                            const QSet<K> &sel)
{
    QList<RentalDropEntry<K>> out;
    out.append({I18n::t(all), {}, sel.isEmpty()});
    for (const auto &[key, label] : items) {
        const bool on = sel.contains(key);
        out.append({I18n::t(label), on ? QSet<K>() : QSet<K>{key}, on});
    }
    return out;
}

// "מיון: דחיפות (ברירת מחדל)": the sort pill's text, translated; an unknown
// sort reads as the default one.
QString rentalSortText(QStringView sort);

// The sort menu's entries: their texts, the sort each stores and whether it is
// the current one (checked).
struct RentalSortEntry
{
    QString text;
    QString id;
    bool chosen = false;
};
QList<RentalSortEntry> rentalSortEntries(QStringView sort);

// The reset pill shows while a facet narrows the page or the sort is not the
// default one.
bool rentalShowsReset(const RentalFilter &filter);
