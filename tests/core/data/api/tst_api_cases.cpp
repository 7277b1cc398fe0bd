// The lawyers' area: cases, their switch and offer, conflicts, lawyers, files and
// links; the timer, time, costs, milestones and bills; client money in trust.

#include "core/data/api/ApiTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/api/CaseRecords.h"
#include "Core/data/api/CasesApi.h"
#include "Core/data/records/CaseInput.h"
#include "Core/data/records/CaseOffer.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/LegalCase.h"
#include "Core/data/records/TrustBook.h"

#include "Core/JsonCursor.h"

using namespace ApiTest;

static QString show(const LegalCase &c)
{
    return u"case " + c.id;
}
// Slashes part the fields and empty ones keep their place: a timer with nothing but a unit of 15
// reads "timer ////15/".
static QString show(const CaseTimer &t)
{
    return u"timer " + t.caseId + u'/' + t.caseName + u'/' + t.clientName + u'/' + t.startedAt + u'/'
           + QString::number(t.unitMinutes) + u'/' + t.checkedAt;
}
// Most writes in this area answer with this one record, so its text covers every part that such an
// answer may carry. An absent case or timer shows as "none", while absent texts leave their places
// between the bars empty.
static QString show(const CaseReply &r)
{
    return show(r.lcase) + u" · " + show(r.timer) + u" · " + show(r.docs) + u" · " + r.expenseId + u'|'
           + r.notified + u'|' + r.notifyError + u'|' + r.reportFileId + u'|' + r.reportError;
}
// The count and the total fall back to 0, while the rate, the retainer and the total fee show
// "none" when absent, so a fee of zero stays distinct from no fee given.
static QString show(const CaseSuggest &s)
{
    return s.clientId + u'|' + s.caseName + u'|' + QString::number(s.docs) + u'|' + s.kind + u'|' + show(s.total)
           + u'|' + s.feeKind + u'|' + show(s.rate) + u'|' + show(s.retainerAmount) + u'|' + show(s.totalFee);
}
static QString show(const CaseOffer &o)
{
    return u"offer " + o.clientId + u'|' + QString::number(o.docs) + u'|' + o.feeKind + u'|' + o.rate;
}
static QString show(const CaseSwitch &s)
{
    return u"on=" + show(s.on) + u' ' + show(s.offer);
}
static QString show(const CaseConflict &c)
{
    return c.kind + u'|' + c.name + u'|' + c.caseName;
}
static QString show(const Lawyer &l)
{
    return l.id + u'|' + l.name;
}
static QString show(const CaseLink &l)
{
    return l.url + u" until " + l.until;
}
static QString show(const TrustAccount &a)
{
    return a.bank + u'|' + a.bankName + u'|' + a.branch + u'|' + a.account;
}
// The rows are counted, and of the month check just its presence is shown; what either holds is
// not compared here.
static QString show(const TrustBook &b)
{
    return u"rows=" + QString::number(b.rows.size()) + u" total=" + show(b.total) + u" account=" + show(b.account)
           + u" check=" + show(b.check.has_value());
}

namespace {

// The answer shared by most entries below. The bare 2 among the documents must be skipped, and the
// timer's unit is the text "15", which has to be read as a number.
const QByteArray REPLY = R"({"case":{"id":"c1"},"timer":{"caseId":"c1","unitMinutes":"15"},"documents":[{"id":"d1"},)"
                         R"(2,{"id":"d2"}],"expenseId":"e1","notified":"n","notifyError":"ne","reportFileId":"f",)"
                         R"("reportError":"re"})";
const QString REPLY_SHOWN = QStringLiteral("case c1 · timer c1////15/ · [d1,d2] · e1|n|ne|f|re");
// What an answer of {} must give: a reply with nothing in it, not a failure.
const QString EMPTY_REPLY = QStringLiteral("none · none · [] · ||||");

// The tables use this form both for the call and, through json(), for the expected body. They
// therefore prove that the form is sent as it writes itself, not that its field names are right.
CaseInput caseForm()
{
    CaseInput in;
    in.clientId = QStringLiteral("cl1");
    in.name = QStringLiteral("לוי נ' כהן");
    in.rate = QStringLiteral("350");
    return in;
}

QList<Endpoint> caseTable()
{
    // Counts are read leniently: "3" is 3, "x" is 0 and 2.9 is cut to 2. A rate of 350 sent as a
    // number is read in a suggestion but left empty in an offer. Closing sends "undo" only when
    // true, and otherwise {}. Setting the switch returns the server's "on", where 1 does not count
    // as true. The conflict query names all four parameters even when they are empty.
    return {
        {"suggested cases", shown([](CasesApi &a) { return a.caseSuggest(); }), Sent::none("GET", "/api/cases/suggest"),
         {{json(R"({"suggestions":[{"clientId":"c1","caseName":"n","docs":"3","kind":"invoices","total":"1200.50",)"
                R"("feeKind":"hourly","rate":350},{"docs":"x"},{"docs":2.9,"totalFee":"9"},true]})"),
           "[c1|n|3|invoices|1200.50|hourly|350|none|none, ||0||0||none|none|none, ||2||0||none|none|9]"},
          {json("{}"), "[]"}}},
        {"new case", shown([](CasesApi &a) { return a.createCase(caseForm()); }),
         Sent::json("POST", "/api/cases", caseForm().json().description()),
         {{json(REPLY), REPLY_SHOWN}, {json("{}"), EMPTY_REPLY}}},
        {"case updated", shown([](CasesApi &a) { return a.updateCase("c 1", caseForm()); }),
         Sent::json("PUT", "/api/cases/c%201", caseForm().json().description()), {{json(REPLY), REPLY_SHOWN}}},
        {"case closed", shown([](CasesApi &a) { return a.closeCase("c1", false); }),
         Sent::json("POST", "/api/cases/c1/close", "{}"), {{json(REPLY), REPLY_SHOWN}}},
        {"close undone", shown([](CasesApi &a) { return a.closeCase("c1", true); }),
         Sent::json("POST", "/api/cases/c1/close", R"({"undo":true})"), {{json("{}"), EMPTY_REPLY}}},
        {"switch and offer", shown([](CasesApi &a) { return a.caseSwitchOffer(); }),
         Sent::none("GET", "/api/cases/switch"),
         {{json(R"({"on":false,"offer":{"clientId":"c1","docs":"4","feeKind":"hourly","rate":350}})"),
           "on=false offer c1|4|hourly|"},
          {json(R"({"on":true})"), "on=true none"}}},
        {"offer closed", shown([](CasesApi &a) { return a.closeCaseOffer(); }),
         Sent::json("POST", "/api/cases/offer/close", "{}"), {{json("{}"), "done"}}},
        {"switch set", shown([](CasesApi &a) { return a.setCaseSwitch(true); }),
         Sent::json("PUT", "/api/cases/switch", R"({"on":true})"),
         {{json(R"({"on":true,"offer":{"clientId":"c1"}})"), "true"}, {json(R"({"on":1})"), "false"}}},
        {"conflicts", shown([](CasesApi &a) { return a.caseConflicts("c1", "כהן & בניו", "51-1", "k?1"); }),
         Sent::none("GET", "/api/cases/conflicts?client=c1&opposing=%D7%9B%D7%94%D7%9F%20%26%20%D7%91%D7%A0%D7%99%D7%95"
                           "&opposingId=51-1&case=k%3F1"),
         {{json(R"({"conflicts":[{"kind":"client","name":"כהן","caseName":"x"},0,{}]})"), "[client|כהן|x, ||]"},
          {json("{}"), "[]"}}},
        {"conflicts of a new case", shown([](CasesApi &a) { return a.caseConflicts("", "", "", ""); }),
         Sent::none("GET", "/api/cases/conflicts?client=&opposing=&opposingId=&case="), {{json("{}"), "[]"}}},
        {"lawyers", shown([](CasesApi &a) { return a.caseLawyers(); }), Sent::none("GET", "/api/cases/lawyers"),
         {{json(R"({"lawyers":[{"id":"u1","name":"דנה"},"u2",{"id":"u3"}]})"), "[u1|דנה, u3|]"},
          {json("{}"), "[]"}}},
        {"case file", shown([](CasesApi &a) { return a.caseFile("f1"); }), Sent::none("GET", "/api/case-files/f1"),
         {{file("DOC"), "bytes:DOC"}, {missing(), "none"}}},
        {"case file removed", shown([](CasesApi &a) { return a.caseFileDelete("f/1"); }),
         Sent::none("DELETE", "/api/case-files/f%2F1"), {{json("{}"), "done"}}},
        {"client link", shown([](CasesApi &a) { return a.caseLinkUntil("c1"); }),
         Sent::json("POST", "/api/cases/c1/link", "{}"),
         {{json(R"({"url":"https://x/c/abc","until":"2024-12-31"})"), "https://x/c/abc until 2024-12-31"},
          {json("{}"), " until "}}},
        {"client links off", shown([](CasesApi &a) { return a.caseLinksOff("c1"); }),
         Sent::none("DELETE", "/api/cases/c1/link"), {{json(REPLY), REPLY_SHOWN}}},
    };
}

QList<Endpoint> caseWorkTable()
{
    // A timer object without a unit gets 6 minutes, so {"timer":{}} is a running timer, whereas
    // null or no "timer" means that none runs. The unit may be a number or text. The stopping time
    // goes out exactly as typed, blanks included, and is left out when the timer is stopped
    // without one.
    return {
        {"timer started", shown([](CasesApi &a) { return a.caseTimerStart("c1"); }),
         Sent::json("POST", "/api/cases/c1/timer", "{}"), {{json(REPLY), REPLY_SHOWN}, {json("{}"), EMPTY_REPLY}}},
        {"timer stopped", shown([](CasesApi &a) { return a.caseTimerStop(); }),
         Sent::json("POST", "/api/case-timer/stop", "{}"), {{json(REPLY), REPLY_SHOWN}}},
        {"timer stopped at", shown([](CasesApi &a) { return a.caseTimerStopAt(" 10:30 "); }),
         Sent::json("POST", "/api/case-timer/stop", R"({"stoppedAt":" 10:30 "})"), {{json(REPLY), REPLY_SHOWN}}},
        {"timer kept", shown([](CasesApi &a) { return a.caseTimerKeep(); }),
         Sent::json("POST", "/api/case-timer/keep", "{}"),
         {{json(R"({"timer":{"caseId":"c1","caseName":"n","clientName":"k","startedAt":"s","unitMinutes":10,)"
                R"("checkedAt":"t"}})"),
           "timer c1/n/k/s/10/t"},
          {json(R"({"timer":{"unitMinutes":"15"}})"), "timer ////15/"},
          {json(R"({"timer":{}})"), "timer ////6/"},
          {json(R"({"timer":null})"), "none"},
          {json("{}"), "none"}}},
        {"time removed", shown([](CasesApi &a) { return a.caseTimeDelete("t1"); }),
         Sent::none("DELETE", "/api/case-time/t1"), {{json(REPLY), REPLY_SHOWN}}},
        {"cost", shown([](CasesApi &a) { return a.caseCost("c1", parsed(R"({"amount":"120.00","note":"אגרה"})")); }),
         Sent::json("POST", "/api/cases/c1/expenses", R"({"amount":"120.00","note":"אגרה"})"),
         {{json(REPLY), REPLY_SHOWN}}},
        {"empty cost", shown([](CasesApi &a) { return a.caseCost("c1", JObj()); }),
         Sent::json("POST", "/api/cases/c1/expenses", "{}"), {{json(REPLY), REPLY_SHOWN}}},
        {"cost removed", shown([](CasesApi &a) { return a.caseCostDelete("e 1"); }),
         Sent::none("DELETE", "/api/case-expenses/e%201"), {{json(REPLY), REPLY_SHOWN}}},
        {"milestone reached", shown([](CasesApi &a) { return a.caseReach("m1"); }),
         Sent::json("POST", "/api/case-milestones/m1/reach", "{}"), {{json(REPLY), REPLY_SHOWN}}},
        {"bill", shown([](CasesApi &a) { return a.caseBill("c1", parsed(R"({"upTo":"2024-05-31","time":true})")); }),
         Sent::json("POST", "/api/cases/c1/bill", R"({"upTo":"2024-05-31","time":true})"),
         {{json(REPLY), REPLY_SHOWN}}},
    };
}

QList<Endpoint> trustTable()
{
    // Trimming differs by field. The bank, branch and account lose spaces and tabs at both ends
    // but not a line break: " 6789\n" goes out as "6789\n". In the month check the balance is
    // trimmed and the month is not, and the reason for a reversal keeps its blanks. An "account"
    // that is no object reads as none, and an empty month check as a book with no rows and a total
    // of 0.
    return {
        {"movement",
         shown([](CasesApi &a) { return a.caseTrust("c1", parsed(R"({"kind":"in","amount":"500"})")); }),
         Sent::json("POST", "/api/cases/c1/trust", R"({"kind":"in","amount":"500"})"),
         {{json(REPLY), REPLY_SHOWN}, {json("{}"), EMPTY_REPLY}}},
        {"movement removed",
         shown([](CasesApi &a) { return a.caseTrustDelete("t1"); }),
         Sent::none("DELETE", "/api/case-trust/t1"),
         {{json(REPLY), REPLY_SHOWN}}},
        {"movement reversed",
         shown([](CasesApi &a) { return a.caseTrustReverse("t1", "  טעות  "); }),
         Sent::json("POST", "/api/case-trust/t1/reverse", R"({"reason":"  טעות  "})"),
         {{json(REPLY), REPLY_SHOWN}}},
        {"deposit confirmation",
         shown([](CasesApi &a) { return a.caseTrustAck("t 1"); }),
         Sent::none("GET", "/api/case-trust/t%201/ack"),
         {{file("ACK"), "bytes:ACK"}, {missing(), "none"}}},
        {"statement",
         shown([](CasesApi &a) { return a.caseTrustStatement("c1"); }),
         Sent::none("GET", "/api/cases/c1/trust-statement"),
         {{file("ST"), "bytes:ST"}, {missing(), "none"}}},
        {"trust account",
         shown([](CasesApi &a) { return a.caseTrustAccount("\t12 ", " 345\t", " 6789\n"); }),
         Sent::json("PUT", "/api/cases/trust-account", R"({"bank":"12","branch":"345","account":"6789\n"})"),
         {{json(R"({"account":{"bank":"12","bankName":"לאומי","branch":"345","account":"6789"}})"),
           "12|לאומי|345|6789"},
          {json(R"({"account":"x"})"), "none"},
          {json("{}"), "none"}}},
        {"month check",
         shown([](CasesApi &a) { return a.caseTrustCheck(" 2024-05 ", " 10500.00\t"); }),
         Sent::json("POST", "/api/cases/trust-check", R"({"month":" 2024-05 ","bankBalance":"10500.00"})"),
         {{json(R"({"rows":[{"caseId":"c1","amount":"500"},{"caseId":"c2"}],"total":"10500",)"
                R"("account":{"bank":"12"},"check":{"month":"2024-05"}})"),
           "rows=2 total=10500 account=12||| check=true"},
          {json("{}"), "rows=0 total=0 account=none check=false"}}},
        {"settled",
         shown([](CasesApi &a) { return a.caseSettle("c1", "f1"); }),
         Sent::json("POST", "/api/cases/c1/settle", R"({"agreement":"f1"})"),
         {{json(REPLY), REPLY_SHOWN}}},
    };
}

} // namespace

// Three tables divide the area by subject, and two tests cover what a single request and answer
// cannot show: which remembered answers a write drops, and how a long list is held in memory.
class TestApiCases : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    API_ENDPOINT_TABLE(cases, caseTable)
    API_ENDPOINT_TABLE(caseWork, caseWorkTable)
    API_ENDPOINT_TABLE(trust, trustTable)
    void writesForgetByTheirOwnSegment();
    void aLongListLeavesEachCasesOwnListsUnread();
};

// Writes under "/api/cases" drop the cases and the documents; writes under the
// record prefixes drop only their own answers.
void TestApiCases::writesForgetByTheirOwnSegment()
{
    Fixture f;
    QVERIFY(f.start());
    // Both writes are answered with {}, which is enough: what is forgotten depends on the path
    // written to, not on what the answer holds.
    f.server.on("POST", "/api/case-timer/stop", json("{}"));
    f.server.on("POST", "/api/cases/c1/settle", json("{}"));
    QVERIFY(f.remember("/api/cases", "{}"));
    QVERIFY(f.remember("/api/documents", R"({"documents":[]})"));
    QVERIFY(f.remember("/api/case-timer", "{}"));

    // The timer's write has to come first. The settlement below drops the cases and the documents,
    // and this half must still find them remembered.
    QCOMPARE(outcome(shown([](CasesApi &a) { return a.caseTimerStop(); }), *f.api), EMPTY_REPLY);
    // "/api/case-timer" and "/api/cases" begin with the same letters, so this pair fails if paths
    // are matched by letters and not by whole segments.
    QVERIFY(!f.remembered("/api/case-timer"));
    QVERIFY(f.remembered("/api/cases"));
    QVERIFY(f.remembered("/api/documents"));

    QCOMPARE(outcome(shown([](CasesApi &a) { return a.caseSettle("c1", "f1"); }), *f.api), EMPTY_REPLY);
    QVERIFY(!f.remembered("/api/cases"));
    QVERIFY(!f.remembered("/api/documents"));
}

// A law office's long list is read as its screen reads it: the answer's parse
// leaves each case's own lists unread, as their text, and a case made whole
// reads them from it.
void TestApiCases::aLongListLeavesEachCasesOwnListsUnread()
{
    Fixture f;
    QVERIFY(f.start());
    QByteArray answer = R"({"cases":[)";
    // The loop runs until the answer reaches 512 KiB, and each case takes well under 500 bytes, so
    // more than 1000 are made. The "[1]" in the description is a bracket inside a text: whoever
    // looks for the end of the "time" list without minding quotes would stop too early.
    for (int i = 0; answer.size() < 512 * 1024; ++i) {
        const QByteArray n = QByteArray::number(i);
        answer += (i ? "," : "") + QByteArray(R"({"id":"case-)") + n + R"(","name":"תיק )" + n
                  + R"(","time":[{"id":"t)" + n + R"(","hours":"1.5","description":"פגישה [1]"}],"active":true})";
    }
    answer += "]}";
    f.server.on("GET", "/api/cases", json(answer));
    const CasesPage page = Async::waitFor(f.api->client<CasesApi>().cases());
    QVERIFY(page.cases.size() > 1000);
    // The first, middle and last case are looked at, so a wrong start or end of a kept piece shows
    // at the edges of the list as well as inside it.
    for (const qsizetype at : {qsizetype(0), page.cases.size() / 2, page.cases.size() - 1}) {
        const LegalCase &listed = page.cases.at(at);
        // While this is set, the case still has the source from which its own lists can be read.
        QVERIFY(listed.listedFrom);
        const QByteArray time = "[{\"id\":\"t" + QByteArray::number(at) + R"(","hours":"1.5","description":"פגישה [1]"}])";
        // The kept text has to equal the server's bytes exactly, so the list was neither parsed
        // and written anew nor cut at the wrong place.
        QCOMPARE(JsonCursor(*listed.listedFrom->member("time")).kept().toByteArray(), time);
        // whole() returns a separate case with its lists read, and the listed one is const here.
        // The number in the entry's id shows that the lists came from this case and not from a
        // neighbour.
        const LegalCase whole = listed.whole();
        QCOMPARE(whole.time.size(), 1);
        QCOMPARE(whole.time.constFirst().id, QStringLiteral("t") + QString::number(at));
        // The hours arrive as the text "1.5" and are compared as a decimal, so no binary rounding
        // comes into it.
        QCOMPARE(whole.time.constFirst().hours, *Decimal::strict(u"1.5"));
    }
}

PELVO_TEST_GUILESS_MAIN(TestApiCases)
#include "tst_api_cases.moc"
