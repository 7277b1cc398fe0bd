#pragma once

#include "tests/server/DemoClientImport.h"
#include "tests/server/ScriptedReply.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

class DemoClients;
class DemoService;
class TestServer;
struct RecordedRequest;

// The demo's part for the new-client sheet and the client's card: the business
// registry, and each business's clients (DemoClients) made, read and changed.
//
//   GET  /api/registry?q=<name or number>  entries whose name holds the text, or whose
//                                          number is the nine digits; Hebrew company
//                                          names, an association, two not active, and
//                                          the company of an inactive demo client
//   POST /api/clients                      adds the client to the list; an occasional
//                                          one whose tax id a listed client carries
//                                          answers that client's name as "existing"
//   PUT  /api/clients/<id>                 writes the card's values over a listed client
//   PUT  /api/clients/<id>/notes           the client's notes, kept on the client
//   GET  /api/clients/<id>                 a listed client ({"client": ...})
//   GET  /api/clients/<id>/statement       three open invoices (shekels and dollars, two late)
//   POST /api/clients/<id>/statement       "email" answers ok; "share" answers the text to share
//   PUT  /api/clients/<id>/logo            a PNG becomes the client's logo (next revision, "manual")
//   DELETE /api/clients/<id>/logo          removes the logo (revision 0, "none")
//   GET  /api/clients/<id>/logo            an uploaded logo
//   /api/import/...                        the spreadsheet import (DemoClientImport.h)
//
// Every business's clients are served here, each from its own list. Handlers run
// on the server's thread.
class DemoClientCard
{
public:
    void install(TestServer &server, const DemoService &demo, DemoClients &clients);
    // The spreadsheet import, whose batches the past imports list (DemoImport).
    DemoClientImport &sheetImport() { return import; }

private:
    ScriptedReply registry(const RecordedRequest &request) const;
    std::optional<ScriptedReply> create(const RecordedRequest &request);
    std::optional<ScriptedReply> update(const RecordedRequest &request);
    std::optional<ScriptedReply> statement(const RecordedRequest &request) const;
    std::optional<ScriptedReply> sendStatement(const RecordedRequest &request) const;
    std::optional<ScriptedReply> putLogo(const RecordedRequest &request);
    std::optional<ScriptedReply> dropLogo(const RecordedRequest &request);
    std::optional<ScriptedReply> uploadedLogo(const RecordedRequest &request) const;

    const DemoService *demo = nullptr;
    DemoClients *clients = nullptr;
    DemoClientImport import;
    QHash<QString, QByteArray> logos; // uploaded PNGs by business and client id
};
