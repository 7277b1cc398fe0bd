/*
 * Reads decimal text, computes with it and compares what comes back against tables of exact texts,
 * using Qt Test. A `_data` slot fills rows; its partner slot runs once per row, turns the texts
 * into numbers through `Decimal::strict`, applies one operation and checks the outcome. Results
 * are mostly compared through `toString()`, because that shows trailing zeros, while `==` treats
 * 1.50 and 1.5 as the same number. The limits behind many rows are 38 significant digits and a
 * power of ten from -128 to 127; a result that cannot be held within them becomes a separate
 * out-of-range state. The tests share no mutable state, so they do not depend on their order.
 */
#include "Core/Decimal.h"
#include "tests/TestMain.h"

#include <QSet>
#include <QTest>

#include <limits>

namespace {

// For literals written in this file: a text the reader refuses ends the whole run through qFatal
// instead of failing one check, so a mistyped literal cannot pass as a number.
Decimal dec(const char *text)
{
    // This takes the Latin-1 overload, while most tables hand over a QString and so take the
    // UTF-16 one.
    const auto d = Decimal::strict(QLatin1StringView(text));
    if (!d)
        qFatal("not a decimal in the test table: %s", text);
    return *d;
}

} // namespace

// Qt Test pairs slots by name: `toLong` gets its rows from `toLong_data`, so renaming one means
// renaming the other. A slot without such a partner runs once.
class tst_Decimal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void strictAccepts_data();
    void strictAccepts();
    void strictRefuses_data();
    void strictRefuses();
    void strictBeyondPrecision_data();
    void strictBeyondPrecision();
    void strictLatin1MatchesUtf16_data();
    void strictLatin1MatchesUtf16();

    void toLong_data();
    void toLong();
    void scale_data();
    void scale();
    void normalized_data();
    void normalized();
    void rounded_data();
    void rounded();

    void arithmetic_data();
    void arithmetic();
    void divisionByZeroIsZero();
    void sumsOfCentsStayExact();
    void rangeEdges_data();
    void rangeEdges();
    void outOfRangeIsNoNumber();

    void comparison_data();
    void comparison();
    void hashFollowsEquality();
    void fromLongAndParts();
};

// ---- reading --------------------------------------------------------------

void tst_Decimal::strictAccepts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain"); // toString() of what was read

    QTest::newRow("integer") << "12" << "12";
    QTest::newRow("negative") << "-12" << "-12";
    QTest::newRow("plus sign") << "+12" << "12";
    QTest::newRow("plus seven") << "+7" << "7";
    // The written scale belongs to the number: 12.50 is held as 1250 with exponent -2, so the last
    // zero is printed again.
    QTest::newRow("trailing zero kept") << "12.50" << "12.50";
    QTest::newRow("negative half, zero kept") << "-0.50" << "-0.50";
    QTest::newRow("leading point") << ".5" << "0.5";
    QTest::newRow("trailing point") << "5." << "5";
    QTest::newRow("negative leading point") << "-.5" << "-0.5";
    QTest::newRow("exponent") << "1e3" << "1000";
    QTest::newRow("negative exponent") << "2.5E-2" << "0.025";
    QTest::newRow("signed exponent") << "1E+05" << "100000";
    QTest::newRow("leading zeros") << "007.10" << "7.10";
    QTest::newRow("zero with scale") << "0.00" << "0.00";
    // Zero carries no sign, so the minus is gone when the value is printed.
    QTest::newRow("negative zero") << "-0" << "0";
    QTest::newRow("small") << "0.000123" << "0.000123";
    QTest::newRow("38 digits") << "12345678901234567890123456789012345678"
                               << "12345678901234567890123456789012345678";
    QTest::newRow("38 digit fraction") << "0.12345678901234567890123456789012345678"
                                       << "0.12345678901234567890123456789012345678";
    // Exponents up to 127 can be held directly; printing writes the power of ten out as zeros and
    // does not use an exponent form.
    QTest::newRow("large exponent") << "1e100"
                                    << "1" + QString(100, u'0');
    // Leading zeros in an exponent do not count against it, however many there are: this one is
    // simply 2, giving 100.
    QTest::newRow("long exponent digits") << "1e0000000000000000000000002" << "100";
    // The text "0." is a marker, not something toString() is expected to return. Zero survives an
    // exponent of -500, but the row leaves open which scale it ends up with.
    QTest::newRow("zero far below the step") << "0e-500" << "0.";
}

void tst_Decimal::strictAccepts()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    const auto d = Decimal::strict(text);
    // QVERIFY2 returns from the slot when it fails, so the lines below dereference a value that is
    // there.
    QVERIFY2(d.has_value(), qPrintable(text));
    if (plain == u"0.")
        QVERIFY(d->isZero());
    else
        QCOMPARE(d->toString(), plain);
}

void tst_Decimal::strictRefuses_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("plus alone") << "+";
    QTest::newRow("minus alone") << "-";
    QTest::newRow("point alone") << ".";
    QTest::newRow("minus point") << "-.";
    QTest::newRow("grouping comma") << "1,000";
    QTest::newRow("space inside") << "1 000";
    QTest::newRow("leading space") << " 12";
    QTest::newRow("trailing space") << "12 ";
    QTest::newRow("two points") << "1.2.3";
    QTest::newRow("exponent without mantissa") << "e5";
    QTest::newRow("exponent without digits") << "1e";
    QTest::newRow("exponent sign alone") << "1e+";
    QTest::newRow("two signs") << "--1";
    QTest::newRow("plus minus") << "+-1";
    QTest::newRow("letter") << "12a";
    // These are digits to Unicode, but only ASCII 0 to 9 may be read as digits; a reader built on
    // a general Unicode digit test would let this row and the next one through.
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661\u0662");
    QTest::newRow("fullwidth digit") << QString::fromUtf8("\uFF11");
    QTest::newRow("infinity") << "inf";
    QTest::newRow("nan") << "NaN";
    QTest::newRow("hex") << "0x10";
    QTest::newRow("exponent point") << "1e2.5";
    QTest::newRow("trailing newline") << "12\n";
    // The explicit length of 2 keeps the NUL in the string. Built from a plain C string, the text
    // would end before it and the row would test a valid "1".
    QTest::newRow("embedded nul") << QStringView(u"1\u0000", 2).toString();
    // The largest value is 38 nines times 10^127, just under 1e165, so this and the next row lie
    // beyond it on either side of zero.
    QTest::newRow("beyond range") << "1e200";
    QTest::newRow("beyond range negative") << "-9.9e170";
    // Below the smallest step, or more digits than the type holds: refused as a
    // value beyond the range is, never read as zero or rounded.
    QTest::newRow("below the step") << "1e-500";
    QTest::newRow("far below the step") << "77e-999";
    // This is 15 times 10^-129, whose last digit lies one place below the smallest step of
    // 10^-128.
    QTest::newRow("between steps") << "1.5e-128";
    // The size is well within range here; the refusal comes from non-zero digits after the 38th.
    QTest::newRow("48 digits") << "123456789012345678901234567890123456789012345678";
}

void tst_Decimal::strictRefuses()
{
    QFETCH(QString, text);
    QVERIFY2(!Decimal::strict(text).has_value(), qPrintable(text));
}

void tst_Decimal::strictBeyondPrecision_data()
{
    // Beyond 38 significant digits only zeros are taken: any other digit there
    // would be rounded away, and a read value is never rounded.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain"); // empty: refused

    QTest::newRow("39 digits") << "123456789012345678901234567890123456781" << "";
    QTest::newRow("39 digits, a half") << "123456789012345678901234567890123456785" << "";
    QTest::newRow("a half with more after it") << "1234567890123456789012345678901234567850001" << "";
    // Rounding would turn this into 1, a shorter number that looks exact, so the row shows that no
    // carry is made while reading.
    QTest::newRow("a digit that would carry") << "0.999999999999999999999999999999999999999" << "";
    // Surplus zeros are dropped from the end until 38 digits remain, here the 1 and 37 zeros. The
    // value is unchanged, but the scale is shorter than written.
    QTest::newRow("trailing zeros beyond 38") << "1.000000000000000000000000000000000000000000"
                                              << "1.0000000000000000000000000000000000000";
    // The first 38 digits fill the mantissa and the five zeros after them become exponent 5, which
    // toString() writes out again.
    QTest::newRow("integer zeros beyond 38") << "1234567890123456789012345678901234567800000"
                                             << "1234567890123456789012345678901234567800000";
}

void tst_Decimal::strictBeyondPrecision()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    const auto d = Decimal::strict(text);
    // One comparison covers both kinds of row: an empty `plain` demands a refusal, any other text
    // demands a value.
    QCOMPARE(d.has_value(), !plain.isEmpty());
    if (d)
        QCOMPARE(d->toString(), plain);
}

void tst_Decimal::strictLatin1MatchesUtf16_data()
{
    // The long rows lie around the limits of 64-bit integers: 999999999999999999 fits a qint64,
    // 9999999999999999999 does not, and leading zeros make a text long without making its value
    // large.
    QTest::addColumn<QByteArray>("text");
    // The Latin-1 reader takes short plain decimals in a pass of its own: each row
    // must read as the general reader reads it, the same digits and exponent.
    for (const char *t :
         {"12.50", "-0.001", "1e-3", "", "1 2", "+.5e+1", "0", "-0", "+0", "-0.00", "0.000", "000123", "0012.3400",
          "1.", ".5", "-.5", "+5", "450", "-12.50", "999999999999999999", "-999999999999999999",
          "9999999999999999999", "123456789012345678.9", "1234567890.12345678", "-1234567890.12345678",
          "12345678901234567890", "0.000000000000000001", "0.0000000000000000001", "00000000000000000001",
          "000000000000000000001", "1..2", "1.2.3", "-", "+", ".", "-.", "+.", "1-", "--1", "+-1", "1e", "1E5",
          "2.5e-2", " 1", "1 ", "1,5", "0x10", "١"}) {
        // The row is named after its text, so the empty text needs a name of its own. The Arabic
        // digit arrives here as two UTF-8 bytes, both above 0x7F, which Latin-1 reads as two
        // separate characters.
        QTest::newRow(*t ? t : "nothing") << QByteArray(t);
    }
    // In Latin-1 the byte 0xB9 is a superscript one, a character that resembles a digit but must
    // not be read as one.
    QTest::newRow("a byte above 0x7F") << QByteArray("1\xB9");
}

void tst_Decimal::strictLatin1MatchesUtf16()
{
    QFETCH(QByteArray, text);
    const auto a = Decimal::strict(QLatin1StringView(text));
    const auto b = Decimal::strict(QString::fromLatin1(text));
    QCOMPARE(a.has_value(), b.has_value());
    if (text == "1\xB9")
        QVERIFY(!a); // a byte above 0x7F is no digit
    // Both readers have refused by now, since has_value() matched, and there is nothing left to
    // compare or dereference.
    if (!a)
        return;
    QCOMPARE(a->toString(), b->toString());
    // Equal text is not enough: 1e3 and 1000 both print as 1000 but may differ in exponent and
    // mantissa. Comparing the parts catches a reader that arrives at the same value by another
    // split.
    QCOMPARE(a->exponent(), b->exponent());
    QVERIFY(a->mantissa() == b->mantissa());
    QCOMPARE(a->isNegative(), b->isNegative());
    QCOMPARE(a->signum(), b->signum());
}

// ---- views ----------------------------------------------------------------

void tst_Decimal::toLong_data()
{
    // The conversion drops the fraction toward zero and clamps to the qint64 limits instead of
    // wrapping around.
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("expected");

    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();
    QTest::newRow("truncates") << "2.9" << qint64(2);
    QTest::newRow("truncates toward zero") << "-2.9" << qint64(-2);
    QTest::newRow("small negative") << "-0.5" << qint64(0);
    QTest::newRow("scaled") << "12.50" << qint64(12);
    QTest::newRow("exponent") << "15e2" << qint64(1500);
    QTest::newRow("largest") << "9223372036854775807" << max;
    QTest::newRow("one beyond largest") << "9223372036854775808" << max;
    // The limits are not symmetric: the magnitude 9223372036854775808 is clamped when positive but
    // is exact when negative, so the sign has to be known before clamping.
    QTest::newRow("smallest") << "-9223372036854775808" << min;
    QTest::newRow("one beyond smallest") << "-9223372036854775809" << min;
    QTest::newRow("1e30") << "1e30" << max;
    QTest::newRow("-1e30") << "-1e30" << min;
    // Dropping .9 leaves exactly the largest qint64, so the fraction must not push the value over
    // the limit or round it up.
    QTest::newRow("largest with fraction") << "9223372036854775807.9" << max;
    QTest::newRow("tiny") << "1e-100" << qint64(0);
    QTest::newRow("zero") << "0.000" << qint64(0);
}

void tst_Decimal::toLong()
{
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    // The optional is dereferenced unchecked here and in the tests below, so a row added to these
    // tables must hold text that strict() accepts.
    QCOMPARE(Decimal::strict(text)->toLong(), expected);
}

void tst_Decimal::scale_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    // Scale means the decimal places the value needs, not those written: 1.50 is held with
    // exponent -2 but needs one place. It does not go below zero, so 100 gives 0 and not -2.
    QTest::newRow("1.50") << "1.50" << 1;
    QTest::newRow("100") << "100" << 0;
    QTest::newRow("0.125") << "0.125" << 3;
    QTest::newRow("-2.0") << "-2.0" << 0;
    QTest::newRow("1e3") << "1e3" << 0;
    QTest::newRow("2.5E-2") << "2.5E-2" << 3;
    QTest::newRow("0.000") << "0.000" << 0;
}

void tst_Decimal::scale()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(Decimal::strict(text)->scale(), expected);
}

void tst_Decimal::normalized_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");

    QTest::newRow("trailing zeros") << "1.500" << "1.5";
    // Zeros in front of the decimal point are part of the printed number, so 1500 looks the same
    // whether or not the mantissa was shortened to 15.
    QTest::newRow("integer zeros stay digits") << "1500" << "1500";
    QTest::newRow("fraction all zeros") << "7.00" << "7";
    QTest::newRow("zero") << "-0.000" << "0";
    QTest::newRow("negative") << "-0.50" << "-0.5";
}

void tst_Decimal::normalized()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    const Decimal d = *Decimal::strict(text);
    QCOMPARE(d.normalized().toString(), plain);
    // Equality ignores scale, so this proves the value is unchanged, while the text comparison
    // above proves that the zeros went.
    QCOMPARE(d.normalized(), d);
}

void tst_Decimal::rounded_data()
{
    QTest::addColumn<QString>("text");
    // Decimal places to keep; a negative count rounds to tens, hundreds and so on.
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");

    // The modes travel through the table as int, and rounded() casts them back to the enum.
    const int plain = int(Decimal::Rounding::Plain);
    const int down = int(Decimal::Rounding::Down);
    const int up = int(Decimal::Rounding::Up);
    const int even = int(Decimal::Rounding::HalfEven);

    QTest::newRow("plain half up") << "0.005" << 2 << plain << "0.01";
    // Plain rounding sends a half away from zero, so -2.5 becomes -3, not -2.
    QTest::newRow("plain half away, negative") << "-2.5" << 0 << plain << "-3";
    QTest::newRow("plain below half") << "2.449" << 1 << plain << "2.4";
    QTest::newRow("plain 2.5") << "2.5" << 0 << plain << "3";
    QTest::newRow("even 2.5") << "2.5" << 0 << even << "2";
    QTest::newRow("even 3.5") << "3.5" << 0 << even << "4";
    QTest::newRow("even -2.5") << "-2.5" << 0 << even << "-2";
    // The digits after the 5 matter: 2.5000001 is above the half, so the tie rule does not apply
    // and the result is 3 although 2 is even.
    QTest::newRow("even above half") << "2.5000001" << 0 << even << "3";
    QTest::newRow("even 0.125") << "0.125" << 2 << even << "0.12";
    QTest::newRow("down") << "2.99" << 0 << down << "2";
    QTest::newRow("down negative toward zero") << "-2.99" << 0 << down << "-2";
    QTest::newRow("up") << "2.01" << 0 << up << "3";
    QTest::newRow("up negative away from zero") << "-2.01" << 0 << up << "-3";
    QTest::newRow("up exact") << "2.00" << 0 << up << "2";
    // Asking for more places than the number has does not pad it: 1.5 stays 1.5 and does not
    // become 1.50.
    QTest::newRow("already coarser") << "1.5" << 2 << plain << "1.5";
    // Keeping two places leaves 999 and a dropped 5; the carry makes 1000 with exponent -2, and
    // both places stay visible as 10.00.
    QTest::newRow("carry") << "9.995" << 2 << plain << "10.00";
    QTest::newRow("to tens") << "1234" << -1 << plain << "1230";
    QTest::newRow("everything dropped") << "0.0004" << 2 << plain << "0.00";
    // Up moves a full step as soon as anything non-zero is dropped, even when no digit of the
    // number is kept: 0.0004 becomes 0.01.
    QTest::newRow("everything dropped, up") << "0.0004" << 2 << up << "0.01";
    QTest::newRow("small to zero") << "1e-100" << 2 << plain << "0.00";
    // Only zeros are dropped here, so Up adds no step; the result takes the two requested places
    // and loses the minus.
    QTest::newRow("zero takes the places") << "-0.0000" << 2 << up << "0.00";
    QTest::newRow("38 digits") << "1234567890123456789012345678901234567.5" << 0 << plain
                               << "1234567890123456789012345678901234568";
}

void tst_Decimal::rounded()
{
    QFETCH(QString, text);
    QFETCH(int, digits);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    const Decimal r = Decimal::strict(text)->rounded(digits, Decimal::Rounding(mode));
    QCOMPARE(r.toString(), expected);
}

// ---- arithmetic -----------------------------------------------------------

void tst_Decimal::arithmetic_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QChar>("op");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("expected"); // toString() of the result

    // A sum or difference takes the finer scale of its operands, zeros included, which is why 2.5
    // - 2.50 below gives 0.00 and not 0.
    QTest::newRow("add keeps finer scale") << "1.5" << QChar('+') << "2.25" << "3.75";
    QTest::newRow("add cents") << "0.1" << QChar('+') << "0.2" << "0.3";
    QTest::newRow("add to zero scale") << "1.50" << QChar('+') << "0" << "1.50";
    QTest::newRow("sub to negative") << "1.00" << QChar('-') << "2.5" << "-1.50";
    QTest::newRow("sub to zero") << "2.5" << QChar('-') << "2.50" << "0.00";
    QTest::newRow("add opposite signs") << "-7" << QChar('+') << "10" << "3";
    // The sum is 10^38, which has 39 digits but ends in zeros, so one of them moves into the
    // exponent and nothing is lost.
    QTest::newRow("add carries past 38 digits") << "99999999999999999999999999999999999999" << QChar('+')
                                                << "1" << "100000000000000000000000000000000000000";
    // The exact sum lies halfway between 38 nines and 10^38. The last 9 is odd, so half-even goes
    // up to 10^38.
    QTest::newRow("add rounds half even") << "99999999999999999999999999999999999999" << QChar('+')
                                          << "0.5" << "100000000000000000000000000000000000000";
    QTest::newRow("add far apart") << "1" << QChar('+') << "1e-40" << "1.0000000000000000000000000000000000000";
    // The exact difference is 60 nines after the point. Cut to 38 digits it rounds back up to 1,
    // shown with the 37 places that 38 digits allow.
    QTest::newRow("sub far apart rounds back up") << "1" << QChar('-') << "1e-60" << "1.0000000000000000000000000000000000000";
    QTest::newRow("add exact beyond u128 shift") << "1e30" << QChar('+') << "0.001" << "1000000000000000000000000000000.001";
    // The exact result is 37 nines followed by .93, one digit too many, so only the 3 goes.
    // Rounding at the place of the larger operand's last digit would lose the .9 as well and give
    // 1e37 back.
    QTest::newRow("sub just under a power") << "1e37" << QChar('-') << "0.07" << "9999999999999999999999999999999999999.9";
    QTest::newRow("mul money") << "19.99" << QChar('*') << "3" << "59.97";
    // The exponents of the factors add up: 10000 times 18 with exponents -2 and -2 is 180000 with
    // exponent -4, hence four places.
    QTest::newRow("mul vat") << "100.00" << QChar('*') << "0.18" << "18.0000";
    QTest::newRow("mul signs") << "-1.5" << QChar('*') << "-2" << "3.0";
    QTest::newRow("mul by zero") << "-1.5" << QChar('*') << "0" << "0.0";
    // The exact product has 49 digits; the first 38 are kept after rounding and the other 11
    // places print as zeros.
    QTest::newRow("mul wide, rounded") << "12345678901234567890123456789" << QChar('*')
                                       << "98765432109876543210" << "1219326311370217952249657064223746380100000000000";
    // The exact square has 39 digits and ends in 1, so the 1 is dropped and a zero stands in its
    // place.
    QTest::newRow("mul half even on wide") << "11111111111111111111" << QChar('*') << "11111111111111111111"
                                           << "123456790123456790120987654320987654320";
    QTest::newRow("div exact") << "10" << QChar('/') << "4" << "2.5";
    // An exact quotient keeps the dividend's places when the divisor is an integer, so 1.50 / 1 is
    // not shortened to 1.5; places are added when the division needs them, as in 10 / 4.
    QTest::newRow("div keeps scale") << "1.50" << QChar('/') << "1" << "1.50";
    QTest::newRow("div exact integer") << "100" << QChar('/') << "4" << "25";
    QTest::newRow("div by divisor with zeros") << "1.50" << QChar('/') << "10" << "0.15";
    QTest::newRow("div third") << "1" << QChar('/') << "3" << "0.33333333333333333333333333333333333333";
    // A quotient that does not end is rounded at the 38th significant digit, so the last 6 becomes
    // 7. Leading zeros do not count, as the wide divisor row below shows.
    QTest::newRow("div two thirds") << "2" << QChar('/') << "3" << "0.66666666666666666666666666666666666667";
    QTest::newRow("div money by 3") << "100.00" << QChar('/') << "3" << "33.333333333333333333333333333333333333";
    QTest::newRow("div negative") << "-1" << QChar('/') << "8" << "-0.125";
    QTest::newRow("div by vat factor") << "118" << QChar('/') << "1.18" << "100";
    QTest::newRow("div wide divisor") << "1" << QChar('/') << "12345678901234567890123456789"
                                      << "0.000000000000000000000000000081000000729000006633900060368571549354";
    QTest::newRow("div exact large") << "1" << QChar('/') << "0.0000000000000000000000000000000000000064"
                                       << "156250000000000000000000000000000000000";
}

namespace {

// The result of the table's operator between two decimals.
Decimal applied(const Decimal &x, QChar op, const Decimal &y)
{
    switch (op.unicode()) {
    case '+': return x + y;
    case '-': return x - y;
    case '*': return x * y;
    case '/': return x / y;
    }
    // Reached for an operator the switch does not know; the result is then plain zero. A new
    // operator needs a case here and in the compound switch of arithmetic().
    return Decimal();
}

} // namespace

void tst_Decimal::arithmetic()
{
    QFETCH(QString, a);
    QFETCH(QChar, op);
    QFETCH(QString, b);
    QFETCH(QString, expected);
    const Decimal x = *Decimal::strict(a);
    const Decimal y = *Decimal::strict(b);
    const Decimal r = applied(x, op, y);
    QCOMPARE(r.toString(), expected);
    // The compound forms agree with the plain ones.
    Decimal c = x;
    switch (op.unicode()) {
    case '+': c += y; break;
    case '-': c -= y; break;
    case '*': c *= y; break;
    case '/': c /= y; break;
    }
    // This checks the value alone, since equality ignores scale; the scale is checked on the plain
    // result above.
    QCOMPARE(c, r);
}

void tst_Decimal::divisionByZeroIsZero()
{
    // A zero divisor gives an ordinary zero, not the out-of-range state, and 0 / 0 does the same.
    QVERIFY((dec("5") / dec("0")).isZero());
    QVERIFY((dec("0") / dec("0.00")).isZero());
}

void tst_Decimal::sumsOfCentsStayExact()
{
    Decimal total;
    for (int i = 0; i < 1000; ++i)
        total += dec("0.01");
    // The text shows that the scale of the cents survives a thousand additions, and the next line
    // that the value is exactly 10.
    QCOMPARE(total.toString(), QStringLiteral("10.00"));
    QCOMPARE(total, dec("10"));
    Decimal third = dec("1") / dec("3");
    // A third was rounded to 38 threes; times 3 that is 38 nines, which fit exactly, so the
    // product is not rounded back up to 1.
    QCOMPARE(third * dec("3"), dec("0.99999999999999999999999999999999999999"));
}

void tst_Decimal::rangeEdges_data()
{
    // Results the type cannot hold are out of range: never the largest value,
    // never zero, never the nearest step.
    QTest::addColumn<QString>("a");
    QTest::addColumn<QChar>("op");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("expected"); // toString(); empty: out of range

    const QString huge = QString(38, u'9') + u"e127"; // the largest value
    QTest::newRow("sum beyond the largest") << huge << QChar('+') << huge << "";
    // The sum is 10^165. With exponent 127 it would need a 39-digit mantissa, and with 38 digits
    // an exponent of 128, so it misses by one place.
    QTest::newRow("sum a step beyond") << huge << QChar('+') << "1e127" << "";
    QTest::newRow("difference beyond the smallest") << "-" + huge << QChar('-') << huge << "";
    QTest::newRow("product beyond the largest") << huge << QChar('*') << huge << "";
    QTest::newRow("negative product beyond") << "-" + huge << QChar('*') << huge << "";
    QTest::newRow("quotient beyond the largest") << huge << QChar('/') << "0.5" << "";
    QTest::newRow("product below the step") << "1e-128" << QChar('*') << "0.1" << "";
    // The product is 0.6 of the smallest step. Rounding to the nearest step would give 1e-128, so
    // this row tells refusing apart from rounding.
    QTest::newRow("product between steps") << "1e-128" << QChar('*') << "0.6" << "";
    QTest::newRow("product of small values") << "1e-100" << QChar('*') << "1e-100" << "";
    QTest::newRow("quotient below the step") << "1e-128" << QChar('/') << "1e10" << "";
    // The quotient starts at 10^-121, leaving eight places down to 10^-128. The threes do not end
    // there, and a result with fewer than its 38 digits is refused rather than shortened.
    QTest::newRow("quotient cut by the step") << "1e-120" << QChar('/') << "3" << "";
    // In range, however near its edges.
    QTest::newRow("largest less a step") << huge << QChar('-') << "1e127"
                                         << QString(37, u'9') + u'8' + QString(127, u'0');
    // 1e129 is above the exponent limit of 127 but is held as 100 with exponent 127, so the sum is
    // 200 with exponent 127.
    QTest::newRow("sum into the mantissa's zeros") << "1e129" << QChar('+') << "1e129" << "2" + QString(129, u'0');
    QTest::newRow("product on the step") << "1e-100" << QChar('*') << "1e-28" << "0." + QString(127, u'0') + u'1';
    // 1000e-130 equals 10e-128: two zeros of the mantissa are given up to bring the exponent back
    // into range, and the remaining one shows in the text.
    QTest::newRow("exact product over zeros") << "1000e-130" << QChar('*') << "1" << "0." + QString(126, u'0') + u"10";
    QTest::newRow("sum of steps") << "1e-128" << QChar('+') << "1e-128" << "0." + QString(127, u'0') + u'2';
}

void tst_Decimal::rangeEdges()
{
    QFETCH(QString, a);
    QFETCH(QChar, op);
    QFETCH(QString, b);
    QFETCH(QString, expected);
    const Decimal x = *Decimal::strict(a);
    const Decimal y = *Decimal::strict(b);
    const Decimal r = applied(x, op, y);
    QCOMPARE(r.isOutOfRange(), expected.isEmpty());
    // An out-of-range number prints as empty text, which is what such rows expect, so this line
    // agrees with the one above.
    QCOMPARE(r.toString(), expected);
}

void tst_Decimal::outOfRangeIsNoNumber()
{
    const Decimal huge = *Decimal::strict(QString(QString(38, u'9') + u"e127"));
    const Decimal lost = huge + huge;
    QVERIFY(lost.isOutOfRange());
    // It stays out of range through whatever follows, however small the rest.
    QVERIFY((lost - huge).isOutOfRange());
    // Zero does not absorb the lost value: a product with it stays out of range on either side.
    QVERIFY((lost * Decimal(0)).isOutOfRange());
    QVERIFY((Decimal(0) * lost).isOutOfRange());
    QVERIFY((lost / dec("1e100")).isOutOfRange());
    QVERIFY((Decimal(1) / lost).isOutOfRange());
    QVERIFY((-lost).isOutOfRange());
    QVERIFY(lost.abs().isOutOfRange());
    QVERIFY(lost.rounded(2).isOutOfRange());
    QVERIFY(lost.normalized().isOutOfRange());
    Decimal sum;
    // The second step brings in the lost value, and neither of the negative terms after it can
    // make the sum a number again.
    for (const Decimal &v : {Decimal(5), lost, -huge, Decimal(-5)})
        sum += v;
    QVERIFY(sum.isOutOfRange());
    // And it reads as no number.
    QVERIFY(!lost.isZero());
    QVERIFY(!lost.isNegative());
    QCOMPARE(lost.toString(), QString());
    // This gives 0, unlike a merely large number such as 1e30, which clamps to the qint64 limit.
    QCOMPARE(lost.toLong(), qint64(0));
    // Out-of-range values are equal to each other whichever operation produced them, and their
    // hashes must therefore agree too.
    QCOMPARE(lost, huge * huge);
    QVERIFY(lost != Decimal(0));
    QVERIFY(lost > huge);
    // The state has no sign: negated, it still sorts above the largest value and does not move
    // below the smallest.
    QVERIFY(-lost > huge);
    QCOMPARE(qHash(lost, 7), qHash(huge * huge, 7));
    // Rounded past the range is out of it too; rounded within, never.
    QVERIFY(dec("1").rounded(-200, Decimal::Rounding::Up).isOutOfRange());
    QCOMPARE(dec("1e130").rounded(2).toString(), "1" + QString(130, u'0'));
    // The exponent stops at 127, so the other three powers of ten stay in the mantissa: 1000 with
    // exponent 127.
    QCOMPARE(dec("1e130").exponent(), 127);
}

// ---- comparison -----------------------------------------------------------

void tst_Decimal::comparison_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");

    QTest::newRow("scale does not matter") << "1.50" << "1.5" << 0;
    QTest::newRow("negative zero") << "-0" << "0.00" << 0;
    QTest::newRow("exponent form") << "1e3" << "1000.0" << 0;
    QTest::newRow("less") << "1.49" << "1.5" << -1;
    QTest::newRow("greater") << "10" << "9.999" << 1;
    QTest::newRow("negatives") << "-10" << "-9.999" << -1;
    QTest::newRow("sign first") << "-1000" << "0.001" << -1;
    QTest::newRow("zero and negative") << "0" << "-0.001" << 1;
    // These lie 200 powers of ten apart, too far to bring to a common exponent within 38 digits,
    // so the order must come from their magnitude.
    QTest::newRow("far apart") << "1e-100" << "1e100" << -1;
    // The operands are 12345 and 12346 with different exponents; they agree in their first four
    // digits, so the digits must be aligned before they are compared.
    QTest::newRow("same leading digit") << "12345" << "1.2346e4" << -1;
}

void tst_Decimal::comparison()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    const Decimal x = *Decimal::strict(a);
    const Decimal y = *Decimal::strict(b);
    const auto c = x <=> y;
    // The ordering is reduced to -1, 0 or 1 to compare with the table; the swapped operands below
    // must give the opposite sign.
    QCOMPARE(c < 0 ? -1 : (c > 0 ? 1 : 0), order);
    const auto r = y <=> x;
    QCOMPARE(r < 0 ? -1 : (r > 0 ? 1 : 0), -order);
    QCOMPARE(x == y, order == 0);
    QCOMPARE(x != y, order != 0);
}

void tst_Decimal::hashFollowsEquality()
{
    const QList<QList<const char *>> classes = {
        {"1.5", "1.50", "1.500", "15e-1", "0.15e1"},
        {"0", "-0", "0.00", "0e10"},
        {"1000", "1e3", "1000.000", "0.1e4"},
        {"-2", "-2.0"},
    };
    // Both sides use the same seed, as hashes are comparable only under one seed. Hashing the raw
    // mantissa and exponent would fail here, since 1.5 and 1.50 differ in both.
    for (const auto &cls : classes)
        for (const char *t : cls)
            QCOMPARE(qHash(dec(t), 7), qHash(dec(cls.first()), 7));
    QSet<Decimal> set;
    for (const auto &cls : classes)
        for (const char *t : cls)
            set.insert(dec(t));
    // All texts of a class must collapse into one entry: 15 insertions leave 4 elements.
    QCOMPARE(set.size(), classes.size());
    QVERIFY(set.contains(dec("1.5000")));
    QVERIFY(!set.contains(dec("2")));
}

void tst_Decimal::fromLongAndParts()
{
    const qint64 min = std::numeric_limits<qint64>::min();
    // The smallest qint64 has no positive counterpart in that type, so its magnitude cannot be
    // formed by negating it as a qint64.
    QCOMPARE(Decimal(min).toString(), QStringLiteral("-9223372036854775808"));
    QCOMPARE(Decimal(min).toLong(), min);
    QCOMPARE(Decimal(42).toString(), QStringLiteral("42"));
    QCOMPARE(Decimal(-7), dec("-7.0"));
    // The parts are the negative flag, the mantissa and the power of ten: 150 times 10^-2,
    // negated, with the zero kept.
    QCOMPARE(Decimal::fromParts(true, 150, -2).toString(), QStringLiteral("-1.50"));
    // What cannot be held exactly is out of range, as a result is.
    QVERIFY(Decimal::fromParts(false, 1, 300).isOutOfRange());
    QVERIFY(Decimal::fromParts(false, 5, -300).isOutOfRange());
    // A zero mantissa stays zero whatever the exponent, where 5 with the same exponent is out of
    // range.
    QVERIFY(Decimal::fromParts(false, 0, -300).isZero());
    const unsigned __int128 e19 = 10000000000000000000ull;
    const unsigned __int128 wide = static_cast<unsigned __int128>(3) << 127; // about 5.1e38, its last digit 4
    QVERIFY(Decimal::fromParts(false, wide, 0).isOutOfRange());
    // A mantissa beyond 38 digits that ends in a zero loses only the zero.
    const Decimal w = Decimal::fromParts(false, 2 * e19 * e19, 0);
    // 2 times 10^38 has 39 digits, so it is held as 2 times 10^37 with exponent 1.
    QCOMPARE(w.exponent(), 1);
    QCOMPARE(w.toString(), "2" + QString(38, u'0'));
    QCOMPARE(Decimal().toString(), QStringLiteral("0"));
    // Negating zero must not leave a sign behind.
    QCOMPARE((-dec("0")).isNegative(), false);
    QCOMPARE(dec("-3.5").abs(), dec("3.5"));
    QCOMPARE(dec("-3.5").signum(), -1);
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
PELVO_TEST_GUILESS_MAIN(tst_Decimal)
#include "tst_decimal.moc"
