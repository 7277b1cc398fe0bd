/*
 * Fills a DemoDrafts store with documents the editor can open, then adds one answer of its own to
 * the server. The drafts among the DemoDocs list are copied first, under their listed ids; a fixed
 * set of examples with ids "d-demo-e0" to "d-demo-e4" follows, all for the one business given.
 * Both kinds are built as JSON from the same two helpers and handed to DemoDrafts::seed. Seeding
 * happens once, during the call, so later changes to the list do not reach the drafts from here.
 */
#include "tests/server/DemoEditor.h"
#include "tests/server/DemoClock.h"

#include "tests/server/DemoDocs.h"
#include "tests/server/DemoDrafts.h"
#include "tests/server/DemoSending.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/ScriptedReply.h"
#include "tests/server/TestServer.h"

#include <QDate>
#include <QJsonArray>

namespace {

// Prices travel as decimal text, so a price such as "24.90" would keep its exact digits; the
// quantity is a plain number.
QJsonObject editorLine(const QString &description, int quantity, const char *price)
{
    return QJsonObject{{"description", description}, {"quantity", quantity}, {"unitPrice", QString::fromLatin1(price)},
                       {"discountPct", 0}, {"vatKind", "standard"}};
}

// Gives the defaults of a Hebrew shekel draft. Callers change a field by inserting the same key
// again, which replaces the value in a QJsonObject.
QJsonObject draftOf(const char *id, const char *type, const char *clientId, const QString &title)
{
    return QJsonObject{{"id", QString::fromLatin1(id)}, {"type", QString::fromLatin1(type)}, {"status", "draft"},
                       {"clientId", QString::fromLatin1(clientId)}, {"currency", "ILS"}, {"currencyRate", "1"},
                       {"lang", "he"}, {"title", title}, {"notes", ""}};
}

} // namespace

// The handler added at the end captures nothing, so it does not need `drafts` or `docs` to outlive
// this call.
void DemoEditor::install(TestServer &server, DemoDrafts &drafts, const DemoDocs &docs, const QString &business)
{
    // The drafts of the documents list open in the editor with their own lines.
    for (const QJsonObject &d : docs.documents()) {
        if (d.value(QStringLiteral("status")).toString() != u"draft")
            continue;
        // The blank id, type and client are placeholders that the loop below overwrites with the
        // listed values. A key the listed document lacks is removed instead, since inserting an
        // undefined value into a QJsonObject erases the key.
        QJsonObject doc = draftOf("", "", "", d.value(QStringLiteral("title")).toString());
        for (const char *key : {"id", "type", "clientId", "clientName"})
            doc.insert(QString::fromLatin1(key), d.value(QString::fromLatin1(key)));
        // A receipt records a payment, not lines: its draft holds the listed amount
        // as one, dated the day it is listed for.
        if (d.value(QStringLiteral("type")).toString() == u"receipt") {
            drafts.seed(business, doc, {},
                        {QJsonObject{{"methodKey", "transfer"},
                                     {"methodName", QStringLiteral("העברה בנקאית")},
                                     {"amount", d.value(QStringLiteral("total"))},
                                     {"paidDate", d.value(QStringLiteral("issueDate"))}}});
            continue;
        }
        // Listed items are bare descriptions, so each becomes one unit at 450: two items give two
        // lines, 900 before VAT.
        QJsonArray lines;
        for (const QJsonValue &item : d.value(QStringLiteral("items")).toArray())
            lines.append(editorLine(item.toString(), 1, "450"));
        drafts.seed(business, doc, lines);
    }

    const QString today = demoToday().toString(Qt::ISODate);
    // An issued invoice still open, and a receipt drafted for it.
    QJsonObject open = draftOf("d-demo-e0", "tax_invoice", "c-demo-1", QStringLiteral("ליווי חודשי"));
    // Replaces the "draft" status set by draftOf, so this one document is seeded as already
    // issued.
    open.insert(QStringLiteral("status"), QStringLiteral("issued"));
    open.insert(QStringLiteral("number"), 4821);
    open.insert(QStringLiteral("numberText"), QStringLiteral("4821"));
    open.insert(QStringLiteral("issueDate"), today);
    drafts.seed(business, open, {editorLine(QStringLiteral("ליווי עסקי לחודש"), 1, "3200")});
    QJsonObject receipt = draftOf("d-demo-e2", "receipt", "c-demo-1", QStringLiteral("תשלום על חשבונית 4821"));
    // Ties the receipt to the open invoice by id; the 4821 in its title is only text and has to be
    // kept equal to that invoice's number by hand.
    receipt.insert(QStringLiteral("basedOnId"), QStringLiteral("d-demo-e0"));
    drafts.seed(business, receipt);
    // Two lines with different quantities: 2 × 850 + 1 × 300 = 2000 before VAT.
    drafts.seed(business, draftOf("d-demo-e1", "tax_invoice", "c-demo-1", QStringLiteral("סדנת צילום")),
                {editorLine(QStringLiteral("סדנת צילום למתחילים"), 2, "850"),
                 editorLine(QStringLiteral("השכרת ציוד"), 1, "300")});
    QJsonObject credit = draftOf("d-demo-e3", "credit_invoice", "c-demo-2", QStringLiteral("זיכוי על הנחה"));
    credit.insert(QStringLiteral("creditReason"), QStringLiteral("הנחה אחרי החשבונית"));
    // The credited invoice is named by number and date, not by the id of a seeded document.
    credit.insert(QStringLiteral("creditRef"), QJsonObject{{"number", "1187"}, {"date", today}});
    drafts.seed(business, credit, {editorLine(QStringLiteral("הנחת נאמנות"), 1, "200")});
    QJsonObject dollars = draftOf("d-demo-e4", "tax_invoice", "c-demo-2", QStringLiteral("Website design"));
    // Currency and rate have to change together, as draftOf sets shekels at a rate of 1. At 3.71
    // the 1200 line stands for 4452 shekels.
    dollars.insert(QStringLiteral("currency"), QStringLiteral("USD"));
    dollars.insert(QStringLiteral("currencyRate"), QStringLiteral("3.71"));
    drafts.seed(business, dollars, {editorLine(QStringLiteral("עיצוב אתר תדמית"), 1, "1200")});

    // Asked before the drafts' own answer, which stays for everything else (a
    // draft's preview among them).
    server.also("POST", "/api/documents/*", [](const RecordedRequest &request) -> std::optional<ScriptedReply> {
        if (request.path() != "/api/documents/practice/pdf")
            return std::nullopt;
        // A Hebrew page of the practice document's type.
        const QJsonObject body = request.json();
        // A body without a textual type falls back to a tax invoice, so the preview still gets a
        // page.
        return ScriptedReply::bytes(
                   200, DemoSending::pdfOf(QJsonObject{{"type", body.value("type").toString(QStringLiteral("tax_invoice"))}}),
                   "application/pdf")
            .header("Content-Disposition", "attachment; filename=\"preview.pdf\"");
    });
}
