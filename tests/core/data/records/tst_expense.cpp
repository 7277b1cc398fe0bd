/*
 * Checks how expense records are read from JSON, compared, hashed, copied and written back.
 * Reading tests feed small JSON texts to the of() functions and compare the result with an expense
 * built by fullExpense(), expense() or listed(). Seldom filled fields sit in a separate part, read
 * through rare() and changed through rareToWrite(); rareParts() checks when that part exists and
 * that copies do not share changes to it. The writer tests compare whole byte strings, or pieces
 * of them, so member order and left-out members count as much as values.
 */
#include "Core/data/records/Expense.h"
#include "core/data/records/ModelBasics.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

// QTest keeps table cells as QVariant, so a type used in addColumn and QFETCH has to be known to
// the meta-type system.
Q_DECLARE_METATYPE(Expense)

class TestExpense : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void complete();
    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // per row. Renaming one of the pair without the other leaves the test without its rows.
    void of_data();
    void of();
    void original_data();
    void original();
    void rareParts_data();
    void rareParts();
    void itemsWithReading();
    void totals();
    void equality();
    void itemWriter();
    void detailsWriter();
    void originalRefWriter();
    void inputWriterSparse();
    void inputWriterFull();
    void inputWriterEdges();
    void inputEquality();
};

// The expected reading of expense-full.json, written by hand. A field changed here has to change
// in that fixture too, or complete() fails. The equality and details writer tests also start from
// it, and the latter spells out these details as JSON.
static Expense fullExpense()
{
    Expense e;
    e.id = "e-1";
    e.date = "2025-03-05";
    e.supplierName = "קמח בע״מ";
    e.supplierTaxId = "513000001";
    e.reference = "INV-77";
    e.description = "קמח לחודש מרץ";
    e.categoryId = "cat-3";
    e.categoryName = "חומרי גלם";
    e.total = dec("1170");
    e.vat = 170;
    e.vatDeductible = 170;
    e.net = 1000;
    e.isAsset = true;
    e.allocationNumber = "123456789";
    e.rareToWrite().allocationStatus = "valid";
    e.needsAllocation = true;
    e.vatClaimed = 170;
    e.original = ExpenseOriginal{"scan.pdf", "application/pdf", 20480, 2, ReceiptCut{3, 4, 6}};
    e.mailCheck = true;
    e.rareToWrite().mailVia = "gmail";
    e.rareToWrite().mailFrom = "billing@flour.example";
    ExpenseItem flour{"קמח", "10", "100", "1000", "F-1", 1, true, std::nullopt, false};
    ExpenseItem delivery{"הובלה", "", "", "", "", 2, false, std::nullopt, false};
    e.rareToWrite().items = {flour, delivery};
    e.itemsSaved = true;
    e.rareToWrite().details = {"שוטף+30", "2025-04-30", "card", "הנמל 1", "04-1234567", "billing@flour.example", ""};
    e.rareToWrite().docKind = "tax_invoice";
    e.pages = 3;
    e.readPending = true;
    e.missingDoc = true;
    e.createdAt = "2025-03-05T09:00:00Z";
    e.rareToWrite().catalog = CatalogResult{3, 0};
    e.inReports = false;
    e.rareToWrite().reportMonth = "2025-03";
    e.rareToWrite().payrollMonth = "2025-02";
    return e;
}

// The parts are compared first so that a failure points at the field; the whole-record comparison
// then covers what was not listed. The hash check holds the rule that equal expenses hash alike.
void TestExpense::complete()
{
    const Expense e = Expense::of(fixtureObj("expense-full.json"));
    const Expense x = fullExpense();
    QCOMPARE(e.total, x.total);
    QCOMPARE(e.original, x.original);
    QCOMPARE(e.rare().items, x.rare().items);
    QCOMPARE(e.rare().details, x.rare().details);
    QCOMPARE(e.rare().catalog, x.rare().catalog);
    QCOMPARE(e.pages, x.pages);
    QCOMPARE(e.inReports, x.inReports);
    QCOMPARE(e, x);
    QCOMPARE(qHash(e), qHash(x));
}

// Starts from a default expense and applies one change, so a row states just what its JSON should
// alter and leaves the rest to the defaults.
static Expense expense(const std::function<void(Expense &)> &change)
{
    Expense e;
    change(e);
    return e;
}

void TestExpense::of_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Expense>("expected");
    QTest::newRow("empty") << QByteArray("{}") << Expense();
    // None of these is the JSON boolean false, so inReports keeps its default. A text "false", a
    // null, a zero or an object must not take an expense out of the reports.
    for (const char *v : {"\"false\"", "null", "0", "{}"})
        QTest::addRow("inReports %s", v) << QByteArray(QByteArray(R"({"inReports":)") + v + "}") << Expense();
    QTest::newRow("inReports false") << QByteArray(R"({"inReports":false})")
                                     << expense([](Expense &e) { e.inReports = false; });
    QTest::newRow("total as string") << QByteArray(R"({"total":"12.50"})")
                                     << expense([](Expense &e) { e.total = dec("12.5"); });
    // Amounts with a thousands comma or a currency sign are refused whole: "1,170" becomes neither
    // 1170 nor 1, and total stays at its default. The sale price writer is more lenient and
    // accepts commas.
    QTest::newRow("total with comma") << QByteArray(R"({"total":"1,170"})") << Expense();
    QTest::newRow("total with sign") << QByteArray(R"({"total":"₪12"})") << Expense();
    // Fractions are cut off, not rounded: 2.6 gives 2, where rounding would give 3.
    QTest::newRow("pages fraction") << QByteArray(R"({"pages":2.6})") << expense([](Expense &e) { e.pages = 2; });
    QTest::newRow("catalog array") << QByteArray(R"({"catalog":[1]})") << Expense();
    QTest::newRow("catalog null") << QByteArray(R"({"catalog":null})") << Expense();
    // An empty object still counts as a catalog result, with both numbers zero, while null or an
    // array leaves the result unset. Equality tells the two states apart, so the reader must not
    // merge them.
    QTest::newRow("catalog zeros") << QByteArray(R"({"catalog":{}})")
                                   << expense([](Expense &e) { e.rareToWrite().catalog = CatalogResult{}; });
    QTest::newRow("original string") << QByteArray(R"({"original":"scan.pdf"})") << Expense();
    // A member of the wrong kind is dropped by itself. The number 5 is not taken as a discount
    // text, yet paidBy next to it is still read.
    QTest::newRow("details wrong kinds") << QByteArray(R"({"details":{"discount":5,"paidBy":"card"}})")
                                         << expense([](Expense &e) { e.rareToWrite().details.paidBy = "card"; });
    QTest::newRow("details not an object") << QByteArray(R"({"details":"card"})") << Expense();
    QTest::newRow("items not an array") << QByteArray(R"({"items":{"description":"x"}})") << Expense();
    // No conversion between kinds: a number does not become an id or a date, and neither "true"
    // nor 1 sets a flag.
    QTest::newRow("texts of other kinds") << QByteArray(R"({"id":1,"date":20250305,"isAsset":"true","mailCheck":1})")
                                          << Expense();
    // The texts are made together: escapes, an empty one, and one sent twice
    // read as the getter reads it.
    const QByteArray twice = R"({"supplierName":"\"נגרות\" \u05d0","id":"e-1","reference":"",)"
                             R"("description":"שורה\nשנייה","supplierName":"ספק אחרון","date":"2025-03-05"})";
    QTest::newRow("texts escaped, one sent twice") << twice << expense([&](Expense &e) {
        e.id = "e-1";
        // Taken from the getter on the same JSON instead of a literal, so this row demands that
        // both ways of reading agree on which of the two names wins.
        e.supplierName = jobj(twice).text("supplierName");
        e.reference = "";
        // In the raw string the \n is two characters that the JSON parser decodes; in this
        // ordinary literal it is already a line break. The two match only if the escape was
        // decoded.
        e.description = "שורה\nשנייה";
        e.date = "2025-03-05";
    });
}

void TestExpense::of()
{
    QFETCH(QByteArray, json);
    QFETCH(Expense, expected);
    const Expense e = Expense::of(jobj(json));
    QCOMPARE(e.inReports, expected.inReports);
    QCOMPARE(e.total, expected.total);
    QCOMPARE(e.rare().catalog, expected.rare().catalog);
    QCOMPARE(e.rare().details, expected.rare().details);
    QCOMPARE(e, expected);
}

Q_DECLARE_METATYPE(ExpenseOriginal)

void TestExpense::original_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<ExpenseOriginal>("expected");
    // A file sent without a page count has 1 page, but a count sent as 0 stays 0, as the next row
    // shows. The default stands in for a missing value, not for a zero.
    QTest::newRow("empty") << QByteArray("{}") << ExpenseOriginal{"", "", 0, 1, std::nullopt};
    QTest::newRow("pages zero") << QByteArray(R"({"pages":0})") << ExpenseOriginal{"", "", 0, 0, std::nullopt};
    // sourcePages decides whether there is a cut at all; the page limits then default separately.
    // The cut holds first page, last page and source pages, so a missing pageTo gives 3, 1, 6: it
    // falls back to 1, not to pageFrom.
    QTest::newRow("pageTo falls back alone") << QByteArray(R"({"sourcePages":6,"pageFrom":3})")
                                             << ExpenseOriginal{"", "", 0, 1, ReceiptCut{3, 1, 6}};
    QTest::newRow("no source pages, no cut") << QByteArray(R"({"pageFrom":3,"pageTo":4})")
                                             << ExpenseOriginal{"", "", 0, 1, std::nullopt};
    // Numbers sent as text are accepted and cut to whole ones: "6.9" gives 6 and "2" gives 2. The
    // null pageTo counts as not sent and becomes 1.
    QTest::newRow("source pages as string") << QByteArray(R"({"sourcePages":"6.9","pageFrom":"2","pageTo":null})")
                                            << ExpenseOriginal{"", "", 0, 1, ReceiptCut{2, 1, 6}};
    // Text that is no number counts as no source pages, so the pageFrom beside it is ignored and
    // no cut is made.
    QTest::newRow("source pages not a number") << QByteArray(R"({"sourcePages":"six","pageFrom":2})")
                                               << ExpenseOriginal{"", "", 0, 1, std::nullopt};
    QTest::newRow("size") << QByteArray(R"({"name":"a.jpg","type":"image/jpeg","size":"1024.9"})")
                          << ExpenseOriginal{"a.jpg", "image/jpeg", 1024, 1, std::nullopt};
    // The last of two equal names wins, and the pages member between them is still read.
    QTest::newRow("a name sent twice") << QByteArray(R"({"name":"a.jpg","pages":2,"name":"b.pdf"})")
                                       << ExpenseOriginal{"b.pdf", "", 0, 2, std::nullopt};
}

void TestExpense::original()
{
    QFETCH(QByteArray, json);
    QFETCH(ExpenseOriginal, expected);
    const ExpenseOriginal o = ExpenseOriginal::of(jobj(json));
    QCOMPARE(o.pages, expected.pages);
    QCOMPARE(o.cut, expected.cut);
    QCOMPARE(o, expected);
    // The same file sent inside its expense, as a list sends it, reads the same.
    const QByteArray sent = QByteArray(R"({"id":"e1","original":)") + json + R"(,"date":"2025-03-05"})";
    // The file sits between id and date on purpose: the date is found only if reading goes on
    // correctly after the nested object ends.
    const Expense e = Expense::of(jobj(sent));
    QCOMPARE(e.original, std::optional<ExpenseOriginal>(expected));
    QCOMPARE(e.id, QStringLiteral("e1"));
    QCOMPARE(e.date, QStringLiteral("2025-03-05"));
}

// What every listed expense of these rows sends, and the expense it reads as.
static const QByteArray LISTED = R"({"id":"e-7","date":"2025-03-05","supplierName":"בזק","total":"117","vat":"17",)"
                                 R"("net":"100","original":{"name":"a.pdf","type":"application/pdf"})";

// Builds what LISTED should read as, then applies the change. The default argument is an empty
// std::function, and calling one throws, hence the test before the call. The file has 1 page
// because LISTED sends no page count.
static Expense listed(const std::function<void(Expense &)> &change = {})
{
    Expense e;
    e.id = "e-7";
    e.date = "2025-03-05";
    e.supplierName = "בזק";
    e.total = 117;
    e.vat = 17;
    e.net = 100;
    e.original = ExpenseOriginal{"a.pdf", "application/pdf", 0, 1, std::nullopt};
    if (change)
        change(e);
    return e;
}

void TestExpense::rareParts_data()
{
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<Expense>("expected");
    using Rare = Expense::Rare;
    // Lets a row change the rare part directly. Calling rareToWrite() is also what makes the
    // expected expense have a part, which rareParts() compares through written(). Capturing change
    // by reference is fine because listed() calls it before returning.
    const auto rare = [](const std::function<void(Rare &)> &change) {
        return listed([&](Expense &e) { change(e.rareToWrite()); });
    };
    QTest::newRow("none") << QByteArray() << listed();
    QTest::newRow("allocation status") << QByteArray(R"("allocationStatus":"invalid")")
                                       << rare([](Rare &r) { r.allocationStatus = "invalid"; });
    QTest::newRow("mail via") << QByteArray(R"("mailVia":"gmail")") << rare([](Rare &r) { r.mailVia = "gmail"; });
    QTest::newRow("mail from") << QByteArray(R"("mailFrom":"a@b.example")")
                               << rare([](Rare &r) { r.mailFrom = "a@b.example"; });
    // Lines keep their order, and a line with nothing but a code is still a line. Texts not sent
    // are empty, and a page not sent is 0.
    QTest::newRow("items") << QByteArray(R"("items":[{"description":"קמח","total":"10","page":2},{"code":"F"}])")
                           << rare([](Rare &r) {
                                  r.items = {ExpenseItem{"קמח", "", "", "10", "", 2, false, std::nullopt, false},
                                             ExpenseItem{"", "", "", "", "F", 0, false, std::nullopt, false}};
                              });
    QTest::newRow("details") << QByteArray(R"("details":{"paidBy":"card","discount":"5"})")
                             << rare([](Rare &r) { r.details = {"", "", "card", "", "", "", "5"}; });
    QTest::newRow("document kind") << QByteArray(R"("docKind":"receipt")")
                                   << rare([](Rare &r) { r.docKind = "receipt"; });
    QTest::newRow("catalog") << QByteArray(R"("catalog":{"added":2,"existing":1})")
                             << rare([](Rare &r) { r.catalog = CatalogResult{2, 1}; });
    // Unlike the null catalog further down, an empty object is a result of zeros and therefore
    // does make a part.
    QTest::newRow("catalog of zeros") << QByteArray(R"("catalog":{})")
                                      << rare([](Rare &r) { r.catalog = CatalogResult{}; });
    QTest::newRow("report month") << QByteArray(R"("reportMonth":"2025-04")")
                                  << rare([](Rare &r) { r.reportMonth = "2025-04"; });
    QTest::newRow("payroll month") << QByteArray(R"("payrollMonth":"2025-02")")
                                   << rare([](Rare &r) { r.payrollMonth = "2025-02"; });
    // With everything sent at once, a member that overwrites or hides another shows up. The
    // catalog sends just "added", so "existing" falls back to 0 and the result is 3, 0.
    QTest::newRow("all of them")
        << QByteArray(R"("payrollMonth":"2025-02","mailVia":"gmail","docKind":"receipt","reportMonth":"2025-04",)"
                      R"("details":{"dueDate":"2025-04-30"},"catalog":{"added":3},"mailFrom":"a@b.example",)"
                      R"("allocationStatus":"valid","items":[{"description":"x"}])")
        << rare([](Rare &r) {
               r.payrollMonth = "2025-02";
               r.mailVia = "gmail";
               r.docKind = "receipt";
               r.reportMonth = "2025-04";
               r.details.dueDate = "2025-04-30";
               r.catalog = CatalogResult{3, 0};
               r.mailFrom = "a@b.example";
               r.allocationStatus = "valid";
               r.items = {ExpenseItem{"x", "", "", "", "", 0, false, std::nullopt, false}};
           });
    // Sent empty, they read as not sent, and make no part.
    QTest::newRow("empty lines, details and catalog")
        << QByteArray(R"("items":[],"details":{},"catalog":null)")
        << listed();
    QTest::newRow("texts empty or of other kinds")
        << QByteArray(R"("docKind":"","mailVia":null,"mailFrom":7,"reportMonth":"","payrollMonth":false,)"
                      R"("allocationStatus":{})")
        << listed();
    // What counts is whether a text has content, not whether the object has members: an empty
    // paidBy and a null dueDate together equal no details.
    QTest::newRow("details of empty texts") << QByteArray(R"("details":{"paidBy":"","dueDate":null})") << listed();
    // LISTED already holds an "original", so this JSON sends the name twice. The later object
    // replaces the earlier one whole instead of being merged with it: the type is empty, not
    // "application/pdf". The cut belongs to the file, so no rare part is made.
    QTest::newRow("a file cut from a longer one")
        << QByteArray(R"("original":{"name":"a.pdf","sourcePages":6,"pageFrom":2,"pageTo":3})")
        << listed([](Expense &e) { e.original = ExpenseOriginal{"a.pdf", "", 0, 1, ReceiptCut{2, 3, 6}}; });
}

// Reads each row's members on top of LISTED, checks that a rare part exists just where expected,
// then copies, assigns, edits and moves the expense to prove that no copy can change another.
void TestExpense::rareParts()
{
    QFETCH(QByteArray, members);
    QFETCH(Expense, expected);
    // LISTED leaves its object open so members can be added here. The comma goes in only when
    // there are some, as a trailing one would make the JSON invalid.
    const QByteArray json = LISTED + (members.isEmpty() ? QByteArray() : "," + members) + "}";
    const Expense e = Expense::of(jobj(json));
    QCOMPARE(e.rare(), expected.rare());
    QCOMPARE(e.original, expected.original);
    QCOMPARE(e, expected);
    QCOMPARE(qHash(e), qHash(expected));
    // A part is made only for what was sent.
    QCOMPARE(e.rarePart.written(), expected.rarePart.written());
    // The expense equals the plain one when nothing was added, or when what was added made neither
    // a rare part nor a cut. The cut needs its own term because that row differs in the file
    // alone. Reading through expected.original relies on each row having a file.
    QCOMPARE(e == listed(), members.isEmpty() || (!expected.rarePart.written() && !expected.original->cut));

    // Copied as a list's rows are: sorted among others, the list copied, one
    // assigned, each keeps its own part.
    QList<Expense> rows{listed([](Expense &x) { x.id = "e-9"; }), e, listed([](Expense &x) { x.id = "e-1"; })};
    // Descending ids give e-9, e-7, e-1, so the expense under test is at index 1, in the sorted
    // list and in its copy.
    std::sort(rows.begin(), rows.end(), [](const Expense &a, const Expense &b) { return a.id > b.id; });
    QList<Expense> copied = rows;
    // QList shares its data until one side is changed. Without the detach, copied would point at
    // the same elements and no expense would be copied at all.
    copied.detach();
    Expense assigned;
    assigned = copied.at(1);
    QCOMPARE(assigned.id, QStringLiteral("e-7"));
    QCOMPARE(assigned.rare(), expected.rare());
    QCOMPARE(assigned.original, expected.original);
    Expense changed = assigned;
    // Edits the copy in both places where sharing could leak: the rare part and the cut inside the
    // file. The checks below then expect the expense it was copied from, and the one in the list,
    // to be untouched.
    changed.rareToWrite().docKind = "credit";
    if (changed.original && changed.original->cut)
        changed.original->cut->to = 5;
    QCOMPARE(assigned.rare(), expected.rare());
    QCOMPARE(assigned.original, expected.original);
    QCOMPARE(rows.at(1), expected);
    // A move has to carry the rare part along, both the document kind just set and the items that
    // were read. The source is not used afterwards.
    const Expense moved = std::move(changed);
    QCOMPARE(moved.rare().docKind, QStringLiteral("credit"));
    QCOMPARE(moved.rare().items, expected.rare().items);
}

void TestExpense::itemsWithReading()
{
    const JObj answer = jobj(R"({"lines":[{"description":"x","unitPrice":"12","priceRead":false},
        {"unitPrice":"","priceRead":true},{"unitPrice":12,"priceRead":true},{"page":-2.5}]})");
    QList<bool> read;
    // With true as the last argument the flag sent is ignored and follows from the price text.
    // "12" gives true although false was sent; the empty text and the number 12 give false
    // although true was sent, and so does the line without a price.
    for (const auto &i : ExpenseItem::list(answer, "lines", true))
        read.append(i.priceRead);
    QCOMPARE(read, (QList<bool>{true, false, false, false}));
    QList<bool> own;
    // With false the flag is taken as sent, and a line that sends none gets false.
    for (const auto &i : ExpenseItem::list(answer, "lines", false))
        own.append(i.priceRead);
    QCOMPARE(own, (QList<bool>{false, true, true, false}));
    // Cut toward zero: -2.5 gives -2, where rounding down would give -3.
    QCOMPARE(ExpenseItem::list(answer, "lines", false).last().page, -2);
    QVERIFY(ExpenseItem::list(answer, "missing", true).isEmpty());
}

void TestExpense::totals()
{
    // No object and an empty object both read as zero totals, so a caller need not tell them
    // apart.
    QCOMPARE(ExpenseTotals::of(std::nullopt), ExpenseTotals());
    QCOMPARE(ExpenseTotals::of(jobj("{}")), ExpenseTotals());
    // Amounts may come as text or number. One that cannot be read becomes 0 without spoiling the
    // others, and the count 12.7 is cut to 12.
    QCOMPARE(ExpenseTotals::of(jobj(R"({"net":"10.0","vat":1.7,"vatClaimed":"x","count":12.7})")),
             (ExpenseTotals{10, dec("1.7"), 0, 12}));
    // "10.0" and 10 are the same value written differently. They must hash alike, or a hash
    // container could miss an equal key.
    QCOMPARE(qHash(ExpenseTotals::of(jobj(R"({"net":"10.0"})"))), qHash(ExpenseTotals::of(jobj(R"({"net":10})"))));
}

void TestExpense::equality()
{
    Expense a = fullExpense();
    Expense b = fullExpense();
    // The same amount with a different number of decimals: both equality and hash have to ignore
    // the trailing zero.
    a.total = dec("12.5");
    b.total = dec("12.50");
    QCOMPARE(a, b);
    QCOMPARE(qHash(a), qHash(b));
    Expense noCatalog = fullExpense();
    noCatalog.rareToWrite().catalog.reset();
    Expense zeroCatalog = fullExpense();
    zeroCatalog.rareToWrite().catalog = CatalogResult{};
    QVERIFY(!(noCatalog == zeroCatalog));
}

void TestExpense::itemWriter()
{
    const ExpenseItem plain{"קמח", "10", "100", "1000", "F-1", 1, true, std::nullopt, false};
    // Left without its closing brace so each check can add the sale members, or just the brace.
    // The comparison is by bytes, so the order of members here is part of what is tested.
    const QByteArray base = R"({"description":"קמח","quantity":"10","unitPrice":"100","total":"1000","code":"F-1",)"
                            R"("page":1,"priceRead":true)";
    QCOMPARE(wire(plain.toJson(false)), base + "}");
    QCOMPARE(wire(plain.toJson(true)), base + "}");

    ExpenseItem sale = plain;
    // The argument of toJson decides whether sale members may be written. With false they are left
    // out even though they are set; with true the text loses its outer spaces and its thousands
    // comma, giving 1234.5.
    sale.sale = QStringLiteral(" 1,234.5 ");
    sale.saleInc = true;
    QCOMPARE(wire(sale.toJson(false)), base + "}");
    QCOMPARE(wire(sale.toJson(true)), base + R"(,"salePrice":"1234.5","saleIncludesVat":true})");
    // A false flag is left out, not written as false: saleIncludesVat appears only beside a price
    // that includes VAT.
    sale.saleInc = false;
    // The comma is read by what follows it. In "12,5" one digit follows and it becomes a decimal
    // point, giving 12.5; in "1,234" three digits follow and it is dropped, giving 1234.
    sale.sale = QStringLiteral("12,5");
    QCOMPARE(wire(sale.toJson(true)), base + R"(,"salePrice":"12.5"})");
    sale.sale = QStringLiteral("1,234");
    QCOMPARE(wire(sale.toJson(true)), base + R"(,"salePrice":"1234"})");
    // A sale price of spaces counts as none, and the VAT flag goes with it, since it says nothing
    // without a price.
    sale.sale = QStringLiteral("  ");
    sale.saleInc = true;
    QCOMPARE(wire(sale.toJson(true)), base + "}");

    // The seven basic members are written even when empty, in contrast to the sale members.
    QCOMPARE(wire(ExpenseItem().toJson(true)),
             QByteArray(R"({"description":"","quantity":"","unitPrice":"","total":"","code":"","page":0,"priceRead":false})"));
}

void TestExpense::detailsWriter()
{
    QCOMPARE(ExpenseDetails::of(std::nullopt), ExpenseDetails());
    QCOMPARE(wire(fullExpense().rare().details.toJson()),
             QByteArray(R"({"paymentTerms":"שוטף+30","dueDate":"2025-04-30","paidBy":"card","supplierAddress":"הנמל 1",)"
                        R"("supplierPhone":"04-1234567","supplierEmail":"billing@flour.example"})"));
    // The discount is read by ExpenseDetails::of but not written, so details that hold just a
    // discount come out as six empty texts. Reading back what was written therefore loses it.
    ExpenseDetails withDiscount;
    withDiscount.discount = "5%";
    QCOMPARE(wire(withDiscount.toJson()),
             QByteArray(R"({"paymentTerms":"","dueDate":"","paidBy":"","supplierAddress":"","supplierPhone":"",)"
                        R"("supplierEmail":""})"));
}

void TestExpense::originalRefWriter()
{
    // An empty reference still writes its four members, with page 0 at both ends.
    QCOMPARE(wire(OriginalRef().toJson()), QByteArray(R"({"upload":"","pageFrom":0,"pageTo":0,"pending":false})"));
    QCOMPARE(wire((OriginalRef{"up-9", 3, 4, true}).toJson()),
             QByteArray(R"({"upload":"up-9","pageFrom":3,"pageTo":4,"pending":true})"));
}

void TestExpense::inputWriterSparse()
{
    ExpenseInput in;
    // Texts of nothing but white space count as not given, so vat and docKind are missing from the
    // body. The members that do appear are written even when empty.
    in.vat = "   ";
    in.docKind = "\t";
    QCOMPARE(wire(in.toJson()),
             QByteArray(R"({"date":"","supplierName":"","supplierTaxId":"","reference":"","description":"",)"
                        R"("categoryId":"","total":"","isAsset":false,"allocationNumber":"","saveItems":false})"));
}

void TestExpense::inputWriterFull()
{
    ExpenseInput in;
    in.date = "2025-03-05";
    // The outer spaces are expected in the output: the writer sends the supplier name as typed and
    // does not trim it.
    in.supplierName = " קמח בע״מ ";
    in.supplierTaxId = "513000001";
    in.reference = "INV-77";
    in.description = "קמח";
    in.categoryId = "cat-3";
    in.total = "117.5";
    // A zero is a given amount and is written, unlike the blank vat of the sparse test.
    in.vat = "0";
    in.vatDeductible = "17.5";
    in.isAsset = true;
    in.allocationNumber = "123456789";
    in.bankTxId = "tx-1";
    in.original = OriginalRef{"up-9", 1, 2, false};
    in.mailItem = "m-1";
    in.saveKey = "5f0c";
    // The line has a sale price and its VAT flag, yet neither is in the expected body: items
    // inside an expense are written in their form without sale members.
    ExpenseItem line{"קמח", "1", "100", "100", "", 1, true, QStringLiteral("150"), true};
    in.items = QList<ExpenseItem>{line};
    in.saveItems = true;
    in.details = ExpenseDetails{"שוטף", "", "", "", "", "", "9"};
    in.docKind = "tax_invoice";
    in.pages = 1;
    in.reportMonth = "2025-03";
    // reportMonth comes first, ahead of date, and the bytes must match in exactly this order. The
    // discount "9" set above does not appear.
    QCOMPARE(wire(in.toJson()),
             QByteArray(R"({"reportMonth":"2025-03","date":"2025-03-05","supplierName":" קמח בע״מ ",)"
                        R"("supplierTaxId":"513000001","reference":"INV-77","description":"קמח","categoryId":"cat-3",)"
                        R"("total":"117.5","vat":"0","vatDeductible":"17.5","isAsset":true,)"
                        R"("allocationNumber":"123456789","bankTxId":"tx-1",)"
                        R"("original":{"upload":"up-9","pageFrom":1,"pageTo":2,"pending":false},)"
                        R"("mailItem":"m-1","saveKey":"5f0c",)"
                        R"("items":[{"description":"קמח","quantity":"1","unitPrice":"100","total":"100","code":"",)"
                        R"("page":1,"priceRead":true}],"saveItems":true,)"
                        R"("details":{"paymentTerms":"שוטף","dueDate":"","paidBy":"","supplierAddress":"",)"
                        R"("supplierPhone":"","supplierEmail":""},"docKind":"tax_invoice","pages":1})"));
}

void TestExpense::inputWriterEdges()
{
    ExpenseInput in;
    // A month set to empty text is written as empty, while the sparse input, which never sets it,
    // sends no such member. The receiver can thus tell a cleared month from an untouched one.
    in.reportMonth = QString("");
    // An empty list is sent as [] and not left out, so it differs from items that were never set.
    // The negative page count, in contrast, is dropped from the body.
    in.items = QList<ExpenseItem>();
    in.pages = -2;
    const QByteArray body = wire(in.toJson());
    QVERIFY(body.startsWith(R"({"reportMonth":"","date":"")"));
    QVERIFY(body.contains(R"("items":[],"saveItems":false)"));
    QVERIFY(!body.contains("pages"));
}

void TestExpense::inputEquality()
{
    ExpenseItem first;
    first.description = "a";
    ExpenseItem second;
    second.description = "b";
    ExpenseInput a;
    a.items = QList<ExpenseItem>{first, second};
    ExpenseInput b;
    // The same two lines in the other order make a different input, because items are compared by
    // position.
    b.items = QList<ExpenseItem>{second, first};
    QVERIFY(!(a == b));
    // Items never set and items set to an empty list are written differently, so equality must
    // keep them apart too.
    ExpenseInput unset;
    ExpenseInput empty;
    empty.items = QList<ExpenseItem>();
    QVERIFY(!(unset == empty));
    QCOMPARE(qHash(a), qHash(ExpenseInput(a)));
}

PELVO_TEST_GUILESS_MAIN(TestExpense)
#include "tst_expense.moc"
