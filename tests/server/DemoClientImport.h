#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DemoClients;
class DemoService;
class TestServer;
struct RecordedRequest;

// The demo's import of clients from a spreadsheet (the new-client sheet), into
// the list of the session's business:
//
//   POST /api/import/upload?source=sheet&kind=clients   reads a CSV file (first line
//        the headings: name, tax id, phone, e-mail, city in Hebrew or English; other
//        headings are ignored) and answers the batch with its review: rows with a
//        name, how many the business's list already has (same tax id or name), rows
//        without a name. A spreadsheet that is not CSV text is refused with a message.
//   POST /api/import/<id>/commit        answers "committing"; from then on the batch is
//        one of the business's past imports (GET /api/import, DemoImport)
//   POST /api/import/<id>/commit/step   the first step of a batch answers 503
//        "import_retry"; the next adds the new clients to the business's list, each
//        numbered there as its other clients are, and answers "done"
//   POST /api/import/<id>/cancel        drops a batch not committed yet ("cancelled")
//   POST /api/import/<id>/undo          takes out the clients the batch added, but for
//        those a document of the business names, which stay ("undone")
//   POST /api/import/<id>/reports       the past imports' VAT-report switch: kept on the
//        batch, which brought no documents or expenses to turn ("locked" 0)
//
// Each batch is its business's: a session of another business finds none of it.
// Handlers run on the server's thread.
class DemoClientImport
{
public:
    void install(TestServer &server, const DemoService &demo, DemoClients &clients);

    // The clients a business's documents, cases or leases name: an undo leaves them
    // in the list, as an issued document (or a case, a lease) keeps its client.
    std::function<QSet<QString>(const QString &business)> namedElsewhere;
    // Told when a batch of the business is committed, so that its past imports list it.
    std::function<void(const QString &business, const QString &id)> committed;
    // A batch's whole state as its business reads it; none when the business has no
    // batch of that id.
    std::optional<QJsonObject> stateOf(const QString &business, const QString &id) const;

private:
    struct Batch
    {
        QString id;
        QList<QJsonObject> fresh; // the clients to add
        QStringList added;        // the ids of those the commit added
        qint64 rows = 0;
        qint64 existing = 0;
        bool retried = false;
        bool inReports = false;
        QString status = QStringLiteral("ready");
        QString createdAt;
        QString committedAt;
        QString undoneAt;
    };

    std::optional<ScriptedReply> call(const RecordedRequest &request);
    std::optional<ScriptedReply> upload(const RecordedRequest &request, const QString &business);
    ScriptedReply cancel(const QString &business, const QString &id);
    ScriptedReply step(const QString &business, Batch &batch);
    ScriptedReply undo(const QString &business, Batch &batch);
    static QJsonObject stateOf(const Batch &batch);

    const DemoService *demo = nullptr;
    DemoClients *clients = nullptr;
    QHash<QString, QHash<QString, Batch>> batches; // by business, then id
    int next = 1;
};
