// The books at a busy business: a ledger of 10,000 postings and a journal page of
// 2,000 entries, decoded from the server's JSON and then laid out and painted to
// their first frame; goal: the first frame within one 16 ms frame after decoding,
// the decoding timed beside it for scale; and the real ledger page from its
// request for the 10,000 postings to its painted frame within one frame too. The
// verdicts are printed as those times over the frame.
// On the offscreen platform.
#include "Core/Json.h"
#include "Core/data/records/Books.h"
#include "Desktop/App/AppStyle.h"
#include "Desktop/App/StartFaces.h"
#include "Desktop/Components/TextWarmUp.h"
#include "Desktop/Books/MBookLedger.h"
#include "Desktop/Books/MBookList.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Style/RubikFont.h"
#include "AnswerToFrame.h"
#include "ProgramStart.h"
#include "BenchApp.h"
#include "TimeGoals.h"

#include <QApplication>
#include <QImage>
#include <QLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int POSTINGS = 10000;
constexpr int ENTRIES = 2000;

QByteArray ledgerJson()
{
    QByteArray out = R"({"account":{"code":"1100","name":"בנק הפועלים - עו״ש","sectionName":"7100 · מזומנים"},)"
                     R"("opening":"537734.28","closing":"1025400.70","rows":[)";
    for (int i = 0; i < POSTINGS; ++i) {
        if (i)
            out += ',';
        out += R"({"date":"2026-)" + QByteArray::number(1 + i % 12).rightJustified(2, '0') + '-' +
               QByteArray::number(1 + i % 28).rightJustified(2, '0') + R"(","number":)" + QByteArray::number(i + 1) +
               R"(,"details":"תקבול ממאפיית השכונה בע״מ","debit":")" + QByteArray::number(1000 + i) +
               R"(.50","credit":"0","balance":")" + QByteArray::number(500000 + i * 3) + R"(.25","entryId":"je-)" +
               QByteArray::number(i) + "\"}";
    }
    return out + "]}";
}

QByteArray journalJson()
{
    QByteArray out = R"({"more":true,"total":9000,"next":2000,"entries":[)";
    for (int i = 0; i < ENTRIES; ++i) {
        if (i)
            out += ',';
        out += R"({"id":"je-)" + QByteArray::number(i) + R"(","number":)" + QByteArray::number(i + 1) +
               R"(,"date":"2026-03-15","kind":"document","kindName":"מסמך","reversedBy":)" +
               QByteArray::number(i % 50 == 0 ? i + 2 : 0) + R"(,"details":"חשבונית מס )" + QByteArray::number(20000 + i) +
               R"( · דנה כהן - עיצוב פנים","total":")" + QByteArray::number(100 + i * 7) + R"(.16"})";
    }
    return out + "]}";
}

// Lays out and paints a widget into a window-sized frame.
void firstFrame(QWidget *w, QImage &into)
{
    w->resize(into.width(), w->sizeHint().height());
    if (w->layout())
        w->layout()->activate();
    into.fill(Qt::transparent);
    w->render(&into, QPoint(), QRegion(0, 0, into.width(), into.height()), QWidget::DrawChildren);
}

void BM_LedgerFirstFrame(benchmark::State &state)
{
    const BookLedger ledger = BookLedger::of(*JsonParser::parse(ledgerJson()).asObj());
    QImage into(1100, 860, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        std::unique_ptr<QWidget> card(MBookLedger::card(ledger, [](const QString &) {}));
        firstFrame(card.get(), into);
    }
}
BENCHMARK(BM_LedgerFirstFrame)->Unit(benchmark::kMillisecond);

void BM_JournalFirstFrame(benchmark::State &state)
{
    const BookList page = BookList::of(QStringLiteral("entries"), *JsonParser::parse(journalJson()).asObj());
    QImage into(1100, 860, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        std::unique_ptr<QWidget> card(MBookList::entriesCard(page.entries, [](const QString &) {}));
        firstFrame(card.get(), into);
    }
}
BENCHMARK(BM_JournalFirstFrame)->Unit(benchmark::kMillisecond);

// Decoding, for comparison: what the frame comes after.
void BM_LedgerDecode(benchmark::State &state)
{
    const QByteArray json = ledgerJson();
    for (auto _ : state)
        benchmark::DoNotOptimize(BookLedger::of(*JsonParser::parse(json).asObj()));
}
BENCHMARK(BM_LedgerDecode)->Unit(benchmark::kMillisecond);

// The real ledger page opened to its painted frame, as openToFrame times it
// (bench/AnswerToFrame.h): each opening a fresh page, whose read asks the loopback
// test server for the account's 10,000 postings (the books' year read by the first
// opening only, as the program holds it after), so the wire, the parse and the
// decoding in the pool, the model and the page are all in the time.
void BM_LedgerFreshToFrame(benchmark::State &state)
{
    ModelTest::Fixture f;
    AppModel *signedIn = benchSignedIn(f, state);
    if (!signedIn)
        return;
    AppModel &app = *signedIn;
    f.server.on("GET", "/api/books", ScriptedReply::json(200, QByteArray(R"({"year":2026,"years":[2026]})")));
    f.server.on("GET", "/api/books/ledger/a1", ScriptedReply::json(200, ledgerJson()));
    MRouter router;
    QImage frame = windowFrame(QSize(1200, 900)); // the window's backing store, painted by its first frame
    pageToFrame(
        state, "ledger", frame,
        [&] { return std::make_unique<MBookLedger>(app, router, MScreen::bookLedger(QStringLiteral("a1"))); },
        [](const MBookLedger &page) { return page.data() && page.data()->rows.size() == POSTINGS; },
        [](const MBookLedger &page) { return page.data()->rows.size(); });
}
BENCHMARK(BM_LedgerFreshToFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(new AppStyle); // as the program does
    RubikFont::registerFont();
    Kit::useInterfaceFont(); // as the program's start does
    ModelTest::useMemoryDefaults();
    TextWarmUp::alsoFor(startFaces()); // as the program's start does
    const ProgramStart start; // its window painted, then its warm-ups run as the program runs them
    benchmark::Initialize(&argc, argv);
    TimeGoals goals({{"BM_LedgerFirstFrame", "a ledger of 10,000 postings painted to its first frame"},
                     {"BM_JournalFirstFrame", "a journal page of 2,000 entries painted to its first frame"}});
    benchmark::RunSpecifiedBenchmarks(&goals);
    printAnswerVerdict("the ledger page of 10,000 postings", "ledger", 0.016, "from its request to the test server",
                       "^BM_LedgerFreshToFrame/");
    benchmark::Shutdown();
    return 0;
}
