#pragma once

#include "tests/server/ScriptedReply.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

class DemoDocs;
class DemoService;
class TestServer;
struct RecordedRequest;

// The demo's expenses beyond the ones the documents part lists: the last twelve
// months filled to about forty expenses each (Hebrew suppliers and classes, some
// without an allocation number or a document, one made by payroll), and the writes
// of the expense sheet:
//
//   POST   /api/expenses          a new expense, listed at once (a repeated save key
//                                 gives back the expense it made)
//   PUT    /api/expenses/<id>     an expense changed
//   DELETE /api/expenses/<id>     an expense removed
//
// The list itself (GET /api/expenses, with the server's totals) stays the
// documents part's; this part only adds to and changes its expenses.
class DemoExpenses
{
public:
    void install(TestServer &server, const DemoService &demo, DemoDocs &docs);

    // A new expense from a save body; the received documents save theirs through it
    // too, so a saved paper is in the expenses list.
    ScriptedReply create(const RecordedRequest &r);
    // The business's expense class of an id (its "name" and "vatShare"), which an
    // expense saved under it is listed by; nothing for an id it does not hold.
    std::function<std::optional<QJsonObject>(const QString &business, const QString &classId)> classOf;
    // The last day of the business's reported and locked VAT periods ("yyyy-MM-dd"),
    // empty when none is locked: no expense dated on or before it is added, changed
    // or deleted.
    std::function<QString(const QString &business)> lockedUntil;

private:
    ScriptedReply update(const RecordedRequest &r);
    ScriptedReply remove(const RecordedRequest &r);
    QJsonObject fromBody(const QString &business, const QJsonObject &body, const QString &id) const;
    // The refusal of a write to an expense dated on a day of a locked period; none
    // for a day after the lock.
    std::optional<ScriptedReply> lockRefusal(const QString &business, const QString &date) const;

    const DemoService *demo = nullptr;
    DemoDocs *docs = nullptr;
    int serial = 0;
};
