/*
 * Decodes the account-security answers and hashes the unlinked Google record.
 */
#include "Core/data/api/AccountRecords.h"

#include <QHashFunctions>

GoogleUnlinked GoogleUnlinked::of(const JObj &o)
{
    return GoogleUnlinked{o.text("email"), o.boolean("needsPassword")};
}

size_t qHash(const GoogleUnlinked &g, size_t seed) noexcept
{
    // Covers both fields that equality compares; a field added to the struct belongs here too.
    return qHashMulti(seed, g.email, g.needsPassword);
}

EmailChanged EmailChanged::of(const JObj &o)
{
    EmailChanged e;
    e.email = o.text("email");
    if (const auto unlinked = o.obj("googleUnlinked"))
        e.googleUnlinked = GoogleUnlinked::of(*unlinked);
    return e;
}

PhoneSent PhoneSent::of(const JObj &o)
{
    PhoneSent p;
    p.sentTo = o.text("sentTo");
    // Assigned only when non-empty, so the member's initial "sms" survives otherwise.
    const QString via = o.text("via");
    if (!via.isEmpty())
        p.via = via;
    return p;
}
