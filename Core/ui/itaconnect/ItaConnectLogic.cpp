/*
 * Reduces a consent record to one state word and picks the page's texts by that word. kind() makes
 * the word, and sub() and why() branch on it, so both must be given the same consent it was made
 * from: their "ok", "soon" and "expired" branches read the consent without testing that it is
 * there. The remaining functions format single facts and do not depend on the word.
 */
#include "Core/ui/itaconnect/ItaConnectLogic.h"

#include "Core/Text.h"
#include "Core/data/DateTexts.h"
#include "Core/data/DeviceTrust.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/api/BrowserAddress.h"

namespace ItaConnectLogic {

namespace {

QString filled(const QString &source, const QString &value)
{
    // The lookup uses the source with "{0}" still in it; filling first would give a different key
    // for each value.
    return I18n::t(source).replace(QStringLiteral("{0}"), value);
}

} // namespace

// The first step points at the button under the steps without naming it: it reads
// "connect" or "renew", as the consent on file has it.
const QStringList CONNECT_STEPS = {
    QStringLiteral("לוחצים על הכפתור שלמטה ועוברים לאתר רשות המיסים."),
    QStringLiteral("בעל העסק מזדהה שם עם ת״ז וקוד חד־פעמי."),
    QStringLiteral("מאשרים ל־Pelvo לפעול בנושא ״חשבוניות ישראל״."),
    QStringLiteral("חוזרים לכאן מחוברים. מכאן מספרי ההקצאה מתקבלים לבד בזמן ההפקה."),
};

QString kind(const std::optional<Consent> &consent, const std::optional<QString> &loadError)
{
    // A consent outranks a load error, so an error beside a known consent does not show. The error
    // only separates "fail" from "load" while nothing has been read.
    if (!consent)
        return loadError ? QStringLiteral("fail") : QStringLiteral("load");
    if (!consent->configured)
        return QStringLiteral("na");
    // The tests go from the broadest down: warn counts only while connected, and expired only
    // while not connected. A configured, unconnected consent with both warn and expired set is
    // therefore "expired", not "soon".
    if (consent->connected)
        return consent->warn ? QStringLiteral("soon") : QStringLiteral("ok");
    return consent->expired ? QStringLiteral("expired") : QStringLiteral("none");
}

std::optional<QString> sub(const QString &kind, const std::optional<Consent> &consent)
{
    if (kind == u"ok") {
        QString text = filled(QStringLiteral("ההרשאה בתוקף עד {0}"), heDateOf(consent->expiresAt));
        // The count of days is optional; without it the text ends after the date.
        if (consent->daysLeft)
            text += QStringLiteral(" · ") + I18n::plural(*consent->daysLeft, QStringLiteral("עוד יום אחד"), QStringLiteral("עוד {0} ימים"));
        return text;
    }
    // Here the sentence is built around the number, so a missing count is shown as 0 rather than
    // left out.
    if (kind == u"soon")
        return I18n::plural(consent->daysLeft.value_or(0), QStringLiteral("ההרשאה פגה בעוד יום אחד"),
                            QStringLiteral("ההרשאה פגה בעוד {0} ימים"));
    if (kind == u"expired")
        return I18n::t(QStringLiteral("ההרשאה פגה"));
    if (kind == u"na")
        return I18n::t(QStringLiteral("החיבור עוד לא זמין"));
    if (kind == u"load")
        return I18n::t(QStringLiteral("בודקים את החיבור…"));
    if (kind == u"fail")
        return I18n::t(QStringLiteral("לא הצלחנו לבדוק את החיבור"));
    // Reached for "none" and for any word not listed above.
    return std::nullopt;
}

std::optional<QString> why(const QString &kind, const std::optional<Consent> &consent,
                           const std::optional<QString> &loadError)
{
    if (kind == u"na")
        return I18n::t(QStringLiteral("ההתקנה עדיין לא רשומה כתוכנה מול רשות המיסים, ולכן אי אפשר לחבר עסק. מסמכים מעל הסף יופקו בלי מספר הקצאה, ואפשר לבקש אותו אחר כך."));
    if (kind == u"none")
        return I18n::t(QStringLiteral("בלי חיבור אי אפשר לקבל מספר הקצאה. מסמך מעל הסף יופק בלי מספר, והלקוח לא יוכל לנכות את המע״מ עד שיתקבל."));
    if (kind == u"expired")
        return filled(QStringLiteral("פגה ב־{0}. עד שיאשרו אותה מחדש באתר הרשות, מסמכים מעל הסף יופקו בלי מספר הקצאה."),
                      heDateOf(consent->expiresAt));
    if (kind == u"soon")
        return filled(QStringLiteral("בתוקף עד {0}. החידוש לוקח דקה: מאשרים שוב באתר הרשות."), heDateOf(consent->expiresAt));
    // The failure's words are passed on as they are, with no lookup. kind() answers "fail" only
    // when they exist, so they have a value here.
    if (kind == u"fail")
        return loadError;
    return std::nullopt;
}

QString taxIdText(const std::optional<QString> &taxId)
{
    if (!taxId || isBlank(*taxId))
        return QStringLiteral("—");
    return *taxId;
}

QString thresholdText(const std::optional<Decimal> &threshold)
{
    if (!threshold)
        return QStringLiteral("—");
    // The marks isolate the amount left to right, so its sign, digits and currency symbol keep
    // their order inside the Hebrew sentence.
    return filled(QStringLiteral("{0} לפני מע״מ"),
                  QStringLiteral("\u2066") + money0(threshold, u"ILS") + QStringLiteral("\u2069"));
}

QString checkedText(const std::optional<LocalDate> &checked)
{
    if (!checked)
        return QStringLiteral("—");
    // Padding keeps the width fixed: 5 March 2025 becomes 05/03/2025.
    return pad0(checked->dayOfMonth(), 2) + u'/' + pad0(checked->monthValue(), 2) + u'/' + pad0(checked->year(), 4);
}

bool isCallback(const std::optional<QString> &address, const QString &server)
{
    // A prefix is compared, so a query that follows the return address does not prevent the match.
    // No address gives false.
    return address && address->startsWith(BrowserAddress::itaCallback(server));
}

} // namespace ItaConnectLogic
