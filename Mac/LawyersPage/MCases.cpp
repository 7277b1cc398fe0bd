/*
 * Builds the page as a fresh widget tree from the model's present state, and replaces that tree
 * whenever the model signals a change. Showing the page asks the model to load; the controls call
 * the model or the router and change no other widget themselves. A widget made here therefore
 * reads its data once, while it is built. The table alone is built over several turns of the event
 * loop, with each queued batch tied to the card it fills.
 */
#include "Mac/LawyersPage/MCases.h"

#include "Core/data/I18n.h"
#include "Core/data/models/Business.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/cases/CaseRules.h"
#include "Core/ui/cases/CaseTexts.h"
#include "Core/ui/cases/CasesModel.h"
#include "Core/ui/cases/CasesStore.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/MAmount.h"
#include "Mac/Components/MBtn.h"
#include "Mac/Components/MCard.h"
#include "Mac/Components/MError.h"
#include "Mac/Components/MHandButton.h"
#include "Mac/Components/MLoading.h"
#include "Mac/Components/MPage.h"
#include "Mac/Components/MRowButton.h"
#include "Mac/Components/MRowLine.h"
#include "Mac/Components/MSelect.h"
#include "Mac/Components/MText.h"
#include "Mac/Components/MTh.h"
#include "Mac/LawyersPage/MLw.h"
#include "Mac/LawyersPage/MLwTimerBar.h"
#include "Mac/Palette.h"
#include "Mac/Shell/MRouter.h"
#include "Mac/Shell/MScreen.h"
#include "Shared/Icons.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The table's fixed columns take 718, its eight gaps 64 and the two sides 36, so 818 is used
// before the stretching client column gets any width. Widening a column takes that space from the
// client's name.
struct CasesStyle
{
    int gap = 16;
    int barGap = 10;
    int filterWidth = 220;
    int figGap = 12;
    qreal cardPad = 22;
    Type::Face cardTitle = Type::headline;
    Type::Face cardText = Type::caption;
    int side = 18;
    int headHeight = 38;
    int rowHeight = 54;
    int cellGap = 8;
    int numberWidth = 110;
    int kindWidth = 110;
    int feeWidth = 84;
    int costsWidth = 92;
    int waitingWidth = 74;
    int trustWidth = 92;
    int statusWidth = 124;
    // Must equal the play button's side, 32 in LwStyle: the heading and the rows without a button
    // reserve this width instead.
    int clockWidth = 32;
    Type::Face client = Type::control;
    Type::Face what{10.54, Type::REGULAR};
    Type::Face cell = Type::caption;
    qreal amount = 14.9;
    qreal closedOpacity = 0.6;
    int suggestGap = 14;
    int clientWidth = 220;
    int docsWidth = 190;
    int openWidth = 70;
    Type::Face suggestHead{10.625, Type::REGULAR};
    Type::Face suggestName = Type::small;
    Type::Face suggestText = Type::small.at(Type::REGULAR);
};

const CasesStyle &casesStyle()
{
    static const CasesStyle s;
    return s;
}

// A cell of a fixed width holding w, which fills it.
QWidget *fixedCell(QWidget *w, int width)
{
    // Each row has a layout of its own, so only equal fixed widths keep the cells of all rows
    // under their headings.
    auto *cell = new QWidget;
    cell->setFixedWidth(width);
    auto *box = new QHBoxLayout(cell);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(w);
    return cell;
}

// "—" in the faint colour, for an empty cell.
QWidget *dash(int width)
{
    return fixedCell(Kit::text(QStringLiteral("—"), casesStyle().cell, W::c().muted, {.verbatim = true}), width);
}

// The stretch takes the spare width, so the chip keeps its own size at the leading edge; in
// fixedCell the widget fills the cell.
QWidget *chipCell(const QString &text, MLwTone tone, int width)
{
    auto *cell = new QWidget;
    cell->setFixedWidth(width);
    auto *box = new QHBoxLayout(cell);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new MLwChip(text, tone));
    box->addStretch(1);
    return cell;
}

QWidget *amountCell(const Decimal &value, int width)
{
    auto *cell = new QWidget;
    cell->setFixedWidth(width);
    auto *box = new QHBoxLayout(cell);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new MAmount(mlwShek(value), casesStyle().amount, Type::REGULAR, W::c().ink));
    box->addStretch(1);
    return cell;
}

} // namespace

// The page must exist before redraw fills it, so redraw comes last. It runs before the first load
// from showEvent: a model that has neither a page nor an error yet gives the spinner.
MCases::MCases(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), router(router), m(new CasesModel(app))
{
    setObjectName(QStringLiteral("MCases"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen(MScreen::Kind::cases).title(), this);
    page->setShowNew(true);
    box->addWidget(page);
    new MLwStillHost(app, this);
    connect(m.get(), &CasesModel::changed, this, &MCases::redraw);
    redraw();
}

// The member m is destroyed after this body but before the QWidget base, which would drop the
// connection only later. Cutting it here keeps a last changed signal from running redraw on a page
// being taken down.
MCases::~MCases()
{
    m->disconnect(this);
}

void MCases::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m->load();
}

// The change can start in a control of the old tree, such as the filter, whose handler is then
// still on the stack. Deleting the tree at once would destroy that control under its own call, so
// deleteLater leaves it to the event loop. Hiding and unparenting take the old tree off the page
// meanwhile.
void MCases::redraw()
{
    if (QWidget *old = page->content()) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    page->setContent(content());
}

QWidget *MCases::content()
{
    auto *col = new QWidget;
    auto *box = new QVBoxLayout(col);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(casesStyle().gap);
    box->addWidget(bar());
    // The timer comes from the shared store, not from the list, so the clock bar shows while the
    // list is loading too.
    if (const auto &timer = app.cases().shared().timer())
        box->addWidget(new MLwTimerBar(app, *timer, [this] { m->stopTimer(); }));
    box->addWidget(main());
    box->addStretch(1);
    return col;
}

QWidget *MCases::bar()
{
    const CasesStyle &st = casesStyle();
    auto *w = new QWidget;
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(st.barGap);
    // Without a page the list is empty and both counts read 0. Closed is found by subtraction: of
    // 12 cases with 9 open, the options show 9 and 3, whichever filter is chosen.
    const QList<LegalCase> all = m->page() ? m->page()->cases : QList<LegalCase>();
    const qsizetype open = casesOpen(all);
    QList<MSelect::Option> options{
        {QStringLiteral("open"), I18n::t(QStringLiteral("פתוחים ({0})"), {QString::number(open)})},
        {QStringLiteral("closed"), I18n::t(QStringLiteral("סגורים ({0})"), {QString::number(all.size() - open)})},
        {QStringLiteral("all"), QStringLiteral("הכול")}};
    auto *filter = new MSelect(std::nullopt, options);
    filter->setObjectName(QStringLiteral("casesFilter"));
    filter->setFixedWidth(st.filterWidth);
    // Set before the connection below, so filling in the present filter can't reach setFilter and
    // start another redraw inside this one.
    filter->setValue(m->filter());
    connect(filter, &MSelect::valueChanged, this, [this](const QString &key) { m->setFilter(key); });
    line->addWidget(filter);
    line->addStretch(1);
    auto *book = new MBtn(QStringLiteral("ספר פיקדונות"), MBtnKind::grey,
                          [this] { router.go(MScreen(MScreen::Kind::caseTrust)); });
    book->setObjectName(QStringLiteral("trustBook"));
    book->setSmall(true);
    line->addWidget(book);
    if (m->canDraft()) {
        auto *add = new MBtn(QStringLiteral("תיק חדש"), MBtnKind::blue, [this] {
            // Called before the route changes, so that whatever startingNew prepares is in place
            // when the form opens.
            m->startingNew();
            router.go(MScreen::caseForm(QString()));
        });
        add->setObjectName(QStringLiteral("newCase"));
        add->setSmall(true);
        add->setIcon(Icons::Plus());
        line->addWidget(add);
    }
    return w;
}

// A page in hand wins over an error, so an error beside loaded cases leaves the list on screen;
// with neither there is the spinner. Emptiness is judged on the whole list, not the filtered one:
// three closed cases under the open filter still get the table, with its own empty line, not the
// empty card.
QWidget *MCases::main()
{
    if (const auto &p = m->page()) {
        if (p->cases.isEmpty()) {
            if (m->suggestions() && !m->suggestions()->isEmpty())
                return suggestCard();
            return emptyCard();
        }
        auto *w = new QWidget;
        auto *col = new QVBoxLayout(w);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(casesStyle().gap);
        col->addWidget(figs(*p));
        col->addWidget(table());
        return w;
    }
    if (m->error())
        return new MError(*m->error());
    return new MLoading;
}

// The totals come ready from the page; nothing is summed here. While no business is known, exempt
// is false and the first tile gets the tax receipt note.
QWidget *MCases::figs(const CasesPage &p)
{
    const bool exempt = app.business() && app.business()->entityType == u"osek_patur";
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("casesFigs"));
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(casesStyle().figGap);
    line->addWidget(mlwFig(I18n::t(QStringLiteral("שכר טרחה לחיוב")), mlwShek(p.unbilled), W::c().ink,
                           I18n::t(exempt ? QStringLiteral("הכנסה · קבלה") : QStringLiteral("הכנסה · מס-קבלה"))));
    line->addWidget(mlwFig(I18n::t(QStringLiteral("ממתין לתשלום")), mlwShek(p.waiting), W::c().ink,
                           p.late > Decimal() ? std::optional<QString>(lwFill(QStringLiteral("מתוכם {0} באיחור"),
                                                                             mlwShek(p.late)))
                                              : std::nullopt));
    line->addWidget(mlwFig(I18n::t(QStringLiteral("החזר אגרות והוצאות")), mlwShek(p.costs), W::lw().LW_PASS_INK,
                           I18n::t(QStringLiteral("קבלה בלבד · ללא מס"))));
    line->addWidget(mlwFig(I18n::t(QStringLiteral("מוחזק בנאמנות")), mlwShek(p.trust), W::lw().LW_TRUST_INK,
                           I18n::t(QStringLiteral("כספי לקוחות"))));
    return w;
}

// The heading repeats the layout of row: the same side margin, gap, widths and column order, with
// the stretch on the first. A change to one needs the same change in the other.
QWidget *MCases::table()
{
    const CasesStyle &st = casesStyle();
    auto *card = new MCard(0);
    card->setObjectName(QStringLiteral("casesTable"));
    auto *head = new QWidget;
    head->setFixedHeight(st.headHeight);
    head->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *line = new QHBoxLayout(head);
    line->setContentsMargins(st.side, 0, st.side, 0);
    line->setSpacing(st.cellGap);
    line->addWidget(new MTh(QStringLiteral("תיק ולקוח"), true), 1);
    const std::pair<const char16_t *, int> cols[] = {
        {u"מספר תיק", st.numberWidth},  {u"חיוב", st.kindWidth},       {u"שכר טרחה", st.feeWidth},
        {u"אגרות להחזר", st.costsWidth}, {u"ממתין", st.waitingWidth},   {u"בנאמנות", st.trustWidth},
        {u"מצב", st.statusWidth},        {u"", st.clockWidth}};
    for (const auto &[title, width] : cols)
        line->addWidget(fixedCell(new MTh(QString::fromUtf16(title), true), width));
    card->addWidget(head);
    // The page's own list, shared, never copied case by case: a long list draws
    // its first rows at once.
    const QList<LegalCase> all = m->page() ? m->page()->cases : QList<LegalCase>();
    const QString filter = m->filter();
    const bool none = std::none_of(all.begin(), all.end(), [&](const LegalCase &c) { return casePasses(c, filter); });
    if (none) {
        card->addWidget(new MRowLine);
        auto *empty = Kit::text(QStringLiteral("אין תיקים כאן"), st.cardText, W::c().muted);
        empty->setObjectName(QStringLiteral("noCases"));
        empty->setContentsMargins(st.side, st.side, st.side, st.side);
        card->addWidget(empty);
    }
    appendRows(card, all, 0);
    return card;
}

// A `from` of 0 marks the first batch. The limit counts rows made, not cases looked at, so cases
// the filter rejects don't use it up: 500 passing cases come as 16, 200, 200 and 84.
void MCases::appendRows(MCard *card, const QList<LegalCase> &all, qsizetype from)
{
    // The first screenful at once, the rest in batches on the next turns of the
    // loop, so that a long list draws its first frame without waiting for all.
    const QString filter = m->filter();
    qsizetype left = from == 0 ? FIRST_ROWS : LATER_ROWS;
    qsizetype i = from;
    for (; i < all.size() && left > 0; ++i) {
        if (casePasses(all[i], filter)) {
            card->addWidget(row(all[i]));
            --left;
        }
    }
    // The card is the timer's context, so a batch queued for a deleted card is dropped. The
    // captured list shares its data and keeps this snapshot alive if the model's page is replaced,
    // so i stays a valid index. If only rejected cases remain, the extra turn adds nothing.
    if (i < all.size())
        QTimer::singleShot(0, card, [this, card, all, i] { appendRows(card, all, i); });
}

QWidget *MCases::row(const LegalCase &c)
{
    const CasesStyle &st = casesStyle();
    auto *button = new MRowButton(0, W::c().wash);
    button->setObjectName(u"caseRow:" + c.id);
    button->setAccessibleName(c.clientName + u' ' + c.name);
    // The case is copied into the action, because c refers to an element of a list that may be
    // gone by the time of the click.
    button->setAction([this, c] {
        m->opening(c);
        router.go(MScreen::lcase(c.id));
    });
    auto *label = new QWidget;
    label->setMinimumHeight(st.rowHeight);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *line = new QHBoxLayout(label);
    line->setContentsMargins(st.side, 0, st.side, 0);
    line->setSpacing(st.cellGap);
    auto *who = new QVBoxLayout;
    who->setSpacing(1);
    who->setAlignment(Qt::AlignVCenter);
    who->addWidget(Kit::text(c.clientName, st.client, W::c().ink, {.verbatim = true}));
    // Empty parts are left out, so a case without a field shows no stray separator.
    QStringList what;
    for (const QString &part : {c.name, c.field}) {
        if (!part.isEmpty())
            what.append(part);
    }
    who->addWidget(Kit::text(what.join(u" · "), st.what, W::c().muted, {.verbatim = true}));
    line->addLayout(who, 1);
    line->addWidget(fixedCell(Kit::text(c.caseNumber.isEmpty() ? QStringLiteral("—") : c.caseNumber, st.cell,
                                        W::c().sub, {.verbatim = true}),
                              st.numberWidth));
    line->addWidget(fixedCell(Kit::text(mlwKindLine(c), st.cell, W::c().sub, {.verbatim = true, .lines = 2}), st.kindWidth));
    // An unbilled sum above zero takes the cell; the hours show only without one, and the dash
    // when there are no hours either. In the money cells below, zero and negative values give the
    // dash too.
    if (c.unbilled > Decimal())
        line->addWidget(amountCell(c.unbilled, st.feeWidth));
    else if (const auto hours = caseHoursCell(c))
        line->addWidget(fixedCell(Kit::text(*hours, st.cell, W::c().sub, {.verbatim = true}), st.feeWidth));
    else
        line->addWidget(dash(st.feeWidth));
    line->addWidget(c.costs > Decimal() ? chipCell(mlwShek(c.costs), MLwTone::pass, st.costsWidth) : dash(st.costsWidth));
    line->addWidget(c.waiting > Decimal() ? amountCell(c.waiting, st.waitingWidth) : dash(st.waitingWidth));
    line->addWidget(c.trust > Decimal() ? chipCell(mlwShek(c.trust), MLwTone::trust, st.trustWidth) : dash(st.trustWidth));
    const MLwChipText status = mlwStatus(c);
    line->addWidget(chipCell(status.text, status.tone, st.statusWidth));
    // The button needs a clocked, active case and the right to draft. It shows the stop mark only
    // for the case the shared timer names. Other rows get an empty square, which keeps their
    // status column in line.
    if (caseClocked(c) && c.active && m->canDraft()) {
        const auto &timer = app.cases().shared().timer();
        auto *play = new MLwPlay(timer && timer->caseId == c.id, [this, c] { m->toggle(c); });
        play->setObjectName(u"play:" + c.id);
        line->addWidget(play);
    } else {
        auto *space = new QWidget;
        space->setFixedSize(st.clockWidth, st.clockWidth);
        line->addWidget(space);
    }
    if (!c.active) {
        auto *dim = new QGraphicsOpacityEffect(label);
        // Set on the label rather than the button, so what the button itself paints keeps its full
        // strength. The label owns the effect.
        dim->setOpacity(st.closedOpacity);
        label->setGraphicsEffect(dim);
    }
    button->setLabel(label);
    return button;
}

// Call only when the model has suggestions, as main does: the list is dereferenced straight away.
// The open buttons keep copies of their suggestions.
QWidget *MCases::suggestCard()
{
    const CasesStyle &st = casesStyle();
    const QList<CaseSuggest> &all = *m->suggestions();
    auto *card = new MCard(st.cardPad);
    card->setObjectName(QStringLiteral("suggestCard"));
    card->addWidget(Kit::text(QStringLiteral("תיקים מהמסמכים שלך"), st.cardTitle, W::c().ink));
    auto *lead = Kit::text(suggestLead(all.size()), st.cardText, W::c().muted, {.verbatim = true, .lines = 0});
    lead->setContentsMargins(0, 4, 0, 0);
    card->addWidget(lead);
    auto *head = new QWidget;
    auto *headLine = new QHBoxLayout(head);
    headLine->setContentsMargins(0, 12, 0, 0);
    headLine->setSpacing(st.suggestGap);
    headLine->addWidget(fixedCell(Kit::text(QStringLiteral("לקוח"), st.suggestHead, W::c().muted), st.clientWidth));
    headLine->addWidget(Kit::text(QStringLiteral("התיק"), st.suggestHead, W::c().muted), 1);
    headLine->addWidget(fixedCell(Kit::text(QStringLiteral("מסמכים"), st.suggestHead, W::c().muted), st.docsWidth));
    // Stands in for the untitled column of open buttons, so the stretching middle column is as
    // wide here as in the rows.
    headLine->addSpacing(st.openWidth);
    card->addWidget(head);
    const QList<CaseSuggest> rows = suggestShown(all, m->showAllSuggest());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const CaseSuggest s = rows[i];
        card->addWidget(new MRowLine);
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("suggestRow"));
        auto *line = new QHBoxLayout(w);
        line->setContentsMargins(0, 8, 0, 8);
        line->setSpacing(st.suggestGap);
        line->addWidget(fixedCell(Kit::text(s.clientName, st.suggestName, W::c().ink, {.verbatim = true, .lines = 2}),
                                  st.clientWidth));
        line->addWidget(Kit::text(suggestWhat(s), st.suggestText, W::c().ink, {.verbatim = true, .lines = 2}), 1);
        line->addWidget(fixedCell(Kit::text(suggestDocs(s), st.suggestText, W::c().sub, {.verbatim = true}), st.docsWidth));
        auto *cell = new QWidget;
        cell->setFixedWidth(st.openWidth);
        auto *cellBox = new QHBoxLayout(cell);
        cellBox->setContentsMargins(0, 0, 0, 0);
        auto *open = new MBtn(QStringLiteral("פתיחה"), MBtnKind::blue, [this, s] {
            m->startingFrom(s);
            router.go(MScreen::caseForm(QString()));
        });
        open->setObjectName(u"openSuggest:" + QString::number(i));
        open->setSmall(true);
        cellBox->addWidget(open);
        cellBox->addStretch(1);
        line->addWidget(cell);
        card->addWidget(w);
    }
    if (const auto more = suggestMore(all.size(), m->showAllSuggest())) {
        auto *link = new MBtn(*more, MBtnKind::link, [this] { m->showAllSuggestions(); });
        link->setObjectName(QStringLiteral("moreSuggest"));
        link->setSmall(true);
        auto *holder = new QWidget;
        auto *box = new QHBoxLayout(holder);
        box->setContentsMargins(0, 6, 0, 0);
        box->addWidget(link);
        box->addStretch(1);
        card->addWidget(holder);
    }
    return card;
}

// Reached when the page has loaded without cases and there is nothing to suggest. A new case is
// started from the bar, not from here.
QWidget *MCases::emptyCard()
{
    const CasesStyle &st = casesStyle();
    auto *card = new MCard(st.cardPad);
    card->setObjectName(QStringLiteral("casesEmpty"));
    card->addWidget(Kit::text(QStringLiteral("עוד אין תיקים"), st.cardTitle, W::c().ink));
    auto *text = Kit::text(QStringLiteral("פותחים תיק לכל לקוח וענין: שיטת שכר הטרחה, השעות, האגרות והפיקדון. Pelvo "
                                          "מפריד בין שכר הטרחה לאגרות בכל מסמך."),
                           st.cardText, W::c().muted, {.lines = 0});
    text->setContentsMargins(0, 4, 0, 0);
    card->addWidget(text);
    return card;
}
