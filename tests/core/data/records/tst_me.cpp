/*
 * Feeds JSON objects to DeviceTrust::of and Me::of and compares the resulting records with
 * hand-built ones. The table slots come in pairs: Qt Test calls the _data slot first, then runs
 * its partner once per row, and QFETCH pulls that row's columns by name. Many rows break a value
 * on purpose and pin what the field falls back to, while the full fixture shows that present
 * values arrive.
 */
#include "Core/data/DeviceTrust.h"
#include "Core/data/records/Me.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

// QTest::addColumn and QFETCH carry column values in QVariant, so both record types have to be
// known to the meta-type system before the slots use them.
Q_DECLARE_METATYPE(Me)
Q_DECLARE_METATYPE(DeviceTrust)

class TestMe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deviceTrust_data();
    void deviceTrust();
    void complete();
    void of_data();
    void of();
    void permissionsAreASet();
};

void TestMe::deviceTrust_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<DeviceTrust>("expected");
    QTest::newRow("empty object") << QByteArray("{}") << DeviceTrust();
    QTest::newRow("complete") << QByteArray(R"({"trusted":true,"until":"2025-04-01T10:00:00Z","trustable":true,"days":14})")
                              << DeviceTrust{true, QStringLiteral("2025-04-01T10:00:00Z"), true, 14};
    // Kinds are not converted for flags and text: "true" and 1 are no booleans and 5 is no string.
    // With "often" unreadable as a number too, the whole record ends up at its defaults.
    QTest::newRow("wrong kinds") << QByteArray(R"({"trusted":"true","until":5,"trustable":1,"days":"often"})")
                                 << DeviceTrust();
    // Fractions are cut, not rounded: 7.9 gives 7, where rounding would give 8.
    QTest::newRow("days truncated") << QByteArray(R"({"days":7.9})") << DeviceTrust{false, std::nullopt, false, 7};
    QTest::newRow("days as string") << QByteArray(R"({"days":"45"})") << DeviceTrust{false, std::nullopt, false, 45};
    QTest::newRow("days null") << QByteArray(R"({"days":null})") << DeviceTrust();
    // An empty string counts as a value, so until holds "" instead of nullopt. The 30 is what days
    // falls back to when the key is absent.
    QTest::newRow("until empty stays") << QByteArray(R"({"until":""})") << DeviceTrust{false, QString(""), false, 30};
}

void TestMe::deviceTrust()
{
    QFETCH(QByteArray, json);
    QFETCH(DeviceTrust, expected);
    const DeviceTrust t = DeviceTrust::of(jobj(json));
    QCOMPARE(t.trusted, expected.trusted);
    QCOMPARE(t.until, expected.until);
    QCOMPARE(t.trustable, expected.trustable);
    QCOMPARE(t.days, expected.days);
    QCOMPARE(qHash(t), qHash(expected));
    QCOMPARE(DeviceTrust::of(std::nullopt), DeviceTrust());
}

void TestMe::complete()
{
    const Me m = Me::of(fixtureObj("me-full.json"));
    QCOMPARE(m.userId, QStringLiteral("u-1"));
    QCOMPARE(m.fullName, QStringLiteral("דנה לוי"));
    QCOMPARE(m.email, QStringLiteral("dana@shahar.example"));
    QCOMPARE(m.businessId, QStringLiteral("b-1"));
    QCOMPARE(m.permissions, (QSet<QString>{"documents.draft", "settings.business", "vat.view"}));
    QCOMPARE(m.mfaMethods, (QStringList{"sms", "email"}));
    QCOMPARE(m.theme, std::optional<QString>("dark"));
    QVERIFY(m.businessPending);
    QVERIFY(m.mfaEnrolled);
    QVERIFY(!m.hasPassword);
    QCOMPARE(m.device, (DeviceTrust{true, QStringLiteral("2025-04-01T10:00:00Z"), true, 7}));
    QVERIFY(m.passwordWeak);
    QVERIFY(m.passwordUnset);
    QCOMPARE(m.google, std::optional<GoogleLink>(GoogleLink{"dana@gmail.example", false}));
    QCOMPARE(m.lang, std::optional<QString>("en"));
    QVERIFY(!m.termsAccepted);
    QVERIFY(m.measureOff);
    QCOMPARE(m.ownerCopy, std::optional<bool>(false));
    QCOMPARE(m.ownerCopyTypes, (QList<OwnerCopyType>{{"receipt", "קבלה", true}}));
    QVERIFY(m.supportWhatsApp);
    QVERIFY(!m.hasPasskey);
    QVERIFY(m.passkeyOfferOff && m.emailCardOff && m.books && m.rentals && m.lawyers && m.lawyersChecked && m.events);
}

// Starts from a default Me and applies one change, so an expected record names just the fields
// under test. change runs before the function returns, so a temporary lambda is enough.
static Me me(const std::function<void(Me &)> &change)
{
    Me m;
    change(m);
    return m;
}

void TestMe::of_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Me>("expected");

    QTest::newRow("empty") << QByteArray("{}") << Me();
    // None of these values is the JSON literal true, and each must leave the flag false, the
    // string "true" included. For the value 1 the first row's text is {"hasPassword":1}.
    for (const char *value : {"false", "null", "\"true\"", "1", "{}"}) {
        const QByteArray v(value);
        QTest::addRow("hasPassword %s", value) << QByteArray(R"({"hasPassword":)" + v + "}")
                                               << me([](Me &m) { m.hasPassword = false; });
        QTest::addRow("termsAccepted %s", value) << QByteArray(R"({"termsAccepted":)" + v + "}")
                                                 << me([](Me &m) { m.termsAccepted = false; });
        QTest::addRow("hasPasskey %s", value) << QByteArray(R"({"hasPasskey":)" + v + "}")
                                              << me([](Me &m) { m.hasPasskey = false; });
    }
    QTest::newRow("ownerCopy true") << QByteArray(R"({"ownerCopy":true})") << me([](Me &m) { m.ownerCopy = true; });
    // A real boolean fills ownerCopy, while a string or null leaves it as in a default record,
    // even when the string reads "false".
    QTest::newRow("ownerCopy string") << QByteArray(R"({"ownerCopy":"false"})") << Me();
    QTest::newRow("ownerCopy null") << QByteArray(R"({"ownerCopy":null})") << Me();
    QTest::newRow("google null") << QByteArray(R"({"google":null})") << Me();
    QTest::newRow("google string") << QByteArray(R"({"google":"dana@gmail.example"})") << Me();
    // An object is enough to make a link, even an empty one. A missing removable means true, but
    // one that is present and null means false, as the next row shows.
    QTest::newRow("google empty object") << QByteArray(R"({"google":{}})")
                                         << me([](Me &m) { m.google = GoogleLink{"", true}; });
    QTest::newRow("google removable null") << QByteArray(R"({"google":{"email":"g","removable":null}})")
                                           << me([](Me &m) { m.google = GoogleLink{"g", false}; });
    QTest::newRow("theme empty stays") << QByteArray(R"({"theme":""})") << me([](Me &m) { m.theme = QString(""); });
    QTest::newRow("theme number") << QByteArray(R"({"theme":1,"lang":false})") << Me();
    QTest::newRow("device not an object") << QByteArray(R"({"device":"trusted"})") << Me();
    QTest::newRow("device days") << QByteArray(R"({"device":{"days":7.9}})") << me([](Me &m) { m.device.days = 7; });
    QTest::newRow("texts of other kinds") << QByteArray(R"({"userId":5,"permissions":"x","mfaMethods":{}})") << Me();
    QTest::newRow("flags as strings") << QByteArray(R"({"books":"true","events":1,"measureOff":"yes"})") << Me();
}

void TestMe::of()
{
    QFETCH(QByteArray, json);
    QFETCH(Me, expected);
    const Me m = Me::of(jobj(json));
    QCOMPARE(m.hasPassword, expected.hasPassword);
    QCOMPARE(m.termsAccepted, expected.termsAccepted);
    QCOMPARE(m.hasPasskey, expected.hasPasskey);
    QCOMPARE(m.ownerCopy, expected.ownerCopy);
    QCOMPARE(m.google, expected.google);
    QCOMPARE(m.theme, expected.theme);
    QCOMPARE(m.device, expected.device);
    // Covers the fields not compared one by one above, such as books, userId and permissions.
    QVERIFY(m == expected);
    QCOMPARE(qHash(m), qHash(expected));
}

void TestMe::permissionsAreASet()
{
    // Duplicates and order vanish in the set, so both records hold {a, b}. Their hashes must agree
    // as well, or equal records could not find each other in a QHash.
    const Me a = Me::of(jobj(R"({"permissions":["a","b","a"]})"));
    const Me b = Me::of(jobj(R"({"permissions":["b","a"]})"));
    QVERIFY(a == b);
    QCOMPARE(qHash(a), qHash(b));
    QVERIFY(!(a == Me::of(jobj(R"({"permissions":["a"]})"))));
    // mfaMethods keeps its order.
    QVERIFY(!(Me::of(jobj(R"({"mfaMethods":["a","b"]})")) == Me::of(jobj(R"({"mfaMethods":["b","a"]})"))));
}

// Q_OBJECT sits in a class defined in a .cpp, so the generated moc code has to be included after
// the class; otherwise its meta-object is undefined at link time.
PELVO_TEST_GUILESS_MAIN(TestMe)
#include "tst_me.moc"
