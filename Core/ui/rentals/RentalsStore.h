#pragma once

#include "Core/data/models/RentalInput.h"
#include "Core/data/models/RentalsPage.h"
#include "Core/ui/FeatureStore.h"

#include <QString>

#include <optional>

// The rentals area of the open business: its page of rentals, and the offer to
// switch the area on while it is off.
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

    void loadRentals(bool force);
    void loadRentalOffer();
    void closeRentalOffer();
    // Switches the area on or off on the server, then reloads what it shows.
    Task<void> setRentalsOn(bool on);
    // Forgets what was loaded for the business (AppModel::forgetIta()).
    void forget();

Q_SIGNALS:
    void rentalsChanged();
    void rentalOfferChanged();

private:
    qint64 rentalsAt = DISTANT_PAST;
    std::optional<QString> rentalOfferBiz;
    std::optional<RentalsPage> rentals_;
    std::optional<RentalOffer> rentalOffer_;
};
