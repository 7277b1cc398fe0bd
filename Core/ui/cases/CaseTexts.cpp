/*
 * Turns one case, time entry, cost or document into the short translated texts and toned chips
 * shown for it. lwAmount, lwHours and lwFill write the values and templates; the functions that
 * pick a chip or line run down a list of tests where the first match returns, so the order of the
 * tests is the priority. States and fee kinds are compared as plain text, and one that matches no
 * test reaches the last return. Nothing is kept between calls but the list of file types.
 */
#include "Core/ui/cases/CaseTexts.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/Business.h"
#include "Core/data/records/LawWords.h"

#include <QMimeDatabase>

namespace {

QString tr(const char16_t *source)
{
    return I18n::t(QString::fromUtf16(source));
}

} // namespace

QString lwAmount(const std::optional<Decimal> &value)
{
    // Compacting first decides the form: 1500.00 loses its zeros and shows as whole shekels, while
    // 1500.50 keeps a fraction digit and goes to money().
    const Decimal v = value.value_or(Decimal()).normalized();
    return v.scale() < 1 ? money0(v, u"ILS") : money(v, u"ILS");
}

QString lwSigned(const Decimal &magnitude, QChar sign)
{
    // The magnitude's own minus is dropped, so -50 with '+' shows one plus and not two signs.
    return withSign(lwAmount(magnitude.abs()), sign);
}

QString lwHours(const std::optional<Decimal> &value)
{
    return LawWords::hours(value);
}

// The source must be the untranslated Hebrew text, since the lookup happens here; the values go in
// after it and are not looked up.
QString lwFill(const QString &source, const QString &first, const QString &second)
{
    return I18n::fill(I18n::t(source), {first, second});
}

Decimal caseVat(const std::optional<Business> &business)
{
    // With no business the rate is 0, which fails both tests below and ends at 0.18. A stored 18
    // gives 0.18, and 0.17 stays 0.17.
    const Decimal rate = business ? business->vatRate : Decimal();
    // A rate written as a percentage (18) is the same rate as its fraction.
    if (rate > Decimal(1))
        return rate / Decimal(100);
    if (rate > Decimal())
        return rate;
    return Decimal(18) / Decimal(100);
}

QString caseShek(const Decimal &amount)
{
    // Rounded without its sign, which goes back on after: -1234.5 becomes 1235, then -1235.
    const Decimal whole = amount.abs().rounded(0, Decimal::Rounding::Plain);
    return money0(amount.isNegative() ? -whole : whole, u"ILS");
}

// Lateness outranks a ready milestone, and that outranks a draft. A retainer returns its hours
// before the costs are looked at, so its costs to refund do not show here.
CaseChipText caseStatus(const LegalCase &c)
{
    if (!c.active)
        return {tr(u"סגור"), CaseTone::plain};
    if (c.status == u"late") {
        return {I18n::plural(c.lateDays, QStringLiteral("באיחור יום אחד"), QStringLiteral("באיחור {0} ימים")), CaseTone::late};
    }
    if (c.status == u"ready")
        return {tr(u"אבן דרך מוכנה"), CaseTone::warn};
    if (c.status == u"draft")
        return {tr(u"טיוטה להפקה"), CaseTone::plain};
    if (c.feeKind == u"retainer")
        return {lwFill(QStringLiteral("{0} / {1} שעות"), lwHours(c.hoursUsed), lwHours(c.retainerHours)), CaseTone::ok};
    if (c.costs > Decimal())
        return {tr(u"החזר אגרות · קבלה"), CaseTone::pass};
    return {tr(u"פתוח"), CaseTone::plain};
}

QString caseKindLine(const LegalCase &c)
{
    if (c.feeKind == u"hourly")
        return lwFill(QStringLiteral("שעתי · {0}"), lwAmount(c.rate));
    if (c.feeKind == u"retainer")
        return lwFill(QStringLiteral("ריטיינר {0} ש׳"), lwHours(c.retainerHours));
    if (c.feeKind == u"milestones")
        return tr(u"אבני דרך");
    // A fee kind not named above is written as a percentage of the compensation.
    return lwFill(QStringLiteral("{0}% מהפיצוי"), lwHours(c.percent));
}

QString lwShortDate(const QString &date)
{
    return heDate(date).left(5);
}

QString caseTimeSub(const CaseTime &t)
{
    // Without a rate above zero the multiplication is left out, so no "× ₪0" is shown.
    const QString what = t.rate > Decimal()
        ? lwFill(QStringLiteral("{0} שעות × {1}"), lwHours(t.hours), lwAmount(t.rate))
        : lwFill(QStringLiteral("{0} שעות"), lwHours(t.hours));
    return lwShortDate(t.date) + u" · " + what;
}

QString caseCostSub(const CaseCost &c)
{
    QStringList parts{lwShortDate(c.date)};
    if (!c.voucher.isEmpty())
        parts.append(lwFill(QStringLiteral("שובר {0}"), c.voucher));
    parts.append(c.clientName ? tr(u"ע״ש הלקוח") : tr(u"ע״ש המשרד"));
    return parts.join(u" · ");
}

// The state is tested before whose name the cost is in, so a client's cost already refunded says
// so instead of "receipt only".
std::optional<CaseChipText> caseCostTag(const CaseCost &c)
{
    if (c.state == u"trust")
        return CaseChipText{tr(u"מהפיקדון"), CaseTone::trust};
    if (c.state == u"done")
        return CaseChipText{c.clientName ? tr(u"הוחזר") : tr(u"חויב"), CaseTone::ok};
    if (c.state == u"draft")
        return CaseChipText{tr(u"בטיוטה"), CaseTone::plain};
    if (c.clientName)
        return CaseChipText{tr(u"קבלה בלבד"), CaseTone::pass};
    return std::nullopt;
}

CaseChipText caseDocChip(const CaseDoc &d)
{
    if (d.status == u"draft")
        return {tr(u"טיוטה"), CaseTone::plain};
    // Tested before the open amount: a client-expense document past its draft keeps this chip even
    // when it is late or unpaid.
    if (d.clientExpense)
        return {tr(u"החזר · ללא מס"), CaseTone::pass};
    // Lateness needs money still open: ten late days with nothing open fall through to the status
    // tests.
    if (d.lateDays > 0 && d.open > Decimal())
        return {I18n::plural(d.lateDays, QStringLiteral("באיחור יום אחד"), QStringLiteral("באיחור {0} ימים")), CaseTone::late};
    if (d.open > Decimal())
        return {lwFill(QStringLiteral("פתוח {0}"), lwAmount(d.open)), CaseTone::plain};
    if (d.status == u"issued")
        return {d.type == u"tax_receipt" || d.type == u"receipt" ? tr(u"הכנסה · שולם") : tr(u"שולם"), CaseTone::ok};
    if (d.status == u"cancelled")
        return {tr(u"זוכה"), CaseTone::plain};
    return {tr(u"בוטל"), CaseTone::plain};
}

QString caseFeeText(const LegalCase &c)
{
    // Only the hourly line takes this suffix; it is empty for a case marked patur.
    const QString vat = c.patur ? QString() : u' ' + tr(u"+ מע״מ");
    if (c.feeKind == u"hourly")
        return lwFill(QStringLiteral("שעתי · {0}"), lwAmount(c.rate)) + vat;
    if (c.feeKind == u"retainer")
        return lwFill(QStringLiteral("ריטיינר · {0} בחודש, {1} שעות"), lwAmount(c.retainerAmount),
                      lwHours(c.retainerHours));
    if (c.feeKind == u"milestones")
        return lwFill(QStringLiteral("אבני דרך · {0}"), lwAmount(c.totalFee));
    QString text = lwFill(QStringLiteral("{0}% מהפיצוי"), lwHours(c.percent));
    // An absent minimum counts as 0 and adds nothing to the line.
    if (c.rare().percentMin.value_or(Decimal()) > Decimal())
        text += u" · " + lwFill(QStringLiteral("מינימום {0}"), lwAmount(c.rare().percentMin));
    return text;
}

std::optional<CaseChipText> caseTimeTag(const CaseTime &t)
{
    if (t.state == u"bank")
        return CaseChipText{tr(u"מהבנק"), CaseTone::ok};
    if (t.state == u"draft")
        return CaseChipText{tr(u"בטיוטה"), CaseTone::plain};
    if (t.state == u"billed")
        return CaseChipText{tr(u"חויב"), CaseTone::plain};
    return std::nullopt;
}

const QStringList &CASE_FILE_TYPES()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid and the MIME database is asked once.
    static const QStringList types = [] {
        QStringList out{QStringLiteral("application/pdf"), QStringLiteral("image/jpeg"), QStringLiteral("image/png")};
        const QMimeDatabase db;
        for (const char *word : {"application/vnd.openxmlformats-officedocument.wordprocessingml.document",
                                 "application/msword"}) {
            if (db.mimeTypeForName(QString::fromLatin1(word)).isValid())
                out.append(QString::fromLatin1(word));
        }
        return out;
    }();
    return types;
}
