#pragma once

#include "Core/Json.h"
#include "Core/data/records/Rental.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// A lease on its way to the server and the small replies around it: the lease
// form's values, a lease the server kept as a draft, the offer to switch the
// rentals area on, the switch itself, the reply of creating a lease, and the
// rent card of a document.

// The lease form. A default-made input is the blank form of a new lease.
struct RentalInput
{
    QString clientId;
    QString address;
    QString description;
    QString rent; // decimal text as typed
    bool rentIncludesVat = false;
    qint64 payDay = 1;
    QString payMethod = QStringLiteral("transfer");
    QString startsOn;
    QString endsOn;
    QString guaranteeKind;
    QString guaranteeAmount;
    QString guaranteeUntil;
    QString type = QStringLiteral("tax_invoice");
    bool autoDraft = true;
    bool remind = true;
    QString unitId;
    QString firstMonth;
    QString openDebt;
    QString kind;
    QString sizeM2;
    QString draftId; // the draft this input completes
    qint64 payEvery = 1;

    // The form of an existing lease. The unit, the first month, the opening
    // debt and the draft id stay empty, so an update made from it does not send them.
    static RentalInput of(const Rental &r);

    // The body of creating or updating a lease; amounts go as the texts the form holds.
    JObj json() const;

    friend bool operator==(const RentalInput &, const RentalInput &) = default;
};

// A lease the server stored as a draft because required details were missing.
struct RentalDraft
{
    QString id;
    QString clientId;
    QString clientName;
    QStringList missing; // keys of the missing input fields
    RentalInput data;

    static RentalDraft of(const JObj &o);

    // The Hebrew names of the fields a draft can miss.
    static const QHash<QString, QString> &miss();

    // "חסרים: " and the translated names of the missing fields.
    QString missText() const;

    friend bool operator==(const RentalDraft &, const RentalDraft &) = default;
};

// The offer to switch the rentals area on for a tenant found in the rent documents.
struct RentalOffer
{
    QString clientId;
    QString clientName;
    qint64 docs = 0;
    bool invoices = false;
    QString rent; // a JSON string only
    qint64 payDay = 0;
    QString startsOn;
    QString type;

    static RentalOffer of(const JObj &o);

    // The sentence of the offer card; he: the interface language is Hebrew.
    QString text(bool he) const;

    friend bool operator==(const RentalOffer &, const RentalOffer &) = default;
};

// The reply of reading or setting the rentals-area switch.
struct RentalSwitch
{
    bool on = false;
    std::optional<RentalOffer> offer;

    static RentalSwitch of(const JObj &o);
};

// The reply of creating a lease: the lease, or the draft kept instead.
struct RentalSaved
{
    std::optional<Rental> rental;
    std::optional<RentalDraft> draft;

    static RentalSaved of(const JObj &o);
};

// The rent card of a document: its lease and the month it counts for.
struct RentalDocCard
{
    std::optional<Rental> rental;
    QString period;       // "doc" → "period"
    bool counted = false; // the document counts toward a month of the lease
    bool moved = false;   // the month was set by hand

    static RentalDocCard of(const JObj &o);
};

// A decimal member as plain text (compacted, no grouping); empty when absent.
QString rentalDecimalText(const JObj &o, QAnyStringView name);
