/*
 * Lists drafts, buildings and leases as lines of one desk table, and paints their cells and sort
 * heads itself. setPage copies the data into one shared RentalsRows; a line then holds its kind, a
 * position and a pointer to those rows, and the cell functions look the record up from there. Each
 * column pairs a painter with a function giving the same content as text for a reader. The heads
 * are real buttons on a strip in the margin above the viewport, so they are placed by hand from
 * the column rectangles after a resize or a new page. The lit line is kept by id and follows both
 * pointer moves and scrolling of the page around the table.
 */
#include "Desktop/Rentals/MRentalsTable.h"

#include "Core/data/I18n.h"
#include "Core/ui/rentals/RentLogic.h"
#include "Core/ui/rentals/RentalsListLogic.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Desk/DeskTableStyle.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Rentals/MRentChip.h"
#include "Desktop/Rentals/MRentYear.h"
#include "Desktop/Rentals/RentStyle.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icon.h"
#include "Shared/Icons.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QScrollBar>

#include <cmath>

// What the lines point into: the page's buildings, the drafts and leases shown.
struct RentalsRows
{
    QList<RentalDraft> drafts;
    QList<RentalBuilding> buildings;
    QList<Rental> all;        // the page's leases
    QList<qsizetype> leases;  // the positions in `all` of the leases shown
    bool canDraft = false;

    // Two steps: `i` is a position among the leases shown, which gives the position in `all`. With
    // `leases` = {4, 1}, lease(0) is all[4]. A Lease line's `at` is this `i`, not an index into
    // `all`.
    const Rental &lease(qsizetype i) const { return all.at(leases.at(i)); }
};

namespace {

// A column's frame holds half the gap between columns at each side; the desk
// table pads each cell by its own cellPad, which the cells give back.
qreal halfGap()
{
    return rentStyle().colGap / 2.0;
}

QRectF contentOf(const QRectF &inner)
{
    // `inner` starts cellPad inside the column's frame, and widening it by the difference leaves
    // halfGap at each side. With a cellPad of 12 and a column gap of 16, `back` is 4 and the
    // content starts 8 from the frame. A half gap larger than cellPad makes `back` negative, which
    // narrows the rectangle instead.
    const qreal back = DESKTABLE.cellPad - halfGap();
    return inner.adjusted(-back, 0, back, 0);
}

// The table's few faces, each made once: a frame draws the same ones in every
// cell, and making a font costs more than drawing its text.
const QFont &fontOf(const Type::Face &face)
{
    static QHash<qint64, QFont> made;
    // Size in thousandths of a pixel, then the weight in the lowest four digits: 13.5 px at weight
    // 400 gives 135000400. Weights below 10000 can't run into the size.
    const qint64 key = qint64(std::lround(face.px * 1000)) * 10000 + qint64(std::lround(face.weight));
    auto it = made.find(key);
    if (it == made.end())
        it = made.insert(key, Kit::font(face));
    // The reference points into the hash, and a later insertion may move its entries. Use it
    // within one draw and don't hold it across another call of fontOf.
    return *it;
}

int leading(bool rtl)
{
    // AlignAbsolute keeps Qt from swapping left and right again under a right-to-left layout; the
    // side has already been chosen here.
    return int((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
}

void drawText(QPainter &p, const QRectF &r, const QString &text, const Type::Face &face, const Color &ink, bool rtl,
              bool wrap = false)
{
    const QFont &f = fontOf(face);
    p.setFont(f);
    p.setPen(ink.now());
    // Text that fits takes the single-line path even when wrapping is allowed. Without `wrap`,
    // text that is too wide is cut with an ellipsis.
    if (wrap && Kit::textWidth(text, f) > r.width())
        p.drawText(r, leading(rtl) | Qt::AlignVCenter | Qt::TextWordWrap, text);
    else
        Kit::drawLine(p, r, leading(rtl) | Qt::AlignVCenter, Kit::elide(text, f, r.width()));
}

void drawAmount(QPainter &p, const QRectF &r, const Decimal &value, const Color &ink, bool rtl)
{
    const QString text = rtMoney(value);
    const QFont &f = fontOf(Type::Face{rentStyle().rowAmount, Type::REGULAR});
    p.setFont(f);
    p.setPen(ink.now());
    // The width is measured with the same tabular figures that are drawn, so right-to-left amounts
    // end flush at the right edge. In a cell from 100 to 180 an amount 50 wide starts at 130
    // there, and at 100 left to right. Unlike other text, an amount isn't elided.
    const qreal w = Kit::tabularWidth(text, f);
    Kit::drawTabular(p, rtl ? r.right() - w : r.left(), r, text, f);
}

void drawChip(QPainter &p, const QRectF &r, const RentChip &chip, bool rtl)
{
    const QSizeF size = MRentChip::chipSize(chip);
    if (size.isEmpty())
        return;
    // A chip wider than its cell is squeezed to the cell's width instead of running into the next
    // column. It is centred on the line's height.
    const qreal w = std::min(size.width(), r.width());
    MRentChip::paintChip(p, QRectF(rtl ? r.right() - w : r.left(), r.center().y() - size.height() / 2, w, size.height()),
                         chip);
}

// A head of the table: its title (and the arrow while its sort is on) at the
// leading edge; a click sets its sort.
class HeadButton : public MHandButton
{
public:
    HeadButton(const QString &caption, bool on) : on(on)
    {
        setText(caption);
        setAccessibleName(caption);
    }
    QSize sizeHint() const override
    {
        const RentStyle &st = rentStyle();
        const qreal w = Kit::textWidth(text(), Kit::font(on ? st.headOn : st.headOff));
        // Rounded up plus some slack, since paintEvent elides a title that doesn't fit the
        // button's width.
        return QSize(int(std::ceil(w)) + KitSizes::textSlack, st.headH);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const RentStyle &st = rentStyle();
        QPainter p(this);
        drawText(p, QRectF(rect()), text(), on ? st.headOn : st.headOff, on ? W::c().rentOk : W::c().muted,
                 layoutDirection() == Qt::RightToLeft);
    }

private:
    bool on;
};

// The strip over the lines that holds the heads, on the card fill.
class Heads : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), W::c().card.now());
    }
};

} // namespace

// The heads strip is a child of the table itself, not of the viewport, so it stays put when the
// lines scroll.
MRentalsTable::MRentalsTable(QWidget *parent) : MDeskTable(QStringLiteral("rentals"), parent), heads(new Heads(this))
{
    setObjectName(QStringLiteral("rentalsTable"));
    Kit::speak(this, MScreen(MScreen::Kind::rentals).title());
    // This top margin makes the room in which placeHeads lays the strip, in place of the built-in
    // header hidden below. Both use headH and have to stay equal.
    setViewportMargins(0, rentStyle().headH, 0, 0);
    header()->hide();
    setRowHeight(rentStyle().rowMinH);
    setClickOpens(true);
    // Without tracking, Qt reports moves only while a button is held, and viewportEvent couldn't
    // light the line under a resting hand.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::PointingHandCursor);
    yearHead = Kit::text(QStringLiteral("12 חודשים"), rentStyle().headPlain, W::c().muted, {.parent = heads});
}

int MRentalsTable::fullHeight() const
{
    // Swaps the height of the hidden header for that of the strip: a content height of 440 with a
    // header of 40 and a strip of 36 gives 436.
    return contentHeight() - DESKTABLE.headerHeight + rentStyle().headH;
}

QStringList MRentalsTable::leaseIds() const
{
    return leases;
}

QAbstractButton *MRentalsTable::sortHead(const QString &key) const
{
    // headButtons, headKeys and headCols run in parallel, one entry per head, so an index found in
    // one is valid in the others. An unknown key gives null, as does any key before the first
    // setPage.
    const qsizetype i = headKeys.indexOf(key);
    return i < 0 ? nullptr : headButtons.at(i);
}

void MRentalsTable::resizeEvent(QResizeEvent *event)
{
    // The base class goes first, so that the column rectangles read by placeHeads belong to the
    // new size.
    MDeskTable::resizeEvent(event);
    placeHeads();
}

// Repeats the insets that columns() gives the cells, so a title stands exactly over its column's
// content. A change to the padding there needs the same change here. The year title is handled
// apart because it is plain text and not a sort head.
void MRentalsTable::placeHeads()
{
    const QRect vp = viewport()->geometry();
    const int h = rentStyle().headH;
    heads->setGeometry(vp.x(), vp.y() - h, vp.width(), h);
    const qreal gap = halfGap();
    for (qsizetype i = 0; i < headButtons.size(); ++i) {
        const QRectF col = columnRect(headCols.at(i));
        // The first column holds the line's leading padding, the last its trailing one.
        const qreal edge = rentStyle().rowPadH - gap;
        const qreal lead = headCols.at(i) == 0 ? edge : 0;
        const qreal trail = headCols.at(i) == columnCount() - 1 ? edge : 0;
        const qreal w = std::max<qreal>(0, col.width() - 2 * gap - lead - trail);
        // A head takes its title's width, at the column's leading edge.
        QWidget *b = headButtons.at(i);
        // Adding 0.0 turns the integer width into a floating-point one, as std::min needs both
        // arguments of one type. The button covers just its title, so a click beside it in the
        // same column doesn't sort.
        const qreal want = std::min(w, b->sizeHint().width() + 0.0);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const qreal x = rtl ? col.right() - gap - lead - want : col.left() + gap + lead;
        b->setGeometry(QRectF(x, 0, want, h).toRect());
    }
    const QRectF year = columnRect(columnIndex(QStringLiteral("year")));
    yearHead->setGeometry(QRectF(year.left() + gap, 0, std::max<qreal>(0, year.width() - 2 * gap), h).toRect());
}

void MRentalsTable::showEvent(QShowEvent *event)
{
    MDeskTable::showEvent(event);
    // The page around the table scrolls it under a pointer that stays put, and no
    // pointer move tells the table: each scroll lights the line now under it.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
            // A widget can be shown many times; UniqueConnection keeps a second show from adding a
            // second call per scroll.
            connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &MRentalsTable::followPointer,
                    Qt::UniqueConnection);
            break;
        }
    }
}

void MRentalsTable::light(const QString &id)
{
    // A pointer moving within one line repaints nothing. An empty id means that no line is lit.
    if (id != hoverId) {
        hoverId = id;
        viewport()->update();
    }
}

void MRentalsTable::followPointer()
{
    const QPoint global = QCursor::pos();
    const QWidget *under = QApplication::widgetAt(global);
    // The pointer may be over another widget or outside the application, where widgetAt gives
    // null; the table then drops its light rather than keeping the last line lit.
    if (!under || (under != viewport() && !viewport()->isAncestorOf(under))) {
        light(QString());
        return;
    }
    const int row = rowAt(viewport()->mapFromGlobal(global).y());
    light(row < 0 ? QString() : rowId(row));
}

bool MRentalsTable::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        // The event is delivered to the viewport, so its position is already in viewport
        // coordinates, unlike the global position in followPointer.
        const int row = rowAt(static_cast<QMouseEvent *>(event)->position().toPoint().y());
        light(row < 0 ? QString() : rowId(row));
    } else if (event->type() == QEvent::Leave) {
        light(QString());
    }
    // Lighting only watches: the event still goes to the base class, and its result is returned
    // unchanged.
    return MDeskTable::viewportEvent(event);
}

void MRentalsTable::contextMenuEvent(QContextMenuEvent *event)
{
    // An ignored context menu event goes on to the parent widget, and the base class's handling
    // isn't run.
    event->ignore();
}

// Replaces the whole content: rows, columns, handlers and heads. The order counts. The columns are
// set before the heads, which look up their column's index, and the heads are placed last, when
// all of them exist.
void MRentalsTable::setPage(const RentalsPage &page, const RentalFilter &pruned, const RentalFiltered &shown,
                            bool canDraft, Actions actions)
{
    // The lines and the cells' closures share ownership of these rows, so a cell still in use
    // keeps its data alive after a later setPage. The lines hold positions, so the lists must not
    // be reordered once the lines are made.
    auto rows = std::make_shared<RentalsRows>();
    rows->drafts = shown.drafts;
    rows->canDraft = canDraft;
    // Without grouping the list stays empty and no building lines are made.
    if (rentalsGrouped(pruned))
        rows->buildings = page.buildings;
    rows->all = shown.all;
    rows->leases = rentalsLeaseRows(pruned, shown);
    QList<RentalLine> lines;
    lines.reserve(rows->drafts.size() + rows->buildings.size() + rows->leases.size());
    // The prefixes "d:" and "b:" keep a draft or building from sharing a line id with a lease, as
    // selection and lighting go by id. Lease lines keep their bare id, which is also what
    // leaseIds() returns. The loops also fix the order on show: drafts, buildings, leases.
    for (qsizetype i = 0; i < rows->drafts.size(); ++i)
        lines.append({u"d:" + rows->drafts.at(i).id, RentalLine::Kind::Draft, i, rows});
    for (qsizetype i = 0; i < rows->buildings.size(); ++i)
        lines.append({u"b:" + rows->buildings.at(i).id, RentalLine::Kind::Building, i, rows});
    leases.clear();
    leases.reserve(rows->leases.size());
    for (qsizetype i = 0; i < rows->leases.size(); ++i) {
        const QString &id = rows->lease(i).id;
        lines.append({id, RentalLine::Kind::Lease, i, rows});
        leases.append(id);
    }
    setCols<RentalLine>(columns());
    // `actions` is copied into the closure, since the parameter ends with this call. Each handler
    // may be empty, and a click on that kind of line then does nothing.
    setOpen<RentalLine>([actions](const RentalLine &line, bool) {
        switch (line.kind) {
        case RentalLine::Kind::Draft:
            if (actions.draft)
                actions.draft(line.rows->drafts.at(line.at));
            break;
        case RentalLine::Kind::Building:
            if (actions.building)
                actions.building(line.rows->buildings.at(line.at));
            break;
        case RentalLine::Kind::Lease:
            if (actions.lease)
                actions.lease(line.rows->lease(line.at));
            break;
        }
    });
    // Drafts' completion links press through a column's cells; they read the
    // handler from here.
    completeDraft = actions.complete;
    setRows(std::move(lines));

    qDeleteAll(headButtons);
    headButtons.clear();
    headKeys.clear();
    headCols.clear();
    const QString &sort = pruned.sort;
    // The arrow is added just while the head's sort is on. `next` is the sort a click asks for,
    // and `key` merely names the head, so the two can differ, as they do for the rent.
    const auto head = [&](const QString &title, const QString &key, const QString &col, bool on, const QString &arrow,
                          const QString &next) {
        QString caption = I18n::t(title);
        if (on)
            caption += u' ' + arrow;
        auto *b = new HeadButton(caption, on);
        b->setParent(heads);
        b->setObjectName(u"rentalsHead:" + key);
        // The button outlives this call, so it gets its own copies of the handler and of `next`;
        // capturing by reference, as the outer lambda does, would leave them dangling.
        const auto run = actions.sort;
        b->setAction([run, next] {
            if (run)
                run(next);
        });
        headButtons.append(b);
        headKeys.append(key);
        headCols.append(columnIndex(col));
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        b->show();
    };
    head(QStringLiteral("שוכר"), QStringLiteral("name"), QStringLiteral("tenant"), sort == u"name", QStringLiteral("↓"),
         QStringLiteral("name"));
    head(QStringLiteral("נכס"), QStringLiteral("address"), QStringLiteral("property"), sort == u"address",
         QStringLiteral("↓"), QStringLiteral("address"));
    // One head serves two sorts: "rent_asc" shows an up arrow, "rent_desc" a down arrow, and
    // rentHeadNext picks the sort that follows the current one. The other heads ask for their own
    // fixed sort whatever is in force.
    head(QStringLiteral("שכר דירה"), QStringLiteral("rent"), QStringLiteral("rent"),
         sort == u"rent_desc" || sort == u"rent_asc", sort == u"rent_asc" ? QStringLiteral("↑") : QStringLiteral("↓"),
         rentHeadNext(sort));
    head(QStringLiteral("החודש"), QStringLiteral("urgency"), QStringLiteral("month"), sort == u"urgency",
         QStringLiteral("↓"), QStringLiteral("urgency"));
    head(QStringLiteral("פתוח"), QStringLiteral("open_desc"), QStringLiteral("open"), sort == u"open_desc",
         QStringLiteral("↓"), QStringLiteral("open_desc"));
    placeHeads();
}

namespace {

using Kind = RentalLine::Kind;

const Rental &leaseOf(const RentalLine &line)
{
    // Valid for a Lease line only, because `at` counts within the list of the line's own kind. The
    // same holds for draftOf and buildingOf, so callers check the kind first. The reference lives
    // as long as the shared rows.
    return line.rows->lease(line.at);
}

const RentalDraft &draftOf(const RentalLine &line)
{
    return line.rows->drafts.at(line.at);
}

const RentalBuilding &buildingOf(const RentalLine &line)
{
    return line.rows->buildings.at(line.at);
}

Decimal monthRentOf(const Rental &x)
{
    // The current month's own amount wins over the lease's general monthly amount, which stands in
    // when there is no month entry.
    return x.month ? x.month->amount : x.monthAmount;
}

QString tenantText(const RentalLine &line)
{
    switch (line.kind) {
    case Kind::Draft:
        return draftOf(line).clientName;
    case Kind::Building:
        // A building without a name goes by its address.
        return buildingOf(line).name.isEmpty() ? buildingOf(line).address : buildingOf(line).name;
    case Kind::Lease:
        break;
    }
    return leaseOf(line).clientName;
}

void paintTenant(QPainter &p, const QRectF &r, const RentalLine &line, bool rtl)
{
    const RentStyle &s = rentStyle();
    if (line.kind == Kind::Building) {
        const QPointF at(rtl ? r.right() - s.bldIcon : r.left(), r.center().y() - s.bldIcon / 2);
        Icon{Icons::Building(), s.bldIcon, W::c().rentOk.now()}.paint(p, at);
        const qreal skip = s.bldIcon + s.bldIconGap;
        // The icon's room is taken off the leading side, the right one in right-to-left, so a long
        // name is elided before it can reach the icon.
        drawText(p, rtl ? r.adjusted(0, 0, -skip, 0) : r.adjusted(skip, 0, 0, 0), tenantText(line), s.rowName,
                 W::c().ink, rtl);
        return;
    }
    drawText(p, r, tenantText(line), s.rowName, W::c().ink, rtl);
}

QString propertyText(const RentalLine &line)
{
    switch (line.kind) {
    case Kind::Draft:
        return draftOf(line).missText();
    case Kind::Building:
        return mBldLine(buildingOf(line));
    case Kind::Lease:
        break;
    }
    return leaseOf(line).whatEvery();
}

void paintProperty(QPainter &p, const QRectF &r, const RentalLine &line, bool rtl)
{
    // A draft's list of what is missing wraps rather than being cut.
    drawText(p, r, propertyText(line), rentStyle().rowSub, W::c().sub, rtl, line.kind == Kind::Draft);
}

// What a reader hears of each cell: the words and figures it draws.
QString rentText(const RentalLine &line)
{
    switch (line.kind) {
    case Kind::Draft: {
        // A draft may have no rent yet; a dash then stands for it, which keeps it apart from a
        // rent of zero.
        const std::optional<Decimal> rent = draftRent(draftOf(line));
        return rent ? rtMoney(*rent) : QStringLiteral("—");
    }
    case Kind::Building:
        return rtMoney(buildingOf(line).expected);
    case Kind::Lease:
        break;
    }
    return rtMoney(monthRentOf(leaseOf(line)));
}

void paintRent(QPainter &p, const QRectF &r, const RentalLine &line, bool rtl)
{
    const Palette &c = W::c();
    switch (line.kind) {
    case Kind::Draft:
        if (const std::optional<Decimal> rent = draftRent(draftOf(line)))
            drawAmount(p, r, *rent, c.ink, rtl);
        else
            drawText(p, r, QStringLiteral("—"), rentStyle().rowSub, c.muted, rtl);
        return;
    case Kind::Building:
        drawAmount(p, r, buildingOf(line).expected, c.ink, rtl);
        return;
    case Kind::Lease:
        break;
    }
    const Rental &x = leaseOf(line);
    // A month that is already covered is drawn muted; a lease with no month entry keeps the normal
    // ink.
    drawAmount(p, r, monthRentOf(x), x.month && x.month->covered ? c.muted : c.ink, rtl);
}

// A year strip from a picture kept per look: the leases of a page share a few
// dozen strips between them, and drawing a picture costs far less than its
// twelve rounded squares. The key holds everything the strip's look depends on
// (the months' states and joins, the direction, the colours of the appearance
// in force and the pixel ratio).
void paintStripCached(QPainter &p, const QRectF &r, const QList<YearGroup> &groups, bool rtl)
{
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    QString key = QStringLiteral("rentstrip:%1:%2:%3:").arg(rtl).arg(dpr).arg(W::c().soft.now().rgba());
    for (const YearGroup &g : groups) {
        // The count and the separators keep different groupings apart: states a, b and c as groups
        // of two and one give "2,a,b;1,c;", as one group "3,a,b,c;". Whatever else comes to affect
        // the strip's look has to enter the key too, or an old picture would be drawn for it.
        key += QString::number(g.cells.size());
        for (const auto &cell : g.cells)
            key += u',' + cell.second;
        key += u';';
    }
    const qreal w = MRentYear::stripWidth(groups);
    const qreal h = rentStyle().cell;
    QPixmap pic;
    if (!QPixmapCache::find(key, &pic)) {
        // The picture is made in device pixels: a strip 150 wide at a ratio of 1.5 takes 225.
        // Setting the ratio on it lets the painting below keep to logical units.
        pic = QPixmap(QSize(int(std::ceil(w * dpr)), int(std::ceil(h * dpr))));
        pic.setDevicePixelRatio(dpr);
        pic.fill(Qt::transparent);
        {
            // The painter ends after the hints are put back: they can only be set
            // on a painter still painting.
            QPainter into(&pic);
            Kit::HighQuality hq(into);
            MRentYear::paintStrip(into, QRectF(0, 0, w, h), groups, rtl);
        }
        // The cache may drop or refuse a picture; `pic` is a local handle, so this draw doesn't
        // depend on it, and a later one paints the strip anew.
        QPixmapCache::insert(key, pic);
    }
    const qreal x = rtl ? r.right() - w : r.left();
    p.drawPixmap(QPointF(x, r.center().y() - h / 2), pic);
}

void paintYear(QPainter &p, const QRectF &r, const RentalLine &line, bool rtl)
{
    if (line.kind == Kind::Lease) {
        const Rental &x = leaseOf(line);
        // Building lines, and drafts that can't be completed, match neither branch and leave the
        // cell empty.
        paintStripCached(p, r, mYearGroups(x.year, x.yearPay), rtl);
    } else if (line.kind == Kind::Draft && line.rows->canDraft) {
        drawText(p, r, I18n::t(QStringLiteral("השלמת הפרטים")) + QStringLiteral(" ›"), rentStyle().draftDone,
                 W::c().blue, rtl);
    }
}

QString yearText(const RentalLine &line)
{
    if (line.kind == Kind::Draft && line.rows->canDraft)
        return I18n::t(QStringLiteral("השלמת הפרטים"));
    if (line.kind != Kind::Lease)
        return QString();
    // What is late and open, else the strip's months with the state each square shows.
    const Rental &x = leaseOf(line);
    if (const QString summary = rentYearSummary(x); !summary.isEmpty())
        return summary;
    QStringList months;
    for (const YearEntry &month : x.year)
        months.append(I18n::t(monShort(month.first)) + u' ' + I18n::t(rentYearStateName(month.second)));
    return months.join(QStringLiteral(", "));
}

QString monthText(const RentalLine &line)
{
    if (line.kind == Kind::Draft)
        return I18n::t(QStringLiteral("טיוטה"));
    if (line.kind == Kind::Building) {
        const RentalBuilding &b = buildingOf(line);
        // Lateness comes before payment. The test for an expected amount above zero keeps a
        // building with nothing due from counting as paid, since 0 received >= 0 expected holds.
        // With 5000 expected, 5000 received and none late it reads as paid; with 3000 received the
        // text is empty.
        if (b.lateCount >= 1)
            return I18n::t(QStringLiteral("{0} באיחור"), {QString::number(b.lateCount)});
        if (b.expected > Decimal() && b.received >= b.expected)
            return I18n::t(QStringLiteral("שולם"));
        return QString();
    }
    const Rental &x = leaseOf(line);
    // An ended lease says so whatever its month entry holds; the chip is worked out for active
    // leases alone.
    return x.active ? rentChip(x.month).text : I18n::t(QStringLiteral("הסתיימה"));
}

void paintMonth(QPainter &p, const QRectF &r, const RentalLine &line, bool rtl)
{
    const RentStyle &s = rentStyle();
    const Palette &c = W::c();
    switch (line.kind) {
    case Kind::Draft:
        drawChip(p, r, RentChip{I18n::t(QStringLiteral("טיוטה")), RentTone::Neutral}, rtl);
        return;
    case Kind::Building: {
        const RentalBuilding &b = buildingOf(line);
        if (b.lateCount >= 1)
            drawText(p, r, I18n::t(QStringLiteral("{0} באיחור"), {QString::number(b.lateCount)}), s.chip, c.rentRedInk,
                     rtl);
        else if (b.expected > Decimal() && b.received >= b.expected)
            drawText(p, r, I18n::t(QStringLiteral("שולם")), s.chip, c.rentGreenInk, rtl);
        return;
    }
    case Kind::Lease:
        break;
    }
    const Rental &x = leaseOf(line);
    if (x.active)
        drawChip(p, r, rentChip(x.month), rtl);
    else
        drawText(p, r, I18n::t(QStringLiteral("הסתיימה")), s.ended, c.muted, rtl);
}

QString openText(const RentalLine &line)
{
    if (line.kind == Kind::Draft)
        return QStringLiteral("—");
    return rtMoney(line.kind == Kind::Building ? buildingOf(line).open : leaseOf(line).open);
}

void paintOpen(QPainter &p, const QRectF &r, const RentalLine &line, bool rtl)
{
    const Palette &c = W::c();
    if (line.kind == Kind::Draft) {
        drawText(p, r, QStringLiteral("—"), rentStyle().rowSub, c.muted, rtl);
        return;
    }
    const Decimal open = line.kind == Kind::Building ? buildingOf(line).open : leaseOf(line).open;
    // An open sum of zero or below is muted, so the lines that still owe something stand out.
    drawAmount(p, r, open, open > Decimal() ? c.ink : c.muted, rtl);
}

using Painter = void (*)(QPainter &, const QRectF &, const RentalLine &, bool);
using Texter = QString (*)(const RentalLine &);

} // namespace

QList<DeskCol<RentalLine>> MRentalsTable::columns()
{
    const RentStyle &st = rentStyle();
    // A column's width is its content plus half a gap at each side, plus `edge` at the table's
    // outer sides. With a column gap of 16, a line padding of 20 and 160 of tenant text, `frame`
    // is 16 and `edge` 12, so the column is 188 wide and its text starts 8 + 12 = 20 from the
    // table's edge.
    const qreal frame = 2 * halfGap();
    const qreal edge = st.rowPadH - halfGap();
    struct Spec
    {
        const char16_t *id;
        const char16_t *title; // what a reader hears of the column's head
        std::optional<qreal> width;
        Painter content;
        Texter text;
    };
    const Spec specs[] = {
        {u"tenant", u"שוכר", st.colTenant + frame, paintTenant, tenantText},
        {u"property", u"נכס", std::nullopt, paintProperty, propertyText},
        {u"rent", u"שכר דירה", st.colRent + frame, paintRent, rentText},
        {u"year", u"12 חודשים", st.colYear + frame, paintYear, yearText},
        {u"month", u"החודש", st.colMonth + frame, paintMonth, monthText},
        {u"open", u"פתוח", st.colOpen + frame, paintOpen, openText},
    };
    QList<DeskCol<RentalLine>> cols;
    for (const Spec &spec : specs) {
        DeskCol<RentalLine> c;
        c.id = QString::fromUtf16(spec.id);
        c.title = QString::fromUtf16(spec.title);
        // The first and last columns also hold the line's padding at its edge.
        const qreal lead = cols.isEmpty() ? edge : 0;
        // Tied to the id of the last column, while placeHeads goes by the column count. A column
        // added after "open" has to take this padding over, or heads and cells part ways.
        const qreal trail = c.id == u"open" ? edge : 0;
        c.width = spec.width ? std::optional<qreal>(*spec.width + lead + trail) : std::nullopt;
        c.minWidth = c.width;
        const bool year = c.id == u"year";
        // The closure outlives `specs`, so it copies the entry; the strings it points to are
        // literals and stay valid.
        c.cell = [this, spec, lead, trail, year](const RentalLine &line, bool selected) {
            DeskCell cell(spec.text ? spec.text(line) : QString());
            // Every cell lays the line's fill and hairline across its whole frame,
            // so the lines read as the card's rows; then its content, faded for an
            // ended lease.
            cell.paint = [this, spec, line, selected, lead, trail](QPainter &p, const QRectF &inner,
                                                                   const DeskCellState &state) {
                const Palette &c = W::c();
                const QRectF box = inner.adjusted(-DESKTABLE.cellPad, 0, DESKTABLE.cellPad, 0);
                // Draft lines don't light up, whether hovered or selected. The state is read at
                // each paint, so a repaint of the viewport is enough to move the light.
                const bool lights = line.kind != Kind::Draft && (selected || lit(line.id));
                // Whole pixels without antialiasing: the fastest fill there is, and
                // a table fills every cell of every line in view.
                p.setRenderHint(QPainter::Antialiasing, false);
                // Rounded outwards to whole pixels, so that neighbouring cells leave no seam
                // between their fills.
                const QRect whole = box.toAlignedRect();
                p.fillRect(whole, (lights ? c.hover : c.card).now());
                p.fillRect(QRect(whole.left(), whole.top(), whole.width(), int(rentStyle().divider)), c.divider.now());
                p.setRenderHint(QPainter::Antialiasing, true);
                // Set after the fill and the hairline, so an ended lease fades its content but not
                // its row. Multiplying keeps an opacity already in force on the painter.
                if (line.kind == Kind::Lease && !leaseOf(line).active)
                    p.setOpacity(p.opacity() * rentStyle().endedOpacity);
                const QRectF r = contentOf(inner);
                // `lead` and `trail` are logical sides: in right-to-left the leading padding comes
                // off the right. The painters get a rectangle already free of gaps and paddings.
                spec.content(p, state.rtl ? r.adjusted(trail, 0, -lead, 0) : r.adjusted(lead, 0, -trail, 0), line,
                             state.rtl);
            };
            // A draft's completion link takes a press on its cell instead of the line.
            if (year && line.kind == Kind::Draft && line.rows->canDraft) {
                cell.text = I18n::t(QStringLiteral("השלמת הפרטים"));
                // The handler is read when the cell is made, not when it is pressed, so a cell
                // keeps the one that was set at that time. The draft is copied as well, and the
                // press needs neither the line nor the table.
                const auto run = completeDraft;
                const RentalDraft d = draftOf(line);
                cell.press = [run, d] {
                    if (run)
                        run(d);
                };
            }
            return cell;
        };
        cols.append(std::move(c));
    }
    return cols;
}

