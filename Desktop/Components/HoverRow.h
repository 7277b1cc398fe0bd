#pragma once

#include "Desktop/Style/Color.h"

#include <QObject>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Kit {
class Fade;
}

// A hover highlight behind a view: a rounded rectangle filled with a colour while
// the pointer is over the view, easing in and out over 0.12 s. No clicks, no
// cursor. Made through hoverRow(); owned by the view.
class HoverRow : public QObject
{
    Q_OBJECT

public:
    ~HoverRow() override;
    bool on() const { return flag; }
    qreal value() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend HoverRow *hoverRow(QWidget *view, qreal radius, const Color &color);
    HoverRow(QWidget *view, qreal radius, const Color &color);

    QWidget *view;
    qreal radius;
    Color color;
    bool flag = false;
    Kit::Fade *fade;
};

// Gives the view a hover highlight (hover flag false at first).
HoverRow *hoverRow(QWidget *view, qreal radius, const Color &color);
