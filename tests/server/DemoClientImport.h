#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DemoClients;
class DemoService;
class TestServer;
struct RecordedRequest;

// The demo's import of clients from a spreadsheet (the new-client sheet), into
// the first business's list:
//
//   POST /api/import/upload?source=sheet&kind=clients   reads a CSV file (first line
//        the headings: name, tax id, phone, e-mail, city in Hebrew or English; other
//        headings are ignored) and answers the batch with its review: rows with a
//        name, how many the list already has (same tax id or name), rows without a
//        name. A spreadsheet that is not CSV text is refused with a message.
//   POST /api/import/<id>/commit        answers "committing"
//   POST /api/import/<id>/commit/step   the first step of a batch answers 503
//        "import_retry"; the next adds the new clients and answers "done"
//   POST /api/import/<id>/cancel        drops the batch ("cancelled")
//
// Handlers run on the server's thread.
class DemoClientImport
{
public:
    void install(TestServer &server, const DemoService &demo, DemoClients &clients);

private:
    struct Batch
    {
        QString id;
        QList<QJsonObject> fresh; // the clients to add
        qint64 rows = 0;
        qint64 existing = 0;
        bool retried = false;
        QString status = QStringLiteral("ready");
    };

    std::optional<ScriptedReply> upload(const RecordedRequest &request);
    std::optional<ScriptedReply> step(const RecordedRequest &request);
    static QJsonObject stateOf(const Batch &batch, qint64 created = -1);

    const DemoService *demo = nullptr;
    DemoClients *clients = nullptr;
    QHash<QString, Batch> batches;
    int next = 1;
};
