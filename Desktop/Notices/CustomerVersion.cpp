/*
 * Answers whether the running build falls below the server's minimum version, taken with the mode
 * that came with it; a build set by a test replaces the real one in every answer.
 */
#include "Desktop/Notices/CustomerVersion.h"

#include "Core/ui/AppStores.h"
#include "Core/ui/notices/NoticesStore.h"
#include "Desktop/Platform/DesktopStartup.h"

namespace CustomerVersion {
namespace {

std::optional<QString> &testBuild()
{
    static std::optional<QString> value;
    return value;
}

bool belowIn(const AppModel &app, const QString &mode)
{
    // While no minimum is known both questions answer no.
    const auto &min = AppStores::of(app).notices().minVersion();
    return min && min->mode == mode && min->below(build());
}

} // namespace

QString build()
{
    return testBuild() ? *testBuild() : appBuild();
}

void setBuildForTests(std::optional<QString> value)
{
    testBuild() = std::move(value);
}

bool blocked(const AppModel &app)
{
    return belowIn(app, QStringLiteral("block"));
}

bool nudged(const AppModel &app)
{
    return belowIn(app, QStringLiteral("nudge"));
}

} // namespace CustomerVersion
