/*
 * Converts a client between JSON and the in-memory record, and hashes the record. There are two
 * readers: one takes the full record, the other the smaller set of details held in a snapshot. The
 * writer sends back only a part of what the full reader takes in, so a record that goes out and is
 * read again loses its id, number, status, totals and logo details. A new field therefore has to
 * be considered separately in the readers, the writer and the hash.
 */
#include "Core/data/models/Client.h"

#include "Core/data/models/RecordSupport.h"

// Reads the full record, and is the only reader here that fills the id, number, status, totals,
// bank and logo fields. Nothing is rejected: a missing member leaves its field at the fallback of
// the helper that reads it.
Client Client::of(const JObj &o)
{
    Client c;
    c.id = o.text("id");
    // Whole numbers are read as decimals and cut toward zero, so 30.9 gives 30; a value that is no
    // number gives 0.
    c.number = Records::integer(o, "number");
    c.name = o.text("name");
    c.kind = o.text("kind");
    c.taxId = o.text("taxId");
    c.email = o.text("email");
    c.phone = o.text("phone");
    c.contactName = o.text("contactName");
    c.address = Address::of(o.obj("address"));
    // An absent term and a term of zero days both come out as 0, so the two cannot be told apart
    // afterwards.
    c.paymentTermsDays = Records::integer(o, "paymentTermsDays");
    // The currency has a fallback of its own, so a record without one is still treated as shekels;
    // ofSnapshot uses the same fallback and the two should stay in step.
    c.currency = Records::textOr(o, "currency", QStringLiteral("ILS"));
    c.notes = o.text("notes");
    c.status = o.text("status");
    // Money is read as a decimal, not through a floating-point number, and is not truncated as the
    // integer fields are.
    c.openTotal = o.dec("openTotal");
    c.bank = BankAccount::of(o.obj("bank"));
    c.logo = Records::integer(o, "logo");
    c.logoLight = o.boolean("logoLight");
    c.logoState = o.text("logoState");
    c.logoSource = o.text("logoSource");
    c.logoSite = o.text("logoSite");
    c.generalTotal = o.dec("generalTotal");
    return c;
}

// Reads the nine descriptive fields of a snapshot. The id, number, notes, status, bank, totals and
// logo fields keep the defaults of a new Client, so the result must not be used where the client's
// identity or balance is needed.
Client Client::ofSnapshot(const JObj &o)
{
    Client c;
    c.name = o.text("name");
    // Unlike the full reader, which takes kind as it comes, a snapshot without a kind counts as a
    // company.
    c.kind = Records::textOr(o, "kind", QStringLiteral("company"));
    c.taxId = o.text("taxId");
    c.email = o.text("email");
    c.phone = o.text("phone");
    c.contactName = o.text("contactName");
    c.address = Address::of(o.obj("address"));
    c.paymentTermsDays = Records::integer(o, "paymentTermsDays");
    c.currency = Records::textOr(o, "currency", QStringLiteral("ILS"));
    return c;
}

// Builds the body from the eleven fields listed here. The id, number, status, totals and logo
// fields are left out, so a change made to them in memory does not travel with this JSON.
JObj Client::toJson() const
{
    // The keys must keep the spelling that the readers above use. The address and the bank account
    // write themselves as nested objects, the counterparts of Address::of and BankAccount::of.
    return obj({{"name", name},
                {"kind", kind},
                {"taxId", taxId},
                {"email", email},
                {"phone", phone},
                {"contactName", contactName},
                {"address", address.toJson()},
                {"paymentTermsDays", paymentTermsDays},
                {"currency", currency},
                {"notes", notes},
                {"bank", bank.toJson()}});
}

// Covers the same 21 fields that Client::of fills, so a change in the openTotal alone normally
// gives a different hash. Hashed containers need equal clients to hash alike: a field that
// equality ignores must not be mixed in here.
size_t qHash(const Client &c, size_t seed) noexcept
{
    // The seed goes in first and the fields are combined in order, so swapping two of them changes
    // the result. The address, the decimals and the bank account each need a qHash overload of
    // their own for this call to build.
    return qHashMulti(seed, c.id, c.number, c.name, c.kind, c.taxId, c.email, c.phone, c.contactName,
                      c.address, c.paymentTermsDays, c.currency, c.notes, c.status, c.openTotal, c.bank,
                      c.logo, c.logoLight, c.logoState, c.logoSource, c.logoSite, c.generalTotal);
}
