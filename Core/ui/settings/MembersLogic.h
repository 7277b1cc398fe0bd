#pragma once

#include "Core/data/api/MemberRecords.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

// The users page's rows, role choices and status texts: pure functions of their
// arguments and constants built once; nothing here is stored or calls the server.
//
//     const auto rows = MembersLogic::rowsOf(members, me->userId, me->permissions.contains(u"users.manage"),
//                              me->permissions.contains(u"users.invite"));

namespace MembersLogic {

// One row of the users list: a member ("m:" + user id) or an invitation
// ("i:" + its id). `at` is a member's joining time, an invitation's last sending
// (its creation when never sent again).
struct PermRow
{
    QString key;
    QString id;
    bool invite = false;
    QString status;
    QString email;
    QString name;
    QString roleKey;
    QString role;
    bool isMe = false;
    std::optional<QString> at;
    bool canDelete = false;

    friend bool operator==(const PermRow &, const PermRow &) = default;
};

// Members in the server's order (isMe also when the user id is meId; removable
// with canManage, the member's own canManage and not oneself), then invitations
// newest first by createdAt (unreadable ones last, ties in the server's order),
// each cancellable with canInvite.
QList<PermRow> rowsOf(const MemberList &members, const std::optional<QString> &meId, bool canManage,
                      bool canInvite);

// An ISO 8601 instant with a zone ("Z" or ±hh[:mm[:ss]]), seconds optional, up to
// nine fraction digits: seconds since 1970 and the nanoseconds of that second.
// Nothing for anything else (a date alone, no zone, a 24th hour, a 60th second).
std::optional<std::pair<qint64, int>> isoInstant(QStringView text);

// The instant's day in the system's time zone as day.month.year without leading
// zeros ("5.3.2024"); nothing for an absent or unreadable text.
std::optional<QString> shortDate(const std::optional<QString> &stamp);

// "active" "אושר", "pending" "ממתין לאישור", "expired" "פג תוקף", "suspended"
// "מושעה"; any other status as it is.
QString statusWord(const QString &status);

enum class PermChip { own, wait, crit, plain };

// The status chip of pending, expired and suspended; nothing for any other.
std::optional<std::pair<QString, PermChip>> statusChip(const QString &status);

// A person's avatar: the first character of the trimmed name (the e-mail when the
// name is blank), upper-cased ("?" for none), and a colour 0…3 from the e-mail's
// UTF-16 hash (the trimmed source's when the e-mail is blank).
struct MemberAvatar
{
    QString letter;
    int color = 0;
};
MemberAvatar avatarOf(const QString &name, const QString &email);

// One role a person can be given or invited to.
struct RoleChoice
{
    QString key;
    QString title;
    QString shortText;
    QString inv;
    QString yes;
    QString no;
};

// accountant, bookkeeper, partner, in this order.
extern const QList<RoleChoice> ROLE_CHOICES;
// The first choice of that key; nothing for any other (the owner's role).
const RoleChoice *roleChoice(const QString &key);

} // namespace MembersLogic
