// An add-on switched from its card over the loopback server: done with the card's
// toast, refused in the server's words or the fallback, an answer that never came
// (said so, every screen told to read again), and a cancellation that says nothing;
// the card told once whether it was done.

#include "core/ui/AppModelTestSupport.h"

#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/market/AddonSwitch.h"
#include "tests/TestMain.h"

using namespace ModelTest;

namespace {

bool readyForCards(Fixture &f)
{
    if (!f.start())
        return false;
    scriptOpening(f.server, R"({"userId":"u1","email":"dana@example.com","businessId":"b1","rentals":true,"lawyers":true,)"
                            R"("permissions":["documents.view","settings.business"]})");
    f.server.on("GET", "/api/cases", json("{}"));
    f.signedIn();
    AppModel &m = f.make();
    return until([&] { return m.phase() == Phase::ready && m.me(); });
}

} // namespace

class TstAddonSwitch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void outcomes_data()
    {
        QTest::addColumn<ScriptedReply>("answer");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("readAgain"); // a change announced: the screens showing it read again
        QTest::newRow("done") << json(R"({"on":true})") << true << "תיקים נוסף לתפריט" << true;
        QTest::newRow("refused") << ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("אין הרשאה"))
                                 << false << "אין הרשאה" << false;
        QTest::newRow("refused without words") << ScriptedReply::error(422, QStringLiteral("bad"), QStringLiteral(" "))
                                               << false << "לא נשמר. אפשר לנסות שוב." << false;
        QTest::newRow("no answer") << ScriptedReply::closeConnection() << false << "ייתכן שהפעולה נרשמה: בודקים…" << true;
    }
    void outcomes()
    {
        QFETCH(ScriptedReply, answer);
        QFETCH(bool, done);
        QFETCH(QString, toast);
        QFETCH(bool, readAgain);
        Fixture f;
        QVERIFY(readyForCards(f));
        AppModel &app = *f.model;
        f.server.queue("PUT", "/api/cases/switch", {answer});
        const ChangeLog changes(app);
        QList<bool> ended;
        AppModel *model = &app;
        Async::waitFor(AddonSwitch::run(
            app, [model] { return model->cases().setLawyersOn(true); }, QStringLiteral("תיקים נוסף לתפריט"),
            [&ended](bool ok) { ended.append(ok); }));
        QCOMPARE(ended, QList<bool>{done});
        QCOMPARE(toastText(app), toast);
        QCOMPARE(app.lawyersOn(), done);
        QCOMPARE(changes.total() > 0, readAgain);
        QVERIFY(f.server.waitForIdle());
    }

    void cancelledSaysNothing()
    {
        Fixture f;
        QVERIFY(readyForCards(f));
        QList<bool> ended;
        Async::waitFor(AddonSwitch::run(
            *f.model, []() -> Task<void> { throw CancelledError(); co_return; }, QStringLiteral("נוסף"),
            [&ended](bool ok) { ended.append(ok); }));
        QCOMPARE(ended, QList<bool>{false});
        QCOMPARE(toastText(*f.model), QStringLiteral("<none>"));
    }
};

PELVO_TEST_MAIN(TstAddonSwitch)
#include "tst_addonswitch.moc"
