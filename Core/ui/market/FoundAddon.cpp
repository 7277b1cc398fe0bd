/*
 * Turns the market's area cards and add-on rows into search hits, filters them by a query and acts
 * on the one chosen. Each call builds the hits afresh as plain values, so on and addable are a
 * snapshot, and open() goes by the stored flag rather than the present state.
 */
#include "Core/ui/market/FoundAddon.h"

#include "Core/data/ClientSearch.h"
#include "Core/data/SearchWords.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/market/Market.h"
#include "Core/ui/search/SearchHit.h"
#include "Core/ui/rentals/RentalsStore.h"

namespace {

const QString RENTALS = QStringLiteral("rentals");
const QString LAWYERS = QStringLiteral("lawyers");

} // namespace

QList<FoundAddon> FoundAddon::all(const AppModel &app)
{
    QList<FoundAddon> hits;
    const auto &me = app.me();
    // Without a signed-in user manage is false, so no hit can be addable.
    const bool manage = me && me->permissions.contains(QStringLiteral("settings.business"));
    if (Market::rentalsCard(app)) {
        hits.append({RENTALS, QStringLiteral("שוכרים"),
                     QStringLiteral("לבעלי דירות ונכסים: מי שילם החודש ומי באיחור, טיוטה בכל חודש, חוזים ותזכורות לשוכרים"),
                     BusinessStore::of(app).rentalsOn(), manage && !BusinessStore::of(app).rentalsOn()});
    }
    if (Market::lawyersCard(app)) {
        hits.append({LAWYERS, QStringLiteral("עורכי דין"),
                     QStringLiteral("תיקי לקוחות, רישום שעות, אגרות בקבלה נפרדת מחוץ להכנסות, ריטיינר ואבני דרך, וכספי פיקדון ונאמנות"),
                     BusinessStore::of(app).lawyersOn(), manage && !BusinessStore::of(app).lawyersOn()});
    }
    // pool() is called with default flags and its rows' own on is dropped, so connection state
    // never reaches these hits.
    for (const MarketAddon &a : Market::pool(app))
        hits.append({a.id, a.name, a.desc, false, false});
    return hits;
}

QList<FoundAddon> FoundAddon::matching(const AppModel &app, const QString &query)
{
    if (searchBare(query).trimmed().isEmpty())
        return {};
    const QStringList forms = searchQs(query);
    const QList<FoundAddon> every = all(app);
    const QString addons = QStringLiteral("תוספים");
    for (const QString &form : forms) {
        // A three-letter form such as "תוס" lists everything; the two letters "תו" fail the size
        // test and go on to the test of each hit below.
        if (form.size() > 2 && (searchHit(form, {addons}) || SearchWords::hit(form, addons)))
            return every;
    }
    QList<FoundAddon> hits;
    for (const FoundAddon &a : every) {
        if (searchHit(query, {a.name, a.desc}) || SearchWords::hit(query, a.name))
            hits.append(a);
    }
    return hits;
}

FoundAddon::Goes FoundAddon::open(AppModel &app) const
{
    if (id != RENTALS && id != LAWYERS)
        return Goes::addon;
    if (on)
        return id == RENTALS ? Goes::rentals : Goes::cases;
    // The key is the prefix plus the id, such as addon.rentals, and is set before the caller
    // learns that it must go to the market.
    app.focusSetting(QStringLiteral("addon.") + id);
    return Goes::market;
}

Task<bool> FoundAddon::add(AppModel &app) const
{
    // Every id but rentals takes the lawyers branch, so call this only on a hit of one of the two
    // areas. After the await only this local and app are read, not the hit.
    const bool rentals = id == RENTALS;
    try {
        if (rentals) {
            auto switching = AppStores::of(app).rentals().setRentalsOn(true);
            co_await std::move(switching);
        } else {
            auto switching = AppStores::of(app).cases().setLawyersOn(true);
            co_await std::move(switching);
        }
    } catch (...) {
        if (const auto text = userMessage(std::current_exception(), QStringLiteral("לא נשמר. אפשר לנסות שוב.")))
            app.toast(*text);
        co_return false;
    }
    app.toast(rentals ? QStringLiteral("שוכרים נוסף לתפריט") : QStringLiteral("תיקים נוסף לתפריט"));
    co_return true;
}
