/*
 * Pins down the text helpers: the blank test, trimming at either end, strict integer parsing and
 * grouping by key. Most tests are tables, where a _data slot adds rows and the slot of the same
 * name runs once for each row. Trimming is judged by whole user-perceived characters and not by
 * UTF-16 units, which is why combining marks and emoji turn up in the rows.
 */
#include "Core/Text.h"
#include "tests/TestMain.h"

#include <QTest>

#include <map>
#include <vector>

class tst_Text : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this slot with isBlank() by the _data suffix, so the two names must change
    // together.
    void isBlank_data();
    void isBlank();
    void trimEnd_data();
    void trimEnd();
    void trimStart_data();
    void trimStart();
    void trimWithSeveralCharacters();
    void toIntOrNull_data();
    void toIntOrNull();
    void groupByOrdered();
    void groupByOrderedOtherContainers();
};

void tst_Text::isBlank_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blank");

    QTest::newRow("empty") << QString() << true;
    QTest::newRow("space") << " " << true;
    QTest::newRow("tab and line feed") << "\t\n" << true;
    QTest::newRow("no-break space") << QStringLiteral("\u00A0") << true;
    QTest::newRow("crlf, vertical tab, form feed") << "\r\n\v\f" << true;
    QTest::newRow("next line") << QStringLiteral("\u0085") << true;
    QTest::newRow("ideographic, em, line and paragraph separators")
        << QStringLiteral("\u3000\u2003\u2028\u2029\u202F\u205F") << true;
    // The mark joins the space into one character that still counts as blank. Trimming differs:
    // there a slash with a mark is no longer a slash.
    QTest::newRow("space carrying a combining mark") << QStringLiteral(" \u0301") << true;
    QTest::newRow("letter between spaces") << " a " << false;
    QTest::newRow("zero width space is no white space") << QStringLiteral("\u200B") << false;
    QTest::newRow("left-to-right mark") << QStringLiteral("\u200E") << false;
    QTest::newRow("hebrew letter") << QStringLiteral(" \u05D0") << false;
    // The length is given because a plain literal would end at the nul, and the row would then
    // test empty text, which is blank.
    QTest::newRow("nul") << QStringView(u"\0", 1).toString() << false;
}

void tst_Text::isBlank()
{
    QFETCH(QString, text);
    QFETCH(bool, blank);
    // The leading :: is needed, since inside the class the plain name means the test slot.
    QCOMPARE(::isBlank(text), blank);
}

void tst_Text::trimEnd_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("expected");

    QTest::newRow("double slash") << "base//" << "/" << "base";
    QTest::newRow("nothing to trim") << "https://x.example/api" << "/" << "https://x.example/api";
    QTest::newRow("inner slashes stay") << "https://x.example/" << "/" << "https://x.example";
    QTest::newRow("all of it") << "///" << "/" << "";
    QTest::newRow("empty") << "" << "/" << "";
    // The slash and the mark form one character, which is not equal to "/", so nothing is trimmed.
    QTest::newRow("combining mark makes another character") << QStringLiteral("a/\u0301") << "/"
                                                            << QStringLiteral("a/\u0301");
    // The text ends in two characters that both equal the one to trim, the first written as e plus
    // a mark and the second as a single code point. Both go, which leaves "caf".
    QTest::newRow("precomposed equals decomposed") << QStringLiteral("cafe\u0301\u00E9") << QStringLiteral("\u00E9")
                                                   << "caf";
    QTest::newRow("emoji with skin tone is one character")
        << QStringLiteral("ok\U0001F44D\U0001F3FD") << QStringLiteral("\U0001F44D\U0001F3FD") << "ok";
}

void tst_Text::trimEnd()
{
    QFETCH(QString, text);
    QFETCH(QString, character);
    QFETCH(QString, expected);
    QCOMPARE(::trimEnd(text, {character}), expected);
    // The second overload takes one UTF-16 unit, so a row takes part only if its character fits in
    // one. The emoji needs four and is checked through the list alone.
    if (character.size() == 1)
        QCOMPARE(::trimEnd(text, character[0]), expected);
}

void tst_Text::trimStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("expected");

    QTest::newRow("leading zeros") << "0012" << "0" << "12";
    QTest::newRow("all zeros") << "000" << "0" << "";
    QTest::newRow("inner zeros stay") << "0102" << "0" << "102";
    QTest::newRow("no zeros") << "12" << "0" << "12";
    QTest::newRow("empty") << "" << "0" << "";
    // The first zero goes. The second carries the mark, is another character and stops the
    // trimming.
    QTest::newRow("zero with combining mark stops") << QStringLiteral("00\u0301") << "0"
                                                    << QStringLiteral("0\u0301");
    // The escape takes exactly four hex digits, so the literal is U+0660 followed by an ordinary
    // 0. The first character does not match, and the 0 behind it is never reached.
    QTest::newRow("arabic-indic zero is another character") << QStringLiteral("\u06600") << "0"
                                                           << QStringLiteral("\u06600");
}

void tst_Text::trimStart()
{
    QFETCH(QString, text);
    QFETCH(QString, character);
    QFETCH(QString, expected);
    QCOMPARE(::trimStart(text, {character}), expected);
    if (character.size() == 1)
        QCOMPARE(::trimStart(text, character[0]), expected);
}

void tst_Text::trimWithSeveralCharacters()
{
    // The characters act as a set in any order: space, slash, space and slash are dropped in turn
    // until "h" stops it.
    QCOMPARE(::trimEnd(u"path/ / ", {u"/", u" "}), QStringLiteral("path"));
    QCOMPARE(::trimStart(u"-0-012", {u"0", u"-"}), QStringLiteral("12"));
    // An empty set matches nothing, so the text comes back whole.
    QCOMPARE(::trimEnd(u"abc", {}), QStringLiteral("abc"));
}

void tst_Text::toIntOrNull_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("value");

    QTest::newRow("plain") << "42" << true << qint64(42);
    // One leading sign is accepted, plus as well as minus.
    QTest::newRow("plus") << "+42" << true << qint64(42);
    QTest::newRow("minus zero") << "-0" << true << qint64(0);
    QTest::newRow("negative") << "-17" << true << qint64(-17);
    QTest::newRow("leading zeros") << "007" << true << qint64(7);
    QTest::newRow("largest") << "9223372036854775807" << true << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest") << "-9223372036854775808" << true << std::numeric_limits<qint64>::min();
    // One past the largest value gives no result instead of wrapping or clamping. In the rows that
    // are not valid the last column is a filler that the test does not compare.
    QTest::newRow("2^63") << "9223372036854775808" << false << qint64(0);
    QTest::newRow("below smallest") << "-9223372036854775809" << false << qint64(0);
    QTest::newRow("very long") << "123456789012345678901234567890" << false << qint64(0);
    // The whole text must be the number: spaces around it, a fraction or an exponent make it
    // invalid.
    QTest::newRow("leading space") << " 42" << false << qint64(0);
    QTest::newRow("trailing space") << "42 " << false << qint64(0);
    QTest::newRow("fraction") << "4.0" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("sign alone") << "-" << false << qint64(0);
    QTest::newRow("two signs") << "+-4" << false << qint64(0);
    QTest::newRow("exponent") << "1e3" << false << qint64(0);
    // Only ASCII digits count, although Unicode calls these decimal digits too.
    QTest::newRow("arabic-indic digits") << QStringLiteral("\u0664\u0662") << false << qint64(0);
}

void tst_Text::toIntOrNull()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, value);
    const auto r = ::toIntOrNull(text);
    // QCOMPARE leaves the function when it fails, so the value below is not read from an empty
    // result.
    QCOMPARE(r.has_value(), valid);
    if (valid)
        QCOMPARE(*r, value);
}

namespace {
// QCOMPARE needs the equality operator to compare whole lists of rows.
struct KeyedRow
{
    QString key;
    int n;
    friend bool operator==(const KeyedRow &, const KeyedRow &) = default;
};
} // namespace

void tst_Text::groupByOrdered()
{
    // Groups come in the order in which their key is first seen, here b, a, c, and not sorted.
    // Rows with the same key need not be adjacent: the two b rows are joined and keep their order,
    // 1 before 3.
    const QList<KeyedRow> rows = {{"b", 1}, {"a", 2}, {"b", 3}, {"c", 4}};
    const auto groups = ::groupByOrdered(rows, &KeyedRow::key);
    QCOMPARE(groups.size(), 3);
    QCOMPARE(groups[0].key, QStringLiteral("b"));
    QCOMPARE(groups[0].values, (QList<KeyedRow>{{"b", 1}, {"b", 3}}));
    QCOMPARE(groups[1].key, QStringLiteral("a"));
    QCOMPARE(groups[1].values, (QList<KeyedRow>{{"a", 2}}));
    QCOMPARE(groups[2].key, QStringLiteral("c"));
    QCOMPARE(groups[2].values, (QList<KeyedRow>{{"c", 4}}));

    QVERIFY(::groupByOrdered(QList<KeyedRow>(), &KeyedRow::key).isEmpty());
}

void tst_Text::groupByOrderedOtherContainers()
{
    // Any range and any callable key: integers by their parity, from a std::vector.
    const std::vector<int> numbers = {5, 2, 7, 4, 9};
    // 5 opens the group for key 1 and 2 the group for key 0, so the odd numbers come first. The
    // values are gathered in a QList, although the input is a std::vector.
    const auto groups = ::groupByOrdered(numbers, [](int n) { return n % 2; });
    QCOMPARE(groups.size(), 2);
    QCOMPARE(groups[0].key, 1);
    QCOMPARE(groups[0].values, (QList<int>{5, 7, 9}));
    QCOMPARE(groups[1].key, 0);
    QCOMPARE(groups[1].values, (QList<int>{2, 4}));
}

PELVO_TEST_GUILESS_MAIN(tst_Text)
#include "tst_text.moc"
