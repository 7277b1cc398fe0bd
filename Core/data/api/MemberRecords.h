#pragma once

#include "Core/Json.h"
#include "Core/data/records/Members.h"

#include <QList>
#include <QString>

// The members screen's data: the business's members and its pending invitations.
struct MemberList
{
    QList<Member> members;
    QList<Invitation> invitations;

    static MemberList of(const JObj &o);

    friend bool operator==(const MemberList &, const MemberList &) = default;
};

// An invitation addressed to the signed-in user. Identified by id.
struct MyInvitation
{
    QString id;
    QString businessName;
    QString roleName;
    QString inviterName;

    static MyInvitation of(const JObj &o);

    friend bool operator==(const MyInvitation &, const MyInvitation &) = default;
};
size_t qHash(const MyInvitation &i, size_t seed = 0) noexcept;
