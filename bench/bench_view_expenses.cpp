// A year of a busy business's expenses: 10,000 of them reduced to one state (in
// the pool, beside the answer's decoding, as the page's read does it), the
// reduced list sorted by a header and the expenses table's first frame drawn with
// the page's own columns, each within one 16 ms frame after decoding; and the
// year from the server's answer to its first frame, and the real page opened
// onto the year from the recent answers, and onto a year not read yet from its
// request to the test server, to its painted frame, within one frame,
// the main thread never busy longer than a frame on the way; on the offscreen
// platform.
// The verdicts are printed as those times over the frame.
#include "Core/data/records/RecordSupport.h"
#include "Core/ui/expenses/ExpenseSheetLogic.h"
#include "Core/ui/expenses/ExpensesModel.h"
#include "Desktop/App/AppStyle.h"
#include "Desktop/App/StartFaces.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/TextWarmUp.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Expenses/MExpenses.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Screens/MRouter.h"
#include "AnswerToFrame.h"
#include "ProgramStart.h"
#include "BenchApp.h"
#include "TimeGoals.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImage>
#include <QLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int EXPENSES = 10000;

const QStringList SUPPLIERS = {QStringLiteral("שופרסל"), QStringLiteral("סונול"), QStringLiteral("אופיס דיפו"),
                               QStringLiteral("בזק"), QStringLiteral("חברת החשמל"), QStringLiteral("KSP מחשבים")};

const QList<Expense> &year()
{
    static const QList<Expense> all = [] {
        QList<Expense> out;
        out.reserve(EXPENSES);
        for (int i = 0; i < EXPENSES; ++i) {
            Expense e;
            e.id = QStringLiteral("e%1").arg(i);
            e.date = LocalDate(2025, 1 + i % 12, 1 + i % 28).toString();
            e.supplierName = SUPPLIERS.at(i % SUPPLIERS.size()) + QStringLiteral(" %1").arg((i * 7919) % 500);
            e.categoryName = QStringLiteral("ציוד משרדי");
            e.net = Decimal(100 + (i * 37) % 9000);
            e.vat = Decimal((100 + (i * 37) % 9000) * 18 / 100);
            e.total = e.net + e.vat;
            e.vatDeductible = e.vat;
            e.needsAllocation = i % 5 == 0;
            if (i % 7 != 0)
                e.original = ExpenseOriginal{};
            out.append(e);
        }
        return out;
    }();
    return all;
}

// The year reduced to the expenses without a document, with those missing their
// allocation number counted: what the pool works out beside the decoding.
void BM_ExpensesReduce(benchmark::State &state)
{
    const QList<Expense> &all = year();
    const std::optional<ExpYearView> view = ExpYearView{2025, QStringLiteral("nodoc")};
    for (auto _ : state)
        benchmark::DoNotOptimize(ExpShownRows::of(all, view));
}
BENCHMARK(BM_ExpensesReduce)->Unit(benchmark::kMillisecond);

// A header click over the whole year: sorted by supplier and drawn.
void BM_ExpensesSortAndPaint(benchmark::State &state)
{
    QImage into(1200, 700, QImage::Format_ARGB32_Premultiplied);
    MDeskTable table(QStringLiteral("expenses"));
    table.setCols(MExpenses::columns(std::nullopt));
    table.setRows(year());
    table.resize(into.size());
    for (auto _ : state) {
        table.sortBy(QStringLiteral("sup"));
        into.fill(Qt::transparent);
        table.viewport()->render(&into, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}
BENCHMARK(BM_ExpensesSortAndPaint)->Unit(benchmark::kMillisecond);

// The year view's first frame: the rows reduced beside the decoding taken by a
// fresh table, drawn once.
void BM_ExpensesFirstPaint(benchmark::State &state)
{
    QImage into(1200, 700, QImage::Format_ARGB32_Premultiplied);
    const std::optional<ExpYearView> view = ExpYearView{2025, QStringLiteral("alloc")};
    const ExpShownRows shown = ExpShownRows::of(year(), view);
    for (auto _ : state) {
        MDeskTable table(QStringLiteral("expenses"));
        table.setCols(MExpenses::columns(view));
        table.setRows(shown.rows);
        table.resize(into.size());
        into.fill(Qt::transparent);
        table.viewport()->render(&into, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}
BENCHMARK(BM_ExpensesFirstPaint)->Unit(benchmark::kMillisecond);

// The same year with no document filed for any expense: its "without a document"
// view keeps all 10,000.
const QList<Expense> &unfiledYear()
{
    static const QList<Expense> all = [] {
        QList<Expense> out = year();
        for (Expense &e : out)
            e.original.reset();
        return out;
    }();
    return all;
}

// The whole year view after decoding, as the goal counts it on the main thread,
// the page's way: the year reduced to one state in the pool beside the decoding
// (untimed here: BM_ExpensesReduce), its rows taken by a fresh table with the
// page's columns, a click on the supplier header and the first frame drawn; the
// rows are freed in the pool, not here. Argument 0: the fifth of the year
// missing an allocation number; 1: a year whose every expense lacks its document.
void BM_ExpensesYearView(benchmark::State &state)
{
    QImage into(1200, 700, QImage::Format_ARGB32_Premultiplied);
    const bool whole = state.range(0) == 1;
    const QList<Expense> &all = whole ? unfiledYear() : year();
    const std::optional<ExpYearView> view =
        ExpYearView{2025, whole ? QStringLiteral("nodoc") : QStringLiteral("alloc")};
    const ExpShownRows shown = ExpShownRows::of(all, view);
    for (auto _ : state) {
        MDeskTable table(QStringLiteral("expenses"));
        table.setCols(MExpenses::columns(view));
        table.setRows(shown.rows);
        table.resize(into.size());
        table.sortBy(QStringLiteral("sup"));
        into.fill(Qt::transparent);
        table.viewport()->render(&into, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}
BENCHMARK(BM_ExpensesYearView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The year's answer as the server sends it: the expenses of year() and their totals.
QByteArray yearAnswer()
{
    QJsonArray list;
    for (const Expense &e : year()) {
        QJsonObject o{{"id", e.id},
                      {"date", e.date},
                      {"supplierName", e.supplierName},
                      {"categoryName", e.categoryName},
                      {"net", e.net.toString()},
                      {"vat", e.vat.toString()},
                      {"total", e.total.toString()},
                      {"vatDeductible", e.vatDeductible.toString()},
                      {"needsAllocation", e.needsAllocation}};
        if (e.original)
            o.insert("original", QJsonObject{{"name", "receipt.pdf"}, {"mime", "application/pdf"}});
        list.append(o);
    }
    const QJsonObject totals{{"net", "45000000"}, {"vat", "8100000"}, {"total", "53100000"}};
    return QJsonDocument(QJsonObject{{"expenses", list}, {"totals", totals}}).toJson(QJsonDocument::Compact);
}

// The expenses page from the server's answer for a year to its painted frame
// (bench/AnswerToFrame.h): decoded as the page's read decodes it (with the rows
// of the view worked out in the same pool job), put in place on a fresh page onto
// the year's view (its bar, its panel, its table of the fifth missing an
// allocation number), painted. The page's own read of the year, which it starts
// as it opens, is answered only after the frame (its answer waits).
void BM_ExpensesAnswerToFrame(benchmark::State &state)
{
    ModelTest::Fixture f;
    AppModel *signedIn = benchSignedIn(f, state);
    if (!signedIn)
        return;
    AppModel &app = *signedIn;
    const QByteArray answer = yearAnswer();
    f.server.on("GET", "/api/expenses?from=2025-01-01&to=2025-12-31", ScriptedReply::json(200, answer).after(60000));
    MRouter router;
    QImage frame(1200, 900, QImage::Format_ARGB32_Premultiplied);
    const ExpYearView view{2025, QStringLiteral("alloc")};
    std::unique_ptr<MExpenses> page;
    answerToFrame(
        state, "expenses", answer,
        [view](const JObj &o) {
            std::pair<QList<Expense>, ExpenseTotals> answer(Records::listOf<Expense>(o, "expenses"),
                                                            ExpenseTotals::of(o.obj("totals")));
            ExpShownRows rows = ExpShownRows::of(answer.first, view);
            return std::pair(std::move(answer), std::move(rows));
        },
        [&](std::pair<std::pair<QList<Expense>, ExpenseTotals>, ExpShownRows> year) {
            page = std::make_unique<MExpenses>(app, router);
            page->resize(frame.size());
            page->setYearView(view);
            page->model().show(std::move(year.first), std::move(year.second));
            paintPage(*page, &frame);
            return page->table() ? qsizetype(page->table()->rowCount()) : qsizetype(0);
        },
        [&] { closePage(page); });
}
BENCHMARK(BM_ExpensesAnswerToFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// Whether the page holds the whole year.
bool wholeYear(const MExpenses &page)
{
    return page.model().expenses() && page.model().expenses()->size() == EXPENSES;
}

// The real page opened onto a year's view to its painted frame, as openToFrame
// times it (bench/AnswerToFrame.h): each opening a fresh page onto the view
// next() gives, the page's table beside its bar and panel.
template<class Next>
void yearPageToFrame(benchmark::State &state, const std::string &key, AppModel &app, MRouter &router, Next next)
{
    QImage frame(1200, 900, QImage::Format_ARGB32_Premultiplied);
    std::unique_ptr<MExpenses> page;
    openToFrame(
        state, key,
        [&] {
            page = std::make_unique<MExpenses>(app, router);
            page->resize(frame.size());
            page->setYearView(next());
        },
        [&] { return wholeYear(*page); },
        [&] {
            paintPage(*page, &frame);
            return page->table() ? qsizetype(page->table()->rowCount()) : qsizetype(0);
        },
        [&] {
            closePage(page);
        });
}

// The real page opened onto the year's view from the recent answers, the year's
// answer kept there as its text, to its painted frame: the model's recall (the
// parse and the decoding), the fifth missing an allocation number shown.
void BM_ExpensesOpenToFrame(benchmark::State &state)
{
    ModelTest::Fixture f;
    AppModel *signedIn = benchSignedIn(f, state);
    if (!signedIn)
        return;
    AppModel &app = *signedIn;
    f.server.on("GET", "/api/expenses?from=2025-01-01&to=2025-12-31", ScriptedReply::json(200, yearAnswer()));
    MRouter router;
    const ExpYearView view{2025, QStringLiteral("alloc")};
    {
        // The year read once: its answer is remembered from here on.
        MExpenses first(app, router);
        first.setYearView(view);
        if (!ModelTest::until([&] { return wholeYear(first); })) {
            state.SkipWithError("the year did not load");
            return;
        }
    }
    yearPageToFrame(state, "expensesOpen", app, router, [&] { return view; });
}
BENCHMARK(BM_ExpensesOpenToFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The real page opened onto a year the program has not read yet, to its painted
// frame: each opening asks the loopback test server for another year (the same
// 10,000 expenses), so that every answer is a fresh one, through the transport,
// the parse and the decoding in the pool, the model and the page. The clock
// starts at the page's request, so the wire to the test server is in the time too.
// Its first opening is also judged in fresh processes of their own (FreshOpening):
// the user's first year of the day, its memory and glyphs not met before.
// freshYears() answers as the test server does, the text as it is; the gzipped
// kind as a server does that takes the transport's "Accept-Encoding: gzip", the
// body inflated where it is parsed.
constexpr int FRESH_YEARS = 24;

void freshYears(benchmark::State &state, const std::string &key, bool gzipped)
{
    ModelTest::Fixture f;
    AppModel *signedIn = benchSignedIn(f, state);
    if (!signedIn)
        return;
    AppModel &app = *signedIn;
    const QByteArray answer = yearAnswer();
    const QByteArray body = gzipped ? codedAnswer(answer) : answer;
    constexpr int FIRST_YEAR = 2000;
    for (int y = FIRST_YEAR; y < FIRST_YEAR + FRESH_YEARS; ++y) {
        ScriptedReply reply = ScriptedReply::json(200, body);
        if (gzipped)
            reply.header("Content-Encoding", answerCoding());
        f.server.on("GET", QStringLiteral("/api/expenses?from=%1-01-01&to=%1-12-31").arg(y).toUtf8(), reply);
    }
    MRouter router;
    int year = FIRST_YEAR;
    yearPageToFrame(state, key, app, router, [&] { return ExpYearView{year++, QStringLiteral("alloc")}; });
}

void BM_ExpensesFreshToFrame(benchmark::State &state)
{
    freshYears(state, "expensesFresh", false);
}
// One year a time, each asked once.
BENCHMARK(BM_ExpensesFreshToFrame)->Iterations(FRESH_YEARS)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ExpensesFreshGzipToFrame(benchmark::State &state)
{
    freshYears(state, "expensesFreshGzip", true);
}
BENCHMARK(BM_ExpensesFreshGzipToFrame)->Iterations(FRESH_YEARS)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(new AppStyle); // as the program does
    RubikFont::registerFont();
    Kit::useInterfaceFont(); // as the program's start does
    ModelTest::useMemoryDefaults();
    TextWarmUp::alsoFor(startFaces()); // as the program's start does
    const ProgramStart start; // its window painted, then its warm-ups run as the program runs them
    benchmark::Initialize(&argc, argv);
    TimeGoals goals({{"BM_ExpensesReduce", "a year of 10,000 expenses reduced to those without a document"},
                     {"BM_ExpensesSortAndPaint", "a header click over a year of 10,000 expenses, sorted and drawn"},
                     {"BM_ExpensesFirstPaint", "the first frame of a year's expenses missing an allocation number"},
                     {"BM_ExpensesYearView", "the whole year view after decoding, the slower of its two years"}});
    benchmark::RunSpecifiedBenchmarks(&goals);
    printAnswerVerdict("the expenses page of a year of 10,000", "expenses", 0.016, "from the answer",
                       "^BM_ExpensesAnswerToFrame/");
    printAnswerVerdict("the expenses page of a year of 10,000", "expensesOpen", 0.016, "from the recent answers");
    printAnswerVerdict("the expenses page of a year of 10,000", "expensesFresh", 0.016,
                       "from its request to the test server", "^BM_ExpensesFreshToFrame/");
    printAnswerVerdict("the expenses page of a year of 10,000", "expensesFreshGzip", 0.016,
                       "from its request to the test server (its answer gzipped)", "^BM_ExpensesFreshGzipToFrame/");
    benchmark::Shutdown();
    return 0;
}
