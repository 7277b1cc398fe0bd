#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/data/records/Rental.h"
#include "Core/data/records/RentalInput.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The rentals page of one month (GET /api/rentals[?month=YYYY-MM]): the leases,
// the month's totals, the alerts, the reminder settings, the buildings with their
// units and the lease drafts.

// One alert of the page. Identity: key. No equality.
struct RentalAlert
{
    QString key; // parts separated by ":"
    // "late", "ended", "check", "checks_last"; anything else: the lease ends in `days` days.
    QString kind;
    QString rentalId;
    QString clientName;
    QString address;
    QString period;
    qint64 days = 0;
    Decimal amount;
    bool debt = false; // a late sum that is the lease's previous debt
    QString checkId;
    QString number;

    static RentalAlert of(const JObj &o);

    // The third ":"-separated part of the key (the end date of an alert about a
    // lease's end); empty when the key has fewer than three parts.
    QString endsOn() const;
};

// A unit of a building. Identity: id.
struct RentalUnit
{
    QString id;
    QString name;
    QString rentalId; // the lease in the unit
    QString kind;
    std::optional<Decimal> sizeM2;
    QString floor;

    static RentalUnit of(const JObj &o);
    friend bool operator==(const RentalUnit &, const RentalUnit &) = default;
};

// A building with its units and its own totals for the month. Identity: id.
struct RentalBuilding
{
    QString id;
    QString name;
    QString address;
    QList<RentalUnit> units;
    qint64 rented = 0;
    Decimal expected;
    Decimal received;
    Decimal open;
    Decimal late;
    qint64 lateCount = 0;

    static RentalBuilding of(const JObj &o);
    friend bool operator==(const RentalBuilding &, const RentalBuilding &) = default;
};

struct RentalsPageIndex;

// No equality, no identity.
struct RentalsPage
{
    QList<Rental> rentals;
    QString period; // "month" → "period"
    Decimal expected;
    Decimal received;
    Decimal open;
    Decimal late;
    QList<RentalAlert> alerts;
    bool remindOn = false;     // "reminders" → "on"
    QList<qint64> remindSteps; // "reminders" → "steps": the elements written as whole numbers
    QList<RentalBuilding> buildings;
    QList<RentalDraft> drafts;
    // What the thread pool worked out over the leases beside the decoding
    // (RentalsPageIndex.h), for the list to open without going over them all
    // again; none for a page made otherwise, and ignored once the leases changed.
    std::shared_ptr<const RentalsPageIndex> index;

    static RentalsPage of(const JObj &o);
};
