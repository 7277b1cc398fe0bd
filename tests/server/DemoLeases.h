#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

class TestServer;
struct RecordedRequest;

// The demo landlord's leases one by one, as the lease pane reads and changes
// them: each lease of the rentals page with its year of months, documents, files
// and a rent change; ending and reopening, renewing, rent changes, month marks,
// the monthly automation switches, files added, fetched and removed, and cheque
// deposits. Kept per server run: a change shows on the next read of the lease.
class DemoLeases
{
public:
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;
    void install(TestServer &server, BusinessOf businessOf);
    // The lease as this part keeps it (null for no lease of the landlord), for the
    // parts that change the same record (tests/server/DemoTenantChecks.h).
    QJsonObject *record(const QString &id);

private:
    QJsonObject *lease(const QString &id);
    std::optional<QString> leaseOfCheck(const QString &checkId);
    // Deposits, ending and reopening, renewals, rent changes and new files.
    std::optional<ScriptedReply> post(const RecordedRequest &r);

    BusinessOf businessOf;
    QHash<QString, QJsonObject> leases;
    QHash<QString, QString> fileNames; // file id → name, of every lease
    int nextFile = 1;
};
