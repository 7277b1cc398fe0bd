// How the reports count an expense by its class: the form-6111 section and the
// share recognised, from the business's own class, else by the class's name as
// the demo seeds them.
#include "tests/server/DemoReports.h"

#include <QHash>
#include <QJsonValue>

// The name must match exactly, which is why the fuel class stands in both word orders. The share
// is text: "תקשורת" gives "50", and a name absent from the table counts in full as "100".
QString DemoReports::shareByName(const QString &category)
{
    static const QHash<QString, QString> SHARES{{QStringLiteral("דלק ורכב"), QStringLiteral("45")},
                                                {QStringLiteral("רכב ודלק"), QStringLiteral("45")},
                                                {QStringLiteral("תקשורת"), QStringLiteral("50")},
                                                {QStringLiteral("טלפון ואינטרנט"), QStringLiteral("50")},
                                                {QStringLiteral("כיבוד"), QStringLiteral("80")}};
    return SHARES.value(category, QStringLiteral("100"));
}

// There is no default here, unlike the share: a name absent from the table has no section, and the
// caller has to handle that.
std::optional<int> DemoReports::sectionByName(const QString &category)
{
    static const QHash<QString, int> SECTIONS{
        {QStringLiteral("ציוד משרדי"), 3520},     {QStringLiteral("דלק ורכב"), 3670},      {QStringLiteral("רכב ודלק"), 3670},
        {QStringLiteral("תקשורת"), 3630},         {QStringLiteral("טלפון ואינטרנט"), 3630}, {QStringLiteral("חשמל ומים"), 3540},
        {QStringLiteral("שכירות"), 3510},         {QStringLiteral("קבלני משנה"), 3200},    {QStringLiteral("כיבוד"), 3880},
        {QStringLiteral("הנהלת חשבונות"), 3600}, {QStringLiteral("שירותים מקצועיים"), 3600}, {QStringLiteral("תוכנה ומנויים"), 3690},
        {QStringLiteral("נסיעות"), 3680},         {QStringLiteral("שכר"), 3000},           {QStringLiteral("אחזקה ותיקונים"), 3560},
        {QStringLiteral("ביטוח"), 3570},          {QStringLiteral("ארנונה ומסים"), 3590},  {QStringLiteral("אגרות ודמי חבר"), 3650}};
    // A plain value() would give 0 for a missing name, which would pass for a section number.
    const auto found = SECTIONS.constFind(category);
    return found == SECTIONS.cend() ? std::nullopt : std::optional<int>(*found);
}

// The class found by categoryId decides alone: when its taxCode is not a number the answer is
// empty, and the name is not tried.
std::optional<int> DemoReports::sectionOf(const Classes &classes, const QJsonObject &expense)
{
    const auto c = classes.constFind(expense.value("categoryId").toString());
    if (c == classes.cend())
        return sectionByName(expense.value("categoryName").toString());
    const QJsonValue code = c->value("taxCode");
    return code.isDouble() ? std::optional<int>(code.toInt()) : std::nullopt;
}

// Uses the same lookup as sectionOf, so both figures of an expense come from the same source. A
// taxShare that is missing or not text counts as "100".
QString DemoReports::shareOf(const Classes &classes, const QJsonObject &expense)
{
    const auto c = classes.constFind(expense.value("categoryId").toString());
    return c == classes.cend() ? shareByName(expense.value("categoryName").toString())
                               : c->value("taxShare").toString(QStringLiteral("100"));
}
