/*
 * Checks the Hebrew wording of RentalWords and the small calculations behind it: names and hints
 * for payment intervals, month arithmetic on year-month text, lists of payment months, the next
 * free unit or floor name, and the grouping of units by floor. The language is set once, before
 * the first test, and the tests after it rely on that. Most tests read their cases from the table
 * filled by the _data method of the same name. The last test looks at the constant tables
 * themselves, on which a change of wording or order would show.
 */
#include "Core/data/records/RentalWords.h"
#include "tests/TestMain.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"

#include "LawRentFixtures.h"

#include <QObject>
#include <QTest>

class TestRentalWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyName_data();
    void everyName();
    void kinds_data();
    void kinds();
    void kindHint_data();
    void kindHint();
    void addMonth_data();
    void addMonth();
    void monthOnly_data();
    void monthOnly();
    void spans_data();
    void spans();
    void everyLine_data();
    void everyLine();
    void everyLineAmount();
    void nextUnitName_data();
    void nextUnitName();
    void nextFloorName_data();
    void nextFloorName();
    void methodAndDm();
    void floorGroups();
    void tables();
};

void TestRentalWords::initTestCase()
{
    // Qt Test calls initTestCase before the first test, so Hebrew is in force for all of them. The
    // callback answers nullopt to whatever it is asked, so none of the expected texts can come
    // from it.
    I18n::use(QStringLiteral("he"), [](const QString &) { return std::optional<QString>(); });
}

void TestRentalWords::everyName_data()
{
    QTest::addColumn<qint64>("months");
    QTest::addColumn<QString>("name");
    QTest::newRow("1") << qint64(1) << QStringLiteral("חודשי");
    QTest::newRow("2") << qint64(2) << QStringLiteral("דו־חודשי");
    QTest::newRow("6") << qint64(6) << QStringLiteral("חצי־שנתי");
    QTest::newRow("12") << qint64(12) << QStringLiteral("שנתי");
    // An interval without a name of its own gives empty text, not a phrase made from the number.
    // The same goes for 0.
    QTest::newRow("4") << qint64(4) << "";
    QTest::newRow("0") << qint64(0) << "";
}

void TestRentalWords::everyName()
{
    QFETCH(qint64, months);
    QFETCH(QString, name);
    QCOMPARE(RentalWords::everyName(months), name);
}

void TestRentalWords::kinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("other");
    QTest::addColumn<QString>("label");
    QTest::newRow("apartment") << "apartment" << true << false << QStringLiteral("דירה");
    QTest::newRow("shop") << "shop" << true << false << QStringLiteral("חנות");
    // The kind "other" is both known and other, so the two checks are not opposites of each other.
    QTest::newRow("other") << "other" << true << true << QStringLiteral("אחר");
    // Kinds are matched exactly, with case and blanks. "Shop" and "shop " are therefore free text:
    // not known, counted as other, and shown just as they were typed.
    QTest::newRow("capitalised") << "Shop" << false << true << "Shop";
    QTest::newRow("padded base key") << "shop " << false << true << "shop ";
    QTest::newRow("free text") << QStringLiteral("קליניקה") << false << true << QStringLiteral("קליניקה");
    // Empty text and text of blanks is neither known nor other. Its label still comes back
    // unchanged, not trimmed.
    QTest::newRow("empty") << "" << false << false << "";
    QTest::newRow("blanks") << " \t " << false << false << " \t ";
    // A line break is not among the blanks, so this text counts as a free kind.
    QTest::newRow("line break is not a blank") << "\n" << false << true << "\n";
}

void TestRentalWords::kinds()
{
    QFETCH(QString, kind);
    QFETCH(bool, known);
    QFETCH(bool, other);
    QFETCH(QString, label);
    QCOMPARE(RentalWords::isKnownKind(kind), known);
    QCOMPARE(RentalWords::isOtherKind(kind), other);
    QCOMPARE(RentalWords::kindLabel(kind), label);
}

void TestRentalWords::kindHint_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("patur");
    QTest::addColumn<qint64>("every");
    QTest::addColumn<QString>("hint");
    // With patur set the hint speaks of the receipt alone, and an apartment and a shop get the
    // same kind of sentence.
    QTest::newRow("exempt monthly") << "apartment" << true << qint64(1) << QStringLiteral("קבלה כל חודש");
    QTest::newRow("exempt quarterly") << "shop" << true << qint64(3) << QStringLiteral("קבלה כל 3 חודשים");
    // There is no phrase for every four months, so the hint stops after its first word. The blank
    // at the end is part of the expected text.
    QTest::newRow("exempt, no phrase") << "shop" << true << qint64(4) << QStringLiteral("קבלה ");
    // An interval of 0 reads as monthly, with the same phrase as 1.
    QTest::newRow("apartment monthly") << "apartment" << false << qint64(0)
                                       << QStringLiteral("שכר דירה בלי מע״מ · קבלה כל חודש");
    QTest::newRow("apartment yearly") << "apartment" << false << qint64(12)
                                      << QStringLiteral("שכר דירה בלי מע״מ · קבלה פעם בשנה");
    QTest::newRow("office monthly") << "office" << false << qint64(1)
                                    << QStringLiteral("שכר דירה + מע״מ · חשבונית מס קבלה כל חודש");
    QTest::newRow("office every two") << "office" << false << qint64(2)
                                      << QStringLiteral("שכר דירה + מע״מ · חשבונית מס קבלה כל חודשיים");
    // The capital letter makes this a different kind from "apartment", so the hint has the VAT
    // wording that an office gets.
    QTest::newRow("capitalised apartment") << "Apartment" << false << qint64(6)
                                           << QStringLiteral("שכר דירה + מע״מ · חשבונית מס קבלה כל חצי שנה");
}

void TestRentalWords::kindHint()
{
    QFETCH(QString, kind);
    QFETCH(bool, patur);
    QFETCH(qint64, every);
    QFETCH(QString, hint);
    QCOMPARE(RentalWords::kindHint(kind, patur, every), hint);
}

void TestRentalWords::addMonth_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<qint64>("months");
    QTest::addColumn<QString>("result");
    // Counted in whole months, 2024-11 is 2024 * 12 + 10 = 24298. Adding 3 gives 24301, which is
    // 2025 * 12 + 1, the second month of 2025.
    QTest::newRow("across the year") << "2024-11" << qint64(3) << "2025-02";
    QTest::newRow("back a year") << "2025-01" << qint64(-1) << "2024-12";
    // Adding 0 still brings the text into year-month form: the day is cut off here, and month 13
    // below rolls over into January of the next year.
    QTest::newRow("date") << "2025-03-15" << qint64(0) << "2025-03";
    // Text that cannot be read as a year and a two-digit month comes back as it was, and the
    // months are not added. "abcd-ef" has the right length but no digits, with the same result.
    QTest::newRow("six characters") << "2025-3" << qint64(1) << "2025-3";
    QTest::newRow("month 13") << "2025-13" << qint64(0) << "2026-01";
    // Going back 26 months is two years and two months. 2025 * 12 + 2 - 26 = 24276, which is
    // exactly 2023 * 12, so the month is January and the year must not slip to 2022.
    QTest::newRow("two years back") << "2025-03" << qint64(-26) << "2023-01";
    QTest::newRow("letters") << "abcd-ef" << qint64(1) << "abcd-ef";
    // The year keeps four digits, with zeros in front where needed.
    QTest::newRow("small year") << "0099-12" << qint64(1) << "0100-01";
}

void TestRentalWords::addMonth()
{
    QFETCH(QString, period);
    QFETCH(qint64, months);
    QFETCH(QString, result);
    QCOMPARE(RentalWords::addMonth(period, months), result);
}

void TestRentalWords::monthOnly_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("name");
    // A month outside 01 to 12 gives empty text, and so do letters or a single digit in its place.
    QTest::newRow("00") << "2025-00" << "";
    QTest::newRow("13") << "2025-13" << "";
    QTest::newRow("letters") << "2025-ab" << "";
    QTest::newRow("date") << "2025-07-31" << QStringLiteral("יולי");
    QTest::newRow("short") << "2025-7" << "";
    // The year is not looked at, so an unreadable one does not matter.
    QTest::newRow("year not read") << "xxxx-02" << QStringLiteral("פברואר");
}

void TestRentalWords::monthOnly()
{
    QFETCH(QString, period);
    QFETCH(QString, name);
    QCOMPARE(RentalWords::monthOnly(period), name);
}

void TestRentalWords::spans_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("longText");
    QTest::addColumn<QString>("shortText");
    // When both ends lie in the same year, the long form names that year once, at the end;
    // otherwise each month has its own. The short form leaves out the years and has no blanks
    // around the dash.
    QTest::newRow("one year") << "2025-01" << "2025-12" << QStringLiteral("ינואר – דצמבר 2025")
                              << QStringLiteral("ינואר–דצמבר");
    QTest::newRow("two years") << "2024-11" << "2025-02" << QStringLiteral("נובמבר 2024 – פברואר 2025")
                               << QStringLiteral("נובמבר–פברואר");
    // An empty last month gives a single month, not a span with an open end.
    QTest::newRow("no last") << "2025-03" << "" << QStringLiteral("מרץ 2025") << QStringLiteral("מרץ");
}

void TestRentalWords::spans()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, longText);
    QFETCH(QString, shortText);
    QCOMPARE(RentalWords::spanLong(first, last), longText);
    QCOMPARE(RentalWords::spanShort(first, last), shortText);
}

// Passed to everyLine as its amount formatter. The expected texts below therefore hold what money0
// writes, including the left-to-right mark U+200E before the shekel sign.
static QString shekels(const Decimal &d)
{
    return money0(d);
}

void TestRentalWords::everyLine_data()
{
    QTest::addColumn<std::optional<Decimal>>("rent");
    QTest::addColumn<qint64>("every");
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("vat");
    QTest::addColumn<QString>("line");
    const std::optional<Decimal> none;
    // Monthly rent gives no line, even with a rent to show.
    QTest::newRow("monthly") << std::optional<Decimal>(D("1000")) << qint64(1) << "2025-01" << false << "";
    // The first period needs a two-digit month; "2025-1" leads to empty text.
    QTest::newRow("short first") << std::optional<Decimal>(D("1000")) << qint64(2) << "2025-1" << false << "";
    QTest::newRow("yearly") << none << qint64(12) << "2025-04" << false << QStringLiteral("התשלום ב-10 באפריל");
    // The 15 in the first period plays no part: the day in the text is the 10 that the test
    // passes. Six months on from January is July, so two months are named.
    QTest::newRow("half-yearly") << none << qint64(6) << "2025-01-15" << false
                                 << QStringLiteral("התשלום ב-10 בינואר ויולי");
    // The list starts at the first payment and wraps around the year: months 11, 2, 5 and 8. It is
    // not sorted by calendar.
    QTest::newRow("quarterly across the year") << none << qint64(3) << "2025-11" << false
                                               << QStringLiteral("התשלום ב-10 בנובמבר, פברואר, מאי ואוגוסט");
    // A rent of zero reads like no rent at all: the line names no amount, and the VAT words go
    // with it.
    QTest::newRow("zero rent with VAT") << std::optional<Decimal>(D("0")) << qint64(6) << "2025-01" << true
                                        << QStringLiteral("התשלום ב-10 בינואר ויולי");
    // The amount is the rent for the whole interval, 1000 * 2 = 2000. Every two months from
    // January gives six months to list.
    QTest::newRow("rent with VAT") << std::optional<Decimal>(D("1000")) << qint64(2) << "2025-01" << true
                                   << QStringLiteral("תשלום של \u200E₪2,000 + מע״מ ב-10 בינואר, מרץ, מאי, יולי, "
                                                     "ספטמבר ונובמבר");
    // The multiplication comes before the rounding to whole shekels: 1500.5 * 6 = 9003. Rounding
    // the rent first would give another amount.
    QTest::newRow("rent without VAT") << std::optional<Decimal>(D("1500.5")) << qint64(6) << "2025-02" << false
                                      << QStringLiteral("תשלום של \u200E₪9,003 ב-10 בפברואר ואוגוסט");
    // Twelve months hold two whole intervals of five, so January and June are named and November
    // is not.
    QTest::newRow("every five") << none << qint64(5) << "2025-01" << false
                                << QStringLiteral("התשלום ב-10 בינואר ויוני");
    // An interval of 24 months does not fit into the year even once, so there is nothing to list.
    QTest::newRow("longer than a year") << none << qint64(24) << "2025-01" << false << "";
}

void TestRentalWords::everyLine()
{
    QFETCH(std::optional<Decimal>, rent);
    QFETCH(qint64, every);
    QFETCH(QString, first);
    QFETCH(bool, vat);
    QFETCH(QString, line);
    QCOMPARE(RentalWords::everyLine(rent, every, 10, first, vat, shekels), line);
}

void TestRentalWords::everyLineAmount()
{
    QList<Decimal> seen;
    // This formatter notes the amount it receives and returns a fixed "X". The calculation is thus
    // checked apart from the money format: one single call with 1000 * 2 = 2000, and the "X"
    // placed in the sentence as it is.
    const auto record = [&](const Decimal &d) {
        seen.append(d);
        return QStringLiteral("X");
    };
    QCOMPARE(RentalWords::everyLine(D("1000"), 2, 1, u"2025-01", true, record),
             QStringLiteral("תשלום של X + מע״מ ב-1 בינואר, מרץ, מאי, יולי, ספטמבר ונובמבר"));
    QCOMPARE(seen, QList<Decimal>{D("2000")});
}

void TestRentalWords::nextUnitName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("name");
    // The lowest free number wins. With 1 and 3 taken the result is 2, not 4.
    QTest::newRow("gap filled") << "shop" << QStringList{QStringLiteral("חנות 1"), QStringLiteral("חנות 3")}
                                << QStringLiteral("חנות 2");
    // A blank kind is named like an apartment.
    QTest::newRow("blank kind") << "  " << QStringList() << QStringLiteral("דירה 1");
    // The names for "other" use a word of their own, not the label that kindLabel gives for it.
    QTest::newRow("other") << "other" << QStringList() << QStringLiteral("יחידה 1");
    QTest::newRow("free kind") << QStringLiteral("קליניקה") << QStringList{QStringLiteral("קליניקה 1")}
                               << QStringLiteral("קליניקה 2");
    // Taken names are not trimmed. The one here ends in a blank, so it does not block number 1.
    QTest::newRow("exact comparison") << "apartment" << QStringList{QStringLiteral("דירה 1 ")}
                                      << QStringLiteral("דירה 1");
}

void TestRentalWords::nextUnitName()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, taken);
    QFETCH(QString, name);
    QCOMPARE(RentalWords::nextUnitName(kind, taken), name);
}

void TestRentalWords::nextFloorName_data()
{
    QTest::addColumn<QStringList>("floors");
    QTest::addColumn<QString>("name");
    QTest::newRow("none") << QStringList() << QStringLiteral("קומת קרקע");
    // Blank entries do not count as floors, so the ground floor is still the first to be offered.
    QTest::newRow("blank only") << QStringList{"", " \t"} << QStringLiteral("קומת קרקע");
    QTest::newRow("ground floor") << QStringList{QStringLiteral("קומת קרקע")} << QStringLiteral("קומה 1");
    // Unlike unit names, floor names are trimmed before comparing: the padded second floor counts
    // as taken, and the third comes next.
    QTest::newRow("numbered") << QStringList{QStringLiteral("קומה 1"), QStringLiteral(" קומה 2 ")}
                              << QStringLiteral("קומה 3");
    // Once some floor is named, the lowest free number is offered and not the ground floor, even
    // though that one is missing from the list.
    QTest::newRow("gap") << QStringList{QStringLiteral("קומה 2")} << QStringLiteral("קומה 1");
}

void TestRentalWords::nextFloorName()
{
    QFETCH(QStringList, floors);
    QFETCH(QString, name);
    QCOMPARE(RentalWords::nextFloorName(floors), name);
}

void TestRentalWords::methodAndDm()
{
    QCOMPARE(RentalWords::method(u"checks"), QStringLiteral("צ׳קים"));
    QCOMPARE(RentalWords::method(u"bit"), QStringLiteral("ביט או פייבוקס"));
    // An unknown method is shown as its own key.
    QCOMPARE(RentalWords::method(u"wire"), QStringLiteral("wire"));
    QCOMPARE(RentalWords::method(u""), QString());
    QCOMPARE(RentalWords::dm(u"2025-03-15"), QStringLiteral("15/03"));
    // What follows the ten characters of the date is ignored.
    QCOMPARE(RentalWords::dm(u"2025-03-15T10:00:00Z"), QStringLiteral("15/03"));
    QCOMPARE(RentalWords::dm(u"2025-03"), QString());
    // The text is cut by position and the digits are not checked: characters 9 and 10, a slash,
    // then characters 6 and 7. Text shorter than a full date gives an empty result, as in the line
    // above.
    QCOMPARE(RentalWords::dm(u"abcdefghij"), QStringLiteral("ij/fg"));
}

// Builds a unit with just an id and a floor. The other members keep their defaults, so comparing
// two such units comes down to these two.
static RentalUnit unit(const QString &id, const QString &floor)
{
    RentalUnit u;
    u.id = id;
    u.floor = floor;
    return u;
}

void TestRentalWords::floorGroups()
{
    // When no unit has a floor the result is an empty optional, not a list with one nameless
    // group. Floors made of blanks count as missing here.
    QVERIFY(!RentalWords::floorGroups({}));
    QVERIFY(!RentalWords::floorGroups({unit("a", ""), unit("b", " \t")}));

    // The key is the trimmed floor, so "1" and " 1" fall together, as do " " and "". Groups stand
    // in the order in which their key first appears: "1", then the empty key, then "2". The units
    // inside keep their order and their untrimmed floor text.
    const auto groups =
        RentalWords::floorGroups({unit("a", "1"), unit("b", " "), unit("c", " 1"), unit("d", "2"), unit("e", "")});
    QVERIFY(groups);
    QCOMPARE(groups->size(), 3);
    QCOMPARE(groups->at(0).key, QStringLiteral("1"));
    QCOMPARE(groups->at(0).values, (QList<RentalUnit>{unit("a", "1"), unit("c", " 1")}));
    QCOMPARE(groups->at(1).key, QString());
    QCOMPARE(groups->at(1).values, (QList<RentalUnit>{unit("b", " "), unit("e", "")}));
    QCOMPARE(groups->at(2).key, QStringLiteral("2"));
    QCOMPARE(groups->at(2).values.size(), 1);
}

void TestRentalWords::tables()
{
    using namespace RentalWords;
    QCOMPARE(BASE_KINDS(), (QSet<QString>{"apartment", "shop", "office", "storage", "parking"}));
    QCOMPARE(EVERY_HINT().size(), 4);
    // The table has no entry for 1, yet kindHint is expected to give a monthly phrase for it, so
    // that phrase has to come from outside this table.
    QVERIFY(!EVERY_HINT().contains(1));
    // "other" stands last among the kinds and is missing from BASE_KINDS, although isKnownKind
    // accepts it.
    QCOMPARE(KINDS.back().key.toString(), QStringLiteral("other"));
    QCOMPARE(METHODS.size(), std::size_t(6));
    QCOMPARE(EVERY.size(), std::size_t(5));
    // The table counts from 0, so a month is found at its number less one: July, month 7, is at 6.
    QCOMPARE(MONTHS.at(6).toString(), QStringLiteral("יולי"));
    // Blanks here include the no-break space U+00A0 but not the line break, in line with the "\n"
    // row in kinds_data.
    QCOMPARE(trimBlanks(u"\t a \u00A0"), QStringLiteral("a"));
    QCOMPARE(trimBlanks(u"\na\n"), QStringLiteral("\na\n"));
}

PELVO_TEST_APPLESS_MAIN(TestRentalWords)
#include "tst_rentalwords.moc"
