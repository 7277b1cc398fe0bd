/*
 * Checks that bank texts sealed for one business and one context open again, that altered or
 * foreign ones do not, and how the opened texts are put into account, transaction and cheque
 * objects. Failure shows differently at each level: open throws BankLockError, openJson returns
 * nothing, and openAccount and openTx return an object whose texts are emptied, with a dash as the
 * transaction's description. The sealed input is made by sealBytes and sealText with one of two
 * sets of keys that the tests share.
 */
#include "Core/data/BankSeal.h"
#include "Core/data/BankSealKeys.h"
#include "Core/data/records/Bank.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"
#include "SealFixtures.h"

#include <QObject>
#include <QTest>

class TestSealed : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip();
    void openFaults_data();
    void openFaults();
    void tamperedBytes();
    void emptyClearText();
    void openJsonFaults();
    void account_data();
    void account();
    void transaction();
    void transactionClosed_data();
    void transactionClosed();
    void contra_data();
    void contra();
    void cheques();
    void withKeepsPlaces();

private:
    // Both sets come from the same secret and differ just in the id, so a seal from one that fails
    // to open with the other shows that the id takes part in the keys. As members they serve the
    // _data methods as well as the tests.
    std::shared_ptr<const BankSealKeys> keys = BankSealKeys::of("the business secret", "b7");
    std::shared_ptr<const BankSealKeys> otherBiz = BankSealKeys::of("the business secret", "b8");
};

void TestSealed::roundTrip()
{
    const QByteArray clear = R"({"n":"שלום"})";
    const QByteArray sealed = sealBytes(*keys, "tx", clear);
    // A seal is one version byte, a 12-byte nonce, the cipher text, which is as long as the clear
    // text, and a 16-byte tag. Here the clear text has 16 bytes in UTF-8, which gives 45 in all.
    QCOMPARE(sealed.size(), 1 + 12 + clear.size() + 16);
    QCOMPARE(keys->open("tx", sealed), clear);
    // open takes the raw bytes, while openJson takes them as Base64 text.
    const auto payload = keys->openJson("tx", QString::fromLatin1(sealed.toBase64()));
    QVERIFY(payload);
    QCOMPARE(payload->text("n"), QStringLiteral("שלום"));
}

void TestSealed::openFaults_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QByteArray>("sealed");
    QTest::addColumn<int>("kind");

    // The kinds travel through the table as int, so the enum needs no meta-type declaration of its
    // own.
    const auto bad = int(BankLockError::Kind::badWrapped);
    const auto refused = int(BankLockError::Kind::notOpened);
    const QByteArray good = sealBytes(*keys, "tx", R"({"n":"x"})");
    QByteArray version2 = good;
    // Just the version byte changes, so the refusal has to come from the version and not from
    // damaged content.
    version2[0] = 2;
    // The least possible size is 1 + 12 + 16 = 29 bytes. One byte less is reported as badly
    // wrapped.
    QTest::newRow("28 bytes") << "tx" << QByteArray(1, '\x03') + QByteArray(27, '\0') << bad;
    QTest::newRow("empty") << "tx" << QByteArray() << bad;
    QTest::newRow("version 2") << "tx" << version2 << bad;
    // The bytes are intact but were sealed for "tx". The context is part of the seal, so the same
    // bytes are refused under another name.
    QTest::newRow("other context: account") << "account" << good << refused;
    QTest::newRow("other context: cheque") << "cheque" << good << refused;
    // With 29 bytes and the right version the form is accepted, so this case fails later, at
    // opening, and has the other error kind.
    QTest::newRow("29 zero bytes after the version") << "tx" << QByteArray(1, '\x03') + QByteArray(28, '\0')
                                                     << refused;
}

void TestSealed::openFaults()
{
    QFETCH(QString, context);
    QFETCH(QByteArray, sealed);
    QFETCH(int, kind);
    try {
        keys->open(context, sealed);
        // Reached only if open did not throw; without it a seal opened by mistake would pass
        // unnoticed.
        QFAIL("opened");
    } catch (const BankLockError &e) {
        QCOMPARE(int(e.kind), kind);
    }
}

void TestSealed::tamperedBytes()
{
    const QByteArray good = sealBytes(*keys, "account", R"({"b":"600","n":"345678"})");
    // The unchanged bytes have to open first, or the refusals below would prove nothing.
    QVERIFY(!keys->open("account", good).isEmpty());
    // Any altered byte, in the nonce, the cipher text or the tag, is refused.
    for (qsizetype i = 1; i < good.size(); ++i) {
        // Each round starts from a fresh copy, so exactly one bit differs from the good seal.
        // Index 0 is left out because it holds the version, which openFaults covers.
        QByteArray altered = good;
        altered[i] = char(altered[i] ^ 0x01);
        QVERIFY_THROWS_EXCEPTION(BankLockError, keys->open("account", altered));
    }
    // Another business's keys (same secret, other id) do not open it.
    QVERIFY_THROWS_EXCEPTION(BankLockError, otherBiz->open("account", good));
}

void TestSealed::emptyClearText()
{
    const QByteArray sealed = sealBytes(*keys, "tx", QByteArray());
    QCOMPARE(sealed.size(), 29);
    // Empty clear text is a valid result of open, so a caller cannot take an empty result as a
    // sign of failure.
    QCOMPARE(keys->open("tx", sealed), QByteArray());
    QVERIFY(!keys->openJson("tx", QString::fromLatin1(sealed.toBase64()))); // empty text is no JSON

    const JObj opened = BankSeal::openTx(jobj(QByteArray("{\"sealed\":\"" + sealed.toBase64() + "\"}")), keys.get());
    // The seal opens but holds no JSON, and the transaction then looks like one that could not be
    // opened.
    QCOMPARE(opened.text("description"), QStringLiteral("—"));
}

void TestSealed::openJsonFaults()
{
    QVERIFY(!keys->openJson("tx", sealText(*keys, "tx", "[1,2]")));      // not an object
    QVERIFY(!keys->openJson("tx", sealText(*keys, "tx", "{\"n\":")));    // not JSON
    QVERIFY(!keys->openJson("tx", "not base64!"));
    // A text that is good in itself, so that the damage done to its Base64 form below is the one
    // reason for failing.
    const QString text = sealText(*keys, "tx", R"({"n":"x"})");
    QVERIFY(!keys->openJson("tx", text.left(text.size() - 2)));          // broken Base64
    QVERIFY(!keys->openJson("tx", text + "\n"));                          // a line break is not allowed
    // Invalid UTF-8 is replaced, not rejected.
    const auto replaced = keys->openJson("tx", sealText(*keys, "tx", "{\"n\":\"a\xff\"}"));
    QVERIFY(replaced);
    // The byte 0xff cannot occur in UTF-8. It turns into the replacement character U+FFFD, and the
    // text around it survives.
    QCOMPARE(replaced->text("n"), QStringLiteral("a\uFFFD"));
}

void TestSealed::account_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("withKeys");
    QTest::addColumn<QByteArray>("expected");

    // Inside the seal the names are short: b ends up as branch and n as accountNumber.
    const QByteArray s = sealText(*keys, "account", R"({"b":"600","n":"345678"})").toLatin1();
    QTest::newRow("not sealed: unchanged") << QByteArray(R"({"id":"a","branch":"1"})") << true
                                           << QByteArray(R"({"id":"a","branch":"1"})");
    // A sealed member that is not text does not count as a seal, so the object stays as it is.
    QTest::newRow("sealed true: unchanged") << QByteArray(R"({"id":"a","sealed":true})") << true
                                            << QByteArray(R"({"id":"a","sealed":true})");
    // The empty branch is filled where it stands, accountNumber is added at the end, and the seal
    // itself stays in the object.
    QTest::newRow("opened") << QByteArray(R"({"id":"a","branch":"","sealed":")" + s + R"("})") << true
                            << QByteArray(R"({"id":"a","branch":"600","sealed":")" + s
                                          + R"(","accountNumber":"345678"})");
    // Without keys the plain "9" beside the seal is emptied too. What stands next to a seal that
    // was not opened is not passed on.
    QTest::newRow("no keys") << QByteArray(R"({"id":"a","sealed":")" + s + R"(","accountNumber":"9"})") << false
                             << QByteArray(R"({"id":"a","sealed":")" + s + R"(","accountNumber":"","branch":""})");
    const QByteArray asTx = sealText(*keys, "tx", R"({"b":"600","n":"345678"})").toLatin1();
    // A seal made for another context ends like one without keys: both texts are there and empty.
    QTest::newRow("sealed for a transaction") << QByteArray(R"({"sealed":")" + asTx + R"("})") << true
                                              << QByteArray(R"({"sealed":")" + asTx
                                                            + R"(","branch":"","accountNumber":""})");
    // Values in the payload that are not text become empty text. The seal is made twice here, once
    // for the input and once for the expected bytes, so the row relies on sealText giving the same
    // result for the same input.
    QTest::newRow("payload values not strings")
        << QByteArray(R"({"sealed":")" + sealText(*keys, "account", R"({"b":6,"n":null})").toLatin1() + R"("})")
        << true
        << QByteArray(R"({"sealed":")" + sealText(*keys, "account", R"({"b":6,"n":null})").toLatin1()
                      + R"(","branch":"","accountNumber":""})");
}

void TestSealed::account()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, withKeys);
    QFETCH(QByteArray, expected);
    const JObj opened = BankSeal::openAccount(jobj(json), withKeys ? keys.get() : nullptr);
    QCOMPARE(wire(opened), expected);

    // The record still knows the account came sealed.
    const CashAccount a = CashAccount::of(opened);
    // Opening keeps the sealed member, and the record takes its flag from it. The expected value
    // asks for text, so "sealed":true gives false.
    QCOMPARE(a.sealed, jobj(json).str("sealed").has_value());
}

void TestSealed::transaction()
{
    const QString s = sealText(*keys, "tx", R"({"n":"העברה","d":"מדנה","r":"0042","x":"פרטים","c":"12-345-6789"})");
    const JObj in = jobj(QString(R"({"id":"t1","name":"","amount":5,"sealed":")" + s + R"("})").toUtf8());
    const JObj out = BankSeal::openTx(in, keys.get());
    // The existing name is filled in its old place, and the members that were missing follow after
    // sealed in a fixed order.
    QCOMPARE(out.keys(), (QStringList{"id", "name", "amount", "sealed", "description", "reference", "details",
                                      "contra"}));
    const BankTx t = BankTx::of(out);
    QCOMPARE(t.name, QStringLiteral("העברה"));
    QCOMPARE(t.description, QStringLiteral("מדנה"));
    QCOMPARE(t.reference, QStringLiteral("0042"));
    QCOMPARE(t.details, QStringLiteral("פרטים"));
    // The text "12-345-6789" is split at the dashes into bank, branch and account.
    QCOMPARE(t.contra, std::optional<BankContra>(BankContra{"12", "345", "6789"}));
    QVERIFY(t.sealed);
    QCOMPARE(wire(*out.obj("contra")), QByteArray(R"({"bank":"12","branch":"345","account":"6789"})"));
}

void TestSealed::transactionClosed_data()
{
    QTest::addColumn<QString>("sealed");
    QTest::addColumn<bool>("withKeys");

    const QString good = sealText(*keys, "tx", R"({"n":"x","d":"y"})");
    QTest::newRow("no keys") << good << false;
    QTest::newRow("other business") << sealText(*otherBiz, "tx", R"({"n":"x"})") << true;
    QTest::newRow("sealed for a cheque") << sealText(*keys, "cheque", R"({"n":"x"})") << true;
    QTest::newRow("bad Base64") << "%%%%" << true;
    // The version byte is right, but 28 bytes are one short of the smallest seal.
    QTest::newRow("short blob") << QString::fromLatin1(QByteArray(28, '\x03').toBase64()) << true;
    // Empty text still counts as a seal, so the transaction is treated as closed and not as
    // unsealed.
    QTest::newRow("empty text") << "" << true;
}

void TestSealed::transactionClosed()
{
    QFETCH(QString, sealed);
    QFETCH(bool, withKeys);
    // The old description and contra stand beside the seal and must not show through when it
    // cannot be opened.
    const JObj in = jobj(QString(R"({"id":"t1","description":"old","sealed":")" + sealed
                                 + R"(","contra":{"bank":"1","branch":"2","account":"3"}})")
                             .toUtf8());
    const JObj out = BankSeal::openTx(in, withKeys ? keys.get() : nullptr);
    // The description becomes a dash and contra becomes null, both in place; the other texts are
    // added empty. The outcome is the same for every row, whatever the reason for the failure.
    QCOMPARE(wire(out), QString(R"({"id":"t1","description":"—","sealed":")" + sealed
                                + R"(","contra":null,"name":"","reference":"","details":""})")
                            .toUtf8());
    const BankTx t = BankTx::of(out);
    QVERIFY(!t.contra);
    QVERIFY(t.sealed);
}

void TestSealed::contra_data()
{
    QTest::addColumn<QString>("c");
    QTest::addColumn<QByteArray>("expected");
    // Exactly three parts are needed, and they may be empty: "--" still gives an object. With
    // fewer or more parts contra is null.
    QTest::newRow("three parts") << "12-345-6789" << QByteArray(R"({"bank":"12","branch":"345","account":"6789"})");
    QTest::newRow("empty parts") << "--" << QByteArray(R"({"bank":"","branch":"","account":""})");
    QTest::newRow("two parts") << "12-345" << QByteArray("null");
    QTest::newRow("four parts") << "12-345-67-89" << QByteArray("null");
    QTest::newRow("empty") << "" << QByteArray("null");
}

void TestSealed::contra()
{
    QFETCH(QString, c);
    QFETCH(QByteArray, expected);
    // The payload is built as an object and then written out, so the text in c is quoted as JSON
    // requires.
    const QString s = sealText(*keys, "tx", wire(obj({{"c", c}})));
    const JObj out = BankSeal::openTx(jobj(QString(R"({"sealed":")" + s + R"("})").toUtf8()), keys.get());
    // The member has to be there even when its value is null, because the result of member is
    // dereferenced.
    QCOMPARE(out.member("contra")->description(), expected);
}

void TestSealed::cheques()
{
    const QString c1 = sealText(*keys, "cheque", R"({"n":"1001","b":"10","r":"800","a":"12345"})");
    // Sealed for a transaction and placed in a cheque, so it cannot be opened there.
    const QString broken = sealText(*keys, "tx", R"({"n":"1002"})");
    const QByteArray in = QString(R"({"id":"t","cheques":[{"id":"c1","sealed":")" + c1
                                  + R"("},7,{"id":"c2","number":"77"},{"id":"c3","sealed":")" + broken
                                  + R"(","number":"x"}]})")
                              .toUtf8();

    // The transaction is not sealed, its cheques are: they are opened one by one,
    // and the element that is not an object is dropped.
    const JObj out = BankSeal::openTx(jobj(in), keys.get());
    // A transaction without a seal of its own gets no added texts, not even the dash.
    QCOMPARE(out.keys(), QStringList({"id", "cheques"}));
    const BankTx t = BankTx::of(out);
    QCOMPARE(t.cheques.size(), 3);
    // The last member tells whether the cheque came sealed. It stays true for c3, which could not
    // be opened and whose plain number "x" is emptied, while the unsealed c2 keeps its number.
    QCOMPARE(t.cheques[0], (BankCheque{"c1", "1001", "10", "800", "12345", std::nullopt, false, true}));
    QCOMPARE(t.cheques[1], (BankCheque{"c2", "77", "", "", "", std::nullopt, false, false}));
    QCOMPARE(t.cheques[2], (BankCheque{"c3", "", "", "", "", std::nullopt, false, true}));
    QCOMPARE(out.arr("cheques").size(), 3);

    // Neither sealed: the very same object comes back.
    const JObj plain = jobj(R"({"id":"t","cheques":[{"id":"c2"},5]})");
    // As nothing is rebuilt here, the 5 stays in the array; it is the opening of sealed cheques
    // that drops such elements.
    QVERIFY(BankSeal::openTx(plain, keys.get()).isSameNode(plain));
    // Without keys the sealed cheques get empty texts.
    const BankTx closed = BankTx::of(BankSeal::openTx(jobj(in), nullptr));
    QCOMPARE(closed.cheques[0].number, QString());
    QCOMPARE(closed.cheques[0].account, QString());
}

void TestSealed::withKeepsPlaces()
{
    const JObj o = jobj(R"({"a":1,"b":2})");
    // The new member c is listed first but lands at the end, while a gets its new value in its old
    // place. Existing members thus keep their order whatever the order of the changes.
    const JObj w = BankSeal::with(o, {{"c", Json::str("3")}, {"a", Json::null()}});
    QCOMPARE(wire(w), QByteArray(R"({"a":null,"b":2,"c":"3"})"));
    // The source object is left alone; with returns a changed copy.
    QCOMPARE(wire(o), QByteArray(R"({"a":1,"b":2})"));
}

PELVO_TEST_GUILESS_MAIN(TestSealed)
#include "tst_sealed.moc"
