#pragma once

#include <QWidget>

// A tick box of 20 × 20: a blue rounded square with a white check when on, only
// a faint outline when off.
class MTickMark : public QWidget
{
    Q_OBJECT

public:
    explicit MTickMark(bool on, QWidget *parent = nullptr);
    bool isOn() const { return flag; }
    void setOn(bool on);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool flag;
};
