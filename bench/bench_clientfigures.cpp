/*
 * Builds invented documents from remainders of their index and times two calculations over them.
 * Both benchmarks use the same documents, sign table and fixed day, so the input does not change
 * with the date of the run. The documents are made before the timed loop, and main() passes a
 * TimeGoals reporter that prints the verdicts after the runs.
 */
#include "Core/LocalDate.h"
#include "Core/ui/clients/ClientOverviewLogic.h"
#include "TimeGoals.h"

#include <benchmark/benchmark.h>

#include <QHash>
#include <QList>
#include <QString>

// The client overview's figures over a business's documents: the goal is one
// 16 ms frame for 10,000 documents, for the one client's chart and for the share
// among all clients. The verdicts are printed as those times over the frame.
namespace {

const char *const Types[] = {"tax_invoice", "receipt", "tax_receipt", "credit_invoice", "quote", "proforma"};
const char *const Statuses[] = {"issued", "issued", "issued", "cancelled", "draft"};

// Types repeat every 6 documents and statuses every 5, so each pairing comes once in 30. Document
// 34 is a draft quote for c34, dated 34 days before 15 March 2025, its total 134, unpaid and in
// USD.
QList<Doc> documents(int count)
{
    QList<Doc> docs;
    docs.reserve(count);
    for (int i = 0; i < count; ++i) {
        Doc d;
        d.id = QStringLiteral("d%1").arg(i);
        d.type = QString::fromLatin1(Types[i % std::size(Types)]);
        d.status = QString::fromLatin1(Statuses[i % std::size(Statuses)]);
        d.clientId = QStringLiteral("c%1").arg(i % 400);
        const LocalDate date = LocalDate(2025, 3, 15).plusDays(-(i % 700));
        d.issueDate = date.toString();
        d.total = Decimal(100 + i % 900);
        d.paidTotal = Decimal(i % 3 == 0 ? 100 + i % 900 : 0);
        if (i % 17 == 0) {
            d.currency = QStringLiteral("USD");
            d.rareToWrite().currencyRate = *Decimal::strict(QLatin1StringView("3.71"));
        }
        docs.append(d);
    }
    return docs;
}

// Quotes and proformas have no entry, while a receipt has an explicit 0.
QHash<QString, int> signs()
{
    return {{QStringLiteral("tax_invoice"), 1}, {QStringLiteral("tax_receipt"), 1},
            {QStringLiteral("credit_invoice"), -1}, {QStringLiteral("receipt"), 0}};
}

void BM_OverviewFigures(benchmark::State &state)
{
    const QList<Doc> docs = documents(int(state.range(0)));
    const auto s = signs();
    for (auto _ : state)
        benchmark::DoNotOptimize(ClientOverviewFigures::of(docs, s, LocalDate(2025, 3, 15), 12, false));
    state.SetItemsProcessed(state.iterations() * docs.size());
}
BENCHMARK(BM_OverviewFigures)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ClientShare(benchmark::State &state)
{
    const QList<Doc> docs = documents(int(state.range(0)));
    const auto s = signs();
    // Of 10,000 documents, 25 belong to c7: indexes 7, 407 and so on.
    for (auto _ : state)
        benchmark::DoNotOptimize(ClientShare::of(docs, QStringLiteral("c7"), s, LocalDate(2025, 3, 15), false));
    state.SetItemsProcessed(state.iterations() * docs.size());
}
BENCHMARK(BM_ClientShare)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The names omit the /10000 argument because the reporter files times by function name alone;
    // a name matching no run prints no verdict.
    TimeGoals goals({{"BM_OverviewFigures", "a client overview's figures over 10,000 documents"},
                     {"BM_ClientShare", "a client's share among all clients over 10,000 documents"}});
    benchmark::RunSpecifiedBenchmarks(&goals);
    benchmark::Shutdown();
    return 0;
}
