// The landlords' buildings: a building made from a lease's address, and the
// units added to a building or changed in it. Every write is under
// "/api/rentals", so the transport forgets the rentals answers after it.

#include "Core/data/api/RentalBuildings.h"

#include "Core/Json.h"
#include "Core/data/Http.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/data/api/Writes.h"

namespace RentalBuildings {

Task<QString> make(RentalsApi &api, QString rentalId, QString name, qint64 units, QString unit)
{
    const JObj body = obj({{"name", name}, {"units", units}, {"unit", unit}});
    auto call = api.http().post(Writes::makeBuilding, u"/api/rentals/" + ApiCore::enc(rentalId) + u"/building", body);
    const JObj answer = co_await std::move(call);
    co_return answer.text("buildingId");
}

Task<void> addUnit(RentalsApi &api, QString buildingId, QString name, QString kind, QString sizeM2, QString floor)
{
    const JObj body = obj({{"name", name}, {"kind", kind}, {"sizeM2", sizeM2}, {"floor", floor}});
    auto call = api.http().post(Writes::addUnit, u"/api/rentals/buildings/" + ApiCore::enc(buildingId) + u"/units",
                                body);
    co_await std::move(call);
}

Task<void> updateUnit(RentalsApi &api, QString unitId, QString name, QString kind, QString sizeM2, QString floor)
{
    const JObj body = obj({{"name", name}, {"kind", kind}, {"sizeM2", sizeM2}, {"floor", floor}});
    auto call = api.http().put(Writes::updateUnit, u"/api/rentals/units/" + ApiCore::enc(unitId), body);
    co_await std::move(call);
}

} // namespace RentalBuildings
