/*
 * Draws the signed-out screen from a set of state fields: handlers change the fields, then
 * render() brings the widgets in line with them. Requests go out through SignInModel and return as
 * signals, whose handlers compare the answer with the current fields before applying it where the
 * user may have typed on meanwhile. One busy flag is shared by the password, code and demo
 * sign-ins, so that go() and the code checks refuse to start while one runs. The address step and
 * the second-factor step are two pages of one column that share the typed address, the code and
 * the error.
 */
#include "Desktop/Auth/MSignIn.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/auth/BrowserSignIn.h"
#include "Core/ui/auth/AuthLogic.h"
#include "Core/ui/auth/SignInModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MLogo.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Auth/MBrandButton.h"
#include "Desktop/Auth/MCodePart.h"
#include "Desktop/Auth/MMorphLayer.h"
#include "Desktop/Auth/MSignInLink.h"
#include "Desktop/Auth/MWayRow.h"
#include "Desktop/Auth/WrapHeight.h"
#include "Desktop/Support/MSupportFab.h"
#include "Shared/Icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {
struct SignInStyle
{
    int columnWidth = 380;
    qreal logoHeight = 50;
    int logoBelow = 18;
    int stepGap = 14;
    int taglineBelow = 6;
    Type::Face tagline = Type::body;
    int errorAbove = 12;
    Type::Face errorText = Type::callout;
    int moreAbove = 6;
    Type::Face more = Type::control;
    qreal moreIcon = 16;
    int moreGap = 6;
    qreal sheetWidth = 400;
    int sheetTop = 10, sheetGap = 4;
    int kindIndent = 28;
    Color logoInk = W::c().navy;
    Color ink = W::c().ink;
    Color error = W::c().danger;
    Color link = W::c().accent;
};
const SignInStyle SIGNIN;

const QString TAGLINE = QStringLiteral("מפיק החשבוניות המתקדם והפשוט ביותר");
const QString EMAIL_PLACEHOLDER = QStringLiteral("דוא״ל");
const QString PASSWORD_PLACEHOLDER = QStringLiteral("סיסמה");
const QString ENTER = QStringLiteral("כניסה");
const QString CONTINUE = QStringLiteral("המשך");
const QString EXIT = QStringLiteral("יציאה");
const QString CODE_ROUTE = QStringLiteral("כניסה בקוד לדוא״ל, בלי סיסמה");
const QString MORE_WAYS = QStringLiteral("דרכים נוספות להיכנס");
const QString PASSWORD_WAY = QStringLiteral("כניסה עם סיסמה");
const QString DEMO_WAY = QStringLiteral("כניסה להדגמה, בלי סיסמה");
const QString EMPTY_ADDRESS = QStringLiteral("כותבים את הדוא״ל בשדה למעלה, ואז ״המשך״");
const QString BAD_ADDRESS = QStringLiteral("כתובת הדוא״ל אינה תקינה");
const QString HINT_SENT = QStringLiteral("שלחנו קוד ל-{0}. הקוד תקף לעשר דקות.");
const QString HINT_NEW = QStringLiteral("חדשים כאן? הקוד פותח לכם חשבון.");
const QString MFA_METHOD = QStringLiteral("email");

QString normalised(const QString &text)
{
    return text.trimmed().toLower();
}

// An address inside a sentence, isolated so that it reads right in either direction.
QString isolated(const QString &text)
{
    // U+2068 opens a first-strong isolate and U+2069 closes it, so a left-to-right address does
    // not reorder the Hebrew words and punctuation around it.
    return QChar(0x2068) + text + QChar(0x2069);
}

MText *makeTagline()
{
    const SignInStyle &s = SIGNIN;
    auto *text = Kit::text(TAGLINE, s.tagline, s.ink, {.lines = 0});
    text->setAlign(MText::Align::Center);
    return text;
}

// The column of a step: the tagline first, then the step's own rows.
QVBoxLayout *stepColumn(QWidget *page)
{
    const SignInStyle &s = SIGNIN;
    auto *box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(s.stepGap);
    box->addWidget(makeTagline());
    box->addSpacing(s.taglineBelow);
    return box;
}
} // namespace

const QList<MSignIn::DemoKind> &MSignIn::demoKinds()
{
    // Built once, at the first call, so the returned reference stays valid and its order is the
    // order of the rows in the sheet.
    static const QList<DemoKind> kinds = {
        {QStringLiteral("lawyer"), QStringLiteral("משרד עורכי דין")},
        {QStringLiteral("landlord"), QStringLiteral("משכיר דירות")},
        {QStringLiteral("clinic"), QStringLiteral("קליניקה")},
    };
    return kinds;
}

MSignIn::MSignIn(AppModel &model, QWidget *parent)
    : QWidget(parent), app(model), steps(std::make_shared<SignInModel>(model))
{
    // The widgets must exist before anything can call render(), which uses them without null
    // checks; phaseChanged() below does so at once.
    build();
    connect(steps.get(), &SignInModel::codeSent, this, &MSignIn::codeSent);
    connect(steps.get(), &SignInModel::checked, this, &MSignIn::checked);
    // The outcome is not looked at: any answer frees the resend link again.
    connect(steps.get(), &SignInModel::resent, this, [this] {
        resending = false;
        render();
    });
    // Answers the password and demo sign-ins. Busy ends whatever the outcome, so that a failed
    // attempt can be repeated; a success needs nothing more here because the phase change follows
    // by its own signal.
    connect(steps.get(), &SignInModel::signedIn, this, [this](const SignInModel::Outcome &signedIn) {
        if (signedIn.refused())
            error = signedIn.message;
        busy = false;
        render();
    });
    connect(&app, &AppModel::phaseChanged, this, &MSignIn::phaseChanged);
    connect(&app, &AppModel::demoAvailableChanged, this, [this] { renderSheet(); });
    connect(&app, &AppModel::signInNoteChanged, this, &MSignIn::render);
    // Makes the first drawing, and if the session already waits for its second factor, also has
    // the code mailed.
    phaseChanged();
}

MSignIn::~MSignIn()
{
    tasks.release();
}

MSheet *MSignIn::moreSheet() const
{
    return sheet;
}

MSupportFab *MSignIn::supportFab() const
{
    return fab;
}

// ---- Building ----

void MSignIn::build()
{
    const SignInStyle &s = SIGNIN;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    si = new QWidget;
    si->setFixedWidth(s.columnWidth);
    // Centred between stretches rather than by alignment, so that the column's
    // height follows its own width when its texts wrap.
    auto *middle = new QHBoxLayout;
    middle->addStretch(1);
    middle->addWidget(si);
    middle->addStretch(1);
    outer->addLayout(middle);
    outer->addStretch(1);

    auto *column = new QVBoxLayout(si);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    mark = new MLogo(s.logoHeight, s.logoInk, isDevServer(app.serverUrl()));
    column->addWidget(mark, 0, Qt::AlignHCenter);
    column->addSpacing(s.logoBelow);
    emailPage = buildEmailStep();
    column->addWidget(emailPage);
    mfaPage = buildMfaStep();
    column->addWidget(mfaPage);

    // The gap above the message belongs to this wrapper, so hiding the wrapper removes the gap
    // along with the text.
    errorWrap = new QWidget;
    auto *errorBox = new QVBoxLayout(errorWrap);
    errorBox->setContentsMargins(0, s.errorAbove, 0, 0);
    errorText_ = new MText;
    errorText_->setFont(s.errorText);
    errorText_->setColor(s.error);
    errorText_->setAlign(MText::Align::Center);
    errorText_->setMaxLines(0);
    KitAccess::markMessage(errorText_);
    keepWrapHeight(errorText_);
    errorBox->addWidget(errorText_);
    column->addWidget(errorWrap);

    // The layer lies over the whole column and is in no layout, so its geometry has to be set by
    // hand here, in render() and when the column resizes.
    morph = new MMorphLayer(si);
    morph->setGeometry(si->rect());
    morph->raise();

    // Frames are measured relative to the column, and a child gets no move event when its page
    // moves. The pages and the code parts are therefore watched as well as the button and the
    // boxes themselves.
    for (QWidget *w : {static_cast<QWidget *>(continueBtn), static_cast<QWidget *>(emailCode),
                       static_cast<QWidget *>(emailCode->boxes()), static_cast<QWidget *>(mfaCode),
                       static_cast<QWidget *>(mfaCode->boxes()), emailPage, mfaPage, si})
        w->installEventFilter(this);
}

QWidget *MSignIn::buildEmailStep()
{
    const SignInStyle &s = SIGNIN;
    auto *page = new QWidget;
    QVBoxLayout *box = stepColumn(page);

    emailBox = new MField(std::nullopt, EMAIL_PLACEHOLDER);
    emailBox->setLtr(true);
    // The address field stays visible in the code step, so its submit means two things: check the
    // code once one was asked for, otherwise continue with the address.
    emailBox->setSubmit([this] {
        if (codeFor)
            verifyCode();
        else
            go();
    });
    // Text written by render() must not count as typing, or a redraw would run emailChanged() and
    // draw again from inside itself.
    connect(emailBox, &MField::textChanged, this, [this](const QString &text) {
        if (!writing)
            emailChanged(text);
    });
    box->addWidget(emailBox);

    emailCode = new MCodePart;
    emailCode->setResend([this] {
        if (resending || !codeFor)
            return;
        resending = true;
        render();
        resendCode(*codeFor);
    });
    emailCode->setPassword([this] { usePassword(); });
    emailCode->setSubmit([this] { verifyCode(); });
    connect(emailCode, &MCodePart::codeEdited, this, &MSignIn::codeEdited);
    box->addWidget(emailCode);

    codeEnter = new MBtn(ENTER, MBtnKind::blue, [this] { verifyCode(); });
    codeEnter->setWide(true);
    box->addWidget(codeEnter);

    passwordBox = new MField(std::nullopt, PASSWORD_PLACEHOLDER);
    passwordBox->setSecure(true);
    passwordBox->setSubmit([this] { go(); });
    // The password is stored without a redraw, since nothing else on the screen depends on it.
    connect(passwordBox, &MField::textChanged, this, [this](const QString &text) {
        if (!writing)
            password = text;
    });
    box->addWidget(passwordBox);

    continueBtn = new MBtn(CONTINUE, MBtnKind::blue, [this] { go(); });
    continueBtn->setWide(true);
    box->addWidget(continueBtn);

    // The typed password is kept, so it is there again if the user returns to the password route.
    codeLink = new MBtn(CODE_ROUTE, MBtnKind::link, [this] {
        passOn = false;
        error.reset();
        render();
    });
    box->addWidget(codeLink, 0, Qt::AlignHCenter);

    apple = new MBrandButton(MBrandButton::Brand::apple);
    // The task holds the browser sign-in and not this screen, so it can go on after the screen is
    // gone.
    connect(apple, &QAbstractButton::clicked, this, [this] {
        BrowserSignIn *signIn = &BrowserSignIn::of(app);
        app.detached([signIn] { return signIn->appleWebStart(); });
    });
    box->addWidget(apple);

    google = new MBrandButton(MBrandButton::Brand::google);
    connect(google, &QAbstractButton::clicked, this, [this] { BrowserSignIn::of(app).googleStart(); });
    box->addWidget(google);

    moreWrap = new QWidget;
    auto *moreBox = new QVBoxLayout(moreWrap);
    moreBox->setContentsMargins(0, s.moreAbove, 0, 0);
    moreBtn = new MSignInLink(MORE_WAYS, s.more.px, s.more.weight, s.link);
    moreBtn->setTrailingIcon(Icons::Chevron(), s.moreIcon, s.moreGap);
    connect(moreBtn, &QAbstractButton::clicked, this, [this] {
        more = true;
        render();
    });
    moreBox->addWidget(moreBtn, 0, Qt::AlignHCenter);
    box->addWidget(moreWrap);
    return page;
}

QWidget *MSignIn::buildMfaStep()
{
    auto *page = new QWidget;
    QVBoxLayout *box = stepColumn(page);

    mfaEmail = new MField(std::nullopt, EMAIL_PLACEHOLDER);
    mfaEmail->setLtr(true);
    mfaEmail->setSubmit([this] { verifyMfa(); });
    // The guard matters most here: in this phase a non-empty change signs the user out, so the
    // address written by render() must not reach emailChanged().
    connect(mfaEmail, &MField::textChanged, this, [this](const QString &text) {
        if (!writing)
            emailChanged(text);
    });
    box->addWidget(mfaEmail);

    mfaCode = new MCodePart;
    mfaCode->setResend([this] {
        if (resending)
            return;
        resending = true;
        render();
        resendMfa();
    });
    mfaCode->setSubmit([this] { verifyMfa(); });
    connect(mfaCode, &MCodePart::codeEdited, this, &MSignIn::codeEdited);
    box->addWidget(mfaCode);

    mfaEnter = new MBtn(ENTER, MBtnKind::blue, [this] { verifyMfa(); });
    mfaEnter->setWide(true);
    box->addWidget(mfaEnter);

    mfaExit = new MBtn(EXIT, MBtnKind::link, [this] { app.logout(); });
    box->addWidget(mfaExit, 0, Qt::AlignHCenter);
    return page;
}

// ---- Drawing the state ----

QString MSignIn::hintText() const
{
    // The address goes in after translation, so a translated sentence can place {0} where its
    // grammar needs it.
    QString sent = I18n::t(HINT_SENT);
    sent.replace(QStringLiteral("{0}"), isolated(codeFor.value_or(QString())));
    return sent + u' ' + I18n::t(HINT_NEW);
}

// Writes only a differing text, so that a redraw during typing leaves the field being typed in
// alone. The flag is up just for the setText() call, which is when the textChanged handlers look
// at it.
void MSignIn::writeField(MField *field, const QString &text)
{
    if (field->text() == text)
        return;
    writing = true;
    field->setText(text);
    writing = false;
}

void MSignIn::render()
{
    const bool inMfa = app.phase() == Phase::mfa;
    emailPage->setVisible(!inMfa);
    mfaPage->setVisible(inMfa);

    // Both address fields show the same string, which is how the address survives a move between
    // the steps.
    writeField(emailBox, email);
    writeField(mfaEmail, email);
    writeField(passwordBox, password);

    const bool codeStep = codeFor.has_value();
    emailCode->setVisible(codeStep);
    codeEnter->setVisible(codeStep);
    // While a code is checked the boxes show it, so the button does not spin. If the user edits
    // the code during the check, the state falls back to idle with busy still set, and the button
    // spins instead.
    codeEnter->setBusy(busy && codeState != MCodeState::checking);
    passwordBox->setVisible(!codeStep && passOn);
    continueBtn->setVisible(!codeStep);
    continueBtn->setTitle(passOn ? ENTER : CONTINUE);
    continueBtn->setBusy(busy);
    codeLink->setVisible(!codeStep && passOn);
    moreWrap->setVisible(!codeStep);

    // One view serves both code parts. The code step may still be set when the second factor
    // begins, so the hint is written separately just before each part is presented.
    MCodePart::View view;
    view.code = code;
    view.state = codeState;
    view.error = error;
    view.resending = resending;
    view.boxesShown = boxesShown;
    if (codeStep) {
        view.hint = hintText();
        emailCode->present(view);
    }
    if (inMfa) {
        view.hint = I18n::t(mfaStepHint(MFA_METHOD, false, std::nullopt));
        mfaCode->present(view);
    }
    mfaEmail->setVisible(!email.isEmpty());
    mfaEnter->setBusy(busy && codeState != MCodeState::checking);

    // Why the user was signed out (a session the server no longer knows) stands
    // where an error would, until the user's own error or a sign-in replaces it.
    const std::optional<QString> shownError = error ? error : app.signInNote();
    // In the two code steps the error goes to the boxes through the view, so the line under the
    // form stays hidden there.
    const bool errorShown = shownError && !inMfa && !codeStep;
    errorWrap->setVisible(errorShown);
    if (errorShown)
        errorText_->setText(*shownError);

    // The boxes take the keyboard when they appear.
    if (codeStep && !inMfa && !codeStepShown)
        emailCode->boxes()->setFocus(Qt::OtherFocusReason);
    // Remembered so that focus moves to the boxes once, when the step appears; a redraw during
    // typing in the address field must not pull the keyboard away.
    codeStepShown = codeStep && !inMfa;

    morph->setFrames(morphFrom, boxesFrame);
    morph->setGeometry(si->rect());
    morph->raise();

    // The support button shows itself once it has a link; the second factor has none.
    if (!inMfa && !fab) {
        fab = new MSupportFab(app, this);
    } else if (inMfa && fab) {
        Kit::dispose(fab);
        // Cleared so that a later redraw outside the second factor makes a new button.
        fab = nullptr;
    }

    // The flag decides and the sheet follows: the sheet's close callback just lowers the flag and
    // redraws, and the branch below then disposes of it.
    if (more && !sheet) {
        sheet = new MSheet(MORE_WAYS, SIGNIN.sheetWidth,
                           [this] {
                               more = false;
                               render();
                           },
                           this);
        renderSheet();
        sheet->show();
        sheet->raise(); // over the support button too
        sheet->setFocus(Qt::OtherFocusReason);
    } else if (!more && sheet) {
        Kit::dispose(sheet);
        sheet = nullptr;
        // These point into the sheet and must go with it; a null sheetRows also tells
        // renderSheet() to build the rows anew next time. The demo unfolding is not reset, so a
        // reopened sheet shows it as it was left.
        sheetRows = nullptr;
        wayPassword = nullptr;
        wayDemo = nullptr;
        wayKinds.clear();
    } else if (sheet) {
        renderSheet();
    }
}

void MSignIn::renderSheet()
{
    // The demo offer may change while the sheet is closed, so a call without one does nothing.
    if (!sheet)
        return;
    const SignInStyle &s = SIGNIN;
    // The rows are built once per opened sheet; later calls change just their visibility.
    if (!sheetRows) {
        sheetRows = new QWidget;
        sheetRows->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto *rows = new QVBoxLayout(sheetRows);
        rows->setContentsMargins(0, s.sheetTop, 0, 0);
        rows->setSpacing(s.sheetGap);
        wayPassword = new MWayRow(PASSWORD_WAY, Icons::Key());
        connect(wayPassword, &QAbstractButton::clicked, this, [this] {
            more = false;
            passOn = true;
            error.reset();
            render();
        });
        rows->addWidget(wayPassword);
        wayDemo = new MWayRow(DEMO_WAY, Icons::Play());
        connect(wayDemo, &QAbstractButton::clicked, this, [this] {
            demoOpen = !demoOpen;
            renderSheet();
        });
        rows->addWidget(wayDemo);
        for (const DemoKind &kind : demoKinds()) {
            auto *row = new MWayRow(kind.title, Icons::Play());
            const QString key = kind.key;
            connect(row, &QAbstractButton::clicked, this, [this, key] { demo(key); });
            auto *indent = new QWidget;
            auto *indentBox = new QHBoxLayout(indent);
            indentBox->setContentsMargins(0, 0, 0, 0);
            indentBox->setSpacing(0);
            indentBox->addSpacing(s.kindIndent);
            indentBox->addWidget(row);
            rows->addWidget(indent);
            wayKinds.append(row);
        }
        sheet->addContent(sheetRows);
    }
    const bool offered = app.demoAvailable();
    wayDemo->setVisible(offered);
    // The parent is the indenting wrapper; hiding it rather than the row leaves no empty line or
    // gap in the sheet. Without an offer the kinds are hidden even when unfolded.
    for (MWayRow *row : std::as_const(wayKinds))
        row->parentWidget()->setVisible(offered && demoOpen);
}

void MSignIn::measure()
{
    // Frames are in the column's coordinates, as the morph layer covers the column: a button at y
    // 100 in a page at y 68 gets a frame at y 168.
    const auto frameIn = [this](QWidget *w) { return QRectF(QPointF(w->mapTo(si, QPoint(0, 0))), QSizeF(w->size())); };
    // A hidden button is skipped, so its last visible frame is kept after the code step has
    // replaced it.
    if (continueBtn->isVisible())
        btnFrame = frameIn(continueBtn);
    MCodeBoxes *boxes = app.phase() == Phase::mfa ? mfaCode->boxes() : emailCode->boxes();
    if (boxes->isVisible())
        boxesFrame = frameIn(boxes);
    morph->setFrames(morphFrom, boxesFrame);
}

bool MSignIn::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        // The events are observed and passed on, never consumed.
        measure();
        if (watched == si)
            morph->setGeometry(si->rect());
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void MSignIn::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as a restored window; focus and the
    // demo question are for shows made by the program.
    if (event->spontaneous())
        return;
    // The window was active before this screen came (the start screen showed while
    // the session was read), so no field took the keyboard: one who types at once
    // types the address. What the window's own focus holds already stays.
    QWidget *held = window()->focusWidget();
    if (!held || !held->isVisible()) {
        if (app.phase() == Phase::mfa)
            mfaCode->boxes()->setFocus(Qt::OtherFocusReason);
        else if (codeFor)
            emailCode->boxes()->setFocus(Qt::OtherFocusReason);
        else
            emailBox->setFocus(Qt::OtherFocusReason);
    }
    AppModel *model = &app;
    // The demo offer, asked each time the screen shows.
    tasks.start("demo", [model] { return model->checkDemo(); });
}

void MSignIn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    measure();
}

// ---- The phase ----

void MSignIn::phaseChanged()
{
    const bool inMfa = app.phase() == Phase::mfa;
    // The server took the password: it is not kept through the second step,
    // nor for the e-mail step after leaving it (a sign-out).
    if (inMfa)
        password.clear();
    // Drawn before the focus call below, so that the second-factor page is already visible when
    // its boxes take the keyboard.
    render();
    if (inMfa && !mfaShown) {
        // Each time the step shows, the server mails a code; its answer is not used.
        AppModel *model = &app;
        tasks.start("mfaSend", [model] { return SignInSteps::mailMfaCode(*model); });
        mfaCode->boxes()->setFocus(Qt::OtherFocusReason);
    } else if (!inMfa && mfaShown) {
        tasks.cancel("mfaSend");
    }
    // Comparing with the previous value makes the mailing and its cancelling happen on entering
    // and leaving the step, not at each phase signal.
    mfaShown = inMfa;
}

// ---- The e-mail step ----

void MSignIn::go()
{
    // Submits the address by the chosen route. The password route stays busy until signedIn
    // arrives. The code route opens the code step at once without waiting for the server, and
    // codeSent() takes it back if the server refuses.
    if (busy)
        return;
    const QString address = normalised(email);
    if (!looksLikeEmail(address)) {
        error = address.isEmpty() ? EMPTY_ADDRESS : BAD_ADDRESS;
        render();
        return;
    }
    error.reset();
    if (passOn) {
        busy = true;
        render();
        steps->login(address, password); // as typed, never trimmed
        return;
    }

    email = address;
    code.clear();
    codeState = MCodeState::idle;
    // Has to run before codeFor is set and drawn: it measures the continue button, which that
    // redraw hides.
    startMorph();
    codeFor = address;
    render();
    // Sent after codeFor is set, because codeSent() compares the answer's address with it.
    steps->sendCode(address);
}

void MSignIn::codeSent(const QString &address, const SignInModel::Outcome &sent)
{
    // A success changes nothing, as the step is already open. A refusal counts only for the
    // current address: if the user went on to another one meanwhile, the late answer is dropped.
    if (!sent.refused() || codeFor != address)
        return;
    codeFor.reset();
    error = sent.message;
    render();
}

void MSignIn::emailChanged(const QString &text)
{
    email = text;
    // Typing another address in the second-factor step means signing in as someone else, so the
    // waiting session is signed out. The new text is already stored and shows in the e-mail step
    // afterwards.
    if (app.phase() == Phase::mfa) {
        if (!text.isEmpty())
            app.logout();
        render();
        return;
    }
    // Both sides are normalised, so an added space or a capital letter keeps the code step open. A
    // really different address closes it and ends the button's movement, so that the boxes are not
    // left hidden.
    if (codeFor && normalised(text) != *codeFor) {
        codeFor.reset();
        code.clear();
        codeState = MCodeState::idle;
        error.reset();
        morphFrom.reset();
        boxesShown = true;
    }
    render();
}

void MSignIn::codeEdited(const QString &text)
{
    // Any edit withdraws the verdict and the message on the former code, in both steps.
    code = text;
    codeState = MCodeState::idle;
    error.reset();
    render();
    // Six characters submit themselves. If a check is still running, startCheck() turns this one
    // down and checked() picks it up when the answer comes.
    if (code.size() == 6) {
        if (app.phase() == Phase::mfa)
            verifyMfa();
        else
            verifyCode();
    }
}

void MSignIn::usePassword()
{
    // Leaves the code step but keeps the address, so just the password remains to be typed.
    codeFor.reset();
    code.clear();
    codeState = MCodeState::idle;
    error.reset();
    passOn = true;
    render();
}

// ---- Codes ----

void MSignIn::verifyCode()
{
    // startCheck() must stand last, since it marks the screen busy: a missing address or a code
    // under four characters has to stop before it. Codes of four or five characters can be sent by
    // Enter or the button.
    if (!codeFor || code.size() < 4 || !startCheck())
        return;
    steps->checkEmailCode(*codeFor, code);
}

void MSignIn::verifyMfa()
{
    // Any non-empty code may be submitted here, again tested before the screen turns busy.
    if (code.isEmpty() || !startCheck())
        return;
    steps->checkSecondFactor(code);
}

bool MSignIn::startCheck()
{
    if (busy)
        return false;
    // Set before the request goes out, so a second submit during the check is refused.
    busy = true;
    codeState = MCodeState::checking;
    render();
    return true;
}

void MSignIn::checked(const QString &checkedCode, const SignInModel::Outcome &outcome)
{
    // The verdict applies only to the code it was given for. Say 123456 is being checked and the
    // user changes it to 123457: the answer for 123456 leaves the state alone, and the new code is
    // sent below.
    if (code == checkedCode) {
        if (outcome.done()) {
            codeState = MCodeState::good;
        } else if (outcome.refused()) {
            error = outcome.message;
            codeState = MCodeState::bad;
        } else {
            // Neither accepted nor refused, so the code gets no verdict and can be submitted
            // again.
            codeState = MCodeState::idle;
        }
    }
    // Must be lowered before the follow-up check below, which startCheck() would otherwise refuse.
    busy = false;
    render();
    // A code completed while this one was checked is checked now.
    if (code != checkedCode && code.size() == 6) {
        if (app.phase() == Phase::mfa)
            verifyMfa();
        else
            verifyCode();
    }
}

void MSignIn::resendCode(QString address)
{
    steps->resendCode(address);
}

void MSignIn::resendMfa()
{
    // The absent address tells the model that the code is for the second factor.
    steps->resendCode(std::nullopt);
}

// ---- Other ways in ----

void MSignIn::demo(const QString &kind)
{
    // Lowering the flag makes the redraw close the sheet, so the busy button and a possible
    // refusal are seen on the form.
    more = false;
    busy = true;
    render();
    steps->demo(kind);
}

// ---- The button turning into the boxes ----

void MSignIn::startMorph()
{
    // Takes the button's frame while the button still shows, as the start of the movement.
    measure();
    // Without a measured button or with reduced motion nothing is set, so the real boxes simply
    // appear in their place.
    if (btnFrame.width() <= 0 || MMorphLayer::reduceMotion())
        return;
    morphFrom = btnFrame;
    morphDone = false;
    // The real boxes stay hidden while the layer plays the movement in their place.
    boxesShown = false;
    morph->setDone(false, false);
    // Waits for the event loop, so that go() has first opened and drawn the code step the movement
    // ends in. Both timers have this screen as their context, so they do not fire once it is
    // destroyed.
    QTimer::singleShot(0, this, [this] {
        morphDone = true;
        morph->setDone(true, true);
        render();
        // The real boxes come back when the movement ends, whatever happened meanwhile.
        QTimer::singleShot(MMorphLayer::DURATION_MS, this, [this] {
            morphFrom.reset();
            boxesShown = true;
            render();
        });
    });
}
