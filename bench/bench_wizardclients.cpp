#include "Core/LocalDate.h"
#include "Core/data/ClientFrequency.h"
#include "Core/ui/editor/WizardSteps.h"
#include "TimeGoals.h"

#include <benchmark/benchmark.h>

#include <QList>
#include <QString>

// The wizard's client step works its list out again on every keystroke: the
// goal is one 16 ms frame for 5,000 clients over 10,000 documents, before a
// search (the usage map and the latest documents) and for typed searches, with
// the latest-document cells of the rows shown. The verdicts are printed as those
// times over the frame.
namespace {

const char *const Names[] = {"כהן", "לוי", "מזרחי", "פרץ", "ביטון", "דהן", "אברהם", "פרידמן", "Smith", "Garcia"};

QList<Client> clients(int count)
{
    QList<Client> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        Client c;
        c.id = QStringLiteral("c%1").arg(i);
        c.number = i + 1;
        c.name = QString::fromUtf8(Names[i % std::size(Names)]) + u' ' + QString::number(i);
        c.taxId = QString::number(500000000 + i * 7);
        c.phone = QStringLiteral("05%1").arg(i * 13 % 100000000, 8, 10, QLatin1Char('0'));
        c.email = QStringLiteral("client%1@example.com").arg(i);
        c.status = i % 25 == 0 ? QStringLiteral("archived") : QString();
        list.append(c);
    }
    return list;
}

QList<Doc> documents(int count, int clientCount)
{
    QList<Doc> docs;
    docs.reserve(count);
    for (int i = 0; i < count; ++i) {
        Doc d;
        d.id = QStringLiteral("d%1").arg(i);
        d.type = QStringLiteral("tax_invoice");
        d.typeName = QStringLiteral("חשבונית מס");
        d.status = i % 9 == 0 ? QStringLiteral("draft") : QStringLiteral("issued");
        d.clientId = QStringLiteral("c%1").arg(i * 7 % clientCount);
        d.issueDate = LocalDate(2026, 12, 1).plusDays(-(i % 900)).toString();
        d.number = i + 1;
        docs.append(d);
    }
    return docs;
}

FreqMap usage(int count, qint64 now)
{
    FreqMap freq;
    for (int i = 0; i < count; ++i)
        freq.insert(QStringLiteral("c%1").arg(i * 31 % 5000), FreqEntry{double(1 + i % 5), now - i * 3'600'000LL});
    return freq;
}

QSet<QString> idsOf(const QList<Client> &shown)
{
    QSet<QString> ids;
    for (const Client &c : shown)
        ids.insert(c.id);
    return ids;
}

constexpr qint64 NOW = 1'800'000'000'000;

void BM_WizardRanking(benchmark::State &state)
{
    const std::optional<QList<Client>> list = clients(5000);
    const QList<Doc> docs = documents(10000, 5000);
    const FreqMap freq = usage(100, NOW);
    for (auto _ : state) {
        const QList<Client> shown = WizardSteps::shownClients(list, QString(), freq, docs, NOW);
        benchmark::DoNotOptimize(WizardSteps::latestDocs(docs, idsOf(shown)));
    }
}
BENCHMARK(BM_WizardRanking)->Unit(benchmark::kMillisecond);

void BM_WizardSearchKeystroke(benchmark::State &state)
{
    const std::optional<QList<Client>> list = clients(5000);
    const QList<Doc> docs = documents(10000, 5000);
    const FreqMap freq = usage(100, NOW);
    const QString typed[] = {QStringLiteral("כ"), QStringLiteral("כה"), QStringLiteral("כהן 1"), QStringLiteral("0501"),
                             QStringLiteral("xhv")};
    qsizetype i = 0;
    for (auto _ : state) {
        const QString &q = typed[i++ % std::size(typed)];
        const QList<Client> shown = WizardSteps::shownClients(list, q, freq, docs, NOW);
        benchmark::DoNotOptimize(WizardSteps::latestDocs(docs, idsOf(shown)));
    }
}
BENCHMARK(BM_WizardSearchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimeGoals goals({{"BM_WizardRanking", "the wizard's 5,000 clients ranked before a search, over 10,000 documents"},
                     {"BM_WizardSearchKeystroke", "a keystroke in the wizard's search among 5,000 clients"}});
    benchmark::RunSpecifiedBenchmarks(&goals);
    benchmark::Shutdown();
    return 0;
}
