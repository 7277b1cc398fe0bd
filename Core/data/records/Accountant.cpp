/*
 * Decodes JSON objects into plain value records through static of() functions and gives each
 * record a hash that fits its equality. Moments are kept as the texts that arrived;
 * ApiKey::active() is the one place here that parses such a text and compares it with the clock.
 * The hashes take in the same fields the defaulted operator== compares, so a field added to a
 * struct has to be added to its of() and its qHash by hand.
 */
#include "Core/data/records/Accountant.h"

#include "Core/LocalDate.h"
#include "Core/data/records/InternetTime.h"
#include "Core/data/records/RecordSupport.h"

Consent Consent::of(const JObj &o)
{
    Consent c;
    c.configured = o.boolean("configured");
    c.sandbox = o.boolean("sandbox");
    c.connected = o.boolean("connected");
    c.status = o.str("status");
    c.expiresAt = o.str("expiresAt");
    c.daysLeft = Records::optInteger(o, "daysLeft");
    c.warn = o.boolean("warn");
    c.expired = o.boolean("expired");
    c.lastError = o.str("lastError");
    c.consentedAt = o.str("consentedAt");
    return c;
}

size_t qHash(const Consent &c, size_t seed) noexcept
{
    // An absent daysLeft and a daysLeft of 0 are unequal, so presence is hashed next to the value:
    // absent gives (false, 0), zero gives (true, 0).
    return qHashMulti(seed, c.configured, c.sandbox, c.connected, c.status, c.expiresAt, c.daysLeft.has_value(),
                      c.daysLeft.value_or(0), c.warn, c.expired, c.lastError, c.consentedAt);
}

Accountant Accountant::of(const JObj &o)
{
    Accountant a;
    a.userId = o.text("userId");
    a.fullName = o.text("fullName");
    a.email = o.text("email");
    a.status = o.text("status");
    a.lastLoginAt = o.str("lastLoginAt");
    a.monthlyMail = o.boolean("monthlyMail");
    a.missingNotice = o.boolean("missingNotice");
    return a;
}

size_t qHash(const Accountant &a, size_t seed) noexcept
{
    return qHashMulti(seed, a.userId, a.fullName, a.email, a.status, a.lastLoginAt, a.monthlyMail,
                      a.missingNotice);
}

AccountantMine AccountantMine::of(const JObj &o)
{
    // Filled by position, so the order here must follow the order of the members in the struct.
    return {Records::listOf<Accountant>(o, "accountants"), Records::listOf<Invitation>(o, "invitations")};
}

size_t qHash(const AccountantMine &m, size_t seed) noexcept
{
    return qHashMulti(seed, m.accountants, m.invitations);
}

AccountantFile AccountantFile::of(const JObj &o)
{
    AccountantFile f;
    f.id = o.text("id");
    f.name = o.text("name");
    f.entityType = o.text("entityType");
    f.taxId = o.text("taxId");
    f.income = Records::decimal(o, "income");
    f.expenses = Records::decimal(o, "expenses");
    f.vatDue = Records::decimal(o, "vatDue");
    f.waiting = Records::integer(o, "waiting");
    f.unbilled = Records::integer(o, "unbilled");
    f.unallocated = Records::integer(o, "unallocated");
    f.ready = o.boolean("ready");
    // The 1 passed here repeats the member's own default, a VAT period of one month; change the
    // two together.
    f.vatMonths = Records::integer(o, "vatMonths", 1);
    f.vatFrom = o.text("vatFrom");
    f.vatTo = o.text("vatTo");
    return f;
}

size_t qHash(const AccountantFile &f, size_t seed) noexcept
{
    return qHashMulti(seed, f.id, f.name, f.entityType, f.taxId, f.income, f.expenses, f.vatDue, f.waiting,
                      f.unbilled, f.unallocated, f.ready, f.vatMonths, f.vatFrom, f.vatTo);
}

ApiKey ApiKey::of(const JObj &o)
{
    ApiKey k;
    k.id = o.text("id");
    k.name = o.text("name");
    k.prefix = o.text("prefix");
    k.scopes = o.strings("scopes");
    k.createdAt = o.str("createdAt");
    k.createdBy = o.text("createdBy");
    k.expiresAt = o.str("expiresAt");
    k.revokedAt = o.str("revokedAt");
    k.lastUsedAt = o.str("lastUsedAt");
    return k;
}

bool ApiKey::active() const
{
    // Presence alone decides: a key with any revokedAt text counts as revoked, whatever its expiry
    // says.
    if (revokedAt)
        return false;
    if (!expiresAt)
        return true;
    const auto expiry = internetTimeMillis(*expiresAt);
    if (!expiry)
        return true;
    // Strictly later than now, so a key stops being active in the very millisecond it expires. The
    // clock is read on each call, so an unchanged record can answer differently later.
    return *expiry > currentInstant().toMSecsSinceEpoch();
}

size_t qHash(const ApiKey &k, size_t seed) noexcept
{
    return qHashMulti(seed, k.id, k.name, k.prefix, k.scopes, k.createdAt, k.createdBy, k.expiresAt, k.revokedAt,
                      k.lastUsedAt);
}
