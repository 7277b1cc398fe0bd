// Cost of the HTTP client against the loopback test server.
//
//   SharedReads/N     N identical reads started together: one request (the
//                     "requests" counter must stay at 1.0 per round).
//   Raw/size          the same answer fetched by a bare network manager, body read
//                     and nothing else: the cost of the socket, the event loop and the
//                     test server, which the client cannot help.
//   RawParse/size     the bare fetch plus parsing the body into the JSON tree.
//   HttpGet/size      Http::get: headers, cookies, the in-flight table, status and
//                     error checks, parsing, the recent-response cache.
//   HttpBody/size     Http::getFile of a long list's plain answer: the body taken
//                     whole off the wire and nothing else, beside Raw of that size.
//   HttpPost/size     Http::post with a small JSON body: also the busy count and the
//                     forgetting of stale answers.
//
// The summary at the end judges Http::get against its anchor measured in the same
// run: Paired/size fetches the same answer bare and parses it, then through
// Http::get, one after the other in every iteration, so that a busy spell of the
// machine falls on both alike. The verdict is the ratio of their median wall
// times; the goal, that the client's own bookkeeping costs under 100 µs a
// request, is that ratio's bound over the anchor's median.

#include "Core/Json.h"
#include "Core/Task.h"
#include "Core/UserDefaults.h"
#include "Core/data/Http.h"
#include "Core/data/HttpFile.h"
#include "Core/data/SecretStore.h"
#include "Core/data/SessionStore.h"
#include "Core/data/api/Writes.h"
#include "tests/server/TestServer.h"
#include "bench/MedianReporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// About the size of a long list's plain answer (10,000 documents).
constexpr int LIST_BYTES = 3 * 1024 * 1024;

// An answer of about `bytes` bytes: a page of client rows.
QByteArray answerOf(int bytes)
{
    QByteArray out = "{\"total\":0,\"clients\":[";
    int i = 0;
    while (out.size() < bytes) {
        if (i)
            out += ',';
        out += "{\"id\":\"c" + QByteArray::number(i) + "\",\"name\":\"\xD7\x9C\xD7\xA7\xD7\x95\xD7\x97 "
               + QByteArray::number(i) + "\",\"openTotal\":1234.50,\"status\":\"active\"}";
        ++i;
    }
    out += "]}";
    return out;
}

struct World
{
    TestServer server;
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    std::shared_ptr<MemoryUserDefaults> prefs = std::make_shared<MemoryUserDefaults>();
    std::unique_ptr<SessionStore> store;
    std::unique_ptr<Http> http;
    QNetworkAccessManager raw;

    World()
    {
        if (!server.start())
            qFatal("the test server did not start");
        prefs->setText(QStringLiteral("server"), server.baseUrl());
        store = std::make_unique<SessionStore>(QStringLiteral("https://prod.example"), secrets, prefs);
        store->setCookie(QStringLiteral("sid=bench-session"));
        http = std::make_unique<Http>(*store, QStringLiteral("PelvoBench/1.0"));
        for (const int size : {256, 16 * 1024, 256 * 1024, LIST_BYTES}) {
            const QByteArray path = "/api/clients/s" + QByteArray::number(size);
            server.on("GET", path, ScriptedReply::json(200, answerOf(size)));
        }
        server.on("GET", "/api/slow", ScriptedReply::json(200, answerOf(1024)).after(20));
        server.on("POST", "/api/clients", ScriptedReply::json(200, R"({"id":"c1"})"));
    }

    QByteArray rawGet(const QString &path)
    {
        QNetworkRequest request(QUrl(server.baseUrl() + path));
        request.setRawHeader("Accept", "application/json");
        QNetworkReply *reply = raw.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        QByteArray body = reply->readAll();
        reply->deleteLater();
        return body;
    }
};

World &world()
{
    static World *w = new World; // made after the application object
    return *w;
}

QString sizedPath(const benchmark::State &state)
{
    return QStringLiteral("/api/clients/s%1").arg(state.range(0));
}

void Raw(benchmark::State &state)
{
    World &w = world();
    const QString path = sizedPath(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(w.rawGet(path));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void RawParse(benchmark::State &state)
{
    World &w = world();
    const QString path = sizedPath(state);
    for (auto _ : state) {
        const Json tree = JsonParser::parse(w.rawGet(path));
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void HttpGet(benchmark::State &state)
{
    World &w = world();
    const QString path = sizedPath(state);
    for (auto _ : state) {
        const JObj answer = Async::waitFor(w.http->get(path));
        benchmark::DoNotOptimize(answer);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void HttpBody(benchmark::State &state)
{
    World &w = world();
    const QString path = sizedPath(state);
    for (auto _ : state) {
        const std::optional<HttpFile> file = Async::waitFor(w.http->getFile(path));
        benchmark::DoNotOptimize(file);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void HttpPost(benchmark::State &state)
{
    World &w = world();
    const JObj body = obj({{"name", QStringLiteral("לקוח")}, {"email", "a@b.c"}});
    for (auto _ : state) {
        const JObj answer = Async::waitFor(w.http->post(Writes::createClient, QStringLiteral("/api/clients"), body));
        benchmark::DoNotOptimize(answer);
    }
}

void SharedReads(benchmark::State &state)
{
    World &w = world();
    const int readers = int(state.range(0));
    const int before = w.server.requestCount();
    for (auto _ : state) {
        std::vector<Task<JObj>> reads;
        reads.reserve(readers);
        for (int i = 0; i < readers; ++i)
            reads.push_back(w.http->get(QStringLiteral("/api/slow")));
        for (auto &read : reads)
            benchmark::DoNotOptimize(Async::waitFor(std::move(read)));
    }
    const double requests = double(w.server.requestCount() - before) / double(state.iterations());
    state.counters["requests"] = requests;
    if (requests != 1.0)
        state.SkipWithError("identical reads did not share one request");
}

// Per answer size, the wall times of the pairs' two halves.
struct PairedTimes
{
    std::vector<double> anchor; // the bare fetch and the parse
    std::vector<double> http;   // Http::get
};

std::map<int, PairedTimes> &pairedTimes()
{
    static std::map<int, PairedTimes> times;
    return times;
}

void Paired(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    World &w = world();
    const QString path = sizedPath(state);
    PairedTimes &times = pairedTimes()[int(state.range(0))];
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const Json tree = JsonParser::parse(w.rawGet(path));
        benchmark::DoNotOptimize(tree);
        const Clock::time_point parsed = Clock::now();
        const JObj answer = Async::waitFor(w.http->get(path));
        benchmark::DoNotOptimize(answer);
        const Clock::time_point got = Clock::now();
        times.anchor.push_back(std::chrono::duration<double>(parsed - start).count());
        times.http.push_back(std::chrono::duration<double>(got - parsed).count());
        state.SetIterationTime(std::chrono::duration<double>(got - start).count());
    }
}

BENCHMARK(Raw)->Arg(256)->Arg(16 * 1024)->Arg(256 * 1024)->Arg(LIST_BYTES)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawParse)->Arg(256)->Arg(16 * 1024)->Arg(256 * 1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(HttpGet)->Arg(256)->Arg(16 * 1024)->Arg(256 * 1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(HttpBody)->Arg(LIST_BYTES)->Unit(benchmark::kMicrosecond);
BENCHMARK(HttpPost)->Unit(benchmark::kMicrosecond);
BENCHMARK(Paired)->Arg(256)->Arg(16 * 1024)->Arg(256 * 1024)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SharedReads)->Arg(2)->Arg(16)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(20);

// Prints the usual table, then per answer size Http::get over its anchor, the
// bare fetch and parse of the same answer, both medians of Paired's wall times.
class OverheadReporter : public MedianReporter
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        constexpr double OWN_SECONDS = 100e-6;
        std::printf("\nHttp::get per request over the bare fetch and parse of the same answer (medians, wall time):\n");
        for (const int size : {256, 16 * 1024, 256 * 1024, LIST_BYTES}) {
            const auto found = pairedTimes().find(size);
            if (found == pairedTimes().end() || found->second.anchor.empty())
                continue;
            const double anchor = medianOf(found->second.anchor);
            const double http = medianOf(found->second.http);
            const double r = http / anchor;
            std::printf("%8d bytes: Http::get %.1f us / bare fetch and parse %.1f us: %.2fx", size, http * 1e6,
                        anchor * 1e6, r);
            if (size < 256 * 1024) {
                // Answers of 256 KiB and more are parsed in the thread pool: the
                // bookkeeping's goal is the small answers' (the event loop's own).
                const double goal = (anchor + OWN_SECONDS) / anchor;
                std::printf(" (goal <= %.2fx, 100 us over the anchor: %s)", goal, r <= goal ? "met" : "MISSED");
            }
            std::printf("\n");
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    OverheadReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
