#pragma once

#include "Desktop/Components/PaintedRows.h"

#include <functional>

class QPainter;

// Where one painted row lies, and its cells in reading order: a cell is given by
// its distance from the row's leading edge and its width, and comes back in
// window coordinates, mirrored for right-to-left.
struct BookRowBox
{
    QRectF row;
    bool rtl = false;

    QRectF cell(qreal fromLeading, qreal width) const;
    // A cell counted from the trailing edge.
    QRectF tail(qreal fromTrailing, qreal width) const;
};

// A long list of uniform rows drawn by one widget: only the rows in sight are
// painted, so a ledger of thousands of postings shows at once. Rows lie one after
// another with a divider line before each (or between them); a click on a row,
// anywhere on it, opens it, and the pointer is a hand over it. A list whose rows
// open takes Tab: Up, Down, Home and End move a highlight over its rows (the page
// scrolls to it) and Return, Enter or Space open the highlighted one. A reader
// finds a list named by its source text, each row an item that says the words it
// shows (words) and opens by its press action.
class BookRows : public PaintedRows
{
    Q_OBJECT

public:
    using Paint = std::function<void(QPainter &, const BookRowBox &, int index)>;
    using Words = std::function<QString(int index)>;
    BookRows(int count, int rowHeight, bool lineBeforeFirst, Paint paint, Words words, std::function<void(int)> open,
             const QString &listName, QWidget *parent = nullptr);

    int count() const { return rows; }
    QRect rowRect(int index) const;
    int rowAt(const QPoint &pos) const; // -1 when on no row
    void open(int index);
    bool opens() const { return bool(onOpen); }
    // What the row shows, in the interface's language.
    QString rowWords(int index) const;
    // The highlighted row, -1 for none.
    int current() const { return hot; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void moveHighlight(qsizetype to) override { setCurrent(int(to)); }

private:
    qsizetype rowTotal() const override { return count(); }
    QRect rowPlace(qsizetype index) const override { return rowRect(int(index)); }
    qsizetype rowUnder(const QPoint &at) const override { return rowAt(at); }
    QString rowSaid(qsizetype index) const override { return rowWords(int(index)); }
    bool rowsOpen() const override { return opens(); }
    void openRow(qsizetype index) override { open(int(index)); }
    qsizetype highlight() const override { return current(); }
    int lineAbove(int index) const { return (index > 0 || lineFirst) ? 1 : 0; }
    void setCurrent(int index);

    int rows;
    int height;
    bool lineFirst;
    Paint paint;
    Words words;
    std::function<void(int)> onOpen;
    int hot = -1;
};
