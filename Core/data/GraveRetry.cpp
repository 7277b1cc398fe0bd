#include "Core/data/GraveRetry.h"

namespace Grave {

const QSet<QString> &MFA_CODES()
{
    static const QSet<QString> codes{QStringLiteral("mfa_stale"), QStringLiteral("mfa_required"),
                                     QStringLiteral("mfa_enrollment_required")};
    return codes;
}

std::optional<GraveStep> stepOf(const QString &code)
{
    if (code == u"business_setup_required")
        return GraveStep::Business;
    if (MFA_CODES().contains(code))
        return GraveStep::Code;
    if (code == u"password_step_required")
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
