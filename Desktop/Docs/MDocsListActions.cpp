// The documents list's actions on its rows and picks: one receipt over several
// invoices, linking, saving PDFs into a folder, the CSV export, opening, the quick
// look and the row menu.

#include "Desktop/Docs/MDocsList.h"

#include "Core/LocalDate.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/docs/DocRules.h"
#include "Core/ui/docs/DocsListActions.h"
#include "Core/ui/docs/DocsListLogic.h"
#include "Core/ui/docs/DocsStore.h"
#include "Desktop/Platform/FilePanels.h"
#include "Core/ui/docs/DeskPeek.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Docs/RowActs/RowActions.h"
#include "Shared/Icons.h"

#include <QDir>

// One pick gets its own row actions minus view, client and edit. Several picks get at most one of
// receipt and link, then the download. Several drafts have no shared action, so the bar stays
// empty.
RowActs MDocsList::barActs(const QList<Doc> &chosen)
{
    if (chosen.isEmpty())
        return {};
    if (chosen.size() == 1) {
        // Shown in the top bar, away from the row: a reader hears which document they act on.
        const QString about = DocsListActions::peekTitle(chosen.constFirst());
        RowActs acts;
        // The action is taken by value because its about text is written before it is kept.
        for (RowAct a : RowActions::doc(chosen.constFirst(), *this, router, app))
            if (a.id != u"view" && a.id != u"client" && a.id != u"edit") {
                a.about = about;
                acts.append(a);
            }
        return acts;
    }
    if (draftsOnly)
        return {};
    RowActs acts;
    if (auto act = receiptAct(chosen))
        acts.append(*act);
    if (auto act = linkAct(chosen))
        acts.append(*act);
    QPointer<MDocsList> self(this);
    acts.append({QStringLiteral("dl"), QStringLiteral("הורדה"), Icons::Download(), false, [self, chosen] {
                     if (self)
                         self->downloadPicked(chosen);
                 }});
    return acts;
}

// Gives no action for drafts, without the permission, or when the picks have a link label. That
// last check keeps receiptAct and linkAct from both offering an action for the same picks.
std::optional<RowAct> MDocsList::receiptAct(const QList<Doc> &chosen)
{
    if (draftsOnly || !may(QStringLiteral("documents.draft")) || DocRules::linkLabel(chosen))
        return std::nullopt;
    const std::optional<QList<Doc>> ordered = receiptable(chosen);
    if (!ordered)
        return std::nullopt;
    QPointer<MDocsList> self(this);
    // The press runs on the list receiptable returned, not on the order in which the rows were
    // picked.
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
    receiptNow = true;
    QPointer<MDocsList> self(this);
    // The router is guarded apart from the page, so the new receipt can still open after this list
    // has gone.
    QPointer<MRouter> to(&router);
    AppStores::of(app).feature<DocsStore>().receipt(ordered, [self, to](std::optional<QString> made) {
        if (self) {
            self->receiptNow = false;
            // The picks are cleared only when a receipt was made; after a failure they stay, ready
            // for another press.
            if (made)
                self->setSel({});
        }
        if (made && to)
            to->go(MScreen::of(MScreen::Kind::editor, *made));
    });
}

// The label decides both whether the action exists and what it says: no label from DocRules means
// these picks can't be linked.
std::optional<RowAct> MDocsList::linkAct(const QList<Doc> &chosen)
{
    if (draftsOnly || !may(QStringLiteral("payments.record")))
        return std::nullopt;
    const std::optional<QString> label = DocRules::linkLabel(chosen);
    if (!label)
        return std::nullopt;
    QStringList ids;
    for (const Doc &d : chosen)
        ids.append(d.id);
    QPointer<MDocsList> self(this);
    return RowAct{QStringLiteral("link"), *label, Icons::Link(), false, [self, ids] {
                      if (!self)
                          return;
                      // The ids are stored before the sheet is shown, so it opens with the picks
                      // of this press.
                      self->linkIds = ids;
                      self->showLinkSheet();
                  }};
}

void MDocsList::downloadPicked(const QList<Doc> &chosen)
{
    // One bulk download at a time: a second press while one runs does nothing.
    if (savingNow)
        return;
    FilePanels::chooseFolder(this, QStringLiteral("שמירה כאן"), [this, chosen](const QString &folder) {
        // savingNow is tested again because it is set only in downloadInto: two folder panels can
        // both be opened before either is answered. An empty folder means none was chosen, and
        // nothing is saved.
        if (!folder.isEmpty() && !savingNow)
            downloadInto(folder, chosen);
    });
}

// Saves what savable keeps of the picks. savingNow is raised before the redraw so the panel is
// rebuilt with its saving label, and it drops again only in the closing callback.
void MDocsList::downloadInto(const QString &folder, const QList<Doc> &chosen)
{
    savingNow = true;
    redraw();
    const QList<Doc> docs = DocsListActions::savable(chosen);
    QPointer<MDocsList> self(this);
    // The writer holds its own QDir and no page pointer, so writing doesn't depend on the list
    // staying open. A file x.pdf in folder /a/b goes to /a/b/x.pdf.
    const QDir dir(folder);
    AppStores::of(app).feature<DocsStore>().saveAll(
        docs, [dir](const QByteArray &bytes, const QString &name) { return FilePanels::writeAtomically(bytes, dir.filePath(name)); },
        [self] {
            if (self) {
                self->savingNow = false;
                self->redraw();
            }
        });
}

void MDocsList::exportCsv(const QList<Doc> &docs)
{
    // The bytes are built before the save panel opens, so the file holds the rows as they were at
    // the press.
    const QByteArray bytes = DocsListActions::csv(DocsListActions::exportRows(docs, sel()), israelToday());
    FilePanels::save(this, bytes, draftsOnly ? QStringLiteral("drafts.csv") : QStringLiteral("documents.csv"));
}

// DocsListActions decides between the editor and the document screen; newTab changes only where
// that screen opens.
void MDocsList::open(const Doc &doc, bool newTab)
{
    const MScreen target = DocsListActions::opensInEditor(doc, draftsOnly) ? MScreen::of(MScreen::Kind::editor, doc.id)
                                                                           : MScreen::of(MScreen::Kind::doc, doc.id);
    if (newTab)
        router.newTab(target);
    else
        router.go(target);
}

void MDocsList::peek(const Doc &doc)
{
    const QString title = DocsListActions::peekTitle(doc);
    // The callback fills the DeskPeek store through the app model and not through the page, so it
    // needs no guard on the list. The title is worked out beforehand and travels with it.
    AppStores::of(app).feature<DocsStore>().peek(doc, [model = &app, title](const QByteArray &bytes) {
        AppStores::of(*model).feature<DeskPeek>().setData(bytes);
        AppStores::of(*model).feature<DeskPeek>().setTitle(title);
    });
}

// One row keeps its client and edit actions here, unlike in barActs, and drops only view. Several
// rows get link and download, but no receipt.
RowActs MDocsList::menu(const QList<Doc> &docs)
{
    if (docs.size() == 1) {
        RowActs acts;
        for (const RowAct &a : RowActions::doc(docs.constFirst(), *this, router, app))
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
    acts.append({QStringLiteral("dl"), I18n::plural(docs.size(), QStringLiteral("הורדת מסמך אחד"), QStringLiteral("הורדת {0} מסמכים")),
                 Icons::Download(), false, [self, docs] {
                     if (self)
                         self->downloadPicked(docs);
                 }});
    return acts;
}

// Removes the link between doc and the document whose id is other. One removal runs at a time:
// unlinkNow greys the link buttons through the redraw, and the callback frees them again.
void MDocsList::unlink(const Doc &doc, const QString &other)
{
    if (unlinkNow)
        return;
    unlinkNow = true;
    redraw();
    QPointer<MDocsList> self(this);
    AppStores::of(app).feature<DocsStore>().unlink(doc.id, other, [self] {
        if (self) {
            self->unlinkNow = false;
            self->redraw();
        }
    });
}
