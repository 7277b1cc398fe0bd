#pragma once

#include "tests/server/ScriptedReply.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

class TestServer;
struct RecordedRequest;

// The demo business that `pelvo-testserver --demo` serves to a person trying
// the program without an account: a sign-in that accepts any address and
// password (or any six-digit mailed code), and what a signed-in user sees: two
// businesses to switch between, their catalogue and design, a few clients and
// documents, and quiet answers for the status feeds the program reads at start.
//
// Every endpoint is one row of ROUTES (method, pattern, member function); a new
// endpoint is a new row and a new member. Sessions are kept in memory only, keyed
// by the session cookie the sign-in hands out. The handlers run one at a time on
// the server's thread, so the state needs no lock; it must outlive the server it
// is installed on.
//
// In a test: DemoService demo; TestServer server; demo.install(server);
// server.start(); then point the program at server.baseUrl().
class DemoService
{
public:
    DemoService();

    void install(TestServer &server);

    static constexpr const char *SESSION_COOKIE = "pelvo_session";
    // The demo businesses; a new session opens the first.
    static constexpr const char *FIRST_BUSINESS = "b-demo-1";
    static constexpr const char *SECOND_BUSINESS = "b-demo-2";

private:
    struct User {
        QString email;
        QString fullName;
        QString businessId;
    };
    using Answer = ScriptedReply (DemoService::*)(const RecordedRequest &);
    struct Route {
        const char *method;
        const char *pattern;
        Answer answer;
    };
    static const Route ROUTES[];

    // Sign-in and the session.
    ScriptedReply me(const RecordedRequest &request);
    ScriptedReply login(const RecordedRequest &request);
    ScriptedReply demoLogin(const RecordedRequest &request);
    ScriptedReply codeSend(const RecordedRequest &request);
    ScriptedReply codeVerify(const RecordedRequest &request);
    ScriptedReply logout(const RecordedRequest &request);
    ScriptedReply version(const RecordedRequest &request);
    // Businesses.
    ScriptedReply businesses(const RecordedRequest &request);
    ScriptedReply selectBusiness(const RecordedRequest &request);
    ScriptedReply business(const RecordedRequest &request);
    ScriptedReply catalog(const RecordedRequest &request);
    ScriptedReply design(const RecordedRequest &request);
    ScriptedReply suggestions(const RecordedRequest &request);
    ScriptedReply invitations(const RecordedRequest &request);
    ScriptedReply changes(const RecordedRequest &request);
    // Lists the first screens draw from.
    ScriptedReply documents(const RecordedRequest &request);
    ScriptedReply clients(const RecordedRequest &request);
    ScriptedReply recentClients(const RecordedRequest &request);
    // Status feeds, all quiet in the demo.
    ScriptedReply consent(const RecordedRequest &request);
    ScriptedReply storeState(const RecordedRequest &request);
    ScriptedReply grow(const RecordedRequest &request);
    ScriptedReply mailbox(const RecordedRequest &request);
    ScriptedReply zap(const RecordedRequest &request);
    ScriptedReply alertsOpened(const RecordedRequest &request);
    ScriptedReply supportView(const RecordedRequest &request);
    ScriptedReply notices(const RecordedRequest &request);
    ScriptedReply minVersion(const RecordedRequest &request);
    ScriptedReply done(const RecordedRequest &request);

    // The user of the request's session cookie, or nothing.
    const User *userOf(const RecordedRequest &request) const;
    User *userOf(const RecordedRequest &request);
    QByteArray sessionOf(const RecordedRequest &request) const;
    ScriptedReply signIn(const User &user, bool created = false);
    static ScriptedReply unauthenticated();

    QHash<QByteArray, User> sessions;
    QSet<QString> knownEmails; // addresses that signed in by code before
    qint64 changeMark = 1;
};
