#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct CheckMinus;
struct LeaseDoc;
struct NewUnit;
struct Rental;
struct RentalDocCard;
struct RentalFile;
struct RentalInput;
struct RentalSaved;
struct RentalSwitch;
struct RentalsPage;

// The landlords' area: leases, their months and files, the tenants' cheques and
// charges. Writes under "/api/rentals" forget the rentals answers after them.
class RentalsApi : public ApiArea, public ApiPeeks<RentalsApi>
{
public:
    using ApiArea::ApiArea;

    // ---- Rentals (Core/data/api/ApiRentals.cpp) ----

    Task<RentalsPage> rentals(QString month); // month "": the current one
    Task<RentalSwitch> rentalSwitch();
    Task<RentalSwitch> setRentalSwitch(bool on);
    Task<void> closeRentalOffer();
    Task<void> deleteRentalUnit(QString id);
    Task<QString> newRentalBuilding(QString name, QString address, QList<NewUnit> units);
    Task<Rental> rental(QString id);
    Task<RentalDocCard> rentalDoc(QString documentId);
    Task<RentalDocCard> setRentalDocMonth(QString documentId, QString period);
    Task<RentalSaved> createRental(RentalInput form);
    Task<RentalSaved> makeTenant(QString clientId);
    // Deletes a lease draft that waits for its missing details.
    Task<void> deleteRentalDraft(QString id);
    Task<Rental> updateRental(QString id, RentalInput form);
    Task<Rental> rentStep(QString id, QString rent, QString from);
    Task<Rental> markRentalMonth(QString id, QString period, QString state); // "paid", "open"
    Task<Rental> endRental(QString id, bool undo);
    Task<std::optional<QByteArray>> rentalFile(QString id);
    Task<void> rentalFileDelete(QString id);
    // The lease renewed: body {"startsOn", "endsOn", "rent", "rentFrom"}.
    Task<Rental> renewRental(QString id, JObj body);
    // A file attached to the lease, sent as it is with its content type.
    Task<RentalFile> addRentalFile(QString id, QString name, QString contentType, QByteArray bytes);

    // ---- Tenants' cheques and charges (Core/data/api/ApiRentalChecks.cpp) ----

    Task<LeaseDoc> createChecksReceipt(QString rentalId);
    Task<Rental> deleteCheck(QString id);
    Task<LeaseDoc> depositCheck(QString id);
    Task<LeaseDoc> returnCheck(QString id); // the document already issued for it, if any
    Task<CheckMinus> minusCheck(QString id, QString reason, bool send);
    Task<Rental> undoCheck(QString id);
    Task<Rental> stopCharge(QString id);
    Task<Rental> deleteCharge(QString id);
    Task<std::optional<QByteArray>> chargeFile(QString id);

    // ---- Tenants' cheque series, cheque edits and extra charges (Core/data/api/ApiTenantChecks.cpp) ----
    Task<Rental> editCheck(QString id, JObj body);
    Task<JObj> readChecks(JObj body); // what a photo of cheques shows
    Task<LeaseDoc> addChecks(QString rentalId, JObj body);
    Task<JObj> readBill(JObj body); // what a bill shows
    Task<LeaseDoc> addCharge(QString rentalId, JObj body);
};
