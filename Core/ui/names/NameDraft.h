#pragma once

#include "Core/Json.h"
#include "Core/data/records/Catalog.h"

#include <QString>

#include <optional>

struct BrandName;
struct Business;
struct Design;

// What the trading-name form holds while a name is typed: the name printed on
// documents, its English name, one address line, phone, e-mail and the bank
// details printed under it. The setters keep the form's limits (120 characters
// for either name, 200 for the address); phone and e-mail take any length.
struct NameDraft
{
    static constexpr int NAME_LIMIT = 120;
    static constexpr int ADDRESS_LIMIT = 200;

    QString name;
    QString nameEn;
    QString addr;
    QString phone;
    QString email;
    BankParts bank;

    void setName(const QString &text) { name = text.left(NAME_LIMIT); }
    void setNameEn(const QString &text) { nameEn = text.left(NAME_LIMIT); }
    void setAddr(const QString &text) { addr = text.left(ADDRESS_LIMIT); }

    // The stored name's fields (its address as one line).
    static NameDraft of(const BrandName &n);

    // Whether the name may be saved: not empty once trimmed.
    bool savable() const;

    // The record create and update send: every member present, each text trimmed,
    // the address as one line in "street" with the other parts empty.
    JObj json() const;

    friend bool operator==(const NameDraft &, const NameDraft &) = default;
};

// What "כמו בעסק הראשי" copies into the contact box: the business's address as
// one line, phone and e-mail, all three (empty ones too); nothing when all three
// are empty.
struct NameContact
{
    QString addr;
    QString phone;
    QString email;
};
std::optional<NameContact> sameContact(const std::optional<Business> &business);

// The bank details the business prints on its own documents; nothing when all
// four parts are empty.
std::optional<BankParts> sameBank(const Design &design);

// The business's main name: its trade name, else its legal name; "" without one.
QString mainName(const std::optional<Business> &business);
