/*
 * Draws the results page for one search query and offers its page table, extra destinations and
 * recording of recent searches as static functions. The constructor draws what needs no list read,
 * the first show starts the read through FoundModel, and the models' change signals lead back to
 * redraw, which builds the whole body anew from the trimmed query. A hit's action records the
 * search through keep before it navigates. Adding an add-on takes a longer way: the button asks
 * FoundAddonModel, and the page moves on when that model signals added.
 */
#include "Desktop/Search/MSearch.h"

#include "Core/data/ClientSearch.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/accountant/AccountantFiles.h"
#include "Core/ui/market/FoundAddon.h"
#include "Core/ui/market/FoundAddonModel.h"
#include "Core/ui/search/FoundModel.h"
#include "Core/ui/search/SearchLogic.h"
#include "Core/ui/support/StaffAdmin.h"
#include "Core/ui/support/SupportChat.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Components/WebOpen.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

struct SearchStyle
{
    int spacing = 18;
    qreal cardPad = 20;
    qreal emptyPad = 30;
    int headGap = 8;
    int rowPadV = 8;
    int rowPadH = 10;
    int lineGap = 2;
    qreal rowRadius = 8;
    int addGap = 10;
    Type::Face query = Type::headline.at(Type::REGULAR);
    Type::Face head = Type::caption.at(Type::SEMIBOLD);
    Type::Face title = Type::body;
    Type::Face sub = Type::footnote;
    Type::Face empty = Type::body;
    Color muted = W::c().muted;
    Color ink = W::c().ink;
    Color rowHover = W::c().hover;
};
// Built on the first call, so the palette and type faces it copies are read when a page is first
// drawn and not during static initialization. Later calls return the same object.
const SearchStyle &SEARCH()
{
    static const SearchStyle style;
    return style;
}

using K = MScreen::Kind;

} // namespace

// The order here is the order of the hits in the pages section. A title does double duty: it is
// the text matched and shown, and redraw also stores it as the id of the recent entry, so changing
// a title changes what newly stored entries are known by. The two report rows share a page kind
// and differ in the argument passed to reports().
const QList<MSearch::Screen> &MSearch::screens()
{
    static const QList<Screen> table = {
        {QStringLiteral("ראשי"), K::home},
        {QStringLiteral("מסמכי הכנסות"), K::docs},
        {QStringLiteral("טיוטות"), K::drafts},
        {QStringLiteral("לקוחות"), K::clients},
        {QStringLiteral("תקבולים"), K::receipts},
        {QStringLiteral("חיובים פתוחים"), K::due},
        {QStringLiteral("מסמכי הוצאות"), K::expenses},
        {QStringLiteral("סיווגי הוצאות"), K::classes},
        {QStringLiteral("ספקים"), K::suppliers},
        {QStringLiteral("הפקת דוחות"), MScreen::reports()},
        {QStringLiteral("דוח מע\u05F4מ"), MScreen::reports(QStringLiteral("vat"))},
        {QStringLiteral("קטלוג מוצרים או שירותים"), K::items},
        {QStringLiteral("תנועות כספים"), K::cash},
        {QStringLiteral("הגדרות העסק"), K::settings},
        {QStringLiteral("הגדרות החשבון והאפליקציה"), K::appsettings},
        {QStringLiteral("הגדרות מסמכים"), K::docsettings},
        {QStringLiteral("משתמשים והרשאות"), K::users},
        {QStringLiteral("תוספים לעסק"), MScreen::market(QStringLiteral("all"))},
    };
    return table;
}

// Made afresh on each call because the conditions depend on the app's current state, such as the
// signed-in user, who may be absent. The actions hold app and router by reference, so a returned
// list must not outlive either of them.
QList<MSearch::Extra> MSearch::extras(AppModel &app, MRouter &router)
{
    QList<Extra> list;
    if (AccountantFiles::shared().on(AccountantFiles::ownerOf(app)))
        list.append({QStringLiteral("התיקים שלי"), QString(), [&router] { router.go(K::cpafiles); }});
    if (StaffAdmin::shared().on(app))
        list.append({QStringLiteral("ניהול המערכת"), QStringLiteral("אזור אישי"), [&app] { WebOpen::https(StaffAdmin::adminUrl(app)); }});
    if (app.me() && app.me()->supportWhatsApp) {
        list.append({QStringLiteral("צ׳אט אנושי ישיר"), QStringLiteral("אזור אישי"),
                     [] { SupportChat::shared().setOpen(true); }});
    }
    return list;
}

// The trimmed query is turned into its search forms once, before the loop, and each title is
// tested against the same forms.
QList<MSearch::Screen> MSearch::pageHits(const QString &query)
{
    const QStringList forms = searchQs(query.trimmed());
    QList<Screen> hits;
    for (const Screen &s : screens()) {
        if (SearchLogic::titleHit(s.title, forms))
            hits.append(s);
    }
    return hits;
}

// The sub-line is a second chance, tried when the title misses. An empty one is skipped before
// titleHit sees it, so an extra without a sub-line can be found by its title alone.
QList<MSearch::Extra> MSearch::extraHits(AppModel &app, MRouter &router, const QString &query)
{
    const QStringList forms = searchQs(query.trimmed());
    QList<Extra> hits;
    for (const Extra &e : extras(app, router)) {
        if (SearchLogic::titleHit(e.title, forms) || (!e.sub.isEmpty() && SearchLogic::titleHit(e.sub, forms)))
            hits.append(e);
    }
    return hits;
}

// Without an open business the id passed on is an empty string. Callers with nothing to reopen,
// such as catalogue items and add-ons, pass nullopt for opened, and the query is recorded on its
// own.
void MSearch::keep(AppModel &app, const std::optional<RecentOpen> &opened, const QString &query)
{
    const QString biz = BusinessStore::of(app).business() ? BusinessStore::of(app).business()->id : QString();
    RecentSearch::keep(app.prefs(), biz, opened, query);
}

// The add-on itself decides where it leads, by what open(app) returns; the switch just turns that
// answer into a route. It has no default, so a new Goes value needs its own case here or the click
// leads nowhere.
void MSearch::openAddon(AppModel &app, MRouter &router, const FoundAddon &hit)
{
    switch (hit.open(app)) {
    case FoundAddon::Goes::addon:
        router.go(MScreen::addon(hit.id));
        break;
    case FoundAddon::Goes::rentals:
        router.go(K::rentals);
        break;
    case FoundAddon::Goes::cases:
        router.go(K::cases);
        break;
    case FoundAddon::Goes::market:
        router.go(MScreen::market(QStringLiteral("all")));
        break;
    }
}

// The query travels as the id of the screen. It is kept twice: raw goes to the recent searches, q
// is what is matched, loaded and shown. The heading is set verbatim because it holds the user's
// own words, which must not go through translation.
MSearch::MSearch(AppModel &model, MRouter &r, const MScreen &screen, QWidget *parent)
    : QWidget(parent), app(model), router(r), raw(screen.id()), q(screen.id().trimmed()),
      found(new FoundModel(model, true)), addons(new FoundAddonModel(model))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen(MScreen::Kind::search).title(), this);
    page->setShowNew(true);
    const SearchStyle &st = SEARCH();
    page->setSub(Kit::text(QStringLiteral("„") + q + QStringLiteral("“"), st.query, st.muted, {.verbatim = true}));
    layout->addWidget(page);
    connect(found.get(), &FoundModel::listsChanged, this, &MSearch::redraw);
    connect(found.get(), &FoundModel::errorChanged, this, &MSearch::redraw);
    connect(found.get(), &FoundModel::loadingChanged, this, &MSearch::redraw);
    connect(addons.get(), &FoundAddonModel::changed, this, &MSearch::redraw);
    connect(addons.get(), &FoundAddonModel::added, this, &MSearch::added);
    // Draws once before any list is read, so matching pages, extras and add-ons appear without
    // waiting for the server.
    redraw();
}

// Runs while both models are still alive. Cutting the connections here keeps a signal sent during
// their teardown from reaching redraw or added on a page that is already half destroyed.
MSearch::~MSearch()
{
    found->disconnect(this);
    addons->disconnect(this);
}

void MSearch::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Showing the page again keeps the lists already read. The flag is set before load, so a show
    // that arrives during that call cannot start a second read.
    if (loaded)
        return;
    loaded = true;
    found->load(q);
}

QStringList MSearch::shownTitles() const
{
    return titles;
}

// hit, section and addonRow parent their widgets to body and hit appends to titles, so a new body
// must be in place and titles emptied before the first row is made. The page receives the body at
// the end, once it is complete.
void MSearch::redraw()
{
    const SearchStyle &st = SEARCH();
    titles.clear();
    body = new QWidget;
    bodyBox = new QVBoxLayout(body);
    bodyBox->setContentsMargins(0, 0, 0, 0);
    bodyBox->setSpacing(st.spacing);

    QList<QWidget *> pageRows;
    for (const Screen &s : pageHits(q)) {
        // Copied out of the loop, since the action runs long after the loop's reference is gone.
        const MScreen to = s.screen;
        const QString title = s.title;
        pageRows.append(hit(title, QString(), true, [this, to, title] {
            keep(app, RecentOpen{QStringLiteral("p"), title, title, QString()}, raw);
            router.go(to);
        }));
    }
    for (const Extra &e : extraHits(app, router, q)) {
        const Extra extra = e;
        pageRows.append(hit(e.title, e.sub, true, [this, extra] {
            keep(app, RecentOpen{QStringLiteral("p"), extra.title, extra.title, QString()}, raw);
            extra.run();
        }));
    }
    QList<QWidget *> clientRows;
    // Until the list has arrived value_or gives an empty one, which yields no rows and therefore
    // no section; the next listsChanged fills it in.
    for (const Client &c : SearchLogic::clients(found->clients().value_or(QList<Client>()), q, SearchLogic::PAGE_CLIENTS)) {
        const Client client = c;
        clientRows.append(hit(c.name, c.taxId, false, [this, client] {
            keep(app, RecentOpen{QStringLiteral("c"), client.id, client.name, client.taxId}, raw);
            router.go(MScreen::client(client.id));
        }));
    }
    QList<QWidget *> docRows;
    for (const Doc &d : SearchLogic::docs(found->docs().value_or(QList<Doc>()), q, SearchLogic::PAGE_DOCS)) {
        const RecentOpen opened{SearchLogic::docKind(d), d.id, SearchLogic::docHeading(d), d.clientName};
        const QString id = d.id;
        docRows.append(hit(SearchLogic::docTitle(d), SearchLogic::docSub(d), false, [this, opened, id] {
            keep(app, opened, raw);
            // Kind "e" opens in the editor, every other kind in the document view. The same kind
            // is stored with the recent entry.
            router.go(opened.k == u"e" ? MScreen::editor(id) : MScreen::doc(id));
        }));
    }
    QList<QWidget *> itemRows;
    for (const Item &i : SearchLogic::items(found->items().value_or(QList<Item>()), q, SearchLogic::PAGE_ITEMS)) {
        // A click on any item leads to the catalogue page as a whole, so there is no single record
        // to remember.
        itemRows.append(hit(i.name, SearchLogic::itemPrice(i), false, [this] {
            keep(app, std::nullopt, raw);
            router.go(K::items);
        }));
    }
    QList<QWidget *> addonRows;
    for (const FoundAddon &a : FoundAddon::matching(app, q))
        addonRows.append(addonRow(a));

    // Pages, extras and add-ons count as well. If the read fails but one page title matches,
    // pageRows holds one row, none is false, and that row shows without the error card.
    const bool none = pageRows.isEmpty() && clientRows.isEmpty() && docRows.isEmpty() && itemRows.isEmpty()
                      && addonRows.isEmpty();
    if (!pageRows.isEmpty())
        bodyBox->addWidget(section(QStringLiteral("עמודים"), pageRows));
    if (!clientRows.isEmpty())
        bodyBox->addWidget(section(QStringLiteral("לקוחות"), clientRows));
    if (!docRows.isEmpty())
        bodyBox->addWidget(section(QStringLiteral("מסמכים"), docRows));
    if (!itemRows.isEmpty())
        bodyBox->addWidget(section(QStringLiteral("פריטים"), itemRows));
    if (!addonRows.isEmpty())
        bodyBox->addWidget(section(QStringLiteral("תוספים"), addonRows));
    if (none && found->error()) {
        auto *error = new MError(*found->error(), [this] { found->load(q); }, body);
        error->setObjectName(QStringLiteral("searchError"));
        // With nothing found, no error and a read still running, neither branch applies and the
        // body stays blank, so the "nothing found" card does not flash up before the answer.
        bodyBox->addWidget(error);
    } else if (none && !found->loading()) {
        auto *card = new MCard(st.emptyPad, body);
        card->setObjectName(QStringLiteral("searchNone"));
        card->addWidget(Kit::text(QStringLiteral("לא נמצא דבר"), st.empty, st.muted, {.parent = card}));
        bodyBox->addWidget(card);
    }
    bodyBox->addStretch(1);
    page->setContent(body);
}

QWidget *MSearch::section(const QString &title, const QList<QWidget *> &rows)
{
    const SearchStyle &st = SEARCH();
    auto *card = new MCard(st.cardPad, body);
    auto *head = Kit::text(title, st.head, st.muted, {.parent = card});
    head->setContentsMargins(0, 0, 0, st.headGap);
    card->addWidget(head);
    for (QWidget *row : rows)
        card->addWidget(row);
    return card;
}

// translate marks the application's own titles, which go through I18n; names that come from the
// business's data are shown verbatim. titles gets the same wording the row displays, in the order
// rows are made.
QWidget *MSearch::hit(const QString &title, const QString &sub, bool translate, std::function<void()> action)
{
    const SearchStyle &st = SEARCH();
    titles.append(translate ? I18n::t(title) : title);
    auto *button = new MRowButton(st.rowRadius, st.rowHover, body);
    button->setObjectName(QStringLiteral("searchHit"));
    auto *label = new QWidget(button);
    auto *lines = new QVBoxLayout(label);
    lines->setContentsMargins(st.rowPadH, st.rowPadV, st.rowPadH, st.rowPadV);
    lines->setSpacing(st.lineGap);
    lines->addWidget(Kit::text(title, st.title, st.ink, {.verbatim = !translate, .parent = label}));
    if (!sub.isEmpty())
        lines->addWidget(Kit::text(sub, st.sub, st.muted, {.verbatim = true, .parent = label}));
    button->setLabel(label);
    button->setAction(std::move(action));
    return button;
}

QWidget *MSearch::addonRow(const FoundAddon &a)
{
    const SearchStyle &st = SEARCH();
    const FoundAddon addon = a;
    // The description is translated here because hit sets its sub-line verbatim.
    QWidget *row = hit(a.name, I18n::t(a.desc), true, [this, addon] {
        keep(app, std::nullopt, raw);
        openAddon(app, router, addon);
    });
    if (!a.addable)
        return row;
    auto *holder = new QWidget(body);
    auto *line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(st.addGap);
    // hit made the row a child of body; in this case it belongs beside the button, inside the
    // holder.
    row->setParent(holder);
    line->addWidget(row, 1);
    auto *add = new MBtn(QStringLiteral("הוספה"), MBtnKind::blue, [this, addon] { this->add(addon); }, holder);
    add->setObjectName(QStringLiteral("searchAdd"));
    add->setSmall(true);
    // Compared by id, so of several addable hits the one being added shows as busy. A redraw
    // creates new buttons, and this line restores the state on them.
    add->setBusy(addons->adding() == addon.id);
    line->addWidget(add, 0, Qt::AlignVCenter);
    return holder;
}

void MSearch::add(const FoundAddon &a)
{
    addons->add(a);
}

// Reached from the model's signal and not from the click, so the search is recorded and the route
// changes after the add-on was added. The id "rentals" leads to the rentals page, any other to the
// cases page.
void MSearch::added(const QString &id)
{
    keep(app, std::nullopt, raw);
    router.go(id == u"rentals" ? MScreen(K::rentals) : MScreen(K::cases));
}
