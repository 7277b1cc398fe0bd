// The documents list at the size a busy business reaches: 10,000 documents
// served by the loopback server. One keystroke of the search box (filters, sums,
// status line, table and panel), a column sort, and the first paint of a fresh
// list screen (its documents from the recent answers), a frame of the shown
// screen painted again. Each within a 16 ms frame;
// and a new list screen opened from the recent answers, and one opened for the
// first time in the session (from its request to the test server), to its
// painted frame within one frame, the main thread never busy longer than a frame
// on the way.
// The verdicts are printed as those times over the frame.
#include "Core/UserDefaults.h"
#include "Core/data/ApiCore.h"
#include "Core/data/Http.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DocModel.h"
#include "Core/ui/docs/DocsModel.h"
#include "Desktop/App/AppStyle.h"
#include "Desktop/App/StartFaces.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/TextWarmUp.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Docs/MDocPage.h"
#include "Desktop/Docs/MDocsList.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "AnswerToFrame.h"
#include "ProgramStart.h"
#include "ShownWindow.h"
#include "TimeGoals.h"
#include "tests/core/ui/AppModelTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int COUNT = 10000;

const QStringList CLIENTS = {QStringLiteral("כהן שיווק"),  QStringLiteral("לוי ובניו"),  QStringLiteral("Acme Ltd"),
                             QStringLiteral("מוסך הצפון"), QStringLiteral("סטודיו תמר"), QStringLiteral("אבו חמיד"),
                             QStringLiteral("ברק הנדסה"),   QStringLiteral("דגן מאפייה")};
const QStringList TYPES = {QStringLiteral("tax_invoice"), QStringLiteral("tax_invoice"), QStringLiteral("receipt"),
                           QStringLiteral("tax_receipt"), QStringLiteral("proforma"),    QStringLiteral("quote"),
                           QStringLiteral("credit_invoice"), QStringLiteral("delivery_note")};

QJsonObject documents()
{
    QJsonArray list;
    const QDate today = QDate::currentDate();
    for (int i = 0; i < COUNT; ++i) {
        const int k = (i * 7919) % COUNT; // shuffled, so sorting has work to do
        const QString total = QString::number(100 + (k * 37) % 20000) + QStringLiteral(".50");
        list.append(QJsonObject{{"id", QStringLiteral("d%1").arg(i)},
                                {"type", TYPES.at(k % TYPES.size())},
                                {"typeName", TYPES.at(k % TYPES.size())},
                                {"status", "issued"},
                                {"number", 1000 + k},
                                {"issueDate", today.addDays(-(k % 730)).toString(Qt::ISODate)},
                                {"dueDate", today.addDays(30 - (k % 730)).toString(Qt::ISODate)},
                                {"clientId", QStringLiteral("c%1").arg(k % CLIENTS.size())},
                                {"clientName", CLIENTS.at(k % CLIENTS.size())},
                                {"currency", "ILS"},
                                {"total", total},
                                {"paidTotal", k % 3 == 0 ? QStringLiteral("0") : total},
                                {"linkRole", "invoice"}});
    }
    return QJsonObject{{"documents", list}, {"more", false}, {"next", ""}};
}

struct Setup
{
    ModelTest::Fixture f;
    AppModel *app = nullptr;
    MRouter router;

    Setup()
    {
        f.server.on("GET", "/api/documents", ScriptedReply::json(200, documents()));
        f.server.on("GET", "/api/documents/d5000",
                    ScriptedReply::json(200, QByteArray(R"({"document":{"id":"d5000","type":"tax_invoice",)"
                                                        R"("typeName":"חשבונית מס","status":"issued","number":5000,)"
                                                        R"("clientName":"כהן שיווק","total":"1170","lines":[)"
                                                        R"({"description":"ייעוץ","quantity":"1","unitPrice":"1000"}]}})")));
        if (!f.start())
            qFatal("the loopback server did not start");
        f.signedIn();
        app = &f.make();
    }

    std::unique_ptr<MDocsList> list()
    {
        auto screen = std::make_unique<MDocsList>(*app, router, MScreen(MScreen::Kind::docs));
        screen->resize(1300, 800);
        if (!ModelTest::until([&] { return screen->model().shown().has_value(); }, 60000))
            qFatal("the documents did not load");
        return screen;
    }
};

// Made on first use, and ended by main() while the application object is still
// there: the fixture's models end their work through the event loop, which a
// static's destructor after main() would spin without an application, for ever.
std::unique_ptr<Setup> &setupSlot()
{
    static std::unique_ptr<Setup> s;
    return s;
}

Setup &setup()
{
    if (!setupSlot())
        setupSlot() = std::make_unique<Setup>();
    return *setupSlot();
}

// A typed search: every keystroke filters, sums and redraws the table and panel.
void BM_TypedSearch(benchmark::State &state)
{
    auto list = setup().list();
    const QStringList typed = {QStringLiteral("כ"), QStringLiteral("כה"), QStringLiteral("כהן"), QString()};
    int i = 0;
    for (auto _ : state) {
        list->setQuery(typed.at(i++ % typed.size()));
        benchmark::DoNotOptimize(list->statusText());
    }
}
BENCHMARK(BM_TypedSearch)->Unit(benchmark::kMillisecond);

// A click on the amount column's header.
void BM_SortColumn(benchmark::State &state)
{
    auto list = setup().list();
    auto *table = qobject_cast<MDeskTable *>(list->content());
    for (auto _ : state) {
        table->sortBy(QStringLiteral("amount"));
        benchmark::DoNotOptimize(table->rowCount());
    }
}
BENCHMARK(BM_SortColumn)->Unit(benchmark::kMillisecond);

// The first paint of a new list screen: bar, table and panel drawn once. Making
// the screen (the model reading its documents from the recent answers, the rows
// worked out) is measured by the typed search above and left out here.
void BM_FirstPaint(benchmark::State &state)
{
    setup().list(); // the documents' answer is remembered from here on
    QImage image(1300, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        // A large remembered answer is decoded in the pool: the screen is made
        // once its rows have come, as the typed search's is.
        auto list = setup().list();
        state.ResumeTiming();
        QPainter p(&image);
        list->render(&p);
        p.end();
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond);

// A frame of a shown list screen painted again whole, as its window paints it
// (through the window's own backing store, where what a part covering itself
// whole hides is not painted beneath it): what each full repaint of the page
// costs the main thread.
void BM_ShownRepaint(benchmark::State &state)
{
    auto list = setup().list();
    if (!showWindow(*list, state))
        return;
    // Every part made dirty, as a resize or a change of appearance makes them: a
    // part that paints itself whole is then painted once, not over its parent's
    // background.
    const QList<QWidget *> parts = list->findChildren<QWidget *>();
    PaintCount painted;
    list->findChild<MDeskTable *>()->viewport()->installEventFilter(&painted);
    for (auto _ : state) {
        for (QWidget *part : parts)
            part->update();
        list->repaint();
    }
    // The table's body is painted in every frame (1).
    state.counters["body_paints"] = double(painted.count) / double(state.iterations());
}
BENCHMARK(BM_ShownRepaint)->Unit(benchmark::kMillisecond);

// A new list screen to its painted frame (bench/AnswerToFrame.h): the rows
// worked out, the bar, the table and the panel drawn; `closed` runs after each,
// untimed.
template<class Closed>
void listToFrame(benchmark::State &state, const std::string &key, Closed closed)
{
    Setup &s = setup();
    QImage image = windowFrame(QSize(1300, 800));
    std::unique_ptr<MDocsList> list;
    openToFrame(
        state, key,
        [&] {
            list = std::make_unique<MDocsList>(*s.app, s.router, MScreen(MScreen::Kind::docs));
            list->resize(1300, 800);
        },
        [&] { return list->model().shown().has_value(); },
        [&] {
            QPainter p(&image);
            list->render(&p);
            p.end();
            return list->list().size();
        },
        [&] {
            closePage(list);
            closed();
        });
}

// A new list screen opened from the recent answers, the 10,000 documents' answer
// kept there as its text: the model's recall (the parse and the decoding).
void BM_OpenToFrame(benchmark::State &state)
{
    setup().list(); // the documents' answer is remembered from here on
    listToFrame(state, "docs", [] {});
}
BENCHMARK(BM_OpenToFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The session's first opening of the list, as each iteration's: a new list
// screen whose documents are not remembered yet, from its request to the
// loopback test server for the 10,000 documents: the wire, the inflating, the
// parse and the decoding in the pool, the model.
void BM_FreshToFrame(benchmark::State &state)
{
    Http &http = apiCoreOf(*setup().app).http();
    http.forgetDocuments();
    listToFrame(state, "docsFresh", [&http] { http.forgetDocuments(); }); // the next opening is a first one too
}
BENCHMARK(BM_FreshToFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// One document's page opened from that list, to its painted frame: the 10,000
// documents' answer and the document's own kept in the recent answers, as when
// the user opens a row of the list a second time.
void BM_DocPageToFrame(benchmark::State &state)
{
    setup().list(); // the documents' answer is remembered from here on
    QImage frame(1300, 800, QImage::Format_ARGB32_Premultiplied);
    pageToFrame(
        state, "doc", frame,
        [] {
            auto page = std::make_unique<MDocPage>(*setup().app, setup().router, MScreen::doc(QStringLiteral("d5000")));
            page->show(); // shown, the page reads its document
            return page;
        },
        [](const MDocPage &page) { return page.model().detail().has_value(); }, [](const MDocPage &) { return 1; });
}
BENCHMARK(BM_DocPageToFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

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
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimeGoals goals({{"BM_TypedSearch", "a keystroke in the search of a list of 10,000 documents"},
                     {"BM_SortColumn", "a click on the amount header of a list of 10,000 documents"},
                     {"BM_FirstPaint", "the first paint of a new list screen of 10,000 documents"},
                     {"BM_ShownRepaint", "a frame of the shown list screen of 10,000 documents painted again"}});
    benchmark::RunSpecifiedBenchmarks(&goals);
    printAnswerVerdict("a new list screen of 10,000 documents", "docs", 0.016, "from the recent answers",
                       "^BM_OpenToFrame/");
    printAnswerVerdict("a new list screen of 10,000 documents", "docsFresh", 0.016,
                       "from its request to the test server", "^BM_FreshToFrame/");
    printAnswerVerdict("a document's page opened from that list", "doc", 0.016, "from the recent answers");
    benchmark::Shutdown();
    setupSlot().reset();
    return 0;
}
