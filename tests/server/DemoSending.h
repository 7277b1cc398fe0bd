#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class DemoDocs;
class DemoService;
class TestServer;
struct RecordedRequest;

// The page of each demo document and what is sent from it: the document read in
// full (its lines, deliveries and the client's details), its PDF as the client
// received it (a small real PDF in Hebrew, one per type, in demopdfs/), the imported original, sending by e-mail, the
// public link and the report of a share, a quote's answer and a donation's report.
// E-mail to an address holding "fail" comes back with the status "failed"; an
// address at "blocked.example" is refused. What a send, an answer or a report
// changes is kept in memory, per document, while the server runs.
//
//   GET  /api/documents/ID                   the document, its lines, deliveries and client
//   POST /api/documents/ID/view-pdf          the PDF the client received
//   POST /api/documents/ID/pdf               the same, for saving
//   GET  /api/documents/ID/imported-file     the imported original
//   POST /api/documents/ID/send              {"email":{"status","message"}}
//   POST /api/documents/ID/share             {"text","url"}
//   POST /api/documents/ID/shared            {"ok":true}
//   POST /api/documents/ID/quote-decision    {"ok":true}
//   POST /api/documents/ID/donation-report   {"document":…}
//
// Only the first demo business's documents are answered; anything else falls to
// the other parts of the demo (drafts). Handlers run on the server's thread.
class DemoSending
{
public:
    void install(TestServer &server, const DemoService &demo, const DemoDocs &docs);

    // The PDF served for a document: a Hebrew page of its type.
    static QByteArray pdfOf(const QJsonObject &document);
    // A mail of the document sent to `to` (from its page, or as it was issued): its
    // page lists the delivery and shows it as the last one.
    void recordSent(const QString &id, const QString &to);

private:
    std::optional<ScriptedReply> read(const RecordedRequest &request);
    std::optional<ScriptedReply> act(const RecordedRequest &request);
    std::optional<QJsonObject> documentOf(const RecordedRequest &request, const QString &id) const;
    QJsonObject detailOf(const QJsonObject &document) const;

    const DemoService *demo = nullptr;
    const DemoDocs *docs = nullptr;
    QHash<QString, QJsonObject> changed;    // id to the members a send or an answer changed
    QHash<QString, QJsonArray> deliveries;  // id to the deliveries made here
};
