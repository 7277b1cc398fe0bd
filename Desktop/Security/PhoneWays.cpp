/*
 * Chooses Hebrew source texts by the delivery way's key and, for the explanation, by whether the
 * number is a landline. The functions keep no state and translate nothing.
 */
#include "Desktop/Security/PhoneWays.h"

#include "Core/data/DeviceTrust.h"

QString webPhoneSub(const SmsStatus &sms)
{
    const QStringList ways = sms.ways();
    // With two or more ways the sentence names none, because the choice is still open. An empty
    // list falls through to the SMS wording at the end.
    if (ways.size() >= 2)
        return QStringLiteral("נשלח קוד כדי לוודא שהמספר שלך. אליו אפשר יהיה לקבל את קוד הכניסה.");
    if (ways.size() == 1 && ways.first() == QLatin1String("whatsapp"))
        return QStringLiteral("נשלח קוד בוואטסאפ כדי לוודא שהמספר שלך. אליו אפשר יהיה לקבל את קוד הכניסה.");
    return QStringLiteral("נשלח קוד ב-SMS כדי לוודא שהמספר שלך. אליו אפשר יהיה לקבל את קוד הכניסה.");
}

QString webPhoneWaySub(const QString &way, bool line)
{
    if (way == QLatin1String("whatsapp"))
        return line ? QStringLiteral("לקו נייח אין וואטסאפ") : QStringLiteral("הקוד מגיע בהודעה מ-Pelvo");
    if (way == QLatin1String("call"))
        return line ? QStringLiteral("קול דיגיטלי מקריא את הקוד")
                    : QStringLiteral("קול דיגיטלי מקריא את הקוד. לטלפון כשר או לקו נייח");
    // Any key other than the two above is treated as SMS, here and in webPhoneWayName.
    return line ? QStringLiteral("קו נייח לא מקבל SMS") : QStringLiteral("הקוד מגיע בהודעה");
}

QString webPhoneWayName(const QString &way)
{
    if (way == QLatin1String("whatsapp"))
        return QStringLiteral("וואטסאפ");
    if (way == QLatin1String("call"))
        return QStringLiteral("שיחה קולית");
    return QStringLiteral("הודעת SMS");
}
