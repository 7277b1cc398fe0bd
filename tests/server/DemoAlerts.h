#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class DemoInbox;
class TestServer;
struct RecordedRequest;

// What the demo's alerts centre shows, per business, in Hebrew:
//
//   GET  /api/pelvo-notices              the service's notices (the first business:
//                                        two, one with a link to the help pages)
//   POST /api/pelvo-notices/<id>/close   the notice goes for good
//   GET  /api/alerts/opened              which alerts were opened ("all", "marks")
//   POST /api/alerts/opened              records "items" (key, at) and "all"
//   POST /api/alerts/seen                "mail": the waiting invoices were seen
//   GET  /api/cases                      the lawyers' page: the second business has
//                                        the area on, with its one case, a monthly
//                                        reminder and that case's late fee
//   GET  /api/cases/case-7               the second business's case, which the late
//                                        fee opens (the law office's cases are
//                                        DemoCases')
//
// The second business has the rentals area on too; its rental alerts come with the
// rentals page (DemoClients).
class DemoAlerts
{
public:
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;

    void install(TestServer &server, BusinessOf businessOf, DemoInbox &inbox);

    // The rental alerts of a business (the rentals page carries them).
    static QJsonArray rentalAlerts(const QString &business);

private:
    struct Opened
    {
        QString all = QStringLiteral("2024-01-01T00:00:00Z");
        QJsonObject marks;
    };

    ScriptedReply notices(const RecordedRequest &request);
    ScriptedReply closeNotice(const RecordedRequest &request);
    ScriptedReply opened(const RecordedRequest &request);
    ScriptedReply open(const RecordedRequest &request);
    ScriptedReply seen(const RecordedRequest &request);
    ScriptedReply cases(const RecordedRequest &request) const;
    QList<QJsonObject> &noticesOf(const QString &business);

    BusinessOf businessOf;
    DemoInbox *inbox = nullptr;
    QHash<QString, QList<QJsonObject>> notes;
    QHash<QString, Opened> openedOf;
};
