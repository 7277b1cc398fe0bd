#include "Desktop/Window/MSideNav.h"

#include "Core/UserDefaults.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/accountant/CpaFiles.h"
#include "Core/ui/alerts/AlertsStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Support/MacAccountWatch.h"
#include "Desktop/Support/MacAdmin.h"
#include "Desktop/Support/WebOpen.h"
#include "Desktop/Window/Desk.h"
#include "Desktop/Window/MBusinessSwitcher.h"
#include "Desktop/Window/MDeskRule.h"
#include "Desktop/Window/MSideRow.h"
#include "Desktop/Window/MSideSectionHead.h"
#include "Shared/Icons.h"

#include <QMargins>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// The companion employee-management application; a setting of the build.
#ifndef BIXOL_ADMIN_HOST
#define BIXOL_ADMIN_HOST "https://app.bixol.co.il"
#endif

namespace {

const Color GREEN = W::c().navGreen;
const Color BLUE = W::c().navBlue;
const Color VIOLET = W::c().navViolet;
const Color AMBER = W::c().navAmber;
const Color RED = W::c().navRed;
const Color GREY = W::c().navGrey;
const Color ROSE = W::c().navRose;
const Color INDIGO = W::c().navIndigo;

struct SideNavStyle
{
    int switcherTop = 12;              // over the business switcher, without the title strip
    QMargins bottomPad{10, 8, 10, 8};  // around the settings and help rows
    QMargins listPad{10, 0, 10, 10};   // around the screens' rows
    int rowGap = 1;                    // between rows
};
const SideNavStyle SIDE_NAV;

// A screen's row, under the screen's own title.
SideItem item(MScreen screen, const IconDef &icon, const Color &tint)
{
    QString t = screen.title();
    return SideItem{std::move(t), std::move(screen), &icon, tint};
}

// A report's row: the reports screen opened on one report, under the report's name.
SideItem report(const QString &name, const char *key, const IconDef &icon, const Color &tint)
{
    return SideItem{name, MScreen::reports(QString::fromLatin1(key)), &icon, tint};
}

QList<SideSection> table()
{
    using K = MScreen::Kind;
    return {
        {QStringLiteral("הכנסות"),
         {item(K::docs, Icons::Docs(), BLUE),
          item(K::drafts, Icons::Edit(), VIOLET),
          item(K::clients, Icons::People(), BLUE),
          item(K::rentals, Icons::Key(), ROSE),
          item(K::cases, Icons::Scale(), INDIGO),
          item(K::receipts, Icons::Receipt(), GREEN),
          item(K::due, Icons::Clock(), AMBER)}},
        {QStringLiteral("הוצאות"),
         {item(K::expenses, Icons::Wallet(), RED),
          item(K::classes, Icons::ItemLines(), AMBER),
          item(K::suppliers, Icons::Truck(), GREY),
          item(K::payroll, Icons::Payroll(), GREEN)}},
        {QStringLiteral("דוחות"),
         {item(K::yearend, Icons::Calendar(), VIOLET),
          item(K::books, Icons::Ledger(), BLUE),
          report(QStringLiteral("דוח הכנסות"), "income", Icons::Chart(), GREEN),
          report(QStringLiteral("דוח הוצאות"), "expenses", Icons::Chart(), RED),
          report(QStringLiteral("דוח רווח והפסד"), "pnl", Icons::Chart(), VIOLET),
          report(QStringLiteral("דוח מע״מ"), "vat", Icons::Percent(), AMBER),
          report(QStringLiteral("דוח מקדמות"), "advance", Icons::Calculator(), BLUE),
          report(QStringLiteral("מבנה קבצים אחיד"), "export", Icons::Download(), GREY),
          report(QStringLiteral("ספר תקבולים ותשלומים"), "book", Icons::Ledger(), GREEN),
          report(QStringLiteral("רציפות מספור מסמכים"), "continuity", Icons::Hash(),
               GREY)}},
        {QStringLiteral("רשות המיסים"),
         {item(K::itaconnect, Icons::Building(), BLUE),
          item(K::allocheck, Icons::Check(), GREEN)}},
        {QStringLiteral("שונות"),
         {item(K::items, Icons::Box(), AMBER),
          item(K::cash, Icons::Bank(), GREEN),
          item(MScreen::market(QStringLiteral("all")), Icons::AddOns(), VIOLET),
          item(K::docsettings, Icons::Sliders(), GREY),
          item(K::acctsettings, Icons::Sliders(), GREY)}},
    };
}

} // namespace

MSideNav::MSideNav(AppModel &model, MRouter &r, QWidget *parent) : QWidget(parent), app(model), router(r)
{
    setFixedWidth(WIDTH);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const bool strip = Desk::buttonsInContent() && Desk::lightsOnSide();
    if (strip) {
        auto *room = new QWidget(this);
        room->setFixedHeight(42);
        column->addWidget(room);
    }
    column->addSpacing(strip ? 0 : SIDE_NAV.switcherTop);
    business = new MBusinessSwitcher(app, router, this);
    column->addWidget(business);

    scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidgetResizable(true);
    scroller->viewport()->setAutoFillBackground(false);
    scroller->setAutoFillBackground(false);
    column->addWidget(scroller, 1);
    column->addWidget(new MDeskRule(Qt::Horizontal, this));

    auto *bottom = new QWidget(this);
    auto *bottomBox = new QVBoxLayout(bottom);
    bottomBox->setContentsMargins(SIDE_NAV.bottomPad);
    bottomBox->setSpacing(SIDE_NAV.rowGap);
    const SideItem settings = item(MScreen::Kind::settings, Icons::Gear(), GREY);
    auto *settingsRow = new MSideRow(settings, [this] { return isSelected(MScreen::Kind::settings); },
                                     [this] { router.go(MScreen::Kind::settings); }, bottom);
    settingsRow->setNewTab(&router);
    bottomBox->addWidget(settingsRow);
    auto *companion = new MSideRow(SideItem{QStringLiteral("Bixol"), MScreen(), nullptr, Color()}, [] { return false; },
                                   [] { WebOpen::https(QStringLiteral(BIXOL_ADMIN_HOST "/admin")); }, bottom);
    companion->setCompanion(QStringLiteral("ניהול עובדים"));
    bottomBox->addWidget(companion);
    bottomRows = {settingsRow, companion};
    column->addWidget(bottom);

    connect(&app, &AppModel::meChanged, this, &MSideNav::scheduleRebuild);
    connect(&app, &AppModel::businessChanged, this, &MSideNav::scheduleRebuild);
    connect(&app.alerts(), &AlertsStore::alertsChanged, this, &MSideNav::repaintRows);
    connect(&router, &MRouter::tabsChanged, this, &MSideNav::repaintRows);
    connect(&router, &MRouter::activeChanged, this, &MSideNav::repaintRows);
    connect(&router, &MRouter::alertsOpenChanged, this, &MSideNav::repaintRows);
    connect(&app, &AppModel::meChanged, this, &MSideNav::startUp);
    connect(&app, &AppModel::businessChanged, this, &MSideNav::startUp);
    // The accountant's files row comes and goes with the list of files.
    connect(&CpaFiles::shared(), &CpaFiles::changed, this, [this] {
        if (CpaFiles::shared().on(CpaFiles::ownerOf(app)) != filesShown)
            scheduleRebuild();
    });
    rebuild();
    startUp();
}

MSideNav::~MSideNav()
{
    // Its tasks finish after it, guarding it with QPointer: no event loop runs
    // while a widget goes.
    tasks.release();
    CpaFiles::shared().disconnect(this);
}

QList<SideSection> MSideNav::sectionsFor(const AppModel &app)
{
    const auto &me = app.me();
    const auto &biz = app.business();
    QList<SideSection> out;
    for (SideSection s : table()) {
        QList<SideItem> kept;
        for (const SideItem &i : std::as_const(s.items)) {
            const MScreen::Kind k = i.screen.kind();
            if (k == MScreen::Kind::rentals && !(me && me->rentals && biz && biz->rentalsOn))
                continue;
            if (k == MScreen::Kind::cases && !(me && me->lawyers && biz && biz->lawyersOn))
                continue;
            if (k == MScreen::Kind::books && !(me && me->books))
                continue;
            kept.append(i);
        }
        if (!kept.isEmpty()) {
            s.items = kept;
            out.append(s);
        }
    }
    return out;
}

QSet<QString> MSideNav::closedOf(const QString &raw)
{
    const QStringList parts = raw.split(u'|', Qt::SkipEmptyParts);
    return QSet<QString>(parts.begin(), parts.end());
}

QString MSideNav::joined(const QSet<QString> &closed)
{
    QStringList list(closed.begin(), closed.end());
    std::sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
        // By Unicode scalar values.
        return a.toUcs4() < b.toUcs4();
    });
    return list.join(u'|');
}

QSet<QString> MSideNav::closed() const
{
    return closedOf(UserDefaults::standard()->text(CLOSED_KEY).value_or(QString()));
}

void MSideNav::toggle(const QString &title)
{
    QSet<QString> set = closed();
    if (set.contains(title))
        set.remove(title);
    else
        set.insert(title);
    UserDefaults::standard()->setText(CLOSED_KEY, joined(set));
    scheduleRebuild();
}

QString MSideNav::ownerOf(const AppModel &app)
{
    return (app.me() ? app.me()->userId : QString()) + u'|' + (app.business() ? app.business()->id : QString());
}

bool MSideNav::isSelected(const MScreen &screen) const
{
    return router.current().top().navKey() == screen.navKey();
}

QList<MSideRow *> MSideNav::rows() const
{
    QList<MSideRow *> out;
    if (content)
        out = content->findChildren<MSideRow *>(Qt::FindDirectChildrenOnly);
    out.append(bottomRows);
    return out;
}

QList<MSideSectionHead *> MSideNav::heads() const
{
    return content ? content->findChildren<MSideSectionHead *>(Qt::FindDirectChildrenOnly)
                   : QList<MSideSectionHead *>();
}

void MSideNav::scheduleRebuild()
{
    if (rebuildPending)
        return;
    rebuildPending = true;
    // Later: the click that asked for it may still be running in one of the rows.
    QTimer::singleShot(0, this, [this] {
        rebuildPending = false;
        rebuild();
    });
}

void MSideNav::rebuild()
{
    const int scrolled = scroller->verticalScrollBar()->value();
    Kit::dispose(content);
    content = new QWidget;
    content->setAutoFillBackground(false);
    auto *box = new QVBoxLayout(content);
    box->setContentsMargins(SIDE_NAV.listPad);
    box->setSpacing(SIDE_NAV.rowGap);
    auto addRow = [&](const SideItem &i) {
        const MScreen screen = i.screen;
        auto *row = new MSideRow(i, [this, screen] { return isSelected(screen); },
                                 [this, screen] { router.go(screen); }, content);
        row->setNewTab(&router);
        box->addWidget(row);
    };
    addRow(item(MScreen::Kind::lobby, Icons::Home(), GREEN));
    filesShown = CpaFiles::shared().on(CpaFiles::ownerOf(app));
    if (filesShown)
        addRow(item(MScreen::Kind::cpafiles, Icons::Briefcase(), BLUE));
    alerts = new MSideRow(item(MScreen::Kind::alerts, Icons::Bell(), AMBER),
                          [this] { return router.alertsOpen(); },
                          [this] { router.setAlertsOpen(!router.alertsOpen()); }, content);
    alerts->setBadge([this] { return app.alerts().alerts(); });
    box->addWidget(alerts);
    const QSet<QString> shut = closed();
    for (const SideSection &s : sectionsFor(app)) {
        const QString title = s.t;
        box->addWidget(new MSideSectionHead(title, shut.contains(title), [this, title] { toggle(title); }, content));
        if (shut.contains(title))
            continue;
        for (const SideItem &i : s.items)
            addRow(i);
    }
    box->addStretch(1);
    scroller->setWidget(content);
    scroller->verticalScrollBar()->setValue(scrolled);
}

void MSideNav::repaintRows()
{
    for (MSideRow *row : rows())
        row->update();
}

void MSideNav::startUp()
{
    // Signed out, or between two businesses: nobody's files to read.
    if (!app.me() || !app.business())
        return;
    const QString key = ownerOf(app);
    if (startCount > 0 && key == owner)
        return;
    owner = key;
    ++startCount;
    static const bool filesReset = (MacAccountWatch::addReset([] { CpaFiles::shared().reset(); }), true);
    Q_UNUSED(filesReset);
    MacAccountWatch::start(app);
    tasks.start("startup", [this] { return MacAdmin::shared().boot(app); });
    const QPointer<MSideNav> self(this);
    AppModel &model = app;
    tasks.start("cpaboot", [self, &model]() -> Task<void> {
        auto booting = CpaFiles::shared().boot(model);
        const bool lands = co_await std::move(booting);
        if (self && lands)
            landOnFiles(self->router);
    });
}

bool MSideNav::landOnFiles(MRouter &router)
{
    if (router.tabs().size() != 1)
        return false;
    const MTab &tab = router.current();
    if (tab.stack.size() != 1 || tab.stack.first().kind() != MScreen::Kind::lobby)
        return false;
    router.replace(MScreen(MScreen::Kind::cpafiles));
    return true;
}

void MSideNav::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), W::c().deskSide.now());
}
