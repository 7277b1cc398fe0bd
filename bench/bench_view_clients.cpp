// The clients list at a large business: 5,000 clients over 10,000 documents. The
// figures worked out from the documents, the shown list for a typed search, and
// the first paint of the table with the list's own columns, each within one 16 ms
// frame; and the list from the server's answer of 5,000 and 10,000 clients to
// its painted page within one frame, the main thread never busy longer than a
// frame on the way (and for 10,000 read again, the same names as the last
// read); on the offscreen platform. The verdicts are printed as those times
// over the frame.
#include "Core/CollatedKeys.h"
#include "Core/LocalDate.h"
#include "Core/Spread.h"
#include "Core/ThreadPool.h"
#include "Core/data/ClientNameOrder.h"
#include "Core/data/ClientSearch.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/ui/clients/ClientsListLogic.h"
#include "Core/ui/editor/WizardLogic.h"
#include "Desktop/App/AppStyle.h"
#include "Desktop/App/StartFaces.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/TextWarmUp.h"
#include "Desktop/Clients/MClientsList.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Screens/MRouter.h"
#include "AnswerToFrame.h"
#include "ProgramStart.h"
#include "BenchApp.h"
#include "TimeGoals.h"

#include <QApplication>
#include <QCollator>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QLocale>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <utility>

namespace {

constexpr int CLIENTS = 5000;
constexpr int DOCS = 10000;

const QStringList NAMES = {QStringLiteral("כהן שיווק"), QStringLiteral("לוי ובניו"), QStringLiteral("Acme"),
                           QStringLiteral("מוסך הצפון"), QStringLiteral("סטודיו תמר"), QStringLiteral("אבו חמיד"),
                           QStringLiteral("ברק הנדסה"), QStringLiteral("דגן מאפייה")};
const char *const TYPES[] = {"tax_invoice", "receipt", "tax_receipt", "proforma", "quote", "credit_invoice"};
const char *const STATUSES[] = {"issued", "issued", "issued", "cancelled", "draft"};

const QList<Client> &clients()
{
    static const QList<Client> all = [] {
        QList<Client> out;
        out.reserve(CLIENTS);
        for (int i = 0; i < CLIENTS; ++i) {
            Client c;
            c.id = QStringLiteral("c%1").arg(i);
            c.number = i + 1;
            c.name = NAMES.at(i % NAMES.size()) + QStringLiteral(" %1").arg((i * 7919) % CLIENTS);
            c.taxId = QString::number(514000000 + i);
            c.phone = QStringLiteral("05%1-%2").arg(i % 10).arg(1000000 + i * 37);
            c.email = QStringLiteral("office%1@example.co.il").arg(i);
            c.status = i % 11 == 0 ? QStringLiteral("archived") : QString();
            c.logoState = QStringLiteral("none");
            out.append(c);
        }
        return out;
    }();
    return all;
}

const QList<Doc> &documents()
{
    static const QList<Doc> all = [] {
        QList<Doc> out;
        out.reserve(DOCS);
        for (int i = 0; i < DOCS; ++i) {
            Doc d;
            d.id = QStringLiteral("d%1").arg(i);
            d.type = QString::fromLatin1(TYPES[i % std::size(TYPES)]);
            d.typeName = QStringLiteral("חשבונית מס");
            d.status = QString::fromLatin1(STATUSES[i % std::size(STATUSES)]);
            d.clientId = QStringLiteral("c%1").arg((i * 31) % CLIENTS);
            d.issueDate = LocalDate(2025, 3, 15).plusDays(-(i % 700)).toString();
            d.total = Decimal(100 + i % 900);
            d.paidTotal = Decimal(i % 3 == 0 ? 100 + i % 900 : 0);
            if (i % 17 == 0) {
                d.currency = QStringLiteral("USD");
                d.rareToWrite().currencyRate = *Decimal::strict(QLatin1StringView("3.71"));
            }
            out.append(d);
        }
        return out;
    }();
    return all;
}

void BM_Figures(benchmark::State &state)
{
    const QList<Doc> &docs = documents();
    for (auto _ : state)
        benchmark::DoNotOptimize(ClientStats::of(docs));
    state.SetItemsProcessed(state.iterations() * docs.size());
}
BENCHMARK(BM_Figures)->Unit(benchmark::kMillisecond);

// One keystroke: the shown clients for the text typed so far.
void BM_ShownForSearch(benchmark::State &state)
{
    const QList<Client> &all = clients();
    const QStringList typed = {QStringLiteral("כ"), QStringLiteral("כה"), QStringLiteral("כהן"), QStringLiteral("050")};
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(shownClients(all, typed.at(i++ % typed.size()), false));
}
BENCHMARK(BM_ShownForSearch)->Unit(benchmark::kMillisecond);

// A fresh table of every shown client, with its letter groups, drawn once.
void BM_FirstPaint(benchmark::State &state)
{
    const ClientStats stats = ClientStats::of(documents());
    const QList<Client> rows = shownClients(clients(), QString(), false);
    QImage into(1100, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        MDeskTable table(QStringLiteral("clients"));
        table.setCols(MClientsList::columns([&stats]() -> const ClientStats & { return stats; }, [] { return true; }));
        table.setRows(rows);
        table.setGroup<Client>([](const Client &c) { return firstLetter(c.name); });
        table.resize(into.size());
        into.fill(Qt::transparent);
        table.viewport()->render(&into, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond);

// The clients' answer as the server sends it: the same clients, so many of them.
QByteArray clientsAnswer(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        list.append(QJsonObject{{"id", QStringLiteral("c%1").arg(i)},
                                {"number", i + 1},
                                {"name", QString(NAMES.at(i % NAMES.size()) + QStringLiteral(" %1").arg((i * 7919) % count))},
                                {"kind", "company"},
                                {"taxId", QString::number(514000000 + i)},
                                {"phone", QStringLiteral("05%1-%2").arg(i % 10).arg(1000000 + i * 37)},
                                {"email", QStringLiteral("office%1@example.co.il").arg(i)},
                                {"address", QStringLiteral("רחוב הרצל %1, חיפה").arg(1 + i % 200)},
                                {"paymentTermsDays", 30},
                                {"currency", "ILS"},
                                {"status", i % 11 == 0 ? QStringLiteral("archived") : QString()},
                                {"openTotal", QString::number(i % 7 ? 0 : 1200 + i)},
                                {"logoState", "none"}});
    }
    return QJsonDocument(QJsonObject{{"clients", list}}).toJson(QJsonDocument::Compact);
}

// Names of other clients, enough to be the last order kept in place of a list's.
const QStringList &otherNames()
{
    static const QStringList names = [] {
        QStringList out;
        for (int i = 0; i < 1000; ++i)
            out.append(QStringLiteral("לקוח אחר %1").arg(i));
        return out;
    }();
    return names;
}

// The clients list from the server's answer to its painted page (bench/AnswerToFrame.h):
// decoded and put in name order as the list's read does (in the answer's own
// job), and the real page (its bar, its table with the letter groups) drawn.
// again: the list read once more with the same names (after a change, while
// logos are looked for), whose name order the last read made; otherwise each
// answer's names are put in order afresh, as a list's first read does (the last
// order made, untimed, is of other names).
void answerToFrame(benchmark::State &state, bool again)
{
    ModelTest::Fixture f;
    AppModel *signedIn = benchSignedIn(f, state);
    if (!signedIn)
        return;
    AppModel &app = *signedIn;
    MRouter router;
    const int count = int(state.range(0));
    const QByteArray answer = clientsAnswer(count);
    QImage into = windowFrame(QSize(1200, 900));
    std::unique_ptr<MClientsList> list;
    answerToFrame(
        state, (again ? "clientsAgain" : "clients") + std::to_string(count), answer,
        &ClientsApi::clientsByNameIn,
        [&](QList<Client> sorted) {
            list = std::make_unique<MClientsList>(app, router);
            list->model().setClients(std::move(sorted));
            list->resize(into.size());
            paintPage(*list, &into);
            return list->model().clients() ? list->model().clients()->size() : qsizetype(0);
        },
        [&] {
            closePage(list);
            if (!again)
                benchmark::DoNotOptimize(nameOrder(otherNames()));
        });
}

void BM_AnswerToFrame(benchmark::State &state)
{
    answerToFrame(state, false);
}
BENCHMARK(BM_AnswerToFrame)->Arg(5000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AnswerAgainToFrame(benchmark::State &state)
{
    answerToFrame(state, true);
}
BENCHMARK(BM_AnswerAgainToFrame)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The pool job's part after the parse: 10,000 clients' names read, put in the
// order the last read kept for them (the name keys' own work is timed with the
// answer above), and each client decoded into its place, in a pool job that may
// spread its work as the answer's does. Beside its time, the processor time the
// whole process spent meanwhile (cpu_ms: the spread's threads and the waiting
// main thread). The rows are freed untimed.
void BM_ClientsByName(benchmark::State &state)
{
    const QByteArray bytes = clientsAnswer(10000);
    const JObj answer = *JsonParser::parse(bytes).asObj();
    const auto processorNow = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    };
    const auto decode = [&] {
        return Async::waitFor(Async::runInPool([&] {
            const Spread::Allowed spreading;
            const double processor = processorNow();
            const auto start = std::chrono::steady_clock::now();
            QList<Client> rows = ClientsApi::clientsByNameIn(answer);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            const double used = processorNow() - processor;
            rows = {};
            return std::pair(took.count(), used);
        }));
    };
    decode(); // the names' order made and kept
    double processor = 0;
    for (auto _ : state) {
        const auto [took, used] = decode();
        state.SetIterationTime(took);
        processor += used;
    }
    state.counters["cpu_ms"] = benchmark::Counter(processor * 1000 / double(state.iterations()));
}
BENCHMARK(BM_ClientsByName)->UseManualTime()->Unit(benchmark::kMillisecond);

// The name order of 10,000 clients made afresh, as a list's first read makes it
// (the order the last read kept left aside), in a pool job that may spread its
// work as the answer's does: the names' keys, each part put in order, the parts
// merged. The clients' names are all of plain letters and digits, so this is
// the order the table of ranks makes.
void BM_NameOrderAfresh(benchmark::State &state)
{
    QStringList names;
    for (int i = 0; i < 10000; ++i)
        names.append(NAMES.at(i % NAMES.size()) + QStringLiteral(" %1").arg((i * 7919) % 10000));
    const QCollator collator{QLocale(QStringLiteral("he"))};
    const auto order = [&] {
        return Async::waitFor(Async::runInPool([&] {
            const Spread::Allowed spreading;
            const auto start = std::chrono::steady_clock::now();
            std::vector<std::shared_ptr<const void>> spent;
            benchmark::DoNotOptimize(collatedOrder(names, collator, &spent));
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            spent.clear();
            return took.count();
        }));
    };
    order(); // the ranks' table made, once per process
    for (auto _ : state)
        state.SetIterationTime(order());
}
BENCHMARK(BM_NameOrderAfresh)->UseManualTime()->Unit(benchmark::kMillisecond);

// The main thread's part in leaving the clients list of 10,000: the page, shown
// and painted untimed, closed (closePage); between iterations the pool is let
// finish what the page handed it.
void BM_ClosePage(benchmark::State &state)
{
    ModelTest::Fixture f;
    AppModel *signedIn = benchSignedIn(f, state);
    if (!signedIn)
        return;
    AppModel &app = *signedIn;
    MRouter router;
    const QList<Client> sorted = inNameOrder(clients());
    QImage into(1200, 900, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<MClientsList>(app, router);
        // A list of its own, as each answer gives one.
        QList<Client> own = sorted;
        own.detach();
        list->model().setClients(std::move(own));
        list->resize(into.size());
        paintPage(*list, &into);
        poolAtRest();
        state.ResumeTiming();
        closePage(list);
        state.PauseTiming();
        poolAtRest();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClosePage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(new AppStyle); // as the program does
    RubikFont::registerFont();
    Kit::useInterfaceFont(); // as the program's start does
    TextWarmUp::alsoFor(startFaces()); // as the program's start does
    const ProgramStart start; // its window painted, then its warm-ups run as the program runs them
    ModelTest::useMemoryDefaults();
    benchmark::Initialize(&argc, argv);
    TimeGoals goals({{"BM_Figures", "the clients' figures worked out from 10,000 documents"},
                     {"BM_ShownForSearch", "a keystroke in the search of 5,000 clients"},
                     {"BM_FirstPaint", "the first paint of a table of 5,000 clients with their letter groups"},
                     {"BM_ClosePage", "leaving the clients list of 5,000, on the main thread"}});
    benchmark::RunSpecifiedBenchmarks(&goals);
    printAnswerVerdict("clients list of 5,000", "clients5000", 0.016, "from the answer", "^BM_AnswerToFrame/5000/");
    printAnswerVerdict("clients list of 10,000", "clients10000", 0.016, "from the answer", "^BM_AnswerToFrame/10000/");
    printAnswerVerdict("clients list of 10,000 read again, the same names", "clientsAgain10000");
    benchmark::Shutdown();
    return 0;
}
