/*
 * Drives the page of one online store platform, chosen by a kind string fixed at construction.
 * What it shows is read on demand from IntegrationsStore and flattened into common rows, while the
 * model itself holds just the typed address, the busy mark, the open unlink question and the
 * switch positions chosen here. User actions start coroutines in the task scope that call
 * IntegrationsApi, report failures as toasts and, for changes to stores and orders, ask
 * IntegrationsStore to load again. The fresh state comes back through that store's change signal,
 * which is forwarded as changed().
 */
#include "Core/ui/integrations/StoreAddonModel.h"

#include "Core/Assign.h"
#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/IntegrationsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/integrations/IntegrationsStore.h"

namespace {

// The match is exact and case-sensitive. A kind that is neither "woo" nor "wix" is handled as
// Shopify throughout this code.
bool isWoo(const QString &kind)
{
    return kind == u"woo";
}

bool isWix(const QString &kind)
{
    return kind == u"wix";
}

// Guarantees the row a visible name: callers pass the store's url, site id or shop key as the
// fallback for a blank one.
QString shownName(const QString &name, const QString &fallback)
{
    return isBlank(name) ? fallback : name;
}

// A template because the three platforms have separate store types that share these field names.
// The key, name and address differ by platform, so the caller supplies them. The values are
// positional and must follow the field order of StoreRow; notes start empty.
template<class Store>
StoreRow rowOf(const Store &s, QString id, QString name, QString addr)
{
    return {std::move(id), std::move(name), std::move(addr), s.linkedAt, s.orders, s.documents,
            s.sendEmail,  s.creditRefunds, s.brandId, {}};
}

} // namespace

namespace StoreTexts {

QString title(const QString &kind)
{
    return isWoo(kind) ? QStringLiteral("WooCommerce") : isWix(kind) ? QStringLiteral("Wix") : QStringLiteral("Shopify");
}

QString hint(const QString &kind, const QString &docType)
{
    // Only this exact document type selects the receipt wording. Any other value, an empty one
    // included, gets the tax invoice-receipt text.
    const bool receipt = docType == u"קבלה";
    if (isWoo(kind))
        return receipt ? QStringLiteral("כל הזמנה ששולמה בחנות שלכם מקבלת קבלה מ-Pelvo, והקונה מקבל אותה במייל. בלי להקליד כלום.")
                       : QStringLiteral("כל הזמנה ששולמה בחנות שלכם מקבלת חשבונית מס קבלה מ-Pelvo, והקונה מקבל אותה במייל. בלי להקליד כלום.");
    if (isWix(kind))
        return receipt ? QStringLiteral("כל הזמנה ששולמה באתר שלכם ב-Wix, בחנות או בתור ששולם, מקבלת קבלה מ-Pelvo, והקונה מקבל אותה במייל. בלי להקליד כלום.")
                       : QStringLiteral("כל הזמנה ששולמה באתר שלכם ב-Wix, בחנות או בתור ששולם, מקבלת חשבונית מס קבלה מ-Pelvo, והקונה מקבל אותה במייל. בלי להקליד כלום.");
    return receipt ? QStringLiteral("כל הזמנה ששולמה בחנות שלכם ב-Shopify מקבלת קבלה מ-Pelvo, והקונה מקבל אותה במייל. בלי להקליד כלום.")
                   : QStringLiteral("כל הזמנה ששולמה בחנות שלכם ב-Shopify מקבלת חשבונית מס קבלה מ-Pelvo, והקונה מקבל אותה במייל. בלי להקליד כלום.");
}

QString address(const QString &kind, const QString &value)
{
    if (isWix(kind))
        return QString();
    if (!isWoo(kind))
        return value;
    // QString::remove() edits in place, so a copy is changed and the caller's value stays whole.
    QString shown = value;
    return shown.remove(QStringLiteral("https://")).remove(QStringLiteral("http://"));
}

QString boxTitle(const QString &kind)
{
    return isWix(kind) ? QStringLiteral("חיבור האתר") : QStringLiteral("חיבור החנות");
}

QStringList steps(const QString &kind)
{
    if (isWoo(kind))
        return {QStringLiteral("כותבים את כתובת החנות"), QStringLiteral("מאשרים בוורדפרס ש-Pelvo יראה את ההזמנות"),
                QStringLiteral("זהו. ההזמנה הבאה ששולמה מקבלת מסמך")};
    if (isWix(kind))
        return {QStringLiteral("מתקינים את Pelvo באתר, מתוך Wix"), QStringLiteral("מאשרים ב-Wix ש-Pelvo יראה את ההזמנות"),
                QStringLiteral("בוחרים לאיזה עסק ב-Pelvo המסמכים הולכים")};
    return {QStringLiteral("מתקינים את Pelvo בחנות, מתוך Shopify"), QStringLiteral("מאשרים ב-Shopify ש-Pelvo יראה את ההזמנות"),
            QStringLiteral("בוחרים לאיזה עסק ב-Pelvo המסמכים הולכים")};
}

QString connectTitle(const QString &kind)
{
    return isWoo(kind) ? QStringLiteral("חיבור החנות") : isWix(kind) ? QStringLiteral("התקנה ב-Wix") : QStringLiteral("התקנה ב-Shopify");
}

QString note(const QString &kind)
{
    return isWoo(kind) ? QStringLiteral("יש לכם בחנות תוסף אחר שמפיק חשבוניות (של חברת הסליקה או של תוכנה אחרת)? כבו אותו, כדי שלא יצאו שני מסמכים על אותה הזמנה.")
                       : QStringLiteral("חברת הסליקה שלכם כבר מפיקה חשבוניות? כבו שם, כדי שלא יצאו שני מסמכים על אותה הזמנה.");
}

QString unlinkQuestion(const QString &kind)
{
    return isWix(kind) ? QStringLiteral("לנתק את האתר? מסמכים חדשים ייעצרו. מה שכבר יצא נשאר.")
                       : QStringLiteral("לנתק את החנות? מסמכים חדשים ייעצרו. מה שכבר יצא נשאר.");
}

QString unlinkedToast(const QString &kind)
{
    return isWix(kind) ? QStringLiteral("האתר נותק") : QStringLiteral("החנות נותקה");
}

QString refundLabel(const QString &kind)
{
    return isWoo(kind) ? QStringLiteral("החזר ב-WooCommerce: חשבונית זיכוי")
                       : isWix(kind) ? QStringLiteral("החזר ב-Wix: חשבונית זיכוי") : QStringLiteral("החזר ב-Shopify: חשבונית זיכוי");
}

QString figures(qint64 orders, qint64 documents)
{
    // The documents part is built first and handed over as the {1} of the orders sentence, so each
    // number picks its own singular or plural. In Hebrew, 3 orders and 1 document read "3 הזמנות,
    // מסמך אחד".
    const QString docs = I18n::plural(documents, QStringLiteral("מסמך אחד"), QStringLiteral("{0} מסמכים"));
    return I18n::plural(orders, QStringLiteral("הזמנה אחת, {1}"), QStringLiteral("{0} הזמנות, {1}"), {docs});
}

QString orderLine(const ShopifyOrder &o)
{
    QStringList parts;
    if (o.kind == u"refund")
        parts.append(I18n::t(QStringLiteral("החזר")));
    parts.append(o.order);
    // An amount that tests false is left out, so a refund with reference 1001 and no amount reads
    // "החזר · 1001". Amounts are formatted as shekels.
    if (o.amount)
        parts.append(money(o.amount, u"ILS"));
    return parts.join(QStringLiteral(" · "));
}

} // namespace StoreTexts

// Nothing is requested here: until load() runs, state() gives whatever IntegrationsStore already
// holds.
StoreAddonModel::StoreAddonModel(AppModel &app, QString kind) : app(app), kind_(std::move(kind))
{
    IntegrationsStore &ints = AppStores::of(app).integrations();
    // Only the signal of this model's platform is forwarded, so news of another store does not
    // redraw this page.
    const auto signal = isWoo(kind_)   ? &IntegrationsStore::wooChanged
                        : isWix(kind_) ? &IntegrationsStore::wixChanged
                                       : &IntegrationsStore::shopifyChanged;
    connect(&ints, signal, this, &StoreAddonModel::changed);
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, &StoreAddonModel::changed);
    // A change reported for any of the three platforms reloads, but load() reads only this model's
    // own kind.
    AppChanges::of(app).onChange(this, {u"shopify", u"woo", u"wix"}, [this] { load(); });
}

std::optional<StoreState> StoreAddonModel::state() const
{
    return stateOf(kind_, app);
}

// Static, so the same view can be had from a kind and the application model without creating a
// page model. It is built anew on each call and keeps no cache.
std::optional<StoreState> StoreAddonModel::stateOf(const QString &kind, const AppModel &app)
{
    const IntegrationsStore &ints = AppStores::of(app).integrations();
    StoreState st;
    if (isWoo(kind)) {
        if (!ints.woo())
            return std::nullopt;
        const WooState &w = *ints.woo();
        // The braces fill StoreState by position: on, installUrl, docType, rows, orders. The rows
        // stay empty here and are appended in the loop below.
        st = {w.on, QString(), w.documentType, {}, w.orders};
        for (const WooStore &s : w.linked()) {
            StoreRow row = rowOf(s, s.id, shownName(s.name, s.url), StoreTexts::address(kind, s.url));
            if (s.pollError)
                row.notes.append(*s.pollError);
            // An unknown currency, given as an empty string, adds no note; only a stated one other
            // than ILS does. A store in USD gets the sentence with {0} replaced by USD.
            if (!s.currency.isEmpty() && s.currency != u"ILS")
                row.notes.append(I18n::t(QStringLiteral("המטבע של החנות הוא {0}. Pelvo מפיקה מסמכים בשקלים בלבד."))
                                     .replace(QStringLiteral("{0}"), s.currency));
            st.rows.append(row);
        }
    } else if (isWix(kind)) {
        if (!ints.wix())
            return std::nullopt;
        const WixState &w = *ints.wix();
        st = {w.on, w.installUrl, w.documentType, {}, w.orders};
        // The site id is both the key and the fallback name. The address comes out empty for this
        // kind.
        for (const WixSite &s : w.linked())
            st.rows.append(rowOf(s, s.id, shownName(s.name, s.id), StoreTexts::address(kind, s.id)));
    } else {
        if (!ints.shopify())
            return std::nullopt;
        const ShopifyState &w = *ints.shopify();
        st = {w.on, w.installUrl, w.documentType, {}, w.orders};
        // Shopify rows have no separate id: the shop value is the key sent back in unlink and
        // option calls, the fallback name and the address.
        for (const ShopifyShop &s : w.linked())
            st.rows.append(rowOf(s, s.shop, shownName(s.name, s.shop), StoreTexts::address(kind, s.shop)));
    }
    return st;
}

void StoreAddonModel::setUrl(const QString &url)
{
    url_ = url; // the field's own text: nothing to redraw
}

void StoreAddonModel::setBusy(QString busy)
{
    assignChanged(*this, busy_, std::move(busy), &StoreAddonModel::changed);
}

void StoreAddonModel::setConfirm(const QString &id)
{
    // An empty id closes the question, which is how unlinking() dismisses it after success.
    assignChanged(*this, confirm_, id, &StoreAddonModel::changed);
}

bool StoreAddonModel::switchOn(const QString &id, const QString &key, bool server) const
{
    // Positions are kept per store and option under a joined key, such as "7|sendEmail" for store
    // 7. A value found there wins over the server's, so the switch does not jump back while a
    // write is out.
    return toggled.value(id + u'|' + key, server);
}

void StoreAddonModel::load()
{
    IntegrationsStore &ints = AppStores::of(app).integrations();
    if (isWoo(kind_))
        ints.loadWoo();
    else if (isWix(kind_))
        ints.loadWix();
    else
        ints.loadShopify();
}

void StoreAddonModel::toastFailure(std::exception_ptr failure)
{
    // Not every failure yields a text; without one nothing is shown. The exception has to be
    // captured inside the catch block, since std::current_exception() is null once no exception is
    // being handled.
    if (const auto text = failureOf(failure, GENERIC_FAILURE, Declined::said).text)
        app.toast(*text);
}

void StoreAddonModel::connectWoo()
{
    if (!busy_.isEmpty())
        return;
    const QString address = url_.trimmed();
    if (address.isEmpty()) {
        app.toast(QStringLiteral("כתבו את כתובת החנות"));
        return;
    }
    // Marked busy before the task starts, so a second press is turned away by the check at the
    // top.
    setBusy(QStringLiteral("connect"));
    tasks.start([this, address] { return connecting(address); });
}

Task<void> StoreAddonModel::connecting(QString address)
{
    try {
        // The address is copied into the callable, which therefore does not depend on this
        // coroutine's own parameter.
        auto call = app.grave([api = &apiOf<IntegrationsApi>(app), address] { return api->wooConnect(address); });
        const QString authorize = co_await std::move(call);
        Q_EMIT openAddress(authorize);
    } catch (...) {
        toastFailure(std::current_exception());
    }
    // Reached after success and failure alike, so the button becomes usable again in both cases.
    setBusy(QString());
}

void StoreAddonModel::setOption(const QString &id, const QString &key, bool on)
{
    // The chosen position is stored and announced before the request is sent, so the switch moves
    // at once. writing() takes it back if the server refuses.
    toggled.insert(id + u'|' + key, on);
    Q_EMIT changed();
    // Any key other than "sendEmail" is sent as the credit option.
    const bool mail = key == u"sendEmail";
    tasks.start([this, id, key, on, mail] {
        // An empty optional stands for an option not being changed, which differs from one holding
        // false. Turning emails off passes false for sendEmail and nothing for credit and brand.
        return writing(id, key, mail ? std::optional<bool>(on) : std::nullopt,
                       mail ? std::nullopt : std::optional<bool>(on), std::nullopt);
    });
}

void StoreAddonModel::pickBrand(const QString &id, const QString &brandId)
{
    // The empty key tells writing() that no switch position was stored, so a failure has nothing
    // to take back.
    tasks.start([this, id, brandId] { return writing(id, QString(), std::nullopt, std::nullopt, brandId); });
}

// Parameters are taken by value because the coroutine can outlive the call that started it; its
// frame then owns its own copies of the strings.
Task<void> StoreAddonModel::writing(QString id, QString key, std::optional<bool> sendEmail, std::optional<bool> credit,
                                    std::optional<QString> brand)
{
    try {
        auto call = apiOf<IntegrationsApi>(app).storeOptions(kind_, id, sendEmail, credit, brand);
        co_await std::move(call);
    } catch (const CancelledError &) {
        // Cancellation is not a refusal. Passing it on ahead of the general handler keeps the
        // switch position and shows no message.
        throw;
    } catch (...) {
        // Refused: the switch shows the stored value again, and the reason is told.
        if (!key.isEmpty() && toggled.remove(id + u'|' + key))
            Q_EMIT changed();
        toastFailure(std::current_exception());
        co_return;
    }
    // Only an accepted write reloads. A picked brand becomes visible this way, as it is not kept
    // locally.
    load();
}

void StoreAddonModel::unlink(const QString &id)
{
    if (!busy_.isEmpty())
        return;
    // The store's own id is the busy mark, so the page can tell which row is being unlinked. Being
    // non-empty, it also blocks connectWoo() until it is cleared.
    setBusy(id);
    tasks.start([this, id] { return unlinking(id); });
}

Task<void> StoreAddonModel::unlinking(QString id)
{
    try {
        IntegrationsApi &api = apiOf<IntegrationsApi>(app);
        // The id is the row key built in stateOf(): the store or site id for WooCommerce and Wix,
        // the shop value for Shopify.
        auto call = isWoo(kind_) ? api.wooUnlink(id) : isWix(kind_) ? api.wixUnlink(id) : api.shopifyUnlink(id);
        co_await std::move(call);
    } catch (...) {
        toastFailure(std::current_exception());
        // The unlink question is left open after a failure, so the user can confirm again without
        // reopening it.
        setBusy(QString());
        co_return;
    }
    app.toast(StoreTexts::unlinkedToast(kind_));
    setConfirm(QString());
    // This only starts the read and does not wait for it, so the busy mark may clear before the
    // row disappears.
    load();
    setBusy(QString());
}

void StoreAddonModel::retry(const QString &orderId)
{
    // Shares the busy mark with connecting and unlinking, here holding the order's id.
    setBusy(orderId);
    tasks.start([this, orderId] { return retrying(orderId); });
}

Task<void> StoreAddonModel::retrying(QString id)
{
    try {
        IntegrationsApi &api = apiOf<IntegrationsApi>(app);
        auto call = isWoo(kind_) ? api.wooRetry(id) : isWix(kind_) ? api.wixRetry(id) : api.shopifyRetry(id);
        const std::optional<ShopifyOrder> order = co_await std::move(call);
        // A call that succeeds does not mean the document was made. No order returned means it
        // still failed; status "done" means it was produced; any other status shows the order's
        // own error, or the general sentence when it has none.
        if (!order)
            app.toast(QStringLiteral("עדיין לא הצליח"));
        else if (order->status == u"done")
            app.toast(QStringLiteral("המסמך הופק"));
        else
            app.toast(order->error.value_or(QStringLiteral("עדיין לא הצליח")));
    } catch (...) {
        toastFailure(std::current_exception());
    }
    // Unlike writing() and unlinking(), this reloads after a failure too, so the order list shows
    // what the server now holds for the attempt.
    load();
    setBusy(QString());
}
