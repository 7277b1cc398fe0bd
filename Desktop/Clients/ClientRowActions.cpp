/*
 * Turns the offers that RowActsLogic makes for a client into row actions with an icon and a
 * handler. The offers decide which actions appear and in what order; this code only binds each id
 * to what it does.
 */
#include "Desktop/Clients/ClientRowActions.h"

#include "Core/data/records/Client.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/rowacts/RowActsLogic.h"
#include "Core/ui/rowacts/RowActsStore.h"
#include "Desktop/Clients/MClientPage.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QPointer>

namespace RowActions {

RowActs client(const Client &client, MRouter &router, AppModel &app)
{
    // The handlers run long after this call, so they hold a guarded router and a copy of the id,
    // not the references passed in.
    const QPointer<MRouter> to(&router);
    AppModel *model = &app;
    const QString id = client.id;
    // With no signed-in user the set is empty, so the offers are worked out without any
    // permission.
    const QSet<QString> rights = app.me() ? app.me()->permissions : QSet<QString>();
    RowActs acts;
    for (const RowActsLogic::Offer &o : RowActsLogic::clientOffers(rights)) {
        if (o.id == u"clientdoc") {
            acts.append({o.id, o.label, Icons::DocPlus(), false, [to, id] {
                             if (to)
                                 to->go(MScreen::wtype(id));
                         }});
        } else if (o.id == u"clientedit") {
            acts.append({o.id, o.label, Icons::Edit(), false, [to, id] {
                             if (!to)
                                 return;
                             // Set before go(), so that the tab is already chosen when the page
                             // opens.
                             MClientPage::openTab = QStringLiteral("contact");
                             to->go(MScreen::client(id));
                         }});
        } else {
            acts.append({o.id, o.label, Icons::Eye(), false, [to, model, id] {
                             AppStores::of(*model).feature<RowActsStore>().lastDoc(id, [to](const QString &docId) {
                                 if (to)
                                     to->go(MScreen::doc(docId));
                             });
                         }});
        }
    }
    return acts;
}

} // namespace RowActions
