#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/data/records/RentalCheck.h"
#include "Core/data/records/RentalMonth.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// One lease as the server sends it: tenant, what is let, terms, state, rent
// ledger, the status strip of recent months, files, rent changes, cheques and
// extra charges. Only ever made by decoding; a newer copy replaces it whole.

// A change of rent from a month on.
struct RentStep
{
    QString from; // its first seven characters are the month
    Decimal rent;

    static RentStep of(const JObj &o);
    friend bool operator==(const RentStep &, const RentStep &) = default;
};

// A file attached to the lease; its bytes are fetched by id. Identity: id.
struct RentalFile
{
    QString id;
    QString name;
    QString type; // "contentType" on the wire
    qint64 size = 0;

    static RentalFile of(const JObj &o);
    friend bool operator==(const RentalFile &, const RentalFile &) = default;
};

// Identity: id. Equality compares only the fields a view keyed by leases
// depends on (see operator==).
struct Rental
{
    QString id;
    QString clientId;
    QString clientName;
    QString address;
    QString description;
    Decimal rent; // the base rent
    bool rentIncludesVat = false;
    Decimal monthAmount;
    qint64 payDay = 1;
    QString payMethod;
    QString startsOn;
    QString endsOn;
    QString endedOn;
    QString guaranteeKind;
    std::optional<Decimal> guaranteeAmount;
    QString guaranteeUntil;
    QString type; // the document type issued for the rent
    QString typeName;
    bool autoDraft = false;
    bool remind = false;
    bool active = false;
    std::optional<qint64> endsInDays;
    std::optional<RentalMonth> month;
    QList<std::pair<QString, QString>> year; // the status strip: (period, status)
    Decimal open;
    QList<RentalMonth> months;
    QList<RentalFile> files;
    QString buildingId;
    QString buildingName;
    QString unitId;
    QString unitName;
    QString floor;
    QString countFrom; // a date or a month; its first seven characters are the month
    QString firstMonth;
    Decimal openDebt;
    QString termStartsOn;
    bool pastEnd = false;
    QList<RentStep> rents;
    QString kind; // unit kind key, or a free kind
    std::optional<Decimal> sizeM2;
    QString nextMonth;
    QList<RentalCheck> checks;
    QList<RentalCharge> charges;
    qint64 payEvery = 1; // months per payment, never below 1
    // The strip's other facts, index for index with `year`.
    QStringList yearPay;
    QList<bool> yearBefore;
    QStringList yearMarked; // a text here, unlike the flag of a ledger month

    static Rental of(const JObj &o);

    // The short label: the address and the unit name (or the description),
    // those not empty, joined by " · ".
    QString what() const;
    // what() followed by the translated name of the payment period when the
    // lease is paid less often than monthly.
    QString whatEvery() const;
    // The rent in force in a month: the latest-starting rent change that does
    // not start after the period, compared as texts; the base rent otherwise.
    Decimal rentAt(QStringView period) const;

    friend bool operator==(const Rental &a, const Rental &b);
};
