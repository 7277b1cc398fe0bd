#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Integrations.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class AppModel;

// One connected store as the store page shows it, whatever the platform: its key
// in paths, the name shown (never blank), the address (empty for Wix), when it was
// linked, its figures and options, and the notes shown with it (WooCommerce: the
// last polling error, then the currency note).
struct StoreRow
{
    QString id;
    QString name;
    QString addr;
    std::optional<QString> since;
    qint64 orders = 0;
    qint64 documents = 0;
    bool sendEmail = false;
    bool creditRefunds = false;
    QString brandId;
    QStringList notes;

    friend bool operator==(const StoreRow &, const StoreRow &) = default;
};

// The page's view of one platform's state.
struct StoreState
{
    bool on = false;
    QString installUrl; // empty for WooCommerce
    QString docType;
    QList<StoreRow> rows;
    QList<ShopifyOrder> orders;
};

// The texts that differ by platform ("woo", "wix", any other kind Shopify).
namespace StoreTexts {
QString title(const QString &kind);
QString hint(const QString &kind, const QString &docType);
QString boxTitle(const QString &kind);
QStringList steps(const QString &kind);
QString connectTitle(const QString &kind);
QString note(const QString &kind);
QString unlinkQuestion(const QString &kind);
QString unlinkedToast(const QString &kind);
QString refundLabel(const QString &kind);
// The address shown under a store's name, from the platform's own key of it
// (a WooCommerce store's url, a Shopify shop's domain): WooCommerce loses every
// "https://" and then every "http://", wherever they stand; Wix shows none.
QString address(const QString &kind, const QString &value);
// "{0} הזמנות, {1} מסמכים": each count in the form its number takes, translated.
QString figures(qint64 orders, qint64 documents);
// The details line of an order: "החזר" for a refund, the reference, the amount.
QString orderLine(const ShopifyOrder &o);
} // namespace StoreTexts

// The online store page of one platform: the state the application model holds,
// seen as rows and orders; the WooCommerce address typed; the one busy mark (the
// connect call, a store being unlinked, an order retried); the store whose unlink
// question is open; the switch positions chosen here that the server did not
// refuse. Every write reads the platform's state again when it succeeds.
class StoreAddonModel : public QObject
{
    Q_OBJECT

public:
    StoreAddonModel(AppModel &app, QString kind);

    TaskScope &taskScope() { return tasks; }
    const QString &kind() const { return kind_; }
    // Nil until the platform's state is loaded (always without the business right).
    std::optional<StoreState> state() const;
    static std::optional<StoreState> stateOf(const QString &kind, const AppModel &app);

    const QString &url() const { return url_; }
    void setUrl(const QString &url);
    const QString &busy() const { return busy_; }
    const QString &confirm() const { return confirm_; }
    void setConfirm(const QString &id);
    // The switch shown: the position chosen here, else the server's.
    bool switchOn(const QString &id, const QString &key, bool server) const;

    void load();
    // WooCommerce: sends the typed address (trimmed; an empty one is asked for)
    // and hands the returned authorisation address to openAddress().
    void connectWoo();
    // key: "sendEmail" or "creditRefunds".
    void setOption(const QString &id, const QString &key, bool on);
    void pickBrand(const QString &id, const QString &brandId);
    void unlink(const QString &id);
    void retry(const QString &orderId);

Q_SIGNALS:
    void changed();
    // An address the server handed out, for the browser (may be empty).
    void openAddress(const QString &url);

private:
    Task<void> connecting(QString address);
    Task<void> writing(QString id, QString key, std::optional<bool> sendEmail, std::optional<bool> credit,
                       std::optional<QString> brand);
    Task<void> unlinking(QString id);
    Task<void> retrying(QString id);
    void setBusy(QString busy);
    void toastFailure(std::exception_ptr failure);

    AppModel &app;
    QString kind_;
    QString url_;
    QString busy_;
    QString confirm_;
    QHash<QString, bool> toggled;
    TaskScope tasks;
};
