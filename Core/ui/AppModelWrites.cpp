// The model's own fields a store writes: through the fields' setters.
#include "Core/ui/AppModelWrites.h"
#include "Core/ui/AppModelFields.h"

#include <utility>

void AppModelWrites::setMe(std::optional<Me> value) const
{
    app.d->setMe(std::move(value));
}

void AppModelWrites::setBusinesses(QList<BusinessRef> value) const
{
    app.d->setBusinesses(std::move(value));
}

void AppModelWrites::setAnonWanted(bool value) const
{
    app.d->setAnonWanted(value);
}
