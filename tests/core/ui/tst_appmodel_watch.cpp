// What keeps the open business fresh: the change mark and its loop, the loops'
// life with the window and the phase, the minimum version, the support view and
// the service's notices.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "tests/TestClock.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/FakeClock.h"
#include "Core/data/api/DocsApi.h"
#include "Core/ui/alerts/AlertsStore.h"
#include "Core/ui/notices/NoticesStore.h"
#include "Core/ui/support/SupportStore.h"
#include "Core/ui/watch/ChangeWatch.h"

#include <QSignalSpy>

using namespace ModelTest;
using namespace std::chrono_literals;

namespace {

// Drives the change watch, the notices and the support view of a ready model and counts the
// requests that reach the scripted server. Watched writes user, business and phase directly, so
// the cases begin without a sign-in. Single checks are called by hand; the loops run through
// setWindowActive, or as a watchNotices task that the case holds and cancels. Two clocks are in
// play: FakeClock ends the loops' sleeps, while Watched::now is the wall time the throttles
// compare. Moving one does not move the other, so a case must advance the one its rule reads, or
// both.
Business watchBusiness(const QString &id)
{
    Business b;
    b.id = id;
    return b;
}

// A ready store in business b1 with every permission, the server scripted quiet.
struct Watched
{
    Fixture f;
    AppModel *m = nullptr;
    // Wall time in milliseconds. It stands still until a case adds to it, so distances between two
    // checks are exact.
    qint64 now = 1740787200000;

    bool start()
    {
        if (!f.start())
            return false;
        // Standing replies for what the loops read; a case that scripts the same path again
        // replaces them. The changes path is left out, and each case that lets a check through
        // scripts it.
        f.server.on("GET", "/api/app/min-version", json(R"({"min":"2.0","mode":"nudge"})"));
        f.server.on("GET", "/api/support-view", json("{}"));
        f.server.on("GET", "/api/pelvo-notices", json(R"({"notices":[]})"));
        f.server.on("GET", "/api/expenses/mailbox", json(R"({"waiting":0})"));
        f.server.on("GET", "/api/me", json(meJson()));
        f.server.on("GET", "/api/business", json(businessJson()));
        m = &f.make();
        // The function reads now at every call, so adding to it takes effect at once. It captures
        // this, so a Watched must not be copied or moved after start.
        AppModelTest::setWallClock(*m, [this] { return now; });
        AppModelTest::setMe(*m, Me::of(parsed(meJson())));
        AppModelTest::setBusiness(*m, watchBusiness(QStringLiteral("b1")));
        // The phase comes last, so that whatever reacts to ready finds the user and the business
        // in place.
        AppModelTest::setPhase(*m, Phase::ready);
        return true;
    }
};

} // namespace

class TestAppModelWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void changeMark();
    void checksDoNotOverlap();
    void checkNeedsReadyBusiness();
    void answerOfLeftBusinessIsDropped();
    void loopsLiveWithActiveWindow();
    void supportRequests();
    void noticesAreThrottled();
    void outsideReadyOnlyVersion();
    void answeringSupport();
    void closingNotice();
    void noticeLinks_data();
    void noticeLinks();
    void noticeLinkRule_data();
    void noticeLinkRule();
};

void TestAppModelWatch::changeMark()
{
    Watched w;
    QVERIFY(w.start());
    AppModel &m = *w.m;
    w.f.server.on("GET", "/api/changes", json(R"({"mark":"m1"})"));
    w.f.server.on("GET", "/api/documents", json(R"({"documents":[]})"));
    // Made after start, so the changes it counts begin here.
    const ChangeLog changes(m);

    // The argument true forces the check past the 3 s interval. Without it the later checks would
    // be skipped, since the wall clock does not move in this case.
    AppStores::of(m).changeWatch().freshCheck(true);
    QVERIFY(until([&] { return !AppStores::of(m).changeWatch().freshBusy() && AppStores::of(m).changeWatch().freshMark(); }));
    QCOMPARE(AppStores::of(m).changeWatch().freshMark(), std::optional<QString>(QStringLiteral("m1")));
    QCOMPARE(AppStores::of(m).changeWatch().freshBiz(), std::optional<QString>(QStringLiteral("b1")));
    QCOMPARE(changes.total(), 0); // the first mark is only the reference

    // The same mark m1 comes back, so nothing is announced and the business is not read again.
    AppStores::of(m).changeWatch().freshCheck(true);
    QVERIFY(until([&] { return w.f.count("GET", "/api/changes") == 2 && !AppStores::of(m).changeWatch().freshBusy(); }));
    QCOMPARE(changes.total(), 0);
    QCOMPARE(w.f.count("GET", "/api/business"), 0);

    // Puts a documents answer into the cache first. Its absence at the end then shows that the new
    // mark emptied the cache.
    Async::waitFor(w.f.api->client<DocsApi>().documents());
    QVERIFY(w.f.http->cache().paths().contains(QStringLiteral("/api/documents")));
    w.f.server.on("GET", "/api/changes", json(R"({"mark":"m2"})"));
    w.f.server.on("GET", "/api/business", json(businessJson("b1", R"("tradeName":"חדש")")));
    // m2 differs from the stored m1. The business is read again with its new name, the cached
    // answers are dropped, and one change covering everything is announced.
    AppStores::of(m).changeWatch().freshCheck(true);
    QVERIFY(until([&] { return changes.everything() == 1 && !AppStores::of(m).changeWatch().freshBusy(); }));
    QCOMPARE(BusinessStore::of(m).business()->tradeName, QStringLiteral("חדש"));
    QVERIFY(!w.f.http->cache().paths().contains(QStringLiteral("/api/documents")));
}

void TestAppModelWatch::checksDoNotOverlap()
{
    Watched w;
    QVERIFY(w.start());
    AppModel &m = *w.m;
    // The delayed reply keeps the first check open long enough for the second call to meet it.
    w.f.server.on("GET", "/api/changes", json(R"({"mark":"m1"})").after(150));
    AppStores::of(m).changeWatch().freshCheck(true);
    // Forcing lifts the interval but not the rule of one check at a time: this call is dropped,
    // not queued, so the count stays at 1.
    AppStores::of(m).changeWatch().freshCheck(true);
    QVERIFY(AppStores::of(m).changeWatch().freshBusy());
    QVERIFY(until([&] { return !AppStores::of(m).changeWatch().freshBusy(); }));
    QCOMPARE(w.f.count("GET", "/api/changes"), 1);
    // Not forced and less than 3 s after the last: skipped.
    w.now += 2999;
    AppStores::of(m).changeWatch().freshCheck(false);
    QVERIFY(!AppStores::of(m).changeWatch().freshBusy());
    // Now exactly 3000 ms after the last check, which is enough: 2999 is skipped and 3000 runs.
    w.now += 1;
    AppStores::of(m).changeWatch().freshCheck(false);
    // Read without a wait, because the busy flag is set before freshCheck returns.
    QVERIFY(AppStores::of(m).changeWatch().freshBusy());
}

void TestAppModelWatch::checkNeedsReadyBusiness()
{
    Watched w;
    QVERIFY(w.start());
    AppModel &m = *w.m;
    // Each half breaks one condition: first a business without the ready phase, then the ready
    // phase without a business. Even a forced check must stop at either.
    AppModelTest::setPhase(m, Phase::entering);
    AppStores::of(m).changeWatch().freshCheck(true);
    AppModelTest::setPhase(m, Phase::ready);
    AppModelTest::setBusiness(m, std::nullopt);
    AppStores::of(m).changeWatch().freshCheck(true);
    // A refused check leaves no time stamp, so it does not use up the interval of the next one.
    QCOMPARE(AppStores::of(m).changeWatch().freshAt(), 0.0);
    // Gives a request sent by mistake the time to arrive; otherwise the count of 0 would prove
    // little.
    settle();
    QCOMPARE(w.f.count("GET", "/api/changes"), 0);
}

void TestAppModelWatch::answerOfLeftBusinessIsDropped()
{
    Watched w;
    QVERIFY(w.start());
    AppModel &m = *w.m;
    w.f.server.on("GET", "/api/changes", json(R"({"mark":"m9"})").after(150));
    AppStores::of(m).changeWatch().freshCheck(true);
    // The business changes while the answer for b1 is still on its way.
    AppModelTest::setBusiness(m, watchBusiness(QStringLiteral("b2")));
    QVERIFY(until([&] { return !AppStores::of(m).changeWatch().freshBusy(); }));
    // m9 belongs to b1. Stored now, it would become the reference for b2 and be compared with
    // marks of another business. The busy flag is still released, or later checks would be
    // blocked.
    QCOMPARE(AppStores::of(m).changeWatch().freshMark(), std::nullopt);
    QCOMPARE(AppStores::of(m).changeWatch().freshBiz(), std::nullopt);
}

void TestAppModelWatch::loopsLiveWithActiveWindow()
{
    // Declared before the store, so that the loops' sleeps are taken from this clock and it
    // outlives them.
    FakeClock clock;
    Watched w;
    QVERIFY(w.start());
    AppModel &m = *w.m;
    w.f.server.on("GET", "/api/changes", json(R"({"mark":"m1"})"));
    // Starts both loops, and each reads at once without sleeping first. The mailbox is read on
    // this start, not on every round.
    AppStores::of(m).changeWatch().setWindowActive(true);
    QVERIFY(until([&] { return w.f.count("GET", "/api/changes") == 1 && w.f.count("GET", "/api/expenses/mailbox") == 1
                               && w.f.count("GET", "/api/pelvo-notices") == 1; }));
    QVERIFY(until([&] { return !AppStores::of(m).changeWatch().freshBusy(); }));
    QVERIFY(until([&] { return clock.pendingCalls() == 2; })); // both loops asleep
    // Advancing wakes sleeps that have already begun, hence the wait for two of them before each
    // step. w.now is not moved, yet the rounds still send their requests, so the loop is not held
    // back by the 3 s interval.
    clock.advance(30000ms);
    QVERIFY(until([&] { return w.f.count("GET", "/api/changes") == 2; }));
    QVERIFY(until([&] { return !AppStores::of(m).changeWatch().freshBusy(); })); // else the next check is skipped
    QVERIFY(until([&] { return clock.pendingCalls() == 2; })); // the answer read and the loop asleep again
    clock.advance(30000ms);
    // After 60 s in total the change loop has gone round twice and the notices loop once: 1 + 2 =
    // 3 change reads and 1 + 1 = 2 version reads.
    QVERIFY(until([&] { return w.f.count("GET", "/api/changes") == 3 && w.f.count("GET", "/api/app/min-version") == 2; }));

    // The phase leaves ready: both loops end at their sleep.
    QVERIFY(until([&] { return clock.pendingCalls() == 2; }));
    AppModelTest::setPhase(m, Phase::entering);
    // Long enough for four more change rounds and two more version rounds, had the loops gone on.
    clock.advance(120000ms);
    settle();
    QCOMPARE(w.f.count("GET", "/api/changes"), 3);
    QCOMPARE(w.f.count("GET", "/api/app/min-version"), 2);

    // Back in ready with the window active: they start again, the mailbox once more.
    AppModelTest::setPhase(m, Phase::ready);
    QVERIFY(until([&] { return w.f.count("GET", "/api/changes") == 4 && w.f.count("GET", "/api/expenses/mailbox") == 2; }));
    // An inactive window stops the loops even though the phase is still ready; both conditions are
    // needed.
    AppStores::of(m).changeWatch().setWindowActive(false);
    clock.advance(120000ms);
    settle();
    QCOMPARE(w.f.count("GET", "/api/changes"), 4);
}

void TestAppModelWatch::supportRequests()
{
    FakeClock clock;
    Watched w;
    QVERIFY(w.start());
    AppModel &m = *w.m;
    w.f.server.on("GET", "/api/support-view",
                  json(R"({"ask":{"id":"s1","by":"נועה"},"active":{"id":"v1","endsAt":"2025-03-01T01:00:00Z"}})"));
    // Started directly, without an active window, so the change loop is not running and one
    // pending sleep is enough to wait for.
    auto loop = AppStores::of(m).notices().watchNotices();
    // The loop's wait has begun (its reads are over), so that moving the clock wakes it.
    const auto asleep = [&] { return until([&] { return clock.pendingCalls() > 0; }); };
    QVERIFY(until([&] { return AppStores::of(m).support().supportAsk().has_value(); }));
    QCOMPARE(AppStores::of(m).support().supportAsk()->by, QStringLiteral("נועה"));
    QCOMPARE(AppStores::of(m).support().supportActive()->id, QStringLiteral("v1"));
    QCOMPARE(AppStores::of(m).notices().minVersion(), std::optional<MinVersion>(MinVersion{QStringLiteral("2.0"), QStringLiteral("nudge")}));
    // Clears the shown request only. The store must still remember s1, since the server goes on
    // reporting it.
    AppStores::of(m).support().setSupportAsk(std::nullopt); // put aside by the user
    QVERIFY(asleep());
    clock.advance(60000ms);
    QVERIFY(until([&] { return w.f.count("GET", "/api/support-view") == 2; }));
    // The request has been counted, but its answer may still be unread. Checking at once could
    // miss a wrongly returned s1.
    settle();
    QVERIFY(!AppStores::of(m).support().supportAsk()); // the same request is not shown again
    w.f.server.on("GET", "/api/support-view", json(R"({"ask":{"id":"s2"}})"));
    QVERIFY(asleep());
    clock.advance(60000ms);
    QVERIFY(until([&] { return AppStores::of(m).support().supportAsk() && AppStores::of(m).support().supportAsk()->id == QLatin1String("s2"); }));
    // The new answer names no active view, so v1 is dropped in the same read that brings s2.
    QVERIFY(!AppStores::of(m).support().supportActive());
    w.f.server.on("GET", "/api/support-view", json("{}"));
    QVERIFY(asleep());
    clock.advance(60000ms);
    QVERIFY(until([&] { return !AppStores::of(m).support().supportAsk(); })); // none pending: cleared, answered or not
    // The loop does not end by itself. It is cancelled and waited for here, before the store and
    // the clock it uses are destroyed.
    loop.cancel();
    QVERIFY(outcomeOf(std::move(loop)) == QLatin1String("cancelled"));
}

void TestAppModelWatch::noticesAreThrottled()
{
    FakeClock clock;
    Watched w;
    QVERIFY(w.start());
    AppModel &m = *w.m;
    AlertsOpened opened;
    opened.all = 1;
    AppStores::of(m).alerts().setAlertsOpened(opened);
    w.f.server.on("GET", "/api/pelvo-notices",
                  json(R"({"notices":[{"id":"n1","body":"חדש","at":"2025-02-28T10:00:00Z"}]})"));
    auto loop = AppStores::of(m).notices().watchNotices();
    QVERIFY(until([&] { return AppStores::of(m).notices().pelvoNotices().size() == 1; }));
    // The stamp comes from the wall clock, so the throttle below is measured on w.now and not on
    // the loop's sleeps.
    QCOMPARE(AppStores::of(m).notices().pelvoNoticesAt(), w.now);
    QCOMPARE(AppStores::of(m).alerts().alerts(), 1); // unopened notice
    for (int i = 0; i < 5; ++i) {
        // Each minute once the loop has read its answers and gone to sleep again.
        QVERIFY(TestClock::waiting(clock, 60000ms));
        // Moved before the fake clock, because advancing that one wakes the loop, which then reads
        // the wall time.
        w.now += 60000;
        clock.advance(60000ms);
        // The support view is read every round and so counts the rounds: the first made 1 before
        // this loop, so i = 0 expects 2 and i = 4 expects 6.
        QVERIFY(until([&] { return w.f.count("GET", "/api/support-view") == i + 2; }));
    }
    QVERIFY(TestClock::waiting(clock, 60000ms));
    // Five steps of 60 s make exactly 300 s, and the limit must be passed, not just reached. The
    // sixth step, at 360 s, brings the second read.
    QCOMPARE(w.f.count("GET", "/api/pelvo-notices"), 1); // 300 s are not more than 300 s
    w.now += 60000;
    clock.advance(60000ms);
    QVERIFY(until([&] { return w.f.count("GET", "/api/pelvo-notices") == 2; }));
    loop.cancel();
    outcomeOf(std::move(loop));
}

void TestAppModelWatch::outsideReadyOnlyVersion()
{
    Watched w;
    QVERIFY(w.start());
    AppModel &m = *w.m;
    SupportView active;
    active.id = QStringLiteral("v1");
    // Left over from an earlier ready phase, to show that the loop does not keep it outside ready.
    AppStores::of(m).support().setSupportActive(active);
    AppModelTest::setMe(m, std::nullopt);
    AppModelTest::setPhase(m, Phase::pickBusiness);
    auto loop = AppStores::of(m).notices().watchNotices();
    QVERIFY(until([&] { return AppStores::of(m).notices().minVersion().has_value(); }));
    // Cleared without asking the server, as the count of 0 support reads below confirms.
    QVERIFY(until([&] { return !AppStores::of(m).support().supportActive(); }));
    settle();
    QCOMPARE(w.f.count("GET", "/api/support-view"), 0);
    QCOMPARE(w.f.count("GET", "/api/me"), 0); // no user loaded: not read
    loop.cancel();
    outcomeOf(std::move(loop));
}

void TestAppModelWatch::answeringSupport()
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
    // The request disappears at the press, before the server has replied.
    QVERIFY(!AppStores::of(m).support().supportAsk());
    QVERIFY(until([&] { return w.f.count("GET", "/api/support-view") == 1; })); // read again after the answer
    // Read without a further wait: the toast must be up by the time the support view is read
    // again.
    QCOMPARE(toastText(m), QStringLiteral("התמיכה יכולה לצפות עכשיו, 30 דקות"));
    QCOMPARE(w.f.server.requestsTo("POST", "/api/support-view/s1/answer").first().body, QByteArray(R"({"yes":true})"));

    AppStores::of(m).support().stopSupportView(); // nothing running: nothing to stop
    settle();
    QCOMPARE(w.f.count("POST", "/api/support-view/v1/stop"), 0);
    SupportView active;
    active.id = QStringLiteral("v1");
    AppStores::of(m).support().setSupportActive(active);
    AppStores::of(m).support().stopSupportView();
    // Cleared at once, like the request above. The refusal that follows shows the server's own
    // text as a toast.
    QVERIFY(!AppStores::of(m).support().supportActive());
    QVERIFY(until([&] { return toastText(m) == QStringLiteral("הצפייה כבר הסתיימה"); }));
}

void TestAppModelWatch::closingNotice()
{
    Watched w;
    QVERIFY(w.start());
    AppModel &m = *w.m;
    w.f.server.on("POST", "/api/pelvo-notices/n1/close", ScriptedReply::error(500, QStringLiteral("down"), QStringLiteral("לא נסגר")));
    PelvoNotice a;
    a.id = QStringLiteral("n1");
    PelvoNotice b;
    b.id = QStringLiteral("n2");
    AlertsOpened opened;
    opened.all = 1;
    AppStores::of(m).alerts().setAlertsOpened(opened);
    // n1 stands in the list twice on purpose, so closing it has to remove every entry with that id
    // and not just the first.
    AppStores::of(m).notices().setPelvoNotices({a, b, a});
    AppStores::of(m).alerts().recountAlerts();
    QCOMPARE(AppStores::of(m).alerts().alerts(), 3);
    AppStores::of(m).notices().closePelvoNotice(QStringLiteral("n1"));
    QCOMPARE(AppStores::of(m).notices().pelvoNotices(), QList<PelvoNotice>{b});
    // The count falls from 3 to 1 without a call to recountAlerts here, so closing a notice
    // recounts by itself.
    QCOMPARE(AppStores::of(m).alerts().alerts(), 1);
    QVERIFY(until([&] { return toastText(m) == QStringLiteral("לא נסגר"); }));
    QCOMPARE(AppStores::of(m).notices().pelvoNotices(), QList<PelvoNotice>{b}); // not put back
}

void TestAppModelWatch::noticeLinks_data()
{
    QTest::addColumn<QString>("link");
    // An empty value in this column means that nothing may be opened.
    QTest::addColumn<QString>("opened");
    QTest::newRow("a web address") << "https://example.com/x" << "https://example.com/x";
    QTest::newRow("plain http") << "http://example.com" << "";
    QTest::newRow("https without a host") << "https:///etc/passwd" << "";
    QTest::newRow("a path on a plain http server") << "/help/vat" << "";
    QTest::newRow("another scheme") << "javascript:alert(1)" << "";
    QTest::newRow("a file") << "file:///etc/passwd" << "";
}

void TestAppModelWatch::noticeLinks()
{
    QFETCH(QString, link);
    QFETCH(QString, opened);
    Watched w;
    QVERIFY(w.start());
    // The test server speaks plain http, so a path resolved against it is refused. Paths on an
    // https server are covered by noticeLinkRule.
    w.f.prefs->setText(QStringLiteral("server"), w.f.server.baseUrl() + QStringLiteral("/"));
    AppStores::of(*w.m).notices().openNoticeLink(link);
    // No call to the browser is turned into an empty string, so one comparison serves both the
    // opened and the refused rows.
    QCOMPARE(w.f.platform->openedInBrowser.isEmpty() ? QString() : w.f.platform->openedInBrowser.first().toString(), opened);
}

void TestAppModelWatch::noticeLinkRule_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("opened");
    const QString server = QStringLiteral("https://api.pelvo.example/");
    QTest::newRow("a path on the server") << "/help/vat" << server << "https://api.pelvo.example/help/vat";
    // Joined with exactly one slash, whether or not the server address ends in one.
    QTest::newRow("a path, server without its slash") << "/help" << "https://api.pelvo.example" << "https://api.pelvo.example/help";
    // Resolved as a relative URL, a leading double slash would name another host. Here the text is
    // appended to the server address, so the host stays the server's.
    QTest::newRow("a double slash stays on the server") << "//evil.example/x" << server
                                                        << "https://api.pelvo.example//evil.example/x";
    QTest::newRow("a path on a plain http server") << "/help/vat" << "http://api.pelvo.example/" << "";
    QTest::newRow("a path with no server") << "/help/vat" << "" << "";
    QTest::newRow("a web address") << "https://example.com/x?a=1#b" << server << "https://example.com/x?a=1#b";
    // QUrl writes the scheme in lower case, so the opened address differs from the link as typed.
    QTest::newRow("scheme in capitals") << "HTTPS://example.com/x" << server << "https://example.com/x";
    QTest::newRow("spaces around") << "  https://example.com/x " << server << "https://example.com/x";
    QTest::newRow("plain http") << "http://example.com/x" << server << "";
    QTest::newRow("https without a host") << "https:///x" << server << "";
    QTest::newRow("https and a colon only") << "https:" << server << "";
    // Without a leading slash this is not taken as a path on the server, and no https is added in
    // front, so nothing is opened. The relative path in the next row fails the same way.
    QTest::newRow("no scheme") << "example.com/x" << server << "";
    QTest::newRow("a relative path") << "help/vat" << server << "";
    QTest::newRow("a script") << "javascript:alert(1)" << server << "";
    QTest::newRow("a file") << "file:///etc/passwd" << server << "";
    QTest::newRow("a mail address") << "mailto:a@example.com" << server << "";
    // The space makes the host invalid, so the address is refused and not repaired.
    QTest::newRow("a broken address") << "https://exa mple.com/" << server << "";
    QTest::newRow("nothing") << "" << server << "";
}

// The rule alone, over the links and server addresses the loopback server cannot be.
void TestAppModelWatch::noticeLinkRule()
{
    QFETCH(QString, link);
    QFETCH(QString, server);
    QFETCH(QString, opened);
    // A static function of the link and the server address, so this case needs no store, server or
    // clock. No value means refused and is compared as an empty string.
    const std::optional<QUrl> url = NoticesStore::noticeLinkUrl(link, server);
    QCOMPARE(url ? url->toString() : QString(), opened);
}

PELVO_TEST_GUILESS_MAIN(TestAppModelWatch)
#include "tst_appmodel_watch.moc"
