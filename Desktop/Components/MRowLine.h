#pragma once

#include <QWidget>

// A separator between rows: as wide as offered, exactly 1 high, in the divider
// colour of the appearance.
class MRowLine : public QWidget
{
    Q_OBJECT

public:
    explicit MRowLine(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
