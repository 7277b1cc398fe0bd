#pragma once

#include "Core/data/records/Rental.h"
#include "Core/data/records/RentalInput.h"

#include <QString>
#include <QStringList>

#include <optional>

// The rent card of a document: its title, the tag of the month it pays, and the
// months it may be moved to.

// The opening debt's name: "חוב מלפני {0}" of the lease's first month (its
// firstMonth, else the month of countFrom), "חוב קודם" when there is none;
// translated.
QString rentDebtTitle(const Rental &x);

// The document's month in the lease's ledger, when there is one.
std::optional<RentalMonth> docCardMonth(const RentalDocCard &c);

// "שכר דירה · מרץ 2025" (or the debt's name), translated.
QString docCardTitle(const RentalDocCard &c);

// The tag of the document's month: paid in full, or the part still missing
// (red when late); none: the month's status chip stands instead.
struct DocCardTag
{
    QString text; // translated and filled
    bool late = false;
    bool paid = false;
    friend bool operator==(const DocCardTag &, const DocCardTag &) = default;
};
std::optional<DocCardTag> docCardTag(const RentalMonth &m);

// The months the document may be moved to: the tracked months before the lease
// was counted, then every month from the first counted one to three months past
// the last.
QStringList docMoveMonths(const RentalDocCard &c);
