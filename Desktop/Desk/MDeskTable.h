#pragma once

#include "Desktop/Desk/DeskAccessible.h"
#include "Desktop/Desk/DeskCol.h"
#include "Desktop/Desk/DeskSource.h"
#include "Desktop/Desk/DeskTableStyle.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

QT_BEGIN_NAMESPACE
class QMenu;
QT_END_NAMESPACE

class MDeskTableHeader;

// The list table of the desk pages: a fixed header of column titles over a
// scrolling body of rows (28 high, striped) and optional group lines (26 high).
// It paints only the lines in view, so a list of 100,000 rows sorts, scrolls and
// selects without delay.
//
// The page owns the rows, the columns and the selection (a set of row ids):
//
//     auto *table = new MDeskTable(QStringLiteral("clients"));
//     table->setCols<Client>({{"name", "לקוח", {}, false, byName, {}, nameCell}, …});
//     table->setRows(clients);
//     table->setGroup<Client>([](const Client &c) { return c.name.left(1); });
//     table->setOpen<Client>([](const Client &c, bool newTab) { … });
//     connect(table, &MDeskTable::selChanged, page, &ClientsPage::setPicked);
//
// A click on a sortable header cycles page order → ascending → descending → page
// order; while a sort is in force there are no group lines. A column of names
// sorts with deskByName (DeskSort.h), which collates each name once per list of rows. Columns with a width
// can be dragged wider or narrower (44…520) at the handle on their trailing edge;
// the widths are kept under "desk.cols." + name in the user-defaults store, read
// each time the table comes on screen and written at the end of each drag.
//
// Tab reaches the table as a click does. Clicks and keys (while active() and with
// rows): click selects, Ctrl-click
// toggles, Shift-click selects a range from the anchor, a double click (Alt: in a
// new tab) opens; Down and Up move (Shift grows the selection), Left and Right
// move the keyboard's cell along the row (the next column lies to the left in a
// right-to-left table), Return opens (Alt: new tab), Space previews, and on a cell
// with a press of its own (a button drawn in it) both press it instead; Escape
// clears the selection, Ctrl+A selects all. A secondary click, the menu key and
// Shift+F10 open the row menu. A column with a `tip` shows it as the tooltip of
// the cell under the pointer.
//
// Assistive technology sees a table of the rows in display order, with the column
// titles as headers, the page's selection as selected rows, the keyboard's cell
// as the focused one and a cell's tooltip as its description (DeskTableAccess).
class MDeskTable : public QAbstractScrollArea, public DeskAccessible
{
    Q_OBJECT

public:
    explicit MDeskTable(const QString &name, QWidget *parent = nullptr);
    ~MDeskTable() override;

    QString name() const { return tableName; }
    // Widths already read stay; a drag that ends later saves under the new name.
    void setName(const QString &name);

    // The typed setters; all take the same row type.
    template<class Row>
    void setCols(QList<DeskCol<Row>> cols);
    template<class Row>
    void setRows(QList<Row> rows);
    // Groups rows by a key (empty function: no group lines).
    template<class Row>
    void setGroup(std::function<QString(const Row &)> group);
    // Groups rows by a key told apart by a number of each row that the page
    // works out where it makes its rows (a long list's, in the pool where they
    // are decoded): rows of one number share a key, rows of two numbers have
    // two. The table then reads the key of each group's first row only, not of
    // every row, when it puts the rows in their groups.
    template<class Row>
    void setGroup(std::function<QString(const Row &)> group, std::function<int(const Row &)> number);
    template<class Row>
    void setOpen(std::function<void(const Row &, bool)> open);
    // Act is any record with `label`, `danger` and `run` (the page's row action).
    template<class Row, class Act>
    void setMenu(std::function<QList<Act>(const QList<Row> &)> menu);
    template<class Row>
    void setSpace(std::function<void(const Row &)> space);
    // The caption of a group from its key (default: the key).
    void setGroupName(std::function<QString(const QString &)> groupName);
    // Shown after the last line, inside the scrolling area, 14 above and below.
    void setFooter(QWidget *footer);
    QWidget *footer() const { return foot; }

    // The height of a row line (28 unless a page sets its own).
    int rowHeight() const { return rowH; }
    void setRowHeight(int height);
    // A plain click opens its row (lists whose rows are links), besides selecting it.
    void setClickOpens(bool on);
    // The header, every line and the footer: the height that shows them all
    // without scrolling.
    int contentHeight() const;
    // The column under a position across the viewport, -1 when none.
    int columnAt(int x) const;

    // The page's selection.
    QSet<QString> sel() const { return selection; }
    void setSel(const QSet<QString> &sel);

    // False while the table lies in a tab that is not in front: keys go elsewhere.
    bool active() const { return isActive; }
    void setActive(bool active);

    // View state.
    std::optional<QString> sortId() const { return sortCol; }
    bool asc() const { return ascending; }
    QHash<QString, qreal> widths() const { return userWidths; }
    std::optional<qreal> dragFrom() const { return dragStart; }
    std::optional<QString> anchor() const { return anchorId; }
    // The column of the keyboard's cell, in the columns' order.
    int currentColumn() const { return curCol; }
    bool focused() const { return hasFocusNow; }

    // The header click on a column: page order → ascending → descending → page order.
    void sortBy(const QString &colId);
    // A column's width: absent for a flexible column, else the user's or the given.
    std::optional<qreal> width(const QString &colId) const;
    // The least width of a column (0 for a flexible one).
    qreal minWidth(const QString &colId) const;
    void load();
    void save();
    QString storeKey() const;

    // The display list (row ids in the order shown, group lines left out) and the
    // lines: a group line is "h:" + key, a row line the row's id.
    QStringList flatIds() const;
    QStringList lineIds() const;
    int lineCount() const { return int(lines.size()); }
    // The row number of a row id (its position in the display list), or -1.
    int rowNumber(const QString &id) const;
    // The rows in the display list, and what one of them shows: its id, and the
    // text of a cell (empty for a cell that draws itself).
    int rowCount() const { return int(flat.size()); }
    QString rowId(int flatIndex) const;
    QString cellText(int flatIndex, int col) const;
    // The tooltip of a cell (display-list position), empty when it has none.
    QString cellTip(int flatIndex, int col) const;
    // The row under a height in the viewport, -1 over a group line or no line.
    int rowAt(int y) const;
    // A column's header title as shown (translated).
    QString columnTitle(int col) const;
    // The count and caption of the group line with a key, -1 when none.
    int groupCount(const QString &key) const;

    // Geometry in viewport coordinates, for the pages and tests: a column's
    // visual rectangle across the body, a row's rectangle (-1 row: none) and in
    // the header widget: a header cell and a resize handle (empty for the last).
    QRectF columnRect(int col) const;
    QRect rowRect(int flatIndex) const;
    QRect headerCellRect(int col) const;
    QRect handleRect(int col) const;
    QWidget *header() const;
    int columnCount() const { return int(cols.size()); }
    int columnIndex(const QString &colId) const;

    // The context menu of a row (display-list position), built afresh; the caller
    // owns it. Shown by a secondary click.
    QMenu *contextItems(int flatIndex);
    // Scrolls just enough to show a row whole.
    void scrollToRow(int flatIndex);

Q_SIGNALS:
    void selChanged(const QSet<QString> &sel);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    friend class MDeskTableHeader;

    // DeskAccessible
    int accessRowCount() const override { return rowCount(); }
    int accessColumnCount() const override { return columnCount(); }
    QString accessColumnTitle(int column) const override { return columnTitle(column); }
    QString accessCellText(int row, int column) const override { return cellText(row, column); }
    QString accessCellTip(int row, int column) const override { return cellTip(row, column); }
    QRect accessCellRect(int row, int column) const override;
    QRect accessHeaderRect(int column) const override { return headerCellRect(column); }
    QWidget *accessHeader() const override { return header(); }
    int accessRowAt(int y) const override { return rowAt(y); }
    bool accessMultiSelect() const override { return true; }
    QList<int> accessSelectedRows() const override;
    bool accessRowSelected(int row) const override;
    void accessSelectRow(int row, bool on) override;
    int accessCurrentRow() const override;
    int accessCurrentColumn() const override { return curCol; }
    bool accessCellActs(int row, int column) const override { return bool(pressOf(row, column)); }
    void accessPressCell(int row, int column) override
    {
        if (const std::function<void()> press = pressOf(row, column))
            press();
    }

    struct Line
    {
        int row; // a row position, or -1 - index into heads for a group line
        int num; // the row number (display-list position); -1 for a group line
    };
    struct Head
    {
        QString key;
        int count;
    };
    struct ColGeom
    {
        qreal x; // logical, from the leading edge
        qreal w;
    };

    template<class Row>
    DeskTyped<Row> &typed();
    void colsChanged(QList<DeskColSpec> specs);
    void rowsChanged();
    void rebuild();
    void relayout();
    void layoutColumns();
    void updateScroll();
    void placeFooter();
    int lineAt(int y) const;
    int flatIndexOf(const QString &id) const;
    int current() const;
    void setSelInternal(QSet<QString> sel);
    void setAnchor(const QString &id, bool scroll);
    // Moves the keyboard's cell to the next shown column that way (1 or -1).
    void stepColumn(int step);
    // The press of a cell's own button, when it has one.
    std::function<void()> pressOf(int flatIndex, int col) const;
    // Opens the row menu of a row (display-list position) at a screen point.
    // Opens the row's menu at the screen point; from the keys it starts on its first item.
    void popMenu(int flatIndex, const QPoint &global, bool fromKeys = false);
    void click(int flatIndex, Qt::KeyboardModifiers mods, int clickCount);
    bool key(QKeyEvent *event);
    void paintRow(QPainter &p, const Line &line, const QRect &r);
    void paintHead(QPainter &p, const Head &head, const QRect &r);
    int resolvedSortCol() const;
    bool rtl() const;

    QString tableName;
    std::shared_ptr<DeskSource> src;
    QList<DeskColSpec> cols;
    // The columns as the page gave them, before they were widened for their titles.
    QList<DeskColSpec> givenCols;
    // The width each column's title takes in the language on screen.
    std::vector<qreal> titleNeeds;
    std::function<QString(const QString &)> groupCaption;
    QPointer<QWidget> foot;
    QSet<QString> selection;
    bool isActive = true;
    int rowH = DESKTABLE.rowHeight;
    bool clickOpens = false;

    std::optional<QString> sortCol;
    bool ascending = true;
    QHash<QString, qreal> userWidths;
    std::optional<qreal> dragStart;
    std::optional<QString> anchorId;
    int curCol = 0;
    bool hasFocusNow = false;

    std::vector<Line> lines;
    std::vector<Head> heads;
    std::vector<int> flat;   // row positions in display order
    std::vector<int> lineOfRow; // the line of each display position
    std::vector<int> tops;   // top of each line, and the total after the last
    mutable QHash<QString, int> flatPos; // id → display position, built on demand
    mutable bool flatPosValid = false;
    std::vector<ColGeom> geom;
    MDeskTableHeader *head;
};

template<class Row>
DeskTyped<Row> &MDeskTable::typed()
{
    auto *same = dynamic_cast<DeskTyped<Row> *>(src.get());
    if (!same) {
        src = std::make_shared<DeskTyped<Row>>();
        same = static_cast<DeskTyped<Row> *>(src.get());
    }
    return *same;
}

template<class Row>
void MDeskTable::setCols(QList<DeskCol<Row>> newCols)
{
    QList<DeskColSpec> specs;
    specs.reserve(newCols.size());
    for (const auto &c : newCols)
        specs.append(DeskColSpec{c.id, c.title, c.width, c.end, bool(c.sort), c.minWidth, c.spoken});
    typed<Row>().cols = std::move(newCols);
    typed<Row>().dropRanks();
    colsChanged(std::move(specs));
}

template<class Row>
void MDeskTable::setRows(QList<Row> rows)
{
    typed<Row>().rows = std::move(rows);
    typed<Row>().dropRanks();
    rowsChanged();
}

template<class Row>
void MDeskTable::setGroup(std::function<QString(const Row &)> group)
{
    setGroup<Row>(std::move(group), nullptr);
}

template<class Row>
void MDeskTable::setGroup(std::function<QString(const Row &)> group, std::function<int(const Row &)> number)
{
    typed<Row>().group = std::move(group);
    typed<Row>().groupNumber = std::move(number);
    rowsChanged();
}

template<class Row>
void MDeskTable::setOpen(std::function<void(const Row &, bool)> open)
{
    typed<Row>().openRow = std::move(open);
}

template<class Row, class Act>
void MDeskTable::setMenu(std::function<QList<Act>(const QList<Row> &)> menu)
{
    if (!menu) {
        typed<Row>().menuFor = nullptr;
        return;
    }
    typed<Row>().menuFor = [menu = std::move(menu)](const QList<Row> &rows) {
        QList<DeskAct> out;
        for (const Act &a : menu(rows))
            out.append(DeskAct{a.label, bool(a.danger), a.run});
        return out;
    };
}

template<class Row>
void MDeskTable::setSpace(std::function<void(const Row &)> space)
{
    typed<Row>().spaceRow = std::move(space);
}
