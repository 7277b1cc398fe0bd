/*
 * Converts between the stored trading name, the text in its form and the record the server takes.
 * The helpers at the end draw on the business or its design, and give nothing where there is
 * nothing to draw on.
 */
#include "Core/ui/names/NameDraft.h"

#include "Core/data/records/Business.h"
#include "Core/data/records/Design.h"

NameDraft NameDraft::of(const BrandName &n)
{
    NameDraft d;
    // The setters apply the form's limits to stored text too: a stored name of 130 characters
    // enters the draft as its first 120.
    d.setName(n.name);
    d.setNameEn(n.nameEn);
    d.setAddr(n.address.oneLine());
    d.phone = n.phone;
    d.email = n.email;
    d.bank = n.bankParts;
    return d;
}

bool NameDraft::savable() const
{
    return !name.trimmed().isEmpty();
}

JObj NameDraft::json() const
{
    const JObj address = obj({{"street", addr.trimmed()}, {"city", QString()}, {"zip", QString()}, {"country", QString()}});
    return obj({{"name", name.trimmed()},
                {"nameEn", nameEn.trimmed()},
                {"address", address},
                {"phone", phone.trimmed()},
                {"email", email.trimmed()},
                {"bankParts", bank.toJson()}});
}

std::optional<NameContact> sameContact(const std::optional<Business> &business)
{
    if (!business)
        return std::nullopt;
    NameContact c{business->address.oneLine(), business->phone, business->email};
    if (c.addr.isEmpty() && c.phone.isEmpty() && c.email.isEmpty())
        return std::nullopt;
    return c;
}

std::optional<BankParts> sameBank(const Design &design)
{
    if (design.bankParts.isEmpty())
        return std::nullopt;
    return design.bankParts;
}

QString mainName(const std::optional<Business> &business)
{
    if (!business)
        return {};
    // Trimming decides only whether a trade name counts as present, so one of spaces alone gives
    // way to the legal name; the name chosen is returned untrimmed.
    return business->tradeName.trimmed().isEmpty() ? business->legalName : business->tradeName;
}
