// The support view's answers: allowing a request, and stopping a view that the
// server says is over.

#include "core/ui/WatchFixture.h"
#include "Core/ui/AppStores.h"
#include "tests/TestMain.h"

#include "Core/ui/support/SupportStore.h"

using namespace ModelTest;
using namespace std::chrono_literals;

// Drives the support store through one request and one active view, checking its state, the calls
// it sends and the toast shown. In both halves the store clears its own state at once and the
// server's answer follows, so the checks right after each call come before any waiting.
class TestSupportView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void answeringSupport();
};

void TestSupportView::answeringSupport()
{
    Watched w;
    QVERIFY(w.start());
    AppModel &m = *w.m;
    w.f.server.on("POST", "/api/support-view/s1/answer", json("{}"));
    w.f.server.on("POST", "/api/support-view/v1/stop", ScriptedReply::error(409, QStringLiteral("over"), QStringLiteral("הצפייה כבר הסתיימה")));
    SupportView ask;
    ask.id = QStringLiteral("s1");
    AppStores::of(m).support().setSupportAsk(ask);
    AppStores::of(m).support().answerSupportView(QStringLiteral("s1"), true);
    // Gone at once, without waiting for the POST to be answered.
    QVERIFY(!AppStores::of(m).support().supportAsk());
    QVERIFY(until([&] { return w.f.count("GET", "/api/support-view") == 1; })); // read again after the answer
    QCOMPARE(toastText(m), QStringLiteral("התמיכה יכולה לצפות עכשיו, 30 דקות"));
    QCOMPARE(w.f.server.requestsTo("POST", "/api/support-view/s1/answer").first().body, QByteArray(R"({"yes":true})"));

    AppStores::of(m).support().stopSupportView(); // nothing running: nothing to stop
    settle();
    // Stopping takes the id from the active view, and none is set yet, so no request may go out.
    QCOMPARE(w.f.count("POST", "/api/support-view/v1/stop"), 0);
    SupportView active;
    active.id = QStringLiteral("v1");
    AppStores::of(m).support().setSupportActive(active);
    AppStores::of(m).support().stopSupportView();
    // Cleared although the server will refuse with 409; the view does not come back, and the
    // refusal's own words become the toast.
    QVERIFY(!AppStores::of(m).support().supportActive());
    QVERIFY(until([&] { return toastText(m) == QStringLiteral("הצפייה כבר הסתיימה"); }));
}

PELVO_TEST_GUILESS_MAIN(TestSupportView)
#include "tst_supportview.moc"
