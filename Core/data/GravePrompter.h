#pragma once

#include "Core/data/GraveStep.h"
#include "Core/data/StepAsk.h"

#include <memory>

// What the guarded retry needs of the window: show a prompt, take it down. The
// application model implements it (publishing the prompt in its businessAsk,
// mfaAsk or pwAsk property, one per step: the ask is a BusinessAsk, MfaAsk or
// PwAsk accordingly); tests use a scripted one. Main thread only. GravePrompts
// calls it; nothing else does.
class GravePrompter
{
public:
    virtual ~GravePrompter() = default;

    // Shows the prompt and keeps it while it is shown. Complete ask->result with
    // true once the step has succeeded on the server, with false when the user
    // closes the prompt without success. A prompt dropped unanswered counts as
    // declined. At most one prompt of each step is shown at a time.
    virtual void show(GraveStep step, std::shared_ptr<StepAsk> ask) = 0;

    // The prompt is done with: answered, or nobody waits for it any more (its
    // result has then been completed with false). Take it down if it is still
    // shown; it may already be gone.
    virtual void hide(GraveStep step, const std::shared_ptr<StepAsk> &ask) = 0;
};
