#include "Desktop/App/MRoot.h"
#include "Core/ui/AppStores.h"

#include "Core/data/I18n.h"
#include "Core/ui/watch/ChangeWatch.h"
#include "Desktop/App/MAsks.h"
#include "Desktop/App/MRootScreens.h"
#include "Desktop/App/MSignInNote.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MToast.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Icons/MLogo.h"
#include "Desktop/Platform/DragLoops.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Docs/RowActs/MRowSheets.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Components/WebOpen.h"
#include "Desktop/Style/Theme.h"
#include "Core/ui/business/BusinessStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr qreal START_LOGO = 50;
constexpr int START_GAP = 18;
constexpr qreal OFFLINE_LOGO = 44;
constexpr int OFFLINE_GAP = 16;
constexpr int OFFLINE_WIDTH = 380;
constexpr qreal BASE_FONT = Type::body.px;

std::optional<QString> businessIdOf(const AppModel &app)
{
    return BusinessStore::of(app).business() ? std::optional<QString>(BusinessStore::of(app).business()->id) : std::nullopt;
}
} // namespace

const QString MRoot::WEAK_PASSWORD_NOTE = QStringLiteral(
    "הסיסמה שלך קלה מדי לניחוש, ולא עומדת בדרישות האבטחה של Pelvo. צריך להחליף אותה כדי להמשיך.");
const QString MRoot::NO_BROWSER_NOTE = QStringLiteral("לא נמצא דפדפן שיפתח את הקישור. הכתובת הועתקה.");
const QString MRoot::SET_PASSWORD_NOTE
    = QStringLiteral("נשאר רק לקבוע סיסמה לחשבון. עד אז אפשר להעביר את הנתונים מחשבונית ירוקה.");

MRoot::MRoot(AppModel &model, MRouter &r, QWidget *parent)
    : QWidget(parent), openBrowser([](const QUrl &url) { WebOpen::browse(url); }), app(model),
      router(r), lastBusiness(businessIdOf(model))
{
    // Every page lives under the root: one that goes inside a drag from it stays
    // until the drag's loop has returned.
    DragLoops::watch();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(RubikFont::ctFont(BASE_FONT, 400));
    applyLang();
    applyTheme();

    sheets = new MRowSheets(app, router, this);
    customer = MRootScreens::customerLayer(app, this);
    asksLayer = new MAsks(app, this);
    toaster = new MToast(this);
    connect(toaster, &MToast::actionPressed, this, [this](qint64 id) {
        if (app.toast() && app.toast()->id == id)
            app.toastAction();
    });
    connect(toaster, &MToast::expired, this, [this](qint64 id) { app.dismissToast(id); });

    // With no browser on the machine an address lands on the clipboard; the user
    // hears of it here rather than seeing nothing happen.
    WebOpen::setNoBrowserNotice([self = QPointer<MRoot>(this)] {
        if (self)
            self->app.toast(NO_BROWSER_NOTE);
    });

    connect(&app, &AppModel::phaseChanged, this, &MRoot::phaseMoved);
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, &MRoot::businessMoved);
    connect(&app, &AppModel::langChanged, this, &MRoot::applyLang);
    connect(&app, &AppModel::themeChanged, this, &MRoot::applyTheme);
    connect(&app, &AppModel::toastChanged, this, &MRoot::toastMoved);
    connect(&router, &MRouter::titlesChanged, this, &MRoot::followTitle);
    connect(&router, &MRouter::activeChanged, this, &MRoot::followTitle);
    connect(&router, &MRouter::tabsChanged, this, &MRoot::followTitle);
    rebuild();
    toastMoved();
}

QString MRoot::windowTitleNow() const
{
    const QString product = QStringLiteral("Pelvo");
    if (shown != Screen::shell)
        return product;
    const QString screen = I18n::t(router.title(router.current()));
    return screen.isEmpty() ? product : screen + QStringLiteral(" — ") + product;
}

void MRoot::followTitle()
{
    if (QWidget *w = window())
        w->setWindowTitle(windowTitleNow());
}

MRoot::~MRoot()
{
    // The toaster outlives this part of the root (children go in QWidget's own
    // destructor) and, hidden then, ends its wait by saying the toast expired:
    // heard here, that would reach into a root already gone.
    disconnect(toaster, nullptr, this, nullptr);
    // A root that goes away stops the watchers it started.
    if (active)
        AppStores::of(app).changeWatch().setWindowActive(false);
}

MRoot::Screen MRoot::screenOf(const Phase &phase)
{
    switch (phase.kind()) {
    case Phase::Kind::Starting:
    case Phase::Kind::Entering:
        return Screen::spinner;
    case Phase::Kind::SignedOut:
    case Phase::Kind::Mfa:
        return Screen::signIn;
    case Phase::Kind::PickBusiness:
        return Screen::pickBusiness;
    case Phase::Kind::WeakPassword:
    case Phase::Kind::SetPassword:
        return Screen::note;
    case Phase::Kind::Ready:
        return Screen::shell;
    case Phase::Kind::Offline:
        return Screen::offline;
    }
    return Screen::spinner;
}

// ---- The phase screen ----

void MRoot::phaseMoved()
{
    rebuild();
    if (app.phase() == Phase::signedOut) {
        // The next user starts on one home tab, with the alerts panel closed.
        router.reset();
        router.setAlertsOpen(false);
    }
}

void MRoot::businessMoved()
{
    const auto id = businessIdOf(app);
    if (id == lastBusiness)
        return; // the same business, changed in place
    lastBusiness = id;
    // The shell of the business that went follows the router no more: the reset
    // below would otherwise build its home page, which reads for a session that
    // is ending.
    if (shown == Screen::shell && view) {
        QObject::disconnect(&router, nullptr, view, nullptr);
        Kit::dispose(view);
        view = nullptr;
        built = false;
    }
    router.reset();
    rebuild();
}

void MRoot::rebuild()
{
    const Phase &phase = app.phase();
    const QString business = businessIdOf(app).value_or(QString());
    // The shell is a business's: while one business goes and the next (or the
    // sign-in) has not come, the spinner stands in, reading nothing.
    Screen want = screenOf(phase);
    if (want == Screen::shell && business.isEmpty())
        want = Screen::spinner;
    // The sign-in screen stays through its second step; the shell is made anew for
    // another business; a note or an offline screen follows its own text.
    bool same = built && want == shown && view;
    if (same && want == Screen::shell)
        same = business == viewBusiness;
    if (same && want == Screen::note)
        same = phase == viewPhase;
    if (same && want == Screen::offline)
        same = phase.message() == viewMessage;
    if (same)
        return;

    Kit::dispose(view);
    built = true;
    shown = want;
    viewPhase = phase;
    viewBusiness = business;
    viewMessage = phase.message();
    view = makeScreen(want);
    view->setParent(this);
    view->lower();
    layOut();
    view->show();
    followTitle();
}

QWidget *MRoot::centred(QWidget *content, int spacing, int width)
{
    auto *page = new QWidget;
    auto *box = new QVBoxLayout(page);
    box->setSpacing(spacing);
    box->addStretch(1);
    if (width > 0)
        content->setFixedWidth(width);
    box->addWidget(content, 0, Qt::AlignHCenter);
    box->addStretch(1);
    return page;
}

bool MRoot::devMark() const
{
    return isDevServer(app.serverUrl());
}

QWidget *MRoot::makeScreen(Screen screen)
{
    switch (screen) {
    case Screen::spinner: {
        auto *column = new QWidget;
        column->setObjectName(QStringLiteral("starting"));
        auto *box = new QVBoxLayout(column);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(START_GAP);
        box->addWidget(new MLogo(START_LOGO, W::c().navy, devMark(), column), 0, Qt::AlignHCenter);
        box->addWidget(new MSpinner(MSpinner::Size::Small, column), 0, Qt::AlignHCenter);
        return centred(column, 0);
    }
    case Screen::signIn:
        return MRootScreens::signIn(app, this);
    case Screen::pickBusiness:
        return MRootScreens::pickBusiness(app, this);
    case Screen::note:
        return new MSignInNote(app,
                               app.phase() == Phase::weakPassword ? WEAK_PASSWORD_NOTE : SET_PASSWORD_NOTE,
                               app.serverUrl(), devMark(),
                               [this](const QUrl &url) {
                                   if (openBrowser)
                                       openBrowser(url);
                               });
    case Screen::shell:
        return MRootScreens::shell(app, router, this);
    case Screen::offline: {
        auto *column = new QWidget;
        column->setObjectName(QStringLiteral("offline"));
        auto *box = new QVBoxLayout(column);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(OFFLINE_GAP);
        box->addWidget(new MLogo(OFFLINE_LOGO, W::c().navy, devMark(), column), 0, Qt::AlignHCenter);
        // The spinner replaces this screen at once; the model resolves again.
        box->addWidget(new MError(app.phase().message(), [this] { retry(); }, column));
        return centred(column, 0, OFFLINE_WIDTH);
    }
    }
    return new QWidget;
}

void MRoot::retry()
{
    // The spinner replaces the offline screen at once; then the session is
    // resolved again, as at launch.
    app.retryStart();
}

// ---- Layers ----

void MRoot::layOut()
{
    const QRect all = rect();
    if (view)
        view->setGeometry(all);
    // The row sheets lie over every screen and under the customer layer, the
    // prompts and the toast.
    sheets->setGeometry(all);
    sheets->raise();
    if (customer) {
        customer->setGeometry(all);
        customer->raise();
    }
    asksLayer->setGeometry(all);
    asksLayer->raise();
    toaster->raise();
}

void MRoot::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void MRoot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), W::c().bg.now());
}

void MRoot::toastMoved()
{
    const auto &toast = app.toast();
    if (!toast) {
        toaster->setToast(std::nullopt);
        return;
    }
    toaster->setToast(MToast::Shown{toast->id, toast->text, toast->action});
    toaster->raise();
}

// ---- Language, locale, appearance ----

void MRoot::applyLang()
{
    setLayoutDirection(Theme::direction());
    const QString lang = app.lang().isEmpty() ? I18n::lang() : app.lang();
    setLocale(I18n::locale(lang));
    if (lang != shownLang && !shownLang.isEmpty())
        retranslate();
    shownLang = lang;
    update();
    followTitle();
}

void MRoot::retranslate()
{
    // Texts made once (placeholders, tool tips, titles) are made again where
    // a widget listens; a widget forwards the event to its children. It goes to
    // the window the view stands in, so that what stands over that window (a
    // question box asked over it) follows as well.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(window(), &change);
    // A pop-up open at the change (a menu, a calendar, a filter's popover) was put
    // together of the old language's words, in its direction: it closes, as at a
    // click elsewhere, and is made in the new language when opened again.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (w->windowType() == Qt::Popup && w->isVisible())
            w->close();
    // Sizes measured from the old texts are measured again.
    const QList<QWidget *> all = findChildren<QWidget *>();
    for (QWidget *w : all)
        w->updateGeometry();
}

void MRoot::applyTheme()
{
    // "dark" and "light" fix the appearance; anything else follows the desktop.
    if (!app.theme().isEmpty())
        Theme::shared().setChoice(app.theme());
}

// ---- The window in front ----

void MRoot::followScene()
{
    const QWidget *w = window();
    const bool now = w && w->isVisible() && w->isActiveWindow();
    if (now == active)
        return;
    active = now;
    AppStores::of(app).changeWatch().setWindowActive(now);
    // Back in front while working: an immediate change check.
    if (now && app.phase() == Phase::ready)
        AppStores::of(app).changeWatch().freshCheck(true);
}

void MRoot::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        followScene();
}

void MRoot::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followScene();
    followTitle();
}

void MRoot::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    followScene();
}
