/*
 * Shows the documents that still have money owing, with a table, a side panel and totals for the
 * bar. DocsModel delivers the documents in pages, and its signals drive readOn, which asks for
 * older pages one after another until none remain. Until then all() yields nothing and the page
 * shows loading or an error, so the totals are never those of a partial list. Once everything is
 * read, redraw filters the open charges, fills the table and panel and publishes the count, sums
 * and actions. A failed page read sets olderFailed, which halts the reading until retry clears it.
 */
#include "Desktop/Docs/MDue.h"

#include "Core/LocalDate.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsModel.h"
#include "Core/ui/home/DocMoney.h"
#include "Core/ui/home/HomeRules.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Desk/MDeskHint.h"
#include "Desktop/Desk/MDeskKVBox.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskPanelHead.h"
#include "Desktop/Desk/DeskSort.h"
#include "Desktop/Desk/MDeskChip.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskPanelBtn.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Docs/RowActs/RowActions.h"
#include "Shared/Icons.h"

#include <QVBoxLayout>
#include <QWidget>

namespace {

// The table's column widths and the panel's few measures. A column with no width here, the
// client's, is given none when the columns are built.
struct DueStyle
{
    qreal numWidth = 80;
    qreal dateWidth = 104;
    qreal dateMin = 98;
    qreal typeWidth = 130;
    qreal balWidth = 120;
    qreal lateWidth = 130;
    int buttonsGap = 8;
    Type::Face balance{22, Type::BOLD};
};

const DueStyle &dueStyle()
{
    // Built at the first call and then shared, so the reference stays valid for callers to keep.
    static const DueStyle s;
    return s;
}

// Zero days or fewer reads as open; one day and several days take different wordings through
// plural.
QString chipText(qint64 late)
{
    if (late > 0)
        return I18n::plural(late, QStringLiteral("באיחור יום אחד"), QStringLiteral("באיחור {0} ימים"));
    return I18n::t(QStringLiteral("פתוח"));
}

} // namespace

MDue::MDue(AppModel &app, MRouter &router, QWidget *parent)
    : MDeskPage(router, MScreen(MScreen::Kind::due).title(), parent), app(app), m(new DocsModel(app))
{
    addNote(QStringLiteral("מסמכים שעוד לא שולמו במלואם"));
    // The signals are connected before the first load is asked for, so no change it reports can be
    // missed.
    connect(m.get(), &DocsModel::docsChanged, this, &MDue::readOn);
    connect(m.get(), &DocsModel::moreChanged, this, &MDue::readOn);
    connect(m.get(), &DocsModel::olderChanged, this, &MDue::redraw);
    connect(m.get(), &DocsModel::errorChanged, this, &MDue::redraw);
    // The signal comes at both the start and the end of a page read; only the end counts as done.
    connect(m.get(), &DocsModel::loadingOlderChanged, this, [this] {
        if (!m->loadingOlder())
            olderDone();
    });
    readOn();
    readOnce(FirstRead::shown, [this] { m->load(); });
}

MDue::~MDue()
{
    // Nothing the model says reaches the page while it goes; the model itself is
    // retired after this body (its tasks cancelled, deleted once they have ended).
    m->disconnect(this);
}

// Asks for the next older page while the server holds more and nothing failed.
void MDue::readOn()
{
    if (m->docs() && m->more() && !m->loadingOlder() && !olderFailed) {
        // The count must be taken before the read begins, since olderDone compares against it to
        // tell whether the page brought anything.
        olderBefore = m->older().size();
        m->loadOlder();
    }
    // Redraws whether or not a page was asked for, so each caller also brings the screen up to
    // date.
    redraw();
}

// A page read that brought nothing while more remain failed: the model told the
// user in a toast; the page keeps its error box up until a retry.
void MDue::olderDone()
{
    // With 50 older documents before the read and still 50 after it while more remain, the read
    // failed. With 80, or with no more to fetch, readOn carries on.
    if (m->more() && m->older().size() == olderBefore) {
        const std::optional<ToastMsg> &toast = app.toast();
        // The error box repeats the toast's words; if no toast is there, a general failure text
        // stands in.
        olderFailed = toast ? toast->text : I18n::t(GENERIC_FAILURE);
        redraw();
        return;
    }
    readOn();
}

void MDue::retry()
{
    // The failure is cleared first, because readOn won't ask for a page while it is set. The first
    // load is repeated only if it never brought documents.
    olderFailed.reset();
    if (!m->docs())
        m->load();
    readOn();
}

// Gives the documents only when no older pages remain and none failed. Callers must treat nullopt
// as not known yet, which differs from an empty list.
std::optional<QList<Doc>> MDue::all() const
{
    if (m->more() || olderFailed)
        return std::nullopt;
    return m->shown();
}

QList<Doc> MDue::openCharges(const QList<Doc> &docs)
{
    // The leading :: picks the free function; the bare name would find this member instead. Its
    // result is then put into due order.
    return dueOrder(::openCharges(docs).docs);
}

// Turns the open amount into shekels so that balances in different currencies can be compared: 100
// at a rate of 3.5 counts as 350.
Decimal MDue::openIls(const Doc &doc)
{
    return openAmountOf(doc) * shekelRate(doc);
}

// A document for which HomeRules gives no lateness counts as 0 days, so it sorts and shows with
// those not late.
qint64 MDue::lateDays(const Doc &doc, const LocalDate &today)
{
    return HomeRules::daysLate(doc, today).value_or(0);
}

// Falls back to the issue date when there is no due date, and to an empty text when both are
// missing. The column, its sorting and the panel share this, so they agree.
QString MDue::dueText(const Doc &doc)
{
    if (doc.dueDate)
        return *doc.dueDate;
    return doc.issueDate.value_or(QString());
}

// Returns an empty list while reading is unfinished, so no pick counts as chosen before then.
QList<Doc> MDue::dueRows() const
{
    const std::optional<QList<Doc>> docs = all();
    return docs ? openCharges(*docs) : QList<Doc>();
}

// Keeps only the picks that are still due, in the rows' order and not the order of picking. With a
// and b picked and rows b, c, the result is just b.
QList<Doc> MDue::chosen() const
{
    QList<Doc> out;
    const QSet<QString> picks = sel();
    for (const Doc &d : dueRows()) {
        if (picks.contains(d.id))
            out.append(d);
    }
    return out;
}

QList<DeskCol<Doc>> MDue::columns()
{
    const DueStyle &st = dueStyle();
    // The softer colour gives way on a selected row, where the cell names no colour of its own.
    const auto soft = [](bool selected) -> std::optional<Color> {
        if (selected)
            return std::nullopt;
        return W::c().sub;
    };
    QList<DeskCol<Doc>> cols;
    cols.append({QStringLiteral("num"), QStringLiteral("מספר"), st.numWidth, false,
                 [](const Doc &a, const Doc &b) { return a.number.value_or(0) < b.number.value_or(0); }, std::nullopt,
                 [](const Doc &d, bool) {
                     return DeskCell(DraftText::numberText(d), std::nullopt, Type::deskBody.px, Type::SEMIBOLD, true);
                 }});
    cols.append({QStringLiteral("date"), QStringLiteral("לתשלום עד"), st.dateWidth, false,
                 [](const Doc &a, const Doc &b) { return dueText(a) < dueText(b); }, st.dateMin,
                 [soft](const Doc &d, bool selected) {
                     return DeskCell(heDate(dueText(d)), soft(selected), Type::deskBody.px, Type::deskBody.weight, true);
                 }});
    cols.append({QStringLiteral("type"), QStringLiteral("סוג"), st.typeWidth, false, {}, std::nullopt,
                 [soft](const Doc &d, bool selected) { return DeskCell(I18n::t(d.typeName), soft(selected)); }});
    cols.append({QStringLiteral("client"), QStringLiteral("לקוח"), std::nullopt, false,
                 deskByName<Doc>([](const Doc &d) { return d.clientName; }), std::nullopt,
                 [](const Doc &d, bool) { return DeskCell(d.clientName); }});
    cols.append({QStringLiteral("bal"), QStringLiteral("יתרה"), st.balWidth, true,
                 [](const Doc &a, const Doc &b) { return openIls(a) < openIls(b); }, std::nullopt,
                 [](const Doc &d, bool) {
                     return DeskCell(money(openAmountOf(d), d.currency), std::nullopt, Type::deskBody.px,
                                     Type::deskBody.weight, true);
                 }});
    cols.append({QStringLiteral("late"), QStringLiteral("סטטוס"), st.lateWidth, false,
                 [](const Doc &a, const Doc &b) {
                     const LocalDate today = israelToday();
                     return lateDays(a, today) < lateDays(b, today);
                 },
                 std::nullopt, [](const Doc &d, bool) {
                     const qint64 late = lateDays(d, israelToday());
                     DeskCell cell;
                     cell.text = chipText(late);
                     // The chip is painted by hand, while the cell's text carries the same words.
                     // The number of days is captured by value, so the painter holds no reference
                     // to the document.
                     cell.paint = [late](QPainter &p, const QRectF &box, const DeskCellState &state) {
                         MDeskChip::paint(p, box, chipText(late), late > 0 ? Tone::crit : Tone::warn, state.rtl);
                     };
                     return cell;
                 }});
    return cols;
}

void MDue::open(const Doc &doc, bool newTab)
{
    const MScreen target = MScreen::of(MScreen::Kind::doc, doc.id);
    if (newTab)
        router.newTab(target);
    else
        router.go(target);
}

MDeskTable *MDue::makeTable()
{
    MDeskTable *t = newTable(QStringLiteral("due"));
    t->setCols(columns());
    t->setOpen<Doc>([this](const Doc &d, bool newTab) { open(d, newTab); });
    t->setMenu<Doc, RowAct>([this](const QList<Doc> &rows) {
        // This page has no actions for several rows at once, so the menu is empty unless exactly
        // one row is given.
        if (rows.size() != 1)
            return RowActs();
        return RowActions::doc(rows.first(), *this, router, app);
    });
    return t;
}

// Shows one picked document's details and actions. With no pick or several it shows the totals of
// all the rows, not of the picks.
void MDue::fillPanel(const QList<Doc> &rows, const QList<Doc> &picked)
{
    const DueStyle &st = dueStyle();
    const DueTotals totals = dueTotals(rows, israelToday());
    QStringList keyParts;
    for (const Doc &d : picked)
        keyParts.append(d.id + u':' + QString::number(qHash(d)));
    const QString key = keyParts.join(u',') + u'|' + QString::number(rows.size()) + u'|' + totals.sum.toString() +
                        u'|' + totals.late.toString() + u'|' + I18n::lang();
    // The check comes before clear, so an unchanged panel keeps its widgets through the many
    // redraws that page reads cause.
    if (!panelChanged(key))
        return;
    MDeskPanel *panel = frame()->panel();
    panel->clear();
    if (picked.size() == 1) {
        const Doc d = picked.first();
        panel->addWidget(new MDeskPanelHead(I18n::t(d.typeName) + QStringLiteral(" | ") + DraftText::numberText(d),
                                            d.clientName, Icons::Docs()));
        panel->addWidget(Kit::text(money(openAmountOf(d), d.currency), st.balance, W::c().ink, {.verbatim = true}));
        auto *box = new MDeskKVBox;
        box->addWidget(new MDeskKV(QStringLiteral("תאריך"), heDate(d.issueDate)));
        box->addWidget(new MDeskKV(QStringLiteral("לתשלום עד"), heDate(dueText(d))));
        box->addWidget(new MDeskKV(QStringLiteral("סכום המסמך"), money(shownTotal(d), d.currency)));
        if (d.paidTotal > Decimal())
            box->addWidget(new MDeskKV(QStringLiteral("שולם"), money(d.paidTotal, d.currency)));
        panel->addWidget(box);
        auto *buttons = new QWidget;
        auto *stack = new QVBoxLayout(buttons);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(st.buttonsGap);
        bool first = true;
        for (const RowAct &act : RowActions::doc(d, *this, router, app)) {
            // Dangerous actions are left out of this panel's buttons; the row menu and the bar
            // still pass them on.
            if (act.danger)
                continue;
            stack->addWidget(new MDeskPanelBtn(act.label, first, false, act.icon, act.run));
            first = false;
        }
        panel->addWidget(buttons);
        return;
    }
    auto *box = new MDeskKVBox;
    box->addWidget(new MDeskKV(QStringLiteral("סה״כ פתוח"), money(totals.sum, u"ILS")));
    box->addWidget(new MDeskKV(QStringLiteral("מתוכם באיחור"), money(totals.late, u"ILS")));
    box->addWidget(new MDeskKV(QStringLiteral("מסמכים"), QString::number(rows.size())));
    panel->addWidget(box);
    panel->addWidget(new MDeskHint(QStringLiteral("לחיצה כפולה פותחת את המסמך.")));
}

void MDue::redraw()
{
    const std::optional<QList<Doc>> docs = all();
    if (!docs) {
        // The panel is emptied here outside fillPanel, so its remembered key must go too.
        // Otherwise a later fill with the same key would be skipped and the panel would stay
        // blank.
        forgetPanel();
        frame()->panel()->clear();
        // A failed older page is reported first. The model's own error counts only when no
        // documents came at all; in any other case reading is still under way.
        if (olderFailed)
            showError(*olderFailed, [this] { retry(); });
        else if (!m->docs() && m->error())
            showError(*m->error(), [this] { retry(); });
        else
            showLoading();
        return;
    }
    const QList<Doc> rows = openCharges(*docs);
    const QList<Doc> picked = chosen();
    // With nothing due the empty message replaces the table, but the panel and the bar are still
    // filled below, with zero rows.
    if (rows.isEmpty()) {
        showEmpty(QStringLiteral("אין חיובים פתוחים"));
    } else {
        MDeskTable *t = tableFor([this] { return makeTable(); });
        // The rows go in before the selection, so the picks are applied to the rows now shown.
        t->setRows(rows);
        t->setSel(sel());
    }
    fillPanel(rows, picked);

    const DueTotals totals = dueTotals(rows, israelToday());
    RowActs acts;
    if (picked.size() == 1) {
        for (const RowAct &act : RowActions::doc(picked.first(), *this, router, app)) {
            if (act.id != u"view")
                acts.append(act);
        }
    }
    QStringList ids;
    for (const Doc &d : picked)
        ids.append(d.id);
    // Sends the bar its count, the open and late sums, the actions and the picked ids. The actions
    // are empty unless exactly one document is picked, though the ids list every pick.
    publish(I18n::plural(rows.size(), QStringLiteral("מסמך אחד"), QStringLiteral("{0} מסמכים")),
            I18n::t(QStringLiteral("סה״כ פתוח")) + u' ' + money(totals.sum, u"ILS") + QStringLiteral("  ·  ") +
                I18n::t(QStringLiteral("מתוכם באיחור")) + u' ' + money(totals.late, u"ILS"),
            acts, ids.join(u','));
}
