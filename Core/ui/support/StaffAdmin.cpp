/*
 * Keeps a staff flag together with the id of the user it was read for. boot() records that id
 * before its request and compares it afterwards, and on() compares it with the current user once
 * more, so a former user's flag does not count.
 */
#include "Core/ui/support/StaffAdmin.h"

#include "Core/Assign.h"
#include "Core/Json.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/support/SupportReads.h"

StaffAdmin &StaffAdmin::shared()
{
    static StaffAdmin *one = new StaffAdmin; // lives for the process
    return *one;
}

void StaffAdmin::setAdmin(bool value)
{
    assignChanged(*this, flag, value, &StaffAdmin::adminChanged);
}

Task<void> StaffAdmin::boot(AppModel &app)
{
    const QString who = app.me() ? app.me()->userId : QString();
    if (who_ != who) {
        reset();
        who_ = who;
    }
    if (who.isEmpty())
        co_return;
    const std::optional<bool> remembered = SupportReads::rememberedStaff(app);
    // A remembered false is an answer too and ends here; only an empty optional leads to the
    // server.
    if (remembered) {
        if (who_ == who)
            setAdmin(*remembered);
        co_return;
    }
    try {
        auto call = SupportReads::staff(app);
        const bool staff = co_await std::move(call);
        if (who_ == who)
            setAdmin(staff);
    } catch (const CancelledError &) {
        // Caught ahead of the general handler, which would turn a cancel into a false flag.
        throw;
    } catch (...) {
        if (who_ == who)
            setAdmin(false);
    }
}

bool StaffAdmin::on(const AppModel &app) const
{
    const QString user = app.me() ? app.me()->userId : QString();
    return flag && !who_.isEmpty() && who_ == user;
}

void StaffAdmin::reset()
{
    setAdmin(false);
    who_.clear();
}

void StaffAdmin::start(AppModel &app)
{
    AppModel *model = &app;
    tasks.start("boot", [this, model] { return boot(*model); });
}

QString StaffAdmin::adminUrl(const AppModel &app)
{
    return app.serverUrl() + QStringLiteral("/admin");
}
