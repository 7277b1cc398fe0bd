#pragma once

#include <QWidget>

// A hairline of the desk chrome in W::c().deskLine: 1 high (or 1 wide when
// vertical); takes no clicks.
class MDeskRule : public QWidget
{
    Q_OBJECT

public:
    explicit MDeskRule(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
