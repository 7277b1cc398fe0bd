// The export model over real sockets: a production stored, a failure that keeps
// the summary and shows its message, a later success clearing it, equal results
// that do not signal, a sending with and without the tax authority's message, a
// declined step-up prompt, and a sending that runs to its toast after its screen
// let go of the model.

#include "core/ui/AppModelTestSupport.h"

#include "Core/TaskScope.h"
#include "Core/ui/reports/ExportLogic.h"
#include "tests/TestMain.h"

#include <QSignalSpy>

using namespace ModelTest;

namespace {

const QByteArray SUMMARY = R"({"fileName":"OPENFRMT.zip","businessName":"סטודיו גל","total":12,"zip":"UEs"})";

} // namespace

class TestExportModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void runStoresAndFailureKeepsTheSummary()
    {
        AppFixture s;
        QVERIFY(s.start());
        s.f.server.queue("POST", "/api/export/openformat",
                         {json(SUMMARY), ScriptedReply::error(422, QStringLiteral("empty"), QStringLiteral("אין נתונים בטווח")),
                          json(SUMMARY)});
        ExportModel m(*s.app);
        QSignalSpy results(&m, &ExportModel::resultChanged);
        m.run(QStringLiteral("2025-01-01"), QStringLiteral("2025-03-31"));
        QVERIFY(m.busy());
        QVERIFY(until([&] { return !m.busy(); }));
        QCOMPARE(m.result()->total, 12);
        QCOMPARE(m.result()->zip, QByteArray("PK"));
        QVERIFY(!m.error());
        const QJsonObject body = s.f.server.lastRequest().json();
        QCOMPARE(body.keys(), (QStringList{"from", "to"}));
        QCOMPARE(body.value("to").toString(), QStringLiteral("2025-03-31"));

        m.run(QStringLiteral("2025-01-01"), QStringLiteral("2025-03-31"));
        QVERIFY(until([&] { return !m.busy(); }));
        QCOMPARE(m.error(), QStringLiteral("אין נתונים בטווח"));
        QCOMPARE(m.result()->total, 12); // the earlier summary stays on screen

        // The same summary again: the error goes, the result does not signal.
        const int before = int(results.size());
        m.run(QStringLiteral("2025-01-01"), QStringLiteral("2025-03-31"));
        QVERIFY(!m.error()); // cleared as the request starts
        QVERIFY(until([&] { return !m.busy(); }));
        QVERIFY(!m.error());
        QCOMPARE(int(results.size()), before);
    }

    void sendingToasts_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("toast");
        QTest::newRow("with a message") << QByteArray(R"({"sentTo":"cpa@x.co","ita":{"message":"נקלט"}})")
                                        << "הקבצים נשלחו אל cpa@x.co. נקלט";
        QTest::newRow("without the ita object") << QByteArray(R"({"sentTo":"cpa@x.co"})") << "הקבצים נשלחו אל cpa@x.co";
    }
    void sendingToasts()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, toast);
        AppFixture s;
        QVERIFY(s.start());
        s.f.server.on("POST", "/api/export/openformat/send", json(answer));
        ExportModel m(*s.app);
        m.send(QStringLiteral("2025-01-01"), QStringLiteral("2025-01-31"));
        QVERIFY(until([&] { return !m.busy(); }));
        QCOMPARE(m.sentTo(), QStringLiteral("cpa@x.co"));
        QCOMPARE(toastText(*s.app), toast);
        QVERIFY(!m.result());
    }

    void declinedPromptSaysWhy()
    {
        AppFixture s;
        QVERIFY(s.start());
        s.f.server.on("POST", "/api/export/openformat",
                      ScriptedReply::error(403, QStringLiteral("password_step_required"), QStringLiteral("נא להזין סיסמה")));
        ExportModel m(*s.app);
        m.run(QStringLiteral("2025-01-01"), QStringLiteral("2025-01-31"));
        QVERIFY(until([&] { return s.app->pwAsk() != nullptr; }));
        s.app->pwAsk()->result.complete(false);
        QVERIFY(until([&] { return !m.busy(); }));
        QCOMPARE(m.error(), QStringLiteral("הפעולה לא בוצעה, לא הוזנה סיסמה."));
        QCOMPARE(s.f.count("POST", "/api/export/openformat"), 1);
    }

    void acceptedPromptRunsAgain()
    {
        AppFixture s;
        QVERIFY(s.start());
        s.f.server.queue("POST", "/api/export/openformat",
                         {ScriptedReply::error(403, QStringLiteral("mfa_stale"), QStringLiteral("נדרש קוד"))});
        s.f.server.on("POST", "/api/export/openformat", json(SUMMARY));
        ExportModel m(*s.app);
        m.run(QStringLiteral("2025-01-01"), QStringLiteral("2025-01-31"));
        QVERIFY(until([&] { return s.app->mfaAsk() != nullptr; }));
        s.app->mfaAsk()->result.complete(true);
        QVERIFY(until([&] { return !m.busy(); }));
        QVERIFY(m.result());
        QCOMPARE(s.f.count("POST", "/api/export/openformat"), 2);
    }

    void sendingOutlivesItsScreen()
    {
        AppFixture s;
        QVERIFY(s.start());
        s.f.server.on("POST", "/api/export/openformat/send", json(R"({"sentTo":"cpa@x.co"})").after(150));
        {
            ModelPtr<ExportModel> m(new ExportModel(*s.app));
            m->send(QStringLiteral("2025-01-01"), QStringLiteral("2025-01-31"));
        } // the screen went: the model is let go while its sending runs
        QVERIFY(until([&] { return toastText(*s.app) == QStringLiteral("הקבצים נשלחו אל cpa@x.co"); }));
    }
};

PELVO_TEST_GUILESS_MAIN(TestExportModel)
#include "tst_exportmodel.moc"
