#pragma once

#include "Core/TaskScope.h"
#include "Core/data/DeviceTrust.h"
#include "Core/data/api/MfaStatus.h"
#include "Core/data/records/Me.h"
#include "Desktop/CodeBoxes/MCodeBoxes.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Security/MBankDeviceSheet.h"
#include "Desktop/Security/MRedBtn.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class PasswordModel;
class QVBoxLayout;
QT_END_NAMESPACE

class AppModel;
class MBankDeviceSheet;
class SecurityModel;
class MBankDevicesBox;
class MBtn;
class MCardHead;
class MField;
class MLangList;
class MLink;
class MPage;
class MRedBtn;
class MRouter;
class MSheet;
class MSpinner;
class MSwitch;
class MText;
class MThemeOpts;
class MIcon;

// The account and application settings page: an account tab (sign-in e-mail and
// Google, phone for codes, password, remembered devices, signed-in sessions,
// bank-detail devices, account deletion) and an application tab (theme,
// language, the menu-bar agent with opening at login, version). It loads the
// security data when first shown and again whenever its reload count grows, and
// owns the open dialog and sheets.
class MAppSettings : public QWidget
{
    Q_OBJECT

public:
    MAppSettings(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MAppSettings() override;

    // What the menu-bar switch asks of the desktop's background agent after it
    // stored "menubar.on": by default the agent's applyMenuBar() then apply().
    // Tests put their own in place.
    static void setMenuBarHook(std::function<void()> hook);
    static QString appVersionLine();

    // ---- State (read by tests) ----
    QString tab() const { return tabValue; }
    void setTab(const QString &tab);
    bool menuBar() const { return menuBarOn; }
    void setMenuBar(bool on);
    const std::optional<MfaStatus> &status() const;
    const std::optional<QList<TrustedDevice>> &trusted() const;
    const std::optional<QList<Device>> &devices() const;
    bool secFailed() const;
    int reload() const { return reloadValue; }
    std::optional<QString> dialog() const { return dialogValue; }
    std::optional<TrustedDevice> trustOpen() const { return trustOpenValue; }
    bool trustBusy() const { return trustBusyValue; }
    std::optional<BankDevice> bankOpen() const { return bankOpenValue; }
    int bankReload() const { return bankReloadValue; }
    bool loading() const;

    // ---- Operations ----
    void bumpReload();
    void openDialog(const QString &kind);
    void closeDialog();
    void openTrusted(const TrustedDevice &device);
    void closeTrusted();
    void forget(const QString &id, bool closing);
    void openBank(const BankDevice &device);

    // ---- The password card ----
    void changePassword();
    void sendPassCode();
    void passCodeChanged(const QString &code);
    QString current() const { return currentPw; }
    QString next() const { return nextPw; }
    QString next2() const { return next2Pw; }
    bool busy() const { return busyValue; }
    std::optional<QString> error() const { return errorValue; }
    std::optional<QString> passCode() const { return passCodeValue; }
    QString passCodeTyped() const { return passCodeTypedValue; }
    MCodeState passCodeState() const { return passCodeStateValue; }
    std::optional<QString> passCodeNote() const { return passCodeNoteValue; }
    bool sendingCode() const { return sendingCodeValue; }
    static constexpr int MIN_PASSWORD = 8;

    // ---- Widgets (for tests) ----
    MPage *page() const { return frame; }
    QWidget *accountTab() const { return accountView; }
    QWidget *appTab() const { return appView; }
    QWidget *dialogView() const { return dialogWidget; }
    MSheet *trustSheet() const { return trustSheetView; }
    MRedBtn *trustRemoveButton() const { return trustRemove; }
    MBankDeviceSheet *bankSheet() const { return bankSheetView; }
    MBankDevicesBox *bankBox() const { return bankBoxView; }
    QWidget *firstRow() const { return rowOne; }
    QWidget *trustedHolder() const { return trustedSlot; }
    QWidget *devicesHolder() const { return devicesSlot; }
    MField *currentField() const { return currentInput; }
    MField *nextField() const { return nextInput; }
    MField *next2Field() const { return next2Input; }
    MBtn *passwordButton() const { return passButton; }
    MLink *forgotLink() const { return forgot; }
    MLink *resendLink() const { return resend; }
    MCodeBoxes *passCodeBoxes() const { return codeBoxes; }
    MText *passwordError() const { return errorLine; }
    MText *passCodeNoteText() const { return codeNote; }
    MThemeOpts *themeOpts() const { return themes; }
    MLangList *langList() const { return langs; }
    MSwitch *menuBarSwitch() const { return menuSwitch; }
    QWidget *tabButton(int i) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildAccount();
    void buildApp();
    QWidget *buildPassword();
    void renderAccount();
    void renderPassword();
    // A failed call: its message shown (through userMessage), no longer busy.
    void failed(const std::optional<QString> &message);
    // The password steps' model, made and connected on first use.
    PasswordModel &passwordSteps();
    void renderTabs();
    void startLoad();
    bool hasPassword() const;
    void setPassCodeTyped(const QString &code);
    void applyMenuBar(bool on);

    AppModel &app;
    MRouter &router;
    std::shared_ptr<PasswordModel> passwordModel; // each step holds it until it ends
    MPage *frame;

    // Page state.
    bool menuBarOn;
    QString tabValue = QStringLiteral("account");
    int reloadValue = 0;
    std::optional<QString> dialogValue;
    std::optional<TrustedDevice> trustOpenValue;
    bool trustBusyValue = false;
    std::optional<BankDevice> bankOpenValue;
    int bankReloadValue = 0;
    bool started = false;

    // Password card state.
    QString currentPw;
    QString nextPw;
    QString next2Pw;
    bool busyValue = false;
    std::optional<QString> errorValue;
    std::optional<QString> passCodeValue;
    QString passCodeTypedValue;
    QString passCodeAskedValue;
    MCodeState passCodeStateValue = MCodeState::idle;
    std::optional<QString> passCodeNoteValue;
    bool sendingCodeValue = false;
    bool writingCode = false;

    // Widgets.
    QList<QWidget *> tabButtons;
    QWidget *accountView = nullptr;
    QWidget *appView = nullptr;
    QWidget *rowOne = nullptr;
    QWidget *trustedSlot = nullptr;
    QWidget *devicesSlot = nullptr;
    QPointer<QWidget> dialogWidget;
    QPointer<MSheet> trustSheetView;
    QPointer<MRedBtn> trustRemove;
    QPointer<MBankDeviceSheet> bankSheetView;
    MBankDevicesBox *bankBoxView = nullptr;
    MCardHead *passHead = nullptr;
    QVBoxLayout *passBox = nullptr;
    QWidget *currentRow = nullptr;
    QWidget *codeBlock = nullptr;
    MField *currentInput = nullptr;
    MField *nextInput = nullptr;
    MField *next2Input = nullptr;
    MText *errorLine = nullptr;
    MBtn *passButton = nullptr;
    MLink *forgot = nullptr;
    MLink *resend = nullptr;
    MSpinner *forgotSpin = nullptr;
    MSpinner *resendSpin = nullptr;
    MCodeBoxes *codeBoxes = nullptr;
    MSpinner *codeChecking = nullptr;
    MIcon *codeGood = nullptr;
    MIcon *codeBad = nullptr;
    MText *codeNote = nullptr;
    MThemeOpts *themes = nullptr;
    MLangList *langs = nullptr;
    MSwitch *menuSwitch = nullptr;
    ModelPtr<SecurityModel> security;
};
