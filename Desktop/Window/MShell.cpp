#include "Desktop/Window/MShell.h"

#include "Core/ui/AppStores.h"
#include "Core/ui/import/ImportModel.h"
#include "Desktop/Alerts/MAlerts.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Notices/MNoticeLines.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Docs/RowActs/RowActsBar.h"
#include "Desktop/Docs/RowActs/RowActsLayer.h"
#include "Desktop/Window/MScreenView.h"
#include "Desktop/Screens/DeskEnv.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Support/MSupportLayer.h"
#include "Desktop/Components/TabOrder.h"
#include "Desktop/Window/MDeskPeekLayer.h"
#include "Desktop/Window/MDeskRule.h"
#include "Desktop/Window/MSideNav.h"
#include "Desktop/Window/MStatusBar.h"
#include "Desktop/Window/MTabBar.h"
#include "Desktop/Window/MTopBar.h"

#include <QEvent>
#include <QPointer>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>

namespace {

// The area behind the screens.
class Area : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), W::c().bg.now());
    }
};

// Waits for a page that shows no control yet (its content still on its way) to
// show one, and gives it the focus then, unless the focus moved meanwhile. It
// lives in the page, and goes with it.
class FocusWait : public QObject
{
public:
    FocusWait(QWidget *page, QWidget *holder) : QObject(page), page(page), holder(holder)
    {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != page || event->type() != QEvent::LayoutRequest)
            return false;
        if (page->window()->focusWidget() != holder.data()) {
            deleteLater(); // someone gave the focus on meanwhile
            return false;
        }
        if (QWidget *first = Kit::landingStop(page)) {
            first->setFocus(Qt::TabFocusReason);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *page;
    QPointer<QWidget> holder;
};

} // namespace

MShell::MShell(AppModel &model, MRouter &r, QWidget *parent) : QWidget(parent), app(model), router(r)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    side = new MSideNav(app, router, this);
    row->addWidget(side);
    row->addWidget(new MDeskRule(Qt::Vertical, this));

    auto *main = new QWidget(this);
    main->setMinimumWidth(0);
    auto *column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    top = new MTopBar(app, router, main);
    tabs = new MTabBar(router, main);
    lines = new MNoticeLines(app, main);
    area = new Area(main);
    area->setMinimumSize(0, 0);
    area->installEventFilter(this);
    status = new MStatusBar(app, router, main);
    column->addWidget(top);
    column->addWidget(tabs);
    column->addWidget(lines);
    column->addWidget(area, 1);
    column->addWidget(status);
    // Tab goes through the page first, then the side column, then the top bar.
    MTabOrder::setRegion(area, 0);
    MTabOrder::setRegion(side, 1);
    MTabOrder::setRegion(top, 2);
    row->addWidget(main, 1);

    acts = new RowActsLayer(this);
    peek = new MDeskPeekLayer(app, this);
    support = new MSupportLayer(app, this);

    connect(&router, &MRouter::tabsChanged, this, &MShell::followTabs);
    connect(&router, &MRouter::activeChanged, this, &MShell::followActive);
    connect(&router, &MRouter::activeChanged, this, &MShell::followStatus);
    connect(&router, &MRouter::statusChanged, this, &MShell::followStatus);
    connect(&router, &MRouter::alertsOpenChanged, this, &MShell::followAlerts);
    // The hover bar belongs to the row it showed for: a new screen, another tab or
    // the alerts panel takes it away.
    const auto dropBar = [] { RowActsBar::shared().hide(); };
    connect(&router, &MRouter::tabsChanged, this, dropBar);
    connect(&router, &MRouter::activeChanged, this, dropBar);
    connect(&router, &MRouter::alertsOpenChanged, this, dropBar);
    // The toast that reports a finished import plan offers its page; the model only
    // raises the wish, the window takes the user there.
    connect(&AppStores::of(app).feature<ImportModel>(), &ImportModel::openAskChanged, this, &MShell::followImportAsk);
    followTabs();
    followStatus();
    followAlerts();
    followImportAsk();
}

void MShell::followImportAsk()
{
    ImportModel &imports = AppStores::of(app).feature<ImportModel>();
    if (!imports.openAsk())
        return;
    imports.setOpenAsk(false);
    router.go(MScreen(MScreen::Kind::importer));
}

void MShell::followTabs()
{
    QHash<QUuid, MScreenView *> kept;
    for (const MTab &t : router.tabs()) {
        MScreenView *view = views.value(t.id);
        if (view) {
            view->setScreen(t.top());
        } else {
            view = new MScreenView(app, router, t.top(), area);
            DeskEnv::setDeskTab(view, t.id);
            view->setGeometry(area->rect());
            // A page opened in the tab, and the one it opens with, take the focus
            // once the page they replace has handed it on (Kit::dispose).
            connect(view, &MScreenView::rebuilt, this, [this, view] { queueLanding(view, false); });
            if (landedOnce)
                queueLanding(view, false);
        }
        kept.insert(t.id, view);
    }
    for (auto it = views.cbegin(); it != views.cend(); ++it) {
        if (!kept.contains(it.key()))
            Kit::dispose(it.value());
    }
    views = kept;
    followActive();
}

void MShell::followActive()
{
    MScreenView *shown = views.value(router.active());
    if (shown) {
        DeskEnv::setDeskActive(shown, true);
        shown->setVisible(true);
    }
    for (auto it = views.cbegin(); it != views.cend(); ++it) {
        if (it.value() == shown)
            continue;
        DeskEnv::setDeskActive(it.value(), false);
        // The focus in the page of the tab left goes to the page shown, not on to the
        // window's next control (the business switcher at the other end).
        Kit::handFocus(it.value(), shown);
        // Hidden screens keep their state; they only stop drawing and taking input.
        it.value()->setVisible(false);
    }
}

void MShell::queueLanding(MScreenView *view, bool start)
{
    const QPointer<MScreenView> held = view;
    QMetaObject::invokeMethod(
        this, [this, held, start] { landFocus(held, start); }, Qt::QueuedConnection);
}

void MShell::landFocus(MScreenView *view, bool start)
{
    if (!view || view != views.value(router.active()) || !view->isVisible() || !view->current())
        return;
    QWidget *page = view->current();
    // Where the focus is, or will be once the window is in front.
    QWidget *focus = window()->focusWidget();
    // A page that put the focus on a control of its own keeps it there.
    if (focus && focus != page && page->isAncestorOf(focus))
        return;
    // The user's focus in the side column, the top bar or the tab strip stays:
    // one who opens screens one after another from the side column goes on from
    // its row. When the window first shows, the toolkit's own pick (the first
    // control of the window) is no user's.
    if (!start && focus && isAncestorOf(focus) && !area->isAncestorOf(focus)
        && MTabOrder::order(window()).contains(focus))
        return;
    if (QWidget *first = Kit::landingStop(page)) {
        first->setFocus(Qt::TabFocusReason);
        return;
    }
    // Nothing to take it yet: the page holds it until its first control shows.
    page->setFocus(Qt::OtherFocusReason);
    new FocusWait(page, window()->focusWidget());
}

void MShell::showEvent(QShowEvent *)
{
    if (landedOnce)
        return;
    landedOnce = true;
    queueLanding(views.value(router.active()), true);
}

void MShell::followStatus()
{
    status->setVisible(!router.status().value(router.active()).isEmpty());
}

void MShell::followAlerts()
{
    // Each opening is a new panel, with its own documents read afresh.
    if (router.alertsOpen() && !alerts) {
        alerts = new MAlerts(app, router, [this] { router.setAlertsOpen(false); }, this);
        alerts->show();
    } else if (!router.alertsOpen() && alerts) {
        Kit::dispose(std::exchange(alerts, nullptr));
    }
    placeOverlays();
}

void MShell::placeOverlays()
{
    // The alerts panel begins beside the side column and its line.
    const int inset = MSideNav::WIDTH + 1;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (alerts) {
        alerts->setGeometry(rtl ? 0 : inset, 0, std::max(0, width() - inset), height());
        alerts->raise();
    }
    acts->cover();
    peek->raise();
    support->raise();
}

void MShell::resizeEvent(QResizeEvent *)
{
    placeOverlays();
}

bool MShell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == area && event->type() == QEvent::Resize) {
        DeskEnv::setDeskWidth(area, area->width());
        for (MScreenView *view : std::as_const(views))
            view->setGeometry(area->rect());
    }
    return QWidget::eventFilter(watched, event);
}
