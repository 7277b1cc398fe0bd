#pragma once

#include "Core/Json.h"
#include "Core/LocalDate.h"

#include <QList>
#include <QString>

#include <optional>

// Members of the business, pending invitations, document numbering, the lowest
// build the service accepts, and the service-wide notices.

// One member of the business with their role.
struct Member
{
    QString userId;
    QString fullName;
    QString email;
    QString roleKey;
    QString roleName;
    QString status;
    bool isExternal = false;
    bool isMe = false; // the signed-in user's own entry
    bool canManage = false;
    QString roleId;
    std::optional<QString> since;
    std::optional<QString> lastLoginAt;

    static Member of(const JObj &o);

    friend bool operator==(const Member &, const Member &) = default;
};
size_t qHash(const Member &m, size_t seed = 0) noexcept;

// One pending invitation to the business (members screen, accountants).
// Identified by id.
struct Invitation
{
    QString id;
    QString email;
    QString fullName;
    QString roleKey;
    QString roleName;
    QString status;
    QString createdAt;
    bool isExternal = false;
    QString roleId;
    std::optional<QString> expiresAt;
    std::optional<QString> lastSentAt;

    static Invitation of(const JObj &o);

    friend bool operator==(const Invitation &, const Invitation &) = default;
};
size_t qHash(const Invitation &i, size_t seed = 0) noexcept;

// What an invitation link shows before it is accepted.
struct InvitePeek
{
    QString businessName;
    QString email;
    QString roleName;
    bool hasAccount = false;

    friend bool operator==(const InvitePeek &, const InvitePeek &) = default;
};
size_t qHash(const InvitePeek &p, size_t seed = 0) noexcept;

// The numbering series of one document type.
struct Series
{
    QString type;
    QString typeName;
    QString prefix;
    qint64 digits = 0;
    bool resetYearly = false;
    qint64 nextNumber = 1;
    qint64 issuedCount = 0;
    std::optional<QString> lastNumberText;
    bool locked = false;
    std::optional<qint64> seriesYear;

    static Series of(const JObj &o);

    friend bool operator==(const Series &, const Series &) = default;
};
size_t qHash(const Series &s, size_t seed = 0) noexcept;

// What the server says about the next document of a type: its number, whether
// the user may set it, and the dates that limit the issue date.
struct NextNumber
{
    QString text;   // "numberText"
    qint64 number = 1; // "nextNumber"
    bool first = false;
    bool canSet = false;
    std::optional<LocalDate> minIssueDate;
    std::optional<LocalDate> booksLockedUntil;
    bool canIssueEarlier = false;
    std::optional<LocalDate> earlierMinIssueDate;
    std::optional<LocalDate> creditBaseDate;

    // The whole answer of GET /api/numbering/next.
    static NextNumber of(const JObj &o);

    friend bool operator==(const NextNumber &, const NextNumber &) = default;
};
size_t qHash(const NextNumber &n, size_t seed = 0) noexcept;

// The lowest build the service accepts and what to do with an older one:
// mode "block" (a full-window layer) or "nudge" (a line suggesting an update).
struct MinVersion
{
    QString min;
    QString mode;

    static MinVersion of(const JObj &o);

    // Whether the running build is lower than min, dotted pieces compared as
    // numbers (1.10 is above 1.9). False when either text is blank or any piece
    // does not read as an integer.
    bool below(QStringView version) const;

    friend bool operator==(const MinVersion &, const MinVersion &) = default;
};
size_t qHash(const MinVersion &v, size_t seed = 0) noexcept;

// A service-wide notice shown above the application. Identified by id.
struct SystemNotice
{
    QString id;
    QString level;
    QString message;
    QString linkText;
    QString linkUrl;

    // The notices of an answer to show, in the server's order: those with a
    // non-blank id and message, the first of each id.
    static QList<SystemNotice> list(const JObj &answer);

    friend bool operator==(const SystemNotice &, const SystemNotice &) = default;
};
size_t qHash(const SystemNotice &n, size_t seed = 0) noexcept;
