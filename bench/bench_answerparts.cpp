// The pool's share of a large answer, read and decoded in one piece against in
// parts on the pool's threads (Core/Spread.h): a rentals page of 10,000 leases,
// each with its twelve-month strip (about 10 MB), parsed and decoded into its
// records as the transport's pool job does, timed from the bytes to the record.
// Goal: in parts no slower than in one piece on any number of cores, the small
// machine's two included (run pinned: `taskset -c 0,1 build/bench/bench_answerparts`);
// the speed-up is printed beside it, and a decoding in parts must give the very
// records of one in one piece.

#include "Core/Spread.h"
#include "Core/data/AnswerDecode.h"
#include "Core/data/records/RentalsPage.h"
#include "bench/MedianReporter.h"

#include <QByteArray>
#include <QString>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int LEASES = 10000;

const QByteArray &pageJson()
{
    static const QByteArray json = [] {
        const char *methods[] = {"transfer", "checks", "cash", "bit", "card"};
        const char *states[] = {"ok", "late", "wait", "slow", "ok", "ok"};
        QByteArray out = R"({"month":{"period":"2025-03","expected":"12000000","received":"9000000"},"rentals":[)";
        for (int i = 0; i < LEASES; ++i) {
            if (i)
                out += ',';
            QByteArray year = "[";
            for (int m = 1; m <= 12; ++m) {
                if (m > 1)
                    year += ',';
                year += QStringLiteral(R"({"period":"2024-%1","status":"%2","pay":"%3"})")
                            .arg(m, 2, 10, QLatin1Char('0'))
                            .arg(QLatin1String(states[(i + m) % 6]))
                            .arg(i % 3 ? QString() : QStringLiteral("2024-%1").arg(m, 2, 10, QLatin1Char('0')))
                            .toUtf8();
            }
            year += ']';
            out += QStringLiteral(R"({"id":"r%1","clientId":"c%1","clientName":"שוכר %2 %1","address":"רחוב %3, חיפה",)"
                                  R"("unitName":"דירה %1","buildingId":"b%3","buildingName":"בניין %3","kind":"shop",)"
                                  R"("rent":"%4","monthAmount":"%4","payDay":%5,"payMethod":"%6","active":true,)"
                                  R"("month":{"period":"2025-03","amount":"%4","paid":"0","status":"ok"},"year":)")
                       .arg(i)
                       .arg(QChar(0x05D0 + (i * 7) % 22))
                       .arg(i % 100)
                       .arg(3000 + (i * 37) % 9000)
                       .arg(1 + i % 28)
                       .arg(QLatin1String(methods[i % 5]))
                       .toUtf8();
            out += year + '}';
        }
        out += "]}";
        return out;
    }();
    return json;
}

RentalsPage decoded(bool inParts)
{
    const AnswerDecode::Decoder decoder = AnswerDecode::erased(&RentalsPage::of);
    if (!inParts)
        return AnswerDecode::take<RentalsPage>(AnswerDecode::run(pageJson(), 200, decoder).record);
    const Spread::Allowed allowed; // as in the transport's pool job
    return AnswerDecode::take<RentalsPage>(AnswerDecode::run(pageJson(), 200, decoder).record);
}

void decodeBench(benchmark::State &state, bool inParts)
{
    for (auto _ : state) {
        RentalsPage page = decoded(inParts);
        benchmark::DoNotOptimize(page.rentals.size());
        // Letting the records go is the main thread's, later: not timed here.
        state.PauseTiming();
        page = RentalsPage();
        state.ResumeTiming();
    }
    state.counters["threads"] = QThreadPool::globalInstance()->maxThreadCount();
}

void BM_InOnePiece(benchmark::State &state)
{
    decodeBench(state, false);
}
BENCHMARK(BM_InOnePiece)->Unit(benchmark::kMillisecond);

void BM_InParts(benchmark::State &state)
{
    decodeBench(state, true);
}
BENCHMARK(BM_InParts)->Unit(benchmark::kMillisecond);

class Goal : public MedianReporter
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::optional<double> whole = median("BM_InOnePiece");
        const std::optional<double> parts = median("BM_InParts");
        if (!whole || !parts)
            return;
        const double r = *parts / *whole;
        std::printf("10,000 leases parsed and decoded in parts / in one piece, on %d threads: %.2fx (goal <= 1.0x: %s); "
                    "%.1f ms against %.1f ms, %.2fx as fast\n",
                    QThreadPool::globalInstance()->maxThreadCount(), r, r <= 1.0 ? "met" : "MISSED", *parts * 1000,
                    *whole * 1000, *whole / *parts);
    }
};

} // namespace

int main(int argc, char **argv)
{
    const QList<Rental> whole = decoded(false).rentals;
    const QList<Rental> parts = decoded(true).rentals;
    if (whole.size() != LEASES || parts.size() != whole.size() || !(parts == whole)) {
        std::fprintf(stderr, "the leases decoded in parts are not those decoded in one piece\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Goal goal;
    benchmark::RunSpecifiedBenchmarks(&goal);
    benchmark::Shutdown();
    return 0;
}
