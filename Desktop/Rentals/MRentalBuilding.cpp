/*
 * Picks the child widget once, at construction, by an exact comparison of the screen id with
 * "new"; any other id is passed on to the building page as it stands.
 */
#include "Desktop/Rentals/MRentalBuilding.h"

#include "Desktop/Components/MSheet.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Rentals/MBuildingPage.h"
#include "Desktop/Rentals/MNewBuilding.h"

#include <QVBoxLayout>

MRentalBuilding::MRentalBuilding(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent)
    : QWidget(parent)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    if (screen.id() == u"new")
        view = new MNewBuilding(app, router, this);
    else
        view = new MBuildingPage(app, router, screen.id(), this);
    box->addWidget(view);
}
