#include "Desktop/Docs/RowActs/RowActsHover.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Docs/RowActs/RowActsBar.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSizePolicy>
#include <QWidget>

namespace {

// A rectangle of a widget in the host's coordinates.
QRectF inHost(const QWidget *w)
{
    QWidget *host = RowActsBar::shared().host();
    if (!host || !host->isAncestorOf(w))
        host = w->window();
    return QRectF(QPointF(w->mapTo(host, QPoint(0, 0))), QSizeF(w->size()));
}

QPointF hostPoint(const QWidget *w, QPointF global)
{
    QWidget *host = RowActsBar::shared().host();
    if (!host || !host->isAncestorOf(w))
        host = w->window();
    return host->mapFromGlobal(global);
}

} // namespace

RowActsHover *RowActsHover::attach(QWidget *row, QString id, qreal skipStart, qreal endPad,
                                   std::function<RowActs()> acts)
{
    return new RowActsHover(row, std::move(id), skipStart, endPad, std::move(acts));
}

RowActsHover::RowActsHover(QWidget *r, QString id, qreal skip, qreal pad, std::function<RowActs()> fn)
    : QObject(r), row(r), key(std::move(id)), skipStart(skip), endPad(pad), acts(std::move(fn))
{
    setObjectName(QStringLiteral("rowActsHover"));
    row->setProperty("rowActsId", key);
    row->installEventFilter(this);
}

QRectF RowActsHover::frame() const
{
    return inHost(row);
}

void RowActsHover::track(bool on)
{
    // Moves over the row's children reach the row's ancestors only when no child
    // takes them: the application's moves are watched while the pointer is inside.
    Kit::watchApp(this, tracking, on);
}

void RowActsHover::pointer(QPointF global)
{
    RowActsBar &bar = RowActsBar::shared();
    const QPointF p = hostPoint(row, global);
    const QRectF f = frame();
    lastGlobal = global;
    lastFrame = f;
    if (skipStart > 0) {
        const qreal fromStart = RowActsBar::rtl() ? f.right() - p.x() : p.x() - f.left();
        if (fromStart < skipStart) {
            bar.left(key);
            return;
        }
    }
    bar.closeNamesIfOutside(p);
    bar.moved(key, f, endPad, p, acts);
}

void RowActsHover::openMenu()
{
    if (keysMenu && keysMenu->isVisible())
        return; // the menu key told twice (as a key and as its menu event)
    const RowActs list = acts ? acts() : RowActs();
    if (list.isEmpty())
        return;
    auto *menu = new QMenu(row);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(row->layoutDirection());
    for (const RowAct &a : list) {
        QAction *item = menu->addAction(I18n::t(a.label));
        if (a.danger)
            item->setProperty("destructive", true);
        // Once the menu is done with the press: the action may take the row away.
        const std::function<void()> run = a.run;
        connect(
            item, &QAction::triggered, row,
            [run] {
                if (run)
                    run();
            },
            Qt::QueuedConnection);
    }
    keysMenu = menu;
    Kit::popUnder(menu, row);
    Kit::startAtFirst(menu);
}

bool RowActsHover::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == row && Kit::menuKey(static_cast<QKeyEvent *>(event))) {
            openMenu();
            return true;
        }
        break;
    case QEvent::ContextMenu:
        if (watched == row && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
            openMenu();
            return true;
        }
        break;
    case QEvent::Enter:
        if (watched == row) {
            track(true);
            pointer(static_cast<QEnterEvent *>(event)->globalPosition());
        }
        break;
    case QEvent::Leave:
        if (watched == row) {
            track(false);
            RowActsBar::shared().left(key);
        }
        break;
    case QEvent::Hide:
        if (watched == row) {
            track(false);
            RowActsBar::shared().left(key);
        }
        break;
    case QEvent::Move:
        // The row moved under a pointer that stayed (a scroll of the page it is
        // on): the bar's buttons stand where the row was, over whatever is there
        // now, so they go, and come back at the row's new place while the pointer
        // is still over it.
        if (tracking) {
            const auto *moved = qobject_cast<const QWidget *>(watched);
            if (moved && (moved == row || moved->isAncestorOf(row)) && frame() != lastFrame) {
                RowActsBar &bar = RowActsBar::shared();
                if (bar.rowId() == key)
                    bar.hide();
                bar.left(key);
                lastFrame = frame();
                if (row->isVisible() && row->rect().contains(row->mapFromGlobal(lastGlobal).toPoint()))
                    pointer(lastGlobal);
            }
        }
        break;
    case QEvent::MouseMove:
        if (tracking) {
            const QPointF global = static_cast<QMouseEvent *>(event)->globalPosition();
            if (row->isVisible() && row->rect().contains(row->mapFromGlobal(global).toPoint()))
                pointer(global);
        }
        break;
    default:
        break;
    }
    return false;
}

void RowActsHover::under(QWidget *piece, QWidget *row)
{
    QSizePolicy sp = piece->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    piece->setSizePolicy(sp);
    const QPointer<QWidget> guard(piece);
    const QPointer<QWidget> owner(row);
    auto follow = [guard, owner] {
        if (!guard || !owner)
            return;
        const RowActsBar &bar = RowActsBar::shared();
        const QString id = owner->property("rowActsId").toString();
        bool covered = false;
        if (bar.coverRow() && *bar.coverRow() == id) {
            const QRectF mine = inHost(guard);
            const QRectF cover = bar.coverRect();
            covered = mine.right() > cover.left() && cover.right() > mine.left();
        }
        // Only ever hidden while covered; a piece its row keeps hidden stays so.
        if (covered && guard->isVisible()) {
            guard->setProperty("rowActsHidden", true);
            KitAccess::setCovered(guard, true);
            guard->setVisible(false);
        } else if (!covered && guard->property("rowActsHidden").toBool()) {
            guard->setProperty("rowActsHidden", false);
            KitAccess::setCovered(guard, false);
            guard->setVisible(true);
        }
    };
    QObject::connect(&RowActsBar::shared(), &RowActsBar::coverChanged, piece, follow);
}
