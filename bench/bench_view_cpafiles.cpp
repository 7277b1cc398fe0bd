// A month of a large accountant's office: 2,000 client files decoded once, then
// the files table made with the screen's own columns, sorted by each sortable
// column in turn and its first frame drawn, on the offscreen platform. Goal: one
// 16 ms frame for each sort with its frame once decoded; the verdict is printed as
// the slowest column's time over the goal.

#include "Core/Json.h"
#include "Core/UserDefaults.h"
#include "Core/data/records/Accountant.h"
#include "Desktop/App/AppStyle.h"
#include "Desktop/Accountant/MAccountantFiles.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Style/RubikFont.h"
#include "TimeGoals.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int FILES = 2000;
const char *const COLUMNS[] = {"name", "income", "expenses", "vat"};

const QList<AccountantFileRow> &month()
{
    static const QList<AccountantFileRow> rows = [] {
        const QStringList names = {QStringLiteral("מאפיית הכרמל"), QStringLiteral("סטודיו שקד"),
                                   QStringLiteral("מוסך אורן"), QStringLiteral("קליניקת הגליל"),
                                   QStringLiteral("נגריית נחום")};
        QList<AccountantFileRow> out;
        out.reserve(FILES);
        for (int i = 0; i < FILES; ++i) {
            const QString json = QStringLiteral(
                                     R"({"id":"f%1","name":"%2 %3","entityType":"%4","taxId":"5%5","income":"%6.50",)"
                                     R"("expenses":"%7","vatDue":"%8","waiting":%9,"vatMonths":2,"vatFrom":"2026-01-01","vatTo":"2026-02-28"})")
                                     .arg(i)
                                     .arg(names.at(i % names.size()))
                                     .arg((i * 7919) % 1000)
                                     .arg(i % 4 == 1 ? QStringLiteral("osek_patur") : QStringLiteral("company"))
                                     .arg(10000000 + i)
                                     .arg((i * 37) % 90000)
                                     .arg((i * 53) % 40000)
                                     .arg((i * 17) % 9000)
                                     .arg(i % 5);
            const AccountantFile f = AccountantFile::of(*JsonParser::parse(json.toUtf8()).asObj());
            out.append({f.id, f});
        }
        return out;
    }();
    return rows;
}

// A fresh table, one header click, the first frame.
void sortAndPaint(benchmark::State &state)
{
    const QString col = QString::fromLatin1(COLUMNS[state.range(0)]);
    QImage into(1200, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        MDeskTable table(QStringLiteral("cpafiles"));
        table.setCols(MAccountantFiles::columns());
        table.setRows(month());
        table.resize(into.size());
        table.sortBy(col);
        into.fill(Qt::transparent);
        table.viewport()->render(&into, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}
BENCHMARK(sortAndPaint)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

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
    TimeGoals goals({{"sortAndPaint", "2,000 client files, the slowest column's sort and first frame"}});
    benchmark::RunSpecifiedBenchmarks(&goals);
    benchmark::Shutdown();
    return 0;
}
