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

std::optional<QString> userMessage(std::exception_ptr failure, const QString &fallback, Declined declined)
{
    if (!failure)
        return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        return userMessage(e, fallback);
    } catch (const CancelledError &) {
        return std::nullopt;
    } catch (const StepDeclined &e) {
        if (declined == Declined::said)
            return e.reason();
        return std::nullopt;
    } catch (const std::exception &e) {
        qCWarning(lcFailure) << "failure:" << e.what();
    } catch (...) {
        qCWarning(lcFailure) << "failure of an unknown kind";
    }
    return fallback;
}
