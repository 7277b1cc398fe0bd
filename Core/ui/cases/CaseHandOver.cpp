#include "Core/ui/cases/CaseHandOver.h"

#include "Core/Assign.h"

void MCaseStore::setEdit(std::optional<LegalCase> value)
{
    assignChanged(*this, edit_, std::move(value), &MCaseStore::editChanged);
}

void MCaseStore::setOne(std::optional<LegalCase> value)
{
    assignChanged(*this, one_, std::move(value), &MCaseStore::oneChanged);
}

void MCaseStore::setTimer(std::optional<CaseTimer> value)
{
    assignChanged(*this, timer_, std::move(value), &MCaseStore::timerChanged);
}

void MCaseStore::setPrefill(std::optional<CaseOffer> value)
{
    assignChanged(*this, prefill_, std::move(value), &MCaseStore::prefillChanged);
}

void MCaseStore::setSuggest(std::optional<CaseSuggest> value)
{
    assignChanged(*this, suggest_, std::move(value), &MCaseStore::suggestChanged);
}

void MCaseStore::setAsking(bool value)
{
    assignChanged(*this, asking_, value, &MCaseStore::askingChanged);
}

void MCaseStore::setTab(std::optional<QString> value)
{
    assignChanged(*this, tab_, std::move(value), &MCaseStore::tabChanged);
}

void MCaseStore::clear()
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

bool MCaseStore::askIfDue(qint64 nowMs)
{
    if (!timer_ || !timer_->needsCheck(nowMs))
        return false;
    const QString check = timer_->caseId + u'|' + timer_->startedAt + u'|' + timer_->checkedAt;
    if (check == askedFor)
        return false;
    askedFor = check;
    setAsking(true);
    return true;
}
