// The watched folder at its largest: a folder of 10,000 files (PDFs, photos and
// others), of which a few new ones wait to be offered. One scan's listing, its
// selection and the pruning of the seen keys; the selection and the pruning are
// meant to fit one 16 ms frame (the listing is the file system's, timed for scale).
// The verdicts are printed as those times over the frame.
#include "Desktop/Watch/FolderWatch.h"
#include "TimeGoals.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int FILES = 10000;
constexpr double NOW = 1'700'000'000;

const QStringList KINDS = {QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("PNG"),
                           QStringLiteral("docx"), QStringLiteral("heic"), QStringLiteral("txt")};

QTemporaryDir &folder()
{
    static QTemporaryDir dir = [] {
        QTemporaryDir d;
        for (int i = 0; i < FILES; ++i) {
            QFile f(d.filePath(QStringLiteral("חשבונית-%1.%2").arg(i, 5, 10, QLatin1Char('0')).arg(KINDS.at(i % KINDS.size()))));
            f.open(QIODevice::WriteOnly);
            f.write("%PDF-1.4 bench");
        }
        return d;
    }();
    return dir;
}

QList<FolderEntry> entries()
{
    QList<FolderEntry> out;
    out.reserve(FILES);
    for (int i = 0; i < FILES; ++i)
        out.append({QStringLiteral("חשבונית-%1.%2").arg(i, 5, 10, QLatin1Char('0')).arg(KINDS.at(i % KINDS.size())),
                    1000 + i, NOW - 3600 + i * 0.1});
    return out;
}

// All seen but the last 20 files, as after a day of downloads.
QSet<QString> seenOf(const QList<FolderEntry> &list)
{
    QSet<QString> seen;
    for (int i = 0; i < list.size() - 20; ++i)
        seen.insert(list[i].key());
    return seen;
}

void BM_FolderListing(benchmark::State &state)
{
    const QString path = folder().path();
    for (auto _ : state) {
        auto listed = FolderScan::listing(path);
        benchmark::DoNotOptimize(listed);
    }
}
BENCHMARK(BM_FolderListing)->Unit(benchmark::kMillisecond);

void BM_FolderSelection(benchmark::State &state)
{
    const QList<FolderEntry> list = entries();
    const QSet<QString> seen = seenOf(list);
    for (auto _ : state) {
        auto fresh = FolderScan::fresh(list, seen, NOW, 3);
        benchmark::DoNotOptimize(fresh);
    }
}
BENCHMARK(BM_FolderSelection)->Unit(benchmark::kMillisecond);

void BM_FolderPruning(benchmark::State &state)
{
    const QList<FolderEntry> list = entries();
    QSet<QString> seen = seenOf(list);
    for (int i = 0; i < 500; ++i)
        seen.insert(QStringLiteral("gone-%1.pdf|1|1").arg(i)); // files that left the folder
    for (auto _ : state) {
        QSet<QString> copy = seen;
        benchmark::DoNotOptimize(FolderScan::prune(copy, list));
    }
}
BENCHMARK(BM_FolderPruning)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimeGoals goals({{"BM_FolderSelection", "the new files picked out of a folder of 10,000"},
                     {"BM_FolderPruning", "the seen keys pruned against a folder of 10,000"}});
    benchmark::RunSpecifiedBenchmarks(&goals);
    benchmark::Shutdown();
    return 0;
}
