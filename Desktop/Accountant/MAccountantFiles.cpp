/*
 * Shows the accountant's client files of one month in a table, with month chips and archive
 * buttons in the bar and a side panel for the selection, the archive's note or the invitation
 * form. The shared AccountantFiles holds the list and the month, and AccountantStore does the
 * loading and sending. Signals from both end in one redraw, which makes the bar anew and updates
 * the table. The panel is rebuilt only when a key made of its inputs changes, so that a form being
 * typed in survives the redraws in between.
 */
#include "Desktop/Accountant/MAccountantFiles.h"

#include "Core/LocalDate.h"
#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/accountant/AccountantStore.h"
#include "Core/ui/accountant/AccountantFiles.h"
#include "Core/ui/accountant/AccountantTexts.h"
#include "Desktop/Accountant/MAccountantChip.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Desk/MDeskBar.h"
#include "Desktop/Desk/MDeskHint.h"
#include "Desktop/Desk/MDeskKVBox.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskPanelHead.h"
#include "Desktop/Desk/MDeskSmallBtn.h"
#include "Desktop/Desk/DeskSort.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskPanelBtn.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QMargins>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>


namespace {

struct FilesStyle
{
    qreal typeWidth = 168;
    qreal incomeWidth = 112;
    qreal expensesWidth = 106;
    qreal vatWidth = 100;
    Type::Face what = Type::deskControl.at(Type::SEMIBOLD);
    Type::Face several = Type::deskHead;
    Type::Face none = Type::deskBody;
    Type::Face note = Type::deskControl;
    Type::Face noteHead = Type::deskControl.at(Type::BOLD);
    int formGap = 12;
    int noteGap = 3;
    int barGap = 8;     // between the bar's month and action buttons
    int noteOuter = 12; // over and under the archive's note
    int buttonGap = 8;
};

const FilesStyle &filesStyle()
{
    static const FilesStyle s;
    return s;
}

// What is missing in red, or "all ready" in green.
QString whatText(const AccountantFile &f)
{
    return accountantWhat(f).value_or(I18n::t(QStringLiteral("הכול מוכן")));
}

const Color &whatColor(const AccountantFile &f)
{
    // Makes the same test as whatText(), so the red goes with missing material and the green with
    // "all ready".
    return accountantWhat(f) ? W::c().danger : W::c().ok;
}

// A file's kind and number where the column has room for both, else its number
// alone (a narrow table in a longer language): the number is what tells two
// files apart, and the side panel names the kind of the file chosen.
// A cell's line, or in its place a shorter text whole when the line has no room.
void paintLineOr(QPainter &p, const QRectF &box, const DeskCellState &state, const QString &line,
                 const QString &shorter, const std::optional<Color> &ink)
{
    const QFont font = Kit::font(Type::deskBody);
    // With a box 100 wide, a line of 130 gives way to the shorter text; with no shorter text the
    // line stays and is elided. A shorter text that is still too wide is elided as well.
    const QString shown = Kit::textWidth(line, font) <= box.width() || shorter.isEmpty() ? line : shorter;
    p.setFont(font);
    p.setPen(ink ? QColor(*ink) : state.ink);
    // The side is already chosen from state.rtl; AlignAbsolute keeps Qt from mirroring it a second
    // time in a right-to-left layout.
    const int align = int((state.rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    Kit::drawLine(p, box, align, Kit::elide(shown, font, box.width()));
}

// Exempt dealers sort before every VAT amount (as the least amount there is).
bool byVat(const AccountantFileRow &a, const AccountantFileRow &b)
{
    // Two exempt files compare false both ways, so they count as equal, as a sort needs. An exempt
    // file comes before an amount of -500 too.
    if (accountantExempt(a.v) || accountantExempt(b.v))
        return accountantExempt(a.v) && !accountantExempt(b.v);
    return a.v.vatDue < b.v.vatDue;
}

void clearBox(QWidget *box)
{
    // The layout itself stays for the next filling. takeAt() hands over the item, which has to be
    // deleted apart from its widget.
    QLayout *l = box->layout();
    while (QLayoutItem *item = l->takeAt(0)) {
        Kit::discard(item->widget());
        delete item;
    }
}

} // namespace

MAccountantFiles::MAccountantFiles(AppModel &app, MRouter &router, QWidget *parent)
    : MDeskPage(router, MScreen(MScreen::Kind::cpafiles).title(), parent), app(app),
      store(AppStores::of(app).feature<AccountantStore>()), m(AccountantFiles::shared())
{
    setObjectName(QStringLiteral("MAccountantFiles"));
    months = new QWidget;
    auto *monthRow = new QHBoxLayout(months);
    monthRow->setContentsMargins(0, 0, 0, 0);
    monthRow->setSpacing(filesStyle().barGap);
    actions = new QWidget;
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(filesStyle().barGap);
    frame()->bar()->addWidget(months);
    addStretch();
    frame()->bar()->addWidget(actions);
    // The bar is a widget of its own, so its change of width reaches this page only through the
    // filter, and the archive labels depend on that width.
    frame()->bar()->installEventFilter(this);
    shownMonth = m.month();
    connect(&m, &AccountantFiles::changed, this, [this] {
        // The selection belongs to the list of one month. It is dropped before the redraw, so the
        // panel does not open on a file picked in the month before.
        if (m.month() != shownMonth) {
            shownMonth = m.month();
            setSel({});
        }
        redraw();
    });
    // The archive buttons get their busy state when they are made, so a change of it needs the bar
    // drawn again.
    connect(&store, &AccountantStore::busyChanged, this, [this] { redraw(); });
    AppChanges::of(app).onChange(this, {ACCOUNTANT_ROOT}, [this] { store.load(); });
    redraw();
}

MAccountantFiles::~MAccountantFiles()
{
    // Both objects live on after the page. Cut off here, they can't call redraw() while the page's
    // members are being destroyed.
    m.disconnect(this);
    store.disconnect(this);
}

MField *MAccountantFiles::nameField() const
{
    // Null until the invitation form has been built.
    return nameBox.data();
}

MField *MAccountantFiles::emailField() const
{
    return emailBox.data();
}

void MAccountantFiles::showEvent(QShowEvent *event)
{
    MDeskPage::showEvent(event);
    store.load();
}

bool MAccountantFiles::eventFilter(QObject *watched, QEvent *event)
{
    // Only looks at the event: the resize still goes on to the bar through the base class.
    if (watched == frame()->bar() && event->type() == QEvent::Resize)
        fitParts();
    return MDeskPage::eventFilter(watched, event);
}

QList<DeskCol<AccountantFileRow>> MAccountantFiles::columns()
{
    const FilesStyle &st = filesStyle();
    // On a selected row every colour passed here gives way to white.
    const auto light = [](bool selected, const Color &c) -> std::optional<Color> {
        return selected ? std::optional<Color>(W::c().white) : std::optional<Color>(c);
    };
    const auto figure = [](const Decimal &d) {
        return DeskCell(money(d, u"ILS"), std::nullopt, Type::deskBody.px, Type::deskBody.weight, true);
    };
    QList<DeskCol<AccountantFileRow>> cols;
    // Each column carries its key, its title, its width if fixed, an order where it has one, and
    // the function that makes a cell. The columns of kind and of missing material pass {} for the
    // order.
    cols.append({QStringLiteral("name"), QStringLiteral("העסק"), std::nullopt, false,
                 deskByName<AccountantFileRow>([](const AccountantFileRow &r) { return r.v.name; }), std::nullopt,
                 [](const AccountantFileRow &r, bool) {
                     return DeskCell(r.v.name, std::nullopt, Type::deskBody.px, Type::SEMIBOLD);
                 }});
    cols.append({QStringLiteral("type"), QStringLiteral("סוג ומספר"), st.typeWidth, false, {}, std::nullopt,
                 [light](const AccountantFileRow &r, bool selected) {
                     DeskCell cell(accountantTypeLine(r.v), light(selected, W::c().sub));
                     // The painter is kept in the cell and runs after this function has returned,
                     // so it holds copies; a reference to `cell` would dangle. In a narrow column
                     // the tax number alone is shown.
                     cell.paint = [line = cell.text, number = r.v.taxId, ink = cell.ink](
                                      QPainter &p, const QRectF &box, const DeskCellState &state) {
                         paintLineOr(p, box, state, line, number, ink);
                     };
                     return cell;
                 }});
    cols.append({QStringLiteral("income"), QStringLiteral("מחזור לפי חשבוניות"), st.incomeWidth, true,
                 [](const AccountantFileRow &a, const AccountantFileRow &b) { return a.v.income < b.v.income; }, std::nullopt,
                 [figure](const AccountantFileRow &r, bool) { return figure(r.v.income); }});
    cols.append({QStringLiteral("expenses"), QStringLiteral("הוצאות לפני מע״מ"), st.expensesWidth, true,
                 [](const AccountantFileRow &a, const AccountantFileRow &b) { return a.v.expenses < b.v.expenses; }, std::nullopt,
                 [figure](const AccountantFileRow &r, bool) { return figure(r.v.expenses); }});
    cols.append({QStringLiteral("vat"), QStringLiteral("מע״מ לתשלום"), st.vatWidth, true, byVat, std::nullopt,
                 [light](const AccountantFileRow &r, bool selected) {
                     // The dash stands for "no VAT", not for zero, and byVat() sorts these rows
                     // apart from the amounts to match.
                     if (accountantExempt(r.v))
                         return DeskCell(QStringLiteral("—"), light(selected, W::c().muted));
                     return DeskCell(money(r.v.vatDue, u"ILS"), light(selected, W::c().ink), Type::deskBody.px,
                                     Type::deskBody.weight, true);
                 }});
    cols.append({QStringLiteral("what"), QStringLiteral("מה חסר"), std::nullopt, false, {}, std::nullopt,
                 [light](const AccountantFileRow &r, bool selected) {
                     DeskCell cell(whatText(r.v), light(selected, whatColor(r.v)));
                     // A ready file has no brief text; the empty string makes paintLineOr() keep
                     // the full line and elide it if needed.
                     cell.paint = [line = cell.text, brief = accountantWhatBrief(r.v).value_or(QString()), ink = cell.ink](
                                      QPainter &p, const QRectF &box, const DeskCellState &state) {
                         paintLineOr(p, box, state, line, brief, ink);
                     };
                     return cell;
                 },
                 // What is missing, in full when the column shows it short; nothing when all is ready.
                 [](const AccountantFileRow &r) { return accountantWhat(r.v).value_or(QString()); }});
    return cols;
}

QList<AccountantFile> MAccountantFiles::picked() const
{
    // Stays empty until the list is loaded, even if ids are selected already.
    QList<AccountantFile> out;
    if (!m.loaded())
        return out;
    const QSet<QString> picks = sel();
    // Going through the list gives the files in list order, whatever the order of picking, and
    // passes over selected ids that are no longer in it.
    for (const AccountantFile &f : m.files()) {
        if (picks.contains(f.id))
            out.append(f);
    }
    return out;
}

void MAccountantFiles::open(const AccountantFile &file, bool newTab)
{
    // The month goes into the screen, so the page opened belongs to the month shown at the click.
    const MScreen screen = MScreen::cpafile(file.id, m.month());
    if (newTab)
        router.newTab(screen);
    else
        router.go(screen);
}

MDeskTable *MAccountantFiles::makeTable()
{
    MDeskTable *t = newTable(QStringLiteral("cpafiles"));
    t->setCols(columns());
    t->setOpen<AccountantFileRow>([this](const AccountantFileRow &r, bool newTab) { open(r.v, newTab); });
    struct Act
    {
        QString label;
        bool danger = false;
        std::function<void()> run;
    };
    t->setMenu<AccountantFileRow, Act>([this](const QList<AccountantFileRow> &rows) {
        QList<Act> acts;
        // The entries open one file, so no row or several rows get an empty menu.
        if (rows.size() != 1)
            return acts;
        // A copy, since the entries run after `rows` is gone.
        const AccountantFile f = rows.first().v;
        acts.append({I18n::t(QStringLiteral("פתיחה")), false, [this, f] { open(f, false); }});
        acts.append({I18n::t(QStringLiteral("פתיחה בלשונית חדשה")), false, [this, f] { open(f, true); }});
        return acts;
    });
    return t;
}

void MAccountantFiles::redraw()
{
    redrawBar();
    const bool shown = m.loaded() && !m.files().isEmpty();
    // The loaded cases are tested before the error, so a list that is there stays on screen when
    // an error is set as well. Only without a list does the page show the error or the loading
    // state.
    if (m.loaded() && m.files().isEmpty()) {
        showEmpty(QStringLiteral("עוד אין תיקים. כשבעל עסק מזמין אותך ב-Pelvo, העסק מופיע כאן."));
    } else if (m.loaded()) {
        QList<AccountantFileRow> rows;
        rows.reserve(m.files().size());
        for (const AccountantFile &f : m.files())
            rows.append({f.id, f});
        MDeskTable *t = tableFor([this] { return makeTable(); });
        t->setRows(rows);
        // Set after the rows, since the selection names them by their ids.
        t->setSel(sel());
    } else if (m.err()) {
        showError(*m.err(), [this] { store.load(); });
    } else {
        showLoading();
    }
    fillPanel(picked());
    // The panel's key leaves out the busy state, so a running invitation does not rebuild the
    // form; the spinner is set on the existing button instead. There is no button before the form
    // was first built.
    if (send)
        send->setBusy(store.isBusy(QString::fromLatin1(AccountantStore::INVITE_KEY)));
    // The count is given only for a list with files in it; the empty, error and loading states
    // pass none.
    publish(shown ? std::optional<QString>(I18n::plural(m.files().size(), QStringLiteral("תיק אחד"), QStringLiteral("{0} תיקים")))
                  : std::nullopt,
            std::nullopt, std::nullopt, QString());
}

void MAccountantFiles::redrawBar()
{
    // Both rows are emptied and filled anew at each redraw, so the chips and buttons never have to
    // follow a change of state themselves.
    clearBox(months);
    clearBox(actions);
    const QStringList now = accountantMonthsNow(israelToday());
    for (const QString &month : now) {
        months->layout()->addWidget(new MAccountantChip(accountantMonthName(month, true), m.month() == month, MAccountantChip::Look::month,
                                                 [this, month] { store.pick(month); }));
    }
    // With chips for March and February and November picked, the last chip shows November and is
    // chosen. With a month of the chips, or none yet, it shows the general label.
    const bool older = !m.month().isEmpty() && !now.contains(m.month());
    // Gets no action here: the handler below needs the chip itself to place the menu under it.
    auto *olderChip = new MAccountantChip(older ? accountantMonthName(m.month(), true) : I18n::t(QStringLiteral("חודש קודם")),
                                   older, MAccountantChip::Look::older, {});
    olderChip->setObjectName(QStringLiteral("olderMonths"));
    // The spoken name stays the same when the chip's title turns into a month, which the chip then
    // gives as its value.
    Kit::speak(olderChip, QStringLiteral("חודש קודם"));
    connect(olderChip, &QAbstractButton::clicked, this, [this, olderChip] {
        QMenu *menu = olderMenu();
        // Each click makes a new menu whose parent is the page; without this they would pile up
        // until the page closes. popup() returns at once, so the menu can't be deleted here
        // either.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(olderChip->mapToGlobal(QPoint(0, olderChip->height())));
    });
    months->layout()->addWidget(olderChip);
    // The buttons listed were just discarded with the row, so the list starts over.
    partButtons.clear();
    if (m.loaded() && !m.files().isEmpty()) {
        const QList<AccountantZipPart> parts = accountantZipParts(int(m.files().size()), ACCOUNTANT_ZIP_PER);
        for (const AccountantZipPart &part : parts) {
            const int n = part.part;
            const int count = int(parts.size());
            const QString full = accountantZipLabel(part, count, m.month());
            // The busy state is asked for each part by its own key, so a download that is running
            // gets its spinner back on the new button.
            auto *b = new MDeskSmallBtn(full, std::nullopt, true, store.isBusy(AccountantStore::zipKey(n)),
                                        [this, n, count] { zip(n, count); });
            b->setObjectName(AccountantStore::zipKey(n));
            actions->layout()->addWidget(b);
            // Both labels are kept, so fitParts() can switch between them on a resize without
            // making the buttons again.
            partButtons.append({b, full, accountantZipBriefLabel(part, count, m.month())});
        }
    }
    // While the form is open its own back button closes it, so the bar does not offer to open it
    // again.
    if (!m.inviteOpen()) {
        auto *invite = new MDeskSmallBtn(QStringLiteral("הזמנת לקוח ל-Pelvo"), std::nullopt, false, false,
                                         [this] { m.setInviteOpen(true); });
        invite->setObjectName(QStringLiteral("inviteClient"));
        actions->layout()->addWidget(invite);
    }
    // Comes last because it measures every control of both rows, the invitation button included.
    fitParts();
}

void MAccountantFiles::fitParts()
{
    // The parts' whole labels while the bar holds them beside the rest with room
    // for a part's spinner (a longer language, a narrower window), else the part
    // numbers alone, the range in the tooltip: a bar with too little room squeezes
    // its buttons, and a title runs under the spinner of the part downloading.
    if (partButtons.isEmpty())
        return;
    // The whole labels go in before measuring. Left at the short ones from a narrower bar, the row
    // would measure too small and the long labels would come back without room.
    for (const PartButton &p : std::as_const(partButtons)) {
        if (p.button)
            p.button->setTitle(p.full);
    }
    // Measured from the controls themselves: the ones just made are not shown
    // yet, and a layout leaves out what is hidden.
    const auto rowWidth = [](const QLayout *row) {
        const QMargins pad = row->contentsMargins();
        int w = pad.left() + pad.right();
        int n = 0;
        for (int i = 0; i < row->count(); ++i) {
            if (const QWidget *control = row->itemAt(i)->widget()) {
                w += control->sizeHint().width();
                ++n;
            }
        }
        // Controls of 80, 90 and 100 with a spacing of 8 take 270 + 16 = 286. The max() keeps an
        // empty row at 0 gaps instead of minus one.
        return w + std::max(0, n - 1) * row->spacing();
    };
    MDeskBar *bar = frame()->bar();
    const QMargins barPad = bar->row()->contentsMargins();
    // With margins of 12 on both sides, rows of 286 and 400, a spacing of 8 and a growth of 20,
    // the need is 738: a bar of 738 keeps the whole labels and one of 737 gets the short ones. The
    // growth is counted once, for one spinner.
    const int need = barPad.left() + barPad.right() + rowWidth(months->layout()) + bar->row()->spacing()
                     + rowWidth(actions->layout()) + MDeskSmallBtn::busyGrowth();
    const bool room = need <= bar->width();
    for (const PartButton &p : std::as_const(partButtons)) {
        if (!p.button)
            continue;
        p.button->setTitle(room ? p.full : p.brief);
        p.button->setToolTip(room ? QString() : p.full);
        // A reader hears the whole label even while the button shows the short one.
        p.button->setAccessibleName(p.full);
    }
}

QMenu *MAccountantFiles::olderMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("olderMenu"));
    for (const QString &month : accountantMonthsBack(israelToday())) {
        QAction *a = menu->addAction(accountantMonthName(month, true));
        a->setData(month);
        a->setCheckable(true);
        // Ticks the month on show, if it is among the older ones.
        a->setChecked(month == m.month());
        connect(a, &QAction::triggered, this, [this, month] { store.pick(month); });
    }
    return menu;
}

void MAccountantFiles::zip(int part, int parts)
{
    store.zip(part, parts, FilePanels::taskSaver(this));
}

void MAccountantFiles::fillPanel(const QList<AccountantFile> &chosen)
{
    QStringList ids;
    // The hash of the content stands beside the id, so new figures for the same file change the
    // key and the panel is drawn again.
    for (const AccountantFile &f : chosen)
        ids.append(f.id + u':' + QString::number(qHash(f)));
    const auto note = m.zipNote();
    // While the form is open the key has "invite" in place of the selection, so picking another
    // row does not rebuild the form under the user's hands. A new month, count, note or language
    // still does; the typed text then comes back from cName and cEmail.
    const QString key = (m.inviteOpen() ? QStringLiteral("invite") : ids.join(u','))
                        + u'|' + QString::number(m.loaded()) + u'|' + QString::number(m.files().size()) + u'|'
                        + m.month() + u'|' + (note ? QString::number(qHash(note->left)) + note->month : QString())
                        + u'|' + I18n::lang();
    // Nothing the panel shows has changed: it stays as it is, with its focus and cursor.
    if (!panelChanged(key))
        return;
    MDeskPanel *panel = frame()->panel();
    panel->clear();
    // The form takes the panel alone, without the archive's note or the selection.
    if (m.inviteOpen()) {
        fillInvite();
        return;
    }
    // A note speaks of one month's archive, so it is left out while another month is shown. It
    // stands above whatever the selection adds.
    if (note && note->month == m.month())
        fillZipNote();
    const FilesStyle &st = filesStyle();
    if (chosen.size() == 1) {
        fillOne(chosen.first());
    } else if (chosen.size() > 1) {
        panel->addWidget(Kit::text(I18n::plural(chosen.size(), QStringLiteral("נבחר תיק אחד"), QStringLiteral("נבחרו {0} תיקים")),
                                   st.several, W::c().ink, {.verbatim = true}));
    } else if (m.loaded() && !m.files().isEmpty()) {
        panel->addWidget(Kit::text(QStringLiteral("בחרו תיק כדי לראות את פרטיו"), st.none, W::c().muted, {.lines = 0}));
        panel->addWidget(new MDeskHint(QStringLiteral("לחיצה כפולה פותחת את התיק.")));
    }
}

void MAccountantFiles::fillOne(const AccountantFile &f)
{
    MDeskPanel *panel = frame()->panel();
    panel->addWidget(new MDeskPanelHead(f.name, accountantTypeLine(f), Icons::Briefcase()));
    panel->addWidget(Kit::text(whatText(f), filesStyle().what, whatColor(f), {.verbatim = true, .lines = 0}));
    auto *box = new MDeskKVBox;
    box->addWidget(new MDeskKV(QStringLiteral("מחזור לפי חשבוניות"), money(f.income, u"ILS")));
    box->addWidget(new MDeskKV(QStringLiteral("הוצאות לפני מע״מ"), money(f.expenses, u"ILS")));
    if (!accountantExempt(f))
        box->addWidget(new MDeskKV(QStringLiteral("מע״מ לתשלום"), money(f.vatDue, u"ILS")));
    panel->addWidget(box);
    // The two-month period under the figures: the line has no room for it.
    if (const auto period = accountantVatPeriod(f); period && !accountantExempt(f))
        panel->addWidget(Kit::text(I18n::t(QStringLiteral("מע״מ לתשלום")) + QStringLiteral(", ") + *period,
                                   filesStyle().note, W::c().muted, {.verbatim = true, .lines = 0}));
    // The button keeps only the id and reads the month at the click. The two belong together
    // because a change of month clears the selection and changes the panel's key.
    const QString id = f.id;
    auto *openBtn = new MDeskPanelBtn(QStringLiteral("פתיחת התיק"), true, false, Icons::Briefcase(),
                                      [this, id] { router.go(MScreen::cpafile(id, m.month())); });
    openBtn->setObjectName(QStringLiteral("openFile"));
    panel->addWidget(openBtn);
}

void MAccountantFiles::fillZipNote()
{
    const FilesStyle &st = filesStyle();
    // Needs a note to be there: fillPanel() calls this only after testing for one.
    const AccountantZipNote &note = *m.zipNote();
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("zipNote"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, st.noteOuter, 0, st.noteOuter);
    col->setSpacing(st.noteGap);
    col->addWidget(Kit::text(accountantZipNoteHeading(note), st.noteHead, W::c().ink, {.verbatim = true, .lines = 0}));
    for (const QString &line : accountantZipNoteLines(note))
        col->addWidget(Kit::text(line, st.note, W::c().ink, {.verbatim = true, .lines = 0}));
    // The list's file in the archive keeps the name the service gives it, in
    // every language; the sentence around it is translated.
    col->addWidget(Kit::text(I18n::t(QStringLiteral("הרשימה נמצאת גם בקובץ ״{0}״."),
                                     {shownFileName(QStringLiteral("מה לא נכנס.txt"))}),
                             st.note, W::c().ink, {.verbatim = true, .lines = 0}));
    frame()->panel()->addWidget(box);
}

void MAccountantFiles::fillInvite()
{
    const FilesStyle &st = filesStyle();
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("inviteForm"));
    auto *col = new QVBoxLayout(form);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(st.formGap);
    col->addWidget(Kit::text(QStringLiteral("הלקוח מקבל מייל עם קישור ל-Pelvo. כשהוא פותח את העסק, את/ה כבר מחובר/ת אליו."),
                             Type::deskControl, W::c().sub, {.lines = 0}));
    nameBox = new MField(QStringLiteral("השם של הלקוח"));
    // Filled before the signal is connected, so putting the text back is not taken for typing.
    // From then on each change is stored in the page, which outlives the field.
    nameBox->setText(cName);
    connect(nameBox, &MField::textChanged, this, [this](const QString &t) { cName = t; });
    col->addWidget(nameBox);
    emailBox = new MField(QStringLiteral("המייל של הלקוח"));
    // An address is read left to right, also in a right-to-left form.
    emailBox->setLtr(true);
    emailBox->setText(cEmail);
    connect(emailBox, &MField::textChanged, this, [this](const QString &t) { cEmail = t; });
    col->addWidget(emailBox);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(st.buttonGap);
    // Kept in a member so that redraw() can reach it between two buildings of the form.
    send = new MBtn(QStringLiteral("שליחת הזמנה"), MBtnKind::blue, [this] { inviteClient(); });
    send->setObjectName(QStringLiteral("sendInvite"));
    // The form may be rebuilt while an invitation is on its way, for example after a change of
    // language.
    send->setBusy(store.isBusy(QStringLiteral("invite")));
    buttons->addWidget(send);
    auto *back = new MBtn(QStringLiteral("חזרה"), MBtnKind::grey, [this] { m.setInviteOpen(false); });
    back->setObjectName(QStringLiteral("inviteBack"));
    buttons->addWidget(back);
    buttons->addStretch(1);
    col->addLayout(buttons);
    frame()->panel()->addWidget(form);
    // The name takes the keyboard once the form is on screen.
    QTimer::singleShot(0, nameBox.data(), [box = nameBox] {
        if (box && box->edit())
            box->edit()->setFocus();
    });
}

void MAccountantFiles::inviteClient()
{
    // The answer may come after the page was closed; the guard is null then and nothing is
    // touched.
    const QPointer<MAccountantFiles> self(this);
    store.inviteClient(cName, cEmail, [self](AccountantStore::Invite outcome) {
        if (!self)
            return;
        // Without a usable address the form stays as typed and the keyboard goes to the field to
        // fill in. The fields may be gone by now, hence the tests.
        if (outcome == AccountantStore::Invite::noEmail && self->emailBox && self->emailBox->edit())
            self->emailBox->edit()->setFocus();
        if (outcome == AccountantStore::Invite::sent) {
            self->cName.clear();
            self->cEmail.clear();
            // Clearing the two strings does not change the fields on screen, and the panel's key
            // holds neither of them. With the key forgotten, the redraw builds the form again, now
            // empty, even though it is still open.
            self->forgetPanel();
            self->redraw();
        }
    });
}
