#include "Core/data/UserMessage.h"

#include "Core/Task.h"
#include "Core/data/ApiException.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/GraveRetry.h"
#include "Core/data/I18n.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcFailure, "pelvo.failure")
} // namespace

// The program's own words (the transport's, with no answer of the server behind
// them, and a screen's fallback) are given in the user's language, as its toasts
// are; the server's are given as it worded them.
QString userMessage(const ApiException &e, const QString &fallback)
{
    if (!e.message.trimmed().isEmpty())
        return e.status == 0 ? I18n::t(e.message) : e.message;
    qCWarning(lcFailure) << "failure without a message:" << e.status << e.code;
    return I18n::t(fallback);
}

namespace {

// Whether the failure is an ApiException that `holds`; no failure, or another, is not.
template <typename Test>
bool apiFailureHolds(const std::exception_ptr &failure, const Test &holds)
{
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        return holds(e);
    } catch (...) {
        return false;
    }
}

} // namespace

bool outcomeUnknown(std::exception_ptr failure)
{
    return apiFailureHolds(failure, [](const ApiException &e) { return e.code == ErrorCode::OUTCOME_UNKNOWN; });
}

bool transientFailure(std::exception_ptr failure)
{
    return apiFailureHolds(failure, [](const ApiException &e) { return e.transient(); });
}

bool refusedByServer(std::exception_ptr failure)
{
    return apiFailureHolds(failure, [](const ApiException &e) { return !e.unanswered(); });
}

Failure failureOf(std::exception_ptr failure, const QString &fallback, Declined declined)
{
    Failure out;
    if (!failure)
        return out;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        out.kind = Failure::Kind::api;
        out.text = userMessage(e, fallback);
        out.code = e.code;
        out.outcomeUnknown = e.code == ErrorCode::OUTCOME_UNKNOWN;
    } catch (const CancelledError &) {
        out.kind = Failure::Kind::cancelled;
    } catch (const StepDeclined &e) {
        out.kind = Failure::Kind::declined;
        if (declined == Declined::said)
            out.text = e.reason();
    } catch (const std::exception &e) {
        qCWarning(lcFailure) << "failure:" << e.what();
        out.kind = Failure::Kind::other;
        out.text = I18n::t(fallback);
    } catch (...) {
        qCWarning(lcFailure) << "failure of an unknown kind";
        out.kind = Failure::Kind::other;
        out.text = I18n::t(fallback);
    }
    return out;
}

std::optional<QString> userMessage(std::exception_ptr failure, const QString &fallback, Declined declined)
{
    return failureOf(std::move(failure), fallback, declined).text;
}
