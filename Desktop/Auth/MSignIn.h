#pragma once

#include "Core/TaskScope.h"
#include "Core/ui/auth/SignInModel.h"
#include "Desktop/CodeBoxes/MCodeBoxes.h"

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppModel;
class MBrandButton;
class MBtn;
class MCodePart;
class MField;
class MLogo;
class MMorphLayer;
class MSheet;
class MSignInLink;
class MSupportFab;
class MText;
class MWayRow;

// The screen of a signed-out user, also shown (the same instance) while the
// session waits for its second factor, so that what was typed survives the step
// there and back (the password aside: once the server took it, it goes). The e-mail step asks for an address and then a one-time code
// mailed to it (the default), or a password; Apple and Google sign in through the
// browser; a sheet offers the password route and the demo accounts. The
// second-factor step asks for a code mailed to the account. Every action calls the
// application model; what the screen shows follows its own state fields, redrawn
// by render() after each change.
//
// The steps that speak to the server are SignInModel's, run as tasks of the
// application model (not cancelled when the screen goes); their outcomes come back
// by signals, applied only while the field they concern still holds the value they
// started with, and never to a screen that has gone.
class MSignIn : public QWidget
{
    Q_OBJECT

public:
    explicit MSignIn(AppModel &app, QWidget *parent = nullptr);
    ~MSignIn() override;

    // The demo kinds of the sheet, in order: key sent to the server, title shown.
    struct DemoKind
    {
        QString key;
        QString title;
    };
    static const QList<DemoKind> &demoKinds();

    // ---- The state, read by tests ----
    const QString &emailText() const { return email; }
    bool passwordRoute() const { return passOn; }
    const QString &typedPassword() const { return password; }
    const std::optional<QString> &codeSentTo() const { return codeFor; }
    const QString &typedCode() const { return code; }
    MCodeState codeCheckState() const { return codeState; }
    const std::optional<QString> &errorText() const { return error; }
    bool isBusy() const { return busy; }
    bool moreOpen() const { return more; }
    bool demoUnfolded() const { return demoOpen; }
    bool isResending() const { return resending; }
    QRectF buttonFrame() const { return btnFrame; }
    QRectF codeBoxesFrame() const { return boxesFrame; }
    std::optional<QRectF> morphStart() const { return morphFrom; }
    bool morphEnded() const { return morphDone; }
    bool codeBoxesShown() const { return boxesShown; }

    // ---- The parts, for tests and the window ----
    QWidget *column() const { return si; }
    MLogo *logo() const { return mark; }
    QWidget *emailStep() const { return emailPage; }
    QWidget *mfaStep() const { return mfaPage; }
    MField *emailField() const { return emailBox; }
    MField *passwordField() const { return passwordBox; }
    MBtn *mainButton() const { return continueBtn; }
    MBtn *codeEnterButton() const { return codeEnter; }
    MBtn *codeRouteLink() const { return codeLink; }
    MBrandButton *appleButton() const { return apple; }
    MBrandButton *googleButton() const { return google; }
    MSignInLink *moreLink() const { return moreBtn; }
    MCodePart *codePart() const { return emailCode; }
    MField *mfaEmailField() const { return mfaEmail; }
    MCodePart *mfaCodePart() const { return mfaCode; }
    MBtn *mfaEnterButton() const { return mfaEnter; }
    MBtn *mfaExitButton() const { return mfaExit; }
    MText *errorLine() const { return errorText_; }
    MMorphLayer *morphLayer() const { return morph; }
    MSheet *moreSheet() const;
    // The support button: present except in the second-factor step.
    MSupportFab *supportFab() const;
    // The sheet's rows while it is open (null otherwise): password, demo, one per
    // demo kind; the rows not offered now are hidden.
    MWayRow *passwordRow() const { return wayPassword; }
    MWayRow *demoRow() const { return wayDemo; }
    QList<MWayRow *> demoKindRows() const { return wayKinds; }

    // ---- Operations ----
    void go();
    void verifyCode();
    void verifyMfa();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    QWidget *buildEmailStep();
    QWidget *buildMfaStep();
    void render();
    void renderSheet();
    void measure();
    void writeField(MField *field, const QString &text);
    QString hintText() const;

    void emailChanged(const QString &text);
    void codeEdited(const QString &text);
    // The screen is busy and the code checking; false while another step runs.
    bool startCheck();
    // A step's outcome, applied while the field it concerns holds what it started with.
    void codeSent(const QString &address, const SignInModel::Outcome &sent);
    void checked(const QString &checkedCode, const SignInModel::Outcome &outcome);
    // A new code is asked for; the model's toast tells how it went.
    void resendCode(QString address);
    void resendMfa();
    void usePassword();
    // A sign-in that leaves this screen when it succeeds (password, demo): the screen
    // is busy meanwhile, and a refusal shows its message under the form.
    void demo(const QString &kind);
    void startMorph();
    void phaseChanged();

    AppModel &app;
    // The steps that speak to the server; each holds the model until it ends.
    std::shared_ptr<SignInModel> steps;

    // ---- State ----
    QString email;
    QString password;
    bool passOn = false;
    std::optional<QString> codeFor;
    QString code;
    MCodeState codeState = MCodeState::idle;
    std::optional<QString> error;
    bool busy = false;
    bool more = false;
    bool demoOpen = false;
    QRectF btnFrame;
    QRectF boxesFrame;
    std::optional<QRectF> morphFrom;
    bool morphDone = false;
    bool boxesShown = true;
    bool resending = false;

    // ---- Bookkeeping ----
    bool writing = false;      // the screen writes into its own fields
    bool codeStepShown = false;
    bool mfaShown = false;

    // ---- Parts ----
    QWidget *si = nullptr;
    MLogo *mark = nullptr;
    QWidget *emailPage = nullptr;
    MField *emailBox = nullptr;
    MCodePart *emailCode = nullptr;
    MBtn *codeEnter = nullptr;
    MField *passwordBox = nullptr;
    MBtn *continueBtn = nullptr;
    MBtn *codeLink = nullptr;
    MBrandButton *apple = nullptr;
    MBrandButton *google = nullptr;
    QWidget *moreWrap = nullptr;
    MSignInLink *moreBtn = nullptr;
    QWidget *mfaPage = nullptr;
    MField *mfaEmail = nullptr;
    MCodePart *mfaCode = nullptr;
    MBtn *mfaEnter = nullptr;
    MBtn *mfaExit = nullptr;
    QWidget *errorWrap = nullptr;
    MText *errorText_ = nullptr;
    MMorphLayer *morph = nullptr;
    QPointer<MSheet> sheet;
    QPointer<MSupportFab> fab;
    QWidget *sheetRows = nullptr;
    MWayRow *wayPassword = nullptr;
    MWayRow *wayDemo = nullptr;
    QList<MWayRow *> wayKinds;
    // The demo offer asked each time the screen shows; the code mailed when the
    // second-factor step shows.
    TaskScope tasks; // released when the view goes
};
