// A large law office: a cases page of 5,000 cases decoded from the server's JSON,
// then the cases list drawn from it (the open ones kept by the list's filter, the
// figures, the table's first screenful of rows) and its first frame painted, on
// the offscreen platform. Goals: the filter and the first frame within one 16 ms
// frame once decoded; and, for 5,000 and 10,000 cases, from the answer's bytes
// to the first frame within one frame, the main thread never busy longer than a
// frame on the way. The verdicts are printed as those times over the frame,
// beside the decoding's for scale.

#include "Core/Json.h"
#include "Core/Spread.h"
#include "Core/ui/AppStores.h"
#include "Core/data/records/CasesPage.h"
#include "Core/ui/cases/CaseRules.h"
#include "Core/ui/cases/CasesModel.h"
#include "Core/ui/cases/CasesStore.h"
#include "Desktop/App/AppStyle.h"
#include "Desktop/App/StartFaces.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/TextWarmUp.h"
#include "Desktop/Cases/MCases.h"
#include "Desktop/Desk/MDeskTable.h"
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

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int CASES = 5000;
constexpr double GOAL_SECONDS = 0.016;

QByteArray pageJsonOf(int count)
{
    {
        const char *kinds[] = {"hourly", "retainer", "milestones", "percent"};
        const char *statuses[] = {"", "late", "ready", "draft", ""};
        QByteArray out = R"({"sum":{"unbilled":"1250000","waiting":"830000","late":"120000","costs":"45000","trust":"2300000"},"cases":[)";
        for (int i = 0; i < count; ++i) {
            if (i)
                out += ',';
            out += QStringLiteral(R"({"id":"case-%1","clientId":"c-%1","clientName":"לקוח מספר %1","name":"תיק %1 נ׳ צד שכנגד",)"
                                  R"("field":"ליטיגציה","caseNumber":"%2-03-25","feeKind":"%3","rate":"450","retainerHours":"10",)"
                                  R"("hoursUsed":"%4","active":%5,"status":"%6","lateDays":%7,"unbilled":"%8","waiting":"%9",)"
                                  R"("costs":"%10","trust":"%11","time":[{"id":"t%1","date":"2025-03-07","hours":"2.5","rate":"450","amount":"1125","state":"open"}]})")
                       .arg(i)
                       .arg(10000 + i)
                       .arg(QLatin1String(kinds[i % 4]))
                       .arg(i % 11)
                       .arg(i % 5 ? QStringLiteral("true") : QStringLiteral("false"))
                       .arg(QLatin1String(statuses[i % 5]))
                       .arg(i % 30)
                       .arg((i * 37) % 9000)
                       .arg((i * 53) % 4000)
                       .arg(i % 3 ? 0 : 350)
                       .arg(i % 7 ? 0 : 12000)
                       .toUtf8();
        }
        out += "]}";
        return out;
    }
}

// The same page with each case carrying the parts a law office's cases carry
// in the list as the server sends it: two time entries, its documents, and as
// their fee kind and work go, costs, files, milestones and client money.
QByteArray wholePageJsonOf(int count)
{
    const char *kinds[] = {"hourly", "retainer", "milestones", "percent"};
    const auto n = [](int v) { return QByteArray::number(v); };
    QByteArray out = R"({"sum":{"unbilled":"1250000","waiting":"830000","late":"120000","costs":"45000","trust":"2300000"},"cases":[)";
    for (int i = 0; i < count; ++i) {
        const QByteArray id = n(i);
        if (i)
            out += ',';
        out += R"({"id":"case-)" + id + R"(","clientId":"c-)" + id + R"(","clientName":"לקוח מספר )" + id
               + R"(","name":"תיק )" + id + R"( נ׳ צד שכנגד","field":"ליטיגציה","caseNumber":")" + n(10000 + i)
               + R"(-03-25","court":"בית משפט השלום בתל אביב","opposing":"צד שכנגד )" + n(i % 300)
               + R"(","feeKind":")" + kinds[i % 4] + R"(","rate":"450","unitMinutes":6,"hoursUsed":")" + n(i % 11)
               + R"(","active":)" + (i % 5 ? "true" : "false") + R"(,"status":")" + (i % 5 == 1 ? "late" : "")
               + R"(","lateDays":)" + n(i % 30) + R"(,"unbilled":")" + n((i * 37) % 9000) + R"(","waiting":")"
               + n((i * 53) % 4000) + R"(","late":"0","costs":")" + (i % 3 ? "0" : "350") + R"(","trust":")"
               + (i % 7 ? "0" : "12000") + R"(","time":[)"
               + R"({"id":"t)" + id + R"(a","date":"2025-03-07","hours":"2.5","rate":"450","amount":"1125",)"
               + R"("description":"הכנת כתב תשובה","state":"open","workerId":"u1","worker":"עו״ד כהן"},)"
               + R"({"id":"t)" + id + R"(b","date":"2025-02-11","hours":"1","rate":"450","amount":"450",)"
               + R"("description":"פגישה עם הלקוח","state":"billed","docId":"d)" + id
               + R"(","workerId":"u2","worker":"עו״ד לוי"}],"documents":[)"
               + R"({"id":"d)" + id + R"(","type":"tax_invoice","typeName":"חשבונית מס","number":")" + n(1000 + i)
               + R"(","date":"2025-02-28","status":"issued","total":"531","open":")" + (i % 5 == 1 ? "531" : "0")
               + R"(","role":"fee","lateDays":)" + n(i % 5 == 1 ? i % 30 : 0) + "}]";
        if (i % 3 == 0)
            out += R"(,"expenses":[{"id":"x)" + id + R"(","kind":"court","description":"אגרת בית משפט","amount":"350",)"
                   + R"("date":"2025-03-01","clientName":false,"state":"open"}])";
        if (i % 5 == 0)
            out += R"(,"files":[{"id":"f)" + id + R"(","name":"כתב תביעה.pdf","contentType":"application/pdf","size":48213}])";
        if (i % 4 == 2)
            out += QByteArray(R"(,"totalFee":"20000","milestones":[)")
                   + R"({"id":"m)" + id + R"(a","title":"כתב תביעה","pct":"25","amount":"5000","reachedOn":"2025-01-20","state":"billed","docId":"d)" + id + R"("},)"
                   + R"({"id":"m)" + id + R"(b","title":"קדם משפט","pct":"25","amount":"5000","state":"ready"},)"
                   + R"({"id":"m)" + id + R"(c","title":"פסק דין","pct":"50","amount":"10000","state":"future"}])";
        if (i % 7 == 0)
            out += R"(,"trustOn":true,"trustBy":{"fees":"12000"},"trustMoves":[{"id":"tm)" + id
                   + R"(","kind":"deposit","sign":1,"amount":"12000","date":"2025-01-05","party":"לקוח מספר )" + id
                   + R"(","reference":"ref-)" + id + R"(","balance":"12000","purpose":"fees"}])";
        out += '}';
    }
    out += "]}";
    return out;
}

// A page's text of each size made once, for each way of making it.
template<QByteArray (*Make)(int)>
const QByteArray &madeOnce(int count)
{
    static std::map<int, QByteArray> made;
    auto found = made.find(count);
    if (found == made.end())
        found = made.emplace(count, Make(count)).first;
    return found->second;
}

const QByteArray &wholePageJson(int count)
{
    return madeOnce<&wholePageJsonOf>(count);
}

const QByteArray &pageJson()
{
    static const QByteArray json = pageJsonOf(CASES);
    return json;
}

const QByteArray &pageJson(int count)
{
    return madeOnce<&pageJsonOf>(count);
}

void BM_CasesDecode(benchmark::State &state)
{
    for (auto _ : state) {
        const CasesPage page = CasesPage::of(*JsonParser::parse(pageJson()).asObj());
        benchmark::DoNotOptimize(page.cases.size());
    }
}
BENCHMARK(BM_CasesDecode)->Unit(benchmark::kMillisecond);

// The two halves of the decoding above, on one thread, for 10,000 cases: the
// JSON text's parse alone, and the cases read from a tree parsed beforehand
// (with the shared texts of an answer's decoding).
void BM_CasesParseOnly(benchmark::State &state)
{
    const QByteArray &json = pageJson(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonParser::parse(json).isObj());
}
BENCHMARK(BM_CasesParseOnly)->Arg(10000)->Unit(benchmark::kMillisecond);

void casesDecodeParsed(benchmark::State &state, const QByteArray &json)
{
    const Json tree = JsonParser::parse(json);
    const JObj root = *tree.asObj();
    for (auto _ : state) {
        std::optional<CasesPage> page;
        {
            const JsonTextShare shared;
            page = CasesPage::of(root);
        }
        benchmark::DoNotOptimize(page->cases.size());
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}
void BM_CasesDecodeParsed(benchmark::State &state)
{
    casesDecodeParsed(state, pageJson(int(state.range(0))));
}
BENCHMARK(BM_CasesDecodeParsed)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CasesWholeDecodeParsed(benchmark::State &state)
{
    casesDecodeParsed(state, wholePageJson(int(state.range(0))));
}
BENCHMARK(BM_CasesWholeDecodeParsed)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CasesFirstFrame(benchmark::State &state)
{
    ModelTest::Fixture f;
    AppModel *signedIn = benchSignedIn(f, state);
    if (!signedIn)
        return;
    AppModel &app = *signedIn;
    const CasesPage page = CasesPage::of(*JsonParser::parse(pageJson()).asObj());
    MRouter router;
    QImage frame(1200, 900, QImage::Format_ARGB32_Premultiplied);
    qsizetype open = 0;
    for (auto _ : state) {
        AppStores::of(app).cases().setCases(page);
        {
            MCases list(app, router);
            list.resize(frame.size());
            if (list.layout())
                list.layout()->activate();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            list.render(&frame);
            open = casesOpen(*list.model().page());
        }
        // What the event loop does once the page went: its pieces are deleted and
        // the events posted meanwhile delivered (left queued, they pile up).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
    }
    state.counters["open cases"] = double(open);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_CasesFirstFrame)->Unit(benchmark::kMillisecond);

// The cases list from the server's answer to its first frame (bench/AnswerToFrame.h).
void casesAnswerToFrame(benchmark::State &state, const std::string &key, const QByteArray &answer)
{
    ModelTest::Fixture f;
    AppModel *signedIn = benchSignedIn(f, state);
    if (!signedIn)
        return;
    AppModel &app = *signedIn;
    MRouter router;
    QImage frame = windowFrame(QSize(1200, 900));
    std::unique_ptr<MCases> list;
    answerToFrame(
        state, key, answer, CasesPage::Read{},
        [&](CasesPage page) {
            AppStores::of(app).cases().setCases(std::move(page));
            list = std::make_unique<MCases>(app, router);
            list->resize(frame.size());
            paintPage(*list, &frame);
            // The rows the table shows, as it holds them: counting the open
            // cases again here would add a pass over every case to the time.
            return list->casesTable()->rowCount();
        },
        [&] {
            // Leaving the page is not part of opening it, nor is the last page's
            // going: the first opening has none.
            list.reset();
            AppStores::of(app).cases().setCases(std::nullopt);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents();
        });
}
void BM_CasesAnswerToFrame(benchmark::State &state)
{
    const int count = int(state.range(0));
    casesAnswerToFrame(state, "cases" + std::to_string(count), pageJson(count));
}
BENCHMARK(BM_CasesAnswerToFrame)->Arg(5000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CasesWholeAnswerToFrame(benchmark::State &state)
{
    const int count = int(state.range(0));
    casesAnswerToFrame(state, "whole cases" + std::to_string(count), wholePageJson(count));
}
BENCHMARK(BM_CasesWholeAnswerToFrame)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// What a case's row hands to the case's page when it is opened: the list reads
// its cases without what only that page shows, which is read then, one case of
// a law office's list of 10,000 at a time, on the main thread.
void BM_CaseOpenedWhole(benchmark::State &state)
{
    const Json tree = JsonParser::parse(wholePageJson(10000), CasesPage::Read::unread); // as the list's read parses
    const CasesPage page = CasesPage::of(*tree.asObj());
    qsizetype at = 0;
    for (auto _ : state) {
        const LegalCase whole = page.cases.at(at).whole();
        benchmark::DoNotOptimize(whole.time.size());
        at = (at + 997) % page.cases.size();
    }
}
BENCHMARK(BM_CaseOpenedWhole)->Unit(benchmark::kMicrosecond);

// Where the answer's pool job goes, step by step, for the same answers: the
// inflating, the parse and the decoding, each timed inside one job of the pool
// as the transport's (parts spread over the pool's threads), so that no hand-over
// between jobs is counted; the three as counters, their sum as the time. With
// gui_ms of the benchmark above, the rest of the wait is the main thread's.
// cpu_ms is what the whole process's threads ran meanwhile: beside busy loops,
// a job whose time is far above half of it waits more than it works.
double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void casesAnswerSteps(benchmark::State &state, const QByteArray &json)
{
    using Clock = std::chrono::steady_clock;
    struct Steps
    {
        double inflate = 0;
        double parse = 0;
        double decode = 0;
        double cpu = 0;
    };
    const QByteArray coded = codedAnswer(json);
    const AnswerDecode::Decoder decoder = AnswerDecode::erased(CasesPage::Read{}); // as the cases list reads
    Steps sum;
    for (auto _ : state) {
        const double cpuFrom = processCpuMs();
        Steps steps = Async::waitFor(Async::runInPool([&coded, &decoder] {
            const auto ms = [](Clock::time_point from, Clock::time_point to) {
                return std::chrono::duration<double, std::milli>(to - from).count();
            };
            const Spread::Allowed spread;
            const Clock::time_point start = Clock::now();
            const QByteArray body = ContentCoding::decodeTight(coded, answerCoding(), qint64(1) << 30).bytes;
            const Clock::time_point inflated = Clock::now();
            const std::optional<Json> tree = AnswerDecode::parse(body, AnswerDecode::unreadOf(decoder));
            const Clock::time_point parsed = Clock::now();
            const AnswerDecode::Record record = AnswerDecode::decode(decoder, tree ? *tree->asObj() : JObj());
            const Clock::time_point decoded = Clock::now();
            benchmark::DoNotOptimize(record.value.get());
            return Steps{ms(start, inflated), ms(inflated, parsed), ms(parsed, decoded), 0};
        }));
        steps.cpu = processCpuMs() - cpuFrom;
        state.SetIterationTime((steps.inflate + steps.parse + steps.decode) / 1000);
        sum.inflate += steps.inflate;
        sum.parse += steps.parse;
        sum.decode += steps.decode;
        sum.cpu += steps.cpu;
        poolAtRest();
    }
    if (state.iterations() > 0) {
        const double n = double(state.iterations());
        state.counters["inflate_ms"] = sum.inflate / n;
        state.counters["parse_ms"] = sum.parse / n;
        state.counters["decode_ms"] = sum.decode / n;
        state.counters["cpu_ms"] = sum.cpu / n;
    }
}
void BM_CasesAnswerSteps(benchmark::State &state)
{
    casesAnswerSteps(state, pageJson(int(state.range(0))));
}
BENCHMARK(BM_CasesAnswerSteps)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CasesWholeAnswerSteps(benchmark::State &state)
{
    casesAnswerSteps(state, wholePageJson(int(state.range(0))));
}
BENCHMARK(BM_CasesWholeAnswerSteps)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The main thread's part of the same way, step by step, for a page decoded
// beforehand: the store taking the page (the list's model follows it), the page
// made (its bar, figures and the table's rows), its first layout and its first
// paint into the window's image, each a counter, their sum the time.
void BM_CasesPageSteps(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    ModelTest::Fixture f;
    AppModel *signedIn = benchSignedIn(f, state);
    if (!signedIn)
        return;
    AppModel &app = *signedIn;
    const auto ms = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };
    const CasesPage page = CasesPage::of(*JsonParser::parse(pageJson(int(state.range(0)))).asObj());
    MRouter router;
    QImage frame = windowFrame(QSize(1200, 900));
    double took = 0;
    double made = 0;
    double laid = 0;
    double painted = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        AppStores::of(app).cases().setCases(page);
        const Clock::time_point taken = Clock::now();
        auto list = std::make_unique<MCases>(app, router);
        list->resize(frame.size());
        const Clock::time_point built = Clock::now();
        if (list->layout())
            list->layout()->activate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const Clock::time_point layout = Clock::now();
        list->render(&frame);
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        took += ms(start, taken);
        made += ms(taken, built);
        laid += ms(built, layout);
        painted += ms(layout, end);
        closePage(list);
        AppStores::of(app).cases().setCases(std::nullopt);
        poolAtRest();
    }
    if (state.iterations() > 0) {
        const double n = double(state.iterations());
        state.counters["store_ms"] = took / n;
        state.counters["page_ms"] = made / n;
        state.counters["layout_ms"] = laid / n;
        state.counters["paint_ms"] = painted / n;
    }
}
BENCHMARK(BM_CasesPageSteps)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

class Goal : public MedianReporter
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::optional<double> frame = median("BM_CasesFirstFrame");
        const std::optional<double> decode = median("BM_CasesDecode");
        if (frame) {
            const double r = *frame / GOAL_SECONDS;
            std::printf("filter and first frame of 5,000 cases / 16 ms frame: %.2fx (goal <= 1.0x: %s)", r,
                        r <= 1.0 ? "met" : "MISSED");
            if (decode)
                std::printf("; decoding took %.2fx the frame", *decode / GOAL_SECONDS);
            std::printf("\n");
        }
        printAnswerVerdict("5,000 cases", "cases5000", 0.016, "from the answer", "^BM_CasesAnswerToFrame/5000/");
        printAnswerVerdict("10,000 cases", "cases10000", 0.016, "from the answer", "^BM_CasesAnswerToFrame/10000/");
        printAnswerVerdict("10,000 cases with their parts", "whole cases10000", 0.016, "from the answer",
                           "^BM_CasesWholeAnswerToFrame/10000/");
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
