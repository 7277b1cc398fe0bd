// One full redraw of the home screen over the demo business on the loopback test
// server: the figures worked out again from the first page of documents, the cards
// given what they show, laid out and the whole page painted once by its shown
// window through its backing store, as the user sees it, on the offscreen
// platform. Each redraw switches the overview between two states whose figures
// differ (the last 12 months before VAT, the last 3 with VAT) through the home's
// own setters, so the tiles, the chart and the main clients change every time.
// Goal: within one 16 ms frame; the verdict is printed as that time over the frame.
// And the home screen of a large business, 10,000 documents and 10,000 clients,
// to its painted frame (openToFrame, bench/AnswerToFrame.h), opened from the
// recent answers and, as the session's first opening, from its requests to the
// test server: the main thread is never busy longer than a frame on the way.
// Beside each opening's time, where it went (HomeSplit): when the model held
// its documents and its clients, and the page's rebuild and paint.
// And that large home redrawn for other choices of the overview, within a frame.
#include "Core/ui/home/HomeModel.h"
#include "Desktop/App/AppStyle.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/TextWarmUp.h"
#include "Desktop/App/StartFaces.h"
#include "Desktop/Home/MHome.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Screens/MRouter.h"
#include "AnswerToFrame.h"
#include "ProgramStart.h"
#include "BenchApp.h"
#include "ShownWindow.h"
#include "TimeGoals.h"
#include "core/ui/AppModelTestSupport.h"
#include "core/ui/LargeLists.h"
#include "Core/ui/business/BusinessStore.h"

#include <QApplication>
#include <QImage>
#include <QLayout>

#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// Each iteration switches the shown home between two states of the overview's
// choices whose figures differ, and lays out and paints the page once through its
// shown window, as the event loop would after the click.
void redrawForChoices(MHome &home, benchmark::State &state)
{
    if (!showWindow(home, state))
        return;
    PaintCount painted;
    home.installEventFilter(&painted);
    bool second = false;
    for (auto _ : state) {
        second = !second;
        home.setPeriod(second ? 3 : 12);
        home.setWithVat(second);
        home.rebuildNow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        home.repaint(); // the whole page, once, into the window's backing store
        // What the event loop does after a frame: the replaced pieces go, and the
        // events posted meanwhile are delivered (left queued, they pile up and every
        // later post searches them).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
    }
    if (painted.count < state.iterations())
        state.SkipWithError("the page was not painted every time");
    state.counters["documents"] = double(home.model().docs()->size());
}

void BM_HomeRedraw(benchmark::State &state)
{
    ModelTest::Fixture f;
    if (!f.startDemo()) {
        state.SkipWithError("no demo server");
        return;
    }
    AppModel &app = f.make();
    if (!ModelTest::outcomeOf(app.demoLogin()).isEmpty()
        || !ModelTest::until([&] { return app.phase() == Phase::ready && BusinessStore::of(app).business(); })) {
        state.SkipWithError("no demo sign-in");
        return;
    }
    MRouter router;
    MHome home(app, router);
    home.resize(1200, 1900);
    home.show();
    if (!ModelTest::until([&] { return home.model().docs() && home.model().clientList(); })) {
        state.SkipWithError("no documents");
        return;
    }
    redrawForChoices(home, state);
}
BENCHMARK(BM_HomeRedraw)->Unit(benchmark::kMillisecond);

constexpr int LARGE = 10000;

// {"<key>":[row(0),…],"more":false,"next":""} of LARGE rows.
QByteArray largeAnswer(const char *key, const std::function<QByteArray(const QByteArray &n, int i)> &row)
{
    return ModelTest::listAnswer(key, LARGE, [&row](int i) { return row(QByteArray::number(i), i); },
                                 R"(,"more":false,"next":"")");
}

// The loopback test server answers the home's documents (10,000, over two years)
// and its clients (10,000) as a large business's.
void serveLargeHome(ModelTest::Fixture &f)
{
    const QDate today = QDate::currentDate();
    f.server.on("GET", "/api/documents",
                ScriptedReply::json(200, largeAnswer("documents", [&](const QByteArray &n, int i) -> QByteArray {
                    const QByteArray k = QByteArray::number((i * 7919) % LARGE);
                    return R"({"id":"d)" + n + R"(","type":"tax_invoice","status":"issued","number":)" + k
                           + R"(,"issueDate":")" + today.addDays(-(i % 730)).toString(Qt::ISODate).toLatin1()
                           + R"(","clientId":"c)" + QByteArray::number(i % 500) + R"(","clientName":"לקוח )" + k
                           + R"(","currency":"ILS","total":")" + QByteArray::number(100 + (i * 37) % 20000)
                           + R"(.50","paidTotal":"0"})";
                })));
    f.server.on("GET", "/api/clients?status=all",
                ScriptedReply::json(200, largeAnswer("clients", [](const QByteArray &n, int) -> QByteArray {
                    return R"({"id":"c)" + n + R"(","name":"לקוח )" + n + R"(","status":"active","email":"c)" + n
                           + R"(@example.com"})";
                })));
}

// Where an opening's time went, medians over the iterations in ms: the model
// holding its documents (with their board) and its clients, from the opening's
// start, and the page's rebuild from them and its paint, each its own.
struct HomeSplit
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point opened;
    std::vector<double> docs, clients, rebuild, paint;

    static double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
    double since() const { return ms(Clock::now() - opened); }
    void report(benchmark::State &state) const
    {
        const auto put = [&state](const char *name, const std::vector<double> &values) {
            if (!values.empty())
                state.counters[name] = MedianReporter::medianOf(values);
        };
        put("docs_ms", docs);
        put("clients_ms", clients);
        put("rebuild_ms", rebuild);
        put("paint_ms", paint);
    }
};

// A new home screen each iteration to its painted frame (openToFrame): ready
// once it holds its documents and clients; `after` runs untimed once it is closed.
template<class After>
void homeToFrame(benchmark::State &state, AppModel &app, const std::string &key, After after)
{
    MRouter router;
    QImage frame = windowFrame(QSize(1200, 1900));
    std::unique_ptr<MHome> home;
    bool came = false; // a list came after the screen was made: its redraw may still be queued
    HomeSplit split;
    double docsAt = 0;
    double clientsAt = 0;
    openToFrame(
        state, key,
        [&] {
            split.opened = HomeSplit::Clock::now();
            home = std::make_unique<MHome>(app, router);
            home->resize(frame.size());
            came = false;
            docsAt = clientsAt = 0;
            QObject::connect(&home->model(), &HomeModel::docsChanged, home.get(), [&] {
                came = true;
                docsAt = split.since();
            });
            QObject::connect(&home->model(), &HomeModel::clientListChanged, home.get(), [&] {
                came = true;
                clientsAt = split.since();
            });
        },
        [&] { return home->model().docs() && home->model().clientList(); },
        [&] {
            const HomeSplit::Clock::time_point ready = HomeSplit::Clock::now();
            if (came)
                home->rebuildNow(); // drawn from the lists, at the latest here
            const HomeSplit::Clock::time_point rebuilt = HomeSplit::Clock::now();
            paintPage(*home, &frame);
            split.docs.push_back(docsAt);
            split.clients.push_back(clientsAt);
            split.rebuild.push_back(HomeSplit::ms(rebuilt - ready));
            split.paint.push_back(HomeSplit::ms(HomeSplit::Clock::now() - rebuilt));
            return home->model().docs()->size();
        },
        [&] {
            closePage(home);
            ModelTest::settle();
            after();
        });
    split.report(state);
}

// A new home screen each iteration, its documents and clients in the recent
// answers (its own fresh reads go out as it opens, as in the program).
void BM_HomeOpenToFrame(benchmark::State &state)
{
    ModelTest::Fixture f;
    AppModel *signedIn = benchSignedIn(f, state);
    if (!signedIn)
        return;
    AppModel &app = *signedIn;
    serveLargeHome(f);
    {
        MRouter router;
        auto first = std::make_unique<MHome>(app, router);
        if (!ModelTest::until([&] { return first->model().docs() && first->model().clientList(); })
            || !f.server.waitForIdle()) {
            state.SkipWithError("no documents");
            return;
        }
        ModelTest::settle(); // the answers are remembered from here on
        closePage(first);
    }
    homeToFrame(state, app, "home", [] {});
}
BENCHMARK(BM_HomeOpenToFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// Signed in to a large business whose home the loopback test server answers
// (serveLargeHome), the sign-in's own reads ended; null (the run skipped) else.
AppModel *largeHomeSignedIn(ModelTest::Fixture &f, benchmark::State &state)
{
    AppModel *signedIn = benchSignedIn(f, state);
    if (!signedIn)
        return nullptr;
    serveLargeHome(f);
    if (!ModelTest::settle()) {
        state.SkipWithError("the sign-in's reads did not end");
        return nullptr;
    }
    return signedIn;
}

// The session's first opening of the home, as each iteration's: its documents and
// clients not remembered, so its reads ask the loopback test server for them, and
// the wire, the inflating, the parse and the decoding in the pool, the model and
// the page are all in the time. The server's log tells that each opening read
// the documents and the clients once.
void BM_HomeFreshToFrame(benchmark::State &state)
{
    ModelTest::Fixture f;
    AppModel *signedIn = largeHomeSignedIn(f, state);
    if (!signedIn)
        return;
    f.http->forgetAll();
    const auto reads = [&f] {
        return std::pair(f.server.requestsTo("GET", "/api/documents").size(),
                         f.server.requestsTo("GET", "/api/clients?status=all").size());
    };
    const auto before = reads();
    homeToFrame(state, *signedIn, "homeFresh", [&f] {
        f.http->forgetAll(); // the next opening is a first one too
    });
    const auto after = reads();
    state.counters["documents_requests"] = double(after.first - before.first);
    if (after.first - before.first != qsizetype(state.iterations())
        || after.second - before.second != qsizetype(state.iterations())) {
        state.SkipWithError("an opening did not read the documents and the clients once each");
        answerFrameTimes().erase("homeFresh"); // no verdict from the requests for what did not go through them
    }
}
BENCHMARK(BM_HomeFreshToFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The overview's choices changed on the home of a large business (10,000
// documents and clients, from its requests): what the main thread does between
// the click and the painted page, the figures of the new choices worked out
// there, the page laid out and painted once by its shown window. Each iteration
// switches between two states whose figures differ, as BM_HomeRedraw does.
void BM_HomeLargeChoice(benchmark::State &state)
{
    ModelTest::Fixture f;
    AppModel *signedIn = largeHomeSignedIn(f, state);
    if (!signedIn)
        return;
    MRouter router;
    MHome home(*signedIn, router);
    home.resize(1200, 1900);
    home.show();
    if (!ModelTest::until([&] {
            return home.model().docs() && home.model().docs()->size() == LARGE && home.model().clientList()
                   && !home.model().loading();
        })) {
        state.SkipWithError("no documents");
        return;
    }
    redrawForChoices(home, state);
}
BENCHMARK(BM_HomeLargeChoice)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(new AppStyle); // as the program does
    RubikFont::registerFont();
    Kit::useInterfaceFont(); // as the program's start does
    TextWarmUp::alsoFor(startFaces()); // as the program's start does
    const ProgramStart start; // its window painted, then its warm-ups run as the program runs them
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimeGoals goals({{"BM_HomeRedraw", "a full redraw of the home screen over the demo business"},
                     {"BM_HomeLargeChoice",
                      "the overview's months and VAT changed on the home of 10,000 documents and clients"}});
    benchmark::RunSpecifiedBenchmarks(&goals);
    printAnswerVerdict("the home screen of 10,000 documents and clients", "home", 0.016, "from the recent answers",
                       "^BM_HomeOpenToFrame/");
    printAnswerVerdict("the home screen of 10,000 documents and clients", "homeFresh", 0.016,
                       "from its requests to the test server", "^BM_HomeFreshToFrame/");
    benchmark::Shutdown();
    return 0;
}
