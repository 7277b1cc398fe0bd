#include "Core/data/records/Client.h"

#include "Core/data/records/RecordCursor.h"
#include "Core/data/records/RecordSupport.h"

namespace {

// An address's parts, read through the client's cursor with the client's texts:
// every client of a list sends one, and reading it as an object of its own cost a
// handle on the tree, four look-ups by name and a text made apart for each part.
constexpr auto ADDRESS_MEMBERS = Records::members<Address>({
    {"zip", Records::asText<&Address::zip>},
    {"city", Records::asText<&Address::city>},
    {"street", Records::asOwnText<&Address::street>},
    {"country", Records::asText<&Address::country>},
});

// Each member a client sends, read as its getter would read it by name: a list
// of thousands of clients, most of them sending half the names asked for.
constexpr auto CLIENT_MEMBERS = Records::members<Client>({
    {"id", Records::asOwnText<&Client::id>},
    {"name", Records::asOwnText<&Client::name>},
    {"kind", Records::asText<&Client::kind>},
    {"logo", [](Client &c, const JsonCursor &v, JsonTextBatch &) { c.logo = Records::integerAt(v); }},
    {"bank", [](Client &c, const JsonCursor &v, JsonTextBatch &) { c.bank = BankAccount::of(v.asObj()); }},
    {"taxId", Records::asOwnText<&Client::taxId>},
    {"email", Records::asOwnText<&Client::email>},
    {"phone", Records::asOwnText<&Client::phone>},
    {"notes", Records::asText<&Client::notes>},
    {"number", [](Client &c, const JsonCursor &v, JsonTextBatch &) { c.number = Records::integerAt(v); }},
    {"status", Records::asText<&Client::status>},
    {"address",
     [](Client &c, const JsonCursor &v, JsonTextBatch &texts) {
         if (v.isObj())
             ADDRESS_MEMBERS.read(c.address, v, texts);
     }},
    {"currency",
     [](Client &c, const JsonCursor &v, JsonTextBatch &) {
         if (std::optional<QString> currency = v.str())
             c.currency = std::move(*currency);
     }},
    {"logoSite", Records::asText<&Client::logoSite>},
    {"openTotal", [](Client &c, const JsonCursor &v, JsonTextBatch &) { c.openTotal = v.dec(); }},
    {"logoState", Records::asText<&Client::logoState>},
    {"logoLight", Records::asFlag<&Client::logoLight>},
    {"logoSource", Records::asText<&Client::logoSource>},
    {"contactName", Records::asText<&Client::contactName>},
    {"generalTotal", [](Client &c, const JsonCursor &v, JsonTextBatch &) { c.generalTotal = v.dec(); }},
    {"paymentTermsDays",
     [](Client &c, const JsonCursor &v, JsonTextBatch &) { c.paymentTermsDays = Records::integerAt(v); }},
});

} // namespace

Client Client::of(const JObj &o)
{
    return Records::recordOf(CLIENT_MEMBERS, JsonCursor(o));
}

Client Client::ofSnapshot(const JObj &o)
{
    Client c;
    c.name = o.text("name");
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

JObj Client::toJson() const
{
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

size_t qHash(const Client &c, size_t seed) noexcept
{
    return qHashMulti(seed, c.id, c.number, c.name, c.kind, c.taxId, c.email, c.phone, c.contactName,
                      c.address, c.paymentTermsDays, c.currency, c.notes, c.status, c.openTotal, c.bank,
                      c.logo, c.logoLight, c.logoState, c.logoSource, c.logoSite, c.generalTotal);
}
