/*
 * Reads members, invitations, numbering data, the minimum build and service notices from JSON
 * answers into value records. Most of it is direct field reading, with two pieces of real logic.
 * MinVersion::below() splits two version texts with versionPieces() and compares them number by
 * number, answering false when either cannot be read. SystemNotice::list() filters an answer down
 * to the notices worth showing.
 */
#include "Core/data/records/Members.h"

#include "Core/data/DateTexts.h"
#include "Core/data/records/RecordSupport.h"

#include <QSet>

#include <limits>

Member Member::of(const JObj &o)
{
    Member m;
    m.userId = o.text("userId");
    m.fullName = o.text("fullName");
    m.email = o.text("email");
    m.roleKey = o.text("roleKey");
    m.roleName = o.text("roleName");
    m.status = o.text("status");
    m.isExternal = o.boolean("isExternal");
    m.isMe = o.boolean("isMe");
    m.canManage = o.boolean("canManage");
    m.roleId = o.text("roleId");
    m.since = o.str("since");
    m.lastLoginAt = o.str("lastLoginAt");
    return m;
}

size_t qHash(const Member &m, size_t seed) noexcept
{
    return qHashMulti(seed, m.userId, m.fullName, m.email, m.roleKey, m.roleName, m.status, m.isExternal, m.isMe,
                      m.canManage, m.roleId, m.since, m.lastLoginAt);
}

Invitation Invitation::of(const JObj &o)
{
    Invitation i;
    i.id = o.text("id");
    i.email = o.text("email");
    i.fullName = o.text("fullName");
    i.roleKey = o.text("roleKey");
    i.roleName = o.text("roleName");
    i.status = o.text("status");
    i.createdAt = o.text("createdAt");
    i.isExternal = o.boolean("isExternal");
    i.roleId = o.text("roleId");
    i.expiresAt = o.str("expiresAt");
    i.lastSentAt = o.str("lastSentAt");
    return i;
}

size_t qHash(const Invitation &i, size_t seed) noexcept
{
    return qHashMulti(seed, i.id, i.email, i.fullName, i.roleKey, i.roleName, i.status, i.createdAt, i.isExternal,
                      i.roleId, i.expiresAt, i.lastSentAt);
}

size_t qHash(const InvitePeek &p, size_t seed) noexcept
{
    return qHashMulti(seed, p.businessName, p.email, p.roleName, p.hasAccount);
}

Series Series::of(const JObj &o)
{
    Series s;
    s.type = o.text("type");
    s.typeName = o.text("typeName");
    s.prefix = o.text("prefix");
    s.digits = Records::integer(o, "digits");
    s.resetYearly = o.boolean("resetYearly");
    // Numbering starts at 1, so an answer without the member falls back to 1 rather than 0, as
    // NextNumber::of() does too.
    s.nextNumber = Records::integer(o, "nextNumber", 1);
    s.issuedCount = Records::integer(o, "issuedCount");
    s.lastNumberText = o.str("lastNumberText");
    s.locked = o.boolean("locked");
    s.seriesYear = Records::optInteger(o, "seriesYear");
    return s;
}

size_t qHash(const Series &s, size_t seed) noexcept
{
    // The optional year goes in as a presence flag plus a value, so an unset year and a year of 0
    // feed different input to the hash.
    return qHashMulti(seed, s.type, s.typeName, s.prefix, s.digits, s.resetYearly, s.nextNumber, s.issuedCount,
                      s.lastNumberText, s.locked, s.seriesYear.has_value(), s.seriesYear.value_or(0));
}

NextNumber NextNumber::of(const JObj &o)
{
    NextNumber n;
    n.text = o.text("numberText");
    n.number = Records::integer(o, "nextNumber", 1);
    n.first = o.boolean("first");
    n.canSet = o.boolean("canSet");
    n.minIssueDate = parseIso(o.str("minIssueDate"));
    n.booksLockedUntil = parseIso(o.str("booksLockedUntil"));
    n.canIssueEarlier = o.boolean("canIssueEarlier");
    n.earlierMinIssueDate = parseIso(o.str("earlierMinIssueDate"));
    n.creditBaseDate = parseIso(o.str("creditBaseDate"));
    return n;
}

size_t qHash(const NextNumber &n, size_t seed) noexcept
{
    return qHashMulti(seed, n.text, n.number, n.first, n.canSet, n.minIssueDate, n.booksLockedUntil,
                      n.canIssueEarlier, n.earlierMinIssueDate, n.creditBaseDate);
}

namespace {

// The pieces of a dotted build number as integers ("1..2" is 1, 2); nothing
// when a piece is not an optional sign and ASCII digits, or is out of range.
std::optional<QList<qint64>> versionPieces(QStringView text)
{
    QList<qint64> out;
    // Empty parts are dropped, so text made of dots alone gives an empty list, not a failure;
    // below() then counts its pieces as zeros.
    for (const QStringView piece : text.split(u'.', Qt::SkipEmptyParts)) {
        QStringView digits = piece;
        bool negative = false;
        if (digits.startsWith(u'+') || digits.startsWith(u'-')) {
            negative = digits.front() == u'-';
            digits = digits.mid(1);
        }
        // A sign with no digits after it fails the whole text. A second sign fails as well, in the
        // digit loop.
        if (digits.isEmpty())
            return std::nullopt;
        // Accumulate as a negative number so that the lowest 64-bit value still reads.
        qint64 value = 0;
        for (const QChar c : digits) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            const int d = c.unicode() - u'0';
            // Tests for overflow before it can happen, since signed overflow is undefined.
            // Division rounds towards zero, which makes the bound exact: with value at
            // -922337203685477580, a next digit of 8 still fits and 9 is refused.
            if (value < (std::numeric_limits<qint64>::min() + d) / 10)
                return std::nullopt;
            value = value * 10 - d;
        }
        if (!negative) {
            // The lowest value has no positive counterpart in 64 bits, so 9223372036854775808 is
            // refused without a minus sign. Other values are flipped back: "12" is gathered as -1,
            // then -12, and becomes 12.
            if (value == std::numeric_limits<qint64>::min())
                return std::nullopt;
            value = -value;
        }
        out.append(value);
    }
    return out;
}

} // namespace

MinVersion MinVersion::of(const JObj &o)
{
    return {o.text("min"), o.text("mode")};
}

bool MinVersion::below(QStringView version) const
{
    // Without a stated minimum or a known running version there is nothing to compare, so the
    // build is not reported as too old.
    if (Records::isBlank(min) || Records::isBlank(version))
        return false;
    const auto mine = versionPieces(version);
    const auto least = versionPieces(min);
    if (!mine || !least)
        return false;
    // The shorter version is padded with zeros, so 1.2 and 1.2.0 are equal. For 1.9 against a
    // minimum of 1.10 the first pieces match, then 9 < 10 decides and the answer is true.
    const qsizetype n = std::max(mine->size(), least->size());
    for (qsizetype i = 0; i < n; ++i) {
        const qint64 a = i < mine->size() ? mine->at(i) : 0;
        const qint64 b = i < least->size() ? least->at(i) : 0;
        if (a != b)
            return a < b;
    }
    return false;
}

size_t qHash(const MinVersion &v, size_t seed) noexcept
{
    return qHashMulti(seed, v.min, v.mode);
}

QList<SystemNotice> SystemNotice::list(const JObj &answer)
{
    QList<SystemNotice> out;
    QSet<QString> seen;
    for (const auto &e : answer.objs("notices")) {
        SystemNotice n{e.text("id"), e.text("level"), e.text("message"), e.text("linkText"), e.text("linkUrl")};
        // The check runs before the id is recorded, so a notice dropped for its blank message does
        // not use up its id, and a later complete one with the same id is still listed.
        if (Records::isBlank(n.id) || Records::isBlank(n.message) || seen.contains(n.id))
            continue;
        seen.insert(n.id);
        out.append(n);
    }
    return out;
}

size_t qHash(const SystemNotice &n, size_t seed) noexcept
{
    return qHashMulti(seed, n.id, n.level, n.message, n.linkText, n.linkUrl);
}
