#pragma once

#include "Desktop/Screens/RowAct.h"

#include <QString>
#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QContextMenuEvent;
class QEnterEvent;
class QEvent;
class QMouseEvent;
class QPaintEvent;
QT_END_NAMESPACE

// One document row: a click anywhere but its pick box opens the document; the
// pointer over it lights it and shows the document's actions at its end (as
// does the context menu); a picked row keeps its picked colour.
class MClientDocRow : public QWidget
{
public:
    // The row's actions show on the window's hover action bar, `endPad` from its
    // trailing end, and in its context menu.
    MClientDocRow(const QString &docId, bool picked, std::function<void()> open, std::function<RowActs()> acts, int endPad);

protected:
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool picked;
    bool lit = false;
    std::function<void()> open;
    std::function<RowActs()> acts;
};
