/*
 * Checks, builds and compares payroll edits and formats the page's texts, with no state that
 * changes between calls. refusal() judges an edit, saveBody() turns it into the request, and
 * holds() compares a month read back with it. All three pass the amounts through cleaned(), so
 * what is checked is also what is sent and compared. The month travels as a "yyyy-MM" key, which
 * typed() makes from the field's text and shownOf() turns back.
 */
#include "Core/ui/payroll/PayrollRules.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"

#include <QMap>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

namespace PayrollRules {

PayrollFields::Amounts cleaned(const PayrollFields::Amounts &amounts)
{
    PayrollFields::Amounts out;
    for (auto it = amounts.cbegin(); it != amounts.cend(); ++it)
        out.insert(it.key(), PayrollFields::clean(it.value()));
    return out;
}

std::optional<Refusal> refusal(const PayrollEdit &edit)
{
    // Checks the shape only: "2026-13" passes here. The range of the month is kept by typed().
    static const QRegularExpression MONTH(QStringLiteral("^\\d{4}-\\d{2}$"));
    if (!MONTH.match(edit.month).hasMatch())
        return Refusal{QStringLiteral("בוחרים את חודש השכר"), std::nullopt};
    const PayrollFields::Amounts clean = cleaned(edit.amounts);
    QStringList missing;
    for (const QString &key : PayrollFields::NEED()) {
        // An absent key gives an empty text, so an amount never entered counts as missing just
        // like one that was cleared.
        if (clean.value(key).isEmpty())
            missing.append(key);
    }
    if (!missing.isEmpty())
        return Refusal{QStringLiteral("חסרים סכומים. מלאו כל שדה כמו בדוח מתוכנת השכר, גם אפס."), missing};
    for (const QString &key : PayrollFields::KEYS()) {
        if (!PayrollFields::valid(key, clean.value(key))) {
            const QString text = I18n::t(PayrollFields::LABEL().value(key)) + u": " + I18n::t(QStringLiteral("הסכום אינו תקין"));
            return Refusal{text, QStringList{key}};
        }
    }
    return std::nullopt;
}

JObj saveBody(const PayrollEdit &edit, bool replace, bool otherBusiness)
{
    const PayrollFields::Amounts clean = cleaned(edit.amounts);
    QMap<QString, QString> sorted; // members in key order
    for (auto it = clean.cbegin(); it != clean.cend(); ++it)
        sorted.insert(it.key(), it.value());
    QList<Json> uploads;
    for (const PayrollFile &f : edit.uploads)
        uploads.append(obj({{"id", f.id}, {"kind", f.kind}}));
    // The month is not a member of the body, so the request has to name it separately.
    return obj({{"amounts", sorted},
                {"uploads", JArr(uploads)},
                {"remind102", edit.remind},
                {"employerTaxId", edit.employerTaxId},
                {"deductionsFile", edit.deductionsFile},
                {"replace", replace || edit.monthLocked},
                {"otherBusiness", otherBusiness}});
}

bool holds(const PayrollMonth &month, const PayrollEdit &edit)
{
    if (month.month != edit.month || month.remind102 != edit.remind || month.employerTaxId != edit.employerTaxId
        || month.deductionsFile != edit.deductionsFile)
        return false;
    const PayrollFields::Amounts clean = cleaned(edit.amounts);
    for (const QString &key : PayrollFields::KEYS()) {
        const QString sent = clean.value(key);
        const QString held = month.amounts.value(key);
        const auto a = Decimal::strict(QStringView(sent));
        const auto b = Decimal::strict(QStringView(held));
        // Two readable amounts are compared by value, so "1200" sent and "1200.00" held agree. If
        // either cannot be read, the texts must be identical, which lets an amount empty on both
        // sides match.
        if (a && b ? *a != *b : sent != held)
            return false;
    }
    // Checked in one direction only: files the month already had do not matter, and an edit
    // without uploads passes.
    return std::all_of(edit.uploads.cbegin(), edit.uploads.cend(), [&](const PayrollFile &u) {
        return std::any_of(month.files.cbegin(), month.files.cend(), [&](const PayrollFile &f) { return f.id == u.id; });
    });
}

namespace {
// A whole number of ASCII digits only.
std::optional<int> asciiNumber(const QString &text)
{
    // Six digits at most keep n within 999,999, so the sum below cannot overflow an int.
    if (text.isEmpty() || text.size() > 6)
        return std::nullopt;
    int n = 0;
    for (QChar c : text) {
        // Compares with the ASCII digits because typed() keeps digits of any script, and
        // subtracting u'0' gives the right value for ASCII ones only.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}
} // namespace

Typed typed(const QString &text)
{
    QString kept;
    for (QChar c : text) {
        if (c.isDigit() || c == u'/')
            kept.append(c);
    }
    // The cut follows the filtering, so stray characters do not use up the seven places: "12 /
    // 2026" becomes "12/2026".
    kept = kept.left(7);
    const QStringList parts = kept.split(u'/', Qt::SkipEmptyParts);
    QString month;
    // "3/2026" gives "2026-03". "032026" is a single part and "13/2026" is out of range, so both
    // are shown but name no month. Parts after the second are ignored.
    if (parts.size() >= 2) {
        const auto m = asciiNumber(parts[0]);
        const auto y = asciiNumber(parts[1]);
        if (m && y && *m >= 1 && *m <= 12 && *y >= 2000 && *y <= 2099)
            month = QStringLiteral("%1-%2").arg(*y, 4, 10, QLatin1Char('0')).arg(*m, 2, 10, QLatin1Char('0'));
    }
    return Typed{kept, month};
}

QString shownOf(const QString &month)
{
    const QStringList parts = month.split(u'-', Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return {};
    return parts[1] + u'/' + parts[0];
}

QString newKey()
{
    // The 16 raw bytes give 32 hexadecimal digits without braces or dashes, and the first half is
    // kept.
    return u"pr-" + QString::fromLatin1(QUuid::createUuid().toRfc4122().toHex().toUpper().left(16));
}

PayrollEdit editOf(const PayrollMonth &m)
{
    PayrollEdit e;
    e.month = m.month;
    // The lock also makes saveBody() send replace as true, whatever its caller passes.
    e.monthLocked = true;
    e.amounts = m.amounts;
    e.checks = m.checks;
    e.kind = QStringLiteral("summary");
    e.remind = m.remind102;
    // Each call makes a new key, so two edits of the same month can be told apart.
    e.key = newKey();
    e.employerTaxId = m.employerTaxId;
    e.deductionsFile = m.deductionsFile;
    return e;
}

QString employeesText(const QString &count)
{
    const QString trimmed = count.trimmed();
    if (trimmed.isEmpty())
        return QString();
    bool whole = false;
    // Accepts plain digits only. "1250" goes on to the plural form, while "1,250" or "12.5" is
    // shown as it came with the plural noun.
    const qint64 n = trimmed.toLongLong(&whole);
    if (!whole)
        return trimmed + u' ' + I18n::t(QStringLiteral("עובדים"));
    return I18n::plural(n, QStringLiteral("{0} עובד"), QStringLiteral("{0} עובדים"));
}

QString prMoney(const Decimal &amount)
{
    // The test is by value, so 1200.00 is shown without decimals and 1200.50 with them.
    if (amount.rounded(0) == amount)
        return money0(amount);
    return money(amount);
}

QString prDayMonth(const QString &date)
{
    const QStringList parts = date.split(u'-', Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return {};
    // Going through a number drops the leading zeros, "05" giving 5, and the rounding test refuses
    // a fraction such as "5.5". The year only has to be present.
    const auto day = Decimal::strict(parts[2]);
    const auto month = Decimal::strict(parts[1]);
    if (!day || !month || day->rounded(0) != *day || month->rounded(0) != *month)
        return {};
    return QString::number(day->toLong()) + u'.' + QString::number(month->toLong());
}

QString shownName(const QString &name)
{
    // Only a last part of two to five ASCII letters or digits counts as an extension: "a.tar.gz"
    // gets its mark before ".gz", and a name without such an ending comes back unchanged.
    static const QRegularExpression EXT(QStringLiteral("\\.([A-Za-z0-9]{2,5})$"));
    QString out = name;
    return out.replace(EXT, QStringLiteral("\u200E.\\1"));
}

QString monthName(const QString &monthKey)
{
    const auto key = payrollMonthKey(monthKey);
    if (!key)
        return {};
    // The month names are indexed from zero, so "2024-03" takes index 2.
    return I18n::t(MONTHS_LONG.at(std::size_t(key->month - 1)).toString()) + u' ' + key->year;
}

QString title(const QString &monthKey)
{
    if (monthKey.isEmpty())
        return QStringLiteral("שכר");
    return I18n::t(QStringLiteral("שכר")) + u" · " + monthName(monthKey);
}

} // namespace PayrollRules
