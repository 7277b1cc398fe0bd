#pragma once

#include "Core/data/models/CaseOffer.h"
#include "Core/data/models/CasesPage.h"
#include "Core/data/models/LegalCase.h"
#include "Core/ui/FeatureStore.h"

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
    // The case the case form edits (none: the next form is for a new case; a case
    // is the same case while its id is, the form reads it afresh anyway) and the
    // offer a new case starts from.
    const std::optional<LegalCase> &formCase() const { return formCase_; }
    void setFormCase(std::optional<LegalCase> value);
    const std::optional<CaseOffer> &formPrefill() const { return formPrefill_; }
    void setFormPrefill(std::optional<CaseOffer> value);

    void loadCases(bool force);
    void loadCaseOffer();
    void closeCaseOffer();
    // Switches the area on or off on the server, then reloads what it shows.
    Task<void> setLawyersOn(bool on);
    // Forgets what was loaded for the business and what was handed over
    // (AppModel::forgetIta()).
    void forget() override;

Q_SIGNALS:
    void casesChanged();
    void caseOfferChanged();
    void formCaseChanged();
    void formPrefillChanged();

private:
    qint64 casesAt = DISTANT_PAST;
    std::optional<QString> caseOfferBiz;
    std::optional<CasesPage> cases_;
    std::optional<CaseOffer> caseOffer_;
    std::optional<LegalCase> formCase_;
    std::optional<CaseOffer> formPrefill_;
};
