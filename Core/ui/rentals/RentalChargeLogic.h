#pragma once

#include "Core/data/records/RentalCheck.h"

#include <QList>
#include <QString>
#include <QStringView>

// The rules of one extra charge's sheet: its detail rows, the line that says how
// it is collected, what the user may do with it and the name its bill is offered
// under. Pure functions; the texts come out translated.

struct ChargeDetail
{
    QString title; // Hebrew source text of the row's label
    QString value; // shown as it is

    friend bool operator==(const ChargeDetail &, const ChargeDetail &) = default;
};

// "<month name> <year>" of a text beginning "yyyy-MM"; empty when shorter than that.
QString chargeMonthText(QStringView period);
// How the charge is collected: a separate document, every month from or until a
// month, or with the rent of a month.
QString chargeCollection(const RentalCharge &g);
// The tenant's share in plain digits ("75", "66.67"), then "% · " and the part in money.
QString chargeShareLine(const RentalCharge &g);
// The bill amount, the tenant's share (below 100 only), the period (when given) and
// the collection line, in that order.
QList<ChargeDetail> chargeDetails(const RentalCharge &g);

struct ChargeActions
{
    bool stop = false;      // a monthly charge that still runs
    bool remove = false;    // the red delete text
    bool closeOnly = false; // read-only: only "סגירה"

    friend bool operator==(const ChargeActions &, const ChargeActions &) = default;
};
ChargeActions chargeActions(const RentalCharge &g, bool canEdit);

// The bill's name for the save panel: no folders, nothing hidden.
QString chargeBillName(const RentalCharge &g);
