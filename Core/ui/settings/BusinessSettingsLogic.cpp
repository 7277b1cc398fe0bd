/*
 * Works out the texts, permissions and dates of the business settings page from the values passed
 * in, and trims what is typed there. The functions keep no state and can be called in any order.
 */
#include "Core/ui/settings/BusinessSettingsLogic.h"

#include "Core/Text.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"

namespace BusinessSettingsLogic {

QString namesSub(const std::optional<Business> &business)
{
    // No business counts as no extra names.
    const qsizetype n = business ? business->shownNames().size() : 0;
    if (n == 0)
        return QStringLiteral("כמה שמות על מספר עוסק אחד");
    return I18n::plural(n, QStringLiteral("שם נוסף אחד"), QStringLiteral("{0} שמות נוספים"));
}

QString leaveTitle(const QString &name, const QString &lang)
{
    QString shown = name;
    if (lang == u"he" && !name.isEmpty()) {
        // Read as a whole code point, so a character stored as a surrogate pair is compared
        // correctly. A name starting outside the Hebrew block, such as "Acme" or "3D", gets a
        // hyphen after the prefix letter: "מ-Acme".
        const char32_t first = name.toUcs4().value(0);
        if (first < 0x0590 || first > 0x05FF)
            shown = u'-' + name;
    }
    return I18n::t(QStringLiteral("לצאת מ{0}?")).replace(QStringLiteral("{0}"), shown);
}

bool isOwner(const std::optional<Business> &business, const QList<BusinessRef> &businesses)
{
    if (!business)
        return false;
    for (const BusinessRef &b : businesses) {
        // The role comes from the list entry with the same id; a business absent from the list is
        // not owned.
        if (b.id == business->id)
            return b.roleKey == u"owner";
    }
    return false;
}

bool ownersAllowLeaving(const QList<Member> &members)
{
    int owners = 0;
    for (const Member &m : members) {
        if (m.roleKey == u"owner" && m.status != u"disabled")
            ++owners;
    }
    // Two are needed so that one active owner remains after the other leaves; disabled owners do
    // not count.
    return owners >= 2;
}

bool showLicensed(const std::optional<Business> &business, bool canEdit)
{
    return business && business->entityType == u"osek_patur" && !business->detailsPending && canEdit;
}

QString licensedSub(const std::optional<QString> &licensedFrom)
{
    if (!licensedFrom)
        return QStringLiteral("ממשיכים באותו עסק מתאריך שבוחרים. מה שכבר הופק נשאר כמו שהוא.");
    return I18n::t(QStringLiteral("המעבר נקבע ל-{0}. אפשר לשנות את התאריך.")).replace(QStringLiteral("{0}"), heDate(*licensedFrom));
}

LocalDate licensedStart(const std::optional<QString> &licensedFrom, const LocalDate &today)
{
    if (const auto stored = parseIso(licensedFrom))
        return *stored;
    // The year is taken from the shifted date, so 15 December 2024 gives 1 January 2025.
    const LocalDate next = today.plusMonths(1);
    return LocalDate(next.year(), next.monthValue(), 1);
}

QString isoDay(const LocalDate &date)
{
    return pad0(date.year(), 4) + u'-' + pad0(date.monthValue(), 2) + u'-' + pad0(date.dayOfMonth(), 2);
}

QString shownDay(const LocalDate &date)
{
    return pad0(date.dayOfMonth(), 2) + u'/' + pad0(date.monthValue(), 2) + u'/' + pad0(date.year(), 4);
}

QString numberOnly(const QString &typed)
{
    QString out;
    for (const char32_t c : typed.toUcs4()) {
        // Wider than 0 to 9: digits of other scripts, letter numerals such as Ⅳ and signs such as
        // ½ are kept too. "12-34 a" becomes "1234".
        if (QChar::isDigit(c) || QChar::category(c) == QChar::Number_Letter || QChar::category(c) == QChar::Number_Other)
            out.append(QString::fromUcs4(&c, 1));
    }
    return out;
}

QString activityCut(const QString &text)
{
    if (text.size() <= ACTIVITY_MAX)
        return text;
    qsizetype n = ACTIVITY_MAX;
    // The limit counts UTF-16 units. If the last unit kept is the first half of a pair, it is
    // dropped as well, so the result is one unit shorter instead of ending in half a character.
    if (text[n - 1].isHighSurrogate())
        --n;
    return text.left(n);
}

} // namespace BusinessSettingsLogic
