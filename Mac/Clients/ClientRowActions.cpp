/*
 * Builds the actions as closures that own copies of the ids, so they can run long after the client
 * and the other arguments are gone. Each click checks the router and then sends it to a screen.
 */
#include "Mac/Clients/ClientRowActions.h"

#include "Core/data/models/Client.h"
#include "Core/ui/AppModel.h"
#include "Mac/Clients/MClientPage.h"
#include "Mac/Shell/MRouter.h"
#include "Mac/Shell/MScreen.h"
#include "Shared/Icons.h"

#include <QPointer>

namespace RowActions {

RowActs client(const Client &client, MRouter &router, const AppModel &app, const std::optional<QString> &lastDocId)
{
    // Turns null when the router is destroyed, which makes a late click do nothing.
    const QPointer<MRouter> to(&router);
    const QString id = client.id;
    RowActs acts;
    acts.append({QStringLiteral("clientdoc"), QStringLiteral("מסמך חדש ללקוח"), Icons::DocPlus(), false, [to, id] {
                     if (to)
                         to->go(MScreen::of(MScreen::Kind::wtype, id));
                 }});
    // The permission is read while the list is built, so a list already made does not follow a
    // later change.
    if (app.hasPermission(QStringLiteral("clients.edit"))) {
        acts.append({QStringLiteral("clientedit"), QStringLiteral("עריכת פרטי הלקוח"), Icons::Edit(), false, [to, id] {
                         if (!to)
                             return;
                         // Set before going there, so that the choice is in place when the page
                         // opens.
                         MClientPage::openTab = QStringLiteral("contact");
                         to->go(MScreen::of(MScreen::Kind::client, id));
                     }});
    }
    const std::optional<QString> lastId = lastDocId;
    acts.append({QStringLiteral("clientlast"), QStringLiteral("צפייה במסמך האחרון"), Icons::Eye(), false,
                 [to, id, lastId] {
                     if (!to)
                         return;
                     to->go(lastId ? MScreen::of(MScreen::Kind::doc, *lastId) : MScreen::of(MScreen::Kind::client, id));
                 }});
    return acts;
}

} // namespace RowActions
