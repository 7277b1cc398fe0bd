// The bodies of follow-up drafts (copy, follow-on, credit note, tax invoice for a
// receipt) key by key, the lines of an imported document, payment labels, the
// ready-made body texts and the logo note.

#include "Core/Json.h"
#include "Core/data/I18n.h"
#include "Core/data/records/Client.h"
#include "Core/ui/clients/ClientsLogic.h"
#include "Core/ui/docs/BodyPresetsLogic.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "tests/TestMain.h"

#include <QTest>

namespace {

// The argument has to be a valid JSON object, because the result of asObj() is dereferenced
// straight away; a JSON array such as LINES can't be passed here.
JObj draftJson(const QByteArray &json)
{
    return *JsonParser::parse(json).asObj();
}

// The three pieces are spliced in as raw bytes, so doc must be a complete JSON object and lines
// and payments complete arrays. Reading goes through DocDetail::of, so keys left out of a row take
// whatever values that reader gives them.
DocDetail draftDetail(const QByteArray &doc, const QByteArray &lines = "[]", const QByteArray &payments = "[]")
{
    return DocDetail::of(draftJson(R"({"document":)" + doc + R"(,"lines":)" + lines + R"(,"payments":)" + payments + "}"));
}

Business business(const QByteArray &json)
{
    return Business::of(draftJson(json));
}

// Bodies are compared as serialized text, so the order of the keys, the form of the numbers and
// the absence of a key all count, not just the values.
QString bodyText(const JObj &body)
{
    return QString::fromUtf8(body.description());
}

// Amounts and rates are strings here while the drafts write them as numbers: "3.7" comes out as
// 3.7. The title starts with the type name so that rows can show which drafts strip it.
const QByteArray INVOICE = R"({"id":"d15","type":"tax_invoice","typeName":"חשבונית מס","status":"issued","number":15,"clientId":"c1","currency":"USD","currencyRate":"3.7","lang":"he","title":"חשבונית מס: ייעוץ","notes":"תודה","roundAgorot":true,"brandId":"n1"})";
// The second line has both a net price of 50 and a gross one of 59. The draft bodies send the
// gross price with priceIncludesVat, and the first line, which has no gross price, sends its net
// 100 without that flag.
const QByteArray LINES = R"([{"description":"ייעוץ","quantity":"2","unitPrice":"100","discountPct":"0","vatKind":"standard","net":"200","vat":"36"},{"description":"נסיעה","quantity":"1","unitPrice":"50","grossUnitPrice":"59","discountPct":"0","vatKind":"standard","unit":"km","catalogKey":"TR"}])";
// One shown and one hidden name: a draft keeps brandId n1 and drops n2.
const QByteArray SHOWN = R"({"id":"b1","names":[{"id":"n1","name":"סטודיו","hidden":false},{"id":"n2","name":"ישן","hidden":true}]})";

} // namespace

// Qt Test pairs a slot with the slot of the same name ending in _data and runs it once per row, so
// the two names must change together. Slots without such a partner run once.
class TstDraftTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bodies_data();
    void bodies();
    void cleanedTitle_data();
    void cleanedTitle();
    void receiptInvoice_data();
    void receiptInvoice();
    void importedLines_data();
    void importedLines();
    void payLabel_data();
    void payLabel();
    void bodyPresets();
    void logoNote_data();
    void logoNote();
    void suggestionsCompareTitles();
};

void TstDraftTexts::bodies_data()
{
    QTest::addColumn<QString>("kind");
    // Qt Test stores a plain string literal as a QString, so values for this column and the next
    // must be QByteArray objects; a bare literal would not match the column's type when fetched.
    QTest::addColumn<QByteArray>("doc");
    QTest::addColumn<QByteArray>("biz");
    QTest::addColumn<QString>("body");

    // What LINES becomes in a draft, shared by the copy and the delivery note. The computed net
    // and vat are left out, and unit and catalogKey appear just on the line that has them.
    const QString lines =
        QStringLiteral(R"("lines":[{"description":"ייעוץ","quantity":2,"unitPrice":100,"discountPct":0,"vatKind":"standard"},)"
                       R"({"description":"נסיעה","quantity":1,"unitPrice":59,"priceIncludesVat":true,"discountPct":0,"vatKind":"standard","unit":"km","catalogKey":"TR"}])");
    // A copy keeps the type and the title as they stand, type name included, but carries no id,
    // number, status or basedOnId.
    QTest::newRow("copy") << "copy" << INVOICE << SHOWN
                          << R"({"type":"tax_invoice","clientId":"c1","currency":"USD","currencyRate":3.7,"lang":"he","title":"חשבונית מס: ייעוץ","notes":"תודה","roundAgorot":true,)"
                                 + lines + R"(,"brandId":"n1"})";
    // The blank title, the empty notes, the missing client and the hidden brand leave no key
    // behind. Currency, rate, language and rounding are written even though the document lacks
    // them, as ILS, 1, he and false.
    QTest::newRow("copy without client, title, notes or shown brand")
        << "copy"
        << QByteArray(R"({"id":"d1","type":"quote","typeName":"הצעת מחיר","title":"  ","notes":"","brandId":"n2"})")
        << SHOWN << R"({"type":"quote","currency":"ILS","currencyRate":1,"lang":"he","roundAgorot":false,"lines":[]})";
    // The empty byte array becomes "no business" in bodies(). Brand n1 is then dropped, as there
    // are no names to find it in.
    QTest::newRow("copy without a business: no brand")
        << "copy" << QByteArray(R"({"id":"d1","type":"quote","brandId":"n1"})") << QByteArray()
        << R"({"type":"quote","currency":"ILS","currencyRate":1,"lang":"he","roundAgorot":false,"lines":[]})";
    // A receipt takes no lines, notes, rounding or brand. Its title is built from the source's
    // type name, its number and what is left of the title once the type name is cut: "חשבונית מס:
    // ייעוץ" gives "ייעוץ" after the 15.
    QTest::newRow("receipt for an invoice") << "receipt" << INVOICE << SHOWN
                                            << R"({"type":"receipt","clientId":"c1","basedOnId":"d15","currency":"USD","currencyRate":3.7,"lang":"he","title":"קבלה עבור חשבונית מס | 15 ייעוץ"})";
    // Without a number the word for a draft takes its place, and an empty title adds nothing after
    // it, not even a space.
    QTest::newRow("receipt for a draft without a title")
        << "receipt" << QByteArray(R"({"id":"d2","type":"tax_invoice","typeName":"חשבונית מס","title":""})") << SHOWN
        << R"({"type":"receipt","basedOnId":"d2","currency":"ILS","currencyRate":1,"lang":"he","title":"קבלה עבור חשבונית מס | טיוטה"})";
    // Unlike the receipt, this follow-on keeps the source's title unchanged and takes its lines,
    // notes, rounding and brand. It differs from the copy by its type and by basedOnId.
    QTest::newRow("delivery note follows with lines")
        << "delivery_note" << INVOICE << SHOWN
        << R"({"type":"delivery_note","clientId":"c1","basedOnId":"d15","currency":"USD","currencyRate":3.7,"lang":"he","title":"חשבונית מס: ייעוץ","notes":"תודה","roundAgorot":true,)"
               + lines + R"(,"brandId":"n1"})";
    // numberText "INV-15" wins over number 15 in the title. The document's language is passed on
    // as en, yet the title's wording stays Hebrew.
    QTest::newRow("credit note: no notes, the number text first")
        << "credit"
        << QByteArray(R"({"id":"d15","type":"tax_invoice","typeName":"חשבונית מס","number":15,"numberText":"INV-15","notes":"תודה","lang":"en"})")
        << SHOWN
        << R"({"type":"credit_invoice","basedOnId":"d15","currency":"ILS","currencyRate":1,"lang":"en","title":"זיכוי לחשבונית מס | INV-15","roundAgorot":false,"lines":[]})";
}

void TstDraftTexts::bodies()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, doc);
    QFETCH(QByteArray, biz);
    QFETCH(QString, body);
    // LINES is added when the row's document is INVOICE byte for byte. Other rows get no lines,
    // which is why their expected copy and credit bodies hold an empty list.
    const DocDetail d = draftDetail(doc, doc == INVOICE ? LINES : "[]");
    const std::optional<Business> b = biz.isEmpty() ? std::nullopt : std::optional<Business>(business(biz));
    // Any kind but "copy" and "credit" is handed to followDraft as the type of the new document,
    // so a new follow-on row needs no new branch.
    JObj out;
    if (kind == u"copy")
        out = duplicateDraft(d, b);
    else if (kind == u"credit")
        out = creditDraft(d, b);
    else
        out = followDraft(d, kind, b);
    QCOMPARE(bodyText(out), body);
}

// The type name is cut from the front of the title when a separator, a space or the end of the
// text follows it. Found later in the title, or as the start of a longer word, it stays.
void TstDraftTexts::cleanedTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("colon") << "חשבונית מס: ייעוץ" << "ייעוץ";
    QTest::newRow("en dash and spaces") << "  חשבונית מס – ייעוץ " << "ייעוץ";
    // Nothing is left after the cut, so the result is empty rather than the type name again.
    QTest::newRow("the type name alone") << "חשבונית מס" << "";
    QTest::newRow("space") << "חשבונית מס ינואר" << "ינואר";
    QTest::newRow("only later") << "ייעוץ חשבונית מס" << "ייעוץ חשבונית מס";
    QTest::newRow("glued on") << "חשבונית מסים" << "חשבונית מסים";
}

void TstDraftTexts::cleanedTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, cleaned);
    Doc doc;
    doc.typeName = QStringLiteral("חשבונית מס");
    doc.title = title;
    QCOMPARE(DraftText::cleanedTitle(doc), cleaned);
}

void TstDraftTexts::receiptInvoice_data()
{
    QTest::addColumn<QByteArray>("doc");
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<QString>("body");

    // The receipt still has 1000 to invoice, while its three payments add up to 300 + 200 + 900 =
    // 1400; the rows below rest on that gap.
    const QByteArray receipt = R"({"id":"r1","type":"receipt","typeName":"קבלה","number":1002,"clientId":"c1","title":"קבלה - עבודות גינון","uninvoiced":"1000"})";
    // 300 + 200 = 500 is under the 1000 left, so the line's price is 500. As this is part of the
    // payments, their labels are added to the description, and receiptPayments lists their line
    // numbers, not their indexes.
    QTest::newRow("two of three payments")
        << receipt << QList<int>{0, 1}
        << R"({"type":"tax_invoice","clientId":"c1","basedOnId":"r1","currency":"ILS","currencyRate":1,"lang":"he","title":"חשבונית מס עבור קבלה | 1002 עבודות גינון","lines":[{"description":"עבודות גינון · המחאה 12, אשראי 4580","quantity":1,"unitPrice":500,"priceIncludesVat":true,"vatKind":"standard"}],"receiptPayments":[1,2]})";
    // The sum of 1400 is cut to the 1000 still uninvoiced. The third payment counts towards the
    // sum but has no line number, so receiptPayments stays 1 and 2.
    QTest::newRow("all payments: no labels, capped")
        << receipt << QList<int>{0, 1, 2}
        << R"({"type":"tax_invoice","clientId":"c1","basedOnId":"r1","currency":"ILS","currencyRate":1,"lang":"he","title":"חשבונית מס עבור קבלה | 1002 עבודות גינון","lines":[{"description":"עבודות גינון","quantity":1,"unitPrice":1000,"priceIncludesVat":true,"vatKind":"standard"}],"receiptPayments":[1,2]})";
    // An empty choice still gives one line, priced 0, and an empty receiptPayments list. With no
    // title to describe the work, the description falls back to the receipt's own name and number.
    QTest::newRow("none chosen, no title, no uninvoiced")
        << QByteArray(R"({"id":"r2","type":"receipt","typeName":"קבלה","number":7})") << QList<int>{}
        << R"({"type":"tax_invoice","basedOnId":"r2","currency":"ILS","currencyRate":1,"lang":"he","title":"חשבונית מס עבור קבלה | 7","lines":[{"description":"עבור קבלה | 7","quantity":1,"unitPrice":0,"priceIncludesVat":true,"vatKind":"standard"}],"receiptPayments":[]})";
}

void TstDraftTexts::receiptInvoice()
{
    QFETCH(QByteArray, doc);
    QFETCH(QList<int>, chosen);
    QFETCH(QString, body);
    // The third payment was never numbered (lineNo 0).
    const DocDetail d = draftDetail(doc, "[]",
                               R"([{"methodName":"המחאה","amount":"300","chequeNumber":"12","lineNo":1},)"
                               R"({"methodName":"אשראי","amount":"200","cardLast4":"4580","lineNo":2},)"
                               R"({"methodName":"מזומן","amount":"900","paidDate":"2025-03-05"}])");
    // The chosen numbers are positions in the payments array: 0 is the cheque, whose lineNo is 1.
    QList<Payment> picked;
    for (int i : chosen)
        picked.append(d.payments[i]);
    QCOMPARE(bodyText(receiptInvoiceDraft(d, picked)), body);
}

void TstDraftTexts::importedLines_data()
{
    QTest::addColumn<QByteArray>("biz");
    QTest::addColumn<QByteArray>("line");
    // A fragment that the body must contain. Where it reads "unitPrice":100,"discountPct", the two
    // keys being neighbours proves that no priceIncludesVat was written between them.
    QTest::addColumn<QString>("written");

    const QByteArray net = R"({"description":"x","unitPrice":"100","vatKind":"standard"})";
    const QByteArray gross = R"({"description":"x","unitPrice":"100","grossUnitPrice":"118","vatKind":"standard"})";
    // 100 × 1.18 = 118, sent as a price that includes VAT.
    QTest::newRow("with VAT: gross price added") << QByteArray(R"({"vatRate":"0.18","pricesIncludeVat":true})") << net
                                                 << R"("unitPrice":118,"priceIncludesVat":true)";
    // -2.25 × 1.18 = -2.655. The half is rounded away from zero, giving -2.66; rounding it upwards
    // would give -2.65.
    QTest::newRow("negative price rounds as its magnitude")
        << QByteArray(R"({"vatRate":"0.18","pricesIncludeVat":true})")
        << QByteArray(R"({"description":"x","unitPrice":"-2.25","vatKind":"standard"})")
        << R"("unitPrice":-2.66,"priceIncludesVat":true)";
    // The rate and the price setting are the same as in the first row, so the entity type alone
    // keeps the net price here.
    QTest::newRow("exempt dealer unchanged")
        << QByteArray(R"({"vatRate":"0.18","pricesIncludeVat":true,"entityType":"osek_patur"})") << net
        << R"("unitPrice":100,"discountPct")";
    QTest::newRow("no VAT rate unchanged") << QByteArray(R"({"vatRate":"0","pricesIncludeVat":true})") << net
                                           << R"("unitPrice":100,"discountPct")";
    QTest::newRow("zero-rated line keeps its mode")
        << QByteArray(R"({"vatRate":"0.18","pricesIncludeVat":true})")
        << QByteArray(R"({"description":"x","unitPrice":"100","vatKind":"exempt"})") << R"("unitPrice":100,"discountPct")";
    // The line already has a gross price of 118, but this business enters prices without VAT, so
    // the net 100 is sent.
    QTest::newRow("without VAT: gross price dropped")
        << QByteArray(R"({"vatRate":"0.18","pricesIncludeVat":false})") << gross << R"("unitPrice":100,"discountPct")";
}

void TstDraftTexts::importedLines()
{
    QFETCH(QByteArray, biz);
    QFETCH(QByteArray, line);
    QFETCH(QString, written);
    // An imported document's copy prices its lines the business's way.
    const DocDetail d = draftDetail(R"({"id":"i1","type":"tax_invoice","origin":"imported"})", "[" + line + "]");
    const QString body = bodyText(duplicateDraft(d, business(biz)));
    QVERIFY2(body.contains(written), qPrintable(body));
    // A document of our own keeps its lines as they are.
    const DocDetail own = draftDetail(R"({"id":"o1","type":"tax_invoice"})", "[" + line + "]");
    // No business is passed here, and without one the lines come back equal to what went in.
    QCOMPARE(importedLinesAsDefault(own.lines, std::nullopt), own.lines);
}

void TstDraftTexts::payLabel_data()
{
    QTest::addColumn<QByteArray>("payment");
    QTest::addColumn<bool>("withDate");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("lang");
    // With both numbers present the cheque number is shown and the card's digits are not. A date
    // is asked for, but the payment has none, so nothing is added.
    QTest::newRow("cheque") << QByteArray(R"({"methodName":"המחאה","chequeNumber":"12","cardLast4":"1111"})") << true
                            << "המחאה 12" << "he";
    QTest::newRow("card") << QByteArray(R"({"methodName":"אשראי","cardLast4":"4580"})") << false << "אשראי 4580" << "he";
    QTest::newRow("transfer with its date") << QByteArray(R"({"methodName":"העברה","paidDate":"2024-03-05"})")
                                            << true << "העברה 05/03/24" << "he";
    QTest::newRow("date not asked") << QByteArray(R"({"methodName":"העברה","paidDate":"2024-03-05"})") << false
                                    << "העברה" << "he";
    // A date that can't be read is left out rather than shown as typed, and the method's name
    // still stands.
    QTest::newRow("unreadable date") << QByteArray(R"({"methodName":"העברה","paidDate":"soon"})") << true << "העברה" << "he";
    QTest::newRow("nothing") << QByteArray(R"({"methodName":"  "})") << true << "" << "he";
    // The method the server names in Hebrew is shown in the language in force.
    QTest::newRow("english transfer") << QByteArray(R"({"methodName":"העברה בנקאית","paidDate":"2025-03-02"})") << true
                                      << "Bank transfer 02/03/25" << "en";
    QTest::newRow("english cheque") << QByteArray(R"({"methodName":"צ׳ק","chequeNumber":"000318"})") << true
                                    << "Cheque 000318" << "en";
}

void TstDraftTexts::payLabel()
{
    QFETCH(QByteArray, payment);
    QFETCH(bool, withDate);
    QFETCH(QString, label);
    QFETCH(QString, lang);
    // The language is global state. It is put back before QCOMPARE because a failed comparison
    // returns from the function at once, which would leave the later tests in English.
    I18n::use(lang);
    // The leading :: is needed: inside the class the plain name finds the test slot, not the
    // function under test.
    const QString shown = ::payLabel(Payment::of(draftJson(payment)), withDate);
    I18n::use(QStringLiteral("he"));
    QCOMPARE(shown, label);
}

void TstDraftTexts::bodyPresets()
{
    // With no business and no bank details the texts must still be usable: no title, no template
    // brace left over, and square brackets where the user fills in a value.
    const auto blank = bodyPresetGroups(std::nullopt, QString());
    QList<int> sizes;
    for (const SuggestionGroup &g : blank) {
        sizes.append(int(g.items.size()));
        for (const Suggestion &s : g.items) {
            QVERIFY(!s.title);
            QVERIFY2(!s.text.contains(u'{'), qPrintable(s.text));
        }
    }
    QCOMPARE(sizes, (QList<int>{2, 2, 3, 3, 1}));
    QCOMPARE(blank[0].name, QStringLiteral("פרטי העברה לתשלום"));
    QCOMPARE(blank[2].note, QStringLiteral("מומלץ לעסקים שעובדים באשראי/הקפה מול לקוחות מוסדיים"));
    QCOMPARE(blank[0].items[0].text,
             QStringLiteral("לתשלום בהעברה בנקאית: בנק [שם הבנק], סניף [מספר], חשבון [מספר], ע״ש [שם העסק]. נא לציין "
                            "את מספר החשבונית בפרטי ההעברה ולשלוח אסמכתא לווטסאפ: [מספר]."));

    // The bank details come as free text over several lines. Blank lines are dropped and the rest
    // joined by commas, so this input reads "לאומי, סניף 800" in the text.
    const auto filled = bodyPresetGroups(
        business(R"({"legalName":"דנה לוי","phone":"+972501234567","email":"dana@example.com"})"),
        QStringLiteral("\n\nלאומי\nסניף 800\n"));
    // The expected phone is made by phoneText itself, so this test checks where the number goes
    // and not how it is formatted.
    const QString phone = phoneText(QStringLiteral("+972501234567"), u"he");
    QCOMPARE(filled[0].items[1].text,
             QStringLiteral("פרטי תשלום בהעברה בנקאית: לאומי, סניף 800. ניתן לשלם גם בביט/פייבוקס למספר ") + phone
                 + QStringLiteral(". נא לשלוח אסמכתא לווטסאפ: ") + phone + u'.');
    // A known business doesn't fill every gap: this text still has a bracketed number for the
    // user.
    QVERIFY(filled[1].items[0].text.contains(QStringLiteral("[מספר]")));
    QVERIFY(filled[2].items[0].text.contains(QStringLiteral("בבעלות דנה לוי")));
    QVERIFY(filled[4].items[0].text.endsWith(QStringLiteral("בדוא״ל: dana@example.com.")));
}

void TstDraftTexts::logoNote_data()
{
    // The state picks the note, and the source matters just for "auto". A state that isn't
    // recognised, the empty one included, reads as still searching.
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("note");
    QTest::newRow("app store") << "auto" << "appstore" << "נמצא אוטומטית: האפליקציה שלהם ב-App Store";
    QTest::newRow("wikidata") << "auto" << "wikidata" << "נמצא אוטומטית: הלוגו בוויקינתונים";
    QTest::newRow("google") << "auto" << "google" << "נמצא אוטומטית: שירות הסמלים של Google";
    QTest::newRow("site") << "auto" << "site" << "נמצא אוטומטית: הסמל של האתר";
    // States are compared exactly: "Auto" is not "auto", so the source is ignored and the
    // searching note is shown.
    QTest::newRow("case matters") << "Auto" << "google" << "מחפשים לוגו באינטרנט";
    QTest::newRow("manual") << "manual" << "google" << "לוגו שהעלית";
    QTest::newRow("none") << "none" << "" << "בלי לוגו, לפי הבחירה שלך";
    QTest::newRow("not found") << "notfound" << "" << "לא נמצא לוגו באינטרנט";
    QTest::newRow("skip") << "skip" << "" << "ללקוח הזה לא מחפשים לוגו";
    QTest::newRow("still searching") << "" << "" << "מחפשים לוגו באינטרנט";
}

void TstDraftTexts::logoNote()
{
    QFETCH(QString, state);
    QFETCH(QString, source);
    QFETCH(QString, note);
    Client c;
    c.logoState = state;
    c.logoSource = source;
    QCOMPARE(::logoNote(c), note);
}

void TstDraftTexts::suggestionsCompareTitles()
{
    // A missing title and an empty one are different suggestions, though their texts match. The
    // hash has to tell this pair apart too, which is stricter than hashing needs, since unequal
    // values may share a hash.
    const Suggestion none{std::nullopt, QStringLiteral("טקסט")};
    const Suggestion empty{QString(), QStringLiteral("טקסט")};
    QVERIFY(!(none == empty));
    QVERIFY(none == (Suggestion{std::nullopt, QStringLiteral("טקסט")}));
    QVERIFY(qHash(none) != qHash(empty));
}

PELVO_TEST_APPLESS_MAIN(TstDraftTexts)
#include "tst_drafttexts.moc"
