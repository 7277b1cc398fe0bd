#include "Desktop/Items/MItems.h"

#include "Core/LocalDate.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/items/ItemsModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Desk/MDeskBar.h"
#include "Desktop/Desk/MDeskHint.h"
#include "Desktop/Desk/MDeskKVBox.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskPanelHead.h"
#include "Desktop/Desk/DeskSort.h"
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
    redraw();
    readOnce(FirstRead::built, [this] { m->load(); });
}

MItems::~MItems()
{
    // Nothing the model says reaches the page while it goes; the model itself is
    // retired after this body (its tasks cancelled, deleted once they have ended).
    m->disconnect(this);
    delete suggest;
    suggest = nullptr;
}

void MItems::showEvent(QShowEvent *event)
{
    MDeskPage::showEvent(event);
    const std::optional<Business> &b = BusinessStore::of(app).business();
    if (!BusinessStore::of(app).suggestions() && b && !b->activity.trimmed().isEmpty())
        BusinessStore::of(app).loadSuggestions();
}

QList<Item> MItems::shown() const
{
    if (!m->items())
        return {};
    return matching(*m->items(), query());
}

QList<Item> MItems::picked() const
{
    QList<Item> out;
    const QSet<QString> picks = sel();
    for (const Item &i : shown()) {
        if (picks.contains(i.id))
            out.append(i);
    }
    return out;
}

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
        if (have.size() == wanted.size())
            break;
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
    if (!m->items() || !query().trimmed().isEmpty() || !app.hasPermission(QStringLiteral("documents.draft")))
        return {};
    const QStringList candidates = BusinessStore::of(app).suggestions() ? BusinessStore::of(app).suggestions()->items : QStringList();
    return newIdeas(*m->items(), candidates);
}

Decimal MItems::displayPrice(const Item &item)
{
    return item.grossUnitPrice.value_or(item.unitPrice);
}

MSheet *MItems::itemSheet() const
{
    return form ? form->sheet() : nullptr;
}

void MItems::openNew()
{
    closeSheet(false);
    newOpen = true;
    // A save may end after the page is gone.
    const QPointer<MItems> self(this);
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
    if (suggest)
        return;
    suggest = new ExpSuggestSheet(app, [this] { closeSuggest(false); }, [this] { closeSuggest(true); }, this);
}

void MItems::closeSuggest(bool reload)
{
    if (suggest) {
        suggest->deleteLater();
        suggest = nullptr;
    }
    if (reload)
        m->load();
}

void MItems::exportCsv()
{
    const QList<Item> all = m->items().value_or(QList<Item>());
    if (all.isEmpty()) {
        app.toast(QStringLiteral("אין פריטים לייצוא"));
        return;
    }
    const QString name = I18n::t(QStringLiteral("פריטים")) + u' ' + israelToday().toString() + QStringLiteral(".csv");
    const qsizetype count = all.size();
    FilePanels::save(this, expCatalogCsv(all).toUtf8(), name, [this, count](const std::optional<QUrl> &saved) {
        if (saved)
            app.toast(I18n::plural(count, QStringLiteral("ירד פריט אחד"), QStringLiteral("ירדו {0} פריטים")));
    });
}

QList<DeskCol<Item>> MItems::columns()
{
    const ItemsStyle &st = itemsStyle();
    const auto soft = [](bool selected) -> std::optional<Color> {
        if (selected)
            return std::nullopt;
        return W::c().sub;
    };
    QList<DeskCol<Item>> cols;
    cols.append({QStringLiteral("name"), QStringLiteral("שם"), std::nullopt, false,
                 deskByName<Item>([](const Item &i) { return i.name; }), std::nullopt,
                 [st](const Item &i, bool) { return DeskCell(i.name, std::nullopt, st.name.px, st.name.weight); }});
    cols.append({QStringLiteral("desc"), QStringLiteral("תיאור"), st.descWidth, false, {}, std::nullopt,
                 [soft](const Item &i, bool selected) { return DeskCell(i.description, soft(selected)); }});
    cols.append({QStringLiteral("sku"), QStringLiteral("מק״ט"), st.skuWidth, false,
                 [](const Item &a, const Item &b) { return a.sku < b.sku; }, std::nullopt,
                 [soft](const Item &i, bool selected) {
                     return DeskCell(i.sku, soft(selected), Type::deskBody.px, Type::deskBody.weight, true);
                 }});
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
    MDeskTable *t = newTable(QStringLiteral("items"));
    t->setCols(columns());
    t->setOpen<Item>([this](const Item &i, bool) { openEdit(i); });
    t->setMenu<Item, RowAct>([this](const QList<Item> &rows) {
        if (rows.size() != 1)
            return RowActs();
        const Item item = rows.first();
        return RowActs{RowAct{QStringLiteral("itemedit"), QStringLiteral("עריכה"), Icons::Edit(), false,
                              [this, item] { openEdit(item); }}};
    });
    return t;
}

void MItems::fillPanel(const QList<Item> &chosen)
{
    const ItemsStyle &st = itemsStyle();
    QStringList keyParts;
    for (const Item &i : chosen)
        keyParts.append(i.id + u':' + QString::number(qHash(i)));
    const QString key = keyParts.join(u',') + u'|' + QString::number(m->items() ? m->items()->size() : 0) + u'|' +
                        I18n::lang();
    if (!panelChanged(key))
        return;
    MDeskPanel *panel = frame()->panel();
    panel->clear();
    if (chosen.size() == 1) {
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

void MItems::redraw()
{
    const std::optional<QList<Item>> &all = m->items();
    const QList<Item> rows = shown();
    const QList<Item> chosen = picked();
    const QStringList idea = ideas();
    const bool drafts = app.hasPermission(QStringLiteral("documents.draft"));
    ideasBtn->setVisible(drafts);
    setCount(rows.size(), all ? all->size() : 0);
    const auto ideasStrip = [this, &idea] {
        return new ExpItemIdeas(app, idea, [this] { openSuggest(); }, [this] { m->load(); });
    };
    if (!all) {
        if (m->error())
            showError(*m->error(), [this] { m->load(); });
        else
            showLoading();
    } else if (all->isEmpty() && !idea.isEmpty()) {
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
            footerKey.clear();
            return makeTable();
        });
        t->setRows(rows);
        t->setSel(sel());
        const QString fk = idea.join(u'\n');
        if (fk != footerKey) {
            footerKey = fk;
            t->setFooter(idea.isEmpty() ? nullptr : ideasStrip());
        }
    }
    if (all)
        fillPanel(chosen);

    if (!all) {
        sub.clear();
        status.clear();
        return;
    }
    RowActs acts;
    if (chosen.size() == 1) {
        const Item item = chosen.first();
        acts.append(RowAct{QStringLiteral("itemedit"), QStringLiteral("עריכה"), Icons::Edit(), false,
                           [this, item] { openEdit(item); }});
    }
    QStringList ids;
    for (const Item &i : chosen)
        ids.append(i.id);
    publish(I18n::plural(all->size(), QStringLiteral("פריט אחד"), QStringLiteral("{0} פריטים")),
            I18n::t(QStringLiteral("מוצגים {0}"), {QString::number(rows.size())}), acts, ids.join(u','));
}
