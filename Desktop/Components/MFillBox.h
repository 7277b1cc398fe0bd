#pragma once

#include "Desktop/Style/Color.h"

#include <QWidget>

// A rounded fill behind whatever its layout holds: the plain boxes and cards of
// panels, sections and pages.
class MFillBox : public QWidget
{
    Q_OBJECT

public:
    MFillBox(Color fill, qreal radius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Color fill;
    qreal radius;
};
