#pragma once

#include "Core/data/records/CaseOffer.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/LegalCase.h"
#include "Core/ui/FeatureStore.h"
#include "Core/ui/cases/CaseHandOver.h"

#include <QString>

#include <optional>

// The legal cases area of the open business: its page of cases, the offer to
// switch the area on while it is off, and what its screens hand to each other.
class CasesStore : public FeatureStore
{
    Q_OBJECT

public:
    explicit CasesStore(AppModel &app);

    // ---- Observed fields ----
    const std::optional<CasesPage> &cases() const { return cases_; }
    void setCases(std::optional<CasesPage> value);
    const std::optional<CaseOffer> &caseOffer() const { return caseOffer_; }
    void setCaseOffer(std::optional<CaseOffer> value);
    // What the lawyers' screens hand to each other (the case to edit, the case
    // last shown, the running timer, what a new case starts from...).
    CaseHandOver &shared() { return shared_; }
    const CaseHandOver &shared() const { return shared_; }

    void loadCases(bool force);
    // The user still works on the case: the running timer confirmed on the server.
    void keepTimer();
    void loadCaseOffer();
    void closeCaseOffer();
    // Switches the area on or off on the server, then reloads what it shows.
    Task<void> setLawyersOn(bool on);
    // Forgets what was loaded for the business and what its screens handed
    // over (AppModel::forgetIta()).
    void forget() override;

Q_SIGNALS:
    void casesChanged();
    void caseOfferChanged();

private:
    qint64 casesAt = DISTANT_PAST;
    std::optional<QString> caseOfferBiz;
    std::optional<CasesPage> cases_;
    std::optional<CaseOffer> caseOffer_;
    CaseHandOver shared_;
};
