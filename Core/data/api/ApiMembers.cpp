// Members of the business and invitations. Writes under "/api/members" forget the
// answers under "/api/members"; those under "/api/invitations" forget every
// remembered answer (accepting one may change the business).

#include "Core/data/api/MembersApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/MemberRecords.h"
#include "Core/data/api/Writes.h"

// Handles who belongs to the business and who is asked to join, one request per call. An
// invitation starts with invite and ends through cancelInvitation by its id or acceptInvitation by
// its token. myInvitations reads those addressed to the user, whereas members reads the business's
// side.
Task<MemberList> MembersApi::members()
{
    auto reading = http_.get(QStringLiteral("/api/members"));
    const JObj answer = co_await std::move(reading);
    co_return MemberList::of(answer);
}

Task<bool> MembersApi::invite(QString email, QString roleKey, bool isExternal)
{
    const JObj body = obj({{"email", email}, {"roleKey", roleKey}, {"isExternal", isExternal}});
    auto call = http_.post(Writes::inviteMember, QStringLiteral("/api/members/invite"), body);
    const JObj answer = co_await std::move(call);
    // The bool carries "resent", so false is no sign of failure.
    co_return answer.boolean("resent");
}

Task<void> MembersApi::cancelInvitation(QString id)
{
    // Ending an invitation goes through "/api/invitations" although invite posts under
    // "/api/members", so the two differ in which remembered answers they forget.
    auto call = http_.del(Writes::cancelInvitation, u"/api/invitations/" + enc(id));
    co_await std::move(call);
}

Task<void> MembersApi::removeMember(QString userId)
{
    auto call = http_.del(Writes::removeMember, u"/api/members/" + enc(userId));
    co_await std::move(call);
}

Task<QString> MembersApi::acceptInvitation(QString token)
{
    const JObj body = obj({{"token", token}});
    auto call = http_.post(Writes::acceptInvitation, QStringLiteral("/api/invitations/accept"), body);
    const JObj answer = co_await std::move(call);
    // The id of the joined business is handed to the caller; nothing in this method switches to
    // it.
    co_return answer.text("businessId");
}

Task<QList<MyInvitation>> MembersApi::myInvitations()
{
    auto reading = http_.get(QStringLiteral("/api/invitations/mine"));
    const JObj answer = co_await std::move(reading);
    QList<MyInvitation> list;
    for (const JObj &o : answer.objs("invitations"))
        list.append(MyInvitation::of(o));
    co_return list;
}
