// The top bar's search goal: one keystroke in the drop-down under the top bar's
// field — its pages, extras, clients, documents and add-ons matched over 2,000
// clients and 10,000 documents with older documents the server found for one
// of the texts, and its rows made, laid out and drawn — within one 16 ms frame,
// on the offscreen platform. The drop-down is the program's own, over its lists
// read from the loopback test server. The verdict is printed as the keystroke's
// time over the goal.

#include "Core/LocalDate.h"
#include "Core/UserDefaults.h"
#include "Core/ui/search/FoundModel.h"
#include "Desktop/App/AppStyle.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Search/MNavFound.h"
#include "BenchApp.h"
#include "TimeGoals.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const char *const NAMES[] = {"כהן", "לוי", "מזרחי", "פרץ", "ביטון", "דהן", "אברהם", "פרידמן", "Smith", "Garcia"};

constexpr int CLIENTS = 2000;
constexpr int DOCS = 10000;
constexpr int OLDER = 50;

QString nameOf(int i)
{
    return QString::fromUtf8(NAMES[i % std::size(NAMES)]) + u' ' + QString::number(i);
}

QByteArray clientsAnswer()
{
    QJsonArray list;
    for (int i = 0; i < CLIENTS; ++i) {
        list.append(QJsonObject{{"id", QStringLiteral("c%1").arg(i)},
                                {"name", nameOf(i)},
                                {"taxId", QString::number(500000000 + i * 7)},
                                {"phone", QStringLiteral("05%1").arg(i * 13 % 100000000, 8, 10, QLatin1Char('0'))},
                                {"email", QStringLiteral("client%1@example.com").arg(i)},
                                {"status", i % 25 == 0 ? QStringLiteral("archived") : QStringLiteral("active")}});
    }
    return QJsonDocument(QJsonObject{{"clients", list}}).toJson(QJsonDocument::Compact);
}

// Documents d<from>… (the first page) or o<from>… (older ones the server finds).
QJsonArray docsOf(const QString &prefix, int from, int count)
{
    QJsonArray list;
    for (int i = from; i < from + count; ++i) {
        list.append(QJsonObject{{"id", QString(prefix + QString::number(i))},
                                {"type", "tax_invoice"},
                                {"typeName", QStringLiteral("חשבונית מס")},
                                {"status", i % 9 == 0 ? QStringLiteral("draft") : QStringLiteral("issued")},
                                {"clientName", nameOf(i % CLIENTS)},
                                {"issueDate", LocalDate(2026, 12, 1).plusDays(-(i % 900)).toString()},
                                {"number", i + 1},
                                {"total", QString::number(100 + i % 5000)},
                                {"title", QStringLiteral("עבודות עיצוב ופיתוח")}});
    }
    return list;
}

// Keystrokes of a name, a name the server finds older documents for, a name and
// number, a number and a miss, taking turns.
const QStringList TYPED = {QStringLiteral("כה"), QStringLiteral("כהן"), QStringLiteral("כהן 1"), QStringLiteral("4711"),
                           QStringLiteral("xq")};

void keystroke(benchmark::State &state)
{
    ModelTest::Fixture f;
    AppModel *signedIn = benchSignedIn(f, state);
    if (!signedIn)
        return;
    AppModel &app = *signedIn;
    const QByteArray people = clientsAnswer();
    const QByteArray firstPage =
        QJsonDocument(QJsonObject{{"documents", docsOf(QStringLiteral("d"), 0, DOCS)}, {"more", true}, {"next", "p2"}})
            .toJson(QJsonDocument::Compact);
    const QByteArray older = QJsonDocument(QJsonObject{{"documents", docsOf(QStringLiteral("o"), DOCS, OLDER)}})
                                 .toJson(QJsonDocument::Compact);
    f.server.on("GET", "/api/clients", ModelTest::json(people));
    f.server.on("GET", "/api/documents", [&](const RecordedRequest &r) {
        const QString q = r.queryItem(QStringLiteral("q"));
        if (q.isEmpty())
            return ModelTest::json(firstPage);
        return ModelTest::json(q == TYPED.at(1) ? older : QByteArray(R"({"documents":[]})"));
    });
    MRouter router;
    MNavFound nav(app, router);
    const FoundModel &found = nav.model();
    // The lists read, and every text's server search answered, before the clock runs.
    if (!ModelTest::until([&] {
            return found.clients() && found.clients()->size() == CLIENTS && found.docs() && found.docs()->size() == DOCS;
        })) {
        state.SkipWithError("no lists");
        return;
    }
    for (const QString &q : TYPED)
        nav.setQuery(q);
    if (!ModelTest::until([&] { return found.docs()->size() == DOCS + OLDER; }) || !f.server.waitForIdle()) {
        state.SkipWithError("no older documents");
        return;
    }
    QImage frame(MFoundList::WIDTH + 40, 700, QImage::Format_ARGB32_Premultiplied);
    qsizetype turn = 0;
    for (auto _ : state) {
        nav.setQuery(TYPED.at(turn++ % TYPED.size()));
        nav.layout()->activate();
        frame.fill(Qt::transparent);
        QPainter p(&frame);
        nav.render(&p);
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
