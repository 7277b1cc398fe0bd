#pragma once

#include "tests/server/ScriptedReply.h"

#include <QByteArray>
#include <QHash>
#include <QString>

class TestServer;
struct RecordedRequest;

// The demo business that `pelvo-testserver --demo` serves to a person trying
// the program without an account: a sign-in that accepts any address and
// password, and what a signed-in user sees.
//
// Every endpoint is one row of ROUTES (method, pattern, member function); a new
// endpoint is a new row and a new member. Sessions are kept in memory only, keyed
// by the session cookie the sign-in hands out. The handlers run one at a time on
// the server's thread, so the state needs no lock; it must outlive the server it
// is installed on.
class DemoService
{
public:
    DemoService();

    void install(TestServer &server);

    static constexpr const char *SESSION_COOKIE = "pelvo_session";

private:
    struct User {
        QString email;
        QString fullName;
    };
    using Answer = ScriptedReply (DemoService::*)(const RecordedRequest &);
    struct Route {
        const char *method;
        const char *pattern;
        Answer answer;
    };
    static const Route ROUTES[];

    ScriptedReply me(const RecordedRequest &request);
    ScriptedReply login(const RecordedRequest &request);
    ScriptedReply demoLogin(const RecordedRequest &request);
    ScriptedReply logout(const RecordedRequest &request);

    // The user of the request's session cookie, or nothing.
    const User *userOf(const RecordedRequest &request) const;
    QByteArray sessionOf(const RecordedRequest &request) const;
    ScriptedReply signIn(const User &user);
    static ScriptedReply unauthenticated();

    QHash<QByteArray, User> sessions;
};
