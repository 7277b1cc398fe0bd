/*
 * Ties the server's refusal codes to the step that graveRetry asks for, and words the outcome when
 * that step is declined. A code without a step makes graveRetry rethrow the refusal.
 */
#include "Core/data/GraveRetry.h"

#include "Core/data/ErrorCodes.h"

namespace Grave {

const QSet<QString> &MFA_CODES()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QSet<QString> codes{ErrorCode::MFA_STALE, ErrorCode::MFA_REQUIRED, ErrorCode::MFA_ENROLLMENT_REQUIRED};
    return codes;
}

std::optional<GraveStep> stepOf(const QString &code)
{
    if (code == ErrorCode::BUSINESS_SETUP_REQUIRED)
        return GraveStep::Business;
    if (MFA_CODES().contains(code))
        return GraveStep::Code;
    if (code == ErrorCode::PASSWORD_STEP_REQUIRED)
        return GraveStep::Password;
    return std::nullopt;
}

QString declinedMessage(GraveStep step)
{
    switch (step) {
    case GraveStep::Business:
        return QStringLiteral("הפעולה לא בוצעה, כי פרטי העסק לא הושלמו.");
    case GraveStep::Code:
        return QStringLiteral("הפעולה לא בוצעה, כי לא הוזן קוד אימות.");
    case GraveStep::Password:
        break;
    }
    return QStringLiteral("הפעולה לא בוצעה, לא הוזנה סיסמה.");
}

} // namespace Grave
