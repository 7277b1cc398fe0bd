#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/data/records/RentalMonth.h"

#include <QString>

#include <optional>

// A tenant's cheque and an extra charge passed on to the tenant, as a lease
// carries them ("checks" and "charges"). Every change is a server call that
// answers with a whole new lease, so these are never edited in place.

// Identity: id.
struct RentalCheck
{
    QString id;
    QString bank;
    QString branch;
    QString account;
    QString number;
    QString date; // YYYY-MM-DD
    Decimal amount;
    QString period; // the rent month it pays
    // "wait", "deposited", "returned"; anything else is shown as waiting.
    QString status;
    QString statusOn;
    std::optional<RentalDoc> doc;        // issued on deposit
    std::optional<RentalDoc> receiptDoc; // records the cheque
    std::optional<RentalDoc> minusDoc;   // reverses the receipt of a returned cheque

    static RentalCheck of(const JObj &o);
    friend bool operator==(const RentalCheck &, const RentalCheck &) = default;
};

// Identity: id.
struct RentalCharge
{
    QString id;
    QString kind; // "water", "arnona", "other"
    QString name;
    Decimal amount; // the bill's total
    Decimal share;  // the tenant's share in percent
    Decimal due;    // the tenant's part, as the server computed it
    QString periodText;
    // "now": a separate document at once; anything else joins the rent of
    // `month` (of every month from it when monthly, until stoppedOn).
    QString how;
    bool monthly = false;
    QString month;
    QString stoppedOn;
    QString fileName;
    QString fileType;
    std::optional<RentalDoc> doc;

    static RentalCharge of(const JObj &o);
    friend bool operator==(const RentalCharge &, const RentalCharge &) = default;
};
