/*
 * Answers the requests that read one document under /api/documents/ or act on it, and leaves the
 * rest unanswered by returning nullopt. Both handlers split the path, then fetch the document
 * through documentOf, which also settles whether the caller's business may have it here. Actions
 * leave the listed documents as they are: act and recordSent write to `changed` and `deliveries`,
 * keyed by document id, and documentOf and detailOf lay these over the document at the next read.
 * install has to run before a request comes, because it sets the two pointers the handlers read
 * through.
 */
#include "tests/server/DemoSending.h"

#include "tests/server/DemoClock.h"
#include "tests/server/DemoDocs.h"
#include "tests/server/DemoPages.h"
#include "tests/server/DemoService.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QDateTime>
#include <QFile>
#include <QUrl>
#include <QStringList>

namespace DemoSendingParts {

// For "/api/documents/d-1/send" the pieces are "d-1" and "send". The split comes before the
// decoding, so an encoded slash inside an id stays part of that id.
QStringList partsAfterDocuments(const RecordedRequest &request)
{
    // The prefix is cut by length without a check; it holds because both routes that lead here
    // begin with it.
    const QByteArray rest = request.path().mid(int(qstrlen("/api/documents/")));
    QStringList parts;
    for (const QByteArray &piece : rest.split('/'))
        parts.append(QString::fromUtf8(QByteArray::fromPercentEncoding(piece)));
    return parts;
}

QString nowStamp()
{
    return demoNow().toString(Qt::ISODateWithMs);
}

// The pointers are to string literals and stay valid while the program runs. The names are plain
// ASCII, which pdfOf relies on when it reads them as Latin-1.
const char *englishType(const QString &type)
{
    static const QHash<QString, const char *> names{
        {QStringLiteral("tax_invoice"), "Tax invoice"},       {QStringLiteral("receipt"), "Receipt"},
        {QStringLiteral("tax_receipt"), "Tax invoice receipt"}, {QStringLiteral("proforma"), "Proforma"},
        {QStringLiteral("quote"), "Quote"},                  {QStringLiteral("order"), "Order"},
        {QStringLiteral("delivery_note"), "Delivery note"},  {QStringLiteral("credit_invoice"), "Credit invoice"},
        {QStringLiteral("donation_receipt"), "Donation receipt"},
        {QStringLiteral("donation_cancel"), "Donation cancel"},
    };
    return names.value(type, "Document");
}

ScriptedReply answered(const QJsonObject &body)
{
    return ScriptedReply::json(200, body);
}

} // namespace DemoSendingParts

using namespace DemoSendingParts;

void DemoSending::install(TestServer &server, const DemoService &service, const DemoDocs &list)
{
    Q_INIT_RESOURCE(demopdfs); // the resources live in a static library
    // The pointers and the captured `this` are used long after this call, so the service, the list
    // and this object must outlive the handlers.
    demo = &service;
    docs = &list;
    server.also("GET", "/api/documents/*", [this](const RecordedRequest &r) { return read(r); });
    server.also("POST", "/api/documents/*", [this](const RecordedRequest &r) { return act(r); });
}

// A type without a page in the resources gets a generated sample titled in English, such as "Quote
// 1204", or "Quote draft" when the document has no number member.
QByteArray DemoSending::pdfOf(const QJsonObject &document)
{
    // A Hebrew page of the document's type (made once with the bundled font).
    QFile file(u":/demopdfs/" + document.value("type").toString() + u".pdf");
    if (file.open(QIODevice::ReadOnly))
        return file.readAll();
    const QString number = document.contains("number") ? QString::number(document.value("number").toInt())
                                                       : QStringLiteral("draft");
    return DemoPages::samplePdf(QString::fromLatin1(englishType(document.value("type").toString())) + u' ' + number);
}

void DemoSending::recordSent(const QString &id, const QString &to)
{
    // The history grows by a row for each mail; operator[] starts an empty one for a document that
    // had none.
    deliveries[id].append(QJsonObject{{"channel", "email"}, {"recipient", to}, {"status", "sent"}, {"at", nowStamp()}});
    // The whole delivery member is replaced, so nothing of an earlier failed or shared state is
    // left beside the new one.
    changed[id].insert("delivery", QJsonObject{{"state", "sent"}, {"channel", "email"}, {"recipient", to},
                                               {"sentAt", nowStamp()}});
}

// An empty answer has several causes that look alike to the caller: no business in the session, an
// unknown id, a draft, or a document of another business that was not imported.
std::optional<QJsonObject> DemoSending::documentOf(const RecordedRequest &request, const QString &id) const
{
    const std::optional<QString> business = demo->businessOf(request);
    if (!business)
        return std::nullopt;
    const bool first = *business == QLatin1String(DemoService::FIRST_BUSINESS);
    for (const QJsonObject &d : first ? docs->documents() : docs->documentsOf(*business)) {
        if (d.value("id").toString() != id)
            continue;
        // Another business's own documents have their pages in the parts that make
        // them; here only those an import brought.
        if (!first && d.value("origin").toString() != u"imported")
            return std::nullopt;
        if (d.value("status").toString() == u"draft")
            return std::nullopt; // the drafts' part answers for those
        // The changes go into a copy and replace whole members, so a changed delivery hides the
        // listed one completely instead of merging with it.
        QJsonObject doc = d;
        const QJsonObject extra = changed.value(id);
        for (auto it = extra.begin(); it != extra.end(); ++it)
            doc.insert(it.key(), it.value());
        return doc;
    }
    return std::nullopt;
}

// Lines, payments and related documents are lifted out of the document and placed beside it in the
// answer. Expects a document from documentOf, with its changes already laid over.
QJsonObject DemoSending::detailOf(const QJsonObject &document) const
{
    // A document issued here has its own lines (none for a receipt) and payments;
    // the others the list's item names, the amount shared between them.
    QJsonObject listed = document;
    // The presence of the member decides, not its length: a receipt issued with an empty list of
    // lines keeps it empty instead of getting made-up ones.
    const bool issuedHere = document.contains("lines");
    // take() removes the member from the copy only, so `document` still holds everything for the
    // reads below.
    const QJsonArray ownLines = listed.take("lines").toArray();
    const QJsonArray ownPayments = listed.take("payments").toArray();
    const QJsonArray related = listed.take("related").toArray(); // the detail's, beside the document
    const QJsonArray items = document.value("items").toArray();
    // At least one, so that a document without items still gets a line, named after its type, and
    // the division below never meets a zero.
    const int count = std::max<int>(1, int(items.size()));
    // Amounts are kept as text; one that is missing or unreadable becomes 0, and a VAT of 0 marks
    // the lines as exempt.
    const double net = document.value("subtotal").toString().toDouble();
    const double vat = document.value("vatTotal").toString().toDouble();
    QJsonArray lines;
    for (int i = 0; i < count; ++i) {
        const double share = net / count;
        const QString description = items.isEmpty() ? document.value("typeName").toString() : items.at(i).toString();
        QJsonObject line{{"lineNo", i + 1},
                         {"description", description},
                         {"quantity", "1"},
                         {"unitPrice", QString::number(share, 'f', 2)},
                         {"discountPct", "0"},
                         {"vatKind", vat > 0 ? "standard" : "exempt"},
                         {"net", QString::number(share, 'f', 2)},
                         {"vat", QString::number(vat / count, 'f', 2)}};
        // Some delivery notes and quotes already have a tax invoice over their first line.
        const QString type = document.value("type").toString();
        // Two lines or more are required, so that a covered document keeps at least one line still
        // open. The even number picks the same documents at each read.
        if (i == 0 && count > 1 && (type == u"delivery_note" || type == u"quote")
            && document.value("number").toInt() % 2 == 0)
            line.insert("coveredBy", QJsonArray{QJsonObject{{"id", "d-cover"}, {"type", "tax_invoice"}, {"number", "5012"}}});
        lines.append(line);
    }
    const QString id = document.value("id").toString();
    QJsonArray sent = deliveries.value(id);
    // A delivery listed as failed becomes a history row, under the status "bounced", but only
    // while no mail was sent from here; after that the recorded rows stand alone.
    if (sent.isEmpty() && document.value("delivery").toObject().value("state").toString() == u"failed") {
        const QJsonObject failed = document.value("delivery").toObject();
        sent.append(QJsonObject{{"channel", "email"},
                                {"recipient", failed.value("recipient")},
                                {"status", "bounced"},
                                {"at", failed.value("failedAt")},
                                {"failedAt", failed.value("failedAt")}});
    }
    const QString clientId = document.value("clientId").toString();
    // The client's details are made from the number after the last dash: "c-demo-1" gives 1, which
    // fills the phone's two places as 1 and 01. An id without a number there gives 0.
    const int n = clientId.section(u'-', -1).toInt();
    const QJsonObject snapshot{{"id", clientId},
                               {"name", document.value("clientName")},
                               {"email", QStringLiteral("client%1@example.com").arg(n)},
                               {"phone", QStringLiteral("05%1-555-01%2").arg(n % 10).arg(n, 2, 10, QLatin1Char('0'))}};
    QJsonObject detail{{"document", listed},
                       {"lines", issuedHere ? ownLines : lines},
                       {"payments", ownPayments},
                       {"deliveries", sent},
                       {"opens", 0},
                       {"clientSnapshot", snapshot}};
    // The member is left out altogether when there is nothing related.
    if (!related.isEmpty())
        detail.insert("related", related);
    return detail;
}

std::optional<ScriptedReply> DemoSending::read(const RecordedRequest &request)
{
    const QStringList parts = partsAfterDocuments(request);
    const std::optional<QJsonObject> doc = documentOf(request, parts.value(0));
    if (!doc)
        return std::nullopt;
    if (parts.size() == 1)
        return answered(detailOf(*doc));
    if (parts.size() == 2 && parts[1] == u"imported-file") {
        // The flag only decides between 404 and a file; the bytes sent are the page of the
        // document's type, the same as for view-pdf.
        if (!doc->value("imported").toObject().value("original").toBool())
            return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("אין קובץ מקורי."));
        return ScriptedReply::bytes(200, pdfOf(*doc), "application/pdf");
    }
    return std::nullopt;
}

// Takes exactly an id and an action word. The document is resolved before the action is looked at,
// so an id documentOf does not give is left unanswered whatever the action.
std::optional<ScriptedReply> DemoSending::act(const RecordedRequest &request)
{
    const QStringList parts = partsAfterDocuments(request);
    if (parts.size() != 2)
        return std::nullopt;
    const QString id = parts[0];
    const QString what = parts[1];
    const std::optional<QJsonObject> doc = documentOf(request, id);
    if (!doc)
        return std::nullopt;
    const QJsonObject body = request.json();
    if (what == u"view-pdf" || what == u"pdf") {
        // The name holds Hebrew, which a plain header value cannot carry, so it goes
        // percent-encoded in the filename* form.
        const QString name = doc->value("typeName").toString() + u' '
                             + QString::number(doc->value("number").toInt()) + QStringLiteral(".pdf");
        return ScriptedReply::bytes(200, pdfOf(*doc), "application/pdf")
            .header("Content-Disposition", "attachment; filename*=UTF-8''" + QUrl::toPercentEncoding(name));
    }
    if (what == u"send") {
        const QString to = body.value("to").toString();
        // The blocked domain is tested first, so an address that also holds "fail" is refused with
        // 422. Neither case records a delivery.
        if (to.endsWith(u"@blocked.example"))
            return ScriptedReply::error(422, QStringLiteral("recipient_blocked"),
                                        QStringLiteral("הכתובת חסומה לשליחה מהעסק."));
        // The request itself succeeds with 200; the failure is told inside the body, where the
        // caller has to look for it.
        if (to.contains(u"fail"))
            return answered(QJsonObject{{"email", QJsonObject{{"status", "failed"},
                                                        {"message", QStringLiteral("תיבת הדואר של הנמען אינה קיימת.")}}}});
        recordSent(id, to);
        return answered(QJsonObject{{"email", QJsonObject{{"status", "sent"}, {"message", ""}}}});
    }
    // Only builds the text and the link. The delivery state changes when "shared" is posted
    // afterwards.
    if (what == u"share") {
        const QString url = QStringLiteral("https://pelvo.example/d/") + id;
        const QString text = QStringLiteral("שלום %1, מצורף %2 מספר %3: %4")
                                 .arg(doc->value("clientName").toString(), doc->value("typeName").toString())
                                 .arg(doc->value("number").toInt())
                                 .arg(url);
        return answered(QJsonObject{{"text", text}, {"url", url}, {"payUrl", ""}, {"payText", ""}});
    }
    if (what == u"shared") {
        // Replaces the last delivery but adds no row to the history, unlike recordSent.
        changed[id].insert("delivery", QJsonObject{{"state", "shared"}, {"channel", body.value("how")},
                                                   {"sentAt", nowStamp()}});
        return answered(QJsonObject{{"ok", true}});
    }
    if (what == u"quote-decision") {
        // `doc` already carries the changes made here, so a first answer kept below makes a second
        // one meet this 409.
        if (doc->value("type").toString() != u"quote" || !doc->value("decision").toString().isEmpty())
            return ScriptedReply::error(409, QStringLiteral("already_decided"), QStringLiteral("כבר נרשמה תשובה להצעה."));
        QJsonObject &extra = changed[id];
        extra.insert("decision", body.value("decision"));
        extra.insert("decidedName", QStringLiteral("נרשם ידנית"));
        extra.insert("decidedAt", nowStamp());
        return answered(QJsonObject{{"ok", true}});
    }
    if (what == u"donation-report") {
        // The confirmation is 77 and the last four characters of the id: an id ending in 1204
        // gives "771204".
        QJsonObject report{{"state", "reported"},
                           {"confirmation", QStringLiteral("77%1").arg(id.right(4))},
                           {"reportedAt", nowStamp()},
                           {"anonymous", body.value("anonymous").toBool()}};
        changed[id].insert("donation", report);
        // `doc` was read before the report was stored, so the report is put in this copy too;
        // otherwise the answer would show the document as it was.
        QJsonObject updated = *doc;
        updated.insert("donation", report);
        return answered(QJsonObject{{"document", updated}});
    }
    return std::nullopt;
}
