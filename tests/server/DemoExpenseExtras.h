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
//   GET  /api/expense-categories            the business's expense classes: the ones
//                                           its expenses name (every business starts
//                                           with the demo's, at the section and share
//                                           its reports count them) and those it
//                                           added, each with how many expenses it holds
//   GET  /api/expense-categories/tax-codes  form-6111 sections under their headings
//   POST, PUT, DELETE /api/expense-categories[/<id>]   a class renamed renames its
//                                           expenses' class; a class deleted leaves its
//                                           expenses without one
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
    // How many of the business's expenses each class holds, by class id; and the
    // expenses of a class to list under another id and name: its own id and new name
    // when it is renamed, none when it is deleted (they are left without a class).
    std::function<QHash<QString, int>(const QString &business)> countsOf;
    std::function<void(const QString &business, const QString &classId, const QString &id, const QString &name)>
        relisted;

    // The business's expense classes by id, as its classes page lists them; and one
    // of them, nothing for an id it does not hold.
    QHash<QString, QJsonObject> classesOf(const QString &business);
    std::optional<QJsonObject> classOf(const QString &business, const QString &classId);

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
