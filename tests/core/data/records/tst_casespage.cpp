/*
 * Checks how a page of cases, and the reply to an action on a case, are read from JSON, and what
 * alerts and the running timer make of their fields. Reading is lenient: a member of the wrong
 * type falls back to a default or is skipped, and the rest of the record is kept. The alert
 * wording needs Hebrew, which initTestCase() sets once for the whole run. The timer tests pass in
 * the current time, so they do not depend on the clock.
 */
#include "Core/data/records/CasesPage.h"
#include "tests/TestMain.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"

#include "LawRentFixtures.h"

#include <QObject>
#include <QTest>

class TestCasesPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void completePage();
    void sumMissingOrWrong_data();
    void sumMissingOrWrong();
    void timerMember_data();
    void timerMember();
    void alertMembers_data();
    void alertMembers();
    void alertsSkipNonObjects();
    void alertTexts_data();
    void alertTexts();
    void reply();
    void replyDocuments();
    void replyWithoutCase();
    void timerCheck_data();
    void timerCheck();
};

void TestCasesPage::initTestCase()
{
    // Once is enough, because no test here changes the language afterwards. The loader returns no
    // table, so the Hebrew source texts are used as they are.
    I18n::use(QStringLiteral("he"), [](const QString &) { return std::optional<QString>(); });
}

void TestCasesPage::completePage()
{
    // Amounts appear as texts and as numbers and must read the same either way. The bare 3 among
    // the cases is skipped, which leaves two of the three entries.
    const CasesPage p = CasesPage::of(J(R"({
        "cases":[{"id":"c1","name":"א"},3,{"id":"c2"}],
        "sum":{"unbilled":"1200.50","waiting":800,"late":"300","costs":150.25,"trust":10000},
        "alerts":[{"key":"month:2025-01","kind":"month","count":3,"amount":"4500","costs":250}],
        "timer":{"caseId":"c1","caseName":"א","clientName":"דנה","startedAt":"2025-01-01T08:00:00Z",
                 "unitMinutes":"15","checkedAt":"2025-01-01T11:00:00Z"},
        "on":true})"));
    QCOMPARE(p.cases.size(), 2);
    QCOMPARE(p.cases.at(0).id, QStringLiteral("c1"));
    QCOMPARE(p.cases.at(1).id, QStringLiteral("c2"));
    // The second case names no billing unit and gets the default of 6 minutes.
    QCOMPARE(p.cases.at(1).unitMinutes, 6);
    QCOMPARE(p.unbilled, D("1200.5"));
    QCOMPARE(p.waiting, D("800"));
    QCOMPARE(p.late, D("300"));
    QCOMPARE(p.costs, D("150.25"));
    QCOMPARE(p.trust, D("10000"));
    QCOMPARE(p.alerts.size(), 1);
    QCOMPARE(p.alerts.first().key, QStringLiteral("month:2025-01"));
    QCOMPARE(p.alerts.first().count, 3);
    QCOMPARE(p.alerts.first().amount, D("4500"));
    QCOMPARE(p.alerts.first().costs, D("250"));
    QCOMPARE(p.timer, (CaseTimer{"c1", "א", "דנה", "2025-01-01T08:00:00Z", 15, "2025-01-01T11:00:00Z"}));
    QVERIFY(p.on);
}

void TestCasesPage::sumMissingOrWrong_data()
{
    QTest::addColumn<QByteArray>("json");
    // Each row fills the other members as well, to show that an unusable sum sets its five amounts
    // to zero without affecting the cases, alerts, timer or switch.
    QTest::newRow("no sum") << QByteArray(R"({"cases":[{}],"alerts":[{}],"timer":{},"on":true})");
    QTest::newRow("sum array") << QByteArray(R"({"sum":[1],"cases":[{}],"alerts":[{}],"timer":{},"on":true})");
    QTest::newRow("sum text") << QByteArray(R"({"sum":"9","cases":[{}],"alerts":[{}],"timer":{},"on":true})");
}

void TestCasesPage::sumMissingOrWrong()
{
    QFETCH(QByteArray, json);
    const CasesPage p = CasesPage::of(J(json));
    for (const Decimal &d : {p.unbilled, p.waiting, p.late, p.costs, p.trust})
        QCOMPARE(d, D("0"));
    QCOMPARE(p.cases.size(), 1);
    QCOMPARE(p.alerts.size(), 1);
    QVERIFY(p.timer);
    QVERIFY(p.on);
}

void TestCasesPage::timerMember_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("present");
    QTest::addColumn<qint64>("unitMinutes");
    // An absent timer has no unit to compare, so the last column is not used in this row or the
    // next.
    QTest::newRow("null") << QByteArray(R"({"timer":null})") << false << qint64(6);
    QTest::newRow("array") << QByteArray(R"({"timer":[]})") << false << qint64(6);
    QTest::newRow("empty") << QByteArray(R"({"timer":{}})") << true << qint64(6);
    QTest::newRow("unit text") << QByteArray(R"({"timer":{"unitMinutes":"15"}})") << true << qint64(15);
    // A text that is no number gives the default of 6, the same as a missing member.
    QTest::newRow("unit words") << QByteArray(R"({"timer":{"unitMinutes":"ten"}})") << true << qint64(6);
    QTest::newRow("unit fraction") << QByteArray(R"({"timer":{"unitMinutes":7.9}})") << true << qint64(7);
    // Fractions are cut toward zero, so -2.5 gives -2 and not -3. The sign is kept, since no lower
    // limit is applied.
    QTest::newRow("unit negative") << QByteArray(R"({"timer":{"unitMinutes":-2.5}})") << true << qint64(-2);
    // Zero was given, so it is kept. The default is only for a value that is missing or
    // unreadable.
    QTest::newRow("unit zero") << QByteArray(R"({"timer":{"unitMinutes":0}})") << true << qint64(0);
}

void TestCasesPage::timerMember()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, present);
    QFETCH(qint64, unitMinutes);
    const JObj o = J(json);
    // The page and the reply both carry a timer, and both must read it by the same rules.
    for (const auto &timer : {CasesPage::of(o).timer, CaseReply::of(o).timer}) {
        QCOMPARE(timer.has_value(), present);
        if (timer) {
            QCOMPARE(timer->unitMinutes, unitMinutes);
            QCOMPARE(timer->caseId, QString());
            QCOMPARE(timer->checkedAt, QString());
        }
    }
}

void TestCasesPage::alertMembers_data()
{
    QTest::addColumn<QByteArray>("alert");
    QTest::addColumn<qint64>("days");
    QTest::addColumn<Decimal>("amount");
    QTest::addColumn<QString>("caseId");
    QTest::newRow("days text") << QByteArray(R"({"days":"3"})") << qint64(3) << D("0") << "";
    // A Boolean is not taken as the number 1.
    QTest::newRow("days true") << QByteArray(R"({"days":true})") << qint64(0) << D("0") << "";
    QTest::newRow("amount text") << QByteArray(R"({"amount":"12.50"})") << qint64(0) << D("12.5") << "";
    // A comma makes the text unreadable as a number, so the amount falls to 0 and not to 1 or
    // 1250.
    QTest::newRow("amount comma") << QByteArray(R"({"amount":"1,250"})") << qint64(0) << D("0") << "";
    // A numeric id is not turned into text. It reads as empty, the same as a missing id.
    QTest::newRow("case id number") << QByteArray(R"({"caseId":42})") << qint64(0) << D("0") << "";
    QTest::newRow("case id") << QByteArray(R"({"caseId":"c42","days":4.9})") << qint64(4) << D("0") << "c42";
}

void TestCasesPage::alertMembers()
{
    QFETCH(QByteArray, alert);
    QFETCH(qint64, days);
    QFETCH(Decimal, amount);
    QFETCH(QString, caseId);
    const CaseAlert a = CaseAlert::of(J(alert));
    QCOMPARE(a.days, days);
    QCOMPARE(a.amount, amount);
    QCOMPARE(a.caseId, caseId);
}

void TestCasesPage::alertsSkipNonObjects()
{
    // The bare 5 is skipped, the remaining alert has defaults for all it does not name, and "on"
    // given as text leaves the page switched off.
    const CasesPage p = CasesPage::of(J(R"({"alerts":[5,{"key":"k1"}],"on":"true"})"));
    QCOMPARE(p.alerts.size(), 1);
    const CaseAlert &a = p.alerts.first();
    QCOMPARE(a.key, QStringLiteral("k1"));
    QCOMPARE(a.kind, QString());
    QCOMPARE(a.clientName, QString());
    QCOMPARE(a.count, 0);
    QCOMPARE(a.costs, D("0"));
    QVERIFY(!p.on);
}

void TestCasesPage::alertTexts_data()
{
    QTest::addColumn<QByteArray>("alert");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("line");
    // Monthly amounts are rounded to whole shekels: 4500.60 shows as 4,501 and 250.4 as 250. The
    // left-to-right mark U+200E before each ₪ keeps sign and digits in order inside right-to-left
    // text.
    QTest::newRow("month") << QByteArray(R"({"kind":"month","count":3,"amount":"4500.60","costs":"250.4"})")
                           << QStringLiteral("3 תיקים עם שכר טרחה או אגרות שעוד לא חויבו")
                           << QStringLiteral("\u200E₪4,501 לחיוב · \u200E₪250 אגרות");
    // A single day is put in words without a digit. Late amounts keep two decimals, unlike the
    // monthly ones.
    QTest::newRow("late one day") << QByteArray(R"({"kind":"late","days":1,"clientName":"דנה","caseName":"תיק א",
        "amount":1200})") << QStringLiteral("דנה באיחור יום אחד")
                                  << QStringLiteral("תיק א · שכר טרחה · \u200E₪1,200.00");
    // This alert has no kind and still gets the wording for a late payment, so that wording does
    // not depend on the kind being "late".
    QTest::newRow("late days") << QByteArray(R"({"days":12,"clientName":"דנה","caseName":"תיק א","amount":"99.5"})")
                               << QStringLiteral("דנה באיחור 12 ימים")
                               << QStringLiteral("תיק א · שכר טרחה · \u200E₪99.50");
}

void TestCasesPage::alertTexts()
{
    QFETCH(QByteArray, alert);
    QFETCH(QString, title);
    QFETCH(QString, line);
    const CaseAlert a = CaseAlert::of(J(alert));
    QCOMPARE(a.title(), title);
    QCOMPARE(a.line(), line);
}

void TestCasesPage::reply()
{
    const CaseReply r = CaseReply::of(J(R"({"case":{"id":"c1","active":true},"timer":{"caseId":"c1"},
        "documents":[{"id":"d1"},{"id":"d2"}],"expenseId":"e1","notified":"mail","notifyError":"",
        "reportFileId":"r1","reportError":"x"})"));
    QVERIFY(r.lcase);
    QCOMPARE(r.lcase->id, QStringLiteral("c1"));
    QVERIFY(r.lcase->active);
    QVERIFY(r.timer);
    QCOMPARE(r.timer->caseId, QStringLiteral("c1"));
    // The reply keeps only the ids of its documents, in the order they came.
    QCOMPARE(r.docs, (QStringList{"d1", "d2"}));
    QCOMPARE(r.expenseId, QStringLiteral("e1"));
    QCOMPARE(r.notified, QStringLiteral("mail"));
    QCOMPARE(r.notifyError, QString());
    QCOMPARE(r.reportFileId, QStringLiteral("r1"));
    QCOMPARE(r.reportError, QStringLiteral("x"));
}

void TestCasesPage::replyDocuments()
{
    // An object without a text id still takes a place in the list, as an empty text, so the
    // positions match the objects received.
    QCOMPARE(CaseReply::of(J(R"({"documents":[{"id":"d1"},{"id":5},{}]})")).docs, (QStringList{"d1", "", ""}));
    // Bare texts are not objects and are skipped. In the next check a single object in place of
    // the array also gives an empty list.
    QCOMPARE(CaseReply::of(J(R"({"documents":["d1","d2"]})")).docs, QStringList());
    QCOMPARE(CaseReply::of(J(R"({"documents":{"id":"d1"}})")).docs, QStringList());
}

void TestCasesPage::replyWithoutCase()
{
    for (const char *json : {"{}", R"({"case":null})", R"({"case":"c1"})"}) {
        const CaseReply r = CaseReply::of(J(json));
        // The JSON is passed as the message, so a failure shows which of the three inputs caused
        // it.
        QVERIFY2(!r.lcase, json);
        QVERIFY(!r.timer);
        QVERIFY(r.docs.isEmpty());
    }
    // An empty object counts as a case with default fields, in contrast to null or a text.
    QVERIFY(CaseReply::of(J(R"({"case":{}})")).lcase);
}

void TestCasesPage::timerCheck_data()
{
    QTest::addColumn<QString>("startedAt");
    QTest::addColumn<QString>("checkedAt");
    QTest::addColumn<QString>("now");
    QTest::addColumn<bool>("ask");
    QTest::addColumn<qint64>("elapsed");
    // The question falls due at exactly three hours, or 10800 seconds. One second earlier, at
    // 10799, it is not asked.
    QTest::newRow("under three hours") << "2025-01-01T08:00:00Z" << "" << "2025-01-01T10:59:59Z" << false
                                       << qint64(10799);
    QTest::newRow("three hours") << "2025-01-01T08:00:00Z" << "" << "2025-01-01T11:00:00Z" << true << qint64(10800);
    // 10:30+02:00 is 08:30 UTC, so only two and a half hours have passed since the confirmation.
    // The elapsed time still counts from the start and gives three hours.
    QTest::newRow("confirmed since") << "2025-01-01T08:00:00Z" << "2025-01-01T10:30:00+02:00"
                                     << "2025-01-01T11:00:00Z" << false << qint64(10800);
    // Three hours after the confirmation the question comes back. The elapsed 14400 seconds are
    // the full four hours since 08:00, so confirming does not reset the count.
    QTest::newRow("confirmed long ago") << "2025-01-01T08:00:00Z" << "2025-01-01T09:00:00Z"
                                        << "2025-01-01T12:00:00Z" << true << qint64(14400);
    // A confirmation older than the start is ignored. Counting from it would give 26 hours and
    // ask, although the timer has run for only two.
    QTest::newRow("confirmation before start") << "2025-01-01T08:00:00Z" << "2024-12-31T08:00:00Z"
                                               << "2025-01-01T10:00:00Z" << false << qint64(7200);
    // A clock set behind the start gives 0, never a negative duration.
    QTest::newRow("clock behind start") << "2025-01-01T08:00:00Z" << "" << "2025-01-01T07:00:00Z" << false
                                        << qint64(0);
    // Without a readable start there is no elapsed time and nothing to ask. The -1 stands for the
    // missing value.
    QTest::newRow("unreadable start") << "soon" << "" << "2025-01-01T07:00:00Z" << false << qint64(-1);
}

void TestCasesPage::timerCheck()
{
    QFETCH(QString, startedAt);
    QFETCH(QString, checkedAt);
    QFETCH(QString, now);
    QFETCH(bool, ask);
    QFETCH(qint64, elapsed);
    CaseTimer t;
    t.startedAt = startedAt;
    t.checkedAt = checkedAt;
    const qint64 nowMillis = stampMillis(now).value();
    QCOMPARE(t.needsCheck(nowMillis), ask);
    // A real duration is not below 0, as the row with the clock behind the start shows, so -1
    // cannot be mistaken for one.
    QCOMPARE(t.elapsedSeconds(nowMillis).value_or(-1), elapsed);
}

PELVO_TEST_APPLESS_MAIN(TestCasesPage)
#include "tst_casespage.moc"
