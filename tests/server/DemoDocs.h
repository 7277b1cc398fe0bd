#pragma once

#include "tests/server/ScriptedReply.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

class DemoService;
class TestServer;
struct RecordedRequest;

// The demo business's documents and expenses, made once when installed and
// dated back from the day the server starts: a few hundred documents over two
// years of every type and status (late invoices, a voided receipt, a credited
// invoice, an imported original, a decided quote, a bounced delivery, a
// donation receipt), served newest first in pages with a cursor for older ones
// and searched by text; and expenses of every month with their totals.
//
//   GET /api/documents                     the first page, "more" and "next"
//   GET /api/documents?limit=N&before=C    the page after cursor C
//   GET /api/documents?q=TEXT              documents whose client, number, title
//                                          or a line holds the text (at most 50)
//   GET /api/expenses?from=D&to=D          the expenses dated within, with totals
//
// Only the first demo business has any; the other gets empty lists. Handlers
// run on the server's thread; the documents change only through find(), add()
// and change(), which the demo's other parts call from their handlers on that
// thread (or before the server starts).
class DemoDocs
{
public:
    static constexpr int FIRST_PAGE = 100;
    static constexpr int OLDER_PAGE = 120; // at most, whatever the limit asked
    static constexpr int SEARCH_LIMIT = 50;

    void install(TestServer &server, const DemoService &demo);

    // The documents newest first, and the expenses oldest first (for tests).
    const QList<QJsonObject> &documents() const { return docs; }
    const QList<QJsonObject> &expenses() const { return costs; }
    // The document of that id, to change in place; null when there is none.
    QJsonObject *find(const QString &id);
    // A new document, listed before the documents of earlier days.
    void add(const QJsonObject &document);
    // Edits the documents in place (the demo's links and unlinking).
    void change(const std::function<void(QList<QJsonObject> &)> &edit) { edit(docs); }
    // Edits the expenses in place, oldest first (the expense writes).
    void changeExpenses(const std::function<void(QList<QJsonObject> &)> &edit) { edit(costs); }

private:
    ScriptedReply documentList(const RecordedRequest &request) const;
    ScriptedReply expenseList(const RecordedRequest &request) const;
    bool firstBusiness(const RecordedRequest &request) const;

    const DemoService *demo = nullptr;
    QList<QJsonObject> docs;
    QList<QJsonObject> costs;
};
