#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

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
//                                           that its catalogue does not hold yet
//
// The catalogue itself, and the names and invoice items added to it, are
// DemoHome's.
class DemoExpenseExtras
{
public:
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;

    void install(TestServer &server, BusinessOf businessOf);
    // The names in the business's catalogue.
    std::function<QStringList(const QString &business)> catalogueNames;

private:
    struct Business
    {
        QJsonArray categories;
        QString id; // the business these are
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

    QHash<QString, Business> businesses;
    int nextCategory = 1;
};
