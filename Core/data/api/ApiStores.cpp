// Connected online stores of three platforms: unlinking a store, retrying an
// order whose document was not issued, and connecting a WooCommerce store.

#include "Core/data/api/IntegrationsApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/BrowserAddress.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/Integrations.h"

namespace {

// Manages linked stores with one request per action, the store or order id encoded into the path.
// The three retries share this helper, which reads the order out of the answer and gives nullopt
// when there is no "order" object. All of them return ShopifyOrder, whichever platform the order
// came from, so a change to that record affects all three.
std::optional<ShopifyOrder> orderIn(const JObj &answer)
{
    const auto order = answer.obj("order");
    if (!order)
        return std::nullopt;
    return ShopifyOrder::of(*order);
}

} // namespace

Task<void> IntegrationsApi::shopifyUnlink(QString id)
{
    auto call = http_.del(Writes::shopifyUnlink, u"/api/shopify/shops/" + enc(id));
    co_await std::move(call);
}

Task<std::optional<ShopifyOrder>> IntegrationsApi::shopifyRetry(QString id)
{
    auto call = http_.post(Writes::shopifyRetry, u"/api/shopify/orders/" + enc(id) + u"/retry");
    const JObj answer = co_await std::move(call);
    co_return orderIn(answer);
}

Task<void> IntegrationsApi::wixUnlink(QString id)
{
    auto call = http_.del(Writes::wixUnlink, u"/api/wix/sites/" + enc(id));
    co_await std::move(call);
}

Task<std::optional<ShopifyOrder>> IntegrationsApi::wixRetry(QString id)
{
    auto call = http_.post(Writes::wixRetry, u"/api/wix/orders/" + enc(id) + u"/retry");
    const JObj answer = co_await std::move(call);
    co_return orderIn(answer);
}

// Connecting does not end here: the result is an address for the browser, where the user goes on
// to authorize. The server's text passes through browserAddress before it is returned.
Task<QString> IntegrationsApi::wooConnect(QString url)
{
    auto call = http_.post(Writes::wooConnect, QStringLiteral("/api/woo/connect"), obj({{"url", url}}));
    const JObj answer = co_await std::move(call);
    co_return browserAddress(answer.text("authorizeUrl"));
}

Task<void> IntegrationsApi::wooUnlink(QString id)
{
    auto call = http_.del(Writes::wooUnlink, u"/api/woo/stores/" + enc(id));
    co_await std::move(call);
}

// One entry point serves the three platforms, with kind choosing the address. Any kind other than
// "woo" or "wix", the empty string included, is treated as Shopify.
Task<void> IntegrationsApi::storeOptions(QString kind, QString id, std::optional<bool> sendEmail,
                                  std::optional<bool> creditRefunds, std::optional<QString> brandId)
{
    const QString root = kind == u"woo"   ? QStringLiteral("/api/woo/stores/")
                         : kind == u"wix" ? QStringLiteral("/api/wix/sites/")
                                          : QStringLiteral("/api/shopify/shops/");
    // Must branch exactly as the address above does; a platform added to only one of the two would
    // pair one store's address with another's write row.
    const WriteRow &row = kind == u"woo"   ? Writes::wooOptions
                          : kind == u"wix" ? Writes::wixOptions
                                           : Writes::shopifyOptions;
    // The options go in as optionals, so an unset one is handed to obj as unset and not as false
    // or empty text.
    auto call = http_.put(row, root + enc(id),
                          obj({{"sendEmail", sendEmail}, {"creditRefunds", creditRefunds}, {"brandId", brandId}}));
    co_await std::move(call);
}

Task<std::optional<ShopifyOrder>> IntegrationsApi::wooRetry(QString id)
{
    auto call = http_.post(Writes::wooRetry, u"/api/woo/orders/" + enc(id) + u"/retry");
    const JObj answer = co_await std::move(call);
    co_return orderIn(answer);
}
