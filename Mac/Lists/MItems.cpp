/*
 * Shows the item catalogue as a searchable table with a side panel, and opens the sheets that
 * create, edit and suggest items. The model holds the list, while the query and the picked ids are
 * the page's own state. A change in any of these, in the suggestions or in the user leads to
 * redraw, which works out the visible rows, the picked items and the ideas afresh, then fills the
 * table area, the panel and the window's title information. Closing a sheet after a save passes a
 * flag that makes the model read the list again.
 */
#include "Mac/Lists/MItems.h"

#include "Core/LocalDate.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/lists/ItemsModel.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/MError.h"
#include "Mac/Components/MLoading.h"
#include "Mac/Components/MSheet.h"
#include "Mac/Components/MText.h"
#include "Mac/Desk/MDeskBar.h"
#include "Mac/Desk/MDeskEmpty.h"
#include "Mac/Desk/MDeskHint.h"
#include "Mac/Desk/MDeskKVBox.h"
#include "Mac/Desk/MDeskList.h"
#include "Mac/Desk/MDeskPanelHead.h"
#include "Mac/Desk/MDeskSearch.h"
#include "Mac/Desk/MDeskSmallBtn.h"
#include "Mac/DeskTable/DeskSort.h"
#include "Mac/DeskTable/MDeskKV.h"
#include "Mac/DeskTable/MDeskPanel.h"
#include "Mac/DeskTable/MDeskPanelBtn.h"
#include "Mac/DeskTable/MDeskTable.h"
#include "Mac/ExpenseExtras/ExpControls.h"
#include "Mac/ExpenseExtras/ExpItemIdeas.h"
#include "Mac/ExpenseExtras/ExpRules.h"
#include "Mac/ExpenseExtras/ExpSuggestSheet.h"
#include "Mac/Lists/MItemSheet.h"
#include "Mac/Palette.h"
#include "Mac/Platform/MacFiles.h"
#include "Mac/Shell/DeskInfo.h"
#include "Mac/Shell/DeskTitle.h"
#include "Mac/Shell/MRouter.h"
#include "Mac/Shell/RowAct.h"
#include "Shared/Icons.h"

#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace {

struct ItemsStyle
{
    qreal descWidth = 260;
    qreal skuWidth = 120;
    qreal priceWidth = 120;
    Type::Face count = Type::deskSmall;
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

// Text that is data or already formatted, such as a description, a price or the count, is passed
// as verbatim; fixed captions leave it off.
MText *itemsText(const QString &source, const Type::Face &face, const Color &color, bool verbatim = false)
{
    auto *t = new MText(source);
    t->setFont(face);
    t->setColor(color);
    t->setVerbatim(verbatim);
    return t;
}

} // namespace

MItems::MItems(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), router(router), m(new ItemsModel(app, this)), desk(new MDeskList(this)),
      searchBox(new MDeskSearch(QStringLiteral("שם, מק״ט או תיאור"), desk)),
      count(itemsText(QString(), itemsStyle().count, W::c().muted, true))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(desk);
    MDeskBar *bar = desk->bar();
    bar->addWidget(searchBox);
    bar->addStretch();
    bar->addWidget(count);
    auto *newBtn = new MDeskSmallBtn(QStringLiteral("פריט חדש"), Icons::Plus(), true, false, [this] { openNew(); });
    newBtn->setObjectName(QStringLiteral("newitem"));
    bar->addWidget(newBtn);
    ideasBtn = new ExpDeskBtn(QStringLiteral("הצעות לפי תחום העיסוק"), [this] { openSuggest(); });
    static_cast<ExpDeskBtn *>(ideasBtn)->setIcon(Icons::AiSpark());
    ideasBtn->setObjectName(QStringLiteral("itemideas"));
    bar->addWidget(ideasBtn);
    auto *csv = new ExpDeskBtn(QStringLiteral("ייצוא ל-CSV"), [this] { exportCsv(); });
    csv->setIcon(Icons::Download());
    csv->setObjectName(QStringLiteral("itemscsv"));
    bar->addWidget(csv);
    DeskTitle::apply(this, router, QStringLiteral("קטלוג מוצרים או שירותים"));

    connect(searchBox, &MDeskSearch::textChanged, this, &MItems::setQuery);
    connect(m, &ItemsModel::itemsChanged, this, &MItems::redraw);
    connect(m, &ItemsModel::errorChanged, this, &MItems::redraw);
    connect(&app, &AppModel::suggestionsChanged, this, &MItems::redraw);
    connect(&app, &AppModel::meChanged, this, &MItems::redraw);
    // Draws the state before the first read, which is put off to the event loop below.
    redraw();
    // Read once per page, when it first comes up.
    QTimer::singleShot(0, this, [this] {
        if (!m->started) {
            m->started = true;
            m->load();
        }
    });
}

MItems::~MItems()
{
    // The model goes with the page's children, joining its tasks: one that ends then
    // must not redraw a page already half gone.
    m->disconnect(this);
    // The sheet's callbacks capture this page, so it goes now, while the members they use still
    // exist.
    delete suggest;
    suggest = nullptr;
}

// Suggestions are asked for by the business's field of activity, so none are loaded while that is
// blank. Once they are there, showing the page again does not load them again.
void MItems::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    const std::optional<Business> &b = app.business();
    if (!app.suggestions() && b && !b->activity.trimmed().isEmpty())
        app.loadSuggestions();
}

// Reached both from code and from the search box. The query is stored before the box is given its
// text, so the textChanged that follows comes back with an equal query and ends at the first
// check.
void MItems::setQuery(const QString &query)
{
    if (query == search)
        return;
    search = query;
    if (searchBox->text() != query)
        searchBox->setText(query);
    redraw();
}

// Works like setQuery: picks is stored first, so the table's selChanged returns here with an equal
// set and stops instead of going round again.
void MItems::setSel(const QSet<QString> &sel)
{
    if (sel == picks)
        return;
    picks = sel;
    if (table && table->sel() != sel)
        table->setSel(sel);
    redraw();
}

// Gives no rows both before the list is read and when nothing matches; redraw tells the two apart
// by looking at the model's list.
QList<Item> MItems::shown() const
{
    if (!m->items())
        return {};
    return matching(*m->items(), search);
}

// Goes through the visible rows rather than the ids, so the result keeps the list's order and
// leaves out a picked item that the query hides. The panel and the row actions therefore concern
// only items on screen.
QList<Item> MItems::picked() const
{
    QList<Item> out;
    for (const Item &i : shown()) {
        if (picks.contains(i.id))
            out.append(i);
    }
    return out;
}

// Compares names trimmed and in lower case, but returns each candidate in its own spelling and
// order. With " Logo " in the catalogue, the candidates "logo", "Banner" and "" give just
// "Banner". Candidates are checked against the catalogue, not against each other.
QStringList MItems::newIdeas(const QList<Item> &all, const QStringList &candidates)
{
    QSet<QString> have;
    for (const Item &i : all)
        have.insert(i.name.trimmed().toLower());
    QStringList out;
    for (const QString &c : candidates) {
        const QString key = c.trimmed().toLower();
        if (!key.isEmpty() && !have.contains(key))
            out.append(c);
    }
    return out;
}

// Empty until the list is read, since before that there is nothing to compare with, and also
// during a search or for a user who may not draft documents. An empty result is what makes redraw
// leave the strip out.
QStringList MItems::ideas() const
{
    if (!m->items() || !search.trimmed().isEmpty() || !app.hasPermission(QStringLiteral("documents.draft")))
        return {};
    const QStringList candidates = app.suggestions() ? app.suggestions()->items : QStringList();
    return newIdeas(*m->items(), candidates);
}

// The gross price wins when the item has one: a unit price of 100 with a gross price of 117 shows
// 117, and without the gross price it shows 100. The cell, the sorting and the panel all use this,
// so the order agrees with the figures shown.
Decimal MItems::displayPrice(const Item &item)
{
    return item.grossUnitPrice.value_or(item.unitPrice);
}

QString MItems::countText() const
{
    return count->text();
}

QWidget *MItems::content() const
{
    return desk->table();
}

MSheet *MItems::itemSheet() const
{
    return form ? form->sheet() : nullptr;
}

void MItems::openNew()
{
    // One form at a time: an earlier one is dropped without reading the list again.
    closeSheet(false);
    newOpen = true;
    // A save may end after the page is gone.
    const QPointer<MItems> self(this);
    // The first callback is the plain close, which reads nothing; the second follows a save and
    // reloads, so the new item appears in the table.
    form = new MItemSheet(app, std::nullopt, [this] { closeSheet(false); }, [self] {
        if (self)
            self->closeSheet(true);
    }, this);
}

void MItems::openEdit(const Item &item)
{
    closeSheet(false);
    edit = item;
    // A save may end after the page is gone.
    const QPointer<MItems> self(this);
    form = new MItemSheet(app, item, [this] { closeSheet(false); }, [self] {
        if (self)
            self->closeSheet(true);
    }, this);
}

// Called from the form's own callbacks, so the form is only marked for deletion: deleting it here
// would destroy it while its code is still running. The pointer is cleared at once, and itemSheet
// gives null from then on.
void MItems::closeSheet(bool reload)
{
    newOpen = false;
    edit.reset();
    if (form) {
        form->deleteLater();
        form = nullptr;
    }
    if (reload)
        m->load();
}

void MItems::openSuggest()
{
    // A second request while the sheet is open changes nothing, unlike the item form, which is
    // replaced.
    if (suggest)
        return;
    suggest = new ExpSuggestSheet(app, [this] { closeSuggest(false); }, [this] { closeSuggest(true); }, this);
}

void MItems::closeSuggest(bool reload)
{
    if (suggest) {
        // Deleted later for the same reason as the item form: the call comes from the sheet
        // itself.
        suggest->deleteLater();
        suggest = nullptr;
    }
    if (reload)
        m->load();
}

// Exports the whole catalogue, whatever the query or the picks. A list not yet read counts as
// empty and gets the same message.
void MItems::exportCsv()
{
    const QList<Item> all = m->items().value_or(QList<Item>());
    if (all.isEmpty()) {
        app.toast(QStringLiteral("אין פריטים לייצוא"));
        return;
    }
    const QString name = I18n::t(QStringLiteral("פריטים")) + u' ' + israelToday().toString() + QStringLiteral(".csv");
    // Without a saved file there is no message that the items were exported.
    if (!MacFiles::save(expCatalogCsv(all).toUtf8(), name))
        return;
    app.toast(I18n::t(QStringLiteral("ירדו {0} פריטים"), {QString::number(all.size())}));
}

QList<DeskCol<Item>> MItems::columns()
{
    const ItemsStyle &st = itemsStyle();
    // A selected row gets no colour of its own here, which leaves the ink to the cell's drawing on
    // the selection.
    const auto soft = [](bool selected) -> std::optional<Color> {
        if (selected)
            return std::nullopt;
        return W::c().sub;
    };
    QList<DeskCol<Item>> cols;
    cols.append({QStringLiteral("name"), QStringLiteral("שם"), std::nullopt, false,
                 deskByName<Item>([](const Item &i) { return i.name; }), std::nullopt,
                 [st](const Item &i, bool) { return DeskCell(i.name, std::nullopt, st.name.px, st.name.weight); }});
    // The description has no comparison, while the other three columns bring one.
    cols.append({QStringLiteral("desc"), QStringLiteral("תיאור"), st.descWidth, false, {}, std::nullopt,
                 [soft](const Item &i, bool selected) { return DeskCell(i.description, soft(selected)); }});
    cols.append({QStringLiteral("sku"), QStringLiteral("מק״ט"), st.skuWidth, false,
                 [](const Item &a, const Item &b) { return a.sku < b.sku; }, std::nullopt,
                 [soft](const Item &i, bool selected) {
                     return DeskCell(i.sku, soft(selected), Type::deskBody.px, Type::deskBody.weight, true);
                 }});
    // Prices are compared as decimals and not as the formatted text, so 9 comes before 10.
    cols.append({QStringLiteral("price"), QStringLiteral("מחיר"), st.priceWidth, true,
                 [](const Item &a, const Item &b) { return displayPrice(a) < displayPrice(b); }, std::nullopt,
                 [](const Item &i, bool) {
                     return DeskCell(money(displayPrice(i), u"ILS"), std::nullopt, Type::deskBody.px,
                                     Type::deskBody.weight, true);
                 }});
    return cols;
}

MDeskTable *MItems::makeTable()
{
    auto *t = new MDeskTable(QStringLiteral("items"));
    t->setCols(columns());
    t->setOpen<Item>([this](const Item &i, bool) { openEdit(i); });
    t->setMenu<Item, RowAct>([this](const QList<Item> &rows) {
        // The menu offers editing for exactly one row; several rows get an empty menu.
        if (rows.size() != 1)
            return RowActs();
        // The item is copied into the action, which may run after the list of rows is gone.
        const Item item = rows.first();
        return RowActs{RowAct{QStringLiteral("itemedit"), QStringLiteral("עריכה"), Icons::Edit(), false,
                              [this, item] { openEdit(item); }}};
    });
    connect(t, &MDeskTable::selChanged, this, &MItems::setSel);
    return t;
}

// Rebuilds the panel only when its key changes, since redraw also runs on each letter typed in the
// search. The key joins the id and hash of each picked item, the catalogue size and the language;
// with nothing picked and 12 items it is "|12|" and the language. The hash makes an edited item
// refresh the panel although its id is the same. Anything new the panel shows must have a part in
// the key.
void MItems::fillPanel(const QList<Item> &chosen)
{
    const ItemsStyle &st = itemsStyle();
    QStringList keyParts;
    for (const Item &i : chosen)
        keyParts.append(i.id + u':' + QString::number(qHash(i)));
    const QString key = keyParts.join(u',') + u'|' + QString::number(m->items() ? m->items()->size() : 0) + u'|' +
                        I18n::lang();
    if (key == panelKey)
        return;
    panelKey = key;
    MDeskPanel *panel = desk->panel();
    panel->clear();
    // No pick and several picks share the general panel below; only a single pick has details to
    // show.
    if (chosen.size() == 1) {
        const Item item = chosen.first();
        panel->addWidget(new MDeskPanelHead(item.name, item.sku, Icons::Box()));
        auto *price = itemsText(money(displayPrice(item), u"ILS"), st.price, W::c().ink, true);
        price->setObjectName(QStringLiteral("itemprice"));
        panel->addWidget(price);
        if (!item.description.isEmpty()) {
            auto *box = new MDeskKVBox;
            auto *desc = itemsText(item.description, st.desc, W::c().ink, true);
            desc->setMaxLines(0);
            box->addWidget(desc);
            panel->addWidget(box);
        }
        panel->addWidget(new MDeskPanelBtn(QStringLiteral("עריכה"), true, false, Icons::Edit(),
                                           [this, item] { openEdit(item); }));
        return;
    }
    auto *hint = itemsText(QStringLiteral("בחרו פריט כדי לראות את פרטיו"), st.hint, W::c().muted);
    hint->setMaxLines(0);
    panel->addWidget(hint);
    auto *box = new MDeskKVBox;
    box->addWidget(new MDeskKV(QStringLiteral("פריטים בקטלוג"),
                               QString::number(m->items() ? m->items()->size() : 0)));
    panel->addWidget(box);
    panel->addWidget(new MDeskHint(QStringLiteral("לחיצה כפולה פותחת פריט לעריכה.")));
}

void MItems::redraw()
{
    const std::optional<QList<Item>> &all = m->items();
    const QList<Item> rows = shown();
    const QList<Item> chosen = picked();
    const QStringList idea = ideas();
    const bool drafts = app.hasPermission(QStringLiteral("documents.draft"));
    ideasBtn->setVisible(drafts);
    // Visible rows over the whole catalogue: 3 matches among 12 items read "3/12".
    count->setText(QString::number(rows.size()) + u'/' + QString::number(all ? all->size() : 0));
    // A function, so that the strip is built only in the branches that place it.
    const auto ideasStrip = [this, &idea] {
        return new ExpItemIdeas(app, idea, [this] { openSuggest(); }, [this] { m->load(); });
    };
    // No list yet: either the read failed, and the error offers another try, or it is still
    // awaited. A failure after a list has been read does not come here, so the rows stay.
    if (!all) {
        table = nullptr;
        if (m->error())
            desk->setTable(new MError(*m->error(), [this] { m->load(); }));
        else
            desk->setTable(new MLoading);
    } else if (all->isEmpty() && !idea.isEmpty()) {
        // Forgotten whenever something else takes the table's place, so that a later redraw with
        // rows makes a new one instead of using the replaced widget.
        table = nullptr;
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("itemideasonly"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(ideasStrip());
        desk->setTable(scroll);
    } else if (rows.isEmpty()) {
        table = nullptr;
        // Tells an empty catalogue from a search without matches.
        desk->setTable(new MDeskEmpty(all->isEmpty() ? QStringLiteral("עוד אין פריטים בקטלוג")
                                                     : QStringLiteral("לא נמצאו פריטים")));
    } else {
        // An existing table is kept and only given new rows, rather than being rebuilt at each
        // letter typed.
        if (!table) {
            table = makeTable();
            desk->setTable(table);
            // A new table has no footer yet; clearing the key makes the comparison below set one
            // if there are ideas.
            footerKey.clear();
        }
        table->setRows(rows);
        // Follows setRows, so the picks are applied to the rows now in the table.
        table->setSel(picks);
        const QString fk = idea.join(u'\n');
        // The strip is replaced only when the ideas differ from those it was built for.
        if (fk != footerKey) {
            footerKey = fk;
            table->setFooter(idea.isEmpty() ? nullptr : ideasStrip());
        }
    }
    // While there is no list, the panel and the title information keep what they had.
    if (all)
        fillPanel(chosen);

    // The subtitle counts the whole catalogue, the status line only the rows that pass the query.
    sub = all ? I18n::t(QStringLiteral("{0} פריטים"), {QString::number(all->size())}) : QString();
    status = all ? I18n::t(QStringLiteral("מוצגים {0}"), {QString::number(rows.size())}) : QString();
    RowActs acts;
    if (chosen.size() == 1) {
        const Item item = chosen.first();
        acts.append(RowAct{QStringLiteral("itemedit"), QStringLiteral("עריכה"), Icons::Edit(), false,
                           [this, item] { openEdit(item); }});
    }
    QStringList ids;
    for (const Item &i : chosen)
        ids.append(i.id);
    if (all)
        DeskInfo::apply(this, router, sub, status, acts, ids.join(u','));
}
