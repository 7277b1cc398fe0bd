/*
 * Runs the picker's step and tracks which business it is for.
 */
#include "Core/ui/auth/PickBusinessModel.h"

#include "Core/ui/auth/SignInSteps.h"

PickBusinessModel::PickBusinessModel(AppModel &app) : app(app)
{
}

PickBusinessModel::~PickBusinessModel() = default;

void PickBusinessModel::pick(const QString &id)
{
    picking_ = id;
    Q_EMIT changed();
    tasks.start("pick", [this, id] { return run(id); });
}

Task<void> PickBusinessModel::run(QString id)
{
    auto picking = SignInSteps::pickBusiness(app, id);
    co_await std::move(picking);
    // After a pick of "a" and then "b", the run for "a" finds "b" here and must leave it.
    if (Async::isCancelled() || picking_ != id)
        co_return;
    picking_.reset();
    Q_EMIT changed();
}
