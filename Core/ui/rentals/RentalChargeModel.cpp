#include "Core/ui/rentals/RentalChargeModel.h"

#include "Core/data/UserMessage.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/rentals/RentalChargeLogic.h"
#include "Core/ui/rentals/RentalsStore.h"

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
    tasks.start([this, stopping, done = std::move(done)]() -> Task<void> {
        try {
            auto call = stopping ? apiOf<RentalsApi>(app).stopCharge(g.id) : apiOf<RentalsApi>(app).deleteCharge(g.id);
            const Rental lease = co_await std::move(call);
            AppStores::of(app).rentals().setRentals(std::nullopt);
            if (Async::isCancelled())
                co_return;
            setBusy(false);
            done(lease);
            app.toast(stopping ? QStringLiteral("החיוב הופסק") : QStringLiteral("החיוב נמחק"));
        } catch (...) {
            failed(std::current_exception());
        }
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
            fetching_ = false;
            if (Async::isCancelled())
                co_return;
            if (!bytes) {
                app.toast(QStringLiteral("הקובץ לא נמצא"));
                co_return;
            }
            save(*bytes, name);
        } catch (...) {
            fetching_ = false;
            if (const auto text = mtErr(std::current_exception()))
                app.toast(*text);
        }
    });
}
