/*
 * Feeds the alerts panel. Signals from the documents model, the stores and the application model
 * all collapse into one changed(), after which the view calls rows() again and the whole list is
 * worked out afresh, so no row can lag behind its source. Opening the panel starts the reloads and
 * then marks alerts seen, while clicks on rows and notices are passed to the store that owns that
 * state and come back as further signals.
 */
#include "Core/ui/alerts/AlertsModel.h"

#include "Core/data/records/Doc.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/alerts/AlertsSeenMark.h"
#include "Core/ui/alerts/AlertsStore.h"
#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/docs/DocsModel.h"
#include "Core/ui/integrations/IntegrationsStore.h"
#include "Core/ui/notices/NoticesStore.h"
#include "Core/ui/rentals/RentalsStore.h"

AlertsModel::AlertsModel(AppModel &model, QObject *parent)
    : QObject(parent), app(model), docs(new DocsModel(model))
{
    const auto emitChanged = [this] { Q_EMIT changed(); };
    connect(docs.get(), &DocsModel::docsChanged, this, emitChanged);
    connect(&AppStores::of(app).notices(), &NoticesStore::pelvoNoticesChanged, this, emitChanged);
    connect(&AppStores::of(app).alerts(), &AlertsStore::alertsOpenedChanged, this, emitChanged);
    connect(&AppStores::of(app).alerts(), &AlertsStore::itaAlertChanged, this, emitChanged);
    connect(&AppStores::of(app).integrations(), &IntegrationsStore::mailAlertChanged, this, emitChanged);
    connect(&AppStores::of(app).cases(), &CasesStore::casesChanged, this, emitChanged);
    connect(&AppStores::of(app).rentals(), &RentalsStore::rentalsChanged, this, emitChanged);
    connect(&app, &AppModel::meChanged, this, emitChanged);
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, emitChanged);
    connect(&app, &AppModel::langChanged, this, emitChanged);
}

AlertsModel::~AlertsModel()
{
    // The connections to this object would otherwise last until the QObject base is destroyed,
    // after the members. Cutting them here keeps a late docsChanged from emitting changed() on a
    // half-destroyed model.
    docs->disconnect(this);
}

QList<AlertRow> AlertsModel::rows() const
{
    // Documents not read yet count as an empty list, so rows from the other stores still show;
    // docsKnown() tells the two cases apart.
    return AlertRows::rows(app, docs->docs().value_or(QList<Doc>()), app.nowMs());
}

bool AlertsModel::docsKnown() const
{
    return docs->docs().has_value();
}

void AlertsModel::appear()
{
    docs->load();
    AlertsStore &alerts = AppStores::of(app).alerts();
    // true skips the 15-second freshness test, though a read already running is still not doubled.
    alerts.loadAlertsOpened(true);
    alerts.loadItaAlert();
    AppStores::of(app).integrations().loadMailAlert();
    AppStores::of(app).rentals().loadRentals(false);
    AppStores::of(app).cases().loadCases(false);
    // While the marker lives, a recount marks seen instead of counting; it lives
    // only for this call.
    AlertsSeenMark marker;
    alerts.setSeenMark(&marker);
    alerts.markAlertsSeen();
    // Clears only its own marker, leaving one that another caller may have set meanwhile.
    if (alerts.seenMark() == &marker)
        alerts.setSeenMark(nullptr);
}

void AlertsModel::open(const AlertRow &row)
{
    if (row.opens)
        AppStores::of(app).alerts().openAlerts({*row.opens}, false);
}

void AlertsModel::openAll()
{
    // true also moves the opened-up-to moment, even when no row is unread.
    AppStores::of(app).alerts().openAlerts(AlertRows::unread(rows()), true);
}

void AlertsModel::closeNotice(const QString &id)
{
    AppStores::of(app).notices().closePelvoNotice(id);
}

void AlertsModel::openNoticeLink(const QString &link)
{
    AppStores::of(app).notices().openNoticeLink(link);
}
