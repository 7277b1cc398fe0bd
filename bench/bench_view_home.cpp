// One full redraw of the home screen over the demo business on the loopback test
// server: the figures worked out again from the first page of documents, the cards
// given what they show, laid out and the whole page painted, on the offscreen
// platform. Each redraw switches the overview between two states whose figures
// differ (the last 12 months before VAT, the last 3 with VAT) through the home's
// own setters, so the tiles, the chart and the main clients change every time.
// Goal: within one 16 ms frame; the verdict is printed as that time over the frame.
#include "Core/ui/home/HomeModel.h"
#include "Desktop/App/AppStyle.h"
#include "Desktop/Home/MHome.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Screens/MRouter.h"
#include "TimeGoals.h"
#include "core/ui/AppModelTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QLayout>

#include <benchmark/benchmark.h>

namespace {

void BM_HomeRedraw(benchmark::State &state)
{
    ModelTest::Fixture f;
    if (!f.startDemo()) {
        state.SkipWithError("no demo server");
        return;
    }
    AppModel &app = f.make();
    if (!ModelTest::outcomeOf(app.demoLogin()).isEmpty()
        || !ModelTest::until([&] { return app.phase() == Phase::ready && app.business(); })) {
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
    QImage frame(home.size(), QImage::Format_ARGB32_Premultiplied);
    bool second = false;
    for (auto _ : state) {
        second = !second;
        home.setPeriod(second ? 3 : 12);
        home.setWithVat(second);
        home.rebuildNow();
        if (home.layout())
            home.layout()->activate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        home.render(&frame);
        // What the event loop does after a frame: the replaced pieces go, and the
        // events posted meanwhile are delivered (left queued, they pile up and every
        // later post searches them).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
    }
    state.counters["documents"] = double(home.model().docs()->size());
}
BENCHMARK(BM_HomeRedraw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(new AppStyle); // as the program does
    RubikFont::registerFont();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimeGoals goals({{"BM_HomeRedraw", "a full redraw of the home screen over the demo business"}});
    benchmark::RunSpecifiedBenchmarks(&goals);
    benchmark::Shutdown();
    return 0;
}
