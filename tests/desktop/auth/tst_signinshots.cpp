/*
 * Each test names a shot and hands `shoot` a small function that works the widgets. `shoot`
 * repeats it for each language and appearance on a new fixture and window, so no state carries
 * over between pictures. It then waits for the window to settle, saves the picture and checks its
 * colours, layout and any Hebrew text in it. The output folder is set once in `initTestCase`,
 * before the first shot needs it.
 */
#include "Desktop/CodeBoxes/MCodeBoxes.h"
#include "Desktop/CodeBoxes/MCodeField.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Auth/MCodePart.h"
#include "Desktop/Auth/MMorphLayer.h"
#include "Desktop/Auth/MPickBusiness.h"
#include "Desktop/Auth/MSignIn.h"
#include "Desktop/Auth/MSignInLink.h"
#include "Desktop/Auth/MWayRow.h"
#include "desktop/auth/SignInTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "tests/TestMain.h"

#include <QDir>
#include <QTest>

#include <functional>

using namespace ModelTest;
using namespace SignInTest;

// Renders each sign-in screen and the picker in Hebrew and English, light and
// dark, at a pixel ratio of 1, into <build>/shots/signin/, for a person to look
// at; each screen is brought to its state through its widgets against the demo
// server. The checks make sure something was drawn and the state was reached.
// What the demo server answers in its own words, shown as it comes.
const QStringList SERVER_WORDS{QStringLiteral("הדוא״ל או הסיסמה שגויים."),
                               QStringLiteral("תוקף הקוד פג. שולחים קוד חדש ומנסים שוב.")};

class TestSignInShots : public QObject
{
    Q_OBJECT

    QDir out;

    // Shows a fresh screen in every language and appearance, lets `drive` bring it
    // to the state wanted, then saves the window.
    void shoot(const QString &name, bool picker, const std::function<void(Fixture &, QWidget *)> &drive)
    {
        // Hebrew and English are shot light and dark, the languages in `MORE_LANGS` in light only.
        // With two extra languages, that makes 2 x 2 + 2 = 6 pictures for each name.
        for (const QString &lang : QStringList{QStringLiteral("he"), QStringLiteral("en")} + ViewkitTest::MORE_LANGS) {
            for (const bool dark : {false, true}) {
                if (dark && ViewkitTest::MORE_LANGS.contains(lang))
                    continue;
                // Language and appearance are set before the fixture and the widgets exist, so the
                // screen is built under them.
                setUp(lang);
                ViewkitTest::useDark(dark);
                Fixture f;
                QVERIFY(startSignedOut(f));
                // Chosen on this device, as a person does before signing in: the
                // choice outlives the account's own language at sign-in.
                f.model->chooseLang(lang);
                // The picker needs a login that is waiting for a business to be chosen, so the
                // model is brought to that phase before the widget is built on it. An empty
                // outcome means the login went through.
                if (picker) {
                    QCOMPARE(outcomeOf(f.model->login(QString::fromLatin1(DemoService::PICK_EMAIL),
                                                      QStringLiteral("pass1234"))),
                             QString());
                    QVERIFY(until([&] { return f.model->phase() == Phase::pickBusiness; }));
                }
                Window window;
                // The casts give both branches one type: the two pointer classes don't convert to
                // each other, so the conditional would not compile without them.
                QWidget *screen = picker ? static_cast<QWidget *>(new MPickBusiness(*f.model))
                                         : static_cast<QWidget *>(new MSignIn(*f.model));
                window.hold(screen);
                window.show();
                QVERIFY(QTest::qWaitForWindowExposed(&window));
                drive(f, screen);
                // A failed QVERIFY inside `drive` returns from that function only. Without this
                // test the loop would go on and save a picture of the wrong state.
                if (QTest::currentTestFailed())
                    return;
                // A picture taken while something still moves would differ from run to run.
                QVERIFY(ViewkitTest::atRest());
                const QImage img = window.grab().toImage();
                QCOMPARE(img.devicePixelRatio(), 1.0);
                const QString file = ViewkitTest::shotFile(out, name, lang, dark);
                QVERIFY(img.save(file));
                // A blank window has one colour and fails; exactly 20 fails too.
                QVERIFY2(ViewkitTest::sampledColours(img) > 20, qPrintable(file));
                const QString faults = ViewkitTest::layoutReport(&window, file);
                QVERIFY2(faults.isEmpty(), qPrintable(faults));
                // The server's own sentences are Hebrew on an English screen as well, so they are
                // passed along with the demo data as text to accept.
                const QString hebrew = ViewkitTest::hebrewReport(&window, lang, file, ViewkitTest::DEMO_DATA + SERVER_WORDS);
                QVERIFY2(hebrew.isEmpty(), qPrintable(hebrew));
                // The screen was built on the fixture's model, so it is deleted while `f` is still
                // alive. As a QWidget, it also leaves its parent on deletion, so the window won't
                // delete it again.
                Async::drain();
                delete screen;
            }
        }
    }

    // The cast is unchecked: it holds only for shots made with `picker` false.
    static MSignIn *signIn(QWidget *w) { return static_cast<MSignIn *>(w); }

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        MMorphLayer::setReduceMotion(true);
        out = ViewkitTest::shotsDir(QStringLiteral("signin"));
        // A failure here makes Qt Test skip all the test functions, so none runs without a folder
        // to save to.
        QVERIFY(out.exists());
    }

    void emailStep()
    {
        shoot(QStringLiteral("email"), false, [](Fixture &, QWidget *) {});
    }

    void addressError()
    {
        // "dana@" has nothing after the @. The error is read straight after the click, with no
        // wait, so it must be set during the click itself.
        shoot(QStringLiteral("email-error"), false, [](Fixture &, QWidget *w) {
            retype(signIn(w)->emailField(), QStringLiteral("dana@"));
            click(signIn(w)->mainButton());
            QVERIFY(signIn(w)->errorText().has_value());
        });
    }

    void passwordRoute()
    {
        shoot(QStringLiteral("password"), false, [](Fixture &f, QWidget *w) {
            MSignIn *s = signIn(w);
            click(s->moreLink());
            click(s->passwordRow());
            retype(s->emailField(), QStringLiteral("dana@example.com"));
            retype(s->passwordField(), QString::fromLatin1(DemoService::WRONG_PASSWORD));
            click(s->mainButton());
            QVERIFY(s->isBusy()); // the sign-in went out: the wait is for its answer
            QVERIFY(until([&] { return !s->isBusy(); }));
            QVERIFY(s->errorText().has_value());
            Q_UNUSED(f);
        });
    }

    void codeStep()
    {
        shoot(QStringLiteral("code"), false, [](Fixture &f, QWidget *w) {
            MSignIn *s = signIn(w);
            retype(s->emailField(), QStringLiteral("dana@example.com"));
            click(s->mainButton());
            QVERIFY(until([&] { return f.count("POST", "/api/auth/code") == 1; }));
            // Three digits leave the code unfinished, so the shot shows partly filled boxes;
            // `secondFactor` types six.
            ViewkitTest::typeText(s->codePart()->boxes()->field(), QStringLiteral("123"));
        });
    }

    void refusedCode()
    {
        shoot(QStringLiteral("code-refused"), false, [](Fixture &, QWidget *w) {
            MSignIn *s = signIn(w);
            retype(s->emailField(), QStringLiteral("dana@example.com"));
            click(s->mainButton());
            // No button is clicked after the code: typing it is enough to start the check, and the
            // wait is for the refusal.
            ViewkitTest::typeText(s->codePart()->boxes()->field(), QString::fromLatin1(DemoService::EXPIRED_CODE));
            QVERIFY(until([&] { return s->codeCheckState() == MCodeState::bad; }));
        });
    }

    void moreWays()
    {
        shoot(QStringLiteral("more-ways"), false, [](Fixture &f, QWidget *w) {
            MSignIn *s = signIn(w);
            // The demo offer may reach the model after the screen is up, so it is awaited before
            // its row is clicked.
            QVERIFY(until([&] { return f.model->demoAvailable(); }));
            click(s->moreLink());
            click(s->demoRow());
            QVERIFY(s->demoUnfolded());
        });
    }

    void secondFactor()
    {
        shoot(QStringLiteral("second-factor"), false, [](Fixture &f, QWidget *w) {
            MSignIn *s = signIn(w);
            retype(s->emailField(), QString::fromLatin1(DemoService::MFA_EMAIL));
            click(s->mainButton());
            ViewkitTest::typeText(s->codePart()->boxes()->field(), QStringLiteral("123456"));
            // The second code's field is used only once the model has accepted the first code and
            // moved on to this phase.
            QVERIFY(until([&] { return f.model->phase() == Phase::mfa; }));
            s->mfaCodePart()->boxes()->field()->setFocus();
            QTest::keyClick(s->mfaCodePart()->boxes()->field(), Qt::Key_Backspace);
        });
    }

    void picker()
    {
        // `drive` is empty because the login made for `picker` true already leads to this screen.
        shoot(QStringLiteral("pick-business"), true, [](Fixture &, QWidget *) {});
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here,
// after the class.
PELVO_TEST_MAIN(TestSignInShots)
#include "tst_signinshots.moc"
