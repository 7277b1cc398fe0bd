#pragma once

#include "Desktop/Screens/RowAct.h"

#include <QList>
#include <QString>

#include <functional>

class AppModel;
class MRouter;
class QWidget;
struct Doc;
struct DocDetail;
struct Payment;

// The actions a document row offers, in display order, for the signed-in user's
// rights: a draft's edit, client card, preview, fill-in link and deletion; any other
// document's page, client card, follow-up documents, tax invoice from a receipt,
// copy, download and cancellation. Lists publish them in their menus, side panels
// and toolbars (each leaving out what it shows another way) and the hover bar shows
// them over some rows. Each act navigates through the router's active tab, opens a
// row sheet, or starts its server work in the application model's RowActsStore,
// which outlives the list. What asks the user (the draft deletion's question, the
// follow-up documents' menu) belongs to `page`, the page that lists the row: it
// runs no loop of its own, goes with the page and answers only while it is there.
namespace RowActions {

RowActs doc(const Doc &doc, QWidget &page, MRouter &router, AppModel &app);

// Makes the tax invoice for the chosen payments of a receipt and opens it in the
// editor; `ended` says whether it was made. The payments picker's continue.
void invoiceReceipt(const DocDetail &receipt, const QList<Payment> &chosen, MRouter &router, AppModel &app,
                    std::function<void(bool made)> ended);

// What asks the user, replaced by tests: the draft deletion's question, answered
// at once (true: delete; the question box when unset) under the box's rule, so
// that nothing is deleted once the asking page went (MConfirm::answerBy).
struct Prompts
{
    std::function<bool(QWidget *asker, const QString &question)> confirm;
};
Prompts &prompts();

} // namespace RowActions
