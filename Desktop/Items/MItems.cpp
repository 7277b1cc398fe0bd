/*
 * Runs the catalog page: a searchable table, a side panel for the chosen item, sheets for editing
 * and for suggested items, and a CSV export. Changes in the items, the read error, the suggestions
 * or the user all lead to redraw(), which works out everything shown from the model, the query and
 * the selection. Rows are positions in one shared ItemsIndex, so filtering and sorting need no
 * copies of the items. Sheets report back through callbacks that close them and, after a write,
 * load the model again, which brings control back to redraw().
 */
#include "Desktop/Items/MItems.h"

#include "Core/LocalDate.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/items/ItemsIndex.h"
#include "Core/ui/items/ItemsModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Desk/MDeskBar.h"
#include "Desktop/Desk/MDeskHint.h"
#include "Desktop/Desk/MDeskKVBox.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskPanelHead.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskPanelBtn.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Expenses/ExpControls.h"
#include "Desktop/Expenses/ExpItemIdeas.h"
#include "Desktop/Expenses/ExpRules.h"
#include "Desktop/Expenses/ExpSuggestSheet.h"
#include "Desktop/Items/MItemSheet.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Screens/RowAct.h"
#include "Shared/Icons.h"

#include <QPointer>
#include <QScrollArea>
#include <QSet>

namespace {

struct ItemsStyle
{
    qreal descWidth = 260;
    qreal skuWidth = 120;
    qreal priceWidth = 120;
    Type::Face hint = Type::deskBody;
    Type::Face price{22, Type::BOLD};
    Type::Face desc = Type::deskControl;
    Type::Face name = Type::deskBody.at(Type::MEDIUM);
};

const ItemsStyle &itemsStyle()
{
    static const ItemsStyle s;
    return s;
}

} // namespace

MItems::MItems(AppModel &app, MRouter &router, QWidget *parent)
    : MDeskPage(router, MScreen(MScreen::Kind::items).title(), parent), app(app), m(new ItemsModel(app))
{
    addSearch(QStringLiteral("שם, מק״ט או תיאור"));
    addStretch();
    addCount();
    addNewButton(QStringLiteral("פריט חדש"), QStringLiteral("newitem"), [this] { openNew(); });
    MDeskBar *bar = frame()->bar();
    ideasBtn = new ExpDeskBtn(QStringLiteral("הצעות לפי תחום העיסוק"), [this] { openSuggest(); });
    static_cast<ExpDeskBtn *>(ideasBtn)->setIcon(Icons::AiSpark());
    ideasBtn->setObjectName(QStringLiteral("itemideas"));
    bar->addWidget(ideasBtn);
    auto *csv = new ExpDeskBtn(QStringLiteral("ייצוא ל-CSV"), [this] { exportCsv(); });
    csv->setIcon(Icons::Download());
    csv->setObjectName(QStringLiteral("itemscsv"));
    bar->addWidget(csv);

    connect(m.get(), &ItemsModel::itemsChanged, this, &MItems::redraw);
    connect(m.get(), &ItemsModel::errorChanged, this, &MItems::redraw);
    connect(&BusinessStore::of(app), &BusinessStore::suggestionsChanged, this, &MItems::redraw);
    connect(&app, &AppModel::meChanged, this, &MItems::redraw);
    // Draws what the model holds before the first read is asked for, so the page shows its loading
    // state rather than nothing.
    redraw();
    readOnce(FirstRead::built, [this] { m->load(); });
}

MItems::~MItems()
{
    // Nothing the model says reaches the page while it goes; the model itself is
    // retired after this body (its tasks cancelled, deleted once they have ended).
    m->disconnect(this);
    // Deleted at once, not later, because its callbacks call closeSuggest() on this page and must
    // not run once the page's members are gone.
    delete suggest;
    suggest = nullptr;
}

void MItems::showEvent(QShowEvent *event)
{
    MDeskPage::showEvent(event);
    const std::optional<Business> &b = BusinessStore::of(app).business();
    // Suggestions are asked for only when none are held and the business has an activity text. The
    // test runs at each showing, so a read that brought nothing is tried again next time. The
    // answer comes back through suggestionsChanged.
    if (!BusinessStore::of(app).suggestions() && b && !b->activity.trimmed().isEmpty())
        BusinessStore::of(app).loadSuggestions();
}

// The reference lives as long as the index this row shares, and the position has meaning in that
// index alone.
const Item &ItemRow::c() const
{
    return index->items().at(at);
}

// The id stays the same when a reload moves the item to another position, so a selection kept by
// id still finds it.
QString deskRowId(const ItemRow &row)
{
    return row.c().id;
}

// Gives positions in the current index, not items. They must be used with that same index, and a
// reload may make them point elsewhere. Before the first read there is no index and the list is
// empty.
QList<qsizetype> MItems::shownAt() const
{
    if (!m->index())
        return {};
    return m->index()->matching(query());
}

QList<Item> MItems::shown() const
{
    QList<Item> out;
    for (const qsizetype at : shownAt())
        out.append(m->index()->items().at(at));
    return out;
}

// Chosen items that the search hides are left out, and the result follows the order of the rows,
// not of the clicks: with a and c picked and rows c, b shown, it is just c. The positions must
// come from the current index.
QList<Item> MItems::pickedAmong(const QList<qsizetype> &at) const
{
    QList<Item> out;
    const QSet<QString> picks = sel();
    if (picks.isEmpty())
        return out;
    for (const qsizetype i : at) {
        const Item &item = m->index()->items().at(i);
        if (picks.contains(item.id))
            out.append(item);
    }
    return out;
}

QList<Item> MItems::picked() const
{
    return pickedAmong(shownAt());
}

// The rows share ownership of the index, so a table still holding old rows can read them after the
// model has moved on to a new one.
QList<ItemRow> MItems::rowsOf(const std::shared_ptr<const ItemsIndex> &index, const QList<qsizetype> &at)
{
    QList<ItemRow> rows;
    rows.reserve(at.size());
    for (const qsizetype i : at)
        rows.append(ItemRow{index, i});
    return rows;
}

// Gives the suggested names the catalog lacks, comparing them trimmed and in lower case but
// returning them as they came. With candidates "Logo" and "Site" and an item named " logo ",
// wanted holds logo and site, have ends with logo, and the result is "Site". Blank candidates are
// dropped; a name suggested twice comes back twice.
QStringList MItems::newIdeas(const QList<Item> &all, const QStringList &candidates)
{
    // The few suggested names are looked for among the items, not the catalog's
    // thousands of names gathered into a set on every redraw.
    QSet<QString> wanted;
    for (const QString &c : candidates) {
        if (QString key = c.trimmed().toLower(); !key.isEmpty())
            wanted.insert(std::move(key));
    }
    QSet<QString> have;
    for (const Item &i : all) {
        // Stops once each wanted name has been found. With no usable candidates both sets are
        // empty, so it stops at the first item.
        if (have.size() == wanted.size())
            break;
        // Only wanted names enter the set, which is what makes comparing the two sizes above a
        // valid test for being done.
        if (QString key = i.name.trimmed().toLower(); wanted.contains(key))
            have.insert(std::move(key));
    }
    QStringList out;
    for (const QString &c : candidates) {
        const QString key = c.trimmed().toLower();
        if (!key.isEmpty() && !have.contains(key))
            out.append(c);
    }
    return out;
}

QStringList MItems::ideas() const
{
    // No ideas until the catalog is known, since each would look new; none during a search, whose
    // results they would mix with; and none for a user who may not draft documents.
    if (!m->items() || !query().trimmed().isEmpty() || !app.hasPermission(QStringLiteral("documents.draft")))
        return {};
    const QStringList candidates = BusinessStore::of(app).suggestions() ? BusinessStore::of(app).suggestions()->items : QStringList();
    return newIdeas(*m->items(), candidates);
}

// The table's price column and the side panel both take their price from here, so they agree.
Decimal MItems::displayPrice(const Item &item)
{
    return itemShownPrice(item);
}

MSheet *MItems::itemSheet() const
{
    return form ? form->sheet() : nullptr;
}

void MItems::openNew()
{
    // Closing first keeps to one item sheet at a time, whether the last was for a new item or an
    // edit.
    closeSheet(false);
    newOpen = true;
    // A save may end after the page is gone.
    const QPointer<MItems> self(this);
    // The close callback may hold the page directly because the sheet is the page's child and
    // takes its frame along. The saved callback is copied into a task that can outlive both, hence
    // the guarded pointer.
    form = new MItemSheet(app, std::nullopt, [this] { closeSheet(false); }, [self] {
        if (self)
            self->closeSheet(true);
    }, this);
}

void MItems::openEdit(const Item &item)
{
    // This resets edit before the item is copied, so the argument must not be a reference to edit
    // itself. It does not reload, so a reference into the index stays good.
    closeSheet(false);
    edit = item;
    // A save may end after the page is gone.
    const QPointer<MItems> self(this);
    form = new MItemSheet(app, item, [this] { closeSheet(false); }, [self] {
        if (self)
            self->closeSheet(true);
    }, this);
}

void MItems::closeSheet(bool reload)
{
    newOpen = false;
    edit.reset();
    if (form) {
        // The call often comes from the sheet's own callback, so the sheet is deleted from the
        // event loop and not under its running code. Clearing the pointer now makes itemSheet()
        // answer null at once and lets a new sheet open straight away.
        form->deleteLater();
        form = nullptr;
    }
    if (reload)
        m->load();
}

void MItems::openSuggest()
{
    // A second request leaves the open sheet as it is, unlike openNew(), which replaces the one
    // before.
    if (suggest)
        return;
    suggest = new ExpSuggestSheet(app, [this] { closeSuggest(false); }, [this] { closeSuggest(true); }, this);
}

void MItems::closeSuggest(bool reload)
{
    if (suggest) {
        // Deferred for the same reason as in closeSheet(): the sheet's own callback is usually
        // what is running.
        suggest->deleteLater();
        suggest = nullptr;
    }
    if (reload)
        m->load();
}

void MItems::exportCsv()
{
    // Exports the whole catalog, whatever the search or selection. A catalog not read yet is
    // treated as an empty one and gives the same toast.
    const QList<Item> all = m->items().value_or(QList<Item>());
    if (all.isEmpty()) {
        app.toast(QStringLiteral("אין פריטים לייצוא"));
        return;
    }
    const QString name = I18n::t(QStringLiteral("פריטים")) + u' ' + israelToday().toString() + QStringLiteral(".csv");
    // Counted now because the answer may come after a reload, and the toast must tell how many
    // items were written to this file.
    const qsizetype count = all.size();
    FilePanels::save(this, expCatalogCsv(all).toUtf8(), name, [this, count](const std::optional<QUrl> &saved) {
        // No address means nothing was saved, and the page then says nothing.
        if (saved)
            app.toast(I18n::plural(count, QStringLiteral("ירד פריט אחד"), QStringLiteral("ירדו {0} פריטים")));
    });
}

QList<DeskCol<ItemRow>> MItems::columns()
{
    const ItemsStyle &st = itemsStyle();
    // A selected row gets no colour of its own, so the softer tone is not forced onto the
    // selection's background.
    const auto soft = [](bool selected) -> std::optional<Color> {
        if (selected)
            return std::nullopt;
        return W::c().sub;
    };
    // The rows of one table come from one index: a click orders them by the ranks
    // it keeps, in the order the names' collator, the codes and the prices give.
    QList<DeskCol<ItemRow>> cols;
    cols.append({QStringLiteral("name"), QStringLiteral("שם"), std::nullopt, false,
                 [](const ItemRow &a, const ItemRow &b) { return a.index->nameRank(a.at) < b.index->nameRank(b.at); },
                 std::nullopt,
                 [st](const ItemRow &r, bool) {
                     return DeskCell(r.c().name, std::nullopt, st.name.px, st.name.weight);
                 }});
    // The empty function means descriptions have no comparison to sort by, unlike the other three
    // columns.
    cols.append({QStringLiteral("desc"), QStringLiteral("תיאור"), st.descWidth, false, {}, std::nullopt,
                 [soft](const ItemRow &r, bool selected) { return DeskCell(r.c().description, soft(selected)); }});
    cols.append({QStringLiteral("sku"), QStringLiteral("מק״ט"), st.skuWidth, false,
                 [](const ItemRow &a, const ItemRow &b) { return a.index->skuRank(a.at) < b.index->skuRank(b.at); },
                 std::nullopt,
                 [soft](const ItemRow &r, bool selected) {
                     return DeskCell(r.c().sku, soft(selected), Type::deskBody.px, Type::deskBody.weight, true);
                 }});
    // Sorted by the index's rank, not by the formatted text, in which 100 would come before 20.
    cols.append({QStringLiteral("price"), QStringLiteral("מחיר"), st.priceWidth, true,
                 [](const ItemRow &a, const ItemRow &b) {
                     return a.index->priceRank(a.at) < b.index->priceRank(b.at);
                 },
                 std::nullopt,
                 [](const ItemRow &r, bool) {
                     return DeskCell(money(displayPrice(r.c()), u"ILS"), std::nullopt, Type::deskBody.px,
                                     Type::deskBody.weight, true);
                 }});
    return cols;
}

MDeskTable *MItems::makeTable()
{
    MDeskTable *t = newTable(QStringLiteral("items"));
    t->setCols(columns());
    t->setOpen<ItemRow>([this](const ItemRow &r, bool) { openEdit(r.c()); });
    t->setMenu<ItemRow, RowAct>([this](const QList<ItemRow> &rows) {
        // The menu has a single action, editing, and it works on one item; for several rows, or
        // none, it is empty.
        if (rows.size() != 1)
            return RowActs();
        // Copied, because the action may be chosen after a reload has replaced the rows.
        const Item item = rows.first().c();
        return RowActs{RowAct{QStringLiteral("itemedit"), QStringLiteral("עריכה"), Icons::Edit(), false,
                              [this, item] { openEdit(item); }}};
    });
    return t;
}

// Rebuilds the side panel only when something it shows has changed, as redraw() runs for many
// reasons. One chosen item gets its details; none or several get the general hint and the
// catalog's size.
void MItems::fillPanel(const QList<Item> &chosen)
{
    const ItemsStyle &st = itemsStyle();
    QStringList keyParts;
    // The hash of the content goes in beside the id, so an item edited in place rebuilds the panel
    // though its id is the same.
    for (const Item &i : chosen)
        keyParts.append(i.id + u':' + QString::number(qHash(i)));
    // With nothing chosen among 12 items the key is "|12|" and the language; adding an item makes
    // it 13 and the count is drawn anew. The language is there because the panel's texts depend on
    // it.
    const QString key = keyParts.join(u',') + u'|' + QString::number(m->items() ? m->items()->size() : 0) + u'|' +
                        I18n::lang();
    if (!panelChanged(key))
        return;
    MDeskPanel *panel = frame()->panel();
    panel->clear();
    if (chosen.size() == 1) {
        // The button's action keeps this copy, so it does not depend on the list passed in, which
        // is gone once redraw() returns.
        const Item item = chosen.first();
        panel->addWidget(new MDeskPanelHead(item.name, item.sku, Icons::Box()));
        auto *price = Kit::text(money(displayPrice(item), u"ILS"), st.price, W::c().ink, {.verbatim = true});
        price->setObjectName(QStringLiteral("itemprice"));
        panel->addWidget(price);
        if (!item.description.isEmpty()) {
            auto *box = new MDeskKVBox;
            auto *desc = Kit::text(item.description, st.desc, W::c().ink, {.verbatim = true});
            desc->setMaxLines(0);
            box->addWidget(desc);
            panel->addWidget(box);
        }
        panel->addWidget(new MDeskPanelBtn(QStringLiteral("עריכה"), true, false, Icons::Edit(),
                                           [this, item] { openEdit(item); }));
        // Leaves before the general hint, which would otherwise be added below the item's details.
        return;
    }
    auto *hint = Kit::text(QStringLiteral("בחרו פריט כדי לראות את פרטיו"), st.hint, W::c().muted);
    hint->setMaxLines(0);
    panel->addWidget(hint);
    auto *box = new MDeskKVBox;
    box->addWidget(new MDeskKV(QStringLiteral("פריטים בקטלוג"),
                               QString::number(m->items() ? m->items()->size() : 0)));
    panel->addWidget(box);
    panel->addWidget(new MDeskHint(QStringLiteral("לחיצה כפולה פותחת פריט לעריכה.")));
}

// Safe to run at any time and as often as needed, since it derives the view from present state.
// The body is one of five: error, loading, ideas alone, an empty message or the table.
void MItems::redraw()
{
    const std::optional<QList<Item>> &all = m->items();
    // Filtered once here and used for the choice, the count and the table, so the three agree
    // within one pass.
    const QList<qsizetype> rows = shownAt();
    const QList<Item> chosen = pickedAmong(rows);
    const QStringList idea = ideas();
    const bool drafts = app.hasPermission(QStringLiteral("documents.draft"));
    ideasBtn->setVisible(drafts);
    setCount(rows.size(), all ? all->size() : 0);
    // Makes a new strip at each call, for the scroll area or the table to hold. It refers to the
    // local list of ideas, so it must be called before this method returns.
    const auto ideasStrip = [this, &idea] {
        return new ExpItemIdeas(app, idea, [this] { openSuggest(); }, [this] { m->load(); });
    };
    if (!all) {
        // An error takes the page over only while there is no catalog; once items are held, a
        // failed reload leaves them on screen.
        if (m->error())
            showError(*m->error(), [this] { m->load(); });
        else
            showLoading();
    } else if (all->isEmpty() && !idea.isEmpty()) {
        // An empty catalog has no table to carry the ideas as a footer, so they fill the page.
        // During a search ideas() is empty, and the empty message below appears instead.
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("itemideasonly"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(ideasStrip());
        showOther(scroll);
    } else if (rows.isEmpty()) {
        showEmpty(all->isEmpty() ? QStringLiteral("עוד אין פריטים בקטלוג") : QStringLiteral("לא נמצאו פריטים"));
    } else {
        MDeskTable *t = tableFor([this] {
            // A newly made table has no footer, so the remembered key is cleared with it. Without
            // this, unchanged ideas would match the old key and the new table would never get its
            // strip.
            footerKey.clear();
            return makeTable();
        });
        // Rows are built from the same index that gave the positions above; nothing between the
        // two steps loads the model.
        t->setRows(rowsOf(m->index(), rows));
        t->setSel(sel());
        const QString fk = idea.join(u'\n');
        // The strip is rebuilt only when the list of names changes, so a redraw for another reason
        // leaves the one on screen alone. When the last idea goes, the key becomes empty and the
        // footer is removed.
        if (fk != footerKey) {
            footerKey = fk;
            t->setFooter(idea.isEmpty() ? nullptr : ideasStrip());
        }
    }
    // Until the catalog is read the panel is left as it was, as it would otherwise report a
    // catalog of 0 items.
    if (all)
        fillPanel(chosen);

    if (!all) {
        // Nothing can be counted yet, so the texts are emptied and no actions are published.
        sub.clear();
        status.clear();
        return;
    }
    RowActs acts;
    // The same rule as the row menu: editing is offered for exactly one chosen item.
    if (chosen.size() == 1) {
        const Item item = chosen.first();
        acts.append(RowAct{QStringLiteral("itemedit"), QStringLiteral("עריכה"), Icons::Edit(), false,
                           [this, item] { openEdit(item); }});
    }
    QStringList ids;
    for (const Item &i : chosen)
        ids.append(i.id);
    // The first text counts the whole catalog and the second the rows left by the search: 12 items
    // with 3 matches give 12 and 3.
    publish(I18n::plural(all->size(), QStringLiteral("פריט אחד"), QStringLiteral("{0} פריטים")),
            I18n::t(QStringLiteral("מוצגים {0}"), {QString::number(rows.size())}), acts, ids.join(u','));
}
