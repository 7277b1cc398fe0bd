// The bank page at a busy business: 10,000 transactions gathered from pages of 50
// (the cost of the last page appended, duplicates by id dropped), grouped under day lines,
// narrowed by their document state as the page's filter does it, and the table's first frame
// with the page's columns; each within one 16 ms frame after decoding, on the
// offscreen platform. The verdicts are printed as those times over the frame.
#include "Core/LocalDate.h"
#include "Core/UserDefaults.h"
#include "Core/ui/bank/BankRules.h"
#include "Desktop/App/AppStyle.h"
#include "Desktop/Bank/MBankTable.h"
#include "Desktop/Style/RubikFont.h"
#include "TimeGoals.h"

#include <QApplication>
#include <QDate>
#include <QImage>
#include <QSet>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int TXS = 10000;
constexpr int PAGE = 50;

const QStringList NAMES = {QStringLiteral("חברת החשמל"), QStringLiteral("העברה מלקוח"), QStringLiteral("משכורות"),
                           QStringLiteral("Northwind Ltd"), QStringLiteral("עמלת בנק"), QStringLiteral("")};

// The decoded pages, newest first.
const QList<QList<BankTx>> &pages()
{
    static const QList<QList<BankTx>> all = [] {
        QList<QList<BankTx>> out;
        const QDate today(2026, 12, 17);
        for (int p = 0; p < TXS / PAGE; ++p) {
            QList<BankTx> page;
            for (int i = p * PAGE; i < (p + 1) * PAGE; ++i) {
                BankTx t;
                t.id = QStringLiteral("tx-%1").arg(i);
                t.date = today.addDays(-i / 8).toString(Qt::ISODate);
                t.name = NAMES.at(i % NAMES.size());
                t.description = QStringLiteral("אסמכתא %1").arg(400000 + i);
                t.credit = i % 3 != 1;
                t.amount = Decimal(50 + (i * 7919) % 20000);
                t.accountId = i % 2 ? QStringLiteral("acc-1") : QStringLiteral("acc-2");
                if (i % 5 == 0)
                    t.document = BankTxDoc{QStringLiteral("d%1").arg(i), QStringLiteral("receipt"), QStringLiteral("קבלה"),
                                           QString::number(1000 + i), QString()};
                if (i % 7 == 0)
                    t.handled = true;
                page.append(t);
            }
            out.append(page);
        }
        return out;
    }();
    return all;
}

QList<BankTx> gathered()
{
    QList<BankTx> rows;
    QSet<QString> known;
    for (const QList<BankTx> &page : pages()) {
        for (const BankTx &t : page) {
            if (!known.contains(t.id)) {
                known.insert(t.id);
                rows.append(t);
            }
        }
    }
    return rows;
}

const QList<BankTx> &all()
{
    static const QList<BankTx> rows = gathered();
    return rows;
}

// The last page arriving: appended to the 9,950 rows held, duplicates by id
// dropped, as the list does for every page.
void BM_CashAppendPage(benchmark::State &state)
{
    const QList<BankTx> held = all().mid(0, TXS - PAGE);
    const QList<BankTx> &page = pages().last();
    for (auto _ : state) {
        QList<BankTx> rows = held;
        QSet<QString> known;
        known.reserve(rows.size());
        for (const BankTx &t : std::as_const(held))
            known.insert(t.id);
        for (const BankTx &t : page) {
            if (!known.contains(t.id))
                rows.append(t);
        }
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_CashAppendPage)->Unit(benchmark::kMillisecond);

void BM_CashDayLines(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(MBankTable::linesOf(all()));
}
BENCHMARK(BM_CashDayLines)->Unit(benchmark::kMillisecond);

// The rows that still need a document, as the server answers the page's filter
// for them: chosen here, outside the time.
const QList<BankTx> &needing()
{
    static const QList<BankTx> rows = [] {
        QList<BankTx> out;
        for (const BankTx &t : all()) {
            const auto s = cashTxState(t);
            if (s && s->first == u"צריך מסמך")
                out.append(t);
        }
        return out;
    }();
    return rows;
}

// The status filter set to "needing a document", as the page does it: the
// filter it sends worked out (the server narrows the rows), then the table given
// the narrowed rows, grouped under their day lines, and drawn.
void BM_CashNarrowed(benchmark::State &state)
{
    QImage into(1200, 760, QImage::Format_ARGB32_Premultiplied);
    BankFilters filters;
    filters.status = {QStringLiteral("need")};
    const QList<CashAccount> accounts(2);
    const LocalDate today(2025, 3, 15);
    MBankTable table;
    table.resize(into.size());
    table.setRows(all());
    for (auto _ : state) {
        benchmark::DoNotOptimize(cashCoreFilter(filters, accounts, today));
        table.setRows(needing());
        into.fill(Qt::transparent);
        table.viewport()->render(&into, QPoint(), QRegion(), QWidget::DrawChildren);
        state.PauseTiming();
        table.setRows(all());
        state.ResumeTiming();
    }
    state.counters["rows"] = double(needing().size());
}
BENCHMARK(BM_CashNarrowed)->Unit(benchmark::kMillisecond);

// A fresh table of every row, drawn once.
void BM_CashFirstPaint(benchmark::State &state)
{
    QImage into(1200, 760, QImage::Format_ARGB32_Premultiplied);
    QList<CashAccount> accounts(2);
    accounts[0].id = QStringLiteral("acc-1");
    accounts[0].number = QStringLiteral("123456");
    accounts[1].id = QStringLiteral("acc-2");
    accounts[1].number = QStringLiteral("654321");
    for (auto _ : state) {
        MBankTable table;
        table.resize(into.size());
        table.setAccounts(accounts);
        table.setEditable(true);
        table.setRows(all());
        into.fill(Qt::transparent);
        table.viewport()->render(&into, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}
BENCHMARK(BM_CashFirstPaint)->Unit(benchmark::kMillisecond);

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
    TimeGoals goals({{"BM_CashAppendPage", "the last page of 50 bank transactions appended to 9,950"},
                     {"BM_CashDayLines", "10,000 bank transactions grouped under day lines"},
                     {"BM_CashNarrowed", "10,000 bank transactions narrowed to those needing a document, drawn"},
                     {"BM_CashFirstPaint", "the first frame of a table of 10,000 bank transactions"}});
    benchmark::RunSpecifiedBenchmarks(&goals);
    benchmark::Shutdown();
    return 0;
}
