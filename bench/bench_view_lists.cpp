// The catalog at a large business: 10,000 items. The shown items for a typed
// search, a header sort by name in the user's language and by price, and the
// first paint of the table with the page's own columns, each within one 16 ms
// frame; and the real page from its request for the 10,000 items to its painted
// frame within one frame too, and so opened again from the recent answers; on the
// offscreen platform. The search and the sorts read what the catalog's index keeps
// of the list, made once in the pool when the list comes (timed apart). The
// verdicts are printed as those times over the frame.
#include "Core/data/I18n.h"
#include "Core/ui/items/ItemsIndex.h"
#include "Core/ui/items/ItemsModel.h"
#include "Desktop/App/AppStyle.h"
#include "Desktop/App/StartFaces.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/TextWarmUp.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Items/MItems.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Style/RubikFont.h"
#include "AnswerToFrame.h"
#include "ProgramStart.h"
#include "BenchApp.h"
#include "TimeGoals.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>

#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>

namespace {

constexpr int ITEMS = 10000;

const QStringList NAMES = {QStringLiteral("שעת עיצוב"), QStringLiteral("ייעוץ שיווקי"), QStringLiteral("Logo design"),
                           QStringLiteral("צילום מוצרים"), QStringLiteral("תחזוקה חודשית"), QStringLiteral("הדרכה")};

const QList<Item> &items()
{
    static const QList<Item> all = [] {
        QList<Item> out;
        out.reserve(ITEMS);
        for (int i = 0; i < ITEMS; ++i) {
            Item it;
            it.id = QStringLiteral("i%1").arg(i);
            it.name = NAMES.at(i % NAMES.size()) + QStringLiteral(" %1").arg((i * 7919) % ITEMS);
            it.sku = QStringLiteral("SKU-%1").arg(i);
            it.description = i % 3 == 0 ? QStringLiteral("תיאור קצר של הפריט") : QString();
            it.unitPrice = Decimal(50 + (i * 37) % 5000);
            if (i % 4 == 0)
                it.grossUnitPrice = Decimal(59 + (i * 37) % 5000);
            out.append(it);
        }
        return out;
    }();
    return all;
}

// The catalog's index as the page has it once the pool has made what its
// search and sorts read.
std::shared_ptr<const ItemsIndex> keptIndex()
{
    static const std::shared_ptr<const ItemsIndex> kept = [] {
        auto made = std::make_shared<ItemsIndex>(items());
        made->prepare(I18n::lang());
        return made;
    }();
    return kept;
}

QList<qsizetype> everyPosition()
{
    QList<qsizetype> all(ITEMS);
    std::iota(all.begin(), all.end(), qsizetype(0));
    return all;
}

// One keystroke: the shown items for the text typed so far.
void BM_CatalogSearch(benchmark::State &state)
{
    const ItemsIndex &index = *keptIndex();
    const QStringList typed = {QStringLiteral("צ"), QStringLiteral("צי"), QStringLiteral("ציל"), QStringLiteral("sku-12")};
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(index.matching(typed.at(i++ % typed.size())));
}
BENCHMARK(BM_CatalogSearch)->Unit(benchmark::kMillisecond);

// What the search and the sorts read of every item, made once for a list in the
// pool when it comes (or by a first keystroke or click before that).
void BM_CatalogKept(benchmark::State &state)
{
    const QString lang = I18n::lang();
    for (auto _ : state) {
        ItemsIndex made(items());
        made.prepare(lang);
        benchmark::DoNotOptimize(made.textsMade());
    }
}
BENCHMARK(BM_CatalogKept)->Unit(benchmark::kMillisecond);

// A header click: the table sorted by one column and drawn.
void BM_CatalogSortAndPaint(benchmark::State &state)
{
    const QString column = state.range(0) == 0 ? QStringLiteral("name") : QStringLiteral("price");
    QImage into(1100, 700, QImage::Format_ARGB32_Premultiplied);
    MDeskTable table(QStringLiteral("items"));
    table.setCols(MItems::columns());
    table.setRows(MItems::rowsOf(keptIndex(), everyPosition()));
    table.resize(into.size());
    for (auto _ : state) {
        table.sortBy(column);
        into.fill(Qt::transparent);
        table.viewport()->render(&into, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}
BENCHMARK(BM_CatalogSortAndPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A fresh table of every item, drawn once.
void BM_CatalogFirstPaint(benchmark::State &state)
{
    QImage into(1100, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        MDeskTable table(QStringLiteral("items"));
        table.setCols(MItems::columns());
        table.setRows(MItems::rowsOf(std::make_shared<ItemsIndex>(items()), everyPosition()));
        table.resize(into.size());
        into.fill(Qt::transparent);
        table.viewport()->render(&into, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}
BENCHMARK(BM_CatalogFirstPaint)->Unit(benchmark::kMillisecond);

// The catalog's answer as the server sends it: the items above.
QByteArray catalogAnswer()
{
    QJsonArray list;
    for (const Item &it : items()) {
        QJsonObject o{{"id", it.id},
                      {"name", it.name},
                      {"sku", it.sku},
                      {"unitPrice", it.unitPrice.toString()}};
        if (!it.description.isEmpty())
            o.insert("description", it.description);
        if (it.grossUnitPrice)
            o.insert("grossUnitPrice", it.grossUnitPrice->toString());
        list.append(o);
    }
    return QJsonDocument(QJsonObject{{"items", list}}).toJson(QJsonDocument::Compact);
}

// The real page (its bar, its table) opened to its painted frame, as openToFrame
// times it (bench/AnswerToFrame.h): each opening a fresh page over the loopback
// test server's catalog of 10,000 items; `after` runs untimed after each, the
// page closed.
template<class After>
void catalogToFrame(benchmark::State &state, AppModel &app, const std::string &key, After after)
{
    MRouter router;
    QImage frame = windowFrame(QSize(1200, 900)); // painted by the window's first frame already
    pageToFrame(
        state, key, frame, [&] { return std::make_unique<MItems>(app, router); },
        [](const MItems &page) { return page.model().items() && page.model().items()->size() == ITEMS; },
        [](const MItems &page) { return page.model().items()->size(); }, after);
}

// The signed-in application over the loopback test server, which answers the
// catalog's request with the items above (benchSignedIn).
AppModel *catalogServed(ModelTest::Fixture &f, benchmark::State &state)
{
    AppModel *signedIn = benchSignedIn(f, state);
    if (signedIn)
        f.server.on("GET", "/api/items", ScriptedReply::json(200, catalogAnswer()));
    return signedIn;
}

// The session's first opening of the catalog, as each iteration's: the catalog's
// answer not remembered, so the page's first read asks the loopback test server
// for it, and the wire, the parse and the decoding in the pool, the model and the
// page are all in the time. The server's log tells that each opening made that
// one request and no other.
void BM_CatalogFreshToFrame(benchmark::State &state)
{
    ModelTest::Fixture f;
    AppModel *signedIn = catalogServed(f, state);
    if (!signedIn)
        return;
    if (!f.server.waitForIdle()) {
        state.SkipWithError("the sign-in's reads did not end");
        return;
    }
    f.http->forgetAll();
    int seen = f.server.requestCount();
    const qsizetype itemsBefore = f.server.requestsTo("GET", "/api/items").size();
    int strayed = 0;
    catalogToFrame(state, *signedIn, "catalog", [&] {
        if (!f.server.waitForIdle())
            ++strayed;
        const int now = f.server.requestCount();
        if (now != seen + 1 || !f.server.lastRequest().target.startsWith("/api/items"))
            ++strayed;
        seen = now;
        f.http->forgetAll(); // the next opening is a first one too
    });
    const qsizetype itemsReads = f.server.requestsTo("GET", "/api/items").size() - itemsBefore;
    state.counters["items_requests"] = double(itemsReads);
    if (strayed > 0 || itemsReads != qsizetype(state.iterations())) {
        state.SkipWithError("an opening did not make exactly one request, to /api/items");
        answerFrameTimes().erase("catalog"); // no verdict from the request for what did not go through it
    }
}
BENCHMARK(BM_CatalogFreshToFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The catalog opened again: its answer kept in the recent answers from an
// opening before (untimed), parsed and decoded again in the pool.
void BM_CatalogOpenToFrame(benchmark::State &state)
{
    ModelTest::Fixture f;
    AppModel *signedIn = catalogServed(f, state);
    if (!signedIn)
        return;
    {
        MRouter router;
        auto first = std::make_unique<MItems>(*signedIn, router);
        if (!ModelTest::until([&] { return first->model().items() && first->model().items()->size() == ITEMS; },
                              60000)) {
            state.SkipWithError("the catalog did not load");
            return;
        }
        closePage(first);
    }
    catalogToFrame(state, *signedIn, "catalogRecent", [] {});
}
BENCHMARK(BM_CatalogOpenToFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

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
    TimeGoals goals({{"BM_CatalogSearch", "a keystroke in the search of a catalog of 10,000 items"},
                     {"BM_CatalogSortAndPaint", "a header click on 10,000 items, sorted and drawn, the slower column"},
                     {"BM_CatalogFirstPaint", "the first paint of a table of 10,000 items"}});
    benchmark::RunSpecifiedBenchmarks(&goals);
    printAnswerVerdict("the catalog page of 10,000 items", "catalog", 0.016, "from its request to the test server",
                       "^BM_CatalogFreshToFrame/");
    printAnswerVerdict("the catalog page of 10,000 items", "catalogRecent", 0.016, "from the recent answers");
    benchmark::Shutdown();
    return 0;
}
