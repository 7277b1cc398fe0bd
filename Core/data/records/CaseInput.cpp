/*
 * Carries a legal case into the editable form and from the form into a request body. Decimals
 * become plain text on the way in, with the empty text standing for an absent value, and json()
 * turns blank optional terms back into absent ones, so both directions must agree on that
 * convention. Milestones and hourly rates travel as lists, each with its own rule for being empty.
 */
#include "Core/data/records/CaseInput.h"

#include "Core/data/records/RecordSupport.h"

// The uid is drawn here and takes part in the defaulted equality. Two forms built separately from
// one case with steps therefore compare unequal; to detect edits, compare against a copy of the
// form.
MilestoneInput::MilestoneInput(QString id, QString title, QString pct, QString amount)
    : uid(QUuid::createUuid()), id(std::move(id)), title(std::move(title)), pct(std::move(pct)),
      amount(std::move(amount))
{
}

QString caseFormText(const std::optional<Decimal> &value)
{
    return value ? value->normalized().toString() : QString();
}

CaseInput CaseInput::of(const LegalCase &c)
{
    CaseInput f;
    f.clientId = c.clientId;
    f.name = c.name;
    f.field = c.field;
    f.caseNumber = c.caseNumber;
    f.court = c.court;
    f.opposing = c.opposing;
    f.opposingId = c.rare().opposingId;
    f.feeKind = c.feeKind;
    f.rate = caseFormText(c.rate);
    f.unitMinutes = c.unitMinutes;
    f.retainerAmount = caseFormText(c.retainerAmount);
    f.retainerHours = caseFormText(c.retainerHours);
    f.retainerDay = c.rare().retainerDay.value_or(1);
    f.totalFee = caseFormText(c.totalFee);
    // A default form starts with one blank row. Without this it would stand ahead of the case's
    // own steps; a case without steps ends with no rows.
    f.milestones.clear();
    for (const CaseStep &s : c.steps)
        f.milestones.append(MilestoneInput(s.id, s.title, caseFormText(s.pct), caseFormText(s.amount)));
    f.percent = caseFormText(c.percent);
    f.percentMin = caseFormText(c.rare().percentMin);
    f.feeDoc = c.feeDoc;
    f.trustOn = c.trustOn;
    f.pageTrust = c.pageTrust;
    f.remind = c.remind;
    // An empty list leaves rates unset, so json() sends no "rates" at all instead of an empty
    // array.
    if (!c.rare().rates.isEmpty())
        f.rates = c.rare().rates;
    return f;
}

namespace {

std::optional<QString> unlessBlank(const QString &text)
{
    if (Records::isBlank(text))
        return std::nullopt;
    // Blankness only decides whether the term is sent; surrounding spaces in a kept text survive.
    return text;
}

} // namespace

JObj CaseInput::json() const
{
    QList<Json> steps;
    steps.reserve(milestones.size());
    for (const MilestoneInput &m : milestones)
        steps.append(obj({{"id", m.id}, {"title", m.title}, {"pct", unlessBlank(m.pct)},
                          {"amount", unlessBlank(m.amount)}}));

    std::optional<JArr> rateList;
    // An engaged but empty list on an hourly case still yields an empty array, which differs from
    // leaving "rates" out.
    if (rates && feeKind == u"hourly") {
        QList<Json> list;
        list.reserve(rates->size());
        for (const CaseRate &r : *rates)
            list.append(obj({{"userId", r.userId},
                             {"rate", Records::isBlank(r.rate) ? QStringLiteral("0") : r.rate}}));
        rateList = JArr(list);
    }

    return obj({
        {"clientId", clientId},
        {"name", name},
        {"field", field},
        {"caseNumber", caseNumber},
        {"court", court},
        {"opposing", opposing},
        {"opposingId", opposingId},
        {"feeKind", feeKind},
        {"rate", unlessBlank(rate)},
        {"unitMinutes", unitMinutes},
        {"retainerAmount", unlessBlank(retainerAmount)},
        {"retainerHours", unlessBlank(retainerHours)},
        {"retainerDay", retainerDay},
        {"totalFee", unlessBlank(totalFee)},
        {"milestones", JArr(steps)},
        {"percent", unlessBlank(percent)},
        {"percentMin", unlessBlank(percentMin)},
        {"feeDoc", feeDoc},
        {"trustOn", trustOn},
        {"pageTrust", pageTrust},
        {"remind", remind},
        {"rates", rateList},
    });
}
