#pragma once

#include <QWidget>

class QKeyEvent;

// A widget that paints a long list of rows itself, without a widget per row, and
// still lets a reader and the keyboard reach each row. What a row is, where it
// lies and what opening it does stay with the list; this holds what every such
// list does alike:
//
// - a reader finds a list whose children are its rows in order, each a list item
//   named by the row's words, lying where the row is drawn, focused and selected
//   while it is the keyboard's highlight and the list has the focus, and pressed
//   through its press action as a click presses it (rows that open only). Items
//   hold only their index and read the list when asked, so nothing is made per row
//   until a reader asks, and a list that shrank makes the items past its end
//   invalid;
// - the keys of a list whose rows open: Up, Down, Home and End move the highlight
//   (with no modifier but the keypad's), Space, Return and Enter open the
//   highlighted row.
class PaintedRows : public QWidget
{
    Q_OBJECT

public:
    explicit PaintedRows(QWidget *parent = nullptr);

    // What a reader and the keys ask of the list.
    virtual qsizetype rowTotal() const = 0;
    // A row's rectangle in the list, and the row at a point in it (-1 at none).
    virtual QRect rowPlace(qsizetype index) const = 0;
    virtual qsizetype rowUnder(const QPoint &at) const = 0;
    // What the row says to a reader.
    virtual QString rowSaid(qsizetype index) const = 0;
    // Whether the rows open (are buttons), and opening one: it may close the page
    // and this list with it.
    virtual bool rowsOpen() const = 0;
    virtual void openRow(qsizetype index) = 0;
    // The highlighted row, -1 at none.
    virtual qsizetype highlight() const = 0;

    // The list's name for a reader when it is given no accessible name: this source
    // text in the interface's language. Without one the widget's own name stands.
    void setReaderName(const QString &source);
    bool hasReaderName() const { return namedForReader; }
    QString readerName() const;

protected:
    // The keys moved the highlight to a row.
    virtual void moveHighlight(qsizetype to) = 0;
    void keyPressEvent(QKeyEvent *event) override;

    // Scrolls the page this list lies in so that a row's middle shows, with margin
    // above and below it.
    void scrollPageTo(qsizetype index, int margin);
    // Tells a reader the highlight moved to a row (and that it is picked, when
    // asked), or that the rows were replaced.
    void tellReaderHighlight(qsizetype index, bool picked);
    void tellReaderRows();

private:
    QString nameSource;
    bool namedForReader = false;
};
