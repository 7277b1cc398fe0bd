#include "Desktop/Window/MSideNav.h"

#include "Core/UserDefaults.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/accountant/AccountantFiles.h"
#include "Core/ui/accountant/AccountantStore.h"
#include "Core/ui/alerts/AlertsStore.h"
#include "Core/ui/support/StaffAdmin.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/TabOrder.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Support/AccountWatch.h"
#include "Desktop/Components/WebOpen.h"
#include "Desktop/Window/Desk.h"
#include "Desktop/Window/MBusinessSwitcher.h"
#include "Desktop/Window/MDeskRule.h"
#include "Desktop/Window/MSideRow.h"
#include "Desktop/Window/MSideSectionHead.h"
#include "Shared/Icons.h"

#include <QKeyEvent>
#include <QLayout>
#include <QMargins>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// The companion employee-management application; a setting of the build.
#ifndef BIXOL_ADMIN_HOST
#define BIXOL_ADMIN_HOST "https://app.bixol.co.il"
#endif

namespace {

struct SideNavStyle
{
    int switcherTop = 12;              // over the business switcher, without the title strip
    QMargins bottomPad{10, 8, 10, 8};  // around the settings and help rows
    QMargins listPad{10, 0, 10, 10};   // around the screens' rows
    int rowGap = 1;                    // between rows
    int stripRoom = 42;                // the title strip's room, when the window's buttons are drawn in it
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

// The reports' rows, in their order under the reports section.
QList<SideItem> reportRows()
{
    const Palette &c = W::c();
    return {report(QStringLiteral("דוח הכנסות"), "income", Icons::Chart(), c.navGreen),
            report(QStringLiteral("דוח הוצאות"), "expenses", Icons::Chart(), c.navRed),
            report(QStringLiteral("דוח רווח והפסד"), "pnl", Icons::Chart(), c.navViolet),
            report(QStringLiteral("דוח מע״מ"), "vat", Icons::Percent(), c.navAmber),
            report(QStringLiteral("דוח מקדמות"), "advance", Icons::Calculator(), c.navBlue),
            report(QStringLiteral("מבנה קבצים אחיד"), "export", Icons::Download(), c.navGrey),
            report(QStringLiteral("ספר תקבולים ותשלומים"), "book", Icons::Ledger(), c.navGreen),
            report(QStringLiteral("רציפות מספור מסמכים"), "continuity", Icons::Hash(), c.navGrey)};
}

// Who sees a row: the gates the screen table names.
namespace SideGate {

bool always(const AppModel &)
{
    return true;
}

bool rentalsArea(const AppModel &app)
{
    return app.me() && app.me()->rentals && BusinessStore::of(app).business() && BusinessStore::of(app).business()->rentalsOn;
}

bool casesArea(const AppModel &app)
{
    return app.me() && app.me()->lawyers && BusinessStore::of(app).business() && BusinessStore::of(app).business()->lawyersOn;
}

bool booksArea(const AppModel &app)
{
    return app.me() && app.me()->books;
}

// The accountant's files, while the accountant has any.
bool accountantFiles(const AppModel &app)
{
    return AccountantFiles::shared().on(AccountantFiles::ownerOf(app));
}

} // namespace SideGate

// Where a row stands: above the sections, in one of them (in this order), or at
// the bottom.
enum class SideAt : quint8 { none, top, income, expenses, reports, tax, more, bottom };

struct SideSectionRow
{
    SideAt at;
    const char16_t *title;
};
constexpr SideSectionRow SECTIONS[] = {{SideAt::income, u"הכנסות"},
                                       {SideAt::expenses, u"הוצאות"},
                                       {SideAt::reports, u"דוחות"},
                                       {SideAt::tax, u"רשות המיסים"},
                                       {SideAt::more, u"שונות"}};

// The side cell of a screen table row.
struct SideCell
{
    SideAt at = SideAt::none;
    int place = 0;
    const IconDef &(*icon)() = nullptr;
    const Color Palette::*tint = nullptr;
    bool (*gate)(const AppModel &) = nullptr;
    const char *payload = nullptr;       // the text the row opens the screen on
    QList<SideItem> (*rows)() = nullptr; // the rows, when the screen has several
};

#define noSide SideCell{}
#define side(section, place, icon, tint, gate) \
    SideCell{SideAt::section, place, &Icons::icon, &Palette::nav##tint, &SideGate::gate, nullptr, nullptr}
#define sideOf(payload, section, place, icon, tint, gate) \
    SideCell{SideAt::section, place, &Icons::icon, &Palette::nav##tint, &SideGate::gate, payload, nullptr}
#define sideRows(section, place, rows, gate) \
    SideCell{SideAt::section, place, nullptr, nullptr, &SideGate::gate, nullptr, &rows}
#define MSCREEN_SIDE(kind, payload, title, navKey, screen, identity, factory, cell) cell,
constexpr SideCell CELLS[] = {MSCREEN_TABLE(MSCREEN_SIDE)};
#undef MSCREEN_SIDE
#undef sideRows
#undef sideOf
#undef side
#undef noSide
static_assert(std::size(CELLS) == MScreen::KIND_COUNT);

// No two rows share a place: the column's order is the table's to say.
constexpr bool placesApart()
{
    for (const SideCell &a : CELLS) {
        for (const SideCell &b : CELLS) {
            if (&a != &b && a.at != SideAt::none && a.at == b.at && a.place == b.place)
                return false;
        }
    }
    return true;
}
static_assert(placesApart(), "two rows of the side column share a section and a place");

// The rows at one place of the column that the user and the business see, in
// their order there.
QList<SideItem> rowsAt(SideAt at, const AppModel &app)
{
    QList<int> kinds;
    for (int k = 0; k < MScreen::KIND_COUNT; ++k) {
        if (CELLS[k].at == at && CELLS[k].gate(app))
            kinds.append(k);
    }
    std::sort(kinds.begin(), kinds.end(), [](int a, int b) { return CELLS[a].place < CELLS[b].place; });
    QList<SideItem> out;
    for (int k : std::as_const(kinds)) {
        const SideCell &cell = CELLS[k];
        if (cell.rows) {
            out.append(cell.rows());
            continue;
        }
        const auto kind = MScreen::Kind(k);
        const MScreen screen = cell.payload ? MScreen::of(kind, QString::fromLatin1(cell.payload)) : MScreen(kind);
        out.append(item(screen, cell.icon(), W::c().*cell.tint));
    }
    return out;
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
        room->setFixedHeight(SIDE_NAV.stripRoom);
        column->addWidget(room);
    }
    column->addSpacing(strip ? 0 : SIDE_NAV.switcherTop);
    business = new MBusinessSwitcher(app, router, this);
    column->addWidget(business);

    scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    // A click on a row leaves the focus where it was, as on any of the kit's
    // buttons: the nameless scroller around the rows does not take it instead.
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidgetResizable(true);
    scroller->viewport()->setAutoFillBackground(false);
    scroller->setAutoFillBackground(false);
    column->addWidget(scroller, 1);
    column->addWidget(new MDeskRule(Qt::Horizontal, this));

    auto *bottom = new QWidget(this);
    KitAccess::markList(bottom, QStringLiteral("ניווט"));
    auto *bottomBox = new QVBoxLayout(bottom);
    bottomBox->setContentsMargins(SIDE_NAV.bottomPad);
    bottomBox->setSpacing(SIDE_NAV.rowGap);
    // Made once: the bottom rows' gates do not change with the user.
    // The rows above and below the hairline are one stop of Tab, the arrows
    // going from row to row.
    MTabOrder::setOneStop(bottom, this);
    for (const SideItem &i : rowsAt(SideAt::bottom, app)) {
        const MScreen screen = i.screen;
        auto *row = new MSideRow(i, [this, screen] { return isSelected(screen); }, [this, screen] { router.go(screen); },
                                 bottom);
        row->setNewTab(&router);
        row->installEventFilter(this);
        bottomBox->addWidget(row);
        bottomRows.append(row);
    }
    auto *companion = new MSideRow(SideItem{QStringLiteral("Bixol"), MScreen(), nullptr, Color()}, [] { return false; },
                                   [] { WebOpen::https(QStringLiteral(BIXOL_ADMIN_HOST "/admin")); }, bottom);
    companion->setCompanion(QStringLiteral("ניהול עובדים"));
    companion->installEventFilter(this);
    bottomBox->addWidget(companion);
    bottomRows.append(companion);
    column->addWidget(bottom);

    connect(&app, &AppModel::meChanged, this, &MSideNav::scheduleRebuild);
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, &MSideNav::scheduleRebuild);
    connect(&AppStores::of(app).alerts(), &AlertsStore::alertsChanged, this, &MSideNav::repaintRows);
    connect(&router, &MRouter::tabsChanged, this, &MSideNav::repaintRows);
    connect(&router, &MRouter::activeChanged, this, &MSideNav::repaintRows);
    connect(&router, &MRouter::alertsOpenChanged, this, &MSideNav::repaintRows);
    connect(&app, &AppModel::meChanged, this, &MSideNav::startUp);
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, &MSideNav::startUp);
    // The accountant's files row comes and goes with the list of files.
    connect(&AccountantFiles::shared(), &AccountantFiles::changed, this, [this] {
        if (SideGate::accountantFiles(app) != filesShown)
            scheduleRebuild();
    });
    connect(&AppStores::of(app).feature<AccountantStore>(), &AccountantStore::landOnFiles, this,
            [this] { landOnFiles(router); });
    rebuild();
    startUp();
}

MSideNav::~MSideNav()
{
    // Its tasks finish after it on their own: no event loop runs while a widget goes.
    tasks.release();
    AccountantFiles::shared().disconnect(this);
}

QList<SideSection> MSideNav::sectionsFor(const AppModel &app)
{
    QList<SideSection> out;
    for (const SideSectionRow &s : SECTIONS) {
        QList<SideItem> kept = rowsAt(s.at, app);
        if (!kept.isEmpty())
            out.append(SideSection{QString::fromUtf16(s.title), std::move(kept)});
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
    return (app.me() ? app.me()->userId : QString()) + u'|' + (BusinessStore::of(app).business() ? BusinessStore::of(app).business()->id : QString());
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
    // The keyboard stays on the head or row it was on (a section opened or closed
    // from the keyboard is made again here), not on whatever takes it as they go.
    QString focusedHead;
    QString focusedRow;
    QWidget *focused = QApplication::focusWidget();
    if (content && focused && content->isAncestorOf(focused)) {
        if (const auto *head = qobject_cast<MSideSectionHead *>(focused))
            focusedHead = head->title();
        else if (const auto *row = qobject_cast<MSideRow *>(focused))
            focusedRow = row->item().id();
    }
    Kit::dispose(content);
    content = new QWidget;
    KitAccess::markList(content, QStringLiteral("ניווט"));
    MTabOrder::setOneStop(content, this);
    content->setAutoFillBackground(false);
    auto *box = new QVBoxLayout(content);
    box->setContentsMargins(SIDE_NAV.listPad);
    box->setSpacing(SIDE_NAV.rowGap);
    auto addRow = [&](const SideItem &i) {
        const MScreen screen = i.screen;
        auto *row = new MSideRow(i, [this, screen] { return isSelected(screen); },
                                 [this, screen] { router.go(screen); }, content);
        row->setNewTab(&router);
        row->installEventFilter(this);
        box->addWidget(row);
    };
    filesShown = SideGate::accountantFiles(app);
    alerts = nullptr;
    for (const SideItem &i : rowsAt(SideAt::top, app)) {
        if (i.screen.kind() != MScreen::Kind::alerts) {
            addRow(i);
            continue;
        }
        // The alerts open as a panel over the screen, with their count on the row.
        alerts = new MSideRow(i, [this] { return router.alertsOpen(); },
                              [this] { router.setAlertsOpen(!router.alertsOpen()); }, content);
        alerts->setBadge([this] { return AppStores::of(app).alerts().alerts(); });
        alerts->installEventFilter(this);
        box->addWidget(alerts);
    }
    const QSet<QString> shut = closed();
    for (const SideSection &s : sectionsFor(app)) {
        const QString title = s.t;
        auto *head = new MSideSectionHead(title, shut.contains(title), [this, title] { toggle(title); }, content);
        head->installEventFilter(this);
        box->addWidget(head);
        if (shut.contains(title))
            continue;
        for (const SideItem &i : s.items)
            addRow(i);
    }
    box->addStretch(1);
    scroller->setWidget(content);
    scroller->verticalScrollBar()->setValue(scrolled);
    repaintRows();
    QWidget *again = nullptr;
    for (MSideSectionHead *head : heads())
        if (!focusedHead.isEmpty() && head->title() == focusedHead)
            again = head;
    for (MSideRow *row : content->findChildren<MSideRow *>(Qt::FindDirectChildrenOnly))
        if (!focusedRow.isEmpty() && row->item().id() == focusedRow)
            again = row;
    if (again)
        again->setFocus(Qt::OtherFocusReason);
}

void MSideNav::repaintRows()
{
    // Tab comes into the column on the row of the page shown.
    for (MSideRow *row : rows()) {
        MTabOrder::setCurrent(row, row->selected());
        row->update();
    }
}

QList<QWidget *> MSideNav::stops() const
{
    QList<QWidget *> out;
    const auto take = [&out](QWidget *w) {
        if (w && !w->isHidden() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            out.append(w);
    };
    if (QLayout *box = content ? content->layout() : nullptr)
        for (int i = 0; i < box->count(); ++i)
            take(box->itemAt(i)->widget());
    for (MSideRow *row : bottomRows)
        take(row);
    return out;
}

bool MSideNav::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier))
        return false;
    const QList<QWidget *> all = stops();
    const qsizetype at = all.indexOf(qobject_cast<QWidget *>(watched));
    if (at < 0)
        return false;
    qsizetype to = at;
    switch (key->key()) {
    case Qt::Key_Up:
        to = std::max<qsizetype>(0, at - 1);
        break;
    case Qt::Key_Down:
        to = std::min(all.size() - 1, at + 1);
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = all.size() - 1;
        break;
    default:
        return false;
    }
    QWidget *next = all.at(to);
    if (content && content->isAncestorOf(next))
        scroller->ensureWidgetVisible(next, 0, 0);
    next->setFocus(Qt::TabFocusReason);
    return true;
}

void MSideNav::startUp()
{
    // Signed out, or between two businesses: nobody's files to read.
    if (!app.me() || !BusinessStore::of(app).business())
        return;
    const QString key = ownerOf(app);
    if (startCount > 0 && key == owner)
        return;
    owner = key;
    ++startCount;
    static const bool filesReset = (AccountWatch::addReset([] { AccountantFiles::shared().reset(); }), true);
    Q_UNUSED(filesReset);
    AccountWatch::start(app);
    StaffAdmin::shared().start(app);
    AppStores::of(app).feature<AccountantStore>().boot();
}

bool MSideNav::landOnFiles(MRouter &router)
{
    if (router.tabs().size() != 1)
        return false;
    const MTab &tab = router.current();
    if (tab.stack.size() != 1 || tab.stack.first().kind() != MScreen::Kind::home)
        return false;
    router.replace(MScreen(MScreen::Kind::cpafiles));
    return true;
}

void MSideNav::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), W::c().deskSide.now());
}
