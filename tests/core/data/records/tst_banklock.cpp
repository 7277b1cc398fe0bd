/*
 * Follows the path from a stored JSON text to the two keys of a business. BankLockStore finds a
 * string by name, base64Strict decodes it, and hkdf derives a key from those bytes and an info
 * value made of a label and the business id. BankSealOpener runs the whole path, and its test
 * compares the result with a direct call of hkdf. Each store test builds its own in-memory secrets
 * and defaults, so nothing carries over between them; the pair that BankSealKeys::of keeps between
 * calls is the exception.
 */
#include "Core/UserDefaults.h"
#include "Core/data/BankLockCrypto.h"
#include "Core/data/BankLockStore.h"
#include "Core/data/BankSealKeys.h"
#include "Core/data/BankSealOpener.h"
#include "core/data/records/ModelBasics.h"
#include "tests/TestMain.h"

#include <QObject>
#include <QTest>

#include <optional>


class TestBankLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void info();
    void hkdf_data();
    void hkdf();
    void keysFromLabels();
    void keysAreCachedForOnePair();
    void storeGet_data();
    void storeGet();
    void storeWithoutItem();
    void base64_data();
    void base64();
    void openerKeys();
};

void TestBankLock::info()
{
    using BankLockCrypto::info;
    // The literal is split after \x00 because the "b" would otherwise be read as a further hex
    // digit. The explicit length is needed since the text holds a zero byte: L, 0, b, 1 make 4.
    QCOMPARE(info("L", "b1"), QByteArray("L\x00" "b1", 4));
    // The third argument follows a second zero byte: 1 + 1 + 2 + 1 + 2 = 7 bytes.
    QCOMPARE(info("L", "b1", QByteArray("\x01\x02")), QByteArray("L\x00" "b1\x00\x01\x02", 7));
    // An empty third argument still adds its zero byte, so the result differs from the call that
    // leaves the argument out (5 bytes against 4).
    QCOMPARE(info("L", "b1", QByteArray()), QByteArray("L\x00" "b1\x00", 5));
    QCOMPARE(info("", ""), QByteArray(1, '\0'));
    QCOMPARE(info("L", QString::fromUtf8("עסק")), QByteArray("L\x00", 2) + QString::fromUtf8("עסק").toUtf8());
}

void TestBankLock::hkdf_data()
{
    QTest::addColumn<QByteArray>("ikm");
    QTest::addColumn<QByteArray>("info");
    QTest::addColumn<QByteArray>("okm");

    // RFC 5869, test case 3 (empty salt, empty info): the first 32 bytes of its OKM.
    QTest::newRow("RFC 5869 case 3")
        << QByteArray(22, '\x0b') << QByteArray()
        << QByteArray::fromHex("8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d");
    QTest::newRow("case 3 key with info")
        << QByteArray(22, '\x0b') << QByteArray::fromHex("f0f1f2f3f4f5f6f7f8f9")
        << QByteArray::fromHex("abbafb13f5c1bc489d4203135817956dd521b39e3bd61d1cc85cef884d1f8e2e");
    QTest::newRow("empty key material")
        << QByteArray() << QByteArray("x")
        << QByteArray::fromHex("0dfd");
}

void TestBankLock::hkdf()
{
    QFETCH(QByteArray, ikm);
    QFETCH(QByteArray, info);
    QFETCH(QByteArray, okm);
    const QByteArray out = BankLockCrypto::hkdf(ikm, info);
    // The size is fixed at 32 bytes, even for empty key material.
    QCOMPARE(out.size(), 32);
    // A row may give just the start of the output: "0dfd" checks two bytes, the RFC row all 32.
    QCOMPARE(out.left(okm.size()), okm);
}

void TestBankLock::keysFromLabels()
{
    // Known answers for the labels the server shares: a change of either label
    // would make every sealed field unreadable.
    const auto keys = BankSealKeys::of("secret-of-b7", "b7");
    QCOMPARE(keys->biz(), QStringLiteral("b7"));
    QCOMPARE(keys->data().toHex(), QByteArray("7c3cb387cab2865fb75ea725be7468afae40180a360b81bc347c2693059245f7"));
    QCOMPARE(keys->token().toHex(), QByteArray("d163d327f5fbc3a83ec693ea6cf717f62f287d4b4b4704d5247b333530ca14c1"));
    // Both keys come from the same secret and business, so the labels alone keep them apart.
    QVERIFY(keys->data() != keys->token());
}

void TestBankLock::keysAreCachedForOnePair()
{
    const auto a = BankSealKeys::of("s1", "b1");
    const auto again = BankSealKeys::of(QByteArray("s1"), QStringLiteral("b1"));
    // Compares addresses, not contents: an equal secret and id must give back the same object,
    // whatever types the arguments had.
    QCOMPARE(again.get(), a.get());

    // This call pushes the first pair out of the cache. The variable a still holds the old object,
    // so a newly derived one cannot reuse its address and the pointer checks below stay
    // meaningful.
    const auto other = BankSealKeys::of("s1", "b2");
    QVERIFY(other.get() != a.get());
    // The business id is part of the derivation, so one secret gives different keys to two
    // businesses.
    QVERIFY(other->data() != a->data());
    QCOMPARE(other->biz(), QStringLiteral("b2"));

    // Only one pair is kept: going back derives again (same keys, new object).
    const auto back = BankSealKeys::of("s1", "b1");
    QVERIFY(back.get() != a.get());
    QCOMPARE(back->data(), a->data());

    // Another secret for the same business is not the cached pair either.
    const auto otherSecret = BankSealKeys::of("s2", "b1");
    QVERIFY(otherSecret.get() != back.get());
    QVERIFY(otherSecret->data() != back->data());
}

void TestBankLock::storeGet_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("key");
    // The optional keeps "no such entry" apart from an entry with empty text.
    QTest::addColumn<std::optional<QString>>("expected");

    const QString only = R"({"bk:7":"c2VjcmV0"})";
    QTest::newRow("secret") << only << "bk:7" << std::optional<QString>("c2VjcmV0");
    QTest::newRow("no device id") << only << "dev:7" << std::optional<QString>();
    QTest::newRow("other business") << only << "bk:8" << std::optional<QString>();
    QTest::newRow("device id") << R"({"bk:7":"x","dev:7":"d-1"})" << "dev:7" << std::optional<QString>("d-1");
    // One value that is not a string makes the whole object unreadable, even for a key whose own
    // value is fine.
    QTest::newRow("one number spoils all") << R"({"bk:7":"c2VjcmV0","n":5})" << "bk:7" << std::optional<QString>();
    QTest::newRow("null value spoils all") << R"({"bk:7":"x","n":null})" << "bk:7" << std::optional<QString>();
    QTest::newRow("array") << R"(["bk:7"])" << "bk:7" << std::optional<QString>();
    QTest::newRow("not JSON") << "bk:7=secret" << "bk:7" << std::optional<QString>();
    QTest::newRow("empty text") << "" << "bk:7" << std::optional<QString>();
    QTest::newRow("empty object") << "{}" << "bk:7" << std::optional<QString>();
}

void TestBankLock::storeGet()
{
    QFETCH(QString, item);
    QFETCH(QString, key);
    QFETCH(std::optional<QString>, expected);
    auto secrets = std::make_shared<MemorySecretStore>();
    MemoryUserDefaults defaults;
    // Must be set before the store is built. Without this flag the store takes the item for a
    // leftover of an earlier installation, as storeWithoutItem shows, and each lookup would come
    // back empty.
    defaults.setFlag("banklock.installed", true);
    secrets->set("banklock", item);
    BankLockStore store(secrets, defaults);
    QCOMPARE(store.get(key), expected);
    QCOMPARE(secrets->get("banklock"), std::optional<QString>(item)); // reading never writes
}

void TestBankLock::storeWithoutItem()
{
    auto secrets = std::make_shared<MemorySecretStore>();
    MemoryUserDefaults defaults;
    // The installed flag is left unset on purpose, and the item holds the very key asked for
    // below, so an empty answer can only come from the clearing.
    secrets->set("banklock", R"({"bk:7":"left from before"})");
    BankLockStore store(secrets, defaults); // a new installation clears it
    QCOMPARE(store.get("bk:7"), std::optional<QString>());
}

void TestBankLock::base64_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<QString>>("hex");
    QTest::newRow("padded") << "c2VjcmV0" << std::optional<QString>("736563726574");
    QTest::newRow("one fill") << "YWI=" << std::optional<QString>("6162");
    QTest::newRow("two fills") << "YQ==" << std::optional<QString>("61");
    // Empty text is valid and decodes to no bytes, which is not the same as a refusal.
    QTest::newRow("empty") << "" << std::optional<QString>("");
    // A lenient decoder would read this as the same byte as "YQ=="; here the fill is required.
    QTest::newRow("unpadded") << "YQ" << std::optional<QString>();
    QTest::newRow("line break") << "YWJj\nZGVm" << std::optional<QString>();
    QTest::newRow("space") << "YWJj ZGVm" << std::optional<QString>();
    QTest::newRow("url alphabet") << "-_-_" << std::optional<QString>();
    // Fill characters end the text, so nothing may follow them even if each half is valid alone.
    QTest::newRow("fill in the middle") << "YQ==YQ==" << std::optional<QString>();
    // A single character carries six bits, which is less than one byte.
    QTest::newRow("three fills") << "Y===" << std::optional<QString>();
}

void TestBankLock::base64()
{
    QFETCH(QString, text);
    QFETCH(std::optional<QString>, hex);
    const auto got = BankLockCrypto::base64Strict(text);
    // Presence is compared first. QCOMPARE leaves the function on a mismatch, so when got has a
    // value below, hex has one too and may be dereferenced.
    QCOMPARE(got.has_value(), hex.has_value());
    if (got)
        QCOMPARE(QString::fromLatin1(got->toHex()), *hex);
}

void TestBankLock::openerKeys()
{
    auto secrets = std::make_shared<MemorySecretStore>();
    MemoryUserDefaults defaults;
    BankLockStore store(secrets, defaults);
    const BankSealOpener opener(store);
    // The opener refers to the caller's store and does not copy it, so the store must outlive the
    // opener.
    QCOMPARE(&opener.store(), &store);

    QVERIFY(!opener.keysFor("b7")); // no item yet
    // Written after the store was built and after a lookup that found nothing. The next lookup
    // still sees it, so a miss is not remembered and the clearing for a new installation does not
    // strike again.
    secrets->set("banklock", R"({"bk:b7":"c2VjcmV0","bk:b8":"not base64!"})");
    const auto keys = opener.keysFor("b7");
    QVERIFY(keys);
    QCOMPARE(keys->biz(), QStringLiteral("b7"));
    // The stored text is decoded before derivation: "c2VjcmV0" is base64 for "secret", and those
    // six bytes are the key material.
    QCOMPARE(keys->data(), BankLockCrypto::hkdf("secret", BankLockCrypto::info(BankLockCrypto::DATA_LABEL, "b7")));
    // A value that is not base64, an empty id and an id without an entry all end the same way,
    // with no keys.
    QVERIFY(!opener.keysFor("b8"));
    QVERIFY(!opener.keysFor(""));
    QVERIFY(!opener.keysFor("b9"));
}

PELVO_TEST_GUILESS_MAIN(TestBankLock)
#include "tst_banklock.moc"
