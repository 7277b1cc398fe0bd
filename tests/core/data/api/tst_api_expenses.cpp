// Expenses, payments, suppliers and categories; the expense intake (uploads,
// received mail, shares, support links).

#include "core/data/api/ApiTestSupport.h"
#include "tests/TestMain.h"

#include "Core/LocalDate.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/data/api/SupportWa.h"
#include "Core/data/api/TaxSection.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/Intake.h"
#include "Core/data/records/Line.h"
#include "Core/data/records/ReceiptRead.h"
#include "Core/data/records/Reports.h"

using namespace ApiTest;

// Runs ExpensesApi calls against a scripted server and compares both the request sent and the
// result, rendered as text. The show overloads turn records into short strings, so a table row can
// state its expected result as a literal; changing an overload's format means changing the rows
// that rely on it. The table covers calls that can be judged one at a time. The separate tests
// cover what a row can't express: the effect of a failed create on remembered answers, a series of
// different replies to one request, and parsing without a server.
static QString show(const Expense &e)
{
    return e.id;
}
static QString show(const ExpenseTotals &t)
{
    return u"net=" + show(t.net) + u" count=" + show(t.count);
}
// Prints the number of rows instead of their contents, enough to see that a malformed entry was
// dropped: a list of one object and "x" gives "1 rows". The pointer is read without a check, so it
// must not be null.
static QString show(const std::shared_ptr<const PaymentsList> &p)
{
    return QString::number(p->rows.size()) + u" rows total=" + show(p->total) + u" top=" + p->topMethod;
}
static QString show(const Supplier &s)
{
    return s.name + u'|' + show(s.count) + u'|' + show(s.net);
}
static QString show(const ExpenseCategory &c)
{
    // An unset tax code prints as "none", so a missing code and an explicit null look the same,
    // while the code "12" prints as 12.
    return c.id + u'|' + show(c.taxCode) + u'|' + show(c.taxShare) + u'|' + show(c.vatShare);
}
static QString show(const TaxSection &s)
{
    return show(s.code) + u'|' + s.name + u'|' + show(s.group);
}
static QString show(const ReceiptFile &f)
{
    QStringList docs;
    // A document prints as its page range, with "d" added for a duplicate: pages 1 to 2 of a
    // duplicate give "1-2d".
    for (const ReceiptDoc &d : f.docs)
        docs.append(show(d.pageFrom) + u'-' + show(d.pageTo) + (d.duplicate ? u"d" : u""));
    return u"upload=" + f.upload + u" pages=" + show(f.pages) + u" docs=[" + docs.join(u',') + u"] pending="
           + show(f.pending) + u" more=" + show(f.more);
}
static QString show(const MailGroup &g)
{
    return g.id + u'/' + g.channel;
}
static QString show(const SupportWa &s)
{
    // The separators stay when the fields are empty, so an empty reply shows as "false|||" and a
    // value landing in the wrong field is noticed.
    return show(s.available) + u'|' + s.link + u'|' + s.web + u'|' + s.numberShown;
}

namespace {

// Used both for the call and, through toJson(), for the expected body. The create and update rows
// therefore prove that the input is sent as toJson() writes it, not that its field names are
// right.
ExpenseInput sampleInput()
{
    ExpenseInput e;
    e.supplierName = QStringLiteral("ספק");
    e.total = QStringLiteral("117");
    return e;
}

// A row holds a name, the call, the expected request, and one or more replies, each with the text
// it must produce. Ids containing a space or slash check the path encoding: "c/1" must go out as
// "c%2F1", or it would split into two path segments.
QList<Endpoint> expensesTable()
{
    // The inner lambda copies the three values because it runs after this one has returned;
    // references would dangle by then.
    const auto list = [](std::optional<LocalDate> from, std::optional<LocalDate> to, std::optional<qint64> limit) {
        return shown([=](ExpensesApi &a) { return a.expenses(from, to, limit); });
    };
    // The replies are malformed on purpose. List entries that are not objects are dropped, while
    // {} is kept with defaults. Fractional counts are cut, not rounded: 2.7 gives 2 and 3.9 gives
    // 3. A share that is missing or not a number becomes 100, but an explicit 0 stays 0. The
    // string "true" does not count as done. A create or update whose reply lacks the expense
    // object is an error, not an empty expense.
    return {
        {"expenses", list(std::nullopt, std::nullopt, std::nullopt), Sent::none("GET", "/api/expenses"),
         {{json(R"({"expenses":[{"id":"e1"},1,{"id":"e2"}],"totals":{"net":"10.5","count":2.7}})"), "[e1, e2] & net=10.5 count=2"},
          {json(R"({"totals":"x"})"), "[] & net=0 count=0"}}},
        {"expenses to a day", list(std::nullopt, LocalDate(2025, 1, 31), 8), Sent::none("GET", "/api/expenses?to=2025-01-31&limit=8"),
         {{json("{}"), "[] & net=0 count=0"}}},
        {"expenses of a range", list(LocalDate(2024, 12, 1), LocalDate(2025, 1, 31), std::nullopt),
         Sent::none("GET", "/api/expenses?from=2024-12-01&to=2025-01-31"), {{json("{}"), "[] & net=0 count=0"}}},
        {"create", shown([](ExpensesApi &a) { return a.createExpense(sampleInput()); }),
         Sent::json("POST", "/api/expenses", sampleInput().toJson().description()),
         {{json(R"({"expense":{"id":"e9"}})"), "e9"}, {json(R"({"expense":[]})"), "missing in response"}}},
        {"update", shown([](ExpensesApi &a) { return a.updateExpense("e 1", sampleInput()); }),
         Sent::json("PUT", "/api/expenses/e%201", sampleInput().toJson().description()),
         {{json(R"({"expense":{"id":"e 1"}})"), "e 1"}, {json("{}"), "missing in response"}}},
        {"delete", shown([](ExpensesApi &a) { return a.deleteExpense("e1"); }), Sent::none("DELETE", "/api/expenses/e1"),
         {{json("{}"), "done"}}},
        {"payments", shown([](ExpensesApi &a) { return a.payments(); }), Sent::none("GET", "/api/payments"),
         {{json(R"({"payments":[{"documentId":"d1"},"x"],"total":"12.5","topMethod":"bank"})"), "1 rows total=12.5 top=bank"},
          {json("{}"), "0 rows total=0 top="}}},
        {"suppliers", shown([](ExpensesApi &a) { return a.suppliers(); }), Sent::none("GET", "/api/suppliers"),
         {{json(R"({"suppliers":[{"name":"a","count":3.9,"net":"5"},{"name":"b"},[]]})"), "[a|3|5, b|0|0]"}}},
        {"categories", shown([](ExpensesApi &a) { return a.expenseCategories(); }), Sent::none("GET", "/api/expense-categories"),
         {{json(R"({"categories":[{"id":"c1","taxShare":"x"},{"id":"c2","taxShare":0,"taxCode":"12"},)"
                R"({"id":"c3","vatShare":66.67,"taxCode":null}]})"),
           "[c1|none|100|100, c2|12|0|100, c3|none|100|66.67]"}}},
        {"tax sections", shown([](ExpensesApi &a) { return a.taxSections(); }),
         Sent::none("GET", "/api/expense-categories/tax-codes"),
         {{json(R"({"sections":[{"code":"101","name":"שכר","group":2.5},{}]})"), "[101|שכר|2, 0||0]"}}},
        {"delete a category", shown([](ExpensesApi &a) { return a.deleteExpenseCategory("c/1"); }),
         Sent::none("DELETE", "/api/expense-categories/c%2F1"), {{json("{}"), "done"}}},
        // Intake.
        {"read again", shown([](ExpensesApi &a) { return a.readMore("u 1"); }), Sent::none("POST", "/api/expense-uploads/u%201/read"),
         {{json(R"({"pages":3,"documents":[4,{"pageTo":2,"duplicate":true}],"pending":1,"more":true})"),
           "upload=u 1 pages=3 docs=[1-2d] pending=1 more=true"}}},
        {"join uploads", shown([](ExpensesApi &a) { return a.joinUploads({}); }),
         Sent::json("POST", "/api/expense-uploads/join", R"({"uploads":[]})"),
         {{json(R"({"upload":"j1","pages":2})"), "upload=j1 pages=2 docs=[] pending=0 more=false"},
          {json("{}"), "upload= pages=1 docs=[] pending=0 more=false"}}},
        {"mail", shown([](ExpensesApi &a) { return a.mailList(); }), Sent::none("GET", "/api/expenses/mail"),
         {{json(R"({"mails":[{"id":"g1"},{"id":"g2","channel":"whatsapp"},null]})"), "[g1/mail, g2/whatsapp]"}}},
        {"join mail items", shown([](ExpensesApi &a) { return a.joinMailItems({"m1", "m2"}); }),
         Sent::json("POST", "/api/expenses/mail/join", R"({"items":["m1","m2"]})"),
         {{json(R"({"share":"s1"})"), "\"s1\""}, {json("{}"), "\"\""}}},
        {"share done", shown([](ExpensesApi &a) { return a.shareDone("s1", 25); }), Sent::none("GET", "/api/expense-shares/s1?wait=25"),
         {{json(R"({"done":true})"), "true"}, {json(R"({"done":"true"})"), "false"}}},
        {"delete a mail item", shown([](ExpensesApi &a) { return a.deleteMailItem("m 1"); }),
         Sent::none("DELETE", "/api/expenses/mail/m%201"), {{json("{}"), "done"}}},
        {"support on WhatsApp", shown([](ExpensesApi &a) { return a.supportWa(); }), Sent::none("GET", "/api/support/whatsapp"),
         {{json(R"({"available":true,"link":"l","web":"w","numberShown":"050"})"), "true|l|w|050"},
          {json("{}"), "false|||"}}},
        {"unlink a WhatsApp sender", shown([](ExpensesApi &a) { return a.unlinkWa("w1"); }),
         Sent::none("DELETE", "/api/expenses/whatsapp/links/w1"), {{json("{}"), "done"}}},
    };
}

} // namespace

class TestApi2Expenses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    API_ENDPOINT_TABLE(endpoints, expensesTable)
    void createWithoutExpenseStillForgets();
    void publicSupportLink();
    void receiptFileDefaults();
};

// The server answers the create without an error, so the expense may already be stored even though
// the reply is unusable. The remembered list has to go in that case too, or it would keep showing
// the state before the write.
void TestApi2Expenses::createWithoutExpenseStillForgets()
{
    Fixture f;
    QVERIFY(f.start());
    // This path must equal the one the peek below builds from no dates and a limit of 8. With a
    // different path the peek would find nothing anyway and the test would prove nothing.
    QVERIFY(f.remember("/api/expenses?limit=8", R"({"expenses":[]})"));
    f.server.on("POST", "/api/expenses", json("{}"));
    QCOMPARE(outcome(shown([](ExpensesApi &a) { return a.createExpense(ExpenseInput()); }), *f.api),
             QStringLiteral("missing in response"));
    // A peek answers from what is remembered and sends no request. The remembered list was empty
    // but would still give a value, so no value here means it was forgotten.
    const auto peeked = f.api->peek([](ApiCore &a) { return a.client<ExpensesApi>().expenses(std::nullopt, std::nullopt, 8); });
    QVERIFY(!peeked);
}

void TestApi2Expenses::publicSupportLink()
{
    Fixture f;
    QVERIFY(f.start());
    // The replies are used up in this order, one per call, so the comparisons below must keep the
    // same order.
    f.server.queue("GET", "/api/public/support?lang=he",
                   {json(R"({"available":true,"link":"https://wa.example/1"})"), json(R"({"available":false,"link":"x"})"),
                    json(R"({"available":true})"), ScriptedReply::error(503, "down", "x")});
    const auto link = shown([](ExpensesApi &a) { return a.publicSupportLink("he"); });
    QCOMPARE(outcome(link, *f.api), QStringLiteral("\"https://wa.example/1\""));
    // A link sent along with available=false is discarded, and the next reply, available but
    // without a link, also gives an empty string.
    QCOMPARE(outcome(link, *f.api), QStringLiteral("\"\""));
    QCOMPARE(outcome(link, *f.api), QStringLiteral("\"\""));
    // A server failure stays an error and is not turned into the empty link that means no support
    // is available.
    QCOMPARE(outcome(link, *f.api), QStringLiteral("error 503 http_503"));
    // The public address is asked without a session cookie; index 0 is the first request the
    // server received.
    QVERIFY(!f.server.request(0).hasHeader("Cookie"));
}

void TestApi2Expenses::receiptFileDefaults()
{
    // The upload id comes from the argument, not from the JSON, and a missing page count reads as
    // 1, not 0.
    QCOMPARE(show(ExpensesApi::receiptFile("u", parsed("{}"))), QStringLiteral("upload=u pages=1 docs=[] pending=0 more=false"));
    // The number 1 in the list is dropped, while {} becomes a document covering page 1 to 1. A
    // page count of "x" falls back to 1 just as a missing one does.
    QCOMPARE(show(ExpensesApi::receiptFile("u", parsed(R"({"documents":[1,{}],"pages":"x"})"))),
             QStringLiteral("upload=u pages=1 docs=[1-1] pending=0 more=false"));
}

// The moc include has to follow because the Q_OBJECT class is declared in this source file and not
// in a header.
PELVO_TEST_GUILESS_MAIN(TestApi2Expenses)
#include "tst_api_expenses.moc"
