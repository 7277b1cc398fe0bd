// The received-documents page while picking among 5,000 received papers in
// 1,000 messages: a tick on a row, then everything the page asks its model for
// one rebuild (the waiting papers, the ready ones, what may be picked, the
// states, the picked papers for the menu and the question, and for every row
// whether it may be picked and its number in the pick). Goal: within one 16 ms
// frame. Beside it, for scale, a new list set on the main thread (the same
// questions after it: its lists derived there, where a long list read from the
// server has them derived in the pool) and the bare derivation done once by
// hand, the floor of any rebuild.

#include "Core/ui/expenses/ExpMailLogic.h"
#include "Core/ui/expenses/ExpPick.h"
#include "Core/ui/received/ReceivedModel.h"
#include "MedianReporter.h"
#include "core/ui/AppModelTestSupport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr double FRAME_SECONDS = 0.016;

QList<MailGroup> groups(int papers)
{
    QList<MailGroup> out;
    for (int g = 0; g < papers / 5; ++g) {
        MailGroup group;
        group.id = QStringLiteral("g%1").arg(g);
        group.subject = QStringLiteral("חשבונית %1").arg(g);
        for (int i = 0; i < 5; ++i) {
            const int n = g * 5 + i;
            MailItem item;
            item.id = QStringLiteral("i%1").arg(n);
            item.state = n % 11 == 0 ? QStringLiteral("saved") : QStringLiteral("new");
            item.upload = QStringLiteral("u%1").arg(n);
            item.pageFrom = 1;
            item.pageTo = 1 + n % 3;
            item.file = MailFile{QStringLiteral("f.pdf"), QStringLiteral("application/pdf"), 1000, 3};
            if (n % 7 != 0) {
                ReceiptDoc doc;
                doc.read.supplierName = QStringLiteral("ספק %1").arg(n % 300);
                doc.read.supplierTaxId = QStringLiteral("5140%1").arg(n % 300, 5, 10, QLatin1Char('0'));
                doc.read.reference = QStringLiteral("INV-%1").arg(n % 1700);
                doc.read.date = QStringLiteral("2026-03-01");
                doc.read.total = QStringLiteral("1,%1.50").arg(n % 1000, 3, 10, QLatin1Char('0'));
                doc.read.vat = QStringLiteral("181.40");
                item.doc = doc;
            }
            group.items.append(item);
        }
        out.append(group);
    }
    return out;
}

void BM_ReceivedDerivation(benchmark::State &state)
{
    const QList<MailGroup> all = groups(int(state.range(0)));
    ExpPick pick;
    QStringList picked;
    for (int i = 1; i < 2000; i += 7)
        picked.append(QStringLiteral("i%1").arg(i));
    for (auto _ : state) {
        QList<MailItem> waiting;
        for (const MailGroup &g : all)
            for (const MailItem &i : g.items)
                if (i.state != u"saved")
                    waiting.append(i);
        const QHash<QString, DocState> states = expMailStates(waiting);
        QStringList choosable;
        int ready = 0;
        qint64 pages = 0;
        for (const MailItem &i : waiting) {
            const auto s = states.constFind(i.id);
            if (s == states.cend() || *s != DocState::reading)
                choosable.append(i.id);
            ready += s != states.cend() && *s == DocState::ready;
            pages += expMailPages(i);
            benchmark::DoNotOptimize(expMailAmount(i));
        }
        pick.setOn(picked);
        pick.keep(choosable);
        benchmark::DoNotOptimize(ready);
        benchmark::DoNotOptimize(pages);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReceivedDerivation)->Arg(5000)->Unit(benchmark::kMillisecond);

// What one draw of the page asks the model, as MReceived asks it.
void askAsPageDraws(const ReceivedModel &m)
{
    benchmark::DoNotOptimize(m.states());
    for (const MailItem &i : m.picked())
        benchmark::DoNotOptimize(i.id);
    benchmark::DoNotOptimize(m.waiting());
    benchmark::DoNotOptimize(m.ready());
    benchmark::DoNotOptimize(m.choosable());
    const QHash<QString, DocState> states = m.states();
    for (const MailGroup &g : *m.groups())
        for (const MailItem &i : g.items) {
            benchmark::DoNotOptimize(states.constFind(i.id));
            benchmark::DoNotOptimize(m.can(i));
            benchmark::DoNotOptimize(m.pick().number(i.id));
        }
    benchmark::DoNotOptimize(m.openPlace());
}

// The model of a page over the test server (it reads nothing: the list is set).
struct Page
{
    ModelTest::Fixture f;
    std::shared_ptr<ReceivedModel> model;

    bool make()
    {
        if (!f.start())
            return false;
        AppModel &app = f.make();
        if (!ModelTest::until([&] { return app.phase() == Phase::signedOut; }))
            return false;
        model = std::make_shared<ReceivedModel>(app);
        return true;
    }
};

void BM_ReceivedPickRebuild(benchmark::State &state)
{
    Page page;
    if (!page.make()) {
        state.SkipWithError("no test server");
        return;
    }
    ReceivedModel &m = *page.model;
    m.setGroups(groups(int(state.range(0))));
    QStringList picked;
    for (int i = 1; i < 2000; i += 7)
        picked.append(QStringLiteral("i%1").arg(i));
    m.pick().setOn(picked);
    // A paper with a reading, so the tick counts.
    MailItem row;
    for (const MailItem &i : m.waiting())
        if (i.id == u"i2500")
            row = i;
    for (auto _ : state) {
        m.tickClick(row);
        askAsPageDraws(m);
    }
    state.counters["picked"] = double(m.pick().on().size());
}
BENCHMARK(BM_ReceivedPickRebuild)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ReceivedListArrives(benchmark::State &state)
{
    Page page;
    if (!page.make()) {
        state.SkipWithError("no test server");
        return;
    }
    ReceivedModel &m = *page.model;
    const QList<MailGroup> all = groups(int(state.range(0)));
    QStringList picked;
    for (int i = 1; i < 2000; i += 7)
        picked.append(QStringLiteral("i%1").arg(i));
    for (auto _ : state) {
        m.pick().setOn(picked);
        m.setGroups(all);
        askAsPageDraws(m);
    }
}
BENCHMARK(BM_ReceivedListArrives)->Arg(5000)->Unit(benchmark::kMillisecond);

class Goal : public MedianReporter
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::optional<double> rebuild = median("BM_ReceivedPickRebuild");
        if (!rebuild)
            return;
        const double r = *rebuild / FRAME_SECONDS;
        std::printf("a tick and the page's questions among 5,000 papers / 16 ms frame: %.2fx (goal <= 1.0x: %s)", r,
                    r <= 1.0 ? "met" : "MISSED");
        if (const auto arrives = median("BM_ReceivedListArrives"))
            std::printf("; a new list set on the main thread and the same questions took %.2fx the frame",
                        *arrives / FRAME_SECONDS);
        if (const auto floor = median("BM_ReceivedDerivation"))
            std::printf("; the derivation done once by hand %.2fx", *floor / FRAME_SECONDS);
        std::printf("\n");
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ModelTest::useMemoryDefaults();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Goal goal;
    benchmark::RunSpecifiedBenchmarks(&goal);
    benchmark::Shutdown();
    return 0;
}
