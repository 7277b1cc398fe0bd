/*
 * Shows a spinner while LeaseRouteModel looks up the lease, then lets the model's signals decide:
 * changed redraws the content, goneBack leaves the route and found replaces it with the client's
 * page. The lookup starts at the first show, not at construction.
 */
#include "Desktop/Rentals/MRental.h"

#include "Core/ui/rentals/LeasePane.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Screens/ClientTab.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QVBoxLayout>

MRental::MRental(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent)
    : QWidget(parent), router(router), m(new LeaseRouteModel(app, screen.id()))
{
    setObjectName(QStringLiteral("MRental"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen(MScreen::Kind::rental).title(), this);
    page->setShowNew(true);
    box->addWidget(page);
    connect(m.get(), &LeaseRouteModel::changed, this, &MRental::redraw);
    connect(m.get(), &LeaseRouteModel::goneBack, this, [this] { this->router.back(); });
    connect(m.get(), &LeaseRouteModel::found, this, [this](const QString &clientId) {
        // Set before replace, so the tab choice is in place however early the client page reads
        // it.
        nextClientTab() = QStringLiteral("rent");
        this->router.replace(MScreen::client(clientId));
    });
    redraw();
}

MRental::~MRental()
{
    // The model member is destroyed after this body but before the QObject base drops its
    // connections, so a late signal could otherwise still reach redraw.
    m->disconnect(this);
}

void MRental::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (started)
        return;
    started = true;
    m->open();
}

// The retry calls open directly, since showEvent lets it through just once.
void MRental::redraw()
{
    if (m->error())
        page->setContent(new MError(*m->error(), [this] { m->open(); }));
    else
        page->setContent(new MLoading);
}
