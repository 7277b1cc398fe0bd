#pragma once

#include "Core/data/records/Rental.h"
#include "Core/data/records/RentalFilter.h"
#include "Core/data/records/RentalInput.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/ui/FeatureStore.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// The rentals area of the open business: its page of rentals, the offer to
// switch the area on while it is off, and what its screens hand to each other.
class RentalsStore : public FeatureStore
{
    Q_OBJECT

public:
    explicit RentalsStore(AppModel &app);

    // ---- Observed fields ----
    const std::optional<RentalsPage> &rentals() const { return rentals_; }
    void setRentals(std::optional<RentalsPage> value);
    const std::optional<RentalOffer> &rentalOffer() const { return rentalOffer_; }
    void setRentalOffer(std::optional<RentalOffer> value);

    // The words of a failed read while no page is held (cleared by the next
    // read's success, or a page set).
    const std::optional<QString> &rentalsError() const { return rentalsError_; }

    void loadRentals(bool force);
    // A screen of another area shows the business's leases (the client page's
    // rental tabs): the page is read when the area is on and none is held.
    void leasesShown();
    // A screen of another area opens a lease to renew it (the alerts' renewal
    // row): its pane opens the renewal sheet once it has loaded that lease.
    void renewWhenOpened(QString leaseId) { handOver_.renewNext = std::move(leaseId); }
    // One lease read afresh (readLease) for the field that shows what it owes
    // (FeatureStore::readFor): `got` gets it, or none when the read failed.
    void leaseFor(QString leaseId, QObject *field, std::function<void(std::optional<Rental> lease)> got);
    void loadRentalOffer();
    void closeRentalOffer();
    // Switches the area on or off on the server, then reloads what it shows.
    Task<void> setRentalsOn(bool on);
    // What the screens hand to each other, not observed (readers look at it when
    // they redraw): the lease the rental form opens (none: a new lease), the
    // starting values of the next new lease, and the last known leases and drafts
    // (kept from every page the store takes), for the screens that show them while
    // the rentals page is read again (the client page's rental tabs and tenant
    // switch).
    struct HandOver
    {
        std::optional<Rental> edit;
        std::optional<RentalOffer> prefill;
        std::optional<QList<Rental>> known;
        std::optional<QList<RentalDraft>> knownDrafts;
        // The lease a screen last opened for (the alerts, a rental card).
        QString opened;
        // A lease whose renewal sheet its pane opens once it has loaded that lease
        // (and then clears this), when the user may make drafts.
        std::optional<QString> renewNext;
        // The lease last shown or opened in full (a table row, the rental route
        // page after its load, the lease pane after each answer): the pane shows it
        // at once while it reads the lease again.
        std::optional<Rental> one;
        // The lease draft the rental form completes (the draft box's button).
        std::optional<RentalDraft> draft;
        // A building unit chosen for a new lease, and its kind and area; the
        // rental form takes them and clears them.
        struct Unit
        {
            QString address;
            QString name;
            QString id;
            friend bool operator==(const Unit &, const Unit &) = default;
        };
        std::optional<Unit> unit;
        struct UnitKind
        {
            QString kind;
            std::optional<Decimal> size;
            friend bool operator==(const UnitKind &, const UnitKind &) = default;
        };
        std::optional<UnitKind> unitKind;
        // The rentals page's filter and sort as last chosen: the page opens on them
        // again for the rest of the run, as the other lists keep theirs.
        RentalFilter filter;
    };
    HandOver &handOver() { return handOver_; }

    // Forgets what was loaded for the business and what was handed over
    // (AppModel::forgetIta()).
    void forget() override;

Q_SIGNALS:
    void rentalsChanged();
    void rentalOfferChanged();

private:
    qint64 rentalsAt = DISTANT_PAST;
    std::optional<QString> rentalOfferBiz;
    std::optional<RentalsPage> rentals_;
    std::optional<QString> rentalsError_;
    std::optional<RentalOffer> rentalOffer_;
    HandOver handOver_;
};
