#include "Desktop/App/PelvoCommands.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/data/ApiChange.h"
#include "Core/ui/AppChanges.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitLogical.h"
#include "Desktop/Platform/SoftwareUpdates.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Components/WebOpen.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace {
// The view menu's screens, in the order of their digits; each item bears its
// screen's title.
const QList<MScreen> &menuScreens()
{
    static const QList<MScreen> screens{
        MScreen::Kind::home,     MScreen::Kind::docs, MScreen::Kind::drafts,
        MScreen::Kind::clients,   MScreen::Kind::expenses, MScreen::Kind::suppliers,
        MScreen::reports(),       MScreen::Kind::cash, MScreen::Kind::settings,
    };
    return screens;
}

const Qt::Key DIGITS[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,
                          Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9};
} // namespace

const QStringList PelvoCommands::SCREEN_TITLES = [] {
    QStringList titles;
    for (const MScreen &screen : menuScreens())
        titles.append(screen.title());
    return titles;
}();

PelvoCommands::PelvoCommands(AppModel &model, MRouter &r, std::function<QString()> server, QObject *parent)
    : QObject(parent), openBrowser([](const QUrl &url) { WebOpen::browse(url); }),
      quit([] { QApplication::quit(); }), app(model), router(r), serverUrl(std::move(server))
{
    connect(&app, &AppModel::langChanged, this, &PelvoCommands::retitle);
}

bool PelvoCommands::ready() const
{
    return app.phase() == Phase::ready;
}

QMenu *PelvoCommands::addMenu(QMenuBar *bar, const QString &title)
{
    QMenu *menu = bar->addMenu(I18n::t(title));
    menuList.append(menu);
    menuTitles.append({menu, title});
    return menu;
}

QString PelvoCommands::shownTitle(const QAction *act, const QString &title)
{
    // A menu shows what follows the tab as the item's keys: the combination is
    // given in the user's words and isolated, so a right-to-left menu keeps it
    // "Ctrl+[" rather than "[+Ctrl" and never shows Qt's key names.
    const QString keys = Kit::keysText(act->shortcut());
    return keys.isEmpty() ? I18n::t(title) : I18n::t(title) + u'\t' + keys;
}

QAction *PelvoCommands::add(QMenu *menu, const QString &title, const QKeySequence &key, std::function<void()> run)
{
    QAction *act = menu->addAction(QString());
    act->setShortcut(key);
    act->setText(shownTitle(act, title));
    // The shortcuts work wherever the focus is in the window, whatever the phase.
    act->setShortcutContext(Qt::WindowShortcut);
    connect(act, &QAction::triggered, this, [run = std::move(run)] { run(); });
    titled.append({act, title});
    return act;
}

void PelvoCommands::install(QMenuBar *bar, QWidget *w)
{
    window = w;
    // A reader hears an item's words without the keys after its tab, and the keys
    // as its key binding.
    KitAccess::install();

    QMenu *file = addMenu(bar, QStringLiteral("קובץ"));
    add(file, MScreen(MScreen::Kind::wclient).title(), QKeySequence(Qt::CTRL | Qt::Key_N), [this] {
        if (ready())
            router.go(MScreen(MScreen::Kind::wclient));
    });
    add(file, QStringLiteral("לשונית חדשה"), QKeySequence(Qt::CTRL | Qt::Key_T), [this] {
        if (ready())
            router.newTab(MScreen(MScreen::Kind::home));
    });
    file->addSeparator();
    add(file, QStringLiteral("סגירת הלשונית"), QKeySequence(Qt::CTRL | Qt::Key_W), [this] {
        if (ready() && router.tabs().size() > 1) {
            router.closeTab(router.active());
            return;
        }
        // As if the window's close button were pressed.
        QWidget *key = QApplication::activeWindow();
        if (!key)
            key = window;
        if (key)
            key->close();
    });
    file->addSeparator();
    // Only when the program has an update feed; never on this desktop.
    if (SoftwareUpdates::shared().controller()) {
        add(file, QStringLiteral("בדיקת עדכונים…"), QKeySequence(), [] { SoftwareUpdates::shared().checkForUpdates(); });
    }
    add(file, MScreen(MScreen::Kind::settings).title(), QKeySequence(Qt::CTRL | Qt::Key_Comma), [this] {
        if (ready())
            router.go(MScreen(MScreen::Kind::settings));
    });
    file->addSeparator();
    QAction *quitting = add(file, QStringLiteral("יציאה מ-Pelvo"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] {
        if (quit)
            quit();
    });
    quitting->setMenuRole(QAction::QuitRole);

    QMenu *view = addMenu(bar, QStringLiteral("תצוגה"));
    add(view, QStringLiteral("חיפוש כללי"), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { router.askSearch(); });
    view->addSeparator();
    const QList<MScreen> &shown = menuScreens();
    for (int i = 0; i < shown.size(); ++i) {
        const MScreen screen = shown[i];
        screens.append(add(view, screen.title(), QKeySequence(Qt::CTRL | DIGITS[i]), [this, screen] {
            if (ready())
                router.go(screen);
        }));
    }
    view->addSeparator();
    add(view, QStringLiteral("חזרה"), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), [this] { router.back(); });
    add(view, QStringLiteral("קדימה"), QKeySequence(Qt::CTRL | Qt::Key_BracketRight), [this] { router.forward(); });
    add(view, QStringLiteral("הלשונית הבאה"), QKeySequence(Qt::CTRL | Qt::Key_Tab), [this] { router.nextTab(1); });
    add(view, QStringLiteral("הלשונית הקודמת"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
        [this] { router.nextTab(-1); });
    view->addSeparator();
    add(view, QStringLiteral("רענון"), QKeySequence(Qt::CTRL | Qt::Key_R),
        [this] { AppChanges::of(app).announce(ApiChange::everything()); });

    QMenu *help = addMenu(bar, QStringLiteral("עזרה"));
    add(help, QStringLiteral("מרכז העזרה"), QKeySequence(), [this] { open(QStringLiteral("/help")); });
    help->addSeparator();
    add(help, QStringLiteral("תנאי שימוש"), QKeySequence(), [this] { open(QStringLiteral("/terms")); });
    add(help, QStringLiteral("מדיניות פרטיות"), QKeySequence(), [this] { open(QStringLiteral("/privacy")); });
    add(help, QStringLiteral("הצהרת נגישות"), QKeySequence(), [this] { open(QStringLiteral("/accessibility")); });

    // The window takes the shortcuts even while the menu bar is not shown.
    if (window) {
        for (const auto &[act, title] : std::as_const(titled))
            window->addAction(act);
    }
}

QAction *PelvoCommands::action(const QString &title) const
{
    for (const auto &[act, source] : titled)
        if (source == title)
            return act;
    return nullptr;
}

void PelvoCommands::retitle()
{
    for (const auto &[act, title] : std::as_const(titled))
        act->setText(shownTitle(act, title));
    for (const auto &[menu, title] : std::as_const(menuTitles))
        menu->setTitle(I18n::t(title));
}

void PelvoCommands::open(const QString &path)
{
    // The address joined as it is; only a web address with a host is opened.
    const QUrl url(serverUrl ? serverUrl() + path : path, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return;
    if (openBrowser)
        openBrowser(url);
}
