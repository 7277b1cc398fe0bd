// The demo's first business once an import has written its documents, clients and
// expenses into it (about 1,600 documents instead of some 330): the documents
// list's first page and an older page, a search, the clients list and the widget's
// summary, each asked over the loopback as the program asks it. The processor time
// of the whole program (the server's thread with the asking one) for each answer
// must fit in one 16 ms frame; the verdicts are printed as those times over the frame.
#include "TimeGoals.h"
#include "tests/server/DemoService.h"
#include "tests/server/TestServer.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The demo signed in on its first business, an import written.
class ImportedDemo
{
public:
    bool start()
    {
        demo.install(server);
        if (!server.start() || call("POST", "/api/auth/demo").isEmpty())
            return false;
        const QByteArray body = "--part\r\nContent-Disposition: form-data; name=\"files\"; filename=\"morning.zip\"\r\n"
                                "Content-Type: application/zip\r\n\r\nPK\x05\x06 demo\r\n--part--\r\n";
        const QJsonObject started = QJsonDocument::fromJson(
            send("POST", "/api/import/upload?source=openformat", body, "multipart/form-data; boundary=part")).object();
        const QByteArray run = started.value("import").toObject().value("id").toString().toUtf8();
        for (int step = 0; step < 4; ++step)
            call("POST", "/api/import/" + run + "/step");
        call("POST", "/api/import/" + run + "/commit", R"({"inReports":true})");
        QByteArray state;
        for (int step = 0; step < 2; ++step)
            state = call("POST", "/api/import/" + run + "/commit/step");
        return QJsonDocument::fromJson(state).object().value("import").toObject().value("status").toString() == u"done";
    }

    QByteArray call(const QByteArray &method, const QByteArray &target, const QByteArray &body = {})
    {
        return send(method, target, body, "application/json");
    }

private:
    QByteArray send(const QByteArray &method, const QByteArray &target, const QByteArray &body, const QByteArray &type)
    {
        QNetworkRequest request(server.url(target));
        request.setHeader(QNetworkRequest::ContentTypeHeader, type);
        std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, method, body));
        TestServer::waitUntil([&] { return reply->isFinished(); }, 10000);
        return reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    }

    DemoService demo;
    TestServer server;
    QNetworkAccessManager network;
};

ImportedDemo *imported = nullptr;

void BM_Answer(benchmark::State &state, const char *target)
{
    if (!imported) {
        state.SkipWithError("the demo did not start");
        return;
    }
    for (auto _ : state) {
        const QByteArray answer = imported->call("GET", target);
        if (answer.isEmpty()) {
            state.SkipWithError(target);
            return;
        }
        benchmark::DoNotOptimize(answer.size());
    }
}
BENCHMARK_CAPTURE(BM_Answer, DocsFirst, "/api/documents")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Answer, DocsOlder, "/api/documents?limit=120&before=p600")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Answer, Search, "/api/documents?q=%D7%9B%D7%94%D7%9F")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Answer, Clients, "/api/clients")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Answer, Widget, "/api/widget")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ImportedDemo demo;
    if (demo.start())
        imported = &demo;
    TimeGoals goals({{"BM_Answer/DocsFirst", "the documents list's first page after an import"},
                     {"BM_Answer/DocsOlder", "an older page of 120 documents after an import"},
                     {"BM_Answer/Search", "a search of the documents after an import"},
                     {"BM_Answer/Clients", "the clients list after an import"},
                     {"BM_Answer/Widget", "the widget's summary after an import"}});
    benchmark::RunSpecifiedBenchmarks(&goals);
    benchmark::Shutdown();
    imported = nullptr;
    return 0;
}
