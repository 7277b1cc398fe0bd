#include "tests/server/DemoTradeExpenses.h"

#include "tests/server/DemoDocs.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoService.h"

#include <QRandomGenerator>

#include <algorithm>
#include <span>

namespace DemoTradeParts {

// How often a supplier bills: each month, every other or third month, once a year,
// or now and then (picked among the month's occasional costs by its weight).
enum class Every { Month, TwoMonths, ThreeMonths, Year, Now };

struct Supplier
{
    const char16_t *name;
    const char *taxId;
    const char *categoryId;
    int low; // the net amount in shekels, from
    int high; // to
    bool vat;
    Every every;
    int day; // of the month it bills on (a longer month's last day in a shorter one)
    // The month it bills in (month % 2 or % 3, or the month of a year); for one billing
    // now and then, its weight among the month's occasional costs (0: a lump about one
    // month in six).
    int phase;
    const char16_t *description;
    bool paper = false; // its latest bill waits among the received papers
};

using enum Every;

constexpr Supplier LAW[] = {
    {u"אחוזת רוטשילד נכסים בע״מ", "514327816", "rent", 12800, 12800, true, Month, 1, 0, u"שכירות משרד, שדרות רוטשילד 45 קומה 6"},
    {u"בזק", "520031931", "phone", 420, 560, true, Month, 9, 0, u"קווי טלפון ואינטרנט למשרד"},
    {u"נבו הוצאה לאור בע״מ", "513527416", "software", 900, 900, true, Month, 24, 0, u"מנוי חודשי למאגר המשפטי", true},
    {u"משרד רו״ח ברנע ושות׳", "025639147", "accounting", 2400, 2400, true, Month, 5, 0, u"הנהלת חשבונות ודיווחים חודשיים"},
    {u"חברת החשמל לישראל", "520000472", "utilities", 880, 1460, true, TwoMonths, 16, 0, u"חשמל למשרד לחודשיים"},
    {u"תקדין מאגרי מידע משפטיים בע״מ", "514588300", "software", 21600, 21600, true, Year, 12, 1, u"מנוי שנתי למאגר פסיקה וחקיקה"},
    {u"לשכת עורכי הדין בישראל", "500002340", "fees", 4350, 4350, false, Year, 20, 2, u"דמי חבר שנתיים לשלושה שותפים"},
    {u"הנהלת בתי המשפט", "500100904", "fees", 240, 2600, false, Now, 10, 3, u"אגרת בית משפט", true},
    {u"מסר שליחויות בע״מ", "514688209", "office", 60, 180, true, Now, 10, 3, u"משלוח כתבי בי-דין", true},
    {u"קרביץ ציוד משרדי בע״מ", "512936485", "office", 120, 900, true, Now, 10, 2, u"ציוד משרדי ודיו למדפסות"},
    {u"שופרסל", "520022732", "meals", 150, 600, true, Now, 10, 2, u"כיבוד למטבחון ולפגישות"},
};

constexpr Supplier LANDLORD[] = {
    {u"כרמל ניהול ואחזקת מבנים בע״מ", "516172053", "maintenance", 2600, 2600, true, Month, 3, 0, u"דמי ניהול ואחזקה, הגפן 12"},
    {u"ועד הבית שדרות הנשיא 88", "", "maintenance", 1240, 1240, false, Month, 5, 0, u"דמי ועד בית למשרדים הפנויים"},
    {u"הראל חברה לביטוח בע״מ", "520004078", "insurance", 1850, 1850, false, Month, 15, 0, u"ביטוח מבנה, הגפן 12 ושדרות הנשיא 88"},
    {u"משרד רו״ח שגיא ושות׳", "030118277", "accounting", 1800, 1800, true, Month, 8, 0, u"הנהלת חשבונות ודיווחים חודשיים"},
    {u"עיריית חיפה", "500200001", "taxes", 2316, 2316, false, TwoMonths, 2, 1, u"ארנונה, שדרות הנשיא 88 משרד 303 (פנוי)", true},
    {u"חברת החשמל לישראל", "520000472", "utilities", 450, 700, true, TwoMonths, 18, 0, u"חשמל שטחים משותפים, הגפן 12", true},
    {u"מי כרמל בע״מ", "514803642", "utilities", 220, 420, true, TwoMonths, 22, 1, u"מים שטחים משותפים, הגפן 12"},
    {u"שינדלר לפט ישראל בע״מ", "513774224", "maintenance", 960, 960, true, ThreeMonths, 12, 1, u"שירות מעליות רבעוני, שדרות הנשיא 88"},
    {u"אינסטלציה גולן", "033182742", "maintenance", 350, 1800, true, Now, 10, 3, u"תיקון אינסטלציה בדירה", true},
    {u"נסים חשמל ותאורה", "058412966", "maintenance", 280, 1500, true, Now, 10, 2, u"תיקון חשמל ותאורה בחדר המדרגות"},
    {u"מנעולני חיפה", "037622594", "maintenance", 180, 650, true, Now, 10, 1, u"החלפת מנעול ושכפול מפתחות"},
    {u"עו״ד רונית שמש", "029774130", "services", 1500, 4500, true, Now, 10, 1, u"ניסוח חוזה שכירות וחידושו"},
    {u"שיפוצי הכרמל בע״מ", "515988129", "maintenance", 26000, 34000, true, Now, 10, 0, u"שיפוץ דירה בין שוכרים, הגפן 12"},
};

struct Trade
{
    std::span<const Supplier> suppliers;
    const char *prefix; // of the records' ids
    quint32 seed;
    int references; // the first supplier reference number
};

// A lump now and then: the renovation comes about twice a year, beside the weights.
bool rareThisMonth(QRandomGenerator &dice)
{
    return dice.bounded(6) == 0;
}

bool billsIn(const Supplier &s, const QDate &month)
{
    switch (s.every) {
    case Month:
        return true;
    case TwoMonths:
        return month.month() % 2 == s.phase;
    case ThreeMonths:
        return month.month() % 3 == s.phase;
    case Year:
        return month.month() == s.phase;
    case Now:
        return false;
    }
    return false;
}

QJsonObject recordOf(const Trade &trade, const Supplier &s, const QDate &date, int serial, QRandomGenerator &dice)
{
    const qint64 net = s.low == s.high ? qint64(s.low) * 100 : qint64(s.low) * 100 + dice.bounded((s.high - s.low) * 100);
    const qint64 vat = s.vat ? net * 18 / 100 : 0;
    const bool needs = vat != 0 && net + vat >= 2500000;
    const QString id = QStringLiteral("%1-%2").arg(QLatin1String(trade.prefix)).arg(serial, 4, 10, QLatin1Char('0'));
    QJsonObject e{
        {"id", id},
        {"date", date.toString(Qt::ISODate)},
        {"supplierName", QString::fromUtf16(s.name)},
        {"supplierTaxId", QString::fromLatin1(s.taxId)},
        {"reference", QString::number(trade.references + serial)},
        {"description", QString::fromUtf16(s.description)},
        {"categoryId", QString::fromLatin1(s.categoryId)},
        {"categoryName", DemoDocs::className(QString::fromLatin1(s.categoryId))},
        {"total", demoAmount(net + vat)},
        {"vat", demoAmount(vat)},
        {"vatDeductible", demoAmount(vat)},
        {"net", demoAmount(net)},
        {"needsAllocation", needs},
        // A large invoice mostly comes with its allocation number; a third lack it.
        {"allocationNumber", needs && dice.bounded(3) != 0 ? QString::number(300000000 + serial) : QString()},
        {"createdAt", date.startOfDay(Qt::UTC).addSecs(10 * 3600).toString(Qt::ISODate)},
        {"docKind", ""},
    };
    if (dice.bounded(9) != 0)
        e.insert("original", QJsonObject{{"name", QStringLiteral("invoice-%1.pdf").arg(id)},
                                         {"type", "application/pdf"},
                                         {"size", 48000},
                                         {"pages", 1}});
    else
        e.insert("missingDoc", true);
    return e;
}

// The month's occasional costs: enough to make four to eight with its regular bills,
// at least one, each supplier picked by its weight.
QList<const Supplier *> occasionalOf(const Trade &trade, int regular, QRandomGenerator &dice)
{
    QList<const Supplier *> pool;
    const Supplier *rare = nullptr;
    for (const Supplier &s : trade.suppliers) {
        if (s.every != Now)
            continue;
        if (s.phase == 0)
            rare = &s;
        for (int w = 0; w < s.phase; ++w)
            pool.append(&s);
    }
    QList<const Supplier *> picked;
    const int most = std::clamp(8 - regular, 1, 3);
    const int count = std::max(4 - regular, 1 + int(dice.bounded(most)));
    for (int k = 0; k < count && !pool.isEmpty(); ++k)
        picked.append(pool.at(dice.bounded(int(pool.size()))));
    if (rare && rareThisMonth(dice))
        picked.append(rare);
    return picked;
}

QList<QJsonObject> made(const Trade &trade, const QDate &today)
{
    QRandomGenerator dice(trade.seed);
    const QDate paperless = today.addDays(-7);
    QList<QJsonObject> out;
    int serial = 0;
    for (int back = 24; back >= 0; --back) {
        const QDate month = QDate(today.year(), today.month(), 1).addMonths(-back);
        QList<std::pair<const Supplier *, int>> bills; // a supplier, the day it bills
        for (const Supplier &s : trade.suppliers)
            if (billsIn(s, month))
                bills.append({&s, std::min(s.day, month.daysInMonth())});
        for (const Supplier *s : occasionalOf(trade, int(bills.size()), dice))
            bills.append({s, 1 + int(dice.bounded(month.daysInMonth()))});
        std::stable_sort(bills.begin(), bills.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
        for (const auto &[s, day] : bills) {
            const QDate date(month.year(), month.month(), day);
            const QJsonObject e = recordOf(trade, *s, date, ++serial, dice);
            if (date > today || (s->paper && date > paperless))
                continue;
            out.append(e);
        }
    }
    return out;
}

} // namespace DemoTradeParts

QList<QJsonObject> DemoTradeExpenses::of(const QString &business, const QDate &today)
{
    using namespace DemoTradeParts;
    if (business == QLatin1String(DemoService::LAW_BUSINESS))
        return made(Trade{LAW, "law-x", 48213u, 61000}, today);
    if (business == QLatin1String(DemoService::LANDLORD_BUSINESS))
        return made(Trade{LANDLORD, "gefen-x", 88303u, 72000}, today);
    return {};
}
