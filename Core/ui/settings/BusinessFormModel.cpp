/*
 * Runs one business set-up at a time as a detached task that shares ownership of the model, then
 * reports the outcome by signals.
 */
#include "Core/ui/settings/BusinessFormModel.h"

#include "Core/ui/AppModel.h"

BusinessFormModel::BusinessFormModel(AppModel &app) : app(app)
{
}

BusinessFormModel::~BusinessFormModel() = default;

void BusinessFormModel::submit(BusinessSetup::Details details)
{
    if (busy_)
        return;
    busy_ = true;
    Q_EMIT changed();
    // Requires that a shared_ptr already owns the model; otherwise this throws.
    std::shared_ptr<BusinessFormModel> self = shared_from_this();
    app.detached([self, details] { return run(self, details); });
}

Task<void> BusinessFormModel::run(std::shared_ptr<BusinessFormModel> self, BusinessSetup::Details details)
{
    auto running = BusinessSetup::run(self->app, std::move(details));
    const BusinessSetup::Outcome outcome = co_await std::move(running);
    if (outcome.kind == BusinessSetup::Outcome::Kind::cancelled)
        co_return;
    // Cleared before the signals, so a slot that answers ended() can submit again at once.
    self->busy_ = false;
    Q_EMIT self->changed();
    Q_EMIT self->ended(outcome);
}
