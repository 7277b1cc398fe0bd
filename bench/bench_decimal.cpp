/*
 * Times the parsing, printing, arithmetic, rounding and comparison of Decimal over one fixed set
 * of texts. The benchmarks of computed values get their operands from amounts(), called before the
 * timed loop so that parsing is not counted with them. Where a pass covers the whole set, the
 * items processed are single operations or line totals, which makes the rates comparable although
 * the passes differ in length.
 */
#include "Core/Decimal.h"

#include <benchmark/benchmark.h>

#include <QList>
#include <QString>

#include <vector>

// Amounts as the server sends them and as documents compute them: prices,
// quantities, VAT rates, totals, a few long fractions from divisions.
namespace {

// Every text must be one that Decimal::strict accepts, since amounts() dereferences its result
// unchecked. Order matters too: the multiplying and comparing benchmarks pair each value with its
// neighbour.
const char *const Texts[] = {
    "1234.56", "0.18", "19.99", "-250.00", "100000", "3.5", "0.01", "12", "99999.99", "1.17",
    "17", "-0.50", "2500.005", "45.1", "0.333333333333333333", "1e3", "7.25", "860.00", "-12345.67", "0",
};

std::vector<Decimal> amounts()
{
    std::vector<Decimal> out;
    for (const char *t : Texts)
        out.push_back(*Decimal::strict(QLatin1StringView(t)));
    return out;
}

void BM_StrictUtf16(benchmark::State &state)
{
    // The strings are converted up front, so the loop times the parse alone.
    QList<QString> texts;
    for (const char *t : Texts)
        texts.append(QString::fromLatin1(t));
    for (auto _ : state)
        for (const QString &t : texts)
            benchmark::DoNotOptimize(Decimal::strict(t));
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_StrictUtf16);

void BM_StrictLatin1(benchmark::State &state)
{
    for (auto _ : state)
        for (const char *t : Texts)
            benchmark::DoNotOptimize(Decimal::strict(QLatin1StringView(t)));
    state.SetItemsProcessed(state.iterations() * std::size(Texts));
}
BENCHMARK(BM_StrictLatin1);

void BM_StrictLongMantissa(benchmark::State &state)
{
    // Its 44 digits are more than a 64-bit integer can hold.
    const QString t = QStringLiteral("-12345678901234567890.123456789012345678901234");
    for (auto _ : state)
        benchmark::DoNotOptimize(Decimal::strict(t));
}
BENCHMARK(BM_StrictLongMantissa);

void BM_ToString(benchmark::State &state)
{
    const auto values = amounts();
    for (auto _ : state)
        for (const Decimal &d : values)
            benchmark::DoNotOptimize(d.toString());
    state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(BM_ToString);

void BM_NormalizedToString(benchmark::State &state)
{
    const auto values = amounts();
    for (auto _ : state)
        for (const Decimal &d : values)
            benchmark::DoNotOptimize(d.normalized().toString());
    state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(BM_NormalizedToString);

void BM_Add(benchmark::State &state)
{
    const auto values = amounts();
    for (auto _ : state) {
        // A new total for each pass keeps the sum from growing with the number of iterations.
        Decimal total;
        for (const Decimal &d : values)
            total += d;
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(BM_Add);

void BM_MultiplyLineTotals(benchmark::State &state)
{
    // quantity * price * (1 + VAT)
    const auto values = amounts();
    const Decimal vat = *Decimal::strict(QLatin1StringView("1.18"));
    // Twenty values give 19 neighbouring pairs, and each counts as one item although it takes two
    // multiplications. The first is 1234.56 * 0.18 * 1.18 = 262.220544.
    for (auto _ : state)
        for (size_t i = 0; i + 1 < values.size(); ++i)
            benchmark::DoNotOptimize(values[i] * values[i + 1] * vat);
    state.SetItemsProcessed(state.iterations() * (values.size() - 1));
}
BENCHMARK(BM_MultiplyLineTotals);

void BM_Divide(benchmark::State &state)
{
    // Prices without VAT, shares of a total: mostly inexact quotients.
    const auto values = amounts();
    // No divisor may be zero; the zero in the set is only ever divided. Twenty values by four
    // divisors make 80 items a pass.
    const Decimal divisors[] = {*Decimal::strict(QLatin1StringView("1.18")), Decimal(3), Decimal(12),
                                *Decimal::strict(QLatin1StringView("0.17"))};
    for (auto _ : state)
        for (const Decimal &d : values)
            for (const Decimal &by : divisors)
                benchmark::DoNotOptimize(d / by);
    state.SetItemsProcessed(state.iterations() * values.size() * std::size(divisors));
}
BENCHMARK(BM_Divide);

void BM_RoundedToAgorot(benchmark::State &state)
{
    const auto values = amounts();
    // Multiplying by a third gives most values a long fraction, so that rounding to two places has
    // digits to drop.
    const Decimal third = Decimal(1) / Decimal(3);
    std::vector<Decimal> computed;
    for (const Decimal &d : values)
        computed.push_back(d * third);
    for (auto _ : state)
        for (const Decimal &d : computed) {
            benchmark::DoNotOptimize(d.rounded(2, Decimal::Rounding::Plain));
            benchmark::DoNotOptimize(d.rounded(2, Decimal::Rounding::HalfEven));
        }
    // Doubled because each value is rounded twice, once in each mode.
    state.SetItemsProcessed(state.iterations() * computed.size() * 2);
}
BENCHMARK(BM_RoundedToAgorot);

void BM_Compare(benchmark::State &state)
{
    const auto values = amounts();
    for (auto _ : state)
        for (size_t i = 0; i + 1 < values.size(); ++i)
            benchmark::DoNotOptimize(values[i] < values[i + 1]);
    state.SetItemsProcessed(state.iterations() * (values.size() - 1));
}
BENCHMARK(BM_Compare);

} // namespace

// The library's own main() and reporter are used, so this program prints times and rates without
// verdicts.
BENCHMARK_MAIN();
