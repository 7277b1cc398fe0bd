/*
 * Turns a lease's charges and the add-charge sheet's form into chips, texts and a request, sending
 * nothing itself. applyBillRead may fill the form first; chargeBody then packs it with the month
 * chargeMonth picked. If the answer to that request is lost, chargeIsForm compares the lease's
 * charges with the form sent, so a field added to chargeBody usually needs a matching test there.
 */
#include "Core/ui/rentals/ChargesLogic.h"

#include "Core/Json.h"
#include "Core/data/I18n.h"
#include "Core/data/records/RentalWords.h"

const QStringList &MT_SHARES()
{
    static const QStringList shares{QStringLiteral("100"),   QStringLiteral("75"), QStringLiteral("66.67"),
                                    QStringLiteral("50"),    QStringLiteral("33.33"), QStringLiteral("25"),
                                    QStringLiteral("20"),    QStringLiteral("10")};
    return shares;
}

ToneText chargeChip(const RentalChargeMonth &c)
{
    // Tested first, so a fully paid or zero charge shows as paid even while its document is a
    // draft.
    if (!(c.paid < c.amount))
        return {I18n::t(QStringLiteral("שולם")), QStringLiteral("ok")};
    if (c.doc && c.doc->status == u"draft")
        return {I18n::t(QStringLiteral("בטיוטה")), QStringLiteral("plain")};
    // Part paid: an amount of 300 with 120 paid shows 180 missing.
    if (c.paid > Decimal(0))
        return {I18n::t(QStringLiteral("חסרים {0}"), {mtMoney(c.amount - c.paid)}), QStringLiteral("warn")};
    return {I18n::t(QStringLiteral("פתוח")), QStringLiteral("plain")};
}

std::optional<RentalCharge> chargeOf(const Rental &x, const QString &id)
{
    for (const RentalCharge &g : x.charges) {
        if (g.id == id)
            return g;
    }
    return std::nullopt;
}

void ChargeForm::pickHow(const QString &value)
{
    how = value;
    if (value == u"now")
        monthly = false;
}

void ChargeForm::setMonthly(bool on)
{
    monthly = on;
    // Turning monthly off leaves `how` at its last value.
    if (on)
        how = QStringLiteral("next");
}

QString chargeMonth(const Rental &x, const LocalDate &today)
{
    if (!x.nextMonth.isEmpty())
        return x.nextMonth;
    // Zero padding keeps the year-month shape: March 2025 gives "2025-03".
    return QStringLiteral("%1-%2").arg(today.year(), 4, 10, QLatin1Char('0')).arg(today.monthValue(), 2, 10, QLatin1Char('0'));
}

QString chargeNextTitle(const QString &month)
{
    return I18n::t(QStringLiteral("עם שכר הדירה של {0}"), {I18n::t(RentalWords::monthOnly(month))});
}

void applyBillRead(ChargeForm &form, const JObj &a)
{
    if (const QString kind = a.text("kind"); !kind.isEmpty()) {
        form.kind = kind;
        // Only this kind takes its title from the bill, cut to 60 characters; a missing supplier
        // leaves the title blank.
        if (kind == u"other")
            form.title = a.text("supplier").left(60);
    }
    // A missing, zero or negative amount keeps what was typed.
    if (const Decimal amount = a.dec("amount").value_or(Decimal()); amount > Decimal(0))
        form.amount = amount.normalized().toString();
    if (const QString period = a.text("periodText"); !period.isEmpty())
        form.period = period;
}

bool chargeIsForm(const RentalCharge &charge, const ChargeForm &form)
{
    // Text that does not parse matches no charge, so the add is not taken as made.
    const auto amount = Decimal::strict(QStringView(form.amount.trimmed()));
    const auto share = Decimal::strict(QStringView(form.share.trimmed()));
    return charge.kind == form.kind && (form.kind != u"other" || charge.name.trimmed() == form.title.trimmed())
           && amount && charge.amount == *amount && share && charge.share == *share
           && charge.periodText.trimmed() == form.period.trimmed() && charge.how == form.how
           && charge.monthly == form.monthly;
}

JObj chargeBody(const ChargeForm &form, const QString &month, const std::optional<std::pair<QByteArray, QString>> &file)
{
    std::optional<QString> bytes;
    if (file)
        bytes = QString::fromLatin1(file->first.toBase64());
    // Amount and share go as typed text; the month is blank unless the charge rides with the rent.
    return obj({{"kind", form.kind},
                {"title", form.title},
                {"amount", form.amount},
                {"share", form.share},
                {"periodText", form.period},
                {"how", form.how},
                {"monthly", form.monthly},
                {"month", form.how == u"next" ? month : QString()},
                {"file", bytes},
                {"fileName", file ? file->second : QString()}});
}
