/*
 * Paints the background of a picked or pointed-at row, opens the document on a left click that
 * ends inside the row, and offers one list of actions through both the hover bar and the context
 * menu.
 */
#include "Desktop/Clients/MClientDocRow.h"

#include "Core/data/I18n.h"
#include "Desktop/Clients/ClientPageStyle.h"
#include "Desktop/Docs/RowActs/RowActsHover.h"
#include "Desktop/Style/Palette.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

MClientDocRow::MClientDocRow(const QString &docId, bool picked, std::function<void()> open, std::function<RowActs()> acts, int endPad)
    : picked(picked), open(std::move(open)), acts(std::move(acts))
{
    setAttribute(Qt::WA_Hover);
    auto *l = new QHBoxLayout(this);
    l->setSpacing(0);
    // The member is passed because the parameter `acts` has been moved from by now.
    RowActsHover::attach(this, u"cdoc:" + docId, 0, endPad, this->acts);
}

void MClientDocRow::enterEvent(QEnterEvent *)
{
    lit = true;
    update();
}

void MClientDocRow::leaveEvent(QEvent *)
{
    lit = false;
    update();
}

void MClientDocRow::paintEvent(QPaintEvent *)
{
    if (!picked && !lit)
        return;
    QPainter p(this);
    p.fillRect(rect(), (picked ? clientPageStyle().pickedFill : W::c().hover).now());
}

void MClientDocRow::mousePressEvent(QMouseEvent *event)
{
    // Taken, so that the release comes here too.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void MClientDocRow::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the row and released elsewhere opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && open)
        open();
}

void MClientDocRow::contextMenuEvent(QContextMenuEvent *event)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(layoutDirection());
    // The actions are asked for at each opening, so the menu shows the list as it stands at that
    // moment.
    for (const RowAct &a : acts())
        menu->addAction(I18n::t(a.label), a.run);
    menu->popup(event->globalPos());
}
