// The opening balances and the printed summaries: a keystroke in a debit field of
// an opening-balances page of 500 lines, over the demo business on the loopback
// test server, until the page's next frame is drawn with the balancing line
// showing the new difference: the text, the model's sums, the layout the
// keystroke asks for and what it changed painted into the window's backing
// store, as the window draws its next frame (goal: one 16 ms frame); and a
// summary of 20 A4 pages drawn into a PDF (goal: 100 ms, inside a click). The
// verdicts are printed as those times over their goals.
#include "Core/ui/books/BookOpenModel.h"
#include "Core/ui/reports/ReportPdfLogic.h"
#include "Desktop/App/AppStyle.h"
#include "Desktop/Books/MBookOpen.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Reports/ReportPdf.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "ShownWindow.h"
#include "TimeGoals.h"
#include "core/ui/AppModelTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>

#include <benchmark/benchmark.h>

namespace {

constexpr int LINES = 500;

void BM_OpeningKeystroke(benchmark::State &state)
{
    ModelTest::Fixture f;
    AppModel *app = ModelTest::readyDemo(f);
    if (!app) {
        state.SkipWithError("no demo sign-in");
        return;
    }
    MRouter router;
    MBookOpen page(*app, router, MScreen::bookOpen(0));
    page.resize(1100, 860);
    if (!showWindow(page, state))
        return;
    if (!ModelTest::until([&] { return page.model().loaded(); })) {
        state.SkipWithError("no opening balances");
        return;
    }
    while (page.model().lines().size() < LINES) {
        const int i = int(page.model().lines().size());
        page.model().addLine();
        page.model().setAccount(i, QStringLiteral("a-bank"));
        page.model().setDebit(i, QString::number(100 + i));
    }
    MField *field = page.debitField(LINES / 2);
    // The page as first drawn, scrolled to the line typed in as the user sees
    // it: the lines laid out, so the keystrokes below pay for their own layout,
    // not the page's first.
    QCoreApplication::sendPostedEvents(); // the lines added to the page shown
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    page.frame()->scrollArea()->ensureWidgetVisible(field);
    page.repaint();
    QCoreApplication::sendPostedEvents();
    PaintCount painted;
    field->edit()->installEventFilter(&painted);
    qint64 n = 0;
    QString shown;
    for (auto _ : state) {
        // A key typed at the end of the field's text, then taken back: each
        // keystroke an edit of the line's debit, as the user's keys make it.
        QKeyEvent key(QEvent::KeyPress, n % 2 ? Qt::Key_Backspace : Qt::Key_7, Qt::NoModifier,
                      n % 2 ? QString() : QStringLiteral("7"));
        QCoreApplication::sendEvent(field->edit(), &key);
        // The frame the keystroke brings, as the event loop makes it: the
        // layout it asked for, then the window's update request, which paints
        // what the keystroke marked changed through the window's backing store.
        QCoreApplication::sendPostedEvents();
        shown = page.balanceCredit();
        ++n;
    }
    if (painted.count < state.iterations()) {
        state.SkipWithError("the field typed in was not painted every time");
        return;
    }
    if (shown.isEmpty() && page.balanceDebit().isEmpty()) {
        state.SkipWithError("the balancing line shows no difference");
        return;
    }
}
BENCHMARK(BM_OpeningKeystroke)->Unit(benchmark::kMillisecond);

void BM_SummaryTwentyPages(benchmark::State &state)
{
    PdfReport report;
    report.fileName = QStringLiteral("דוח.pdf");
    report.blocks.append(PdfBlock::paragraph(QStringLiteral("מסמכים לפי סוג"), PdfBlock::Style::title));
    int pages = 0;
    int rows = 0;
    // Rows until the report runs to 20 pages (about 35 rows a page).
    while (pages < 20) {
        for (int i = 0; i < 35; ++i, ++rows) {
            report.blocks.append(PdfBlock::row({{QStringLiteral("חשבונית מס %1 · מאפיית השכונה בע״מ").arg(20000 + rows), 3},
                                                {QString::number(rows * 113.5, 'f', 2), 1, true}},
                                               PdfBlock::Kind::plain));
        }
        ++pages;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ReportPdf::render(report));
    state.counters["rows"] = rows;
}
BENCHMARK(BM_SummaryTwentyPages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(new AppStyle); // as the program does
    RubikFont::registerFont();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimeGoals goals({{"BM_OpeningKeystroke", "a keystroke in opening balances of 500 lines and the page's next frame"},
                     {"BM_SummaryTwentyPages", "a summary of 20 A4 pages drawn into a PDF", 0.100}});
    benchmark::RunSpecifiedBenchmarks(&goals);
    benchmark::Shutdown();
    return 0;
}
