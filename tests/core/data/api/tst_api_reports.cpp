// Reports (previews, report files, settings, the VAT lock, the open-format
// export), the books, and the year end with its summary record.

#include "core/data/api/ApiTestSupport.h"
#include "tests/TestMain.h"

#include "Core/LocalDate.h"
#include "Core/data/HttpFile.h"
#include "Core/data/YearEndData.h"
#include "Core/data/api/AccountantApi.h"
#include "Core/data/api/BooksApi.h"
#include "Core/data/api/ReportsApi.h"
#include "Core/data/records/Books.h"
#include "Core/data/records/OpenFormatExport.h"
#include "Core/data/records/Reports.h"

using namespace ApiTest;

// Checks the report, books and year-end calls: that arguments become the right query or body, and
// that answers, files and response headers are decoded as expected. One long table holds the
// endpoint cases, with records and files turned into text by the show overloads. The year-end
// summary has its own data-driven test, which decodes answers directly without a server. Two more
// tests seed remembered answers, make a write and look at what is left. The expected strings
// follow the show formats exactly, so both must be changed together.
static QString show(const VatReport &r)
{
    return r.from + u".." + r.to + u" vat=" + show(r.salesVat) + u" due=" + show(r.due);
}
static QString show(const AdvanceReport &r)
{
    return u"advance=" + show(r.advance);
}
// A missing number shows as 0, so {"count":3} gives "count=3 total=0".
static QString show(const ExpenseReport &r)
{
    return u"count=" + show(r.count) + u" total=" + show(r.total);
}
// Lines are shown by number only. The cast picks the overload of show for qint64, whatever width
// the container's size has on the platform.
static QString show(const PnlReport &r)
{
    return r.method + u" lines=" + show(qint64(r.lines.size())) + u" profit=" + show(r.profit);
}
// The text holds three of the settings; an e-mail address that was not read back would not show
// here.
static QString show(const ReportSettings &s)
{
    return u"day=" + show(s.reportDay) + u' ' + s.reportFrequency + u" vatMonths=" + show(s.vatMonths);
}
// The zip is shown as decoded bytes. The row sends the base64 text "UEs", without padding, and
// expects the two bytes "PK".
static QString show(const OpenFormatExport &e)
{
    return e.fileName + u' ' + show(e.zip);
}
// A row reads entry:date:number:debit/credit=balance. With an opening of 10 and a debit of 2.5 the
// row in the table ends in "2.5/0=12.5", which is also the closing balance.
static QString show(const BookLedger &l)
{
    QStringList rows;
    for (const BookLedger::Row &r : l.rows)
        rows.append(r.entryId + u':' + r.date + u':' + show(r.number) + u':' + show(r.debit) + u'/' + show(r.credit) + u'='
                    + show(r.balance));
    return l.account.code + u" opening=" + show(l.opening) + u" closing=" + show(l.closing) + u" rows=[" + rows.join(u',')
           + u']';
}
// The name, the e-mailed count and the failed addresses come from response headers, not from the
// body. A reply without those headers shows "name=none emailed=0 failed=[]".
static QString show(const HttpFile &f)
{
    return show(f.bytes) + u" name=" + show(f.name) + u" emailed=" + show(f.emailed) + u" failed=" + show(f.failed);
}
static QString show(const YearEndData &y)
{
    QStringList sections;
    for (const auto &s : y.sections)
        sections.append(show(s.code) + u':' + s.label + u':' + show(s.amount));
    QStringList years;
    for (qint64 n : y.years)
        years.append(show(n));
    return u"year=" + show(y.year) + u" years=[" + years.join(u',') + u"] patur=" + show(y.patur) + u" income="
           + show(y.income) + u" missing=" + show(y.noDocument) + u'/' + show(y.noSection) + u'/' + show(y.bankOpen)
           + u'/' + show(y.waiting) + u'/' + show(y.unallocated) + u" sections=[" + sections.join(u',') + u"] parts="
           + show(y.parts) + u" asOf=" + y.asOf;
}

namespace {

const QString JAN1 = QStringLiteral("2024-01-01");
// 2024 is a leap year, so this is a real date and the last day of a two-month period that starts
// on JAN1.
const QString FEB29 = QStringLiteral("2024-02-29");

// An empty list gives a plain PDF reply, for rows that check what happens without the report
// headers.
ScriptedReply reportReply(QList<std::pair<QByteArray, QByteArray>> headers)
{
    ScriptedReply r = ScriptedReply::bytes(200, "%PDF", "application/pdf");
    for (const auto &[name, value] : headers)
        r.header(name, value);
    return r;
}

// The settings start from their defaults and two members are changed. The row expects the whole
// record in the body, the unchanged members included.
ReportSettings changed()
{
    // Without an answer the defaults apply. A reply of "{}" shows them as "day=5 monthly
    // vatMonths=1", so the 2 set next differs from the default.
    ReportSettings s = ReportSettings::of(std::nullopt);
    s.vatMonths = 2;
    s.accountantEmail = QStringLiteral("cpa@x.co");
    return s;
}

// How arguments become a query: values are encoded, so "2024-01&x=1" stays inside `from` as
// 2024-01%26x%3D1 and cannot add a member. A supplier of nullopt is left out, but an empty one is
// sent as "supplier=". A year of 0 or -1 and an offset of 0 are left out of the address, while
// `kind` is sent even when empty. In the ledger PDF, year and account are independent, and an
// empty account is left out.
QList<Endpoint> reportsTable()
{
    using BR = BooksApi::BookReport;
    return {
        {"VAT preview", shown([](ReportsApi &a) { return a.vatReportRange(JAN1, FEB29); }),
         Sent::none("GET", "/api/reports/vat?from=2024-01-01&to=2024-02-29"),
         {{json(R"({"from":"2024-01-01","to":"2024-02-29","sales":{"vat":"18"},"due":12.5})"), "2024-01-01..2024-02-29 vat=18 due=12.5"},
          {json("{}"), ".. vat=0 due=0"}}},
        {"VAT preview of months", shown([](ReportsApi &a) { return a.vatReportRange("2024-01", "2024-02"); }),
         Sent::none("GET", "/api/reports/vat?from=2024-01&to=2024-02"), {{json("{}"), ".. vat=0 due=0"}}},
        {"a period that is no date stays in its member", shown([](ReportsApi &a) { return a.vatReportRange("2024-01&x=1", "2024-02"); }),
         Sent::none("GET", "/api/reports/vat?from=2024-01%26x%3D1&to=2024-02"), {{json("{}"), ".. vat=0 due=0"}}},
        {"profit and loss preview", shown([](ReportsApi &a) { return a.pnlReport("2024-01", "2024-03", "full", "code"); }),
         Sent::none("GET", "/api/reports/pnl?from=2024-01&to=2024-03&share=full&by=code"),
         {{json(R"({"method":"cash","lines":[{"label":"שכירות","amount":"100"}],"profit":"-5"})"), "cash lines=1 profit=-5"}}},
        {"report settings", shown([](ReportsApi &a) { return a.reportSettings(); }), Sent::none("GET", "/api/report-settings"),
         {{json(R"({"settings":{"vatMonths":2}})"), "day=5 monthly vatMonths=2"}}},
        {"a report by its key", shown([](ReportsApi &a) { return a.reportFile(QStringLiteral("a/b"), parsed("{}")); }),
         Sent::json("POST", "/api/reports/file/a%2Fb", "{}"), {{reportReply({}), "bytes:%PDF name=none emailed=0 failed=[]"}}},
        {"advance preview", shown([](ReportsApi &a) { return a.advanceReport(JAN1, FEB29); }),
         Sent::none("GET", "/api/reports/advance?from=2024-01-01&to=2024-02-29"), {{json(R"({"advance":"300"})"), "advance=300"}}},
        {"expense preview", shown([](ReportsApi &a) { return a.expenseReport(JAN1, FEB29, std::nullopt); }),
         Sent::none("GET", "/api/reports/expenses?from=2024-01-01&to=2024-02-29"), {{json(R"({"count":3})"), "count=3 total=0"}}},
        {"expense preview of a supplier", shown([](ReportsApi &a) { return a.expenseReport(JAN1, FEB29, QStringLiteral("דלק ישראל")); }),
         Sent::none("GET", "/api/reports/expenses?from=2024-01-01&to=2024-02-29&supplier=%D7%93%D7%9C%D7%A7%20%D7%99%D7%A9%D7%A8%D7%90%D7%9C"),
         {{json("{}"), "count=0 total=0"}}},
        {"expense preview, empty supplier", shown([](ReportsApi &a) { return a.expenseReport(JAN1, FEB29, QString()); }),
         Sent::none("GET", "/api/reports/expenses?from=2024-01-01&to=2024-02-29&supplier="), {{json("{}"), "count=0 total=0"}}},
        {"report file", shown([](ReportsApi &a) {
             // The members of the body are the caller's and go out unchanged, the list of types
             // included; the kind only decides the last part of the path.
             return a.reportFile(ReportsApi::ReportKind::Income, parsed(R"({"from":"2024-01-01","to":"2024-01-31","types":["receipt"]})"));
         }),
         Sent::json("POST", "/api/reports/file/income", R"({"from":"2024-01-01","to":"2024-01-31","types":["receipt"]})"),
         {{reportReply({{"X-Report-Emailed", "2"}, {"Content-Disposition", "attachment; filename=\"r.pdf\""}}),
           R"(bytes:%PDF name="r.pdf" emailed=2 failed=[])"},
          {reportReply({{"X-Report-Failed", "a@x.co, ,b@y.co"}}), "bytes:%PDF name=none emailed=0 failed=[a@x.co,b@y.co]"},
          {reportReply({{"X-Report-Emailed", "two"}}), "bytes:%PDF name=none emailed=0 failed=[]"},
          {reportReply({{"Content-Disposition", "attachment; filename=\"../../etc/\u202Ex.pdf\""}}),
           R"(bytes:%PDF name="-.-etc-x.pdf" emailed=0 failed=[])"},
          {reportReply({{"Content-Disposition", "attachment; filename=\"...\""}}), "bytes:%PDF name=none emailed=0 failed=[]"}}},
        {"continuity file", shown([](ReportsApi &a) { return a.reportFile(ReportsApi::ReportKind::Continuity, parsed("{}")); }),
         Sent::json("POST", "/api/reports/file/continuity", "{}"), {{reportReply({}), "bytes:%PDF name=none emailed=0 failed=[]"}}},
        {"settings", shown([](ReportsApi &a) { return a.updateReportSettings(changed()); }),
         Sent::json("PUT", "/api/report-settings", changed().toJson().description()),
         {{json(R"({"settings":{"vatMonths":2,"reportDay":15}})"), "day=15 monthly vatMonths=2"},
          {json("{}"), "day=5 monthly vatMonths=1"}}},
        {"lock a VAT period", shown([](ReportsApi &a) { return a.lockVatPeriod(QStringLiteral("2024-01"), 2); }),
         Sent::json("POST", "/api/reports/vat/lock", R"({"period":"2024-01","months":2})"),
         {{json(R"({"booksLockedUntil":"2024-02-29"})"), "\"2024-02-29\""}, {json(R"({"booksLockedUntil":1})"), "\"\""}}},
        {"send the export", shown([](ReportsApi &a) { return a.sendOpenFormat(JAN1, FEB29); }),
         Sent::json("POST", "/api/export/openformat/send", R"({"from":"2024-01-01","to":"2024-02-29"})"),
         {{json(R"({"sentTo":"a@b.co","ita":{"message":"נקלט"}})"), R"("a@b.co" & "נקלט")"},
          {json(R"({"sentTo":"a@b.co","ita":"x"})"), R"("a@b.co" & "")"}}},
        {"make the export", shown([](ReportsApi &a) { return a.exportOpenFormat(JAN1, FEB29); }),
         Sent::json("POST", "/api/export/openformat", R"({"from":"2024-01-01","to":"2024-02-29"})"),
         {{json(R"({"fileName":"OPENFRMT.zip","zip":"UEs"})"), "OPENFRMT.zip bytes:PK"}}},
        // Books.
        {"books", shown([](BooksApi &a) { return a.books(0); }), Sent::none("GET", "/api/books"), {{json(R"({"year":2024})"), R"({"year":2024})"}}},
        {"books of a year", shown([](BooksApi &a) { return a.books(2024); }), Sent::none("GET", "/api/books?year=2024"), {{json("{}"), "{}"}}},
        {"accounts", shown([](BooksApi &a) { return a.bookAccounts(-1); }), Sent::none("GET", "/api/books/accounts"), {{json("{}"), "{}"}}},
        {"ledger", shown([](BooksApi &a) { return a.bookLedger("40/1", 2023); }), Sent::none("GET", "/api/books/ledger/40%2F1?year=2023"),
         {{json("{}"), "{}"}}},
        {"ledger decoded", shown([](BooksApi &a) { return a.bookLedgerRecord("40/1", 2023); }),
         Sent::none("GET", "/api/books/ledger/40%2F1?year=2023"),
         {{json(R"({"account":{"code":"1100"},"opening":"10","closing":"12.5","rows":[{"entryId":"je-1","date":"2023-02-01",)"
                R"("number":7,"debit":"2.5","credit":"0","balance":"12.5"}]})"),
           "1100 opening=10 closing=12.5 rows=[je-1:2023-02-01:7:2.5/0=12.5]"},
          {json("{}"), " opening=0 closing=0 rows=[]"}}},
        {"entries", shown([](BooksApi &a) { return a.bookEntries(0, "manual", 0); }), Sent::none("GET", "/api/books/entries?kind=manual"),
         {{json("{}"), "{}"}}},
        {"entries of a year from 50", shown([](BooksApi &a) { return a.bookEntries(2024, "manual", 50); }),
         Sent::none("GET", "/api/books/entries?kind=manual&year=2024&offset=50"), {{json("{}"), "{}"}}},
        {"all entries", shown([](BooksApi &a) { return a.bookEntries(0, "", 0); }), Sent::none("GET", "/api/books/entries?kind="),
         {{json("{}"), "{}"}}},
        {"one entry", shown([](BooksApi &a) { return a.bookEntry("e 1"); }), Sent::none("GET", "/api/books/entries/e%201"),
         {{json("{}"), "{}"}}},
        {"start info", shown([](BooksApi &a) { return a.bookStartInfo(2025); }), Sent::none("GET", "/api/books/start?year=2025"),
         {{json("{}"), "{}"}}},
        {"bank lines", shown([](BooksApi &a) { return a.bookBank(0); }), Sent::none("GET", "/api/books/bank"), {{json("{}"), "{}"}}},
        {"bank lines from 40", shown([](BooksApi &a) { return a.bookBank(40); }), Sent::none("GET", "/api/books/bank?offset=40"),
         {{json("{}"), "{}"}}},
        {"bank line entries", shown([](BooksApi &a) { return a.bookBankEntries("l1"); }), Sent::none("GET", "/api/books/bank/l1/entries"),
         {{json("{}"), "{}"}}},
        {"profit and loss", shown([](BooksApi &a) { return a.bookReport(BR::Pnl, 2024); }), Sent::none("GET", "/api/books/pnl?year=2024"),
         {{json("{}"), "{}"}}},
        {"trial balance", shown([](BooksApi &a) { return a.bookReport(BR::Trial, 0); }), Sent::none("GET", "/api/books/trial"),
         {{json("{}"), "{}"}}},
        {"balance sheet", shown([](BooksApi &a) { return a.bookReport(BR::Balance, 2024); }), Sent::none("GET", "/api/books/balance?year=2024"),
         {{json("{}"), "{}"}}},
        {"trial PDF", shown([](BooksApi &a) { return a.bookTrialPdf(2024); }), Sent::none("GET", "/api/books/trial.pdf?year=2024"),
         {{file("%PDF"), "bytes:%PDF name=none emailed=0 failed=[]"},
          {file("%PDF").header("Content-Disposition", "attachment; filename*=UTF-8''%2E%2E%2Fmaazan.pdf"),
           R"(bytes:%PDF name="-maazan.pdf" emailed=0 failed=[])"},
          {missing(), "none"}}},
        {"journal PDF", shown([](BooksApi &a) { return a.bookJournalPdf(0); }), Sent::none("GET", "/api/books/journal.pdf"),
         {{missing(), "none"}}},
        {"ledger PDF of a year", shown([](BooksApi &a) { return a.bookLedgerPdf(2024, ""); }),
         Sent::none("GET", "/api/books/ledger.pdf?year=2024"), {{missing(), "none"}}},
        {"ledger PDF of an account", shown([](BooksApi &a) { return a.bookLedgerPdf(0, "4000"); }),
         Sent::none("GET", "/api/books/ledger.pdf?account=4000"), {{missing(), "none"}}},
        {"ledger PDF of both", shown([](BooksApi &a) { return a.bookLedgerPdf(2024, "4000 a"); }),
         Sent::none("GET", "/api/books/ledger.pdf?year=2024&account=4000%20a"), {{missing(), "none"}}},
        {"reverse", shown([](BooksApi &a) { return a.bookReverse("e1"); }), Sent::none("POST", "/api/books/entries/e1/reverse"),
         {{json(R"({"entry":"e2"})"), R"({"entry":"e2"})"}}},
        {"open the books", shown([](BooksApi &a) { return a.bookStart(2024, {}); }),
         Sent::json("POST", "/api/books/start", R"({"year":2024,"lines":[]})"), {{json("{}"), "{}"}}},
        {"open with balances", shown([](ApiCore &a) {
             BooksApi::OpeningLine line;
             // The members go in as note, accountId, debit, while the expected body lists
             // accountId, debit, note: the order of insertion should not matter.
             line.insert("note", "פתיחה");
             line.insert("accountId", "1000");
             line.insert("debit", "10.00");
             // A year of 0 is sent as it is in this body, unlike the books reads, which leave it
             // out of the query.
             return a.client<BooksApi>().bookStart(0, {line});
         }),
         Sent::json("POST", "/api/books/start", R"({"year":0,"lines":[{"accountId":"1000","debit":"10.00","note":"פתיחה"}]})"),
         {{json("{}"), "{}"}}},
        {"opening balances", shown([](BooksApi &a) { return a.bookOpening({}); }),
         Sent::json("POST", "/api/books/opening", R"({"lines":[]})"), {{json("{}"), "{}"}}},
        {"book a bank line", shown([](BooksApi &a) { return a.bookBankBook("l1", "", "e1"); }),
         Sent::json("POST", "/api/books/bank/l1", R"({"accountId":"","entryId":"e1"})"), {{json("{}"), "{}"}}},
        {"close a year", shown([](BooksApi &a) { return a.bookClose(2023); }), Sent::json("POST", "/api/books/close", R"({"year":2023})"),
         {{json("{}"), "{}"}}},
        // Year end.
        {"year end", shown([](AccountantApi &a) { return a.yearEnd(0); }), Sent::none("GET", "/api/year-end"),
         {{json(R"({"year":2024,"asOf":"t"})"), "year=2024 years=[] patur=false income=0 missing=0/0/0/0/0 sections=[] parts=1 asOf=t"}}},
        {"year end of a year", shown([](AccountantApi &a) { return a.yearEnd(2024); }), Sent::none("GET", "/api/year-end?year=2024"),
         {{json("{}"), "year=0 years=[] patur=false income=0 missing=0/0/0/0/0 sections=[] parts=1 asOf="}}},
        {"form 6111 settings", shown([](AccountantApi &a) { return a.yearEndSettings("1234", 3); }),
         Sent::json("PUT", "/api/year-end/settings", R"({"branch":"1234","kind":3})"), {{json("{}"), "done"}}},
        {"form 6111", shown([](AccountantApi &a) { return a.yearEnd6111(2024); }), Sent::json("POST", "/api/year-end/6111", R"({"year":2024})"),
         {{file("6111"), "bytes:6111 name=none emailed=0 failed=[]"}}},
        {"package part", shown([](AccountantApi &a) { return a.yearEndPackage(2024, 2, ""); }),
         Sent::json("POST", "/api/year-end/package", R"({"year":2024,"part":2,"asOf":""})"), {{file("PK"), "bytes:PK name=none emailed=0 failed=[]"}}},
    };
}

} // namespace

class TestApi2Reports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    // Ties the table to the class; reportsTable is used nowhere else, so its rows run through this
    // line.
    API_ENDPOINT_TABLE(endpoints, reportsTable)
    void yearEndSummary_data();
    void yearEndSummary();
    void lockingForgetsDocumentsAndSettings();
    void booksWritesForgetTheBooks();
};

// Each row is an answer and the summary it should give. Expected texts are made from the empty
// summary with one or two parts replaced, so a row also checks that nothing else changed. Qt Test
// calls this before yearEndSummary and finds it by the _data ending, so the two names must stay in
// step.
void TestApi2Reports::yearEndSummary_data()
{
    // The column names are looked up by QFETCH in the test, where the variables must have the same
    // names and types.
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("summary");
    // What "{}" gives: zeros and empty lists, except for `parts`, which is 1.
    const QString plain = "year=0 years=[] patur=false income=0 missing=0/0/0/0/0 sections=[] parts=1 asOf=";
    QTest::newRow("empty") << QByteArray("{}") << plain;
    // The counts belong inside the `missing` object. Here that member is text and the same names
    // stand at the top, where they must not be picked up.
    QTest::newRow("missing as text, counts at the top")
        << QByteArray(R"({"missing":"x","noDocument":4,"waiting":2})") << plain;
    // The counts accept numbers sent as text and drop fractions: "2" gives 2 and 3.7 gives 3.
    // `plain` is const and replace works in place, hence the copy.
    QTest::newRow("missing counts")
        << QByteArray(R"({"missing":{"noDocument":1,"noSection":"2","bankOpen":3.7,"waiting":4,"unallocated":5}})")
        << QString(plain).replace("missing=0/0/0/0/0", "missing=1/2/3/4/5");
    // There is at least one part: 0 here and -2 in the next row both become 1, while 3 is kept.
    QTest::newRow("parts 0") << QByteArray(R"({"parts":0})") << plain;
    QTest::newRow("parts negative") << QByteArray(R"({"parts":-2})") << plain;
    QTest::newRow("parts 3") << QByteArray(R"({"parts":3})") << QString(plain).replace("parts=1", "parts=3");
    // In this list a year has to be a number: "2024" and null are dropped, and 2025.0 counts as
    // 2025.
    QTest::newRow("years") << QByteArray(R"({"years":[2023,"2024",2025.0,null]})")
                           << QString(plain).replace("years=[]", "years=[2023,2025]");
    // A section survives with members missing: the last one has no code or amount and gets 0 for
    // both. The label 5 is not text and becomes empty, the code "1010" is read as a number, and
    // the bare "x" is skipped.
    QTest::newRow("sections") << QByteArray(R"({"sections":[{"code":"1010","label":5,"amount":"12.5"},"x",{"label":"א"}]})")
                              << QString(plain).replace("sections=[]", "sections=[1010::12.5,0:א:0]");
    // The text "true" does not set the flag, but the income and the year are read from text. The
    // year on its own is thus read more loosely than those in the `years` list.
    QTest::newRow("patur as text") << QByteArray(R"({"patur":"true","income":"100.5","year":"2024"})")
                                   << QString(plain).replace("year=0", "year=2024").replace("income=0", "income=100.5");
    QTest::newRow("patur") << QByteArray(R"({"patur":true})") << QString(plain).replace("patur=false", "patur=true");
}

void TestApi2Reports::yearEndSummary()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, summary);
    // Decodes straight from parsed JSON, so a failing row points at YearEndData::of and not at the
    // request or the server.
    QCOMPARE(show(YearEndData::of(parsed(answer))), summary);
}

// Two writes with different reach. Locking a VAT period drops the documents, the report settings
// and the VAT preview, and leaves the clients. Saving the settings drops the settings but keeps
// the documents.
void TestApi2Reports::lockingForgetsDocumentsAndSettings()
{
    Fixture f;
    QVERIFY(f.start());
    // The lock is refused and the settings write succeeds, so the lock's forgetting is checked on
    // the failing path.
    f.server.on("POST", "/api/reports/vat/lock", refused());
    f.server.on("PUT", "/api/report-settings", json("{}"));
    // The checks below address these by position: 0 documents, 1 settings, 2 the VAT preview, 3
    // clients. A new path belongs at the end.
    const QStringList paths{"/api/documents", "/api/report-settings", "/api/reports/vat?from=2024-01-01&to=2024-02-29",
                            "/api/clients?status=all"};
    for (const QString &p : paths)
        QVERIFY(f.remember(p.toUtf8(), "{}"));
    QCOMPARE(outcome(shown([](ReportsApi &a) { return a.lockVatPeriod(QStringLiteral("2024-01"), 1); }), *f.api), REFUSED);
    QVERIFY(!f.remembered(paths[0]));
    QVERIFY(!f.remembered(paths[1]));
    QVERIFY(!f.remembered(paths[2]));
    QVERIFY(f.remembered(paths[3]));

    // Seeded again because the lock has dropped three of the four; otherwise the settings would
    // already be gone before the second write.
    for (const QString &p : paths)
        QVERIFY(f.remember(p.toUtf8(), "{}"));
    outcome(shown([](ReportsApi &a) { return a.updateReportSettings(ReportSettings::of(std::nullopt)); }), *f.api);
    // Shows that saving settings reaches less far than the lock, which dropped this same list
    // above.
    QVERIFY(f.remembered(paths[0]));
    QVERIFY(!f.remembered(paths[1]));
}

// A reversal adds to the books, so remembered answers under /api/books may be out of date,
// whatever query they were asked with. They go even though the server refuses the write.
void TestApi2Reports::booksWritesForgetTheBooks()
{
    Fixture f;
    QVERIFY(f.start());
    f.server.on("POST", "/api/books/entries/e1/reverse", refused());
    QVERIFY(f.remember("/api/books?year=2024", "{}"));
    QVERIFY(f.remember("/api/books/entries?kind=", "{}"));
    // This path lies outside /api/books, although it concerns the bank too, and must survive a
    // write to the books.
    QVERIFY(f.remember("/api/bank/accounts", "{}"));
    QCOMPARE(outcome(shown([](BooksApi &a) { return a.bookReverse("e1"); }), *f.api), REFUSED);
    QVERIFY(!f.remembered("/api/books?year=2024"));
    QVERIFY(!f.remembered("/api/books/entries?kind="));
    QVERIFY(f.remembered("/api/bank/accounts"));
}

PELVO_TEST_GUILESS_MAIN(TestApi2Reports)
#include "tst_api_reports.moc"
