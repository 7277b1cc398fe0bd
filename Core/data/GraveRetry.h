#pragma once

#include "Core/Task.h"
#include "Core/data/ApiException.h"
#include "Core/data/GraveStep.h"
#include "Core/data/GravePrompts.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

// The guarded retry of sensitive writes. The server refuses some writes until
// the user has done one more step: completed the business details, entered a
// fresh verification code, or entered the password again. graveRetry runs the
// operation; when the server refuses it naming such a step, it asks the user
// for the step and, once the step has succeeded, runs the operation again from
// its start. Each step is asked at most once per call, so the operation runs at
// most four times.
//
// It fails with:
// - the operation's own failure, unchanged, when it is not an ApiException
//   (a cancellation, MissingInResponse, ...), or an ApiException whose code
//   names no step, or names a step already done in this call;
// - StepDeclined when the user declines the step (also when the waiting task
//   is cancelled while the prompt is open): the write did not happen, and, as
//   for a cancellation, nothing is shown (userMessage, Core/data/UserMessage.h).
//
//   auto saving = graveRetry([api, id] { return api->voidReceipt(id, reason); }, prompts);
//   co_await std::move(saving);

namespace Grave {

// The refusal codes that ask for a verification code.
const QSet<QString> &MFA_CODES();

// The step a refusal code asks for; nothing for any other code. Codes match
// exactly, letter case and blanks included.
std::optional<GraveStep> stepOf(const QString &code);

// Why the write did not happen when the user declined the step.
QString declinedMessage(GraveStep step);

template<class>
struct TaskResult;
template<class T>
struct TaskResult<Task<T>>
{
    using type = T;
};

} // namespace Grave

// The user declined the step a write asked for: the write did not happen. Not an
// ApiException, so no screen takes it for the server's refusal.
class StepDeclined : public std::exception
{
public:
    StepDeclined(GraveStep step, int status) : step(step), status(status) {}

    GraveStep step;
    int status; // of the refusal that asked for the step

    // Why the write did not happen, for the log.
    QString reason() const { return Grave::declinedMessage(step); }
    const char *what() const noexcept override { return "step declined"; }
};

// One ask per step: true only when the step succeeded; never fails.
using GraveAskFn = std::function<Task<bool>(QString reason)>;

// operation() makes a Task; its captures live as long as the call.
template<class F>
auto graveRetry(F operation, GraveAskFn askBusiness, GraveAskFn askCode, GraveAskFn askPassword)
    -> std::invoke_result_t<F &>
{
    using T = typename Grave::TaskResult<std::invoke_result_t<F &>>::type;
    bool done[3] = {false, false, false};
    for (;;) {
        std::optional<ApiException> refusal;
        try {
            auto running = operation();
            if constexpr (std::is_void_v<T>) {
                co_await std::move(running);
                co_return;
            } else {
                T value = co_await std::move(running);
                co_return value;
            }
        } catch (const ApiException &e) {
            refusal = e;
        }
        const std::optional<GraveStep> step = Grave::stepOf(refusal->code);
        if (!step || done[size_t(*step)])
            throw *refusal;
        done[size_t(*step)] = true;
        const GraveAskFn &ask = *step == GraveStep::Business ? askBusiness
                                : *step == GraveStep::Code   ? askCode
                                                             : askPassword;
        auto asking = ask(refusal->message);
        const bool stepDone = co_await std::move(asking);
        if (!stepDone)
            throw StepDeclined(*step, refusal->status);
    }
}

// The same with the window's prompts.
template<class F>
auto graveRetry(F operation, GravePrompts &prompts) -> std::invoke_result_t<F &>
{
    GravePrompts *p = &prompts;
    return graveRetry(
        std::move(operation), [p](QString reason) { return p->askBusiness(std::move(reason)); },
        [p](QString reason) { return p->askCode(std::move(reason)); },
        [p](QString reason) { return p->askPassword(std::move(reason)); });
}
