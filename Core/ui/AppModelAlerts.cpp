// The reset when the business's answers are forgotten, and the record of a
// shared link.
#include "Core/ui/AppModel.h"

#include "Core/data/BixolApi.h"
#include "Core/ui/alerts/AlertsStore.h"
#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/events/EventsStore.h"
#include "Core/ui/integrations/IntegrationsStore.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Core/ui/vat/VatStore.h"

void AppModel::forgetIta()
{
    alerts().forget();
    vat().forget();
    rentals().forget();
    cases().forget();
    events().forget();
    if (onForgetBusiness_)
        onForgetBusiness_();
    integrations().forget();
    alerts().recountAlerts();
}

void AppModel::shared(QString id, QString how, QString url, std::function<void()> done)
{
    spawn([this, id, how, url, done]() -> Task<void> {
        try {
            auto sending = api.shared(id, how, url);
            co_await std::move(sending);
        } catch (...) {
            co_return;
        }
        setRevision(revision_ + 1);
        if (done)
            done();
    });
}

