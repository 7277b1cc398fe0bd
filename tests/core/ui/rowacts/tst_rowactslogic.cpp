// The row actions' rules: which actions a document and a client row offer for
// the user's rights, what cancelling from a row does, the toasts after a draft,
// the payments picker's sums and notes, and a client's latest document.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/rowacts/RowActsLogic.h"
#include "tests/TestMain.h"

#include <QTest>

using namespace RowActsLogic;
using namespace Qt::StringLiterals;

namespace {

// Runs the row-action functions on hand-made records and compares their answers exactly, with no
// server or window. The table-driven slots parse a small JSON text into a Doc, pair it with a set
// of rights or a kind of business, and check the offered ids in order or the outcome of a cancel
// with its text. The later slots build payments, a type catalog or a list of documents directly
// and check the wording, sums and choices made from them. The helpers here keep no state, so the
// slots can run alone or in any order.
Doc doc(const QByteArray &json)
{
    return Doc::of(ModelTest::parsed(json));
}

// Keeps the order of the offers, so a comparison with the expected list fails on a moved action as
// well as on a missing or extra one.
QStringList ids(const QList<Offer> &offers)
{
    QStringList out;
    for (const Offer &o : offers)
        out.append(o.id);
    return out;
}

// The full set of rights these tables use. Rows that pass a shorter list show which actions depend
// on the rights left out.
const QStringList EVERY = {"documents.draft", "documents.send", "clients.view", "clients.edit"};

// Builds the set the logic takes from the list a table column holds; order and repeated keys in
// the list make no difference.
QSet<QString> rights(const QStringList &keys)
{
    return QSet<QString>(keys.cbegin(), keys.cend());
}

// A null `amount` leaves the payment's amount as a new Payment has it, which is how the picker
// test gets a payment without a sum.
Payment payment(qint64 no, const char *amount, bool covered = false)
{
    Payment p;
    p.lineNo = no;
    p.methodName = QStringLiteral("העברה בנקאית");
    if (amount)
        p.amount = Decimal::strict(QLatin1StringView(amount));
    p.covered = covered;
    return p;
}

} // namespace

class TstRowActsLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty `entity` stands for a business whose kind is not known. The `offered` column is the
    // exact list in display order, so a new action has to be added to each row it applies to.
    void docOffers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QStringList>("offered");
        const QByteArray draft = R"({"id":"d","type":"tax_invoice","status":"draft","clientId":"c1"})";
        const QByteArray invoice =
            R"({"id":"i","type":"tax_invoice","status":"issued","clientId":"c1","total":"100","paidTotal":"0"})";
        QTest::newRow("draft, every right") << draft << EVERY << ""
                                            << QStringList{"edit", "client", "preview", "fillshare", "remove"};
        // Has the same rights and client as the row before; the type alone takes "fillshare" away.
        QTest::newRow("draft credit invoice")
            << QByteArray(R"({"type":"credit_invoice","status":"draft","clientId":"c1"})") << EVERY << ""
            << QStringList{"edit", "client", "preview", "remove"};
        QTest::newRow("draft without client, no client view")
            << QByteArray(R"({"type":"tax_invoice","status":"draft"})") << QStringList{"documents.draft", "clients.edit"}
            << "" << QStringList{"edit", "preview", "fillshare", "remove"};
        // Losing the right to draft removes "fillshare" and "remove", while "edit" and "preview"
        // stay.
        QTest::newRow("draft, may not draft") << draft << QStringList{"clients.view"} << ""
                                              << QStringList{"edit", "client", "preview"};
        QTest::newRow("open invoice") << invoice << EVERY << ""
                                      << QStringList{"view", "client", "follow", "copy", "download", "cancel"};
        // The whole total of 100 is paid, and "follow" is not offered, unlike for the invoice
        // above with 0 of 100 paid. With no client id there is no "client" either, although the
        // right is held.
        QTest::newRow("paid proforma")
            << QByteArray(R"({"type":"proforma","status":"issued","total":"100","paidTotal":"100"})") << EVERY << ""
            << QStringList{"view", "copy", "download", "cancel"};
        // A cancelled receipt can still be copied and downloaded, but is not offered "cancel" a
        // second time.
        QTest::newRow("cancelled receipt")
            << QByteArray(R"({"type":"receipt","status":"cancelled","clientId":"c1","paidTotal":"50"})") << EVERY << ""
            << QStringList{"view", "client", "copy", "download"};
        // The negative paid sum takes away both "copy" and "cancel"; cancel_data has the matching
        // refusal for such a receipt.
        QTest::newRow("minus receipt") << QByteArray(R"({"type":"receipt","status":"issued","paidTotal":"-50"})")
                                       << EVERY << "" << QStringList{"view", "download"};
        // "cancel" is offered here although cancelOf answers this type with a refusal. An offered
        // action may therefore end in an explanation instead of a cancellation.
        QTest::newRow("donation cancel") << QByteArray(R"({"type":"donation_cancel","status":"issued"})") << EVERY << ""
                                         << QStringList{"view", "download", "cancel"};
        QTest::newRow("void") << QByteArray(R"({"type":"delivery_note","status":"void"})") << EVERY << ""
                              << QStringList{"view", "copy", "cancel"};
        // The same invoice as in "open invoice": the right to send is enough for "download", but
        // not for "client", "follow", "copy" or "cancel".
        QTest::newRow("send only") << invoice << QStringList{"documents.send"} << "" << QStringList{"view", "download"};
        // The right to view clients is held, so the missing "client" comes from the id: an empty
        // one counts as no client.
        QTest::newRow("empty client id")
            << QByteArray(R"({"type":"delivery_note","status":"issued","clientId":""})") << QStringList{"clients.view"}
            << "" << QStringList{"view"};
        // "edit" and "preview" of a draft need none of the rights.
        QTest::newRow("no user, draft") << draft << QStringList{} << "" << QStringList{"edit", "preview"};
        // Shared by the next two rows, which differ just in the kind of business: with 300 not yet
        // invoiced, "rcinv" appears for osek_murshe and not for osek_patur.
        const QByteArray receipt = R"({"type":"receipt","status":"issued","paidTotal":"300","uninvoiced":"300"})";
        QTest::newRow("receipt to invoice") << receipt << EVERY << "osek_murshe"
                                            << QStringList{"view", "rcinv", "copy", "download", "cancel"};
        QTest::newRow("exempt dealer's receipt") << receipt << EVERY << "osek_patur"
                                                 << QStringList{"view", "copy", "download", "cancel"};
    }
    void docOffers()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, keys);
        QFETCH(QString, entity);
        QFETCH(QStringList, offered);
        // The column holds a plain string, so the empty one is turned into nullopt here, the form
        // in which docOffers takes an unknown kind of business.
        const std::optional<QString> type = entity.isEmpty() ? std::nullopt : std::optional<QString>(entity);
        const QList<Offer> offers = RowActsLogic::docOffers(doc(json), rights(keys), type);
        QCOMPARE(ids(offers), offered);
        // Checked for each offer of each row: removing and cancelling are marked as dangerous, and
        // a mark on another action fails too.
        for (const Offer &o : offers)
            QCOMPARE(o.danger, o.id == u"remove" || o.id == u"cancel");
    }

    void clientOffers()
    {
        // Editing a client is the one action here that needs a right; the other two remain with an
        // empty set.
        QCOMPARE(ids(RowActsLogic::clientOffers(rights(EVERY))), (QStringList{"clientdoc", "clientedit", "clientlast"}));
        QCOMPARE(ids(RowActsLogic::clientOffers({})), (QStringList{"clientdoc", "clientlast"}));
    }

    // `kind` travels as an int because the column is declared so. `text` holds the reason for a
    // refusal and is empty for the kinds that lead on to a page or a credit.
    void cancel_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("entity");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        using K = Cancel::Kind;
        const int refuse = int(K::refuse);
        // Both reasons to refuse apply, cancelled and negative, and the text about the earlier
        // cancellation wins. This fixes the order of the two checks.
        QTest::newRow("cancelled minus receipt") << QByteArray(R"({"type":"receipt","status":"cancelled","paidTotal":"-5"})")
                                                 << "" << refuse << u"הקבלה כבר בוטלה"_s;
        QTest::newRow("minus receipt") << QByteArray(R"({"type":"receipt","status":"issued","paidTotal":"-5"})") << ""
                                       << refuse << u"קבלה במינוס היא ביטול של קבלה אחרת, ואינה מתבטלת בעצמה."_s;
        QTest::newRow("cancelled invoice") << QByteArray(R"({"type":"tax_invoice","status":"cancelled"})") << ""
                                           << refuse << u"החשבונית כבר נסגרה בחשבונית זיכוי"_s;
        QTest::newRow("void") << QByteArray(R"({"type":"tax_invoice","status":"void"})") << "" << refuse
                              << u"המסמך כבר בוטל"_s;
        QTest::newRow("donation receipt") << QByteArray(R"({"type":"donation_receipt","status":"issued"})") << ""
                                          << int(K::openPage) << "";
        QTest::newRow("donation cancel") << QByteArray(R"({"type":"donation_cancel","status":"issued"})") << ""
                                         << refuse << u"ביטול של קבלה על תרומה נעשה מתוך הקבלה"_s;
        // Differs from the plain receipt in the next row by its origin alone, so the origin turns
        // voidPage into a refusal.
        QTest::newRow("imported receipt")
            << QByteArray(R"({"type":"receipt","status":"issued","paidTotal":"5","origin":"imported"})") << ""
            << refuse << u"רק קבלה שהופקה ב-Pelvo מתבטלת כך"_s;
        QTest::newRow("receipt") << QByteArray(R"({"type":"receipt","status":"issued","paidTotal":"5"})") << ""
                                 << int(K::voidPage) << "";
        QTest::newRow("exempt dealer's invoice") << QByteArray(R"({"type":"tax_invoice","status":"issued"})")
                                                 << "osek_patur" << refuse
                                                 << u"עוסק פטור אינו מוציא חשבונית מס. אפשר להפיק קבלה או חשבון עסקה."_s;
        // With the kind of business unknown, the exempt dealer's refusal does not apply and the
        // credit goes ahead.
        QTest::newRow("invoice, no business") << QByteArray(R"({"type":"tax_receipt","status":"issued"})") << ""
                                              << int(K::credit) << "";
        // The refusal names the document by its own typeName, so the record carries one here.
        QTest::newRow("delivery note")
            << QByteArray(R"({"type":"delivery_note","typeName":"תעודת משלוח","status":"issued"})") << "" << refuse
            << u"אי אפשר לבטל תעודת משלוח בזיכוי. ביטול בזיכוי אפשרי רק לחשבונית מס ולחשבונית מס - קבלה"_s;
    }
    void cancel()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, entity);
        QFETCH(int, kind);
        QFETCH(QString, text);
        const std::optional<QString> type = entity.isEmpty() ? std::nullopt : std::optional<QString>(entity);
        const Cancel c = cancelOf(doc(json), type);
        QCOMPARE(int(c.kind), kind);
        QCOMPARE(c.text, text);
    }

    void toasts()
    {
        // Three ways a document can be numbered: by number, not at all, and with a numberText
        // beside the number.
        const Doc numbered = doc(R"({"type":"tax_invoice","typeName":"חשבונית מס","number":57})");
        const Doc bare = doc(R"({"type":"tax_invoice","typeName":"חשבונית מס"})");
        const Doc texted = doc(R"({"type":"receipt","typeName":"קבלה","number":3,"numberText":"R-3"})");
        QCOMPARE(copyText(numbered), u"עותק של חשבונית מס | 57: טיוטה חדשה"_s);
        QCOMPARE(creditText(bare), u"חשבונית זיכוי לחשבונית מס | טיוטה. בדקו והפיקו כדי לבטל"_s);
        // numberText takes precedence: the toast shows R-3 and not the plain 3.
        QCOMPARE(receiptInvoiceText(texted), u"חשבונית מס מתוך קבלה | R-3"_s);
        QCOMPARE(followText(typeLabel(u"receipt"_s, std::nullopt), numbered), u"קבלה מתוך חשבונית מס | 57"_s);
        Catalog catalog;
        DocType receipt;
        receipt.key = u"receipt"_s;
        receipt.name = u"קבלה"_s;
        catalog.types = {receipt};
        QCOMPARE(typeLabel(u"receipt"_s, catalog), u"קבלה"_s);
        // A type the business has not listed is named by the interface, as the
        // reports name it; only a key nobody names shows as it is.
        QCOMPARE(typeLabel(u"proforma"_s, catalog), u"חשבון עסקה"_s);
        QCOMPARE(typeLabel(u"delivery_note"_s, std::nullopt), u"תעודת משלוח"_s);
        QCOMPARE(typeLabel(u"someday_type"_s, catalog), u"someday_type"_s);
    }

    void pickerSums()
    {
        DocDetail receipt;
        receipt.doc.uninvoiced = Decimal(250);
        // Payment 2 is already covered and payment 4 has no amount; the counts and sums below rest
        // on these two.
        receipt.payments = {payment(1, "100"), payment(2, "200", true), payment(3, "180"), payment(4, nullptr)};
        // Payments 1, 3 and 4 remain: a missing amount does not close a payment.
        QCOMPARE(openPayments(receipt).size(), 3);
        const QList<Payment> chosen = chosenPayments(receipt, {1, 2, 4});
        QCOMPARE(chosen.size(), 2); // the covered one is never chosen
        // Payments 1 and 4 are chosen: 100 plus nothing for the missing amount, which is under the
        // 250 still to invoice.
        QCOMPARE(invoiceTotal(receipt, chosen), Decimal(100));
        // 100 + 180 = 280 is more than the 250 left on the receipt, so 250 is the answer.
        QCOMPARE(invoiceTotal(receipt, chosenPayments(receipt, {1, 3})), Decimal(250)); // capped
        // When the receipt does not tell what is left to invoice, the total is zero, even with a
        // payment of 100 chosen.
        receipt.doc.uninvoiced.reset();
        QCOMPARE(invoiceTotal(receipt, chosen), Decimal(0));
    }

    void paymentNotes()
    {
        Payment covered = payment(1, "10", true);
        covered.invoicedBy = {u"1001"_s, u"1002"_s};
        QCOMPARE(paymentNote(covered), u"יש עליו חשבונית מס | 1001, 1002"_s);
        Payment cheque = payment(2, "10");
        cheque.chequeDue = u"2025-04-10"_s;
        QCOMPARE(paymentNote(cheque), u"לפירעון 10/04/2025"_s);
        // A due date that cannot be read shows as a dash, not as the stored text.
        cheque.chequeDue = u"soon"_s;
        QCOMPARE(paymentNote(cheque), u"לפירעון —"_s);
        // With neither an invoice nor a cheque date, the note is just the payment date, with no
        // words before it.
        Payment paid = payment(3, "10");
        paid.paidDate = u"2025-03-02"_s;
        QCOMPARE(paymentNote(paid), u"02/03/2025"_s);
    }

    void lastDocument()
    {
        // For c1 the newest date is on "b", but that is a draft, and "e" belongs to another
        // client. "f" has no date and does not win. That leaves "c" and "d" on 2025-03-01, ahead
        // of "a", and the earlier in the list is taken.
        const QList<Doc> docs = {
            doc(R"({"id":"a","clientId":"c1","status":"issued","issueDate":"2025-01-10"})"),
            doc(R"({"id":"b","clientId":"c1","status":"draft","issueDate":"2025-05-01"})"),
            doc(R"({"id":"c","clientId":"c1","status":"issued","issueDate":"2025-03-01"})"),
            doc(R"({"id":"d","clientId":"c1","status":"issued","issueDate":"2025-03-01"})"),
            doc(R"({"id":"e","clientId":"c2","status":"issued","issueDate":"2025-06-01"})"),
            doc(R"({"id":"f","clientId":"c1","status":"issued"})"),
        };
        QCOMPARE(lastDocOf(docs, u"c1"_s), std::optional<QString>(u"c"_s)); // the first of equal dates
        // The slice holds just the draft "b", so a client with nothing but drafts has no latest
        // document.
        QVERIFY(!lastDocOf(docs.mid(1, 1), u"c1"_s));
        QVERIFY(!lastDocOf(docs, u"c9"_s));
    }
};

PELVO_TEST_APPLESS_MAIN(TstRowActsLogic)
#include "tst_rowactslogic.moc"
