#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

#include <QList>
#include <QString>

struct MemberList;
struct MyInvitation;

// The business's members and invitations, and the user's own invitations.
class MembersApi : public ApiArea, public ApiPeeks<MembersApi>
{
public:
    using ApiArea::ApiArea;

    // ---- Members and invitations (Core/data/api/ApiMembers.cpp) ----

    Task<MemberList> members();
    Task<bool> invite(QString email, QString roleKey, bool isExternal); // true: sent again
    Task<void> cancelInvitation(QString id);
    Task<void> removeMember(QString userId);
    Task<QString> acceptInvitation(QString token); // the business joined
    Task<QList<MyInvitation>> myInvitations();
};
