// The rules the document page and the documents list share: the totals card's
// rows, the status note, the tax-invoice drafts over free lines and delivery
// notes, the related-document groups and the link action's label. The language
// in force is Hebrew, so the labels are the source texts.

#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/I18n.h"
#include "Core/ui/docs/DocRules.h"
#include "tests/TestMain.h"

#include <QScopeGuard>
#include <QTest>

using DocRules::TotalRow;

namespace {

// Checks the DocRules functions on documents written as small JSON texts, against the Hebrew
// labels and JSON bodies they should give. The helpers turn such text into Doc, DocDetail or
// OpenNote records, and turn results back into plain strings, so that a failed comparison can be
// read directly. Most rules come as a pair: a slot ending in _data lists the cases and its partner
// runs one rule on each. This fixed date is handed to the totals rule as today, so the overdue
// cases give the same answer whenever the tests run. One test switches the language and must put
// Hebrew back, as the others compare Hebrew labels.
const LocalDate TODAY(2026, 3, 15);

// The text must hold a JSON object: the result of asObj is dereferenced without a check.
JObj parsed(const QByteArray &json)
{
    return *JsonParser::parse(json).asObj();
}

// Keys left out of the JSON are part of a case: a document without a dueDate or a number is how
// the fallbacks below are reached.
Doc doc(const QByteArray &json)
{
    return Doc::of(parsed(json));
}

// Pastes the three parts as they are into one JSON text, so document must be an object and the
// other two arrays. Left out, lines and related are empty arrays.
DocDetail detail(const QByteArray &document, const QByteArray &lines = "[]", const QByteArray &related = "[]")
{
    return DocDetail::of(
        parsed(R"({"document":)" + document + R"(,"lines":)" + lines + R"(,"related":)" + related + "}"));
}

// Bodies are compared as their serialized text, which also lets a test check that a key is absent
// by searching for its name.
QString text(const JObj &body)
{
    return QString::fromUtf8(body.description());
}

// One row as "label|value|currency|flags", so a mismatch names the row.
QStringList rowTexts(const QList<TotalRow> &rows)
{
    // The five flags keep fixed places, with '-' where one is off: big, sep, due, ils, bold. The
    // total over a VAT breakdown reads "BS---", an overdue balance "--D--", and the shekel total
    // "---IO". A row without an amount shows "·", which tells it apart from a row whose amount is
    // 0.
    QStringList out;
    for (const TotalRow &r : rows) {
        QString flags;
        flags += r.big ? u'B' : u'-';
        flags += r.sep ? u'S' : u'-';
        flags += r.due ? u'D' : u'-';
        flags += r.ils ? u'I' : u'-';
        flags += r.bold ? u'O' : u'-';
        out.append(r.label + u'|' + (r.value ? r.value->normalized().toString() : QStringLiteral("·")) + u'|' + r.currency + u'|' + flags);
    }
    return out;
}


} // namespace

// Qt Test runs the private slots as tests, except those ending in _data, which it calls to fill
// the table for the slot of the same name. A slot without such a partner runs once.
class TestDocActionRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void totals_data();
    void totals();
    void totalsInEnglish();
    void rateText_data();
    void rateText();
    void note_data();
    void note();
    void canInvoiceLines_data();
    void canInvoiceLines();
    void invoiceLinesDraft();
    void invoiceLinesToast();
    void notesAndMonths();
    void monthlyDraft();
    void linkGroups_data();
    void linkGroups();
    void linkLabel_data();
    void linkLabel();
};

// Each row gives the document, its lines and its related documents as JSON, the exempt flag, and
// the complete list of rows the card should have, in order. A row too many fails just as a missing
// one does.
void TestDocActionRules::totals_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QByteArray>("related");
    QTest::addColumn<bool>("patur");
    QTest::addColumn<QStringList>("rows");

    // With nothing in paidTotal the received row falls back to the total, 100. An uninvoiced
    // remainder of 0.005 is too small to get a row.
    QTest::newRow("receipt paid zero shows total")
        << QByteArray(R"({"type":"receipt","status":"issued","total":"100","paidTotal":"0","uninvoiced":"0.005"})")
        << QByteArray("[]") << QByteArray("[]") << false << QStringList{QStringLiteral("סה״כ התקבל|100|ILS|B----")};
    // A minus amount is shown as it is. The remainder of 0.006, a thousandth more than in the case
    // above, does get its row, with a separator.
    QTest::newRow("minus receipt, uninvoiced just over")
        << QByteArray(R"({"type":"receipt","status":"issued","total":"-50","paidTotal":"-50","uninvoiced":"0.006"})")
        << QByteArray("[]") << QByteArray("[]") << false
        << QStringList{QStringLiteral("סה״כ התקבל|-50|ILS|B----"), QStringLiteral("עוד בלי חשבונית מס|0.006|ILS|-S---")};
    // This type gets the plain total label rather than the received one, and no paid or balance
    // rows although it is issued and paidTotal is 0.
    QTest::newRow("donation cancel")
        << QByteArray(R"({"type":"donation_cancel","status":"issued","total":"30","paidTotal":"0"})")
        << QByteArray("[]") << QByteArray("[]") << false << QStringList{QStringLiteral("סה״כ|30|ILS|B----")};
    // For an exempt business a document without VAT is a single total. Having no rows above it,
    // the total carries no separator flag.
    QTest::newRow("zero vat, exempt")
        << QByteArray(R"({"type":"quote","status":"issued","subtotal":"100","vatTotal":"0","total":"100"})")
        << QByteArray("[]") << QByteArray("[]") << true << QStringList{QStringLiteral("סה״כ|100|ILS|B----")};
    // The same document with the exempt flag off: the amount before VAT appears and the total
    // gains its separator, but a quote with no VAT still has no VAT row.
    QTest::newRow("zero vat quote, not exempt")
        << QByteArray(R"({"type":"quote","status":"issued","subtotal":"100","vatTotal":"0","total":"100"})")
        << QByteArray("[]") << QByteArray("[]") << false
        << QStringList{QStringLiteral("לפני מע״מ|100|ILS|-----"), QStringLiteral("סה״כ|100|ILS|BS---")};
    // A credit invoice keeps its VAT row at 0%, where the quote above drops it.
    QTest::newRow("zero vat credit invoice shows its vat row")
        << QByteArray(R"({"type":"credit_invoice","status":"issued","subtotal":"100","vatTotal":"0","vatRate":"0","total":"100"})")
        << QByteArray("[]") << QByteArray("[]") << false
        << QStringList{QStringLiteral("לפני מע״מ|100|ILS|-----"), QStringLiteral("מע״מ 0%|0|ILS|-----"), QStringLiteral("סה״כ|100|ILS|BS---")};
    // The paid and balance rows belong to an open invoice; once cancelled, the card ends at the
    // total.
    QTest::newRow("cancelled invoice stops at total")
        << QByteArray(R"({"type":"tax_invoice","status":"cancelled","subtotal":"100","vatRate":"0.17","vatTotal":"17","total":"117"})")
        << QByteArray("[]") << QByteArray("[]") << false
        << QStringList{QStringLiteral("לפני מע״מ|100|ILS|-----"), QStringLiteral("מע״מ 17%|17|ILS|-----"), QStringLiteral("סה״כ|117|ILS|BS---")};
    // Due on 14 March, one day before TODAY, so the balance row has the due flag. Of the two
    // credits only the 30 in shekels counts; the 5 dollars cannot be taken from a shekel total.
    // The rows agree with each other: 118 - 0 - 30 = 88.
    QTest::newRow("overdue open invoice, credited in its own currency only")
        << QByteArray(R"({"type":"tax_invoice","status":"issued","subtotal":"100","vatRate":"0.18","vatTotal":"18","total":"118","paidTotal":"0","openAmount":"88","dueDate":"2026-03-14"})")
        << QByteArray("[]")
        << QByteArray(R"([{"id":"c1","type":"credit_invoice","kind":"credit","total":"30","currency":"ILS"},{"id":"c2","type":"credit_invoice","kind":"credit","total":"5","currency":"USD"}])")
        << false
        << QStringList{QStringLiteral("לפני מע״מ|100|ILS|-----"), QStringLiteral("מע״מ 18%|18|ILS|-----"), QStringLiteral("סה״כ|118|ILS|BS---"),
                       QStringLiteral("שולם עד כה|0|ILS|-S---"), QStringLiteral("זוכה|30|ILS|-----"), QStringLiteral("יתרה לתשלום|88|ILS|--D--")};
    // The due date equals TODAY, and a balance turns overdue only on the day after. An openAmount
    // of -5 is shown as 0, and with no credits there is no credited row.
    QTest::newRow("due today is not overdue; negative open is zero")
        << QByteArray(R"({"type":"tax_invoice","status":"issued","subtotal":"100","vatRate":"0.17","vatTotal":"17","total":"117","paidTotal":"117","openAmount":"-5","dueDate":"2026-03-15"})")
        << QByteArray("[]") << QByteArray("[]") << false
        << QStringList{QStringLiteral("לפני מע״מ|100|ILS|-----"), QStringLiteral("מע״מ 17%|17|ILS|-----"), QStringLiteral("סה״כ|117|ILS|BS---"),
                       QStringLiteral("שולם עד כה|117|ILS|-S---"), QStringLiteral("יתרה לתשלום|0|ILS|-----")};
    // There is no dueDate, so the issue date of 1 March decides, and the balance is overdue. The
    // first line is covered by a tax invoice, so its 100 + 17 = 117 goes in a row of its own and
    // leaves 234 - 117 = 117 to pay. The missing paidTotal shows as 0.
    QTest::newRow("proforma with covered lines, issue date fallback")
        << QByteArray(R"({"type":"proforma","status":"issued","subtotal":"200","vatRate":"0.17","vatTotal":"34","total":"234","openAmount":"117","issueDate":"2026-03-01"})")
        << QByteArray(R"([{"description":"a","net":"100","vat":"17","lineNo":1,"coveredBy":[{"id":"t1","type":"tax_invoice","number":"5"}]},{"description":"b","net":"100","vat":"17","lineNo":2}])")
        << QByteArray("[]") << false
        << QStringList{QStringLiteral("לפני מע״מ|200|ILS|-----"), QStringLiteral("מע״מ 17%|34|ILS|-----"), QStringLiteral("סה״כ|234|ILS|BS---"),
                       QStringLiteral("שולם עד כה|0|ILS|-S---"), QStringLiteral("בחשבוניות מס|117|ILS|-----"),
                       QStringLiteral("יתרה לתשלום|117|ILS|--D--")};
    // The rate row has its text in the label and no amount. The shekel rows follow it: 117 x 3.7 =
    // 432.9 in all, 17 x 3.7 = 62.9 of VAT, and 432.9 - 62.9 = 370 before VAT. The rate is padded
    // to four decimals and its date is written day first.
    QTest::newRow("dollar tax receipt with shekel rows")
        << QByteArray(R"({"type":"tax_receipt","status":"issued","currency":"USD","currencyRate":"3.7","currencyRateDate":"2024-03-05","subtotal":"100","vatRate":"0.17","vatTotal":"17","total":"117","totalIls":"432.9","vatTotalIls":"62.9"})")
        << QByteArray("[]") << QByteArray("[]") << false
        << QStringList{QStringLiteral("לפני מע״מ|100|USD|-----"), QStringLiteral("מע״מ 17%|17|USD|-----"), QStringLiteral("סה״כ|117|USD|BS---"),
                       QStringLiteral("שער הדולר: 3.7000 (בנק ישראל, 05/03/2024)|·|ILS|-S---"),
                       QStringLiteral("לפני מע״מ בשקלים|370|ILS|---I-"), QStringLiteral("מע״מ 17% בשקלים|62.9|ILS|---I-"),
                       QStringLiteral("סה״כ בשקלים|432.9|ILS|---IO")};
    // A currency without a Hebrew name in the label is shown by its code, and a rate date that
    // cannot be read becomes a dash instead of losing the row. The exempt flag drops the VAT
    // breakdown in shekels as well, so only the total of 41 is left.
    QTest::newRow("exempt foreign document, odd currency, bad rate date")
        << QByteArray(R"({"type":"credit_invoice","status":"issued","currency":"CHF","currencyRate":"4.1","currencyRateDate":"soon","subtotal":"10","vatTotal":"0","total":"10","totalIls":"41"})")
        << QByteArray("[]") << QByteArray("[]") << true
        << QStringList{QStringLiteral("סה״כ|10|CHF|B----"), QStringLiteral("שער CHF: 4.1000 (בנק ישראל, —)|·|ILS|-S---"),
                       QStringLiteral("סה״כ בשקלים|41|ILS|---IO")};
    // A rate alone is not enough: without totalIls neither the rate row nor the shekel amounts
    // appear.
    QTest::newRow("foreign without shekel total has no shekel rows")
        << QByteArray(R"({"type":"tax_invoice","status":"cancelled","currency":"EUR","currencyRate":"4","subtotal":"10","vatRate":"0.17","vatTotal":"1.7","total":"11.7"})")
        << QByteArray("[]") << QByteArray("[]") << false
        << QStringList{QStringLiteral("לפני מע״מ|10|EUR|-----"), QStringLiteral("מע״מ 17%|1.7|EUR|-----"), QStringLiteral("סה״כ|11.7|EUR|BS---")};
}

void TestDocActionRules::totals()
{
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, lines);
    QFETCH(QByteArray, related);
    QFETCH(bool, patur);
    QFETCH(QStringList, rows);
    // Today's date is a parameter of the rule, so both sides of the due date can be tested without
    // touching a clock.
    QCOMPARE(rowTexts(DocRules::totals(detail(document, lines, related), patur, TODAY)), rows);
}

// In English the rows read as the titles they are: "Before VAT" beside "Total".
void TestDocActionRules::totalsInEnglish()
{
    I18n::use(QStringLiteral("en"));
    // A failed QCOMPARE returns from the function at once, so the language is put back by a guard
    // and not by a last line, which such a return would skip.
    const auto hebrewAgain = qScopeGuard([] { I18n::use(QStringLiteral("he")); });
    // The document is cancelled so that the card stops at its total, which leaves exactly three
    // rows to compare.
    const QByteArray document =
        R"({"type":"tax_invoice","status":"cancelled","subtotal":"100","vatRate":"0.17","vatTotal":"17","total":"117"})";
    QCOMPARE(rowTexts(DocRules::totals(detail(document, "[]", "[]"), false, TODAY)),
             (QStringList{QStringLiteral("Before VAT|100|ILS|-----"), QStringLiteral("VAT 17%|17|ILS|-----"),
                          QStringLiteral("Total|117|ILS|BS---")}));
    // An open one: what was paid so far is a row of its own, no date's words.
    const QByteArray open =
        R"({"type":"tax_invoice","status":"issued","subtotal":"100","vatRate":"0.17","vatTotal":"17","total":"117","paidTotal":"17","dueDate":"2026-03-15"})";
    // Only the paid row is looked for here; the other rows of the open invoice may change without
    // failing this test. On failure all the rows are printed.
    const QStringList rows = rowTexts(DocRules::totals(detail(open, "[]", "[]"), false, TODAY));
    QVERIFY2(rows.contains(QStringLiteral("Paid so far|17|ILS|-S---")), qPrintable(rows.join(u'\n')));
}

// The rate is padded to at least four decimals but never cut: 3.7 becomes 3.7000, while the five
// decimals of 3.65432 stay.
void TestDocActionRules::rateText_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short") << QStringLiteral("3.7") << QStringLiteral("3.7000");
    QTest::newRow("whole") << QStringLiteral("4") << QStringLiteral("4.0000");
    QTest::newRow("long kept") << QStringLiteral("3.65432") << QStringLiteral("3.65432");
}

void TestDocActionRules::rateText()
{
    QFETCH(QString, rate);
    QFETCH(QString, expected);
    // Every rate in the table must be a valid decimal, since the parsed value is dereferenced
    // directly.
    QCOMPARE(DocRules::rateText(*Decimal::strict(rate)), expected);
}

// An empty optional means that the document has no note. The two texts of a voided note are the
// reason and a donation's confirmation, both empty when the document has none.
void TestDocActionRules::note_data()
{
    using DocRules::Note;
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<std::optional<Note>>("expected");
    QTest::newRow("void receipt") << QByteArray(R"({"type":"receipt","status":"void","voidReason":"טעות"})")
                                  << std::optional(Note::voided(QStringLiteral("טעות"), {}));
    // With no cancelledBy entry there is no other receipt to point at, so the cancelled receipt
    // gets the same note as a void one, without a reason.
    QTest::newRow("cancelled receipt without pair") << QByteArray(R"({"type":"receipt","status":"cancelled"})")
                                                    << std::optional(Note::voided({}, {}));
    // Here the minus receipt is known, so there is no note; linkGroups shows that receipt under
    // its own heading instead.
    QTest::newRow("cancelled by minus receipt")
        << QByteArray(R"({"type":"receipt","status":"cancelled","paidTotal":"10","cancelledBy":{"id":"m","amount":"-10"}})")
        << std::optional<Note>();
    // The origin decides: a void receipt that was imported gets no note, unlike the void receipt
    // in the first case.
    QTest::newRow("imported void receipt")
        << QByteArray(R"({"type":"receipt","status":"void","origin":"imported"})") << std::optional<Note>();
    // A donation receipt fills both texts: the reason from voidReason and the confirmation from
    // its donation entry.
    QTest::newRow("cancelled donation")
        << QByteArray(R"({"type":"donation_receipt","status":"cancelled","voidReason":"כפול","donation":{"confirmation":"A7"}})")
        << std::optional(Note::voided(QStringLiteral("כפול"), QStringLiteral("A7")));
    // An issued quote without a decision is waiting. Once decision is set, as in the next two
    // cases, the note turns to decided, with an empty name if none was recorded.
    QTest::newRow("waiting quote") << QByteArray(R"({"type":"quote","status":"issued"})")
                                   << std::optional(Note::waiting());
    QTest::newRow("declined, nobody named") << QByteArray(R"({"type":"quote","status":"issued","decision":"declined"})")
                                            << std::optional(Note::decided(false, {}));
    QTest::newRow("approved by name") << QByteArray(R"({"type":"quote","status":"issued","decision":"approved","decidedName":"דנה"})")
                                      << std::optional(Note::decided(true, QStringLiteral("דנה")));
    QTest::newRow("invoice") << QByteArray(R"({"type":"tax_invoice","status":"issued"})") << std::optional<Note>();
}

void TestDocActionRules::note()
{
    QFETCH(QByteArray, document);
    QFETCH(std::optional<DocRules::Note>, expected);
    QCOMPARE(DocRules::note(doc(document)), expected);
}

// Four things decide: the document's type and status, the kind of business, the right to draft,
// and for a proforma whether anything is still open. The cases mostly change one of them at a
// time.
void TestDocActionRules::canInvoiceLines_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<std::optional<QString>>("entityType");
    QTest::addColumn<bool>("canDraft");
    QTest::addColumn<bool>("expected");
    // An empty entity type stands for a business that is not loaded yet.
    const std::optional<QString> none;
    const std::optional<QString> murshe(QStringLiteral("osek_murshe"));
    QTest::newRow("draft note") << QByteArray(R"({"type":"delivery_note","status":"draft"})") << murshe << true << false;
    // A cancelled delivery note can still be invoiced, while the draft above cannot, so the status
    // test must not be narrowed to issued documents.
    QTest::newRow("cancelled note") << QByteArray(R"({"type":"delivery_note","status":"cancelled"})") << murshe << true << true;
    QTest::newRow("no right") << QByteArray(R"({"type":"quote","status":"issued"})") << murshe << false << false;
    // An osek_patur business is refused even with the right to draft, on the same quote that fails
    // above for lack of that right.
    QTest::newRow("exempt dealer") << QByteArray(R"({"type":"quote","status":"issued"})")
                                   << std::optional<QString>(QStringLiteral("osek_patur")) << true << false;
    // An unknown kind of business does not block the action; only a known exempt one does.
    QTest::newRow("no business loaded") << QByteArray(R"({"type":"order","status":"issued"})") << none << true << true;
    QTest::newRow("open proforma") << QByteArray(R"({"type":"proforma","status":"issued","openAmount":"10"})") << murshe << true << true;
    // Same type and status as the case above, but with nothing left open there is nothing to
    // invoice.
    QTest::newRow("paid proforma") << QByteArray(R"({"type":"proforma","status":"issued","openAmount":"0"})") << murshe << true << false;
    QTest::newRow("receipt") << QByteArray(R"({"type":"receipt","status":"issued"})") << murshe << true << false;
}

void TestDocActionRules::canInvoiceLines()
{
    QFETCH(QByteArray, document);
    QFETCH(std::optional<QString>, entityType);
    QFETCH(bool, canDraft);
    QFETCH(bool, expected);
    QCOMPARE(DocRules::canInvoiceLines(doc(document), entityType, canDraft), expected);
}

// Follows the free lines of a quote into the body of a new tax invoice, first with every field
// filled and then with a document that lacks most of them.
void TestDocActionRules::invoiceLinesDraft()
{
    const DocDetail d = detail(
        R"({"id":"q57","type":"quote","typeName":"הצעת מחיר","status":"issued","number":57,"clientId":"c1","currency":"ILS","currencyRate":"1","lang":"he","roundAgorot":true,"brandId":"n1"})",
        R"([{"description":"a","quantity":"1","unitPrice":"10","net":"10","vat":"1.7","lineNo":1,"coveredBy":[{"id":"t","type":"tax_invoice","number":"3"}]},{"description":"b","quantity":"2","unitPrice":"5","net":"10","vat":"1.7","lineNo":2}])");
    const QList<Line> free = DocRules::freeLines(d.lines);
    QCOMPARE(free.size(), 1);
    // The quote's brandId n1 is in this list and not hidden, which is what lets it pass into the
    // draft below.
    const Business biz = Business::of(parsed(R"({"id":"b1","names":[{"id":"n1","name":"סטודיו","hidden":false}]})"));
    const QString body = text(DocRules::invoiceLinesDraft(d.doc, free, QStringLiteral("tax_invoice"), QStringLiteral("חשבונית מס"), biz));
    // The title joins the new type's name to the source's name and number. coverLines points back
    // at the quote by the line's own lineNo, so the free line is number 2 there although it is
    // first in the new draft. The currency, its rate, the language and the rounding are carried
    // over from the quote.
    QCOMPARE(body, text(obj({{"type", u"tax_invoice"},
                             {"clientId", u"c1"},
                             {"basedOnId", u"q57"},
                             {"currency", u"ILS"},
                             {"currencyRate", Decimal(1)},
                             {"lang", u"he"},
                             {"title", u"חשבונית מס עבור הצעת מחיר | 57"},
                             {"roundAgorot", true},
                             {"lines", QList<JObj>{free.first().toJson()}},
                             {"coverLines", QList<JObj>{obj({{"docId", u"q57"}, {"lineNo", 2}})}},
                             {"brandId", u"n1"}})));
    // The source line came with a net of 10, but this amount must not travel into the draft's
    // lines.
    QVERIFY(!body.contains(u"\"net\""));

    // No client, no number, a trade name no longer shown: those keys are left out.
    const Doc bare = doc(R"({"id":"q1","type":"quote","typeName":"הצעת מחיר","status":"issued","brandId":"gone"})");
    // The trade name "gone" is not among the business's names, so its key is dropped. Without a
    // number the title says "draft" in its place, although this document's status is issued.
    const QString bareBody = text(DocRules::invoiceLinesDraft(bare, {}, QStringLiteral("tax_invoice"), QStringLiteral("חשבונית מס"), biz));
    QVERIFY(!bareBody.contains(u"clientId") && !bareBody.contains(u"brandId"));
    QVERIFY(bareBody.contains(u"הצעת מחיר | טיוטה"));
}

// The words depend on the source's type and on the count: a quote speaks of lines and a proforma
// of items, and a single one is named without a figure. The source's number comes from numberText
// where there is one, as in P-3, and otherwise from number.
void TestDocActionRules::invoiceLinesToast()
{
    const Doc quote = doc(R"({"type":"quote","typeName":"הצעת מחיר","number":57})");
    const Doc proforma = doc(R"({"type":"proforma","typeName":"חשבון עסקה","numberText":"P-3"})");
    QCOMPARE(DocRules::invoiceLinesToast(quote, 2, QStringLiteral("חשבונית מס")), QStringLiteral("חשבונית מס על 2 שורות מתוך הצעת מחיר | 57"));
    QCOMPARE(DocRules::invoiceLinesToast(quote, 1, QStringLiteral("חשבונית מס")), QStringLiteral("חשבונית מס על השורה מתוך הצעת מחיר | 57"));
    QCOMPARE(DocRules::invoiceLinesToast(proforma, 1, QStringLiteral("חשבונית מס")), QStringLiteral("חשבונית מס על הפריט מתוך חשבון עסקה | P-3"));
    QCOMPARE(DocRules::invoiceLinesToast(proforma, 3, QStringLiteral("חשבונית מס")), QStringLiteral("חשבונית מס על 3 פריטים מתוך חשבון עסקה | P-3"));
}

namespace {

// The values are pasted between JSON quotes, so they must not contain quotes themselves; lines
// must be a JSON array. The total is 10 in every note, as no test here looks at it.
OpenNote openNote(const char *id, const char *number, const char *date, const QByteArray &lines = "[]")
{
    return OpenNote::of(parsed(QByteArray(R"({"id":")") + id + R"(","type":"delivery_note","number":")" + number
                               + R"(","date":")" + date + R"(","total":"10","lines":)" + lines + "}"));
}

// Keeps the order of the notes, so comparing the ids also checks the sorting.
QStringList noteIds(const QList<OpenNote> &notes)
{
    QStringList ids;
    for (const OpenNote &n : notes)
        ids.append(n.id);
    return ids;
}

} // namespace

void TestDocActionRules::notesAndMonths()
{
    // Three notes share a date and have the numbers 100, 9 and 10, which sort differently as text
    // and as numbers. The February note comes after them in the list, so the input is in order
    // neither by date nor by month.
    const QList<OpenNote> notes{openNote("a", "100", "2024-03-01"), openNote("b", "9", "2024-03-01"),
                                openNote("c", "10", "2024-03-01"), openNote("d", "500", "2024-02-28"),
                                openNote("e", "1", "2024-04-02")};
    // Sorted by date first and within a day by number as a number: 9, 10, 100. As text, 100 would
    // come before 9.
    QCOMPARE(noteIds(DocRules::notesInOrder(notes)), (QStringList{QStringLiteral("d"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("e")}));
    // The months keep the order in which the list first meets them, each once; they are not
    // sorted, so March stands before February.
    QCOMPARE(DocRules::months(notes), (QStringList{QStringLiteral("2024-03"), QStringLiteral("2024-02"), QStringLiteral("2024-04")}));
    // Opened from a March note: all of March. Opened from elsewhere: its issue month.
    QCOMPARE(DocRules::monthlyStart(notes, doc(R"({"id":"b","issueDate":"2024-04-09"})")),
             (QSet<QString>{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // Document x is not among the notes, so the month of its issue date, April, is chosen, and
    // only note e falls in it. For b, the note's own March date won over the April issue date.
    QCOMPARE(DocRules::monthlyStart(notes, doc(R"({"id":"x","issueDate":"2024-04-09"})")), QSet<QString>{QStringLiteral("e")});
    // Neither a note of its own nor an issue date: no month can be told, so nothing is chosen at
    // the start.
    QCOMPARE(DocRules::monthlyStart(notes, doc(R"({"id":"x"})")), QSet<QString>{});
}

void TestDocActionRules::monthlyDraft()
{
    const Doc base = doc(R"({"id":"n12","type":"delivery_note","status":"issued","currency":"ILS","lang":"he"})");
    // With no notes chosen there is no body at all, not an empty one, so a caller has to check the
    // result before using it.
    QVERIFY(!DocRules::monthlyDraft(base, {}, std::nullopt));
    // The document the action starts from, n12, is first in the list but not first by number. n9
    // has two lines and n15 has none, which shows in the result how the notes are ordered and
    // joined.
    const QList<OpenNote> notes{
        openNote("n12", "12", "2024-03-05", R"([{"description":"x","lineNo":1,"net":"5"}])"),
        openNote("n9", "9", "2024-03-05", R"([{"description":"y","lineNo":1},{"description":"z","lineNo":2}])"),
        openNote("n15", "15", "2024-03-05")};
    const auto body = DocRules::monthlyDraft(base, notes, std::nullopt);
    QVERIFY(body);
    // The draft is based on the first note in sorted order, n9, and not on the document it was
    // opened from.
    QCOMPARE(body->text("basedOnId"), QStringLiteral("n9"));
    // All three numbers are listed in sorted order, also that of n15, which adds no lines.
    QCOMPARE(body->text("notes"), QStringLiteral("לפי תעודות משלוח 9, 12, 15"));
    const QString t = text(*body);
    // The base document has no client and no trade name, so these keys are left out rather than
    // sent empty. The net of 5 given on the line of n12 is left out too.
    QVERIFY(!t.contains(u"clientId") && !t.contains(u"brandId") && !t.contains(u"\"net\""));
    // The covered lines follow the sorted notes, and within a note the order of its lines: both
    // lines of n9, then the one of n12.
    QVERIFY(t.contains(
        QStringLiteral(R"("coverLines":[{"docId":"n9","lineNo":1},{"docId":"n9","lineNo":2},{"docId":"n12","lineNo":1}])")));
    QCOMPARE(DocRules::monthlyToast(1), QStringLiteral("חשבונית מס על תעודת משלוח אחת. בדקו והפיקו"));
    QCOMPARE(DocRules::monthlyToast(3), QStringLiteral("חשבונית מס על 3 תעודות משלוח. בדקו והפיקו"));
}

// Each expected text is a group's heading followed by its links as id/kind/type/currency. The
// headings change with the document's type, the kind of link and the number of links.
void TestDocActionRules::linkGroups_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("groups"); // head: link ids

    // Makes one entry of the links array. The type is a receipt unless given, and the currency is
    // left out, so the expected texts show ILS for it.
    const auto link = [](const char *id, const char *kind, const char *type = "receipt") -> QByteArray {
        return QByteArray(R"({"id":")") + id + R"(","kind":")" + kind + R"(","type":")" + type + R"(","amount":"10"})";
    };
    // The payment link is there, but a draft shows no groups at all.
    QTest::newRow("draft") << (R"({"type":"tax_invoice","status":"draft","links":[)" + link("r", "paidBy") + "]}")
                           << QStringList{};
    QTest::newRow("nothing") << QByteArray(R"({"type":"tax_invoice","status":"issued"})") << QStringList{};
    // This link does not come from the links array: it is made from the cancelledBy entry, with
    // the kind "minus", and takes the document's own currency, USD.
    QTest::newRow("cancelled by minus")
        << QByteArray(R"({"type":"receipt","status":"cancelled","paidTotal":"10","currency":"USD","cancelledBy":{"id":"m","amount":"-10"}})")
        << QStringList{QStringLiteral("בוטלה בקבלה: m/minus/receipt/USD")};
    // The other side of the same pair: the minus receipt names the one it cancels, from its
    // cancels entry. With no currency on the document the link has ILS.
    QTest::newRow("the minus receipt")
        << QByteArray(R"({"type":"receipt","status":"issued","paidTotal":"-10","cancels":{"id":"r","amount":"10"}})")
        << QStringList{QStringLiteral("מבטלת את: r/minus/receipt/ILS")};
    // On an invoice, paidBy and pays both count as payments and share one group, which with two
    // links has the plural heading. The kind "credits" has no group here and is left out.
    QTest::newRow("paid twice, odd kinds ignored")
        << (R"({"type":"tax_invoice","status":"issued","links":[)" + link("r1", "paidBy") + "," + link("x", "credits")
            + "," + link("r2", "pays") + "]}")
        << QStringList{QStringLiteral("שולמה בקבלות: r1/paidBy/receipt/ILS, r2/pays/receipt/ILS")};
    QTest::newRow("proforma paid once")
        << (R"({"type":"proforma","status":"issued","links":[)" + link("r1", "paidBy") + "]}")
        << QStringList{QStringLiteral("שולם בקבלה: r1/paidBy/receipt/ILS")};
    // On a receipt the kind "pays" reads the other way: it heads the documents this receipt paid,
    // not the receipts that paid it. The invoiced group comes second.
    QTest::newRow("receipt pays, closes and invoiced")
        << (R"({"type":"receipt","status":"issued","paidTotal":"5","links":[)" + link("i", "pays", "tax_invoice") + ","
            + link("t", "invoicedBy", "tax_invoice") + "]}")
        << QStringList{QStringLiteral("שילמה את: i/pays/tax_invoice/ILS"), QStringLiteral("הופקה עליה חשבונית מס: t/invoicedBy/tax_invoice/ILS")};
    // A single closing document is named by its type in the heading, here a tax invoice-receipt.
    QTest::newRow("closed by tax receipt")
        << (R"({"type":"proforma","status":"issued","links":[)" + link("t", "closedBy", "tax_receipt") + "]}")
        << QStringList{QStringLiteral("נסגר בחשבונית מס - קבלה: t/closedBy/tax_receipt/ILS")};
    // Two closing documents of different types share one plural heading that names neither type.
    QTest::newRow("closed by two")
        << (R"({"type":"proforma","status":"issued","links":[)" + link("t", "closedBy", "tax_invoice") + ","
            + link("u", "closedBy", "tax_receipt") + "]}")
        << QStringList{QStringLiteral("נסגר בחשבוניות: t/closedBy/tax_invoice/ILS, u/closedBy/tax_receipt/ILS")};
    QTest::newRow("note invoiced twice")
        << (R"({"type":"delivery_note","status":"issued","links":[)" + link("t", "invoicedBy", "tax_invoice") + ","
            + link("u", "invoicedBy", "tax_invoice") + "]}")
        << QStringList{QStringLiteral("הופקו עליה חשבוניות מס: t/invoicedBy/tax_invoice/ILS, u/invoicedBy/tax_invoice/ILS")};
}

void TestDocActionRules::linkGroups()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, groups);
    QStringList got;
    // Each group is flattened to one string, so a wrong heading, a missing link and a wrong order
    // all show in the comparison. A document without groups leaves the list empty.
    for (const DocRules::LinkGroup &g : DocRules::linkGroups(doc(document))) {
        QStringList links;
        for (const DocLink &l : g.links)
            links.append(l.id + u'/' + l.kind + u'/' + l.type + u'/' + l.currency);
        got.append(g.head + QStringLiteral(": ") + links.join(QStringLiteral(", ")));
    }
    QCOMPARE(got, groups);
}

// The label tells whether linking the picked documents also closes them. That depends on the open
// amounts of the invoices against the uninvoiced amounts of the receipts, with a small tolerance
// either way.
void TestDocActionRules::linkLabel_data()
{
    QTest::addColumn<QList<QByteArray>>("picks");
    QTest::addColumn<QString>("label"); // empty: none

    // All the picks belong to the same client and are issued, so only the types, roles and amounts
    // vary between the cases.
    const auto inv = [](const char *type, const char *open) -> QByteArray {
        return QByteArray(R"({"id":"i","clientId":"c","status":"issued","linkRole":"invoice","type":")") + type
               + R"(","openAmount":")" + open + R"("})";
    };
    const auto rec = [](const char *uninvoiced) -> QByteArray {
        return QByteArray(R"({"id":"r","clientId":"c","status":"issued","linkRole":"receipt","type":"receipt","uninvoiced":")")
               + uninvoiced + R"("})";
    };
    // A link needs two sides, so a single pick has no label.
    QTest::newRow("one pick") << QList<QByteArray>{inv("tax_invoice", "100")} << QString();
    // The difference is 0.004, under the tolerance, so the two count as equal and the link closes
    // them.
    QTest::newRow("close within tolerance") << QList<QByteArray>{inv("tax_invoice", "100"), rec("100.004")} << QStringLiteral("קישור וסגירה");
    // A difference of exactly 0.005 is already too much: the bound itself is outside, and the
    // label offers the link alone.
    QTest::newRow("at tolerance") << QList<QByteArray>{inv("tax_invoice", "100"), rec("100.005")} << QStringLiteral("קישור");
    // The tolerance is the same when the receipt falls short: 100 - 99.996 = 0.004 still closes,
    // while the 0.005 of the next case does not.
    QTest::newRow("short by as much") << QList<QByteArray>{inv("tax_invoice", "100"), rec("99.996")} << QStringLiteral("קישור וסגירה");
    QTest::newRow("short") << QList<QByteArray>{inv("tax_invoice", "100"), rec("99.995")} << QStringLiteral("קישור");
    // The amounts, 100 and 0, do not match, yet the label says close: a proforma picked with a tax
    // invoice alone is not judged by the sums.
    QTest::newRow("proforma with its tax invoice")
        << QList<QByteArray>{inv("proforma", "100"),
                             R"({"id":"t","clientId":"c","status":"issued","type":"tax_invoice","linkRole":"invoice","openAmount":"0"})"}
        << QStringLiteral("קישור וסגירה");
    // The tax invoice is recognised by its type, so the result is the same with no linkRole on it.
    QTest::newRow("proforma and tax invoice, no role on it")
        << QList<QByteArray>{inv("proforma", "100"), R"({"id":"t","clientId":"c","status":"issued","type":"tax_invoice"})"}
        << QStringLiteral("קישור וסגירה");
    // With a receipt and no tax invoice the proforma does count: 100 against 100 closes.
    QTest::newRow("proforma with a receipt is summed") << QList<QByteArray>{inv("proforma", "100"), rec("100")}
                                                       << QStringLiteral("קישור וסגירה");
    // With a tax invoice and a receipt both present the proforma is left out: 50 against 50
    // closes, where counting it would set 150 against 50.
    QTest::newRow("proforma left out of the sum")
        << QList<QByteArray>{inv("proforma", "100"), inv("tax_invoice", "50"), rec("50")} << QStringLiteral("קישור וסגירה");
}

void TestDocActionRules::linkLabel()
{
    QFETCH(QList<QByteArray>, picks);
    QFETCH(QString, label);
    QList<Doc> docs;
    for (const QByteArray &p : picks)
        docs.append(doc(p));
    // A missing label is compared as an empty string, which is how the table writes "none".
    QCOMPARE(DocRules::linkLabel(docs).value_or(QString()), label);
}

// The .moc file included after this is needed because the class with Q_OBJECT is declared in a
// .cpp file and not in a header.
PELVO_TEST_GUILESS_MAIN(TestDocActionRules)
#include "tst_docactionrules.moc"
