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
// the latest-document cells of the rows shown; and for the work done once, when
// the documents come and at the first search. The verdicts are printed as those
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

// What the view makes of the rows shown: the latest-document cell of each.
qsizetype cellsOf(const QList<qsizetype> &shown, const QList<Client> &list, const LatestDocs &latest)
{
    qsizetype size = 0;
    for (const qsizetype i : shown)
        if (const Doc *last = latest.of(list[i].id))
            size += WizardSteps::lastDocText(*last).size();
    return size;
}

constexpr qint64 NOW = 1'800'000'000'000;

// As the step does on every change: the indexes of the clients list and of the
// documents page are kept between draws, made again only for another list.
void BM_WizardRanking(benchmark::State &state)
{
    const std::optional<QList<Client>> list = clients(5000);
    const LatestDocs latest(documents(10000, 5000));
    const FreqMap freq = usage(100, NOW);
    WizardSteps::ClientsIndex index;
    for (auto _ : state) {
        const QList<qsizetype> shown = index.shownAt(list, QString(), freq, latest, NOW);
        benchmark::DoNotOptimize(cellsOf(shown, *list, latest));
    }
}
BENCHMARK(BM_WizardRanking)->Unit(benchmark::kMillisecond);

const QString Typed[] = {QStringLiteral("כ"), QStringLiteral("כה"), QStringLiteral("כהן 1"), QStringLiteral("0501"),
                         QStringLiteral("xhv")};

void BM_WizardSearchKeystroke(benchmark::State &state)
{
    const std::optional<QList<Client>> list = clients(5000);
    const LatestDocs latest(documents(10000, 5000));
    const FreqMap freq = usage(100, NOW);
    WizardSteps::ClientsIndex index;
    qsizetype i = 0;
    for (auto _ : state) {
        const QString &q = Typed[i++ % std::size(Typed)];
        const QList<qsizetype> shown = index.shownAt(list, q, freq, latest, NOW);
        benchmark::DoNotOptimize(cellsOf(shown, *list, latest));
    }
}
BENCHMARK(BM_WizardSearchKeystroke)->Unit(benchmark::kMillisecond);

// The first keystroke after the clients list came, at its worst: a query no
// client answers, so that every client's texts are folded then.
void BM_WizardFirstSearch(benchmark::State &state)
{
    const std::optional<QList<Client>> list = clients(5000);
    const LatestDocs latest(documents(10000, 5000));
    const FreqMap freq = usage(100, NOW);
    for (auto _ : state) {
        WizardSteps::ClientsIndex index;
        const QList<qsizetype> shown = index.shownAt(list, QStringLiteral("קקק"), freq, latest, NOW);
        benchmark::DoNotOptimize(cellsOf(shown, *list, latest));
    }
}
BENCHMARK(BM_WizardFirstSearch)->Unit(benchmark::kMillisecond);

// A documents page that has come, worked out once for all the draws after it.
void BM_WizardDocsCame(benchmark::State &state)
{
    const QList<Doc> docs = documents(10000, 5000);
    for (auto _ : state)
        benchmark::DoNotOptimize(LatestDocs(docs));
}
BENCHMARK(BM_WizardDocsCame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimeGoals goals({{"BM_WizardRanking", "the wizard's 5,000 clients ranked before a search, over 10,000 documents"},
                     {"BM_WizardSearchKeystroke", "a keystroke in the wizard's search among 5,000 clients"},
                     {"BM_WizardFirstSearch", "the first keystroke in the wizard's search, every one of 5,000 clients' texts folded"},
                     {"BM_WizardDocsCame", "the latest of 10,000 documents per client, once the wizard's page of them came"}});
    benchmark::RunSpecifiedBenchmarks(&goals);
    benchmark::Shutdown();
    return 0;
}
