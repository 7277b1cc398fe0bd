#pragma once

#include "Core/LocalDate.h"

#include <QSet>
#include <QString>

#include <optional>
#include <utility>

// The filter of the bank-transactions list and the query text the server reads
// it from. The status, classification and type selectors are the list screen's
// own keys, passed through unchanged.
struct CashFilter
{
    QString period;              // "month", "6m", "12m", "year", "range", "all"; others mean three months
    std::optional<QString> from; // first day of a custom range, YYYY-MM-DD
    std::optional<QString> to;   // last day of a custom range
    QSet<QString> accounts;      // CashAccount ids; empty means all
    QString status;
    QString cls;
    QString type;
    QString q; // the user's search text

    // First and last day of the period as seen on the given day.
    std::pair<std::optional<QString>, std::optional<QString>> range(const LocalDate &today) const;

    // The query without a leading "?", parts joined by "&"; empty when nothing is set.
    QString query(const LocalDate &today) const;

    friend bool operator==(const CashFilter &, const CashFilter &) = default;
};
