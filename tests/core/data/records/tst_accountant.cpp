/*
 * Checks how accountant consents, accountant lists, client files and API keys are read from JSON,
 * when a key counts as active, and which time texts internetTimeMillis() accepts. The record tests
 * hand JSON literals to the static of() readers and compare the result with a record built by
 * hand, so a default-constructed record stands for an object with nothing usable in it. Slots with
 * a _data partner run once per row of it. The one piece of shared state is the pinned current
 * instant, which apiKeyActive() sets and cleanup() resets.
 */
#include "Core/LocalDate.h"
#include "Core/data/records/Accountant.h"
#include "Core/data/records/InternetTime.h"
#include "core/data/records/ModelBasics.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QDateTime>
#include <QObject>
#include <QTest>

class TestAccountant : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void consent();
    void accountantMine();
    void accountantFile();
    void apiKeyOf();
    void apiKeyActive_data();
    void apiKeyActive();
    void internetTime_data();
    void internetTime();
};

// Qt Test calls this after each test function and after each row of a data-driven one, also when
// it failed. Without it the instant pinned by apiKeyActive() would carry over into whatever runs
// next.
void TestAccountant::cleanup()
{
    pinCurrentInstant(std::nullopt);
}

void TestAccountant::consent()
{
    QCOMPARE(Consent::of(jobj("{}")), Consent());
    const Consent c = Consent::of(jobj(R"({"configured":true,"sandbox":true,"connected":true,"status":"active",
        "expiresAt":"2025-06-01","daysLeft":12.7,"warn":true,"expired":true,"lastError":"","consentedAt":"2024-06-01"})"));
    // The fraction of daysLeft is cut, 12.7 to 12, and the empty lastError stays a present, empty
    // text instead of becoming nullopt.
    QCOMPARE(c, (Consent{true, true, true, QString("active"), QString("2025-06-01"), 12, true, true, QString(""),
                         QString("2024-06-01")}));
    // A word gives nullopt, while 0 and the text "-3" are real values, so "no days left" stays
    // distinct from "not known".
    QCOMPARE(Consent::of(jobj(R"({"daysLeft":"soon"})")).daysLeft, std::nullopt);
    QCOMPARE(Consent::of(jobj(R"({"daysLeft":0})")).daysLeft, std::optional<qint64>(0));
    QCOMPARE(Consent::of(jobj(R"({"daysLeft":"-3"})")).daysLeft, std::optional<qint64>(-3));
    // Nothing is coerced here: the text "true" and the number 1 both leave a flag false, and a
    // number is not taken as the status text.
    QCOMPARE(Consent::of(jobj(R"({"configured":"true","status":1,"warn":1})")), Consent());
    // Two consents differing only in the presence of daysLeft are unequal.
    QVERIFY(!(Consent::of(jobj(R"({"daysLeft":0})")) == Consent()));
}

void TestAccountant::accountantMine()
{
    QCOMPARE(AccountantMine::of(jobj("{}")), AccountantMine());
    // The stray "skip" and 3 are not objects. They must be dropped, not turned into blank entries,
    // which is why both lists end up with one element.
    const AccountantMine m = AccountantMine::of(jobj(R"({"accountants":[{"userId":"u-9","fullName":"רו״ח כהן",
        "email":"cpa@x.example","status":"active","monthlyMail":true},"skip"],
        "invitations":[{"id":"i-1","email":"new@x.example","isExternal":true,"expiresAt":"2025-02-01"},3]})"));
    QCOMPARE(m.accountants.size(), 1);
    QCOMPARE(m.accountants.first(),
             (Accountant{"u-9", "רו״ח כהן", "cpa@x.example", "active", std::nullopt, true, false}));
    QCOMPARE(m.invitations.size(), 1);
    QCOMPARE(m.invitations.first().email, QStringLiteral("new@x.example"));
    QVERIFY(m.invitations.first().isExternal);
    QCOMPARE(m.invitations.first().expiresAt, std::optional<QString>("2025-02-01"));
    QCOMPARE(m.invitations.first().lastSentAt, std::nullopt);
}

void TestAccountant::accountantFile()
{
    AccountantFile empty;
    QCOMPARE(AccountantFile::of(jobj("{}")), empty);
    // The default of 1 stands in for a missing vatMonths; a 0 that was sent is kept, as two lines
    // below.
    QCOMPARE(AccountantFile::of(jobj("{}")).vatMonths, 1);
    QCOMPARE(AccountantFile::of(jobj(R"({"vatMonths":2})")).vatMonths, 2);
    QCOMPARE(AccountantFile::of(jobj(R"({"vatMonths":0})")).vatMonths, 0);

    // Amounts and counts come partly as JSON numbers and partly as numeric text, and both forms
    // must read. The count 1.9 is cut to 1.
    const AccountantFile f = AccountantFile::of(jobj(R"({"id":"b-4","name":"לקוח","entityType":"osek_patur","taxId":"123",
        "income":"100.00","expenses":40.5,"vatDue":"-3","waiting":"2","unbilled":1.9,"unallocated":3,"ready":true,
        "vatMonths":"2","vatFrom":"2025-01","vatTo":"2025-02"})"));
    QCOMPARE(f, (AccountantFile{"b-4", "לקוח", "osek_patur", "123", 100, dec("40.5"), -3, 2, 1, 3, true, 2, "2025-01",
                         "2025-02"}));
    // The numeric string is kept exactly as written.
    QCOMPARE(f.income.toString(), QStringLiteral("100.00"));
    // The same file with the forms swapped: 100 for "100.00", "40.50" for 40.5, -3.0 for "-3".
    // Equality goes by value, not by how the number was written.
    const AccountantFile same = AccountantFile::of(jobj(R"({"id":"b-4","name":"לקוח","entityType":"osek_patur","taxId":"123",
        "income":100,"expenses":"40.50","vatDue":-3.0,"waiting":2,"unbilled":1,"unallocated":3,"ready":true,
        "vatMonths":2,"vatFrom":"2025-01","vatTo":"2025-02"})"));
    QCOMPARE(f, same);
    // Equal records must hash alike, or a QHash or QSet would keep both. A hash taken from the
    // written digits would break this.
    QCOMPARE(qHash(f), qHash(same));
    // A thousands separator makes the amount unreadable, so "1,000" gives the default and not 1 or
    // 1000.
    QCOMPARE(AccountantFile::of(jobj(R"({"income":"1,000","ready":"true","waiting":"x"})")), empty);
}

void TestAccountant::apiKeyOf()
{
    QCOMPARE(ApiKey::of(jobj("{}")), ApiKey());
    // The 5 is dropped from scopes. A null expiresAt and a numeric lastUsedAt both read as
    // nullopt, but the empty revokedAt stays present, which matters to active().
    const ApiKey k = ApiKey::of(jobj(R"({"id":"k-1","name":"Zapier","prefix":"pk_12","scopes":["documents.read",5,"x"],
        "createdAt":"2025-01-01T00:00:00Z","createdBy":"דנה","expiresAt":null,"revokedAt":"","lastUsedAt":3})"));
    QCOMPARE(k, (ApiKey{"k-1", "Zapier", "pk_12", {"documents.read", "x"}, QString("2025-01-01T00:00:00Z"), "דנה",
                        std::nullopt, QString(""), std::nullopt}));
}

void TestAccountant::apiKeyActive_data()
{
    QTest::addColumn<std::optional<QString>>("expiresAt");
    QTest::addColumn<std::optional<QString>>("revokedAt");
    QTest::addColumn<bool>("active");
    // Now is pinned to 2025-03-01T10:00:00Z.
    using S = std::optional<QString>;
    QTest::newRow("neither") << S() << S() << true;
    QTest::newRow("revoked, far expiry") << S("2099-01-01T00:00:00Z") << S("2025-01-01T00:00:00Z") << false;
    // Presence of revokedAt is what revokes a key, even when its text is empty.
    QTest::newRow("revoked with empty text") << S() << S("") << false;
    QTest::newRow("future") << S("2025-03-01T10:00:01Z") << S() << true;
    // The expiry instant itself is already too late: a key is active strictly before it.
    QTest::newRow("this very instant") << S("2025-03-01T10:00:00Z") << S() << false;
    QTest::newRow("one second past") << S("2025-03-01T09:59:59Z") << S() << false;
    // Offsets must be applied before comparing: 12:00:01+02:00 is 10:00:01Z, one second ahead of
    // the pinned instant, although the clock reading looks two hours ahead.
    QTest::newRow("offset, future") << S("2025-03-01T12:00:01+02:00") << S() << true;
    QTest::newRow("offset, past") << S("2025-03-01T11:59:59+02:00") << S() << false;
    QTest::newRow("fraction and offset, past") << S("2025-03-01T12:59:59.500+03:00") << S() << false;
    QTest::newRow("fraction, future") << S("2025-03-01T10:00:00.001Z") << S() << true;
    // A text that does not read as an instant counts as no expiry. 2025-01-01 lies before the
    // pinned instant, yet the key stays active.
    QTest::newRow("date alone does not read") << S("2025-01-01") << S() << true;
    QTest::newRow("no zone does not read") << S("2025-01-01T00:00:00") << S() << true;
    QTest::newRow("garbage") << S("soon") << S() << true;
}

void TestAccountant::apiKeyActive()
{
    QFETCH(std::optional<QString>, expiresAt);
    QFETCH(std::optional<QString>, revokedAt);
    QFETCH(bool, active);
    // Must come before active() is called, since the rows are laid out around this instant.
    pinCurrentInstant(QDateTime(QDate(2025, 3, 1), QTime(10, 0), Qt::UTC));
    ApiKey k;
    k.expiresAt = expiresAt;
    k.revokedAt = revokedAt;
    QCOMPARE(k.active(), active);
}

void TestAccountant::internetTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint64>>("millis");
    using M = std::optional<qint64>;
    // The first three rows name one instant: 12:15+02:00 and 05:15-05:00 are both 10:15Z.
    const qint64 base = QDateTime(QDate(2025, 3, 1), QTime(10, 15), Qt::UTC).toMSecsSinceEpoch();
    QTest::newRow("utc") << "2025-03-01T10:15:00Z" << M(base);
    QTest::newRow("offset") << "2025-03-01T12:15:00+02:00" << M(base);
    QTest::newRow("negative offset") << "2025-03-01T05:15:00-05:00" << M(base);
    QTest::newRow("fraction") << "2025-03-01T10:15:00.25Z" << M(base + 250);
    // Digits past the milliseconds are accepted but do not count.
    QTest::newRow("long fraction") << "2025-03-01T10:15:00.123456Z" << M(base + 123);
    // From here on nothing reads, so each row expects nullopt.
    QTest::newRow("lower-case t") << "2025-03-01t10:15:00Z" << M();
    QTest::newRow("no seconds") << "2025-03-01T10:15Z" << M();
    QTest::newRow("offset without colon") << "2025-03-01T12:15:00+0200" << M();
    QTest::newRow("point without digits") << "2025-03-01T10:15:00.Z" << M();
    // The right shape is not enough. Hour 24 and 30 February must fail and not roll over into the
    // next day.
    QTest::newRow("hour 24") << "2025-03-01T24:00:00Z" << M();
    QTest::newRow("bad day") << "2025-02-30T10:15:00Z" << M();
    QTest::newRow("trailing space") << "2025-03-01T10:15:00Z " << M();
    QTest::newRow("empty") << "" << M();
}

void TestAccountant::internetTime()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint64>, millis);
    QCOMPARE(internetTimeMillis(text), millis);
}

PELVO_TEST_GUILESS_MAIN(TestAccountant)
#include "tst_accountant.moc"
