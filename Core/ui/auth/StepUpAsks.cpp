/*
 * Runs the server calls behind the step-up prompts as coroutines in one task scope. The mail runs
 * under a task name, which lets it be cancelled alone, while code checks and password steps start
 * without one. Both of those look at the cancel state after their last wait and before they call
 * back.
 */
#include "Core/ui/auth/StepUpAsks.h"

#include "Core/data/ApiException.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/AccountApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppModelWrites.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/auth/SignInSteps.h"

StepUpAsks::StepUpAsks(AppModel &app, QObject *parent) : QObject(parent), app(app) {}

StepUpAsks::~StepUpAsks() = default;

void StepUpAsks::sendCode()
{
    tasks.start("sending", [this] { return SignInSteps::mailMfaCode(app); });
}

void StepUpAsks::stopSending()
{
    tasks.cancel("sending");
}

void StepUpAsks::verify(QString code, std::function<void(const Checked &)> done)
{
    tasks.start([this, code = std::move(code), done = std::move(done)] { return verifyTask(code, done); });
}

Task<void> StepUpAsks::verifyTask(QString code, std::function<void(const Checked &)> done)
{
    // Starts as neither accepted nor refused, and a failure that is not the server's answer leaves
    // it so; done() still gets it.
    Checked out;
    try {
        auto checking = apiOf<AccountApi>(app).verifyMfa(code, QStringLiteral("email"));
        co_await std::move(checking);
        out.ok = true;
    } catch (const ApiException &e) {
        out.refused = userMessage(e);
    } catch (...) {
        // Not the server's answer (a cancel, say): nothing to show.
    }
    // The catch-all above swallows a cancel too, so without this test done() would run after the
    // scope was cancelled.
    if (Async::isCancelled())
        co_return;
    done(out);
}

void StepUpAsks::password(QString typed, std::function<void()> done)
{
    // The typed password goes on into the step alone, not kept in the starter.
    tasks.start([this, typed = std::move(typed), done = std::move(done)]() mutable {
        return passwordTask(std::move(typed), std::move(done));
    });
}

Task<void> StepUpAsks::passwordTask(QString typed, std::function<void()> done)
{
    try {
        auto stepping = apiOf<AccountApi>(app).stepUp(typed);
        // Emptied before the wait, so this frame does not hold the password while the request is
        // under way.
        typed.clear();
        co_await std::move(stepping);
    } catch (const ApiException &e) {
        if (!Async::isCancelled())
            app.toast(userMessage(e));
        co_return;
    } catch (...) {
        co_return;
    }
    // Stays empty when the read fails; done() still follows, since the step-up itself succeeded.
    std::optional<Me> user;
    try {
        auto reading = apiOf<AccountApi>(app).me();
        user = co_await std::move(reading);
    } catch (...) {
        // The user record stays as it was.
    }
    if (Async::isCancelled())
        co_return;
    if (user)
        AppModelWrites(app).setMe(std::move(*user));
    done();
}
