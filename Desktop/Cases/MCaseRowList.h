#pragma once

#include "Desktop/Cases/MCaseKit.h"
#include "Desktop/Components/PaintedRows.h"

#include <functional>

namespace Kit {
class Fade;
}

// A long list of the lawyers' rows drawn by one widget, as a column of caseRow
// widgets with a thin line between them would show it. A row is made from its
// index only when it is painted, so a register of ten thousand movements shows
// at once, without a widget per row. Each text keeps to one line (a long one is
// cut at its end) and every row has the height of the first.
//
//     auto *list = new MCaseRowList;
//     list->setRows(rows.size(), [rows](qsizetype i) { return specOf(rows.at(i)); });
//     list->setAction([this, rows](qsizetype i) { open(rows.at(i).id); }); // rows as buttons
//
// With an action the rows are buttons: the pointing hand, the highlight easing in
// under the pointer, a click runs the action with the row's index. Tab reaches the
// list, the arrows move the highlight, Space, Return and Enter run the action.
//
// Assistive technology reads it as a list of its rows (PaintedRows): each row
// named by its texts in reading order (title, second line, amount, note), the
// keyboard's highlight as the focused and selected row, a row with an action
// pressed as a click presses it.
class MCaseRowList : public PaintedRows
{
    Q_OBJECT

public:
    using Make = std::function<MCaseRowSpec(qsizetype index)>;
    using Action = std::function<void(qsizetype index)>;

    explicit MCaseRowList(QWidget *parent = nullptr);
    ~MCaseRowList() override;

    void setRows(qsizetype count, Make make);
    void setAction(Action action);

    qsizetype count() const { return rows; }
    bool hasAction() const { return bool(action); }
    // What a row shows, and its texts in reading order as one line (what assistive
    // technology reads for it).
    MCaseRowSpec row(qsizetype index) const { return make(index); }
    QString rowText(qsizetype index) const;
    // Runs the action of a row, as a click on it does (nothing without an action or
    // past the end). The action may close the page and this list with it.
    void press(qsizetype index);
    // A row's rectangle in the list, and the row at a point (-1 at none).
    QRect rowRect(qsizetype index) const;
    qsizetype rowAt(const QPoint &at) const;
    // The highlighted row: under the pointer, or the keyboard's (-1 at none).
    qsizetype current() const { return hot; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void moveHighlight(qsizetype to) override;

private:
    qsizetype rowTotal() const override { return count(); }
    QRect rowPlace(qsizetype index) const override { return rowRect(index); }
    qsizetype rowUnder(const QPoint &at) const override { return rowAt(at); }
    QString rowSaid(qsizetype index) const override { return rowText(index); }
    bool rowsOpen() const override { return hasAction(); }
    void openRow(qsizetype index) override { press(index); }
    qsizetype highlight() const override { return current(); }
    int pitch() const { return rowHeight + 1; }
    void setHot(qsizetype index);
    void showRow(qsizetype index);

    qsizetype rows = 0;
    Make make;
    Action action;
    int rowHeight = 0;
    qsizetype hot = -1;     // highlighted, easing in
    qsizetype leaving = -1; // highlighted before, easing out
    qsizetype pressed = -1;
    Kit::Fade *in;
    Kit::Fade *out;
};
