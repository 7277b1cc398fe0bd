#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The business's outside services: the online-payment provider, the three
// online stores, the Google Drive backup, AI tools and automation platforms.

// The business's account with the online-payment provider. The document editor
// offers online payment only while available and status is "active".
struct GrowState
{
    bool available = false;
    QString status = QStringLiteral("none");
    bool payDefault = false;
    bool sandbox = false;
    bool existing = false;
    QString signupUrl;
    QStringList methods;
    Decimal paidMonth;
    QString taxId;
    bool canManage = false;
    bool signupReady = false;
    bool signupStarted = false;
    QString signupPhone;
    QString address;

    static GrowState of(const JObj &o);

    friend bool operator==(const GrowState &, const GrowState &) = default;
};
size_t qHash(const GrowState &g, size_t seed = 0) noexcept;

// Whether a document of this type and currency may offer online payment through
// the provider: tax invoices, proformas, quotes and orders in shekels (an empty
// currency counts as shekels).
bool growPayType(QStringView type, QStringView currency);

// The document issued for a store order.
struct ShopifyDocRef
{
    QString id;
    QString typeName;
    std::optional<QString> number;
    bool emailed = false; // sent to the buyer by mail

    friend bool operator==(const ShopifyDocRef &, const ShopifyDocRef &) = default;
};
size_t qHash(const ShopifyDocRef &r, size_t seed = 0) noexcept;

// One order of any of the three stores. status: "waiting", "failed", "skipped",
// "done"; kind "refund" marks a refund.
struct ShopifyOrder
{
    QString id;
    QString shop;
    QString order;
    QString kind;
    QString buyer;
    std::optional<Decimal> amount;
    QString status;
    std::optional<QString> error;
    std::optional<ShopifyDocRef> document;

    static ShopifyOrder of(const JObj &o);

    friend bool operator==(const ShopifyOrder &, const ShopifyOrder &) = default;
};
size_t qHash(const ShopifyOrder &o, size_t seed = 0) noexcept;

// One Shopify shop of the business.
struct ShopifyShop
{
    QString shop;
    QString name;
    std::optional<QString> linkedAt; // when the shop was linked; a present empty text counts
    bool installed = false;          // the service's app is installed in the shop
    bool sendEmail = false;
    bool creditRefunds = false;
    qint64 orders = 0;
    qint64 documents = 0;
    QString brandId;                 // the trading name the documents are issued under

    static ShopifyShop of(const JObj &o);

    friend bool operator==(const ShopifyShop &, const ShopifyShop &) = default;
};
size_t qHash(const ShopifyShop &s, size_t seed = 0) noexcept;

// One Wix site of the business: a Shopify shop's layout with an id first.
struct WixSite
{
    QString id;
    QString name;
    std::optional<QString> linkedAt;
    bool installed = false;
    bool sendEmail = false;
    bool creditRefunds = false;
    qint64 orders = 0;
    qint64 documents = 0;
    QString brandId;

    static WixSite of(const JObj &o);

    friend bool operator==(const WixSite &, const WixSite &) = default;
};
size_t qHash(const WixSite &s, size_t seed = 0) noexcept;

// One WooCommerce store of the business, connected by its own address.
struct WooStore
{
    QString id;
    QString url;
    QString name;
    QString currency;
    std::optional<QString> linkedAt;
    std::optional<QString> pollError;
    bool sendEmail = false;
    bool creditRefunds = false;
    qint64 orders = 0;
    qint64 documents = 0;
    QString brandId;

    static WooStore of(const JObj &o);

    friend bool operator==(const WooStore &, const WooStore &) = default;
};
size_t qHash(const WooStore &s, size_t seed = 0) noexcept;

// The Shopify integration (GET /api/shopify).
struct ShopifyState
{
    bool on = false;
    QString installUrl;
    QString documentType; // the document type issued per paid order, as the server words it
    QList<ShopifyShop> shops;
    QList<ShopifyOrder> orders;
    QList<ShopifyOrder> failed;

    static ShopifyState of(const JObj &o);
    // The shops really connected: linked and installed, in their order.
    QList<ShopifyShop> linked() const;

    friend bool operator==(const ShopifyState &, const ShopifyState &) = default;
};
size_t qHash(const ShopifyState &s, size_t seed = 0) noexcept;

// The Wix integration (GET /api/wix).
struct WixState
{
    bool on = false;
    QString installUrl;
    QString documentType;
    QList<WixSite> sites;
    QList<ShopifyOrder> orders;
    QList<ShopifyOrder> failed;

    static WixState of(const JObj &o);
    // The sites really connected: linked and installed, in their order.
    QList<WixSite> linked() const;

    friend bool operator==(const WixState &, const WixState &) = default;
};
size_t qHash(const WixState &s, size_t seed = 0) noexcept;

// The WooCommerce integration (GET /api/woo).
struct WooState
{
    bool on = false;
    QString documentType;
    QList<WooStore> stores;
    QList<ShopifyOrder> orders;
    QList<ShopifyOrder> failed;

    static WooState of(const JObj &o);
    // The stores that are linked, in their order (a store has no installed flag).
    QList<WooStore> linked() const;

    friend bool operator==(const WooState &, const WooState &) = default;
};
size_t qHash(const WooState &s, size_t seed = 0) noexcept;

// The backup of documents and monthly reports to a Google Drive folder.
struct DriveStatus
{
    bool configured = false;
    std::optional<QString> status; // "active", "expired", "revoked"
    QString email;
    QString folderUrl;
    qint64 pending = 0;
    qint64 failed = 0;
    qint64 done = 0;
    std::optional<QString> lastUploadAt;
    std::optional<QString> lastError;
    bool canConnect = false;
    QString folderName;
    std::optional<QString> folderSetAt;
    QString folderLost; // non-empty: the chosen folder was not found
    bool canPick = false;

    // The "drive" member of an answer (callers pass an empty object without one).
    static DriveStatus of(const JObj &o);

    friend bool operator==(const DriveStatus &, const DriveStatus &) = default;
};
size_t qHash(const DriveStatus &d, size_t seed = 0) noexcept;

// One report file that the server saved to the Drive.
struct DriveFile
{
    QString name;
    std::optional<QString> url;
    QString status; // "done" when saved
    std::optional<QString> error;

    friend bool operator==(const DriveFile &, const DriveFile &) = default;
};
size_t qHash(const DriveFile &f, size_t seed = 0) noexcept;

// One outside AI tool connected to the business.
struct AIConnection
{
    QString id;
    QString app;
    QString userName;
    bool mine = false;
    bool canIssue = false;
    std::optional<QString> createdAt;
    std::optional<QString> lastUsedAt;
    bool canBank = false;

    friend bool operator==(const AIConnection &, const AIConnection &) = default;
};
size_t qHash(const AIConnection &c, size_t seed = 0) noexcept;

// The AI connections page.
struct AIConnections
{
    QList<AIConnection> list;
    QString url;
    bool canIssue = false;
    bool canBank = false;

    friend bool operator==(const AIConnections &, const AIConnections &) = default;
};
size_t qHash(const AIConnections &c, size_t seed = 0) noexcept;

// One automation-platform connection.
struct ZapConnection
{
    QString id;
    QString kind;
    QString app;
    QString userName;
    std::optional<QString> createdAt;
    std::optional<QString> lastAction;
    std::optional<QString> lastActionAt;

    friend bool operator==(const ZapConnection &, const ZapConnection &) = default;
};
size_t qHash(const ZapConnection &c, size_t seed = 0) noexcept;

// The automation page.
struct ZapConnections
{
    QList<ZapConnection> list;
    bool on = false;
    QString zapierUrl;
    QString makeUrl;

    friend bool operator==(const ZapConnections &, const ZapConnections &) = default;
};
size_t qHash(const ZapConnections &c, size_t seed = 0) noexcept;

// The clock time "HH:mm" in Israel of an internet date-time, with or without
// fractional seconds; "" when the text does not read as one.
QString hhmm(QStringView stamp);
