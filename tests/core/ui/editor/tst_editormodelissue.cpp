// Issuing from the editor model against the test server over real sockets, with
// the fake clock for its waits: the outcomes and their texts, the re-read after a
// lost answer, the issue date as picked and typed, the credit note's cancelling of
// its original, the issued line in English, and the rules of the document's header
// (the credit reason, the earlier-date switch, the recipients).

#include "core/ui/EditorTestSupport.h"

#include "Core/data/I18n.h"
#include "tests/DemoCalendar.h"
#include "tests/TestClock.h"
#include "tests/TestMain.h"

#include <QTest>

#include <algorithm>

using namespace EditorTest;
using std::chrono::milliseconds;

class TestEditorModelIssue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void issueSucceeds();
    void issueOutcomes_data();
    void issueOutcomes();
    void issueRereadAfterTransportFailure();
    void issueRereadUntilTheServerAnswers();
    void issueDateStartsTodayAndTyped();
    void issueCreditCancelsOriginal();
    void issuedLineInEnglish_data();
    void issuedLineInEnglish();
    void headerRules();
};

void TestEditorModelIssue::issueSucceeds()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, oneLine("עיצוב", "20000"));
    auto m = fx.open(QStringLiteral("d1"));
    FakeClock clock;
    m->numberingPart().setIssueDate(israelToday());
    m->mailPart().setSendEmail(true);
    EditorModelTest::setEmailTo(*m, QStringLiteral("c@x.co"));
    m->setTitle(QStringLiteral("לא נשמר עדיין"));
    m->scheduleSave(700);
    QCOMPARE(m->issueBlocker(), std::nullopt);
    const ChangeLog changes(fx.app());
    auto issuing = m->issue();
    const auto second = Async::waitFor(m->issue());
    QCOMPARE(second.text, QStringLiteral("ההפקה כבר בדרך"));
    QVERIFY(m->issuing());
    const auto outcome = Async::waitFor(std::move(issuing));
    QCOMPARE(int(outcome.kind), int(EditorModel::IssueOutcome::Kind::Issued));
    QCOMPARE(outcome.text, QStringLiteral("חשבונית מס | 1001 הופקה · מספר הקצאה 000000001 · נשלח אל c@x.co"));
    QVERIFY(!m->issuing());
    QVERIFY(changes.count(ApiRoot::DOCUMENTS) > 0);
    // The pending edit went first, then the issue request.
    const auto puts = fx.sent("PUT", "/api/documents/d1");
    QCOMPARE(bodyOf(puts.last()).value("title").toString(), QStringLiteral("לא נשמר עדיין"));
    const auto issues = fx.sent("POST", "/api/documents/d1/issue");
    QCOMPARE(issues.size(), 1);
    const QByteArray issueBody = "{\"issueDate\":\"" + israelToday().toString().toUtf8()
                                 + "\",\"allocateLater\":false,\"sendEmail\":true,\"emailTo\":\"c@x.co\","
                                   "\"attachPdf\":false,\"cancelOriginal\":false,\"earlierDate\":false}";
    QCOMPARE(issues[0].body, issueBody);
    QVERIFY(issues[0].index > puts.last().index);
    QVERIFY(net([&] { return fx.count("POST", "/api/documents/d1/pdf") == 1; })); // warmed quietly
    QVERIFY(!fx.f.prefs->contains(fx.scratchKey(QStringLiteral("d1"))));
}

void TestEditorModelIssue::issueOutcomes_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<bool>("noAllocation");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("offerLater");
    QTest::addColumn<bool>("revised");

    using K = EditorModel::IssueOutcome::Kind;
    QTest::newRow("allocation rejected") << QByteArray("allocation_rejected") << false << int(K::IssuedAllocationOpen)
                                         << "נדחה" << false << true;
    QTest::newRow("consent missing") << QByteArray("ita_consent_missing") << false << int(K::Failed) << "נדחה" << true << false;
    QTest::newRow("tax number needed") << QByteArray("client_tax_id_required") << false << int(K::NoVat) << "נדחה" << false << false;
    QTest::newRow("tax number, without allocation") << QByteArray("client_tax_id_required") << true << int(K::Failed)
                                                    << "נדחה" << false << false;
    QTest::newRow("other code") << QByteArray("whatever") << false << int(K::Failed) << "נדחה" << false << false;
    QTest::newRow("still a draft after not_draft") << QByteArray("not_draft") << false << int(K::Failed) << "נדחה" << false << false;
}

void TestEditorModelIssue::issueOutcomes()
{
    QFETCH(QByteArray, code);
    QFETCH(bool, noAllocation);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(bool, offerLater);
    QFETCH(bool, revised);
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, oneLine());
    auto m = fx.open(QStringLiteral("d1"));
    m->numberingPart().setIssueDate(israelToday());
    m->mailPart().setSendEmail(false);
    m->numberingPart().setNoAllocation(noAllocation);
    m->saveScratch(false);
    fx.f.server.queue("POST", "/api/documents/d1/issue",
                      {ScriptedReply::error(422, QString::fromLatin1(code), QStringLiteral("נדחה"))});
    const ChangeLog changes(fx.app());
    const auto outcome = Async::waitFor(m->issue());
    QCOMPARE(int(outcome.kind), kind);
    QCOMPARE(outcome.text, text);
    QCOMPARE(outcome.offerLater, offerLater);
    QVERIFY(!m->issuing());
    QCOMPARE(changes.count(ApiRoot::DOCUMENTS) > 0, revised);
    // The scratch copy stays after every one of these.
    QVERIFY(fx.f.prefs->contains(fx.scratchKey(QStringLiteral("d1"))));
    QCOMPARE(bodyOf(fx.sent("POST", "/api/documents/d1/issue")[0]).contains("noAllocation"), noAllocation);
}

void TestEditorModelIssue::issueRereadAfterTransportFailure()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, oneLine());
    auto m = fx.open(QStringLiteral("d1"));
    m->numberingPart().setIssueDate(israelToday());
    m->mailPart().setSendEmail(false);
    // The answer timed out, yet the server had issued it: the re-read says so.
    fx.f.server.queue("POST", "/api/documents/d1/issue", {ScriptedReply::error(504, "timeout", QStringLiteral("זמן ההמתנה עבר"))});
    fx.f.server.queue("GET", "/api/documents/d1",
                      {json(R"({"document":{"id":"d1","type":"tax_invoice","typeName":"חשבונית מס","status":"issued","number":1005}})")});
    auto outcome = Async::waitFor(m->issue());
    QCOMPARE(int(outcome.kind), int(EditorModel::IssueOutcome::Kind::Issued));
    QCOMPARE(outcome.text, QStringLiteral("חשבונית מס | 1005 הופקה"));

    // The connection cut once the server had the request: it is not sent again,
    // and the re-read finds the document issued.
    const qsizetype sentBefore = fx.sent("POST", "/api/documents/d1/issue").size();
    fx.f.server.queue("POST", "/api/documents/d1/issue", {ScriptedReply::closeConnection()});
    fx.f.server.queue("GET", "/api/documents/d1",
                      {json(R"({"document":{"id":"d1","type":"tax_invoice","typeName":"חשבונית מס","status":"issued","number":1007}})")});
    outcome = Async::waitFor(m->issue());
    QCOMPARE(int(outcome.kind), int(EditorModel::IssueOutcome::Kind::Issued));
    QCOMPARE(outcome.text, QStringLiteral("חשבונית מס | 1007 הופקה"));
    QCOMPARE(fx.sent("POST", "/api/documents/d1/issue").size(), sentBefore + 1);

    // A 2xx answer that does not read goes to the re-read too: still issuing there.
    fx.f.server.queue("POST", "/api/documents/d1/issue", {ScriptedReply::json(200, R"({"ok":true})")});
    fx.f.server.queue("GET", "/api/documents/d1",
                      {json(R"({"document":{"id":"d1","type":"tax_invoice","typeName":"חשבונית מס","status":"issuing","numberText":"1006"}})")});
    outcome = Async::waitFor(m->issue());
    QCOMPARE(int(outcome.kind), int(EditorModel::IssueOutcome::Kind::IssuedAllocationOpen));
    QCOMPARE(outcome.text, QStringLiteral("חשבונית מס | 1006 הופקה"));

    // Neither: a page that is not JSON, and the draft is still a draft.
    fx.f.server.queue("POST", "/api/documents/d1/issue", {ScriptedReply::bytes(200, "<html>", "text/html")});
    outcome = Async::waitFor(m->issue());
    QCOMPARE(int(outcome.kind), int(EditorModel::IssueOutcome::Kind::Failed));
    QCOMPARE(outcome.text, QStringLiteral("ההפקה נכשלה"));

    // No issue date: refused before anything is sent.
    const int posts = fx.count("POST", "/api/documents/d1/issue");
    m->numberingPart().setIssueDate(std::nullopt);
    outcome = Async::waitFor(m->issue());
    QCOMPARE(outcome.text, QStringLiteral("לא נבחר תאריך למסמך. בוחרים אותו ב״פרטי מסמך״"));
    QCOMPARE(fx.count("POST", "/api/documents/d1/issue"), posts);
}

void TestEditorModelIssue::issueRereadUntilTheServerAnswers()
{
    using namespace std::chrono_literals;
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, oneLine());
    auto m = fx.open(QStringLiteral("d1"));
    FakeClock clock;
    m->numberingPart().setIssueDate(israelToday());
    m->mailPart().setSendEmail(false);
    // The issue's answer is lost, and the reads after it get only a gateway's answer
    // twice (a server that hangs): the editor, which says it is checking, reads again
    // after a pause each time until the server itself answers that the draft was issued.
    fx.f.server.queue("POST", "/api/documents/d1/issue", {ScriptedReply::closeConnection()});
    const ScriptedReply gateway = ScriptedReply::error(504, "timeout", QStringLiteral("זמן ההמתנה עבר"));
    fx.f.server.queue("GET", "/api/documents/d1",
                      {gateway, gateway,
                       json(R"({"document":{"id":"d1","type":"tax_invoice","typeName":"חשבונית מס","status":"issued","number":1008}})")});
    const int readsBefore = fx.count("GET", "/api/documents/d1");
    const ChangeLog changes(fx.app());
    auto issuing = m->issue();
    QVERIFY(TestClock::advance(clock, 2s));
    QVERIFY(TestClock::advance(clock, 4s));
    const auto outcome = Async::waitFor(std::move(issuing));
    QCOMPARE(int(outcome.kind), int(EditorModel::IssueOutcome::Kind::Issued));
    QCOMPARE(outcome.text, QStringLiteral("חשבונית מס | 1008 הופקה"));
    QVERIFY(!m->issuing());
    QVERIFY(changes.count(ApiRoot::DOCUMENTS) > 0);
    QCOMPARE(fx.count("GET", "/api/documents/d1"), readsBefore + 3);
    QCOMPARE(fx.sent("POST", "/api/documents/d1/issue").size(), 1); // never sent again

    // A read the server itself refuses tells at once: no wait, and the failure is said.
    fx.f.server.queue("POST", "/api/documents/d1/issue", {ScriptedReply::closeConnection()});
    fx.f.server.queue("GET", "/api/documents/d1", {ScriptedReply::error(404, "not_found", QStringLiteral("לא נמצא"))});
    const auto refused = Async::waitFor(m->issue());
    QCOMPARE(int(refused.kind), int(EditorModel::IssueOutcome::Kind::Failed));
    QVERIFY(!clock.dueIn(2s));
}

void TestEditorModelIssue::issueDateStartsTodayAndTyped()
{
    // 10 March 2031 in Israel, whatever the day the test runs.
    DemoCalendar day(QDateTime(QDate(2031, 3, 10), QTime(9, 0), Qt::UTC));
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, oneLine());
    const QString key = fx.scratchKey(QStringLiteral("d1"));
    {
        auto m = fx.open(QStringLiteral("d1"));
        m->mailPart().setSendEmail(false);
        QCOMPARE(m->numberingPart().issueDate(), std::optional<LocalDate>(LocalDate(2031, 3, 10)));
        QVERIFY(!m->dateBlocker());
        // Today by default is not a chosen date: the scratch copy does not keep it.
        m->saveScratch(false);
        QVERIFY(!fx.f.prefs->text(key)->contains(QStringLiteral("docDate")));

        // Each keystroke's text: a date is the issue date at once, anything else
        // stops the issue and leaves the date from before the typing.
        struct Typed
        {
            const char *text;
            std::optional<LocalDate> date;
            const char *blocker; // "" for none
        };
        const LocalDate before(2031, 3, 10);
        const Typed steps[] = {
            {"0", before, "התאריך אינו תקין"},
            {"09/03/20", LocalDate(2020, 3, 9), ""}, // a year of two digits is a date too
            {"09/03/203", before, "התאריך אינו תקין"},
            {"09/03/2031", LocalDate(2031, 3, 9), ""},
            {"", before, "לא נבחר תאריך למסמך. בוחרים אותו ב״פרטי מסמך״"},
            {"31/02/2031", before, "התאריך אינו תקין"},
        };
        for (const Typed &step : steps) {
            m->numberingPart().setDateTyping(QString::fromUtf8(step.text));
            QCOMPARE(m->numberingPart().issueDate(), step.date);
            QCOMPARE(m->dateBlocker().value_or(QString()), QString::fromUtf8(step.blocker));
        }
        // Issued while the text is no date: refused with what is wrong, nothing sent.
        const auto outcome = Async::waitFor(m->issue());
        QCOMPARE(int(outcome.kind), int(EditorModel::IssueOutcome::Kind::Failed));
        QCOMPARE(outcome.text, QStringLiteral("התאריך אינו תקין"));
        QCOMPARE(fx.count("POST", "/api/documents/d1/issue"), 0);
        // The typing ends: the date from before it, and nothing stops the issue.
        m->numberingPart().setDateTyping(std::nullopt);
        QCOMPARE(m->numberingPart().issueDate(), std::optional<LocalDate>(before));
        QVERIFY(!m->dateBlocker());
        m->saveScratch(false);
        QVERIFY(!fx.f.prefs->text(key)->contains(QStringLiteral("docDate")));
    }
    // Opened two days later, it starts on that day.
    DemoCalendar::set(QDateTime(QDate(2031, 3, 12), QTime(9, 0), Qt::UTC));
    auto again = fx.open(QStringLiteral("d1"));
    QCOMPARE(again->numberingPart().issueDate(), std::optional<LocalDate>(LocalDate(2031, 3, 12)));
}

void TestEditorModelIssue::issueCreditCancelsOriginal()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("base"), QJsonObject{{"status", "issued"}}, oneLine("שעה", "1000"));
    fx.seed(QStringLiteral("cr"), QJsonObject{{"type", "credit_invoice"}, {"basedOnId", "base"},
                                              {"creditReason", QStringLiteral("טעות בחשבונית ")}},
            oneLine("שעה", "1000"));
    auto m = fx.open(QStringLiteral("cr"));
    QVERIFY(m->creditPart().creditOther()); // a preset followed by a space is the user's own words
    Async::waitFor(m->cancelOriginalDefault());
    QVERIFY(m->cancelOriginal());
    m->numberingPart().setIssueDate(israelToday());
    m->mailPart().setSendEmail(false);
    const auto outcome = Async::waitFor(m->issue());
    QCOMPARE(int(outcome.kind), int(EditorModel::IssueOutcome::Kind::Issued));
    QVERIFY2(outcome.text.endsWith(QStringLiteral(" · המסמך המקורי סומן כמבוטל")), qPrintable(outcome.text));
    const auto cancels = fx.sent("POST", "/api/documents/base/cancel");
    QCOMPARE(cancels.size(), 1);
    QCOMPARE(cancels[0].body, QByteArray(R"({"creditDocumentId":"cr"})"));
    QCOMPARE(bodyOf(fx.sent("POST", "/api/documents/cr/issue")[0]).value("cancelOriginal").toBool(), true);
}

// The issued line in English: the type, its number and every note after it in the
// language in force, each part found in the tables whole.
void TestEditorModelIssue::issuedLineInEnglish_data()
{
    QTest::addColumn<bool>("credit");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tax invoice with its allocation number and mail")
        << false << QStringLiteral("Tax invoice | 1001 issued · Allocation number 000000001 · Sent to c@x.co");
    QTest::newRow("credit that cancels its original")
        << true << QStringLiteral(" · The original document was marked as cancelled");
}

void TestEditorModelIssue::issuedLineInEnglish()
{
    QFETCH(bool, credit);
    QFETCH(QString, expected);
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("base"), QJsonObject{{"status", "issued"}}, oneLine("שעה", "1000"));
    if (credit)
        fx.seed(QStringLiteral("d1"), QJsonObject{{"type", "credit_invoice"}, {"basedOnId", "base"}}, oneLine("שעה", "1000"));
    else
        fx.seed(QStringLiteral("d1"), {}, oneLine("עיצוב", "20000"));
    auto m = fx.open(QStringLiteral("d1"));
    if (credit) {
        Async::waitFor(m->cancelOriginalDefault());
        QVERIFY(m->cancelOriginal());
    }
    m->numberingPart().setIssueDate(israelToday());
    m->mailPart().setSendEmail(!credit);
    if (!credit)
        EditorModelTest::setEmailTo(*m, QStringLiteral("c@x.co"));
    I18n::use(QStringLiteral("en"));
    const auto outcome = Async::waitFor(m->issue());
    I18n::use(QStringLiteral("he"));
    QCOMPARE(int(outcome.kind), int(EditorModel::IssueOutcome::Kind::Issued));
    if (credit)
        QVERIFY2(outcome.text.endsWith(expected), qPrintable(outcome.text));
    else
        QCOMPARE(outcome.text, expected);
    const bool hebrew = std::any_of(outcome.text.cbegin(), outcome.text.cend(),
                                    [](QChar c) { return c.unicode() >= 0x0590 && c.unicode() <= 0x05FF; });
    QVERIFY2(!hebrew, qPrintable(outcome.text));
}

void TestEditorModelIssue::headerRules()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), QJsonObject{{"type", "credit_invoice"}, {"clientId", QJsonValue()}});
    fx.f.server.queue("GET", "/api/documents/d1",
                      {json(R"({"document":{"id":"d1","type":"credit_invoice","status":"draft","basedOnId":"a","creditOf":[{"id":"a"},{"id":"b"}]},"minIssueDate":"2020-03-10","canIssueEarlier":true,"earlierMinIssueDate":"2020-02-01"})")});
    auto m = fx.open(QStringLiteral("d1"));
    FakeClock clock;
    QCOMPARE(m->issueBlocker(), std::optional<QString>(QStringLiteral("אין שורות במסמך")));
    m->linesPart().openLine(0);
    QCOMPARE(m->issueBlocker(), std::optional<QString>(QStringLiteral("יש שורה פתוחה לעריכה. לחצו ״עדכן״ או סגרו אותה")));
    m->linesPart().cancelLine();

    // Credit reasons: "other" empties a preset, keeps free words.
    m->creditPart().setCreditReason(QStringLiteral("טעות בחשבונית"));
    m->creditPart().pickCreditReason(std::nullopt);
    QVERIFY(m->creditPart().creditOther());
    QCOMPARE(m->creditPart().creditReason(), QString());
    QVERIFY(m->dirty());
    m->creditPart().setCreditReason(QStringLiteral("מילים שלי"));
    m->creditPart().pickCreditReason(std::nullopt);
    QCOMPARE(m->creditPart().creditReason(), QStringLiteral("מילים שלי"));
    m->creditPart().pickCreditReason(QStringLiteral("החזרת סחורה"));
    QVERIFY(!m->creditPart().creditOther());
    QCOMPARE(m->creditPart().creditReason(), QStringLiteral("החזרת סחורה"));
    // Several credited invoices: switched on at once, without a request.
    Async::waitFor(m->cancelOriginalDefault());
    QVERIFY(m->cancelOriginal());
    QCOMPARE(m->creditBaseText(LocalDate(2024, 3, 5)),
             QStringLiteral("האחרונה מהחשבוניות שהזיכוי מזכה הופקה ב-05/03/2024"));

    // The earlier-date switch: off again, the date it allowed is cleared and saved.
    m->setEarlierDate(true);
    m->numberingPart().setIssueDate(LocalDate(2020, 3, 1));
    QCOMPARE(m->dateBlocker(), std::nullopt);
    const int writes = fx.count("PUT", "/api/documents/d1");
    m->setEarlierDate(false);
    QVERIFY(!m->numberingPart().issueDate());
    clock.advance(milliseconds(700));
    QVERIFY(net([&] { return fx.count("PUT", "/api/documents/d1") > writes; }));

    // Recipients are the user's change: each writes the scratch copy.
    const QString key = fx.scratchKey(QStringLiteral("d1"));
    m->mailPart().setSendEmail(false);
    QVERIFY(m->mailPart().addEmails(QStringLiteral("a@x.co; b@y.co"), true));
    QVERIFY(m->mailPart().sendEmail());
    QCOMPARE(m->mailPart().emailTo(), QStringLiteral("a@x.co, b@y.co"));
    QVERIFY(fx.f.prefs->text(key)->contains(QStringLiteral("a@x.co, b@y.co")));
    QVERIFY(!m->mailPart().addEmails(QStringLiteral("c@z.co nope"), true));
    m->mailPart().removeEmail(0);
    QCOMPARE(m->mailPart().emailTo(), QStringLiteral("b@y.co"));
    QVERIFY(fx.f.prefs->text(key)->contains(QStringLiteral(R"("emailTo":"b@y.co")")));
}

PELVO_TEST_GUILESS_MAIN(TestEditorModelIssue)
#include "tst_editormodelissue.moc"
