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
//   HttpPost/size     Http::post with a small JSON body: also the busy count and the
//                     forgetting of stale answers.
//
// The summary at the end gives the client's overhead per request: HttpGet against
// Raw (transport and JSON together) and against RawParse (the client's own
// bookkeeping); the goal is that its own bookkeeping costs the event loop under
// 100 µs of CPU a request.

#include "Core/Json.h"
#include "Core/Task.h"
#include "Core/UserDefaults.h"
#include "Core/data/Http.h"
#include "Core/data/SecretStore.h"
#include "Core/data/SessionStore.h"
#include "tests/server/TestServer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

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
        for (const int size : {256, 16 * 1024, 256 * 1024}) {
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

void HttpPost(benchmark::State &state)
{
    World &w = world();
    const JObj body = obj({{"name", QStringLiteral("לקוח")}, {"email", "a@b.c"}});
    for (auto _ : state) {
        const JObj answer = Async::waitFor(w.http->post(QStringLiteral("/api/clients"), body));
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

BENCHMARK(Raw)->Arg(256)->Arg(16 * 1024)->Arg(256 * 1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawParse)->Arg(256)->Arg(16 * 1024)->Arg(256 * 1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(HttpGet)->Arg(256)->Arg(16 * 1024)->Arg(256 * 1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(HttpPost)->Unit(benchmark::kMicrosecond);
BENCHMARK(SharedReads)->Arg(2)->Arg(16)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(20);

// Prints the usual table, then the client's overhead per request by answer size.
// Wall time includes the test server's thread and the scheduler; the CPU time of
// the benchmark's own thread (the event loop, where the client does its work)
// leaves the test server out, so the overhead is judged on it. Answers of 256 KiB
// and more are parsed on the thread pool, which the CPU time of this thread does
// not see: there the wall time tells the cost.
class OverheadReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (!run.error_occurred)
                times_[run.benchmark_name()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nOverhead of Http::get per request, microseconds (wall / CPU of the event-loop thread):\n");
        std::printf("%8s %17s %17s %17s %17s\n", "answer", "raw", "raw+parse", "Http::get", "Http - raw+parse");
        for (const int size : {256, 16 * 1024, 256 * 1024}) {
            std::string arg(1, '/');
            arg += std::to_string(size);
            const auto raw = times_.find("Raw" + arg);
            const auto parse = times_.find("RawParse" + arg);
            const auto http = times_.find("HttpGet" + arg);
            if (raw == times_.end() || parse == times_.end() || http == times_.end())
                continue;
            const double ownWall = http->second.first - parse->second.first;
            const double ownCpu = http->second.second - parse->second.second;
            std::printf("%8d %8.1f /%7.1f %8.1f /%7.1f %8.1f /%7.1f %8.1f /%7.1f", size, raw->second.first,
                        raw->second.second, parse->second.first, parse->second.second, http->second.first,
                        http->second.second, ownWall, ownCpu);
            if (size < 256 * 1024)
                std::printf("  (goal: CPU < 100 us: %s)", ownCpu < 100.0 ? "met" : "MISSED");
            std::printf("\n");
        }
    }

private:
    std::map<std::string, std::pair<double, double>> times_;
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
