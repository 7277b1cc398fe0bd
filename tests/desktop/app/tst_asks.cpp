#include "Desktop/App/MAsks.h"
#include "Desktop/CodeBoxes/MCodeField.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "desktop/AppTestSupport.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <mutex>

using namespace AppTest;

namespace {

// The secret store of a desktop whose keyring service has no keyring once the
// test says so: a value written then waits in memory for the answer.
class NoKeyring : public MemorySecretStore
{
public:
    std::optional<bool> answer;
    bool lacking = false;

    void set(const QString &key, const std::optional<QString> &value) override
    {
        MemorySecretStore::set(key, value);
        std::function<void()> tell;
        {
            std::lock_guard lock(mutex);
            if (value && lacking && !answer && !waiting) {
                waiting = true;
                tell = heard;
            }
        }
        if (tell)
            tell();
    }
    bool awaitsKeyring() const override
    {
        std::lock_guard lock(mutex);
        return waiting;
    }
    void answerKeyring(bool make) override
    {
        std::lock_guard lock(mutex);
        answer = make;
        waiting = false;
    }
    void onAwaitingKeyring(std::function<void()> tell) override
    {
        std::lock_guard lock(mutex);
        heard = std::move(tell);
    }

private:
    mutable std::mutex mutex;
    bool waiting = false;
    std::function<void()> heard;
};

// The question box open over the window, if any.
QMessageBox *questionOver(QWidget &window)
{
    for (QMessageBox *box : window.findChildren<QMessageBox *>())
        if (box->isVisible())
            return box;
    return nullptr;
}

} // namespace

// The global prompts: one sheet for the pending ask, code before password before
// business details, each answered yes once the step succeeded on the server and
// no when closed. The typed password never outlives its sheet.
class TestAsks : public QObject
{
    Q_OBJECT

    struct Scene
    {
        Fixture f;
        AppModel *m = nullptr;
        std::unique_ptr<QWidget> window;
        MAsks *asks = nullptr;

        bool start()
        {
            m = readyDemo(f);
            if (!m)
                return false;
            f.server.on("POST", "/api/auth/step-up", [](const RecordedRequest &r) {
                return r.json().value("password").toString() == QLatin1String("secret")
                           ? ScriptedReply::json(200, QByteArray(R"({"passwordSet":true})"))
                           : ScriptedReply::error(400, QStringLiteral("password_wrong"), QStringLiteral("הסיסמה שגויה."));
            });
            window = std::make_unique<QWidget>();
            window->resize(1100, 760);
            asks = new MAsks(*m, window.get());
            window->show();
            return true;
        }

        // Starts an ask and keeps its answer. An ask the test leaves open is
        // answered when the model goes, after the scene: the answer is written
        // into a box the task holds, never into the scene's dead frame.
        std::shared_ptr<std::optional<bool>> answerBox = std::make_shared<std::optional<bool>>();
        std::optional<bool> &answer = *answerBox;
        Task<void> waiting;
        void ask(MAsks::Showing kind, const QString &reason)
        {
            waiting = Async::startApart([box = answerBox, app = m, kind, reason]() -> Task<void> {
                auto asking = kind == MAsks::Showing::code ? app->askCode(reason) : app->askPassword(reason);
                *box = co_await std::move(asking);
            });
        }
    };

    static void type(MAsks *asks, const QString &digits)
    {
        QTest::keyClicks(asks->codeBoxes()->field(), digits);
    }

private Q_SLOTS:
    void initTestCase() { setUp(); }

    void codeIsVerifiedAtTheSixthDigit()
    {
        Scene s;
        QVERIFY(s.start());
        s.ask(MAsks::Showing::code, QStringLiteral("נדרש אימות נוסף"));
        QVERIFY(until([&] { return s.asks->showing() == MAsks::Showing::code; }));
        QVERIFY(s.asks->isVisible());
        QVERIFY(until([&] { return s.f.count("POST", "/api/auth/mfa/email") == 1; }));

        // A refused code: the server's message under red boxes.
        type(s.asks, QString::fromLatin1(DemoService::WRONG_CODE));
        QCOMPARE(s.asks->codeState(), MCodeState::checking);
        QVERIFY(s.asks->okButton()->busy());
        QVERIFY(until([&] { return s.asks->codeState() == MCodeState::bad; }));
        QCOMPARE(s.asks->codeError(), std::optional<QString>(QStringLiteral("הקוד שגוי.")));
        QVERIFY(!s.asks->busy());
        QCOMPARE(s.f.count("POST", "/api/auth/mfa"), 1);

        // One digit starts a new code and clears the message.
        type(s.asks, QStringLiteral("2"));
        QCOMPARE(s.asks->code(), QStringLiteral("2"));
        QCOMPARE(s.asks->codeState(), MCodeState::idle);
        QVERIFY(!s.asks->codeError());
        type(s.asks, QStringLiteral("34567"));
        QVERIFY(until([&] { return s.answer.has_value(); }));
        QCOMPARE(*s.answer, true);
        QCOMPARE(s.asks->showing(), MAsks::Showing::none);
        QVERIFY(!s.m->mfaAsk());
        QCOMPARE(s.f.count("POST", "/api/auth/mfa/email"), 1); // sent once per ask
    }

    void codeCompletedDuringACheckIsCheckedNext()
    {
        Scene s;
        QVERIFY(s.start());
        // The first check hangs until the test lets it fail.
        s.f.server.queue("POST", "/api/auth/mfa",
                         {ScriptedReply::error(400, QStringLiteral("code_invalid"), QStringLiteral("ישן"))});
        s.ask(MAsks::Showing::code, QStringLiteral("אימות"));
        QVERIFY(until([&] { return s.asks->showing() == MAsks::Showing::code; }));
        type(s.asks, QStringLiteral("999999"));
        QVERIFY(s.asks->busy());
        // While it runs: back to one digit and a new full code.
        QTest::keyClick(s.asks->codeBoxes()->field(), Qt::Key_Backspace);
        type(s.asks, QStringLiteral("8"));
        QCOMPARE(s.asks->code(), QStringLiteral("999998"));
        QVERIFY(until([&] { return s.answer.has_value(); }));
        QCOMPARE(*s.answer, true);
        QCOMPARE(s.f.count("POST", "/api/auth/mfa"), 2);
        QCOMPARE(s.f.server.requestsTo("POST", "/api/auth/mfa").last().json().value("code").toString(),
                 QStringLiteral("999998"));
    }

    void closingDeclines()
    {
        Scene s;
        QVERIFY(s.start());
        s.ask(MAsks::Showing::code, QStringLiteral("אימות"));
        QVERIFY(until([&] { return s.asks->showing() == MAsks::Showing::code; }));
        QTest::keyClick(s.asks->sheet(), Qt::Key_Escape);
        QVERIFY(until([&] { return s.answer.has_value(); }));
        QCOMPARE(*s.answer, false);
        QCOMPARE(s.asks->showing(), MAsks::Showing::none);
        QVERIFY(!s.asks->isVisible());
    }

    void passwordStep()
    {
        Scene s;
        QVERIFY(s.start());
        s.ask(MAsks::Showing::password, QStringLiteral("יש להזין שוב את הסיסמה"));
        QVERIFY(until([&] { return s.asks->showing() == MAsks::Showing::password; }));
        MField *field = s.asks->passwordField();
        QVERIFY(field->secure());
        QCOMPARE(field->edit()->echoMode(), QLineEdit::Password);

        // Refused: the server's message as a toast; the sheet and the text stay.
        QTest::keyClicks(field->edit(), QStringLiteral("wrong"));
        QTest::keyClick(field->edit(), Qt::Key_Return);
        QVERIFY(until([&] { return s.m->toast().has_value(); }));
        QCOMPARE(s.m->toast()->text, QStringLiteral("הסיסמה שגויה."));
        QCOMPARE(s.asks->showing(), MAsks::Showing::password);
        QCOMPARE(s.asks->typedPassword(), QStringLiteral("wrong"));
        QVERIFY(!s.answer);

        field->edit()->clear();
        QTest::keyClicks(field->edit(), QStringLiteral("secret"));
        s.asks->okButton()->click();
        QVERIFY(until([&] { return s.answer.has_value(); }));
        QCOMPARE(*s.answer, true);
        QVERIFY(s.f.count("GET", "/api/me") >= 2); // the user read again after the step
        QCOMPARE(s.asks->typedPassword(), QString());
    }

    // Unlike a sheet that only hides, a closed password sheet keeps nothing of
    // what was typed, neither in the layer nor in a field.
    void closedPasswordSheetForgetsThePassword()
    {
        Scene s;
        QVERIFY(s.start());
        s.ask(MAsks::Showing::password, QStringLiteral("סיסמה"));
        QVERIFY(until([&] { return s.asks->showing() == MAsks::Showing::password; }));
        QPointer<QLineEdit> edit = s.asks->passwordField()->edit();
        QTest::keyClicks(edit, QStringLiteral("half-typed"));
        QCOMPARE(s.asks->typedPassword(), QStringLiteral("half-typed"));
        s.asks->sheet()->closeButton()->click();
        QVERIFY(until([&] { return s.answer.has_value(); }));
        QCOMPARE(*s.answer, false);
        QCOMPARE(s.asks->typedPassword(), QString());
        QVERIFY(!edit || edit->text().isEmpty());

        // The next prompt starts empty.
        s.answer.reset();
        s.ask(MAsks::Showing::password, QStringLiteral("סיסמה"));
        QVERIFY(until([&] { return s.asks->showing() == MAsks::Showing::password; }));
        QCOMPARE(s.asks->passwordField()->text(), QString());
        QCOMPARE(s.asks->passwordField()->edit()->text(), QString());
    }

    void codeBeforePassword()
    {
        Scene s;
        QVERIFY(s.start());
        std::optional<bool> pwAnswer;
        std::optional<bool> codeAnswer;
        Task<void> pw = Async::startApart([&]() -> Task<void> {
            auto asking = s.m->askPassword(QStringLiteral("סיסמה"));
            pwAnswer = co_await std::move(asking);
        });
        Task<void> code = Async::startApart([&]() -> Task<void> {
            auto asking = s.m->askCode(QStringLiteral("קוד"));
            codeAnswer = co_await std::move(asking);
        });
        QVERIFY(until([&] { return s.asks->showing() == MAsks::Showing::code; }));
        QTest::keyClick(s.asks->sheet(), Qt::Key_Escape);
        QVERIFY(until([&] { return codeAnswer.has_value(); }));
        QCOMPARE(*codeAnswer, false);
        QCOMPARE(s.asks->showing(), MAsks::Showing::password);
        QVERIFY(!pwAnswer);
        QTest::keyClick(s.asks->sheet(), Qt::Key_Escape);
        QVERIFY(until([&] { return pwAnswer.has_value(); }));
        QCOMPARE(*pwAnswer, false);
        QCOMPARE(s.asks->showing(), MAsks::Showing::none);
    }

    // The business details are offered once per business on this computer, to a
    // user who may change them, while they are pending.
    void firstTimeOffer()
    {
        Scene s;
        QVERIFY(s.start());
        QCOMPARE(s.asks->showing(), MAsks::Showing::none);
        Business pending = *BusinessStore::of(*s.m).business();
        pending.detailsPending = true;
        const QString key = MAsks::askedKey(pending.id);

        // Without the permission: never.
        Me limited = *s.m->me();
        const Me full = limited;
        limited.permissions.remove(QStringLiteral("settings.business"));
        AppModelTest::setMe(*s.m, limited);
        AppModelTest::setBusiness(*s.m, pending);
        QVERIFY(!s.asks->firstAsk());
        QVERIFY(!UserDefaults::standard()->flag(key));

        AppModelTest::setMe(*s.m, full);
        QVERIFY(s.asks->firstAsk());
        QCOMPARE(s.asks->showing(), MAsks::Showing::firstBusiness);
        QVERIFY(UserDefaults::standard()->flag(key)); // kept before the sheet shows
        s.asks->sheet()->closeButton()->click();
        QVERIFY(!s.asks->firstAsk());
        QCOMPARE(s.asks->showing(), MAsks::Showing::none);

        // A later launch does not offer it again for the same business.
        MAsks again(*s.m, s.window.get());
        QVERIFY(!again.firstAsk());
        QCOMPARE(again.showing(), MAsks::Showing::none);
    }

    // A desktop without a keyring: the window asks once whether to make one, in
    // the program's words, saying what either answer means; the answer (a button,
    // or the box closed, which is its second button's) is remembered on this
    // computer and handed to the secret store, and neither the next write nor the
    // next start asks again.
    void keyringIsAskedOnce_data()
    {
        QTest::addColumn<QString>("pressed"); // a button's words, or "" for Escape
        QTest::addColumn<bool>("make");
        QTest::newRow("make one") << MAsks::KEYRING_MAKE << true;
        QTest::newRow("without") << MAsks::KEYRING_NONE << false;
        QTest::newRow("closed") << QString() << false;
    }
    void keyringIsAskedOnce()
    {
        QFETCH(QString, pressed);
        QFETCH(bool, make);
        Scene s;
        auto keyring = std::make_shared<NoKeyring>();
        s.f.secrets = keyring;
        QVERIFY(s.start());
        QVERIFY(settle());
        QVERIFY(!questionOver(*s.window)); // the sign-in was written to a keyring

        keyring->lacking = true;
        s.f.store->setTrustCookie(QStringLiteral("t_trust=1"));
        QVERIFY(until([&] { return questionOver(*s.window) != nullptr; }));
        QPointer<QMessageBox> box = questionOver(*s.window);
        QCOMPARE(box->text(), I18n::t(MAsks::KEYRING_QUESTION));
        QCOMPARE(box->informativeText(), I18n::t(MAsks::KEYRING_MEANING));
        QStringList answers;
        for (QAbstractButton *b : box->buttons())
            answers.append(b->text());
        answers.sort();
        QStringList words{I18n::t(MAsks::KEYRING_MAKE), I18n::t(MAsks::KEYRING_NONE)};
        words.sort();
        QCOMPARE(answers, words);
        QVERIFY(!keyring->answer);

        if (pressed.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            for (QAbstractButton *b : box->buttons())
                if (b->text() == I18n::t(pressed))
                    b->click();
        }
        QVERIFY(until([&] { return keyring->answer.has_value(); }));
        QVERIFY(!box || !box->isVisible());
        QCOMPARE(keyring->answer, std::optional<bool>(make));
        QCOMPARE(s.f.store->makeKeyring(), std::optional<bool>(make));
        QCOMPARE(s.f.prefs->value(QStringLiteral("make_keyring")), std::optional<QJsonValue>(make));

        s.f.store->setCookie(QStringLiteral("sid=s3"));
        MAsks next(*s.m, s.window.get());
        QVERIFY(settle());
        QVERIFY(!questionOver(*s.window));
    }

    // A business ask closed from its sheet fails the waiting action.
    void businessSheetDeclines()
    {
        Scene s;
        QVERIFY(s.start());
        std::optional<bool> answer;
        Task<void> asking = Async::startApart([&]() -> Task<void> {
            auto a = s.m->askBusiness(QStringLiteral("יש להשלים את פרטי העסק"));
            answer = co_await std::move(a);
        });
        QVERIFY(until([&] { return s.asks->showing() == MAsks::Showing::business; }));
        QCOMPARE(s.asks->sheet()->titleText()->text(), QStringLiteral("פרטי העסק"));
        QTest::keyClick(s.asks->sheet(), Qt::Key_Escape);
        QVERIFY(until([&] { return answer.has_value(); }));
        QCOMPARE(*answer, false);
    }
};

PELVO_TEST_MAIN(TestAsks)
#include "tst_asks.moc"
