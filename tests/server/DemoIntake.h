#pragma once

#include "tests/server/ScriptedReply.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

class TestServer;
struct RecordedRequest;

// The demo's received documents, per business, in Hebrew: messages from mail,
// WhatsApp and uploads from the business's own suppliers, each with a thumbnail.
// The first business's papers show every state of the review page (ready,
// supplier or date missing, twins, saved, still read, not an invoice); the law
// office and the landlord have the papers of their trades; a business opened a
// moment ago has none. A paper saved is an expense of its own business only.
//
//   GET    /api/expenses/mail                  the received messages
//   DELETE /api/expenses/mail/<id>             removes a paper
//   POST   /api/expenses/mail/join             joins papers into a new upload
//   POST   /api/expenses                       saves an expense (a paper with it)
//   POST   /api/expenses/share                 an upload: a new message, read
//                                              a few seconds later
//   GET    /api/expense-shares/<id>?wait=N     held until read (at most N s)
//   GET    /api/expense-uploads/<id>/thumb     a small picture of the paper
class DemoIntake
{
public:
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;

    void install(TestServer &server, BusinessOf businessOf);
    // Makes the expense a saved paper becomes (the expenses part's create); without
    // one, the paper keeps a record of its own that no list shows.
    void setExpenseMaker(std::function<ScriptedReply(const RecordedRequest &)> make) { makeExpense = std::move(make); }

    // The received papers of a business not saved yet: how many, and when the
    // newest of their messages arrived (empty when none wait).
    struct Waiting
    {
        int count = 0;
        QString at;
    };
    Waiting waiting(const QString &business);
    // Of those, how many came in the days from `from` to `to`, Israel's days.
    int waitingWithin(const QString &business, const QDate &from, const QDate &to);

    // How long an upload takes to be read.
    static constexpr int READ_MS = 3000;

private:
    struct Inbox
    {
        QJsonArray mails;
        QHash<QString, QDateTime> readAt; // share id → when its reading is done
        bool seeded = false;
    };

    Inbox &of(const QString &business);
    void seed(Inbox &in, const QString &business);
    void settleReadings(Inbox &in);
    ScriptedReply list(const RecordedRequest &r, Inbox &in);
    ScriptedReply remove(const RecordedRequest &r, Inbox &in);
    ScriptedReply join(const RecordedRequest &r, Inbox &in);
    ScriptedReply save(const RecordedRequest &r, Inbox &in);
    std::function<ScriptedReply(const RecordedRequest &)> makeExpense;
    ScriptedReply share(const RecordedRequest &r, Inbox &in);
    ScriptedReply shareDone(const RecordedRequest &r, Inbox &in);
    ScriptedReply thumb(const RecordedRequest &r, Inbox &in);

    QHash<QString, Inbox> inboxes;
    int next = 1;
};
