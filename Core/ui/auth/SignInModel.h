#pragma once

#include "Core/ui/auth/SignInSteps.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class AppModel;

// The sign-in screen's steps that speak to the server: a code mailed to an address,
// a code checked (the e-mail code, or the second step's), a new code asked for, and a
// sign-in that leaves the screen when it succeeds (a password, a demo account). Each
// runs in the application model's scope, past the screen that started it (a step that
// succeeds moves the phase, which replaces the screen under it), and holds the model
// until it ends; its outcome comes back by a signal, which the screen applies only
// while the field it concerns still holds the value the step started with.
//
//   auto m = std::make_shared<SignInModel>(app);
//   connect(m.get(), &SignInModel::checked, view, &View::applyCheck);
//   m->checkEmailCode(address, code);
class SignInModel : public QObject, public std::enable_shared_from_this<SignInModel>
{
    Q_OBJECT

public:
    using Outcome = SignInSteps::Outcome;

    explicit SignInModel(AppModel &app);
    ~SignInModel() override;

    // Mails a code to the address; codeSent follows.
    void sendCode(QString address);
    // Checks a typed code: the e-mail code sent to the address, or (address none) the
    // second step's code; checked follows.
    void checkEmailCode(QString address, QString code);
    void checkSecondFactor(QString code);
    // A new code, to the address or (none) for the second step: toasted "נשלח קוד
    // חדש", or the refusal's words; resent follows.
    void resendCode(std::optional<QString> address);
    // Signs in with a password, or into a demo account; signedIn follows.
    void login(QString address, QString secret);
    void demo(QString kind);

Q_SIGNALS:
    void codeSent(const QString &address, const SignInModel::Outcome &outcome);
    void checked(const QString &code, const SignInModel::Outcome &outcome);
    void resent();
    void signedIn(const SignInModel::Outcome &outcome);

private:
    static Task<void> sending(std::shared_ptr<SignInModel> self, QString address);
    static Task<void> checking(std::shared_ptr<SignInModel> self, std::optional<QString> address, QString code);
    static Task<void> resending(std::shared_ptr<SignInModel> self, std::optional<QString> address);
    static Task<void> signingIn(std::shared_ptr<SignInModel> self, std::function<Task<void>()> signIn);

    AppModel &app;
};
