// A large office's client-money register: 10,000 movements over 500 cases decoded
// from the server's JSON, then the register page drawn from it (the per-case rows
// with their purposes, every movement newest first) and its first frame painted,
// on the offscreen platform. Goals: the page and its first frame within one 16 ms
// frame once decoded; and from the answer's bytes to the first frame within one
// frame, the main thread never busy longer than a frame on the way. The verdicts
// are printed as those times over the frame, beside the decoding's for scale.

#include "Core/Json.h"
#include "Core/Spread.h"
#include "Core/data/AnswerDecode.h"
#include "Core/data/records/TrustBook.h"
#include "Core/ui/cases/RegisterModel.h"
#include "Core/ui/cases/RegisterRules.h"
#include "Desktop/App/AppStyle.h"
#include "Desktop/App/StartFaces.h"
#include "Desktop/Cases/MCaseTrust.h"
#include "Desktop/Components/TextWarmUp.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Screens/MRouter.h"
#include "AnswerToFrame.h"
#include "ProgramStart.h"
#include "MedianReporter.h"
#include "BenchApp.h"
#include "core/ui/AppModelTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int MOVES = 10000;
constexpr int CASES = 500;
constexpr double GOAL_SECONDS = 0.016;

const QByteArray &registerJson()
{
    static const QByteArray json = [] {
        const char *kinds[] = {"deposit", "third", "refund", "fee", "offset"};
        const char *purposes[] = {"fees", "deal", "compensation"};
        QByteArray out = R"({"total":"4500000","check":{"month":"2026-03","until":"2026-03-31","casesTotal":"4500000"},"rows":[)";
        for (int i = 0; i < MOVES; ++i) {
            if (i)
                out += ',';
            const int c = i % CASES;
            out += QStringLiteral(R"({"date":"2026-03-%1","caseId":"case-%2","caseName":"תיק %2 נ׳ צד שכנגד",)"
                                  R"("clientName":"לקוח מספר %2","kind":"%3","amount":"%4","party":"צד %2","reference":"%5",)"
                                  R"("balance":"%6","sign":%7})")
                       .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                       .arg(c)
                       .arg(QLatin1String(kinds[i % 5]))
                       .arg(100 + (i * 37) % 9000)
                       .arg(1000 + i)
                       .arg((i * 53) % 90000)
                       .arg(i % 5 ? -1 : 1)
                       .toUtf8();
        }
        out += R"(],"byCase":[)";
        for (int c = 0; c < CASES; ++c) {
            if (c)
                out += ',';
            out += QStringLiteral(R"({"caseId":"case-%1","caseName":"תיק %1 נ׳ צד שכנגד","clientName":"לקוח מספר %1",)"
                                  R"("total":"%2","by":{"%3":"%2","fees":"%4"}})")
                       .arg(c)
                       .arg(1000 + c * 17)
                       .arg(QLatin1String(purposes[c % 3]))
                       .arg(c % 2 ? 0 : 500)
                       .toUtf8();
        }
        out += "]}";
        return out;
    }();
    return json;
}

void BM_TrustDecode(benchmark::State &state)
{
    for (auto _ : state) {
        const TrustBook book = TrustBook::of(*JsonParser::parse(registerJson()).asObj());
        benchmark::DoNotOptimize(book.rows.size());
    }
}
BENCHMARK(BM_TrustDecode)->Unit(benchmark::kMillisecond);

void BM_TrustFirstFrame(benchmark::State &state)
{
    ModelTest::Fixture f;
    AppModel *signedIn = benchSignedIn(f, state);
    if (!signedIn)
        return;
    AppModel &app = *signedIn;
    const TrustBook book = TrustBook::of(*JsonParser::parse(registerJson()).asObj());
    MRouter router;
    QImage frame = windowFrame(QSize(1200, 900)); // painted by the window's first frame already
    for (auto _ : state) {
        {
            MCaseTrust page(app, router);
            page.model().setBook(book); // the balances by case and purpose worked out as the rows are drawn
            page.resize(frame.size());
            if (page.layout())
                page.layout()->activate();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            page.render(&frame);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
    }
    state.counters["movements"] = double(book.rows.size());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_TrustFirstFrame)->Unit(benchmark::kMillisecond);

// The register from the server's answer to its first frame (bench/AnswerToFrame.h).
void BM_TrustAnswerToFrame(benchmark::State &state)
{
    ModelTest::Fixture f;
    AppModel *signedIn = benchSignedIn(f, state);
    if (!signedIn)
        return;
    AppModel &app = *signedIn;
    MRouter router;
    QImage frame = windowFrame(QSize(1200, 900)); // painted by the window's first frame already
    std::unique_ptr<MCaseTrust> page;
    answerToFrame(
        state, "trust", registerJson(), &TrustBook::of,
        [&](TrustBook book) {
            page = std::make_unique<MCaseTrust>(app, router);
            page->model().setBook(std::move(book));
            page->resize(frame.size());
            paintPage(*page, &frame);
            return qsizetype(MOVES);
        },
        [&] {
            // Leaving the page is not part of opening it.
            closePage(page);
        });
}
BENCHMARK(BM_TrustAnswerToFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The pool's share alone, the register's answer parsed and decoded in one piece
// against in parts (Core/Spread.h), as the transport's pool job does: a spread
// that does not pay on this machine's threads must not be taken. Wall time, the
// median of the run.
std::vector<double> poolTimes[2];

void BM_TrustPool(benchmark::State &state)
{
    const bool inParts = state.range(0) != 0;
    const AnswerDecode::Decoder decoder = AnswerDecode::erased(&TrustBook::of);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        AnswerDecode::Record record;
        if (inParts) {
            const Spread::Allowed allowed;
            record = AnswerDecode::run(registerJson(), 200, decoder).record;
        } else {
            record = AnswerDecode::run(registerJson(), 200, decoder).record;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        poolTimes[inParts].push_back(seconds);
        // Letting the records go is the main thread's, later: not timed here.
        record = AnswerDecode::Record();
    }
    state.counters["threads"] = QThreadPool::globalInstance()->maxThreadCount();
}
BENCHMARK(BM_TrustPool)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

class Goal : public MedianReporter
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::optional<double> frame = median("BM_TrustFirstFrame");
        const std::optional<double> decode = median("BM_TrustDecode");
        if (frame) {
            const double r = *frame / GOAL_SECONDS;
            std::printf("register of 10,000 movements, its page and first frame / 16 ms frame: %.2fx (goal <= 1.0x: %s)",
                        r, r <= 1.0 ? "met" : "MISSED");
            if (decode)
                std::printf("; decoding took %.2fx the frame", *decode / GOAL_SECONDS);
            std::printf("\n");
        }
        printAnswerVerdict("register of 10,000 movements", "trust", 0.016, "from the answer", "^BM_TrustAnswerToFrame/");
        if (!poolTimes[0].empty() && !poolTimes[1].empty()) {
            const double inParts = medianOf(poolTimes[1]);
            const double whole = medianOf(poolTimes[0]);
            const double r = inParts / whole;
            std::printf("register of 10,000 movements parsed and decoded in parts / in one piece, on %d threads: %.2fx "
                        "(goal <= 1.0x: %s); %.1f ms against %.1f ms\n",
                        QThreadPool::globalInstance()->maxThreadCount(), r, r <= 1.0 ? "met" : "MISSED",
                        inParts * 1000, whole * 1000);
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(new AppStyle); // as the program does
    RubikFont::registerFont();
    ModelTest::useMemoryDefaults();
    TextWarmUp::alsoFor(startFaces()); // as the program's start does
    const ProgramStart start; // its window painted, then its warm-ups run as the program runs them
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Goal goal;
    benchmark::RunSpecifiedBenchmarks(&goal);
    benchmark::Shutdown();
    return 0;
}
