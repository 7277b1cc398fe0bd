#include "Core/data/UserMessage.h"

#include "Core/Task.h"
#include "Core/data/ApiException.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/GraveRetry.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcFailure, "pelvo.failure")
} // namespace

QString userMessage(const ApiException &e, const QString &fallback)
{
    if (!e.message.trimmed().isEmpty())
        return e.message;
    qCWarning(lcFailure) << "failure without a message:" << e.status << e.code;
    return fallback;
}

bool outcomeUnknown(std::exception_ptr failure)
{
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        return e.code == ErrorCode::OUTCOME_UNKNOWN;
    } catch (...) {
        return false;
    }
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
        out.text = fallback;
    } catch (...) {
        qCWarning(lcFailure) << "failure of an unknown kind";
        out.kind = Failure::Kind::other;
        out.text = fallback;
    }
    return out;
}

std::optional<QString> userMessage(std::exception_ptr failure, const QString &fallback, Declined declined)
{
    return failureOf(std::move(failure), fallback, declined).text;
}
