/*
 * Draws the cases page from one CasesModel: a bar with a filter and buttons, a running timer when
 * there is one, then the table with its totals, a card, an error or a loading sign. Showing the
 * widget calls the model's load, the model's changed signal calls redraw, and redraw builds the
 * whole content again, so whatever must outlast a redraw (filter, expanded suggestions, timer) is
 * read back from the model or the shared store. User actions go to the model first and, where they
 * leave the page, then to the router. The table's cells are closures that hold copies of what they
 * paint, so painting does not go back to the model.
 */
#include "Desktop/Cases/MCases.h"

#include "Core/data/I18n.h"
#include "Core/data/records/Business.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/cases/CaseRules.h"
#include "Core/ui/cases/CaseTexts.h"
#include "Core/ui/cases/CasesModel.h"
#include "Core/ui/cases/CasesStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Cases/MCaseKit.h"
#include "Desktop/Cases/MCaseTimerBar.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Sizes and faces for the page's bar, figures, table and cards in one place. The fixed table
// columns add up to 108 + 124 + 92 + 108 + 92 + 108 + 148 + 52 = 832, so in a table 1100 wide the
// case column, which has no width of its own, is left with 268. Widening one column takes the same
// amount from the case column.
struct CasesStyle
{
    int gap = 16;
    int barGap = 10;
    int filterWidth = 220;
    int figGap = 12;
    qreal cardPad = 22;
    Type::Face cardTitle = Type::headline;
    Type::Face cardText = Type::caption;
    int textAbove = 4; // between a card's title and its text
    int side = 18;
    int rowHeight = 54;
    // Column widths, the table's cell padding (10 at each side) included: what the
    // widest text of each column needs, in Hebrew and in English, so that the case
    // and its client keep the rest of the window at its default width. A narrower
    // window takes from these columns first (the table's own shrinking), down to
    // the floor of the case's column.
    qreal numberWidth = 108;
    qreal kindWidth = 124;
    qreal feeWidth = 92;
    qreal costsWidth = 108;
    qreal waitingWidth = 92;
    qreal trustWidth = 108;
    qreal statusWidth = 148;
    qreal clockWidth = 52;
    Type::Face client = Type::control;
    Type::Face what{10.54, Type::REGULAR};
    Type::Face cell = Type::caption;
    qreal amount = 14.9;
    // Multiplied into the painter's current opacity for cases that are not active; a painter
    // already at 0.5 draws them at 0.3.
    qreal closedOpacity = 0.6;
    qreal whoGap = 1;
    int suggestGap = 14;
    int suggestHeadAbove = 12; // over the suggestions' column heads
    int suggestRowPadY = 8;    // above and below a suggestion's row
    int moreAbove = 6;         // over the link that shows all suggestions
    int clientWidth = 220;
    int docsWidth = 190;
    int openWidth = 70;
    Type::Face suggestHead{10.625, Type::REGULAR};
    Type::Face suggestName = Type::small;
    Type::Face suggestText = Type::small.at(Type::REGULAR);
};

// The one shared instance, built on the first call rather than at program start, so the defaults
// copied from Type are read only when the page is first needed. The paint closures call it too, so
// it must stay cheap.
const CasesStyle &casesStyle()
{
    static const CasesStyle s;
    return s;
}

// A cell of a fixed width holding w, which fills it.
QWidget *fixedCell(QWidget *w, int width)
{
    auto *cell = new QWidget;
    cell->setFixedWidth(width);
    auto *box = new QHBoxLayout(cell);
    // Without zero margins the layout's default ones would come off the fixed width, and w would
    // get less than the column it stands for.
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(w);
    return cell;
}

// Text at the cell's leading edge, or its trailing edge for a trailing column.
int sideOf(const DeskCellState &state)
{
    // Leading means right in a right-to-left layout and left otherwise; a trailing column swaps
    // the two. With rtl true and end false the values differ, giving right; with both true they
    // are equal, giving left. AlignAbsolute keeps Qt from mirroring the result a second time, and
    // callers test the AlignRight bit of it to place things by hand.
    return int((state.rtl != state.end ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
}

// Builds a cell that paints one text in one of three ways: figures with tabular digits, a text
// wrapped over several lines, or a single elided line. The text is also handed to the DeskCell
// itself, apart from its painting.
DeskCell textCell(const LegalCase &c, const QString &text, const Color &ink, const Type::Face &face, bool figures,
                  int lines = 1)
{
    DeskCell cell(text);
    // Everything is captured by value, so the cell does not depend on the LegalCase reference
    // after this call returns. The ink is kept as a Color and resolved with now() at each paint; a
    // selected row uses the table's own ink instead.
    cell.paint = [text, ink, face, figures, lines, active = c.active](QPainter &p, const QRectF &r,
                                                                          const DeskCellState &state) {
        if (!active)
            p.setOpacity(p.opacity() * casesStyle().closedOpacity);
        const QFont f = Kit::font(face);
        p.setFont(f);
        p.setPen(state.selected ? state.ink : QColor(ink.now()));
        if (figures) {
            // Figures are placed by their measured width: on the right the text starts at
            // r.right() - w, so amounts in a column end on the same edge. This branch does not
            // elide, so the column must be wide enough for its largest amount.
            const qreal w = Kit::tabularWidth(text, f);
            Kit::drawTabular(p, (sideOf(state) & Qt::AlignRight) ? r.right() - w : r.left(), r, text, f);
        } else if (lines > 1 && Kit::textWidth(text, f) > r.width()) {
            // Wrapping is chosen only when the text is too wide for one line. The value of lines
            // merely allows it and does not limit how many lines are drawn, so the row height has
            // to hold the result.
            p.drawText(r, sideOf(state) | Qt::AlignVCenter | Qt::TextWordWrap, text);
        } else {
            // The kit's line drawing keeps each text shaped once: a frame of the
            // table draws the same words again and again.
            Kit::drawLine(p, r, sideOf(state) | Qt::AlignVCenter, Kit::elide(text, f, r.width()));
        }
    };
    return cell;
}

// Stands for a missing or zero value. It takes the case so that the dash fades together with the
// rest of a closed row.
DeskCell dashCell(const LegalCase &c)
{
    return textCell(c, QStringLiteral("—"), W::c().muted, casesStyle().cell, false);
}

// A cell holding one coloured chip at the same edge as the column's texts, centred in height. The
// text goes to the DeskCell as well as into the drawing.
DeskCell chipCell(const LegalCase &c, const QString &text, CaseTone tone)
{
    DeskCell cell(text);
    cell.paint = [text, tone, active = c.active](QPainter &p, const QRectF &r, const DeskCellState &state) {
        if (!active)
            p.setOpacity(p.opacity() * casesStyle().closedOpacity);
        const QSize size = caseChipSize(text);
        // The chip keeps its natural width until the cell is narrower: a chip of 100 in a cell of
        // 88 is drawn 88 wide, so it cannot run into the next column.
        const qreal w = std::min<qreal>(size.width(), r.width());
        const qreal x = (sideOf(state) & Qt::AlignRight) ? r.right() - w : r.left();
        casePaintChip(p, QRectF(x, r.center().y() - size.height() / 2.0, w, size.height()), text, tone);
    };
    return cell;
}

// The face of the table's amounts, which the start's text warm-up draws too.
Type::Face amountFace()
{
    return Type::Face{casesStyle().amount, Type::REGULAR};
}

// Amounts go through the figures branch of textCell, with the face that faces() also reports.
DeskCell amountCell(const LegalCase &c, const Decimal &value)
{
    return textCell(c, caseShek(value), W::c().ink, amountFace(), true);
}

} // namespace

// The model is connected before the first redraw. That redraw does not ask for data; it draws what
// the model holds so far, and loading waits for showEvent.
MCases::MCases(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), router(router), m(new CasesModel(app))
{
    setObjectName(QStringLiteral("MCases"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen(MScreen::Kind::cases).title(), this);
    page->setShowNew(true);
    box->addWidget(page);
    new MCaseStillHost(app, this);
    connect(m.get(), &CasesModel::changed, this, &MCases::redraw);
    redraw();
}

// Members are destroyed before QObject's own destructor drops the connections. Cutting them here
// means a late changed signal cannot call redraw on a page that is already partly gone.
MCases::~MCases()
{
    m->disconnect(this);
}

void MCases::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs at each show event and not just the first, so coming back to the page asks the model to
    // load again.
    m->load();
}

// Replaces the whole content instead of updating widgets in place. Pointers to widgets inside the
// old content must not be kept across this call.
void MCases::redraw()
{
    page->setContent(content());
}

QWidget *MCases::content()
{
    auto *col = new QWidget;
    auto *box = new QVBoxLayout(col);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(casesStyle().gap);
    box->addWidget(bar());
    // The timer comes from the shared cases store, not from this page's model, yet it is stopped
    // through the model. With no timer the bar is left out entirely and takes no gap.
    if (const auto &timer = AppStores::of(app).cases().shared().timer())
        box->addWidget(new MCaseTimerBar(app, *timer, [this] { m->stopTimer(); }));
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
    // Until a page is read there is nothing to count: the tabs go without a number.
    QString openTitle = I18n::t(QStringLiteral("פתוחים"));
    QString closedTitle = I18n::t(QStringLiteral("סגורים"));
    if (const auto &p = m->page()) {
        // Only the open cases are counted; the closed number is the remainder. With 12 cases of
        // which 9 are open, the titles show 9 and 3, so the two always add up to the page's list.
        const qsizetype open = casesOpen(*p);
        openTitle = I18n::t(QStringLiteral("פתוחים ({0})"), {QString::number(open)});
        closedTitle = I18n::t(QStringLiteral("סגורים ({0})"), {QString::number(p->cases.size() - open)});
    }
    QList<MSelect::Option> options{{QStringLiteral("open"), openTitle},
                                   {QStringLiteral("closed"), closedTitle},
                                   {QStringLiteral("all"), QStringLiteral("הכול")}};
    auto *filter = new MSelect(std::nullopt, options);
    filter->setObjectName(QStringLiteral("casesFilter"));
    Kit::speak(filter, QStringLiteral("מצב"));
    filter->setFixedWidth(st.filterWidth);
    // The value is set before the signal is connected, so building the bar cannot call setFilter,
    // which could lead back into a redraw while one is under way.
    filter->setValue(m->filter());
    connect(filter, &MSelect::valueChanged, this, [this](const QString &key) { m->setFilter(key); });
    line->addWidget(filter);
    line->addStretch(1);
    auto *book = new MBtn(QStringLiteral("ספר פיקדונות"), MBtnKind::grey,
                          [this] { router.go(MScreen(MScreen::Kind::caseTrust)); });
    book->setObjectName(QStringLiteral("trustBook"));
    book->setSmall(true);
    line->addWidget(book);
    // Creating a case is offered only to a user who may draft, the same permission that clockable
    // asks for.
    if (m->canDraft()) {
        auto *add = new MBtn(QStringLiteral("תיק חדש"), MBtnKind::blue, [this] {
            // The model is told first that a blank case is being started. The route carries only
            // an empty case id, as it does when a suggestion is opened, so it cannot tell the two
            // apart.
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

// Picks the body by what the model holds, and the order matters. A page that has been read wins
// over an error, so a failed later load does not take the table away; the error shows only when
// there is no page, and loading only when there is neither.
QWidget *MCases::main()
{
    if (const auto &p = m->page()) {
        if (p->cases.isEmpty()) {
            // Suggestions may be absent or an empty list; both lead to the plain empty card. This
            // check is also what lets suggestCard dereference them.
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
        return new MError(*m->error(), [this] { m->load(); });
    return new MLoading;
}

QWidget *MCases::figs(const CasesPage &p)
{
    // With no business known yet, exempt is false and the wording for a non-exempt business is
    // used.
    const bool exempt = BusinessStore::of(app).business() && BusinessStore::of(app).business()->entityType == u"osek_patur";
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("casesFigs"));
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(casesStyle().figGap);
    line->addWidget(caseFig(I18n::t(QStringLiteral("שכר טרחה לחיוב")), caseShek(p.unbilled), W::c().ink,
                           I18n::t(exempt ? QStringLiteral("הכנסה · קבלה") : QStringLiteral("הכנסה · מס-קבלה"))));
    // The late part appears as a note only when it is above zero; at zero the figure has no second
    // line.
    line->addWidget(caseFig(I18n::t(QStringLiteral("ממתין לתשלום")), caseShek(p.waiting), W::c().ink,
                           p.late > Decimal() ? std::optional<QString>(lwFill(QStringLiteral("מתוכם {0} באיחור"),
                                                                             caseShek(p.late)))
                                              : std::nullopt));
    line->addWidget(caseFig(I18n::t(QStringLiteral("החזר אגרות והוצאות")), caseShek(p.costs), W::lw().LW_PASS_INK,
                           I18n::t(QStringLiteral("קבלה בלבד · ללא מס"))));
    line->addWidget(caseFig(I18n::t(QStringLiteral("מוחזק בנאמנות")), caseShek(p.trust), W::lw().LW_TRUST_INK,
                           I18n::t(QStringLiteral("כספי לקוחות"))));
    return w;
}

MDeskTable *MCases::casesTable() const
{
    return shownTable;
}

// Fonts of the large amounts, for drawing ahead of time. The table's one comes from amountFace(),
// the same source amountCell uses, so a change of size there reaches both.
QList<QFont> MCases::faces()
{
    return {caseFigAmountFont(), Kit::font(amountFace())};
}

// Builds the table for the current filter. Columns, rows and footer are put in before the height
// is fixed, because the height is taken once from the content and not followed afterwards.
QWidget *MCases::table()
{
    const CasesStyle &st = casesStyle();
    auto *t = new MDeskTable(QStringLiteral("cases"));
    t->setObjectName(QStringLiteral("casesTable"));
    Kit::speak(t, MScreen(MScreen::Kind::cases).title());
    t->setRowHeight(st.rowHeight);
    t->setClickOpens(true);
    // The page scrolls; the table shows every row.
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    t->setCols<CaseLine>(columns());
    t->setOpen<CaseLine>([this](const CaseLine &line, bool newTab) {
        // The model hears which case is opening before the router moves, whether it opens here or
        // in a new tab.
        m->opening(line.c());
        if (newTab)
            router.newTab(MScreen::lcase(line.c().id));
        else
            router.go(MScreen::lcase(line.c().id));
    });
    // The rows come from the page's flags: a case itself is read only when its
    // row is drawn or asked for.
    const QList<LegalCase> all = m->page() ? m->page()->cases : QList<LegalCase>();
    // These are positions in the page's full list, not cases: kept values 0, 2 and 5 mean the rows
    // show all[0], all[2] and all[5]. Both lists must therefore come from the same page. Copying
    // the QList shares its data, so taking the full list does not copy the cases.
    const QList<qsizetype> kept = m->page() ? casesKeptAt(*m->page(), m->filter()) : QList<qsizetype>();
    QList<CaseLine> rows;
    rows.reserve(kept.size());
    for (const qsizetype at : kept)
        rows.append(CaseLine{all, at});
    // A page without cases never gets here from main(), so an empty table means that the chosen
    // filter matches nothing.
    if (rows.isEmpty()) {
        auto *empty = Kit::text(QStringLiteral("אין תיקים כאן"), st.cardText, W::c().muted);
        empty->setObjectName(QStringLiteral("noCases"));
        empty->setContentsMargins(st.side, 0, st.side, 0);
        t->setFooter(empty);
    }
    t->setRows(std::move(rows));
    // Must follow setRows and setFooter. Set earlier, the height would miss rows, and with the
    // scroll bar turned off they could not be reached by it.
    t->setFixedHeight(t->contentHeight());
    shownTable = t;
    return t;
}

// Describes the table's columns in display order. Each cell function receives a line and returns
// text plus a paint closure; the ones that need no model state capture nothing, while the clock
// column captures this.
QList<DeskCol<CaseLine>> MCases::columns()
{
    const CasesStyle &st = casesStyle();
    QList<DeskCol<CaseLine>> cols;
    // Appends one column, so the extra settings made through cols.last() have to come directly
    // after the call they belong to. A width of nullopt marks the column that takes the remaining
    // room.
    const auto col = [&](const char16_t *id, const char16_t *title, std::optional<qreal> width,
                         std::function<DeskCell(const CaseLine &, bool)> cell) {
        DeskCol<CaseLine> c;
        c.id = QString::fromUtf16(id);
        c.title = QString::fromUtf16(title);
        c.width = width;
        c.cell = std::move(cell);
        cols.append(std::move(c));
    };
    // The case's name and field under the client's name, as one line.
    const auto caseWhat = [](const LegalCase &c) {
        QStringList what;
        for (const QString &part : {c.name, c.field}) {
            // Empty parts are skipped before joining, so a case with only a name shows no
            // separator, and one with neither gives an empty line.
            if (!part.isEmpty())
                what.append(part);
        }
        return what.join(u" · ");
    };
    col(u"case", u"תיק ולקוח", std::nullopt, [caseWhat](const CaseLine &line, bool) {
        const LegalCase &c = line.c();
        DeskCell cell(c.clientName);
        cell.paint = [who = c.clientName, what = caseWhat(c), active = c.active](
                         QPainter &p, const QRectF &r, const DeskCellState &state) {
            const CasesStyle &s = casesStyle();
            if (!active)
                p.setOpacity(p.opacity() * s.closedOpacity);
            const QFont top = Kit::font(s.client);
            const QFont under = Kit::font(s.what);
            const qreal h1 = QFontMetricsF(top).height();
            const qreal h2 = QFontMetricsF(under).height();
            // Centres the two lines as one block. In a cell 54 high with line heights of 20 and
            // 14, the block is 20 + 1 + 14 = 35, so the client starts at 9.5 from the top and the
            // second line at 9.5 + 20 + 1 = 30.5.
            const qreal y = r.center().y() - (h1 + s.whoGap + h2) / 2;
            p.setFont(top);
            p.setPen(state.ink);
            Kit::drawLine(p, QRectF(r.left(), y, r.width(), h1), sideOf(state) | Qt::AlignVCenter,
                          Kit::elide(who, top, r.width()));
            p.setFont(under);
            // The client's line always takes the table's ink, but the second line is muted and
            // switches to that ink only when selected, so that it stays readable on the selection.
            p.setPen(state.selected ? state.ink : QColor(W::c().muted.now()));
            Kit::drawLine(p, QRectF(r.left(), y + h1 + s.whoGap, r.width(), h2), sideOf(state) | Qt::AlignVCenter,
                          Kit::elide(what, under, r.width()));
        };
        return cell;
    });
    // A long case name is cut in its line: the tooltip, which a reader hears as the
    // cell's description, says it whole.
    cols.last().tip = [caseWhat](const CaseLine &line) { return caseWhat(line.c()); };
    col(u"number", u"מספר תיק", st.numberWidth, [](const CaseLine &line, bool) {
        const LegalCase &c = line.c();
        return c.caseNumber.isEmpty() ? dashCell(c) : textCell(c, c.caseNumber, W::c().sub, casesStyle().cell, false);
    });
    col(u"kind", u"חיוב", st.kindWidth, [](const CaseLine &line, bool) {
        const LegalCase &c = line.c();
        // The one column that allows two lines: a long billing description wraps instead of being
        // cut.
        return textCell(c, caseKindLine(c), W::c().sub, casesStyle().cell, false, 2);
    });
    col(u"fee", u"שכר טרחה", st.feeWidth, [](const CaseLine &line, bool) {
        const LegalCase &c = line.c();
        // Money not yet billed comes first, then the hours text if the case has one, then a dash.
        // A case with both shows only the amount.
        if (c.unbilled > Decimal())
            return amountCell(c, c.unbilled);
        if (const auto hours = caseHoursCell(c))
            return textCell(c, *hours, W::c().sub, casesStyle().cell, false);
        return dashCell(c);
    });
    col(u"costs", u"אגרות להחזר", st.costsWidth, [](const CaseLine &line, bool) {
        const LegalCase &c = line.c();
        // Zero and negative amounts both show the dash; the waiting and trust columns follow the
        // same rule.
        return c.costs > Decimal() ? chipCell(c, caseShek(c.costs), CaseTone::pass) : dashCell(c);
    });
    col(u"waiting", u"ממתין", st.waitingWidth, [](const CaseLine &line, bool) {
        const LegalCase &c = line.c();
        return c.waiting > Decimal() ? amountCell(c, c.waiting) : dashCell(c);
    });
    col(u"trust", u"בנאמנות", st.trustWidth, [](const CaseLine &line, bool) {
        const LegalCase &c = line.c();
        return c.trust > Decimal() ? chipCell(c, caseShek(c.trust), CaseTone::trust) : dashCell(c);
    });
    col(u"status", u"מצב", st.statusWidth, [](const CaseLine &line, bool) {
        const LegalCase &c = line.c();
        const CaseChipText status = caseStatus(c);
        return chipCell(c, status.text, status.tone);
    });
    // The clock of an hourly or retainer case that is open, for a user who may
    // record work: a press (or Return and Space on the cell) starts or stops it,
    // without opening the case. A reader hears whether it runs, and what the press
    // does as the cell's description.
    col(u"clock", u"", st.clockWidth, [this](const CaseLine &line, bool) {
        const LegalCase &c = line.c();
        DeskCell cell;
        // A case without a clock returns a cell with no text, no painting and no press. The tip
        // below makes the same test, so nothing is announced for it either.
        if (!clockable(c))
            return cell;
        // Read when the cell is built and then captured, so the sign changes only once the cell is
        // built again, not while it is merely repainted.
        const bool running = clockRunning(c.id);
        cell.text = I18n::t(running ? QStringLiteral("השעון רץ") : QStringLiteral("השעון עצור"));
        cell.paint = [running](QPainter &p, const QRectF &r, const DeskCellState &) {
            const qreal side = casePlaySize();
            casePaintPlay(p, QRectF(r.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), running);
        };
        // The press may outlive this page, so it holds a guarded pointer and does nothing once the
        // page is gone. The line is captured by value because the reference passed in lasts only
        // for this call.
        const QPointer<MCases> self(this);
        cell.press = [self, line] {
            if (self)
                self->m->toggle(line.c());
        };
        return cell;
    });
    cols.last().spoken = QStringLiteral("שעון"); // its head draws nothing
    cols.last().tip = [this](const CaseLine &line) {
        const LegalCase &c = line.c();
        if (!clockable(c))
            return QString();
        // Names the action, not the state: a running clock offers to stop, a stopped one to start.
        return I18n::t(clockRunning(c.id) ? QStringLiteral("עצירת השעון") : QStringLiteral("הפעלת השעון"));
    };
    return cols;
}

// All three must hold: the case is of a kind that is clocked, it is still active, and the user may
// draft. The clock column's cell and its tip both rely on this one test.
bool MCases::clockable(const LegalCase &c) const
{
    return caseClocked(c) && c.active && m->canDraft();
}

// There is a single shared timer, so starting it for one case means no other case id matches. With
// no timer running the answer is false for any case.
bool MCases::clockRunning(const QString &caseId) const
{
    const auto &timer = AppStores::of(app).cases().shared().timer();
    return timer && timer->caseId == caseId;
}

// Offers cases drawn from the user's documents when the page has none yet. The suggestions must be
// present, as main() has checked; they are dereferenced here without another test.
QWidget *MCases::suggestCard()
{
    const CasesStyle &st = casesStyle();
    const QList<CaseSuggest> &all = *m->suggestions();
    auto *card = new MCard(st.cardPad);
    card->setObjectName(QStringLiteral("suggestCard"));
    card->addWidget(Kit::text(QStringLiteral("תיקים מהמסמכים שלך"), st.cardTitle, W::c().ink));
    auto *lead = Kit::text(suggestLead(all.size()), st.cardText, W::c().muted, {.verbatim = true, .lines = 0});
    lead->setContentsMargins(0, st.textAbove, 0, 0);
    card->addWidget(lead);
    auto *head = new QWidget;
    auto *headLine = new QHBoxLayout(head);
    headLine->setContentsMargins(0, st.suggestHeadAbove, 0, 0);
    headLine->setSpacing(st.suggestGap);
    // The heads use the same fixed widths for client and documents as the rows below, and the
    // middle column stretches in both. A width changed in one place only would shift heads away
    // from their texts.
    headLine->addWidget(fixedCell(Kit::text(QStringLiteral("לקוח"), st.suggestHead, W::c().muted), st.clientWidth));
    headLine->addWidget(Kit::text(QStringLiteral("התיק"), st.suggestHead, W::c().muted), 1);
    headLine->addWidget(fixedCell(Kit::text(QStringLiteral("מסמכים"), st.suggestHead, W::c().muted), st.docsWidth));
    headLine->addSpacing(st.openWidth);
    card->addWidget(head);
    // The rows may be a part of the list, depending on whether the user asked for all of them; the
    // lead text above still counts the full list.
    const QList<CaseSuggest> rows = suggestShown(all, m->showAllSuggest());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const CaseSuggest s = rows[i];
        card->addWidget(new MRowLine);
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("suggestRow"));
        auto *line = new QHBoxLayout(w);
        line->setContentsMargins(0, st.suggestRowPadY, 0, st.suggestRowPadY);
        line->setSpacing(st.suggestGap);
        line->addWidget(fixedCell(Kit::text(s.clientName, st.suggestName, W::c().ink, {.verbatim = true, .lines = 2}),
                                  st.clientWidth));
        line->addWidget(Kit::text(suggestWhat(s), st.suggestText, W::c().ink, {.verbatim = true, .lines = 2}), 1);
        line->addWidget(fixedCell(Kit::text(suggestDocs(s), st.suggestText, W::c().sub, {.verbatim = true}), st.docsWidth));
        auto *cell = new QWidget;
        cell->setFixedWidth(st.openWidth);
        auto *cellBox = new QHBoxLayout(cell);
        cellBox->setContentsMargins(0, 0, 0, 0);
        // The suggestion is captured by value, so the button does not rely on the model's list. It
        // is handed to the model before routing, because the form opens with an empty id and the
        // route itself carries nothing of the suggestion.
        auto *open = new MBtn(QStringLiteral("פתיחה"), MBtnKind::blue, [this, s] {
            m->startingFrom(s);
            router.go(MScreen::caseForm(QString()));
        });
        // Numbered by position among the rows shown, starting at openSuggest:0, so a name points
        // to a place in the card and not to a lasting suggestion.
        open->setObjectName(u"openSuggest:" + QString::number(i));
        open->setSmall(true);
        cellBox->addWidget(open);
        cellBox->addStretch(1);
        line->addWidget(cell);
        card->addWidget(w);
    }
    // Given the full count, not the number of rows shown, together with the expanded flag. No text
    // back means no link is added. Pressing the link only changes the model; the longer list
    // appears when the model's change redraws the page.
    if (const auto more = suggestMore(all.size(), m->showAllSuggest())) {
        auto *link = new MBtn(*more, MBtnKind::link, [this] { m->showAllSuggestions(); });
        link->setObjectName(QStringLiteral("moreSuggest"));
        link->setSmall(true);
        auto *holder = new QWidget;
        auto *box = new QHBoxLayout(holder);
        box->setContentsMargins(0, st.moreAbove, 0, 0);
        box->addWidget(link);
        box->addStretch(1);
        card->addWidget(holder);
    }
    return card;
}

// Shown when the page was read, has no cases, and there is nothing to suggest. It has no button of
// its own; a new case is started from the bar above.
QWidget *MCases::emptyCard()
{
    const CasesStyle &st = casesStyle();
    auto *card = new MCard(st.cardPad);
    card->setObjectName(QStringLiteral("casesEmpty"));
    card->addWidget(Kit::text(QStringLiteral("עוד אין תיקים"), st.cardTitle, W::c().ink));
    auto *text = Kit::text(QStringLiteral("פותחים תיק לכל לקוח וענין: שיטת שכר הטרחה, השעות, האגרות והפיקדון. Pelvo "
                                          "מפריד בין שכר הטרחה לאגרות בכל מסמך."),
                           st.cardText, W::c().muted, {.lines = 0});
    text->setContentsMargins(0, st.textAbove, 0, 0);
    card->addWidget(text);
    return card;
}
