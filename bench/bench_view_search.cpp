// The top bar's search goal: one keystroke — the pages, clients, documents and
// items matched over 10,000 documents, 2,000 clients and 1,000 items, and the
// drop-down's rows made, laid out and drawn — within one 16 ms frame, on the
// offscreen platform. The verdict is printed as the keystroke's time over the goal.

#include "Core/LocalDate.h"
#include "Core/UserDefaults.h"
#include "Core/ui/search/SearchLogic.h"
#include "Desktop/App/AppStyle.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Search/MFoundList.h"
#include "Desktop/Search/MSearch.h"
#include "TimeGoals.h"

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const char *const NAMES[] = {"כהן", "לוי", "מזרחי", "פרץ", "ביטון", "דהן", "אברהם", "פרידמן", "Smith", "Garcia"};

QList<Client> clients(int count)
{
    QList<Client> list;
    for (int i = 0; i < count; ++i) {
        Client c;
        c.id = QStringLiteral("c%1").arg(i);
        c.name = QString::fromUtf8(NAMES[i % std::size(NAMES)]) + u' ' + QString::number(i);
        c.taxId = QString::number(500000000 + i * 7);
        c.phone = QStringLiteral("05%1").arg(i * 13 % 100000000, 8, 10, QLatin1Char('0'));
        c.email = QStringLiteral("client%1@example.com").arg(i);
        c.status = i % 25 == 0 ? QStringLiteral("archived") : QStringLiteral("active");
        list.append(c);
    }
    return list;
}

QList<Doc> documents(int count)
{
    QList<Doc> docs;
    for (int i = 0; i < count; ++i) {
        Doc d;
        d.id = QStringLiteral("d%1").arg(i);
        d.type = QStringLiteral("tax_invoice");
        d.typeName = QStringLiteral("חשבונית מס");
        d.status = i % 9 == 0 ? QStringLiteral("draft") : QStringLiteral("issued");
        d.clientName = QString::fromUtf8(NAMES[i % std::size(NAMES)]) + u' ' + QString::number(i % 2000);
        d.issueDate = LocalDate(2026, 12, 1).plusDays(-(i % 900)).toString();
        d.number = i + 1;
        d.total = Decimal(100 + i % 5000);
        d.title = QStringLiteral("עבודות עיצוב ופיתוח");
        docs.append(d);
    }
    return docs;
}

QList<Item> items(int count)
{
    QList<Item> list;
    for (int i = 0; i < count; ++i) {
        Item it;
        it.id = QStringLiteral("i%1").arg(i);
        it.name = QStringLiteral("שירות ייעוץ %1").arg(i);
        it.description = QStringLiteral("שעת עבודה");
        it.sku = QStringLiteral("SKU%1").arg(i);
        it.unitPrice = Decimal(100 + i);
        list.append(it);
    }
    return list;
}

void keystroke(benchmark::State &state)
{
    const QList<Client> cs = clients(2000);
    const QList<Doc> ds = documents(10000);
    const QList<Item> is = items(1000);
    MFoundList list;
    QImage frame(MFoundList::WIDTH + 40, 700, QImage::Format_ARGB32_Premultiplied);
    // Keystrokes of a name, a number and a miss, taking turns.
    const QString typed[] = {QStringLiteral("כה"), QStringLiteral("כהן"), QStringLiteral("כהן 1"), QStringLiteral("4711"),
                             QStringLiteral("xq")};
    qsizetype turn = 0;
    for (auto _ : state) {
        const QString &q = typed[turn++ % std::size(typed)];
        FoundSection pages{QStringLiteral("עמודים"), false, {}};
        for (const MSearch::Screen &s : MSearch::pageHits(q))
            pages.rows.append({.id = u"p:" + s.title, .title = s.title});
        FoundSection people{QStringLiteral("לקוחות"), false, {}};
        for (const Client &c : SearchLogic::clients(cs, q, SearchLogic::DROP_LIMIT))
            people.rows.append({.id = u"c:" + c.id, .title = c.name, .translate = false});
        FoundSection papers{QStringLiteral("מסמכים"), false, {}};
        for (const Doc &d : SearchLogic::docs(ds, q, SearchLogic::DROP_LIMIT))
            papers.rows.append({.id = u"d:" + d.id, .title = SearchLogic::docTitle(d), .translate = false});
        benchmark::DoNotOptimize(SearchLogic::items(is, q, SearchLogic::PAGE_ITEMS));
        list.setSections({pages, people, papers}, QStringLiteral("לא נמצא דבר"));
        list.layout()->activate();
        frame.fill(Qt::transparent);
        QPainter p(&frame);
        list.render(&p);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(keystroke)->Unit(benchmark::kMillisecond);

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
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimeGoals goals({{"keystroke", "a keystroke in the top bar's search and its drop-down drawn"}});
    benchmark::RunSpecifiedBenchmarks(&goals);
    benchmark::Shutdown();
    return 0;
}
