#pragma once

#include "Core/data/models/CaseOffer.h"
#include "Core/data/models/CasesPage.h"
#include "Core/ui/FeatureStore.h"

#include <QString>

#include <optional>

// The legal cases area of the open business: its page of cases, and the offer to
// switch the area on while it is off.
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

    void loadCases(bool force);
    void loadCaseOffer();
    void closeCaseOffer();
    // Switches the area on or off on the server, then reloads what it shows.
    Task<void> setLawyersOn(bool on);
    // Forgets what was loaded for the business (AppModel::forgetIta()).
    void forget();

Q_SIGNALS:
    void casesChanged();
    void caseOfferChanged();

private:
    qint64 casesAt = DISTANT_PAST;
    std::optional<QString> caseOfferBiz;
    std::optional<CasesPage> cases_;
    std::optional<CaseOffer> caseOffer_;
};
