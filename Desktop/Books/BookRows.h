#pragma once

#include <QWidget>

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
// anywhere on it, opens it, and the pointer is a hand over it.
class BookRows : public QWidget
{
    Q_OBJECT

public:
    using Paint = std::function<void(QPainter &, const BookRowBox &, int index)>;
    BookRows(int count, int rowHeight, bool lineBeforeFirst, Paint paint, std::function<void(int)> open,
           QWidget *parent = nullptr);

    int count() const { return rows; }
    QRect rowRect(int index) const;
    int rowAt(const QPoint &pos) const; // -1 when on no row
    void open(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int lineAbove(int index) const { return (index > 0 || lineFirst) ? 1 : 0; }

    int rows;
    int height;
    bool lineFirst;
    Paint paint;
    std::function<void(int)> onOpen;
};
