// The intake of the expenses without the desktop's file reading: the words of a
// failed upload (the server's, the fallback for a refusal without words, the
// connection text for anything else), the gate's refusal, and the prepared files
// sent under ids stable for their bytes, with the lists announced changed; files
// dropped on the program, or sent together, stopping when another business opens
// meanwhile, and a file's settling after it too.

#include "core/ui/expenses/ExpensesTestSupport.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include "Core/data/ApiException.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/expenses/ExpIntake.h"

#include <QJsonObject>

#include <memory>
#include <stdexcept>

using namespace ModelTest;

namespace {

// With the share, its follow-up and the mailbox answered.
struct IntakeHost : ExpensesTest::Host
{
    bool start(bool mayEdit = true)
    {
        f.server.on("POST", "/api/expenses/share", json(R"({"ok":true})"));
        f.server.on("GET", "/api/expense-shares/*", json(R"({"done":true})"));
        f.server.on("GET", "/api/expenses/mailbox", json(R"({"available":true})"));
        return Host::start(mayEdit);
    }
};

} // namespace

class TestExpIntake : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void failureWords_data()
    {
        QTest::addColumn<int>("kind"); // 0 refused, 1 refused without words, 2 no answer of the server
        QTest::addColumn<QString>("told");
        QTest::newRow("refused") << 0 << "הקובץ גדול מ-20MB";
        QTest::newRow("refused without words") << 1 << ExpIntake::connectionText();
        QTest::newRow("something else") << 2 << ExpIntake::connectionText();
    }
    void failureWords()
    {
        QFETCH(int, kind);
        QFETCH(QString, told);
        const std::exception_ptr failure =
            kind == 0   ? std::make_exception_ptr(ApiException(413, QStringLiteral("too_large"), QStringLiteral("הקובץ גדול מ-20MB")))
            : kind == 1 ? std::make_exception_ptr(ApiException(413, QStringLiteral("too_large"), QStringLiteral("  ")))
                        : std::make_exception_ptr(std::runtime_error("socket"));
        QCOMPARE(ExpIntake::failureText(failure), told);
        // The watched folder words a refusal without words as any other screen does.
        QCOMPARE(ExpIntake::failureText(failure, GENERIC_FAILURE), kind == 1 ? GENERIC_FAILURE : told);
    }

    void cancellationIsNoFailure()
    {
        QVERIFY_THROWS_EXCEPTION(CancelledError, ExpIntake::failureText(std::make_exception_ptr(CancelledError())));
    }

    void gateRefusesWithWhatADropSays_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("told");
        QTest::newRow("signed out") << false << ExpIntake::signInText();
        QTest::newRow("no right to add expenses") << true << ExpIntake::noRightText();
    }
    void gateRefusesWithWhatADropSays()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, told);
        IntakeHost h;
        QVERIFY(h.start(false));
        if (!signedIn)
            AppModelTest::setPhase(*h.app, Phase::signedOut);
        try {
            ExpIntake::checkGate(*h.app);
            QFAIL("the gate let the file through");
        } catch (const ApiException &e) {
            QCOMPARE(e.code, QStringLiteral("intake_closed"));
            QCOMPARE(e.message, told);
        }
        QCOMPARE(ExpIntake::closedText(*h.app), told);
        const ExpIntake::SendResult r = Async::waitFor(
            ExpIntake::sendMany(*h.app, {{"%PDF-1.4 a", QStringLiteral("a.pdf")}}));
        QCOMPARE(r.sent, 0);
        QVERIFY(h.f.server.waitForIdle());
        QCOMPARE(h.f.count("POST", "/api/expenses/share"), 0);
    }

    // A file of the watched folder added on the user's word, over the server: what
    // the user is told of each outcome, an answer that never came said so with
    // every screen told to read again.
    void addOnWordTells_data()
    {
        QTest::addColumn<ScriptedReply>("answer");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("readAgain"); // a change announced: the screens showing it read again
        QTest::newRow("sent") << json(R"({"ok":true})") << "הקובץ נשלח לקריאה" << true;
        QTest::newRow("refused") << ScriptedReply::error(413, QStringLiteral("too_large"), QStringLiteral("הקובץ גדול מדי"))
                                 << "הקובץ גדול מדי" << false;
        QTest::newRow("refused without words") << ScriptedReply::error(422, QStringLiteral("bad"), QString())
                                               << GENERIC_FAILURE << false;
        QTest::newRow("no answer") << ScriptedReply::closeConnection() << "ייתכן שהפעולה נרשמה: בודקים…" << true;
    }
    void addOnWordTells()
    {
        QFETCH(ScriptedReply, answer);
        QFETCH(QString, told);
        QFETCH(bool, readAgain);
        IntakeHost h;
        QVERIFY(h.start());
        h.f.server.queue("POST", "/api/expenses/share", {answer});
        QStringList heard;
        const ChangeLog changes(*h.app);
        AppModel *app = h.app;
        const auto read = [](QString path) -> Task<ExpIntake::Named> {
            ExpIntake::Named file;
            file.bytes = "%PDF-1.4 " + path.toUtf8();
            file.name = path;
            co_return file;
        };
        ExpIntake::addOnWord(*h.app, [app, read] { return ExpIntake::addFromFolder(*app, QStringLiteral("a.pdf"), read, {}); },
                             [&heard](const QString &text) { heard.append(text); });
        QVERIFY(until([&] { return !heard.isEmpty(); }));
        QCOMPARE(heard, QStringList{told});
        QCOMPARE(h.f.count("POST", "/api/expenses/share"), 1);
        QCOMPARE(changes.total() > 0, readAgain);
        QVERIFY(h.f.server.waitForIdle());
    }

    // A cancelled upload tells nothing.
    void addOnWordCancelledSaysNothing()
    {
        IntakeHost h;
        QVERIFY(h.start());
        QStringList heard;
        ExpIntake::addOnWord(*h.app, []() -> Task<void> { throw CancelledError(); co_return; },
                             [&heard](const QString &text) { heard.append(text); });
        QVERIFY(settle());
        QCOMPARE(heard, QStringList{});
    }

    // Of two files one is refused without words: the other is sent under the id
    // of its bytes in the business, the refusal told in the fallback words, and
    // the lists read again once the server has read the file.
    void sendManyTellsTheLastFailure()
    {
        IntakeHost h;
        QVERIFY(h.start());
        h.f.server.queue("POST", "/api/expenses/share", {ScriptedReply::error(422, QStringLiteral("bad"), QString())});
        const ChangeLog changes(*h.app);
        const ExpIntake::SendResult r = Async::waitFor(
            ExpIntake::sendMany(*h.app, {{"%PDF-1.4 a", QStringLiteral("a.pdf")}, {"%PDF-1.4 b", QStringLiteral("b.pdf")}}));
        QCOMPARE(r.sent, 1);
        QCOMPARE(r.error, std::optional<QString>(ExpIntake::connectionText()));
        const QList<RecordedRequest> shares = h.f.server.requestsTo("POST", "/api/expenses/share");
        QCOMPARE(shares.size(), 2);
        const QJsonObject sent = shares.last().json();
        QCOMPARE(sent.value("name").toString(), QStringLiteral("b.pdf"));
        QCOMPARE(sent.value("id").toString(), ExpIntake::stableId(QStringLiteral("b1"), "%PDF-1.4 b"));
        QVERIFY(ExpIntake::stableId(QStringLiteral("b2"), "%PDF-1.4 b") != sent.value("id").toString());
        // The share itself and the lists told to read again at once; then the
        // follow-up asks whether the server has read the file, and tells again.
        QVERIFY(until([&] {
            return h.f.count("GET", "/api/expense-shares/*") == 1 && changes.count(ApiRoot::EXPENSES) >= 3;
        }));
        QCOMPARE(h.f.server.requestsTo("GET", "/api/expense-shares/*").first().path(),
                 "/api/expense-shares/" + sent.value("id").toString().toLatin1());
    }

    // Two files dropped on a slow server, the user switching business while the
    // first one's answer is out: the second is never sent, to the business now
    // open (the server's session is that business's), and no count is told there.
    void dropStopsWhenAnotherBusinessOpens()
    {
        IntakeHost h;
        QVERIFY(h.start());
        QStringList heard;
        const ExpIntake::Read read = [](QString path) -> Task<ExpIntake::Named> {
            co_return ExpIntake::Named{"%PDF-1.4 " + path.toUtf8(), path};
        };
        h.f.server.holdAnswers("POST", "/api/expenses/share");
        ExpIntake::drop(*h.app, {QStringLiteral("a.pdf"), QStringLiteral("b.pdf")}, read,
                        [&](const QString &text) { heard << text; });
        QVERIFY(until([&] { return h.f.server.heldAnswers().size() == 1; }));
        Business other;
        other.id = QStringLiteral("b2");
        AppModelTest::setBusiness(*h.app, other);
        QCOMPARE(h.f.server.releaseHeld(), 1);
        QVERIFY(settle());
        QCOMPARE(h.f.count("POST", "/api/expenses/share"), 1);
        QCOMPARE(heard, QStringList{});
    }

    // So too for files sent together from the expenses page: the second is never
    // sent to the business now open, and nothing sent or failed is told there.
    void sendManyStopsWhenAnotherBusinessOpens_data()
    {
        QTest::addColumn<bool>("refused"); // the first share refused, else taken
        QTest::newRow("taken") << false;
        QTest::newRow("refused") << true;
    }
    void sendManyStopsWhenAnotherBusinessOpens()
    {
        QFETCH(bool, refused);
        IntakeHost h;
        QVERIFY(h.start());
        if (refused)
            h.f.server.queue("POST", "/api/expenses/share", {ScriptedReply::error(422, QStringLiteral("bad"), QStringLiteral("הקובץ נדחה"))});
        h.f.server.holdAnswers("POST", "/api/expenses/share");
        std::optional<ExpIntake::SendResult> r;
        Async::spawn([&]() -> Task<void> {
            auto sending = ExpIntake::sendMany(*h.app, {{"%PDF-1.4 a", QStringLiteral("a.pdf")}, {"%PDF-1.4 b", QStringLiteral("b.pdf")}});
            r = co_await std::move(sending);
        });
        QVERIFY(until([&] { return h.f.server.heldAnswers().size() == 1; }));
        Business other;
        other.id = QStringLiteral("b2");
        AppModelTest::setBusiness(*h.app, other);
        QCOMPARE(h.f.server.releaseHeld(), 1);
        QVERIFY(until([&] { return r.has_value(); }));
        QVERIFY(settle());
        QCOMPARE(h.f.count("POST", "/api/expenses/share"), 1);
        QCOMPARE(r->sent, 0);
        QCOMPARE(r->error, std::optional<QString>());
    }

    // A file added from the watched folder, the user switching business while the
    // server is asked whether it has read it: its mailbox is not read for papers to
    // remove in the business now open, nor its lists told to read again.
    void settlingStopsWhenAnotherBusinessOpens()
    {
        IntakeHost h;
        QVERIFY(h.start());
        h.f.server.on("GET", "/api/expenses/mail", json(R"({"groups":[]})"));
        h.f.server.holdAnswers("GET", "/api/expense-shares/");
        QStringList heard;
        std::optional<bool> added;
        Async::spawn([&]() -> Task<void> {
            auto adding = ExpIntake::addFromFolder(*h.app, ExpIntake::Named{"%PDF-1.4 a", QStringLiteral("a.pdf")},
                                                   [&](const QString &text) { heard << text; });
            co_await std::move(adding);
            added = true;
        });
        QVERIFY(until([&] { return added.has_value() && h.f.server.heldAnswers().size() == 1; }));
        Business other;
        other.id = QStringLiteral("b2");
        AppModelTest::setBusiness(*h.app, other);
        const ChangeLog changes(*h.app);
        QCOMPARE(h.f.server.releaseHeld(), 1);
        QVERIFY(settle());
        QVERIFY(h.f.server.waitForIdle());
        QCOMPARE(h.f.count("GET", "/api/expenses/mail"), 0);
        QCOMPARE(changes.count(ApiRoot::EXPENSES), 0);
        QCOMPARE(heard, QStringList{});
    }
};

PELVO_TEST_GUILESS_MAIN(TestExpIntake)
#include "tst_expintake.moc"
