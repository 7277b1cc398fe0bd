/*
 * Shows the rows of a DeskSource as a scrolling table with a header, optional group headings and a
 * footer. rebuild turns the rows, the columns and the sort into a list of lines with their tops;
 * relayout then sets columns, scroll range and footer, and painting and hit testing read the
 * result. Three numberings run side by side: the source's row, the flat index (the place among the
 * shown rows) and the line, which counts headings too. Selection and anchor are kept as row ids,
 * so they outlast a new order. Mouse, keyboard and access methods all change the selection through
 * setSelInternal.
 */
#include "Desktop/Desk/MDeskTable.h"

#include "Core/UserDefaults.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/TabOrder.h"
#include "Desktop/Desk/DeskGroups.h"
#include "Desktop/Desk/DeskRowMenu.h"
#include "Desktop/Desk/DeskTableAccess.h"
#include "Desktop/Desk/DeskTableStyle.h"
#include "Desktop/Desk/MDeskTableHeader.h"
#include "Desktop/Style/Palette.h"

#include "Core/data/I18n.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QCoreApplication>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <numeric>

MDeskTable::MDeskTable(const QString &name, QWidget *parent)
    : QAbstractScrollArea(parent), tableName(name), head(new MDeskTableHeader(this))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    MTabOrder::setStop(this); // Tab reaches it as a click does
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Keeps a strip free above the viewport for the header, which resizeEvent puts there. Viewport
    // positions therefore start below the header.
    setViewportMargins(0, DESKTABLE.headerHeight, 0, 0);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(rowH);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    DeskTableAccess::install();
}

MDeskTable::~MDeskTable() = default;

void MDeskTable::setName(const QString &name)
{
    // The name is part of the key the widths are stored under. Nothing is read here: the widths
    // kept under the new name come in with the next load.
    tableName = name;
}

QString MDeskTable::storeKey() const
{
    return QStringLiteral("desk.cols.") + tableName;
}

QWidget *MDeskTable::header() const
{
    return head;
}

bool MDeskTable::rtl() const
{
    return layoutDirection() == Qt::RightToLeft;
}

void MDeskTable::colsChanged(QList<DeskColSpec> specs)
{
    // A fixed column is never narrower than its title in the language on screen
    // (with the sort chevron when it sorts): a longer translation widens it, so
    // the header is not cut.
    givenCols = specs;
    const QFont titleFont = Kit::font(DESKTABLE.title);
    titleNeeds.assign(size_t(specs.size()), 0);
    for (qsizetype i = 0; i < specs.size(); ++i) {
        // The list is changed in place while givenCols keeps the widths as handed in. A change of
        // language starts from those again, so a column widened for a long title can become
        // narrower.
        DeskColSpec &spec = specs[i];
        if (!spec.width)
            continue;
        const qreal chevron = spec.sortable ? DESKTABLE.chevronSize + DESKTABLE.headerGap : 0;
        const qreal need = std::ceil(Kit::textWidth(I18n::t(spec.title), titleFont) + chevron + 2 * DESKTABLE.cellPad);
        titleNeeds[size_t(i)] = need;
        // A column that needs 72 and was given 60 gets 72; one given 80 keeps 80.
        spec.width = std::max(*spec.width, need);
    }
    cols = std::move(specs);
    // The keyboard's column may have gone with the old list. With no columns at all it stays 0, so
    // its users check the bounds.
    if (curCol >= cols.size())
        curCol = 0;
    rebuild();
}

void MDeskTable::rowsChanged()
{
    rebuild();
}

void MDeskTable::setRowHeight(int height)
{
    if (height == rowH)
        return;
    rowH = height;
    verticalScrollBar()->setSingleStep(rowH);
    rebuild();
}

void MDeskTable::setClickOpens(bool on)
{
    clickOpens = on;
}

int MDeskTable::contentHeight() const
{
    // The header is counted here, unlike in updateScroll, whose total is compared with the
    // viewport below it.
    int total = DESKTABLE.headerHeight + (tops.empty() ? 0 : tops.back());
    if (foot)
        total += 2 * DESKTABLE.footerPad + foot->sizeHint().height();
    return total;
}

int MDeskTable::columnAt(int x) const
{
    for (int c = 0; c < int(geom.size()); ++c) {
        const QRectF r = columnRect(c);
        // The left edge belongs to the column and the right edge does not, so an x on a shared
        // border falls in one column. A column of no width cannot be hit.
        if (r.width() > 0 && x >= r.left() && x < r.right())
            return c;
    }
    return -1;
}

void MDeskTable::setGroupName(std::function<QString(const QString &)> groupName)
{
    groupCaption = std::move(groupName);
    viewport()->update();
}

void MDeskTable::setFooter(QWidget *footer)
{
    // The table disposes of the footer it replaces; handing in the same widget again keeps it.
    if (foot && foot != footer)
        foot->deleteLater();
    foot = footer;
    if (foot) {
        // setParent hides a widget, so it has to be shown again.
        foot->setParent(viewport());
        foot->show();
    }
    // The range comes first: a shorter content can pull the scroll value back, and placeFooter
    // reads that value.
    updateScroll();
    placeFooter();
}

void MDeskTable::setSel(const QSet<QString> &sel)
{
    setSelInternal(sel);
}

void MDeskTable::setSelInternal(QSet<QString> sel)
{
    // An equal selection stops here without a signal, so an owner that hands back what selChanged
    // gave it starts no loop.
    if (sel == selection)
        return;
    // Stored before the reader and the signal are told, since both may ask the table for its
    // selection.
    selection = std::move(sel);
    viewport()->update();
    if (QAccessible::isActive())
        DeskTableAccess::announceSelection(this, selection.size() == 1 ? flatIndexOf(*selection.cbegin()) : -1,
                                           int(cols.size()));
    Q_EMIT selChanged(selection);
}

void MDeskTable::setActive(bool active)
{
    // While off, key refuses every key and the menu key opens nothing; the mouse does not look at
    // this flag.
    isActive = active;
}

int MDeskTable::columnIndex(const QString &colId) const
{
    for (int i = 0; i < cols.size(); ++i) {
        if (cols.at(i).id == colId)
            return i;
    }
    return -1;
}

int MDeskTable::resolvedSortCol() const
{
    // The sort is kept as a column id, which may name a column that has gone or no longer sorts;
    // -1 then leaves the source's order.
    if (!sortCol || !src)
        return -1;
    const int c = columnIndex(*sortCol);
    if (c < 0 || !cols.at(c).sortable)
        return -1;
    return c;
}

// Order, lines and display list follow the rows, the columns and the sort; they
// are rebuilt when one of those changes, never while painting.
void MDeskTable::rebuild()
{
    lines.clear();
    heads.clear();
    flat.clear();
    lineOfRow.clear();
    flatPos.clear();
    // Flat indexes are about to change. The map from id to index is filled again by the next
    // flatIndexOf, not here.
    flatPosValid = false;
    const int n = src ? src->count() : 0;
    std::vector<int> order(static_cast<size_t>(n));
    // Starts as the source's own order (0, 1, 2 and so on), which the source's sort then
    // rearranges.
    std::iota(order.begin(), order.end(), 0);
    const int sc = resolvedSortCol();
    if (sc >= 0)
        src->sort(sc, ascending, order);
    lines.reserve(size_t(n));
    flat.reserve(size_t(n));
    lineOfRow.reserve(size_t(n));
    // Headings appear only while no sort is chosen. A heading line carries its group as -1 - g in
    // place of a row: group 0 is -1 and group 1 is -2, and the same sum turns it back into an
    // index into heads.
    if (!sortCol && src && src->grouped()) {
        const auto keyOf = [this](int r) { return src->groupKey(r); };
        DeskGrouping groups =
            src->numbered() ? deskNumberedGroups(order, src->groupNumbers(), keyOf) : deskGroups(order, keyOf);
        deskGroupLines(order, groups, lines, flat, lineOfRow);
        heads.reserve(groups.keys.size());
        for (size_t g = 0; g < groups.keys.size(); ++g)
            heads.push_back(Head{std::move(groups.keys[g]), groups.count[g]});
    } else {
        // Without headings line and flat index are equal: an order of 2, 0, 1 gives the lines {2,
        // 0}, {0, 1} and {1, 2}.
        for (int r : order) {
            lineOfRow.push_back(int(lines.size()));
            lines.push_back(Line{r, int(flat.size())});
            flat.push_back(r);
        }
    }
    // One entry more than there are lines, the last being the height of them all. Three rows of 20
    // give 0, 20, 40, 60.
    tops.resize(lines.size() + 1);
    int y = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        tops[i] = y;
        y += lines[i].row >= 0 ? rowH : DESKTABLE.groupHeight;
    }
    tops[lines.size()] = y;
    // Told once the lists are complete, as a reader may ask for rows in return.
    DeskTableAccess::announceRows(this);
    relayout();
}

void MDeskTable::relayout()
{
    // The order matters: the scroll range has to be set before the footer is placed by the scroll
    // value.
    layoutColumns();
    updateScroll();
    placeFooter();
    head->update();
    viewport()->update();
}

QRectF MDeskTable::columnRect(int col) const
{
    if (col < 0 || size_t(col) >= geom.size())
        return {};
    // Columns are kept as if reading left to right and mirrored here, so callers get places as
    // they are on screen.
    const ColGeom &g = geom[size_t(col)];
    return Kit::mirrored(QRectF(g.x, 0, g.w, viewport()->height()), viewport()->width(), rtl());
}

QRect MDeskTable::headerCellRect(int col) const
{
    // Right for the header as well as the viewport, because resizeEvent gives both the same left
    // edge and width.
    const QRectF r = columnRect(col);
    return QRectF(r.x(), 0, r.width(), DESKTABLE.headerHeight).toRect();
}

QRect MDeskTable::handleRect(int col) const
{
    // The last column has no border with a next one, so it gets no handle.
    if (col < 0 || col >= cols.size() - 1)
        return {};
    const QRectF cell = columnRect(col);
    // Against the cell's trailing edge, then 3 further toward the trailing side,
    // which the language decides: it straddles the border with the next column.
    const qreal trailing = rtl() ? cell.left() : cell.right();
    qreal x = rtl() ? trailing : trailing - DESKTABLE.handleArea;
    // For a border at 100 and a handle area of 6, left to right gives 100 - 6 + 3 = 97 and right
    // to left 100 - 3 = 97: either way the handle covers 97 to 103.
    x += Kit::rtlLang() ? -DESKTABLE.handleShift : DESKTABLE.handleShift;
    return QRectF(x, 0, DESKTABLE.handleArea, DESKTABLE.headerHeight).toRect();
}

void MDeskTable::updateScroll()
{
    int total = tops.empty() ? 0 : tops.back();
    if (foot)
        total += 2 * DESKTABLE.footerPad + foot->sizeHint().height();
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // A total of 500 in a viewport of 300 scrolls from 0 to 200. When everything fits the maximum
    // is 0, which viewportEvent takes as the sign to pass the wheel on.
    bar->setRange(0, qMax(0, total - viewport()->height()));
}

void MDeskTable::placeFooter()
{
    if (!foot)
        return;
    // The footer is a child widget, which painting does not move: its place has to follow the
    // scroll value.
    const int y = (tops.empty() ? 0 : tops.back()) + DESKTABLE.footerPad - verticalScrollBar()->value();
    foot->setGeometry(0, y, viewport()->width(), foot->sizeHint().height());
}

void MDeskTable::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // The titles read in a new language: the columns are widened for them again.
    if (event->type() == QEvent::LanguageChange && !givenCols.isEmpty())
        colsChanged(givenCols);
}

void MDeskTable::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    const QRect vp = viewport()->geometry();
    // The header lies outside the viewport, in the margin above it, so it takes the viewport's
    // place and width by hand and does not scroll.
    head->setGeometry(vp.x(), vp.y() - DESKTABLE.headerHeight, vp.width(), DESKTABLE.headerHeight);
    relayout();
}

void MDeskTable::scrollContentsBy(int, int)
{
    placeFooter();
    viewport()->update();
}

void MDeskTable::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    // Read at each showing, so widths saved meanwhile under the same name take effect.
    load();
}

void MDeskTable::load()
{
    const std::optional<QJsonValue> stored = UserDefaults::standard()->value(storeKey());
    if (!stored || !stored->isObject())
        return;
    const QJsonObject obj = stored->toObject();
    // Collected apart from userWidths, so a record given up halfway leaves the present widths as
    // they were.
    QHash<QString, qreal> read;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        // One value that is not a number spoils the whole record.
        if (!it.value().isDouble())
            return;
        read.insert(it.key(), it.value().toDouble());
    }
    userWidths = std::move(read);
    relayout();
}

void MDeskTable::save()
{
    // One object of column id to width, the form load expects: every value has to be a number.
    QJsonObject obj;
    for (auto it = userWidths.cbegin(); it != userWidths.cend(); ++it)
        obj.insert(it.key(), it.value());
    UserDefaults::standard()->setValue(storeKey(), obj);
}

void MDeskTable::sortBy(const QString &colId)
{
    const int c = columnIndex(colId);
    if (c < 0 || !cols.at(c).sortable)
        return;
    // Repeated calls for one column go ascending, descending, then no sort, which brings back the
    // source's order and its groups. Another column starts at ascending.
    if (sortCol == colId) {
        if (ascending) {
            ascending = false;
        } else {
            sortCol.reset();
            ascending = true;
        }
    } else {
        sortCol = colId;
        ascending = true;
    }
    rebuild();
}

QStringList MDeskTable::flatIds() const
{
    QStringList out;
    out.reserve(qsizetype(flat.size()));
    // Without a source rebuild leaves flat empty, so src is not touched here.
    for (int r : flat)
        out.append(src->id(r));
    return out;
}

QStringList MDeskTable::lineIds() const
{
    QStringList out;
    out.reserve(qsizetype(lines.size()));
    // A heading gives "h:" and its group's key, which tells it apart from the rows.
    for (const Line &l : lines)
        out.append(l.row >= 0 ? src->id(l.row) : QStringLiteral("h:") + heads[size_t(-1 - l.row)].key);
    return out;
}

int MDeskTable::flatIndexOf(const QString &id) const
{
    if (!src)
        return -1;
    // Filled on the first question after a rebuild, so later look-ups need no search through the
    // rows. If two rows had the same id, the later one would win.
    if (!flatPosValid) {
        flatPos.clear();
        flatPos.reserve(qsizetype(flat.size()));
        for (size_t i = 0; i < flat.size(); ++i)
            flatPos.insert(src->id(flat[i]), int(i));
        flatPosValid = true;
    }
    return flatPos.value(id, -1);
}

int MDeskTable::rowNumber(const QString &id) const
{
    return flatIndexOf(id);
}

QString MDeskTable::rowId(int flatIndex) const
{
    if (!src || flatIndex < 0 || size_t(flatIndex) >= flat.size())
        return {};
    return src->id(flat[size_t(flatIndex)]);
}

QString MDeskTable::cellText(int flatIndex, int col) const
{
    if (!src || col < 0 || col >= cols.size() || flatIndex < 0 || size_t(flatIndex) >= flat.size())
        return {};
    const int row = flat[size_t(flatIndex)];
    // The source is told whether the row is selected, as it is when painting, so the text read is
    // the text drawn.
    return src->cell(col, row, selection.contains(src->id(row))).text;
}

QString MDeskTable::cellTip(int flatIndex, int col) const
{
    if (!src || col < 0 || col >= cols.size() || flatIndex < 0 || size_t(flatIndex) >= flat.size())
        return {};
    return src->tip(col, flat[size_t(flatIndex)]);
}

int MDeskTable::rowAt(int y) const
{
    // Takes a y in the viewport, not in the content; lineAt adds the scroll value.
    const int li = lineAt(y);
    return li < 0 ? -1 : lines[size_t(li)].num;
}

QString MDeskTable::columnTitle(int col) const
{
    if (col < 0 || col >= cols.size())
        return {};
    const DeskColSpec &c = cols.at(col);
    // A column with no title on screen is named by its spoken one.
    return I18n::t(c.title.isEmpty() ? c.spoken : c.title);
}

int MDeskTable::groupCount(const QString &key) const
{
    for (const Head &h : heads) {
        if (h.key == key)
            return h.count;
    }
    return -1;
}

int MDeskTable::current() const
{
    // The keyboard's row is the anchor. Being an id, it follows its row through a new sort, and
    // gives -1 once that row is no longer shown.
    return anchorId ? flatIndexOf(*anchorId) : -1;
}

QRect MDeskTable::rowRect(int flatIndex) const
{
    if (flatIndex < 0 || size_t(flatIndex) >= flat.size())
        return {};
    // By way of the line, since headings above the row push it down.
    const size_t li = size_t(lineOfRow[size_t(flatIndex)]);
    const int y = tops[li] - verticalScrollBar()->value();
    return QRect(0, y, viewport()->width(), rowH);
}

int MDeskTable::lineAt(int y) const
{
    const int content = y + verticalScrollBar()->value();
    if (lines.empty() || content < 0 || content >= tops.back())
        return -1;
    const auto it = std::upper_bound(tops.begin(), tops.end() - 1, content);
    return int(it - tops.begin()) - 1;
}

void MDeskTable::scrollToRow(int flatIndex)
{
    const QRect r = rowRect(flatIndex);
    if (r.isNull())
        return;
    QScrollBar *bar = verticalScrollBar();
    // Back from viewport to content. With the bar at 100, a viewport of 300 and a row of 24 at
    // 390, the row ends at 414, past 400, so the bar goes to 114: just far enough to show it
    // whole.
    const int top = r.top() + bar->value();
    if (top < bar->value())
        bar->setValue(top);
    else if (top + r.height() > bar->value() + viewport()->height())
        bar->setValue(top + r.height() - viewport()->height());
}

void MDeskTable::setAnchor(const QString &id, bool scroll)
{
    // Kept even when no shown row has this id; the scroll then does nothing.
    anchorId = id;
    if (scroll)
        scrollToRow(flatIndexOf(id));
}

void MDeskTable::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    hasFocusNow = true;
    viewport()->update();
    // The keyboard's cell is told after the table's own focus, which Qt tells
    // once this event is handled: a reader ends on the cell.
    QMetaObject::invokeMethod(
        this, [this] { DeskTableAccess::announceFocus(this, accessCurrentRow(), curCol, int(cols.size())); },
        Qt::QueuedConnection);
}

void MDeskTable::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // A selected row is painted in the dim blue while the table is without the keyboard.
    hasFocusNow = false;
    viewport()->update();
}

void MDeskTable::click(int idx, Qt::KeyboardModifiers mods, int clickCount)
{
    setFocus(Qt::MouseFocusReason);
    // idx has to be a valid flat index: the callers have already ruled out headings and the space
    // below the rows.
    const QString id = src->id(flat[size_t(idx)]);
    if (clickCount >= 2) {
        setSelInternal({id});
        setAnchor(id, true);
        src->open(flat[size_t(idx)], mods & Qt::AltModifier);
        return;
    }
    if (clickOpens && !(mods & (Qt::ControlModifier | Qt::ShiftModifier))) {
        setSelInternal({id});
        setAnchor(id, true);
        src->open(flat[size_t(idx)], mods & Qt::AltModifier);
        return;
    }
    // Tested before Shift, so with both held the row is toggled. The anchor moves to it even when
    // it was just taken out.
    if (mods & Qt::ControlModifier) {
        QSet<QString> next = selection;
        if (next.contains(id))
            next.remove(id);
        else
            next.insert(id);
        setSelInternal(std::move(next));
        setAnchor(id, true);
        return;
    }
    if (mods & Qt::ShiftModifier) {
        // The range replaces the selection and leaves the anchor where it was: from an anchor at
        // 2, a click on 5 selects 2 to 5, and a next one on 0 selects 0 to 2. Without an anchor
        // this counts as a plain click.
        const int from = current();
        if (from >= 0) {
            QSet<QString> range;
            const int lo = qMin(from, idx);
            const int hi = qMax(from, idx);
            range.reserve(hi - lo + 1);
            for (int i = lo; i <= hi; ++i)
                range.insert(src->id(flat[size_t(i)]));
            setSelInternal(std::move(range));
            return;
        }
    }
    setSelInternal({id});
    setAnchor(id, true);
}

void MDeskTable::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const int li = lineAt(event->position().toPoint().y());
    // A heading or the space below the rows takes the keyboard but leaves the selection alone.
    if (li < 0 || lines[size_t(li)].row < 0) {
        event->accept();
        setFocus(Qt::MouseFocusReason);
        return;
    }
    event->accept();
    const Line line = lines[size_t(li)];
    // A cell with an action of its own (a button drawn in it) takes the press.
    const int col = columnAt(event->position().toPoint().x());
    // With a modifier held, the press belongs to the selection and not to the cell's button.
    if (col >= 0 && event->modifiers() == Qt::NoModifier) {
        const DeskCell cell = src->cell(col, line.row, selection.contains(src->id(line.row)));
        if (cell.press) {
            cell.press();
            return;
        }
    }
    click(line.num, event->modifiers(), 1);
}

void MDeskTable::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    const int li = lineAt(event->position().toPoint().y());
    event->accept();
    if (li < 0 || lines[size_t(li)].row < 0)
        return;
    click(lines[size_t(li)].num, event->modifiers(), 2);
}

void MDeskTable::contextMenuEvent(QContextMenuEvent *event)
{
    // From the keyboard (the menu key): the keyboard's row, wherever the pointer is.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const int cur = current();
        // Refusing the event matters: key reports whether it was accepted, and an ignored one lets
        // the key go on to the window.
        if (!isActive || cur < 0) {
            event->ignore();
            return;
        }
        event->accept();
        popMenu(cur, viewport()->mapToGlobal(accessCellRect(cur, curCol).center()), true);
        return;
    }
    const int li = lineAt(event->pos().y());
    if (li < 0 || lines[size_t(li)].row < 0) {
        event->ignore();
        return;
    }
    event->accept();
    popMenu(lines[size_t(li)].num, event->globalPos());
}

void MDeskTable::popMenu(int flatIndex, const QPoint &global, bool fromKeys)
{
    QMenu *menu = contextItems(flatIndex);
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(global);
    if (fromKeys)
        Kit::startAtFirst(menu);
}

bool MDeskTable::viewportEvent(QEvent *event)
{
    // The context menu arrives on the viewport; positions are the viewport's.
    if (event->type() == QEvent::ContextMenu) {
        contextMenuEvent(static_cast<QContextMenuEvent *>(event));
        return true;
    }
    // The tooltip of the cell under the pointer; it goes when the pointer leaves
    // that cell. Over a cell without one, the table's own tooltip, if it has one.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int row = rowAt(help->pos().y());
        const int col = columnAt(help->pos().x());
        const QString tip = cellTip(row, col);
        if (!tip.isEmpty()) {
            // The cell's rectangle goes along so that Qt hides the tip when the pointer leaves it.
            QToolTip::showText(help->globalPos(), tip, viewport(), accessCellRect(row, col));
            return true;
        }
        QToolTip::hideText();
    }
    // A table that shows all its rows has nothing to scroll: the wheel scrolls the
    // page around it.
    if (event->type() == QEvent::Wheel && verticalScrollBar()->maximum() == 0) {
        // The nearest scroll area around the table gets the wheel on its vertical bar. With none
        // around, the event takes the usual way below.
        for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
            if (auto *area = qobject_cast<QAbstractScrollArea *>(up)) {
                QCoreApplication::sendEvent(area->verticalScrollBar(), event);
                return true;
            }
        }
    }
    return QAbstractScrollArea::viewportEvent(event);
}

QMenu *MDeskTable::contextItems(int idx)
{
    if (idx < 0 || size_t(idx) >= flat.size())
        return DeskRowMenu::make(this, src, {});
    const int row = flat[size_t(idx)];
    QList<int> targets;
    // Asked for on a selected row, the menu acts on all the selected rows on show, in the order
    // shown. On any other row it acts on that one alone, and the selection stays as it is.
    if (selection.contains(src->id(row))) {
        for (int r : flat) {
            if (selection.contains(src->id(r)))
                targets.append(r);
        }
    } else {
        targets.append(row);
    }
    return DeskRowMenu::make(this, src, targets);
}

bool MDeskTable::key(QKeyEvent *event)
{
    if (!isActive || flat.empty())
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int cur = current();
    const int last = int(flat.size()) - 1;
    // With Shift a step adds a row and takes none away: from row 3, two steps down select 3, 4 and
    // 5, and a step back up keeps all three while the keyboard's row becomes 4.
    const auto arrow = [&](int target) {
        const QString id = src->id(flat[size_t(target)]);
        if (mods & Qt::ShiftModifier) {
            QSet<QString> grown = selection;
            grown.insert(id);
            setSelInternal(std::move(grown));
        } else {
            setSelInternal({id});
        }
        setAnchor(id, true);
        DeskTableAccess::announceFocus(this, accessCurrentRow(), curCol, int(cols.size()));
        return true;
    };
    if (Kit::menuKey(event)) {
        // As the menu key's own event, which a table without row menus refuses.
        const QPoint at = cur >= 0 ? viewport()->mapTo(this, accessCellRect(cur, curCol).center()) : QPoint();
        QContextMenuEvent asked(QContextMenuEvent::Keyboard, at, mapToGlobal(at), mods);
        contextMenuEvent(&asked);
        return asked.isAccepted();
    }
    // A cell with a button of its own takes Return and Space.
    const std::function<void()> press = cur >= 0 ? pressOf(cur, curCol) : nullptr;
    switch (event->key()) {
    case Qt::Key_Down:
        // With no current row, Down begins at the first row and Up at the last; at either end the
        // step stays on the same row.
        return arrow(cur < 0 ? 0 : qMin(cur + 1, last));
    case Qt::Key_Up:
        return arrow(cur < 0 ? last : qMax(cur - 1, 0));
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (cur < 0)
            return arrow(0);
        // The next column lies to the left in a right-to-left table.
        stepColumn((event->key() == Qt::Key_Right) != rtl() ? 1 : -1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (press) {
            press();
        } else if (cur >= 0) {
            // Holds the source for the length of the call: opening a row may lead the owner to
            // give the table another source.
            const std::shared_ptr<DeskSource> keep = src;
            keep->open(flat[size_t(cur)], mods & Qt::AltModifier);
        }
        return true;
    case Qt::Key_Space:
        if (press) {
            press();
        } else if (cur >= 0 && src->hasSpace()) {
            const std::shared_ptr<DeskSource> keep = src;
            keep->space(flat[size_t(cur)]);
        }
        return true;
    case Qt::Key_Escape:
        // Clears the selection but keeps the anchor, so the arrows go on from the same row.
        setSelInternal({});
        return true;
    case Qt::Key_A:
        if ((mods & Qt::ControlModifier) && !(mods & Qt::ShiftModifier)) {
            QSet<QString> all;
            all.reserve(qsizetype(flat.size()));
            for (int r : flat)
                all.insert(src->id(r));
            setSelInternal(std::move(all));
            return true;
        }
        // A plain A is not used here, so it is left for the window.
        return false;
    default:
        return false;
    }
}

void MDeskTable::stepColumn(int step)
{
    for (int c = curCol + step; c >= 0 && c < int(cols.size()); c += step) {
        // Columns of no width are passed over. When none is left in that direction the column
        // stays, and it is still announced below.
        if (size_t(c) < geom.size() && geom[size_t(c)].w > 0) {
            curCol = c;
            break;
        }
    }
    DeskTableAccess::announceFocus(this, accessCurrentRow(), curCol, int(cols.size()));
}

std::function<void()> MDeskTable::pressOf(int flatIndex, int col) const
{
    if (!src || col < 0 || col >= cols.size() || flatIndex < 0 || size_t(flatIndex) >= flat.size())
        return nullptr;
    const int row = flat[size_t(flatIndex)];
    return src->cell(col, row, selection.contains(src->id(row))).press;
}

void MDeskTable::keyPressEvent(QKeyEvent *event)
{
    // Only the press itself counts; a held key's repeats go on to the window.
    if (!event->isAutoRepeat() && key(event)) {
        event->accept();
        return;
    }
    event->ignore();
}

void MDeskTable::paintHead(QPainter &p, const Head &h, const QRect &r)
{
    p.fillRect(r, QColor(W::c().deskBg));
    const bool right = rtl();
    const QFont nameFont = Kit::font(DESKTABLE.groupName);
    const QFont countFont = Kit::font(DESKTABLE.groupCount);
    const QString caption = groupCaption ? groupCaption(h.key) : h.key;
    const QString count = QString::number(h.count);
    const qreal room = r.width() - 2 * DESKTABLE.cellPad;
    const qreal countW = Kit::textWidth(count, countFont);
    // The count is measured first and keeps its full width; the name is shortened to what is left.
    const QString name = Kit::elide(caption, nameFont, room - DESKTABLE.groupGap - countW);
    const qreal nameW = Kit::textWidth(name, nameFont);
    const QRectF nameBox = Kit::mirrored(QRectF(DESKTABLE.cellPad, r.top(), nameW + 1, r.height()), r.width(), right);
    const QRectF countBox = Kit::mirrored(
        QRectF(DESKTABLE.cellPad + nameW + DESKTABLE.groupGap, r.top(), countW + 1, r.height()), r.width(), right);
    p.setFont(nameFont);
    p.setPen(QColor(W::c().sub));
    Kit::drawLine(p, nameBox, Qt::AlignVCenter | Qt::AlignHCenter, name);
    p.setFont(countFont);
    p.setPen(QColor(W::c().muted));
    Kit::drawLine(p, countBox, Qt::AlignVCenter | Qt::AlignHCenter, count);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QColor(W::c().deskLine));
}

void MDeskTable::paintRow(QPainter &p, const Line &line, const QRect &r)
{
    const QString id = src->id(line.row);
    const bool selected = selection.contains(id);
    QColor bg;
    // The stripes go by flat index, so a heading between two rows does not break their
    // alternation.
    if (selected)
        bg = hasFocusNow ? W::c().deskBlue : W::c().deskBlueDim;
    else
        bg = (line.num % 2 == 0) ? W::c().deskBg : W::c().deskBgAlt;
    p.fillRect(r, bg);
    const bool right = rtl();
    DeskCellState state;
    state.selected = selected;
    state.rtl = right;
    state.ink = selected ? W::c().white.now() : W::c().ink.now();
    for (int c = 0; c < cols.size(); ++c) {
        // Relies on geom having an entry for each column, which makes relayout a must after the
        // columns change.
        const ColGeom &g = geom[size_t(c)];
        if (g.w <= 0)
            continue;
        const QRectF cellBox = Kit::mirrored(QRectF(g.x, r.top(), g.w, r.height()), r.width(), right);
        const QRectF inner = cellBox.adjusted(DESKTABLE.cellPad, 0, -DESKTABLE.cellPad, 0);
        if (inner.width() <= 0)
            continue;
        const DeskCell cell = src->cell(c, line.row, selected);
        state.end = cols.at(c).end;
        // Saved and restored around each cell, so neither the clip nor what a cell's own painter
        // sets reaches the next one.
        p.save();
        p.setClipRect(cellBox);
        if (cell.paint) {
            cell.paint(p, inner, state);
        } else if (!cell.text.isEmpty()) {
            const QFont f = Kit::font(cell.size, cell.weight);
            p.setFont(f);
            // A cell's own colour gives way on a selected row, where the text is white on the
            // blue.
            p.setPen(cell.ink && !selected ? QColor(*cell.ink) : state.ink);
            // Trailing-aligned columns put the text at the trailing edge.
            const bool toRight = state.end != right;
            if (cell.tabular) {
                const qreal tw = Kit::tabularWidth(cell.text, f);
                const qreal x = toRight ? inner.right() - tw : inner.left();
                Kit::drawTabular(p, x, inner, cell.text, f);
            } else {
                // Shaped once and kept: a column repeats its texts row after row
                // (a category, a state, a city), and every frame draws them again.
                const QString shown = Kit::elide(cell.text, f, inner.width());
                const int align = int((toRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
                Kit::drawLine(p, inner, align, shown);
            }
        }
        p.restore();
    }
}

void MDeskTable::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    Kit::HighQuality hq(p);
    const QRect area = event->rect();
    const int scroll = verticalScrollBar()->value();
    // Every line fills its own band across the width: the background goes only
    // where no line lies, so no pixel is filled twice.
    const int linesEnd = (src && !lines.empty() ? tops.back() : 0) - scroll;
    if (linesEnd <= area.bottom())
        p.fillRect(QRect(area.left(), std::max(area.top(), linesEnd), area.width(), area.bottom() + 1 - std::max(area.top(), linesEnd)),
                   QColor(W::c().deskBg));
    if (!src || lines.empty())
        return;
    // Starts at the line under the top of the area and stops past its bottom, so a paint costs as
    // much as the lines in that area, not as the whole table. No line there means that the area is
    // all background.
    int li = lineAt(qMax(0, area.top()));
    if (li < 0)
        return;
    const int w = viewport()->width();
    for (; size_t(li) < lines.size(); ++li) {
        const int y = tops[size_t(li)] - scroll;
        if (y > area.bottom())
            break;
        const Line &line = lines[size_t(li)];
        if (line.row >= 0)
            paintRow(p, line, QRect(0, y, w, rowH));
        else
            paintHead(p, heads[size_t(-1 - line.row)], QRect(0, y, w, DESKTABLE.groupHeight));
    }
}

QRect MDeskTable::accessCellRect(int row, int column) const
{
    // Place and width come from the column, height from the row. Both are in viewport positions,
    // so the result follows the scroll.
    const QRect across = columnRect(column).toRect();
    const QRect line = rowRect(row);
    return QRect(across.left(), line.top(), across.width(), line.height());
}

QList<int> MDeskTable::accessSelectedRows() const
{
    QList<int> rows;
    for (const QString &id : selection) {
        const int r = rowNumber(id);
        // A selected id may belong to a row that is not shown now; it has no index and is left
        // out.
        if (r >= 0)
            rows.append(r);
    }
    // A QSet has no order of its own, so the rows are sorted into the order shown.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool MDeskTable::accessRowSelected(int row) const
{
    return selection.contains(rowId(row));
}

void MDeskTable::accessSelectRow(int row, bool on)
{
    // The other selected rows and the anchor stay as they are. Going through setSel repaints,
    // tells the reader and emits selChanged, just as a click does.
    QSet<QString> next = selection;
    if (on)
        next.insert(rowId(row));
    else
        next.remove(rowId(row));
    setSel(next);
}

int MDeskTable::accessCurrentRow() const
{
    return anchorId ? rowNumber(*anchorId) : -1;
}
