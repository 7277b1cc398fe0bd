/*
 * Awaits one rental request and swallows whatever it throws, so a caller sees an empty optional
 * and never an exception from the read.
 */
#include "Core/ui/rentals/LeaseRead.h"

#include "Core/data/api/RentalsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"

Task<std::optional<Rental>> readLease(AppModel &app, QString leaseId)
{
    std::optional<Rental> fetched;
    try {
        auto reading = apiOf<RentalsApi>(app).rental(leaseId);
        fetched = co_await std::move(reading);
    } catch (...) {
        fetched.reset();
    }
    co_return fetched;
}
