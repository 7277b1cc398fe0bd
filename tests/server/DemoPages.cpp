/*
 * Serves one fixed tax invoice with its PDF, its allocation and its place in the attention list,
 * and accepts notes about clients. The allocated flag ties the invoice answers together: once
 * allocate() sets it, invoice() reports the number and attention() returns an empty list. Every
 * handler first checks that the request belongs to the first demo business.
 */
#include "tests/server/DemoPages.h"
#include "tests/server/DemoPdf.h"

#include "tests/server/DemoService.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

namespace {

ScriptedReply pagesJson(const QJsonObject &body)
{
    return ScriptedReply::json(200, body);
}

// Also the answer to a signed-in user of another business, as the handlers only ask whether the
// request is the first business's.
ScriptedReply pagesRefused()
{
    return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."));
}

} // namespace

void DemoPages::install(TestServer &server)
{
    // The invoice routes are built from the one id, so they match that document alone and the
    // handlers need not read an id from the path.
    const QByteArray doc = QByteArray("/api/documents/") + INVOICE;
    server.on("GET", doc, [this](const RecordedRequest &r) { return invoice(r); });
    server.on("POST", doc + "/view-pdf", [this](const RecordedRequest &r) { return viewPdf(r); });
    server.on("POST", doc + "/allocate", [this](const RecordedRequest &r) { return allocate(r); });
    server.on("GET", "/api/ita/attention", [this](const RecordedRequest &r) { return attention(r); });
    // The editor's part of the demo saves a client's bank details under the same prefix.
    server.also("PUT", "/api/clients/*", [this](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        // An empty result declines the request, so only paths ending in "/notes" are answered
        // here.
        if (!r.path().endsWith("/notes"))
            return std::nullopt;
        return clientNotes(r);
    });
}

bool DemoPages::firstBusiness(const RecordedRequest &request) const
{
    return demo.businessOf(request) == QLatin1String(DemoService::FIRST_BUSINESS);
}

// The amounts have to agree with each other and with the line below: 4 * 250 is 1000 net, 18% of
// it is 180 VAT, and together they make 1180.
ScriptedReply DemoPages::invoice(const RecordedRequest &request)
{
    if (!firstBusiness(request))
        return pagesRefused();
    QJsonObject document{{"id", INVOICE},
                         {"type", "tax_invoice"},
                         {"typeName", QStringLiteral("חשבונית מס")},
                         {"status", "issued"},
                         {"number", 1001},
                         {"issueDate", "2025-01-05"},
                         {"clientId", "c-demo-1"},
                         {"clientName", QStringLiteral("לקוח הדגמה")},
                         {"title", QStringLiteral("חשבונית מס: ייעוץ עסקי")},
                         {"subtotal", "1000"},
                         {"vatTotal", "180"},
                         {"total", "1180"},
                         {"paidTotal", "0"},
                         {"vatRate", "0.18"},
                         {"businessOriginalAt", "2025-01-05T09:00:00Z"},
                         {"allocationState", allocated ? "allocated" : "deferred"},
                         {"delivery", QJsonObject{{"state", "sent"}, {"sentAt", "2025-01-05T09:05:00.120Z"}}}};
    // Before the allocation the key is absent, not blank. The number is the same one that
    // allocate() replies with, so change both together.
    if (allocated)
        document.insert("allocationNumber", "202501051234");
    const QJsonArray lines{QJsonObject{{"description", QStringLiteral("ייעוץ עסקי")},
                                       {"quantity", "4"},
                                       {"unitPrice", "250"},
                                       {"discountPct", "0"},
                                       {"vatKind", "standard"},
                                       {"net", "1000"},
                                       {"vat", "180"}}};
    return pagesJson(QJsonObject{{"document", document}, {"lines", lines}, {"payments", QJsonArray()}});
}

ScriptedReply DemoPages::viewPdf(const RecordedRequest &request)
{
    if (!firstBusiness(request))
        return pagesRefused();
    return ScriptedReply::bytes(200, samplePdf(QStringLiteral("Tax invoice 1001")), "application/pdf");
}

// Nothing in these handlers clears the flag, so a repeated call gives the same answer. The reply
// holds just the part of the document that concerns the allocation and delivery, without amounts
// or lines.
ScriptedReply DemoPages::allocate(const RecordedRequest &request)
{
    if (!firstBusiness(request))
        return pagesRefused();
    allocated = true;
    return pagesJson(QJsonObject{{"document",
                                  QJsonObject{{"id", INVOICE},
                                              {"type", "tax_invoice"},
                                              {"status", "issued"},
                                              {"allocationState", "allocated"},
                                              {"allocationNumber", "202501051234"},
                                              {"delivery", QJsonObject{{"sentAt", "2025-01-05T09:05:00.120Z"}}}}}});
}

// The id, number, date and total repeat those of invoice(), so the two must be changed together.
// The list holds that one invoice or nothing.
ScriptedReply DemoPages::attention(const RecordedRequest &request)
{
    if (!firstBusiness(request))
        return pagesRefused();
    QJsonArray list;
    if (!allocated) {
        list.append(QJsonObject{{"documentId", INVOICE},
                                {"type", "tax_invoice"},
                                {"numberText", "1001"},
                                {"issueDate", "2025-01-05"},
                                {"totalIls", "1180"},
                                {"allocationState", "deferred"},
                                {"status", "issued"},
                                {"actions", QJsonArray{"allocate"}}});
    }
    return pagesJson(QJsonObject{{"documents", list}});
}

ScriptedReply DemoPages::clientNotes(const RecordedRequest &request)
{
    if (!firstBusiness(request))
        return pagesRefused();
    // "/api/clients/<id>/notes"
    const QList<QByteArray> parts = request.path().split('/');
    // The leading slash makes an empty first part, so "/api/clients/c-demo-1/notes" splits into
    // five and the id is at index 3. A longer path that also ends in "/notes" is refused with 404.
    if (parts.size() != 5 || parts[4] != "notes")
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("לא נמצא"));
    // A body that is not a JSON object parses to an empty one, so the client's notes are then
    // replaced by an empty text and the reply is still ok.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    notes.insert(QString::fromUtf8(parts[3]), body.value("notes").toString());
    return pagesJson(QJsonObject{{"ok", true}});
}

// The title is wrapped in a list on purpose: passing the plain string would select this same
// overload again and never end.
QByteArray DemoPages::samplePdf(const QString &title)
{
    return samplePdf(QStringList{title});
}

QByteArray DemoPages::samplePdf(const QStringList &lines)
{
    // One A4 page with its lines of text, the first large, in the bundled Hebrew font.
    return DemoPdf::sample(lines);
}
