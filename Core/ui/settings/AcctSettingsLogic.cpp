/*
 * Converts between what the bookkeeping settings page shows and what the record stores, keeping no
 * state beyond constant tables. Typed addresses, rates and menu choices go in through the
 * splitting and reading functions. Stored values come back out as labels, mostly by a lookup in
 * the same option table that fills the menu, so the menu and the text beside it agree. Input that
 * does not read ends in a default or in an empty optional, depending on the function.
 */
#include "Core/ui/settings/AcctSettingsLogic.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"

#include <QRegularExpression>

namespace AcctSettingsLogic {

QStringList splitEmails(const QString &text)
{
    // Static, so the pattern is built once and shared by later calls.
    static const QRegularExpression SEP(QStringLiteral("[,; \\t\\n]"));
    QStringList out;
    for (const QString &piece : text.split(SEP, Qt::SkipEmptyParts)) {
        // Carriage return is not among the separators: "a\r\nb" splits into "a\r" and "b", and the
        // trim takes the \r off.
        const QString t = piece.trimmed();
        if (!t.isEmpty())
            out.append(t);
    }
    return out;
}

QString joinEmails(const QStringList &emails)
{
    return emails.join(QStringLiteral(", "));
}

std::optional<Decimal> readRate(const QString &text)
{
    // A blank field is a valid rate of zero, which the caller must tell apart from the empty
    // optional of an unreadable one.
    if (text.trimmed().isEmpty())
        return Decimal();
    const QString normal = amountText(text);
    if (normal.isEmpty())
        return std::nullopt;
    // The empty result has to be tested first, since the two comparisons dereference it. Both ends
    // are accepted: 0 and 100 pass, 100.5 does not.
    const auto value = Decimal::strict(normal);
    // A percentage: below 0 or above 100 is a typing mistake, not a rate.
    if (!value || *value < Decimal(0) || *value > Decimal(100))
        return std::nullopt;
    return value;
}

namespace {

// The first pair with an equal value wins; a value the table lacks gets the fallback, so an
// unknown stored value still shows a label.
QString labelOf(const Options &options, const QString &value, const QString &fallback)
{
    for (const auto &[v, label] : options) {
        if (v == value)
            return label;
    }
    return fallback;
}

} // namespace

Options dayOptions()
{
    Options out;
    // Stops at 28, the last day that every month has.
    for (int d = 1; d <= 28; ++d)
        out.append({QString::number(d), dayText(d)});
    return out;
}

QString dayText(qint64 day)
{
    // The template is translated with {0} still in it, so one translation serves all days; the
    // number goes in afterwards.
    return I18n::t(QStringLiteral("ב-{0} לחודש")).replace(QStringLiteral("{0}"), QString::number(day));
}

const Options &FREQUENCY_OPTIONS()
{
    static const Options o{{QStringLiteral("monthly"), QStringLiteral("מדי חודש")},
                           {QStringLiteral("bimonthly"), QStringLiteral("כל חודשיים")}};
    return o;
}

QString frequencyText(const QString &value)
{
    // Anything other than "bimonthly" reads as monthly, unknown values included.
    return value == u"bimonthly" ? QStringLiteral("כל חודשיים") : QStringLiteral("מדי חודש");
}

const Options &FORMAT_OPTIONS()
{
    static const Options o{{QStringLiteral("pdf"), QStringLiteral("קובץ PDF")},
                           {QStringLiteral("csv"), QStringLiteral("קובץ CSV (לאקסל)")},
                           {QStringLiteral("hashavshevet"), QStringLiteral("חשבשבת")},
                           {QStringLiteral("priority"), QStringLiteral("פריוריטי")},
                           {QStringLiteral("sap"), QStringLiteral("SAP")}};
    return o;
}

QString formatText(const QString &value)
{
    return labelOf(FORMAT_OPTIONS(), value, QStringLiteral("קובץ PDF"));
}

const Options &METHOD_OPTIONS()
{
    static const Options o{{QStringLiteral("unset"), QStringLiteral("לא נקבעה")},
                           {QStringLiteral("cash"), QStringLiteral("על בסיס מזומן")},
                           {QStringLiteral("accrual"), QStringLiteral("על בסיס מצטבר")}};
    return o;
}

QString methodText(const QString &value)
{
    return labelOf(METHOD_OPTIONS(), value, QStringLiteral("לא נקבעה"));
}

const Options &VAT_MONTHS_OPTIONS()
{
    static const Options o{{QStringLiteral("1"), QStringLiteral("חודשי")}, {QStringLiteral("2"), QStringLiteral("דו־חודשי")}};
    return o;
}

QString vatMonthsText(qint64 months)
{
    return months == 2 ? QStringLiteral("דו־חודשי") : QStringLiteral("חודשי");
}

const Options &ENCODING_OPTIONS()
{
    static const Options o{{QStringLiteral("auto"), QStringLiteral("אוטומטי")},
                           {QStringLiteral("windows-1255"), QStringLiteral("Windows-1255")},
                           {QStringLiteral("utf-8"), QStringLiteral("UTF-8")}};
    return o;
}

QString encodingText(const QString &value)
{
    return labelOf(ENCODING_OPTIONS(), value, QStringLiteral("אוטומטי"));
}

qint64 dayOf(const QString &value)
{
    bool ok = false;
    const qint64 d = value.toLongLong(&ok);
    // Text that is no number, or overflows, gives 5. A number that does read is returned without a
    // range check, so the 1 to 28 limit rests on the menu.
    return ok ? d : 5;
}

qint64 vatMonthsOf(const QString &value)
{
    bool ok = false;
    const qint64 m = value.toLongLong(&ok);
    return ok ? m : 1;
}

std::optional<QString> lockedUntil(const QString &booksLockedUntil)
{
    // The parse only decides whether there is a date to show; the text itself is made from the
    // stored string.
    if (!parseIso(booksLockedUntil))
        return std::nullopt;
    return heDate(booksLockedUntil);
}

} // namespace AcctSettingsLogic
