/*
 * Starts each server step of the sign-in screen as a detached task and reports its end by a
 * signal. The public methods only capture their arguments and a shared pointer to this object; the
 * static coroutines do the work. They pass the step through SignInSteps::outcomeOf, which turns a
 * failure into an Outcome value, so the signal is emitted after a refusal too.
 */
#include "Core/ui/auth/SignInModel.h"

#include "Core/ui/AppModel.h"

namespace {
const QString NEW_CODE_SENT = QStringLiteral("נשלח קוד חדש");

// The second step's code mailed again; where it went is not shown.
Task<void> mailNewMfaCode(AppModel *model)
{
    auto sending = SignInSteps::sendMfaCode(*model);
    co_await std::move(sending);
}
} // namespace

SignInModel::SignInModel(AppModel &app) : app(app)
{
}

SignInModel::~SignInModel() = default;

void SignInModel::sendCode(QString address)
{
    // Needs an object already owned by a shared_ptr; on any other, shared_from_this() throws
    // std::bad_weak_ptr.
    std::shared_ptr<SignInModel> self = shared_from_this();
    app.detached([self, address] { return sending(self, address); });
}

void SignInModel::checkEmailCode(QString address, QString code)
{
    std::shared_ptr<SignInModel> self = shared_from_this();
    app.detached([self, address, code] { return checking(self, address, code); });
}

void SignInModel::checkSecondFactor(QString code)
{
    std::shared_ptr<SignInModel> self = shared_from_this();
    // The absent address is what makes checking() take the second-factor branch.
    app.detached([self, code] { return checking(self, std::nullopt, code); });
}

void SignInModel::resendCode(std::optional<QString> address)
{
    std::shared_ptr<SignInModel> self = shared_from_this();
    app.detached([self, address] { return resending(self, address); });
}

void SignInModel::login(QString address, QString secret)
{
    AppModel *model = &app;
    std::shared_ptr<SignInModel> self = shared_from_this();
    app.detached([self, model, address, secret] {
        return signingIn(self, [model, address, secret] { return model->login(address, secret, false); });
    });
}

void SignInModel::demo(QString kind)
{
    AppModel *model = &app;
    std::shared_ptr<SignInModel> self = shared_from_this();
    app.detached([self, model, kind] {
        return signingIn(self, [model, kind] { return model->demoLogin(kind); });
    });
}

// Static, with self as a parameter, so that the coroutine's own frame keeps the object alive
// across co_await.
Task<void> SignInModel::sending(std::shared_ptr<SignInModel> self, QString address)
{
    AppModel *model = &self->app;
    auto running = SignInSteps::outcomeOf([model, address] { return SignInSteps::sendCode(*model, address); });
    const Outcome sent = co_await std::move(running);
    Q_EMIT self->codeSent(address, sent);
}

Task<void> SignInModel::checking(std::shared_ptr<SignInModel> self, std::optional<QString> address, QString code)
{
    AppModel *model = &self->app;
    // A cancel leaves the outcome as it was.
    auto running = SignInSteps::outcomeOf([model, address, code]() -> Task<void> {
        // verifySecondFactor() also enters the application once the code is accepted, so the phase
        // may have changed before checked is emitted.
        if (!address)
            return SignInSteps::verifySecondFactor(*model, code);
        return model->codeVerify(*address, code, std::nullopt);
    });
    const Outcome outcome = co_await std::move(running);
    // The code goes back with the outcome so that a receiver can tell whether its field still
    // holds it.
    Q_EMIT self->checked(code, outcome);
}

Task<void> SignInModel::resending(std::shared_ptr<SignInModel> self, std::optional<QString> address)
{
    AppModel *model = &self->app;
    // A cancel shows nothing.
    auto running = SignInSteps::outcomeOf([model, address]() -> Task<void> {
        if (address)
            return SignInSteps::sendCode(*model, *address);
        return mailNewMfaCode(model);
    });
    const Outcome sent = co_await std::move(running);
    // An outcome neither done nor refused, such as a cancel, gets no toast, yet resent is still
    // emitted below.
    if (sent.done())
        model->toast(NEW_CODE_SENT);
    else if (sent.refused())
        model->toast(sent.message);
    Q_EMIT self->resent();
}

Task<void> SignInModel::signingIn(std::shared_ptr<SignInModel> self, std::function<Task<void>()> signIn)
{
    // A cancel leaves no failure to show.
    auto running = SignInSteps::outcomeOf(signIn);
    const Outcome signedIn = co_await std::move(running);
    Q_EMIT self->signedIn(signedIn);
}
