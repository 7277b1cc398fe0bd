/*
 * Runs the password steps as tasks detached on the app and reports their results by signals. Each
 * task holds a shared pointer to the model, which therefore lives until the task ends; the model
 * must already be owned by a std::shared_ptr when a step is started, or shared_from_this() throws.
 */
#include "Core/ui/settings/PasswordModel.h"

#include "Core/ui/AppModel.h"

PasswordModel::PasswordModel(AppModel &app) : app(app)
{
}

PasswordModel::~PasswordModel() = default;

void PasswordModel::change(bool byCode, QString proof, std::function<QString()> fresh, bool hadPassword)
{
    std::shared_ptr<PasswordModel> self = shared_from_this();
    // The arguments are passed by value into the coroutine, which keeps its own copies across its
    // waits.
    app.detached([self, byCode, proof, fresh, hadPassword] { return changing(self, byCode, proof, fresh, hadPassword); });
}

void PasswordModel::sendCode()
{
    std::shared_ptr<PasswordModel> self = shared_from_this();
    app.detached([self] { return sending(self); });
}

void PasswordModel::checkCode(QString code)
{
    std::shared_ptr<PasswordModel> self = shared_from_this();
    app.detached([self, code] { return checking(self, code); });
}

Task<void> PasswordModel::changing(std::shared_ptr<PasswordModel> self, bool byCode, QString proof,
                                   std::function<QString()> fresh, bool hadPassword)
{
    auto running = PasswordSteps::change(self->app, byCode, proof, fresh);
    const PasswordSteps::Changed outcome = co_await std::move(running);
    if (!outcome.ok) {
        Q_EMIT self->changeFailed(outcome.failure);
        co_return;
    }
    // Told before the follow-up work begins; `settled` comes once that is over. A failed change
    // emits neither.
    Q_EMIT self->changed();
    auto after = PasswordSteps::changed(self->app, hadPassword, outcome.revoked);
    co_await std::move(after);
    Q_EMIT self->settled();
}

Task<void> PasswordModel::sending(std::shared_ptr<PasswordModel> self)
{
    auto running = PasswordSteps::sendCode(self->app);
    const PasswordSteps::CodeSent sent = co_await std::move(running);
    Q_EMIT self->codeSent(sent);
}

Task<void> PasswordModel::checking(std::shared_ptr<PasswordModel> self, QString code)
{
    auto running = PasswordSteps::checkCode(self->app, code);
    const PasswordSteps::CodeChecked checked = co_await std::move(running);
    // The code goes back with its result, so the receiver can tell which one was checked.
    Q_EMIT self->codeChecked(code, checked);
}
