// The books' shared rules: the number, date and year texts, typed amounts in
// agorot, the date rule of a manual entry, its checks and the body it posts, and
// the home page's warnings.

#include "Core/Json.h"
#include "Core/data/I18n.h"
#include "Core/ui/books/BooksKit.h"
#include "tests/TestMain.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

namespace {

// The parse result is dereferenced straight away, so json must be a literal that parses to an
// object. Tests for missing or odd members still pass an object, only with the wrong content in
// it.
JObj parsed(const QByteArray &json)
{
    return *JsonParser::parse(json).asObj();
}

// Builds the smallest entry with two accounts: d1 is the debit of a1 and c2 the credit of a2, with
// the opposite side of each line left empty. Equal amounts give a balanced entry, different ones
// an unbalanced entry.
QList<BookLine> twoLines(const QString &d1, const QString &c2)
{
    return {{QStringLiteral("a1"), d1, QString()}, {QStringLiteral("a2"), QString(), c2}};
}

} // namespace

// Qt Test runs each private slot as a test. Where a slot has a partner ending in _data, the
// partner fills a table first and the slot then runs once per row, so column names and types must
// match the QFETCH calls.
class TestBooksKit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, before the other slots. The language is chosen here because the
    // refusals, warnings and titles below are compared with Hebrew literals; the lookup supplies
    // no text for any name it is asked for.
    void initTestCase() { I18n::use(QStringLiteral("he"), [](const QString &) { return std::nullopt; }); }

    void dates_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("iso") << "2024-03-15" << "15/03/2024";
        // Empty pieces between dashes are skipped, so this still splits into year, month and day.
        QTest::newRow("doubled dashes") << "2024--03-15" << "15/03/2024";
        // Without exactly three pieces to turn around, the text comes back unchanged instead of
        // blank.
        QTest::newRow("two pieces") << "2024-03" << "2024-03";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("already shown") << "15/03/2024" << "15/03/2024";
    }
    void dates()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(bookDate(in), out);
    }

    void years()
    {
        // Only JSON numbers count inside the list: the text "2025" and true are dropped, 2024.9 is
        // cut to 2024, and -1 stays because no range is applied.
        QCOMPARE(BooksYear::of(parsed(R"({"years":[2023,"2025",2024.9,true,-1]})")).years, (QList<qint64>{2023, 2024, -1}));
        QCOMPARE(BooksYear::of(parsed(R"({"year":2024})")).years, QList<qint64>());
        // A years member of the wrong type, here an object, reads as an empty list just as a
        // missing one does.
        QCOMPARE(BooksYear::of(parsed(R"({"years":{"a":2024}})")).years, QList<qint64>());
        // Texts holding numbers count where a single number is read.
        QCOMPARE(BookEntryRow::of(parsed(R"({"number":"17.9"})")).number, 17);
        // The fraction is cut toward zero, so -3.5 gives -3 and not -4.
        QCOMPARE(BookEntryRow::of(parsed(R"({"number":"-3.5"})")).number, -3);
        QCOMPARE(BookEntryRow::of(parsed(R"({"number":"x"})")).number, 0);
        // The year named, and no year at all.
        QVERIFY(BooksYear::of(parsed(R"({"year":"2024"})")).hasYear);
        // A start date alone does not count as a year; the year member itself has to be there.
        QVERIFY(!BooksYear::of(parsed(R"({"started":"2024-01-01"})")).hasYear);
    }

    void plain_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("zero") << "0" << "0.00";
        QTest::newRow("grouped") << "1234.5" << "1,234.50";
        QTest::newRow("negative") << "-1234.5" << "-1,234.50";
        QTest::newRow("whole") << "-7" << "-7.00";
        // An exact tie goes to the even digit: 0.125 lies midway between 0.12 and 0.13, and 2 is
        // even. In the next row 0.135 goes up to 0.14 because 3 is odd.
        QTest::newRow("half to even down") << "0.125" << "0.12";
        QTest::newRow("half to even up") << "0.135" << "0.14";
        // The minus sign must go once rounding leaves nothing, or the books would show -0.00.
        QTest::newRow("tiny negative is zero") << "-0.001" << "0.00";
        QTest::newRow("millions") << "1234567.891" << "1,234,567.89";
    }
    void plain()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(bookPlain(*Decimal::strict(in)), out);
        // Only a true zero turns blank. The row -0.001 still expects 0.00 here, so blankness is
        // decided on the value before rounding.
        QCOMPARE(bookPlainOrBlank(*Decimal::strict(in)), in == u"0" ? QString() : out);
    }

    void cents_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<qint64>("out");
        QTest::newRow("grouped") << "1,234.50" << qint64(123450);
        QTest::newRow("shekel sign and space") << "₪ 99" << qint64(9900);
        QTest::newRow("spaces around") << "  12  " << qint64(1200);
        QTest::newRow("no-break space inside") << "1\u00A0000" << qint64(100000);
        // Typed amounts round ties away from zero, unlike the shown amounts above: 12.345 is
        // 1234.5 agorot and becomes 1235, while half to even would give 1234.
        QTest::newRow("half up") << "12.345" << qint64(1235);
        QTest::newRow("below half") << "12.344" << qint64(1234);
        // The same rule below zero: -100.5 agorot becomes -101.
        QTest::newRow("negative half away") << "-1.005" << qint64(-101);
        QTest::newRow("letters after") << "12abc" << qint64(1200);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("letters only") << "abc" << qint64(0);
        QTest::newRow("lone point") << "." << qint64(0);
        QTest::newRow("lone minus") << "-" << qint64(0);
        QTest::newRow("fraction only") << ".5" << qint64(50);
        // A comma is dropped wherever it stands, so 12,5 reads as 125 shekels, which is 12500
        // agorot.
        QTest::newRow("comma as decimal is grouping") << "12,5" << qint64(12500);
        // Amounts too large for qint64 stop at its limit instead of wrapping or turning into 0.
        // The 60-digit rows check the same for text that is too long for a decimal, with the sign
        // choosing which limit.
        QTest::newRow("beyond 64 bits") << QString(37, u'9') << std::numeric_limits<qint64>::max();
        QTest::newRow("beyond a decimal") << QString(60, u'9') << std::numeric_limits<qint64>::max();
        QTest::newRow("beyond a decimal, negative") << u'-' + QString(60, u'9') << std::numeric_limits<qint64>::min();
    }
    void cents()
    {
        QFETCH(QString, in);
        QFETCH(qint64, out);
        QCOMPARE(bookCents(in), out);
    }

    void agorotTexts_data()
    {
        QTest::addColumn<qint64>("in");
        QTest::addColumn<QString>("out");
        // No grouping comma is written here, unlike bookPlain, which would show 1,234.50.
        QTest::newRow("grouped value") << qint64(123450) << "1234.50";
        QTest::newRow("five agorot") << qint64(5) << "0.05";
        // The whole part is 0 and carries no sign of its own, so the minus has to be written
        // separately.
        QTest::newRow("minus half") << qint64(-50) << "-0.50";
        QTest::newRow("minus") << qint64(-1230) << "-12.30";
        QTest::newRow("zero is blank") << qint64(0) << "";
        // The lowest qint64 has no positive counterpart, so simply negating it to get the digits
        // would overflow.
        QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << "-92233720368547758.08";
    }
    void agorotTexts()
    {
        QFETCH(qint64, in);
        QFETCH(QString, out);
        QCOMPARE(bookAgorotText(in), out);
    }

    void isoDates_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // Day and month are checked against fixed ranges only, so 31 February passes and is
        // rewritten as it stands.
        QTest::newRow("no month-length check") << "31/02/2026" << "2026-02-31";
        QTest::newRow("single digits") << "1/1/2026" << "2026-01-01";
        QTest::newRow("doubled slashes") << "//1//1//2026//" << "2026-01-01";
        // Years are not completed: 26 is out of range and the result is blank, which
        // bookEntryRefusal reports as an invalid date.
        QTest::newRow("two-digit year") << "1/1/26" << "";
        QTest::newRow("iso typed") << "2026-01-01" << "";
        QTest::newRow("four pieces") << "1/1/2026/1" << "";
        QTest::newRow("day zero") << "0/1/2026" << "";
        QTest::newRow("month 13") << "1/13/2026" << "";
        QTest::newRow("year 2101") << "1/1/2101" << "";
        // The year 2000 is accepted and 2101, in the row above, is refused.
        QTest::newRow("year 2000") << "1/1/2000" << "2000-01-01";
        QTest::newRow("space inside") << "1 /1/2026" << "";
        QTest::newRow("plus sign") << "+1/1/2026" << "2026-01-01";
        // Only the digits 0 to 9 are read; an Arabic-Indic one makes the whole date invalid.
        QTest::newRow("eastern digits") << "١/1/2026" << "";
        QTest::newRow("huge number") << "1/1/99999999999999999999" << "";
    }
    void isoDates()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(bookIso(in), out);
    }

    void trims()
    {
        QCOMPARE(bookTrimBlank(QStringLiteral(" \t a b \t")), QStringLiteral("a b"));
        QCOMPARE(bookTrimBlank(QStringLiteral("\na\n")), QStringLiteral("\na\n")); // breaks stay
        // This trim takes no-break spaces along with ordinary spaces and tabs, but leaves line
        // breaks, as the last check here shows.
        QCOMPARE(bookTrimSpaces(QStringLiteral("\u00A0 12 \t")), QStringLiteral("12"));
        QCOMPARE(bookTrimSpaces(QStringLiteral("name\t")), QStringLiteral("name"));
        QCOMPARE(bookTrimSpaces(QStringLiteral("\nname\n")), QStringLiteral("\nname\n"));
    }

    void sections_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<qint64>("out");
        // Characters other than digits are skipped and the rest joined, so 12a3 gives 123 rather
        // than stopping at 12.
        QTest::newRow("mixed") << "12a3" << qint64(123);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("letters") << "abc" << qint64(0);
        QTest::newRow("other numerals") << "١٢" << qint64(0);
        // A number too large gives 0, not the highest value as in bookCents.
        QTest::newRow("overflow") << "99999999999999999999" << qint64(0);
        QTest::newRow("minus dropped") << "-45" << qint64(45);
    }
    void sections()
    {
        QFETCH(QString, in);
        QFETCH(qint64, out);
        QCOMPARE(bookSectionNumber(in), out);
    }

    // The checks in their order: the first failing one speaks.
    void refusals_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QList<BookLine>>("lines");
        QTest::addColumn<QString>("refusal");
        const QList<BookLine> ok = twoLines(QStringLiteral("100"), QStringLiteral("100"));
        // Date, details and line count are all wrong here, and only the date is reported.
        QTest::newRow("everything wrong: the date") << "1/1/26" << "" << QList<BookLine>{ok.first()} << "התאריך אינו תקין";
        // Details made only of spaces and tabs count as empty.
        QTest::newRow("blank details") << "1/1/2026" << " \t " << ok << "צריך לכתוב בפרטים מה הפקודה";
        QTest::newRow("one line") << "1/1/2026" << "x" << QList<BookLine>{ok.first()}
                                  << "בפקודה צריכות להיות שתי שורות לפחות";
        // Two lines are passed, but the second names no account, so only one counts toward the
        // minimum of two.
        QTest::newRow("a line without account is not counted")
            << "1/1/2026" << "x" << QList<BookLine>{ok.first(), {QString(), QString(), QStringLiteral("100")}}
            << "בפקודה צריכות להיות שתי שורות לפחות";
        QTest::newRow("unbalanced") << "1/1/2026" << "x" << twoLines(QStringLiteral("100"), QStringLiteral("60"))
                                    << "הפקודה אינה מאוזנת: החובה צריכה להיות שווה לזכות.";
        // Both sides hold the same text, yet the entry is refused: amounts beyond the range must
        // not pass as balanced.
        QTest::newRow("sums beyond range")
            << "1/1/2026" << "x" << twoLines(QString(30, u'9'), QString(30, u'9')) << "הסכום גדול מדי";
        QTest::newRow("balanced") << "1/1/2026" << "x" << ok << "";
    }
    void refusals()
    {
        QFETCH(QString, date);
        QFETCH(QString, details);
        QFETCH(QList<BookLine>, lines);
        QFETCH(QString, refusal);
        // An accepted entry yields no refusal at all, which the table writes as an empty text.
        QCOMPARE(bookEntryRefusal(date, details, lines).value_or(QString()), refusal);
    }

    void totalsOverflowIsCaught()
    {
        // Each amount fits; their sum does not.
        const QString big = QStringLiteral("900000000000000"); // 9·10^16 agorot
        QList<BookLine> lines;
        for (int i = 0; i < 200; ++i)
            lines.append({QStringLiteral("a"), big, QString()});
        // The qint64 limit is about 9.22·10^18 agorot, so the debit sum passes it at the 103rd
        // line (103 × 9·10^16 = 9.27·10^18). The totals must then come back empty instead of
        // wrapped.
        QVERIFY(!bookTotals(lines));
        QVERIFY(bookTotals(twoLines(big, big)));
    }

    void body()
    {
        // Two of these five lines must not be sent: the one with 40 but no account, and a3, whose
        // abc reads as 0. The negative amount of a2 is not zero, so it stays.
        const QList<BookLine> lines{{QStringLiteral("a1"), QStringLiteral("0.50"), QString()},
                                  {QString(), QStringLiteral("40"), QString()},
                                  {QStringLiteral("a3"), QStringLiteral("abc"), QString()},
                                  {QStringLiteral("a2"), QString(), QStringLiteral("-0.5")},
                                  {QStringLiteral("a4"), QString(), QStringLiteral("1,000")}};
        const JObj b = bookEntryBody(QStringLiteral("1/1/2026"), QStringLiteral("  פחת \t"), QStringLiteral(" 17 "), lines);
        // The comparison is made on the bytes, so key order matters as well as content. Amounts
        // are rewritten from their agorot: 1,000 becomes 100000 and is sent as 1000.00, while the
        // unused side is sent as an empty text.
        QCOMPARE(b.description(),
                 QByteArray(R"({"date":"2026-01-01","details":"פחת","reference":"17","lines":[)"
                            R"({"accountId":"a1","credit":"","debit":"0.50"},)"
                            R"({"accountId":"a2","credit":"-0.50","debit":""},)"
                            R"({"accountId":"a4","credit":"1000.00","debit":""}]})"));
    }

    void homeWarnings()
    {
        QCOMPARE(bookNoTaxText({QStringLiteral("גל")}),
                 QStringLiteral("ספק אחד בלי מספר עוסק: גל. בקובץ במבנה אחיד הם נרשמים כ\"זכאים אחרים\". כדאי להוסיף את "
                                "המספר בהוצאה."));
        const QStringList six{QStringLiteral("א"), QStringLiteral("ב"), QStringLiteral("ג"),
                              QStringLiteral("ד"), QStringLiteral("ה"), QStringLiteral("ו")};
        // At most five names are listed. The sixth is replaced by a closing word, but the count in
        // front still says 6; exactly five names, checked next, get no such word.
        QVERIFY(bookNoTaxText(six).startsWith(QStringLiteral("6 ספקים בלי מספר עוסק: א, ב, ג, ד, ה ועוד. ")));
        QVERIFY(bookNoTaxText(six.mid(0, 5)).startsWith(QStringLiteral("5 ספקים בלי מספר עוסק: א, ב, ג, ד, ה. ")));
        // A single late document is called by its name and the date is left out. With several, the
        // name is not needed and the text gives the count and the date, turned to day first.
        QCOMPARE(bookLateText(1, QStringLiteral("חשבונית 12"), QStringLiteral("2025-01-01")),
                 QStringLiteral("חשבונית 12 נוספה אחרי שהספרים הופעלו, ולכן היא לא בספרים. אם זה חלק מיתרות הפתיחה, "
                                "לתקן אותן."));
        QVERIFY(bookLateText(3, QString(), QStringLiteral("2025-01-01"))
                    .startsWith(QStringLiteral("3 מסמכים והוצאות מלפני 01/01/2025 נוספו")));
    }

    void sectionTitles()
    {
        QCOMPARE(bookSectionTitle(QStringLiteral("7100"), QStringLiteral("נכסים · רכוש שוטף · מזומנים")),
                 QStringLiteral("7100 · רכוש שוטף · מזומנים"));
        // The first piece of the path is always dropped, so a path of one piece leaves just the
        // number and the separator.
        QCOMPARE(bookSectionTitle(QStringLiteral("7100"), QStringLiteral("מזומנים")), QStringLiteral("7100 · "));
    }

    void indexAccounts()
    {
        const JObj reply = parsed(R"({"accounts":[
            {"id":"used","used":true},
            {"id":"hidden-used-system","used":true,"system":"bank","hidden":true},
            {"id":"unused"},
            {"id":"unused-system","system":"vat"},
            {"id":"hidden-text","used":true,"hidden":"true"}]})");
        QStringList ids;
        for (const BookAccount &a : bookIndexAccounts(BookAccount::listOf(reply)))
            ids.append(a.id);
        // An account stays if it is used or has a system role, and hidden overrides both, as
        // hidden-used-system shows. Hidden must be a real JSON true: the text "true" does not
        // hide. The order of the reply is kept.
        QCOMPARE(ids, (QStringList{"used", "unused-system", "hidden-text"}));
    }

    void listKinds()
    {
        QCOMPARE(bookListKind(QStringLiteral("trial")), QStringLiteral("trial"));
        // An unknown kind falls back to the entries list.
        QCOMPARE(bookListKind(QStringLiteral("nope")), QStringLiteral("entries"));
        QCOMPARE(*bookListTitle(QStringLiteral("bank")), QStringLiteral("תנועות בנק שלא בספרים"));
        QCOMPARE(BOOK_FILTERS.first().first, QString());
        QCOMPARE(BOOK_KINDS.size(), 5);
    }

    // The opening-balances page: loaded amounts shown plainly, the difference over
    // the lines with an account, and the lines sent (only those with an account and
    // an amount, amounts from their agorot, keys in order).
    void openingLines()
    {
        const BookStart start = BookStart::of(parsed(R"({"date":"2025-01-01","lines":[
            {"accountId":"a1","debit":1500.50,"credit":0,"note":"קופה"},
            {"accountId":"a2","debit":"0","credit":"2000"},
            {"accountId":7,"debit":"x","credit":null}]})"));
        QCOMPARE(start.startYear(1999), 2025);
        QCOMPARE(start.equityLabel(), QStringLiteral(" · "));
        // A date whose year cannot be read gives the fallback year passed in.
        QCOMPARE(BookStart::of(parsed(R"({"date":"x1"})")).startYear(1999), 1999);
        QStringList shown;
        for (const BookStart::Line &l : start.lines)
            shown << l.accountId + u'|' + bookPlainNumber(l.debit) + u'|' + bookPlainNumber(l.credit) + u'|' + l.note;
        // Amounts are read from numbers and from numeric texts; zero, null and unreadable ones
        // show as blank. The numeric account id 7 is not a text and reads as empty. No second
        // decimal is added: 1500.50 shows as 1500.5.
        QCOMPARE(shown, (QStringList{"a1|1500.5||קופה", "a2||2000|", "|||"}));

        const QList<BookOpenLine> lines{
            {"a1", "1,234.5", "", "הערה"}, // sent as 1234.50
            {"a2", "", " ₪1000 ", ""},
            {"", "500", "", ""},           // no account: neither counted nor sent
            {"a3", "abc", "0", ""},        // no amount: counted 0, not sent
            {"a4", "-0.5", "", ""},
        };
        // Debits minus credits, in agorot: 123450 from a1, less 100000 from a2, less 50 for the
        // negative debit of a4, which leaves 23400. Counting the 500 without an account would add
        // 50000.
        QCOMPARE(bookOpenDiff(lines), 123450 - 100000 - 50);
        QCOMPARE(bookOpenDiff({}), 0);
        const QList<QMap<QString, QString>> sent = bookOpeningRequest(lines);
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent[0].keys(), (QStringList{"accountId", "credit", "debit", "note"}));
        // QMap keeps its keys sorted, so values() lists account, credit, debit and note in that
        // order; the credit comes before the debit.
        QCOMPARE(sent[0].values(), (QStringList{"a1", "", "1234.50", "הערה"}));
        QCOMPARE(sent[1].values(), (QStringList{"a2", "1000.00", "", ""}));
        QCOMPARE(sent[2].values(), (QStringList{"a4", "", "-0.50", ""}));
        QVERIFY(bookOpeningRequest({BookOpenLine(), BookOpenLine()}).isEmpty());
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so the .moc include below has to stay, or
// its meta-object code is missing when linking.
PELVO_TEST_GUILESS_MAIN(TestBooksKit)
#include "tst_bookskit.moc"
