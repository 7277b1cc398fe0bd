// The opening balances and the printed summaries: a keystroke in a debit field of
// an opening-balances page of 500 lines, over the demo business on the loopback
// test server, until the page's next frame is drawn with the balancing line
// showing the new difference: the text, the model's sums, the layout the
// keystroke asks for and the whole visible page painted, as the window shows it
// (goal: one 16 ms frame); and a summary of 20 A4 pages drawn into a PDF (goal:
// 100 ms, inside a click). The verdicts are printed as those times over their goals.
#include "Core/ui/books/BookOpenModel.h"
#include "Core/ui/reports/ReportPdfLogic.h"
#include "Desktop/App/AppStyle.h"
#include "Desktop/Books/MBookOpen.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Reports/ReportPdf.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "TimeGoals.h"
#include "core/ui/AppModelTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QLineEdit>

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
    page.show();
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
    QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
    // The page as first drawn: the lines laid out, so the keystrokes below pay
    // for their own layout, not the page's first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    page.render(&frame);
    qint64 n = 0;
    QString shown;
    for (auto _ : state) {
        field->edit()->setText(QString::number(1000 + n % 97));
        // The frame the keystroke brings: its layout, then the page painted.
        if (page.layout())
            page.layout()->activate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        page.render(&frame);
        shown = page.balanceCredit();
        benchmark::DoNotOptimize(frame.constBits());
        ++n;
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
