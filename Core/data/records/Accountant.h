#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/data/records/Members.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The business's outside parties and connections: the tax authority's consent,
// the business's accountants, an accountant's client files and the API keys.

// The state of the business's connection to the tax authority.
struct Consent
{
    bool configured = false;
    bool sandbox = false;
    bool connected = false;
    std::optional<QString> status;
    std::optional<QString> expiresAt;
    std::optional<qint64> daysLeft;
    bool warn = false;
    bool expired = false;
    std::optional<QString> lastError;
    std::optional<QString> consentedAt;

    static Consent of(const JObj &o);

    friend bool operator==(const Consent &, const Consent &) = default;
};
size_t qHash(const Consent &c, size_t seed = 0) noexcept;

// One accountant of the business with the business's two notification switches.
struct Accountant
{
    QString userId;
    QString fullName;
    QString email;
    QString status;
    std::optional<QString> lastLoginAt;
    bool monthlyMail = false;
    bool missingNotice = false;

    static Accountant of(const JObj &o);

    friend bool operator==(const Accountant &, const Accountant &) = default;
};
size_t qHash(const Accountant &a, size_t seed = 0) noexcept;

// The business's own accountants and the accountant invitations still open
// (GET /api/accountant/mine).
struct AccountantMine
{
    QList<Accountant> accountants;
    QList<Invitation> invitations;

    static AccountantMine of(const JObj &o);

    friend bool operator==(const AccountantMine &, const AccountantMine &) = default;
};
size_t qHash(const AccountantMine &m, size_t seed = 0) noexcept;

// One client business of an accountant for one month.
struct AccountantFile
{
    QString id;
    QString name;
    QString entityType;
    QString taxId;
    Decimal income;
    Decimal expenses;
    Decimal vatDue;
    qint64 waiting = 0;
    qint64 unbilled = 0;
    qint64 unallocated = 0;
    bool ready = false;
    qint64 vatMonths = 1; // length of the client's VAT period
    QString vatFrom;
    QString vatTo;

    static AccountantFile of(const JObj &o);

    friend bool operator==(const AccountantFile &, const AccountantFile &) = default;
};
size_t qHash(const AccountantFile &f, size_t seed = 0) noexcept;

// One API key of the business (GET /api/api-keys).
struct ApiKey
{
    QString id;
    QString name;
    QString prefix; // the visible start of the key, all a list ever shows
    QStringList scopes;
    std::optional<QString> createdAt;
    QString createdBy;
    std::optional<QString> expiresAt;
    std::optional<QString> revokedAt;
    std::optional<QString> lastUsedAt;

    static ApiKey of(const JObj &o);

    // Still usable now: not revoked, and not past an expiry that reads as an
    // internet date-time (an expiry that does not read leaves the key active).
    bool active() const;

    friend bool operator==(const ApiKey &, const ApiKey &) = default;
};
size_t qHash(const ApiKey &k, size_t seed = 0) noexcept;
