#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

class TestServer;
struct RecordedRequest;

// The demo's answers for the expense capture pieces, in Hebrew, per business:
//
//   POST /api/expenses/read                 a photographed page read: a supplier's
//                                           invoice with items (some without a unit
//                                           price) and a discount; a file whose name
//                                           holds "long" answers "more" three times
//   POST /api/expense-uploads/<id>/read     the follow-up of such a read
//   POST /api/expense-uploads/join          pages joined into one file
//   GET  /api/expense-categories            categories with their section and shares
//   GET  /api/expense-categories/tax-codes  form-6111 sections under their headings
//   POST, PUT, DELETE /api/expense-categories[/<id>]
//   POST /api/items/suggest                 item names for the business's field
//   POST /api/items/bulk                    names added to the catalog
//   POST /api/items/from-invoice            an expense's items: added and existing
//
// The catalog items themselves are the demo business's (GET /api/items elsewhere).
class DemoExpenseExtras
{
public:
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;

    void install(TestServer &server, BusinessOf businessOf);

private:
    struct Business
    {
        QJsonArray categories;
        QStringList catalog; // names added through the expense pieces
        int uploads = 0;
        QHash<QString, int> followUps; // upload id -> follow-ups answered
        bool seeded = false;
    };

    Business &of(const QString &business);
    ScriptedReply read(const RecordedRequest &r, Business &b);
    ScriptedReply more(const RecordedRequest &r, Business &b);
    ScriptedReply join(const RecordedRequest &r, Business &b);
    ScriptedReply categories(const RecordedRequest &r, Business &b);
    ScriptedReply taxCodes(const RecordedRequest &r, Business &b);
    ScriptedReply createCategory(const RecordedRequest &r, Business &b);
    ScriptedReply changeCategory(const RecordedRequest &r, Business &b);
    ScriptedReply deleteCategory(const RecordedRequest &r, Business &b);
    ScriptedReply suggest(const RecordedRequest &r, Business &b);
    ScriptedReply bulk(const RecordedRequest &r, Business &b);
    ScriptedReply fromInvoice(const RecordedRequest &r, Business &b);

    QHash<QString, Business> businesses;
    int nextCategory = 1;
};
