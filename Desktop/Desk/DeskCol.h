#pragma once

#include "Desktop/Style/Color.h"
#include "Desktop/Components/TypeScale.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

// How a cell of the desk table is drawn at the moment: whether its row is
// selected, the reading direction, whether the column aligns to its trailing edge,
// and the default text colour (white in a selected row, the cell ink otherwise).
struct DeskCellState
{
    bool selected = false;
    bool rtl = false;
    bool end = false;
    QColor ink;
};

// One cell of the desk table. By default a text on one line, cut at its end, in
// Rubik 13 weight 400 (Type::deskBody) and the default colour; a cell can set its own size, weight
// and colour, ask for digits of equal width (amounts), or draw itself entirely.
// The rectangle handed to `paint` is the cell inside its 10 of padding.
struct DeskCell
{
    DeskCell() = default;
    // A text cell; a colour of its own, a size, a weight, equal-width digits.
    DeskCell(QString shown, std::optional<Color> color = std::nullopt, qreal px = Type::deskBody.px,
             qreal w = Type::deskBody.weight, bool figures = false)
        : text(std::move(shown)), ink(std::move(color)), size(px), weight(w), tabular(figures)
    {
    }

    QString text; // shown unchanged
    std::optional<Color> ink;
    qreal size = Type::deskBody.px;
    qreal weight = Type::deskBody.weight;
    bool tabular = false;
    std::function<void(QPainter &, const QRectF &, const DeskCellState &)> paint;
    // A cell that draws a button takes a plain press on it with this instead of
    // the row's selection.
    std::function<void()> press;
};

// One column of a desk table over rows of type Row, in display order.
//   id       stable key: the sort column and the stored width are named by it
//   title    Hebrew source text of the header (translated when drawn)
//   width    absent: a flexible column taking the width left over; present: the base width
//   end      header and cells align to the trailing edge (amounts); no shrinking by default
//   sort     "a belongs before b" (ascending); absent: not sortable, header disabled
//   minWidth the least width of a column that has a width
//   cell     the cell of a row; the flag tells whether the row is selected
//   tip      the tooltip over a row's cell, shown as given (an empty text: none);
//            absent: the column has no tooltips. Assistive technology reads it as
//            the cell's description.
//   spoken   Hebrew source text a reader hears as the header of a column whose
//            header draws no title (a column of buttons); ignored when title is set
template<class Row>
struct DeskCol
{
    QString id;
    QString title;
    std::optional<qreal> width;
    bool end = false;
    std::function<bool(const Row &, const Row &)> sort;
    std::optional<qreal> minWidth;
    std::function<DeskCell(const Row &, bool)> cell;
    // Braces, not "= {}": g++ 12 fails on that initialiser in nested braced lists.
    std::function<QString(const Row &)> tip{};
    QString spoken{};
};

// What the table needs of a column apart from its rows.
struct DeskColSpec
{
    QString id;
    QString title;
    std::optional<qreal> width;
    bool end = false;
    bool sortable = false;
    std::optional<qreal> minWidth;
    QString spoken{};
};

// One entry of a row's context menu: a page's row action reduced to what the table
// uses of it (the label is the Hebrew source text, translated when the menu is
// made; danger actions come last, marked).
struct DeskAct
{
    QString label;
    bool danger = false;
    std::function<void()> run;
};

// The identity of a row: its `id` member. Rows without one are wrapped in DeskRow.
template<class Row>
QString deskRowId(const Row &row)
{
    return row.id;
}

// A row found by its place in a list the page shares with its table: a long list
// is set at once, never copied record by record. Its id is read from the record
// when asked for.
template<class T>
struct DeskShared
{
    QList<T> all;
    qsizetype at = 0;

    const T &c() const { return all.at(at); }
};

template<class T>
QString deskRowId(const DeskShared<T> &row)
{
    return row.c().id;
}
