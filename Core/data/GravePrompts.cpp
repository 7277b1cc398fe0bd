#include "Core/data/GravePrompts.h"

#include "Core/data/GravePrompter.h"

#include <array>
#include <vector>

namespace {

struct Waiter
{
    quint64 id;
    Continuation<bool> answer;
};

// One raised prompt and the calls waiting for it. The prompt itself is held
// only by the window: once the window lets go of it unanswered, its result
// fails and the waiting calls get false.
struct Prompt
{
    GraveStep step;
    std::weak_ptr<StepAsk> ask;
    std::vector<Waiter> waiters;
    bool answered = false;
};

} // namespace

struct GravePrompts::State
{
    GravePrompter *prompter; // null once the GravePrompts has gone
    std::array<std::shared_ptr<Prompt>, 3> open;
    quint64 lastWaiter = 0;
};

namespace {

std::shared_ptr<StepAsk> makeAsk(GraveStep step, QString reason)
{
    switch (step) {
    case GraveStep::Business:
        return std::make_shared<BusinessAsk>(std::move(reason));
    case GraveStep::Code:
        return std::make_shared<MfaAsk>(std::move(reason));
    case GraveStep::Password:
        break;
    }
    return std::make_shared<PwAsk>(std::move(reason));
}

// Gives every waiting call the answer, takes the prompt down and frees its slot.
void settle(const std::shared_ptr<GravePrompts::State> &state, const std::shared_ptr<Prompt> &prompt, bool answer)
{
    if (prompt->answered)
        return;
    prompt->answered = true;
    for (const Waiter &w : std::exchange(prompt->waiters, {}))
        w.answer.resume(answer);
    auto &slot = state->open[size_t(prompt->step)];
    if (slot == prompt)
        slot.reset();
    if (const auto ask = prompt->ask.lock(); ask && state->prompter)
        state->prompter->hide(prompt->step, ask);
}

// Waits for the prompt's answer, apart from every asking call, so that no
// call's cancellation stops it. It holds the wait, never the prompt itself.
Task<void> watch(std::weak_ptr<GravePrompts::State> weakState, std::shared_ptr<Prompt> prompt,
                 Task<bool> answering)
{
    bool answer = false;
    try {
        answer = co_await std::move(answering);
    } catch (...) {
        answer = false; // dropped by the window unanswered
    }
    if (const auto state = weakState.lock())
        settle(state, prompt, answer);
}

} // namespace

GravePrompts::GravePrompts(GravePrompter &prompter) : state_(std::make_shared<State>())
{
    state_->prompter = &prompter;
}

GravePrompts::~GravePrompts()
{
    state_->prompter = nullptr;
    for (const auto &prompt : state_->open) {
        if (!prompt)
            continue;
        prompt->answered = true;
        for (const Waiter &w : std::exchange(prompt->waiters, {}))
            w.answer.resume(false);
    }
}

std::shared_ptr<StepAsk> GravePrompts::openAsk(GraveStep step) const
{
    const auto &prompt = state_->open[size_t(step)];
    return prompt ? prompt->ask.lock() : nullptr;
}

Task<bool> GravePrompts::ask(GraveStep step, QString reason)
{
    if (Async::isCancelled())
        co_return false;
    const std::shared_ptr<State> state = state_;
    std::shared_ptr<Prompt> prompt = state->open[size_t(step)];
    if (!prompt || prompt->answered) {
        prompt = std::make_shared<Prompt>();
        prompt->step = step;
        state->open[size_t(step)] = prompt;
        // The only strong hold here lasts until the window has the prompt.
        std::shared_ptr<StepAsk> raised = makeAsk(step, std::move(reason));
        prompt->ask = raised;
        Task<bool> answering = raised->result.get();
        Async::spawn([weak = std::weak_ptr<State>(state), prompt, answering = std::move(answering)]() mutable {
            return watch(weak, prompt, std::move(answering));
        });
        state->prompter->show(step, std::move(raised));
    }

    const quint64 id = ++state->lastWaiter;
    CancelRegistration stop;
    const bool answer = co_await Async::withContinuation<bool>([&](Continuation<bool> waiting) {
        prompt->waiters.push_back({id, waiting});
        // A cancelled call stops waiting with false; the prompt stays open for
        // the others, and closes with false when it was the last one waiting.
        stop = Async::onCancel([prompt, id, waiting] {
            auto &list = prompt->waiters;
            std::erase_if(list, [id](const Waiter &w) { return w.id == id; });
            waiting.resume(false);
            if (list.empty() && !prompt->answered) {
                if (const auto ask = prompt->ask.lock())
                    ask->result.complete(false);
            }
        });
    });
    co_return answer;
}
