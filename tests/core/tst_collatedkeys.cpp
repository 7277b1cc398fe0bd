#include "Core/CollatedKeys.h"
#include "Core/Spread.h"
#include "tests/TestMain.h"

#include <QCollator>
#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QCollator &hebrew()
{
    static const QCollator collator{QLocale(u"he"_s)};
    return collator;
}

const QCollator &english()
{
    static const QCollator collator{QLocale(u"en"_s)};
    return collator;
}

// A language's collator with case not counted and numbers by value, as the
// rentals' tenants and units are ordered.
QCollator foldedNumeric(const QString &lang)
{
    QCollator collator{QLocale(lang)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

const QCollator &hebrewNumeric()
{
    static const QCollator collator = foldedNumeric(u"he"_s);
    return collator;
}

const QCollator &englishNumeric()
{
    static const QCollator collator = foldedNumeric(u"en"_s);
    return collator;
}

// The interface's languages, whose collators order plain names by a table, with
// their default options ("he", "en") and with case not counted and numbers by
// value ("he numeric", "en numeric").
const QCollator &collatorOf(const QString &which)
{
    if (which == u"en numeric"_s)
        return englishNumeric();
    if (which == u"he numeric"_s)
        return hebrewNumeric();
    return which == u"en"_s ? english() : hebrew();
}

bool numericOf(const QString &which)
{
    return which.endsWith(u" numeric"_s);
}

// The order as a plain stable sort by the collator's comparison gives it.
std::vector<qsizetype> comparedOrder(const QStringList &names, const QCollator &collator)
{
    std::vector<qsizetype> order(size_t(names.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return collator.compare(names.at(a), names.at(b)) < 0; });
    return order;
}

// The ranks as that order gives them: names the collator holds equal share one,
// and an empty name comes before every other.
std::vector<int> comparedRanks(const QStringList &names, const QCollator &collator)
{
    const auto compared = [&](qsizetype a, qsizetype b) {
        const bool emptyA = names.at(a).isEmpty();
        const bool emptyB = names.at(b).isEmpty();
        if (emptyA || emptyB)
            return emptyA == emptyB ? 0 : (emptyA ? -1 : 1);
        return collator.compare(names.at(a), names.at(b));
    };
    std::vector<qsizetype> order(size_t(names.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return compared(a, b) < 0; });
    std::vector<int> ranks(order.size());
    int rank = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && compared(order[k - 1], order[k]) != 0)
            ++rank;
        ranks[size_t(order[k])] = rank;
    }
    return ranks;
}

// Characters that sort alike but for one level: case, final forms, the Hebrew
// marks beside their ASCII look-alikes, the ways of joining words.
const QStringList NEAR = {u"aA"_s,  u"zZ"_s,  u"eE"_s,  u"כך"_s,  u"מם"_s, u"נן"_s, u"פף"_s,
                          u"צץ"_s,  u"'׳"_s,  u"\"״"_s, u" -־"_s, u"-_"_s, u".,"_s, u"0Oo"_s,
                          u"1lI"_s, u"וי"_s, u"הח"_s,  u"בכ"_s,  u"()"_s, u"&+"_s, u"/\\"_s};

QString plainCharacters()
{
    QString all;
    for (char16_t c = 0x20; c <= 0x7E; ++c)
        all.append(QChar(c));
    for (char16_t c = 0x05D0; c <= 0x05EA; ++c)
        all.append(QChar(c));
    all.append(QChar(0x05BE));
    all.append(QChar(0x05F3));
    all.append(QChar(0x05F4));
    return all;
}

// A random name of plain characters, mostly from a few near ties so that names
// meet at every level.
QString randomName(QRandomGenerator &random)
{
    static const QString all = plainCharacters();
    const int length = int(random.bounded(9));
    QString name;
    for (int k = 0; k < length; ++k) {
        if (random.bounded(3) == 0) {
            name.append(all.at(random.bounded(all.size())));
        } else {
            const QString &near = NEAR.at(random.bounded(NEAR.size()));
            name.append(near.at(random.bounded(near.size())));
        }
    }
    return name;
}

// Runs of digits near each other in value and in look: leading zeros, a digit
// more, the neighbours of a power of ten, runs of zeros, a run as long as the
// table orders.
const QStringList RUNS = {u"0"_s,  u"00"_s,  u"1"_s,   u"01"_s,   u"001"_s, u"2"_s,
                          u"02"_s, u"9"_s,   u"09"_s,  u"10"_s,   u"010"_s, u"11"_s,
                          u"19"_s, u"20"_s,  u"99"_s,  u"100"_s,  u"0100"_s,
                          u"1000000000000000000"_s, u"0999999999999999999"_s, u"9999999999999999999"_s};

// A name of plain characters with runs of digits among them, for a collator that
// orders numbers by value.
QString randomNumberedName(QRandomGenerator &random)
{
    const int parts = int(random.bounded(4));
    QString name;
    for (int k = 0; k < parts; ++k) {
        if (random.bounded(2) == 0)
            name.append(RUNS.at(random.bounded(RUNS.size())));
        name.append(randomName(random).left(int(random.bounded(4))));
    }
    return name;
}

// The most digits of a run in `name`, its leading zeros left out.
qsizetype longestNumber(const QString &name)
{
    qsizetype longest = 0;
    for (qsizetype k = 0; k < name.size();) {
        if (!name.at(k).isDigit()) {
            ++k;
            continue;
        }
        while (k + 1 < name.size() && name.at(k) == u'0' && name.at(k + 1).isDigit())
            ++k;
        const qsizetype begin = k;
        while (k < name.size() && name.at(k).isDigit())
            ++k;
        longest = std::max(longest, k - begin);
    }
    return longest;
}

// `name` with each run of digits (at random) swapped for another near it.
QString runsSwapped(const QString &name, QRandomGenerator &random)
{
    QString out;
    for (qsizetype k = 0; k < name.size();) {
        if (!name.at(k).isDigit()) {
            out.append(name.at(k++));
            continue;
        }
        const qsizetype begin = k;
        while (k < name.size() && name.at(k).isDigit())
            ++k;
        out.append(random.bounded(2) == 0 ? RUNS.at(random.bounded(RUNS.size())) : name.mid(begin, k - begin));
    }
    return out;
}

// A name beside `name`: one character swapped for its near tie, one added or
// taken away, or the case of all flipped.
QString besideName(QString name, QRandomGenerator &random)
{
    switch (random.bounded(4)) {
    case 0:
        for (qsizetype k = 0; k < name.size(); ++k) {
            for (const QString &near : NEAR) {
                if (near.contains(name.at(k)) && random.bounded(2) == 0) {
                    name[k] = near.at(random.bounded(near.size()));
                    break;
                }
            }
        }
        return name;
    case 1:
        return name + randomName(random).left(1);
    case 2:
        return name.isEmpty() ? name : name.left(name.size() - 1);
    default:
        return name.toUpper() == name ? name.toLower() : name.toUpper();
    }
}

const QStringList BUSINESSES = {u"כהן שיווק בע\"מ"_s,   u"כהן שיווק בע״מ"_s,  u"לוי ובניו"_s,   u"לוי-ובניו"_s,
                                u"לוי־ובניו"_s,           u"מוסך הצפון"_s,       u"סטודיו תמר"_s,  u"אבו חמיד"_s,
                                u"ג'ורג' הנדסה"_s,       u"ג׳ורג׳ הנדסה"_s,     u"ברק הנדסה 2000"_s,
                                u"ברק הנדסה 200"_s,       u"דגן מאפייה"_s,       u"שמך"_s,         u"שמכ"_s,
                                u"Acme Ltd."_s,           u"ACME LTD"_s,         u"acme ltd"_s,    u"O'Brien & Sons"_s,
                                u"OBrien and sons"_s,     u"Zeta (Israel)"_s,    u"zeta israel"_s, u"3M ישראל"_s,
                                u"א.ב. שירותים"_s,        u"אב שירותים"_s,       u"תמר"_s,         u"תמרה"_s,
                                u"Cafe-Bar"_s,            u""_s,                  u" "_s,           u"ע\"ר צער בעלי חיים"_s};

} // namespace

class tst_CollatedKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nearTiesCompareAsTheCollator_data();
    void nearTiesCompareAsTheCollator();
    void listsInTheCollatorsOrder_data();
    void listsInTheCollatorsOrder();
    void eachLanguageHasItsOwnTable();
    void numberedNamesCompareAsTheCollator_data();
    void numberedNamesCompareAsTheCollator();
    void otherCollatorsTakeTheKeys_data();
    void otherCollatorsTakeTheKeys();
};

void tst_CollatedKeys::nearTiesCompareAsTheCollator_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("Hebrew") << u"he"_s;
    QTest::newRow("English") << u"en"_s;
    QTest::newRow("Hebrew, case not counted, numbers by value") << u"he numeric"_s;
    QTest::newRow("English, case not counted, numbers by value") << u"en numeric"_s;
}

// Pairs of names a level apart, each pair ordered both ways: the plain order puts
// the second first exactly where the collator holds it smaller, and the plain
// ranks tell the two apart exactly where the collator does. Where numbers weigh
// by value, the names hold runs of digits, and every other pair has its runs
// swapped for others near them.
void tst_CollatedKeys::nearTiesCompareAsTheCollator()
{
    QFETCH(QString, which);
    const bool numeric = numericOf(which);
    const QCollator &collator = collatorOf(which);
    QRandomGenerator random(99);
    int firstLevelTies = 0;
    int heldEqual = 0;
    int tooLong = 0;
    for (int k = 0; k < 40000; ++k) {
        const QString a = numeric ? randomNumberedName(random) : randomName(random);
        const QString b = numeric && k % 2 == 0 ? runsSwapped(a, random) : besideName(a, random);
        const int compared = collator.compare(a, b);
        const std::optional<std::vector<qsizetype>> ab = plainCollatedOrder({a, b}, collator);
        const std::optional<std::vector<qsizetype>> ba = plainCollatedOrder({b, a}, collator);
        // Runs of digits joined into a number longer than the table orders: the keys.
        if (numeric && std::max(longestNumber(a), longestNumber(b)) > 19) {
            QVERIFY2(!ab && !ba && !plainCollatedRanks({a, b}, collator), qPrintable(a + u" | "_s + b));
            ++tooLong;
            continue;
        }
        QVERIFY2(ab && ba, qPrintable(a + u" | "_s + b));
        const std::vector<qsizetype> kept{0, 1};
        const std::vector<qsizetype> swapped{1, 0};
        QVERIFY2(*ab == (compared > 0 ? swapped : kept), qPrintable(a + u" | "_s + b));
        QVERIFY2(*ba == (compared < 0 ? swapped : kept), qPrintable(a + u" | "_s + b));
        const std::optional<std::vector<int>> ranks = plainCollatedRanks({a, b}, collator);
        QVERIFY2(ranks, qPrintable(a + u" | "_s + b));
        QVERIFY2(*ranks == comparedRanks({a, b}, collator), qPrintable(a + u" | "_s + b));
        const bool sameFirstLevel =
            collator.compare(a + u"ת"_s, b + u" "_s) > 0 && collator.compare(b + u"ת"_s, a + u" "_s) > 0;
        if (compared != 0 && sameFirstLevel)
            ++firstLevelTies;
        if (compared == 0 && a != b)
            ++heldEqual;
    }
    // The pairs did meet past the first level, where a wrong rank would show, and
    // where case is not counted and numbers weigh by value, many were held equal
    // (a case, a leading zero), where a rank too many would show.
    QVERIFY2(firstLevelTies > 1000, qPrintable(QString::number(firstLevelTies)));
    if (numeric) {
        QVERIFY2(heldEqual > 1000, qPrintable(QString::number(heldEqual)));
        QVERIFY(tooLong > 0);
    }
}

void tst_CollatedKeys::listsInTheCollatorsOrder_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("plain"); // whether the order is made without sort keys
    QRandomGenerator random(5);
    QStringList randomNames;
    for (int k = 0; k < 6000; ++k)
        randomNames.append(k % 3 == 0 && !randomNames.isEmpty()
                               ? besideName(randomNames.at(random.bounded(randomNames.size())), random)
                               : randomName(random));
    QStringList businesses;
    for (int k = 0; k < 3000; ++k)
        businesses.append(BUSINESSES.at((k * 7919) % BUSINESSES.size())
                          + (k % 4 == 0 ? QString::number(k % 13) : QString()));
    QStringList numberedNames;
    for (int k = 0; k < 6000; ++k) {
        const QString &near = numberedNames.isEmpty() ? QString() : numberedNames.at(random.bounded(numberedNames.size()));
        const QString name = k % 3 == 0 ? runsSwapped(near, random)
                                        : (k % 3 == 1 ? besideName(near, random) : randomNumberedName(random));
        if (longestNumber(name) <= 19)
            numberedNames.append(name);
    }
    // A landlord's tenants and units, as the rentals page orders them.
    QStringList leases;
    for (int k = 0; k < 3000; ++k) {
        leases.append(k % 2 == 0 ? QStringLiteral("שוכר %1 %2").arg(QChar(0x05D0 + (k * 7) % 22)).arg(k % 700)
                                 : QStringLiteral("%1 %2%3")
                                       .arg(QStringList{u"דירה"_s, u"חנות"_s, u"Office"_s, u"office"_s}.at(k % 4))
                                       .arg(k % 5 == 0 ? u"0"_s : QString())
                                       .arg((k * 13) % 120));
    }
    const struct
    {
        const char *prefix;
        QString which;
    } collators[] = {{"", u"he"_s},
                     {"English: ", u"en"_s},
                     {"Numbers by value: ", u"he numeric"_s},
                     {"English, numbers by value: ", u"en numeric"_s}};
    for (const auto &each : collators) {
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(each.prefix + QString::fromUtf8(name))) << each.which;
        };
        row("random names near each other") << randomNames << true;
        row("business names, some again") << businesses << true;
        row("empty names") << QStringList{u"ב"_s, u""_s, u"א"_s, u""_s} << true;
        row("no names") << QStringList{} << true;
        row("one name with niqqud") << (businesses + QStringList{u"שָׁלוֹם"_s}) << false;
        // Met first, where a list read in parts meets it in a part of its own.
        row("one name with niqqud first") << (QStringList{u"שָׁלוֹם"_s} + randomNames) << false;
        row("one name with a bidi mark") << (businesses + QStringList{u"\u200Fכהן"_s, u"כהן"_s}) << false;
        row("one name with a letter past the set") << (randomNames + QStringList{u"Café"_s}) << false;
        row("one name with a tab") << (businesses + QStringList{u"כהן\tשיווק"_s}) << false;
        row("only ignored marks") << QStringList{u"\u05B8"_s, u""_s, u"א"_s} << false;
        if (!numericOf(each.which))
            continue;
        row("numbered names near each other") << numberedNames << true;
        row("tenants and units") << leases << true;
        row("a number of 19 digits") << (leases + QStringList{u"דירה 9999999999999999999"_s, u"דירה 1"_s}) << true;
        row("a number of 19 digits past its zeros")
            << (leases + QStringList{u"דירה 0001000000000000000000"_s, u"דירה 999999999999999999"_s}) << true;
        row("a number of 20 digits")
            << (leases + QStringList{u"דירה 10000000000000000000"_s, u"דירה 9999999999999999999"_s}) << false;
    }
}

void tst_CollatedKeys::listsInTheCollatorsOrder()
{
    QFETCH(QString, which);
    QFETCH(QStringList, names);
    QFETCH(bool, plain);
    const QCollator &collator = collatorOf(which);
    const std::vector<qsizetype> expected = comparedOrder(names, collator);
    const std::vector<int> expectedRanks = comparedRanks(names, collator);
    const std::optional<std::vector<qsizetype>> fast = plainCollatedOrder(names, collator);
    const std::optional<std::vector<int>> fastRanks = plainCollatedRanks(names, collator);
    QCOMPARE(fast.has_value(), plain);
    QCOMPARE(fastRanks.has_value(), plain);
    if (fast)
        QCOMPARE(*fast, expected);
    if (fastRanks)
        QCOMPARE(*fastRanks, expectedRanks);
    QCOMPARE(collatedOrder(names, collator), expected);
    QCOMPARE(collatedRanks(names, collator), expectedRanks);
    // And in parts on the pool's threads, as a decode in the pool makes it.
    const Spread::Allowed spread;
    if (fast)
        QCOMPARE(*plainCollatedOrder(names, collator), expected);
    QCOMPARE(collatedOrder(names, collator), expected);
    QCOMPARE(collatedRanks(names, collator), expectedRanks);
}

// Each language's table is its own collator's: the two order the same plain
// names otherwise, and each list comes out in its own language's order.
void tst_CollatedKeys::eachLanguageHasItsOwnTable()
{
    QStringList names = BUSINESSES;
    names += {u"ACME LTD"_s, u"a10"_s, u"a9"_s, u"A9"_s, u"zz"_s, u"aa"_s, u"a-b"_s, u"ab"_s, u"az"_s};
    QVERIFY(comparedOrder(names, english()) != comparedOrder(names, hebrew()));
    QVERIFY(comparedRanks(names, english()) != comparedRanks(names, hebrew()));
    QVERIFY(comparedOrder(names, englishNumeric()) != comparedOrder(names, hebrewNumeric()));
    QVERIFY(comparedOrder(names, hebrewNumeric()) != comparedOrder(names, hebrew()));
    for (const QCollator *collator : {&hebrew(), &english(), &hebrewNumeric(), &englishNumeric(), &hebrew()}) {
        QCOMPARE(plainCollatedOrder(names, *collator), comparedOrder(names, *collator));
        QCOMPARE(plainCollatedRanks(names, *collator), comparedRanks(names, *collator));
    }
}

void tst_CollatedKeys::numberedNamesCompareAsTheCollator_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("Hebrew") << u"he numeric"_s;
    QTest::newRow("English") << u"en numeric"_s;
}

// Where case is not counted and numbers weigh by value, names that differ in a
// number's value, its leading zeros, the case of a letter beside it or what
// follows it, each pair ordered both ways and ranked as the collator does.
void tst_CollatedKeys::numberedNamesCompareAsTheCollator()
{
    QFETCH(QString, which);
    const QCollator &collator = collatorOf(which);
    const QStringList names = {
        u"דירה 2"_s,  u"דירה 10"_s, u"דירה 02"_s, u"דירה 1"_s,  u"דירה 0"_s,   u"דירה 00"_s,  u"דירה 2א"_s,
        u"דירה 2 א"_s, u"דירה 02ב"_s, u"דירה2"_s,  u"דירה-2"_s, u"דירה 2.5"_s, u"דירה 2.10"_s, u"דירה"_s,
        u"דירה "_s,    u"2 דירה"_s,  u"10 דירה"_s, u"a2"_s,     u"A2"_s,       u"a02"_s,      u"A10"_s,
        u"a2b"_s,      u"A02B"_s,    u"a2c"_s,     u"a10b"_s,   u"a1b2"_s,     u"a01b02"_s,   u"a1b10"_s,
        u"x9"_s,       u"x10"_s,     u"X09"_s,     u"1"_s,      u"!"_s,        u"~"_s,        u"a"_s,
        u"z"_s,        u"א"_s,       u"ת"_s,       u"Office 7"_s, u"office 7"_s, u"OFFICE 07"_s, u"office 70"_s,
        u"שמך 3"_s,    u"שמכ 3"_s,   u"שמך 03"_s,  u"ג'ורג' 5"_s, u"ג׳ורג׳ 5"_s, u""_s};
    int equal = 0;
    for (const QString &a : names) {
        for (const QString &b : names) {
            const int compared = collator.compare(a, b);
            const std::optional<std::vector<qsizetype>> ab = plainCollatedOrder({a, b}, collator);
            QVERIFY2(ab, qPrintable(a + u" | "_s + b));
            QVERIFY2(*ab == (compared > 0 ? std::vector<qsizetype>{1, 0} : std::vector<qsizetype>{0, 1}),
                     qPrintable(a + u" | "_s + b));
            const std::optional<std::vector<int>> ranks = plainCollatedRanks({a, b}, collator);
            QVERIFY2(ranks && *ranks == comparedRanks({a, b}, collator), qPrintable(a + u" | "_s + b));
            if (compared == 0 && a != b)
                ++equal;
        }
    }
    // Leading zeros and case, the collator holds equal.
    QVERIFY(equal > 10);
    QCOMPARE(plainCollatedOrder(names, collator), comparedOrder(names, collator));
    QCOMPARE(plainCollatedRanks(names, collator), comparedRanks(names, collator));
}

// A collator with other options or of another language orders as it does, by its
// own keys.
void tst_CollatedKeys::otherCollatorsTakeTheKeys_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("caseInsensitive");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<bool>("ignorePunctuation");
    QTest::newRow("Hebrew, case not counted") << u"he"_s << true << false << false;
    QTest::newRow("Hebrew, numbers by value") << u"he"_s << false << true << false;
    QTest::newRow("Hebrew, punctuation ignored") << u"he"_s << false << false << true;
    QTest::newRow("English, case not counted") << u"en"_s << true << false << false;
    QTest::newRow("English, numbers by value") << u"en"_s << false << true << false;
    QTest::newRow("English of Britain") << u"en_GB"_s << false << false << false;
    QTest::newRow("Danish") << u"da"_s << false << false << false;
    QTest::newRow("Hebrew, case not counted, numbers by value, punctuation ignored")
        << u"he"_s << true << true << true;
    QTest::newRow("Danish, case not counted, numbers by value") << u"da"_s << true << true << false;
}

void tst_CollatedKeys::otherCollatorsTakeTheKeys()
{
    QFETCH(QString, locale);
    QFETCH(bool, caseInsensitive);
    QFETCH(bool, numeric);
    QFETCH(bool, ignorePunctuation);
    QCollator collator{QLocale(locale)};
    collator.setCaseSensitivity(caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    collator.setNumericMode(numeric);
    collator.setIgnorePunctuation(ignorePunctuation);
    // Plain names, which Hebrew's default order would put otherwise.
    QStringList names = BUSINESSES;
    names += {u"ACME LTD"_s, u"a10"_s, u"a9"_s, u"A9"_s, u"zz"_s, u"aa"_s, u"a-b"_s, u"ab"_s, u"az"_s};
    const std::vector<qsizetype> expected = comparedOrder(names, collator);
    QVERIFY(expected != comparedOrder(names, hebrew()));
    QVERIFY(!plainCollatedOrder(names, collator));
    QVERIFY(!plainCollatedRanks(names, collator));
    QCOMPARE(collatedOrder(names, collator), expected);
    QCOMPARE(collatedRanks(names, collator), comparedRanks(names, collator));
}

PELVO_TEST_GUILESS_MAIN(tst_CollatedKeys)
#include "tst_collatedkeys.moc"
