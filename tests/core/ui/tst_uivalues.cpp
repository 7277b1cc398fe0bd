// The small values of the application layer: the sign-in texts and rules, the
// navigation values, image bytes, the proof key, the guide's stored answers and
// the shipping alerts of documents.

#include "Core/UserDefaults.h"
#include "Core/data/I18n.h"
#include "Core/data/records/Business.h"
#include "Core/ui/DesignImage.h"
#include "Core/ui/Phase.h"
#include "Core/ui/auth/AuthLogic.h"
#include "Core/ui/auth/ProofKey.h"
#include "Core/ui/docs/ShipLogic.h"
#include "Core/ui/home/GuideState.h"
#include "tests/LibraryLoaded.h"
#include "tests/TestMain.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

// Checks small functions and value types directly, with no server or application model behind
// them. Most tests come in pairs: a slot ending in _data lists rows of input and expected result,
// and the slot of the same name runs once for each row, fetching the columns by name and type.
// Column names and types must therefore agree between the two. The remaining tests state their
// cases inline, and the shipping rows are JSON texts turned into documents by docOf().
const QChar LRM(0x200E);
const QChar RLM(0x200F);

// Builds a document by the same reading of JSON that Doc::of offers the program. The text must be
// a JSON object, because the result of asObj() is dereferenced without a check.
Doc docOf(const QByteArray &json)
{
    return Doc::of(*JsonParser::parse(json).asObj());
}

} // namespace

class TestUiValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Puts an in-memory store in place before the first test, so nothing here depends on settings
    // saved on the machine or changes them.
    void initTestCase() { UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>()); }

    void mfaHint_data();
    void mfaHint();
    void codeInput_data();
    void codeInput();
    void pickDescription_data();
    void pickDescription();
    void legalAddress();
    void phaseEquality();
    void designImage_data();
    void designImage();
    void proofKey();
    void guideState_data();
    void guideState();
    void guideStateRoundTrip();
    void shipAlerts_data();
    void shipAlerts();
};

void TestUiValues::mfaHint_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("recovery");
    // Three states matter: no value, an empty string and a real address. An empty string must read
    // like no address, giving the general wording about the account's phone.
    QTest::addColumn<std::optional<QString>>("sent");
    QTest::addColumn<QString>("hint");
    const std::optional<QString> none;
    const std::optional<QString> phone(QStringLiteral("050-1234567"));
    // The method is sms and a number is given, yet the recovery text is expected: the flag is
    // decided before the method is looked at.
    QTest::newRow("recovery wins") << "sms" << true << phone
                                   << "אחד מקודי השחזור שנשמרו בהפעלת אפליקציית האימות. כל קוד תקף פעם אחת.";
    QTest::newRow("app") << "totp" << false << none << "הקוד בן 6 הספרות מאפליקציית האימות.";
    QTest::newRow("sms, nowhere said") << "sms" << false << std::optional<QString>(QString())
                                       << "שלחנו קוד בן 6 ספרות ב-SMS לטלפון של החשבון.";
    // The number stands between a left-to-right and a right-to-left mark, which keep its digits
    // and the full stop in place within the Hebrew sentence. The marks are invisible, so they are
    // joined in by name. The e-mail row below expects none.
    QTest::newRow("sms to a number") << "sms" << false << phone
                                     << QStringLiteral("שלחנו קוד בן 6 ספרות ב-SMS ל-") + LRM + *phone + RLM + u'.';
    QTest::newRow("whatsapp") << "whatsapp" << false << none << "שלחנו קוד בן 6 ספרות בוואטסאפ לטלפון של החשבון.";
    QTest::newRow("call to a number") << "call" << false << phone
                                      << QStringLiteral("מתקשרים אליך ל-") + LRM + *phone + RLM
                                             + QStringLiteral(". עונים, וקול דיגיטלי מקריא קוד בן 6 ספרות.");
    QTest::newRow("e-mail to an address") << "email" << false << std::optional<QString>(QStringLiteral("d***@x.co"))
                                          << "שלחנו קוד בן 6 ספרות אל d***@x.co.";
    // A method the program does not know falls back to the e-mail wording instead of an empty
    // hint.
    QTest::newRow("unknown word") << "pigeon" << false << none << "שלחנו קוד בן 6 ספרות לדוא״ל של החשבון.";
}

void TestUiValues::mfaHint()
{
    QFETCH(QString, method);
    QFETCH(bool, recovery);
    QFETCH(std::optional<QString>, sent);
    QFETCH(QString, hint);
    QCOMPARE(mfaStepHint(method, recovery, sent), hint);
}

void TestUiValues::codeInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Separators go first and the length is cut afterwards: "123-456 789" becomes 123456789, of
    // which the first six digits stay. Cutting first would leave only 123456 minus a digit.
    QTest::newRow("pasted with separators") << "123-456 789" << "123456";
    // Unicode counts these as digits, and so does QChar::isDigit(), so the empty result requires a
    // test for 0 to 9 alone.
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("١٢٣٤٥٦") << "";
    QTest::newRow("letters and breaks") << "1a2\n3" << "123";
}

void TestUiValues::codeInput()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(mfaCodeInput(typed), kept);
}

// The legal name is added before the role only when it tells something new, that is when a trade
// name is present and differs from it.
void TestUiValues::pickDescription_data()
{
    QTest::addColumn<QString>("legal");
    QTest::addColumn<QString>("trade");
    QTest::addColumn<QString>("line");
    // Two spaces count as no trade name. Compared as they stand they would differ from the legal
    // name and bring it into the line.
    QTest::newRow("trade name blank") << "דנה לוי" << "  " << "בעלים";
    QTest::newRow("trade name differs") << "דנה לוי" << "סטודיו" << "דנה לוי · בעלים";
    QTest::newRow("the same name") << "סטודיו" << "סטודיו" << "בעלים";
}

void TestUiValues::pickDescription()
{
    QFETCH(QString, legal);
    QFETCH(QString, trade);
    QFETCH(QString, line);
    BusinessRef ref;
    ref.legalName = legal;
    ref.tradeName = trade;
    ref.roleName = QStringLiteral("בעלים");
    QCOMPARE(businessPickDesc(ref), line);
}

void TestUiValues::legalAddress()
{
    // Both trailing slashes are dropped before the page name is joined on, so no double slash is
    // left in the path. The language is taken from I18n::lang() to keep the test independent of
    // the current one.
    QCOMPARE(legalUrl(QStringLiteral("https://x.co//"), QStringLiteral("terms"), false),
             QStringLiteral("https://x.co/terms?theme=light&lang=") + I18n::lang());
    QVERIFY(legalUrl(QStringLiteral("https://x.co"), QStringLiteral("privacy"), true).contains(QStringLiteral("?theme=dark&")));
}

void TestUiValues::phaseEquality()
{
    QCOMPARE(Phase::ready, Phase::ready);
    // The text an offline phase carries is part of its identity, so two offline phases with
    // different texts are different values.
    QVERIFY(!(Phase::offline(QStringLiteral("a")) == Phase::offline(QStringLiteral("b"))));
    // Two separately built but equal phases must hash alike, or lookups in a QHash or QSet would
    // miss them.
    QCOMPARE(qHash(Phase::offline(QStringLiteral("a"))), qHash(Phase::offline(QStringLiteral("a"))));
    QVERIFY(!(Phase::ready == Phase::starting));
}

void TestUiValues::designImage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("image");
    QTest::newRow("empty") << QByteArray() << false;
    // The signature with no image after it is accepted, so the kind is judged by the leading bytes
    // and nothing is decoded at this point.
    QTest::newRow("the PNG signature alone") << QByteArray("\x89PNG\r\n\x1a\n", 8) << true;
    QTest::newRow("JPEG") << QByteArray("\xff\xd8\xff\xe0rest", 8) << true;
    // The explicit length matters: without it the array would end at the zero byte and hold two
    // bytes instead of four.
    QTest::newRow("not quite JPEG") << QByteArray("\xff\xd8\x00\xe0", 4) << false;
    QTest::newRow("GIF") << QByteArray("GIF89a") << false;
}

void TestUiValues::designImage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, image);
    const auto made = DesignImage::of(bytes);
    QCOMPARE(made != nullptr, image);
    // png() returns the bytes unchanged, so for the JPEG row it gives back JPEG data in spite of
    // its name.
    if (made)
        QCOMPARE(made->png(), bytes);
}

void TestUiValues::proofKey()
{
    // 32 bytes are 256 bits, and at six bits a character they take 43 characters in base64url
    // without padding. That length fits both the verifier and its SHA-256 digest.
    static const QRegularExpression urlSafe(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
    // Keys are random, so a wrong alphabet, with a plus sign or a slash, would show only in some
    // of them; fifty rounds make a miss very unlikely.
    for (int i = 0; i < 50; ++i) {
        const ProofKey key = ProofKey::make();
        QVERIFY(urlSafe.match(key.verifier).hasMatch());
        QVERIFY(urlSafe.match(key.challenge).hasMatch());
        QCOMPARE(key.challenge, ProofKey::challengeOf(key.verifier));
    }
    // RFC 7636, appendix B.
    QCOMPARE(ProofKey::challengeOf(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
             QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    // Made with Qt's own digest: libcrypto is loaded for the sealed bank fields
    // alone, when they are first opened, and nothing here opened them.
    QVERIFY(!libraryLoaded("libcrypto"));
}

// Reading is lenient field by field: a value of the wrong kind gives that field its default and
// leaves the others alone, while text that is not a JSON object gives all defaults. The defaults
// seen here are step 1, pay "transfer", not paid and an empty name.
void TestUiValues::guideState_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("step");
    QTest::addColumn<QString>("pay");
    QTest::addColumn<bool>("paid");
    QTest::addColumn<QString>("name");
    QTest::newRow("step as text") << R"({"step":"3"})" << qint64(3) << "transfer" << false << "";
    // The fraction is cut off, not rounded: 2.9 gives 2.
    QTest::newRow("step with a fraction") << R"({"step":2.9})" << qint64(2) << "transfer" << false << "";
    QTest::newRow("step a truth value") << R"({"step":true})" << qint64(1) << "transfer" << false << "";
    QTest::newRow("blank pay") << R"({"pay":"  "})" << qint64(1) << "transfer" << false << "";
    // Unlike step, paid does not accept its value as text, and a number is no name. The valid
    // "cash" beside them is still kept.
    QTest::newRow("wrong kinds") << R"({"paid":"true","name":7,"pay":"cash"})" << qint64(1) << "cash" << false << "";
    QTest::newRow("an array") << "[]" << qint64(1) << "transfer" << false << "";
    QTest::newRow("not JSON") << "guide" << qint64(1) << "transfer" << false << "";
}

void TestUiValues::guideState()
{
    QFETCH(QString, text);
    QFETCH(qint64, step);
    QFETCH(QString, pay);
    QFETCH(bool, paid);
    QFETCH(QString, name);
    const GuideState s = GuideState::of(text);
    QCOMPARE(s.step, step);
    QCOMPARE(s.pay, pay);
    QCOMPARE(s.paid, paid);
    QCOMPARE(s.name, name);
}

void TestUiValues::guideStateRoundTrip()
{
    const GuideState defaults;
    const QString text = defaults.toJson();
    // An unset legal is left out of the JSON altogether, not written as null.
    QVERIFY(!text.contains(QStringLiteral("\"legal\"")));
    // Counts the keys written for a default state, so a new field that is always written has to
    // raise this number.
    QCOMPARE(JsonParser::parse(text).asObj()->size(), 25);
    QCOMPARE(GuideState::of(text), defaults);
    QCOMPARE(GuideState::of(std::nullopt), defaults);
    GuideState named;
    // Set but empty differs from unset: it must be written and come back with a value. Qt treats
    // null and empty strings as equal, so either may return.
    named.legal = QString();
    named.clientId = QStringLiteral("c1");
    const GuideState back = GuideState::of(named.toJson());
    QCOMPARE(back, named);
    QVERIFY(back.legal.has_value());
    // Pins the order of the keys as well as their values, and shows that clientId is stored under
    // the key clientUid.
    QVERIFY(named.toJson().startsWith(QStringLiteral(R"({"name":"","contact":"","desc":"","amount":"","clientUid":"c1",)")));
}

void TestUiValues::shipAlerts_data()
{
    QTest::addColumn<QByteArray>("doc");
    QTest::addColumn<QStringList>("kinds");
    // now = 2025-03-01T00:00:00Z; 30 days before: 2025-01-30T00:00:00Z.
    QTest::newRow("decided quote") << QByteArray(R"({"id":"q","type":"quote","status":"issued","decision":"yes","decidedAt":"2025-02-20T00:00:00Z"})")
                                   << QStringList{"decided"};
    // The window includes its edge: exactly 30 days before now still alerts, and one millisecond
    // earlier, in the next row, does not.
    QTest::newRow("decided at the window's edge") << QByteArray(R"({"id":"q","type":"quote","status":"issued","decision":"yes","decidedAt":"2025-01-30T00:00:00Z"})")
                                                  << QStringList{"decided"};
    QTest::newRow("a moment too old") << QByteArray(R"({"id":"q","type":"quote","status":"issued","decision":"yes","decidedAt":"2025-01-29T23:59:59.999Z"})")
                                      << QStringList();
    QTest::newRow("draft quote") << QByteArray(R"({"id":"q","type":"quote","status":"draft","decision":"yes","decidedAt":"2025-02-20T00:00:00Z"})")
                                 << QStringList();
    // A decision made only of white space counts as none, even with a recent date beside it.
    QTest::newRow("blank decision") << QByteArray(R"({"id":"q","type":"quote","status":"issued","decision":" \n","decidedAt":"2025-02-20T00:00:00Z"})")
                                    << QStringList();
    // One document can raise both alerts, and the decision comes before the bounce.
    QTest::newRow("decided and bounced") << QByteArray(R"({"id":"q","type":"quote","status":"issued","decision":"yes","decidedAt":"2025-02-20T00:00:00Z","delivery":{"state":"failed","failedAt":"2025-02-20T00:00:00Z"}})")
                                         << QStringList{"decided", "bounced"};
    // Cancelling does not silence a bounce, whereas a draft, in the next row, raises none.
    QTest::newRow("bounced cancelled invoice") << QByteArray(R"({"id":"i","type":"tax_invoice","status":"cancelled","delivery":{"state":"failed","failedAt":"2025-02-25T00:00:00Z"}})")
                                               << QStringList{"bounced"};
    QTest::newRow("bounced draft") << QByteArray(R"({"id":"i","type":"tax_invoice","status":"draft","delivery":{"state":"failed","failedAt":"2025-02-25T00:00:00Z"}})")
                                   << QStringList();
    // The state decides: a recent failedAt means nothing unless the delivery state is "failed".
    QTest::newRow("delivered") << QByteArray(R"({"id":"i","type":"tax_invoice","status":"issued","delivery":{"state":"sent","failedAt":"2025-02-25T00:00:00Z"}})")
                               << QStringList();
}

void TestUiValues::shipAlerts()
{
    QFETCH(QByteArray, doc);
    QFETCH(QStringList, kinds);
    QStringList got;
    // The leading :: is needed because the slot of the same name hides the free function. The
    // fixed time is 2025-03-01T00:00:00Z in milliseconds; the dates in the rows are set against it
    // and must move with it.
    for (const ShipAlert &a : ::shipAlerts({docOf(doc)}, 1740787200000))
        got.append(a.kind);
    QCOMPARE(got, kinds);
}

PELVO_TEST_GUILESS_MAIN(TestUiValues)
#include "tst_uivalues.moc"
