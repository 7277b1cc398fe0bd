// The store list, and what the session tells the stores: the one file of the
// session's side that knows every area's store.
#include "Core/ui/AppStores.h"

#include "Core/ui/AppModel.h"
#include "Core/ui/AppModelFields.h"
#include "Core/ui/accountant/AccountantStore.h"
#include "Core/ui/alerts/AlertsStore.h"
#include "Core/ui/auth/BrowserSignIn.h"
#include "Core/ui/bank/BankStore.h"
#include "Core/ui/books/BooksStore.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/clients/ClientsStore.h"
#include "Core/ui/docs/DeskPeek.h"
#include "Core/ui/docs/DocsStore.h"
#include "Core/ui/editor/EditorStore.h"
#include "Core/ui/events/EventsStore.h"
#include "Core/ui/expenses/ExpensesStore.h"
#include "Core/ui/home/GuideStore.h"
#include "Core/ui/import/ImportModel.h"
#include "Core/ui/integrations/IntegrationsStore.h"
#include "Core/ui/names/NamesStore.h"
#include "Core/ui/notices/NoticesStore.h"
#include "Core/ui/payroll/PayrollStore.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Core/ui/rowacts/RowActsStore.h"
#include "Core/ui/rowacts/RowSheet.h"
#include "Core/ui/security/SecurityStore.h"
#include "Core/ui/support/SupportStore.h"
#include "Core/ui/vat/VatStore.h"
#include "Core/ui/watch/ChangeWatch.h"

void AppStores::makeAll(AppModel &app)
{
    // Each store is made, emptied, closed and joined as one of this list.
    // The open business comes first: the others read it.
    businessStore = make<BusinessStore>(app);
    alertsStore = make<AlertsStore>(app);
    vatStore = make<VatStore>(app);
    integrationsStore = make<IntegrationsStore>(app);
    rentalsStore = make<RentalsStore>(app);
    casesStore = make<CasesStore>(app);
    eventsStore = make<EventsStore>(app);
    noticesStore = make<NoticesStore>(app);
    supportStore = make<SupportStore>(app);
    changeWatchStore = make<ChangeWatch>(app);
    guideStore = make<GuideStore>(app);
    make<PayrollStore>(app);
    make<BooksStore>(app);
    make<ExpensesStore>(app);
    make<RowActsStore>(app);
    make<RowSheet>(app);
    make<DeskPeek>(app);
    make<DocsStore>(app);
    make<ClientsStore>(app);
    make<SecurityStore>(app);
    make<AccountantStore>(app);
    make<NamesStore>(app);
    make<ImportModel>(app);
    make<BrowserSignIn>(app);
    make<BankStore>(app);
    make<EditorStore>(app);
    // Stores that follow another connect once all are made: the one that is
    // followed tells by a signal, so its area never includes the follower's.
    alertsStore->followParts();
    noticesStore->followSupport();
}

QList<FeatureStore *> AppStores::all() const
{
    QList<FeatureStore *> list;
    for (const std::unique_ptr<FeatureStore> &store : stores)
        list.append(store.get());
    return list;
}

AppStores &AppStores::of(const AppModel &app)
{
    return *app.d->stores_;
}

void AppStores::documentsArrived(const QList<Doc> &kept, bool none)
{
    alertsStore->documentsPicked(kept, none);
}

QList<Doc> AppStores::arrivingDocs(const QList<Doc> &docs)
{
    return AlertsStore::alerting(docs);
}

bool AppStores::holdPasswordAsk() const
{
    return feature<ImportModel>().holdsPasswordAsk();
}

void AppStores::phaseSet()
{
    changeWatchStore->updateWatchers();
}

void AppStores::forgotten()
{
    alertsStore->recountAlerts();
}
