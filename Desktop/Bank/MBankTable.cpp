/*
 * Draws a list of bank transactions by hand on the viewport of a scroll area, with a day heading
 * wherever the date changes and an optional footer widget after the last row. The transactions
 * become a flat list of lines, and relayout() turns lines and columns into cached positions that
 * painting, hit testing and scrolling all read. A new set of rows or columns therefore has to be
 * followed by relayout() before those positions are used. Mouse input goes through partAt(), which
 * names the part under the pointer, and ends in a callback from actions or in a selection change.
 * Geometry is worked out left to right and mirrored at the end for a right-to-left language.
 */
#include "Desktop/Bank/MBankTable.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/bank/BankModel.h"
#include "Core/ui/reports/ReportsLogic.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/TabOrder.h"
#include "Desktop/Desk/DeskTableAccess.h"
#include "Desktop/Desk/MDeskChip.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/DeskEnv.h"
#include "Shared/Icon.h"
#include "Shared/Icons.h"

#include <QHelpEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

struct BankTableStyle
{
    int headH = 26;
    int dayH = 26;
    int rowH = 28;
    qreal pad = 10;
    qreal accountW = 116;
    qreal nameW = 160;
    qreal amountW = 108;
    qreal classW = 70;
    qreal docW = 150;
    qreal bankIcon = 14;
    qreal bankGap = 6;
    qreal linkGap = 2;
    qreal linkInset = 4; // a document link's box inside its cell, above and below
    qreal markPad = 5;
    Type::Face headFace = Type::deskSmall.at(Type::SEMIBOLD);
    Type::Face dayFace = Type::deskSmall.at(Type::BOLD);
    Type::Face cellFace = Type::deskBody;
    Type::Face linkFace = Type::deskBody.at(Type::SEMIBOLD);
    Type::Face markFace = Type::deskHead.at(Type::REGULAR);
    Color bg = W::c().deskBg;
    Color odd = W::c().deskBgAlt;
    Color selFocus = W::c().deskBlue;
    Color selDim = W::c().deskBlueDim;
    Color rule = W::c().deskLine;
    Color faint = W::c().muted;
    Color second = W::c().sub;
    Color credit = W::c().ok;
    Color link = W::c().accent;
    Color markHover = W::c().danger;
    Color bankTint = W::c().check;
};

// Built on the first call and shared from then on, so the palette is not read during static
// initialisation. Colours are stored as Color and turned into a QColor with now() at each use.
const BankTableStyle &tableStyle()
{
    static const BankTableStyle s;
    return s;
}

const QString DASH = QStringLiteral("—");

// The fixed header row of the table.
class BankTableHeader : public QWidget
{
public:
    explicit BankTableHeader(MBankTable *table) : QWidget(table), table(table) {}

protected:
    // Repeats the column arithmetic of relayout() instead of reading its result, so a change to
    // the width rule has to be made in both places. The columns are fetched from the table on each
    // paint; the header keeps no copy that could go stale.
    void paintEvent(QPaintEvent *) override
    {
        const BankTableStyle &st = tableStyle();
        QPainter p(this);
        p.fillRect(rect(), st.bg.now());
        p.fillRect(QRectF(0, height() - 1, width(), 1), st.rule.now());
        const bool rtl = Kit::rtlLang();
        const QFont f = Kit::font(st.headFace);
        p.setFont(f);
        p.setPen(st.faint.now());
        qreal x = 0;
        const qreal full = width();
        const QList<MBankTable::Col> cols = table->columns();
        qreal fixed = 0;
        for (const auto &c : cols)
            fixed += c.width;
        for (const auto &c : cols) {
            // Width 0 marks the column that takes what the fixed ones leave. With fixed widths 108
            // + 108 + 70 + 150 = 436 in 800 pixels it gets 364; in a window narrower than 436 it
            // gets 0, never a negative width.
            const qreal w = c.width > 0 ? c.width : std::max<qreal>(0, full - fixed);
            const QRectF cell = Kit::mirrored(QRectF(x + st.pad, 0, std::max<qreal>(0, w - 2 * st.pad), height() - 1),
                                              full, rtl);
            // A leading column starts at the reading side and an end column at the opposite one.
            // Leading in a left-to-right language gives left, leading in a right-to-left one gives
            // right, and an end column gives the reverse in both.
            const bool leading = !c.end;
            // Absolute: the cells are mirrored here already, and a painter on the
            // screen mirrors a plain left or right once more.
            const Qt::Alignment a =
                Qt::AlignVCenter | Qt::AlignAbsolute | ((leading != rtl) ? Qt::AlignLeft : Qt::AlignRight);
            p.drawText(cell, a, Kit::elide(I18n::t(c.title), f, cell.width()));
            x += w;
        }
    }

private:
    MBankTable *table;
};

} // namespace

// Only a day heading can name itself, as "d:" plus its date. A transaction line holds just an
// index into the rows, so it answers with an empty string and lineIds() looks the id up instead.
QString MBankTable::Line::id() const
{
    return pos < 0 ? QStringLiteral("d:") + date : QString();
}

MBankTable::MBankTable(QWidget *parent) : QAbstractScrollArea(parent), head(new BankTableHeader(this))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    MTabOrder::setStop(this); // Tab reaches it as a click does
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Keeps a strip free above the viewport. relayout() puts the header there as a child of the
    // table, not of the viewport, so it stays in place while the rows scroll.
    setViewportMargins(0, tableStyle().headH, 0, 0);
    // Without tracking, Qt sends move events only while a button is held, and the hover underline
    // and the hand cursor would not follow the pointer.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    DeskTableAccess::install();
    isActive = DeskEnv::deskActive(this);
    DeskEnv::watch(this, DeskEnv::Key::deskActive, [this] { setActive(DeskEnv::deskActive(this)); });
    // relayout() reads cols, so they have to be filled first.
    cols = columnsFor(isWide, allBiz);
    relayout();
}

MBankTable::~MBankTable() = default;

QWidget *MBankTable::header() const
{
    return head;
}

bool MBankTable::rtl() const
{
    return Kit::rtlLang();
}

// Compares each date only with the row before it, so the rows must arrive grouped by date: a date
// that comes back later gets a second heading. Dates A, A, B give the lines day A, row 0, row 1,
// day B, row 2. Rows with an empty date at the very start get no heading, because the previous
// date starts out empty too.
QList<MBankTable::Line> MBankTable::linesOf(const QList<BankTx> &rows)
{
    QList<Line> out;
    // Leaves room for about one heading per four rows: 8 rows reserve 11 lines. More headings than
    // that only make the list grow.
    out.reserve(rows.size() * 5 / 4 + 1);
    QString previous;
    for (int i = 0; i < rows.size(); ++i) {
        const QString &d = rows.at(i).date;
        if (d != previous)
            out.append(Line{d, -1});
        previous = d;
        out.append(Line{QString(), i});
    }
    return out;
}

// Lists the columns in reading order; mirroring happens when they are placed. The ids are the keys
// that cellRect(), cellText() and paintLine() compare with, so they have to change together. A
// column left out here makes cellRect() return an empty rectangle for its id.
QList<MBankTable::Col> MBankTable::columnsFor(bool wide, bool allBiz)
{
    const BankTableStyle &st = tableStyle();
    QList<Col> out;
    if (wide) {
        out.append({QStringLiteral("account"), QStringLiteral("מקור"), st.accountW, false});
        out.append({QStringLiteral("name"), QStringLiteral("שם"), st.nameW, false});
    }
    out.append({QStringLiteral("desc"), QStringLiteral("תיאור"), 0, false});
    out.append({QStringLiteral("credit"), QStringLiteral("זכות"), st.amountW, true});
    out.append({QStringLiteral("debit"), I18n::inContext(u"debit", QStringLiteral("חובה")), st.amountW, true});
    if (!allBiz)
        out.append({QStringLiteral("class"), QStringLiteral("סיווג"), st.classW, false});
    out.append({QStringLiteral("doc"), QStringLiteral("מסמך"), st.docW, false});
    // A fixed column is never narrower than its title in the language on screen:
    // a longer translation ("Категория") widens it, so the header is not cut.
    const QFont titleFont = Kit::font(st.headFace);
    // The column of width 0 is skipped, since any other width would stop it from taking the
    // leftover space. For the others the title decides when it is wider: a title of 60.3 pixels
    // with two pads of 10 turns a width of 70 into 81.
    for (Col &c : out)
        if (c.width > 0)
            c.width = std::max(c.width, std::ceil(Kit::textWidth(I18n::t(c.title), titleFont) + 2 * st.pad));
    return out;
}

void MBankTable::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // The titles read in a new language: the columns are measured for them again.
    if (event->type() == QEvent::LanguageChange) {
        // Only widths change with the language, not the number of columns, so curCol needs no
        // clamping here.
        cols = columnsFor(isWide, allBiz);
        relayout();
    }
}

// The order of the tests is the priority, and the first match wins: a transaction with both a
// document and a handled mark shows the document, and a personal credit shows a dash rather than
// the chip asking for a document. Text, link area, click and painting all ask this method, which
// keeps what is shown and what a click does in step.
MBankTable::DocState MBankTable::docState(const BankTx &tx, bool canAddExpense)
{
    if (tx.document)
        return DocState::docLink;
    if (tx.expense)
        return DocState::expenseLink;
    if (tx.handled)
        return DocState::handled;
    if (tx.draftId)
        return DocState::draftLink;
    if (tx.classification == u"personal")
        return DocState::personalDash;
    if (tx.credit)
        return DocState::needChip;
    if (canAddExpense)
        return DocState::addExpense;
    return DocState::dash;
}

// linkRect() measures this text and paintLine() draws it, so both have to use the same string.
// Whether an expense can be added is read from whether the addExpense callback is set.
QString MBankTable::docText(const BankTx &tx) const
{
    switch (docState(tx, bool(actions.addExpense))) {
    case DocState::docLink: {
        // The server names the type in Hebrew; the screen's language names it here.
        BankTxDoc shown = *tx.document;
        // The translation goes into the copy, so the row keeps the name it was given and a later
        // language change translates from that again.
        shown.typeName = I18n::t(shown.typeName);
        return shown.label();
    }
    case DocState::expenseLink:
        return I18n::t(QStringLiteral("הוצאה: {0}"), {tx.expense->supplierName});
    case DocState::handled:
        return I18n::t(QStringLiteral("טופל"));
    case DocState::draftLink:
        return I18n::t(QStringLiteral("טיוטה"));
    case DocState::needChip:
        return I18n::t(QStringLiteral("צריך מסמך"));
    case DocState::addExpense:
        return I18n::t(QStringLiteral("הוספת הוצאה"));
    case DocState::personalDash:
    case DocState::dash:
        break;
    }
    return DASH;
}

// The selection is held as an id, not as a position, so it stays with its transaction when the
// rows move. If that id is no longer among the rows, no row is painted as selected.
void MBankTable::setRows(QList<BankTx> rows)
{
    txs = std::move(rows);
    rebuild();
}

void MBankTable::setWide(bool wide)
{
    if (wide == isWide)
        return;
    isWide = wide;
    cols = columnsFor(isWide, allBiz);
    // The narrow layout has two columns fewer, so the current column may be past the end: column 6
    // of 7 becomes 4 of 5. The inner max keeps the upper bound from falling below 0, which
    // std::clamp does not allow.
    curCol = std::clamp(curCol, 0, std::max(0, int(cols.size()) - 1));
    DeskTableAccess::announceRows(this);
    relayout();
}

void MBankTable::setAccounts(QList<CashAccount> list)
{
    accounts = std::move(list);
    viewport()->update();
}

void MBankTable::setNames(QMap<QString, QString> map)
{
    names = std::move(map);
    viewport()->update();
}

// The link width, the unlink mark and the clickable chip are worked out from this flag whenever
// they are needed, so a repaint is enough and no cached position has to change.
void MBankTable::setEditable(bool value)
{
    editable = value;
    viewport()->update();
}

void MBankTable::setAllBiz(bool value)
{
    if (value == allBiz)
        return;
    allBiz = value;
    cols = columnsFor(isWide, allBiz);
    curCol = std::clamp(curCol, 0, std::max(0, int(cols.size()) - 1));
    DeskTableAccess::announceRows(this);
    relayout();
}

// The table takes the footer over: it becomes a child of the viewport, and a different footer set
// earlier is deleted once control is back in the event loop. Null removes the footer. Clearing
// footVisible lets footerShown be sent again for the new one.
void MBankTable::setFooter(QWidget *footer)
{
    if (foot && foot != footer)
        foot->deleteLater();
    foot = footer;
    footVisible = false;
    if (foot) {
        foot->setParent(viewport());
        foot->installEventFilter(this); // its height follows what it shows
        // setParent() hides a widget, so it has to be shown again.
        foot->show();
    }
    relayout();
}

// Changes the selection without sending selChanged, so an owner can set it without hearing its own
// change back. An id that is not among the rows is still stored; nothing scrolls then, and the
// position announced is -1.
void MBankTable::setSel(const std::optional<QString> &sel)
{
    if (sel == selected)
        return;
    selected = sel;
    const int pos = selected ? posOf(*selected) : -1;
    if (pos >= 0)
        scrollToRow(pos);
    viewport()->update();
    DeskTableAccess::announceSelection(this, pos, int(cols.size()));
}

// The route for a change made in the table itself. The signal goes out after setSel(), so
// listeners find the new selection in place, and selecting the same id again sends nothing.
void MBankTable::select(const std::optional<QString> &id)
{
    if (id == selected)
        return;
    setSel(id);
    Q_EMIT selChanged(selected);
}

void MBankTable::setActive(bool active)
{
    isActive = active;
}

// The lines have to be rebuilt before relayout(), which sizes tops by the lines and lineOfRow by
// the transactions.
void MBankTable::rebuild()
{
    lines = linesOf(txs);
    DeskTableAccess::announceRows(this);
    relayout();
}

// Recomputes all cached positions: tops, lineOfRow, geom, the scroll range and the footer's place.
// tops has one entry more than there are lines, and the last holds the total height, so the height
// of line i is tops[i + 1] - tops[i]. Day, row, row, day, row with heights 26 and 28 give 0, 26,
// 54, 82, 108, 136.
void MBankTable::relayout()
{
    const BankTableStyle &st = tableStyle();
    tops.assign(size_t(lines.size()) + 1, 0);
    lineOfRow.assign(size_t(txs.size()), -1);
    int y = 0;
    for (int i = 0; i < lines.size(); ++i) {
        tops[size_t(i)] = y;
        const int pos = lines.at(i).pos;
        if (pos >= 0)
            lineOfRow[size_t(pos)] = i;
        y += pos < 0 ? st.dayH : st.rowH;
    }
    tops[size_t(lines.size())] = y;

    geom.clear();
    qreal fixed = 0;
    for (const Col &c : std::as_const(cols))
        fixed += c.width;
    const qreal full = viewport()->width();
    qreal x = 0;
    for (const Col &c : std::as_const(cols)) {
        const qreal w = c.width > 0 ? c.width : std::max<qreal>(0, full - fixed);
        geom.push_back(Geom{x, w});
        x += w;
    }
    head->setGeometry(0, 0, width(), st.headH);
    head->update();

    if (foot && foot->layout())
        foot->layout()->activate();
    // Activating the footer's layout just before makes this size hint count its latest contents.
    const int footH = foot ? foot->sizeHint().height() : 0;
    const int content = y + footH;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(st.rowH);
    // Content shorter than the viewport gives the range 0 to 0. A new range can show or hide the
    // scroll bar, and the resize of the viewport that follows comes back through resizeEvent()
    // with the new width.
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
    // Needed even when the scroll value stays the same, because scrollContentsBy() then does not
    // run, yet the height of the list may have changed.
    placeFooter();
    viewport()->update();
}

// The footer is a real widget among painted rows, so it has to be moved by hand. With 136 pixels
// of lines and a scroll value of 40 its top lies at 96 in the viewport.
void MBankTable::placeFooter()
{
    if (!foot)
        return;
    const int top = tops.empty() ? 0 : tops.back();
    foot->setGeometry(0, top - verticalScrollBar()->value(), viewport()->width(), foot->sizeHint().height());
    checkFooter();
}

// Sends footerShown only when the footer goes from out of view to in view, not on each scroll step
// while it stays there. It has to leave the view, or be set anew, before the signal can come
// again.
void MBankTable::checkFooter()
{
    if (!foot)
        return;
    const bool visible = foot->geometry().intersects(viewport()->rect()) && isVisible();
    if (visible && !footVisible) {
        // Set before the signal: a listener may change the rows and so come back here through
        // relayout(), and the flag keeps that nested call from sending the signal a second time.
        footVisible = true;
        Q_EMIT footerShown();
        return;
    }
    footVisible = visible;
}

void MBankTable::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

// The offsets are ignored because everything is drawn from the scroll bar's current value; the
// footer moves along and the whole viewport is repainted.
void MBankTable::scrollContentsBy(int, int)
{
    placeFooter();
    viewport()->update();
}

int MBankTable::lineAt(int y) const
{
    const int content = y + verticalScrollBar()->value();
    if (lines.isEmpty() || content < 0 || content >= tops.back())
        return -1;
    const auto it = std::upper_bound(tops.begin(), tops.end() - 1, content);
    return int(it - tops.begin()) - 1;
}

int MBankTable::lineOfPos(int pos) const
{
    return pos >= 0 && pos < int(lineOfRow.size()) ? lineOfRow[size_t(pos)] : -1;
}

// Searches from the start, so with a repeated id the first row is the one found.
int MBankTable::posOf(const QString &id) const
{
    for (int i = 0; i < txs.size(); ++i) {
        if (txs.at(i).id == id)
            return i;
    }
    return -1;
}

// The pointer leads into accounts and must not be kept past setAccounts(). Callers treat null as
// an account that is not limited to business.
const CashAccount *MBankTable::accountOf(const BankTx &tx) const
{
    for (const CashAccount &a : accounts) {
        if (a.id == tx.accountId)
            return &a;
    }
    return nullptr;
}

QStringList MBankTable::lineIds() const
{
    QStringList out;
    for (const Line &l : lines)
        out.append(l.pos < 0 ? l.id() : txs.at(l.pos).id);
    return out;
}

// In viewport coordinates, so a row scrolled out of view has a top below 0 or past the bottom. A
// position without a line gives a null rectangle, which scrollToRow() tests for.
QRect MBankTable::rowRect(int pos) const
{
    const int li = lineOfPos(pos);
    if (li < 0)
        return {};
    const int top = tops[size_t(li)] - verticalScrollBar()->value();
    return QRect(0, top, viewport()->width(), tableStyle().rowH);
}

// Takes a line index, not a row position, and does not check it: callers go through lineOfPos()
// first. The height is that of a transaction row, so it does not suit day headings.
QRectF MBankTable::cellRect(int line, const QString &colId) const
{
    for (int c = 0; c < cols.size(); ++c) {
        if (cols.at(c).id == colId) {
            const int top = tops[size_t(line)] - verticalScrollBar()->value();
            const QRectF logical(geom[size_t(c)].x, top, geom[size_t(c)].w, tableStyle().rowH);
            return Kit::mirrored(logical, viewport()->width(), rtl());
        }
    }
    return {};
}

// The class can be switched only when the table is editable, the class column is shown and the
// account is not limited to business. An account that is not found does not block it.
bool MBankTable::chipClickable(int pos) const
{
    if (pos < 0 || pos >= txs.size() || allBiz)
        return false;
    const CashAccount *a = accountOf(txs.at(pos));
    return !(a && a->businessOnly) && editable;
}

// Has to pick the same label and the same side of the cell as the painting in paintLine(), or
// clicks would miss the chip that is seen. The size depends on the label, so the two classes can
// give different areas.
QRect MBankTable::chipRect(int pos) const
{
    const int li = lineOfPos(pos);
    if (li < 0 || allBiz)
        return {};
    const BankTx &t = txs.at(pos);
    const CashAccount *a = accountOf(t);
    const bool personal = !(a && a->businessOnly) && t.classification == u"personal";
    const QString label = personal ? QStringLiteral("פרטי") : QStringLiteral("עסקי");
    const QRectF cell = cellRect(li, QStringLiteral("class"));
    const QSizeF s = MDeskChip::sizeFor(label);
    const qreal pad = tableStyle().pad;
    const qreal x = rtl() ? cell.right() - pad - s.width() : cell.left() + pad;
    return QRectF(x, cell.center().y() - s.height() / 2, s.width(), s.height()).toAlignedRect();
}

// Covers the text alone, not the whole cell, so a click on the blank space beside a short link
// selects the row. States that show a chip or a dash give an empty rectangle.
QRect MBankTable::linkRect(int pos) const
{
    const int li = lineOfPos(pos);
    if (li < 0)
        return {};
    const BankTx &t = txs.at(pos);
    const DocState state = docState(t, bool(actions.addExpense));
    if (state != DocState::docLink && state != DocState::expenseLink && state != DocState::draftLink
        && state != DocState::addExpense)
        return {};
    const BankTableStyle &st = tableStyle();
    const QRectF cell = cellRect(li, QStringLiteral("doc"));
    qreal room = cell.width() - 2 * st.pad;
    // Holds back space for the unlink mark so that a long text cannot run under it. In a cell of
    // 150 the room is 130; a mark 8 pixels wide takes 2 + 8 + 10, which leaves 110 for the text.
    if (state == DocState::docLink && editable)
        room -= st.linkGap + Kit::textWidth(QStringLiteral("×"), Kit::font(st.markFace)) + 2 * st.markPad;
    const qreal w = std::min(room, Kit::textWidth(docText(t), Kit::font(st.linkFace)));
    const qreal x = rtl() ? cell.right() - st.pad - w : cell.left() + st.pad;
    return QRectF(x, cell.top() + st.linkInset, std::max<qreal>(0, w), cell.height() - 2 * st.linkInset).toAlignedRect();
}

// Placed against the end of the link, so the mark follows the text. A row with a document has the
// state docLink, so linkRect() has an area to start from.
QRect MBankTable::unlinkRect(int pos) const
{
    if (!editable || pos < 0 || pos >= txs.size() || !txs.at(pos).document)
        return {};
    const BankTableStyle &st = tableStyle();
    const QRect link = linkRect(pos);
    const qreal w = Kit::textWidth(QStringLiteral("×"), Kit::font(st.markFace)) + 2 * st.markPad;
    // QRect::right() is the last pixel inside the rectangle, hence the + 1 on that side; left()
    // needs no such step.
    const qreal x = rtl() ? link.left() - st.linkGap - w : link.right() + 1 + st.linkGap;
    return QRectF(x, link.top(), w, link.height()).toAlignedRect();
}

// pos must not be null and is always written: -1 on a day heading or outside the lines, otherwise
// the row, even when no part is hit. Callers use that to tell a plain row from empty space.
MBankTable::Part MBankTable::partAt(const QPoint &pt, int *pos) const
{
    const int li = lineAt(pt.y());
    *pos = -1;
    if (li < 0 || lines.at(li).pos < 0)
        return Part::none;
    *pos = lines.at(li).pos;
    if (unlinkRect(*pos).contains(pt))
        return Part::unlink;
    if (linkRect(*pos).contains(pt))
        return Part::link;
    if (chipClickable(*pos) && chipRect(*pos).contains(pt))
        return Part::chip;
    return Part::none;
}

void MBankTable::runPart(Part part, int pos)
{
    // A copy, because a callback may replace the rows through setRows(), and a reference into them
    // would then dangle.
    const BankTx t = txs.at(pos);
    switch (part) {
    case Part::unlink:
        if (actions.unlink)
            actions.unlink(t);
        return;
    case Part::chip:
        if (actions.toggleClass)
            actions.toggleClass(t);
        return;
    case Part::link:
        switch (docState(t, bool(actions.addExpense))) {
        case DocState::docLink:
            if (actions.openDoc)
                actions.openDoc(t.document->id);
            return;
        case DocState::expenseLink:
            if (actions.open)
                actions.open(t);
            return;
        case DocState::draftLink:
            if (actions.openDraft)
                actions.openDraft(*t.draftId);
            return;
        case DocState::addExpense:
            // Called without a test, since docState() gives addExpense only when this callback is
            // set.
            actions.addExpense(t);
            return;
        default:
            return;
        }
    case Part::none:
        return;
    }
}

// Works on a copy for the same reason as runPart(): select() sends a signal before the transaction
// is used again. The focus flag is set directly, so the row gets its focused colour even if Qt
// delivers no focus event now.
void MBankTable::click(int pos, int count)
{
    setFocus(Qt::MouseFocusReason);
    hasFocusNow = true;
    const BankTx t = txs.at(pos);
    select(t.id);
    if (count > 1 && actions.open)
        actions.open(t);
    viewport()->update();
}

void MBankTable::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    int pos = -1;
    const Part part = partAt(event->position().toPoint(), &pos);
    if (pos < 0)
        return;
    // A click on a link, mark or chip runs its action and leaves the selection as it was.
    if (part != Part::none) {
        runPart(part, pos);
        return;
    }
    click(pos, 1);
}

// Qt sends the second press of a double click here instead of to mousePressEvent(). The first
// press has already selected the row, so this one opens it. Parts are ignored, which keeps a quick
// double click on a chip from switching the class twice.
void MBankTable::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    int pos = -1;
    const Part part = partAt(event->position().toPoint(), &pos);
    if (pos < 0 || part != Part::none)
        return;
    click(pos, 2);
}

void MBankTable::mouseMoveEvent(QMouseEvent *event)
{
    int pos = -1;
    const Part part = partAt(event->position().toPoint(), &pos);
    // Moves within the same part of the same row change nothing on screen and cause no repaint.
    if (part != hoverPart || pos != hoverPos) {
        hoverPart = part;
        hoverPos = pos;
        viewport()->setCursor(part == Part::none ? Qt::ArrowCursor : Qt::PointingHandCursor);
        viewport()->update();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void MBankTable::leaveEvent(QEvent *event)
{
    hoverPart = Part::none;
    hoverPos = -1;
    viewport()->update();
    QAbstractScrollArea::leaveEvent(event);
}

// The queued call has the table as its context, so Qt drops it if the table is destroyed first. It
// reads the current row and column when it runs, not when focus arrives.
void MBankTable::focusInEvent(QFocusEvent *event)
{
    hasFocusNow = true;
    viewport()->update();
    QAbstractScrollArea::focusInEvent(event);
    // The keyboard's cell is told after the table's own focus, which Qt tells
    // once this event is handled: a reader ends on the cell.
    QMetaObject::invokeMethod(
        this, [this] { DeskTableAccess::announceFocus(this, accessCurrentRow(), curCol, int(cols.size())); },
        Qt::QueuedConnection);
}

void MBankTable::focusOutEvent(QFocusEvent *event)
{
    hasFocusNow = false;
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(event);
}

// Scrolls by the least that brings the row fully into view, and not at all when it is already
// there. In a viewport 300 high scrolled to 100, a row from 390 to 418 sets the value to 118.
void MBankTable::scrollToRow(int pos)
{
    const QRect r = rowRect(pos);
    if (r.isNull())
        return;
    QScrollBar *bar = verticalScrollBar();
    const int top = r.top() + bar->value();
    const int bottom = top + r.height();
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + viewport()->height())
        bar->setValue(bottom - viewport()->height());
}

QColor MBankTable::selectedFill() const
{
    return (hasFocusNow ? tableStyle().selFocus : tableStyle().selDim).now();
}

// Gives a cell's full text, without the shortening that paintLine() applies, but with the same
// choices for each column; the two have to be changed together. An unknown column or a position
// out of range gives an empty string, as does the amount column that does not apply.
QString MBankTable::cellText(int pos, const QString &colId) const
{
    if (pos < 0 || pos >= txs.size())
        return {};
    const BankTx &t = txs.at(pos);
    if (colId == u"account") {
        const CashAccount *a = accountOf(t);
        return a ? a->number : QString();
    }
    if (colId == u"name")
        return isBlank(t.name) ? DASH : t.name;
    if (colId == u"desc") {
        if (isWide)
            return rpRtl(t.description) + (isBlank(t.details) ? QString() : QStringLiteral(" · ") + t.details);
        const QString main = isBlank(t.name) ? t.description : t.name;
        const QString sub = t.subtitle();
        return rpRtl(main) + (isBlank(sub) ? QString() : QStringLiteral(" · ") + sub);
    }
    if (colId == u"credit")
        return t.credit ? money(t.amount, t.currency) : QString();
    if (colId == u"debit")
        return t.credit ? QString() : money(t.amount, t.currency);
    if (colId == u"class") {
        const CashAccount *a = accountOf(t);
        const bool personal = !(a && a->businessOnly) && t.classification == u"personal";
        return I18n::t(personal ? QStringLiteral("פרטי") : QStringLiteral("עסקי"));
    }
    if (colId == u"doc")
        return docText(t);
    return {};
}

bool MBankTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == foot && event->type() == QEvent::LayoutRequest) {
        // The footer's own layout settles first; then the list makes room for it.
        QMetaObject::invokeMethod(this, [this] { relayout(); }, Qt::QueuedConnection);
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool MBankTable::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        int pos = -1;
        const Part part = partAt(help->pos(), &pos);
        QString tip;
        if (pos >= 0) {
            const BankTx &t = txs.at(pos);
            if (part == Part::unlink) {
                tip = I18n::t(QStringLiteral("ניתוק המסמך מהתנועה"));
            } else if (part == Part::chip) {
                // The tip names the class a click would switch to, so it is the opposite of the
                // one shown.
                const QString other =
                    I18n::t(t.classification == u"personal" ? QStringLiteral("עסקי") : QStringLiteral("פרטי"));
                tip = I18n::t(QStringLiteral("לחיצה משנה ל{0}"), {other});
            } else if (isWide) {
                const int li = lineOfPos(pos);
                // Only the wide layout has this column. A name from the names map goes before the
                // account's own label.
                if (cellRect(li, QStringLiteral("account")).contains(help->pos())) {
                    if (const CashAccount *a = accountOf(t))
                        tip = names.contains(a->id) ? names.value(a->id) : a->label();
                }
            }
        }
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void MBankTable::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), tableStyle().bg.now());
    const int h = viewport()->height();
    int li = lineAt(0);
    if (li < 0)
        li = lines.isEmpty() ? -1 : 0;
    for (; li >= 0 && li < lines.size(); ++li) {
        const int top = tops[size_t(li)] - verticalScrollBar()->value();
        // Lines are in order from top to bottom, so the first one past the lower edge ends the
        // loop and the rows after it cost nothing.
        if (top >= h)
            break;
        const int lh = tops[size_t(li) + 1] - tops[size_t(li)];
        paintLine(p, li, QRect(0, top, viewport()->width(), lh));
    }
}

void MBankTable::paintLine(QPainter &p, int li, const QRect &r)
{
    const BankTableStyle &st = tableStyle();
    const Line &line = lines.at(li);
    const bool right = rtl();
    const qreal full = r.width();
    // Absolute: the cells are mirrored here already, and a painter on the screen
    // mirrors a plain left or right once more.
    const Qt::Alignment lead = Qt::AlignVCenter | Qt::AlignAbsolute | (right ? Qt::AlignRight : Qt::AlignLeft);
    // The screen's direction, not the data's: a Hebrew name and its description
    // follow each other in the reading order of an English screen too.
    p.setLayoutDirection(right ? Qt::RightToLeft : Qt::LeftToRight);
    if (line.pos < 0) {
        p.fillRect(r, st.bg.now());
        // QRect::bottom() is the last pixel row inside the rectangle, so the rule stays within the
        // heading's own height.
        p.fillRect(QRectF(r.left(), r.bottom(), r.width(), 1), st.rule.now());
        const QFont f = Kit::font(st.dayFace);
        p.setFont(f);
        p.setPen(st.second.now());
        const QRectF text = QRectF(r).adjusted(st.pad, 0, -st.pad, 0);
        p.drawText(text, lead, Kit::elide(cashDayTitle(line.date, I18n::locale(I18n::lang())), f, text.width()));
        return;
    }
    const int pos = line.pos;
    const BankTx &t = txs.at(pos);
    const bool sel = selected && *selected == t.id;
    // The stripes follow the row position, not the line index, so a day heading in between does
    // not shift them. Selection takes the place of the stripe.
    p.fillRect(r, sel ? selectedFill() : (pos % 2 ? st.odd.now() : st.bg.now()));
    const QColor white = W::c().white.now();
    const QColor ink = sel ? white : W::c().ink.now();
    const QFont cellFont = Kit::font(st.cellFace);
    const CashAccount *account = accountOf(t);

    for (int c = 0; c < cols.size(); ++c) {
        const Col &col = cols.at(c);
        const QRectF cell = Kit::mirrored(QRectF(geom[size_t(c)].x, r.top(), geom[size_t(c)].w, r.height()), full, right);
        const QRectF inner = cell.adjusted(st.pad, 0, -st.pad, 0);
        // The description column shrinks to nothing in a narrow window and is then skipped.
        if (inner.width() <= 0)
            continue;
        p.setFont(cellFont);
        if (col.id == u"account") {
            const qreal x = right ? inner.right() - st.bankIcon : inner.left();
            Icon{Icons::Bank(), st.bankIcon, sel ? white : st.bankTint.now()}.paint(
                p, QPointF(x, inner.center().y() - st.bankIcon / 2));
            // The icon is drawn for each row, but the number only when the account is found.
            if (account) {
                const qreal room = inner.width() - st.bankIcon - st.bankGap;
                const QString num = Kit::elide(account->number, cellFont, room);
                const qreal w = Kit::tabularWidth(num, cellFont);
                p.setPen(sel ? white : st.second.now());
                const qreal nx = right ? inner.right() - st.bankIcon - st.bankGap - w : inner.left() + st.bankIcon + st.bankGap;
                Kit::drawTabular(p, nx, inner, num, cellFont);
            }
        } else if (col.id == u"name") {
            const bool blank = isBlank(t.name);
            p.setPen(blank ? (sel ? white : st.faint.now()) : ink);
            p.drawText(inner, lead, blank ? DASH : Kit::elide(t.name, cellFont, inner.width()));
        } else if (col.id == u"desc") {
            QString main;
            QString sub;
            if (isWide) {
                main = t.description;
                sub = isBlank(t.details) ? QString() : QStringLiteral(" · ") + t.details;
            } else {
                main = isBlank(t.name) ? t.description : t.name;
                const QString s = t.subtitle();
                sub = isBlank(s) ? QString() : QStringLiteral(" · ") + s;
            }
            main = rpRtl(main);
            const QString mainShown = Kit::elide(main, cellFont, inner.width());
            const qreal mw = std::min(inner.width(), Kit::textWidth(mainShown, cellFont));
            p.setPen(ink);
            p.drawText(inner, lead, mainShown);
            // The second text gets what the first leaves: with 344 pixels inside the cell and a
            // main text of 200 it has 144. At 8 pixels or less it is dropped.
            const qreal rest = inner.width() - mw;
            if (!sub.isEmpty() && rest > 8) {
                p.setPen(sel ? white : st.faint.now());
                const QRectF sr = right ? QRectF(inner.left(), inner.top(), rest, inner.height())
                                        : QRectF(inner.left() + mw, inner.top(), rest, inner.height());
                p.drawText(sr, lead, Kit::elide(sub, cellFont, rest));
            }
        } else if (col.id == u"credit" || col.id == u"debit") {
            // True in exactly one of the two amount columns: a credit matches "credit", and a
            // debit matches "debit" because both sides are then false.
            const bool mine = (col.id == u"credit") == t.credit;
            if (!mine)
                continue;
            const QString amount = money(t.amount, t.currency);
            const qreal w = Kit::tabularWidth(amount, cellFont);
            p.setPen(t.credit ? (sel ? white : st.credit.now()) : ink);
            // Amounts sit at the end side of the cell, which is the left edge in a right-to-left
            // language. The width is measured with the same tabular digits that are drawn, so the
            // amounts line up.
            Kit::drawTabular(p, right ? inner.left() : inner.right() - w, inner, amount, cellFont);
        } else if (col.id == u"class") {
            const bool personal = !(account && account->businessOnly) && t.classification == u"personal";
            MDeskChip::paint(p, inner, personal ? QStringLiteral("פרטי") : QStringLiteral("עסקי"),
                             personal ? Tone::warn : Tone::good, right);
        } else if (col.id == u"doc") {
            const DocState state = docState(t, bool(actions.addExpense));
            if (state == DocState::handled) {
                MDeskChip::paint(p, inner, QStringLiteral("טופל"), Tone::plain, right);
            } else if (state == DocState::needChip) {
                MDeskChip::paint(p, inner, QStringLiteral("צריך מסמך"), Tone::info, right);
            } else if (state == DocState::dash || state == DocState::personalDash) {
                p.setPen(sel ? white : st.faint.now());
                p.drawText(inner, lead, DASH);
            } else {
                // The states left here are the four for which linkRect() gives an area, so the
                // text is drawn exactly where a click is accepted.
                const QRect link = linkRect(pos);
                QFont lf = Kit::font(st.linkFace);
                lf.setUnderline(hoverPart == Part::link && hoverPos == pos);
                p.setFont(lf);
                p.setPen(sel ? white : st.link.now());
                // The spare pixel keeps a text that was measured to fit from being cut by
                // rounding.
                p.drawText(link, lead, Kit::elide(docText(t), lf, link.width() + 1));
                const QRect mark = unlinkRect(pos);
                // Empty when the table is not editable or the row has no document.
                if (!mark.isEmpty()) {
                    const bool over = hoverPart == Part::unlink && hoverPos == pos;
                    p.setFont(Kit::font(st.markFace));
                    p.setPen(over ? st.markHover.now() : (sel ? white : st.faint.now()));
                    p.drawText(mark, Qt::AlignCenter, QStringLiteral("×"));
                }
            }
        }
    }
}
