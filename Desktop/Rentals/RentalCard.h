#pragma once

#include "Core/data/records/Rental.h"

#include <QList>
#include <QString>

#include <optional>

class AppModel;
class MRouter;

// Opens a lease where it is handled: remembers the id in the rentals store's hand
// over, finds the lease in `rentals` (else among the known ones) and opens its
// client's page on the tab of the section ("contract" → "lease", "checks" →
// "checks", anything else → "rent"), pushed or in place of the top; a lease not
// found opens on its own screen.
void mOpenRentalCard(AppModel &app, MRouter &router, const std::optional<QList<Rental>> &rentals,
                     const QString &rentalId, const QString &section, bool replace);
