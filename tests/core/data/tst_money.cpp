/*
 * Checks the money, amount, identity number, phone and email helpers through tables of rows, each
 * data slot feeding the test slot of the same name. Amounts enter the tables as text and are
 * parsed by the strict decimal parser, so expected results rest on exact decimal values and not on
 * binary fractions. An absent value, a value of zero and a value out of range are separate cases
 * throughout. Rounding differs between the formatters, so the same input may rightly have two
 * expected texts.
 */
#include "Core/data/Money.h"
#include "tests/TestMain.h"

#include <QTest>

namespace {

// A mistyped number in a table ends the run here. Returned as an empty optional it would pass for
// an absent value, which has expected results of its own.
std::optional<Decimal> dec(const char *text)
{
    const auto d = Decimal::strict(QLatin1StringView(text));
    if (!d)
        qFatal("not a decimal in the test table: %s", text);
    return d;
}

// A sum the decimal cannot hold.
std::optional<Decimal> lost()
{
    // 38 nines followed by 127 zeros; doubling that exceeds the range. The returned optional still
    // holds a value, the out-of-range one, so it must not be confused with the absent case.
    const Decimal huge = *Decimal::strict(QString(QString(38, u'9') + u"e127"));
    return huge + huge;
}

// The left-to-right mark, invisible but part of the string: money texts start with it so that
// sign, symbol and digits keep their order inside a Hebrew line.
const QString LRM = QStringLiteral("\u200E");
const QString OutOfRange = QStringLiteral("הסכום מחוץ לטווח");
const QString Shekel = QStringLiteral("\u20AA");

} // namespace

// Lets test columns and QFETCH carry the optional; the macro has to stand outside the anonymous
// namespace.
Q_DECLARE_METATYPE(std::optional<Decimal>)

class tst_Money : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void currencySymbol_data();
    void currencySymbol();
    void money_data();
    void money();
    void plain_data();
    void plain();
    void fixedDigits_data();
    void fixedDigits();
    void groupThousands_data();
    void groupThousands();
    void agorotSplit_data();
    void agorotSplit();
    void amountText_data();
    void amountText();
    void amountTextFeedsStrict();
    void ilIdCanon_data();
    void ilIdCanon();
    void looksLikePhone_data();
    void looksLikePhone();
    void looksLikeEmail_data();
    void looksLikeEmail();
};

// A code with no symbol comes back as itself plus a space, ready to precede the digits. That rule
// also explains the last rows: "ils" is not recognised in lower case, and an empty code leaves
// just the space.
void tst_Money::currencySymbol_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("symbol");

    QTest::newRow("ILS") << "ILS" << Shekel;
    QTest::newRow("USD") << "USD" << "$";
    QTest::newRow("EUR") << "EUR" << QStringLiteral("\u20AC");
    QTest::newRow("GBP") << "GBP" << QStringLiteral("\u00A3");
    QTest::newRow("other") << "CHF" << "CHF ";
    QTest::newRow("case matters") << "ils" << "ils ";
    QTest::newRow("empty code") << "" << " ";
}

void tst_Money::currencySymbol()
{
    QFETCH(QString, code);
    QFETCH(QString, symbol);
    // The leading :: is needed: inside the class the bare name finds the test slot, which hides
    // the function under test.
    QCOMPARE(::currencySymbol(code), symbol);
}

// The digits column picks the function, 2 for money() and 0 for money0(). Ties round away from
// zero, so 2.5 becomes 3 and -2.5 becomes -3, and the minus goes between the mark and the symbol.
void tst_Money::money_data()
{
    QTest::addColumn<std::optional<Decimal>>("value");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("expected");

    QTest::newRow("grouped with agorot") << dec("1234.5") << "ILS" << 2 << LRM + Shekel + "1,234.50";
    QTest::newRow("absent is zero") << std::optional<Decimal>() << "ILS" << 2 << LRM + Shekel + "0.00";
    QTest::newRow("half away from zero") << dec("2.5") << "ILS" << 0 << LRM + Shekel + "3";
    QTest::newRow("negative half away from zero") << dec("-2.5") << "ILS" << 0 << LRM + "-" + Shekel + "3";
    QTest::newRow("other currency") << dec("1000000") << "CHF" << 2 << LRM + "CHF 1,000,000.00";
    QTest::newRow("half a agora") << dec("0.005") << "ILS" << 2 << LRM + Shekel + "0.01";
    QTest::newRow("minus before symbol") << dec("-1234.567") << "USD" << 2 << LRM + "-$1,234.57";
    // The sign is that of the rounded amount: -0.004 becomes 0.00, which must not be shown as a
    // negative zero.
    QTest::newRow("negative rounding to zero has no minus") << dec("-0.004") << "ILS" << 2
                                                            << LRM + Shekel + "0.00";
    QTest::newRow("exponent form") << dec("1.5e6") << "EUR" << 0 << LRM + QStringLiteral("\u20AC") + "1,500,000";
    QTest::newRow("long fraction") << dec("0.125") << "ILS" << 2 << LRM + Shekel + "0.13";
    // Rounding has to come before grouping: 999.995 becomes 1000.00 and only then gains its comma.
    QTest::newRow("carry into thousands") << dec("999.995") << "ILS" << 2 << LRM + Shekel + "1,000.00";
    QTest::newRow("money0 of absent") << std::optional<Decimal>() << "ILS" << 0 << LRM + Shekel + "0";
    QTest::newRow("out of range") << lost() << "ILS" << 2 << OutOfRange;
    QTest::newRow("money0 out of range") << lost() << "USD" << 0 << OutOfRange;
}

void tst_Money::money()
{
    QFETCH(std::optional<Decimal>, value);
    QFETCH(QString, currency);
    QFETCH(int, digits);
    QFETCH(QString, expected);
    QCOMPARE(digits == 2 ? ::money(value, currency) : ::money0(value, currency), expected);
}

// At most six decimal places, with trailing zeros dropped and ties going to the even digit. Absent
// gives an empty text here, where money() gives zero.
void tst_Money::plain_data()
{
    QTest::addColumn<std::optional<Decimal>>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("absent") << std::optional<Decimal>() << "";
    QTest::newRow("hundred") << dec("100") << "100";
    QTest::newRow("thousand") << dec("1000") << "1,000";
    QTest::newRow("fraction, no padding") << dec("1234.5") << "1,234.5";
    QTest::newRow("zeros dropped") << dec("2.000") << "2";
    QTest::newRow("negative, six places") << dec("-1234567.1234567") << "-1,234,567.123457";
    // A tie at the seventh place: the sixth digit, 6, is already even and stays. Rounding away
    // from zero would give 0.123457.
    QTest::newRow("half to even") << dec("0.1234565") << "0.123456";
    QTest::newRow("zero") << dec("0.00") << "0";
    QTest::newRow("tiny negative is zero") << dec("-0.0000001") << "0";
    QTest::newRow("out of range") << lost() << OutOfRange;
}

void tst_Money::plain()
{
    QFETCH(std::optional<Decimal>, value);
    QFETCH(QString, expected);
    QCOMPARE(::plain(value), expected);
}

// Ties go to the even digit, unlike money(): 0.125 at two places is 0.12 here and 0.13 there. For
// the same reason 1234.5 with no places is 1,234.
void tst_Money::fixedDigits_data()
{
    QTest::addColumn<std::optional<Decimal>>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("expected");

    QTest::newRow("padded") << dec("1234.5") << 2 << "1,234.50";
    QTest::newRow("no fraction") << dec("1234.5") << 0 << "1,234";
    QTest::newRow("half to even") << dec("0.125") << 2 << "0.12";
    QTest::newRow("three places") << dec("7") << 3 << "7.000";
    QTest::newRow("zero") << dec("0") << 2 << "0.00";
    QTest::newRow("out of range") << lost() << 2 << OutOfRange;
}

void tst_Money::fixedDigits()
{
    QFETCH(std::optional<Decimal>, value);
    QFETCH(int, digits);
    QFETCH(QString, expected);
    // The value is dereferenced unchecked, so a row of this table must not hold an absent one.
    QCOMPARE(::fixedDigits(*value, digits), expected);
}

// Groups are counted from the right, and a comma needs a digit before it: three or six digits get
// no leading comma.
void tst_Money::groupThousands_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("expected");

    QTest::newRow("seven") << "1234567" << "1,234,567";
    QTest::newRow("three") << "123" << "123";
    QTest::newRow("four") << "1234" << "1,234";
    QTest::newRow("six") << "123456" << "123,456";
    QTest::newRow("one") << "1" << "1";
    QTest::newRow("empty") << "" << "";
}

void tst_Money::groupThousands()
{
    QFETCH(QString, digits);
    QFETCH(QString, expected);
    QCOMPARE(::groupThousands(digits), expected);
}

// The text is cut around its last point that has digits after it: the head before it, the point
// with its digits, then the tail. When nothing is found the three expected parts are unused.
void tst_Money::agorotSplit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("agorot");
    QTest::addColumn<QString>("tail");

    // The input is real formatter output, so this row also ties the split to the format of
    // money(): the direction mark and symbol stay in the head.
    QTest::newRow("money text") << ::money(dec("1234.5")) << true << LRM + Shekel + "1,234" << ".50" << "";
    QTest::newRow("money0 text") << ::money0(dec("1234.5")) << false << "" << "" << "";
    QTest::newRow("unit after") << "1.5 kg" << true << "1" << ".5" << " kg";
    QTest::newRow("no point") << "1,234" << false << "" << "" << "";
    QTest::newRow("last fraction wins") << "1.5 to 2.25" << true << "1.5 to 2" << ".25" << "";
    // A tail may hold no digit, so the 2 at the end rules out the split at ".5".
    QTest::newRow("digits after the tail") << "1.5 x2" << false << "" << "" << "";
    QTest::newRow("point without digits") << "12." << false << "" << "" << "";
    QTest::newRow("arabic-indic digits are digits") << QStringLiteral("\u0661.\u0665\u0660") << true
                                                    << QStringLiteral("\u0661") << QStringLiteral(".\u0665\u0660") << "";
}

void tst_Money::agorotSplit()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    QFETCH(QString, head);
    QFETCH(QString, agorot);
    QFETCH(QString, tail);
    const auto split = ::agorotSplit(text);
    QCOMPARE(split.has_value(), found);
    if (found) {
        QCOMPARE(split->head, head);
        QCOMPARE(split->agorot, agorot);
        QCOMPARE(split->tail, tail);
        // Joined again, the parts must give the text back, with nothing lost or doubled at the
        // cuts.
        QCOMPARE(split->head + split->agorot + split->tail, text);
    }
}

// A single comma with one or two digits after it is a decimal comma, so "12,5" becomes 12.5. With
// three digits after it, as in "1,234", it is a grouping comma and is dropped, and so are commas
// beside a point or in numbers with several.
void tst_Money::amountText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("grouping with point") << "1,234.56" << "1234.56";
    QTest::newRow("decimal comma, one digit") << "12,5" << "12.5";
    QTest::newRow("decimal comma, two digits") << "12,50" << "12.50";
    QTest::newRow("grouping comma") << "1,234" << "1234";
    QTest::newRow("three digits after comma") << "12,345" << "12345";
    QTest::newRow("two grouping commas") << "1,234,567" << "1234567";
    QTest::newRow("zero comma five") << "0,5" << "0.5";
    QTest::newRow("trimmed") << " 7 " << "7";
    QTest::newRow("trimmed line breaks") << "\n12,5\t" << "12.5";
    QTest::newRow("several commas") << "1,2,3" << "123";
    QTest::newRow("comma last") << "12," << "12";
    // Text that is no part of a number is left in place instead of being cleaned away, so that the
    // strict parser can refuse it.
    QTest::newRow("currency sign stays") << QStringLiteral("\u20AA5") << QStringLiteral("\u20AA5");
    QTest::newRow("inner space stays") << "1 000" << "1 000";
    // Only the digits 0 to 9 make a comma decimal. Here the comma is dropped as grouping and the
    // Arabic-Indic digit stays.
    QTest::newRow("arabic-indic digit after comma is no decimal") << QStringLiteral("1,\u0665")
                                                                 << QStringLiteral("1\u0665");
    QTest::newRow("empty") << "" << "";
    // Pasted from a right-to-left page or chat, an amount carries marks of
    // direction that show nothing: they go, wherever they stand.
    QTest::newRow("direction marks around") << QStringLiteral("\u200F\u200E1,234.50\u200E") << "1234.50";
    QTest::newRow("arabic letter mark and embedding")
        << QStringLiteral("\u061C\u202B12,5\u202C") << "12.5";
    QTest::newRow("isolates and an override") << QStringLiteral("\u20661,234\u2069\u202E") << "1234";
    QTest::newRow("a mark between digits") << QStringLiteral("1\u200E000") << "1000";
    QTest::newRow("a mark beside a blank is trimmed") << QStringLiteral(" \u200E7\u200E ") << "7";
}

void tst_Money::amountText()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(::amountText(typed), expected);
}

// Runs the two steps together: amountText() tidies without judging, and Decimal::strict() decides.
// Since dec() never returns an empty optional, a failed parse cannot compare equal by accident.
void tst_Money::amountTextFeedsStrict()
{
    QCOMPARE(Decimal::strict(::amountText(u"1,234.56")), dec("1234.56"));
    QCOMPARE(Decimal::strict(::amountText(u" 12,5 ")), dec("12.5"));
    QVERIFY(!Decimal::strict(::amountText(u"\u20AA5")));
    QVERIFY(!Decimal::strict(::amountText(u"1 000")));
    QCOMPARE(Decimal::strict(::amountText(u"\u200E1,234.56\u200F")), dec("1234.56"));
}

// Characters other than 0 to 9 are dropped, five to nine digits are padded with zeros to nine, and
// the check digit must fit. The digits are weighted 1, 2, 1, 2 and so on, with the digits of each
// product added up: 123456782 gives 1+4+3+8+5+3+7+7+2 = 40, a multiple of ten, while a final 9
// gives 47.
void tst_Money::ilIdCanon_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("canon"); // empty: nothing

    QTest::newRow("valid") << "123456782" << "123456782";
    QTest::newRow("with dash") << "12345678-2" << "123456782";
    QTest::newRow("with spaces and letters") << "ID 1234 5678 2" << "123456782";
    QTest::newRow("bad check digit") << "123456789" << "";
    QTest::newRow("five digits padded") << "00018" << "000000018";
    // Padding would turn this into the valid number of the row above; it is refused because it has
    // fewer than five digits.
    QTest::newRow("short number padded") << "18" << "";
    QTest::newRow("four digits") << "1234" << "";
    QTest::newRow("ten digits") << "1234567820" << "";
    // Zeros sum to 0 and so satisfy the check digit, which means they need a refusal of their own.
    QTest::newRow("all zeros") << "00000" << "";
    QTest::newRow("nine zeros") << "000000000" << "";
    QTest::newRow("company number") << "51-678901-3" << "516789013";
    QTest::newRow("company number, bad check digit") << "516789014" << "";
    QTest::newRow("arabic-indic digits are dropped") << QStringLiteral("\u0661\u0662\u0663\u0664\u0665") << "";
}

void tst_Money::ilIdCanon()
{
    QFETCH(QString, text);
    QFETCH(QString, canon);
    const auto r = IlId::canon(text);
    // An empty expected text stands for no result at all, not for an empty number.
    QCOMPARE(r.has_value(), !canon.isEmpty());
    if (r)
        QCOMPARE(*r, canon);
}

// Nine digits are the least accepted. Spaces, dashes, parentheses and a plus may stand among them,
// but a letter or an at sign refuses the text, apart from a leading "tel:" in either case.
void tst_Money::looksLikePhone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("phone");

    QTest::newRow("local") << "050-1234567" << true;
    QTest::newRow("tel prefix, country code, spaces") << "tel:+972 50 123 4567" << true;
    QTest::newRow("upper-case prefix") << " TEL:0501234567 " << true;
    QTest::newRow("parentheses") << "(050) 123-4567" << true;
    QTest::newRow("eight digits") << "12345678" << false;
    QTest::newRow("nine digits") << "123456789" << true;
    QTest::newRow("extension") << "050-1234567 ext" << false;
    QTest::newRow("hebrew letter") << QStringLiteral("050-1234567 \u05E9") << false;
    QTest::newRow("at sign") << "0501234567@x" << false;
    // Digits of other scripts count here, while IlId::canon() drops them.
    QTest::newRow("arabic-indic digits") << QStringLiteral("\u0660\u0665\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667")
                                         << true;
    QTest::newRow("empty") << "" << false;
}

void tst_Money::looksLikePhone()
{
    QFETCH(QString, text);
    QFETCH(bool, phone);
    QCOMPARE(::looksLikePhone(text), phone);
}

// After trimming there must be one at sign with something before it, no whitespace inside, and a
// domain with a dot that is neither its first nor its last character.
void tst_Money::looksLikeEmail_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("email");

    QTest::newRow("shortest") << "a@b.c" << true;
    QTest::newRow("spaces around are trimmed") << "  a@b.c \n" << true;
    QTest::newRow("ordinary") << "dana.levi@example.co.il" << true;
    QTest::newRow("hebrew name") << QStringLiteral("\u05D3\u05E0\u05D4@\u05D3\u05D5\u05D2\u05DE\u05D4.\u05D9\u05E9\u05E8\u05D0\u05DC") << true;
    QTest::newRow("trailing dot in name") << "a.@b.c" << true;
    // One well-placed dot is enough: the first dot of ".b.c" does not count, the second does. In
    // ".bc" below there is no second one.
    QTest::newRow("dot first but another inside") << "a@.b.c" << true;
    QTest::newRow("at first") << "@b.c" << false;
    QTest::newRow("two at signs") << "a@b@c.d" << false;
    QTest::newRow("space inside name") << "a b@c.d" << false;
    QTest::newRow("tab inside") << "a\tb@c.d" << false;
    QTest::newRow("no dot after at") << "a@bcd" << false;
    QTest::newRow("only dot first") << "a@.bc" << false;
    QTest::newRow("only dot last") << "a@bc." << false;
    QTest::newRow("domain too short") << "a@.c" << false;
    QTest::newRow("domain of two") << "a@b." << false;
    QTest::newRow("no at") << "abc.de" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << "   " << false;
    // Each emoji is one character but two UTF-16 units, so this domain is three characters long in
    // five units.
    QTest::newRow("scalars, not code units") << QStringLiteral("a@\U0001F600.\U0001F600") << true;
}

void tst_Money::looksLikeEmail()
{
    QFETCH(QString, text);
    QFETCH(bool, email);
    QCOMPARE(::looksLikeEmail(text), email);
}

PELVO_TEST_GUILESS_MAIN(tst_Money)
#include "tst_money.moc"
