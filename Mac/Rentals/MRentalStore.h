#pragma once

#include "Core/data/models/Rental.h"
#include "Core/data/models/RentalInput.h"

#include <QList>

#include <optional>

// The last known leases and rental drafts of the business, kept for the screens
// that show them while the rentals page is being read again (the client page's
// rental tabs and tenant switch). Main thread only; not observed: readers look at
// it when they redraw.
class MRentalStore
{
public:
    static MRentalStore &shared();

    std::optional<Rental> edit;           // the lease the rental form opens; none: a new lease
    std::optional<RentalOffer> prefill;   // starting values of the next new lease
    std::optional<QList<Rental>> known;
    std::optional<QList<RentalDraft>> knownDrafts;
    // The lease a screen last opened for (the alerts, a rental card).
    QString opened;
    // A lease whose renewal sheet its pane opens once it has loaded that lease (and
    // then clears this), when the user may make drafts.
    std::optional<QString> renewNext;
};
