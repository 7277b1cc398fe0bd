/*
 * Turns the members answer into the list's rows, and the server's status and time texts into what
 * the page shows. rowsOf() puts the invitations after the members, ordered by the instants
 * isoInstant() reads from their texts. shortDate() uses the same strict reader, so a stamp that
 * sorts last as unreadable would also give no date. Avatars depend on name and e-mail alone, so a
 * person looks the same on each call.
 */
#include "Core/ui/settings/MembersLogic.h"

#include "Core/LocalDate.h"
#include "Core/Text.h"
#include "Core/data/api/MemberRecords.h"

#include <QDateTime>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace MembersLogic {

// Filled by position in the order key, title, shortText, inv, yes, no. All are strings, so two
// swapped texts would still compile.
const QList<RoleChoice> ROLE_CHOICES = {
    {QStringLiteral("accountant"), QStringLiteral("הרשאת מייצג"), QStringLiteral("דוחות, הוצאות וצפייה במסמכים"),
     QStringLiteral("הזמנה להרשאת מייצג"), QStringLiteral("דוחות, הוצאות וצפייה בכל המסמכים"),
     QStringLiteral("בלי הפקת מסמכים חדשים")},
    {QStringLiteral("bookkeeper"), QStringLiteral("הרשאת תפעול שוטף"), QStringLiteral("הפקת מסמכים ועדכון הוצאות"),
     QStringLiteral("הזמנה להרשאת תפעול שוטף"), QStringLiteral("הפקת מסמכים ועדכון הוצאות"),
     QStringLiteral("בלי דוחות, הגדרות ופרטי העסק")},
    {QStringLiteral("partner"), QStringLiteral("הרשאת שותפים"), QStringLiteral("גישה מלאה לניהול העסק"),
     QStringLiteral("הזמנה להרשאת שותפים"),
     QStringLiteral("גישה מלאה לניהול העסק - הפקת מסמכים, הוצאות, דוחות ונתוני העסק"),
     QStringLiteral("ללא גישה לחיוב, להגדרות החשבון ולבנקאות פתוחה")},
};

// The pointer leads into a constant list that lasts as long as the program, so it may be kept;
// callers must test it for null.
const RoleChoice *roleChoice(const QString &key)
{
    for (const RoleChoice &c : ROLE_CHOICES) {
        if (c.key == key)
            return &c;
    }
    return nullptr;
}

QList<PermRow> rowsOf(const MemberList &members, const std::optional<QString> &meId, bool canManage,
                      bool canInvite)
{
    QList<PermRow> rows;
    for (const Member &m : members.members) {
        PermRow r;
        // The prefix keeps the two kinds apart where ids coincide: member 7 is "m:7" and
        // invitation 7 is "i:7".
        r.key = QStringLiteral("m:") + m.userId;
        r.id = m.userId;
        r.status = m.status;
        r.email = m.email;
        r.name = m.fullName;
        r.roleKey = m.roleKey;
        r.role = m.roleName;
        r.isMe = m.isMe || (meId && *meId == m.userId);
        r.at = m.since;
        // Needs r.isMe from above, which can be true through meId alone.
        r.canDelete = canManage && m.canManage && !r.isMe;
        rows.append(r);
    }
    // Indexes are sorted in place of the invitations, with each time parsed once and not at every
    // comparison.
    struct Placed
    {
        qsizetype at;
        std::optional<std::pair<qint64, int>> when;
    };
    QList<Placed> order;
    for (qsizetype i = 0; i < members.invitations.size(); ++i)
        order.append({i, isoInstant(members.invitations[i].createdAt)});
    std::stable_sort(order.begin(), order.end(), [](const Placed &a, const Placed &b) {
        if (a.when && b.when)
            return *a.when > *b.when;
        // A readable time goes before an unreadable one; two unreadable ones compare as equal, so
        // the stable sort keeps their order. Created at 10:00, unreadable and 12:00, they come out
        // as 12:00, 10:00, unreadable.
        return a.when.has_value() && !b.when.has_value();
    });
    for (const Placed &p : order) {
        const Invitation &inv = members.invitations[p.at];
        PermRow r;
        r.key = QStringLiteral("i:") + inv.id;
        r.id = inv.id;
        r.invite = true;
        r.status = inv.status;
        r.email = inv.email;
        r.name = inv.fullName;
        r.roleKey = inv.roleKey;
        r.role = inv.roleName;
        // Only the shown time follows a resending; the order above stays by creation, so the row
        // does not move.
        r.at = inv.lastSentAt ? inv.lastSentAt : std::optional<QString>(inv.createdAt);
        r.canDelete = canInvite;
        rows.append(r);
    }
    return rows;
}

namespace {

// Exactly two ASCII digits at i.
std::optional<int> two(const QByteArray &b, qsizetype i)
{
    // Running past the end is answered like a wrong character, so isoInstant() can ask for two
    // digits without testing the length first.
    if (i + 2 > b.size())
        return std::nullopt;
    const char a = b[i];
    const char c = b[i + 1];
    if (a < '0' || a > '9' || c < '0' || c > '9')
        return std::nullopt;
    return (a - '0') * 10 + (c - '0');
}

} // namespace

std::optional<std::pair<qint64, int>> isoInstant(QStringView text)
{
    const QByteArray b = text.toUtf8();
    if (b.size() < 11)
        return std::nullopt;
    const auto date = LocalDate::parseOrNull(QString::fromUtf8(b.left(10)));
    if (!date || (b[10] != 'T' && b[10] != 't'))
        return std::nullopt;
    const auto hours = two(b, 11);
    if (!hours || *hours > 23 || b.size() <= 13 || b[13] != ':')
        return std::nullopt;
    const auto minutes = two(b, 14);
    if (!minutes || *minutes >= 60)
        return std::nullopt;
    // Up to here the positions are fixed: hours at 11, a colon at 13, minutes at 14. From here on
    // the parts are optional, and `i` moves past each one found.
    qsizetype i = 16;
    if (i >= b.size())
        return std::nullopt;
    int seconds = 0;
    int nanos = 0;
    if (b[i] == ':') {
        const auto s = two(b, i + 1);
        if (!s || *s >= 60)
            return std::nullopt;
        seconds = *s;
        i += 3;
        if (i < b.size() && b[i] == '.') {
            ++i;
            int digits = 0;
            int unit = 100000000;
            while (i < b.size() && b[i] >= '0' && b[i] <= '9') {
                if (++digits > 9)
                    return std::nullopt;
                // Each digit is worth a tenth of the one before: ".25" adds 200000000 and
                // 50000000. A tenth digit is refused, so the sum stays below one second.
                nanos += (b[i] - '0') * unit;
                unit /= 10;
                ++i;
            }
        }
    }
    if (i >= b.size())
        return std::nullopt;
    qint64 offset = 0;
    if (b[i] == 'Z' || b[i] == 'z') {
        if (i + 1 != b.size())
            return std::nullopt;
    } else if (b[i] == '+' || b[i] == '-') {
        const int sign = b[i] == '-' ? -1 : 1;
        const auto oh = two(b, i + 1);
        if (!oh || *oh > 18)
            return std::nullopt;
        i += 3;
        int om = 0;
        int os = 0;
        if (i < b.size() && b[i] == ':') {
            const auto m = two(b, i + 1);
            if (!m || *m >= 60)
                return std::nullopt;
            om = *m;
            i += 3;
            if (i < b.size() && b[i] == ':') {
                const auto s = two(b, i + 1);
                if (!s || *s >= 60)
                    return std::nullopt;
                os = *s;
                i += 3;
            }
        }
        if (i != b.size())
            return std::nullopt;
        offset = sign * (qint64(*oh) * 3600 + om * 60 + os);
        // The hour test alone lets 18:30 through; its 66600 seconds are stopped here, the limit
        // being 18 hours exactly.
        if (offset > 64800 || offset < -64800)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    const qint64 days = date->toEpochDay();
    // The offset is subtracted to get from local time to UTC: "1970-01-01T02:00+02:00" is 7200 -
    // 7200 = 0.
    return std::pair<qint64, int>(days * 86400 + qint64(*hours) * 3600 + *minutes * 60 + seconds - offset, nanos);
}

std::optional<QString> shortDate(const std::optional<QString> &stamp)
{
    if (!stamp)
        return std::nullopt;
    const auto instant = isoInstant(*stamp);
    if (!instant)
        return std::nullopt;
    // The day can differ from the one written: "2024-03-04T23:30:00Z" gives 5.3.2024 where the
    // system's zone is two hours ahead.
    const QDate d = QDateTime::fromSecsSinceEpoch(instant->first).toLocalTime().date();
    return QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year());
}

QString statusWord(const QString &status)
{
    if (status == u"active")
        return QStringLiteral("אושר");
    if (status == u"pending")
        return QStringLiteral("ממתין לאישור");
    if (status == u"expired")
        return QStringLiteral("פג תוקף");
    if (status == u"suspended")
        return QStringLiteral("מושעה");
    return status;
}

std::optional<std::pair<QString, PermChip>> statusChip(const QString &status)
{
    if (status == u"pending")
        return std::pair(QStringLiteral("ממתין לאישור"), PermChip::wait);
    if (status == u"expired")
        return std::pair(QStringLiteral("פג תוקף"), PermChip::crit);
    if (status == u"suspended")
        return std::pair(QStringLiteral("מושעה"), PermChip::plain);
    // "active" ends here too: it has a word in statusWord() but no chip.
    return std::nullopt;
}

namespace {

// Spaces and tabs off both ends; line ends stay.
QString trimSpaces(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && (text[from] == u' ' || text[from] == u'\t'))
        ++from;
    while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t'))
        --to;
    return text.mid(from, to - from);
}

} // namespace

MemberAvatar avatarOf(const QString &name, const QString &email)
{
    const QString source = trimSpaces(isBlank(name) ? email : name);
    MemberAvatar a;
    if (source.isEmpty()) {
        a.letter = QStringLiteral("?");
    } else {
        QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, source);
        // One visible character can take several UTF-16 units, so the cut is made at its boundary
        // and not after the first unit.
        const qsizetype end = f.toNextBoundary();
        a.letter = source.left(end > 0 ? end : 1).toUpper();
    }
    // Keyed on the e-mail where there is one, so the colour survives a change of name.
    const QString key = isBlank(email) ? source : email;
    quint64 h = 0; // wraps as the signed sum would
    for (const QChar u : key)
        h = h * 31 + u.unicode();
    // The lowest two bits give 0 to 3. For "ab" the hash is 97 * 31 + 98 = 3105, so the colour is
    // 1.
    a.color = int(h & 3);
    return a;
}

} // namespace MembersLogic
