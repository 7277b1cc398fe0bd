// A large landlord: a rentals page of 2,000 leases in 100 buildings, each with
// its twelve-month strip, decoded from the server's JSON. The page is opened
// from nothing onto a filter (two payment means) sorted by tenant name: the
// page built, the filter, the sort, the bar, the figures and the table's lines,
// laid out and their first frame painted, on the offscreen platform; closing
// the page again is not timed. Goals: that within one 16 ms frame once decoded;
// and, for 2,000 leases, from the answer's bytes to the first frame within one
// frame, the main thread never busy longer than a frame on the way (for 10,000,
// five times that size, the time is printed as a measurement of scale, the main
// thread's stretch judged). The verdicts are printed as those times over the
// frame, beside a filter change on the open page and the decoding's for scale,
// and the same openings read into fresh pages. Beside them, the main thread's
// time to let a page go when the next answer's page replaces it.

#include "Core/Json.h"
#include "Core/ui/AppStores.h"
#include "Core/Spread.h"
#include "Core/ThreadPool.h"
#include "Core/data/records/RentalFilter.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/data/records/RentalsPageIndex.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/App/AppStyle.h"
#include "Desktop/App/StartFaces.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/TextWarmUp.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Rentals/MRentals.h"
#include "AnswerToFrame.h"
#include "ProgramStart.h"
#include "MedianReporter.h"
#include "BenchApp.h"
#include "core/ui/AppModelTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QLayout>

#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int LEASES = 2000;
constexpr int BUILDINGS = 100;
constexpr double GOAL_SECONDS = 0.016;

QByteArray pageJsonOf(int leases)
{
    {
        const char *methods[] = {"transfer", "checks", "cash", "bit", "card"};
        const char *states[] = {"ok", "late", "wait", "slow", "ok", "ok"};
        const char *kinds[] = {"apartment", "shop", "office", "storage", "parking"};
        QByteArray out = R"({"month":{"period":"2025-03","expected":"12000000","received":"9000000","open":"3000000","late":"1500000"},"buildings":[)";
        for (int b = 0; b < BUILDINGS; ++b) {
            if (b)
                out += ',';
            out += QStringLiteral(R"({"id":"b%1","name":"בניין %1","address":"רחוב %1, חיפה","units":[{"id":"u%1"}],"rented":20,)"
                                  R"("expected":"120000","received":"90000","open":"30000","lateCount":%2})")
                       .arg(b)
                       .arg(b % 4)
                       .toUtf8();
        }
        out += R"(],"drafts":[],"rentals":[)";
        for (int i = 0; i < leases; ++i) {
            if (i)
                out += ',';
            QByteArray year = "[";
            for (int m = 1; m <= 12; ++m) {
                if (m > 1)
                    year += ',';
                year += QStringLiteral(R"({"period":"2024-%1","status":"%2","pay":"%3"})")
                            .arg(m, 2, 10, QLatin1Char('0'))
                            .arg(QLatin1String(states[(i + m) % 6]))
                            .arg(i % 3 ? QString() : QStringLiteral("2024-%1").arg(m - (m - 1) % 2, 2, 10, QLatin1Char('0')))
                            .toUtf8();
            }
            year += ']';
            out += QStringLiteral(R"({"id":"r%1","clientId":"c%1","clientName":"שוכר %2 %1","address":"רחוב %3, חיפה",)"
                                  R"("unitName":"דירה %1","buildingId":"b%3","buildingName":"בניין %3","kind":"%4",)"
                                  R"("rent":"%5","monthAmount":"%5","payDay":%6,"payMethod":"%7","active":true,"open":"%8",)"
                                  R"("month":{"period":"2025-03","amount":"%5","paid":"0","status":"%9"},"year":)")
                       .arg(i)
                       .arg(QChar(0x05D0 + (i * 7) % 22))
                       .arg(i % BUILDINGS)
                       .arg(QLatin1String(kinds[i % 5]))
                       .arg(3000 + (i * 37) % 9000)
                       .arg(1 + i % 28)
                       .arg(QLatin1String(methods[i % 5]))
                       .arg(i % 4 ? 0 : 4200)
                       .arg(QLatin1String(states[i % 6]))
                       .toUtf8();
            out += year + '}';
        }
        out += "]}";
        return out;
    }
}

const QByteArray &pageJson()
{
    static const QByteArray json = pageJsonOf(LEASES);
    return json;
}

const QByteArray &pageJson(int leases)
{
    static std::map<int, QByteArray> made;
    auto found = made.find(leases);
    if (found == made.end())
        found = made.emplace(leases, pageJsonOf(leases)).first;
    return found->second;
}

void BM_RentalsDecode(benchmark::State &state)
{
    for (auto _ : state) {
        const RentalsPage page = RentalsPage::of(*JsonParser::parse(pageJson()).asObj());
        benchmark::DoNotOptimize(page.rentals.size());
    }
}
BENCHMARK(BM_RentalsDecode)->Unit(benchmark::kMillisecond);

// The leases' decoding as the answer's job in the pool does it, from the parsed
// tree, with the texts and the status strips shared within the decoding, on one
// thread (not spread): the processor time the pool's decoding takes.
void BM_RentalsDecodeShared(benchmark::State &state)
{
    const Json tree = JsonParser::parse(pageJson());
    const JObj o = *tree.asObj();
    const AnswerDecode::Decoder decoder = AnswerDecode::erased(&indexedRentalsPage);
    for (auto _ : state) {
        AnswerDecode::Record record = AnswerDecode::decode(decoder, o);
        benchmark::DoNotOptimize(record.value.get());
    }
}
BENCHMARK(BM_RentalsDecodeShared)->Unit(benchmark::kMillisecond);

// The pool's index of a page read again with its tenants in other places (as
// after a lease added before them): the names' order is not the last read's, so
// they are collated again, with the facts and the facets' codes. Two such lists
// in turn, spread as the decode in the pool spreads.
void BM_RentalsIndexOtherPlaces(benchmark::State &state)
{
    const QList<Rental> one = RentalsPage::of(*JsonParser::parse(pageJson()).asObj()).rentals;
    QList<Rental> other = one;
    for (qsizetype i = 0; i < other.size(); ++i)
        other[i].clientName = one.at((i + 1) % one.size()).clientName;
    const Spread::Allowed spread;
    bool flip = false;
    for (auto _ : state) {
        const RentalsPageIndex index = rentalsPageIndex(flip ? other : one);
        flip = !flip;
        benchmark::DoNotOptimize(index.names.data());
    }
}
BENCHMARK(BM_RentalsIndexOtherPlaces)->Unit(benchmark::kMillisecond);

void BM_RentalsFirstFrame(benchmark::State &state)
{
    ModelTest::Fixture f;
    AppModel *signedIn = benchSignedIn(f, state);
    if (!signedIn)
        return;
    AppModel &app = *signedIn;
    const RentalsPage page = indexedRentalsPage(*JsonParser::parse(pageJson()).asObj());
    RentalFilter filter;
    filter.methods = {QStringLiteral("transfer"), QStringLiteral("checks")};
    filter.sort = QStringLiteral("name");
    MRouter router;
    QImage frame = windowFrame(QSize(1200, 900)); // painted by the window's first frame already
    qsizetype rows = 0;
    for (auto _ : state) {
        AppStores::of(app).rentals().setRentals(page);
        auto list = std::make_unique<MRentals>(app, router);
        list->resize(frame.size());
        list->setFilter(filter);
        paintPage(*list, &frame);
        // Leaving the page is not part of opening it.
        state.PauseTiming();
        rows = list->rowIds().size();
        closePage(list);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_RentalsFirstFrame)->Unit(benchmark::kMillisecond);

void BM_RentalsFilterFrame(benchmark::State &state)
{
    ModelTest::Fixture f;
    AppModel *signedIn = benchSignedIn(f, state);
    if (!signedIn)
        return;
    AppModel &app = *signedIn;
    AppStores::of(app).rentals().setRentals(indexedRentalsPage(*JsonParser::parse(pageJson()).asObj()));
    RentalFilter one;
    one.methods = {QStringLiteral("transfer"), QStringLiteral("checks")};
    one.sort = QStringLiteral("name");
    RentalFilter other = one;
    other.methods = {QStringLiteral("cash"), QStringLiteral("bit")};
    MRouter router;
    QImage frame = windowFrame(QSize(1200, 900)); // painted by the window's first frame already
    MRentals list(app, router);
    list.resize(frame.size());
    list.render(&frame);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bool flip = false;
    qsizetype rows = 0;
    for (auto _ : state) {
        list.setFilter(flip ? other : one);
        flip = !flip;
        if (list.layout())
            list.layout()->activate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        list.render(&frame);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rows = list.rowIds().size();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_RentalsFilterFrame)->Unit(benchmark::kMillisecond);

// The rentals page from the server's answer to its first frame, opened onto the
// same filter and sort (bench/AnswerToFrame.h). trimmed: between iterations
// the heap hands its free memory back to the system, as the program's does a
// quiet second after its reads (Desktop/Platform/HeapTrim.cpp), so that the
// answer is read into fresh pages, as a page opened after a pause is; without
// it, each iteration reuses what the last one let go.
void answerToFirstFrame(benchmark::State &state, bool trimmed)
{
    ModelTest::Fixture f;
    AppModel *signedIn = benchSignedIn(f, state);
    if (!signedIn)
        return;
    AppModel &app = *signedIn;
    RentalFilter filter;
    filter.methods = {QStringLiteral("transfer"), QStringLiteral("checks")};
    filter.sort = QStringLiteral("name");
    MRouter router;
    QImage frame = windowFrame(QSize(1200, 900)); // painted by the window's first frame already
    const int leases = int(state.range(0));
    std::unique_ptr<MRentals> list;
    answerToFrame(
        state, (trimmed ? "rentalsTrimmed" : "rentals") + std::to_string(leases), pageJson(leases),
        &indexedRentalsPage,
        [&](RentalsPage page) {
            AppStores::of(app).rentals().setRentals(std::move(page));
            list = std::make_unique<MRentals>(app, router);
            list->resize(frame.size());
            list->setFilter(filter);
            paintPage(*list, &frame);
            return list->rowIds().size();
        },
        [&] {
            // Leaving the page is not part of opening it, nor is the last page's
            // going: the first opening has none.
            list.reset();
            AppStores::of(app).rentals().setRentals(std::nullopt);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents();
            if (trimmed) {
                // The last page is freed in the pool: trimmed once that is done.
                poolAtRest();
#if defined(__GLIBC__)
                malloc_trim(0);
#endif
            }
        });
}

void BM_RentalsAnswerToFrame(benchmark::State &state)
{
    answerToFirstFrame(state, false);
}
BENCHMARK(BM_RentalsAnswerToFrame)->Arg(2000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RentalsAnswerToFrameTrimmed(benchmark::State &state)
{
    answerToFirstFrame(state, true);
}
BENCHMARK(BM_RentalsAnswerToFrameTrimmed)->Arg(2000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The main thread's part in letting a page go: the store holds a page of
// `leases` and the next answer's page replaces it (both decoded untimed, each a
// page of its own, as two answers are). Timed: the store's taking the new page,
// with the old page's records let go. Between iterations the pool is let finish,
// so that one iteration's freeing does not run into the next one's.
void BM_RentalsReplacePage(benchmark::State &state)
{
    ModelTest::Fixture f;
    AppModel *signedIn = benchSignedIn(f, state);
    if (!signedIn)
        return;
    AppModel &app = *signedIn;
    const int leases = int(state.range(0));
    const auto answer = [leases] { return indexedRentalsPage(*JsonParser::parse(pageJson(leases)).asObj()); };
    // The pool's work ended, its threads kept (as the program's pool keeps them).
    for (auto _ : state) {
        state.PauseTiming();
        AppStores::of(app).rentals().setRentals(answer());
        RentalsPage next = answer();
        poolAtRest();
        state.ResumeTiming();
        AppStores::of(app).rentals().setRentals(std::move(next));
        state.PauseTiming();
        poolAtRest();
        state.ResumeTiming();
    }
    AppStores::of(app).rentals().setRentals(std::nullopt);
    poolAtRest();
}
BENCHMARK(BM_RentalsReplacePage)->Arg(2000)->Arg(10000)->Iterations(12)->Unit(benchmark::kMillisecond);

class Goal : public MedianReporter
{
    // A measurement beside the verdicts: the same opening read into fresh pages.
    static void printFresh(const char *what, const std::string &key)
    {
        const auto found = answerFrameTimes().find(key);
        if (found == answerFrameTimes().end() || found->second.total.empty())
            return;
        const double total = medianOf(found->second.total);
        std::printf("%s from the answer to its painted page, read into memory the heap had handed back: median %.1f ms, "
                    "%.2fx the frame\n",
                    what, total * 1000, total / GOAL_SECONDS);
    }

    // The time over the frame as a measurement, the main thread's stretch as a verdict.
    static void printScale(const char *what, const std::string &key)
    {
        const auto found = answerFrameTimes().find(key);
        if (found == answerFrameTimes().end() || found->second.total.empty())
            return;
        const double total = medianOf(found->second.total);
        const double gui = medianOf(found->second.gui) / GOAL_SECONDS;
        std::printf("%s from the answer to its painted page: median %.1f ms, %.2fx the frame; the longest stretch of "
                    "the main thread's work on the way: median %.2fx (goal <= 1.0x: %s)\n",
                    what, total * 1000, total / GOAL_SECONDS, gui, gui <= 1.0 ? "met" : "MISSED");
    }

public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::optional<double> open = median("BM_RentalsFirstFrame");
        const std::optional<double> change = median("BM_RentalsFilterFrame");
        const std::optional<double> decode = median("BM_RentalsDecode");
        if (open) {
            const double r = *open / GOAL_SECONDS;
            std::printf("opening, filtering, sorting and painting 2,000 leases / 16 ms frame: %.2fx (goal <= 1.0x: %s)",
                        r, r <= 1.0 ? "met" : "MISSED");
            if (change)
                std::printf("; a filter change on the open page %.2fx", *change / GOAL_SECONDS);
            if (decode)
                std::printf("; decoding took %.2fx the frame", *decode / GOAL_SECONDS);
            std::printf("\n");
        }
        printAnswerVerdict("rentals page of 2,000 leases", "rentals2000", 0.016, "from the answer",
                           "^BM_RentalsAnswerToFrame/2000/");
        printScale("rentals page of 10,000 leases, five times the goal's size,", "rentals10000");
        printFresh("2,000 leases", "rentalsTrimmed2000");
        printFresh("10,000 leases", "rentalsTrimmed10000");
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
    Kit::useInterfaceFont(); // as the program's start does
    TextWarmUp::alsoFor(startFaces()); // as the program's start does
    const ProgramStart start; // its window painted, then its warm-ups run as the program runs them
    ModelTest::useMemoryDefaults();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Goal goal;
    benchmark::RunSpecifiedBenchmarks(&goal);
    benchmark::Shutdown();
    return 0;
}
