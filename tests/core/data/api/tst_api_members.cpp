// Members of the business and invitations.

#include "core/data/api/ApiTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/api/MemberRecords.h"
#include "Core/data/api/MembersApi.h"

using namespace ApiTest;

static QString show(const Member &m)
{
    // A role that is not sent leaves the separating space behind, hence the expected "u2 " with a
    // blank before the bracket.
    return m.userId + u' ' + m.roleKey;
}
static QString show(const Invitation &i)
{
    // Only a JSON true makes an invitation external: the text "true" reads as false. A null
    // expiresAt prints as none, a present one in quotes.
    return i.id + u' ' + i.email + u" external=" + show(i.isExternal) + u" expires=" + show(i.expiresAt);
}
static QString show(const MemberList &m)
{
    return u"members=" + show(m.members) + u" invitations=" + show(m.invitations);
}
static QString show(const MyInvitation &i)
{
    return i.id + u'|' + i.businessName + u'|' + i.roleName + u'|' + i.inviterName;
}

namespace {

QList<Endpoint> membersTable()
{
    // An id in the path is percent-encoded, so i/1 travels as i%2F1 and cannot split into two
    // segments. The token of an acceptance goes in the JSON body and keeps its +, / and = as they
    // are. List entries that are not objects are dropped, while an empty object is kept and prints
    // as |||.
    return {
        {"members", shown([](MembersApi &a) { return a.members(); }), Sent::none("GET", "/api/members"),
         {{json(R"({"members":[{"userId":"u1","roleKey":"owner"},1,{"userId":"u2"}],)"
                R"("invitations":[{"id":"i1","email":"a@b","isExternal":"true","expiresAt":null},)"
                R"({"id":"i2","isExternal":true,"expiresAt":"t"},"x"]})"),
           "members=[u1 owner, u2 ] invitations=[i1 a@b external=false expires=none, i2  external=true expires=\"t\"]"},
          {json(R"({"members":[{"userId":"u1"}]})"), "members=[u1 ] invitations=[]"}}},
        {"invite", shown([](MembersApi &a) { return a.invite("a@b.co", "accountant", false); }),
         Sent::json("POST", "/api/members/invite", R"({"email":"a@b.co","roleKey":"accountant","isExternal":false})"),
         {{json(R"({"resent":true})"), "true"}, {json("{}"), "false"}}},
        {"cancel an invitation", shown([](MembersApi &a) { return a.cancelInvitation("i/1"); }),
         Sent::none("DELETE", "/api/invitations/i%2F1"), {{json("{}"), "done"}}},
        {"remove a member", shown([](MembersApi &a) { return a.removeMember("u2"); }),
         Sent::none("DELETE", "/api/members/u2"), {{json("{}"), "done"}}},
        {"accept an invitation", shown([](MembersApi &a) { return a.acceptInvitation("tok+en/="); }),
         Sent::json("POST", "/api/invitations/accept", R"({"token":"tok+en/="})"),
         {{json(R"({"businessId":"b7"})"), "\"b7\""}, {json("{}"), "\"\""}}},
        {"my invitations", shown([](MembersApi &a) { return a.myInvitations(); }),
         Sent::none("GET", "/api/invitations/mine"),
         {{json(R"({"invitations":[{"id":"i1","businessName":"עסק","roleName":"מנהל","inviterName":"דנה"},)"
                R"(null,{}]})"),
           "[i1|עסק|מנהל|דנה, |||]"},
          {json("{}"), "[]"}}},
    };
}

} // namespace

class TestApiMembers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    API_ENDPOINT_TABLE(endpoints, membersTable)
    void acceptingForgetsEverythingInvitingOnlyMembers();
};

// The order matters: the invitation runs first, because accepting empties the cache and nothing
// would be left to show that inviting spares /api/me.
void TestApiMembers::acceptingForgetsEverythingInvitingOnlyMembers()
{
    Fixture f;
    QVERIFY(f.start());
    f.server.on("POST", "/api/members/invite", json("{}"));
    f.server.on("POST", "/api/invitations/accept", json("{}"));
    QVERIFY(f.remember("/api/members", R"({"members":[]})"));
    QVERIFY(f.remember("/api/me", "{}"));

    // The empty reply still counts as success; false means that resent was not reported.
    QCOMPARE(outcome(shown([](MembersApi &a) { return a.invite("a@b", "r", true); }), *f.api), QStringLiteral("false"));
    QVERIFY(!f.remembered("/api/members"));
    QVERIFY(f.remembered("/api/me"));

    // Without a businessId in the reply the call answers an empty text and still succeeds, so
    // forgetting does not depend on the id being there.
    QCOMPARE(outcome(shown([](MembersApi &a) { return a.acceptInvitation("t"); }), *f.api), QStringLiteral("\"\""));
    QVERIFY(f.http->cache().paths().isEmpty());
}

PELVO_TEST_GUILESS_MAIN(TestApiMembers)
#include "tst_api_members.moc"
