// The expenses page's files on their way to the server, without the page: a file
// read as a new expense's original (one document handed on, several shared into
// the received documents, a refusal toasted), files sent into the received
// documents (the count, the failure's words after the wait, an answer that never
// came told so), the page's going mid-read, and the page's mailbox read.

#include "core/ui/expenses/ExpensesTestSupport.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include "Core/FakeClock.h"
#include "Core/data/ApiChange.h"
#include "Core/ui/expenses/ExpIntake.h"
#include "Core/ui/expenses/ExpUploadsModel.h"
#include "Core/ui/expenses/ExpensesModel.h"

#include <QPointer>
#include <QSignalSpy>

using namespace ModelTest;

namespace {

constexpr std::chrono::milliseconds FAIL_WAIT{2600};

// With the follow-up of a share answered at once.
struct UploadsHost : ExpensesTest::Host
{
    bool start()
    {
        f.server.on("GET", "/api/expense-shares/*", json(R"({"done":true})"));
        return Host::start();
    }
};

// What a read handed on: "file:<upload>" or "none".
struct ReadLog
{
    QStringList ended;
    void attach(ExpUploadsModel &m, QObject *context)
    {
        QObject::connect(&m, &ExpUploadsModel::readEnded, context,
                         [this](const std::optional<ReceiptFile> &file, const QByteArray &, const QString &, bool) {
                             ended.append(file ? u"file:" + file->upload : QStringLiteral("none"));
                         });
    }
};

} // namespace

class TestExpUploadsModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void readEnds_data()
    {
        QTest::addColumn<QByteArray>("answer"); // of the read; "" refused in words
        QTest::addColumn<bool>("shareTaken");
        QTest::addColumn<QString>("ended");
        QTest::addColumn<int>("shares");
        QTest::addColumn<QString>("toast");
        QTest::newRow("one document")
            << QByteArray(R"({"upload":"up1","pages":1,"documents":[{}]})") << true << "file:up1" << 0 << "<none>";
        QTest::newRow("several documents go to the received ones")
            << QByteArray(R"({"upload":"up2","pages":2,"documents":[{},{"pageFrom":2,"pageTo":2}]})") << true << "none" << 1
            << "נמצאו כמה חשבוניות בקובץ. הן יופיעו בחשבוניות שהתקבלו";
        QTest::newRow("several documents, the share refused")
            << QByteArray(R"({"upload":"up3","pages":2,"documents":[{},{}]})") << false << "none" << 1 << "אין מקום";
        QTest::newRow("the read refused") << QByteArray() << true << "none" << 0 << "הקובץ פגום";
    }
    void readEnds()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, shareTaken);
        QFETCH(QString, ended);
        QFETCH(int, shares);
        QFETCH(QString, toast);
        UploadsHost h;
        QVERIFY(h.start());
        h.f.server.on("POST", "/api/expenses/read",
                      answer.isEmpty() ? ScriptedReply::error(422, QStringLiteral("bad_file"), QStringLiteral("הקובץ פגום"))
                                       : json(answer));
        h.f.server.on("POST", "/api/expenses/share",
                      shareTaken ? json(R"({"ok":true})") : ScriptedReply::error(413, QStringLiteral("full"), QStringLiteral("אין מקום")));
        ModelPtr<ExpUploadsModel> m(new ExpUploadsModel(*h.app, FAIL_WAIT));
        QObject context;
        ReadLog log;
        log.attach(*m, &context);
        m->read("%PDF-1.4 x", QStringLiteral("x.pdf"), false);
        QCOMPARE(m->reading(), 1);
        QVERIFY(until([&] { return !log.ended.isEmpty(); }));
        QCOMPARE(log.ended, QStringList{ended});
        QCOMPARE(m->reading(), 0);
        QCOMPARE(h.f.count("POST", "/api/expenses/share"), shares);
        QCOMPARE(toastText(*h.app), toast);
    }

    // The page goes while the server reads: the read hands nothing on and shares nothing.
    void pageGoneMidRead()
    {
        UploadsHost h;
        QVERIFY(h.start());
        h.f.server.on("POST", "/api/expenses/read", ScriptedReply::never());
        auto *m = new ExpUploadsModel(*h.app, FAIL_WAIT);
        const QPointer<ExpUploadsModel> gone(m);
        QObject context;
        ReadLog log;
        log.attach(*m, &context);
        {
            ModelPtr<ExpUploadsModel> held(m);
            held->read("%PDF-1.4 x", QStringLiteral("x.pdf"), false);
            QVERIFY(until([&] { return h.f.count("POST", "/api/expenses/read") == 1; }));
        }
        // The read's answer comes after the page went: a file of several documents,
        // which is not shared, and the model goes once the read has ended.
        QVERIFY(h.f.server.respond(h.f.server.requestsTo("POST", "/api/expenses/read").last().index,
                                   json(R"({"upload":"up9","pages":2,"documents":[{},{}]})")));
        QVERIFY(until([&] { return gone.isNull(); }));
        QVERIFY(settle());
        QCOMPARE(log.ended, QStringList{});
        QCOMPARE(h.f.count("POST", "/api/expenses/share"), 0);
        QCOMPARE(toastText(*h.app), QStringLiteral("<none>"));
    }

    void sendTells_data()
    {
        QTest::addColumn<QList<ScriptedReply>>("answers"); // of the shares, in order
        QTest::addColumn<QStringList>("toasts");          // in order
        QTest::addColumn<int>("readAgain");               // announcements of the expenses at once
        const ScriptedReply taken = json(R"({"ok":true})");
        const QString two = QStringLiteral("2 קבצים נשלחו לקריאה. הם יופיעו בחשבוניות שהתקבלו");
        QTest::newRow("both taken") << QList<ScriptedReply>{taken, taken} << QStringList{two} << 1;
        QTest::newRow("one refused: its words after the count")
            << QList<ScriptedReply>{taken, ScriptedReply::error(413, QStringLiteral("too_large"), QStringLiteral("גדול מדי"))}
            << QStringList{QStringLiteral("הקובץ נשלח לקריאה. הוא יופיע בחשבוניות שהתקבלו"), QStringLiteral("גדול מדי")} << 1;
        // No answer: whether the server took them is not known, and the user is told
        // so while the lists read again (sending again is the same share: the same bytes).
        QTest::newRow("no answer") << QList<ScriptedReply>{ScriptedReply::closeConnection(), ScriptedReply::closeConnection()}
                                   << QStringList{QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…")} << 1;
    }
    void sendTells()
    {
        QFETCH(QList<ScriptedReply>, answers);
        QFETCH(QStringList, toasts);
        QFETCH(int, readAgain);
        FakeClock clock; // outlives the server's requests
        UploadsHost h;
        QVERIFY(h.start());
        h.f.server.queue("POST", "/api/expenses/share", answers);
        ModelPtr<ExpUploadsModel> m(new ExpUploadsModel(*h.app, FAIL_WAIT));
        QStringList told;
        QObject context;
        QObject::connect(h.app, &AppModel::toastChanged, &context, [&] {
            if (h.app->toast())
                told.append(h.app->toast()->text);
        });
        const ChangeLog changes(*h.app);
        m->send({{"%PDF-1.4 a", QStringLiteral("a.pdf")}, {"%PDF-1.4 b", QStringLiteral("b.pdf")}});
        QVERIFY(m->sending());
        QVERIFY(until([&] { return !told.isEmpty(); }));
        QCOMPARE(told.first(), toasts.first());
        QCOMPARE(changes.count(ApiRoot::EXPENSES) >= 1, readAgain > 0);
        if (toasts.size() > 1) {
            // The failure waits until the count could be read.
            QVERIFY(m->sending());
            clock.advance(FAIL_WAIT - std::chrono::milliseconds(1));
            QCOMPARE(told.size(), 1);
            clock.advance(std::chrono::milliseconds(1));
        }
        QVERIFY(until([&] { return !m->sending(); }));
        QCOMPARE(told, toasts);
        QCOMPARE(h.f.count("POST", "/api/expenses/share"), 2);
        QVERIFY(h.f.server.waitForIdle());
        settle();
    }

    void mailboxOfThePage_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("read") << true;
        QTest::newRow("refused: the plain tile") << false;
    }
    void mailboxOfThePage()
    {
        QFETCH(bool, answered);
        UploadsHost h;
        QVERIFY(h.start());
        h.f.server.queue("GET", "/api/expenses/mailbox",
                         {json(R"({"available":true,"toCheck":2,"waiting":1})"),
                          answered ? json(R"({"available":true,"toCheck":3,"waiting":0})")
                                   : ScriptedReply::error(403, QStringLiteral("no"), QStringLiteral("אין גישה"))});
        ModelPtr<ExpensesModel> m(new ExpensesModel(*h.app));
        QSignalSpy changed(m.get(), &ExpensesModel::mailboxChanged);
        m->loadMailbox();
        QVERIFY(until([&] { return m->mailbox().has_value(); }));
        QCOMPARE(m->mailbox()->toCheck, 2);
        m->loadMailbox();
        QVERIFY(until([&] { return changed.size() == 2; }));
        QCOMPARE(m->mailbox().has_value(), answered);
        if (answered)
            QCOMPARE(m->mailbox()->toCheck, 3);
        // A read dropped (the page hidden) changes nothing.
        h.f.server.on("GET", "/api/expenses/mailbox", ScriptedReply::never());
        m->loadMailbox();
        QVERIFY(until([&] { return h.f.count("GET", "/api/expenses/mailbox") == 3; }));
        m->stopMailbox();
        QVERIFY(settle());
        QCOMPARE(changed.size(), 2);
    }
};

PELVO_TEST_GUILESS_MAIN(TestExpUploadsModel)
#include "tst_expuploadsmodel.moc"
