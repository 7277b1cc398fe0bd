/*
 * Finds the two optional areas, and no other add-on, for a global search. The app model supplies
 * both the right to see an area and its on state; matching() filters what all() builds, and open()
 * and add() act on a single hit by its id.
 */
#include "Core/ui/market/MFoundAddon.h"

#include "Core/data/ClientSearch.h"
#include "Core/data/I18n.h"
#include "Core/data/SearchWords.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/rentals/RentalsStore.h"

namespace {

const QString RENTALS = QStringLiteral("rentals");
const QString LAWYERS = QStringLiteral("lawyers");

// Tries the source text and its translation, so a user of another language finds an area by the
// words shown to them.
bool wordHit(const QString &form, const QString &word)
{
    return searchContains(word, form, Qt::CaseInsensitive) || searchContains(I18n::t(word), form, Qt::CaseInsensitive);
}

} // namespace

QList<MFoundAddon> MFoundAddon::all(const AppModel &app)
{
    QList<MFoundAddon> hits;
    const auto &me = app.me();
    // Leaving here when there is no user also makes the me-> reads below valid.
    if (!me || !me->permissions.contains(QStringLiteral("documents.view")))
        return hits;
    const bool manage = me->permissions.contains(QStringLiteral("settings.business"));
    if (me->rentals) {
        // The last two values are on and addable. They are never both true: with the right to
        // manage, an area that is off gives false, true and one that is on gives true, false.
        hits.append({RENTALS, QStringLiteral("שוכרים"),
                     QStringLiteral("לבעלי דירות ונכסים: מי שילם החודש ומי באיחור, טיוטה בכל חודש, חוזים ותזכורות לשוכרים"),
                     app.rentalsOn(), manage && !app.rentalsOn()});
    }
    if (me->lawyers) {
        hits.append({LAWYERS, QStringLiteral("עורכי דין"),
                     QStringLiteral("תיקי לקוחות, רישום שעות, אגרות בקבלה נפרדת מחוץ להכנסות, ריטיינר ואבני דרך, וכספי פיקדון ונאמנות"),
                     app.lawyersOn(), manage && !app.lawyersOn()});
    }
    return hits;
}

QList<MFoundAddon> MFoundAddon::matching(const AppModel &app, const QString &query)
{
    if (searchBare(query).trimmed().isEmpty())
        return {};
    const QStringList forms = searchQs(query);
    const QList<MFoundAddon> every = all(app);
    const QString addons = QStringLiteral("תוספים");
    for (const QString &form : forms) {
        // The size test keeps a short form from listing everything: "תוס" is part of the word and
        // returns all hits, "תו" is left to the loop below.
        if (form.size() > 2 && (wordHit(form, addons) || SearchWords::hit(form, addons)))
            return every;
    }
    QList<MFoundAddon> hits;
    for (const MFoundAddon &a : every) {
        // The search words take the whole query and only the name; the forms are then tried one by
        // one on name and description, and one match is enough.
        bool hit = SearchWords::hit(query, a.name);
        for (const QString &form : forms)
            hit = hit || wordHit(form, a.name) || wordHit(form, a.desc);
        if (hit)
            hits.append(a);
    }
    return hits;
}

MFoundAddon::Goes MFoundAddon::open(AppModel &app) const
{
    // all() yields only the two area ids, so this answer is for a hit built elsewhere.
    if (id != RENTALS && id != LAWYERS)
        return Goes::addon;
    if (on)
        return id == RENTALS ? Goes::rentals : Goes::cases;
    app.focusSetting(QStringLiteral("addon.") + id);
    return Goes::market;
}

Task<bool> MFoundAddon::add(AppModel &app) const
{
    // Anything but rentals is switched as lawyers, so the id must be one of the two. The local
    // also serves the toast after the await.
    const bool rentals = id == RENTALS;
    try {
        if (rentals) {
            auto switching = app.rentals().setRentalsOn(true);
            co_await std::move(switching);
        } else {
            auto switching = app.cases().setLawyersOn(true);
            co_await std::move(switching);
        }
    } catch (...) {
        // No text means no toast, yet the answer is still false.
        if (const auto text = userMessage(std::current_exception(), QStringLiteral("לא נשמר. אפשר לנסות שוב.")))
            app.toast(*text);
        co_return false;
    }
    app.toast(rentals ? QStringLiteral("שוכרים נוסף לתפריט") : QStringLiteral("תיקים נוסף לתפריט"));
    co_return true;
}
