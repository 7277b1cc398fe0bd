#include "Desktop/CodeBoxes/MCodeBoxes.h"
#include "Desktop/CodeBoxes/MCodeField.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Auth/MBrandButton.h"
#include "Desktop/Auth/MCodePart.h"
#include "Desktop/Auth/MMorphLayer.h"
#include "Desktop/Auth/MSignIn.h"
#include "Desktop/Auth/MSignInLink.h"
#include "Desktop/Auth/MWayRow.h"
#include "Desktop/Support/MSupportFab.h"
#include "desktop/auth/SignInTestSupport.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "Core/data/api/AccountApi.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

using namespace ModelTest;
using namespace SignInTest;

namespace {
const QString WRONG_CODE_MESSAGE = QStringLiteral("הקוד שגוי.");
const QString EXPIRED_MESSAGE = QStringLiteral("תוקף הקוד פג. שולחים קוד חדש ומנסים שוב.");
const QString WRONG_PASSWORD_MESSAGE = QStringLiteral("הדוא״ל או הסיסמה שגויים.");
} // namespace

// The sign-in screen driven through its widgets (keys, clicks, Return) against
// the demo server over real sockets: the e-mail code, the password, the second
// factor, the demo, Google and Apple, and what goes wrong on the way.
class TestSignInFlows : public QObject
{
    Q_OBJECT

    std::unique_ptr<Fixture> f;
    std::unique_ptr<Window> window;
    MSignIn *screen = nullptr;

    AppModel &app() { return *f->model; }

    // The demo server, a signed-out store and the screen shown in a window; with
    // afterStartScreen the window is shown and active before the screen is in it,
    // as at start-up while the session is read.
    void open(bool afterStartScreen = false)
    {
        f = std::make_unique<Fixture>();
        QVERIFY(startSignedOut(*f));
        window = std::make_unique<Window>();
        screen = new MSignIn(app());
        if (afterStartScreen) {
            window->show();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            QVERIFY(!QApplication::focusWidget());
        }
        window->hold(screen);
        screen->show();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void typeCode(const QString &digits)
    {
        MCodeBoxes *boxes = app().phase() == Phase::mfa ? screen->mfaCodePart()->boxes() : screen->codePart()->boxes();
        ViewkitTest::typeText(boxes->field(), digits);
    }

    // Address typed, continue clicked: the code step for that address.
    void toCodeStep(const QString &typed)
    {
        const int before = f->count("POST", "/api/auth/code");
        retype(screen->emailField(), typed);
        click(screen->mainButton());
        QVERIFY(screen->codeSentTo().has_value());
        QVERIFY(until([&] { return f->count("POST", "/api/auth/code") > before; }));
        settle();
    }

    QWidget *focused() const { return window->focusWidget(); }

    QList<RecordedRequest> posts(const QByteArray &path) const { return f->server.requestsTo("POST", path); }

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        MMorphLayer::setReduceMotion(true);
    }

    void cleanup()
    {
        Async::drain();
        delete screen;
        screen = nullptr;
        window.reset();
        f.reset();
        MMorphLayer::setReduceMotion(true);
    }

    // ---- The e-mail code ----

    void codeRouteSignsIn()
    {
        open();
        toCodeStep(QStringLiteral("  Dana.Levi@Example.COM "));
        // Written back trimmed and in lower case; the code is asked for that form.
        QCOMPARE(screen->emailField()->text(), QStringLiteral("dana.levi@example.com"));
        QCOMPARE(*screen->codeSentTo(), QStringLiteral("dana.levi@example.com"));
        QCOMPARE(posts("/api/auth/code").first().json().value("email").toString(), QStringLiteral("dana.levi@example.com"));
        QVERIFY(screen->supportFab());
        QVERIFY(screen->codePart()->isVisible());
        QVERIFY(!screen->mainButton()->isVisible());
        QVERIFY(!screen->moreLink()->isVisible());
        QVERIFY(screen->appleButton()->isVisible() && screen->googleButton()->isVisible());
        // The boxes took the keyboard; the hint names the address, isolated.
        QCOMPARE(focused(), screen->codePart()->boxes()->field());
        QVERIFY(screen->codePart()->line()->text().contains(QChar(0x2068) + QStringLiteral("dana.levi@example.com") + QChar(0x2069)));

        typeCode(QStringLiteral("12345"));
        settle();
        QCOMPARE(f->count("POST", "/api/auth/code/verify"), 0);
        typeCode(QStringLiteral("6")); // the sixth digit checks at once
        QVERIFY(until([&] { return app().phase() == Phase::ready; }));
        const auto verify = posts("/api/auth/code/verify");
        QCOMPARE(verify.size(), 1);
        QCOMPARE(verify.first().json().value("code").toString(), QStringLiteral("123456"));
        QCOMPARE(screen->codeCheckState(), MCodeState::good);
        QCOMPARE(screen->codePart()->line()->text(), QStringLiteral("הקוד נכון, נכנסים…"));
        QVERIFY(screen->codePart()->checkMark()->isVisible());
    }

    void refusedCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong") << QStringLiteral("111111") << WRONG_CODE_MESSAGE;
        QTest::newRow("expired") << QStringLiteral("000000") << EXPIRED_MESSAGE;
    }

    void refusedCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        open();
        toCodeStep(QStringLiteral("dana@example.com"));
        typeCode(code);
        QVERIFY(until([&] { return screen->codeCheckState() == MCodeState::bad; }));
        QCOMPARE(*screen->errorText(), message);
        QVERIFY(until([&] { return !screen->isBusy(); })); // the call's task ends after its answer is shown
        // Shown under the boxes in red, never in the screen's own error line.
        QCOMPARE(screen->codePart()->line()->text(), message);
        QVERIFY(!screen->errorLine()->isVisible());
        QCOMPARE(screen->codePart()->boxes()->state(), MCodeState::bad);
        QVERIFY(app().phase() == Phase::signedOut);

        // Typing again starts a new code and clears the message.
        typeCode(QStringLiteral("4"));
        QCOMPARE(screen->typedCode(), QStringLiteral("4"));
        QCOMPARE(screen->codeCheckState(), MCodeState::idle);
        QVERIFY(!screen->errorText());
        QVERIFY(screen->codePart()->line()->text().contains(QStringLiteral("dana@example.com")));
        typeCode(QStringLiteral("24680"));
        QVERIFY(until([&] { return app().phase() == Phase::ready; }));
    }

    // Someone who opens the program and types: the keys go to the address field,
    // whether the window opens on the sign-in screen or on the start screen it
    // replaces, and Return asks for the code. Typed at whatever holds the keyboard.
    void typingAtOnceReachesTheAddress_data()
    {
        QTest::addColumn<bool>("afterStartScreen");
        QTest::newRow("window opens on sign-in") << false;
        QTest::newRow("sign-in replaces the start screen") << true;
    }

    void typingAtOnceReachesTheAddress()
    {
        QFETCH(bool, afterStartScreen);
        open(afterStartScreen);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));

        QWidget *keys = QApplication::focusWidget();
        QCOMPARE(keys, static_cast<QWidget *>(screen->emailField()->edit()));
        const int before = f->count("POST", "/api/auth/code");
        ViewkitTest::typeText(keys, QStringLiteral("dana@example.com"));
        pressReturn(keys);
        QVERIFY(until([&] { return f->count("POST", "/api/auth/code") > before; }));
        QCOMPARE(*screen->codeSentTo(), QStringLiteral("dana@example.com"));
        settle();
    }

    void returnChecksFromFourDigits()
    {
        open();
        toCodeStep(QStringLiteral("dana@example.com"));
        typeCode(QStringLiteral("123"));
        pressReturn(screen->codePart()->boxes()->field());
        click(screen->codeEnterButton());
        settle();
        QCOMPARE(f->count("POST", "/api/auth/code/verify"), 0);
        typeCode(QStringLiteral("4"));
        // Return in the e-mail field checks the code while the code step shows.
        pressReturn(screen->emailField()->edit());
        QVERIFY(until([&] { return f->count("POST", "/api/auth/code/verify") == 1; }));
        QCOMPARE(posts("/api/auth/code/verify").first().json().value("code").toString(), QStringLiteral("1234"));
        QVERIFY(until([&] { return screen->codeCheckState() == MCodeState::bad; }));
        QCOMPARE(f->count("POST", "/api/auth/code"), 1);
    }

    void pastedCodeChecksAtOnce()
    {
        open();
        toCodeStep(QStringLiteral("dana@example.com"));
        MCodeField *field = screen->codePart()->boxes()->field();
        field->insert(QStringLiteral("123 456"));
        Q_EMIT field->textEdited(field->text());
        QCOMPARE(screen->typedCode(), QStringLiteral("123456"));
        QVERIFY(until([&] { return app().phase() == Phase::ready; }));
    }

    void editingTheAddress()
    {
        open();
        toCodeStep(QStringLiteral("dana@example.com"));
        typeCode(QStringLiteral("111111"));
        QVERIFY(until([&] { return screen->codeCheckState() == MCodeState::bad; }));

        // Case and outer spaces keep the code step.
        QLineEdit *edit = screen->emailField()->edit();
        edit->setFocus();
        edit->selectAll();
        edit->insert(QStringLiteral(" DANA@example.com"));
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Space);
        QCOMPARE(screen->emailField()->text(), QStringLiteral(" DANA@example.com "));
        QVERIFY(screen->codeSentTo().has_value());
        QVERIFY(screen->codePart()->isVisible());
        QCOMPARE(screen->typedCode(), QStringLiteral("111111"));
        QCOMPARE(*screen->errorText(), WRONG_CODE_MESSAGE);

        // Any other change closes it and forgets the code and the error.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QVERIFY(screen->codeSentTo().has_value());
        QTest::keyClick(edit, Qt::Key_Backspace);
        QVERIFY(!screen->codeSentTo());
        QVERIFY(screen->typedCode().isEmpty());
        QVERIFY(!screen->errorText());
        QVERIFY(screen->mainButton()->isVisible());
        QVERIFY(!screen->codePart()->isVisible());
        // Return in the e-mail field asks for a code again.
        retype(screen->emailField(), QStringLiteral("dana@example.com"));
        pressReturn(screen->emailField()->edit());
        QVERIFY(screen->codeSentTo().has_value());
        QVERIFY(until([&] { return f->count("POST", "/api/auth/code") == 2; }));
    }

    void invalidAddresses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << QStringLiteral("כותבים את הדוא״ל בשדה למעלה, ואז ״המשך״");
        QTest::newRow("spaces") << QStringLiteral("   ") << QStringLiteral("כותבים את הדוא״ל בשדה למעלה, ואז ״המשך״");
        QTest::newRow("no at") << QStringLiteral("dana.example.com") << QStringLiteral("כתובת הדוא״ל אינה תקינה");
        QTest::newRow("no dot") << QStringLiteral("dana@example") << QStringLiteral("כתובת הדוא״ל אינה תקינה");
    }

    void invalidAddresses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        open();
        retype(screen->emailField(), typed);
        click(screen->mainButton());
        QCOMPARE(*screen->errorText(), message);
        QVERIFY(screen->errorLine()->isVisible());
        QCOMPARE(screen->errorLine()->text(), message);
        // A reader is told the error as it shows: a notification of its words.
        QAccessibleInterface *told = QAccessible::queryAccessibleInterface(screen->errorLine());
        QCOMPARE(told->role(), QAccessible::Notification);
        QCOMPARE(told->text(QAccessible::Name), message);
        QVERIFY(!screen->codeSentTo());
        settle();
        QCOMPARE(f->count("POST", "/api/auth/code"), 0);
    }

    void slowCheckThenNewCode()
    {
        open();
        // Every check is refused, slowly.
        f->server.on("POST", "/api/auth/code/verify",
                     ScriptedReply::error(400, QStringLiteral("code_invalid"), WRONG_CODE_MESSAGE).after(400));
        toCodeStep(QStringLiteral("dana@example.com"));
        typeCode(QStringLiteral("123456"));
        QVERIFY(screen->isBusy());
        QCOMPARE(screen->codeCheckState(), MCodeState::checking);
        QVERIFY(!screen->codeEnterButton()->busy()); // the boxes show the check
        QTest::keyClick(screen->codePart()->boxes()->field(), Qt::Key_Backspace);
        typeCode(QStringLiteral("7"));
        QCOMPARE(screen->typedCode(), QStringLiteral("123457"));
        // The first answer is for an older code: nothing shows for it, and the new
        // code is checked as soon as the first check ends.
        QVERIFY(until([&] { return f->count("POST", "/api/auth/code/verify") == 2; }));
        const auto verify = posts("/api/auth/code/verify");
        QCOMPARE(verify.at(1).json().value("code").toString(), QStringLiteral("123457"));
        QVERIFY(until([&] { return screen->codeCheckState() == MCodeState::bad; }));
        QCOMPARE(*screen->errorText(), WRONG_CODE_MESSAGE);
    }

    void screenGoneBeforeTheAnswer()
    {
        open();
        f->server.on("POST", "/api/auth/code/verify",
                     ScriptedReply::error(400, QStringLiteral("code_invalid"), WRONG_CODE_MESSAGE).after(300));
        toCodeStep(QStringLiteral("dana@example.com"));
        typeCode(QStringLiteral("123456"));
        QVERIFY(screen->isBusy());
        // The check goes on without the screen and touches nothing of it.
        delete screen;
        screen = nullptr;
        QVERIFY(until([&] { return f->count("POST", "/api/auth/code/verify") == 1; }));
        settle();
        QVERIFY(app().phase() == Phase::signedOut);
    }

    void resendNewCode()
    {
        open();
        f->server.on("POST", "/api/auth/code", ScriptedReply::json(200, QByteArray("{}")).after(200));
        toCodeStep(QStringLiteral("dana@example.com"));
        typeCode(QStringLiteral("12"));
        MSignInLink *resend = screen->codePart()->resendLink();
        click(resend);
        QVERIFY(screen->isResending());
        QCOMPARE(resend->text(), QStringLiteral("שולחים…"));
        clickNow(resend); // disabled while it runs
        QVERIFY(until([&] { return !screen->isResending(); }));
        QCOMPARE(f->count("POST", "/api/auth/code"), 2);
        QCOMPARE(toastText(app()), QStringLiteral("נשלח קוד חדש"));
        QCOMPARE(resend->text(), QStringLiteral("שליחת קוד חדש"));
        QCOMPARE(screen->typedCode(), QStringLiteral("12")); // digits stay
    }

    void codeRequestsRateLimited()
    {
        open();
        // Five requests for the address in a short while; the sixth is refused.
        for (int i = 0; i < DemoService::CODE_SENDS_PER_ADDRESS - 1; ++i)
            QCOMPARE(outcomeOf(f->api->client<AccountApi>().codeSend(QStringLiteral("dana@example.com"))), QString());
        toCodeStep(QStringLiteral("dana@example.com"));
        click(screen->codePart()->resendLink());
        QVERIFY(until([&] { return !screen->isResending(); }));
        const QString limited = toastText(app());
        QVERIFY2(limited.contains(QStringLiteral("יותר מדי")), qPrintable(limited));

        // Asking again from the e-mail step: the code step closes with the message.
        retype(screen->emailField(), QStringLiteral("dana@example.co"));
        retype(screen->emailField(), QStringLiteral("dana@example.com"));
        click(screen->mainButton());
        QVERIFY(screen->codeSentTo().has_value()); // asked: the wait is for its answer
        QVERIFY(until([&] { return !screen->codeSentTo(); }));
        QCOMPARE(*screen->errorText(), limited);
        QVERIFY(screen->errorLine()->isVisible());
    }

    void lateFailureForAnotherAddress()
    {
        open();
        // The answer is held until the address has changed.
        f->server.on("POST", "/api/auth/code", ScriptedReply::never());
        toCodeStep(QStringLiteral("dana@example.com"));
        retype(screen->emailField(), QStringLiteral("other@example.com"));
        QVERIFY(!screen->codeSentTo());
        QVERIFY(f->server.respond(posts("/api/auth/code").last().index,
                                  ScriptedReply::error(429, QStringLiteral("rate_limited"), QStringLiteral("לאט לאט"))));
        settle();
        // The refusal belonged to the address left behind: nothing shows.
        QVERIFY(!screen->errorText());
    }

    // ---- Password ----

    // Signed out because the server no longer knew the session: the screen says so
    // where an error would stand, and the user's own error takes its place.
    void sessionLossNoteShows()
    {
        open();
        const QString note = QStringLiteral("תוקף הכניסה פג. יש להיכנס מחדש.");
        const auto shown = [&](const QString &text) {
            for (const MText *t : screen->findChildren<MText *>())
                if (t->isVisibleTo(screen) && t->text() == text)
                    return true;
            return false;
        };
        QVERIFY(!shown(note));
        AppModelTest::setSignInNote(app(), note);
        QVERIFY(shown(note));
        toCodeStep(QStringLiteral("dana@example.com"));
        typeCode(QString::fromLatin1(DemoService::WRONG_CODE));
        QVERIFY(until([&] { return screen->errorText().has_value(); }));
        QVERIFY(!shown(note));
    }

    void passwordRoute()
    {
        open();
        QVERIFY(!screen->passwordField()->isVisible());
        click(screen->moreLink());
        QVERIFY(screen->moreSheet());
        click(screen->passwordRow());
        QVERIFY(!screen->moreOpen());
        QVERIFY(until([&] { return !screen->moreSheet(); }));
        QVERIFY(screen->passwordField()->isVisible());
        QCOMPARE(screen->mainButton()->title(), QStringLiteral("כניסה"));
        QVERIFY(screen->codeRouteLink()->isVisible());
        // The password is never shown as typed.
        QCOMPARE(screen->passwordField()->edit()->echoMode(), QLineEdit::Password);

        retype(screen->emailField(), QStringLiteral("dana@example.com"));
        retype(screen->passwordField(), QString::fromLatin1(DemoService::WRONG_PASSWORD));
        pressReturn(screen->passwordField()->edit());
        QVERIFY(screen->isBusy());
        QVERIFY(screen->mainButton()->busy());
        clickNow(screen->mainButton()); // busy: nothing, not even a check of the address
        QVERIFY(until([&] { return !screen->isBusy(); }));
        QCOMPARE(f->count("POST", "/api/auth/login"), 1);
        QCOMPARE(*screen->errorText(), WRONG_PASSWORD_MESSAGE);
        QCOMPARE(screen->errorLine()->text(), WRONG_PASSWORD_MESSAGE);
        QVERIFY(!screen->mainButton()->busy());
        QCOMPARE(screen->passwordField()->text(), QString::fromLatin1(DemoService::WRONG_PASSWORD));

        // The password goes as typed, spaces included; the address normalised.
        retype(screen->passwordField(), QStringLiteral(" secret pass "));
        click(screen->mainButton());
        QVERIFY(until([&] { return app().phase() == Phase::ready; }));
        const RecordedRequest login = posts("/api/auth/login").last();
        QCOMPARE(login.json().value("password").toString(), QStringLiteral(" secret pass "));
        QCOMPARE(login.json().value("email").toString(), QStringLiteral("dana@example.com"));
    }

    void backToTheCodeRoute()
    {
        open();
        toCodeStep(QStringLiteral("dana@example.com"));
        typeCode(QStringLiteral("12"));
        click(screen->codePart()->passwordLink());
        QVERIFY(!screen->codeSentTo());
        QVERIFY(screen->passwordRoute());
        QVERIFY(screen->typedCode().isEmpty());
        QVERIFY(screen->passwordField()->isVisible());
        click(screen->codeRouteLink());
        QVERIFY(!screen->passwordRoute());
        QVERIFY(!screen->passwordField()->isVisible());
        QCOMPARE(screen->mainButton()->title(), QStringLiteral("המשך"));
    }

    // ---- Second factor ----

    void secondFactor()
    {
        open();
        toCodeStep(QString::fromLatin1(DemoService::MFA_EMAIL));
        typeCode(QStringLiteral("123456"));
        QVERIFY(until([&] { return app().phase() == Phase::mfa; }));
        QVERIFY(screen->mfaStep()->isVisible());
        QVERIFY(!screen->emailStep()->isVisible());
        QVERIFY(!screen->errorLine()->isVisible());
        QVERIFY(!screen->supportFab());
        QVERIFY(until([&] { return f->count("POST", "/api/auth/mfa/email") == 1; }));
        QVERIFY(screen->mfaEmailField()->isVisible());
        QVERIFY(!screen->mfaCodePart()->passwordLink());
        // Still the success line of the accepted sign-in code.
        QVERIFY(until([&] { return screen->codeCheckState() == MCodeState::good; }));
        QCOMPARE(screen->mfaCodePart()->line()->text(), QStringLiteral("הקוד נכון, נכנסים…"));

        // The screen kept the code that signed in, and the boxes took the keys.
        QCOMPARE(screen->typedCode(), QStringLiteral("123456"));
        QCOMPARE(focused(), screen->mfaCodePart()->boxes()->field());
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(screen->mfaCodePart()->boxes()->field(), Qt::Key_Backspace);
        QVERIFY(screen->typedCode().isEmpty());
        QCOMPARE(screen->mfaCodePart()->line()->text(), QStringLiteral("שלחנו קוד בן 6 ספרות לדוא״ל של החשבון."));
        settle();
        QCOMPARE(f->count("POST", "/api/auth/mfa"), 0);
        typeCode(QStringLiteral("111111"));
        QVERIFY(until([&] { return screen->codeCheckState() == MCodeState::bad; }));
        QCOMPARE(*screen->errorText(), WRONG_CODE_MESSAGE);
        QCOMPARE(screen->mfaCodePart()->line()->text(), WRONG_CODE_MESSAGE);
        QCOMPARE(posts("/api/auth/mfa").last().json().value("method").toString(), QStringLiteral("email"));

        click(screen->mfaCodePart()->resendLink());
        QVERIFY(until([&] { return !screen->isResending(); }));
        QCOMPARE(f->count("POST", "/api/auth/mfa/email"), 2);
        QCOMPARE(toastText(app()), QStringLiteral("נשלח קוד חדש"));

        typeCode(QStringLiteral("246810"));
        QVERIFY(until([&] { return app().phase() == Phase::ready; }));
        QCOMPARE(posts("/api/auth/mfa").last().json().value("code").toString(), QStringLiteral("246810"));
    }

    void leavingTheSecondFactor()
    {
        open();
        // A password sign-in that asks for a second factor.
        click(screen->moreLink());
        QVERIFY(screen->moreSheet());
        click(screen->passwordRow());
        retype(screen->emailField(), QString::fromLatin1(DemoService::MFA_EMAIL));
        retype(screen->passwordField(), QStringLiteral("pass1234"));
        click(screen->mainButton());
        QVERIFY(until([&] { return app().phase() == Phase::mfa; }));
        QVERIFY(until([&] { return !screen->isBusy(); })); // the call's task ends after its answer is shown
        // The server took the password: the screen keeps it no longer.
        QCOMPARE(screen->typedPassword(), QString());
        QCOMPARE(screen->passwordField()->text(), QString());

        // One digit and "כניסה" sends it; nothing typed sends nothing.
        click(screen->mfaEnterButton());
        settle();
        QCOMPARE(f->count("POST", "/api/auth/mfa"), 0);
        typeCode(QStringLiteral("5"));
        click(screen->mfaEnterButton());
        QVERIFY(until([&] { return screen->codeCheckState() == MCodeState::bad; }));
        QCOMPARE(f->count("POST", "/api/auth/mfa"), 1);

        // "יציאה" signs out; the e-mail step returns with the address as it was,
        // the password to type again.
        click(screen->mfaExitButton());
        QVERIFY(until([&] { return app().phase() == Phase::signedOut; }));
        QVERIFY(screen->supportFab());
        QVERIFY(screen->emailStep()->isVisible());
        QCOMPARE(screen->emailField()->text(), QString::fromLatin1(DemoService::MFA_EMAIL));
        QVERIFY(screen->passwordRoute());
        QCOMPARE(screen->passwordField()->text(), QString());
        QCOMPARE(screen->typedPassword(), QString());

        // Back in the second factor, an edit of the address signs out; emptying does not.
        retype(screen->passwordField(), QStringLiteral("pass1234"));
        click(screen->mainButton());
        QVERIFY(until([&] { return app().phase() == Phase::mfa; }));
        QVERIFY(until([&] { return f->count("POST", "/api/auth/mfa/email") == 2; }));
        screen->mfaEmailField()->edit()->setFocus();
        screen->mfaEmailField()->edit()->selectAll();
        QTest::keyClick(screen->mfaEmailField()->edit(), Qt::Key_Backspace);
        settle();
        QVERIFY(app().phase() == Phase::mfa);
        QVERIFY(!screen->mfaEmailField()->isVisible());
        QCOMPARE(f->count("POST", "/api/auth/logout"), 1);
    }

    void editSignsOutOfSecondFactor()
    {
        open();
        toCodeStep(QString::fromLatin1(DemoService::MFA_EMAIL));
        typeCode(QStringLiteral("123456"));
        QVERIFY(until([&] { return app().phase() == Phase::mfa; }));
        screen->mfaEmailField()->edit()->setFocus();
        QTest::keyClick(screen->mfaEmailField()->edit(), Qt::Key_Backspace);
        QVERIFY(until([&] { return app().phase() == Phase::signedOut; }));
        QVERIFY(screen->emailStep()->isVisible());
    }

    // ---- Demo ----

    void demoEntry()
    {
        open();
        QVERIFY(until([&] { return app().demoAvailable(); }));
        click(screen->moreLink());
        QVERIFY(screen->demoRow()->isVisible());
        for (MWayRow *row : screen->demoKindRows())
            QVERIFY(!row->isVisible());
        click(screen->demoRow());
        QVERIFY(screen->demoUnfolded());
        QCOMPARE(screen->demoKindRows().size(), 3);
        for (MWayRow *row : screen->demoKindRows())
            QVERIFY(row->isVisible());
        click(screen->demoKindRows().at(1));
        QVERIFY(!screen->moreOpen());
        QVERIFY(screen->isBusy());
        QVERIFY(until([&] { return app().phase() == Phase::ready; }));
        QCOMPARE(posts("/api/auth/demo").first().json().value("kind").toString(), QStringLiteral("landlord"));
    }

    void demoRateLimited()
    {
        open();
        for (int i = 0; i < DemoService::DEMO_SIGN_INS_PER_MINUTE; ++i)
            QCOMPARE(outcomeOf(f->api->client<AccountApi>().demoLogin(std::nullopt)), QString());
        f->store->setCookie(std::nullopt);
        QVERIFY(until([&] { return app().demoAvailable(); }));
        click(screen->moreLink());
        click(screen->demoRow());
        click(screen->demoKindRows().first());
        QVERIFY(screen->isBusy()); // the sign-in went out: the wait is for its answer
        QVERIFY(until([&] { return !screen->isBusy(); }));
        QVERIFY(screen->errorText().has_value());
        QVERIFY(screen->errorText()->contains(QStringLiteral("יותר מדי")));
        QVERIFY(screen->errorLine()->isVisible());
        QVERIFY(!screen->moreSheet() || !screen->moreOpen());
        QVERIFY(!screen->mainButton()->busy());
        QVERIFY(app().phase() == Phase::signedOut);
    }

    void noDemoOffered()
    {
        f = std::make_unique<Fixture>();
        QVERIFY(startSignedOut(*f));
        f->server.on("GET", "/api/version", json(R"({"version":"x","demo":false})"));
        window = std::make_unique<Window>();
        screen = new MSignIn(app());
        window->hold(screen);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(until([&] { return f->count("GET", "/api/version") >= 1; }));
        settle();
        click(screen->moreLink());
        QVERIFY(screen->passwordRow()->isVisible());
        QVERIFY(!screen->demoRow()->isVisible());
        for (MWayRow *row : screen->demoKindRows())
            QVERIFY(!row->isVisible());
        // The scrim's close leaves the sheet.
        click(screen->moreSheet()->closeButton());
        QVERIFY(!screen->moreOpen());
    }

    // ---- Browser sign-in ----

    void googleAndApple_data()
    {
        QTest::addColumn<bool>("apple");
        QTest::newRow("google") << false;
        QTest::newRow("apple") << true;
    }

    void googleAndApple()
    {
        QFETCH(bool, apple);
        open();
        click(apple ? static_cast<QAbstractButton *>(screen->appleButton()) : screen->googleButton());
        QVERIFY(until([&] { return f->platform->sessionOpen(); }));
        const QUrl page = f->platform->opened.last();
        QCOMPARE(page.path(), apple ? QStringLiteral("/api/auth/apple/web") : QStringLiteral("/api/auth/google"));
        QCOMPARE(f->platform->schemes.last(), QStringLiteral("mirul"));
        const QUrl link = followPage(page);
        QCOMPARE(link.scheme(), QStringLiteral("mirul"));
        QVERIFY(f->platform->finish(link));
        QVERIFY(until([&] { return app().phase() == Phase::ready; }));
        QVERIFY(app().me().has_value());
        QCOMPARE(app().me()->email, QString::fromLatin1(apple ? DemoService::APPLE_EMAIL : DemoService::GOOGLE_EMAIL));
        // The screen kept its state and showed nothing of its own.
        QVERIFY(!screen->errorText());
        QVERIFY(until([&] { return !screen->isBusy(); })); // the call's task ends after its answer is shown
    }

    void browserAnswerUsedOnce()
    {
        open();
        click(screen->googleButton());
        QVERIFY(until([&] { return f->platform->sessionOpen(); }));
        const QUrl link = followPage(f->platform->opened.last());
        const QString code = QUrlQuery(link).queryItemValue(QStringLiteral("code"));
        // The same answer with another verifier is refused by the server.
        QCOMPARE(outcomeOf(f->api->client<AccountApi>().googleExchange(code, QString(43, u'a'))), QStringLiteral("invalid_grant"));
        QVERIFY(f->platform->finish(link));
        QVERIFY(until([&] { return !toastText(app()).startsWith(u'<'); }));
        QVERIFY(app().phase() == Phase::signedOut);
    }

    // ---- No server ----

    void serverDown()
    {
        open();
        f->server.stop();
        retype(screen->emailField(), QStringLiteral("dana@example.com"));
        click(screen->mainButton());
        QVERIFY(screen->codeSentTo().has_value());
        // The code step opened at once and closes again with the transport's message.
        QVERIFY(until([&] { return !screen->codeSentTo(); }));
        QVERIFY(screen->errorText().has_value());
        QVERIFY(!screen->errorText()->isEmpty());
        QVERIFY(screen->errorLine()->isVisible());

        click(screen->moreLink());
        click(screen->passwordRow());
        QVERIFY(screen->passwordRoute());
        retype(screen->passwordField(), QStringLiteral("pass1234"));
        click(screen->mainButton());
        // The sign-in went out: the wait is for its answer, not met by the idle
        // screen the click left behind.
        QVERIFY(screen->isBusy());
        QVERIFY(until([&] { return !screen->isBusy(); }));
        QVERIFY(app().phase() == Phase::signedOut);
        QVERIFY(screen->errorText().has_value());
    }

    // ---- The button becoming the boxes ----

    void morphFromButtonToBoxes_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("he") << QStringLiteral("he");
        QTest::newRow("en") << QStringLiteral("en");
    }

    void morphFromButtonToBoxes()
    {
        QFETCH(QString, lang);
        setUp(lang);
        MMorphLayer::setReduceMotion(false);
        open();
        const QRectF button = screen->buttonFrame();
        QVERIFY(button.width() > 0);
        retype(screen->emailField(), QStringLiteral("dana@example.com"));
        click(screen->mainButton());
        QCOMPARE(*screen->morphStart(), button);
        QVERIFY(!screen->codeBoxesShown());
        QVERIFY(!screen->codePart()->boxesVisible());
        QCOMPARE(focused(), screen->codePart()->boxes()->field()); // still takes the keys
        QVERIFY(until([&] { return screen->codeBoxesFrame().width() > 0 && screen->morphEnded(); }));
        const QRectF boxes = screen->codeBoxesFrame();
        // Pieces count from the left in both directions and land on the slots.
        const QList<QRectF> start = {MMorphLayer::pieceFrame(button, boxes, 0, 0),
                                     MMorphLayer::pieceFrame(button, boxes, 5, 0)};
        QCOMPARE(start.first().left(), button.left());
        QCOMPARE(start.last().right(), button.right());
        const QRectF firstSlot = MMorphLayer::pieceFrame(button, boxes, 0, 1);
        const QRectF lastSlot = MMorphLayer::pieceFrame(button, boxes, 5, 1);
        QCOMPARE(firstSlot.left(), boxes.left());
        QCOMPARE(firstSlot.width(), (boxes.width() - 40) / 6);
        QVERIFY(qAbs(lastSlot.right() - boxes.right()) < 0.001);
        QCOMPARE(MMorphLayer::pieceRadius(0), 2.0);
        QCOMPARE(MMorphLayer::pieceRadius(1), 10.0);
        // The slots are the boxes the code part draws.
        const QRectF drawn = screen->codePart()->boxes()->boxRect(0);
        QVERIFY(qAbs(drawn.width() - firstSlot.width()) < 0.001);
        QVERIFY(screen->morphLayer()->drawing());
        QVERIFY(screen->morphLayer()->testAttribute(Qt::WA_TransparentForMouseEvents));

        QVERIFY(until([&] { return screen->codeBoxesShown(); }));
        QVERIFY(!screen->morphStart());
        QVERIFY(!screen->morphLayer()->drawing());
        QVERIFY(screen->codePart()->boxesVisible());
        setUp(QStringLiteral("he"));
    }

    void noMorphWhenMotionReduced()
    {
        open();
        retype(screen->emailField(), QStringLiteral("dana@example.com"));
        click(screen->mainButton());
        QVERIFY(!screen->morphStart());
        QVERIFY(screen->codeBoxesShown());
        QVERIFY(screen->codePart()->boxesVisible());
    }

    void noMorphBeforeLayout()
    {
        f = std::make_unique<Fixture>();
        QVERIFY(startSignedOut(*f));
        MMorphLayer::setReduceMotion(false);
        screen = new MSignIn(app()); // never shown: the button has no frame
        QCOMPARE(screen->buttonFrame().width(), 0.0);
        screen->emailField()->setText(QStringLiteral("dana@example.com"));
        screen->go();
        QVERIFY(screen->codeSentTo().has_value());
        QVERIFY(!screen->morphStart());
        QVERIFY(screen->codeBoxesShown());
    }
};

PELVO_TEST_MAIN(TestSignInFlows)
#include "tst_signinflows.moc"
