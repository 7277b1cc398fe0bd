/*
 * Judges and edits the typed fields of a CaseInput, keeping amounts as text and reading them as
 * numbers only when a rule needs one. The edits change the form in place and find a milestone by
 * its uid but a rate row by its index. f.rates has three states that the rate functions keep
 * apart: no list, where the single f.rate counts; an empty list, which blocks saving an hourly
 * case; and a list with rows, whose first rate is copied into f.rate on an edit or a removal.
 */
#include "Core/ui/cases/CaseFormRules.h"

#include "Core/data/Money.h"

#include <QRegularExpression>

std::optional<Decimal> caseAmount(const QString &text)
{
    return Decimal::strict(amountText(text));
}

bool casePositive(const QString &text)
{
    const auto value = caseAmount(text);
    return value && *value > Decimal(0);
}

bool caseCanSave(const CaseInput &f)
{
    if (f.name.trimmed().isEmpty() || f.clientId.isEmpty())
        return false;
    // Once a rate list exists, f.rate is no longer looked at: each row must be above zero. A list
    // whose last row was removed fails here instead of falling back to f.rate.
    if (f.feeKind == u"hourly") {
        if (!f.rates)
            return casePositive(f.rate);
        if (f.rates->isEmpty())
            return false;
        for (const CaseRate &r : *f.rates) {
            if (!casePositive(r.rate))
                return false;
        }
        return true;
    }
    if (f.feeKind == u"retainer")
        return casePositive(f.retainerAmount) && casePositive(f.retainerHours);
    if (f.feeKind == u"milestones") {
        if (!casePositive(f.totalFee) || f.milestones.isEmpty())
            return false;
        for (const MilestoneInput &m : f.milestones) {
            // One of the two is enough: an amount of 0 with a pct of 25 passes, both at 0 fail. A
            // title of blanks only counts as missing.
            if (m.title.trimmed().isEmpty() || !(casePositive(m.amount) || casePositive(m.pct)))
                return false;
        }
        return true;
    }
    // Any fee kind not matched above ends here and is judged by its percent alone.
    return casePositive(f.percent);
}

namespace {

// Gives a pointer into f.milestones, or null when no row has the uid. Adding or removing rows can
// invalidate the pointer, so use it at once and don't keep it.
MilestoneInput *stepOf(CaseInput &f, const QUuid &uid)
{
    for (MilestoneInput &m : f.milestones) {
        if (m.uid == uid)
            return &m;
    }
    return nullptr;
}

} // namespace

void caseSetPct(CaseInput &f, const QUuid &uid, const QString &text)
{
    // Stays empty unless both numbers read and the percentage is above zero, so the amount already
    // in the row survives a half-typed percentage. A total of 999.99 at 12.5 gives 124.99875,
    // rounded to 125.00 and written as 125.
    std::optional<QString> amount;
    if (const auto total = caseAmount(f.totalFee)) {
        const auto pct = Decimal::strict(text);
        if (pct && *pct > Decimal(0))
            amount = (*total * *pct / Decimal(100)).rounded(2, Decimal::Rounding::Plain).normalized().toString();
    }
    MilestoneInput *m = stepOf(f, uid);
    if (!m)
        return;
    m->pct = text;
    if (amount)
        m->amount = *amount;
}

qint64 caseWhole(const QString &text, qint64 fallback)
{
    // The pattern is stricter than toLongLong(), which ignores surrounding blanks: " 30" gives the
    // fallback, "+30" gives 30.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(text).hasMatch())
        return fallback;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    // Digits alone can still exceed 64 bits; ok is then false and the fallback is used.
    return ok ? n : fallback;
}

QString caseUnitText(const CaseInput &f)
{
    return QString::number(f.unitMinutes);
}

void caseSetUnit(CaseInput &f, const QString &text)
{
    f.unitMinutes = caseWhole(text, 6);
}

void caseSetDay(CaseInput &f, const QString &text)
{
    f.retainerDay = caseWhole(text, 1);
}

CaseInput caseRequestCopy(const CaseInput &f)
{
    CaseInput copy = f;
    copy.name = f.name.trimmed();
    copy.rate = amountText(f.rate);
    copy.retainerAmount = amountText(f.retainerAmount);
    copy.retainerHours = amountText(f.retainerHours);
    copy.totalFee = amountText(f.totalFee);
    copy.percent = amountText(f.percent);
    copy.percentMin = amountText(f.percentMin);
    return copy;
}

namespace {

// The value as plain text when it is present and above zero, else `keep` unchanged, so a missing,
// zero or negative figure never wipes what the form holds.
QString plainAbove0(const std::optional<Decimal> &value, const QString &keep)
{
    if (value && *value > Decimal(0))
        return value->normalized().toString();
    return keep;
}

} // namespace

void caseFillSuggest(CaseInput &f, const CaseSuggest &s)
{
    // Client and name are overwritten unconditionally, unlike the fee kind and the amounts below,
    // which replace the form's value only when the suggestion has a usable one.
    f.clientId = s.clientId;
    f.name = s.caseName;
    if (!s.feeKind.isEmpty())
        f.feeKind = s.feeKind;
    f.rate = plainAbove0(s.rate, f.rate);
    f.retainerAmount = plainAbove0(s.retainerAmount, f.retainerAmount);
    f.totalFee = plainAbove0(s.totalFee, f.totalFee);
}

void caseFillOffer(CaseInput &f, const CaseOffer &o)
{
    f.clientId = o.clientId;
    if (!o.feeKind.isEmpty())
        f.feeKind = o.feeKind;
    f.rate = plainAbove0(Decimal::strict(o.rate), f.rate);
}

QSet<QString> caseLocked(const LegalCase &c)
{
    QSet<QString> ids;
    for (const CaseStep &s : c.steps) {
        // Tested by exclusion, so a step in any state other than these two, an unfamiliar one too,
        // counts as locked.
        if (s.state != u"future" && s.state != u"ready")
            ids.insert(s.id);
    }
    return ids;
}

QString caseConflictKey(const CaseInput &f)
{
    return f.clientId + u'|' + f.opposing + u'|' + f.opposingId;
}

bool caseConflictAsks(const CaseInput &f)
{
    return !f.clientId.isEmpty() || !f.opposing.trimmed().isEmpty() || !f.opposingId.trimmed().isEmpty();
}

void caseSeedRates(CaseInput &f, const QList<Lawyer> &lawyers)
{
    // An existing list is left alone even when it is empty, so removing the last row does not
    // bring the first lawyer back.
    if (lawyers.size() < 2 || f.rates)
        return;
    CaseRate first;
    first.userId = lawyers.first().id;
    first.name = lawyers.first().name;
    first.rate = f.rate;
    f.rates = QList<CaseRate>{first};
}

bool casePerLawyer(const CaseInput &f, const QList<Lawyer> &lawyers)
{
    return lawyers.size() >= 2 && f.rates.has_value();
}

QList<Lawyer> caseRateOffer(const CaseInput &f, const QList<Lawyer> &lawyers)
{
    QList<Lawyer> left;
    for (const Lawyer &l : lawyers) {
        bool taken = false;
        // No list reads as an empty one, so each lawyer is then on offer.
        for (const CaseRate &r : f.rates.value_or(QList<CaseRate>()))
            taken = taken || r.userId == l.id;
        if (!taken)
            left.append(l);
    }
    return left;
}

QString caseRateName(const CaseRate &r, const QList<Lawyer> &lawyers)
{
    for (const Lawyer &l : lawyers) {
        if (l.id == r.userId)
            return l.name;
    }
    return r.name;
}

namespace {

// Keeps f.rate equal to the first row's rate. With no rows left f.rate stays as it was, and
// caseAddRate() starts the next row from it.
void firstRate(CaseInput &f)
{
    if (f.rates && !f.rates->isEmpty())
        f.rate = f.rates->first().rate;
}

} // namespace

void caseEditRate(CaseInput &f, qsizetype i, const QString &text)
{
    if (!f.rates || i < 0 || i >= f.rates->size())
        return;
    (*f.rates)[i].rate = text;
    firstRate(f);
}

void caseRemoveRate(CaseInput &f, qsizetype i)
{
    if (!f.rates || i < 0 || i >= f.rates->size())
        return;
    // Removing row 0 moves the next row to the front, so the case's rate must be taken again
    // afterwards.
    f.rates->removeAt(i);
    firstRate(f);
}

void caseAddRate(CaseInput &f, const Lawyer &l)
{
    CaseRate r;
    r.userId = l.id;
    r.name = l.name;
    r.rate = f.rate;
    if (!f.rates)
        f.rates = QList<CaseRate>();
    f.rates->append(r);
}

void casePickKind(CaseInput &f, const QString &kind)
{
    f.feeKind = kind;
    if (kind == u"milestones" && f.milestones.isEmpty())
        f.milestones.append(MilestoneInput());
}

void caseSetStepTitle(CaseInput &f, const QUuid &uid, const QString &text)
{
    if (MilestoneInput *m = stepOf(f, uid))
        m->title = text;
}

void caseSetStepAmount(CaseInput &f, const QUuid &uid, const QString &text)
{
    if (MilestoneInput *m = stepOf(f, uid))
        m->amount = text;
}

void caseRemoveStep(CaseInput &f, const QUuid &uid)
{
    // Takes out each row with this uid, where the setters above change only the first one found.
    f.milestones.removeIf([&](const MilestoneInput &m) { return m.uid == uid; });
}
