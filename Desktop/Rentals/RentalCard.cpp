/*
 * Resolves a lease id to a screen and hands it to the router, while the choice of tab travels
 * separately through nextClientTab(), set before the navigation.
 */
#include "Desktop/Rentals/RentalCard.h"

#include "Core/ui/AppStores.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Screens/ClientTab.h"
#include "Desktop/Screens/MRouter.h"

#include <algorithm>

void mOpenRentalCard(AppModel &app, MRouter &router, const std::optional<QList<Rental>> &rentals,
                     const QString &rentalId, const QString &section, bool replace)
{
    RentalsStore::HandOver &store = AppStores::of(app).rentals().handOver();
    store.opened = rentalId;
    // A given list is used alone, even an empty one; the known leases serve only when no list is
    // given.
    const QList<Rental> list = rentals ? *rentals : store.known.value_or(QList<Rental>());
    const auto found = std::find_if(list.begin(), list.end(), [&rentalId](const Rental &r) { return r.id == rentalId; });
    MScreen to = MScreen::rental(rentalId);
    // A lease without a client stays on its own screen and leaves the next tab untouched.
    if (found != list.end() && !found->clientId.isEmpty()) {
        nextClientTab() = section == u"contract" ? QStringLiteral("lease")
                               : section == u"checks" ? QStringLiteral("checks")
                                                       : QStringLiteral("rent");
        to = MScreen::client(found->clientId);
    }
    if (replace)
        router.replace(to);
    else
        router.go(to);
}
