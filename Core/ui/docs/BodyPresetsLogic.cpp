/*
 * Turns a fixed table of Hebrew texts into suggestion groups filled with one business's details.
 * The table is built once and stays unchanged; each call copies its texts, replaces the
 * placeholders in the copies and returns fresh groups in table order. Nothing of the business or
 * the bank details is kept between calls, so a caller asks again when either changes.
 */
#include "Core/ui/docs/BodyPresetsLogic.h"

#include "Core/Text.h"
#include "Core/data/records/Business.h"

#include <QStringList>

namespace {

struct PresetGroup
{
    QString name;
    QString note;
    QStringList texts;
};

const QList<PresetGroup> &bodyPresets()
{
    // Built on the first call and shared from then on, so the returned reference stays valid while
    // the program runs.
    static const QList<PresetGroup> presets{
        {QStringLiteral("פרטי העברה לתשלום"),
         QString(),
         {QStringLiteral("לתשלום בהעברה בנקאית: {בנק}, ע״ש {עסק}. נא לציין את מספר החשבונית בפרטי ההעברה ולשלוח "
                         "אסמכתא לווטסאפ: {טלפון}."),
          QStringLiteral("פרטי תשלום בהעברה בנקאית: {בנק}. ניתן לשלם גם בביט/פייבוקס למספר {טלפון}. נא לשלוח אסמכתא "
                         "לווטסאפ: {טלפון}.")}},
        {QStringLiteral("תנאי תשלום ומועדי פירעון"),
         QString(),
         {QStringLiteral("תנאי תשלום: מזומן / שוטף + 30 / לתשלום עד [מספר] ימים מתאריך הפקת החשבונית."),
          QStringLiteral("נא להסדיר את התשלום במלואו עד למועד הפירעון המצוין. פיגור בתשלום יישא הפרשי הצמדה וריבית "
                         "כחוק.")}},
        {QStringLiteral("הערות משפטיות"),
         QStringLiteral("מומלץ לעסקים שעובדים באשראי/הקפה מול לקוחות מוסדיים"),
         {QStringLiteral("הסחורה נשארת בבעלות {עסק} עד לפירעון המלא והסופי של התשלום."),
          QStringLiteral("חתימה על חשבונית זו או תעודת המשלוח המצורפת מהווה אישור לקבלת הסחורה בשלמותה ולשביעות רצון "
                         "הלקוח."),
          QStringLiteral("ט.ל.ח (טעות לעולם חוזרת).")}},
        {QStringLiteral("מדיניות החזרות ותלונות"),
         QStringLiteral("מותאמת לקמעונאות ומזון"),
         {QStringLiteral("טענות לגבי חוסרים, פגמים או אי-התאמות בסחורה יתקבלו עד 24 שעות ממועד קבלת המשלוח."),
          QStringLiteral("בהתאם להנחיות משרד הבריאות, לא תתאפשר החזרת מוצרי קירור, בשר, חלב ומוצרים פסידים לאחר "
                         "יציאתם מהחנות."),
          QStringLiteral("החזרת מוצרים יבשים תתבצע באריזתם המקורית בלבד תוך 14 יום ובצירוף חשבונית זו.")}},
        {QStringLiteral("שירות לקוחות ופרטי העסק"),
         QString(),
         {QStringLiteral("לבירורים בנוגע לחשבונית זו, יש לפנות להנהלת החשבונות בטלפון / ווטסאפ: {טלפון} או בדוא״ל: "
                         "{דוא״ל}.")}},
    };
    return presets;
}

// Takes the text by value: the replacements work on a copy and leave the shared table as it was.
QString fillPreset(QString text, const std::optional<Business> &business, const QString &bank)
{
    // Several lines of bank details must fit inside one sentence: "Bank 1\nBranch 2\n" is trimmed,
    // then becomes "Bank 1, Branch 2".
    QString bankText = bank.trimmed().replace(u'\n', QStringLiteral(", "));
    if (isBlank(bankText))
        bankText = QStringLiteral("בנק [שם הבנק], סניף [מספר], חשבון [מספר]");
    text.replace(QStringLiteral("{בנק}"), bankText);

    const QString legal = business ? business->legalName : QString();
    // replace() fills every occurrence, which the phone needs, as one transfer text holds it
    // twice. No business and a blank field end alike, in the bracketed word.
    text.replace(QStringLiteral("{עסק}"), isBlank(legal) ? QStringLiteral("[שם העסק]") : legal);

    // Israeli grouping with a leading 0, whatever the interface language.
    const QString phone = business ? business->phone : QString();
    text.replace(QStringLiteral("{טלפון}"), isBlank(phone) ? QStringLiteral("[מספר]") : phoneText(phone, u"he"));

    const QString email = business ? business->email : QString();
    text.replace(QStringLiteral("{דוא״ל}"), isBlank(email) ? QStringLiteral("[כתובת מייל]") : email);
    return text;
}

} // namespace

QList<SuggestionGroup> bodyPresetGroups(const std::optional<Business> &business, const QString &bank)
{
    QList<SuggestionGroup> groups;
    for (const PresetGroup &preset : bodyPresets()) {
        SuggestionGroup group{preset.name, preset.note, {}};
        // The title stays missing rather than empty, since Suggestion tells the two apart.
        for (const QString &text : preset.texts)
            group.items.append(Suggestion{std::nullopt, fillPreset(text, business, bank)});
        groups.append(group);
    }
    return groups;
}
