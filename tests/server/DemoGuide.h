#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

class DemoService;
class TestServer;
struct RecordedRequest;

// The demo's answers to the first-document guide and the home's sample switch: a
// client made, read and changed ("/api/clients", "/api/clients/<id>"), a document's
// share text and its PDF warm-up (the first number of a document type is DemoDesign's), the example switched off or on ("/api/business/sample") and the
// business's legal details ("/api/business", "/api/business/setup"), where a tax
// number of another demo business is refused as "taxid_taken". Changes live in
// memory for the server's run, per business.
//
// Installed after the demo's other parts; its answers under routes they share are
// asked first and fall through to theirs for what is not the guide's.
class DemoGuide
{
public:
    explicit DemoGuide(const DemoService &demo);

    void install(TestServer &server);

    // The tax numbers of the demo businesses (another business's is taken).
    static bool taxTaken(const QString &business, const QString &taxId);

private:
    ScriptedReply createClient(const RecordedRequest &request);
    std::optional<ScriptedReply> readClient(const RecordedRequest &request);
    std::optional<ScriptedReply> updateClient(const RecordedRequest &request);
    std::optional<ScriptedReply> documentAction(const RecordedRequest &request);
    std::optional<ScriptedReply> business(const RecordedRequest &request);
    ScriptedReply updateBusiness(const RecordedRequest &request);
    ScriptedReply setupBusiness(const RecordedRequest &request);
    ScriptedReply sample(const RecordedRequest &request);

    std::optional<QString> businessOf(const RecordedRequest &request) const;
    // The business record with this run's changes.
    QJsonObject record(const RecordedRequest &request) const;

    const DemoService &demo;
    QHash<QString, QHash<QString, QJsonObject>> clients; // business → id → client
    QHash<QString, QJsonObject> changes;                 // business → changed fields
    qint64 nextClient = 9001;
};
