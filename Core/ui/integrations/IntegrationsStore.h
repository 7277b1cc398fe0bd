#pragma once

#include "Core/data/records/Intake.h"
#include "Core/data/records/Integrations.h"
#include "Core/ui/FeatureStore.h"

#include <QStringList>
#include <QString>

#include <optional>

// The status of the open business's outside connections: payments (grow), the
// online stores (Shopify, WooCommerce, Wix) with their failed orders not yet seen,
// automations (zap) and the expense mailbox. Each loader reads its status for the
// business open when it starts; a newer load replaces the older.
class IntegrationsStore : public FeatureStore
{
    Q_OBJECT

public:
    explicit IntegrationsStore(AppModel &app);

    // ---- Observed fields ----
    const std::optional<GrowState> &grow() const { return grow_; }
    void setGrow(std::optional<GrowState> value);
    const std::optional<ShopifyState> &shopify() const { return shopify_; }
    void setShopify(std::optional<ShopifyState> value);
    const std::optional<WooState> &woo() const { return woo_; }
    void setWoo(std::optional<WooState> value);
    const std::optional<WixState> &wix() const { return wix_; }
    void setWix(std::optional<WixState> value);
    const std::optional<ZapConnections> &zap() const { return zap_; }
    void setZap(std::optional<ZapConnections> value);
    const std::optional<Mailbox> &mailAlert() const { return mailAlert_; }
    void setMailAlert(std::optional<Mailbox> value);

    void loadShopify();
    void loadWoo();
    void loadWix();
    void loadGrow();
    void loadMailAlert();
    void loadZap();
    // Reads again the feeds gone stale by now (after a fresh document list).
    void loadStale(qint64 now);

    // The part of the alert count: failed orders unseen, a mailbox waiting unseen.
    qint64 unseen() const;
    // A store's order that got no document, with the add-on it came through
    // ("shopify", "woo", "wix") and whether it is among those counted unseen.
    struct FailedOrder
    {
        QString addon;
        QString storeName;
        ShopifyOrder order;
        bool unseen = false;
    };
    // The failed orders of the stores that are on, Shopify's, WooCommerce's, then
    // Wix's, each in the server's order: the rows the alert count's orders stand for.
    QList<FailedOrder> failedOrders() const;
    // Records those as seen.
    void markSeen();
    // Forgets what was loaded for the business (AppModel::forgetIta()).
    void forget() override;

Q_SIGNALS:
    void growChanged();
    void shopifyChanged();
    void wooChanged();
    void wixChanged();
    void zapChanged();
    void mailAlertChanged();
    // unseen() may have moved: the alerts store, which adds the parts up, counts
    // again.
    void unseenChanged();

private:
    qint64 shopifyCheckedAt = DISTANT_PAST;
    QStringList shopifyUnseen;
    qint64 wooCheckedAt = DISTANT_PAST;
    QStringList wooUnseen;
    qint64 wixCheckedAt = DISTANT_PAST;
    QStringList wixUnseen;
    qint64 mailCheckedAt = DISTANT_PAST;
    std::optional<GrowState> grow_;
    std::optional<ShopifyState> shopify_;
    std::optional<WooState> woo_;
    std::optional<WixState> wix_;
    std::optional<ZapConnections> zap_;
    std::optional<Mailbox> mailAlert_;
};
