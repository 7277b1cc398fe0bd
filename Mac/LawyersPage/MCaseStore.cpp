#include "Mac/LawyersPage/MCaseStore.h"

MCaseStore &MCaseStore::shared()
{
    static MCaseStore store;
    return store;
}

void MCaseStore::setEdit(std::optional<LegalCase> value)
{
    // A case is the same case while its id is: the form reads it afresh anyway.
    const bool same = edit_.has_value() == value.has_value() && (!value || edit_->id == value->id);
    edit_ = std::move(value);
    if (!same)
        Q_EMIT editChanged();
}

void MCaseStore::setPrefill(std::optional<CaseOffer> value)
{
    if (prefill_ == value)
        return;
    prefill_ = std::move(value);
    Q_EMIT prefillChanged();
}
