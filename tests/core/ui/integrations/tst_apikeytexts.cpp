// The texts and rules of the API keys page: a key's status with its date by
// state (revoked, active, expired, an expiry that does not read), the creation
// line, the chips in table order, the scopes offered and sent by the user's
// rights, the days a period's id stands for and the label shown for them, and
// the revoke title and toast, in Hebrew and English.

#include "Core/LocalDate.h"
#include "Core/data/I18n.h"
#include "Core/data/records/Me.h"
#include "Core/ui/integrations/ApiKeysModel.h"
#include "tests/TestMain.h"

#include <QDateTime>
#include <QTest>

namespace {

// Every key's expiry is weighed against this instant.
const QDateTime KEYS_NOW = QDateTime(QDate(2026, 3, 6), QTime(12, 0), Qt::UTC);

// With signedIn false there is no Me at all and the permissions are ignored, which is a different
// input from a signed-in user whose set of rights is empty.
std::optional<Me> keysUser(bool signedIn, const QStringList &permissions)
{
    if (!signedIn)
        return std::nullopt;
    Me me;
    // A QSet keeps neither order nor duplicates, so the order in which a row lists the rights
    // cannot be what orders the offered scopes.
    me.permissions = QSet<QString>(permissions.begin(), permissions.end());
    return me;
}

// The order is part of the data: rows use this list both as the rights held and as the expected
// offer, and "every scope" pairs it place by place with six chips. A scope added to the table
// needs its place here and its chip in that row.
const QStringList ALL_SCOPES{"documents.view", "documents.draft", "documents.issue",
                             "documents.send", "expenses.view",   "expenses.edit"};

} // namespace

// Each rule has a slot and a _data slot of the same name, which QTest calls first to fill the
// rows; the slot then runs once per row with init and cleanup around it.
class TestApiKeyTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each row, not once for the class, so a row that turns to English does not pass
    // that on to the next one.
    void init()
    {
        I18n::use(QStringLiteral("he"));
        // active() and status() take no time argument, so the clock has to be fixed for them;
        // otherwise the row valid until 31/12/2026 would change its answer once that day passes.
        pinCurrentInstant(KEYS_NOW);
    }
    // QTest calls this after a failed row too, so the row's language and the pinned instant do not
    // outlive it.
    void cleanup()
    {
        I18n::use(QStringLiteral("he"));
        pinCurrentInstant(std::nullopt);
    }

    void status_data()
    {
        // QFETCH needs exactly the type declared here, so rows wrap these cells in O; a bare
        // literal is turned into a QString cell, which fits only the QString columns.
        QTest::addColumn<std::optional<QString>>("expiresAt");
        QTest::addColumn<std::optional<QString>>("revokedAt");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("text");
        using O = std::optional<QString>;
        QTest::newRow("active till a later day") << O("2026-12-31T00:00:00Z") << O() << "he" << true << "בתוקף עד 31/12/2026";
        QTest::newRow("expired the day before") << O("2026-03-05T12:00:00Z") << O() << "he" << false << "פג 05/03/2026";
        // The boundary itself: an expiry equal to the pinned noon is already over, so a key is
        // active only while its expiry is strictly later. The next row, one second on, holds the
        // other side.
        QTest::newRow("expiring this very instant: expired") << O("2026-03-06T12:00:00Z") << O() << "he" << false
                                                              << "פג 06/03/2026";
        QTest::newRow("a second ahead: still active") << O("2026-03-06T12:00:01Z") << O() << "he" << true
                                                      << "בתוקף עד 06/03/2026";
        // Half a second before the pinned instant. Had the fraction made the value unreadable, the
        // key would count as active, as "soon" does below, so false shows that it was parsed.
        QTest::newRow("fractional seconds read") << O("2026-03-06T11:59:59.500Z") << O() << "he" << false << "פג 06/03/2026";
        // The date is the first ten characters as written: no move to Israel's day.
        QTest::newRow("date as written, not Israel's") << O("2026-03-05T23:30:00Z") << O() << "he" << false
                                                       << "פג 05/03/2026";
        // Only a full date-time can expire a key. This day is over a year past and still leaves
        // the key active, while the text can show it because its ten characters read as a date.
        QTest::newRow("bare past date: not a date-time, active") << O("2025-01-01") << O() << "he" << true
                                                                 << "בתוקף עד 01/01/2025";
        QTest::newRow("unreadable expiry: active, no date") << O("soon") << O() << "he" << true << "בתוקף עד \u2014";
        // Absent differs from unreadable: nothing takes the date's place, not even the dash, so
        // the expected text ends in a space that has to stay.
        QTest::newRow("no expiry: active, nothing put in") << O() << O() << "he" << true << "בתוקף עד ";
        // Revocation is weighed before expiry: by 2099 alone the key would be active, yet it is
        // not, and the date shown comes from revokedAt.
        QTest::newRow("revoked: its own date, whatever the expiry") << O("2099-01-01T00:00:00Z") << O("2025-12-01T10:00:00Z")
                                                                    << "he" << false << "בוטל 01/12/2025";
        QTest::newRow("revoked after expiring") << O("2025-06-30T00:00:00Z") << O("2025-07-02T10:00:00Z") << "he" << false
                                                << "בוטל 02/07/2025";
        // That revokedAt is present is enough to revoke; its value matters only for the date,
        // which becomes a dash.
        QTest::newRow("revoked, date unreadable") << O() << O("x") << "he" << false << "בוטל \u2014";
        QTest::newRow("English: active") << O("2026-12-31T00:00:00Z") << O() << "en" << true << "Valid until 31/12/2026";
        QTest::newRow("English: expired") << O("2026-03-05T12:00:00Z") << O() << "en" << false << "Expired 05/03/2026";
        QTest::newRow("English: revoked") << O() << O("2025-12-01T10:00:00Z") << "en" << false << "Revoked 01/12/2025";
    }
    void status()
    {
        QFETCH(std::optional<QString>, expiresAt);
        QFETCH(std::optional<QString>, revokedAt);
        QFETCH(QString, lang);
        QFETCH(bool, active);
        QFETCH(QString, text);
        I18n::use(lang);
        ApiKey k;
        k.expiresAt = expiresAt;
        k.revokedAt = revokedAt;
        // The flag and the words are checked on the same key, so the two cannot drift apart, for
        // instance by treating the boundary instant differently.
        QCOMPARE(k.active(), active);
        QCOMPARE(ApiKeyTexts::status(k), text);
    }

    void created_data()
    {
        QTest::addColumn<std::optional<QString>>("createdAt");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("text");
        QTest::newRow("date-time") << std::optional<QString>("2025-11-03T09:12:00Z") << "he" << "נוצר 03/11/2025 ע״י";
        QTest::newRow("bare date") << std::optional<QString>("2025-01-01") << "he" << "נוצר 01/01/2025 ע״י";
        // The date stands in the middle of the line, so without it the spaces on both sides meet;
        // the double space is expected, not a slip.
        QTest::newRow("absent: nothing put in") << std::optional<QString>() << "he" << "נוצר  ע״י";
        QTest::newRow("unreadable") << std::optional<QString>("yesterday") << "he" << "נוצר \u2014 ע״י";
        // The line stops at "by": whoever made the key is not part of what created() returns.
        QTest::newRow("English") << std::optional<QString>("2025-11-03T09:12:00Z") << "en" << "Created 03/11/2025 by";
    }
    void created()
    {
        QFETCH(std::optional<QString>, createdAt);
        QFETCH(QString, lang);
        QFETCH(QString, text);
        I18n::use(lang);
        ApiKey k;
        k.createdAt = createdAt;
        QCOMPARE(ApiKeyTexts::created(k), text);
    }

    void tags_data()
    {
        QTest::addColumn<QStringList>("scopes");
        QTest::addColumn<QStringList>("tags");
        QTest::newRow("table order, not the key's") << QStringList{"documents.issue", "documents.view"}
                                                    << QStringList{"צפייה", "הפקה"};
        // Scopes are matched by their whole key. "documents.*" is no pattern here and gives no
        // chip, so of the three only the draft scope shows.
        QTest::newRow("unknown scopes: no chip") << QStringList{"crm.sync", "documents.draft", "documents.*"}
                                                 << QStringList{"טיוטות"};
        QTest::newRow("every scope") << ALL_SCOPES
                                     << QStringList{"צפייה", "טיוטות", "הפקה", "שליחה ללקוח", "הוצאות", "רישום הוצאות"};
        QTest::newRow("none") << QStringList{} << QStringList{};
        QTest::newRow("a key twice: one chip") << QStringList{"expenses.view", "expenses.view"} << QStringList{"הוצאות"};
    }
    void tags()
    {
        QFETCH(QStringList, scopes);
        QFETCH(QStringList, tags);
        ApiKey k;
        k.scopes = scopes;
        QCOMPARE(ApiKeyTexts::tags(k), tags);
    }

    // Two steps, both in table order: offered is the table narrowed to the user's rights, and sent
    // is that offer narrowed to what is ticked.
    void scopesSent_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("sent");
        const QStringList defaults{"documents.view", "documents.draft"};
        QTest::newRow("every right, the defaults") << true << ALL_SCOPES << defaults << ALL_SCOPES << defaults;
        QTest::newRow("ticked out of order: sent in table order")
            << true << ALL_SCOPES << QStringList{"expenses.edit", "documents.issue", "documents.draft", "documents.view"}
            << ALL_SCOPES << QStringList{"documents.view", "documents.draft", "documents.issue", "expenses.edit"};
        QTest::newRow("drafts without viewing: only drafts")
            << true << QStringList{"documents.draft", "users.manage"} << defaults << QStringList{"documents.draft"}
            << QStringList{"documents.draft"};
        // Of the two rights held, expenses.view is not ticked; of the two ticks, expenses.edit is
        // not held. Only documents.view is in both, so it alone is sent while both rights are
        // offered.
        QTest::newRow("a right not held: not sent though ticked")
            << true << QStringList{"documents.view", "expenses.view"} << QStringList{"documents.view", "expenses.edit"}
            << QStringList{"documents.view", "expenses.view"} << QStringList{"documents.view"};
        QTest::newRow("no scope right: nothing offered")
            << true << QStringList{"users.manage", "settings.business"} << defaults << QStringList{} << QStringList{};
        // The default ticks alone send nothing: without a user the offer is empty, as it is for a
        // user with no scope right.
        QTest::newRow("no signed-in user") << false << QStringList{} << defaults << QStringList{} << QStringList{};
        // crm.sync is both held and ticked, so only its absence from the scope table keeps it out.
        QTest::newRow("a right that is no scope: never sent")
            << true << QStringList{"crm.sync", "documents.send"} << QStringList{"crm.sync", "documents.send"}
            << QStringList{"documents.send"} << QStringList{"documents.send"};
        QTest::newRow("nothing ticked") << true << ALL_SCOPES << QStringList{} << ALL_SCOPES << QStringList{};
    }
    void scopesSent()
    {
        QFETCH(bool, signedIn);
        QFETCH(QStringList, permissions);
        QFETCH(QStringList, ticked);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, sent);
        const std::optional<Me> me = keysUser(signedIn, permissions);
        QStringList offeredKeys;
        for (const ApiScope &s : ApiKeyTexts::offered(me))
            offeredKeys.append(s.key);
        // Lists compare place by place, so this checks the order of the offer as well as its
        // content.
        QCOMPARE(offeredKeys, offered);
        // The ticks become a set first, so the order of ticking is lost before the call and the
        // sent order can come only from the table.
        QCOMPARE(ApiKeyTexts::sent(QSet<QString>(ticked.begin(), ticked.end()), me), sent);
    }

    void days_data()
    {
        QTest::addColumn<QString>("id");
        // Cells are written as qint64(...) because a plain int literal would not match the
        // column's type, and QTest checks that when the row is filled.
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QString>("label");
        QTest::newRow("a year") << "365" << qint64(365) << "שנה";
        QTest::newRow("six months are 182 days") << "182" << qint64(182) << "6 חודשים";
        QTest::newRow("three months are 91 days") << "91" << qint64(91) << "3 חודשים";
        QTest::newRow("a month") << "30" << qint64(30) << "חודש";
        // Any decimal number passes through, in the table or not: 183 stays 183 and is not rounded
        // to the 182 of six months, and its label is empty.
        QTest::newRow("a number of no period: kept, no label") << "183" << qint64(183) << "";
        QTest::newRow("not a number: a year") << "half" << qint64(365) << "שנה";
        QTest::newRow("empty: a year") << "" << qint64(365) << "שנה";
        QTest::newRow("a fraction is no decimal number") << "91.5" << qint64(365) << "שנה";
    }
    void days()
    {
        QFETCH(QString, id);
        QFETCH(qint64, days);
        QFETCH(QString, label);
        QCOMPARE(ApiKeyTexts::days(id), days);
        // The label is looked up by the days, not by the id, so "half" falls back to 365 and then
        // gets the label of a year.
        QCOMPARE(ApiKeyTexts::periodLabel(ApiKeyTexts::days(id)), label);
    }

    void periodsTable()
    {
        // The menu's option id is its days in decimal, so a pick sends those days.
        QStringList ids;
        for (const ApiKeyPeriod &p : ApiKeyTexts::periods()) {
            ids.append(p.id);
            QCOMPARE(ApiKeyTexts::days(p.id), p.days);
        }
        // The order is the one periods() returns, longest first. The inner parentheses keep the
        // commas of the braces from splitting the macro's arguments.
        QCOMPARE(ids, (QStringList{"365", "182", "91", "30"}));
    }

    void revokeWords_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("toast");
        // The name goes between the quotes as it is; the language changes only the words around
        // it.
        QTest::newRow("Hebrew") << "he" << "חנות אונליין" << "לבטל את המפתח \"חנות אונליין\"?" << "המפתח \"חנות אונליין\" בוטל";
        QTest::newRow("English") << "en" << "CRM" << "Revoke the key \"CRM\"?" << "The key \"CRM\" was revoked";
    }
    void revokeWords()
    {
        QFETCH(QString, lang);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, toast);
        I18n::use(lang);
        QCOMPARE(ApiKeyTexts::revokeTitle(name), title);
        QCOMPARE(ApiKeyTexts::revokedToast(name), toast);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc file is included below by name;
// renaming this file means changing that include too.
PELVO_TEST_APPLESS_MAIN(TestApiKeyTexts)
#include "tst_apikeytexts.moc"
