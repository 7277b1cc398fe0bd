/*
 * Builds the add-on catalogue from the user's permissions, the integrations store and the flags
 * passed in, then groups it by category. A caller takes the rows from pool() and hands them to
 * chips() and inCategory(), which match them by category id. The area cards are not rows: they
 * only raise the counts in chips(), through the same areaCategory() test that tells where they are
 * shown.
 */
#include "Core/ui/market/Market.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/integrations/IntegrationsStore.h"

namespace {

// False without a signed-in user, so callers may ask before checking for one.
bool right(const AppModel &app, const char *key)
{
    return app.me() && app.me()->permissions.contains(QString::fromLatin1(key));
}

// Gives the translated text for a chip, while title() returns a source text. The prefixed string
// for payments is a translation key of its own, looked up only outside Hebrew.
QString label(const MarketCat &c)
{
    if (c.id == u"payments" && I18n::lang() != u"he")
        return I18n::t(QStringLiteral("כותרת: תשלומים"));
    return I18n::t(c.label);
}

} // namespace

namespace Market {

const QList<MarketCat> &cats()
{
    // Row order is chip order, and the ids must equal the cat values that pool() writes. None of
    // its rows is in payments, so chips() skips that category for them.
    static const QList<MarketCat> table{
        {QStringLiteral("all"), QStringLiteral("כל התוספים")},
        {QStringLiteral("payments"), QStringLiteral("תשלומים")},
        {QStringLiteral("ecommerce"), QStringLiteral("מכירות אונליין")},
        {QStringLiteral("accounting"), QStringLiteral("חשבונאות")},
        {QStringLiteral("general"), QStringLiteral("שונות")},
    };
    return table;
}

QList<MarketAddon> pool(const AppModel &app, Flags flags)
{
    QList<MarketAddon> rows;
    // Added before the user check, so this row is there even when nobody is signed in.
    rows.append({QStringLiteral("gdrive"), QStringLiteral("general"), QStringLiteral("Google Drive"),
                 QStringLiteral("כל מסמך שמופק, והדוחות של כל חודש, נשמרים לבד בתיקייה של העסק ב-Drive"),
                 flags.driveOn, false});
    if (!app.me())
        return rows;
    const IntegrationsStore &ints = AppStores::of(app).integrations();
    if (right(app, "settings.business")) {
        // Passes !linked as isNew, so a store wears the badge until a first shop is linked.
        const auto store = [&](const char *id, const char *name, const QString &desc, bool linked) {
            rows.append({QString::fromLatin1(id), QStringLiteral("ecommerce"), QString::fromLatin1(name), desc, linked,
                         !linked});
        };
        // The first test guards the dereference while the state is not loaded; on then tells
        // whether the store is offered at all, which is separate from being linked.
        if (ints.shopify() && ints.shopify()->on)
            store("shopify", "Shopify", QStringLiteral("כל הזמנה ששולמה בחנות מקבלת חשבונית מס קבלה, והקונה מקבל אותה במייל"),
                  !ints.shopify()->linked().isEmpty());
        if (ints.woo() && ints.woo()->on)
            store("woo", "WooCommerce", QStringLiteral("לחנויות על וורדפרס. כל הזמנה ששולמה מקבלת חשבונית מס קבלה"),
                  !ints.woo()->linked().isEmpty());
        if (ints.wix() && ints.wix()->on)
            store("wix", "Wix", QStringLiteral("לחנויות ולתורים ב-Wix. כל הזמנה ששולמה מקבלת חשבונית מס קבלה"),
                  !ints.wix()->linked().isEmpty());
    }
    if (right(app, "users.invite"))
        rows.append({QStringLiteral("cpa"), QStringLiteral("accounting"), QStringLiteral("רואה החשבון שלי"),
                     QStringLiteral("רואה החשבון רואה את המסמכים, ההוצאות והדוחות, ומוריד קבצים בעצמו"), flags.accountantOn,
                     false});
    if (right(app, "users.manage"))
        rows.append({QStringLiteral("api"), QStringLiteral("general"), QStringLiteral("חיבור API"),
                     QStringLiteral("הפקת מסמכים ושליפת נתונים ממערכת חיצונית"), flags.apiOn, false});
    if (right(app, "documents.view")) {
        rows.append({QStringLiteral("ai"), QStringLiteral("general"), QStringLiteral("Claude, ChatGPT ו-Gemini"),
                     QStringLiteral("שאלו על העסק ובקשו פעולות בצ'אט: מסמכים, הוצאות, לקוחות ותזכורות"), flags.aiOn,
                     false});
        // Connected here means that the list has an entry; this row takes nothing from flags.
        if (ints.zap() && ints.zap()->on)
            rows.append({QStringLiteral("zap"), QStringLiteral("general"), QStringLiteral("Zapier ו-Make"),
                         QStringLiteral("מחברים את Pelvo לאלפי אפליקציות, בלי מתכנת"), !ints.zap()->list.isEmpty(),
                         false});
    }
    return rows;
}

bool rentalsCard(const AppModel &app)
{
    return app.me() && app.me()->rentals && right(app, "documents.view");
}

bool lawyersCard(const AppModel &app)
{
    return app.me() && app.me()->lawyers && right(app, "documents.view");
}

QString title(const QString &cat)
{
    for (const MarketCat &c : cats()) {
        // Returns the key untranslated, since the page frame translates it; translating here would
        // do it twice.
        if (c.id == cat)
            return c.id == u"payments" && I18n::lang() != u"he" ? QStringLiteral("כותרת: תשלומים") : c.label;
    }
    return QStringLiteral("כל התוספים");
}

QList<MarketChip> chips(const AppModel &app, const QList<MarketAddon> &listed)
{
    // Zero, one or two cards, counted apart because they are not in listed.
    const int areas = int(rentalsCard(app)) + int(lawyersCard(app));
    QList<MarketChip> out;
    for (const MarketCat &c : cats()) {
        int count = 0;
        for (const MarketAddon &a : listed)
            count += int(c.id == u"all" || a.cat == c.id);
        // Tested before the area cards are added, so they alone do not bring up the general chip.
        // With one general and one ecommerce row listed and both areas shown, all counts 2 + 2 =
        // 4, general 1 + 2 = 3 and ecommerce 1.
        if (c.id != u"all" && count == 0)
            continue;
        if (areaCategory(c.id))
            count += areas;
        out.append({c.id, label(c) + QStringLiteral(" · ") + QString::number(count), count});
    }
    return out;
}

QList<MarketAddon> inCategory(const QList<MarketAddon> &listed, const QString &cat)
{
    QList<MarketAddon> out;
    for (const MarketAddon &a : listed) {
        // Keeps the order of listed, so a filtered page follows the catalogue.
        if (cat == u"all" || a.cat == cat)
            out.append(a);
    }
    return out;
}

bool areaCategory(const QString &cat)
{
    return cat == u"all" || cat == u"general";
}

} // namespace Market
