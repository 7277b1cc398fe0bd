#include "Desktop/Support/AccountWatch.h"

#include "Core/ui/AppModel.h"
#include "Core/ui/support/StaffAdmin.h"
#include "Core/ui/support/SupportChat.h"

#include <QList>
#include <QPointer>

namespace AccountWatch {
namespace {

// The model being watched; the program has one for the whole process.
QPointer<AppModel> &watched()
{
    static QPointer<AppModel> model;
    return model;
}

QList<std::function<void()>> &resets()
{
    static QList<std::function<void()>> list;
    return list;
}

void clear()
{
    for (const auto &reset : resets())
        reset();
    StaffAdmin::shared().reset();
    SupportChat::shared().forget();
}

} // namespace

void start(AppModel &app)
{
    if (watched() == &app)
        return;
    watched() = &app;
    // Queued: by the time it runs the new phase is in place.
    QObject::connect(&app, &AppModel::phaseChanged, &app, [model = &app] {
        if (model->phase() != Phase::ready)
            clear();
    }, Qt::QueuedConnection);
}

void addReset(std::function<void()> reset)
{
    resets().append(std::move(reset));
}

bool watching(const AppModel &app)
{
    return watched() == &app;
}

} // namespace AccountWatch
