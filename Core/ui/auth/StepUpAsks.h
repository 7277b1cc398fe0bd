#pragma once

#include "Core/Task.h"
#include "Core/TaskScope.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppModel;

// The server side of the window's step-up prompts: the e-mail with a code, the
// check of a typed code and the password step. Each check and each password step
// runs on its own (every call sends its own request); none is reported once the
// model is retired. Main thread only.
class StepUpAsks : public QObject
{
    Q_OBJECT

public:
    explicit StepUpAsks(AppModel &app, QObject *parent = nullptr);
    ~StepUpAsks() override;
    // Its tasks use it after their awaits: held through ModelPtr (Core/TaskScope.h).
    TaskScope &taskScope() { return tasks; }

    // Mails a code (a newer mail replaces one still on its way); where it went,
    // and whether it went, are not shown.
    void sendCode();
    // Stops waiting for the mail (the prompt went away).
    void stopSending();

    // How a check of a code came out: accepted, refused with the server's words,
    // or neither (not the server's answer: nothing to show).
    struct Checked
    {
        bool ok = false;
        std::optional<QString> refused;
    };
    // Checks the code; done() gets the outcome.
    void verify(QString code, std::function<void(const Checked &)> done);
    // Sends the password as a step-up; a refusal is toasted. On success the user
    // record is read again into the application model (a failed read keeps it as
    // it was) and done() follows.
    void password(QString typed, std::function<void()> done);

private:
    Task<void> verifyTask(QString code, std::function<void(const Checked &)> done);
    Task<void> passwordTask(QString typed, std::function<void()> done);

    AppModel &app;
    TaskScope tasks;
};
