/*
 * Runs the server calls behind one charge's sheet. stop() and remove() share write(), which must
 * get past begin() before it hands runWrite() a task returning the success text and a callback
 * carrying the new lease. fetchBill() skips begin() and uses its own flag, fetching_.
 */
#include "Core/ui/rentals/RentalChargeModel.h"

#include "Core/data/api/RentalsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/rentals/RentalChargeLogic.h"

RentalChargeModel::RentalChargeModel(AppModel &app, RentalCharge g) : CheckWriteModel(app), g(std::move(g)) {}

bool RentalChargeModel::canEdit() const
{
    return app.hasPermission(QStringLiteral("documents.draft"));
}

void RentalChargeModel::stop(OnLease done)
{
    write(true, std::move(done));
}

void RentalChargeModel::remove(OnLease done)
{
    write(false, std::move(done));
}

void RentalChargeModel::write(bool stopping, OnLease done)
{
    if (!begin())
        return;
    RentalsApi *api = &apiOf<RentalsApi>(app);
    // The task captures the id and the api pointer by value, so its body reads no member of this
    // model.
    runWrite([api, id = g.id, stopping, done = std::move(done)]() -> Task<Written> {
        auto call = stopping ? api->stopCharge(id) : api->deleteCharge(id);
        const Rental lease = co_await std::move(call);
        co_return Written{stopping ? QStringLiteral("החיוב הופסק") : QStringLiteral("החיוב נמחק"), [done, lease] { done(lease); }};
    });
}

void RentalChargeModel::fetchBill(Saver save)
{
    if (fetching_)
        return;
    fetching_ = true;
    const QString name = chargeBillName(g);
    tasks.start([this, name, save = std::move(save)]() -> Task<void> {
        try {
            auto reading = apiOf<RentalsApi>(app).chargeFile(g.id);
            const std::optional<QByteArray> bytes = co_await std::move(reading);
            // Cleared before the cancellation test, because an early exit with the flag set would
            // block later fetches.
            fetching_ = false;
            if (Async::isCancelled())
                co_return;
            if (!bytes) {
                app.toast(QStringLiteral("הקובץ לא נמצא"));
                co_return;
            }
            // Runs inside the try, so an exception from save is handled like a failed read.
            save(*bytes, name);
        } catch (...) {
            fetching_ = false;
            if (const auto text = mtErr(std::current_exception()))
                app.toast(*text);
        }
    });
}
