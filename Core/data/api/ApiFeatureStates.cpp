// The state reads of the features that the window shows beside the screens:
// the store connections, the payments connection, the mailbox of received
// documents, the legal cases page and which alert lists the user has opened.
// Each answer is decoded whole by its record, with the parse.

#include "Core/data/api/AlertsApi.h"
#include "Core/data/api/CasesApi.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/data/api/IntegrationsApi.h"

#include "Core/data/Http.h"
#include "Core/data/records/AlertsOpened.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/Intake.h"
#include "Core/data/records/Integrations.h"

namespace {

template<class T>
Task<T> stateOf(Http *http, QString path)
{
    auto reading = http->get(std::move(path), [](const JObj &answer) { return T::of(answer); });
    T record = co_await std::move(reading);
    co_return record;
}

} // namespace

Task<ShopifyState> IntegrationsApi::shopifyState()
{
    return stateOf<ShopifyState>(&http_, QStringLiteral("/api/shopify"));
}

Task<WooState> IntegrationsApi::wooState()
{
    return stateOf<WooState>(&http_, QStringLiteral("/api/woo"));
}

Task<WixState> IntegrationsApi::wixState()
{
    return stateOf<WixState>(&http_, QStringLiteral("/api/wix"));
}

Task<GrowState> IntegrationsApi::growState()
{
    return stateOf<GrowState>(&http_, QStringLiteral("/api/grow"));
}

Task<Mailbox> ExpensesApi::mailbox()
{
    return stateOf<Mailbox>(&http_, QStringLiteral("/api/expenses/mailbox"));
}

Task<CasesPage> CasesApi::cases()
{
    // Its parse leaves what only a case's own page shows unread (CasesPage::Read).
    auto reading = http_.get(QStringLiteral("/api/cases"), CasesPage::Read{});
    CasesPage page = co_await std::move(reading);
    co_return page;
}

Task<AlertsOpened> AlertsApi::alertsOpened()
{
    return stateOf<AlertsOpened>(&http_, QStringLiteral("/api/alerts/opened"));
}
