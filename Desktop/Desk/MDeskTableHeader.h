#pragma once

#include <QPoint>
#include <QWidget>

#include <optional>

class MDeskTable;

// The header row of a desk table: the column titles (buttons that sort), the
// sort chevron and the resize handles between columns. It lies above the
// scrolling body and does not scroll. Drawn and driven by its table.
class MDeskTableHeader : public QWidget
{
    Q_OBJECT

public:
    explicit MDeskTableHeader(MDeskTable *table);

    // The column whose handle lies under a point, or -1.
    int handleAt(const QPoint &pos) const;
    int cellAt(const QPoint &pos) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void hoverCursor(const QPoint &pos);

    MDeskTable *table;
    int pressedHandle = -1;
    int pressedCell = -1;
    QPoint pressGlobal;
    bool dragging = false;
};
