#pragma once

#include "tests/server/ScriptedReply.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class TestServer;
struct RecordedRequest;

// The demo accountant's office: the client businesses that invited the
// accountant (about 130, so a month comes down as three ZIP parts), each with a
// month's turnover, expenses, VAT to pay and what is still missing; a file's
// reports and expenses archive, the reminder to its owner, client invitations and
// the month's ZIP parts (the second leaves one file out). Only the demo accountant
// (ACCOUNTANT_EMAIL) has files; anyone else has none.
class DemoAccountant
{
public:
    using IsAccountant = std::function<bool(const RecordedRequest &)>;

    static constexpr const char *ACCOUNTANT_EMAIL = "cpa@pelvo.example";
    static constexpr int CLIENTS = 130;
    // The ZIP part that leaves a client's file out.
    static constexpr int PART_LEAVING_ONE_OUT = 2;

    void install(TestServer &server, IsAccountant isAccountant);
    // The files of a month ("YYYY-MM"), in the order the server sends them.
    static QList<QJsonObject> filesOf(const QString &month);

private:
    ScriptedReply files(const RecordedRequest &request) const;
    ScriptedReply fileCall(const RecordedRequest &request);
    ScriptedReply zip(const RecordedRequest &request) const;
    ScriptedReply invite(const RecordedRequest &request);

    IsAccountant isAccountant;
    QSet<QString> reminded; // file id | month
    QList<QJsonObject> invited;
};
