// The catalog at a large business: 10,000 items. The shown items for a typed
// search, a header sort by name in the user's language and by price, and the
// first paint of the table with the page's own columns, each within one 16 ms
// frame; on the offscreen platform. The verdicts are printed as those times over
// the frame.
#include "Core/UserDefaults.h"
#include "Core/ui/items/ItemsModel.h"
#include "Desktop/App/AppStyle.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Items/MItems.h"
#include "Desktop/Style/RubikFont.h"
#include "TimeGoals.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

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

// One keystroke: the shown items for the text typed so far.
void BM_CatalogSearch(benchmark::State &state)
{
    const QList<Item> &all = items();
    const QStringList typed = {QStringLiteral("צ"), QStringLiteral("צי"), QStringLiteral("ציל"), QStringLiteral("sku-12")};
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(matching(all, typed.at(i++ % typed.size())));
}
BENCHMARK(BM_CatalogSearch)->Unit(benchmark::kMillisecond);

// A header click: the table sorted by one column and drawn.
void BM_CatalogSortAndPaint(benchmark::State &state)
{
    const QString column = state.range(0) == 0 ? QStringLiteral("name") : QStringLiteral("price");
    QImage into(1100, 700, QImage::Format_ARGB32_Premultiplied);
    MDeskTable table(QStringLiteral("items"));
    table.setCols(MItems::columns());
    table.setRows(items());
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
        table.setRows(items());
        table.resize(into.size());
        into.fill(Qt::transparent);
        table.viewport()->render(&into, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}
BENCHMARK(BM_CatalogFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(new AppStyle); // as the program does
    RubikFont::registerFont();
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
    benchmark::Initialize(&argc, argv);
    TimeGoals goals({{"BM_CatalogSearch", "a keystroke in the search of a catalog of 10,000 items"},
                     {"BM_CatalogSortAndPaint", "a header click on 10,000 items, sorted and drawn, the slower column"},
                     {"BM_CatalogFirstPaint", "the first paint of a table of 10,000 items"}});
    benchmark::RunSpecifiedBenchmarks(&goals);
    benchmark::Shutdown();
    return 0;
}
