#pragma once

#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Color.h"

#include <QWidget>

// A mark drawn apart from the words beside it (the tick after "balanced", before
// a line that is done): a square of its size with the symbol in the colour. It
// has no name and is no stop of Tab, so a reader hears the words alone, the mark
// saying nothing they do not.
class MMark : public QWidget
{
    Q_OBJECT

public:
    MMark(Kit::Symbol symbol, qreal size, const Color &ink, QWidget *parent = nullptr);

    Kit::Symbol symbol() const { return shape; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kit::Symbol shape;
    qreal side;
    Color ink;
};
