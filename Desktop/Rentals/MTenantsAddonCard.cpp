/*
 * Fills the shared add-on card with the rentals area's texts and callbacks; the class itself adds
 * no behaviour of its own.
 */
#include "Desktop/Rentals/MTenantsAddonCard.h"

#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

namespace {

MAreaAddonCard::Area rentalsArea()
{
    // The fields are filled by position, and several neighbours are plain texts, so two of them
    // swapped would still compile. Whether the area is on is read from the business store, while
    // switching it goes through the rentals store. The callbacks get the app or router as an
    // argument and capture nothing.
    return {QStringLiteral("rentals"),
            QStringLiteral("שוכרים"),
            QStringLiteral("לבעלי דירות ונכסים: מי שילם החודש ומי באיחור, טיוטה בכל חודש, חוזים ותזכורות לשוכרים"),
            QStringLiteral("הסרת שוכרים"),
            QStringLiteral("שוכרים יוסר מהתפריט, מהבית ומההתראות. השכירויות נשמרות, והטיוטות החודשיות נעצרות עד שמוסיפים שוב."),
            QStringLiteral("שוכרים נוסף לתפריט"),
            QStringLiteral("שוכרים הוסר מהתפריט"),
            [](const AppModel &app) { return BusinessStore::of(app).rentalsOn(); },
            [](AppModel &app, bool on) { return AppStores::of(app).rentals().setRentalsOn(on); },
            [](MRouter &router) { router.go(MScreen::Kind::rentals); },
            [] { return MAreaAddonCard::tile(Icons::Key(), W::c().roseTileBottom, W::c().roseTileTop); }};
}

} // namespace

MTenantsAddonCard::MTenantsAddonCard(AppModel &app, MRouter &router, QWidget *parent)
    : MAreaAddonCard(app, router, rentalsArea(), parent)
{
}
