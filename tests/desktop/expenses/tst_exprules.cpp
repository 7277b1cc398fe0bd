// The pure rules of expense capture as tables: the items' total check, item
// edits and the unit cost, the sale price under each rounding and VAT rule, the
// catalog CSV's quoting and line breaks, category shares, form-6111 labels and
// groups, and the texts the read-items section draws from the form.

#include "Core/data/records/Business.h"
#include "Core/ui/expenses/ExpenseSheetLogic.h"
#include "Core/ui/expenses/ExpensesLogic.h"
#include "Desktop/Expenses/ExpRules.h"
#include "tests/TestMain.h"
#include "tests/desktop/ViewkitTest.h"

#include <QTest>

// Checks the expense rules as plain functions: small helpers build a form or an item, the rule is
// called, and its result is compared. Amounts that are numbers are compared as Decimal values, so
// 100.5 equals 100.50, while fields that hold text are compared character by character, trailing
// zeros included. Some rules return a new item or list; those that write, finish or delete rows
// change the form they are given, along with its editItem and itemsTouched. The only shared state
// is the Hebrew language set before the first test, which the text comparisons depend on.
Q_DECLARE_METATYPE(ExpenseFormState)
Q_DECLARE_METATYPE(ExpenseItem)

namespace {

// The result is dereferenced unchecked, so only literals that the strict parser accepts may be
// passed.
Decimal d(const char *text)
{
    return *Decimal::strict(QLatin1StringView(text));
}

// The default description keeps a row from counting as blank, so it survives the cleaning even
// without a total.
ExpenseItem row(const QString &total, const QString &description = QStringLiteral("x"))
{
    ExpenseItem item;
    item.description = description;
    item.total = total;
    return item;
}

// A blank vat leaves the VAT to be worked out from the total, at 18 % in these tables: 118 gives
// 100 before VAT. A typed "0" is a real zero and is not worked out again.
ExpenseFormState formOf(const QString &total, const QString &vat, const QStringList &rows,
                        const QString &discount = QString(), bool noVat = false)
{
    ExpenseFormState f;
    f.total = total;
    f.vat = vat;
    f.noVat = noVat;
    f.details.discount = discount;
    for (const QString &r : rows)
        f.items.append(row(r));
    return f;
}

// Takes quantity, unit price and total in that order and leaves the description empty.
ExpenseItem priced(const QString &q, const QString &u, const QString &t = QString())
{
    ExpenseItem item;
    item.quantity = q;
    item.unitPrice = u;
    item.total = t;
    return item;
}

} // namespace

class TestExpRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ViewkitTest::setUp(); ViewkitTest::useLang(QStringLiteral("he")); }
    void totals_data();
    void totals();
    void edits_data();
    void edits();
    void editorWrites();
    void cost_data();
    void cost();
    void sale_data();
    void sale();
    void catalogItemsAndMessage();
    void catalogRate();
    void csv();
    void share_data();
    void share();
    void taxLabelsAndGroups();
    void sectionTexts();
    void docLine();
};

// The gap is the amount before VAT minus the rows' sum, with the discount taken off the sum when
// it is used. It is reported as 0 when there are no rows, when the total is blank or unreadable,
// or when the difference is within the tolerance.
void TestExpRules::totals_data()
{
    QTest::addColumn<ExpenseFormState>("form");
    QTest::addColumn<QString>("beforeVat");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<bool>("discountUsed");
    QTest::addColumn<QString>("gap");

    QTest::newRow("no rows") << formOf("118", "", {}) << "100" << "0" << false << "0";
    // A blank total counts as 0, so the typed VAT alone gives -17, yet no gap is reported because
    // there is no total to check against.
    QTest::newRow("blank total, vat 17") << formOf("", "17", {"5"}) << "-17" << "5" << false << "0";
    QTest::newRow("total abc") << formOf("abc", "", {"5"}) << "0" << "5" << false << "0";
    QTest::newRow("within tolerance") << formOf("118", "", {"100.50"}) << "100" << "100.5" << false << "0";
    // Rows may also add up to the total with VAT: 118.40 is far from 100 but close enough to 118.
    QTest::newRow("matches the total") << formOf("118", "", {"100", "18.40"}) << "100" << "118.4" << false << "0";
    QTest::newRow("over by 2") << formOf("118", "", {"102"}) << "100" << "102" << false << "-2";
    // The tolerance grows with the amount: at 1000 a difference of 4 passes and 6 does not, while
    // at 100 a difference of 1 passes and 2 does not.
    QTest::newRow("grouped total, within 5") << formOf("1,180.00", "", {"1004"}) << "1000" << "1004" << false << "0";
    QTest::newRow("grouped total, off by 6") << formOf("1,180.00", "", {"1006"}) << "1000" << "1006" << false << "-6";
    QTest::newRow("exactly the tolerance") << formOf("118", "", {"101"}) << "100" << "101" << false << "0";
    // Unreadable VAT is treated like blank: 118 splits to 100, and 100 - 50 leaves 50.
    QTest::newRow("vat abc: computed") << formOf("118", "abc", {"50"}) << "100" << "50" << false << "50";
    QTest::newRow("no vat ignores the vat") << formOf("118", "18", {"50"}, "", true) << "118" << "50" << false
                                            << "68";
    // 0.1475 / 1.18 is exactly 0.125, a tie at two places. Ties go away from zero, giving 0.13
    // here and -0.13 in the next row.
    QTest::newRow("tie in the split") << formOf("0.1475", "", {}) << "0.13" << "0" << false << "0";
    QTest::newRow("negative tie") << formOf("-0.1475", "", {}) << "-0.13" << "0" << false << "0";
    QTest::newRow("discount makes it match") << formOf("118", "18", {"110"}, "10") << "100" << "110" << true << "0";
    // The discount is taken even when it does not close the gap: 100 - (130 - 10) = -20.
    QTest::newRow("discount used, still over") << formOf("118", "18", {"130"}, "10") << "100" << "130" << true
                                               << "-20";
    QTest::newRow("negative discount never used") << formOf("118", "18", {"130"}, "-5") << "100" << "130" << false
                                                  << "-30";
    // Rows that already match leave the discount alone; taking it would turn a match into a gap of
    // 10.
    QTest::newRow("matches without the discount") << formOf("118", "18", {"100"}, "10") << "100" << "100" << false
                                                  << "0";
    QTest::newRow("negative amounts") << formOf("-118", "", {"-100"}) << "-100" << "-100" << false << "0";
    QTest::newRow("short of the amount") << formOf("300", "0", {"200"}) << "300" << "200" << false << "100";
}

void TestExpRules::totals()
{
    QFETCH(ExpenseFormState, form);
    QFETCH(QString, beforeVat);
    QFETCH(QString, sum);
    QFETCH(bool, discountUsed);
    QFETCH(QString, gap);
    const ExpItemTotals t = expItemTotals(form);
    QCOMPARE(t.beforeVat, *Decimal::strict(beforeVat));
    QCOMPARE(t.itemsSum, *Decimal::strict(sum));
    QCOMPARE(t.discountUsed, discountUsed);
    QCOMPARE(t.gap, *Decimal::strict(gap));
    // The form works out the same gap through its own method; the two must agree in every row of
    // the table.
    QCOMPARE(t.gap, form.itemsGap());
    QCOMPARE(t.mismatch, !t.gap.isZero());
}

// Outside the total field, an edit sets the total to quantity × unit price, written with two
// decimals, provided both can be read; otherwise the old total stays.
void TestExpRules::edits_data()
{
    QTest::addColumn<ExpenseItem>("item");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("total");

    const int q = int(ExpItemField::Quantity);
    const int u = int(ExpItemField::UnitPrice);
    const int t = int(ExpItemField::Total);
    const int desc = int(ExpItemField::Description);
    // 3 × 0.125 = 0.375, a tie that goes away from zero to 0.38; the next row mirrors it to -0.38.
    QTest::newRow("3 × 0.125") << priced("", "0.125") << q << "3" << "0.38";
    QTest::newRow("-3 × 0.125") << priced("", "0.125") << q << "-3" << "-0.38";
    QTest::newRow("1 × 2.345") << priced("1", "") << u << "2.345" << "2.35";
    QTest::newRow("2 × 10") << priced("2", "") << u << "10" << "20.00";
    QTest::newRow("0 × 10") << priced("", "10") << q << "0" << "0.00";
    QTest::newRow("1.5 × 4") << priced("", "4") << q << "1.5" << "6.00";
    QTest::newRow("blank quantity keeps the total") << priced("", "4", "7") << q << " " << "7";
    QTest::newRow("letters keep the total") << priced("", "4", "7") << q << "ab" << "7";
    // A typed total is kept as typed, neither padded to 99.00 nor replaced by 2 × 10.
    QTest::newRow("typed total stays") << priced("2", "10", "20.00") << t << "99" << "99";
    // Even a description edit recomputes, so the typed 99 gives way to 2 × 10 = 20.00.
    QTest::newRow("description recomputes") << priced("2", "10", "99") << desc << "x" << "20.00";
}

void TestExpRules::edits()
{
    QFETCH(ExpenseItem, item);
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(QString, total);
    QCOMPARE(expItemEdited(item, ExpItemField(field), value).total, total);
}

void TestExpRules::editorWrites()
{
    ExpenseItem read = priced("1", "5");
    // priceRead is dropped once the unit price is edited and kept when the quantity is.
    read.priceRead = true;
    QVERIFY(!expItemEdited(read, ExpItemField::UnitPrice, "6").priceRead);
    QVERIFY(expItemEdited(read, ExpItemField::Quantity, "2").priceRead);

    // Limits count graphemes: a flag is one character.
    const QString flag = QStringLiteral("🇮🇱");
    QCOMPARE(expItemEdited({}, ExpItemField::Description, QString(350, u'a')).description.size(), 300);
    QCOMPARE(expItemEdited({}, ExpItemField::Code, QString(50, u'1')).code.size(), 40);
    QCOMPARE(expItemEdited({}, ExpItemField::Quantity, QString(31, u'1')).quantity.size(), 30);
    // A flag is two code points and four UTF-16 units. Counting units would stop at 10 flags
    // instead of 40.
    QCOMPARE(expItemEdited({}, ExpItemField::Code, flag.repeated(41)).code, flag.repeated(40));
    QCOMPARE(expItemEdited({}, ExpItemField::Description, QStringLiteral("  a ")).description,
             QStringLiteral("  a ")); // cut, never trimmed

    ExpenseFormState f;
    // An index equal to the number of rows appends a new one, here the first. Any index beyond
    // that, or below 0, is ignored.
    expItemWrite(f, 0, ExpItemField::Description, "ח");
    QCOMPARE(f.items.size(), 1);
    QCOMPARE(f.items[0].page, 0);
    QVERIFY(f.itemsTouched);
    expItemWrite(f, 5, ExpItemField::Description, "x"); // out of range: nothing
    expItemWrite(f, -1, ExpItemField::Description, "x");
    QCOMPARE(f.items.size(), 1);

    ExpenseFormState g;
    // Only the first row is blank in both fields and goes. The second stays for its total, the
    // third for its description. Cleaning closes the editor but does not count as the user
    // touching the items.
    g.items = {row("", ""), row("5.00", "   "), row("", "x")};
    g.editItem = 1;
    expItemsDone(g);
    QCOMPARE(g.items.size(), 2);
    QVERIFY(!g.editItem);
    QVERIFY(!g.itemsTouched);

    ExpenseFormState h;
    h.items = {row("1")};
    h.editItem = 1;
    // Index 1 is one past the only row: the editor was open on a row not yet in the list. Deleting
    // it closes the editor, removes nothing, and still marks the items as touched.
    expItemDelete(h, 1); // a new row never typed into
    QCOMPARE(h.items.size(), 1);
    QVERIFY(!h.editItem);
    QVERIFY(h.itemsTouched);
    expItemDelete(h, 0);
    QVERIFY(h.items.isEmpty());
}

// A readable, non-zero unit price is the cost; otherwise it is total / quantity to four places.
// The sign is dropped either way.
void TestExpRules::cost_data()
{
    QTest::addColumn<ExpenseItem>("item");
    QTest::addColumn<QString>("cost");
    QTest::newRow("unit price") << priced("", "12.5") << "12.5";
    QTest::newRow("negative unit price") << priced("", "-12.5") << "12.5";
    // A unit price of 0 counts as absent, so the cost is 10 / 3 = 3.3333.
    QTest::newRow("from the total") << priced("3", "0", "10") << "3.3333";
    QTest::newRow("negative total") << priced("3", "0", "-10") << "3.3333";
    QTest::newRow("7 for 1") << priced("7", "", "1") << "0.1429";
    // 0.0001 / 2 = 0.00005, a tie at four places that goes up to 0.0001.
    QTest::newRow("tie goes up") << priced("2", "", "0.0001") << "0.0001";
    // A quantity of 0, or one that cannot be read, gives a cost of 0 instead of a division.
    QTest::newRow("quantity 0") << priced("0", "", "10") << "0";
    QTest::newRow("letters") << priced("x", "", "10") << "0";
    QTest::newRow("unit price letters") << priced("4", "ab", "10") << "2.5";
}

void TestExpRules::cost()
{
    QFETCH(ExpenseItem, item);
    QFETCH(QString, cost);
    QCOMPARE(expItemCost(item), *Decimal::strict(cost));
}

// The markup and then the VAT rate multiply the cost, and the rounding rule is applied once, to
// the result.
void TestExpRules::sale_data()
{
    QTest::addColumn<QString>("cost");
    QTest::addColumn<int>("pct");
    QTest::addColumn<QString>("round");
    QTest::addColumn<QString>("vat"); // "" for none
    QTest::addColumn<QString>("sale");
    // A cost of 0 stays 0 in spite of the minimum of 1 that whole rounding otherwise sets.
    QTest::newRow("zero cost") << "0" << 30 << "1" << "0.18" << "0";
    QTest::newRow("none") << "10" << 33 << "none" << "" << "13.3";
    QTest::newRow("none rounds two places") << "1.005" << 0 << "none" << "" << "1.01";
    QTest::newRow("ten agorot") << "10" << 34 << "10" << "" << "13.4";
    // 10 × 1.30 = 13.00, and the nearest price ending in .90 is 12.90, not 13.90.
    QTest::newRow("ninety") << "10" << 30 << "90" << "" << "12.9";
    // 1.40 lies exactly between 0.90 and 1.90, and the higher one is taken.
    QTest::newRow("ninety, halfway goes up") << "1.4" << 0 << "90" << "" << "1.9";
    QTest::newRow("ninety never below 0.90") << "0.1" << 0 << "90" << "" << "0.9";
    QTest::newRow("whole") << "10" << 34 << "1" << "" << "13";
    QTest::newRow("whole at least 1") << "0.2" << 0 << "1" << "" << "1";
    QTest::newRow("with VAT") << "100" << 0 << "none" << "0.18" << "118";
    // 10 × 1.30 × 1.18 = 15.34; 14.90 is 0.44 away and 15.90 is 0.56 away. Rounding before the VAT
    // would give another price.
    QTest::newRow("with VAT and markup") << "10" << 30 << "90" << "0.18" << "14.9";
    QTest::newRow("unknown key: two places") << "3.333" << 0 << "x" << "" << "3.33";
}

void TestExpRules::sale()
{
    QFETCH(QString, cost);
    QFETCH(int, pct);
    QFETCH(QString, round);
    QFETCH(QString, vat);
    QFETCH(QString, sale);
    const std::optional<Decimal> rate = vat.isEmpty() ? std::nullopt : Decimal::strict(vat);
    QCOMPARE(expCatalogSale(*Decimal::strict(cost), pct, round, rate), *Decimal::strict(sale));
}

void TestExpRules::catalogItemsAndMessage()
{
    ExpenseFormState f;
    // Cost 10, so the sale is 10 × 1.30 × 1.18 = 15.34, which the "90" rule brings to 14.90.
    ExpenseItem a = priced("2", "10", "20");
    a.description = QStringLiteral("  נייר  ");
    ExpenseItem b; // no cost: keeps its own sale
    b.description = QStringLiteral("שירות");
    b.total = QStringLiteral("0");
    b.sale = QStringLiteral("5.00");
    ExpenseItem empty; // left out by the cleaning
    f.items = {a, b, empty};
    const QList<ExpenseItem> out = expCatalogItems(f, 30, "90", d("0.18"));
    QCOMPARE(out.size(), 2);
    QCOMPARE(out[0].description, QStringLiteral("נייר"));
    QCOMPARE(out[0].sale, QStringLiteral("14.90"));
    // saleInc is set only where a sale price was worked out with a VAT rate. The row that kept its
    // own price, and a call without a rate, leave it off.
    QVERIFY(out[0].saleInc);
    QCOMPARE(out[1].sale, QStringLiteral("5.00"));
    QVERIFY(!out[1].saleInc);
    QVERIFY(!expCatalogItems(f, 30, "none", std::nullopt)[0].saleInc);

    // The first number is the items added, the second those already in the catalog. A zero part is
    // left out, and one item is worded, not written as a digit.
    QCOMPARE(expCatalogMsg({0, 0}), QString());
    QCOMPARE(expCatalogMsg({1, 0}), QStringLiteral("פריט אחד נוסף לקטלוג"));
    QCOMPARE(expCatalogMsg({3, 1}), QStringLiteral("3 פריטים נוספו לקטלוג, פריט אחד כבר היה בקטלוג"));
    QCOMPARE(expCatalogMsg({0, 4}), QStringLiteral("4 כבר היו בקטלוג"));
}

// A rate comes back only for a business whose prices include VAT. The last step changes nothing
// but the entity type, while vatRate is still 0.18, so the type alone is enough to switch it off.
void TestExpRules::catalogRate()
{
    Business b;
    b.entityType = QStringLiteral("osek_murshe");
    b.vatRate = d("0.18");
    QCOMPARE(expCatalogRate(std::nullopt), std::nullopt);
    QCOMPARE(expCatalogRate(b), std::nullopt); // prices stated without VAT
    b.pricesIncludeVat = true;
    QCOMPARE(expCatalogRate(b), d("0.18"));
    b.entityType = QStringLiteral("osek_patur");
    QCOMPARE(expCatalogRate(b), std::nullopt);
}

void TestExpRules::csv()
{
    // The byte order mark leads the file, since spreadsheets use it to recognise UTF-8.
    const QString bom(QChar(0xFEFF));
    const QString head = QStringLiteral("שם הפריט,מק״ט,תיאור,מחיר ליחידה");
    // No items still gives the header row, with no line break after it.
    QCOMPARE(expCatalogCsv({}), bom + head);

    Item a;
    a.name = QStringLiteral("עט, כחול");
    a.sku = QStringLiteral("\t");
    // Quotes inside a cell are doubled and its line break stays a bare \n; only rows are separated
    // by \r\n.
    a.description = QStringLiteral("אומר \"שלום\"\nשורה שנייה");
    a.unitPrice = d("12.5");
    Item b;
    b.name = QStringLiteral("מחק;");
    // Prices are written unquoted with two decimals, so the leading minus stays part of a number
    // and is not treated as a formula start.
    b.unitPrice = d("-3.456");
    Item c;
    c.name = QStringLiteral("=SUM(A1)"); // a formula is never left bare
    c.unitPrice = d("0");
    const QString text = expCatalogCsv({a, b, c});
    // Every text cell is quoted; a tab-led one is the formula of its text, as a
    // formula start is.
    QCOMPARE(text, bom + head + "\r\n"
                       + "\"עט, כחול\",\"=\"\"\t\"\"\",\"אומר \"\"שלום\"\"\nשורה שנייה\",12.50\r\n"
                       + "\"מחק;\",\"\",\"\",-3.46\r\n"
                       + "\"=\"\"=SUM(A1)\"\"\",\"\",\"\",0.00");
    QVERIFY(!text.endsWith(QStringLiteral("\r\n")));
}

// Nothing typed, or only a percent sign, means the whole amount. Anything else must be plain ASCII
// digits with at most two decimals and no more than 100; a value outside that is refused, not
// rounded or cut down.
void TestExpRules::share_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent"); // "-" for refused
    QTest::newRow("empty") << "" << "100";
    QTest::newRow("percent only") << " % " << "100";
    QTest::newRow("50 %") << "50 %" << "50";
    QTest::newRow("decimal comma") << "12,5" << "12.5";
    QTest::newRow("100") << "100" << "100";
    // Sent as typed: the trailing zeros are not normalised away.
    QTest::newRow("100.00") << "100.00" << "100.00";
    QTest::newRow("100.01") << "100.01" << "-";
    QTest::newRow("101") << "101" << "-";
    QTest::newRow("four digits") << "1000" << "-";
    QTest::newRow("minus") << "-5" << "-";
    QTest::newRow("no digit before") << ".5" << "-";
    QTest::newRow("no digit after") << "5." << "-";
    QTest::newRow("three decimals") << "66.667" << "-";
    // Unicode counts these as digits, but the rule does not accept them.
    QTest::newRow("arabic-indic digits") << "٥٠" << "-";
    QTest::newRow("66.67") << "66.67" << "66.67";
}

void TestExpRules::share()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QCOMPARE(expShare(typed), sent == u"-" ? std::nullopt : std::optional<QString>(sent));
}

void TestExpRules::taxLabelsAndGroups()
{
    // The fields are code, name and the heading's code; 0 in the last place makes the entry itself
    // a heading.
    const QList<TaxSection> sections = {
        {3100, QStringLiteral("קניות"), 3000},   // before its heading
        {3000, QStringLiteral("עלות המכירות"), 0},
        {3200, QStringLiteral("עבודות חוץ"), 3000},
        {3500, QStringLiteral("הוצאות אחרות"), 0},
        {9999, QStringLiteral("יתום"), 42},        // names no heading
        {3200, QStringLiteral("כפול"), 3000},
    };
    const QList<ExpTaxGroup> groups = expTaxGroups(sections);
    QCOMPARE(groups.size(), 2);
    QCOMPARE(groups[0].title, QStringLiteral("3000 · עלות המכירות"));
    // 3100 and both entries for 3200: a child listed before its heading is still placed under it,
    // and duplicates are kept. 9999 names no known heading and is in no group.
    QCOMPARE(groups[0].items.size(), 3);
    QCOMPARE(groups[0].items[0], std::make_pair(qint64(3100), QStringLiteral("3100 · קניות")));
    QVERIFY(groups[1].items.isEmpty());
    QVERIFY(expTaxGroups({}).isEmpty());

    QCOMPARE(expTaxLabel(std::nullopt, sections), QStringLiteral("ללא סעיף"));
    QCOMPARE(expTaxLabel(0, sections), QStringLiteral("ללא סעיף"));
    QCOMPARE(expTaxLabel(-4, sections), QStringLiteral("ללא סעיף"));
    QCOMPARE(expTaxLabel(3200, sections), QStringLiteral("3200 · עבודות חוץ")); // the first of two
    QCOMPARE(expTaxLabel(3000, sections), QStringLiteral("3000"));              // a heading is no match
    // A label needs no valid heading, so a section left out of the groups still gets its name.
    QCOMPARE(expTaxLabel(9999, sections), QStringLiteral("9999 · יתום"));
    QCOMPARE(expTaxLabel(3100, {}), QStringLiteral("3100"));
}

void TestExpRules::sectionTexts()
{
    ExpenseFormState f;
    QCOMPARE(expItemsSummary(f), QString());
    f.items = {row("10"), row("20")};
    // The amount sits between a left-to-right isolate (U+2066) and its end (U+2069), which keeps
    // its sign and digits in order inside the Hebrew line.
    QCOMPARE(expItemsSummary(f),
             QStringLiteral("2 פריטים · ") + QChar(0x2066) + QStringLiteral("\u200E₪30.00") + QChar(0x2069));
    f.items = {row("10")};
    QVERIFY(expItemsSummary(f).startsWith(QStringLiteral("פריט אחד · ")));

    f.pages = 3;
    f.unread = {2, 3};
    f.more = true;
    // Three pages with two unread leaves one read, so the bar stands at 1/3.
    QCOMPARE(expItemsSummary(f), QStringLiteral("קורא את העמודים… 1 מתוך 3"));
    QCOMPARE(expItemsBarShare(f), 1.0 / 3.0);
    QCOMPARE(expItemsWaitText(f.unread), QStringLiteral("העמודים 2 עד 3 עוד נקראים. הפריטים יתווספו לבד."));
    QCOMPARE(expItemsWaitText({4}), QStringLiteral("עמוד 4 עוד נקרא. הפריטים יתווספו לבד."));
    // More pages unread than counted: the number read stops at 0 instead of going negative, and
    // the bar keeps a minimum share of 0.06.
    f.unread = {1, 2, 3, 4};
    QCOMPARE(expItemsSummary(f), QStringLiteral("קורא את העמודים… 0 מתוך 3"));
    QCOMPARE(expItemsBarShare(f), 0.06);
    f.pages = 0;
    QVERIFY(!expReading(f));
    QCOMPARE(expItemsBarShare(f), 0.06);
    // While pages are being added the text counts at least one page, so it says 0 of 1 even though
    // pages is 0.
    f.adding = true;
    QCOMPARE(expItemsSummary(f), QStringLiteral("קורא את העמודים… 0 מתוך 1"));
    f.adding = false;
    f.more = false;
    f.readPending = true;
    QCOMPARE(expItemsSummary(f), QStringLiteral("הפריטים עדיין נקראים"));
    QCOMPARE(expItemsMiss(f), QString());

    ExpenseFormState g = formOf("118", "18", {"87.5"});
    QCOMPARE(expItemsMiss(g), QStringLiteral("חסרים פריטים ב-\u200E₪12.50"));
    // 100 - 103 = -3: the wording changes to say the items exceed the amount, and the figure is
    // shown without its minus.
    g = formOf("118", "18", {"103"});
    QCOMPARE(expItemsMiss(g), QStringLiteral("הפריטים יותר מהסכום ב-\u200E₪3.00"));

    ExpenseFormState h;
    for (int i = 0; i < 6; ++i)
        h.items.append(row("1"));
    // Five rows are listed until allItems is set; a list of exactly five needs no such switch.
    QCOMPARE(expItemsListed(h), 5);
    h.allItems = true;
    QCOMPARE(expItemsListed(h), 6);
    h.items.removeLast();
    h.allItems = false;
    QCOMPARE(expItemsListed(h), 5);
}

void TestExpRules::docLine()
{
    ExpenseFormState f;
    QCOMPARE(expDocLine(f), QString());
    f.docKind = QStringLiteral("tax_invoice");
    QCOMPARE(expDocLine(f), QStringLiteral("חשבונית מס"));
    f.pages = 1;
    QCOMPARE(expDocLine(f), QStringLiteral("חשבונית מס · עמוד אחד"));
    // An unknown kind adds no name, leaving only the page part of the line.
    f.docKind = QStringLiteral("unknown");
    f.pages = 3;
    QCOMPARE(expDocLine(f), QStringLiteral("3 עמודים, כולם נקראו"));
    f.unread = {2, 3, 4, 5};
    QCOMPARE(expDocLine(f), QStringLiteral("3 עמודים, נקראו 0"));
    f.unread = {};
    // With nothing unread but more still to come, the line gives a count instead of saying all
    // pages were read.
    f.more = true;
    QCOMPARE(expDocLine(f), QStringLiteral("3 עמודים, נקראו 3"));
    QCOMPARE(expPaid().first().second, QStringLiteral("לא צוין"));
    QCOMPARE(expPaid().size(), 7);
}

PELVO_TEST_MAIN(TestExpRules)
#include "tst_exprules.moc"
