#pragma once

#include "Core/TaskScope.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class AppModel;
class MFloatField;
class MPage;
class MRouter;
class StoreAddonModel;
struct ShopifyOrder;
struct StoreRow;
struct StoreState;

// The page of one online-store platform (Shopify, WooCommerce, Wix): the hint of
// what the service does with paid orders; while no store is connected the set-up
// steps with the connect button (WooCommerce: the store's address first); once
// connected one block per store with its figures, options, business name and
// unlinking; and the recent orders, each with its document, or stuck with a retry.
class MStoreAddon : public QWidget
{
    Q_OBJECT

public:
    MStoreAddon(AppModel &app, MRouter &router, const QString &kind, QWidget *parent = nullptr);
    ~MStoreAddon() override;

    StoreAddonModel &model() const { return *m; }
    MFloatField *urlField() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    QWidget *content(const StoreState &st);
    QWidget *before(const StoreState &st);
    QWidget *connected(const StoreState &st);
    QWidget *storeBlock(const StoreState &st, const StoreRow &row);
    QWidget *brandRow(const StoreRow &row);
    QWidget *ordersBox(const QList<ShopifyOrder> &orders);
    QWidget *orderRow(const ShopifyOrder &o);

    AppModel &app;
    MRouter &router;
    ModelPtr<StoreAddonModel> m;
    MPage *page;
    QPointer<MFloatField> urlBox;
};
