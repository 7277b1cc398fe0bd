#pragma once

#include "Desktop/Components/MHandButton.h"

#include <QPainter>

#include <functional>

// A button of the desk chrome drawn by a function: the painter, the button's
// rectangle and whether the pointer is over it. Fixed size.
class MPaintButton : public MHandButton
{
    Q_OBJECT

public:
    using Paint = std::function<void(QPainter &, const QRectF &, bool hover)>;

    MPaintButton(QSize size, Paint paint, std::function<void()> action, QWidget *parent = nullptr);

    void setPaint(Paint paint);
    QSize sizeHint() const override { return fixed; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize fixed;
    Paint painter;
};
