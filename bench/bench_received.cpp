// The lists the received-documents page derives on every draw, over 5,000
// received papers in 1,000 messages: the waiting papers, their states with the
// twins found, the amounts, the page counts and the pick kept within what may be
// picked. Goal: the whole derivation within one 16 ms frame.

#include "Core/ui/expenses/ExpMailLogic.h"
#include "Core/ui/expenses/ExpPick.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
