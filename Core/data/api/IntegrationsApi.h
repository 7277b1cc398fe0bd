#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class YearMonth;
struct AIConnections;
struct ApiKey;
struct DriveFile;
struct DriveStatus;
struct GrowState;
struct ShopifyOrder;
struct ShopifyState;
struct WixState;
struct WooState;
struct ZapConnections;

// The business's connections: API keys, the AI and automation connections, the
// online stores and the Drive backup. The addresses to open in the browser are
// https only (ApiException "bad_address" otherwise).
class IntegrationsApi : public ApiArea, public ApiPeeks<IntegrationsApi>
{
public:
    using ApiArea::ApiArea;

    // ---- API keys, AI and automation (Core/data/api/ApiKeys.cpp) ----

    Task<QList<ApiKey>> apiKeys();
    // The whole new key, given by the server this once; nothing keeps it.
    Task<QString> createApiKey(QString name, QStringList scopes, qint64 days);
    Task<void> revokeApiKey(QString id);
    Task<AIConnections> aiConnections();
    Task<void> aiSetIssue(QString id, bool on);
    Task<void> aiDisconnect(QString id); // AI and automation connections alike
    Task<ZapConnections> zapConnections();

    // ---- Online stores (Core/data/api/ApiStores.cpp) ----

    // The connections' states (Core/data/api/ApiFeatureStates.cpp).
    Task<ShopifyState> shopifyState();
    Task<WooState> wooState();
    Task<WixState> wixState();
    Task<GrowState> growState();

    Task<void> shopifyUnlink(QString id);
    Task<std::optional<ShopifyOrder>> shopifyRetry(QString id);
    Task<void> wixUnlink(QString id);
    Task<std::optional<ShopifyOrder>> wixRetry(QString id);
    // The store's authorisation address, to open in the browser: https only
    // (ApiException "bad_address" otherwise), "" when the answer has none.
    Task<QString> wooConnect(QString url);
    Task<void> wooUnlink(QString id);
    Task<std::optional<ShopifyOrder>> wooRetry(QString id);
    // One store's options by kind ("woo", "wix", any other Shopify): the members
    // given ("sendEmail", "creditRefunds", "brandId"), the others left alone.
    Task<void> storeOptions(QString kind, QString id, std::optional<bool> sendEmail, std::optional<bool> creditRefunds,
                            std::optional<QString> brandId);

    // ---- Drive backup (Core/data/api/ApiDrive.cpp) ----

    // The two addresses to open in the browser are https only (ApiException
    // "bad_address" otherwise), "" when the answer has none.
    Task<QString> driveConnect();
    Task<QString> driveDisconnect(); // the message for the user
    Task<QString> drivePickStart();
    Task<QString> driveFolderReset(); // the message for the user
    Task<DriveStatus> driveSync();
    // The backup's state as it is now (an empty status without a "drive" member).
    Task<DriveStatus> driveStatus();
    // kind: "income", "expense" or "vat"; period: the first month; months: how many.
    Task<QList<DriveFile>> driveReport(QString kind, YearMonth period, qint64 months);
};
