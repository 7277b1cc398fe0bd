/*
 * Builds the page of one store platform, chosen by kind, out of the state held in StoreAddonModel.
 * A changed signal or a new language runs redraw, which shows a loading view until there is a
 * state and otherwise replaces the content as a whole. With no store connected, content shows the
 * set-up box; otherwise it shows one block per store, with the orders box underneath. Controls
 * report to the model with the store's id. Of the built content, just the address field is
 * remembered, through a pointer that clears itself.
 */
#include "Desktop/Integrations/MStoreAddon.h"

#include "Core/LocalDate.h"
#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/integrations/StoreAddonModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Integrations/IntegrationsKit.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MTag.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Components/MFloatMenu.h"
#include "Desktop/Components/MGroupAction.h"
#include "Desktop/Components/MGroupBox.h"
#include "Desktop/Components/MTint.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Integrations/MAddonMark.h"
#include "Desktop/Integrations/MBoxSteps.h"
#include "Desktop/Components/WebOpen.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

struct StoreStyle
{
    Type::Face hint = Type::callout;
    Type::Face label = Type::callout;
    Type::Face value = Type::control.at(Type::REGULAR);
    Type::Face name = Type::body.at(Type::BOLD);
    Type::Face small = Type::footnote;
    Type::Face strong = Type::body.at(Type::SEMIBOLD);
    int maxWidth = 640;
    int urlWidth = 380;
    int brandWidth = 240;
    int gap = 14;
    int kvV = 11;      // over and under a key and value line
    int kvGap = 8;
    int headV = 14;    // over and under a store's head line
    int headGap = 12;  // between the head's mark, name and state
    int rowV = 10;     // over and under a store row
    int askTop = 12;   // around the question under the rows
    int askBottom = 14;
    int switchV = 8;   // over and under a switch line
    int pageGap = 18;  // between the page's parts
    int nameLines = 2; // between a store's name and its address
    int askGap = 10;   // between the removal question's parts
};

const StoreStyle STORE;

QWidget *storeLine()
{
    auto *line = new MRowLine;
    line->setContentsMargins(KitSizes::boxSide, 0, KitSizes::boxSide, 0);
    return line;
}

// The value is verbatim, as it is either data or already translated by the caller. The muted flag
// greys the value to match its label.
QWidget *storeKv(const QString &label, const QString &value, bool muted)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(KitSizes::boxSide, STORE.kvV, KitSizes::boxSide, STORE.kvV);
    row->setSpacing(STORE.kvGap);
    row->addWidget(Kit::text(label, STORE.label, W::c().muted));
    row->addStretch(1);
    row->addWidget(Kit::text(value, STORE.value, muted ? W::c().muted : W::c().ink, {.verbatim = true}));
    return w;
}

// Keeps the first ten characters, the date part of a timestamp, and drops the time without any
// change of zone. Day 7 of month 3 comes out as 07/03/ followed by a four-digit year. A missing or
// unreadable value gives a dash.
QString storeDate(const std::optional<QString> &since)
{
    const auto d = since ? LocalDate::parseOrNull(since->left(10)) : std::nullopt;
    if (!d)
        return QStringLiteral("—");
    return QStringLiteral("%1/%2/%3")
        .arg(d->dayOfMonth(), 2, 10, QLatin1Char('0'))
        .arg(d->monthValue(), 2, 10, QLatin1Char('0'))
        .arg(d->year(), 4, 10, QLatin1Char('0'));
}

} // namespace

// The frame is made before the first redraw, which writes into it unchecked. Loading waits until
// the page is shown.
MStoreAddon::MStoreAddon(AppModel &app, MRouter &router, const QString &kind, QWidget *parent)
    : QWidget(parent), app(app), router(router), m(new StoreAddonModel(app, kind))
{
    setObjectName(QStringLiteral("MStoreAddon"));
    page = IntegrationsKit::framePage(this, router, StoreTexts::title(kind));
    connect(m.get(), &StoreAddonModel::changed, this, &MStoreAddon::redraw);
    connect(m.get(), &StoreAddonModel::openAddress, this, [](const QString &url) { WebOpen::https(url); });
    redraw();
    // What it put together of translated words is put together again in a new language.
    Kit::redoOnLang(this, [this] { redraw(); });
}

// Stops the model's signals from reaching redraw once destruction has begun, since the model is
// released after this body.
MStoreAddon::~MStoreAddon()
{
    m->disconnect(this);
}

// Null unless the WooCommerce set-up box has built its address field. The QPointer falls back to
// null when that field is deleted, so callers must check the result and not hold it across a
// redraw.
MFloatField *MStoreAddon::urlField() const
{
    return urlBox.data();
}

// Loads at each show, so a connection made elsewhere appears on coming back to the page.
void MStoreAddon::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m->load();
}

void MStoreAddon::redraw()
{
    const auto st = m->state();
    if (!st) {
        page->setContent(new MLoading);
        return;
    }
    page->setContent(content(*st));
}

QWidget *MStoreAddon::content(const StoreState &st)
{
    QWidget *w = Kit::column(STORE.pageGap);
    auto *col = static_cast<QVBoxLayout *>(w->layout());
    col->addWidget(Kit::text(StoreTexts::hint(m->kind(), st.docType), STORE.hint, W::c().sub, {.lines = 0}));
    QWidget *stack = Kit::column(STORE.gap);
    stack->setMaximumWidth(STORE.maxWidth);
    stack->layout()->addWidget(st.rows.isEmpty() ? before(st) : connected(st));
    // A connected store gets the orders box even with no orders yet, and earlier orders stay
    // visible after the last store is gone. The box is left out when both lists are empty.
    if (!st.rows.isEmpty() || !st.orders.isEmpty())
        stack->layout()->addWidget(ordersBox(st.orders));
    auto *centre = new QHBoxLayout;
    centre->addStretch(1);
    // The stretch of 100 against 1 on each side gives the stack nearly the whole width until it
    // meets its maximum. At 500 wide it gets about 490; at 1000 it stops at 640 and each side
    // takes 180.
    centre->addWidget(stack, 100);
    centre->addStretch(1);
    col->addLayout(centre);
    col->addStretch(1);
    return w;
}

QWidget *MStoreAddon::before(const StoreState &st)
{
    QWidget *w = Kit::column(STORE.gap);
    const QString kind = m->kind();
    auto *box = new MGroupBox(StoreTexts::boxTitle(kind), std::nullopt, std::nullopt, MTint::green().tint, W::c().soft,
                           new MAddonMark(kind));
    box->setObjectName(QStringLiteral("setup"));
    const bool woo = kind == u"woo";
    // MBoxSteps asks with a step's index for a widget to go with it. Only WooCommerce's first
    // step, index 0, gets one; the others answer null.
    box->addContent(new MBoxSteps(StoreTexts::steps(kind), [this, woo](int i) -> QWidget * {
        if (!woo || i != 0)
            return nullptr;
        urlBox = new MFloatField(QStringLiteral("כתובת החנות"), W::c().card);
        urlBox->setLtr(true);
        urlBox->setMaximumWidth(STORE.urlWidth);
        // Filled from the model before the signal is connected, so a rebuilt field keeps the
        // address typed so far and filling it doesn't report back as an edit.
        urlBox->setText(m->url());
        connect(urlBox, &MFloatField::textChanged, m.get(), &StoreAddonModel::setUrl);
        return urlBox;
    }));
    const QString install = st.installUrl;
    // WooCommerce connects through the model, which holds the typed address; the other kinds open
    // the install address copied from the state.
    auto *btn = new MBtn(StoreTexts::connectTitle(kind), MBtnKind::blue, [this, woo, install] {
        if (woo)
            m->connectWoo();
        else
            WebOpen::https(install);
    });
    btn->setObjectName(QStringLiteral("connect"));
    btn->setBusy(m->busy() == u"connect");
    // Without an install address the other kinds have nothing to open. WooCommerce's button stays
    // enabled whatever the field holds.
    btn->setDisabled(!woo && install.isEmpty());
    auto *row = new QHBoxLayout;
    row->setContentsMargins(KitSizes::boxSide, 0, KitSizes::boxSide, KitSizes::boxSide);
    row->addWidget(btn);
    row->addStretch(1);
    auto *holder = new QWidget;
    holder->setLayout(row);
    box->addContent(holder);
    w->layout()->addWidget(box);
    w->layout()->addWidget(new MNote(StoreTexts::note(kind)));
    return w;
}

QWidget *MStoreAddon::connected(const StoreState &st)
{
    QWidget *w = Kit::column(STORE.gap);
    for (const StoreRow &row : st.rows)
        w->layout()->addWidget(storeBlock(st, row));
    return w;
}

// Two boxes for one store: its identity and figures, then its options and unlinking, with any
// notes between them. The store's id is part of the object name because the names inside, such as
// those of the switches, repeat in each block.
QWidget *MStoreAddon::storeBlock(const StoreState &st, const StoreRow &row)
{
    const QString kind = m->kind();
    QWidget *w = Kit::column(STORE.gap);
    w->setObjectName(QStringLiteral("store:") + row.id);
    auto *first = new MGroupBox(std::nullopt, std::nullopt, std::nullopt, MTint::green().tint, MTint::green().wash);
    auto *head = new QWidget;
    auto *line = new QHBoxLayout(head);
    line->setContentsMargins(KitSizes::boxSide, STORE.headV, KitSizes::boxSide, STORE.headV);
    line->setSpacing(STORE.headGap);
    line->addWidget(new MAddonMark(kind));
    QWidget *names = Kit::column(STORE.nameLines);
    names->layout()->addWidget(Kit::text(row.name, STORE.name, W::c().ink, {.verbatim = true}));
    if (!row.addr.isEmpty()) {
        auto *addr = Kit::text(row.addr, STORE.small, W::c().muted, {.verbatim = true});
        // A store's address reads left to right even on a right to left page.
        addr->setLayoutDirection(Qt::LeftToRight);
        addr->setObjectName(QStringLiteral("addr"));
        names->layout()->addWidget(addr);
    }
    line->addWidget(names, 1);
    line->addWidget(new MTag(QStringLiteral("מחובר"), W::c().green, MTint::green().wash));
    first->addContent(head);
    first->addContent(storeLine());
    first->addContent(storeKv(QStringLiteral("מאז"), storeDate(row.since), false));
    first->addContent(storeLine());
    first->addContent(storeKv(QStringLiteral("הזמנות ומסמכים"), StoreTexts::figures(row.orders, row.documents), false));
    w->layout()->addWidget(first);
    for (const QString &note : row.notes)
        w->layout()->addWidget(new MNote(note));
    auto *second = new MGroupBox(std::nullopt, std::nullopt, std::nullopt, MTint::green().tint, MTint::green().wash);
    second->addContent(storeKv(QStringLiteral("לכל הזמנה ששולמה"), I18n::t(st.docType), true));
    // brandRow dereferences the business without checking, so this test is its precondition. It
    // also leaves the row out when there is no other name to choose.
    if (BusinessStore::of(app).business() && !BusinessStore::of(app).business()->shownNames().isEmpty()) {
        second->addContent(storeLine());
        second->addContent(brandRow(row));
    }
    // Copied for the click handlers below, which run after row may have gone.
    const QString id = row.id;
    // The key serves both as the switch's object name and as the option's name in the model. The
    // model is given the server's value and answers with the one to show. That is set before the
    // signal is connected, so building the switch saves nothing.
    const auto switchRow = [&](const QString &label, const QString &key, bool server) {
        auto *r = new QWidget;
        auto *l = new QHBoxLayout(r);
        l->setContentsMargins(KitSizes::boxSide, STORE.rowV, KitSizes::boxSide, STORE.rowV);
        l->addWidget(Kit::text(label, STORE.label, W::c().ink, {.lines = 0}), 1);
        auto *sw = new MSwitch(m->switchOn(id, key, server));
        sw->setObjectName(key);
        connect(sw, &MSwitch::onChanged, this, [this, id, key](bool on) { m->setOption(id, key, on); });
        l->addWidget(sw);
        second->addContent(storeLine());
        second->addContent(r);
    };
    switchRow(QStringLiteral("שליחה לקונה במייל"), QStringLiteral("sendEmail"), row.sendEmail);
    // Compared with the untranslated document type; I18n::t is applied only where it is displayed.
    // A store that issues receipts gets no refund switch.
    if (st.docType != u"קבלה")
        switchRow(StoreTexts::refundLabel(kind), QStringLiteral("creditRefunds"), row.creditRefunds);
    second->addContent(storeLine());
    // Unlinking takes two clicks: the first stores this id in the model, and the redraw that
    // follows shows the question. The model holds one id, so asking about a second store closes
    // the question on the first.
    if (m->confirm() == id) {
        QWidget *ask = Kit::column(STORE.askGap);
        ask->layout()->setContentsMargins(KitSizes::boxSide, STORE.askTop, KitSizes::boxSide, STORE.askBottom);
        ask->layout()->addWidget(Kit::text(StoreTexts::unlinkQuestion(kind), STORE.strong, W::c().ink, {.lines = 0}));
        auto *buttons = new QHBoxLayout;
        auto *yes = new MBtn(QStringLiteral("ניתוק"), MBtnKind::danger, [this, id] { m->unlink(id); });
        yes->setObjectName(QStringLiteral("unlink"));
        yes->setSmall(true);
        // busy names what is under way: this store's id here, the word connect in the set-up box.
        // Other stores' buttons are therefore unaffected.
        yes->setBusy(m->busy() == id);
        auto *no = new MBtn(QStringLiteral("חזרה"), MBtnKind::ghost, [this] { m->setConfirm(QString()); });
        no->setObjectName(QStringLiteral("unlinkBack"));
        no->setSmall(true);
        buttons->addWidget(yes);
        buttons->addWidget(no);
        buttons->addStretch(1);
        static_cast<QVBoxLayout *>(ask->layout())->addLayout(buttons);
        second->addContent(ask);
    } else {
        auto *add = new MGroupAction(QStringLiteral("ניתוק"), Icons::BxMinus(), true, [this, id] { m->setConfirm(id); });
        add->setObjectName(QStringLiteral("askUnlink"));
        second->addContent(add);
    }
    w->layout()->addWidget(second);
    return w;
}

// Needs a loaded business, which storeBlock checks before calling. The first option is the
// business itself, under its trade name or, when that is blank, its legal name, and carries an
// empty id.
QWidget *MStoreAddon::brandRow(const StoreRow &row)
{
    const Business &b = *BusinessStore::of(app).business();
    const QString main = isBlank(b.tradeName) ? b.legalName : b.tradeName;
    QList<MFloatMenu::Option> options{{QString(), main}};
    // The main name stays when the store's brandId matches none of the shown names, for example
    // when none has been picked.
    QString shown = main;
    for (const BrandName &n : b.shownNames()) {
        options.append({n.id, n.name});
        if (n.id == row.brandId)
            shown = n.name;
    }
    auto *w = new QWidget;
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(KitSizes::boxSide, STORE.switchV, KitSizes::boxSide, STORE.switchV);
    line->addWidget(Kit::text(QStringLiteral("הפקה בשם"), STORE.label, W::c().muted));
    line->addStretch(1);
    auto *menu = new MFloatMenu(QString(), W::c().card);
    menu->setObjectName(QStringLiteral("brand"));
    Kit::speak(menu, QStringLiteral("הפקה בשם")); // the words beside it
    menu->setFixedWidth(STORE.brandWidth);
    menu->setOptions(options);
    menu->setText(shown);
    const QString id = row.id;
    // Hands over the option's id, not its label, so choosing the main name sends the empty id.
    menu->setPick([this, id](const QString &brand) { m->pickBrand(id, brand); });
    line->addWidget(menu);
    return w;
}
