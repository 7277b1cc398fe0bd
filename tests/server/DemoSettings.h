#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class DemoGuide;
class DemoService;
class TestServer;
struct RecordedRequest;

// The demo's answers to the settings pages: the tax-authority connection, the
// members and invitations, and the business's lifecycle.
//
//   GET  /api/ita/consent       the business's consent as DemoGuide keeps it, the
//                               one record the catalogue and the check read too:
//                               the first business about to expire, the second's
//                               expired, the others not connected; once a consent
//                               completes (the return page reached from the consent
//                               page) connected for a year; a consent page that
//                               never came back changes nothing; after a disconnect
//                               not connected, its consent still on file
//   POST /api/ita/check         {"ms": 212}; refused while not connected
//   POST /api/ita/disconnect    {"message": ""}
//   GET  /api/members           an owner (the user), a partner, a suspended
//                               bookkeeper, an accountant; two invitations, one
//                               expired; POST /api/members/invite adds one
//                               (refuse@… is refused), DELETE removes either
//   PUT  /api/business/licensed {"from"}: an exempt dealer (the café, once
//                               reactivated) keeps its type until a later date;
//                               a date up to today switches it at once
//   POST /api/businesses        a new business; another demo business's number is
//                               "taxid_taken" (with its id and name when the user
//                               has it), 9 digits of 0 lose the answer
//   POST /api/business/deactivate, /api/members/leave: done
//   GET  /api/businesses        "inactive": one business to reactivate, the café
//                               "קפה ברק", an exempt dealer, which then joins the
//                               list
//   POST /api/businesses/<id>/activate: it leaves the inactive list
class DemoSettings
{
public:
    DemoSettings(const DemoService &demo, DemoGuide &guide);

    void install(TestServer &server);
    // The user's inactive businesses as GET "/api/businesses" lists them.
    QJsonArray inactive() const;
    bool isInactive(const QString &business) const;

private:
    std::optional<ScriptedReply> consent(const RecordedRequest &request) const;
    ScriptedReply check(const RecordedRequest &request) const;
    ScriptedReply disconnect(const RecordedRequest &request);
    ScriptedReply members(const RecordedRequest &request) const;
    std::optional<ScriptedReply> invite(const RecordedRequest &request);
    std::optional<ScriptedReply> cancelInvitation(const RecordedRequest &request);
    std::optional<ScriptedReply> removeMember(const RecordedRequest &request);
    ScriptedReply licensed(const RecordedRequest &request);
    ScriptedReply create(const RecordedRequest &request);
    ScriptedReply activate(const RecordedRequest &request);

    std::optional<QString> businessOf(const RecordedRequest &request) const;

    const DemoService &demo;
    DemoGuide &guide;
    QList<QJsonObject> people;   // the members of the demo business
    QList<QJsonObject> invited;  // its pending invitations
    QList<QJsonObject> off;      // the user's inactive businesses
    int nextInvitation = 100;
};
