#pragma once

#include <QWidget>

// A tick box of 20 by 20: a faint rounded outline when off, a brand-blue rounded
// square with a white check when on. It only shows; the row around it takes the
// clicks.
class MTickMark : public QWidget
{
    Q_OBJECT

public:
    explicit MTickMark(bool on = false, QWidget *parent = nullptr);

    bool on() const { return flag; }
    void setOn(bool on);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool flag;
};
