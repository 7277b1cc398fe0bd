/*
 * Builds the actions for one document row, each pairing a key, caption and icon with a lambda that
 * sends the router to a screen. The lambdas hold copies of the ids and the target, so they outlive
 * the Doc they were made from.
 */
#include "Mac/Shell/RowActions.h"

#include "Core/data/models/Doc.h"
#include "Mac/Shell/MRouter.h"
#include "Mac/Shell/MScreen.h"
#include "Shared/Icons.h"

#include <QPointer>

RowActs RowActions::doc(const Doc &doc, MRouter &router)
{
    // The router may go before a published act is pressed (a closed window).
    const QPointer<MRouter> to(&router);
    const bool draft = doc.status == u"draft";
    const QString id = doc.id;
    // For a draft, "view" and "edit" lead to the same editor screen.
    const MScreen page = draft ? MScreen::of(MScreen::Kind::editor, id) : MScreen::of(MScreen::Kind::doc, id);
    RowActs acts;
    acts.append({QStringLiteral("view"), QStringLiteral("פתיחה"), Icons::Eye(), false, [to, page] {
                     if (to)
                         to->go(page);
                 }});
    if (draft) {
        acts.append({QStringLiteral("edit"), QStringLiteral("עריכה"), Icons::Edit(), false, [to, id] {
                         if (to)
                             to->go(MScreen::of(MScreen::Kind::editor, id));
                     }});
    }
    // A missing client id and an empty one both leave the act out.
    if (doc.clientId && !doc.clientId->isEmpty()) {
        const QString client = *doc.clientId;
        acts.append({QStringLiteral("client"), QStringLiteral("לקוח"), Icons::Client(), false, [to, client] {
                         if (to)
                             to->go(MScreen::of(MScreen::Kind::client, client));
                     }});
    }
    return acts;
}
