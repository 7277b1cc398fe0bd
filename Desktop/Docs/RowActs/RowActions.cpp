/*
 * Builds the list of acts for a document's row and carries each one out. RowActions::doc takes the
 * offers from RowActsLogic and pairs each with an icon and a closure chosen by its id. The
 * closures run later, when an act is picked, so they copy the document and hold the page and
 * router through guarded pointers. Most of the work goes to RowActsStore, whose answers open a
 * draft in the editor, set RowSheet, fill the clipboard or save a file.
 */
#include "Desktop/Components/MConfirm.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Docs/RowActs/RowActions.h"

#include "Core/data/I18n.h"
#include "Core/data/api/DocPdf.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/DocDetail.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/rowacts/RowActsLogic.h"
#include "Core/ui/rowacts/RowActsStore.h"
#include "Core/ui/rowacts/RowSheet.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Docs/MDocPage.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace {

using RowActsLogic::Offer;

// Ids are matched whole, and one that matches no branch gets the eye. An act that needs another
// icon must have its own branch here, and its behaviour a branch in runOf.
const IconDef &iconOf(const QString &id)
{
    if (id == u"edit" || id == u"clientedit")
        return Icons::Edit();
    if (id == u"client")
        return Icons::Client();
    if (id == u"fillshare")
        return Icons::Share();
    if (id == u"remove")
        return Icons::Trash();
    if (id == u"follow" || id == u"rcinv" || id == u"clientdoc")
        return Icons::DocPlus();
    if (id == u"copy")
        return Icons::Copy();
    if (id == u"download")
        return Icons::Download();
    if (id == u"cancel")
        return Icons::DocCancel();
    return Icons::Eye(); // view, preview, clientlast
}

// Asks before a deletion; `yes` runs only while the page that asked is there: the
// question goes with its page, so a business switch under it deletes nothing.
void askDelete(QWidget &asker, const QString &question, std::function<void()> yes)
{
    // A confirm function set in prompts() replaces the dialog: it is asked in place of
    // MConfirm::show, and `yes` goes along to answerBy with it.
    if (RowActions::prompts().confirm) {
        MConfirm::answerBy(&asker, [&] { return RowActions::prompts().confirm(&asker, question); }, yes);
        return;
    }
    MConfirm::show(&asker,
                   MConfirm::Question{question, QString(), I18n::t(QStringLiteral("מחיקה")),
                                      I18n::t(QStringLiteral("ביטול")), true},
                   [yes = std::move(yes)](bool chosen) {
                       if (chosen)
                           yes();
                   });
}

// Opens a new draft in the editor, in the router's active tab if it is still there.
std::function<void(QString)> openDraft(MRouter &router)
{
    // Draft requests answer later, so the router is held by a guarded pointer: if it has gone by
    // then, the answer opens nothing.
    const QPointer<MRouter> to(&router);
    return [to](const QString &id) {
        if (to)
            to->go(MScreen::editor(id));
    };
}

// The follow-up documents' menu, opened from the row's own menu. It runs no loop
// of its own: it pops up, belongs to the page and answers through its signal,
// so a page taken apart while it is open takes it along. A pick made after the
// business changed under it is dropped: the document is the other business's.
void followMenu(const Doc &doc, QWidget &page, MRouter &router, AppModel &app)
{
    auto *menu = new QMenu(&page);
    menu->setObjectName(QStringLiteral("followMenu"));
    // The menu is made anew for each opening and deletes itself when it closes, whether or not
    // something was picked.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(Kit::rtlLang() ? Qt::RightToLeft : Qt::LeftToRight);
    Kit::speak(menu, QStringLiteral("הפקה מהמסמך"));
    QAction *head = menu->addAction(I18n::t(QStringLiteral("הפקה מהמסמך")));
    // The heading is an entry that cannot be chosen and carries no data. The types below carry
    // their key as data, which is what the handler reads back, because the labels are translated.
    head->setEnabled(false);
    for (const QString &type : FOLLOW_TYPES().value(doc.type))
        menu->addAction(I18n::t(RowActsLogic::typeLabel(type, BusinessStore::of(app).catalog())))->setData(type);
    AppModel *model = &app;
    const auto open = openDraft(router);
    // The business id at opening time, compared with the current one at the pick. Opened under id
    // 7 and picked under id 8, the menu does nothing; with no business both times the two are
    // equal and the pick goes on.
    const std::optional<QString> business = BusinessStore::of(app).business() ? std::optional<QString>(BusinessStore::of(app).business()->id) : std::nullopt;
    // The captures are copies because popup() returns at once and this function's parameters are
    // gone by the time of a pick. With the menu as context object, the connection ends when the
    // menu does.
    QObject::connect(menu, &QMenu::triggered, menu, [model, doc, open, business](QAction *item) {
        const QString type = item->data().toString();
        const std::optional<QString> now =
            BusinessStore::of(*model).business() ? std::optional<QString>(BusinessStore::of(*model).business()->id) : std::nullopt;
        if (type.isEmpty() || now != business)
            return;
        const QString label = RowActsLogic::typeLabel(type, BusinessStore::of(*model).catalog());
        AppStores::of(*model).feature<RowActsStore>().draft(QStringLiteral("follow"), doc, RowActsLogic::followText(label, doc),
                               [model, type](const DocDetail &d) { return followDraft(d, type, BusinessStore::of(*model).business()); },
                               open);
    });
    menu->popup(QCursor::pos());
}

// Cancelling means different things for different documents. RowActsLogic::cancelOf decides from
// the document and the business's entity type, and this switch only acts on the answer: a toast
// with the reason for refusing, the document's page, or a credit draft opened in the editor.
void cancel(const Doc &doc, MRouter &router, AppModel &app)
{
    using K = RowActsLogic::Cancel::Kind;
    const std::optional<QString> entity = BusinessStore::of(app).business() ? std::optional<QString>(BusinessStore::of(app).business()->entityType)
                                                         : std::nullopt;
    const RowActsLogic::Cancel c = RowActsLogic::cancelOf(doc, entity);
    AppModel *model = &app;
    switch (c.kind) {
    case K::refuse:
        app.toast(c.text);
        return;
    case K::voidPage:
        // Set before go(), so the id is already in place when the document page opens. This is the
        // only difference from openPage, which goes to the same page without it.
        MDocPage::voidNext = doc.id;
        router.go(MScreen::doc(doc.id));
        return;
    case K::openPage:
        router.go(MScreen::doc(doc.id));
        return;
    case K::credit:
        // The draft is built inside the callback, once the full DocDetail is there, and with the
        // business as it is at that moment.
        AppStores::of(app).feature<RowActsStore>().draft(QStringLiteral("cancel"), doc, RowActsLogic::creditText(doc),
                            [model](const DocDetail &d) { return creditDraft(d, BusinessStore::of(*model).business()); }, openDraft(router));
        return;
    }
}

// What an act does, by its key.
std::function<void()> runOf(const QString &id, const Doc &doc, QWidget &page, MRouter &router, AppModel &app)
{
    // The page and the router may both be gone when the act runs, hence the guarded pointers. The
    // model is held as a plain pointer and must outlive each closure made here.
    const QPointer<QWidget> asker(&page);
    const QPointer<MRouter> to(&router);
    AppModel *model = &app;
    // Makes the closure for the acts that only navigate. The target screen is fixed now, from this
    // document, and the router is checked at the press.
    const auto go = [to](const MScreen &screen) {
        return [to, screen] {
            if (to)
                to->go(screen);
        };
    };
    if (id == u"edit")
        return go(MScreen::editor(doc.id));
    if (id == u"view")
        return go(MScreen::doc(doc.id));
    // A document without a client id gives the client screen an empty one.
    if (id == u"client")
        return go(MScreen::client(doc.clientId.value_or(QString())));
    if (id == u"preview") {
        return [model, doc] {
            // Nothing is drawn here: putting the PDF into RowSheet is what brings up the preview,
            // as MRowSheets follows that store.
            AppStores::of(*model).feature<RowActsStore>().preview(doc, [model](const QByteArray &pdf) {
                AppStores::of(*model).feature<RowSheet>().setKind(RowSheet::Preview{I18n::t(QStringLiteral("תצוגה מקדימה")), pdf});
            });
        };
    }
    if (id == u"fillshare") {
        // No share picker here: the message goes to the clipboard.
        return [model, doc] {
            AppStores::of(*model).feature<RowActsStore>().fillLink(doc.id, [model](const QString &text) {
                QGuiApplication::clipboard()->setText(text);
                model->toast(QStringLiteral("ההודעה עם הקישור הועתקה"));
            });
        };
    }
    if (id == u"download") {
        // The PDF comes after the menu went, and may come after its page did too.
        return [asker, model, doc] {
            AppStores::of(*model).feature<RowActsStore>().download(doc, [asker](const DocPdf &pdf) {
                FilePanels::save(asker.data(), pdf.bytes, pdf.name);
            });
        };
    }
    if (id == u"remove") {
        return [asker, model, doc] {
            // The page is needed to ask on, so without it there is no question and no deletion.
            // Only the id is kept for the confirmed step.
            if (asker)
                askDelete(*asker, I18n::t(QStringLiteral("למחוק את הטיוטה?")),
                          [model, id = doc.id] { AppStores::of(*model).feature<RowActsStore>().removeDraft(id); });
        };
    }
    if (id == u"follow") {
        return [asker, to, model, doc] {
            if (asker && to)
                followMenu(doc, *asker, *to, *model);
        };
    }
    if (id == u"rcinv") {
        return [to, model, doc] {
            if (!to)
                return;
            // The store gets two ways to go on: the first puts the receipt into RowSheet, which
            // brings up the payments picker, and the second opens a draft in the editor.
            AppStores::of(*model).feature<RowActsStore>().receiptInvoice(
                doc, [model](const DocDetail &receipt) { AppStores::of(*model).feature<RowSheet>().setKind(receipt); }, openDraft(*to));
        };
    }
    if (id == u"copy") {
        return [to, model, doc] {
            if (!to)
                return;
            AppStores::of(*model).feature<RowActsStore>().draft(QStringLiteral("copy"), doc, RowActsLogic::copyText(doc),
                                   [model](const DocDetail &d) { return duplicateDraft(d, BusinessStore::of(*model).business()); },
                                   openDraft(*to));
        };
    }
    // cancel
    return [to, model, doc] {
        if (to)
            cancel(doc, *to, *model);
    };
}

} // namespace

namespace RowActions {

// One shared object, made at the first call and returned by reference: a function set on it
// applies to every later deletion question until it is replaced.
Prompts &prompts()
{
    static Prompts p;
    return p;
}

RowActs doc(const Doc &doc, QWidget &page, MRouter &router, AppModel &app)
{
    // With no me() the set of rights is empty, and the offers are worked out from that.
    const QSet<QString> rights = app.me() ? app.me()->permissions : QSet<QString>();
    const std::optional<QString> entity = BusinessStore::of(app).business() ? std::optional<QString>(BusinessStore::of(app).business()->entityType)
                                                         : std::nullopt;
    RowActs acts;
    // The list reflects the rights and the entity type at this call. It does not update itself, so
    // a change in either needs a new call.
    for (const Offer &o : RowActsLogic::docOffers(doc, rights, entity))
        acts.append({o.id, o.label, iconOf(o.id), o.danger, runOf(o.id, doc, page, router, app)});
    return acts;
}

// Used by the payments picker. It adds the editor as the place where the draft opens, and passes
// `ended` on for the picker to learn whether the invoice was made.
void invoiceReceipt(const DocDetail &receipt, const QList<Payment> &chosen, MRouter &router, AppModel &app,
                    std::function<void(bool)> ended)
{
    AppStores::of(app).feature<RowActsStore>().invoiceReceipt(receipt, chosen, openDraft(router), std::move(ended));
}

} // namespace RowActions
