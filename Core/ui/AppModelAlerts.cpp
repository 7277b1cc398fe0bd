// The reset when the business's answers are forgotten, and the record of a
// shared link.
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"

#include "Core/data/api/DocsApi.h"
#include "Core/ui/alerts/AlertsStore.h"

void AppModel::forgetIta()
{
    forgetStores();
    if (onForgetBusiness_)
        onForgetBusiness_();
    stores_->alerts().recountAlerts();
}

void AppModel::shared(QString id, QString how, QString url, std::function<void()> done)
{
    spawn([this, id, how, url, done]() -> Task<void> {
        try {
            auto sending = api.client<DocsApi>().shared(id, how, url);
            co_await std::move(sending);
        } catch (...) {
            co_return;
        }
        if (done)
            done();
    });
}

