#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/RentalInput.h"
#include "Desktop/Components/MOfferCard.h"

class AppModel;
class MRouter;

// The home screen's offer to switch the rentals area on, for a business that
// already issues rent documents. Adding turns the area on and opens the rental
// form for a new lease, starting from the offer; "לא עכשיו" and the close icon
// tell the server not to offer again. The home screen decides when it shows.
class MRentalOfferCard : public MOfferCard
{
    Q_OBJECT

public:
    MRentalOfferCard(AppModel &app, MRouter &router, RentalOffer offer, QWidget *parent = nullptr);
    ~MRentalOfferCard() override;

    const RentalOffer &offer() const { return o; }
    void add();

private:
    AppModel &app;
    MRouter &router;
    RentalOffer o;
    TaskScope tasks;
};
