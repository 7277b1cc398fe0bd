#include "Core/data/records/Client.h"

#include "Core/data/records/RecordCursor.h"
#include "Core/data/records/RecordSupport.h"

Client Client::of(const JObj &o)
{
    // One pass over the members the client sends, in their order (see
    // Core/JsonCursor.h), each read as its getter would read it by name: a list
    // of thousands of clients, most of them sending half the names asked for.
    using Records::is;
    Client c;
    JsonTextBatch texts; // the client's texts in one allocation
    Records::eachMember(JsonCursor(o), [&](QByteArrayView name, const JsonCursor &v) {
        switch (name.size()) {
        case 2:
            if (is(name, "id"))
                texts.take(v, c.id);
            break;
        case 4:
            if (is(name, "name"))
                texts.take(v, c.name);
            else if (is(name, "kind"))
                texts.take(v, c.kind);
            else if (is(name, "logo"))
                c.logo = Records::integerAt(v);
            else if (is(name, "bank"))
                c.bank = BankAccount::of(v.asObj());
            break;
        case 5:
            if (is(name, "taxId"))
                texts.take(v, c.taxId);
            else if (is(name, "email"))
                texts.take(v, c.email);
            else if (is(name, "phone"))
                texts.take(v, c.phone);
            else if (is(name, "notes"))
                texts.take(v, c.notes);
            break;
        case 6:
            if (is(name, "number"))
                c.number = Records::integerAt(v);
            else if (is(name, "status"))
                texts.take(v, c.status);
            break;
        case 7:
            if (is(name, "address"))
                c.address = Address::of(v.asObj());
            break;
        case 8:
            if (is(name, "currency")) {
                if (std::optional<QString> currency = v.str())
                    c.currency = std::move(*currency);
            } else if (is(name, "logoSite")) {
                texts.take(v, c.logoSite);
            }
            break;
        case 9:
            if (is(name, "openTotal"))
                c.openTotal = v.dec();
            else if (is(name, "logoState"))
                texts.take(v, c.logoState);
            else if (is(name, "logoLight"))
                c.logoLight = v.boolValue();
            break;
        case 10:
            if (is(name, "logoSource"))
                texts.take(v, c.logoSource);
            break;
        case 11:
            if (is(name, "contactName"))
                texts.take(v, c.contactName);
            break;
        case 12:
            if (is(name, "generalTotal"))
                c.generalTotal = v.dec();
            break;
        case 16:
            if (is(name, "paymentTermsDays"))
                c.paymentTermsDays = Records::integerAt(v);
            break;
        default:
            break;
        }
    });
    texts.finish();
    return c;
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
