// The desk table at the size the busiest pages can reach: 100,000 rows. Sorting,
// a page's filter handing the table a new list, the first paint of a fresh table
// and one frame of scrolling, on the offscreen platform.
#include "Core/UserDefaults.h"
#include "Desktop/App/AppStyle.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Style/RubikFont.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Row
{
    QString id;
    QString name;
    QString month;
    qint64 amount;
};

const QStringList NAMES = {QStringLiteral("כהן שיווק"), QStringLiteral("לוי ובניו"), QStringLiteral("Acme"),
                           QStringLiteral("מוסך הצפון"), QStringLiteral("סטודיו תמר"), QStringLiteral("אבו חמיד"),
                           QStringLiteral("ברק הנדסה"), QStringLiteral("דגן מאפייה")};

const QList<Row> &rows()
{
    static const QList<Row> all = [] {
        QList<Row> out;
        out.reserve(100000);
        for (int i = 0; i < 100000; ++i) {
            const int k = (i * 7919) % 100000; // shuffled, so that sorting has work to do
            out.append(Row{QStringLiteral("r%1").arg(i), NAMES.at(k % NAMES.size()) + QStringLiteral(" %1").arg(k),
                           QStringLiteral("2024-%1").arg(1 + k % 12, 2, 10, QLatin1Char('0')), (k * 37) % 1000000});
        }
        return out;
    }();
    return all;
}

QList<DeskCol<Row>> cols()
{
    return {
        {QStringLiteral("name"), QStringLiteral("לקוח"), std::nullopt, false,
         [](const Row &a, const Row &b) { return a.name < b.name; }, std::nullopt,
         [](const Row &r, bool) { return DeskCell{r.name}; }},
        {QStringLiteral("num"), QStringLiteral("מספר"), 90, false, {}, std::nullopt,
         [](const Row &r, bool) { return DeskCell{r.id, {}, 13, 400, true}; }},
        {QStringLiteral("month"), QStringLiteral("חודש"), 110, false,
         [](const Row &a, const Row &b) { return a.month < b.month; }, std::nullopt,
         [](const Row &r, bool) { return DeskCell{r.month}; }},
        {QStringLiteral("amount"), QStringLiteral("סכום"), 130, true,
         [](const Row &a, const Row &b) { return a.amount < b.amount; }, std::nullopt,
         [](const Row &r, bool) { return DeskCell{QString::number(r.amount), {}, 13, 400, true}; }},
    };
}

std::unique_ptr<MDeskTable> makeTable(bool grouped)
{
    auto table = std::make_unique<MDeskTable>(QStringLiteral("bench"));
    table->setCols(cols());
    if (grouped)
        table->setGroup<Row>([](const Row &r) { return r.month; });
    table->setRows(rows());
    table->resize(1100, 800);
    return table;
}

void paintViewport(MDeskTable &table, QImage &into)
{
    into.fill(Qt::transparent);
    table.viewport()->render(&into, QPoint(), QRegion(), QWidget::DrawChildren);
}

void BM_SortByName(benchmark::State &state)
{
    auto table = makeTable(false);
    for (auto _ : state) {
        state.PauseTiming();
        while (table->sortId()) // back to page order
            table->sortBy(QStringLiteral("name"));
        state.ResumeTiming();
        table->sortBy(QStringLiteral("name"));
    }
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);

void BM_SortByAmountDescending(benchmark::State &state)
{
    auto table = makeTable(false);
    table->sortBy(QStringLiteral("amount"));
    for (auto _ : state) {
        state.PauseTiming();
        table->sortBy(QStringLiteral("amount")); // descending
        table->sortBy(QStringLiteral("amount")); // page order
        table->sortBy(QStringLiteral("amount")); // ascending
        state.ResumeTiming();
        table->sortBy(QStringLiteral("amount")); // descending: the one measured
    }
}
BENCHMARK(BM_SortByAmountDescending)->Unit(benchmark::kMillisecond);

// A page's search: the matching rows become the table's rows (grouped by month).
void BM_Filter(benchmark::State &state)
{
    auto table = makeTable(true);
    int turn = 0;
    for (auto _ : state) {
        const QString needle = QString::number(turn++ % 10) + QStringLiteral("7");
        QList<Row> hits;
        for (const Row &r : rows()) {
            if (r.name.contains(needle))
                hits.append(r);
        }
        table->setRows(std::move(hits));
        benchmark::DoNotOptimize(table->lineCount());
    }
}
BENCHMARK(BM_Filter)->Unit(benchmark::kMillisecond);

// From nothing to the first drawn frame: build, hand over the rows, lay out, paint.
void BM_FirstPaint(benchmark::State &state)
{
    QImage frame(1100, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto table = makeTable(state.range(0) != 0);
        table->show();
        paintViewport(*table, frame);
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPaint)->Arg(0)->Arg(1)->ArgName("grouped")->Unit(benchmark::kMillisecond);

// One frame of scrolling: move by a page and paint what is in view.
void BM_ScrollFrame(benchmark::State &state)
{
    auto table = makeTable(true);
    table->show();
    table->setSel({QStringLiteral("r5"), QStringLiteral("r50000")});
    QImage frame(1100, 800, QImage::Format_ARGB32_Premultiplied);
    QScrollBar *bar = table->verticalScrollBar();
    int step = bar->pageStep();
    for (auto _ : state) {
        int next = bar->value() + step;
        if (next >= bar->maximum() || next <= 0)
            step = -step;
        bar->setValue(bar->value() + step);
        paintViewport(*table, frame);
    }
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMicrosecond);

// Ctrl+A and a Shift-range across the whole list.
void BM_SelectAll(benchmark::State &state)
{
    auto table = makeTable(true);
    for (auto _ : state) {
        table->setSel({});
        QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QCoreApplication::sendEvent(table.get(), &all);
        benchmark::DoNotOptimize(table->sel().size());
    }
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(new AppStyle); // as the program does
    RubikFont::registerFont();
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
    rows();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
