/*
 * Checks how design settings are read by Design::of and written by toJson, and how firstNumText
 * turns a sample document number into the first of its series. describe() prints a Design as named
 * lines, using the showValue overloads for nested records, so tests can compare whole designs or
 * look up a single field. The reading tests expect a member of the wrong kind to leave its default
 * in place. The writing rows compare exact JSON text.
 */
#include "Core/data/records/Design.h"
#include "Core/data/records/FirstNumText.h"
#include "tests/TestMain.h"

#include "core/data/records/DocFixtures.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Gives the parts by position, so an entry with just a type shows as {receipt||||}. The call to
// arg with all texts at once fills the places in one pass, so a percent sign inside a text is not
// taken for a place.
QString showValue(const DocText &t)
{
    return u"{%1|%2|%3|%4|%5}"_s.arg(t.type, t.body, t.footer, t.bodyEn, t.footerEn);
}

QString showValue(const BankParts &b)
{
    return u"{%1|%2|%3|%4}"_s.arg(b.code, b.branch, b.account, b.iban);
}

// A field left out here goes unseen by the line comparisons and cannot be looked up in members().
// The names are those of the struct, so the JSON member "template" appears as templateName.
Lines describe(const Design &d)
{
    Lines out;
    F(d, templateName), F(d, accent), F(d, showLogo), F(d, slogan), F(d, sloganEn), F(d, copies),
        F(d, showBank), F(d, bankDetails), F(d, hasLogo), F(d, hasSignature), F(d, updatedAt),
        F(d, texts), F(d, logoClean), F(d, hasLogoOrig), F(d, bankParts);
    return out;
}

class tst_Design : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyObject();
    void full();
    void wrongKinds();
    void members_data();
    void members();
    void equalityAndHash();
    void writer_data();
    void writer();
    void firstNumText_data();
    void firstNumText();
};

void tst_Design::emptyObject()
{
    const Design d = Design::of(JObj());
    QCOMPARE(describe(d).lines, describe(Design()).lines);
    QVERIFY(d == Design());
    // Literal defaults are checked as well, because the comparisons above would still pass if the
    // struct and the reader changed together.
    QCOMPARE(d.templateName, u"classic"_s);
    QCOMPARE(d.accent, u"#2a78d6"_s);
    QCOMPARE(d.copies, u"both"_s);
    // The one flag checked here whose default is true; a reader that treats missing as false would
    // break it.
    QCOMPARE(d.logoClean, true);
    QCOMPARE(d.showLogo, false);
    QCOMPARE(d.updatedAt, std::nullopt);
    QVERIFY(d.texts.isEmpty());
    QVERIFY(d.bankParts == BankParts());
}

void tst_Design::full()
{
    const Design d = Design::of(parseObj(R"({
        "template": "modern", "accent": "#112233", "showLogo": true, "slogan": "איכות",
        "sloganEn": "Quality", "copies": "original", "showBank": true, "bankDetails": "Leumi 12",
        "hasLogo": true, "hasSignature": true, "updatedAt": "2024-03-05T10:00:00Z",
        "texts": [{"type": "receipt", "body": "תודה", "footer": "f", "bodyEn": "Thanks",
                   "footerEn": "F"}, 3, {"type": "quote"}],
        "logoClean": false, "hasLogoOrig": true,
        "bankParts": {"code": "12", "branch": "345", "account": "678", "iban": "IL62"}
    })"));
    Design e;
    e.templateName = u"modern"_s;
    e.accent = u"#112233"_s;
    e.showLogo = true;
    e.slogan = u"איכות"_s;
    e.sloganEn = u"Quality"_s;
    e.copies = u"original"_s;
    e.showBank = true;
    e.bankDetails = u"Leumi 12"_s;
    e.hasLogo = true;
    e.hasSignature = true;
    e.updatedAt = u"2024-03-05T10:00:00Z"_s;
    // The JSON list has a 3 between its two objects. It is skipped without a gap, and the quote
    // entry keeps empty texts for the members it lacks.
    e.texts = {DocText{u"receipt"_s, u"תודה"_s, u"f"_s, u"Thanks"_s, u"F"_s},
               DocText{u"quote"_s, {}, {}, {}, {}}};
    e.logoClean = false;
    e.hasLogoOrig = true;
    e.bankParts = BankParts{u"12"_s, u"345"_s, u"678"_s, u"IL62"_s};
    QCOMPARE(describe(d).lines, describe(e).lines);
    QVERIFY(d == e);
    QCOMPARE(qHash(d), qHash(e));
}

void tst_Design::wrongKinds()
{
    const Design d = Design::of(parseObj(R"({
        "template": null, "accent": 1, "showLogo": "true", "slogan": 2, "sloganEn": [],
        "copies": {}, "showBank": 1, "bankDetails": false, "hasLogo": null, "hasSignature": "yes",
        "updatedAt": 5, "texts": {"type": "x"}, "logoClean": "false", "hasLogoOrig": 1,
        "bankParts": "12-345-678"
    })"));
    // Comparing lines and not just equality makes a failure show which field took a value of the
    // wrong kind.
    QCOMPARE(describe(d).lines, describe(Design()).lines);
}

void tst_Design::members_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // The expected text is in printed form: texts carry quotes, flags do not. The field is the
    // struct's name, not the JSON member's.
    auto row = [](const char *name, const char *json, const char *field, const QString &expected) {
        QTest::newRow(name) << QByteArray(json) << QString::fromLatin1(field) << expected;
    };
    row("logoClean false", R"({"logoClean":false})", "logoClean", u"false"_s);
    row("logoClean true", R"({"logoClean":true})", "logoClean", u"true"_s);
    // Only a JSON false clears this flag; null, the text "false" and 0 all leave it true.
    row("logoClean null", R"({"logoClean":null})", "logoClean", u"true"_s);
    row("logoClean text false", R"({"logoClean":"false"})", "logoClean", u"true"_s);
    row("logoClean zero", R"({"logoClean":0})", "logoClean", u"true"_s);
    // An empty text is kept as sent, while null in the next row brings back "classic".
    row("template empty", R"({"template":""})", "templateName", u"\"\""_s);
    row("template null", R"({"template":null})", "templateName", u"\"classic\""_s);
    row("accent empty", R"({"accent":""})", "accent", u"\"\""_s);
    row("copies empty", R"({"copies":""})", "copies", u"\"\""_s);
    row("updatedAt empty", R"({"updatedAt":""})", "updatedAt", u"\"\""_s);
    row("texts type only", R"({"texts":[{"type":"receipt"},"x",null]})", "texts",
        u"[{receipt||||}]"_s);
    row("bankParts text", R"({"bankParts":"x"})", "bankParts", u"{|||}"_s);
    row("bankParts iban only", R"({"bankParts":{"iban":"IL62"}})", "bankParts", u"{|||IL62}"_s);
    // The number 12 is not taken as text, so code stays empty while branch beside it is read.
    row("bankParts number member", R"({"bankParts":{"code":12,"branch":"7"}})", "bankParts",
        u"{|7||}"_s);
}

void tst_Design::members()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QCOMPARE(describe(Design::of(parseObj(json))).value(field), expected);
}

void tst_Design::equalityAndHash()
{
    const Design a = Design::of(parseObj(R"({"texts":[{"type":"a"},{"type":"b"}]})"));
    const Design b = Design::of(parseObj(R"({"texts":[{"type":"b"},{"type":"a"}]})"));
    QVERIFY(!(a == b)); // texts in order
    // Unequal designs may share a hash in principle; for these fixed values the check shows that
    // the order of texts enters it.
    QVERIFY(qHash(a) != qHash(b));
    QVERIFY(a == Design::of(parseObj(R"({"texts":[{"type":"a"},{"type":"b"}]})")));
    QCOMPARE(qHash(a), qHash(Design::of(parseObj(R"({"texts":[{"type":"a"},{"type":"b"}]})"))));
    QVERIFY(!(Design() == Design::of(parseObj(R"({"bankParts":{"iban":"x"}})"))));
    // An empty updatedAt is a set value and differs from none.
    QVERIFY(!(Design() == Design::of(parseObj(R"({"updatedAt":""})"))));
}

void tst_Design::writer_data()
{
    QTest::addColumn<Design>("design");
    QTest::addColumn<QByteArray>("expected");

    Design full;
    full.templateName = u"modern"_s;
    full.accent = u"#112233"_s;
    full.showLogo = true;
    full.slogan = u"איכות \"ושירות\""_s;
    full.sloganEn = u"Quality\tfirst"_s;
    full.copies = u"original"_s;
    full.showBank = true;
    full.bankDetails = u"Leumi 12"_s;
    full.hasLogo = true;
    full.hasSignature = true;
    full.updatedAt = u"2024-03-05T10:00:00Z"_s;
    full.texts = {DocText{u"receipt"_s, u"b"_s, u"f"_s, u"be"_s, u"fe"_s}};
    full.logoClean = false;
    full.hasLogoOrig = true;
    // The writer trims white space around bank parts: " 12 " goes out as "12", "345\n" as "345"
    // and "\tIL62" as "IL62".
    full.bankParts = BankParts{u" 12 "_s, u"345\n"_s, u"678"_s, u"\tIL62"_s};
    // hasLogo, hasSignature, updatedAt, texts and hasLogoOrig are set above but absent from the
    // expected text: they are read, not written.
    QTest::newRow("full")
        << full
        << QByteArray("{\"template\":\"modern\",\"accent\":\"#112233\",\"showLogo\":true,"
                      "\"slogan\":\"איכות \\\"ושירות\\\"\",\"sloganEn\":\"Quality\\tfirst\","
                      "\"copies\":\"original\",\"showBank\":true,\"bankDetails\":\"Leumi 12\","
                      "\"bankParts\":{\"code\":\"12\",\"branch\":\"345\",\"account\":\"678\","
                      "\"iban\":\"IL62\"},\"logoClean\":false}");

    // Defaults are written out in full; no member is dropped for being empty or false.
    QTest::newRow("sparse")
        << Design()
        << QByteArray(R"({"template":"classic","accent":"#2a78d6","showLogo":false,"slogan":"",)"
                      R"("sloganEn":"","copies":"both","showBank":false,"bankDetails":"",)"
                      R"("bankParts":{"code":"","branch":"","account":"","iban":""},"logoClean":true})");
}

void tst_Design::writer()
{
    QFETCH(Design, design);
    QFETCH(QByteArray, expected);
    QCOMPARE(design.toJson().description(), expected);
}

// The last run of ASCII digits becomes 1, padded to its old width only if it began with a zero:
// 0042 gives 0001, but 15 gives 1. In "A05" with a mark on the 5, the run is just the 0, so the
// result starts with A1 and the marked 5 stays.
void tst_Design::firstNumText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("keeps width") << u"INV-0042"_s << u"INV-0001"_s;
    QTest::newRow("no leading zero") << u"2024/15"_s << u"2024/1"_s;
    QTest::newRow("digit inside") << u"X7Y"_s << u"X1Y"_s;
    QTest::newRow("two zeros") << u"00"_s << u"01"_s;
    QTest::newRow("one zero") << u"0"_s << u"1"_s;
    QTest::newRow("plain number") << u"123"_s << u"1"_s;
    QTest::newRow("only the last run") << u"12-0034"_s << u"12-0001"_s;
    // With no ASCII digit to replace, the result is a bare "1" and the surrounding text is
    // dropped, as for "ABC".
    QTest::newRow("empty") << QString() << u"1"_s;
    QTest::newRow("letters") << u"ABC"_s << u"1"_s;
    QTest::newRow("arabic-indic digits") << u"\u0661\u0662"_s << u"1"_s;
    // The Arabic-Indic digit is ordinary text here and stays, while 07 beside it becomes 01.
    QTest::newRow("arabic-indic beside ascii") << u"\u0661-07"_s << u"\u0661-01"_s;
    QTest::newRow("hebrew around") << u"חשבונית 0099 א"_s << u"חשבונית 0001 א"_s;
    // A digit carrying a combining mark is not a digit to the reader.
    QTest::newRow("digit with mark") << u"A05\u0301"_s << u"A15\u0301"_s;
    QTest::newRow("run of width three") << u"R000"_s << u"R001"_s;
}

void tst_Design::firstNumText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The leading :: is needed because the slot of the same name hides the free function inside
    // the class.
    QCOMPARE(::firstNumText(text), expected);
}

PELVO_TEST_GUILESS_MAIN(tst_Design)
#include "tst_design.moc"
