#pragma once

#include "tests/server/ScriptedReply.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class DemoService;
class TestServer;
struct RecordedRequest;

// The demo's data for the home screen, the client card's overview and logos and
// the lists: in the first demo business, clients with logo revisions and their
// small logo images ("/api/clients/<id>/logo?v=<revision>"), invoices waiting for
// an allocation number, reminders with a VAT report due, items, payments,
// suppliers (the bank is DemoCash's). A business's catalogue is one list (the
// first business starts with five items) that every item write changes: the
// item sheet's create, change and delete, names added in bulk, an expense's
// items sent to the catalogue and an import's items (DemoHomeItems.cpp). The
// business's documents and expenses are DemoDocs'. The second demo business has
// issued nothing (the home's sample mode).
//
// Every endpoint is one row of ROUTES, installed after the demo's own rows (the
// clients list is DemoClients'). Handlers run on the server's thread, one at a
// time, like the demo's.
class DemoHome
{
public:
    explicit DemoHome(const DemoService &demo);

    void install(TestServer &server);
    // The business's next VAT payment, as its reports work it out: the reminder's.
    std::function<QJsonObject(const QString &business)> nextVat;
    // An expense's items were sent to the catalogue: what it made of them, kept on
    // the expense (its "catalog") when the request named one.
    std::function<void(const QString &business, const QString &expenseId, int added, int existing)> catalogued;

    // The business's catalogue items, in the items list's order.
    QList<QJsonObject> itemsOf(const QString &business) const;
    // Items an import wrote into the catalogue, after those already there; and taken
    // out again, by id, when it is undone.
    void addItems(const QString &business, const QList<QJsonObject> &items);
    void dropItems(const QString &business, const QSet<QString> &ids);

private:
    using Answer = ScriptedReply (DemoHome::*)(const RecordedRequest &);
    struct Route {
        const char *method;
        const char *pattern;
        Answer answer;
    };
    static const Route ROUTES[];

    ScriptedReply logo(const RecordedRequest &request);
    ScriptedReply allocations(const RecordedRequest &request);
    ScriptedReply reminders(const RecordedRequest &request);
    ScriptedReply items(const RecordedRequest &request);
    ScriptedReply createItem(const RecordedRequest &request);
    ScriptedReply changeItem(const RecordedRequest &request);
    ScriptedReply deleteItem(const RecordedRequest &request);
    ScriptedReply bulkItems(const RecordedRequest &request);
    ScriptedReply itemsFromInvoice(const RecordedRequest &request);
    ScriptedReply payments(const RecordedRequest &request);
    ScriptedReply suppliers(const RecordedRequest &request);

    // The business of the request's session: nothing when signed out.
    std::optional<QString> businessOf(const RecordedRequest &request) const;
    bool inFirst(const RecordedRequest &request) const;

    const DemoService &demo;
    // The business's catalogue, started from its seed on its first write.
    QList<QJsonObject> &catalogueOf(const QString &business);
    QString newItemId();

    QHash<QString, QList<QJsonObject>> catalogue; // by business, once written
    int nextItem = 1;
};
