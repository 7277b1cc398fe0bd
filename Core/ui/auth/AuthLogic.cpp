/*
 * Text helpers for the sign-in screens, with no state of their own: the hint for a second-factor
 * step, the filter for its code field, the description line in the business picker and the address
 * of a legal page. The hints come back as Hebrew source texts, not passed through translation
 * here.
 */
#include "Core/ui/auth/AuthLogic.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/data/records/Business.h"

#include <QStringList>

namespace {

// Invisible direction marks. Set around a phone number inside a Hebrew sentence, they keep its
// digits and the punctuation beside it in the right order.
const QChar LRM(0x200E);
const QChar RLM(0x200F);

} // namespace

QString mfaStepHint(const QString &method, bool recovery, const std::optional<QString> &sent)
{
    const bool hasSent = sent && !sent->isEmpty();
    const QString to = hasSent ? *sent : QString();
    // Recovery wins over the method, since a stored code is asked for whatever the usual channel
    // is.
    if (recovery)
        return QStringLiteral("אחד מקודי השחזור שנשמרו בהפעלת אפליקציית האימות. כל קוד תקף פעם אחת.");
    if (method == QLatin1String("totp"))
        return QStringLiteral("הקוד בן 6 הספרות מאפליקציית האימות.");
    if (method == QLatin1String("sms")) {
        return hasSent ? QStringLiteral("שלחנו קוד בן 6 ספרות ב-SMS ל-") + LRM + to + RLM + u'.'
                       : QStringLiteral("שלחנו קוד בן 6 ספרות ב-SMS לטלפון של החשבון.");
    }
    if (method == QLatin1String("whatsapp")) {
        return hasSent ? QStringLiteral("שלחנו קוד בן 6 ספרות בוואטסאפ ל-") + LRM + to + RLM + u'.'
                       : QStringLiteral("שלחנו קוד בן 6 ספרות בוואטסאפ לטלפון של החשבון.");
    }
    if (method == QLatin1String("call")) {
        return hasSent ? QStringLiteral("מתקשרים אליך ל-") + LRM + to + RLM
                             + QStringLiteral(". עונים, וקול דיגיטלי מקריא קוד בן 6 ספרות.")
                       : QStringLiteral("מתקשרים לטלפון של החשבון. עונים, וקול דיגיטלי מקריא קוד בן 6 ספרות.");
    }
    // Any method not matched above is worded as e-mail, including an unknown one.
    return hasSent ? QStringLiteral("שלחנו קוד בן 6 ספרות אל ") + to + u'.'
                   : QStringLiteral("שלחנו קוד בן 6 ספרות לדוא״ל של החשבון.");
}

QString mfaCodeInput(const QString &raw)
{
    QString code;
    for (const QChar c : raw) {
        // ASCII digits only; other scripts' digits are dropped. "12 34-567" gives "123456", the
        // seventh digit being cut.
        if (c >= u'0' && c <= u'9') {
            code.append(c);
            if (code.size() == 6)
                break;
        }
    }
    return code;
}

QString businessPickDesc(const BusinessRef &ref)
{
    const QString shown = isBlank(ref.tradeName) ? ref.legalName : ref.tradeName;
    QStringList parts;
    // The legal name is added only when the trade name is shown in its place. With a blank or
    // identical trade name, just the role remains.
    if (ref.legalName != shown)
        parts.append(ref.legalName);
    parts.append(ref.roleName);
    return parts.join(QStringLiteral(" · "));
}

QString legalUrl(const QString &base, const QString &page, bool dark)
{
    // Trimming first gives a single slash before the page, whether or not base ends with one.
    return trimEnd(base, u'/') + u'/' + page + QStringLiteral("?theme=")
           + (dark ? QStringLiteral("dark") : QStringLiteral("light")) + QStringLiteral("&lang=")
           + I18n::lang();
}
