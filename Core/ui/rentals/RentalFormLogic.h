#pragma once

#include "Core/data/records/Rental.h"
#include "Core/data/records/RentalInput.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Core/ui/rentals/RentLogic.h"

#include <QString>
#include <QStringView>

#include <optional>

// The rules of the rental form, free of widgets: which document a property kind
// gets, how the form starts from what the other rentals screens handed over,
// when it may be saved and what it sends.

// The document type of a lease: a receipt for a flat or for an exempt dealer,
// a tax invoice-receipt for any other property.
QString rfKindType(QStringView kind, bool patur);

// One of the four document types of a lease.
bool rfKnownType(QStringView type);

// A document type the business may issue: every known type, but an exempt
// dealer issues neither tax invoices nor tax invoice-receipts.
bool rfTypeAllowed(QStringView type, bool patur);

// A number as the form reads it: the marks of direction and every "," dropped,
// blanks trimmed, then a plain decimal ("." the only separator); nothing when it
// does not read so.
std::optional<Decimal> rfNumber(QStringView text);

// How a form starts: the values to edit and, for an edit, the lease they came
// from (none: a new lease or a draft to complete).
struct RentalFormStart
{
    RentalInput input;
    std::optional<Rental> base;
};

// The values of editing this lease: its form, with the first tracked month (the
// month it is counted from when it has none) and its opening debt (empty for none).
RentalFormStart rfEditStart(const Rental &lease);

// The start of a form for the route's lease id, taken from the hand-over in this
// order: the stored lease when it is this id's (left in place); else a draft to
// complete (taken out, its type repaired for the business); else a new lease,
// from the unit, its kind and size and the offer (each taken out).
RentalFormStart rfStart(const QString &id, RentalsStore::HandOver &handOver, bool patur);

// The months the form offers as the lease's first counted month: those the start
// date offers (mtFirstMonths), and before them, for an edited lease whose own first
// month lies further back than they reach, the months from that one on. Saving an
// older lease never moves its first month for a bound that only limits new choices.
FirstMonths rfFirstMonths(const RentalInput &input, const std::optional<Rental> &base);

// The first month the lease is counted from: the chosen one while it is among
// the months offered, else the month those months preset.
QString rfFirstMonth(const RentalInput &input, const std::optional<Rental> &base);

// Saving is offered once a tenant is chosen; an edit needs an address, a rent
// above zero and a start date as well.
bool rfCanSave(const RentalInput &input, bool editing);

// The copy that is sent: amounts without "," and trimmed, texts trimmed, the
// effective first month, "0" for no opening debt.
RentalInput rfNormalised(const RentalInput &input, const std::optional<Rental> &base);
