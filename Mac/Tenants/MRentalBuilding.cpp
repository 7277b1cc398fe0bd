/*
 * Picks one page at construction and fills itself with it: the id "new" gives MNewBuilding, any
 * other id MBuildingPage for that id.
 */
#include "Mac/Tenants/MRentalBuilding.h"

#include "Mac/Shell/MScreen.h"
#include "Mac/Tenants/MBuildingPage.h"
#include "Mac/Tenants/MNewBuilding.h"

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
