// The documents list's actions on its rows and picks: one receipt over several
// invoices, linking, saving PDFs into a folder, the CSV export, opening, the quick
// look and the row menu.

#include "Mac/DocsList/MDocsList.h"

#include "Core/LocalDate.h"
#include "Core/Task.h"
#include "Core/data/ApiException.h"
#include "Core/data/BixolApi.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/DocPdf.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/docs/DocRules.h"
#include "Core/ui/docs/DocsListActions.h"
#include "Core/ui/docs/DocsListLogic.h"
#include "Mac/Platform/MacFiles.h"
#include "Core/ui/docs/DeskPeek.h"
#include "Mac/Shell/MRouter.h"
#include "Mac/Shell/MScreen.h"
#include "Mac/RowActs/RowActions.h"
#include "Shared/Icons.h"

#include <QDir>

namespace {

// The toast of a refused call; other failures (transport included) say nothing
// where the list's actions call for silence.
void toastRefusal(AppModel *app, std::exception_ptr failure)
{
    // Rethrowing is the way to look at an exception_ptr by type: an ApiException is put into words
    // for the user, and the catch-all keeps the rest from leaving this function.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        app->toast(userMessage(e));
    } catch (...) {
        // Any other failure ends the action without a word, as the list's actions say.
    }
}

} // namespace

// The bar's actions depend on how many documents are chosen. One document gets its ordinary row
// actions less viewing, client and editing; several get the bulk actions below; several drafts get
// none.
RowActs MDocsList::barActs(const QList<Doc> &chosen)
{
    if (chosen.isEmpty())
        return {};
    if (chosen.size() == 1) {
        RowActs acts;
        for (const RowAct &a : RowActions::doc(chosen.constFirst(), router, app))
            if (a.id != u"view" && a.id != u"client" && a.id != u"edit")
                acts.append(a);
        return acts;
    }
    if (draftsOnly)
        return {};
    RowActs acts;
    // Receipt and link exclude each other: receiptAct gives nothing when the documents have a link
    // label, and linkAct needs one. Someone who may not record payments therefore gets neither for
    // documents that could be linked.
    if (auto act = receiptAct(chosen))
        acts.append(*act);
    if (auto act = linkAct(chosen))
        acts.append(*act);
    QPointer<MDocsList> self(this);
    // The action holds a copy of the chosen documents and a guarded pointer, so later picks do not
    // change what it downloads, and running it after the list is gone does nothing.
    acts.append({QStringLiteral("dl"), QStringLiteral("הורדה"), Icons::Download(), false, [self, chosen] {
                     if (self)
                         self->downloadPicked(chosen);
                 }});
    return acts;
}

// Offered outside the drafts screen, to a user who may write drafts, for documents that have no
// link label and that receiptable accepts. The list it returns, not the chosen one, is what the
// receipt is made from.
std::optional<RowAct> MDocsList::receiptAct(const QList<Doc> &chosen)
{
    if (draftsOnly || !may(QStringLiteral("documents.draft")) || DocRules::linkLabel(chosen))
        return std::nullopt;
    const std::optional<QList<Doc>> ordered = receiptable(chosen);
    if (!ordered)
        return std::nullopt;
    QPointer<MDocsList> self(this);
    const QList<Doc> list = *ordered;
    return RowAct{QStringLiteral("receipt"), QStringLiteral("קבלה"), Icons::Receipt(), false, [self, list] {
                      if (self)
                          self->runReceipt(list);
                  }};
}

void MDocsList::runReceipt(QList<Doc> ordered)
{
    // One receipt run at a time: a second press while one runs does nothing.
    if (receiptNow || ordered.isEmpty())
        return;
    // Raised before the task starts, so a second press is refused even while the first request is
    // waiting.
    receiptNow = true;
    QPointer<MDocsList> self(this);
    // The list and the router may go while the calls run and are checked before use; the app model
    // is held by plain pointer and must outlive the task.
    AppModel *model = &app;
    QPointer<MRouter> to(&router);
    Async::spawn([self, model, to, ordered]() -> Task<void> {
        std::optional<QString> last;
        try {
            // The first document's client stands for the whole run, so the documents are expected
            // to share one client.
            auto reading = model->apiClient().clientLastPayment(ordered.constFirst().clientId.value_or(QString()));
            last = co_await std::move(reading);
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            // Without the client's last method the receipt is paid by transfer.
        }
        const JObj body = DocsListActions::receiptBody(
            ordered, DocsListActions::receiptMethod(last, model->catalog()), israelToday());
        QString id;
        try {
            auto creating = model->apiClient().createDocument(body);
            id = co_await std::move(creating);
        } catch (...) {
            // The flag is lowered on failure too, or the list would refuse further receipts.
            if (self)
                self->receiptNow = false;
            toastRefusal(model, std::current_exception());
            co_return;
        }
        // The picks are cleared only once the receipt exists; after a failure they stay, so the
        // user can try again.
        if (self) {
            self->receiptNow = false;
            self->setSel({});
        }
        // Checked apart from the list: the new draft still opens in the editor if the list has
        // gone but the router has not.
        if (to)
            to->go(MScreen::of(MScreen::Kind::editor, id));
    });
}

// Needs the right to record payments and documents that DocRules finds a link label for; that
// label becomes the action's text.
std::optional<RowAct> MDocsList::linkAct(const QList<Doc> &chosen)
{
    if (draftsOnly || !may(QStringLiteral("payments.record")))
        return std::nullopt;
    const std::optional<QString> label = DocRules::linkLabel(chosen);
    if (!label)
        return std::nullopt;
    // Ids are enough for the link sheet, so the documents themselves are not kept with the action.
    QStringList ids;
    for (const Doc &d : chosen)
        ids.append(d.id);
    QPointer<MDocsList> self(this);
    return RowAct{QStringLiteral("link"), *label, Icons::Link(), false, [self, ids] {
                      if (!self)
                          return;
                      self->linkIds = ids;
                      self->showLinkSheet();
                  }};
}

void MDocsList::downloadPicked(const QList<Doc> &chosen)
{
    // One bulk download at a time: a second press while one runs does nothing.
    if (savingNow)
        return;
    MacFiles::chooseFolder(this, QStringLiteral("שמירה כאן"), [this, chosen](const QString &folder) {
        // The flag is tested again because another download may have started while the folder was
        // being chosen; an empty folder means none was chosen.
        if (!folder.isEmpty() && !savingNow)
            downloadInto(folder, chosen);
    });
}

void MDocsList::downloadInto(const QString &folder, const QList<Doc> &chosen)
{
    savingNow = true;
    redraw();
    // Documents that cannot be saved are taken out first, so the closing toast counts against this
    // shorter list and not against everything picked.
    const QList<Doc> docs = DocsListActions::savable(chosen);
    QPointer<MDocsList> self(this);
    AppModel *model = &app;
    Async::spawn([self, model, folder, docs]() -> Task<void> {
        int saved = 0;
        QSet<QString> used;
        const QDir dir(folder);
        // Files are fetched and written one after another, so one PDF's bytes are held at a time
        // and a failed document does not stop the next.
        for (const Doc &doc : docs) {
            DocPdf pdf;
            try {
                auto fetching = model->apiClient().documentPdf(doc, false);
                pdf = co_await std::move(fetching);
            } catch (const CancelledError &) {
                throw;
            } catch (...) {
                continue; // counted as not saved in the closing toast
            }
            // Two documents of one name in a run get two files: "name (2).pdf".
            const QString name = DocsListActions::uniqueName(pdf.name, used);
            // Counts a document only once its file is written. Of five documents, one failed fetch
            // and one failed write give 3 saved out of 5 in the toast.
            if (MacFiles::writeAtomically(pdf.bytes, dir.filePath(name)))
                ++saved;
        }
        // The toast goes through the app model, so the result is told even if the user has left
        // the list.
        model->toast(DocsListActions::savedToast(saved, int(docs.size())));
        if (self) {
            self->savingNow = false;
            self->redraw();
        }
    });
}

// Takes the documents and the current picks; exportRows settles from both which rows go into the
// file.
void MDocsList::exportCsv(const QList<Doc> &docs)
{
    const QByteArray bytes = DocsListActions::csv(DocsListActions::exportRows(docs, sel()), israelToday());
    MacFiles::save(bytes, draftsOnly ? QStringLiteral("drafts.csv") : QStringLiteral("documents.csv"));
}

// The target is the editor or the document page, as opensInEditor decides from the document and
// the kind of list.
void MDocsList::open(const Doc &doc, bool newTab)
{
    const MScreen target = DocsListActions::opensInEditor(doc, draftsOnly) ? MScreen::of(MScreen::Kind::editor, doc.id)
                                                                           : MScreen::of(MScreen::Kind::doc, doc.id);
    if (newTab)
        router.newTab(target);
    else
        router.go(target);
}

// The task holds the app model and its own copy of the document and uses nothing of the list, so
// leaving the screen does not disturb it.
void MDocsList::peek(const Doc &doc)
{
    AppModel *model = &app;
    Async::spawn([model, doc]() -> Task<void> {
        QByteArray bytes;
        try {
            // A draft is rendered as a preview for its issue date; any other document is fetched
            // for viewing by its id.
            if (doc.status == u"draft") {
                auto fetching = model->apiClient().previewPdf(doc.id, doc.issueDate);
                const DocPdf pdf = co_await std::move(fetching);
                bytes = pdf.bytes;
            } else {
                auto fetching = model->apiClient().viewPdf(doc.id);
                bytes = co_await std::move(fetching);
            }
        } catch (...) {
            toastRefusal(model, std::current_exception());
            // Leaves before the peek is touched, so a failed call does not replace what it held.
            co_return;
        }
        model->feature<DeskPeek>().setData(bytes);
        model->feature<DeskPeek>().setTitle(DocsListActions::peekTitle(doc));
    });
}

// One document keeps its client and edit actions here, unlike in barActs, and loses only viewing.
// Several documents get linking, where it applies, and download, but no receipt.
RowActs MDocsList::menu(const QList<Doc> &docs)
{
    if (docs.size() == 1) {
        RowActs acts;
        for (const RowAct &a : RowActions::doc(docs.constFirst(), router, app))
            if (a.id != u"view")
                acts.append(a);
        return acts;
    }
    if (draftsOnly)
        return {};
    RowActs acts;
    if (auto act = linkAct(docs))
        acts.append(*act);
    QPointer<MDocsList> self(this);
    // The label counts the documents the menu was opened on; downloadInto may save fewer, since it
    // filters them first.
    acts.append({QStringLiteral("dl"), I18n::plural(docs.size(), QStringLiteral("הורדת מסמך אחד"), QStringLiteral("הורדת {0} מסמכים")),
                 Icons::Download(), false, [self, docs] {
                     if (self)
                         self->downloadPicked(docs);
                 }});
    return acts;
}

// One unlinking at a time. The flag is lowered on both ways out of the task, and each time the
// list is redrawn.
void MDocsList::unlink(const Doc &doc, const QString &other)
{
    if (unlinkNow)
        return;
    unlinkNow = true;
    redraw();
    QPointer<MDocsList> self(this);
    AppModel *model = &app;
    // The id is copied because doc is a reference that need not live until the task runs on.
    const QString id = doc.id;
    Async::spawn([self, model, id, other]() -> Task<void> {
        QString text;
        try {
            auto calling = model->apiClient().unlinkDocuments(id, other);
            text = co_await std::move(calling);
        } catch (...) {
            // Not every failure has words for the user; one without a message ends quietly.
            if (const auto message = userMessage(std::current_exception()))
                model->toast(*message);
            if (self) {
                self->unlinkNow = false;
                self->redraw();
            }
            co_return;
        }
        // The server's own wording is preferred, with a fixed text when it sends none.
        model->toast(text.isEmpty() ? QStringLiteral("הקישור בוטל") : text);
        if (self) {
            self->unlinkNow = false;
            self->redraw();
        }
    });
}
