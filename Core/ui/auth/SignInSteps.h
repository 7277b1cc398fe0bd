#pragma once

#include "Core/Task.h"

#include <QString>

#include <functional>

class AppModel;

// The steps of the sign-in screens that speak to the server. They run apart from
// the screen that starts them (in the application model's own scope): a step
// that succeeds moves the phase, which replaces the screen under it.
namespace SignInSteps {

// How a step came out: done, refused with the server's words (through
// userMessage()), or dropped (a cancel, or a failure that is not the server's
// answer), which shows nothing.
struct Outcome
{
    enum class Kind { done, refused, dropped };
    Kind kind = Kind::dropped;
    QString message; // the refusal's words

    bool done() const { return kind == Kind::done; }
    bool refused() const { return kind == Kind::refused; }
};

// Runs the step to its end and says how it came out; never fails.
Task<Outcome> outcomeOf(std::function<Task<void>()> step);

// Mails a code to the address for the e-mail sign-in; fails with the server's error.
Task<void> sendCode(AppModel &app, QString address);
// Mails the second step's code; fails with the server's error.
Task<QString> sendMfaCode(AppModel &app);
// The same, its answer and any failure dropped: where the code went, and whether
// it went, are not shown.
Task<void> mailMfaCode(AppModel &app);
// Checks the second step's code and enters; fails with the server's error.
Task<void> verifySecondFactor(AppModel &app, QString code);
// Makes the business the session's and enters it; a refusal is toasted, a cancel
// shows nothing. Never fails.
Task<void> pickBusiness(AppModel &app, QString businessId);

} // namespace SignInSteps
