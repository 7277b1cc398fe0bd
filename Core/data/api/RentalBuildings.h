#pragma once

#include "Core/data/DataLayer.h"

#include "Core/Task.h"

#include <QString>

class RentalsApi;

// The writes of the landlords' buildings that the server answers without a
// record of their own, sent through the API client's transport (which forgets
// the rentals answers after each). Ids go into the path through ApiCore::enc().
namespace RentalBuildings {

// Turns a lease's address into a building of `units` units, the lease in the
// unit named `unit`; the new building's id ("" when the answer has none).
Task<QString> make(RentalsApi &api, QString rentalId, QString name, qint64 units, QString unit);
// Adds one unit to a building; an empty floor for a building without floors.
Task<void> addUnit(RentalsApi &api, QString buildingId, QString name, QString kind, QString sizeM2, QString floor);
Task<void> updateUnit(RentalsApi &api, QString unitId, QString name, QString kind, QString sizeM2, QString floor);

} // namespace RentalBuildings
