#pragma once

#include "Core/Task.h"
#include "Core/data/GraveStep.h"
#include "Core/data/StepAsk.h"

#include <QString>

#include <memory>

class GravePrompter;

// The three asks of the guarded retry over the window's prompts. Each raises a
// prompt of its step with the reason and answers true only when the step
// succeeded on the server. Main thread only.
//
// One prompt of a step is open at a time: a call that needs a step whose prompt
// is already open waits for that same prompt and gets its answer. Every waiting
// call gets an answer: false when the user declines, when the prompt is dropped
// unanswered, and for a call whose task is cancelled meanwhile (the prompt stays
// open for the other calls waiting on it, and is closed with false once nobody
// waits).
class GravePrompts
{
public:
    explicit GravePrompts(GravePrompter &prompter);
    ~GravePrompts(); // calls still waiting get false
    GravePrompts(const GravePrompts &) = delete;
    GravePrompts &operator=(const GravePrompts &) = delete;

    Task<bool> ask(GraveStep step, QString reason);
    Task<bool> askBusiness(QString reason) { return ask(GraveStep::Business, std::move(reason)); }
    Task<bool> askCode(QString reason) { return ask(GraveStep::Code, std::move(reason)); }
    Task<bool> askPassword(QString reason) { return ask(GraveStep::Password, std::move(reason)); }

    // The open prompt of the step, if there is one.
    std::shared_ptr<StepAsk> openAsk(GraveStep step) const;

    struct State;

private:
    std::shared_ptr<State> state_;
};
