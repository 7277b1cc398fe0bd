/*
 * Builds a settings page with an account tab and an application tab, both made in the constructor
 * and then only shown or hidden as tabValue changes. The first show or a later bumpReload() starts
 * a load in the SecurityModel; its loaded signal runs renderAccount(), which rebuilds the cards
 * that depend on that data. Dialogs and sheets call back into the page to close and, after some
 * changes, to raise a reload count. Theme and language choices go out through AppModel, whose
 * signals then set the pickers. The menu bar choice is stored before a replaceable hook runs.
 */
#include "Desktop/Settings/MAppSettings.h"

#include "Core/UserDefaults.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/security/SecurityModel.h"
#include "Core/ui/security/SecurityStore.h"
#include "Desktop/Background/Background.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MCardHead.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Platform/DesktopStartup.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/MAccountEmailCard.h"
#include "Desktop/Security/MAcctEditDialog.h"
#include "Desktop/Security/MBankDeviceSheet.h"
#include "Desktop/Security/MBankDevicesBox.h"
#include "Desktop/Security/MDeleteAccountCard.h"
#include "Desktop/Security/MDevicesBox.h"
#include "Desktop/Security/MGoogleLinkDialog.h"
#include "Desktop/Security/MGoogleRemoveDialog.h"
#include "Desktop/Security/MLangList.h"
#include "Desktop/Security/MRedBtn.h"
#include "Desktop/Security/MSecurityFail.h"
#include "Desktop/Security/MSmsBox.h"
#include "Desktop/Security/MSoftBox.h"
#include "Desktop/Security/MSoftKv.h"
#include "Desktop/Security/MThemeOpts.h"
#include "Desktop/Security/MTrustedBox.h"
#include "Desktop/Security/SecKit.h"
#include "Desktop/Security/WebUa.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Style/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Returns a reference to one function shared by the whole process, so setMenuBarHook() replaces it
// for every page at once. The default is made on the first call.
std::function<void()> &menuBarHook()
{
    static std::function<void()> hook = [] {
        Background::shared().applyMenuBar();
        Background::shared().apply();
    };
    return hook;
}

const Color TAB_ON = W::c().green;
const Color TAB_OFF = W::c().sub;

struct AppSettingsStyle
{
    int slotGap = 24;     // between the cards of a row slot
    int tabsBelow = 18;
    int cardGap = 24;     // between a tab's cards
    int sheetTop = 16;    // over the trusted device sheet's body
    int themeAbove = 3;   // between the theme card's head and its options
    int menuGap = 10;     // between the menu bar switch and its texts
    int menuLines = 2;    // between the menu bar line and its note
    int tabHeight = 50;
    int tabSide = 32;     // a tab's width beyond its title
    qreal tabBar = 2;     // the chosen tab's bar along its foot
    qreal bankGap = 24;      // the bank devices' box over what follows it
    qreal trustedSheet = 440; // a trusted device's sheet
};
const AppSettingsStyle APP_SETTINGS;

// One tab button: the translated title, green and underlined when selected.
class TabButton : public MHandButton
{
public:
    TabButton(const QString &title, std::function<bool()> selected, QWidget *parent)
        : MHandButton(parent), title(title), selected(std::move(selected))
    {
        setFixedHeight(APP_SETTINGS.tabHeight);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        // Measures in the heavy weight even for an unselected tab, so the button keeps its width
        // when selection switches the font. A title 80.3 wide gives 81 + 32 = 113; rounding up
        // keeps the last fraction of a pixel from being cut off.
        const qreal w = Kit::textWidth(I18n::t(title), Kit::font(Type::body.at(Type::HEAVY)));
        return QSize(qCeil(w) + APP_SETTINGS.tabSide, APP_SETTINGS.tabHeight);
    }
    Speaks speaks() const override { return Speaks::pageTab; }
    QString spokenName() const override { return I18n::t(title); }
    bool spokenOn() const override { return selected(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const bool on = selected();
        // The palette entry is turned into a concrete colour at each paint, so a repaint picks up
        // whatever now() gives at that moment.
        const QColor ink = (on ? TAB_ON : TAB_OFF).now();
        p.setFont(Kit::font(Type::body.at(on ? Type::HEAVY : Type::REGULAR)));
        p.setPen(ink);
        p.drawText(QRectF(rect()), Qt::AlignCenter, I18n::t(title));
        // With a height of 50 and a bar of 2, the strip covers y 48 to 50. A child paints over its
        // parent, so in a row of the same height it hides the hairline that TabRow draws at y 49.
        if (on)
            p.fillRect(QRectF(0, height() - APP_SETTINGS.tabBar, width(), APP_SETTINGS.tabBar), ink);
    }

private:
    QString title;
    std::function<bool()> selected;
};

// The tab row's hairline along its bottom edge.
class TabRow : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRectF(0, height() - 1, width(), 1), W::c().stroke.now());
    }
};

// Makes an empty holder whose layout can be cleared and refilled while the holder keeps its place
// in the tab. Only a horizontal slot puts space between its items.
QWidget *slotWidget(QWidget *parent, bool horizontal = false)
{
    auto *slot = new QWidget(parent);
    // The cast gives both branches a common type: QHBoxLayout and QVBoxLayout pointers do not
    // convert to each other, so the conditional would not compile without it.
    QBoxLayout *box = horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(slot)) : new QVBoxLayout(slot);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(horizontal ? APP_SETTINGS.slotGap : 0);
    return slot;
}

} // namespace

// Takes effect from the next applyMenuBar() call; setting a hook does not run it. An empty
// function is accepted and means that nothing runs after the flag is stored.
void MAppSettings::setMenuBarHook(std::function<void()> hook)
{
    menuBarHook() = std::move(hook);
}

QString MAppSettings::appVersionLine()
{
    // An empty version literal falls back to 1.0, and an empty build leaves out the separator as
    // well. Version 2.3 with build 45 ends the line in "2.3 · 45"; without a build it ends in
    // "2.3".
    QString version = QStringLiteral(PELVO_VERSION);
    if (version.isEmpty())
        version = QStringLiteral("1.0");
    const QString build = appBuild();
    return QStringLiteral("Pelvo ") + version + (build.isEmpty() ? QString() : QStringLiteral(" · ") + build);
}

MAppSettings::MAppSettings(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), router(router), menuBarOn(Background::menuBarOn())
{
    // The model has to exist before buildAccount(), because that ends in renderAccount(), which
    // reads status, trusted and devices from it.
    security.reset(new SecurityModel(app));
    connect(security.get(), &SecurityModel::loaded, this, [this] { renderAccount(); });
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    frame = new MPage(router, MScreen(MScreen::Kind::appsettings).title(), this);
    frame->setShowNew(true);
    frame->setBack(false);
    outer->addWidget(frame);

    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *tabs = new TabRow(content);
    KitAccess::markTabList(tabs, QStringLiteral("לשוניות"));
    auto *tabBox = new QHBoxLayout(tabs);
    tabBox->setContentsMargins(0, 0, 0, 0);
    tabBox->setSpacing(0);
    const QList<std::pair<QString, QString>> titles = {{QStringLiteral("הגדרות החשבון"), QStringLiteral("account")},
                                                       {QStringLiteral("הגדרות האפליקציה"), QStringLiteral("app")}};
    // The tabs' order here is also the index order that tabButton(i) uses: 0 is the account tab, 1
    // the application tab.
    for (const auto &entry : titles) {
        const QString v = entry.second;
        // The button holds no selected state of its own but compares on each call. With tabValue
        // "other", the account button gets true == false and is off, while the app button gets
        // false == false and is on, so exactly one tab is lit for any value.
        auto *b = new TabButton(entry.first, [this, v] {
            // Any value but "account" selects the application tab.
            return (v == QLatin1String("account")) == (tabValue == QLatin1String("account"));
        }, tabs);
        b->setAction([this, v] { setTab(v); });
        tabButtons.append(b);
        tabBox->addWidget(b);
    }
    tabBox->addStretch(1);
    col->addWidget(tabs);
    col->addSpacing(APP_SETTINGS.tabsBelow);
    accountView = new QWidget(content);
    appView = new QWidget(content);
    col->addWidget(accountView);
    col->addWidget(appView);
    col->addStretch(1);
    buildAccount();
    buildApp();
    frame->setContent(content);
    // Needs accountView, appView and the buttons in place, and hides the tab that is not chosen
    // before the page is first seen.
    renderTabs();

    // Connected after both tabs are built, since the handlers use widgets that buildAccount() and
    // buildApp() create. The lambdas write this->app because the plain name would mean the
    // constructor's parameter, which they do not capture.
    connect(&app, &AppModel::meChanged, this, [this] { renderPassword(); });
    connect(&app, &AppModel::themeChanged, this, [this] { themes->setValue(this->app.theme()); });
    connect(&app, &AppModel::langChosenChanged, this, [this] { langs->setChosen(this->app.langChosen()); });
}

MAppSettings::~MAppSettings()
{
    // Deletes the sheet while the page's members are still alive, instead of leaving it to the
    // QWidget destructor, which runs after they are gone. The QPointer is null if the sheet has
    // already been deleted, and deleting null does nothing.
    delete bankSheetView.data();
}

const std::optional<MfaStatus> &MAppSettings::status() const
{
    return security->status();
}

const std::optional<QList<TrustedDevice>> &MAppSettings::trusted() const
{
    return security->trusted();
}

const std::optional<QList<Device>> &MAppSettings::devices() const
{
    return security->devices();
}

bool MAppSettings::secFailed() const
{
    return security->failed();
}

QWidget *MAppSettings::tabButton(int i) const
{
    // An index out of range gives null, because QList::value() returns a default-constructed
    // element there.
    return tabButtons.value(i);
}

bool MAppSettings::loading() const
{
    return security->loading();
}

void MAppSettings::setTab(const QString &tab)
{
    tabValue = tab;
    renderTabs();
}

// Applies tabValue to the views. The buttons only need a repaint, as each asks for its selection
// while painting.
void MAppSettings::renderTabs()
{
    const bool account = tabValue == QLatin1String("account");
    accountView->setVisible(account);
    appView->setVisible(!account);
    for (QWidget *b : tabButtons)
        b->update();
}

// ---- Account tab ----

void MAppSettings::buildAccount()
{
    auto *col = new QVBoxLayout(accountView);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(APP_SETTINGS.cardGap);
    rowOne = slotWidget(accountView, true);
    col->addWidget(rowOne);
    auto *passCard = new MCard(KitSizes::cardPad, accountView);
    // The password card is made once and stands outside the slots that renderAccount() clears, so
    // a security reload does not discard what is being typed in it.
    passCard->addWidget(buildPassword());
    col->addWidget(passCard);
    trustedSlot = slotWidget(accountView);
    devicesSlot = slotWidget(accountView);
    col->addWidget(trustedSlot);
    col->addWidget(devicesSlot);
    // The last two cards share a holder without spacing, so the tab's cardGap is not added between
    // them; the gap is handed to the bank box as bankGap instead.
    auto *tail = new QWidget(accountView);
    auto *tailBox = new QVBoxLayout(tail);
    tailBox->setContentsMargins(0, 0, 0, 0);
    tailBox->setSpacing(0);
    bankBoxView = new MBankDevicesBox(app, APP_SETTINGS.bankGap, [this](const BankDevice &d) { openBank(d); }, tail);
    tailBox->addWidget(bankBoxView);
    tailBox->addWidget(new MDeleteAccountCard(app, tail));
    col->addWidget(tail);
    renderAccount();
}

// Rebuilds the data-dependent parts from scratch: the first row, the remembered devices and the
// sessions. It may run at any time after the slots exist. Before the first load brings anything,
// the row holds just the e-mail card and both slots are hidden.
void MAppSettings::renderAccount()
{
    Kit::clearLayout(rowOne->layout());
    auto *email = new MAccountEmailCard(app, [this] { openDialog(QStringLiteral("email")); },
                                        [this] { openDialog(QStringLiteral("google")); },
                                        [this] { openDialog(QStringLiteral("gremove")); }, rowOne);
    rowOne->layout()->addWidget(email);
    // A failed load takes precedence over any status still held, so the failure card with its
    // retry stands where the phone card would. With no failure and no available SMS the e-mail
    // card has the row to itself.
    if (security->failed())
        rowOne->layout()->addWidget(new MSecurityFail([this] { bumpReload(); }, rowOne));
    else if (security->status() && security->status()->sms.available)
        rowOne->layout()->addWidget(new MSmsBox(security->status()->sms, [this] { openDialog(QStringLiteral("phone")); }, rowOne));
    static_cast<QBoxLayout *>(rowOne->layout())->setAlignment(Qt::AlignTop);

    Kit::clearLayout(trustedSlot->layout());
    if (!security->failed() && security->trusted()) {
        trustedSlot->layout()->addWidget(new MTrustedBox(app, *security->trusted(), trustBusyValue,
                                                         [this](const TrustedDevice &d) { openTrusted(d); },
                                                         [this] { forget(QStringLiteral("all"), false); }, trustedSlot));
    }
    // An empty slot is hidden, not just left empty, because a box layout still puts its spacing
    // around a visible widget of zero height: two empty slots would add 48 pixels of blank space.
    trustedSlot->setVisible(!security->failed() && security->trusted());
    Kit::clearLayout(devicesSlot->layout());
    if (security->devices())
        devicesSlot->layout()->addWidget(new MDevicesBox(app, *security->devices(), [this] { bumpReload(); }, devicesSlot));
    devicesSlot->setVisible(security->devices().has_value());
}

void MAppSettings::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the page reappears, for instance after navigating back; the
    // flag limits the automatic load to the first one.
    if (!started) {
        started = true;
        startLoad();
    }
}

void MAppSettings::bumpReload()
{
    // Before the first show only the count grows, and the load that showEvent() starts then covers
    // the request.
    ++reloadValue;
    if (started)
        startLoad();
}

void MAppSettings::startLoad()
{
    // A new load replaces (cancels) the running one.
    security->load();
}

void MAppSettings::openDialog(const QString &kind)
{
    // Closing first keeps at most one dialog alive. It also clears dialogValue, so the new kind
    // must be stored after it.
    closeDialog();
    dialogValue = kind;
    // The guarded pointer turns a late callback into a no-op if the page has been destroyed in the
    // meantime.
    auto close = [self = QPointer<MAppSettings>(this)] {
        if (self)
            self->closeDialog();
    };
    if (kind == QLatin1String("email")) {
        dialogWidget = new MAcctEditDialog(app, MAcctEditDialog::Kind::email, SmsStatus::of(std::nullopt), close, {}, this);
    } else if (kind == QLatin1String("phone")) {
        const SmsStatus sms = security->status() ? security->status()->sms : SmsStatus::of(std::nullopt);
        // Only the phone dialog gets a completion that reloads, since the SMS card is drawn from
        // the security status.
        dialogWidget = new MAcctEditDialog(app, MAcctEditDialog::Kind::phone, sms, close,
                                           [self = QPointer<MAppSettings>(this)] {
                                               if (self)
                                                   self->bumpReload();
                                           },
                                           this);
    } else if (kind == QLatin1String("google")) {
        dialogWidget = new MGoogleLinkDialog(app, std::nullopt, close, {}, this);
    } else if (kind == QLatin1String("gremove")) {
        dialogWidget = new MGoogleRemoveDialog(app, close, {}, this);
    }
}

void MAppSettings::closeDialog()
{
    dialogValue.reset();
    Kit::dispose(dialogWidget);
    dialogWidget = nullptr;
}

void MAppSettings::openTrusted(const TrustedDevice &device)
{
    closeTrusted();
    trustOpenValue = device;
    auto *sheet = new MSheet(webUaName(device.userAgent), APP_SETTINGS.trustedSheet, [this] { closeTrusted(); }, this);
    // The id is copied because the button can be pressed long after this call returns, when the
    // reference to the device may no longer be valid.
    const QString id = device.id;
    trustRemove = new MRedBtn(QStringLiteral("הסרה"), std::nullopt, [this, id] { forget(id, true); });
    // A removal may already be running when the sheet opens, for example one started by the "all"
    // action, so the button takes over the current busy state.
    trustRemove->setBusy(trustBusyValue);
    sheet->setActions(trustRemove);
    auto *holder = new QWidget;
    auto *col = new QVBoxLayout(holder);
    col->setContentsMargins(0, APP_SETTINGS.sheetTop, 0, 0);
    auto *soft = new MSoftBox(holder);
    // The current device reads as active now. Any other shows its last use, or its creation date
    // when no use was recorded.
    const QString used = device.current ? QStringLiteral("פעיל עכשיו")
                                        : heDateOf(device.lastUsedAt ? device.lastUsedAt
                                                                     : std::optional<QString>(device.createdAt));
    soft->addLine(new MSoftKv(QStringLiteral("שימוש אחרון"), used, true, !device.current, soft));
    soft->addLine(new MSoftKv(QStringLiteral("עד"), heDateOf(device.until), false, true, soft));
    col->addWidget(soft);
    sheet->addContent(holder);
    sheet->show();
    sheet->raise();
    trustSheetView = sheet;
}

void MAppSettings::closeTrusted()
{
    trustOpenValue.reset();
    Kit::dispose(trustSheetView);
    trustSheetView = nullptr;
}

// Forgets one remembered device, or all of them for the id "all". Only one request runs at a time:
// a call made while another is pending is dropped, not queued. Pass closing as true when the
// request comes from the open sheet, so that completion also closes it.
void MAppSettings::forget(const QString &id, bool closing)
{
    if (trustBusyValue)
        return;
    trustBusyValue = true;
    if (trustRemove)
        trustRemove->setBusy(true);
    // Redraws so that the remembered devices' box is rebuilt with the busy flag just set.
    renderAccount();
    AppStores::of(app).feature<SecurityStore>().forgetDevice(id, [self = QPointer<MAppSettings>(this), closing] {
        if (!self)
            return;
        if (closing)
            self->closeTrusted();
        self->trustBusyValue = false;
        // The button may have gone with its sheet by now; the QPointer is then null and the step
        // is skipped.
        if (self->trustRemove)
            self->trustRemove->setBusy(false);
        self->bumpReload();
        // The reload delivers its data later, so this redraw shows the box as no longer busy
        // without waiting for it.
        self->renderAccount();
    });
}

void MAppSettings::openBank(const BankDevice &device)
{
    // Deletes any earlier sheet at once, which also nulls the QPointer, so a second sheet never
    // stands beside the first.
    delete bankSheetView.data();
    bankOpenValue = device;
    QPointer<MAppSettings> self(this);
    bankSheetView = new MBankDeviceSheet(app, device,
                                         [self] {
                                             if (!self)
                                                 return;
                                             self->bankOpenValue.reset();
                                             // Uses deleteLater() because this callback is handed
                                             // to the sheet itself; deleting it directly could
                                             // destroy the object whose code is still running.
                                             if (self->bankSheetView)
                                                 self->bankSheetView->deleteLater();
                                         },
                                         [self] {
                                             if (!self)
                                                 return;
                                             self->bankOpenValue.reset();
                                             if (self->bankSheetView)
                                                 self->bankSheetView->deleteLater();
                                             // Beyond closing, this second callback passes the
                                             // bank box a number it has not had from here before:
                                             // the first time 1, then 2. This count is separate
                                             // from reloadValue, so the security data is not
                                             // loaded again.
                                             ++self->bankReloadValue;
                                             self->bankBoxView->setReload(self->bankReloadValue);
                                         },
                                         this);
}

// ---- Application tab ----

void MAppSettings::buildApp()
{
    auto *col = new QVBoxLayout(appView);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(APP_SETTINGS.cardGap);

    auto *theme = new MCard(KitSizes::cardPad, appView);
    theme->addWidget(new MCardHead(QStringLiteral("תצוגה"), QStringLiteral("ערכת הנושא של המערכת"), theme));
    theme->contentLayout()->addSpacing(APP_SETTINGS.themeAbove);
    themes = new MThemeOpts(app.theme(), [this](const QString &key) {
        // The choice goes both to the app model and to the desktop theme. If the model's theme
        // changes elsewhere, the themeChanged handler brings this picker into line.
        app.chooseTheme(key);
        Theme::shared().setChoice(key);
    }, theme);
    theme->addWidget(themes);
    col->addWidget(theme);

    auto *lang = new MCard(KitSizes::cardPad, appView);
    lang->addWidget(new MCardHead(QStringLiteral("שפה"), QStringLiteral("נשמרת בחשבון, בכל מכשיר שנכנסים ממנו"), lang));
    langs = new MLangList(app.langChosen(), [this](const QString &code) { app.chooseLang(code); }, lang);
    lang->addWidget(langs);
    col->addWidget(lang);

    auto *menu = new MCard(KitSizes::cardPad, appView);
    auto *row = new QWidget(menu);
    auto *rowBox = new QHBoxLayout(row);
    rowBox->setContentsMargins(0, 0, 0, 0);
    rowBox->setSpacing(APP_SETTINGS.menuGap);
    menuSwitch = new MSwitch(menuBarOn, row);
    // Every change of the switch, by hand or through setMenuBar(), ends up in applyMenuBar(),
    // which is the one place that stores it.
    connect(menuSwitch, &MSwitch::onChanged, this, [this](bool on) { applyMenuBar(on); });
    rowBox->addWidget(menuSwitch, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(APP_SETTINGS.menuLines);
    // The text starts with a Latin word, so the leading right-to-left mark (U+200F) makes the
    // first strong character a right-to-left one and the line is laid out as Hebrew.
    texts->addWidget(SecKit::text(QStringLiteral("\u200FPelvo בלוח המערכת"), Type::control.at(Type::REGULAR), W::c().ink, row));
    MText *hint = SecKit::text(QStringLiteral("נפתח עם המחשב, וממשיך לעבוד גם כשהחלון סגור"), Type::footnote,
                               W::c().sub, row);
    hint->setMaxLines(0);
    texts->addWidget(hint);
    rowBox->addLayout(texts, 1);
    menu->addWidget(row);
    col->addWidget(menu);

    auto *version = new MCard(KitSizes::cardPad, appView);
    version->addWidget(new MCardHead(QStringLiteral("גרסה"), std::nullopt, version));
    MText *line = SecKit::text(appVersionLine(), Type::caption, W::c().muted, version);
    line->setVerbatim(true);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    version->addWidget(line);
    col->addWidget(version);
}

void MAppSettings::setMenuBar(bool on)
{
    // The switch reports the change back through applyMenuBar().
    if (menuSwitch->isOn() != on)
        menuSwitch->setOn(on);
    else
        applyMenuBar(on);
}

void MAppSettings::applyMenuBar(bool on)
{
    menuBarOn = on;
    // Stored before the hook runs: the hook takes no argument, so it can learn the new value only
    // from state that is already up to date.
    UserDefaults::standard()->setFlag(QStringLiteral("menubar.on"), on);
    // The test is needed because calling an empty std::function throws std::bad_function_call.
    if (menuBarHook())
        menuBarHook()();
}
