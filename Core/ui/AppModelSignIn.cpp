// The ways to sign in here: password, demonstration account, mailed code (the
// browser's ways are Core/ui/auth/BrowserSignIn's).
#include "Core/data/api/AccountApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppModelFields.h"

#include "Core/data/Measure.h"
#include "Core/data/SessionStore.h"
#include "Core/ui/AppModelSupport.h"
#include "Core/ui/home/GuideStore.h"

// ---- Password, demonstration and code ----

// What every sign-in does after its event: clears the note, keeps the second-factor
// methods, then `mfa` or on to the resolution.
void AppModel::Fields::acceptLogin(const QStringList &mfaMethods, bool mfaRequired)
{
    setSignInNote(std::nullopt);
    setMfaMethods(mfaMethods);
    if (mfaRequired)
        setPhase(Phase::mfa);
    else
        q.enter();
}

Task<void> AppModel::login(QString identifier, QString password, bool afterSignUp)
{
    Q_UNUSED(afterSignUp);
    const QString key = identifier.trimmed();
    auto signingIn = api.client<AccountApi>().login(key, password, false);
    const LoginAnswer answer = co_await std::move(signingIn);
    measure.event(QStringLiteral("login"), QStringLiteral("password"));
    store.setEmail(key);
    d->acceptLogin(answer.mfaMethods, answer.mfaRequired);
}

Task<void> AppModel::demoLogin(std::optional<QString> kind)
{
    auto signingIn = api.client<AccountApi>().demoLogin(kind);
    const LoginAnswer answer = co_await std::move(signingIn);
    measure.event(QStringLiteral("login"), QStringLiteral("demo"));
    d->acceptLogin(answer.mfaMethods, answer.mfaRequired);
}

Task<void> AppModel::codeVerify(QString email, QString code, std::optional<QString> carry)
{
    auto verifying = api.client<AccountApi>().codeVerify(email, code);
    const std::pair<LoginAnswer, bool> answer = co_await std::move(verifying);
    const bool created = answer.second;
    if (created) {
        measure.event(QStringLiteral("sign_up"), QStringLiteral("email"));
        d->newAccount_ = true;
    } else {
        measure.event(QStringLiteral("login"), QStringLiteral("code"));
    }
    store.setEmail(email.trimmed().toLower());
    d->setSignInNote(std::nullopt);
    d->setMfaMethods(answer.first.mfaMethods);
    d->setAnonWanted(false);
    if (carry)
        GuideStore::of(*this).handOver(*carry);
    if (answer.first.mfaRequired)
        d->setPhase(Phase::mfa);
    else
        enter();
}

// Whether the server offers the demonstration entry (demoAvailable).
Task<void> AppModel::checkDemo()
{
    bool demo = false;
    try {
        auto reading = api.client<AccountApi>().demoOffered();
        demo = co_await std::move(reading);
    } catch (...) {
        AppModelSupport::keepCancellation();
    }
    d->setDemoAvailable(demo);
}
