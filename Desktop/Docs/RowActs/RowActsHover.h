#pragma once

#include "Desktop/Screens/RowAct.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QPointer>

#include <functional>

class QMenu;
class QWidget;

// Puts a list row under the hover action bar: the row keeps the bar told where
// the pointer is on it and when it leaves. `id` is unique among the window's rows
// (a list's prefix and the record's id); `skipStart` is a band at the row's
// leading edge where the pointer does not count (0: none); `endPad` the bar's
// inset from the row's trailing edge; `acts` builds the actions, only when the bar
// is about to show. From the keyboard, the menu key and Shift+F10 on the focused
// row open the same actions as a menu under it (a pop-up whose items run their
// action once it has closed).
//
//     RowActsHover::attach(row, "home-doc:" + doc.id, 0, 10, [=] { return RowActions::doc(doc, *this, router, app); });
//     RowActsHover::under(amountColumn, row); // gives way to the buttons
class RowActsHover : public QObject
{
    Q_OBJECT

public:
    static RowActsHover *attach(QWidget *row, QString id, qreal skipStart, qreal endPad,
                                std::function<RowActs()> acts);
    // Hides a piece of a row's content (keeping its place) while the bar's buttons
    // cover it: any horizontal overlap counts, touching edges do not. Its words
    // stay in the row's name for a reader meanwhile.
    static void under(QWidget *piece, QWidget *row);

    const QString &id() const { return key; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RowActsHover(QWidget *row, QString id, qreal skipStart, qreal endPad, std::function<RowActs()> acts);
    void track(bool on);
    void pointer(QPointF global);
    QRectF frame() const;
    void openMenu();

    QWidget *row;
    QString key;
    qreal skipStart;
    qreal endPad;
    std::function<RowActs()> acts;
    bool tracking = false;
    // Where the pointer and the row were at the last look: a row that moves from
    // under a still pointer is looked at again.
    QPointF lastGlobal;
    QRectF lastFrame;
    QPointer<QMenu> keysMenu; // the keyboard's menu of the row's actions, while it lives
};
