/*
 * Describes the lawyers area to the shared add-on card as one set of texts and callbacks; the
 * constructor passes it to MAreaAddonCard and adds nothing of its own. The on state is read from
 * BusinessStore but written through the cases store of AppStores.
 */
#include "Desktop/Cases/MLawyersAddonCard.h"

#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/cases/CasesStore.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

namespace {

MAreaAddonCard::Area lawyersArea()
{
    // The values are positional, so their order must match MAreaAddonCard::Area: swapping two of
    // the neighbouring texts would go unnoticed. The callbacks capture nothing and get the app or
    // router when called.
    return {QStringLiteral("lawyers"),
            QStringLiteral("עורכי דין"),
            QStringLiteral("תיקי לקוחות, רישום שעות, אגרות בקבלה נפרדת מחוץ להכנסות, ריטיינר ואבני דרך, וכספי פיקדון ונאמנות"),
            QStringLiteral("הסרת עורכי דין"),
            QStringLiteral("תיקים יוסר מהתפריט, מהבית ומההתראות. התיקים, השעות והפיקדונות נשמרים, וטיוטות הריטיינר נעצרות עד שמוסיפים שוב."),
            QStringLiteral("תיקים נוסף לתפריט"),
            QStringLiteral("תיקים הוסר מהתפריט"),
            [](const AppModel &app) { return BusinessStore::of(app).lawyersOn(); },
            [](AppModel &app, bool on) { return AppStores::of(app).cases().setLawyersOn(on); },
            [](MRouter &router) { router.go(MScreen::Kind::cases); },
            [] { return MAreaAddonCard::tile(Icons::TitleCases(), W::lw().LW_INDIGO, W::c().indigoTileTop); }};
}

} // namespace

MLawyersAddonCard::MLawyersAddonCard(AppModel &app, MRouter &router, QWidget *parent)
    : MAreaAddonCard(app, router, lawyersArea(), parent)
{
}
