// The editor page's goal: a save's answer applied to an open 300-line draft —
// the answer read, the lines compared, the rows updated in place, laid out in
// their scrolling page and the rows in view painted by their window — within one
// 16 ms frame, on the offscreen platform. The verdict is printed
// as that time over the frame.

#include "Core/Json.h"
#include "Core/UserDefaults.h"
#include "Core/data/records/DocDetail.h"
#include "Desktop/App/AppStyle.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Editor/EditorLineRows.h"
#include "Desktop/Style/RubikFont.h"
#include "ShownWindow.h"
#include "TimeGoals.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollArea>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int LINES = 300;

// The server's answer to a save of a draft of `count` lines; `changed` has a new price.
QByteArray saveAnswer(int count, int changed, int price)
{
    QJsonArray lines;
    for (int i = 0; i < count; ++i) {
        const int unit = i == changed ? price : 100 + i;
        lines.append(QJsonObject{{"description", QStringLiteral("שורה מספר %1 של ייעוץ ועיצוב").arg(i + 1)},
                                 {"quantity", "1"}, {"unitPrice", QString::number(unit)}, {"discountPct", "0"},
                                 {"vatKind", "standard"}, {"net", QString::number(unit)},
                                 {"vat", QString::number(unit * 0.18, 'f', 2)}, {"total", QString::number(unit * 1.18, 'f', 2)}});
    }
    const QJsonObject doc{{"id", "d1"}, {"type", "tax_invoice"}, {"status", "draft"}, {"currency", "ILS"},
                          {"subtotal", "45000"}, {"vatTotal", "8100"}, {"total", "53100"}};
    return QJsonDocument(QJsonObject{{"document", doc}, {"lines", lines}, {"payments", QJsonArray()}})
        .toJson(QJsonDocument::Compact);
}

void applySaveAnswer(benchmark::State &state)
{
    // The rows in a shown window's scrolling page, as the editor holds them: the
    // posted layout request runs (the scrolling page asks the rows their height),
    // then the window paints the rows in view through its own backing store.
    QWidget window;
    window.resize(900, 800);
    auto *box = new QVBoxLayout(&window);
    box->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->addWidget(scroll);
    auto *rows = new EditorLineRows;
    scroll->setWidget(rows);
    const QByteArray first = saveAnswer(LINES, -1, 0);
    QList<Line> shown = DocDetail::of(*JsonParser::parse(first).asObj()).lines;
    if (shown.size() != LINES) {
        state.SkipWithError("the answer did not read as a draft of 300 lines");
        return;
    }
    rows->setLines(shown);
    if (!showWindow(window, state))
        return;
    PaintCount painted;
    rows->row(0)->installEventFilter(&painted);
    // Two answers taking turns, each changing one line in the middle.
    const QByteArray answers[2] = {saveAnswer(LINES, LINES / 2, 999), saveAnswer(LINES, LINES / 2, 111)};
    int turn = 0;
    for (auto _ : state) {
        const DocDetail d = DocDetail::of(*JsonParser::parse(answers[turn]).asObj());
        turn ^= 1;
        if (d.lines != shown) {
            shown = d.lines;
            rows->setLines(shown);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        rows->repaint(rows->visibleRegion()); // the rows in view, all of them
        // What the event loop does after a frame: the events posted meanwhile are
        // delivered (left queued, they pile up and every later post searches them).
        QCoreApplication::sendPostedEvents();
    }
    if (painted.count < state.iterations())
        state.SkipWithError("the rows in view were not painted every time");
}
BENCHMARK(applySaveAnswer)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(new AppStyle); // as the program does
    RubikFont::registerFont();
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimeGoals goals({{"applySaveAnswer", "a save's answer applied to an open draft of 300 lines, laid out and drawn"}});
    benchmark::RunSpecifiedBenchmarks(&goals);
    benchmark::Shutdown();
    return 0;
}
