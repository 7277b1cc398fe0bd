/*
 * Chooses which of the server's settlement figures the sheet shows, and words them as lines, a
 * stamp and button choices. settlePhase makes that choice, and settleFigures, settleLines and
 * settleView follow it, so the amounts, labels and buttons speak of the same settlement. Whether
 * the settlement may be sent is a separate question, answered by settleCheck from the agreement
 * alone.
 */
#include "Core/ui/cases/SettleRules.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/ui/cases/CaseTexts.h"

namespace {

// The amount lines taken off the compensation carry a minus, at the amount's left
// in either direction.
QString less(const Decimal &value)
{
    return lwSigned(value, u'-');
}

} // namespace

// A current preview wins over a recorded settlement: with compensation of 5,000 the phase is
// current even when `last` exists, and at 0 it falls back to recorded. Callers lean on what a
// phase promises: `current` means settle is present, `recorded` means settle and last both are, so
// they read them without checking again.
SettlePhase settlePhase(const LegalCase &x)
{
    if (!x.settle)
        return SettlePhase::none;
    if (x.settle->compensation > Decimal(0))
        return SettlePhase::current;
    return x.settle->last ? SettlePhase::recorded : SettlePhase::none;
}

SettleFigures settleFigures(const LegalCase &x)
{
    SettleFigures out;
    if (!x.settle)
        return out;
    const CaseSettle &s = *x.settle;
    // Set before the phase is looked at, so the VAT line can name its rate even when the amounts
    // come from the last settlement or stay 0.
    out.vatRate = s.vatRate;
    switch (settlePhase(x)) {
    case SettlePhase::current:
        out.compensation = s.compensation;
        out.percent = s.percent;
        out.fee = s.fee;
        out.vat = s.vat;
        out.costs = s.costs;
        out.toClient = s.toClient;
        break;
    case SettlePhase::recorded:
        out.compensation = s.last->compensation;
        out.percent = s.last->percent;
        out.fee = s.last->fee;
        out.vat = s.last->vat;
        out.costs = s.last->costs;
        out.toClient = s.last->toClient;
        break;
    case SettlePhase::none:
        break;
    }
    return out;
}

QList<SettleLine> settleLines(const LegalCase &x)
{
    const SettleFigures f = settleFigures(x);
    // The minimum of the agreement names the fee only while the preview is current:
    // a recorded settlement is named by the percent it was made with.
    const bool minimum = settlePhase(x) == SettlePhase::current && x.settle->minUsed;
    QList<SettleLine> lines;
    lines.append({QStringLiteral("compensation"), I18n::t(QStringLiteral("פיצויים שהתקבלו לנאמנות")),
                  lwAmount(f.compensation), false});
    lines.append({QStringLiteral("fee"),
                  minimum ? I18n::t(QStringLiteral("שכר טרחה (המינימום לפי ההסכם)"))
                          : lwFill(QStringLiteral("שכר טרחה ({0}%)"), lwHours(f.percent)),
                  less(f.fee), false});
    if (!x.patur)
        lines.append({QStringLiteral("vat"), lwFill(QStringLiteral("מע״מ ({0}%)"), lwHours(f.vatRate)), less(f.vat),
                      false});
    if (f.costs > Decimal(0))
        lines.append({QStringLiteral("costs"), I18n::t(QStringLiteral("החזר אגרות והוצאות")), less(f.costs), false});
    // The server's share is written as it stands, not summed from the lines above, so it can be
    // negative.
    lines.append({QStringLiteral("toClient"), I18n::t(QStringLiteral("להעברה ללקוח")), lwAmount(f.toClient), true});
    return lines;
}

std::optional<QString> settleTransferText(const LegalCase &x)
{
    // The phase plays no part here: an amount still offered is returned even after the preview has
    // dropped to 0.
    if (!x.settle || !(x.settle->transfer > Decimal(0)))
        return std::nullopt;
    return x.settle->transfer.normalized().toString();
}

SettleView settleView(const LegalCase &x)
{
    SettleView v;
    v.phase = settlePhase(x);
    v.lines = settleLines(x);
    const bool current = v.phase == SettlePhase::current;
    // The stamp is held back while a preview is current, or the last settlement's date would stand
    // beside the new one's figures.
    if (x.settle && !current && x.settle->last)
        v.stamp = lwFill(QStringLiteral("הטיוטות נפתחו ב-{0}"), heDate(x.settle->last->date));
    v.shortfall = current && x.settle->toClient < Decimal(0);
    v.agreementBlock = current;
    // Recording comes before an earlier report, so that report is offered only once nothing is
    // left to record. A last settlement with an empty report id leaves no first button.
    if (current) {
        v.first = SettleFirst::settle;
    } else if (x.settle && x.settle->last && !x.settle->last->reportFileId.isEmpty()) {
        v.first = SettleFirst::report;
        v.reportFileId = x.settle->last->reportFileId;
    }
    v.transfer = settleTransferText(x);
    v.closeTitle = current ? QStringLiteral("ביטול") : QStringLiteral("סגירה");
    return v;
}

bool settleHasAgreement(const LegalCase &x, const std::optional<CaseFile> &uploaded)
{
    return x.agreementFile.has_value() || uploaded.has_value();
}

// The text must not vary with the case: SettleModel::attach calls this with an empty case to
// recognise its own error line and clear it after an upload.
std::optional<QString> settleCheck(const LegalCase &x, const std::optional<CaseFile> &uploaded)
{
    if (settleHasAgreement(x, uploaded))
        return std::nullopt;
    return I18n::t(QStringLiteral("לקיזוז מהפיקדון צריך לצרף את הסכם שכר הטרחה החתום"));
}

QString settleToast(const CaseReply &reply)
{
    // A settlement can be recorded although its report failed, and the success text would then
    // wrongly say the report is ready.
    if (!reply.reportError.isEmpty())
        return reply.reportError;
    return I18n::t(QStringLiteral("הטיוטות ודו״ח ההתחשבנות מוכנים"));
}
