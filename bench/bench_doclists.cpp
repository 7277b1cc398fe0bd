// The lists at the size a busy business reaches: 10,000 documents filtered and
// searched for one keystroke in the search box, over the texts the list keeps,
// and 10,000 expenses through the list's filter. Each must fit in one 16 ms
// frame; the verdicts are printed as those times over the frame, the
// keystroke's from the slowest of its queries. The documents' day is pinned,
// so the same documents are late on any day the benchmark runs.
#include "Core/LocalDate.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/Expense.h"
#include "Core/ui/docs/DocsListIndex.h"
#include "Core/ui/docs/DocsListLogic.h"
#include "Core/ui/expenses/ExpensesLogic.h"
#include "TimeGoals.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int COUNT = 10000;

const QStringList CLIENTS = {QStringLiteral("כהן שיווק"),    QStringLiteral("לוי ובניו"),   QStringLiteral("Acme Ltd"),
                             QStringLiteral("מוסך הצפון"),   QStringLiteral("סטודיו תמר"),  QStringLiteral("אבו חמיד"),
                             QStringLiteral("ברק הנדסה"),     QStringLiteral("דגן מאפייה"),  QStringLiteral("גלבוע שירותים")};
const QStringList LINES = {QStringLiteral("עיצוב לוגו"), QStringLiteral("ייעוץ עסקי - שעה"), QStringLiteral("בניית אתר"),
                           QStringLiteral("Hosting"), QStringLiteral("תחזוקה חודשית")};
const QStringList TYPES = {QStringLiteral("tax_invoice"), QStringLiteral("tax_invoice"), QStringLiteral("receipt"),
                           QStringLiteral("tax_receipt"), QStringLiteral("proforma"),    QStringLiteral("quote"),
                           QStringLiteral("credit_invoice"), QStringLiteral("delivery_note")};

Decimal agorot(qint64 a)
{
    return Decimal::fromParts(a < 0, unsigned(a < 0 ? -a : a), -2);
}

const QList<Doc> &docs()
{
    static const QList<Doc> all = [] {
        QList<Doc> out;
        out.reserve(COUNT);
        const LocalDate today(2026, 3, 15);
        for (int i = 0; i < COUNT; ++i) {
            const int k = (i * 7919) % COUNT; // shuffled, so sorting has work to do
            Doc d;
            d.id = QStringLiteral("d%1").arg(i);
            d.type = TYPES.at(k % TYPES.size());
            d.typeName = d.type;
            d.status = k % 23 == 0 ? QStringLiteral("draft") : QStringLiteral("issued");
            d.number = k;
            d.numberText = QString::number(1000 + k);
            d.clientName = CLIENTS.at(k % CLIENTS.size());
            d.title = k % 5 == 0 ? QStringLiteral("פרויקט %1").arg(k) : QString();
            d.items = {LINES.at(k % LINES.size()), LINES.at((k / 3) % LINES.size())};
            d.total = agorot(10000 + (k * 37) % 2000000);
            d.paidTotal = k % 3 == 0 ? Decimal() : d.total;
            d.issueDate = today.plusDays(-(k % 730)).toString();
            d.dueDate = today.plusDays(30 - (k % 730)).toString();
            d.allocationState = k % 41 == 0 ? QStringLiteral("pending") : QStringLiteral("allocated");
            d.paymentMethods = {k % 2 ? QStringLiteral("bank") : QStringLiteral("credit")};
            out.append(d);
        }
        return out;
    }();
    return all;
}

const QStringList &queries()
{
    static const QStringList all = {QStringLiteral("כהן"), QStringLiteral("vu"), QStringLiteral("1,2"),
                                    QStringLiteral("15/03"), QStringLiteral("x")};
    return all;
}

// One keystroke as the documents list makes it: its list's kept texts were
// worked out when the list was set (below, once), so the keystroke filters with
// the new search text over them (a status filter and a period in force), then
// makes the shown rows with their amounts and their sum. The rows stay in the
// list's own order (newest first from the server), grouped by month.
void DocsKeystroke(benchmark::State &state)
{
    const QString query = queries().at(state.range(0));
    const DocsListIndex index(docs());
    const QList<Doc> &all = index.docs();
    const std::optional<DocPeriod> period = docPeriodRange(QStringLiteral("range"), QStringLiteral("2024-06-01"), QString());
    for (auto _ : state) {
        const QList<qsizetype> shown =
            index.filter({}, {QStringLiteral("open"), QStringLiteral("late"), QStringLiteral("closed")}, query, period,
                         QString(), std::nullopt, std::nullopt);
        std::vector<std::pair<const Doc *, Decimal>> rows;
        rows.reserve(size_t(shown.size()));
        Decimal sum;
        for (const qsizetype i : shown) {
            rows.emplace_back(&all.at(i), index.shown(i));
            sum += index.shown(i);
        }
        benchmark::DoNotOptimize(rows.data());
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel("query " + query.toStdString());
}
BENCHMARK(DocsKeystroke)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The first keystroke on a list just set, with a status filter in force, as the
// documents list makes it: the list's kept texts and the day's status keys were
// made in the thread pool when it was set (untimed here), so the keystroke
// takes them and filters over them.
void DocsListKept(benchmark::State &state)
{
    const LocalDate day = israelToday();
    for (auto _ : state) {
        state.PauseTiming();
        auto index = std::make_unique<DocsListIndex>(docs());
        auto made = std::make_unique<DocsListIndex::Prepared>(docs());
        made->prepare(day);
        state.ResumeTiming();
        index->adopt(std::move(*made));
        benchmark::DoNotOptimize(index->filter({}, {QStringLiteral("open")}, QStringLiteral("x"), std::nullopt,
                                               QString(), std::nullopt, std::nullopt)
                                     .size());
        state.PauseTiming();
        index.reset();
        made.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(DocsListKept)->Unit(benchmark::kMillisecond);

// What the thread pool makes when the list is set, beside the index made where
// the list was decoded: the kept texts and the day's status keys.
void DocsListPrepared(benchmark::State &state)
{
    const LocalDate day = israelToday();
    for (auto _ : state) {
        DocsListIndex::Prepared made(docs());
        made.prepare(day);
        benchmark::DoNotOptimize(&made);
    }
}
BENCHMARK(DocsListPrepared)->Unit(benchmark::kMillisecond);

const QList<Expense> &expenses()
{
    static const QList<Expense> all = [] {
        static const QStringList SUPPLIERS = {QStringLiteral("חברת החשמל"), QStringLiteral("בזק"), QStringLiteral("פז דלק"),
                                              QStringLiteral("אופיס דיפו"), QStringLiteral("Google")};
        static const QStringList CATS = {QStringLiteral("office"), QStringLiteral("phone"), QStringLiteral("car"),
                                         QStringLiteral("software")};
        QList<Expense> out;
        out.reserve(COUNT);
        for (int i = 0; i < COUNT; ++i) {
            Expense e;
            e.id = QStringLiteral("e%1").arg(i);
            e.supplierName = SUPPLIERS.at(i % SUPPLIERS.size());
            e.categoryId = CATS.at(i % CATS.size());
            e.total = agorot((i % 40 == 0 ? -1 : 1) * (1000 + (i * 53) % 500000));
            e.needsAllocation = i % 7 == 0;
            e.allocationNumber = i % 14 == 0 ? QString() : QStringLiteral("123");
            e.missingDoc = i % 11 == 0;
            if (i % 9 != 0)
                e.original = ExpenseOriginal();
            e.mailCheck = i % 13 == 0;
            out.append(e);
        }
        return out;
    }();
    return all;
}

void ExpensesFiltered(benchmark::State &state)
{
    const ExpFilter filter{{QStringLiteral("office"), QStringLiteral("car")}, QString(),
                           {QStringLiteral("alloc"), QStringLiteral("nodoc")}, QStringLiteral("1,000"),
                           QStringLiteral("4000")};
    const QList<Expense> &all = expenses();
    // As a list filters: the filter read once for the whole list (kept), not once
    // an expense as a single expense's check (pass) reads it.
    for (auto _ : state) {
        const QList<Expense> shown = filter.kept(all);
        benchmark::DoNotOptimize(shown.size());
    }
}
BENCHMARK(ExpensesFiltered)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    pinCurrentInstant(QDateTime(QDate(2026, 3, 15), QTime(10, 0), QTimeZone::utc()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimeGoals goals({{"DocsKeystroke", "a keystroke in the search of 10,000 documents, the slowest of five queries"},
                     {"ExpensesFiltered", "10,000 expenses through the list's filter"}});
    benchmark::RunSpecifiedBenchmarks(&goals);
    benchmark::Shutdown();
    return 0;
}
