// The rules document lists run on: status and type families, the status chip
// and the allocation word, filters, periods and search, the picked-document
// rules, the bank names and the order of the delivery alerts. Today is pinned
// to 15 March 2026 in Israel.

#include "core/data/records/DocFixtures.h"

#include "Core/LocalDate.h"
#include "Core/data/records/Doc.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsListLogic.h"
#include "Core/ui/docs/PaperLogic.h"
#include "Core/ui/docs/ShipLogic.h"
#include "tests/TestMain.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

// QTest stores every data cell by its metatype, so this registration lets Tone serve as a column
// in statusOf_data and allocInfo_data.
Q_DECLARE_METATYPE(Tone)

namespace {

// The same day that init() pins as the current instant. statusOf and matchesStatus receive it as
// an argument, while docPeriodRange and docPeriods take no date and depend on the pinned clock, so
// the two have to move together.
const LocalDate TODAY(2026, 3, 15);

// Builds the record from raw JSON, so a field left out of a row tests the absent value, which
// several rules treat differently from zero or an empty text.
Doc docOf(const QByteArray &json)
{
    return Doc::of(parseObj(json));
}

// Keeps the order of the input. filterDocs compares positions in this list, and receiptOrder
// depends on starting from an unsorted one.
QList<Doc> docsOf(const QList<QByteArray> &jsons)
{
    QList<Doc> docs;
    for (const QByteArray &j : jsons)
        docs.append(docOf(j));
    return docs;
}

// Reduces a result to ids in their order, so one comparison checks both which documents came back
// and how they are sorted.
QStringList idsOf(const QList<Doc> &docs)
{
    QStringList ids;
    for (const Doc &d : docs)
        ids.append(d.id);
    return ids;
}

} // namespace

// QTest runs the private slots in the order they are declared and feeds each test the rows of the
// slot with the same name plus _data. Several slots share their name with the free function they
// test, and inside the class the plain name finds the slot, so those calls need the leading "::".
class TestDocRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each row, not just once per test. At 10:00 UTC it is noon in Israel, so the date
    // is 15 March in both zones and no expectation hangs on a day boundary.
    void init() { pinCurrentInstant(QDateTime(QDate(2026, 3, 15), QTime(10, 0), Qt::UTC)); }
    // Runs after each row, also when a check failed, so the second instant that periodMenu pins
    // doesn't outlive that test.
    void cleanup() { pinCurrentInstant(std::nullopt); }

    void families();
    void statusOf_data();
    void statusOf();
    void openAndShown_data();
    void openAndShown();
    void canInvoiceReceipt_data();
    void canInvoiceReceipt();
    void allocInfo_data();
    void allocInfo();
    void primaryTypes();

    void fixed2_data();
    void fixed2();
    void statusFilter_data();
    void statusFilter();
    void filterDocs();
    void search_data();
    void search();
    void periods_data();
    void periods();
    void periodMenu();

    void picked_data();
    void picked();
    void receiptOrder();
    void receiptTitle();

    void bankNames();
    void shipAlertOrder();
};

// The two type families are sets, so only membership counts; the follow-up types are lists, so
// their order is part of the expectation. tax_receipt belongs to both families, while
// credit_invoice is in the second alone.
void TestDocRules::families()
{
    QCOMPARE(PAYMENT_TYPES(), (QSet<QString>{"tax_receipt", "receipt", "donation_receipt", "donation_cancel"}));
    QCOMPARE(NO_TERMS_TYPES(),
             (QSet<QString>{"receipt", "tax_receipt", "credit_invoice", "donation_receipt", "donation_cancel"}));
    QCOMPARE(FOLLOW_TYPES().value("tax_invoice"), (QStringList{"receipt", "delivery_note", "proforma"}));
    QCOMPARE(FOLLOW_TYPES().value("proforma"), (QStringList{"delivery_note", "tax_invoice", "tax_receipt", "receipt"}));
    // value() returns an empty list for an unknown key, so the size is what proves that no other
    // type has follow-ups.
    QCOMPARE(FOLLOW_TYPES().size(), 2);
}

// The rows pin the order in which the rules apply: the document's own status first, then the hold
// by the tax authority, then the type, and only then amounts and dates. Moving a rule up or down
// shows here as a changed word or tone.
void TestDocRules::statusOf_data()
{
    QTest::addColumn<QByteArray>("doc");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Tone>("tone");
    // The expected words are Hebrew literals in UTF-8, so they are decoded explicitly; the JSON
    // stays as bytes for the parser.
    const auto row = [](const char *name, const char *json, const char *text, Tone tone) {
        QTest::newRow(name) << QByteArray(json) << QString::fromUtf8(text) << tone;
    };
    row("draft", R"({"type":"tax_invoice","status":"draft","total":"100"})", "טיוטה", Tone::plain);
    // While a document is being issued, held and objection both read as waiting for the authority;
    // pending, two rows down, keeps the plain issuing word.
    row("issuing, held", R"({"type":"tax_invoice","status":"issuing","allocationState":"held"})", "ממתין לרשות", Tone::warn);
    row("issuing, objection", R"({"type":"tax_invoice","status":"issuing","allocationState":"objection"})", "ממתין לרשות", Tone::warn);
    row("issuing", R"({"type":"tax_invoice","status":"issuing","allocationState":"pending"})", "בהפקה", Tone::warn);
    row("cancelled receipt", R"({"type":"receipt","status":"cancelled"})", "בוטל", Tone::plain);
    row("cancelled donation", R"({"type":"donation_receipt","status":"cancelled"})", "בוטל", Tone::plain);
    // Cancelled means different things by type: a receipt or donation receipt reads as cancelled,
    // but a tax invoice reads as closed, even with its total of 100 unpaid.
    row("cancelled invoice", R"({"type":"tax_invoice","status":"cancelled","total":"100"})", "סגור", Tone::good);
    row("void", R"({"type":"tax_invoice","status":"void"})", "בוטל", Tone::plain);
    // Nothing is left to pay here (100 - 100 = 0), yet the hold wins over the closed label.
    row("held though paid", R"({"type":"tax_invoice","status":"issued","allocationState":"held","total":"100","paidTotal":"100"})", "ממתין לרשות", Tone::warn);
    // A credit counts as closed once it points at something, either by basedOnId or by creditRef.
    // The third credit row has neither and stays open.
    row("credit of a document", R"({"type":"credit_invoice","status":"issued","basedOnId":"d1","total":"50"})", "סגור", Tone::good);
    row("credit by reference", R"({"type":"credit_invoice","status":"issued","creditRef":{"number":"7"},"total":"50"})", "סגור", Tone::good);
    row("credit of nothing", R"({"type":"credit_invoice","status":"issued","total":"50"})", "פתוח", Tone::warn);
    // For a receipt the amount that matters is what is not yet invoiced. Exactly 0.005 still
    // counts as nothing and 0.0051 is already open, so the bound belongs to the closed side.
    row("receipt, half an agora uninvoiced", R"({"type":"receipt","status":"issued","uninvoiced":"0.005"})", "סגור", Tone::good);
    row("receipt, more uninvoiced", R"({"type":"receipt","status":"issued","uninvoiced":"0.0051"})", "פתוח", Tone::warn);
    // An absent uninvoiced amount counts as nothing left, not as unknown.
    row("receipt without the amount", R"({"type":"receipt","status":"issued"})", "סגור", Tone::good);
    row("donation", R"({"type":"donation_receipt","status":"issued"})", "סגור", Tone::good);
    row("quote", R"({"type":"quote","status":"issued","total":"900"})", "הופק", Tone::info);
    // The issue date is years back, but lateness is a matter for open documents, so a paid one
    // stays closed.
    row("paid invoice", R"({"type":"tax_invoice","status":"issued","total":"100","paidTotal":"100","issueDate":"2020-01-01"})", "סגור", Tone::good);
    // A stated openAmount overrides the sum: total less paid gives 0, but 0.01 is what counts.
    // With no dates it can't be late, so it is open.
    row("a cent open, no dates", R"({"type":"tax_invoice","status":"issued","total":"100","paidTotal":"100","openAmount":"0.01"})", "פתוח", Tone::warn);
    // Without a due date the issue date takes its place, and late means strictly before today: 14
    // March is late, while 15 March in the next row is still open.
    row("proforma issued yesterday", R"({"type":"proforma","status":"issued","total":"100","issueDate":"2026-03-14"})", "באיחור", Tone::crit);
    row("proforma issued today", R"({"type":"proforma","status":"issued","total":"100","issueDate":"2026-03-15"})", "פתוח", Tone::warn);
    // A readable due date replaces the issue date altogether, so more than a year since issue
    // doesn't make this one late.
    row("due tomorrow, issued long ago", R"({"type":"tax_invoice","status":"issued","total":"100","issueDate":"2025-01-01","dueDate":"2026-03-16"})", "פתוח", Tone::warn);
    // A due date that can't be parsed is treated as absent. The issue date of 1 March then
    // decides, and it lies before 15 March.
    row("unreadable due date falls to the issue date", R"({"type":"tax_invoice","status":"issued","total":"100","issueDate":"2026-03-01","dueDate":"soon"})", "באיחור", Tone::crit);
    row("no readable date", R"({"type":"tax_invoice","status":"issued","total":"100","issueDate":"x","dueDate":"y"})", "פתוח", Tone::warn);
    // 100 - 150 leaves -50, and a negative remainder is closed just as zero is.
    row("overpaid", R"({"type":"tax_invoice","status":"issued","total":"100","paidTotal":"150","issueDate":"2020-01-01"})", "סגור", Tone::good);
}

void TestDocRules::statusOf()
{
    QFETCH(QByteArray, doc);
    QFETCH(QString, text);
    QFETCH(Tone, tone);
    // The slot hides the free function of the same name, hence the "::". Today goes in as an
    // argument, so the label doesn't depend on the pinned clock through this call.
    const StatusLabel label = ::statusOf(docOf(doc), TODAY);
    QCOMPARE(label.text, text);
    QCOMPARE(label.tone, tone);
}

// Each row checks two separate answers about one document: whether it still waits for payment, and
// which amount the list shows for it. The shown amount doesn't shrink with payments: with 40 of
// 100 paid, the open invoice still shows 100.
void TestDocRules::openAndShown_data()
{
    QTest::addColumn<QByteArray>("doc");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("shown");
    QTest::newRow("paid invoice") << QByteArray(R"({"type":"tax_invoice","status":"issued","total":"100","paidTotal":"100"})") << false << "100";
    // Total less paid would be 0 and so not open; the explicit openAmount of 0.01 turns the
    // answer, while the shown total stays 100.
    QTest::newRow("open amount wins") << QByteArray(R"({"type":"tax_invoice","status":"issued","total":"100","paidTotal":"100","openAmount":"0.01"})") << true << "100";
    QTest::newRow("negative open amount") << QByteArray(R"({"type":"proforma","status":"issued","total":"100","openAmount":"-5"})") << false << "100";
    QTest::newRow("draft invoice") << QByteArray(R"({"type":"tax_invoice","status":"draft","total":"100"})") << false << "100";
    QTest::newRow("quote") << QByteArray(R"({"type":"quote","status":"issued","total":"100"})") << false << "100";
    // A credit shows as minus its magnitude, so 250 and -250 both give -250. Simply flipping the
    // sign would turn the next row positive.
    QTest::newRow("credit, positive") << QByteArray(R"({"type":"credit_invoice","status":"issued","total":"250"})") << false << "-250";
    QTest::newRow("credit, negative") << QByteArray(R"({"type":"credit_invoice","status":"issued","total":"-250"})") << false << "-250";
    // Receipts and donation documents show what was paid, sign included, and ignore the total:
    // here 300 and not 0, and for the donation cancel -40 and not 1.
    QTest::newRow("receipt") << QByteArray(R"({"type":"receipt","status":"issued","total":"0","paidTotal":"300"})") << false << "300";
    QTest::newRow("minus receipt") << QByteArray(R"({"type":"receipt","status":"issued","total":"0","paidTotal":"-300"})") << false << "-300";
    QTest::newRow("donation cancel") << QByteArray(R"({"type":"donation_cancel","status":"issued","total":"1","paidTotal":"-40"})") << false << "-40";
    // Total and paid are equal, so this row holds whichever of the two is shown.
    QTest::newRow("tax receipt") << QByteArray(R"({"type":"tax_receipt","status":"issued","total":"118","paidTotal":"118"})") << false << "118";
    QTest::newRow("open invoice") << QByteArray(R"({"type":"tax_invoice","status":"issued","total":"100","paidTotal":"40"})") << true << "100";
    QTest::newRow("open proforma") << QByteArray(R"({"type":"proforma","status":"issued","total":"100","paidTotal":"40"})") << true << "100";
    // An open amount alone doesn't open a document. The type has to be one that is collected on,
    // which neither a quote nor a receipt is.
    QTest::newRow("quote with an open amount") << QByteArray(R"({"type":"quote","status":"issued","total":"100","openAmount":"100"})") << false << "100";
    QTest::newRow("receipt with an open amount") << QByteArray(R"({"type":"receipt","status":"issued","paidTotal":"300","openAmount":"5"})") << false << "300";
    QTest::newRow("donation receipt") << QByteArray(R"({"type":"donation_receipt","status":"issued","total":"1","paidTotal":"40"})") << false << "40";
    // Types are matched with their exact case, so this is not a tax invoice and can't be open
    // despite the 100 unpaid.
    QTest::newRow("type of another case") << QByteArray(R"({"type":"Tax_Invoice","status":"issued","total":"100"})") << false << "100";
}

void TestDocRules::openAndShown()
{
    QFETCH(QByteArray, doc);
    QFETCH(bool, open);
    QFETCH(QString, shown);
    const Doc d = docOf(doc);
    QCOMPARE(isOpen(d), open);
    QCOMPARE(shownTotal(d).normalized().toString(), shown);
}

// Starts from one receipt that may be invoiced and then breaks one condition at a time: the kind
// of business, the uninvoiced amount, the status and the type.
void TestDocRules::canInvoiceReceipt_data()
{
    QTest::addColumn<QByteArray>("doc");
    QTest::addColumn<std::optional<QString>>("entity");
    QTest::addColumn<bool>("can");
    const std::optional<QString> none;
    const std::optional<QString> patur(QStringLiteral("osek_patur"));
    const std::optional<QString> murshe(QStringLiteral("osek_murshe"));
    const QByteArray open = R"({"type":"receipt","status":"issued","uninvoiced":"10"})";
    // An unknown business doesn't block the action; among these rows only osek_patur does.
    QTest::newRow("no business") << open << none << true;
    QTest::newRow("licensed dealer") << open << murshe << true;
    QTest::newRow("exempt dealer") << open << patur << false;
    QTest::newRow("nothing uninvoiced") << QByteArray(R"({"type":"receipt","status":"issued","uninvoiced":"0"})") << none << false;
    // Absent gives the same answer as the zero above: there is nothing to invoice.
    QTest::newRow("amount absent") << QByteArray(R"({"type":"receipt","status":"issued"})") << none << false;
    QTest::newRow("cancelled") << QByteArray(R"({"type":"receipt","status":"cancelled","uninvoiced":"10"})") << none << false;
    // The amount and status would do, but the rule is for plain receipts, not for a tax receipt.
    QTest::newRow("tax receipt") << QByteArray(R"({"type":"tax_receipt","status":"issued","uninvoiced":"10"})") << none << false;
}

void TestDocRules::canInvoiceReceipt()
{
    QFETCH(QByteArray, doc);
    QFETCH(std::optional<QString>, entity);
    QFETCH(bool, can);
    QCOMPARE(::canInvoiceReceipt(docOf(doc), entity), can);
}

// Covers the allocation states that produce a notice and those that stay silent. The text is
// optional apart from the title, because one state has a title with nothing below it.
void TestDocRules::allocInfo_data()
{
    QTest::addColumn<QByteArray>("doc");
    QTest::addColumn<bool>("some");
    QTest::addColumn<Tone>("tone");
    QTest::addColumn<QString>("title");
    QTest::addColumn<std::optional<QString>>("text");
    const auto row = [](const char *name, const char *json, Tone tone, const char *title, std::optional<QString> text) {
        QTest::newRow(name) << QByteArray(json) << true << tone << QString::fromUtf8(title) << text;
    };
    // The tone, title and text given here are fillers: each column needs a cell, but allocInfo
    // returns before comparing them when no notice is expected.
    const auto none = [](const char *name, const char *json) {
        QTest::newRow(name) << QByteArray(json) << false << Tone::plain << QString() << std::optional<QString>();
    };
    none("allocated", R"({"status":"issued","allocationState":"allocated"})");
    none("empty", R"({"status":"issued"})");
    // A state the code doesn't know gives no notice rather than a generic one.
    none("unknown", R"({"status":"issued","allocationState":"lost"})");
    // The state required speaks only while the document is being issued. Once issued it is silent,
    // even with an error text present; compare the row "required while issuing".
    none("required when issued", R"({"status":"issued","allocationState":"required","allocationError":"x"})");
    row("deferred", R"({"status":"issued","allocationState":"deferred"})", Tone::warn, "הופק בלי מספר הקצאה",
        QStringLiteral("עד שיתקבל מספר, הלקוח אינו יכול לנכות את המע״מ שבמסמך. אפשר לבקש אותו עכשיו."));
    // The server's own error replaces the text and the title stays. Without one, the next row
    // expects a fixed sentence in its place.
    row("failed with the server's words", R"({"status":"issued","allocationState":"failed","allocationError":"מספר עוסק שגוי"})",
        Tone::warn, "בקשת מספר ההקצאה נכשלה", QStringLiteral("מספר עוסק שגוי"));
    row("failed without words", R"({"status":"issued","allocationState":"failed"})", Tone::warn,
        "בקשת מספר ההקצאה נכשלה", QStringLiteral("המסמך ממתין. אפשר לנסות שוב."));
    row("pending", R"({"status":"issued","allocationState":"pending"})", Tone::warn, "ממתין לתשובת רשות המיסים",
        QStringLiteral("הבקשה נשלחה ולא נענתה. קודם בודקים אם התקבל מספר, ורק אז מבקשים שוב."));
    // A title alone: the text must be absent, and an empty string would not compare equal to
    // nullopt.
    row("required while issuing", R"({"status":"issuing","allocationState":"required"})", Tone::warn,
        "ממתין למספר הקצאה", std::nullopt);
    // The one state among these rows with the critical tone, since the user has to choose how to
    // go on.
    row("held", R"({"status":"issued","allocationState":"held"})", Tone::crit, "רשות המיסים עיכבה את המסמך",
        QStringLiteral("הרשות מחייבת לבחור איך להמשיך: המשך ללא מספר, היפוך חיוב, בקשה לשימוע או ביטול."));
    row("objection", R"({"status":"issued","allocationState":"objection"})", Tone::warn, "הוגשה בקשה לשימוע",
        QStringLiteral("אם החשבונית תותר, מבקשים שוב מספר הקצאה."));
    row("continued", R"({"status":"issued","allocationState":"continued"})", Tone::plain, "הופק ללא מספר הקצאה",
        QStringLiteral("לפי החלטה אחרי עיכוב של הרשות."));
}

void TestDocRules::allocInfo()
{
    QFETCH(QByteArray, doc);
    QFETCH(bool, some);
    QFETCH(Tone, tone);
    QFETCH(QString, title);
    QFETCH(std::optional<QString>, text);
    const std::optional<AllocInfo> info = ::allocInfo(docOf(doc));
    QCOMPARE(info.has_value(), some);
    // The comparison above has already failed if a notice was expected, so only the silent rows
    // leave here, and the lines below can dereference info.
    if (!info)
        return;
    QCOMPARE(info->tone, tone);
    QCOMPARE(info->title, title);
    QCOMPARE(info->text, text);
}

// The order of the types is compared too. An absent business kind and company give the same list,
// while amuta gets that list's types with donation_receipt in front.
void TestDocRules::primaryTypes()
{
    QCOMPARE(::primaryTypes(QStringLiteral("osek_patur")), (QStringList{"receipt", "proforma"}));
    QCOMPARE(::primaryTypes(QStringLiteral("amuta")), (QStringList{"donation_receipt", "tax_receipt", "tax_invoice", "receipt"}));
    QCOMPARE(::primaryTypes(std::nullopt), (QStringList{"tax_receipt", "tax_invoice", "receipt"}));
    QCOMPARE(::primaryTypes(QStringLiteral("company")), (QStringList{"tax_receipt", "tax_invoice", "receipt"}));
}

// Amounts go in as text so that no binary floating point touches them; 0.005 has no exact double,
// and the half cases would be lost.
void TestDocRules::fixed2_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << "12" << "12.00";
    QTest::newRow("one decimal") << "12.5" << "12.50";
    QTest::newRow("rounds up") << "3.456" << "3.46";
    // Rounding half to even would also give -3.46 here. The rows with 0.005 tell the two apart:
    // half to even would yield 0.00, while half away from zero yields 0.01.
    QTest::newRow("negative half away") << "-3.455" << "-3.46";
    QTest::newRow("large") << "1234567.891" << "1234567.89";
    QTest::newRow("half an agora") << "0.005" << "0.01";
    QTest::newRow("minus half an agora") << "-0.005" << "-0.01";
    QTest::newRow("zero") << "0" << "0.00";
    // A negative amount that rounds to nothing must lose its sign too, so that "-0.00" never
    // reaches the text.
    QTest::newRow("rounds to zero") << "-0.004" << "0.00";
    QTest::newRow("trailing zeros") << "7.100" << "7.10";
}

void TestDocRules::fixed2()
{
    QFETCH(QString, amount);
    QFETCH(QString, text);
    // The parsed amount is dereferenced without a check, so each amount added to the table has to
    // be one that strict() accepts.
    QCOMPARE(::fixed2(*Decimal::strict(amount)), text);
}

// The filter keys are not exclusive and not the same as the chip's words: a document may pass two
// of them or none.
void TestDocRules::statusFilter_data()
{
    QTest::addColumn<QByteArray>("doc");
    QTest::addColumn<QStringList>("passes"); // of open, late, closed, waiting, cancelled
    const auto row = [](const char *name, const char *json, QStringList passes) {
        QTest::newRow(name) << QByteArray(json) << passes;
    };
    // Open and late exclude each other. Due today is still open; one day earlier it moves to late
    // and no longer passes open.
    row("open, due today", R"({"type":"tax_invoice","status":"issued","total":"100","dueDate":"2026-03-15"})", {"open"});
    row("open, due yesterday", R"({"type":"tax_invoice","status":"issued","total":"100","dueDate":"2026-03-14"})", {"late"});
    row("open without dates", R"({"type":"proforma","status":"issued","total":"100"})", {"open"});
    row("paid", R"({"type":"tax_invoice","status":"issued","total":"100","paidTotal":"100"})", {"closed"});
    row("issuing", R"({"type":"tax_invoice","status":"issuing","total":"100"})", {"waiting"});
    row("deferred and open", R"({"type":"tax_invoice","status":"issued","total":"100","dueDate":"2026-04-01","allocationState":"deferred"})",
        {"open", "waiting"});
    // The chip shows a held document as waiting only, but the filter finds it under both open and
    // waiting, because its 100 is still unpaid.
    row("held", R"({"type":"tax_invoice","status":"issued","total":"100","allocationState":"held"})", {"open", "waiting"});
    row("void", R"({"type":"tax_invoice","status":"void","total":"100"})", {"cancelled"});
    row("cancelled receipt", R"({"type":"receipt","status":"cancelled"})", {"cancelled"});
    row("cancelled donation", R"({"type":"donation_receipt","status":"cancelled"})", {"cancelled"});
    // Follows the chip, which calls a cancelled invoice closed, so the cancelled key doesn't find
    // it.
    row("cancelled invoice", R"({"type":"tax_invoice","status":"cancelled","total":"100"})", {"closed"});
    // An issued quote is neither open nor closed, so it passes none of the five keys.
    row("quote", R"({"type":"quote","status":"issued","total":"100"})", {});
}

void TestDocRules::statusFilter()
{
    QFETCH(QByteArray, doc);
    QFETCH(QStringList, passes);
    const Doc d = docOf(doc);
    // Each key is checked in both directions, so a row also fails when the document passes a key
    // it doesn't list. The message names the key at fault.
    for (const QString key : {"open", "late", "closed", "waiting", "cancelled"})
        QVERIFY2(matchesStatus(d, key, TODAY) == passes.contains(key), qPrintable(key));
    // An empty or unknown key sets no limit instead of hiding everything.
    QVERIFY(matchesStatus(d, QString(), TODAY));
    QVERIFY(matchesStatus(d, QStringLiteral("whatever"), TODAY));
}

// Each document in the list sits on the edge of some filter: a and b on either side of New Year, c
// and d at or just under 100, and e without an issue date.
void TestDocRules::filterDocs()
{
    const QList<Doc> docs = docsOf({
        R"({"id":"a","type":"tax_invoice","status":"issued","total":"100","issueDate":"2025-12-31","dueDate":"2026-04-01","paymentMethods":["bank"]})",
        R"({"id":"b","type":"tax_invoice","status":"issued","total":"200","paidTotal":"200","issueDate":"2026-01-01","paymentMethods":["cash","bank"]})",
        R"({"id":"c","type":"credit_invoice","status":"issued","total":"100","issueDate":"2025-06-01","basedOnId":"b"})",
        R"({"id":"d","type":"credit_invoice","status":"issued","total":"-99.99","issueDate":"2025-06-01"})",
        R"({"id":"e","type":"receipt","status":"issued","paidTotal":"200","clientName":"xabcx"})",
    });
    // Binds the list and returns ids, so each check below reads as arguments against result. The
    // order is that of the list, whatever was filtered.
    const auto ids = [&](const QSet<QString> &types, const QSet<QString> &statuses, const QString &query,
                         const std::optional<DocPeriod> &period, const QString &method,
                         std::optional<Decimal> min, std::optional<Decimal> max) {
        return idsOf(::filterDocs(docs, types, statuses, query, period, method, min, max));
    };
    const std::optional<Decimal> none;
    QCOMPARE(ids({}, {}, QString(), std::nullopt, QString(), none, none), (QStringList{"a", "b", "c", "d", "e"}));
    QCOMPARE(ids({"credit_invoice", "receipt"}, {}, QString(), std::nullopt, QString(), none, none),
             (QStringList{"c", "d", "e"}));
    // Several statuses widen the result. d, a credit tied to no document, drops out: its chip
    // reads open, but the filter counts it as neither open nor closed.
    QCOMPARE(ids({}, {"open", "closed"}, QString(), std::nullopt, QString(), none, none), (QStringList{"a", "b", "c", "e"}));
    QCOMPARE(ids({}, {"nonsense"}, QString(), std::nullopt, QString(), none, none), (QStringList{"a", "b", "c", "d", "e"}));
    // Last year in 2026: the year's last day is inside, the new year's first day not;
    // a document without an issue date never passes a period.
    QCOMPARE(ids({}, {}, QString(), docPeriodRange("y1", {}, {}), QString(), none, none), (QStringList{"a", "c", "d"}));
    // e has no issue date, so it is missing from this year as well as from the last.
    QCOMPARE(ids({}, {}, QString(), docPeriodRange("y0", {}, {}), QString(), none, none), (QStringList{"b"}));
    QCOMPARE(ids({}, {}, QString(), std::nullopt, QStringLiteral("bank"), none, none), (QStringList{"a", "b"}));
    // A payment method has to match whole; part of the word "bank" finds nothing.
    QCOMPARE(ids({}, {}, QString(), std::nullopt, QStringLiteral("ban"), none, none), QStringList());
    // Amounts compare the shown amount's magnitude, both bounds inclusive.
    QCOMPARE(ids({}, {}, QString(), std::nullopt, QString(), dec("100"), none), (QStringList{"a", "b", "c", "e"}));
    // c shows -100 and passes by its magnitude of exactly 100; d passes with 99.99. b and e, both
    // at 200, fall out.
    QCOMPARE(ids({}, {}, QString(), std::nullopt, QString(), none, dec("100")), (QStringList{"a", "c", "d"}));
    // The query is trimmed, ignores case and matches inside a word: "abc" is found in "xabcx".
    QCOMPARE(ids({}, {}, QStringLiteral("  ABC "), std::nullopt, QString(), none, none), (QStringList{"e"}));
    // The filters combine with "and": e passes the type and the query, but its 200 is below the
    // minimum of 300.
    QCOMPARE(ids({"receipt"}, {}, QStringLiteral("abc"), std::nullopt, QString(), dec("300"), none), QStringList());
    // The same selection as positions in the input: d sits at 3 and is skipped.
    QCOMPARE(filterDocIndexes(docs, {}, {"open", "closed"}, QString(), std::nullopt, QString(), none, none),
             (QList<qsizetype>{0, 1, 2, 4}));
}

// One rich document takes most of the queries, so a hit shows which field was reached. The other
// rows bring their own document where the amount or date matters.
void TestDocRules::search_data()
{
    QTest::addColumn<QByteArray>("doc");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("hit");
    const QByteArray client = R"({"type":"tax_invoice","clientName":"אבג בע״מ","numberText":"INV-77","title":"Website","typeName":"חשבונית מס","items":["עיצוב לוגו","Hosting"],"total":"112.50","issueDate":"2025-02-01"})";
    // A query of blanks alone is empty after trimming, and an empty query hits everything.
    QTest::newRow("empty") << client << "  " << true;
    QTest::newRow("client") << client << "אבג" << true;
    QTest::newRow("Hebrew name typed in English") << client << "tcd" << true; // the keys of א ב ג
    QTest::newRow("number text, any case") << client << "inv-7" << true;
    QTest::newRow("title") << client << "WEB" << true;
    QTest::newRow("type name") << client << "חשבונית" << true;
    QTest::newRow("line") << client << "hosting" << true;
    QTest::newRow("Hebrew line typed in English") << client << "kudu" << true; // the keys of לוגו
    // Amounts match by part of their text: "12.5" lies within "112.50".
    QTest::newRow("amount with decimals") << client << "12.5" << true;
    // The currency sign and the grouping comma are dropped from the query, leaving 1200.
    QTest::newRow("amount with grouping and sign") << QByteArray(R"({"type":"tax_invoice","total":"1200"})") << "₪1,200" << true;
    QTest::newRow("amount with three decimals") << client << "12.345" << false;
    // Credits are shown negative but searched without the sign, and "45.5" lies within "345.5".
    QTest::newRow("credit amount by magnitude") << QByteArray(R"({"type":"credit_invoice","total":"345.5"})") << "45.5" << true;
    // Dates are searched day first, and dots, dashes and slashes are all accepted: 2025-02-01 is
    // found by 01.02.
    QTest::newRow("date with dots") << client << "01.02" << true;
    QTest::newRow("date with dashes") << client << "01-02-2025" << true;
    QTest::newRow("year") << client << "2025" << true;
    QTest::newRow("date of another day") << client << "02/02" << false;
    // The match may start inside the day: "5/03" lies within "15/03/2025".
    QTest::newRow("day in the middle") << QByteArray(R"({"type":"quote","issueDate":"2025-03-15"})") << "5/03" << true;
    QTest::newRow("nothing") << client << "zzz" << false;
    QTest::newRow("no issue date") << QByteArray(R"({"type":"quote","total":"0"})") << "2025" << false;
}

void TestDocRules::search()
{
    QFETCH(QByteArray, doc);
    QFETCH(QString, query);
    QFETCH(bool, hit);
    QCOMPARE(docSearchHit(docOf(doc), query), hit);
}

// A period runs from its start up to, but not including, its end, and may have no end. All
// relative rows count from the pinned 15 March 2026.
void TestDocRules::periods_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("range"); // "start..end", "start..", or "none"
    QTest::newRow("all") << "" << "" << "" << "none";
    QTest::newRow("unknown") << "week" << "" << "" << "none";
    // Today is one of the days counted: 9 to 15 March makes seven. In the same way, 14 February to
    // 15 March makes thirty.
    QTest::newRow("7 days") << "7d" << "" << "" << "2026-03-09..";
    QTest::newRow("30 days") << "30d" << "" << "" << "2026-02-14..";
    // Twelve months back is 15 March 2025, and the period starts the day after, so that day isn't
    // counted in both years.
    QTest::newRow("12 months") << "12m" << "" << "" << "2025-03-16..";
    QTest::newRow("this year") << "y0" << "" << "" << "2026-01-01..";
    QTest::newRow("last year") << "y1" << "" << "" << "2025-01-01..2026-01-01";
    // The user's last day is meant to be included, so 28 February becomes an exclusive end of 1
    // March.
    QTest::newRow("range") << "range" << "2025-02-01" << "2025-02-28" << "2025-02-01..2025-03-01";
    // An unreadable end leaves the range open, but without a start, as in the next row, there is
    // no period at all and nothing is filtered.
    QTest::newRow("range without end") << "range" << "2025-02-01" << "soon" << "2025-02-01..";
    QTest::newRow("range without start") << "range" << "" << "2025-02-28" << "none";
}

void TestDocRules::periods()
{
    QFETCH(QString, key);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, range);
    const std::optional<DocPeriod> p = docPeriodRange(key, from, to);
    // An absent end prints as nothing after the dots, which tells an open period from a closed one
    // in a single string.
    const QString got = p ? p->start.toString() + QStringLiteral("..") + (p->end ? p->end->toString() : QString())
                          : QStringLiteral("none");
    QCOMPARE(got, range);
}

void TestDocRules::periodMenu()
{
    // The labels carry years worked out from the clock, so the menu is read while 2026 is still
    // pinned; the later pin is for the leap-day check alone.
    const auto menu = docPeriods();
    QCOMPARE(menu.size(), 7);
    QCOMPARE(menu.at(0), std::make_pair(QString(), QStringLiteral("כל התקופות")));
    QCOMPARE(menu.at(4), std::make_pair(QStringLiteral("y0"), QStringLiteral("שנה נוכחית (2026)")));
    QCOMPARE(menu.at(5), std::make_pair(QStringLiteral("y1"), QStringLiteral("שנה קודמת (2025)")));
    QCOMPARE(menu.at(6).first, QStringLiteral("range"));
    // A leap day less twelve months is the last of February, so the year starts on 1 March.
    pinCurrentInstant(QDateTime(QDate(2024, 2, 29), QTime(10, 0), Qt::UTC));
    QCOMPARE(docPeriodRange("12m", {}, {})->start, LocalDate(2023, 3, 1));
}

// Each selection is asked three independent questions: can it be credited together, covered by one
// receipt, or linked. The named documents share client c unless a row is about that, so a row
// differs from the good pair in one respect.
void TestDocRules::picked_data()
{
    QTest::addColumn<QList<QByteArray>>("docs");
    QTest::addColumn<bool>("credit");
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<bool>("link");
    const QByteArray inv1 = R"({"id":"1","type":"tax_invoice","status":"issued","clientId":"c","total":"100","linkRole":"invoice"})";
    const QByteArray inv2 = R"({"id":"2","type":"tax_invoice","status":"issued","clientId":"c","total":"50","linkRole":"invoice"})";
    // inv1 names no currency and this one says USD, so the pair counts as two currencies.
    const QByteArray usd = R"({"id":"3","type":"tax_invoice","status":"issued","clientId":"c","currency":"USD","total":"50"})";
    const QByteArray paid = R"({"id":"4","type":"tax_invoice","status":"issued","clientId":"c","total":"50","paidTotal":"50"})";
    const QByteArray other = R"({"id":"5","type":"tax_invoice","status":"issued","clientId":"d","total":"50"})";
    // The status is still issued; cancelDocId alone marks the document as cancelled.
    const QByteArray cancelled = R"({"id":"6","type":"tax_invoice","status":"issued","clientId":"c","total":"50","cancelDocId":"x","linkRole":"invoice"})";
    const QByteArray receipt = R"({"id":"7","type":"receipt","status":"issued","clientId":"c","paidTotal":"50","linkRole":"receipt"})";
    const QByteArray proforma = R"({"id":"8","type":"proforma","status":"issued","clientId":"c","total":"50","linkRole":"invoice"})";
    const QByteArray taxReceipt = R"({"id":"9","type":"tax_receipt","status":"issued","clientId":"c","total":"50","paidTotal":"50"})";
    const QByteArray noClient = R"({"id":"10","type":"tax_invoice","status":"issued","total":"50"})";
    const QByteArray draft = R"({"id":"11","type":"tax_invoice","status":"draft","clientId":"c","total":"50"})";
    QTest::newRow("one document") << QList<QByteArray>{inv1} << false << false << false;
    QTest::newRow("two open invoices") << QList<QByteArray>{inv1, inv2} << true << true << false;
    QTest::newRow("two currencies") << QList<QByteArray>{inv1, usd} << false << false << false;
    QTest::newRow("two clients") << QList<QByteArray>{inv1, other} << false << false << false;
    // Two missing clients don't count as the same client, so these invoices can't be joined.
    QTest::newRow("without a client") << QList<QByteArray>{noClient, noClient} << false << false << false;
    // A paid invoice can still be credited, but a receipt needs an open amount on each document.
    QTest::newRow("a paid one") << QList<QByteArray>{inv1, paid} << true << false << false;
    QTest::newRow("a cancelled one") << QList<QByteArray>{inv1, cancelled} << false << false << false;
    QTest::newRow("invoice and receipt") << QList<QByteArray>{inv1, receipt} << false << false << true;
    // Cancellation bars crediting and a receipt, but not a link to an existing receipt.
    QTest::newRow("cancelled invoice and receipt") << QList<QByteArray>{cancelled, receipt} << false << false << true;
    QTest::newRow("proforma and tax receipt") << QList<QByteArray>{proforma, taxReceipt} << false << false << true;
    // Both documents carry the link role invoice, yet they can be linked, unlike two tax invoices.
    // The proforma is also what rules out a credit.
    QTest::newRow("proforma and invoice") << QList<QByteArray>{proforma, inv2} << false << true << true;
    QTest::newRow("a draft") << QList<QByteArray>{inv1, draft} << false << false << false;
}

void TestDocRules::picked()
{
    QFETCH(QList<QByteArray>, docs);
    QFETCH(bool, credit);
    QFETCH(bool, receipt);
    QFETCH(bool, link);
    const QList<Doc> list = docsOf(docs);
    QCOMPARE(creditable(list), credit);
    // receiptable returns the sorted documents and not a flag, so here only its presence counts;
    // receiptOrder checks the content.
    QCOMPARE(receiptable(list).has_value(), receipt);
    QCOMPARE(linkable(list), link);
}

// The list goes in unsorted and comes back by issue date, then by number. All five are open and
// share a client, since otherwise there would be no result to dereference.
void TestDocRules::receiptOrder()
{
    const QList<Doc> list = docsOf({
        R"({"id":"march","type":"tax_invoice","status":"issued","clientId":"c","total":"1","issueDate":"2025-03-01","number":1})",
        R"({"id":"feb-9","type":"tax_invoice","status":"issued","clientId":"c","total":"1","issueDate":"2025-02-01","number":9})",
        R"({"id":"feb-draftno","type":"proforma","status":"issued","clientId":"c","total":"1","issueDate":"2025-02-01"})",
        R"({"id":"feb-2","type":"tax_invoice","status":"issued","clientId":"c","total":"1","issueDate":"2025-02-01","number":2})",
        R"({"id":"nodate","type":"tax_invoice","status":"issued","clientId":"c","total":"1","number":5})",
    });
    // What is missing sorts first: nodate leads despite its number 5, and the February proforma
    // without a number comes before 2 and 9.
    QCOMPARE(idsOf(*receiptable(list)), (QStringList{"nodate", "feb-draftno", "feb-2", "feb-9", "march"}));
}

// Documents are grouped by type in order of first appearance, so the two tax invoices join up
// although a proforma stands between them in the list.
void TestDocRules::receiptTitle()
{
    const QList<Doc> list = docsOf({
        R"({"type":"tax_invoice","typeName":"חשבונית מס","number":1001})",
        R"({"type":"proforma","typeName":"חשבון עסקה","number":7})",
        R"({"type":"tax_invoice","typeName":"חשבונית מס","numberText":"1002-א"})",
        R"({"type":"proforma","typeName":"חשבון עסקה"})",
    });
    // numberText is used where present, and a document without any number appears as the word for
    // draft. The last group is joined by the Hebrew "and", a prefix on its first word.
    QCOMPARE(receiptManyTitle(list), QStringLiteral("קבלה עבור חשבונית מס | 1001, 1002-א וחשבון עסקה | 7, טיוטה"));
    // An empty list gives just the opening words, with their trailing space.
    QCOMPARE(receiptManyTitle({}), QStringLiteral("קבלה עבור "));
}

// The keys are bank codes as text, without padding, so "012" is not "12" and a lookup has to use
// the exact form.
void TestDocRules::bankNames()
{
    QCOMPARE(BANK_NAMES().size(), 18);
    QCOMPARE(BANK_NAMES().value("12"), QStringLiteral("בנק הפועלים"));
    QCOMPARE(BANK_NAMES().value("54"), QStringLiteral("בנק ירושלים"));
    QVERIFY(!BANK_NAMES().contains("012"));
    QVERIFY(!BANK_NAMES().contains("1"));
    QVERIFY(!BANK_NAMES().contains("99"));
}

// Alerts run from the newest to the oldest event. The current time is passed in as milliseconds
// and lies in 2025, apart from the pinned clock.
void TestDocRules::shipAlertOrder()
{
    // now = 2025-03-01T00:00:00Z.
    const QList<Doc> docs = docsOf({
        R"({"id":"early","type":"tax_invoice","status":"issued","delivery":{"state":"failed","failedAt":"2025-02-10T00:00:00Z","reason":"full","seen":{"bounced":"2025-02-11T00:00:00Z"}}})",
        R"({"id":"q","type":"quote","status":"issued","decision":"approved","decidedName":"דנה","decidedAt":"2025-02-20T00:00:00Z","delivery":{"state":"failed","failedAt":"2025-02-20T02:00:00+02:00"}})",
        R"({"id":"late","type":"receipt","status":"issued","delivery":{"state":"failed","failedAt":"2025-02-25T00:00:00Z"}})",
        R"({"id":"imported","type":"tax_invoice","status":"issued","origin":"imported","imported":{"original":true},"delivery":{"state":"failed","failedAt":"2025-02-25T00:00:00Z"}})",
        R"({"id":"nodelivery","type":"quote","status":"issued","decision":"declined","decidedAt":"2025-02-20T00:00:00Z"})",
    });
    QStringList got;
    const QList<ShipAlert> alerts = shipAlerts(docs, 1740787200000);
    for (const ShipAlert &a : alerts)
        got.append(a.doc.id + u':' + a.kind);
    // 02:00 at +02:00 is midnight UTC, so three alerts share one instant. q precedes nodelivery as
    // in the input, and within q the decision comes before the failed delivery. The imported
    // document raises no alert although its delivery failed.
    QCOMPARE(got, (QStringList{"late:bounced", "q:decided", "q:bounced", "nodelivery:decided", "early:bounced"}));
    // An alert already seen stays in the list and carries the time it was seen, taken from the
    // entry for its own kind.
    QCOMPARE(alerts.last().seenAt, QStringLiteral("2025-02-11T00:00:00Z"));
    QCOMPARE(alerts.last().reason, QStringLiteral("full"));
    QCOMPARE(alerts.at(1).name, QStringLiteral("דנה"));
    // This document has no delivery record at all, and so no time seen, but its decision still
    // raises an alert.
    QCOMPARE(alerts.at(3).seenAt, QString());
    QVERIFY(shipAlerts({}, 1740787200000).isEmpty());
    // Alerts that differ only in the document differ in hash as in equality.
    ShipAlert a = alerts.first();
    ShipAlert b = a;
    // Kind, times and reason stay equal, so the checks below fail if either the comparison or the
    // hash leaves out the document's content.
    b.doc.clientName = QStringLiteral("other");
    QVERIFY(a != b);
    QVERIFY(qHash(a) != qHash(b));
}

// The test class is defined in this source file, so its moc file has to be included after it;
// without that the Q_OBJECT members would have no definition.
PELVO_TEST_GUILESS_MAIN(TestDocRules)
#include "tst_docrules.moc"
