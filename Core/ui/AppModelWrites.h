#pragma once

#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"

#include <utility>

// The fields of the application model that a store or a model of Core/ui may
// write, because its own work ends in one of them: the user's record or the
// business read again after a write, the design saved, the business list after an
// import. Each forwards to the setter of the model's fields (Core/ui/AppModelFields.h),
// which signals only a real change.
//
//   AppModelWrites(app).setMe(std::move(fresh));
//
// A view never writes a field of the model: it calls a command that says what the
// user did (AppModel::dismissToast(), retryStart(), answerAsk(), ...). The
// compiler keeps the setters from views; scripts/lint keeps this header out of
// Desktop/ and Widget/.
class AppModelWrites
{
public:
    explicit AppModelWrites(AppModel &app) : app(app) {}

    void setMe(std::optional<Me> value) const;
    void setBusiness(std::optional<Business> value) const { BusinessStore::of(app).setBusiness(std::move(value)); }
    void setBusinesses(QList<BusinessRef> value) const;
    void setDesign(Design value) const { BusinessStore::of(app).setDesign(std::move(value)); }
    void setSlogans(QList<SloganIdea> ideas) const { BusinessStore::of(app).setSlogans(std::move(ideas)); }
    void setTaxIdTaken(bool value) const { BusinessStore::of(app).setTaxIdTaken(value); }
    void setTaxIdYours(std::optional<BusinessStore::TaxIdOwner> value) const
    {
        BusinessStore::of(app).setTaxIdYours(std::move(value));
    }
    // The suggestions dropped, their read cancelled: the business's activity changed.
    void dropSuggestions() const { BusinessStore::of(app).dropSuggestions(); }
    void setAnonWanted(bool value) const;

private:
    AppModel &app;
};
