#pragma once

#include <QWidget>

// The separator between security rows: a 1-high line inset 68 from the leading
// edge (under the row's text), or 16 when full, and 16 from the trailing edge.
class MSecLine : public QWidget
{
    Q_OBJECT

public:
    explicit MSecLine(bool full = false, QWidget *parent = nullptr);

    bool full() const { return isFull; }
    // The line as drawn, in this widget's coordinates.
    QRectF lineRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool isFull;
};
