/*
 * Decodes members and invitations from JSON, keeping the order of the answer's arrays.
 */
#include "Core/data/api/MemberRecords.h"

#include <QHashFunctions>

MemberList MemberList::of(const JObj &o)
{
    MemberList m;
    for (const JObj &e : o.objs("members"))
        m.members.append(Member::of(e));
    for (const JObj &e : o.objs("invitations"))
        m.invitations.append(Invitation::of(e));
    return m;
}

MyInvitation MyInvitation::of(const JObj &o)
{
    return MyInvitation{o.text("id"), o.text("businessName"), o.text("roleName"), o.text("inviterName")};
}

// Mixes the same four members that the defaulted operator== compares, so equal invitations get
// equal hashes.
size_t qHash(const MyInvitation &i, size_t seed) noexcept
{
    return qHashMulti(seed, i.id, i.businessName, i.roleName, i.inviterName);
}
