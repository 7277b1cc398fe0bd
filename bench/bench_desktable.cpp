// The desk table at the size the busiest pages can reach: 100,000 rows. Sorting,
// a page's filter handing the table a new list, and select-all; and, as the user
// waits for them in a window on screen, a fresh table's first frame and a frame
// of scrolling, each painted through the window's backing store, on the offscreen
// platform, and a click on a column's header over a long list's 10,000 rows to
// its painted frame in the new order. Goals: each of those frames within one
// 16 ms frame; the verdicts are printed as their slower case's time over the
// frame.
#include "Core/UserDefaults.h"
#include "Desktop/App/AppStyle.h"
#include "Desktop/Desk/DeskSort.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Style/RubikFont.h"
#include "ShownWindow.h"
#include "TimeGoals.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace {

struct Row
{
    QString id;
    QString name;
    QString month;
    int amount;
    int monthNumber; // the month's place in the year, made with the row as a page makes it where it decodes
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
                           QStringLiteral("2024-%1").arg(1 + k % 12, 2, 10, QLatin1Char('0')), (k * 37) % 1000000,
                           k % 12});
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
        table->setGroup<Row>([](const Row &r) { return r.month; }, [](const Row &r) { return r.monthNumber; });
    table->setRows(rows());
    table->resize(1100, 800);
    return table;
}

// The window a page's table lies in, as the program's window holds it: shown
// once, its table filling it, so that the frames below are painted through the
// window's own backing store as the user sees them.
struct Host
{
    QWidget window;
    QVBoxLayout *box;

    Host() : box(new QVBoxLayout(&window))
    {
        box->setContentsMargins(0, 0, 0, 0);
        window.resize(1100, 826); // a body of 800 under the header
    }
};

// The frame the event loop paints next: it runs until the table's body has been
// painted (what was posted first: a new table's showing, the layout it asks for,
// then the window's update request, which paints what changed through its
// backing store). False when it never is.
bool paintedFrame(const PaintCount &painted)
{
    const qint64 before = painted.count;
    const QDeadlineTimer hang(5000); // only to report a frame never painted
    while (painted.count == before && !hang.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return painted.count > before;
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

// From nothing to the table's first frame in a window already on screen: the
// table made, its columns and the page's rows handed over, laid out in the
// window and painted through its backing store. The table goes untimed.
void BM_FirstPaint(benchmark::State &state)
{
    Host host;
    if (!showWindow(host.window, state))
        return;
    const bool grouped = state.range(0) != 0;
    PaintCount windowPainted;
    host.window.installEventFilter(&windowPainted);
    for (auto _ : state) {
        auto *table = new MDeskTable(QStringLiteral("bench"));
        PaintCount painted;
        table->viewport()->installEventFilter(&painted);
        table->setCols(cols());
        if (grouped)
            table->setGroup<Row>([](const Row &r) { return r.month; }, [](const Row &r) { return r.monthNumber; });
        table->setRows(rows());
        host.box->addWidget(table);
        const bool shown = paintedFrame(painted);
        state.PauseTiming();
        delete table; // and the window painted without it, as before the next one
        if (!shown || !paintedFrame(windowPainted)) {
            state.SkipWithError("the table's first frame was not painted");
            return;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPaint)->Arg(0)->Arg(1)->ArgName("grouped")->Unit(benchmark::kMillisecond);

// One frame of scrolling in a shown window, from the user's move to the painted
// frame: a notch of the wheel (three rows on), or the scroll bar's thumb dragged
// a page on, every row in view a new one. Grouped by month, with a selection.
void BM_ScrollFrame(benchmark::State &state)
{
    Host host;
    auto *table = new MDeskTable(QStringLiteral("bench"));
    table->setCols(cols());
    table->setGroup<Row>([](const Row &r) { return r.month; }, [](const Row &r) { return r.monthNumber; });
    table->setRows(rows());
    table->setSel({QStringLiteral("r5"), QStringLiteral("r50000")});
    host.box->addWidget(table);
    if (!showWindow(host.window, state))
        return;
    PaintCount painted;
    table->viewport()->installEventFilter(&painted);
    QScrollBar *bar = table->verticalScrollBar();
    const bool wheel = state.range(0) == 0;
    const QPointF at(table->viewport()->width() / 2.0, table->viewport()->height() / 2.0);
    int direction = -1; // the wheel turned toward the user: down the list
    for (auto _ : state) {
        if (bar->value() >= bar->maximum() || bar->value() <= 0)
            direction = bar->value() <= 0 ? -1 : 1;
        if (wheel) {
            QWheelEvent notch(at, table->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * direction),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(table->viewport(), &notch);
        } else {
            bar->setValue(bar->value() - direction * bar->pageStep());
        }
        if (!paintedFrame(painted)) {
            state.SkipWithError("the scrolled frame was not painted");
            return;
        }
    }
}
BENCHMARK(BM_ScrollFrame)->Arg(0)->Arg(1)->ArgName("page")->Unit(benchmark::kMicrosecond);

// A long list's rows as a page hands them over, and its columns as the pages
// sort them: the name column in the collator's order of the language shown.
const QList<Row> &listRows()
{
    static const QList<Row> some = rows().mid(1, 10000); // not the row of amount 0
    return some;
}

QList<DeskCol<Row>> pageCols()
{
    QList<DeskCol<Row>> out = cols();
    out[0].sort = deskByName<Row>([](const Row &r) { return r.name; });
    return out;
}

// The first row in view after each click of a header's cycle (ascending,
// descending, page order grouped by month: its first row), so that the frame
// waited for is the one in the new order.
std::array<QString, 3> firstAfterEachClick(bool byName)
{
    const QList<Row> &all = listRows();
    const auto before = [byName](const Row &a, const Row &b) {
        return byName ? deskNameBefore(a.name, b.name) : a.amount < b.amount;
    };
    // Ties keep the page's order both ways: the first of the equal rows leads
    // (as min_element and max_element pick it).
    const Row &least = *std::min_element(all.begin(), all.end(), before);
    const Row &most = *std::max_element(all.begin(), all.end(), before);
    return {least.id, most.id, all.first().id};
}

// A click on a column's header, sent as the user's press and release.
void clickHeader(MDeskTable &table, const QString &col)
{
    QWidget *header = table.header();
    const QPointF at = table.headerCellRect(table.columnIndex(col)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, header->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(header, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, header->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(header, &release);
}

// The event loop runs until the table's body is painted with `first` as its
// first row, in a frame begun once that row leads: the frame in the new order.
bool paintedWithFirst(const MDeskTable &table, const PaintCount &painted, const QString &first)
{
    std::optional<qint64> orderedAt;
    const QDeadlineTimer hang(5000); // only to report a frame never painted
    while (!hang.hasExpired()) {
        if (!orderedAt && table.rowId(0) == first)
            orderedAt = painted.count;
        if (orderedAt && painted.count > *orderedAt)
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return false;
}

// A click on a column's header over 10,000 rows grouped by month in a shown
// window, from the click to the painted frame in the new order, for each click
// of the header's cycle (ascending: the first click on the rows just handed
// over; descending; back to page order with its groups; the others of the cycle
// untimed), on the name column or the amount column.
void BM_HeaderClick(benchmark::State &state)
{
    Host host;
    auto *table = new MDeskTable(QStringLiteral("bench"));
    table->setCols(pageCols());
    table->setGroup<Row>([](const Row &r) { return r.month; }, [](const Row &r) { return r.monthNumber; });
    table->setRows(listRows());
    host.box->addWidget(table);
    if (!showWindow(host.window, state))
        return;
    const bool byName = state.range(0) == 0;
    const QString col = byName ? QStringLiteral("name") : QStringLiteral("amount");
    const size_t timed = size_t(state.range(1));
    const std::array<QString, 3> firsts = firstAfterEachClick(byName);
    if (firsts[0] == firsts[2] || firsts[1] == firsts[2]) {
        state.SkipWithError("the rows do not tell the orders apart by their first row");
        return;
    }
    PaintCount painted;
    table->viewport()->installEventFilter(&painted);
    for (auto _ : state) {
        // The cycle begins on the rows as a page hands them over, so that its
        // first click is the one the user meets first: nothing of the rows'
        // order by that column made before.
        state.PauseTiming();
        table->setRows(listRows());
        if (!paintedFrame(painted)) {
            state.SkipWithError("the rows handed over were not painted");
            return;
        }
        state.ResumeTiming();
        for (size_t step = 0; step < firsts.size(); ++step) {
            if (step != timed)
                state.PauseTiming();
            clickHeader(*table, col);
            const bool shown = paintedWithFirst(*table, painted, firsts[step]);
            if (step != timed)
                state.ResumeTiming();
            if (!shown) {
                state.SkipWithError("the frame in the new order was not painted");
                return;
            }
        }
    }
}
BENCHMARK(BM_HeaderClick)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"amount", "click"})
    ->Unit(benchmark::kMillisecond);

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
    TimeGoals goals({{"BM_ScrollFrame", "a frame of scrolling 100,000 rows, a wheel's notch or the thumb dragged a "
                                        "page, the slower, to the painted frame"},
                     {"BM_FirstPaint", "the first frame of a table of 100,000 rows in a shown window, grouped or "
                                       "not, the slower"},
                     {"BM_HeaderClick", "a click on a header of 10,000 rows to the painted frame in the new order, "
                                        "by name or by amount, each click of its cycle, the slowest"}});
    benchmark::RunSpecifiedBenchmarks(&goals);
    benchmark::Shutdown();
    return 0;
}
