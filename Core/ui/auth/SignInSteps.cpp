#include "Core/ui/auth/SignInSteps.h"

#include "Core/data/ApiException.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/AccountApi.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"

namespace SignInSteps {

namespace {
// The one way the code's second step is sent: the server mails the code.
const QString MFA_METHOD = QStringLiteral("email");
} // namespace

Task<Outcome> outcomeOf(std::function<Task<void>()> step)
{
    Outcome out;
    try {
        auto running = step();
        co_await std::move(running);
        out.kind = Outcome::Kind::done;
    } catch (const ApiException &e) {
        out.kind = Outcome::Kind::refused;
        out.message = userMessage(e);
    } catch (...) {
        // A cancel leaves nothing to show.
    }
    co_return out;
}

Task<void> sendCode(AppModel &app, QString address)
{
    auto sending = apiOf<AccountApi>(app).codeSend(address);
    co_await std::move(sending);
}

Task<QString> sendMfaCode(AppModel &app)
{
    auto sending = apiOf<AccountApi>(app).sendMfaEmail();
    QString where = co_await std::move(sending);
    co_return where;
}

Task<void> mailMfaCode(AppModel &app)
{
    try {
        auto sending = apiOf<AccountApi>(app).sendMfaEmail();
        co_await std::move(sending);
    } catch (...) {
        // Where the code went, and whether it went, are not shown.
    }
}

Task<void> verifySecondFactor(AppModel &app, QString code)
{
    auto verifying = apiOf<AccountApi>(app).verifyMfa(code, MFA_METHOD);
    co_await std::move(verifying);
    app.enter();
}

Task<void> pickBusiness(AppModel &app, QString businessId)
{
    try {
        auto selecting = apiOf<SettingsApi>(app).selectBusiness(businessId);
        co_await std::move(selecting);
        app.reenter(std::nullopt);
    } catch (const ApiException &e) {
        app.toast(userMessage(e));
    } catch (...) {
        // A cancel (the picker went away) shows nothing.
    }
}

} // namespace SignInSteps
