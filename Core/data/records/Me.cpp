/*
 * Reads the signed-in user's profile and settings from one JSON object, and hashes it together
 * with the linked Google account and the device list entries. Flags whose absence must count as
 * yes go through Records::trueWhenAbsent, matching the true defaults of the struct; the others are
 * read as ordinary booleans.
 */
#include "Core/data/records/Me.h"

#include "Core/data/records/RecordSupport.h"

size_t qHash(const GoogleLink &g, size_t seed) noexcept
{
    return qHashMulti(seed, g.email, g.removable);
}

Me Me::of(const JObj &o)
{
    Me m;
    m.userId = o.text("userId");
    m.fullName = o.text("fullName");
    m.email = o.text("email");
    m.businessId = o.text("businessId");
    const QStringList permissions = o.strings("permissions");
    // Held as a set, so the order or repetition of keys in the answer does not make two users
    // differ.
    m.permissions = QSet<QString>(permissions.cbegin(), permissions.cend());
    m.mfaMethods = o.strings("mfaMethods");
    m.theme = o.str("theme");
    m.businessPending = o.boolean("businessPending");
    m.mfaEnrolled = o.boolean("mfaEnrolled");
    m.hasPassword = Records::trueWhenAbsent(o, "hasPassword");
    m.device = DeviceTrust::of(o.obj("device"));
    m.passwordWeak = o.boolean("passwordWeak");
    m.passwordUnset = o.boolean("passwordUnset");
    if (const auto g = o.obj("google"))
        m.google = GoogleLink{g->text("email"), Records::trueWhenAbsent(*g, "removable")};
    m.lang = o.str("lang");
    m.termsAccepted = Records::trueWhenAbsent(o, "termsAccepted");
    m.measureOff = o.boolean("measureOff");
    // Three states are kept: true, false and unset. A member that is missing or not a boolean
    // leaves ownerCopy unset instead of turning it into false.
    if (const auto copy = o.member("ownerCopy"); copy && copy->isBool())
        m.ownerCopy = copy->boolValue();
    m.ownerCopyTypes = OwnerCopyType::list(o);
    m.supportWhatsApp = o.boolean("supportWhatsApp");
    m.hasPasskey = Records::trueWhenAbsent(o, "hasPasskey");
    m.passkeyOfferOff = o.boolean("passkeyOfferOff");
    m.emailCardOff = o.boolean("emailCardOff");
    m.books = o.boolean("books");
    m.rentals = o.boolean("rentals");
    m.lawyers = o.boolean("lawyers");
    m.lawyersChecked = o.boolean("lawyersChecked");
    m.events = o.boolean("events");
    return m;
}

size_t qHash(const Me &m, size_t seed) noexcept
{
    // std::optional<bool> has no hash of its own that lookup can find here.
    const int ownerCopy = m.ownerCopy ? (*m.ownerCopy ? 2 : 1) : 0;
    // The flag goes in as 0 for unset, 1 for false and 2 for true, so the three states feed
    // different values into the hash.
    seed = qHashMulti(seed, m.userId, m.fullName, m.email, m.businessId, m.permissions, m.mfaMethods, m.theme,
                      m.businessPending, m.mfaEnrolled, m.hasPassword, m.device, m.passwordWeak,
                      m.passwordUnset, m.google, m.lang, m.termsAccepted, m.measureOff, ownerCopy);
    // The first call's result is the seed here, which chains both halves into one hash.
    return qHashMulti(seed, m.ownerCopyTypes, m.supportWhatsApp, m.hasPasskey, m.passkeyOfferOff,
                      m.emailCardOff, m.books, m.rentals, m.lawyers, m.lawyersChecked, m.events);
}

size_t qHash(const Device &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.id, d.current, d.userAgent, d.ip, d.lastSeen);
}
