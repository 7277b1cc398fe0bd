#pragma once

#include "tests/server/ScriptedReply.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DemoDocs;
class DemoService;
class TestServer;
struct RecordedRequest;

// What the documents list asks of the demo beyond the documents themselves:
// the PDFs of issued documents (saved into a folder, or shown in the quick look)
// and undoing a manual link between two documents. It also arranges a few of
// the demo's documents so that a person finds every case: two open invoices of
// one client (one receipt may pay both), an open invoice in dollars, and an
// invoice linked by hand with the receipt that paid it.
//
//   POST   /api/documents/ID/pdf           the document's PDF, named "<type> <number>.pdf"
//   POST   /api/documents/ID/view-pdf      the same PDF, to look at
//   DELETE /api/documents/ID/links/OTHER   removes the manual link both ways
//
// Installed after DemoDocs and DemoDrafts: it answers before them under the
// routes they share and leaves the rest to them. Server thread.
class DemoDocsList
{
public:
    void install(TestServer &server, DemoService &demo, DemoDocs &docs);

    // The arranged documents' ids (for tests).
    QStringList openPair() const { return pair; }   // two open invoices of one client
    QString dollars() const { return dollar; }      // an open invoice in dollars
    QString linked() const { return invoice; }      // a paid invoice linked by hand…
    QString payer() const { return receipt; }       // …with this receipt

private:
    std::optional<ScriptedReply> pdf(const RecordedRequest &request) const;
    std::optional<ScriptedReply> unlink(const RecordedRequest &request);
    void arrange();

    DemoService *demo = nullptr;
    DemoDocs *docs = nullptr;
    QStringList pair;
    QString dollar;
    QString invoice;
    QString receipt;
};
