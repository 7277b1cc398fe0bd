/*
 * Holds the demo's fixed table of businesses and looks one up by id, walking the list in order and
 * answering with a pointer into it.
 */
#include "tests/server/DemoBusinesses.h"

#include "tests/server/DemoService.h"

const QList<DemoBusiness> &demoBusinesses()
{
    // Built on the first call and const from then on, so the reference returned here and the
    // pointers from businessById stay valid while the program runs. Callers must not delete them.
    static const QList<DemoBusiness> list = {
        {DemoService::FIRST_BUSINESS, QStringLiteral("דנה לוי"), QStringLiteral("סטודיו הדגמה"),
         QStringLiteral("000000018"), QStringLiteral("osek_murshe"), QStringLiteral("עיצוב גרפי")},
        {DemoService::SECOND_BUSINESS, QStringLiteral("הדגמה בע״מ"), QString(), QStringLiteral("510000011"),
         QStringLiteral("company"), QString()},
        {DemoService::THIRD_BUSINESS, QStringLiteral("העסק שלי"), QStringLiteral("סטודיו גל"), QString(), QString(),
         QString()},
        {DemoService::LAW_BUSINESS, QStringLiteral("שחר ושות׳ עורכי דין"), QString(), QStringLiteral("514000009"),
         QStringLiteral("partnership"), QStringLiteral("עריכת דין")},
        {DemoService::LANDLORD_BUSINESS, QStringLiteral("נכסי גפן בע״מ"), QStringLiteral("נכסי גפן"),
         QStringLiteral("515550002"), QStringLiteral("company"), QStringLiteral("השכרת נכסים")},
        {DemoService::CAFE_BUSINESS, QStringLiteral("יוסי ברק"), QStringLiteral("קפה ברק"), QStringLiteral("034512785"),
         QStringLiteral("osek_patur"), QStringLiteral("בית קפה"), true},
    };
    return list;
}

const DemoBusiness *businessById(const QString &id)
{
    for (const DemoBusiness &b : demoBusinesses()) {
        // The table keeps ids as plain char strings, so the id is wrapped for the comparison,
        // which is exact and case-sensitive.
        if (id == QLatin1String(b.id))
            return &b;
    }
    return nullptr;
}
