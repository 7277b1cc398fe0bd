#pragma once

// What the application-model tests share: a store over a real transport talking
// to the loopback test server (scripted, or serving the demo business), a
// platform whose browser sessions the test answers, and waits on the store's
// signals and fields.

#include "Core/Clock.h"
#include "Core/Decimal.h"
#include "Core/Deferred.h"
#include "Core/Task.h"
#include "Core/ThreadPool.h"
#include "Core/UserDefaults.h"
#include "Core/data/BankLockStore.h"
#include "Core/data/ApiCore.h"
#include "Core/data/Http.h"
#include "Core/data/Measure.h"
#include "Core/data/records/Intake.h"
#include "Core/data/SecretStore.h"
#include "Core/data/SessionStore.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/AppPlatform.h"
#include "Core/ui/AppServices.h"
#include "tests/DemoCalendar.h"
#include "tests/core/ui/AnsweredTexts.h"
#include "tests/server/DemoService.h"
#include "tests/server/TestServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

Q_DECLARE_METATYPE(MailItem)

namespace ModelTest {

// The note a session that the server ended leaves on the sign-in screen.
inline const QString EXPIRED_NOTE = QStringLiteral("תוקף הכניסה פג. יש להיכנס מחדש.");

// A browser that the test drives: each session is recorded and answered by
// `answer` at once when set, else left open until finish() is called.
class FakePlatform : public AppPlatform
{
public:
    QList<QUrl> opened;
    QList<QString> schemes;
    QList<QUrl> openedInBrowser;
    std::function<std::optional<QUrl>(const QUrl &)> answer;

    Task<std::optional<QUrl>> webAuth(QUrl url, QString callbackScheme) override
    {
        opened.append(url);
        schemes.append(callbackScheme);
        if (answer)
            co_return answer(url);
        Deferred<std::optional<QUrl>> back;
        open = back;
        // A cancelled caller stops waiting for the browser, as the desktop's does.
        auto stop = Async::onCancel([back] { back.complete(std::nullopt); });
        std::optional<QUrl> result = co_await back.get();
        co_return result;
    }

    void openUrl(const QUrl &url) override { openedInBrowser.append(url); }

    // Ends the open session with the callback (or nothing).
    bool finish(std::optional<QUrl> callback)
    {
        if (!open)
            return false;
        auto back = *open;
        open.reset();
        return back.complete(std::move(callback));
    }
    bool sessionOpen() const { return open.has_value(); }

    // The value of a query item of the last address opened.
    QString lastItem(const QString &name) const
    {
        return opened.isEmpty() ? QString() : QUrlQuery(opened.last()).queryItemValue(name, QUrl::FullyDecoded);
    }

private:
    std::optional<Deferred<std::optional<QUrl>>> open;
};

// A usage sink that keeps what it is told.
class RecordingSink : public MeasureSink
{
public:
    QStringList events;
    void logEvent(const QString &name, const QMap<QString, QString> &parameters) override
    {
        events.append(name + u':' + parameters.value(QStringLiteral("method")));
    }
    void stopCollecting() override {}
    void setUserId(const QString &) override {}
    void setUserProperty(const QString &, const QString &) override {}
};

// The services of one store over the test server; the store is made by make().
struct Fixture
{
    DemoService demo; // installed by startDemo(); outlives the server
    TestServer server;
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    std::shared_ptr<MemoryUserDefaults> prefs = std::make_shared<MemoryUserDefaults>();
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    std::unique_ptr<SessionStore> store;
    // The session cookie's name: "sid" in the scripted answers, the demo's own
    // with startDemo().
    QString sessionCookie = QStringLiteral("sid");
    std::unique_ptr<Http> http;
    AnsweredTexts::Watched watched; // what a screen test takes for data
    std::unique_ptr<ApiCore> api;
    std::unique_ptr<Measure> measure;
    std::unique_ptr<BankLockStore> bankLock;
    std::unique_ptr<FakePlatform> platform = std::make_unique<FakePlatform>();
    // Whoever drops the store (the fixture as it goes, or a test that replaces it
    // with reset()) runs its shutdown step first: its work, and what screens let go,
    // ends while the services it uses exist.
    struct ShutDown
    {
        void operator()(AppModel *app) const
        {
            // The program gives its work 30 s on quitting; a test gives it until a hang.
            if (!app->shutdown(std::chrono::milliseconds(Hang::MS)))
                Hang::report("the application model's work did not end", Hang::MS, HANG_HERE);
            delete app;
        }
    };
    std::unique_ptr<AppModel, ShutDown> model; // last: goes first

    bool start()
    {
        if (!server.start())
            return false;
        prefs->setText(QStringLiteral("server"), server.baseUrl());
        store = std::make_unique<SessionStore>(QStringLiteral("https://prod.example"), secrets, prefs);
        http = std::make_unique<Http>(*store, QStringLiteral("PelvoTest/1.0 (Linux)"), sessionCookie);
        // The demo builds years of books for some answers: under the sanitizers on a
        // busy machine one may take longer than the program's minute without progress,
        // and a test takes that for a hang only at the tests' own deadline.
        http->setTransferTimeout(std::chrono::milliseconds(Hang::MS));
        watched = AnsweredTexts::Watched(*http);
        api = std::make_unique<ApiCore>(*http);
        measure = std::make_unique<Measure>(sink, *store);
        bankLock = std::make_unique<BankLockStore>(secrets, *prefs);
        return true;
    }

    bool startDemo()
    {
        demo.install(server);
        sessionCookie = QString::fromLatin1(DemoService::SESSION_COOKIE);
        return start();
    }

    // A session cookie as a sign-in would have left it.
    void signedIn() { store->setCookie(QStringLiteral("sid=s1")); }

    AppModel &make()
    {
        model.reset(new AppModel(AppModel::Services{*store, *api, *measure, *platform, *bankLock}));
        return *model;
    }

    int count(const QByteArray &method, const QByteArray &pattern) const
    {
        return int(server.requestsTo(method, pattern).size());
    }
};

// Runs the event loop until the condition holds. False only when it still does not
// after the hang deadline, told on the error stream with the caller's line.
inline bool until(const std::function<bool()> &condition, int timeoutMs = Hang::MS,
                  Hang::Where where = HANG_HERE)
{
    return TestServer::waitUntil(condition, timeoutMs, where);
}

// Runs what is already on its way to its end, for a test that then shows what
// did not happen: in rounds, the queued work (the tasks' resumptions, posted events,
// what was let go with deleteLater), then every live test server until it is idle
// and every reply of the transport is taken or owed by a server that holds it (an
// answer read by the network layer's thread and not yet by the main thread is on
// its way; TestServer::countClientReplies), until a round finds nothing to run, no
// new request and no reply started or taken. It waits for no timer of
// the program's own: a debounce or a delayed retry that has not fired is not on its
// way yet, so a test that wants it waits for the thing itself (until(), QTRY_*, the
// server's request count). False, with a warning, when the work does not come to
// rest within a generous deadline (something keeps asking).
inline bool settle()
{
    constexpr int DEADLINE_MS = Hang::MS;
    const QDeadlineTimer deadline(DEADLINE_MS);
    qsizetype seen = -1;
    for (;;) {
        const qsizetype repliesBefore = Http::repliesInFlight();
        bool ran = Async::drain();
        // A job in the pool (an answer being parsed, a file read) is on its way too:
        // its result arrives as an event when it ends.
        while (Async::jobsInPool() > 0 && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
            ran = true;
        }
        ran = Async::drain() || ran;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (!TestServer::waitAllIdle(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
            qWarning("settle: the test servers did not come to rest within %d s: a hang", DEADLINE_MS / 1000);
            return false;
        }
        ran = Async::drain() || ran || Http::repliesInFlight() != repliesBefore;
        const qsizetype requests = TestServer::allRequestCount();
        if (!ran && requests == seen)
            return true;
        seen = requests;
        if (deadline.hasExpired()) {
            qWarning("settle: the queued work did not come to rest within %d s: a hang", DEADLINE_MS / 1000);
            return false;
        }
    }
}

// A save's answer that is there at once, for a test that plays the save panel of
// a store's download (the stores await whether the file was saved).
inline Task<bool> savedNow(bool saved)
{
    co_return saved;
}

// The answer when the page that asked went with its panel open: the wait is
// cancelled.
inline Task<bool> saveAbandoned()
{
    throw CancelledError();
    co_return false;
}

inline JObj parsed(const QByteArray &json)
{
    return *JsonParser::parse(json).asObj();
}

inline void useMemoryDefaults()
{
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
}

// The test server with an application model over it (memory defaults, nobody
// signed in): what a store's or a screen model's test starts from.
struct AppFixture
{
    Fixture f;
    AppModel *app = nullptr;

    bool start()
    {
        useMemoryDefaults();
        if (!f.start())
            return false;
        app = &f.make();
        return true;
    }
};

// Runs a task of the store to its end; the error's code, or "" on success.
template<class T>
QString outcomeOf(Task<T> task)
{
    try {
        Async::waitFor(std::move(task));
        return QString();
    } catch (const ApiException &e) {
        return e.code.isEmpty() ? QStringLiteral("error") : e.code;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

// A model signed in to the demo and working in its first business.
inline AppModel *signedInDemo(Fixture &f)
{
    AppModel &m = f.make();
    if (!outcomeOf(m.demoLogin()).isEmpty())
        return nullptr;
    const bool ready = until([&] { return m.phase() == Phase::ready && BusinessStore::of(m).business() && !m.businesses().isEmpty(); });
    return ready ? &m : nullptr;
}

inline AppModel *readyDemo(Fixture &f)
{
    return f.startDemo() ? signedInDemo(f) : nullptr;
}

// readyDemo with the program talking to the demo through a relay in front of it
// (tests/server/CutRelay.h), there from the sign-in on: the session's cookies
// are bound to the address they were set for.
template<class Relay>
AppModel *readyDemoThrough(Fixture &f, Relay &relay)
{
    if (!f.startDemo() || !relay.start(f.server.port()))
        return nullptr;
    f.prefs->setText(QStringLiteral("server"), relay.baseUrl());
    return signedInDemo(f);
}

// A walk's case against the demo on a pinned day: the calendar pinned before the
// demo dates its books, then a fixture of its own. At the case's end the server goes
// idle and the program settles and goes, and the calendar is the machine's again;
// false when the server did not go idle.
inline void beginDemoCase(std::unique_ptr<Fixture> &f, const QDateTime &day)
{
    DemoCalendar::set(day);
    f = std::make_unique<Fixture>();
}

inline bool endDemoCase(std::unique_ptr<Fixture> &f, AppModel *&app)
{
    const bool idle = !f || f->server.waitForIdle();
    settle();
    f.reset();
    app = nullptr;
    DemoCalendar::clear();
    return idle;
}

// An amount as a walk compares it: its digits without trailing zeros.
inline QString plainAmount(const Decimal &d)
{
    return d.normalized().toString();
}

// A model signed in to the demo, then working in another of its businesses once
// the switch's reads are answered; null when either does not come.
inline AppModel *switchedDemo(Fixture &f, AppModel *m, const QString &business)
{
    if (!m)
        return nullptr;
    if (BusinessStore::of(*m).business()->id != business)
        BusinessStore::of(*m).switchBusiness(business);
    if (!until([&] { return m->phase() == Phase::ready && BusinessStore::of(*m).business() && BusinessStore::of(*m).business()->id == business; }))
        return nullptr;
    if (!f.server.waitForIdle())
        return nullptr;
    settle();
    return m;
}

// readyDemo, then working in another of the demo's businesses.
inline AppModel *readyDemoIn(Fixture &f, const QString &business)
{
    return switchedDemo(f, readyDemo(f), business);
}

// readyDemoThrough, then working in another of the demo's businesses.
template<class Relay>
AppModel *readyDemoThroughIn(Fixture &f, Relay &relay, const QString &business)
{
    return switchedDemo(f, readyDemoThrough(f, relay), business);
}

// The text of the toast shown, "<none>" without one.
inline QString toastText(const AppModel &m)
{
    return m.toast() ? m.toast()->text : QStringLiteral("<none>");
}

inline bool toastIs(const AppModel &m, const QString &text)
{
    return m.toast() && m.toast()->text == text;
}

// The toast of a switch to the demo's studio, its first business: of a write the
// switch overtook, the one thing the business then open is told.
inline const QString STUDIO_SWITCHED = QStringLiteral("עברת לעסק סטודיו הדגמה");

// Switches to the demo's studio while a write of the business open waits, then waits
// until the studio is open, its switch told and the server idle; `gone` runs once
// the business left has closed (its page going, the write going on). False when
// any of it does not come.
inline bool switchedToStudio(Fixture &f, AppModel &m, const std::function<void()> &gone = {})
{
    const std::optional<QString> left = BusinessStore::of(m).openBusinessId();
    const QString studio = QString::fromLatin1(DemoService::FIRST_BUSINESS);
    BusinessStore::of(m).switchBusiness(studio);
    if (gone) {
        if (!until([&] { return BusinessStore::of(m).openBusinessId() != left; }))
            return false;
        gone();
    }
    if (!until([&] {
            return m.phase() == Phase::ready && BusinessStore::of(m).openBusinessId() == studio && toastIs(m, STUDIO_SWITCHED);
        }))
        return false;
    if (!f.server.waitForIdle())
        return false;
    settle();
    return true;
}

// The changes a model announces from its making on (AppChanges::changed).
class ChangeLog
{
public:
    explicit ChangeLog(AppModel &app)
    {
        QObject::connect(&AppChanges::of(app), &AppChanges::changed, &context, [this](const ApiChange &c) { seen.append(c); });
    }

    // The announcements that touched the root (everything touches every root).
    int count(QStringView root) const
    {
        return int(std::count_if(seen.cbegin(), seen.cend(), [root](const ApiChange &c) { return c.touches(root); }));
    }
    // The announcements of everything.
    int everything() const
    {
        return int(std::count_if(seen.cbegin(), seen.cend(), [](const ApiChange &c) { return c.isEverything(); }));
    }
    int total() const { return int(seen.size()); }

    QList<ApiChange> seen;

private:
    QObject context;
};

// A JSON answer of the test server.
inline ScriptedReply json(const QByteArray &text)
{
    return ScriptedReply::json(200, text);
}

// The user record of a signed-in user with a business.
inline QByteArray meJson(const QByteArray &businessId = "b1", const QByteArray &extra = {})
{
    return R"({"userId":"u1","email":"dana@example.com","businessId":")" + businessId
           + R"(","permissions":["documents.view","documents.draft","settings.business","payments.view","expenses.edit","ita.connect"],"hasPasskey":true)"
           + (extra.isEmpty() ? QByteArray() : "," + extra) + "}";
}

inline QByteArray businessJson(const QByteArray &id = "b1", const QByteArray &extra = {})
{
    return R"({"business":{"id":")" + id + R"(","legalName":"דנה לוי","tradeName":"סטודיו")"
           + (extra.isEmpty() ? QByteArray() : "," + extra) + "}}";
}

// Scripts the reads of opening business b1 (no design images, no suggestions).
inline void scriptOpening(TestServer &server, const QByteArray &me = meJson())
{
    server.on("GET", "/api/me", json(me));
    server.on("GET", "/api/business", json(businessJson()));
    server.on("GET", "/api/catalog", json(R"({"documentTypes":[{"key":"receipt","name":"קבלה"}],"vatRate":"18"})"));
    server.on("GET", "/api/businesses",
              json(R"({"businesses":[{"id":"b1","legalName":"דנה לוי","tradeName":"סטודיו","roleName":"בעלים"},{"id":"b2","legalName":"שני בע״מ","tradeName":""}],"inactive":[]})"));
    server.on("GET", "/api/design", json(R"({"design":{"template":"modern"}})"));
    server.on("GET", "/api/documents", json(R"({"documents":[]})"));
    server.on("GET", "/api/clients", json(R"({"clients":[]})"));
    server.on("GET", "/api/clients/recent", json(R"({"ids":[]})"));
    server.on("GET", "/api/business/suggestions", json(R"({"pending":false})"));
}

// A ready store in business b1 (tax number 000000018).
inline bool readyInB1(Fixture &f, const QByteArray &business = businessJson("b1", R"("taxId":"18","entityType":"osek_murshe","phone":"03-1","email":"b@x.co","address":{"city":"חיפה"})"))
{
    if (!f.start())
        return false;
    scriptOpening(f.server);
    f.server.on("GET", "/api/business", json(business));
    f.signedIn();
    AppModel &m = f.make();
    return until([&] { return m.phase() == Phase::ready; });
}

} // namespace ModelTest
