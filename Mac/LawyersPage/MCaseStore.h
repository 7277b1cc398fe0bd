#pragma once

#include "Core/data/models/CaseOffer.h"
#include "Core/data/models/LegalCase.h"

#include <QObject>

#include <optional>

// What the lawyers' screens hand to each other: the case the case form edits
// (none: the next form is for a new case) and the offer a new case starts from.
// Main thread only; each setter signals only a real change.
class MCaseStore : public QObject
{
    Q_OBJECT

public:
    static MCaseStore &shared();

    const std::optional<LegalCase> &edit() const { return edit_; }
    void setEdit(std::optional<LegalCase> value);
    const std::optional<CaseOffer> &prefill() const { return prefill_; }
    void setPrefill(std::optional<CaseOffer> value);

Q_SIGNALS:
    void editChanged();
    void prefillChanged();

private:
    std::optional<LegalCase> edit_;
    std::optional<CaseOffer> prefill_;
};
