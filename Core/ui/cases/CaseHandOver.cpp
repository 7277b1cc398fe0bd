/*
 * Holds what one lawyers' screen leaves for another and signals each change through its setters.
 * askIfDue() opens the check-in question for the held timer and remembers in askedFor which check
 * it asked about, so calling it repeatedly does not reopen a question already answered or closed.
 */
#include "Core/ui/cases/CaseHandOver.h"

#include "Core/Assign.h"

void CaseHandOver::setEdit(std::optional<LegalCase> value)
{
    assignChanged(*this, edit_, std::move(value), &CaseHandOver::editChanged);
}

void CaseHandOver::setOne(std::optional<LegalCase> value)
{
    assignChanged(*this, one_, std::move(value), &CaseHandOver::oneChanged);
}

void CaseHandOver::setTimer(std::optional<CaseTimer> value)
{
    assignChanged(*this, timer_, std::move(value), &CaseHandOver::timerChanged);
}

void CaseHandOver::setPrefill(std::optional<CaseOffer> value)
{
    assignChanged(*this, prefill_, std::move(value), &CaseHandOver::prefillChanged);
}

void CaseHandOver::setSuggest(std::optional<CaseSuggest> value)
{
    assignChanged(*this, suggest_, std::move(value), &CaseHandOver::suggestChanged);
}

void CaseHandOver::setAsking(bool value)
{
    assignChanged(*this, asking_, value, &CaseHandOver::askingChanged);
}

void CaseHandOver::setTab(std::optional<QString> value)
{
    assignChanged(*this, tab_, std::move(value), &CaseHandOver::tabChanged);
}

void CaseHandOver::clear()
{
    setEdit(std::nullopt);
    setOne(std::nullopt);
    setTimer(std::nullopt);
    setPrefill(std::nullopt);
    setSuggest(std::nullopt);
    setAsking(false);
    setTab(std::nullopt);
    askedFor.clear();
}

bool CaseHandOver::askIfDue(qint64 nowMs)
{
    if (!timer_ || !timer_->needsCheck(nowMs))
        return false;
    // The key changes when another case is timed, the timer starts anew or a check is confirmed;
    // each allows one more question.
    const QString check = timer_->caseId + u'|' + timer_->startedAt + u'|' + timer_->checkedAt;
    if (check == askedFor)
        return false;
    // Stored before setAsking() signals, so a slot that calls askIfDue() again finds this check
    // already asked.
    askedFor = check;
    setAsking(true);
    return true;
}
