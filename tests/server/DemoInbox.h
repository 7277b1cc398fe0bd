#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <utility>
#include <optional>

class TestServer;
struct RecordedRequest;

// The demo's intake addresses, per business, in Hebrew:
//
//   GET  /api/expenses/mailbox[?open=1]       the intake address (a "+" part the
//                                             sheet shows in blue); a Gmail
//                                             forwarding code arrives on the
//                                             second read after the sheet opened
//   POST /api/expenses/mailbox/replace        a new address; the code is gone
//   GET  /api/expenses/whatsapp[?open=1]      the service number, the link code,
//                                             its link and the linked phones
//   DELETE /api/expenses/whatsapp/links/<p>   unlinks a phone
//   POST /api/expenses/whatsapp/replace       a new link code and link
//
// The papers waiting to be completed are those of the received documents
// (DemoIntake) not saved yet, the latest the newest message's.
//
// The mailbox read is answered through DemoService's own row, which hands it here.
class DemoInbox
{
public:
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;

    void install(TestServer &server, BusinessOf businessOf);
    // The mailbox of a business as the read answers it.
    ScriptedReply mailbox(const RecordedRequest &r, const QString &business);
    // The received papers waiting in a business's intake (their count, the newest's
    // time stamp), which the mailbox tells as waiting: the review page's own.
    using WaitingOf = std::function<std::pair<int, QString>(const QString &business)>;
    void setWaitingOf(WaitingOf of) { waitingOf = std::move(of); }
    // The alerts centre saw the waiting invoices up to that time stamp.
    void seeWaiting(const QString &business, const QString &at);

private:
    struct Box
    {
        int addressNumber = 0;
        int reads = 0;       // reads since the sheet last opened
        bool gmailSent = false;
        int codeNumber = 0;
        QJsonArray links;
        bool seeded = false;
        QString waitingSeen; // up to when the waiting invoices were seen
    };

    Box &of(const QString &business);
    QJsonObject mailboxJson(const QString &business, const Box &b) const;
    QJsonObject waJson(const QString &business, const Box &b) const;
    ScriptedReply replaceMailbox(const RecordedRequest &r, Box &b, const QString &business);
    ScriptedReply whatsapp(const RecordedRequest &r, Box &b, const QString &business);
    ScriptedReply unlink(const RecordedRequest &r, Box &b, const QString &business);
    ScriptedReply replaceWa(const RecordedRequest &r, Box &b, const QString &business);

    QHash<QString, Box> boxes;
    WaitingOf waitingOf;
};
