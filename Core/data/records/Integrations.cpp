/*
 * Reads the JSON state of the payment provider, the online stores and the Drive backup into value
 * records, hashes those records, and answers small questions about them. Each store state's of()
 * reads its shops, sites or stores and two lists of orders, all three sharing the ShopifyOrder
 * type. Its linked() then filters the stored list on every call and leaves that list untouched.
 * Members that may be absent are kept as optionals, so that absence stays distinct from an empty
 * text. The AI, automation and Drive file records are only hashed here. hhmm() stands apart and
 * turns a stamp into Israel's clock time.
 */
#include "Core/data/records/Integrations.h"

#include "Core/LocalDate.h"
#include "Core/data/records/InternetTime.h"
#include "Core/data/records/RecordSupport.h"

#include <QDateTime>

// ---- Online-payment provider ----

GrowState GrowState::of(const JObj &o)
{
    GrowState g;
    g.available = o.boolean("available");
    g.status = o.text("status");
    // A missing or empty status becomes the same "none" that a default-constructed GrowState
    // carries, so code comparing statuses needs no separate case for an empty one.
    if (g.status.isEmpty())
        g.status = QStringLiteral("none");
    g.payDefault = o.boolean("payDefault");
    g.sandbox = o.boolean("sandbox");
    g.existing = o.boolean("existing");
    g.signupUrl = o.text("signupUrl");
    g.methods = o.strings("methods");
    g.paidMonth = Records::decimal(o, "paidMonth");
    g.taxId = o.text("taxId");
    g.canManage = o.boolean("canManage");
    g.signupReady = o.boolean("signupReady");
    g.signupStarted = o.boolean("signupStarted");
    g.signupPhone = o.text("signupPhone");
    g.address = o.text("address");
    return g;
}

size_t qHash(const GrowState &g, size_t seed) noexcept
{
    // Covers the members that the defaulted operator== compares, so equal values hash equally.
    // Forgetting a new member here would only cost collisions; hashing something that equality
    // ignores would break lookups.
    return qHashMulti(seed, g.available, g.status, g.payDefault, g.sandbox, g.existing, g.signupUrl, g.methods,
                      g.paidMonth, g.taxId, g.canManage, g.signupReady, g.signupStarted, g.signupPhone,
                      g.address);
}

bool growPayType(QStringView type, QStringView currency)
{
    // The match is exact and case-sensitive: ("quote", "") and ("order", "ILS") pass, ("quote",
    // "USD") and ("quote", "ils") do not.
    if (type != u"tax_invoice" && type != u"proforma" && type != u"quote" && type != u"order")
        return false;
    return currency.isEmpty() || currency == u"ILS";
}

// ---- Store orders ----

size_t qHash(const ShopifyDocRef &r, size_t seed) noexcept
{
    return qHashMulti(seed, r.id, r.typeName, r.number, r.emailed);
}

ShopifyOrder ShopifyOrder::of(const JObj &o)
{
    ShopifyOrder s;
    s.id = o.text("id");
    s.shop = o.text("shop");
    s.order = o.text("order");
    s.kind = o.text("kind");
    s.buyer = o.text("buyer");
    // amount is optional, so an order without a readable amount can be told from one of zero;
    // GrowState's paidMonth has no such distinction.
    s.amount = o.dec("amount");
    s.status = o.text("status");
    s.error = o.str("error");
    // Filled by position, so the order here must follow the members of ShopifyDocRef. Without a
    // "document" object the optional stays empty, meaning that the order refers to no document.
    if (const auto doc = o.obj("document"))
        s.document = ShopifyDocRef{doc->text("id"), doc->text("typeName"), doc->str("number"),
                                   doc->boolean("emailed")};
    return s;
}

size_t qHash(const ShopifyOrder &o, size_t seed) noexcept
{
    return qHashMulti(seed, o.id, o.shop, o.order, o.kind, o.buyer, o.amount, o.status, o.error, o.document);
}

// ---- Shops, sites and stores ----

namespace {

// Shops and sites share one layout; only the key of the first field differs.
template<class T>
T readShop(const JObj &o, QAnyStringView firstKey, QString T::*first)
{
    T s;
    // first is a pointer to member: the caller names both the JSON key and the field it lands in,
    // "shop" for ShopifyShop and "id" for WixSite. The other members must have the same names in
    // both types, or the template does not compile.
    s.*first = o.text(firstKey);
    s.name = o.text("name");
    s.linkedAt = o.str("linkedAt");
    s.installed = o.boolean("installed");
    s.sendEmail = o.boolean("sendEmail");
    s.creditRefunds = o.boolean("creditRefunds");
    s.orders = Records::integer(o, "orders");
    s.documents = Records::integer(o, "documents");
    s.brandId = o.text("brandId");
    return s;
}

template<class T>
QList<T> linkedAndInstalled(const QList<T> &all)
{
    // Of three entries, one linked and installed, one linked but not installed and one installed
    // without linkedAt, only the first is kept. The result holds copies, so changing them does not
    // alter the state.
    QList<T> out;
    for (const auto &s : all)
        if (s.linkedAt && s.installed)
            out.append(s);
    return out;
}

} // namespace

ShopifyShop ShopifyShop::of(const JObj &o)
{
    return readShop<ShopifyShop>(o, "shop", &ShopifyShop::shop);
}

size_t qHash(const ShopifyShop &s, size_t seed) noexcept
{
    return qHashMulti(seed, s.shop, s.name, s.linkedAt, s.installed, s.sendEmail, s.creditRefunds, s.orders,
                      s.documents, s.brandId);
}

WixSite WixSite::of(const JObj &o)
{
    return readShop<WixSite>(o, "id", &WixSite::id);
}

size_t qHash(const WixSite &s, size_t seed) noexcept
{
    return qHashMulti(seed, s.id, s.name, s.linkedAt, s.installed, s.sendEmail, s.creditRefunds, s.orders,
                      s.documents, s.brandId);
}

WooStore WooStore::of(const JObj &o)
{
    // Read field by field rather than through readShop(), because a store has no installed member
    // and adds url, currency and pollError.
    WooStore s;
    s.id = o.text("id");
    s.url = o.text("url");
    s.name = o.text("name");
    s.currency = o.text("currency");
    s.linkedAt = o.str("linkedAt");
    s.pollError = o.str("pollError");
    s.sendEmail = o.boolean("sendEmail");
    s.creditRefunds = o.boolean("creditRefunds");
    s.orders = Records::integer(o, "orders");
    s.documents = Records::integer(o, "documents");
    s.brandId = o.text("brandId");
    return s;
}

size_t qHash(const WooStore &s, size_t seed) noexcept
{
    // The counters and pollError take part in equality and in the hash, so a store whose order
    // count moved is a different value from its earlier reading. Use id, not the whole record, to
    // follow one store over time.
    return qHashMulti(seed, s.id, s.url, s.name, s.currency, s.linkedAt, s.pollError, s.sendEmail,
                      s.creditRefunds, s.orders, s.documents, s.brandId);
}

// ---- Store states ----

ShopifyState ShopifyState::of(const JObj &o)
{
    ShopifyState s;
    s.on = o.boolean("on");
    s.installUrl = o.text("installUrl");
    s.documentType = o.text("documentType");
    s.shops = Records::listOf<ShopifyShop>(o, "shops");
    s.orders = Records::listOf<ShopifyOrder>(o, "orders");
    // orders and failed are read independently and not compared with each other, so code that
    // joins them must allow for the same order in both.
    s.failed = Records::listOf<ShopifyOrder>(o, "failed");
    return s;
}

QList<ShopifyShop> ShopifyState::linked() const
{
    // shops itself keeps the entries that are not linked or not installed; code that needs only
    // usable shops should go through here.
    return linkedAndInstalled(shops);
}

size_t qHash(const ShopifyState &s, size_t seed) noexcept
{
    return qHashMulti(seed, s.on, s.installUrl, s.documentType, s.shops, s.orders, s.failed);
}

WixState WixState::of(const JObj &o)
{
    WixState s;
    s.on = o.boolean("on");
    s.installUrl = o.text("installUrl");
    s.documentType = o.text("documentType");
    s.sites = Records::listOf<WixSite>(o, "sites");
    s.orders = Records::listOf<ShopifyOrder>(o, "orders");
    s.failed = Records::listOf<ShopifyOrder>(o, "failed");
    return s;
}

QList<WixSite> WixState::linked() const
{
    return linkedAndInstalled(sites);
}

size_t qHash(const WixState &s, size_t seed) noexcept
{
    return qHashMulti(seed, s.on, s.installUrl, s.documentType, s.sites, s.orders, s.failed);
}

WooState WooState::of(const JObj &o)
{
    WooState s;
    s.on = o.boolean("on");
    s.documentType = o.text("documentType");
    s.stores = Records::listOf<WooStore>(o, "stores");
    s.orders = Records::listOf<ShopifyOrder>(o, "orders");
    s.failed = Records::listOf<ShopifyOrder>(o, "failed");
    return s;
}

QList<WooStore> WooState::linked() const
{
    QList<WooStore> out;
    for (const auto &s : stores)
        if (s.linkedAt)
            out.append(s);
    return out;
}

size_t qHash(const WooState &s, size_t seed) noexcept
{
    return qHashMulti(seed, s.on, s.documentType, s.stores, s.orders, s.failed);
}

// ---- Drive backup ----

DriveStatus DriveStatus::of(const JObj &o)
{
    DriveStatus d;
    d.configured = o.boolean("configured");
    // No default is put in, unlike GrowState::of: status stays an optional, and readers must
    // handle its absence.
    d.status = o.str("status");
    d.email = o.text("email");
    d.folderUrl = o.text("folderUrl");
    d.pending = Records::integer(o, "pending");
    d.failed = Records::integer(o, "failed");
    d.done = Records::integer(o, "done");
    d.lastUploadAt = o.str("lastUploadAt");
    d.lastError = o.str("lastError");
    d.canConnect = o.boolean("canConnect");
    d.folderName = o.text("folderName");
    d.folderSetAt = o.str("folderSetAt");
    d.folderLost = o.text("folderLost");
    d.canPick = o.boolean("canPick");
    return d;
}

size_t qHash(const DriveStatus &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.configured, d.status, d.email, d.folderUrl, d.pending, d.failed, d.done,
                      d.lastUploadAt, d.lastError, d.canConnect, d.folderName, d.folderSetAt, d.folderLost,
                      d.canPick);
}

size_t qHash(const DriveFile &f, size_t seed) noexcept
{
    return qHashMulti(seed, f.name, f.url, f.status, f.error);
}

// ---- AI and automation connections ----

size_t qHash(const AIConnection &c, size_t seed) noexcept
{
    return qHashMulti(seed, c.id, c.app, c.userName, c.mine, c.canIssue, c.createdAt, c.lastUsedAt, c.canBank);
}

size_t qHash(const AIConnections &c, size_t seed) noexcept
{
    // The connections are hashed in list order, as equality compares them, so the same connections
    // in another order make a different value.
    return qHashMulti(seed, c.list, c.url, c.canIssue, c.canBank);
}

size_t qHash(const ZapConnection &c, size_t seed) noexcept
{
    return qHashMulti(seed, c.id, c.kind, c.app, c.userName, c.createdAt, c.lastAction, c.lastActionAt);
}

size_t qHash(const ZapConnections &c, size_t seed) noexcept
{
    return qHashMulti(seed, c.list, c.on, c.zapierUrl, c.makeUrl);
}

// ---- Clock time ----

QString hhmm(QStringView stamp)
{
    // The stamp is tried in both modes of the reader, and the first that accepts it wins; only a
    // stamp refused by both gives an empty text.
    auto millis = internetTimeMillis(stamp, true);
    if (!millis)
        millis = internetTimeMillis(stamp, false);
    if (!millis)
        return {};
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(*millis, Qt::UTC);
    // Rounds down for negative values too, where plain division would round toward zero: -1 ms
    // gives -1 s and -1001 ms gives -2 s, not 0 and -1.
    const qint64 seconds = *millis >= 0 ? *millis / 1000 : -((-*millis + 999) / 1000);
    // The offset is asked for this very instant, so summer and winter time are each applied to the
    // stamps that fall in them.
    const qint64 local = seconds + israelZone().offsetFromUtc(instant);
    // Floor, so that moments before 1970 fall on the right minute.
    const qint64 secondOfDay = ((local % 86400) + 86400) % 86400;
    const auto two = [](qint64 n) { return QString::number(n).rightJustified(2, u'0'); };
    // Seconds are dropped, not rounded. 22:05:59 UTC in January is second 79559; two hours more
    // make 86759, which wraps to 359 and shows as "00:05".
    return two(secondOfDay / 3600) % u':' % two(secondOfDay % 3600 / 60);
}
