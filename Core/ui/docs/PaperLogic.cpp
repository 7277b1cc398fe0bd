#include "Core/ui/docs/PaperLogic.h"

const QHash<QString, QString> &BANK_NAMES()
{
    static const QHash<QString, QString> names{
        {QStringLiteral("4"), QStringLiteral("בנק יהב")},
        {QStringLiteral("9"), QStringLiteral("בנק הדואר")},
        {QStringLiteral("10"), QStringLiteral("בנק לאומי")},
        {QStringLiteral("11"), QStringLiteral("בנק דיסקונט")},
        {QStringLiteral("12"), QStringLiteral("בנק הפועלים")},
        {QStringLiteral("13"), QStringLiteral("בנק אגוד")},
        {QStringLiteral("14"), QStringLiteral("בנק אוצר החייל")},
        {QStringLiteral("17"), QStringLiteral("בנק מרכנתיל")},
        {QStringLiteral("18"), QStringLiteral("וואן זירו")},
        {QStringLiteral("20"), QStringLiteral("בנק מזרחי טפחות")},
        {QStringLiteral("22"), QStringLiteral("סיטיבנק")},
        {QStringLiteral("23"), QStringLiteral("HSBC")},
        {QStringLiteral("26"), QStringLiteral("יובנק")},
        {QStringLiteral("31"), QStringLiteral("הבנק הבינלאומי")},
        {QStringLiteral("34"), QStringLiteral("בנק ערבי ישראלי")},
        {QStringLiteral("46"), QStringLiteral("בנק מסד")},
        {QStringLiteral("52"), QStringLiteral("בנק פועלי אגודת ישראל")},
        {QStringLiteral("54"), QStringLiteral("בנק ירושלים")},
    };
    return names;
}
