// The records' decoding alone, on one thread: 10,000 rows of each long list
// (cases, clients, documents, expenses, leases, trust rows) read from a tree
// parsed beforehand, with the shared texts of an answer's decoding. What the
// list benchmarks' pool jobs spend between the parse and the model.
//     bench_records [--benchmark_filter=Cases]

#include "Core/Json.h"
#include "Core/JsonCursor.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/LegalCase.h"
#include "Core/data/records/Rental.h"
#include "Core/data/records/TrustBook.h"

#include <QByteArray>
#include <QList>

#include <optional>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// Builds synthetic answers as JSON text and measures how fast their rows turn into typed records.
// Each row function maps an index to one object, rowsOf joins 10,000 of them, and decodeRows
// parses that text once before its loop, so building and parsing stay outside the time. The rows
// depend on the index alone, with no random source, so runs are comparable. Each benchmark only
// pairs a record type with its row function.
constexpr int ROWS = 10000;

QByteArray n(int i)
{
    // Plain decimal digits with no padding: a caller that needs a fixed width has to choose a
    // range that gives it, as the dates below do.
    return QByteArray::number(i);
}

// {"rows":[row(0),…]}
template<class Row>
QByteArray rowsOf(const Row &row)
{
    QByteArray out = R"({"rows":[)";
    for (int i = 0; i < ROWS; ++i) {
        // The comma goes before every row but the first, since a trailing one would not be valid
        // JSON.
        if (i)
            out += ',';
        out += row(i);
    }
    return out + "]}";
}

QByteArray caseRow(int i)
{
    const char *kinds[] = {"hourly", "retainer", "milestones", "percent"};
    // The empty status stands at both ends, so two rows in five have none. The inactive rows,
    // those with i % 5 == 0, always fall on the first of them.
    const char *statuses[] = {"", "late", "ready", "draft", ""};
    // Kind and status cycle with periods 4 and 5, so their pairing repeats after 20 rows: row 6 is
    // "milestones" and "late". Costs are nonzero in every third row and trust in every seventh,
    // which mixes zero and nonzero amounts.
    return R"({"id":"case-)" + n(i) + R"(","clientId":"c-)" + n(i) + R"(","clientName":"לקוח מספר )" + n(i)
           + R"(","name":"תיק )" + n(i) + R"( נ׳ צד שכנגד","field":"ליטיגציה","caseNumber":")" + n(10000 + i)
           + R"(-03-25","feeKind":")" + kinds[i % 4] + R"(","rate":"450","retainerHours":"10","hoursUsed":")"
           + n(i % 11) + R"(","active":)" + (i % 5 ? "true" : "false") + R"(,"status":")" + statuses[i % 5]
           + R"(","lateDays":)" + n(i % 30) + R"(,"unbilled":")" + n((i * 37) % 9000) + R"(","waiting":")"
           + n((i * 53) % 4000) + R"(","costs":")" + n(i % 3 ? 0 : 350) + R"(","trust":")" + n(i % 7 ? 0 : 12000)
           + R"(","time":[{"id":"t)" + n(i)
           + R"(","date":"2025-03-07","hours":"2.5","rate":"450","amount":"1125","state":"open"}]})";
}

QByteArray clientRow(int i)
{
    // 7919 shares no factor with 10,000, so the names carry each number from 0 to 9999 exactly
    // once but out of order: rows 1, 2 and 3 get 7919, 5838 and 3757. A ROWS divisible by 7919
    // would bring duplicates. The phone's last part stays at seven digits, from 1000000 to
    // 1369963.
    return R"({"id":"c)" + n(i) + R"(","number":)" + n(i + 1) + R"(,"name":"לקוח בע״מ )" + n((i * 7919) % ROWS)
           + R"(","kind":"company","taxId":")" + n(514000000 + i) + R"(","phone":"05)" + n(i % 10) + "-"
           + n(1000000 + i * 37) + R"(","email":"office)" + n(i) + R"(@example.co.il","address":{"street":"הרצל )"
           + n(1 + i % 200) + R"(","city":"חיפה"},"paymentTermsDays":30,"currency":"ILS","status":")"
           + (i % 11 ? "" : "archived") + R"(","openTotal":")" + n(i % 7 ? 0 : 1200 + i)
           + R"(","logoState":"none","createdAt":"2025-01-01"})";
}

QByteArray docRow(int i)
{
    // Used for both the document number and the client name, so the two agree within a row and
    // neither repeats across rows.
    const QByteArray k = n((i * 7919) % ROWS);
    // Months run 1 to 9 and days 10 to 19, so the literal zero and one around them always make a
    // valid date: row 12 gives 2025-04-12. Client ids repeat every 500 rows, 20 documents to each.
    return R"({"id":"d)" + n(i) + R"(","type":"tax_invoice","typeName":"חשבונית מס","status":"issued","number":)" + k
           + R"(,"issueDate":"2025-0)" + n(1 + i % 9) + R"(-1)" + n(i % 10) + R"(","dueDate":"2025-12-31","clientId":"c)"
           + n(i % 500) + R"(","clientName":"לקוח )" + k + R"(","currency":"ILS","vatRate":"18","subtotal":")"
           + n(100 + (i * 37) % 20000) + R"(","vatTotal":"18","total":")" + n(118 + (i * 37) % 20000)
           + R"(.50","paidTotal":"0","openAmount":")" + n(i % 3 ? 0 : 118) + R"(","lang":"he","inReports":true,)"
           + R"("issuedAt":"2025-03-07T10:00:00Z","allocationState":"none","pdfUrl":"/files/d)" + n(i) + R"(.pdf"})";
}

QByteArray expenseRow(int i)
{
    // Supplier name and tax id both follow i % 700, so a repeated supplier always has the same
    // pair, while description and reference differ in every row.
    return R"({"id":"e)" + n(i) + R"(","date":"2025-0)" + n(1 + i % 9) + R"(-1)" + n(i % 10)
           + R"(","supplierName":"ספק )" + n(i % 700) + R"(","supplierTaxId":")" + n(500000000 + i % 700)
           + R"(","categoryId":"cat)" + n(i % 20) + R"(","categoryName":"משרד","description":"ציוד משרדי )" + n(i)
           + R"(","total":")" + n(100 + (i * 37) % 5000) + R"(.90","vat":"18","net":"100","vatDeductible":"18",)"
           + R"("reference":")" + n(30000 + i) + R"(","docKind":"tax_invoice","reportMonth":"2025-03","pages":1,)"
           + R"("createdAt":"2025-03-07T10:00:00Z","inReports":true,"isAsset":false})";
}

QByteArray rentalRow(int i)
{
    // Twelve month objects nested in each lease make 120,000 over the list, so this benchmark
    // weighs nested decoding far more than the others.
    QByteArray year = "[";
    for (int m = 1; m <= 12; ++m) {
        if (m > 1)
            year += ',';
        // The padding is wrapped in QByteArray because two plain C strings cannot be joined with
        // +. Month 3 becomes "2024-03" and month 12 stays "2024-12".
        year += R"({"period":"2024-)" + QByteArray(m < 10 ? "0" : "") + n(m) + R"(","status":"paid","amount":"4200","paid":"4200"})";
    }
    year += ']';
    return R"({"id":"r)" + n(i) + R"(","clientId":"c)" + n(i) + R"(","clientName":"שוכר )" + n(i)
           + R"(","address":"רחוב )" + n(i % 40) + R"(, חיפה","unitName":"דירה )" + n(i) + R"(","buildingId":"b)"
           + n(i % 40) + R"(","buildingName":"בניין )" + n(i % 40) + R"(","kind":"home","rent":")" + n(3000 + (i * 37) % 9000)
           + R"(","monthAmount":"4200","payDay":)" + n(1 + i % 28)
           + R"(,"payMethod":"transfer","active":true,"open":"0","startsOn":"2024-01-01","endsOn":"2026-12-31",)"
           + R"("month":{"period":"2025-03","amount":"4200","paid":"0","status":"late","lateDays":6},"months":)" + year
           + "}";
}

QByteArray trustRow(int i)
{
    // Case id, case name and client name share i % 900, so each case recurs with the same texts in
    // 11 or 12 rows. Days run from 10 to 27, always two digits.
    return R"({"date":"2026-03-)" + n(10 + i % 18) + R"(","caseId":"case-)" + n(i % 900) + R"(","caseName":"תיק )"
           + n(i % 900) + R"( נ׳ צד שכנגד","clientName":"לקוח מספר )" + n(i % 900) + R"(","kind":"deposit","amount":")"
           + n(100 + (i * 37) % 9000) + R"(","party":"צד )" + n(i) + R"(","reference":"ref-)" + n(i) + R"(","balance":")"
           + n(50000 + i) + R"(","sign":1})";
}

// Decodes every row of answer with decode, timed, and frees the rows untimed.
template<class T, class Row>
void decodeRows(benchmark::State &state, const Row &row)
{
    const Json tree = JsonParser::parse(rowsOf(row));
    // The parsed object is used without a check, so a row function must produce valid JSON. A
    // stray quote in one row spoils the whole answer, not just that row.
    const QList<JObj> rows = tree.asObj()->objs("rows");
    std::vector<T> out;
    // Reserved once, and clear() keeps the capacity, so no pass spends timed work on growing the
    // vector.
    out.reserve(size_t(rows.size()));
    for (auto _ : state) {
        {
            // The inner braces end the share before the timer pauses: making it and tearing it
            // down count in every pass, as part of the cost of decoding one answer.
            const JsonTextShare shared;
            for (const JObj &r : rows)
                out.push_back(T::of(r));
        }
        benchmark::DoNotOptimize(out.data());
        state.PauseTiming();
        out.clear();
        state.ResumeTiming();
    }
    // Gives a rows-per-second figure, which can be compared between record types even though their
    // rows differ in size.
    state.SetItemsProcessed(int64_t(state.iterations()) * rows.size());
}

void BM_Cases(benchmark::State &state)
{
    // The record type has to be named, since it appears in no argument; the row function's type is
    // deduced. A further list needs a type with a static of() that takes a JObj.
    decodeRows<LegalCase>(state, caseRow);
}
BENCHMARK(BM_Cases)->Unit(benchmark::kMillisecond);

void BM_Clients(benchmark::State &state)
{
    decodeRows<Client>(state, clientRow);
}
BENCHMARK(BM_Clients)->Unit(benchmark::kMillisecond);

void BM_Docs(benchmark::State &state)
{
    decodeRows<Doc>(state, docRow);
}
BENCHMARK(BM_Docs)->Unit(benchmark::kMillisecond);

void BM_Expenses(benchmark::State &state)
{
    decodeRows<Expense>(state, expenseRow);
}
BENCHMARK(BM_Expenses)->Unit(benchmark::kMillisecond);

void BM_Rentals(benchmark::State &state)
{
    decodeRows<Rental>(state, rentalRow);
}
BENCHMARK(BM_Rentals)->Unit(benchmark::kMillisecond);

void BM_TrustRows(benchmark::State &state)
{
    decodeRows<RegisterRow>(state, trustRow);
}
BENCHMARK(BM_TrustRows)->Unit(benchmark::kMillisecond);

} // namespace

// The main this supplies creates no QCoreApplication, so whatever the of() functions call has to
// work without one.
BENCHMARK_MAIN();
