#pragma once

#include <QWidget>

// The amber square that marks a building floor: a 28-point rounded square with
// the layers icon.
class MFloorTile : public QWidget
{
    Q_OBJECT

public:
    explicit MFloorTile(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
