/*
 * Shows the business's clients as a searchable, sortable table with a side panel for the picked
 * ones, and offers a CSV export, a sheet for adding a client and the row actions. The clients come
 * from one model and the document-based figures (last document, joining date, balance) from
 * another; both report changes by signals that end in redraw(). That method works out the visible
 * rows from the search text and the inactive switch, then hands them to the table, the panel and
 * the tab's status line. Rows are kept as positions in the model's list, so they hold good only
 * for the list they were computed from. While some client's logo is still undecided, a bounded
 * background task reads the clients again.
 */
#include "Desktop/Clients/MClientsList.h"

#include "Core/Clock.h"
#include "Core/data/ClientSearch.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/data/ApiChange.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/clients/ClientsStore.h"
#include "Core/ui/clients/ClientsFigures.h"
#include "Core/ui/clients/ClientsListLogic.h"
#include "Core/ui/editor/WizardLogic.h"
#include "Desktop/Clients/ClientsStandIns.h"
#include "Desktop/Clients/ClientRowActions.h"
#include "Desktop/Clients/MNewClientSheet.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MAvatar.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Desk/MDeskBar.h"
#include "Desktop/Desk/MDeskKVBox.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskSearch.h"
#include "Desktop/Desk/MDeskToggle.h"
#include "Desktop/Desk/MDeskChip.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskPanelBtn.h"
#include "Desktop/Desk/DeskTableStyle.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QCollator>
#include <QFont>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainterPath>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>

using ClientLine = DeskShared<Client>;

namespace {

// Sizes of the list's own parts.
struct ClientsListStyle
{
    // All widths are in the table's own units; the badge and gap values are used both to place the
    // name cell's parts and to work out how much room the name has left.
    qreal badge = 20;        // the badge in a name cell
    qreal badgeGap = 8;      // between the badge, the name and the chip
    qreal panelBadge = 38;   // the badge in the panel's head
    int panelHeadGap = 10;
    int panelLinesGap = 2;
    int panelButtonsGap = 8;
    qreal taxIdWidth = 110;
    // Used for the last document's column only while no documents are known; after that lastNeed()
    // measures the width.
    qreal lastWidth = 196;
    qreal joinedWidth = 116;
    // The joined column is the only one given a minimum: it starts at 116 and names 98 as its
    // least width.
    qreal joinedMin = 98;
    qreal balWidth = 116;
    Type::Face panelHint = Type::deskBody;
    Type::Face panelName = Type::deskTitle;
    Type::Face panelState = Type::deskControl;
    Type::Face balLabel = Type::deskSmall;
    Type::Face balValue{22, Type::BOLD};
    Type::Face manyTitle = Type::deskHead;
};

const ClientsListStyle &listStyle()
{
    static const ClientsListStyle s;
    return s;
}

// An empty state counts as waiting just like "pending", so a client whose logo has no answer
// recorded keeps the reads going. Clients not loaded yet count as not waiting, so no reads are
// started before the first load.
bool logoWaiting(const std::optional<QList<Client>> &clients)
{
    if (!clients)
        return false;
    for (const Client &c : *clients) {
        if (c.logoState.isEmpty() || c.logoState == u"pending")
            return true;
    }
    return false;
}

// Reads the clients again every 12 s while a logo is being looked for.
Task<void> listLogoReads(QPointer<MClientsList> list)
{
    // The number of reads is bounded, so a logo that stays pending does not keep the list
    // reloading for ever. Each load may lead through redraw() to watchLogos(), which cancels this
    // task as soon as no client is waiting.
    for (int i = 0; i < MClientsList::LOGO_READS; ++i) {
        co_await Async::sleep(std::chrono::milliseconds(MClientsList::LOGO_WAIT_MS));
        // The list may have been destroyed or the task cancelled during the sleep, so both are
        // checked after it and before the list is touched. The pointer is taken by value, which
        // keeps it in the coroutine's own frame across the suspension.
        if (!list || Async::isCancelled())
            co_return;
        list->model().load();
    }
}

// The written form of the number wins over the plain one: with the text "A-17" and the number 17
// the result is "A-17". An empty text counts as none, and a document with neither is shown as a
// draft.
QString listLastNumber(const ClientStats::Last &d)
{
    if (d.numberText && !d.numberText->isEmpty())
        return *d.numberText;
    if (d.number)
        return QString::number(*d.number);
    return I18n::t(QStringLiteral("טיוטה"));
}

// Names are ordered by Hebrew rules whatever language is on screen. The collator is built once, at
// the first call, because a sort compares names many times.
const QCollator &listHebrewNames()
{
    static const QCollator collator{QLocale(QStringLiteral("he"))};
    return collator;
}

// The list's columns over its rows, each reading the row's client.
QList<DeskCol<ClientLine>> onLines(const QList<DeskCol<Client>> &cols)
{
    QList<DeskCol<ClientLine>> out;
    out.reserve(cols.size());
    for (const DeskCol<Client> &col : cols) {
        DeskCol<ClientLine> line;
        line.id = col.id;
        line.title = col.title;
        line.width = col.width;
        line.end = col.end;
        line.minWidth = col.minWidth;
        line.spoken = col.spoken;
        // Optional functions are wrapped only when set. A wrapper around an empty function would
        // itself look set, and calling it would throw. Each wrapper keeps its own copy of the
        // function, so the new columns do not depend on the list passed in.
        if (col.sort)
            line.sort = [sort = col.sort](const ClientLine &a, const ClientLine &b) { return sort(a.c(), b.c()); };
        if (col.cell)
            line.cell = [cell = col.cell](const ClientLine &l, bool selected) { return cell(l.c(), selected); };
        if (col.tip)
            line.tip = [tip = col.tip](const ClientLine &l) { return tip(l.c()); };
        out.append(std::move(line));
    }
    return out;
}

// What the last document's column needs for its widest text: the longest name
// among the kinds of the clients' last documents, in the language on screen, and
// a date written in the widest digit, so that no date is cut. The stand-in width
// until the documents are in.
qreal lastNeed(const ClientStats &stats)
{
    // The set leaves each kind's name to be measured once, however many clients share it.
    QSet<QString> kinds;
    for (const ClientStats::Last &l : stats.last)
        kinds.insert(l.typeName);
    if (kinds.isEmpty())
        return listStyle().lastWidth;
    const QFont font = Kit::font(Type::deskBody);
    qreal kind = 0;
    for (const QString &k : std::as_const(kinds))
        kind = std::max(kind, Kit::textWidth(I18n::t(k), font));
    // Digits need not be equally wide in a font, so the widest is searched for. If that is 4,
    // every digit of the sample date below becomes a 4, and no real date in the same form can be
    // wider.
    QChar wide = u'0';
    for (char16_t d = u'1'; d <= u'9'; ++d) {
        if (Kit::textWidth(QString(QChar(d)), font) > Kit::textWidth(QString(wide), font))
            wide = QChar(d);
    }
    QString date = clientDateText(QStringLiteral("2000-01-01"));
    for (QChar &c : date) {
        if (c.isDigit())
            c = wide;
    }
    // The sum is rounded up and one more is added, so fractions never cut the text. With a kind of
    // 60.3, a separator and date of 80.4 and a padding of 10 on each side, 160.7 becomes 161 and
    // then 162. The results are whole numbers, which also lets redraw() compare widths exactly.
    return std::ceil(kind + Kit::textWidth(QStringLiteral(" · ") + date, font) + 2 * DESKTABLE.cellPad) + 1;
}

} // namespace

MClientsList::MClientsList(AppModel &app, MRouter &router, QWidget *parent)
    : MDeskPage(router, MScreen(MScreen::Kind::clients).title(), parent), app(app), cm(new ClientsModel(app, this)),
      fig(new ClientsFigures(app)), searchBox(addSearch(QStringLiteral("שם, מספר עוסק, טלפון או אימייל"))),
      toggle(new MDeskToggle(QStringLiteral("גם לקוחות לא פעילים"), false, frame()))
{
    frame()->bar()->addWidget(toggle);
    addStretch();
    addCount();
    // The button for a new client is added only for a user who may edit clients; the permission is
    // read once, while the page is being built.
    if (app.hasPermission(QStringLiteral("clients.edit")))
        addNewButton(QStringLiteral("לקוח חדש"), QStringLiteral("newclient"), [this] { openNewClient(); });
    addCsvButton([this] { exportCsv(); });

    connect(toggle, &MDeskToggle::onChanged, this, &MClientsList::setInactive);
    connect(cm, &ClientsModel::clientsChanged, this, &MClientsList::redraw);
    connect(cm, &ClientsModel::errorChanged, this, &MClientsList::redraw);
    connect(fig.get(), &ClientsFigures::figuresChanged, this, &MClientsList::redraw);
    AppChanges::of(app).onChange(this, {ApiRoot::CLIENTS}, [this] { cm->load(); });
    // Draws once before anything is requested, so that the page shows its loading state, with the
    // search box and the switch hidden, as long as the model holds no clients.
    redraw();
    // The list and the figures are read once the screen is up; the list is read
    // again on every change of the business's data, the documents are not.
    readOnce(FirstRead::built, [this] {
        cm->load();
        fig->load();
    });
}

MClientsList::~MClientsList()
{
    tasks.release();
    // The figures' reading may still end while the children go (a widget deletes
    // them before its QObject part drops the connections): it must not redraw a
    // list whose model is already gone.
    fig->disconnect(this);
    cm->disconnect(this);
    // The table's rows share the model's clients: they go first, so that the
    // model, going with the page's children, hands the last share of thousands
    // of clients to the pool to free.
    if (MDeskTable *t = table())
        t->setRows(QList<ClientLine>());
}

void MClientsList::setInactive(bool on)
{
    // Returning on an unchanged value also ends the round trip if setting the toggle below reports
    // back to this method.
    if (on == withInactive)
        return;
    withInactive = on;
    toggle->setOn(on);
    redraw();
}

QList<Client> MClientsList::shown() const
{
    if (!cm->clients())
        return {};
    return shownClients(*cm->clients(), query(), withInactive);
}

// The result follows the order of the given rows, not the order of picking, and a picked id that
// is not among the rows is left out.
QList<Client> MClientsList::pickedClients(const QList<Client> &rows) const
{
    QList<Client> out;
    const QSet<QString> picks = sel();
    if (picks.isEmpty())
        return out;
    for (const Client &c : rows) {
        if (picks.contains(c.id))
            out.append(c);
    }
    return out;
}

// Does the same from positions in the model's list, copying only the picked clients instead of
// every shown one. The positions must come from the list the model holds now, since they are used
// as indexes without a check.
QList<Client> MClientsList::pickedAt(const QList<qsizetype> &rows) const
{
    QList<Client> out;
    const QSet<QString> picks = sel();
    if (picks.isEmpty() || !cm->clients())
        return out;
    const QList<Client> &all = *cm->clients();
    for (const qsizetype i : rows) {
        if (picks.contains(all.at(i).id))
            out.append(all.at(i));
    }
    return out;
}

QList<QFont> MClientsList::faces()
{
    return {MAvatar::letterFont(listStyle().badge)};
}

// A zero balance is called settled only when the figures are complete. Before that, zero may just
// mean that the documents have not been read, so the text stays empty. Any other balance is shown
// as it stands so far.
QString MClientsList::balanceText(const Decimal &balance, bool complete)
{
    if (balance == Decimal())
        return complete ? I18n::t(QStringLiteral("מאוזן")) : QString();
    return money(balance, u"ILS");
}

void MClientsList::exportCsv()
{
    // Before the first load this is an empty list, so the export is made from no clients. The
    // search text and the inactive switch are passed on, so the export is told what the screen is
    // filtered by.
    const QList<Client> all = cm->clients().value_or(QList<Client>());
    FilePanels::save(this, clientsCsv(exportedClients(all, query(), withInactive)), QStringLiteral("clients.csv"));
}

MSheet *MClientsList::newClientSheet() const
{
    return sheet;
}

void MClientsList::openNewClient()
{
    // One sheet at a time: a second request while one is open changes nothing.
    if (sheet)
        return;
    const QPointer<MClientsList> self(this);
    const auto close = [self] {
        if (self && self->sheet)
            Kit::dispose(self->sheet);
    };
    // The save may end after this list is gone: it then only tells the toast.
    AppModel *model = &app;
    MRouter *to = &router;
    // The sheet goes first, then the list reloads to take in the new client, then the toast offers
    // to open it. The toast's button can be pressed much later, so it holds the router through a
    // guarded pointer and a copy of the id, not the client reference, which is good only during
    // this call.
    const auto saved = [self, close, model, to = QPointer<MRouter>(to)](const Client &client) {
        close();
        if (self)
            self->cm->load();
        const QString id = client.id;
        model->toast(QStringLiteral("הלקוח נוסף"), QStringLiteral("הצגה"), false, [to, id] {
            if (to)
                to->go(MScreen::client(id));
        });
    };
    sheet = new MNewClientSheet(app, router, query(), false, true, close, saved, {}, this);
    sheet->show();
}

// The figures come in as functions, not values, so a cell or a sort reads them at the moment it
// runs. Figures that arrive later therefore show without new columns; the columns are replaced
// only when the last document's width changes.
QList<DeskCol<Client>> MClientsList::columns(std::function<const ClientStats &()> stats, std::function<bool()> complete,
                                             std::optional<qreal> lastWidth)
{
    const ClientsListStyle &st = listStyle();
    // A selected row gets no colour from the cell, since the softer ink is meant for the plain
    // background only.
    const auto soft = [](bool selected) -> std::optional<Color> {
        if (selected)
            return std::nullopt;
        return W::c().sub;
    };
    QList<DeskCol<Client>> cols;
    cols.append({QStringLiteral("name"), QStringLiteral("לקוח"), std::nullopt, false,
                 [](const Client &a, const Client &b) { return listHebrewNames().compare(a.name, b.name) < 0; },
                 std::nullopt, [st](const Client &c, bool) {
                     DeskCell cell;
                     cell.text = c.name;
                     // The painter keeps its own copies of the client and the sizes, because it
                     // runs after this function has returned. Positions are worked out as if
                     // reading left to right from zero, then mirrored for a right-to-left table,
                     // and only then moved to the cell's place; mirroring after the move would use
                     // the wrong origin.
                     cell.paint = [c, st](QPainter &p, const QRectF &box, const DeskCellState &state) {
                         const qreal y = box.center().y() - st.badge / 2;
                         const QRectF badge = Kit::mirrored(QRectF(0, 0, st.badge, st.badge), box.width(), state.rtl)
                                                  .translated(box.left(), y);
                         MClientBadge::paint(p, badge, c);
                         const QFont font = Kit::font(Type::deskBody);
                         const qreal chipW = clientInactive(c) ? MDeskChip::sizeFor(QStringLiteral("לא פעיל")).width() : 0;
                         const qreal nameX = st.badge + st.badgeGap;
                         // In a cell 200 wide with a chip of 50, the name starts at 28 and has 200
                         // - 28 - 58 = 114 left; a longer name is elided to fit. The chip follows
                         // the name itself, not the cell's edge: after a name 60 wide it starts at
                         // 28 + 60 + 8 = 96. A very narrow cell gives a room of zero, never a
                         // negative one.
                         const qreal room = std::max<qreal>(0, box.width() - nameX - (chipW > 0 ? chipW + st.badgeGap : 0));
                         const QString name = Kit::elide(c.name, font, room);
                         const qreal nameW = std::min(room, Kit::textWidth(name, font));
                         p.setFont(font);
                         p.setPen(state.ink);
                         const QRectF nameBox =
                             Kit::mirrored(QRectF(nameX, 0, nameW, box.height()), box.width(), state.rtl).translated(box.topLeft());
                         Kit::drawLine(p, nameBox, Qt::AlignVCenter | Qt::AlignLeading, name);
                         if (chipW > 0) {
                             const QRectF chipBox = Kit::mirrored(QRectF(nameX + nameW + st.badgeGap, 0, chipW, box.height()),
                                                                  box.width(), state.rtl)
                                                        .translated(box.topLeft());
                             MDeskChip::paint(p, chipBox, QStringLiteral("לא פעיל"), Tone::plain, state.rtl);
                         }
                     };
                     return cell;
                 }});
    cols.append({QStringLiteral("taxid"), QStringLiteral("מספר עוסק"), st.taxIdWidth, false,
                 [](const Client &a, const Client &b) { return a.taxId < b.taxId; }, std::nullopt,
                 [soft](const Client &c, bool selected) {
                     return DeskCell(c.taxId, soft(selected), Type::deskBody.px, Type::deskBody.weight, true);
                 }});
    cols.append({QStringLiteral("last"), QStringLiteral("מסמך אחרון"), lastWidth.value_or(st.lastWidth), false,
                 [stats](const Client &a, const Client &b) {
                     const auto &last = stats().last;
                     // A client without documents gets an empty date, which sorts before every
                     // real one. The dates are compared as text, which matches their order in time
                     // when they are written year first.
                     const auto dateOf = [&last](const QString &id) {
                         const auto at = last.constFind(id);
                         return at == last.cend() ? QString() : at->issueDate;
                     };
                     return dateOf(a.id) < dateOf(b.id);
                 },
                 std::nullopt, [stats, soft](const Client &c, bool selected) {
                     // The iterator found here is compared with the end taken from a second call,
                     // so the function must return a reference to the same figures both times, not
                     // a copy.
                     const auto at = stats().last.constFind(c.id);
                     QString shown;
                     if (at != stats().last.cend())
                         shown = I18n::t(at->typeName) + QStringLiteral(" · ") + clientDateText(at->issueDate);
                     return DeskCell(shown, soft(selected));
                 }});
    cols.append({QStringLiteral("joined"), QStringLiteral("תאריך הצטרפות"), st.joinedWidth, false,
                 [stats](const Client &a, const Client &b) {
                     return stats().first.value(a.id) < stats().first.value(b.id);
                 },
                 st.joinedMin, [stats, soft](const Client &c, bool selected) {
                     const auto at = stats().first.constFind(c.id);
                     const QString shown = at == stats().first.cend() ? QString() : clientDateText(*at);
                     return DeskCell(shown, soft(selected), Type::deskBody.px, Type::deskBody.weight, true);
                 }});
    cols.append({QStringLiteral("bal"), QStringLiteral("יתרה"), st.balWidth, true,
                 [stats](const Client &a, const Client &b) {
                     return stats().balanceOf(a.id) < stats().balanceOf(b.id);
                 },
                 std::nullopt, [stats, complete](const Client &c, bool selected) {
                     const Decimal bal = stats().balanceOf(c.id);
                     // Only a zero balance in an unselected row is muted; amounts and selected
                     // rows keep the table's ink.
                     const std::optional<Color> ink =
                         bal == Decimal() && !selected ? std::optional<Color>(W::c().muted) : std::nullopt;
                     return DeskCell(balanceText(bal, complete()), ink, Type::deskBody.px,
                                     Type::deskBody.weight, true);
                 }});
    return cols;
}

MDeskTable *MClientsList::makeTable()
{
    MDeskTable *t = newTable(QStringLiteral("clients"));
    const ClientsFigures *figures = fig.get();
    // The width used is remembered, so that redraw() can tell when later documents need another
    // one.
    lastWidth = lastNeed(figures->stats());
    const QList<DeskCol<Client>> cols = columns([figures]() -> const ClientStats & { return figures->stats(); },
                                                [figures] { return figures->complete(); }, lastWidth);
    t->setCols(onLines(cols));
    t->setGroup<ClientLine>([](const ClientLine &line) { return firstLetter(line.c().name); });
    t->setOpen<ClientLine>([this](const ClientLine &line, bool newTab) {
        const MScreen target = MScreen::of(MScreen::Kind::client, line.c().id);
        if (newTab)
            router.newTab(target);
        else
            router.go(target);
    });
    t->setMenu<ClientLine, RowAct>([this](const QList<ClientLine> &rows) {
        // The menu is offered for exactly one row; a selection of several gets an empty set of
        // actions.
        if (rows.size() != 1)
            return RowActs();
        return RowActions::client(rows.first().c(), router, app);
    });
    return t;
}

// Shows one of three things: a hint and totals for the shown rows when nothing is picked, one
// client's details and actions, or the sum for several clients. The rows are positions in the full
// list given beside them.
void MClientsList::fillPanel(const QList<Client> &picked, const QList<Client> &all, const QList<qsizetype> &rows)
{
    const ClientsListStyle &st = listStyle();
    const ClientStats &stats = fig->stats();
    // Refilled only when what it shows changes.
    QStringList keyParts;
    // The hash is part of the key so that an edited client refills the panel although its id is
    // the same. The language is in it too, because the panel's texts are made at the time of
    // filling.
    for (const Client &c : picked)
        keyParts.append(c.id + u':' + QString::number(qHash(c)));
    const QString key = keyParts.join(u',') + u'|' + QString::number(rows.size()) + u'|' +
                        QString::number(fig->docs().size()) + u'|' + QString::number(fig->complete()) + u'|' +
                        app.lang();
    if (!panelChanged(key))
        return;
    MDeskPanel *panel = frame()->panel();
    panel->clear();
    if (picked.isEmpty()) {
        auto *title = Kit::text(QStringLiteral("בחרו לקוח כדי לראות את פרטיו"), st.panelHint, W::c().muted);
        title->setMaxLines(0);
        panel->addWidget(title);
        int owing = 0;
        Decimal owed;
        // No balance is known until the documents are read: no client to look at.
        for (const qsizetype i : stats.bal.isEmpty() ? QList<qsizetype>() : rows) {
            const Decimal b = stats.balanceOf(all.at(i).id);
            // Only positive balances count as debt: with 300, -100 and 50, two clients owe 350 in
            // all, and the credit does not lower it.
            if (b > Decimal()) {
                ++owing;
                owed += b;
            }
        }
        panel->addWidget(new MDeskKV(QStringLiteral("לקוחות מוצגים"), QString::number(rows.size())));
        panel->addWidget(new MDeskKV(QStringLiteral("עם יתרת חוב"), QString::number(owing)));
        panel->addWidget(new MDeskKV(QStringLiteral("סך יתרות החוב"), money(owed, u"ILS")));
        auto *hint = Kit::text(QStringLiteral("לחיצה כפולה פותחת את כרטיס הלקוח, ולחיצה ימנית מראה מה אפשר לעשות."), Type::deskSmall, W::c().muted);
        hint->setMaxLines(0);
        panel->addWidget(hint);
        return;
    }
    if (picked.size() == 1) {
        const Client &c = picked.first();
        auto *head = new QWidget;
        auto *row = new QHBoxLayout(head);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(st.panelHeadGap);
        row->addWidget(new MClientBadge(c, st.panelBadge, &AppStores::of(app).feature<ClientsStore>()));
        auto *names = new QVBoxLayout;
        names->setSpacing(st.panelLinesGap);
        auto *name = Kit::text(c.name, st.panelName, W::c().ink, {.verbatim = true});
        name->setMaxLines(2);
        names->addWidget(name);
        names->addWidget(Kit::text(clientInactive(c) ? QStringLiteral("לא פעיל") : QStringLiteral("לקוח פעיל"), st.panelState, W::c().muted));
        row->addLayout(names, 1);
        panel->addWidget(head);

        const Decimal bal = stats.balanceOf(c.id);
        auto *balBox = new QWidget;
        auto *balLines = new QVBoxLayout(balBox);
        balLines->setContentsMargins(0, 0, 0, 0);
        balLines->setSpacing(st.panelLinesGap);
        balLines->addWidget(Kit::text(QStringLiteral("יתרה"), st.balLabel, W::c().muted));
        const QString value = bal == Decimal() ? (fig->complete() ? I18n::t(QStringLiteral("מאוזן")) : QString())
                                               : money(bal, u"ILS");
        balLines->addWidget(Kit::text(value, st.balValue, W::c().ink, {.verbatim = true}));
        panel->addWidget(balBox);

        auto *box = new MDeskKVBox;
        // Details that are empty get no line, so the box lists only what is known about the
        // client.
        const auto line = [box](const QString &k, const QString &v) {
            if (!v.isEmpty())
                box->addWidget(new MDeskKV(k, v));
        };
        line(QStringLiteral("מספר עוסק"), c.taxId);
        line(QStringLiteral("טלפון"), c.phone);
        line(QStringLiteral("אימייל"), c.email);
        line(QStringLiteral("עיר"), c.address.city);
        const auto last = stats.last.constFind(c.id);
        if (last != stats.last.cend())
            line(QStringLiteral("מסמך אחרון"), I18n::t(last->typeName) + QStringLiteral(" | ") + listLastNumber(*last));
        if (const auto first = stats.first.constFind(c.id); first != stats.first.cend())
            line(QStringLiteral("תאריך הצטרפות"), clientDateText(*first));
        panel->addWidget(box);

        // The id is copied because the picked clients live only as long as the current redraw,
        // while the button can be pressed at any later time.
        const QString id = c.id;
        const QPointer<MRouter> to(&router);
        panel->addWidget(new MDeskPanelBtn(QStringLiteral("כרטיס הלקוח"), true, false, Icons::Client(), [to, id] {
            if (to)
                to->go(MScreen::of(MScreen::Kind::client, id));
        }));
        for (const RowAct &act : RowActions::client(c, router, app)) {
            if (act.id == u"clientedit")
                continue;
            panel->addWidget(new MDeskPanelBtn(act.label, false, act.danger, act.icon, act.run));
        }
        return;
    }
    panel->addWidget(Kit::text(I18n::plural(picked.size(), QStringLiteral("נבחר לקוח אחד"), QStringLiteral("נבחרו {0} לקוחות")), st.manyTitle, W::c().ink, {.verbatim = true}));
    // Here credits do count against debts: balances of 300 and -100 give 200, unlike the total for
    // no selection, which adds up debts only.
    Decimal sum;
    for (const Client &c : picked)
        sum += stats.balanceOf(c.id);
    panel->addWidget(new MDeskKV(QStringLiteral("יתרה"), money(sum, u"ILS")));
    panel->addWidget(new MDeskPanelBtn(QStringLiteral("ביטול הבחירה"), false, false, std::nullopt,
                                       [this] { setSel({}); }));
}

void MClientsList::watchLogos()
{
    const bool waiting = logoWaiting(cm->clients());
    // Acts only when the answer changes. A reload that still finds a logo pending comes back here
    // through redraw(), and starting again then would reset the count of reads and make them
    // endless.
    if (logoKey == waiting)
        return;
    logoKey = waiting;
    if (!waiting) {
        tasks.cancel("logos");
        return;
    }
    const QPointer<MClientsList> self(this);
    // The task gets a guarded pointer, so it does not keep the list alive and can see when it is
    // gone.
    tasks.start("logos", [self] { return listLogoReads(self); });
}

// Rebuilds the whole view from the current state and is the common end of the model's signals, the
// figures' signals and the inactive switch. The order matters: the rows are found first, then the
// picked clients among them, and both feed the table, the panel and the tab's line. A picked
// client hidden by the search or the switch is therefore not counted as picked here.
void MClientsList::redraw()
{
    const std::optional<QList<Client>> &all = cm->clients();
    // The shown clients by their places in the list: the table's rows share it.
    const QList<qsizetype> rows = all ? shownClientsAt(*all, query(), withInactive) : QList<qsizetype>();
    const QList<Client> picked = pickedAt(rows);
    searchBox->setVisible(all.has_value());
    toggle->setVisible(all.has_value());
    setCount(rows.size(), all ? all->size() : 0);
    // No clients means either a failed read, shown with a way to try again, or one still under
    // way. An error that comes while clients are already held leaves the list on screen.
    if (!all) {
        if (cm->error())
            showError(*cm->error(), [this] { cm->load(); });
        else
            showLoading();
    } else if (rows.isEmpty()) {
        // The text tells a business with no clients at all from a search or switch that hides all
        // of them.
        showEmpty(all->isEmpty() ? QStringLiteral("עוד אין לקוחות") : QStringLiteral("לא נמצאו לקוחות"));
    } else {
        MDeskTable *t = tableFor([this] { return makeTable(); });
        // The last documents came in or changed kind: the column takes what they need.
        if (const qreal need = lastNeed(fig->stats()); need != lastWidth) {
            lastWidth = need;
            const ClientsFigures *figures = fig.get();
            t->setCols(onLines(columns([figures]() -> const ClientStats & { return figures->stats(); },
                                       [figures] { return figures->complete(); }, lastWidth)));
        }
        QList<ClientLine> lines;
        lines.reserve(rows.size());
        for (const qsizetype i : rows)
            lines.append(ClientLine{*all, i});
        t->setRows(std::move(lines));
        // The selection is set after the rows, so that it is applied to the rows now in the table.
        t->setSel(sel());
    }
    if (all)
        fillPanel(picked, *all, rows);
    // Runs on every redraw, also without clients, so that the reads start or stop with the state
    // just drawn.
    watchLogos();

    // The tab's subtitle, status and actions.
    if (!all) {
        // Without clients there is nothing to report, so the tab's texts are cleared and nothing
        // is published. An empty but loaded list goes on and publishes its zero counts.
        sub.clear();
        status.clear();
        return;
    }
    QString line = I18n::t(QStringLiteral("מוצגים {0}"), {QString::number(rows.size())});
    if (!picked.isEmpty())
        line += QStringLiteral("  ·  ") + I18n::t(QStringLiteral("נבחרו {0}"), {QString::number(picked.size())});
    // As in the table's menu, actions go with a single client only; with none or several picked
    // the set stays empty, while the ids of all picked ones are still passed along.
    RowActs acts;
    if (picked.size() == 1)
        acts = RowActions::client(picked.first(), router, app);
    QStringList ids;
    for (const Client &c : picked)
        ids.append(c.id);
    publish(I18n::plural(all->size(), QStringLiteral("לקוח אחד"), QStringLiteral("{0} לקוחות")), line, acts, ids.join(u','));
}
