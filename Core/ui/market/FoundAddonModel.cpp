/*
 * Runs one area switch at a time, with adding_ as both the lock and the state a view reads.
 */
#include "Core/ui/market/FoundAddonModel.h"

FoundAddonModel::FoundAddonModel(AppModel &app) : app(app)
{
}

FoundAddonModel::~FoundAddonModel() = default;

void FoundAddonModel::add(const FoundAddon &addon)
{
    if (adding_)
        return;
    adding_ = addon.id;
    Q_EMIT changed();
    tasks.start([this, addon] { return run(addon); });
}

Task<void> FoundAddonModel::run(FoundAddon addon)
{
    auto switching = addon.add(app);
    const bool ok = co_await std::move(switching);
    // FoundAddon::add() answers false on a cancellation instead of throwing, so the check here is
    // what keeps a cancelled run from signalling.
    if (Async::isCancelled())
        co_return;
    adding_.reset();
    Q_EMIT changed();
    if (ok)
        Q_EMIT added(addon.id);
}
