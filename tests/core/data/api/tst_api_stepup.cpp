// The guarded retry: which refusals raise which prompt, at most once each per
// call; the declined-step failure; cancellation while a prompt is open; and the
// prompts shared by calls that need the same step at the same time.

#include "core/data/api/ApiTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/GravePrompter.h"
#include "Core/data/GravePrompts.h"
#include "Core/data/GraveRetry.h"
#include "Core/data/api/DocsApi.h"

#include <QTimer>

using namespace ApiTest;

namespace {

// The window's prompts, scripted: each prompt shown is answered at once as the
// script says, or left open for the test.
class ScriptedPrompter final : public GravePrompter
{
public:
    // Drop differs from Open in who keeps the prompt alive: an Open ask is held in showing, a
    // dropped one is not.
    enum class Answer { Yes, No, Open, Drop };

    // Used up from the front, one answer per prompt. Once it is empty, further prompts stay open,
    // so a test that wants to answer by hand leaves it unset.
    QList<Answer> script;
    // Holds a reference of its own, so even a dropped ask lives until this list is cleared.
    QList<std::pair<GraveStep, std::shared_ptr<StepAsk>>> shown; // what was shown, in order
    QList<std::shared_ptr<StepAsk>> showing;                    // held while shown
    QList<std::shared_ptr<StepAsk>> hidden;

    void show(GraveStep step, std::shared_ptr<StepAsk> ask) override
    {
        shown.append({step, ask});
        const Answer answer = script.isEmpty() ? Answer::Open : script.takeFirst();
        switch (answer) {
        case Answer::Yes:
            ask->result.complete(true);
            break;
        case Answer::No:
            ask->result.complete(false);
            break;
        case Answer::Open:
            break;
        case Answer::Drop:
            return; // let go at once, unanswered
        }
        showing.append(std::move(ask));
    }

    // Only records the call and lets go of the ask. It does not complete the result, so a
    // completed result in a test comes from the script, the test itself or GravePrompts.
    void hide(GraveStep, const std::shared_ptr<StepAsk> &ask) override
    {
        hidden.append(ask);
        showing.removeAll(ask);
    }

    QList<GraveStep> steps() const
    {
        QList<GraveStep> list;
        for (const auto &s : shown)
            list.append(s.first);
        return list;
    }
};

// The message contains the code, which makes each refusal's text distinct; the tests use it to
// check that a prompt shows the words of the refusal that raised it.
ApiException refusal(const char *code, int status = 403)
{
    ApiException e(status, QString::fromUtf8(code), QStringLiteral("נדרש צעד: ") + QString::fromUtf8(code));
    // Shows up as data=f in the outcome, proof that an error passed on keeps this field as well.
    e.dataField = QStringLiteral("f");
    return e;
}

// An operation that fails with the scripted refusals in turn, then answers the
// number of its run.
struct Operation
{
    QList<ApiException> refusals;
    // Counts refused runs too. Setting it back to 0 replays the same refusals, since the list is
    // never consumed.
    int runs = 0;
};

// The operation is shared with the returned lambda, so a test can still read runs after the call
// has finished.
auto scripted(std::shared_ptr<Operation> op)
{
    return [op]() -> Task<int> {
        const int run = ++op->runs;
        // Runs count from 1 and the list from 0. With two refusals, runs 1 and 2 throw entries 0
        // and 1, and run 3 returns 3, so the value also tells how many tries it took.
        if (run <= op->refusals.size())
            throw op->refusals[run - 1];
        co_return run;
    };
}

// The outcome of a guarded call in words.
template<class T>
QString finish(Task<T> task)
{
    try {
        const T value = Async::waitFor(std::move(task));
        return u"value " + QString::number(value);
    } catch (const ApiException &e) {
        return u"error " + QString::number(e.status) + u' ' + e.code + u' ' + e.message + u" data=" + e.dataField;
    } catch (const StepDeclined &e) {
        // A declined step has its own type and keeps the status of the refusal behind it, so the
        // rows can tell it from a plain API error.
        return u"declined " + QString::number(e.status) + u' ' + e.reason();
    } catch (const CancelledError &) {
        return QStringLiteral("cancelled");
    } catch (const std::exception &e) {
        return u"failed " + QString::fromUtf8(e.what());
    }
}

using Answer = ScriptedPrompter::Answer;

} // namespace

// Only guardsARealWrite starts the Fixture's server; the other tests run graveRetry on local
// lambdas, so requests and their format play no part in them.
class TestApi2Grave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void refusals_data();
    void refusals();
    void failuresPassUnchanged();
    void cancelledWhilePromptOpen();
    void droppedPromptIsDeclined();
    void callsShareAnOpenPrompt();
    void cancelledCallLeavesThePromptToTheOthers();
    void newPromptAfterAnAnswer();
    void guardsARealWrite();
};

void TestApi2Grave::refusals_data()
{
    QTest::addColumn<QList<ApiException>>("refusals");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QList<GraveStep>>("asked");
    QTest::addColumn<int>("runs");
    QTest::addColumn<QString>("outcome");
    using S = GraveStep;

    QTest::newRow("at once") << QList<ApiException>{} << QList<Answer>{} << QList<S>{} << 1 << "value 1";
    QTest::newRow("code, given") << QList<ApiException>{refusal("mfa_required")} << QList<Answer>{Answer::Yes}
                                 << QList<S>{S::Code} << 2 << "value 2";
    // mfa_stale and mfa_required both ask for the Code step. After one prompt for it, the second
    // refusal is passed on as an error, even though its code and status differ.
    QTest::newRow("code asked once")
        << QList<ApiException>{refusal("mfa_stale"), refusal("mfa_required", 401)} << QList<Answer>{Answer::Yes}
        << QList<S>{S::Code} << 2 << "error 401 mfa_required נדרש צעד: mfa_required data=f";
    // Three different steps may each be asked within one call. Refusals on runs 1 to 3 are each
    // answered with yes, so run 4 succeeds. mfa_enrollment_required counts as the Code step too.
    QTest::newRow("all three, in the server's order")
        << QList<ApiException>{refusal("business_setup_required"), refusal("mfa_enrollment_required"),
                               refusal("password_step_required")}
        << QList<Answer>{Answer::Yes, Answer::Yes, Answer::Yes} << QList<S>{S::Business, S::Code, S::Password} << 4
        << "value 4";
    // Status 428 carries through to the declined failure, and the operation is not run again after
    // a no.
    QTest::newRow("password declined") << QList<ApiException>{refusal("password_step_required", 428)}
                                       << QList<Answer>{Answer::No} << QList<S>{S::Password} << 1
                                       << "declined 428 הפעולה לא בוצעה, לא הוזנה סיסמה.";
    QTest::newRow("business declined") << QList<ApiException>{refusal("business_setup_required")}
                                       << QList<Answer>{Answer::No} << QList<S>{S::Business} << 1
                                       << "declined 403 הפעולה לא בוצעה, כי פרטי העסק לא הושלמו.";
    // The yes to the first step leads to a second run; the reason then names the step that was
    // declined, not the one completed before it.
    QTest::newRow("code declined after business")
        << QList<ApiException>{refusal("business_setup_required"), refusal("mfa_stale")}
        << QList<Answer>{Answer::Yes, Answer::No} << QList<S>{S::Business, S::Code} << 2
        << "declined 403 הפעולה לא בוצעה, כי לא הוזן קוד אימות.";
    // Codes are matched exactly, so other capitals raise no prompt and the error arrives
    // unchanged.
    QTest::newRow("letter case differs") << QList<ApiException>{refusal("MFA_REQUIRED")} << QList<Answer>{} << QList<S>{} << 1
                                         << "error 403 MFA_REQUIRED נדרש צעד: MFA_REQUIRED data=f";
    // The code is not trimmed before matching. Its blank is also why the expected text has two
    // spaces in a row, twice.
    QTest::newRow("trailing blank") << QList<ApiException>{refusal("password_step_required ")} << QList<Answer>{}
                                    << QList<S>{} << 1
                                    << "error 403 password_step_required  נדרש צעד: password_step_required  data=f";
    // A refusal whose code happens to be "cancelled" stays an API error and is not mistaken for a
    // CancelledError, which finish() would print as the bare word.
    QTest::newRow("the server's own cancelled") << QList<ApiException>{refusal("cancelled")} << QList<Answer>{}
                                                << QList<S>{} << 1 << "error 403 cancelled נדרש צעד: cancelled data=f";
    QTest::newRow("network") << QList<ApiException>{ApiException(0, "network", "אין חיבור")} << QList<Answer>{}
                             << QList<S>{} << 1 << "error 0 network אין חיבור data=";
}

void TestApi2Grave::refusals()
{
    QFETCH(QList<ApiException>, refusals);
    QFETCH(QList<Answer>, answers);
    QFETCH(QList<GraveStep>, asked);
    QFETCH(int, runs);
    QFETCH(QString, outcome);

    ScriptedPrompter prompter;
    prompter.script = answers;
    // The prompter is declared first so that it outlives the GravePrompts built on it.
    GravePrompts prompts(prompter);
    auto op = std::make_shared<Operation>(Operation{refusals});
    QCOMPARE(finish(graveRetry(scripted(op), prompts)), outcome);
    QCOMPARE(prompter.steps(), asked);
    QCOMPARE(op->runs, runs);
    // Prompt i is compared with refusal i. That holds only while no row puts a refusal without a
    // prompt ahead of one that raises a prompt.
    for (int i = 0; i < prompter.shown.size(); ++i) {
        QCOMPARE(prompter.shown[i].second->reason, refusals[i].message); // the server's words
        QVERIFY(prompter.hidden.contains(prompter.shown[i].second));
    }
    // However the call ended, no step may be left with an open prompt, or a later call would join
    // a stale one.
    QVERIFY(!prompts.openAsk(GraveStep::Business) && !prompts.openAsk(GraveStep::Code) && !prompts.openAsk(GraveStep::Password));
}

void TestApi2Grave::failuresPassUnchanged()
{
    ScriptedPrompter prompter;
    GravePrompts prompts(prompter);
    int runs = 0;
    auto missing = [&runs]() -> Task<void> {
        ++runs;
        // The co_return after the throw is never reached, but it makes the lambda a coroutine, so
        // the failure arises inside the Task.
        throw ApiCore::MissingInResponse();
        co_return;
    };
    // Catching the exact type shows that graveRetry neither wraps nor replaces a failure that is
    // not a refusal.
    try {
        Async::waitFor(graveRetry(missing, prompts));
        QFAIL("no failure");
    } catch (const ApiCore::MissingInResponse &) {
    }
    QCOMPARE(runs, 1);
    QVERIFY(prompter.shown.isEmpty());
}

void TestApi2Grave::cancelledWhilePromptOpen()
{
    ScriptedPrompter prompter;
    GravePrompts prompts(prompter);
    auto op = std::make_shared<Operation>(Operation{{refusal("business_setup_required")}});
    Task<int> call = graveRetry(scripted(op), prompts);
    // Nothing has waited on the call yet: graveRetry runs up to the prompt before it returns.
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompts.openAsk(GraveStep::Business), prompter.shown[0].second);
    call.cancel();
    // Cancelling at the prompt counts as declining the step, so the caller gets the refusal's 403
    // and the step's reason instead of "cancelled".
    QCOMPARE(finish(std::move(call)), QStringLiteral("declined 403 הפעולה לא בוצעה, כי פרטי העסק לא הושלמו."));
    QCOMPARE(op->runs, 1);
    // Nobody waits any more: the prompt is closed with false and taken down.
    Async::drain();
    QCOMPARE(prompter.shown[0].second->result.isCompleted(), true);
    QVERIFY(prompter.hidden.contains(prompter.shown[0].second));
    QVERIFY(!prompts.openAsk(GraveStep::Business));
}

void TestApi2Grave::droppedPromptIsDeclined()
{
    ScriptedPrompter prompter;
    prompter.script = {Answer::Drop};
    GravePrompts prompts(prompter);
    auto op = std::make_shared<Operation>(Operation{{refusal("mfa_required")}});
    Task<int> call = graveRetry(scripted(op), prompts);
    // Drop kept the ask out of showing, which leaves this list as the prompter's last hold on it.
    // Clearing it abandons the prompt unanswered, and the waiting call must end instead of
    // hanging.
    prompter.shown.clear(); // the window kept nothing either
    QCOMPARE(finish(std::move(call)), QStringLiteral("declined 403 הפעולה לא בוצעה, כי לא הוזן קוד אימות."));
}

void TestApi2Grave::callsShareAnOpenPrompt()
{
    ScriptedPrompter prompter;
    GravePrompts prompts(prompter);
    auto first = std::make_shared<Operation>(Operation{{refusal("mfa_required")}});
    auto second = std::make_shared<Operation>(Operation{{refusal("mfa_stale")}});
    Task<int> a = graveRetry(scripted(first), prompts);
    Task<int> b = graveRetry(scripted(second), prompts);
    QCOMPARE(prompter.shown.size(), 1); // the second call waits on the same prompt
    // One answer releases both calls, and each then repeats its own operation, hence run 2 for
    // both.
    prompter.shown[0].second->result.complete(true);
    QCOMPARE(finish(std::move(a)), QStringLiteral("value 2"));
    QCOMPARE(finish(std::move(b)), QStringLiteral("value 2"));

    // Declined once: both calls fail as declined.
    first->runs = second->runs = 0;
    Task<int> c = graveRetry(scripted(first), prompts);
    Task<int> d = graveRetry(scripted(second), prompts);
    // The list still contains the answered prompt from the first half, so 2 means one new prompt
    // shared by both calls; it sits at index 1.
    QCOMPARE(prompter.shown.size(), 2);
    prompter.shown[1].second->result.complete(false);
    QVERIFY(finish(std::move(c)).startsWith("declined 403"));
    QVERIFY(finish(std::move(d)).startsWith("declined 403"));
}

void TestApi2Grave::cancelledCallLeavesThePromptToTheOthers()
{
    ScriptedPrompter prompter;
    GravePrompts prompts(prompter);
    auto first = std::make_shared<Operation>(Operation{{refusal("password_step_required")}});
    auto second = std::make_shared<Operation>(Operation{{refusal("password_step_required")}});
    Task<int> a = graveRetry(scripted(first), prompts);
    Task<int> b = graveRetry(scripted(second), prompts);
    // The call cancelled is the one that raised the prompt, which shows that the prompt does not
    // belong to its first caller.
    a.cancel();
    QVERIFY(finish(std::move(a)).startsWith("declined 403"));
    // Lets pending work run first, so that a prompt wrongly closed by the cancellation would be
    // seen by the next check.
    Async::drain();
    QCOMPARE(prompter.shown[0].second->result.isCompleted(), false); // still open for the other call
    QCOMPARE(prompts.openAsk(GraveStep::Password), prompter.shown[0].second);
    prompter.shown[0].second->result.complete(true);
    QCOMPARE(finish(std::move(b)), QStringLiteral("value 2"));
}

void TestApi2Grave::newPromptAfterAnAnswer()
{
    ScriptedPrompter prompter;
    prompter.script = {Answer::Yes, Answer::Yes};
    GravePrompts prompts(prompter);
    auto op = std::make_shared<Operation>(Operation{{refusal("mfa_required")}});
    QCOMPARE(finish(graveRetry(scripted(op), prompts)), QStringLiteral("value 2"));
    // The operation must refuse again, otherwise the second call would succeed without a prompt.
    // An earlier yes is not remembered for later calls.
    op->runs = 0;
    QCOMPARE(finish(graveRetry(scripted(op), prompts)), QStringLiteral("value 2"));
    QCOMPARE(prompter.shown.size(), 2);
    QVERIFY(prompter.shown[0].second != prompter.shown[1].second); // a new prompt each time
    // The Code step is asked with an MfaAsk; the cast gives null for any other kind of ask.
    QVERIFY(std::dynamic_pointer_cast<MfaAsk>(prompter.shown[1].second));
}

void TestApi2Grave::guardsARealWrite()
{
    Fixture f;
    QVERIFY(f.start());
    // Replies are queued in order: the first attempt is refused, the repeat succeeds.
    f.server.queue("POST", "/api/documents/r1/void-receipt",
                   {ScriptedReply::error(403, "mfa_required", "נא להזין קוד"), json("{}")});
    ScriptedPrompter prompter;
    prompter.script = {Answer::Yes};
    GravePrompts prompts(prompter);
    ApiCore *api = f.api.get();
    // The lambda is called once per attempt, so each attempt makes a fresh request. The raw
    // pointer stays valid because the fixture outlives the wait below.
    auto voiding = graveRetry([api] { return api->client<DocsApi>().voidReceipt("r1", " טעות "); }, prompts);
    Async::waitFor(std::move(voiding));
    QCOMPARE(f.server.requestCount(), 2);
    // Request 1 is the repeat, counting from 0. It carries the complete body again, with the
    // blanks around the reason trimmed.
    QCOMPARE(f.server.request(1).body, QByteArray(R"({"reason":"טעות"})"));
    QCOMPARE(prompter.shown[0].second->reason, QStringLiteral("נא להזין קוד"));
}

PELVO_TEST_GUILESS_MAIN(TestApi2Grave)
#include "tst_api_stepup.moc"
